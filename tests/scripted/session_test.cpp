#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <utility>
#include <vector>

#include "scripted/session.h"
#include "scripted/terminal_session.h"
#include "support/u8.h"

namespace {

using scripted::Files;
using scripted::InOrder;
using scripted::RunSession;
using scripted::SessionResult;

SessionResult StandIn(const std::string& script, const Files& dataFiles = {}) {
  return RunSession(U8(KRN_STANDIN), script, {}, dataFiles);
}

TEST(ScriptedSession, KeysFunctionKeyClicksMessageBoxAndDialogs) {
  const SessionResult session = StandIn(
      "# typed keys and a special key, then a function key\n"
      "abc{HOME}{F5}\n"
      "!click main 16 18\n"
      "!click view 500 300\n"
      "!click nav 20 30\n"
      "msg\n"
      "!ok\n"
      "open\n"
      "!file A.PRN\n"
      "save\n"
      "!file OUT.TXT\n"
      "quit\n",
      {{"A.PRN", "1,T.1,0,0,0\r\n"}});
  // The dialogs report absolute paths, so a script's "!file A.PRN" is expected back as this folder
  // plus "/A.PRN".
  const std::string data = session.dataFolder->path();
  EXPECT_EQ(session.status, 0) << session.errors;
  // Each "!click" shows as a left down and a left up at the same point, and "!ok" makes the
  // message box give 0.
  EXPECT_TRUE(InOrder(session, {"stand-in ready", "> abc", "key 11", "function key F5",
                                "typed abc",
                                "left down over main at 16,18", "left up over main at 16,18",
                                "left down over view at 500,300", "left up over view at 500,300",
                                "left down over nav at 20,30", "left up over nav at 20,30",
                                "msg", U8(u8"[message] 保存しますか -> OK"), "message box gave 0",
                                "> open", U8(u8"[open] ﾌｧｲﾙ読込 -> ") + data + "/A.PRN",
                                "open gave " + data + "/A.PRN",
                                "> save", U8(u8"[save] ﾌｧｲﾙ書込 -> ") + data + "/OUT.TXT",
                                "save gave " + data + "/OUT.TXT", "> quit"}));
  EXPECT_EQ(session.File("OUT.TXT"), "SAVED\r\n");
  EXPECT_EQ(session.errors, "");
}

TEST(ScriptedSession, EndOfScriptClosesTheMainWindowAsAfterOk) {
  // With no "quit", the end of the script closes the main window, and its prompt is answered with
  // OK as "!ok" would answer it.
  const SessionResult session = StandIn("hello\n");
  EXPECT_EQ(session.status, 0) << session.errors;
  EXPECT_TRUE(InOrder(session, {"> hello", "typed hello",
                                U8(u8"[message] 　終了してもいいですか -> OK"), "closing"}));
}

TEST(ScriptedSession, CloseRequestsCanBeRefused) {
  const SessionResult session = StandIn(
      "!close main\n"
      "!cancel\n"
      "!close view\n"
      "!close nav\n"
      "msg\n"
      "!cancel\n"
      "quit\n");
  EXPECT_EQ(session.status, 0) << session.errors;
  // "!cancel" on the main window's prompt gives "staying". The view and nav windows refuse to
  // close without any prompt, and a cancelled message box gives 1.
  EXPECT_TRUE(InOrder(session, {U8(u8"[message] 　終了してもいいですか -> Cancel"), "staying",
                                "view refuses to close", "nav refuses to close",
                                U8(u8"[message] 保存しますか -> Cancel"), "message box gave 1"}));
}

TEST(ScriptedSession, OtherButtonsAndTheWheel) {
  const SessionResult session = StandIn(
      "!rclick view 1 2\n"
      "!down middle main 3 4\n"
      "!up middle main 5 6\n"
      "!wheel view 10 10 2\n"
      "!wheel nav 7 8 -1\n"
      "quit\n");
  EXPECT_EQ(session.status, 0) << session.errors;
  // The wheel amount is 120 per notch: 2 notches give 240 and -1 gives -120.
  EXPECT_TRUE(InOrder(session, {"right down over view at 1,2", "right up over view at 1,2",
                                "middle down over main at 3,4", "middle up over main at 5,6",
                                "wheel over view at 10,10 by 240",
                                "wheel over nav at 7,8 by -120"}));
}

TEST(ScriptedSession, LineInputAndCancelledDialogs) {
  const SessionResult session = StandIn(
      U8(u8"line\n"
         u8"hellx{BS}o 測量\n"
         u8"open\n"
         u8"!cancel\n"
         u8"save\n"
         u8"!cancel\n"
         u8"quit\n"));
  EXPECT_EQ(session.status, 0) << session.errors;
  // "{BS}" erases the "x" typed before it, so the line read is "hello 測量", with the UTF-8 text
  // passed through unchanged.
  EXPECT_TRUE(InOrder(session, {U8(u8"line? hello 測量"), U8(u8"line was hello 測量"),
                                U8(u8"[open] ﾌｧｲﾙ読込 -> cancel"), "open cancelled",
                                U8(u8"[save] ﾌｧｲﾙ書込 -> cancel"), "save cancelled"}));
}

TEST(ScriptedSession, ScreenIsPrintedIntoTheTranscript) {
  // "{NOENTER}" leaves "abc" typed but not entered. The dump therefore shows "> abc" as the
  // screen's last written row, followed by blank rows that each still start with "|".
  const SessionResult session = StandIn("abc{NOENTER}\n!screen\n");
  EXPECT_EQ(session.status, 0) << session.errors;
  EXPECT_TRUE(InOrder(session, {"[screen]", "|stand-in ready", "|> abc", "|"}));
  const std::vector<std::string> lines = session.Lines();
  size_t screenRows = 0;
  for (const std::string& line : lines) screenRows += line.starts_with("|");
  // Every screen row is counted, blank ones too, so this count is the screen's full height.
  EXPECT_EQ(screenRows, 39u);
}

TEST(ScriptedSession, StateAndPictureOfAWindow) {
  const SessionResult session = StandIn("!state main\n!png view view.png\n!png main main.png\n");
  EXPECT_EQ(session.status, 0) << session.errors;
  bool stateLine = false;
  for (const std::string& line : session.Lines()) stateLine |= line.starts_with("main caption=");
  EXPECT_TRUE(stateLine) << session.transcript;
  for (const char* file : {"view.png", "main.png"}) {
    // Only the start of the PNG signature is checked, not the picture.
    EXPECT_TRUE(session.File(file).starts_with("\x89PNG\r\n")) << file;
  }
}

TEST(ScriptedSession, BadScriptStopsBeforeTheProgramRuns) {
  const SessionResult session = StandIn("abc\n!jump main\n");
  EXPECT_EQ(session.status, 2);
  EXPECT_EQ(session.transcript, "");
  EXPECT_NE(session.errors.find("script line 2"), std::string::npos) << session.errors;
}

TEST(ScriptedSession, ScriptOutOfStepWithTheProgramFails) {
  struct Case {
    const char* script;
    const char* message;
  };
  // Each script is well formed but does not match what the program is waiting for at that step.
  // Three of the messages name the line; the missing file is checked only by its words.
  for (const Case& c : std::vector<Case>{
           {"!ok\n", "script line 1: !ok, but no message box or dialog is open"},
           {"msg\nabc\n", "script line 2: a typed key, but a message box is waiting"},
           {"open\n!file MISSING.PRN\n", "no such file"},
           {"line\n!cancel\n", "script line 2: !cancel, but the program is reading a line"},
       }) {
    const SessionResult session = StandIn(c.script);
    EXPECT_EQ(session.status, 2) << c.script;
    EXPECT_NE(session.errors.find(c.message), std::string::npos) << session.errors;
  }
}

TEST(ScriptedSession, UnhandledRunTimeErrorEndsWithAFailure) {
  // "12.5" is read as a number, but "abc" raises run-time error 13, which nothing handles. The
  // prompt for it still appears before the program fails with 1.
  const SessionResult session = StandIn("num\n12.5\nnum\nabc\n");
  EXPECT_EQ(session.status, 1);
  EXPECT_TRUE(InOrder(session, {"number? 12.5", "number was 12.5", "number? abc"}));
  EXPECT_NE(session.errors.find("run-time error 13"), std::string::npos) << session.errors;
}

TEST(ScriptedSession, KrnRunsHeadless) {
  // With an empty script, the real program shows its banner and ends at once with status 0.
  const SessionResult session = RunSession(U8(KRN_BINARY), "");
  EXPECT_EQ(session.status, 0) << session.errors;
  EXPECT_TRUE(session.HasLine(U8(u8"             測量ケルノ君2004  Windows 版 Ver6.061")))
      << session.transcript;
}

TEST(ScriptedSession, KrnRefusesAStrayArgument) {
  // Two file arguments are one more than the program accepts, so it prints its usage on standard
  // error and ends with 2.
  const SessionResult session = RunSession(U8(KRN_BINARY), "", {"A.PRN", "B.PRN"});
  EXPECT_EQ(session.status, 2);
  EXPECT_NE(session.errors.find("usage"), std::string::npos) << session.errors;
}

// The test program as a script's background job or nohup starts it: SIGINT and
// SIGHUP ignored, and here SIGTERM held as well; all as they were afterwards.
class StartedLikeABackgroundJob {
 public:
  // The previous actions are saved in int_ and hup_, and the previous mask in mask_, for the
  // destructor. The SIGTERM block applies only to the calling thread, through pthread_sigmask.
  StartedLikeABackgroundJob() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &int_);
    sigaction(SIGHUP, &ignore, &hup_);
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &term, &mask_);
  }
  ~StartedLikeABackgroundJob() {
    sigaction(SIGINT, &int_, nullptr);
    sigaction(SIGHUP, &hup_, nullptr);
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
  }
  // Copying is deleted so that the saved state is restored exactly once.
  StartedLikeABackgroundJob(const StartedLikeABackgroundJob&) = delete;
  StartedLikeABackgroundJob& operator=(const StartedLikeABackgroundJob&) = delete;

 private:
  struct sigaction int_ {};
  struct sigaction hup_ {};
  sigset_t mask_{};
};

