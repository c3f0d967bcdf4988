// At a terminal, an answer that the waiting dialog or box cannot take, or an
// action that cannot be carried out, is said and asked again: the program goes
// on, and a point typed before it is still there to save. A script from a file
// or a pipe must come in step, and stops on the same answer.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/process_fixture.h"
#include "scripted/session.h"
#include "scripted/shell_session.h"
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
// A refusal's last words at a terminal.
const std::string kIgnored = " (the line is ignored, and what was typed after it too)";
const std::string kOpenWaits = U8(u8"[open] ﾌｧｲﾙ読込\n(an open dialog is waiting");
const std::string kBoxWaits = U8(u8"[message] 終了します\n(a message box is waiting");
// The job lies in its own folder inside the data folder ("office"), so that
// the folder can go while the program's work folder stays.
constexpr char kOffice[] = "{office}";

// `text` with the office folder's path in place of kOffice.
std::string InOffice(std::string text, const std::string& office) {
  for (size_t at = text.find(kOffice); at != std::string::npos; at = text.find(kOffice, at + office.size())) {
    text.replace(at, std::string(kOffice).size(), office);
  }
  return text;
}

// The session started, P9 typed at a new point and stored, the main menu back.
void StartAndTypeP9(TerminalSession& session) {
  ASSERT_TRUE(session.Started());
  ASSERT_TRUE(session.WaitFor(scripted::kMainMenu)) << session.Output();
  for (const std::string& line : kTypeP9) session.Type(line);
  ASSERT_TRUE(session.WaitFor(U8(u8"(43/9999)"))) << session.Output();
  ASSERT_TRUE(session.WaitFor(scripted::kMainMenu)) << session.Output();
}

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
    ASSERT_NO_FATAL_FAILURE(StartAndTypeP9(session));
    if (row.jobFolderGoes) fs::remove_all(office / "job");
    for (const std::string& line : row.reach) session.Type(line);
    ASSERT_TRUE(session.WaitFor(row.waits)) << session.Output();

    session.Type(row.answer);
    ASSERT_TRUE(session.WaitFor(row.waits)) << session.Output();
    EXPECT_NE(session.Errors().find(row.said + kIgnored), std::string::npos)
        << session.Errors();

    for (const std::string& line : row.then) session.Type(InOffice(line, office.path()));
    ASSERT_TRUE(session.WaitFor(U8(u8"仕事名 =NEW "))) << session.Output();
    EXPECT_NE(ReadHostFile(office / row.saved).find(kP9Line), std::string::npos);
    session.EndInput();
    EXPECT_EQ(session.Finish(), 0) << session.Errors();
    EXPECT_EQ(session.Errors().find("unsaved changes dropped"), std::string::npos) << session.Errors();
    EXPECT_EQ(session.Errors().find("script line"), std::string::npos) << session.Errors();
  }
}

// A step at the terminal: a line typed once the program waits, then what the
// output shows after it ("": typed at once). kEndOfInput is Ctrl-D.
struct Step {
  std::string type;
  std::string shows;
  std::string keeps = {};  // a file of the job that still holds what it held
  useconds_t keyGap = 0;   // typed at a person's pace, a key every `keyGap` microseconds
  // Seconds the person stops after `type`, typed without its Enter: the
  // start of a line. The pause lasts at least until the words of a pause
  // inside a line are said, or, where `shows` is set, until it shows.
  double pause = 0;
};
constexpr useconds_t kPersonsPace = 100000;
const std::string kEndOfInput = "\x04";
const std::string kConnectionMenu = U8(u8" 1:結線          2:直線の延長");
const std::string kEndAsked = U8(u8"[message] 終了します");
const std::string kNamePrompt = U8(u8"ﾃﾝﾒｲ=?");
const std::string kP7Line = "P7                 -35061.0000   -12481.0000       13.0000";
const std::string kPngHead = "\x89PNG\r\n\x1a\n";
// The first line of the sample job's point list, and another job's only one.
const std::string kSampleFirstLine = "T1                 -35134.5120   -12488.3470";
const std::string kOtherLine = "Q1 1 2 3";

