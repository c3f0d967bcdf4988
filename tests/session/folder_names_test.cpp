// Folders and files named with a letter that Shift-JIS (CP932), the program's
// character set, takes one way: 〜 (as a Japanese desktop types the wave dash)
// is held as the code that comes back as ～, and likewise − as －, — as ―,
// ‖ as ∥, ¢ £ ¬ as their full-width forms. Such a job is found, read and
// saved under its own name; no twin spelt with the other letter is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/temp_folder.h"
#include "scripted/session.h"
#include "scripted/terminal_session.h"
#include "support/u8.h"

namespace {

using scripted::Files;
using scripted::HasLineContaining;
using scripted::HasLineStartingWith;
using scripted::Krn;
using scripted::SessionResult;

// The letters CP932 gives back in place of the seven it takes one way.
const std::vector<std::string> kGivenBack = {U8(u8"～"), U8(u8"－"), U8(u8"―"), U8(u8"∥"),
                                             U8(u8"￠"), U8(u8"￡"), U8(u8"￢")};

// Every entry below `folder` spelt with a letter CP932 gives back: a twin the
// program made beside the name it was given.
std::vector<std::string> Twins(const std::string& folder) {
  std::vector<std::string> twins;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    for (const std::string& letter : kGivenBack) {
      if (name.find(letter) != std::string::npos) twins.push_back(entry.path().string());
    }
  }
  return twins;
}

// A point typed in at the end of the job, then the job saved over its own
// files (5, 1: the point input; 4, 1 and !ok: the point list saved as itself).
const std::string kTypeAPointAndSave = "5\n1\n0\n\nZ9\n123.456\n654.321\n\nQ\n4\n1\n!ok\n";

TEST(FolderNamesSession, AJobNamedWithALetterCp932TakesOneWayIsOpenedAndSavedUnderItsOwnName) {
  struct Case {
    std::string folder;  // the start folder, in the data folder; "" the data folder
    std::string job;     // the job's name, without its extension
  };
  const std::vector<Case> cases = {
      {U8(u8"R6〜R7 現場"), "SAMPLE"},
      {"", U8(u8"1〜10")},
      {U8(u8"No−5"), U8(u8"A—B")},
      {U8(u8"工区‖2/¢£¬"), "SAMPLE"},
  };
  for (const Case& c : cases) {
    const std::string at = c.folder.empty() ? "" : c.folder + "/";
    const Files job = {{at + c.job + ".PRN", scripted::ShippedFile("SAMPLE.PRN")},
                       {at + c.job + ".SEN", scripted::ShippedFile("SAMPLE.SEN")}};
    scripted::SessionOptions options;
    options.startFolder = c.folder;
    const SessionResult session = Krn(kTypeAPointAndSave, {c.job + ".PRN"}, job, options);
    const std::string shown = c.folder + " " + c.job + "\n" + session.transcript;
    EXPECT_EQ(session.status, 0) << session.errors << shown;
    EXPECT_FALSE(HasLineContaining(session, U8(u8"が見つかりません"))) << shown;
    EXPECT_FALSE(HasLineContaining(session, U8(u8"には書き込めません"))) << shown;
    const std::string saved = session.File(at + c.job + ".PRN");
    EXPECT_NE(saved.find("Z9 "), std::string::npos) << shown;
    EXPECT_FALSE(session.File(at + c.job + ".SEN").empty()) << shown;
    EXPECT_EQ(Twins(session.dataFolder->path()), std::vector<std::string>{}) << shown;
  }
}

TEST(FolderNamesSession, ASimaFileNamedWithAWaveDashIsRead) {
  const std::string sima = "G00,1,SITE,\r\nA00,\r\nA01,    1 ,1               ,     100.000000 ,"
                           "     200.000000 ,     10.0000 ,\r\nA99,\r\n";
  scripted::SessionOptions options;
  options.startFolder = U8(u8"R6〜R7 現場");
  const SessionResult session =
      Krn("", {U8(u8"1〜10.SIM")}, {{options.startFolder + U8(u8"/1〜10.SIM"), sima}}, options);
  EXPECT_EQ(session.status, 0) << session.errors;
  // The console shows the name as CP932 gives it back.
  EXPECT_TRUE(HasLineStartingWith(session, U8(u8"仕事名 =1～10 "))) << session.transcript;
  EXPECT_TRUE(HasLineContaining(session, "(1/9999)")) << session.transcript;
  EXPECT_FALSE(HasLineContaining(session, U8(u8"が見つかりません"))) << session.transcript;
}

