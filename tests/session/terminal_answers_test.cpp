// At a terminal, an answer that the waiting dialog or box cannot take, or an
// action that cannot be carried out, is said and asked again: the program goes
// on, and a point typed before it is still there to save. A script from a file
// or a pipe must come in step, and stops on the same answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scripted/session.h"
#include "scripted/terminal_session.h"
#include "support/u8.h"

namespace {
namespace terminal_answers {

namespace fs = std::filesystem;
using scripted::TerminalSession;

// Coordinate input in the mode name-X-Y-Z: the point P9, kept in memory only.
const std::vector<std::string> kTypeP9 = {"5", "1", "5", "", "P9", "-35060", "-12480", "13.1", "", "Q", ""};
const std::string kP9Line = "P9                 -35060.0000   -12480.0000       13.1000";
const std::string kPrompt = U8(u8"  プログラムＮＯ=?");
const std::string kSaveWaits = U8(u8"[save] ﾌｧｲﾙ書込\n(a save dialog is waiting");
const std::string kOpenWaits = U8(u8"[open] ﾌｧｲﾙ読込\n(an open dialog is waiting");
const std::string kBoxWaits = U8(u8"[message] 終了します\n(a message box is waiting");
// The job lies in its own folder inside the data folder ("office"), so that
// the folder can go while the program's work folder stays.
constexpr char kOffice[] = "{office}";

TEST(TerminalAnswers, AnAnswerThatCannotBeTakenIsSaidAndAskedAgainAndNothingIsDropped) {
  const struct {
    const char* name;
    std::vector<std::string> reach;  // after P9, at the main menu
    std::string answer;              // the answer that cannot be taken
    std::string waits;               // what waits for the answer, shown again after it
    std::string said;                // the refusal on standard error
    std::vector<std::string> then;   // on to a save of NEW.PRN in `saved`
    bool jobFolderGoes = false;      // the job's folder is removed before `reach`
    std::string saved = "job/NEW.PRN";
  } rows[] = {
      {"a missing folder", {"5", "4", "1"}, "!file nosuch/NEW.PRN", kSaveWaits,
       "the save dialog cannot give \"nosuch/NEW.PRN\": no such folder", {"!file NEW.PRN"}},
      {"the current folder", {"5", "4", "1"}, "!file .", kSaveWaits,
       "the save dialog cannot give \".\": no file name", {"!file NEW.PRN"}},
      {"no Shift-JIS form", {"5", "4", "1"}, U8(u8"!file Café.PRN"), kSaveWaits,
       U8(u8"the save dialog cannot give \"Café.PRN\": the name has no Shift-JIS form"),
       {"!file NEW.PRN"}},
      {"a folder", {"5", "4", "1"}, "!file SUB", kSaveWaits,
       "the save dialog cannot give \"SUB\": it is a folder", {"!file NEW.PRN"}},
      {"a file as folder", {"5", "4", "1"}, "!file SAMPLE.PRN/NEW.PRN", kSaveWaits,
       "the save dialog cannot give \"SAMPLE.PRN/NEW.PRN\": no such folder", {"!file NEW.PRN"}},
      {"a missing file to append", {"5", "4", "4"}, "!file NOPE.PRN", kOpenWaits,
       "the open dialog cannot give \"NOPE.PRN\": no such file", {"!cancel", "4", "1", "!file NEW.PRN"}},
      {"a file to a message box", {"11"}, "!file X.PRN", kBoxWaits,
       U8(u8"!file, but a message box is open: \"終了します\""), {"!cancel", "5", "4", "1", "!file NEW.PRN"}},
      {"a picture into a missing folder", {}, "!png main nosuch/x.png", kPrompt,
       "cannot write the picture \"nosuch/x.png\"", {"5", "4", "1", "!file NEW.PRN"}},
      {"the job's folder gone", {"5", "4", "1"}, "!file NEW.PRN", kSaveWaits,
       "the save dialog cannot give \"NEW.PRN\": the job's folder cannot be reached; give the full "
       "name, from \"/\"",
       {std::string("!file ") + kOffice + "/NEW.PRN"}, true, "NEW.PRN"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const TempFolder office;
    fs::create_directories(office / "job/SUB");
    for (const auto& [name, bytes] : scripted::SampleJob()) WriteHostFile(office / ("job/" + name), bytes);
    TerminalSession session({"job/SAMPLE.PRN"}, {}, {}, {}, office.path());
    ASSERT_TRUE(session.Started());
    ASSERT_TRUE(session.WaitFor(scripted::kMainMenu)) << session.Output();
    for (const std::string& line : kTypeP9) session.Type(line);
    ASSERT_TRUE(session.WaitFor(U8(u8"(43/9999)"))) << session.Output();
    ASSERT_TRUE(session.WaitFor(scripted::kMainMenu)) << session.Output();
    if (row.jobFolderGoes) fs::remove_all(office / "job");
    for (const std::string& line : row.reach) session.Type(line);
    ASSERT_TRUE(session.WaitFor(row.waits)) << session.Output();

    session.Type(row.answer);
    ASSERT_TRUE(session.WaitFor(row.waits)) << session.Output();
    EXPECT_NE(session.Errors().find(row.said + " (the line is ignored)"), std::string::npos)
        << session.Errors();

    for (std::string line : row.then) {
      if (const size_t at = line.find(kOffice); at != std::string::npos) {
        line.replace(at, std::string(kOffice).size(), office.path());
      }
      session.Type(line);
    }
    ASSERT_TRUE(session.WaitFor(U8(u8"仕事名 =NEW "))) << session.Output();
    EXPECT_NE(ReadHostFile(office / row.saved).find(kP9Line), std::string::npos);
    session.EndInput();
    EXPECT_EQ(session.Finish(), 0) << session.Errors();
    EXPECT_EQ(session.Errors().find("unsaved changes dropped"), std::string::npos) << session.Errors();
  }
}

// The same answer in a script from a file stops the run, naming its line; the
// point typed before it is dropped, and said to be.
TEST(TerminalAnswers, AScriptFromAFileStillStopsOnAnAnswerOutOfStep) {
  std::string script;
  for (const std::string& line : kTypeP9) script += line + "\n";
  script += "5\n4\n1\n!file nosuch/NEW.PRN\n!file NEW.PRN\n";
  const scripted::SessionResult run = scripted::Krn(script, {"SAMPLE.PRN"}, scripted::SampleJob());
  EXPECT_EQ(run.status, 2) << run.errors;
  EXPECT_NE(run.errors.find("krn: script line 15: the save dialog cannot give \"nosuch/NEW.PRN\": "
                            "no such folder\n"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("krn: the program ended; unsaved changes dropped: the job's points and lines"),
            std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(*run.dataFolder / "NEW.PRN"));
}

}  // namespace terminal_answers
}  // namespace