// `first`, then `then`.
std::vector<Step> After(std::vector<Step> first, const std::vector<Step>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// From the main menu to the point list's save dialog (5, 4, 1) and the SIMA
// write's (5, 5, 1).
const std::vector<Step> kToPointListSave = {{"5", ""}, {"4", ""}, {"1", kSaveWaits}};
const std::vector<Step> kToSimaSave = {{"5", ""}, {"5", ""}, {"1", kSaveWaits}};
// From the main menu to the name of a new point (coordinate input, name-X-Y-Z).
const std::vector<Step> kToNewPointsName = {{"5", ""}, {"1", ""}, {"5", ""}, {"", kNamePrompt}};

// From the main menu to the field book's clear question, a station and a
// shot in the book.
const std::vector<Step> kFieldBook = {{"10", ""}, {"3", ""}, {"0", ""}, {"A", ""}, {"B", ""}, {"1.5", ""},
                                      {"123.4567", ""}, {"90.1234", ""}, {"45", ""}, {"", ""}, {"A1", ""},
                                      {"Q", ""}};
const std::string kClearAsked = U8(u8"野帳メモリーをクリアします[Y,N]Y");
// A new point's X asked (the name P7 typed), and P7 typed from its X on and
// the job saved as NEW.PRN.
const std::string kXPrompt = " X=?";
const std::vector<Step> kP7ToX = {{"P7", kXPrompt}};
const std::vector<Step> kP7FromX = After(
    {{"-35061", ""}, {"-12481", ""}, {"13", ""}, {"", ""}, {"Q", ""}, {"", scripted::kMainMenu}},
    After(kToPointListSave, {{"!file NEW.PRN", U8(u8"仕事名 =NEW ")}}));

// The question before a save dialog takes a file that is there.
std::string Replacing(const std::string& name) {
  return "[message] " + name + U8(u8" はすでにあります。上書きしますか");
}

// A session at the terminal of the job folder "job" (SAMPLE.PRN, its lines,
// another job's OTHER.PRN, a picture PIC.png; beside it another folder's
// SAMPLE.PRN): P9 typed, then the row's steps, kOffice in them standing for
// the folder that holds "job".
struct TerminalRow {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::pair<std::string, std::string>> holds;  // a file of the job, and a line of it
  std::vector<std::string> said = {};      // each on standard error
  std::vector<std::string> notShown = {};  // none of them in the output
  std::vector<std::pair<std::string, std::string>> lacks = {};  // a file of the job, and a line not in it
  cc_t endOfLine = _POSIX_VDISABLE;  // the terminal's VEOL, where the person set one
};

// The program drops what is typed after a refused line until the terminal has
// been quiet for half a second: keys typed at a person's pace that the machine
// held back longer than this may rightly land at the prompt asked again.
constexpr double kLongestFairGap = 0.4;

// The words of a pause inside a line begun after a refused line, and the
// refusal of that line's rest.
const std::string kPauseWords =
    "krn: what was typed before the pause was dropped; end the line with Enter, and type it again when the "
    "question is asked again\n";
const std::string kRestRefused = "krn: the line begun before the pause is not taken, since what was typed before "
                                 "the pause was dropped; type it again when the question is asked again" +
                                 kIgnored + "\n";

// Whether the terminal's modes are `before`'s: line editing, echo and the rest.
void ExpectModes(const termios& now, const termios& before) {
  EXPECT_TRUE(now.c_lflag == before.c_lflag && now.c_iflag == before.c_iflag && now.c_oflag == before.c_oflag &&
              std::equal(std::begin(now.c_cc), std::end(now.c_cc), std::begin(before.c_cc)))
      << std::hex << "c_lflag " << now.c_lflag << ", before " << before.c_lflag;
}

// Keys typed at `session`'s terminal without waiting for the program: `step`'s
// text, and its Enter unless the step pauses inside the line. `held`: a key
// came later than kLongestFairGap after the one before, where they were
// typed faster (keys typed slower each come after a pause of their own).
void TypeStep(scripted::TerminalSession& session, const Step& step, const std::string& office, bool& held) {
  if (step.type == kEndOfInput) {
    session.EndInput();
  } else if (step.keyGap > 0 || step.pause > 0) {
    const double longest = session.TypeKeyByKey(step.type, step.keyGap, step.pause == 0);
    held = (step.keyGap < kLongestFairGap * 1e6 && longest > kLongestFairGap) || held;
  } else {
    session.Type(InOffice(step.type, office));
  }
}

// The person stops inside a line for `step.pause` seconds: the words of the
// pause are said (or, where the keys typed were erased again, the prompt
// shows again) with the terminal's line editing and echo back at once, and
// they stay back through the pause.
void Pause(scripted::TerminalSession& session, const Step& step, const termios& before) {
  const auto seconds = [] {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
  };
  const double stopped = seconds();
  if (step.shows.empty()) {
    ASSERT_TRUE(session.WaitForError(kPauseWords)) << session.Errors();
  } else {
    ASSERT_TRUE(session.WaitFor(step.shows)) << session.Output();
  }
  ExpectModes(session.Modes(), before);
  if (const double left = stopped + step.pause - seconds(); left > 0) usleep(static_cast<useconds_t>(left * 1e6));
  ExpectModes(session.Modes(), before);
}

// One row's session (RunTerminalRows); `held` is set where its keys typed at a
// person's pace were held back past kLongestFairGap.
void RunTerminalRow(const TerminalRow& row, bool& held) {
  const scripted::Files fixture = {{"OTHER.PRN", kOtherLine + "\r\n"},
                                   {"PIC.png", kPngHead + "old"},
                                   {"../elsewhere/SAMPLE.PRN", kOtherLine + "\r\n"}};
  const TempFolder office;
  fs::create_directories(office / "job");
  fs::create_directories(office / "elsewhere");
  for (const auto& [name, bytes] : scripted::SampleJob()) WriteHostFile(office / ("job/" + name), bytes);
  for (const auto& [name, bytes] : fixture) WriteHostFile(office / ("job/" + name), bytes);
  WriteHostFile(office / "KRN2000.TXT", "help\r\n");
  const std::map<std::string, std::string> before = {
      {"SAMPLE.PRN", ReadHostFile(office / "job/SAMPLE.PRN")}, {"OTHER.PRN", ReadHostFile(office / "job/OTHER.PRN")}};
  TerminalSession session({"job/SAMPLE.PRN"}, {}, {}, {}, office.path());
  ASSERT_NO_FATAL_FAILURE(StartAndTypeP9(session));
  // The menu's prompt, so that a step's wait finds the one shown after it.
  ASSERT_TRUE(session.WaitFor(kPrompt)) << session.Output();
  // A person's terminal echoes.
  termios modes = session.Modes();
  modes.c_lflag |= ECHO;
  modes.c_cc[VEOL] = row.endOfLine;
  session.SetModes(modes);
  const auto expectKept = [&](const std::string& file) {
    if (file.empty()) return;
    EXPECT_EQ(ReadHostFile(office / ("job/" + file)), before.at(file)) << file;
  };
  for (const Step& step : row.steps) {
    SCOPED_TRACE(testing::PrintToString(step.type));
    TypeStep(session, step, office.path(), held);
    if (step.pause > 0) {
      ASSERT_NO_FATAL_FAILURE(Pause(session, step, modes));
    } else if (!step.shows.empty()) {
      ASSERT_TRUE(session.WaitFor(InOffice(step.shows, office.path()))) << session.Output();
    }
    expectKept(step.keeps);
  }
  if (row.steps.empty() || row.steps.back().type != kEndOfInput) session.EndInput();
  EXPECT_EQ(session.Finish(), 0) << session.Errors();
  for (const auto& [file, line] : row.holds) {
    EXPECT_NE(ReadHostFile(office / ("job/" + file)).find(line), std::string::npos) << file;
  }
  for (const std::string& said : row.said) {
    EXPECT_NE(session.Errors().find(said), std::string::npos) << session.Errors();
  }
  for (const std::string& text : row.notShown) {
    EXPECT_EQ(session.Output().find(text), std::string::npos) << session.Output();
  }
  for (const auto& [file, line] : row.lacks) {
    EXPECT_EQ(ReadHostFile(office / ("job/" + file)).find(line), std::string::npos) << file;
  }
  // A person typing has no script line.
  EXPECT_EQ(session.Errors().find("script line"), std::string::npos) << session.Errors();
  // No file's name typed there holds a control character.
  for (const auto& entry : fs::directory_iterator(office / "job")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char c) { return c >= 0 && c < 0x20; }) &&
                name.find('\x7f') == std::string::npos)
        << testing::PrintToString(name);
  }
}