// A `!file` answer at the open dialog (5, 4, 4: a point list added to the job)
// or the save dialog (5, 4, 1) is judged as the command line judges a name:
// its letters on the text as typed, its folder and file on the entry the
// program will use, which the dialog's transcript line names.
TEST(FolderNamesSession, ADialogsFileAnswerIsJudgedOnTheEntryTheProgramUses) {
  const std::string kToOpen = "5\n4\n4\n!file ";
  const std::string kToSave = "5\n4\n1\n!file ";
  const std::string point = "1,P1,100.000,200.000,0.000\r\n";
  struct Row {
    std::string name;
    Files files;         // in the data folder; the program starts in "here"
    std::string answer;  // the dialog and its `!file`
    std::string used;    // the entry the program reads or writes, from the data folder; "" refused
    std::string refusal;  // on standard error, the run ended with status 2
  };
  const std::string noForm = "the name has no Shift-JIS form";
  const std::string tagA = "A\xF3\xA0\x81\x81.PRN";  // "A", the tag letter U+E0041, ".PRN"
  const std::vector<Row> rows = {
      {"made as CP932 spells it", {{U8(u8"here/DAY～2.PRN"), point}}, kToOpen + U8(u8"DAY〜2.PRN"),
       U8(u8"here/DAY～2.PRN"), ""},
      {"named on the desktop", {{U8(u8"here/MINE〜.PRN"), point}}, kToOpen + U8(u8"MINE～.PRN"),
       U8(u8"here/MINE〜.PRN"), ""},
      {"a folder named on the desktop", {{U8(u8"sub〜/IN.PRN"), point}}, kToOpen + U8(u8"../sub～/IN.PRN"),
       U8(u8"sub〜/IN.PRN"), ""},
      {"saved into it", {{U8(u8"sub〜/IN.PRN"), point}}, kToSave + U8(u8"../sub～/OUT.PRN"),
       U8(u8"sub〜/OUT.PRN"), ""},
      {"no such file", {}, kToOpen + U8(u8"NOSUCH〜.PRN"), "",
       U8(u8"the open dialog cannot give \"NOSUCH〜.PRN\": no such file")},
      {"no such folder", {}, kToOpen + U8(u8"../nosuch～/X.PRN"), "",
       U8(u8"the open dialog cannot give \"../nosuch～/X.PRN\": no such folder")},
      {"a letter CP932 lacks", {{U8(u8"here/é.PRN"), point}}, kToOpen + U8(u8"é.PRN"), "",
       U8(u8"the open dialog cannot give \"é.PRN\": ") + noForm},
      {"a backslash to open", {{"here/a\\b.PRN", point}}, kToOpen + "a\\b.PRN", "",
       "the open dialog cannot give \"a\\b.PRN\": the program takes \"\\\" in a name for a folder separator"},
      {"a backslash to save", {{"here/a/b.PRN", point}}, kToSave + "a\\b.PRN", "",
       "the save dialog cannot give \"a\\b.PRN\": the program takes \"\\\" in a name for a folder separator"},
      {"a tag letter to open", {{"here/A.PRN", point}}, kToOpen + tagA, "",
       "the open dialog cannot give \"" + tagA + "\": " + noForm},
      {"a tag letter to save", {{"here/A.PRN", point}}, kToSave + tagA, "",
       "the save dialog cannot give \"" + tagA + "\": " + noForm},
  };
  for (const Row& row : rows) {
    Files files = row.files;
    files.push_back({"here/SAMPLE.PRN", scripted::ShippedFile("SAMPLE.PRN")});
    scripted::SessionOptions options;
    options.startFolder = "here";
    options.folders = {U8(u8"sub〜"), "here", "here/a"};
    const SessionResult session = Krn(row.answer + "\n", {"SAMPLE.PRN"}, files, options);
    const std::string shown = row.name + "\n" + session.errors + session.transcript;
    if (row.used.empty()) {
      EXPECT_EQ(session.status, 2) << shown;
      EXPECT_NE(session.errors.find(row.refusal), std::string::npos) << shown;
      // Nothing read, nothing written: every file as it was.
      for (const auto& [name, bytes] : row.files) EXPECT_EQ(session.File(name), bytes) << shown;
      EXPECT_EQ(session.File("here/SAMPLE.PRN"), scripted::ShippedFile("SAMPLE.PRN")) << shown;
      continue;
    }
    EXPECT_EQ(session.status, 0) << shown;
    const std::string dialog = row.answer.starts_with(kToOpen) ? "[open] " : "[save] ";
    EXPECT_TRUE(HasLineStartingWith(session, dialog)) << shown;
    for (const std::string& line : session.Lines()) {
      if (line.starts_with(dialog)) {
        EXPECT_TRUE(line.ends_with("/" + row.used)) << line << "\n" << shown;
      }
    }
    EXPECT_FALSE(session.File(row.used).empty()) << shown;
    // No twin made: every entry spelt with a letter CP932 gives back was there before.
    for (const std::string& twin : Twins(session.dataFolder->path())) {
      const std::string name = twin.substr(session.dataFolder->path().size() + 1);
      EXPECT_TRUE(std::ranges::any_of(row.files, [&](const auto& file) { return file.first.starts_with(name); }))
          << twin << "\n" << shown;
    }
  }
}

