// Ending the program with changes that no file holds: command 11 and the main
// window's close box ask before they drop them, the save they offer, and the
// note on standard error when the script ends with changes unsaved.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "runtime/process_fixture.h"
#include "scripted/session.h"
#include "scripted/terminal_session.h"
#include "support/u8.h"

namespace {

using scripted::InOrder;
using scripted::Krn;
using scripted::SampleJob;
using scripted::SessionResult;

const std::string kPrompt = U8(u8"  プログラムＮＯ=? ");
const std::string kEnd = U8(u8"[message] 終了します -> OK");
const std::string kUnsaved = U8(u8"[message] 保存していない変更があります：座標・結線 保存せずに終了しますか -> ");
const std::string kSaveSample = U8(u8"[message] 座標・結線を SAMPLE.PRN に保存して終了しますか -> ");
const std::string kDropped = "krn: the input ended; unsaved changes dropped: the job's points and lines";
// Enter at the coordinate management menu: back to the main menu.
const std::string kToTheMainMenu = "\n";

// Coordinate input (5, 1, mode 5) of point 43, NEW1, into the sample job, back
// at the main menu.
const std::string kAddNew1 = "5\n1\n5\n43\nNEW1\n-35000\n-12400\n10\nQ\n\nQ\n\n";

// A spreadsheet program that adds a row to the land survey table it is handed.
class FillingSpreadsheet {
 public:
  FillingSpreadsheet() {
    WriteHostFile(path_, "#!/bin/sh\nprintf '*,,,,12-3,,,,,,,,,,,,aa1\\r\\n' >> \"$1\"\n");
    chmod(path_.c_str(), 0700);
  }
  const std::string& path() const { return path_; }