// Runs a row's session, `run(held)`. A row whose typing at a person's pace
// the machine held back (a loaded machine, not the program) is run again, up
// to three times, its failures said only for the last run.
void RunUnlessHeld(const char* name, const std::function<void(bool& held)>& run) {
  constexpr int kRuns = 3;
  std::unique_ptr<testing::TestPartResultArray> results;
  bool held = true;
  for (int attempt = 1; held && attempt <= kRuns; ++attempt) {
    results = std::make_unique<testing::TestPartResultArray>();
    const testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, results.get());
    SCOPED_TRACE(name);
    held = false;
    run(held);
  }
  // Each failure's message holds the row's name already.
  for (int i = 0; i < results->size(); ++i) {
    const testing::TestPartResult& result = results->GetTestPartResult(i);
    if (result.failed()) {
      ADD_FAILURE_AT(result.file_name() ? result.file_name() : __FILE__, result.line_number()) << result.message();
    }
  }
}

void RunTerminalRows(const std::vector<TerminalRow>& rows) {
  for (const TerminalRow& row : rows) {
    RunUnlessHeld(row.name, [&row](bool& held) { RunTerminalRow(row, held); });
  }
}

// At a terminal a save dialog asks before it takes a file that is there, the
// proposal too, as the desktop's chooser asks: Cancel, and the end of the
// input, keep the file, and the same dialog asks again.
TEST(TerminalAnswers, ASaveDialogAsksBeforeItTakesAFileThatIsThere) {
  RunTerminalRows({
      {"another job's file",
       After(kToPointListSave, {{"!file OTHER.PRN", Replacing("OTHER.PRN")},
                                {"!cancel", kSaveWaits, "OTHER.PRN"},
                                {"!file OTHER.PRN", Replacing("OTHER.PRN")},
                                {"!ok", U8(u8"仕事名 =OTHER ")}}),
       {{"OTHER.PRN", kP9Line}}},
      {"its stem, to which the extension is added",
       After(kToPointListSave, {{"!file OTHER", Replacing("OTHER.PRN")}, {"!ok", U8(u8"仕事名 =OTHER ")}}),
       {{"OTHER.PRN", kP9Line}}},
      {"the proposal, asked again after Cancel",
       After(kToPointListSave, {{"!ok", Replacing("SAMPLE.PRN")},
                                {"!cancel", kSaveWaits, "SAMPLE.PRN"},
                                {"!ok", Replacing("SAMPLE.PRN")},
                                {"!ok", U8(u8"仕事名 =SAMPLE ")}}),
       {{"SAMPLE.PRN", kP9Line}}},
      {"the job's own point list in the SIMA write",
       After(kToSimaSave, {{"!file SAMPLE.PRN", Replacing("SAMPLE.PRN")},
                           {"!cancel", kSaveWaits, "SAMPLE.PRN"},
                           {"!cancel", ""}}),
       {{"SAMPLE.PRN", kSampleFirstLine}}},
      {"the end of the input at the question",
       After(kToPointListSave, {{"!file OTHER.PRN", Replacing("OTHER.PRN")}, {kEndOfInput, ""}}),
       {{"OTHER.PRN", kOtherLine}}},
      {"a file of another folder, named with its folder; the job's own folder by its full name",
       After(kToPointListSave, {{"!file ../elsewhere/SAMPLE.PRN", Replacing(std::string(kOffice) + "/elsewhere/SAMPLE.PRN")},
                                {"!cancel", kSaveWaits},
                                {std::string("!file ") + kOffice + "/job/OTHER.PRN", Replacing("OTHER.PRN")},
                                {"!cancel", kSaveWaits, "OTHER.PRN"},
                                {"!cancel", ""}}),
       {{"../elsewhere/SAMPLE.PRN", kOtherLine}, {"OTHER.PRN", kOtherLine}}},
      {"Enter at the question, and a key at the dialog, offered what each takes",
       After(kToPointListSave, {{"!file OTHER.PRN", Replacing("OTHER.PRN")},
                                {"", Replacing("OTHER.PRN")},
                                {"!cancel", kSaveWaits, "OTHER.PRN"},
                                {"x", kSaveWaits},
                                {"!cancel", ""}}),
       {{"OTHER.PRN", kOtherLine}},
       {"krn: a typed key, but a message box is waiting for !ok or !cancel" + kIgnored + "\n",
        "krn: a typed key, but a save dialog is waiting for !ok, !file PATH or !cancel" + kIgnored + "\n"}},
  });
}

// The empty file a refused save of this run left at a new name (its folder
// taken read-only by the failed rename, so the file could not go) is the
// run's own: the next save there takes it without asking, once the folder
// takes files again.
TEST(TerminalAnswers, TheEmptyFileARefusedSaveOfThisRunLeftIsNotAskedAbout) {
  const TempFolder office;
  fs::create_directories(office / "job");
  for (const auto& [name, bytes] : scripted::SampleJob()) WriteHostFile(office / ("job/" + name), bytes);
  const testing_support::ScopedEnv fails("KRN_RENAME_FAILS", office / "job/NEW.PRN");
  const testing_support::ScopedEnv readOnly("KRN_RENAME_FAILS_THEN", "read-only");
  TerminalSession session({"job/SAMPLE.PRN"}, {}, {}, {}, office.path());
  ASSERT_TRUE(session.Started());
  ASSERT_TRUE(session.WaitFor(scripted::kMainMenu)) << session.Output();
  for (const std::string& line : kTypeP9) session.Type(line);
  ASSERT_TRUE(session.WaitFor(scripted::kMainMenu)) << session.Output();
  session.Type("5\n4\n1\n!file NEW.PRN");
  ASSERT_TRUE(session.WaitFor(U8(u8" 保存を中止しました。ファイルは元のままです。"))) << session.Output();
  ASSERT_TRUE(fs::is_regular_file(office / "job/NEW.PRN"));
  ASSERT_TRUE(fs::is_empty(office / "job/NEW.PRN"));
  fs::permissions(office / "job", fs::perms::owner_write, fs::perm_options::add);

  session.Type("\n4\n1\n!file NEW.PRN");
  ASSERT_TRUE(session.WaitFor(U8(u8"仕事名 =NEW "))) << session.Output();
  session.EndInput();
  EXPECT_EQ(session.Finish(), 0) << session.Errors();
  EXPECT_EQ(session.Output().find(Replacing("NEW.PRN")), std::string::npos) << session.Output();
  EXPECT_NE(ReadHostFile(office / "job/NEW.PRN").find(kP9Line), std::string::npos);
}