// A session's program ends by each termination signal a test sends it, with its
// status and its words, whatever the test program was started with: what the
// test program ignores or holds is not handed on to the program, which would
// keep it ignored and never end.
TEST(ScriptedSession, KrnEndsByTheSignalsSentToItHoweverTheTestWasStarted) {
  // This object lives for the whole loop, so all three sessions start while the test program
  // ignores SIGINT and SIGHUP and holds SIGTERM.
  const StartedLikeABackgroundJob background;
  for (const auto& [signal, name] : {std::pair{SIGINT, "SIGINT"}, std::pair{SIGHUP, "SIGHUP"},
                                     std::pair{SIGTERM, "SIGTERM"}}) {
    SCOPED_TRACE(name);
    scripted::TerminalSession session;
    ASSERT_TRUE(session.Started());
    // The signal is sent only once the main menu is shown, so it reaches a program that is running
    // rather than one still starting up.
    ASSERT_TRUE(session.WaitFor(scripted::kMainMenu)) << session.Output();
    session.Signal(signal);
    // This is the status a shell reports for a signal: 128 plus the signal's number, for example
    // 143 for SIGTERM (15).
    EXPECT_EQ(session.Finish(), 128 + signal) << session.Errors();
    EXPECT_NE(session.Errors().find(std::string("krn: ended by ") + name), std::string::npos)
        << session.Errors();
  }
}

}  // namespace