// A twin spelt as CP932 gives the name back, made by another program while
// the program runs, draws no save away: a file beside the job, an empty folder
// beside the job's folder. The save goes where the job was read, with its
// connection lines; the twin stays as it stands.
TEST(FolderNamesSession, ATwinMadeWhileTheProgramRunsDrawsNoSaveAway) {
  const std::string folder = U8(u8"R6〜R7 現場/No−1");
  const std::string job = folder + U8(u8"/1〜10");
  struct Row {
    std::string name;
    std::string twin;  // made in the data folder once the program shows its menu
    bool file;         // a file with `theirs`, else an empty folder
  };
  const std::string theirs = "1,OTHER,1.000,2.000,0.000\r\n";
  for (const Row& row : std::vector<Row>{{"a file beside the job", folder + U8(u8"/1～10.PRN"), true},
                                         {"a folder beside the job's folder", U8(u8"R6～R7 現場/No－1"), false},
                                         {"a folder beside the job's folder's folder", U8(u8"R6～R7 現場"), false}}) {
    SCOPED_TRACE(row.name);
    const TempFolder office;
    std::filesystem::create_directories(office / folder);
    WriteHostFile(office / (job + ".PRN"), scripted::ShippedFile("SAMPLE.PRN"));
    WriteHostFile(office / (job + ".SEN"), scripted::ShippedFile("SAMPLE.SEN"));
    scripted::TerminalSession session({job + ".PRN"}, {}, {}, {}, office.path());
    ASSERT_TRUE(session.Started());
    ASSERT_TRUE(session.WaitFor(scripted::kMainMenu)) << session.Output();
    if (row.file) {
      WriteHostFile(office / row.twin, theirs);
    } else {
      std::filesystem::create_directories(office / row.twin);
    }
    for (const char* line : {"5", "1", "0", "", "Z9", "123.456", "654.321", "", "Q", "4", "1", "!ok"}) {
      session.Type(line);
    }
    // The job's own file stands: a terminal asks before it is replaced.
    ASSERT_TRUE(session.WaitFor(U8(u8"はすでにあります。上書きしますか"))) << session.Output();
    session.Type("!ok");
    ASSERT_TRUE(session.WaitFor(U8(u8"仕事名 =1～10 "))) << session.Output();
    session.EndInput();
    EXPECT_EQ(session.Finish(), 0) << session.Errors();
    EXPECT_NE(ReadHostFile(office / (job + ".PRN")).find("Z9 "), std::string::npos);
    EXPECT_FALSE(ReadHostFile(office / (job + ".SEN")).empty());
    if (row.file) {
      EXPECT_EQ(ReadHostFile(office / row.twin), theirs);
    } else {
      EXPECT_TRUE(std::filesystem::is_empty(office / row.twin)) << row.twin;
    }
    EXPECT_EQ(session.Output().find(U8(u8"のフォルダがありません")), std::string::npos) << session.Output();
  }
}

}  // namespace