// At a terminal a line that ends in a key presses it without an Enter of its
// own, and the escape sequences of a terminal's keys are its function keys or
// are refused, never an Escape and letters.
TEST(TerminalAnswers, ALineTypedAtATerminalKeepsToItsKeys) {
  const std::vector<Step> clearAsked = After(kFieldBook, {{"1", kClearAsked},
                                                         {"{F1}", "[program] EXPLORER.EXE"},
                                                         {kEndOfInput, ""}});
  const std::string refusedLeft = "a key the terminal sent as \"ESC [D\" is not taken here; where you want "
                                  "that key, type its name instead, for example {LEFT}" + kIgnored;
  const auto refusedEscape = [](const std::string& came) {
    return "krn: the terminal sent \"" + came + "\" (Alt with a key, or Esc and more typing), which is not taken "
           "here; type the line again, and where you want a key, type its name instead, for example {ESC} (the "
           "line is ignored, and what was typed after it too)\n";
  };
  const auto refusedInAName = [](const std::string& character) {
    return "krn: a file's name cannot hold the control character \"" + character +
           "; type the line again without it" + kIgnored + "\n";
  };
  // P7 typed at a new point's name, and the job saved as NEW.PRN.
  const std::vector<Step> kP7TypedAndSaved = After({{"P7", ""}}, kP7FromX);
  const std::string refusedEscapeAtTheEnd = "krn: the terminal sent \"ESC\" (the Esc key) at the end of the line, "
                                            "which an action does not take; type the line again without it" +
                                            kIgnored + "\n";
  RunTerminalRows({
      {"F1 at the field book's clear question", clearAsked, {},
       {"unsaved changes dropped: the job's points and lines, the field book"}, {"[sound] recycle.wav"}},
      {"F3 at the main menu",
       {{"{F3}", ""}, {"11", kEndAsked}, {"!cancel", kPrompt}}, {}, {}, {kConnectionMenu}},
      {"F3 as the terminal sends it: the next layout of the windows",
       {{"\x1bOR", ""}, {"!state main", "left=0 top=0 width=512 height=177 "},
        {"\x1b[13~", ""}, {"!state main", "left=0 top=0 width=512 height=1046 "},
        {"11", kEndAsked}, {"!cancel", kPrompt}},
       {}, {}, {kConnectionMenu}},
      {"F2 at a new point's name",
       After(kToNewPointsName, {{"{F2}", U8(u8"強制中止しました")}, {"11", kEndAsked}, {"!cancel", kPrompt}}),
       {}, {}, {kConnectionMenu}},
      {"a cursor key, Ctrl-Left, Alt+b and Esc to clear in a point's name",
       After(After(kToNewPointsName, {{"P7\x1b[DX", kNamePrompt}, {"P\x1b[1;5D7", kNamePrompt},
                                      {"P9\x1b" "bX", kNamePrompt}, {"P7\x1bP9", kNamePrompt}, {"P7", ""},
                                      {"-35061", ""}, {"-12481", ""}, {"13", ""}, {"", ""}, {"Q", ""},
                                      {"", scripted::kMainMenu}}),
             After(kToPointListSave, {{"!file NEW.PRN", U8(u8"仕事名 =NEW ")}})),
       {{"NEW.PRN", kP7Line}, {"NEW.PRN", kP9Line}},
       {"krn: " + refusedLeft, "krn: a key the terminal sent as \"ESC [1;5D\"", refusedEscape("ESC b"),
        refusedEscape("ESC P")},
       {},
       {{"NEW.PRN", "bX"}}},
      {"a cursor key, Alt with a key, Esc at the end and control characters in a file's name (Tab, and "
       "Ctrl-V with Ctrl-A, Ctrl-M or Backspace)",
       After(kToPointListSave, {{"!file NEW\x1b[DX.PRN", kSaveWaits}, {"!file O\x1bq", kSaveWaits},
                                {"!file T.PRN\x1b", kSaveWaits}, {"!file SAM\tPLE2.PRN", kSaveWaits},
                                {"!file A\x16\x01.PRN", kSaveWaits}, {"!file A\x16\r.PRN", kSaveWaits},
                                {"!file A\x16\x7f.PRN", kSaveWaits}, {"!file NEW.PRN", U8(u8"仕事名 =NEW ")}}),
       {{"NEW.PRN", kP9Line}},
       {refusedLeft, refusedEscape("ESC q"), refusedEscapeAtTheEnd, refusedInAName("<09>\" (Tab)"),
        refusedInAName("<01>\" (Ctrl-A)"), refusedInAName("<0D>\" (Ctrl-M)"), refusedInAName("<7F>\" (DEL)")}},
      // Refused, a line drops what was typed on after it until the terminal
      // has been quiet a moment, so that nothing typed ahead answers a prompt
      // it was not typed for; the point typed again once the prompt waits is
      // stored as typed.
      {"a point's name with a control character that is no key; lines pasted after a refused name",
       After(After(kToNewPointsName, {{"P\x16\x01Q", kNamePrompt}, {"P8\x1bP9\n7771\n7772\n7773", kNamePrompt}}),
             kP7TypedAndSaved),
       {{"NEW.PRN", kP7Line}},
       {"krn: the terminal sent the control character \"<01>\" (Ctrl-A), which is no key here; type the line "
        "again without it" + kIgnored,
        refusedEscape("ESC P")},
       {},
       {{"NEW.PRN", "P\x01Q"}, {"NEW.PRN", "7772.0000"}, {"NEW.PRN", "P8"}}},
      {"lines typed on after a refused name at a person's pace, a key every 0.1 s",
       After(After(kToNewPointsName, {{"P8\x1b" + U8(u8"あ"), ""}, {"7771\n7772\n7773", kNamePrompt, "", kPersonsPace}}),
             kP7TypedAndSaved),
       {{"NEW.PRN", kP7Line}},
       {refusedEscape(U8(u8"ESC あ"))},
       {},
       {{"NEW.PRN", "7772.0000"}, {"NEW.PRN", "P8"}}},
  });
}

// Types each step's line at once, and waits for what it shows.
template <class Session>
void TypeEachOnceShown(Session& session, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    session.Type(step.type);
    if (!step.shows.empty()) {
      ASSERT_TRUE(session.WaitFor(step.shows)) << session.Output();
    }
  }
}

// X refused at the terminal: the Left key.
const std::string kRefusedX = "-35061\x1b[D0";