 private:
  TempFolder tools_;
  std::string path_ = tools_ / "fills.sh";
};

SessionResult RunOnSample(const std::string& script) {
  const std::string path = "SAMPLE.PRN";
  return Krn(script, {path}, SampleJob());
}

bool HasNew1(const SessionResult& session) {
  return session.File("SAMPLE.PRN").find("NEW1 ") != std::string::npos;
}

TEST(ExitQuestionSession, CommandElevenAsksBeforeAPointTypedInIsDropped) {
  struct Case {
    const char* what;
    std::string answers;          // after 11 and its OK
    std::string unsavedAnswer;    // the first question's
    std::string saveAnswer;       // the second's ("" when not asked)
    bool saved;
    bool backAtTheMenu;
  };
  const Case cases[] = {
      {"end without saving", "!ok\n", "OK", "", false, false},
      {"save and end", "!cancel\n!ok\n", "Cancel", "OK", true, false},
      {"go back", "!cancel\n!cancel\nZE=\n", "Cancel", "Cancel", false, true},
  };
  for (const Case& c : cases) {
    const SessionResult session = RunOnSample(kAddNew1 + "11\n!ok\n" + c.answers);
    EXPECT_EQ(session.status, 0) << c.what << session.errors;
    std::vector<std::string> expected = {kPrompt + "11", kEnd, kUnsaved + c.unsavedAnswer};
    if (!c.saveAnswer.empty()) expected.push_back(kSaveSample + c.saveAnswer);
    if (c.backAtTheMenu) expected.push_back(kPrompt + "ZE=");
    if (!c.backAtTheMenu) expected.push_back("[sound] tada.wav");
    EXPECT_TRUE(InOrder(session, expected)) << c.what << "\n" << session.transcript;
    EXPECT_EQ(HasNew1(session), c.saved) << c.what;
    // Gone back, the user still has the point; the script's end drops it and says so.
    EXPECT_EQ(session.errors.find(kDropped) != std::string::npos, c.backAtTheMenu)
        << c.what << session.errors;
  }
}

TEST(ExitQuestionSession, NothingIsAskedWhenTheJobIsAsItWasReadOrSaved) {
  // Read and left alone; then changed and saved through the coordinate-file
  // menu (5, 4, 1): both end at the one question "終了します".
  const std::string save = "5\n4\n1\n!ok\n";
  for (const std::string& before : {std::string(), kAddNew1 + save}) {
    const SessionResult session = RunOnSample(before + "11\n!ok\n");
    EXPECT_EQ(session.status, 0) << session.errors;
    EXPECT_TRUE(InOrder(session, {kPrompt + "11", kEnd, "[sound] tada.wav"})) << session.transcript;
    EXPECT_EQ(session.transcript.find(U8(u8"保存していない")), std::string::npos) << session.transcript;
    EXPECT_EQ(session.errors.find("unsaved"), std::string::npos) << session.errors;
  }
}

TEST(ExitQuestionSession, TheCloseBoxAsksTooAndItsCancelGoesOnWhereTheUserWas) {
  const SessionResult session =
      RunOnSample(kAddNew1 + "!close main\n!ok\n!cancel\n!cancel\nZE=\n!close main\n!ok\n!ok\n");
  EXPECT_EQ(session.status, 0) << session.errors;
  const std::string close = U8(u8"[message] 　終了してもいいですか -> OK");
  EXPECT_TRUE(InOrder(session, {close, kUnsaved + "Cancel", kSaveSample + "Cancel", kPrompt + "ZE=",
                                close, kUnsaved + "OK"}))
      << session.transcript;
  EXPECT_FALSE(HasNew1(session));
  EXPECT_EQ(session.errors.find("unsaved"), std::string::npos) << session.errors;
}

TEST(ExitQuestionSession, AJobWithoutAFileIsSavedToAFileChosenInTheSaveDialog) {
  // No file on the command line: coordinate input of point 1 into a new job.
  const std::string addPoint = "5\n1\n5\n1\nP1\n100\n200\n0\nQ\n\nQ\n\n";
  const SessionResult session = Krn(addPoint + "11\n!ok\n!cancel\n!ok\n!file NEW.PRN\n");
  EXPECT_EQ(session.status, 0) << session.errors;
  EXPECT_TRUE(InOrder(session, {kEnd, kUnsaved + "Cancel",
                                U8(u8"[message] 座標・結線を ファイルに保存して終了しますか（ファイル名を指定します） -> OK"),
                                U8(u8"[save] ﾌｧｲﾙ書込 -> ") + session.dataFolder->path() + "/NEW.PRN",
                                "[sound] tada.wav"}))
      << session.transcript;
  EXPECT_NE(session.File("NEW.PRN").find("P1 "), std::string::npos) << session.File("NEW.PRN");
}

// The worked end of docs/scripting.md, run as it stands there: the boxes come
// as the page shows them, the job is saved by the second, the field book
// (kept only in krnb.y) stops the end until it is written to its own file.
TEST(ExitQuestionSession, TheScriptingPagesWorkedEndRunsAsWritten) {
  const std::string page = scripted::RepositoryFile("docs/scripting.md");
  const std::string script = scripted::FencedBlockAfter(page, "#### A worked end");
  ASSERT_NE(script.find("!file DAY.Y"), std::string::npos) << script;
  const SessionResult session = RunOnSample(script);
  EXPECT_EQ(session.status, 0) << session.errors << session.transcript;
  std::vector<std::string> boxes;
  std::istringstream shown(scripted::FencedBlockAfter(page, "#### A worked end", 1));
  for (std::string line; std::getline(shown, line);) boxes.push_back(line);
  ASSERT_EQ(boxes.size(), 4u);
  boxes.push_back(U8(u8"[save] ﾌｧｲﾙ書込 -> ") + session.dataFolder->path() + "/DAY.Y");
  boxes.push_back(kEnd);
  boxes.push_back("[sound] tada.wav");
  EXPECT_TRUE(InOrder(session, boxes)) << session.transcript;
  EXPECT_TRUE(HasNew1(session));
  EXPECT_NE(session.File("DAY.Y").find("' 123.456  90.1234  45.0000  1.500 A1"), std::string::npos);
  EXPECT_EQ(session.errors.find("unsaved"), std::string::npos) << session.errors;
}

// An end that comes past the end's question, by a script error or by a signal,
// says what it drops and removes the work files as a normal end does.
TEST(ExitQuestionSession, EveryEndRemovesTheWorkFilesAndSaysWhatItDrops) {
  const SessionResult scriptError = RunOnSample(kAddNew1 + "!file X.PRN\n");
  EXPECT_EQ(scriptError.status, 2) << scriptError.errors;
  EXPECT_NE(scriptError.errors.find("krn: script line "), std::string::npos) << scriptError.errors;
  EXPECT_NE(scriptError.errors.find("unsaved changes dropped: the job's points and lines\n"), std::string::npos)
      << scriptError.errors;

  scripted::TerminalSession signalled({"SAMPLE.PRN"}, SampleJob());
  ASSERT_TRUE(signalled.Started());
  ASSERT_TRUE(signalled.WaitFor(kPrompt)) << signalled.Output();
  signalled.Signal(SIGTERM);
  EXPECT_EQ(signalled.Finish(), 128 + SIGTERM) << signalled.Errors();

  for (const std::string& folder : {scriptError.dataFolder->path(), signalled.data.path()}) {
    for (const char* name : {"PRINTR.DAT", "K.D"}) {
      EXPECT_FALSE(std::filesystem::exists(folder + "/" + name)) << folder << "/" << name;
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/SAMPLE.PRN"));
  }
}

// A signal's note names only what the signal really drops: a change saved
// since the main menu was last shown is not among it, one made since is.
TEST(ExitQuestionSession, TheSignalsNoteNamesOnlyWhatIsReallyDropped) {
  const FillingSpreadsheet spreadsheet;
  const testing_support::ScopedEnv env("KRN_SPREADSHEET", spreadsheet.path());
  const struct {
    const char* what;
    std::vector<std::string> lines;  // typed
    std::vector<std::string> waits;  // what shows, one after another, before the signal
    std::string note;                // "" for none
  } cases[] = {
      {"a new table saved with the SIMA job",
       {"5", "5", "1", "!file SAMPLE.SIM", "", "6", "9", "1", "", "", "", "5", "5", "1", "!file SAMPLE.SIM", "!ok"},
       {U8(u8"[program] "), U8(u8"[save] ﾌｧｲﾙ書込 -> "), U8(u8"12:ﾏｳｽ調整 ?")},
       ""},
      {"a point typed in, still in the command", {"5", "1", "5", "43", "NEW1", "-35000", "-12400", "10"},
       {" 44   44", U8(u8" ﾃﾝﾒｲ=?")},
       "the job's points and lines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scripted::TerminalSession session({"SAMPLE.PRN"}, SampleJob());
    ASSERT_TRUE(session.Started());
    ASSERT_TRUE(session.WaitFor(kPrompt)) << session.Output();
    for (const std::string& line : c.lines) session.Type(line);
    for (const std::string& text : c.waits) ASSERT_TRUE(session.WaitFor(text)) << text << session.Output();
    session.Signal(SIGTERM);
    EXPECT_EQ(session.Finish(), 128 + SIGTERM) << session.Errors();
    const std::string errors = session.Errors();
    if (c.note.empty()) {
      EXPECT_EQ(errors.find("unsaved"), std::string::npos) << errors;
    } else {
      EXPECT_NE(errors.find("unsaved changes dropped: " + c.note + "\n"), std::string::npos) << errors;
    }
  }
}

TEST(ExitQuestionSession, TheEndOfTheScriptSaysWhatItDrops) {
  const SessionResult session = RunOnSample(kAddNew1);
  EXPECT_EQ(session.status, 0) << session.errors;
  EXPECT_NE(session.errors.find(kDropped + "\n"), std::string::npos) << session.errors;
  EXPECT_FALSE(HasNew1(session));
}

// The data lines of a point-list file (its end line, code 26, left out).
int PointLines(const std::string& file) {
  int lines = 0;
  for (size_t at = 0; (at = file.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  return lines - 1;
}

TEST(ExitQuestionSession, ABlockWrittenOverTheJobsFileLeavesTheJobUnsaved) {
  // 5, 4, 2: a block of the sample job's points written over SAMPLE.PRN itself.
  const std::string block = "5\n4\n2\n!file SAMPLE.PRN\n1\n5\n\n\n\n";
  const struct {
    const char* what;
    std::string answers;
    int pointsLeft;
  } cases[] = {
      {"end without saving", "!ok\n", -1},
      {"save the whole job back and end", "!cancel\n!ok\n", 42},
  };
  for (const auto& c : cases) {
    const SessionResult session = RunOnSample(block + "11\n!ok\n" + c.answers);
    EXPECT_EQ(session.status, 0) << c.what << session.errors;
    EXPECT_TRUE(InOrder(session, {kEnd, kUnsaved + (c.pointsLeft < 0 ? "OK" : "Cancel"), "[sound] tada.wav"}))
        << c.what;
    const int left = PointLines(session.File("SAMPLE.PRN"));
    if (c.pointsLeft < 0) {
      EXPECT_LT(left, 42) << c.what;  // the block, as the user asked
    } else {
      EXPECT_EQ(left, c.pointsLeft) << c.what;
    }
  }
}

// The end answered with the default button of every box (OK, Cancel, OK, OK)
// saves everything that has a file, naming each file, and ends only when
// nothing is left unsaved; what has no file is named with where to save it,
// and the program goes back where the user was.
TEST(ExitQuestionSession, DefaultAnswersSaveWhatHasAFileAndNeverDropAChange) {
  // The end's boxes: "終了します", the unsaved changes, the save; and when the
  // program stays, the box naming what has no file, then a menu command.
  const std::string defaults = "11\n!ok\n!cancel\n!ok\n";
  const std::string staying = "!ok\nZE=\n";
  // Command 10, input: station A, back-sight B, height 1.5, one sight to `name`; back at the main menu.
  const auto traverse = [](const std::string& name) {
    return "10\n3\n0\nA\nB\n1.5\n123.4567\n90.1234\n45\n\n" + name + "\nQ\n";
  };
  const std::string toTheMainMenu = "\n\n\n";
  const std::string bookSaved = traverse("A1") + "6\n1\n!file DAY.Y\n" + traverse("A2").substr(3) + toTheMainMenu;
  const std::string bookNeverSaved = traverse("A1") + toTheMainMenu;
  const std::string simaJob = "5\n5\n1\n!file SAMPLE.SIM\n\n";
  const std::string newTable = "6\n9\n1\n\n\n\n";
  const std::string parcel101 = "6\n4\n\n101\n\nK11\nK12\nK13\n\nQ\n\n\n";
  const std::string unsavedBook = U8(u8"野帳は野帳ファイル(電子野帳 6)にだけ保存されます ");
  const std::string stays = U8(u8" 保存先のない変更があるため終了しません -> OK");
  const struct {
    const char* what;
    std::string script;
    std::vector<std::string> boxes;  // after "終了します"
    bool ends;
    std::vector<std::pair<std::string, std::string>> kept;  // a file and what it must hold
  } cases[] = {
      {"the points, and the field book to the file it was last written to", kAddNew1 + bookSaved,
       {U8(u8"[message] 保存していない変更があります：座標・結線、野帳 ") + unsavedBook +
            U8(u8"保存せずに終了しますか -> Cancel"),
        U8(u8"[message] 座標・結線を SAMPLE.PRN に、野帳を DAY.Y に保存して終了しますか -> OK")},
       true,
       {{"SAMPLE.PRN", "NEW1 "}, {"DAY.Y", " A2 "}}},
      {"a field book never saved: the points are saved, the program stays", bookNeverSaved + kAddNew1,
       {U8(u8"[message] 座標・結線を SAMPLE.PRN に保存しますか") + stays,
        U8(u8"[message] 保存先のない変更があります：野帳 野帳は野帳ファイル(電子野帳 6)に保存してください "
           u8"終了を取りやめます -> OK")},
       false,
       {{"SAMPLE.PRN", "NEW1 "}}},
      {"the land survey table of a SIMA job goes beside it", simaJob + newTable,
       {U8(u8"[message] 座標・結線・画地を SAMPLE.SIM に、土地調査表を SAMPLE.csv に保存して終了しますか -> OK")},
       true,
       {{"SAMPLE.csv", "aa1"}}},
      {"the parcels of a point-list job have no file", parcel101,
       {U8(u8"[message] 座標・結線を SAMPLE.PRN に保存しますか") + stays,
        U8(u8"[message] 保存先のない変更があります：画地 画地はSIMAファイル(座標管理 5)に保存してください "
           u8"終了を取りやめます -> OK")},
       false,
       {}},
  };
  const FillingSpreadsheet spreadsheet;
  const testing_support::ScopedEnv env("KRN_SPREADSHEET", spreadsheet.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SessionResult session = RunOnSample(c.script + defaults + (c.ends ? "" : staying));
    EXPECT_EQ(session.status, 0) << session.errors;
    std::vector<std::string> expected = {kPrompt + "11", kEnd};
    expected.insert(expected.end(), c.boxes.begin(), c.boxes.end());
    expected.push_back(c.ends ? "[sound] tada.wav" : kPrompt + "ZE=");
    EXPECT_TRUE(InOrder(session, expected)) << session.transcript;
    for (const auto& [file, part] : c.kept) {
      EXPECT_NE(session.File(file).find(part), std::string::npos) << file << ": " << session.File(file);
    }
    // Only the end of the script drops what has no file, and says so.
    EXPECT_EQ(session.errors.find("unsaved changes dropped") != std::string::npos, !c.ends) << session.errors;
  }
}

TEST(ExitQuestionSession, TheLandSurveyTableEditedInTheSpreadsheetIsAskedAbout) {
  // 6, 9, 1: a new table, which the spreadsheet fills with a row or leaves empty.
  const TempFolder tools;
  const std::string fills = tools / "fills.sh";
  WriteHostFile(fills, "#!/bin/sh\nprintf '*,,,,12-3,,,,,,,,,,,,aa1\\r\\n' >> \"$1\"\n");
  const std::string leaves = tools / "leaves.sh";
  WriteHostFile(leaves, "#!/bin/sh\nexit 0\n");
  chmod(fills.c_str(), 0700);
  chmod(leaves.c_str(), 0700);
  for (const std::string& spreadsheet : {fills, leaves}) {
    const testing_support::ScopedEnv env("KRN_SPREADSHEET", spreadsheet);
    const bool filled = spreadsheet == fills;
    const SessionResult session = RunOnSample("6\n9\n1\n\n\n\n11\n!ok\n!ok\n");
    EXPECT_EQ(session.status, 0) << session.errors;
    const std::string question =
        U8(u8"[message] 保存していない変更があります：土地調査表 "
           u8"土地調査表はSIMAファイル(座標管理 5)を保存したときだけ残ります 保存せずに終了しますか -> OK");
    EXPECT_EQ(session.HasLine(question), filled) << session.transcript;
    EXPECT_TRUE(InOrder(session, {kEnd, "[sound] tada.wav"})) << session.transcript;
    EXPECT_TRUE(session.File("K.csv").empty());  // the end removes it, as before
  }
}

TEST(ExitQuestionSession, AReadInPlaceOfTheJobAsksAboutUnsavedWorkFirst) {
  const std::string readPrn = "5\n4\n3\n";
  const std::string readSima = "5\n5\n3\n";
  const std::string unsavedRead =
      U8(u8"[message] 保存していない変更があります：座標・結線 保存せずに読み込みますか -> ");
  const std::string saveThenRead = U8(u8"[message] 座標・結線を SAMPLE.PRN に保存して読み込みますか -> ");
  const struct {
    const char* what;
    std::string script;
    std::vector<std::string> expected;
    bool saved;
    bool read;
  } cases[] = {
      {"read without saving", kAddNew1 + readPrn + "!ok\n!file OTHER.PRN\n",
       {unsavedRead + "OK", "[open]"}, false, true},
      {"save, then read", kAddNew1 + readPrn + "!cancel\n!ok\n!file OTHER.PRN\n",
       {unsavedRead + "Cancel", saveThenRead + "OK", "[open]"}, true, true},
      {"stay", kAddNew1 + readPrn + "!cancel\n!cancel\n" + kToTheMainMenu,
       {unsavedRead + "Cancel", saveThenRead + "Cancel"}, false, false},
      {"a SIMA read", kAddNew1 + readSima + "!ok\n!file OTHER.SIM\n", {unsavedRead + "OK", "[open]"}, false,
       true},
      {"nothing unsaved", readPrn + "!file OTHER.PRN\n", {"[open]"}, false, true},
  };
  scripted::Files files = SampleJob();
  files.push_back({"OTHER.PRN", "Q1 1 2 3\r\n"});
  files.push_back({"OTHER.SIM", "G00,1,OTHER,\r\nA00,\r\nA01,1,Q1,1,2,3,\r\nA99,\r\n"});
  for (const auto& c : cases) {
    // The end asks once more only when the job is still unsaved.
    const SessionResult session = Krn(c.script + "11\n!ok\n" + (c.read ? "" : "!ok\n"), {"SAMPLE.PRN"}, files);
    EXPECT_EQ(session.status, 0) << c.what << session.errors;
    std::vector<std::string> expected = {kPrompt + "5"};
    for (const std::string& line : c.expected) {
      if (line != "[open]") expected.push_back(line);
    }
    EXPECT_TRUE(InOrder(session, expected)) << c.what;
    EXPECT_EQ(HasLineContaining(session, U8(u8"[open] ﾌｧｲﾙ読込")), c.read) << c.what;
    EXPECT_EQ(HasLineContaining(session, U8(u8"仕事名 =OTHER")), c.read) << c.what;
    EXPECT_EQ(HasNew1(session), c.saved) << c.what;
    // Only a job that stayed unsaved is asked about (and dropped) at the end.
    EXPECT_EQ(session.HasLine(kUnsaved + "OK"), !c.read) << c.what << session.transcript;
  }
}

TEST(ExitQuestionSession, ANewJobNamesWhatItWouldDropAndAsksAgainOnASlip) {
  const SessionResult session = RunOnSample(kAddNew1 + "5\n11\nx\nN\n" + kToTheMainMenu + "ZE=\n");
  EXPECT_EQ(session.status, 0) << session.errors;
  EXPECT_TRUE(InOrder(session, {U8(u8" 保存していない変更があります：座標・結線"),
                                U8(u8"メモリーをクリアします [Y,N] N? x"),
                                U8(u8"メモリーをクリアします [Y,N] N? N")}))
      << session.transcript;
  EXPECT_TRUE(InOrder(session, {kPrompt + "ZE="}));
  EXPECT_TRUE(HasLineContaining(session, "(43/9999)"));  // NEW1 is still there
  // A job as it was read is cleared without a word about saving.
  const SessionResult clean = RunOnSample("5\n11\nY\n");
  EXPECT_FALSE(HasLineContaining(clean, U8(u8"保存していない"))) << clean.transcript;
}

}  // namespace