// After a refused line, a line begun inside the drop of what was typed after
// it, with a pause inside it, is taken whole or not at all: the words come at
// the pause with the terminal's line editing and echo back, the rest of the
// line to its Enter is refused too, and the same prompt asks again. Lines
// typed ahead after that rest are dropped as after any refusal.
TEST(TerminalAnswers, ALineBegunAfterARefusalIsTakenWholeOrNotAtAll) {
  const std::vector<Step> toX = After(kToNewPointsName, kP7ToX);
  const std::string refusedName = U8(u8"krn: \"é\" cannot be typed (no Shift-JIS character)") + kIgnored;
  RunTerminalRows({
      {"X typed again a key every 0.6 s from the refusal on",
       After(toX, After({{kRefusedX, ""}, {"-", "", "", 0, 0.6}, {"35061", kXPrompt, "", 600000}}, kP7FromX)),
       {{"NEW.PRN", kP7Line}},
       {kPauseWords, kRestRefused}},
      {"a point's name typed again a key every 0.6 s",
       After(kToNewPointsName,
             After({{U8(u8"P7é"), ""}, {"P", "", "", 0, 0.6}, {"7", kNamePrompt, "", 600000}}, After(kP7ToX, kP7FromX))),
       {{"NEW.PRN", kP7Line}},
       {refusedName, kPauseWords, kRestRefused},
       {},
       {{"NEW.PRN", "\n7 "}}},
      {"N, a pause and Enter at the field book's clear question after a refused Esc N: the book kept",
       After(kFieldBook, {{"1", kClearAsked}, {"\x1bN", ""}, {"N", "", "", 0, 0.6}, {"", kClearAsked, "", 600000},
                          {"N", ""}, {kEndOfInput, ""}}),
       {},
       {kPauseWords, kRestRefused, "unsaved changes dropped: the job's points and lines, the field book"},
       {"[sound] recycle.wav"}},
      {"Y typed ahead at 0.15 s a key with a glance of 0.7 s inside it, and Z after it",
       After(toX, After({{kRefusedX, ""}, {"-12", "", "", 150000, 0.7}, {"481\n13", kXPrompt, "", 150000}}, kP7FromX)),
       {{"NEW.PRN", kP7Line}},
       {kPauseWords, kRestRefused}},
      // The word erase leaves the sign, as the terminal's own does: a line begun.
      {"X's digits erased as a word inside the drop, then the rest after a pause",
       After(toX, After({{kRefusedX, ""}, {"-35061\x17", "", "", 0, 0.6}, {"35060", kXPrompt}}, kP7FromX)),
       {{"NEW.PRN", kP7Line}},
       {kPauseWords, kRestRefused},
       {},
       {{"NEW.PRN", " 35060.0000"}}},
      // A line end the person set hands the line on, and the program reads
      // on to the Enter: the line is begun still.
      {"X's start to the terminal's VEOL inside the drop, then the rest after a pause",
       After(toX, After({{kRefusedX, ""}, {"-35060.", "", "", 0, 1}, {"5", kXPrompt}}, kP7FromX)),
       {{"NEW.PRN", kP7Line}},
       {kPauseWords, kRestRefused},
       {},
       {},
       '.'},
      {"X's start to the end-of-input key set as VEOL too inside the drop, then the rest after a pause",
       After(toX, After({{kRefusedX, ""}, {"-3\x04", "", "", 0, 1}, {"5060", kXPrompt}}, kP7FromX)),
       {{"NEW.PRN", kP7Line}},
       {kPauseWords, kRestRefused},
       {},
       {},
       '\x04'},
      {"a line begun, then nothing for 3 s",
       After(toX, After({{kRefusedX, ""}, {"-3", "", "", 0, 3}, {"5061", kXPrompt}}, kP7FromX)),
       {{"NEW.PRN", kP7Line}},
       {kPauseWords, kRestRefused}},
      // A line erased back to nothing was not begun, and the end of the input
      // typed inside the drop goes with what was typed ahead. Typed at a
      // person's pace, the keys come while the drop reads them one by one.
      {"keys erased again and the end of the input inside the drop: no line begun",
       After(toX, After({{kRefusedX, ""}, {"-3\x7f\x7f\x04", kXPrompt, "", kPersonsPace, 0.6}}, kP7FromX)),
       {{"NEW.PRN", kP7Line}}},
  });
}

// A signal during the drop acts at once, the terminal's modes put back
// first: SIGTERM ends the program with its words and status, Ctrl-\ ends it,
// Ctrl-Z stops it, and continued it is at the same prompt.
TEST(TerminalAnswers, ASignalDuringTheDropActsAtOnceAndLeavesTheTerminalAsItWas) {
  const struct {
    const char* name;
    int signal;
  } rows[] = {{"SIGTERM", SIGTERM}, {"Ctrl-\\ (SIGQUIT)", SIGQUIT}, {"Ctrl-Z (SIGTSTP), then continued", SIGTSTP}};
  for (const auto& row : rows) {
    RunUnlessHeld(row.name, [&row](bool& held) {
      TerminalSession session({"SAMPLE.PRN"}, scripted::SampleJob());
      ASSERT_NO_FATAL_FAILURE(StartAndTypeP9(session));
      ASSERT_NO_FATAL_FAILURE(TypeEachOnceShown(session, After(kToNewPointsName, kP7ToX)));
      termios modes = session.Modes();
      modes.c_lflag |= ECHO;
      session.SetModes(modes);
      session.Type(kRefusedX);
      ASSERT_TRUE(session.WaitForError(kIgnored)) << session.Errors();
      // Enter every 0.1 s keeps the drop going, before the signal and after it
      // until the program ends or stops, for at most 5 s.
      held = session.TypeKeyByKey("\n\n\n\n", kPersonsPace) > kLongestFairGap;
      session.Signal(row.signal);
      int wstatus = 0;
      int keys = 0;
      for (; keys < 50 && !session.EndedOrStopped(wstatus); ++keys) {
        held = session.TypeKeyByKey("", kPersonsPace) > kLongestFairGap || held;
      }
      ASSERT_LT(keys, 50) << "the signal waited for the keys to stop";
      ExpectModes(session.Modes(), modes);
      if (row.signal == SIGTERM) {
        EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 128 + SIGTERM) << wstatus;
        EXPECT_NE(session.Errors().find("krn: ended by SIGTERM; files being written were removed, saved files are "
                                        "as they were\n"),
                  std::string::npos)
            << session.Errors();
      } else if (row.signal == SIGQUIT) {
        EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGQUIT) << wstatus;
      } else {
        ASSERT_TRUE(WIFSTOPPED(wstatus) && WSTOPSIG(wstatus) == SIGTSTP) << wstatus;
        // Continued, the drop goes on, the terminal held key by key again
        // while the keys come, and ends at the quiet.
        session.Signal(SIGCONT);
        bool keyByKey = false;
        for (int key = 0; key < 20 && !keyByKey; ++key) {
          held = session.TypeKeyByKey("", kPersonsPace) > kLongestFairGap || held;
          keyByKey = (session.Modes().c_lflag & ICANON) == 0;
        }
        EXPECT_TRUE(keyByKey);
        ASSERT_TRUE(session.WaitFor(kXPrompt)) << session.Output();
        ASSERT_NO_FATAL_FAILURE(TypeEachOnceShown(session, kP7FromX));
        session.EndInput();
        EXPECT_EQ(session.Finish(), 0) << session.Errors();
        EXPECT_NE(ReadHostFile(session.data / "NEW.PRN").find(kP7Line), std::string::npos);
        ExpectModes(session.Modes(), modes);
      }
    });
  }
}

// The shell's session started on the sample job, at the main menu.
void StartAtTheShell(scripted::ShellSession& session) {
  ASSERT_TRUE(session.Started()) << session.Terminal();
  ASSERT_TRUE(session.WaitFor(scripted::kMainMenu)) << session.Output() << session.Terminal();
}

// How many times the terminal's bell rang.
long Bells(scripted::ShellSession& session) { return std::count(session.Terminal().begin(), session.Terminal().end(), '\a'); }

// A line refused, and one begun in the same burst with a pause inside it,
// at a box or dialog: while the cut line is pending, the pause words stand
// last on the terminal, no question over them; the question comes again once
// the rest of the line is refused at its Enter, and takes the answer then.
// Each refusal rings the bell once, and no line taken rings it.
TEST(TerminalAnswers, NoQuestionIsShownOverALineStillPending) {
  const struct {
    const char* name;
    std::vector<Step> reach;  // from the main menu to the question
    std::string question;     // its first words, as the output shows them
    std::string refused;      // a line it refuses
    std::string begun;        // the start of a line, then a pause
    std::vector<Step> then;   // the rest of that line, then the answer taken
  } rows[] = {
      {"the save dialog", kToPointListSave, U8(u8"[save] ﾌｧｲﾙ書込"), "x", "!fi",
       {{"le NEW.PRN", kSaveWaits}, {"!file NEW.PRN", U8(u8"仕事名 =NEW ")}}},
      {"a message box", {{"11", kBoxWaits}}, U8(u8"[message] 終了します"), "x", "!ca",
       {{"ncel", kBoxWaits}, {"!cancel", kPrompt}}},
  };
  // Standard output in a file, and on the terminal, where a question or a
  // waiting line printed over the words would show after them.
  const auto run = [](const auto& row, bool outputOnTerminal) {
    scripted::ShellSession session({"SAMPLE.PRN"}, scripted::SampleJob(), {.environment = {}, .outputOnTerminal = outputOnTerminal});
    ASSERT_NO_FATAL_FAILURE(StartAtTheShell(session));
    ASSERT_NO_FATAL_FAILURE(TypeEachOnceShown(session, row.reach));
    const size_t asked = session.Output().size();
    session.TypeKeys(row.refused + "\n" + row.begun);
    ASSERT_TRUE(session.WaitForTerminal(kPauseWords)) << session.Terminal();
    usleep(600000);
    EXPECT_EQ(session.Output().find(row.question, asked), std::string::npos) << session.Output().substr(asked);
    EXPECT_TRUE(session.Terminal().ends_with(kPauseWords)) << session.Terminal();
    ASSERT_NO_FATAL_FAILURE(TypeEachOnceShown(session, row.then));
    EXPECT_NE(session.Terminal().find(kRestRefused), std::string::npos) << session.Terminal();
    EXPECT_EQ(session.EndInputAndFinish(), 0) << session.Terminal();
    EXPECT_EQ(Bells(session), 2) << session.Terminal();
  };
  for (const auto& row : rows) {
    for (const bool outputOnTerminal : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (outputOnTerminal ? ", output on the terminal" : ", output in a file"));
      run(row, outputOnTerminal);
    }
  }
  // Where standard error goes elsewhere, the person does not see the words:
  // the question stays shown.
  TerminalSession session({"SAMPLE.PRN"}, scripted::SampleJob());
  ASSERT_NO_FATAL_FAILURE(StartAndTypeP9(session));
  ASSERT_NO_FATAL_FAILURE(TypeEachOnceShown(session, kToPointListSave));
  session.TypeKeyByKey("x\n!fi", 0, false);
  ASSERT_TRUE(session.WaitForError(kPauseWords)) << session.Errors();
  ASSERT_TRUE(session.WaitFor(U8(u8"[save] ﾌｧｲﾙ書込"))) << session.Output();
  ASSERT_NO_FATAL_FAILURE(TypeEachOnceShown(session, {{"le NEW.PRN", kSaveWaits}, {"!file NEW.PRN", U8(u8"仕事名 =NEW ")}}));
  session.EndInput();
  EXPECT_EQ(session.Finish(), 0) << session.Errors();
}

// Whether process `pid` holds SIGTSTP pending, to it or to its process.
bool StopPending(pid_t pid) {
  const std::string status = ReadHostFile("/proc/" + std::to_string(pid) + "/status");
  for (const char* field : {"\nSigPnd:\t", "\nShdPnd:\t"}) {
    const size_t at = status.find(field);
    if (at != std::string::npos &&
        (std::strtoull(status.c_str() + at + std::strlen(field), nullptr, 16) & (1ULL << (SIGTSTP - 1))) != 0) {
      return true;
    }
  }
  return false;
}

// Whether process `pid` is stopped.
bool Stopped(pid_t pid) {
  const std::optional<scripted::ProcessStat> stat = scripted::ReadProcessStat(pid);
  return stat && stat->state == 'T';
}

// Ctrl-Z typed: `fg` once the shell has said the job stopped and the program
// itself has taken its stop. A subshell of its own stops at once, and the
// shell says so, maybe before the program has taken its stop (on a loaded
// machine), which the continuation would then throw away; a person's `fg`
// comes far later.
void ContinueOnceStopped(scripted::ShellSession& session) {
  const pid_t program = session.Program();
  ASSERT_GT(program, 0) << "the program's process was not found";
  ASSERT_TRUE(session.WaitForTerminal("Stopped")) << session.Terminal();
  ASSERT_TRUE(scripted::WaitUntil([program] { return Stopped(program); })) << "the program did not take the stop";
  session.Type("fg");
}

// The preloaded wait's module (support/held_wait.cpp), preloaded from a copy
// in a temporary folder: the loader splits LD_PRELOAD at blanks and colons,
// which the build's own path may hold.
const std::string& PreloadedWait() {
  static const TempFolder folder;
  static const std::string copy = [] {
    const std::string path = folder / "krn_held_wait.so";
    std::filesystem::copy_file(U8(KRN_HELD_WAIT), path);
    return path;
  }();
  return copy;
}

// The program's `environment` with the preloaded wait.
std::vector<std::string> WithTheWaitPreloaded(std::vector<std::string> environment) {
  environment.push_back("LD_PRELOAD=" + PreloadedWait());
  environment.push_back(scripted::SessionSanitizerOptions(getenv("ASAN_OPTIONS")) + ":verify_asan_link_order=0");
  return environment;
}

// The stop tests run each row with the stop taken as it comes, and taken
// 0.3 s late, as a loaded machine may take it (support/held_wait.cpp): the
// shell then says that a subshell of its own stopped well before the program
// has.
const struct {
  const char* name;
  bool late;
} kStopTimes[] = {{"", false}, {", the stop taken late", true}};

// Ctrl-Z at a line cut at a pause, or inside the drop after a refused line
// with a line begun, then `fg`: the terminal emptied what it held at the
// stop, so the program forgets that line too, asks the same question again
// at once and takes the first line typed; a save after it is whole. Where the
// terminal keeps its keys across a stop (NOFLSH), the line cut stays pending
// and the pause words are said again.
TEST(TerminalAnswers, AStopAtTheTerminalForgetsTheLineItEmptied) {
  const struct {
    const char* name;
    bool afterTheWords;  // Ctrl-Z once the pause words are said; else inside the drop
    bool keysKept;       // NOFLSH
  } rows[] = {
      {"after the pause words", true, false},
      {"inside the drop", false, false},
      {"after the pause words, the terminal keeping its keys", true, true},
  };
  const auto run = [](const auto& row, bool late) {
    scripted::ShellSession session(
        {"SAMPLE.PRN"}, scripted::SampleJob(),
        {.environment = late ? WithTheWaitPreloaded({"KRN_LATE_STOP=1"}) : std::vector<std::string>{}});
    ASSERT_NO_FATAL_FAILURE(StartAtTheShell(session));
    ASSERT_NO_FATAL_FAILURE(TypeEachOnceShown(session, After(kToNewPointsName, kP7ToX)));
    if (row.keysKept) {
      termios modes = session.Modes();
      modes.c_lflag |= NOFLSH;
      session.SetModes(modes);
    }
    session.TypeKeys(kRefusedX + "\n-3");
    ASSERT_TRUE(session.WaitForTerminal(row.afterTheWords ? kPauseWords : kIgnored)) << session.Terminal();
    session.TypeKeys("\x1a");
    ASSERT_NO_FATAL_FAILURE(ContinueOnceStopped(session));
    if (row.keysKept) {
      ASSERT_TRUE(session.WaitForTerminal(kPauseWords)) << session.Terminal();
      session.Type("");
      ASSERT_TRUE(session.WaitForTerminal(kRestRefused)) << session.Terminal();
    }
    ASSERT_TRUE(session.WaitFor(kXPrompt)) << session.Output() << session.Terminal();
    ASSERT_NO_FATAL_FAILURE(TypeEachOnceShown(session, kP7FromX));
    EXPECT_EQ(session.EndInputAndFinish(), 0) << session.Terminal();
    EXPECT_NE(ReadHostFile(session.data / "NEW.PRN").find(kP7Line), std::string::npos);
    EXPECT_EQ(session.Terminal().find(kRestRefused) != std::string::npos, row.keysKept) << session.Terminal();
  };
  for (const auto& time : kStopTimes) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.name) + time.name);
      run(row, time.late);
    }
  }
}

// Ctrl-Z typed after the wait for keys has said keys are there, before they
// are read: the terminal emptied what it held, and the program must not wait
// in a read for keys that are gone, its stop held back meanwhile: as the job
// itself, the terminal still its own, for ever; in a subshell (which stops at
// once, so that the shell shows it stopped and takes the terminal back),
// until `fg` throws the stop away. The stop is taken, and after `fg` the same
// question is asked again and takes the first line typed, inside the drop as
// in the wait for the end of a line cut at a pause. The window, too narrow to
// hit by hand, is held open at the wait's return (support/held_wait.cpp).
TEST(TerminalAnswers, AStopBetweenTheWaitAndTheReadIsTaken) {
  const struct {
    const char* name;
    std::string burst;  // after the refused X; the wait is held once keys are there
    std::string then;   // typed once the pause words are said (""; none)
    bool inASubshell;
  } rows[] = {
      {"inside the drop", "\n-3", "", true},
      {"in the wait for the end of a line cut at a pause", "\n-3", "5061\n", true},
      {"inside the drop, the program the job itself", "\n-3", "", false},
  };
  const auto run = [](const auto& row, bool late) {
    const TempFolder io;
    const std::string held = io / "held";
    std::vector<std::string> environment = {"KRN_HELD_WAIT=" + held};
    if (late) environment.push_back("KRN_LATE_STOP=1");
    scripted::ShellSession session({"SAMPLE.PRN"}, scripted::SampleJob(),
                                   {.environment = WithTheWaitPreloaded(environment), .inASubshell = row.inASubshell});
    ASSERT_NO_FATAL_FAILURE(StartAtTheShell(session));
    ASSERT_NO_FATAL_FAILURE(TypeEachOnceShown(session, After(kToNewPointsName, kP7ToX)));
    if (row.then.empty()) WriteHostFile(held, "");
    session.TypeKeys(kRefusedX + row.burst);
    if (!row.then.empty()) {
      ASSERT_TRUE(session.WaitForTerminal(kPauseWords)) << session.Terminal();
      WriteHostFile(held, "");
      session.TypeKeys(row.then);
    }
    ASSERT_TRUE(scripted::WaitUntil([&] { return ReadHostFile(held).ends_with("\n"); }))
        << "the wait for keys was not held at its return, so the window between it and the read was not widened";
    const pid_t program = session.Program();
    session.TypeKeys("\x1a");
    ASSERT_TRUE(scripted::WaitUntil([program] { return StopPending(program); })) << "the terminal sent no stop";
    std::filesystem::remove(held);
    ASSERT_NO_FATAL_FAILURE(ContinueOnceStopped(session));
    ASSERT_TRUE(session.WaitFor(kXPrompt)) << session.Output() << session.Terminal();
    ASSERT_NO_FATAL_FAILURE(TypeEachOnceShown(session, kP7FromX));
    EXPECT_EQ(session.EndInputAndFinish(), 0) << session.Terminal();
    EXPECT_NE(ReadHostFile(session.data / "NEW.PRN").find(kP7Line), std::string::npos);
    EXPECT_EQ(session.Terminal().find(kRestRefused), std::string::npos) << session.Terminal();
    // The shell's terminal blocks again: dash says so where a program left it not blocking.
    EXPECT_EQ(session.Terminal().find("NDELAY"), std::string::npos) << session.Terminal();
  };
  for (const auto& time : kStopTimes) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.name) + time.name);
      run(row, time.late);
    }
  }
}

// From a file or a pipe a refused line rings no bell, whatever standard
// error is: the words go to the terminal there, and no BEL with them.
TEST(TerminalAnswers, ARefusedLineFromAPipeRingsNoBell) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_TRUE(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
  const TempFolder data;
  const TempFolder windows;
  const TempFolder io;
  for (const auto& [name, bytes] : scripted::SampleJob()) WriteHostFile(data / name, bytes);
  WriteHostFile(io / "script", "5\n4\n1\nx\n");
  const int script = open((io / "script").c_str(), O_RDONLY);
  const pid_t pid = scripted::StartHeadless({.program = U8(KRN_BINARY),
                                             .args = {"SAMPLE.PRN"},
                                             .dataFolder = data.path(),
                                             .windowsFolder = windows.path(),
                                             .input = script,
                                             .output = io / "out",
                                             .errors = ptsname(master)});
  close(script);
  int wstatus = 0;
  ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
  EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 2) << wstatus;
  std::string shown;
  for (pollfd ready = {master, POLLIN, 0}; poll(&ready, 1, 200) > 0;) {
    char bytes[4096];
    const ssize_t got = read(master, bytes, sizeof bytes);
    if (got <= 0) break;
    shown.append(bytes, static_cast<size_t>(got));
  }
  close(master);
  EXPECT_NE(shown.find("krn: script line 4: a typed key, but a save dialog is waiting"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\a'), std::string::npos) << shown;
  EXPECT_EQ(ReadHostFile(io / "out").find('\a'), std::string::npos);
}

// At a terminal !png keeps a file that is no picture, a slip of the name; a
// picture is replaced, and a new name written.
TEST(TerminalAnswers, APictureNeverReplacesAFileThatIsNoPicture) {
  RunTerminalRows({
      {"!png",
       {{"!png view SAMPLE.PRN", kPrompt, "SAMPLE.PRN"}, {"!png view PIC.png", kPrompt},
        {"!png view NEW.png", kPrompt}, {"!png view X.png\x1b", kPrompt}, {"!png view X\t.png", kPrompt}},
       {{"SAMPLE.PRN", kSampleFirstLine}, {"PIC.png", "IEND"}, {"NEW.png", "IEND"}},
       {"cannot write the picture \"SAMPLE.PRN\": the file there is no PNG picture, and it is kept" + kIgnored,
        "the terminal sent \"ESC\" (the Esc key) at the end of the line",
        "a file's name cannot hold the control character \"<09>\" (Tab)"}},
  });
}

// From a file or a pipe the script's answer stands for the confirmation, and
// a key line gets its Enter, as always.
TEST(TerminalAnswers, AScriptFromAFileReplacesAtOnceAndEntersAfterAKey) {
  std::string script;
  for (const std::string& line : kTypeP9) script += line + "\n";
  script += "5\n4\n1\n!file OTHER.PRN\n5\n4\n1\n!ok\n{F3}\n";
  const scripted::SessionResult run = scripted::Krn(script, {"SAMPLE.PRN"},
                                                    {{"SAMPLE.PRN", scripted::ShippedFile("SAMPLE.PRN")},
                                                     {"SAMPLE.SEN", scripted::ShippedFile("SAMPLE.SEN")},
                                                     {"OTHER.PRN", kOtherLine + "\r\n"}});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.File("OTHER.PRN").find(kP9Line), std::string::npos);
  EXPECT_EQ(run.transcript.find(U8(u8"はすでにあります")), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find(kConnectionMenu), std::string::npos) << run.transcript;
}

// From a file or a pipe a control character is the key or character it
// always was, in a point's name and a file's, and so is an Escape in a file's
// name: only a terminal refuses them.
TEST(TerminalAnswers, ControlCharactersAndEscapesFromAPipeKeepTheirMeaning) {
  const std::vector<std::string> lines = {"5", "1", "5", "", "P\x01Q", "-35060", "-12480", "13.1", "", "Q", "",
                                          "5", "4", "1", "!file SAM\tPLE2.PRN", "5", "4", "1", "!file O\x1bq.PRN"};
  std::string script;
  for (const std::string& line : lines) script += line + "\n";
  const scripted::SessionResult run = scripted::Krn(script, {"SAMPLE.PRN"}, scripted::SampleJob());
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string controlPoint = "P\x01Q" + std::string(16, ' ') + "-35060.0000   -12480.0000       13.1000";
  for (const std::string name : {"SAM\tPLE2.PRN", "O\x1bq.PRN"}) {
    EXPECT_NE(run.File(name).find(controlPoint), std::string::npos) << testing::PrintToString(name);
  }
  EXPECT_EQ(run.errors.find("the line is ignored"), std::string::npos) << run.errors;
}

// The Clear key means nothing at a question: Ctrl-L typed at a terminal, in a
// point's name or before its X value, refuses the line, and the same prompt
// waits; from a pipe {CLR} types nothing. No name holds a control character,
// and no X is read as 0.
TEST(TerminalAnswers, TheClearKeyTypesNothingIntoAnAnswer) {
  const std::string refused = "krn: the terminal sent the control character \"<0C>\" (Ctrl-L), which is no key "
                              "here; type the line again without it" + kIgnored + "\n";
  RunTerminalRows({
      {"Ctrl-L in a point's name and before its X value",
       After(After(kToNewPointsName, {{"P\x0c" "7", kNamePrompt}, {"P7", "X=?"}, {"\x0c-35061", "X=?"},
                                      {"-35061", ""}, {"-12481", ""}, {"13", ""}, {"", ""}, {"Q", ""},
                                      {"", scripted::kMainMenu}}),
             After(kToPointListSave, {{"!file NEW.PRN", U8(u8"仕事名 =NEW ")}})),
       {{"NEW.PRN", kP7Line}},
       {refused + refused},
       {},
       {{"NEW.PRN", "\x0c"}}},
  });

  std::string script;
  for (const std::string_view line : {"5", "1", "5", "", "P{CLR}9", "{CLR}-35060", "-12480", "13.1", "", "Q", "",
                                       "5", "4", "1", "!file NEW.PRN"}) {
    script.append(line).push_back('\n');
  }
  const scripted::SessionResult run = scripted::Krn(script, {"SAMPLE.PRN"}, scripted::SampleJob());
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.File("NEW.PRN").find(kP9Line), std::string::npos) << run.File("NEW.PRN");
  EXPECT_EQ(run.File("NEW.PRN").find('\x0c'), std::string::npos);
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
