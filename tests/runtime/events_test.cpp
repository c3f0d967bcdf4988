/*
 * Tests of the runtime's scripted input, where a script loaded with rt::LoadScript (or a line
 * source) stands in for the user: typed keys, function keys, mouse actions, window close requests
 * and answers to message boxes and file dialogs. Each poll (RtInkey, RtDoEvents, a box, a dialog)
 * takes what it needs from the script, and handlers bound with RtOnKeyGosub or RtOnMouseGosub run
 * only when switched on. A poll that ran a handler returns an empty key. When the script runs out,
 * the runtime asks to close the main window, answering any box OK, and the program ends with
 * RtScriptEnded. Between cases, tests replace rt.events with a fresh EventState to drop what a
 * case left queued.
 */
#include "runtime/events.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/dialogs.h"
#include "runtime/errors.h"
#include "runtime/events_state.h"
#include "runtime/runtime.h"
#include "runtime/text.h"
#include "temp_folder.h"
#include "support/u8.h"

namespace {

// Each test owns a Runtime made current by RuntimeScope; rt is declared before scope, so the scope
// is built after it and ends before it.
class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this, so the transcript fills only while the fixture lives; tests compare
    // it with the lines the runtime reports.
    rt::SetTranscriptSink([this](std::string_view line) { transcript.emplace_back(line); });
  }

  // Polls keys until one comes (at most `limit` polls).
  static std::string NextKey(int limit = 10) {
    // The poll count is bounded because a poll that runs a handler returns an empty key; with only
    // events queued, the loop gives up and returns an empty string instead of spinning.
    for (int i = 0; i < limit; ++i) {
      std::string key = RtInkey();
      if (!key.empty()) return key;
    }
    return {};
  }

  // Binds every mouse event to a handler that records "event:window:x:y".
  void RecordMouse() {
    // Events 1 to 11 are the range RtMouseOnOff accepts (12 raises error 5); in the click test, 1
    // is the pointer move that comes before each press and release pair.
    for (int event = 1; event <= 11; ++event) {
      RtOnMouseGosub(event, [this, event] {
        // Coordinates are read from the window the event happened over, so each entry shows that
        // window's own x and y.
        const RtWindowId w = RtMouseEventWindow();
        seen.push_back(std::to_string(event) + ":" + std::string(RtWindowName(w)) + ":" +
                       std::to_string(static_cast<int>(RtMouse(0, w))) + ":" +
                       std::to_string(static_cast<int>(RtMouse(1, w))));
      });
      // Binding alone is not enough: a handler whose event is off never runs, though the pointer
      // still moves.
      RtMouseOnOff(event, true);
    }
  }

  Runtime rt;
  RuntimeScope scope{rt};
  std::vector<std::string> transcript;
  std::vector<std::string> seen;
};

TEST_F(EventsTest, BadScriptLinesAreRefusedWithTheirLineNumber) {
  for (const char* script : {"!jump\n", "!click printer 1 2\n", "!click main 1\n",
                             "!click main x 2\n", "{F13}\n", "a{NOENTER}b\n", "a{b\n",
                             "!down top main 1 2\n", "!wheel main 1 2 1.5\n", "!wait -1\n",
                             "!file\n", "!png main\n", "!ok now\n"}) {
    try {
      rt::LoadScript(std::string("# a comment\n") + script);
      ADD_FAILURE() << script << " was accepted";
    } catch (const rt::ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find("script line 2"), std::string::npos) << e.what();
    }
  }
  // A refused load queues nothing, so the first poll meets the end of the script and the final
  // close ends the program.
  EXPECT_THROW(NextKey(), RtScriptEnded);  // nothing was queued
}

TEST_F(EventsTest, KeysArriveByTheirCodes) {
  rt::LoadScript(
      "a{ESC}{BS}{TAB}{HOME}{CLR}{INS}{DEL}{PGUP}{PGDN}{END}{LEFT}{RIGHT}{UP}{DOWN}{enter}"
      "{NOENTER}\n"
      "# skipped\n"
      "\n");
  // Seventeen codes for sixteen tokens: {enter} gives 13, {NOENTER} drops the first line's own
  // Enter, the comment line gives nothing, and the empty line gives the last 13.
  const std::vector<int> codes = {'a', 27, 8, 9, 11, 12, 18, 127, 19, 20, 21, 29, 28, 30, 31, 13,
                                  13};
  for (int code : codes) {
    const std::string key = NextKey();
    ASSERT_EQ(key.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(key[0]), code);
  }
}

TEST_F(EventsTest, DoubleByteCharacterIsOneKey) {
  // Each character comes as one key even though its encoding takes more than one byte; half-width
  // katakana as well.
  rt::LoadScript(U8(u8"測ｱ{NOENTER}\n"));
  EXPECT_EQ(NextKey(), "測");
  EXPECT_EQ(NextKey(), "ｱ");
}

TEST_F(EventsTest, CharacterWithoutShiftJisFormIsRefused) {
  // A character with no Shift_JIS form cannot be delivered as a key, so the load refuses the whole
  // script.
  EXPECT_THROW(rt::LoadScript(U8(u8"\U0001F600\n")), rt::ScriptError);
}

TEST_F(EventsTest, FunctionKeyRunsItsHandlerAndThePollAfterFindsNoKey) {
  int pressed = 0;
  RtOnKeyGosub(3, [&] { ++pressed; });
  RtKeyOnOff(3, true);
  rt::LoadScript("{F3}a{NOENTER}\n");
  // The poll that meets F3 runs the handler and returns no key; 'a' comes on the following poll.
  EXPECT_EQ(RtInkey(), "");
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(RtInkey(), "a");
}

TEST_F(EventsTest, FunctionKeySwitchedOffOrUnboundIsLost) {
  int pressed = 0;
  RtOnKeyGosub(5, [&] { ++pressed; });
  // F5 is bound but never switched on, and F6 is unbound: both are dropped without a trace, so the
  // first key is 'a'.
  rt::LoadScript("{F5}{F6}a{NOENTER}\n");
  EXPECT_EQ(NextKey(), "a");
  EXPECT_EQ(pressed, 0);
  // Function keys 1 to 12 are accepted; 13 and 0 raise error 5, as does mouse event 12.
  EXPECT_EQ(RaisedError([] { RtOnKeyGosub(13, [] {}); }), 5);
  EXPECT_EQ(RaisedError([] { RtKeyOnOff(0, true); }), 5);
  EXPECT_EQ(RaisedError([] { RtMouseOnOff(12, true); }), 5);
}

TEST_F(EventsTest, EventsAreDeliveredByDoEventsBetweenSteps) {
  int pressed = 0;
  RtOnKeyGosub(1, [&] { ++pressed; });
  RtKeyOnOff(1, true);
  rt::LoadScript("{F1}{F1}{NOENTER}\n");
  RtDoEvents();
  // After one event has run, the next is held until the program polls for a key, so this call runs
  // nothing.
  RtDoEvents();  // waits for the program's next key poll
  EXPECT_EQ(pressed, 1);
  // This is the awaited key poll; it returns empty, and the next RtDoEvents runs the second F1.
  EXPECT_EQ(RtInkey(), "");
  RtDoEvents();
  EXPECT_EQ(pressed, 2);
}

TEST_F(EventsTest, EventComingWhileItsHandlerRunsIsHeldUntilItReturns) {
  std::vector<std::string> order;
  RtOnKeyGosub(4, [&] {
    order.push_back("F4 start");
    // The second F4 arrives while this handler is running, so it is held and this poll skips past
    // it to 'x'.
    const std::string key = NextKey();  // a question inside the handler
    order.push_back("F4 got " + key);
  });
  RtKeyOnOff(4, true);
  rt::LoadScript("{F4}{F4}x{NOENTER}\n");
  EXPECT_EQ(RtInkey(), "");
  EXPECT_EQ(order, (std::vector<std::string>{"F4 start", "F4 got x"}));
  // The held F4 runs now; its question finds the script over.
  EXPECT_THROW(RtInkey(), RtScriptEnded);
  EXPECT_EQ(order.size(), 3u);
}

TEST_F(EventsTest, HandlerThatThrowsPassesThroughAndCanRunAgain) {
  struct Jump {};
  int runs = 0;
  RtOnKeyGosub(2, [&] {
    ++runs;
    throw Jump{};
  });
  RtKeyOnOff(2, true);
  rt::LoadScript("{F2}{F2}{NOENTER}\n");
  // The handler's exception leaves RtInkey, but the handler is not left marked as running, so the
  // second F2 runs it again.
  EXPECT_THROW(RtInkey(), Jump);
  EXPECT_EQ(RtInkey(), "");  // the poll after an event
  EXPECT_THROW(RtInkey(), Jump);
  EXPECT_EQ(runs, 2);
}

TEST_F(EventsTest, ClickMovesPressesAndReleasesOverItsWindow) {
  RecordMouse();
  rt::LoadScript("!click view 100 200\n!rclick main 8 18\n!mclick nav 3 4\n");
  // Each click gives three events (move, press, release), so nine polls each return empty.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(RtInkey(), "");
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "1:view:100:200", "2:view:100:200", "3:view:100:200",
                      "1:main:8:18", "4:main:8:18", "5:main:8:18",
                      "1:nav:3:4", "6:nav:3:4", "7:nav:3:4"}));
  EXPECT_EQ(RtMouse(0, RtWindowId::View), 100);
  // Index 3 reads the button state, 0 once the button is released.
  EXPECT_EQ(RtMouse(3, RtWindowId::View), 0);
}

TEST_F(EventsTest, DragHoldsTheButtonUntilItIsReleased) {
  std::vector<double> buttons;
  RtOnMouseGosub(kMouseMove, [&] { buttons.push_back(RtMouse(3, RtWindowId::View)); });
  RtMouseOnOff(kMouseMove, true);
  rt::LoadScript("!down left view 10 10\n!move view 20 20\n!up left view 50 10\n");
  for (int i = 0; i < 5; ++i) RtInkey();
  // The !down line gives a move (button 0) and then a press; the move inside the drag and the move
  // before !up both see button 1.
  EXPECT_EQ(buttons, (std::vector<double>{0, 1, 1}));
  EXPECT_EQ(RtMouse(0, RtWindowId::View), 50);
  EXPECT_EQ(RtMouse(3, RtWindowId::View), 0);
}

TEST_F(EventsTest, WheelCountsNotchesOfTheMainWindowSinceTheLastQuery) {
  RecordMouse();
  rt::LoadScript("!wheel view 5 6 -2\n!wheel main 1 1 1\n");
  for (int i = 0; i < 4; ++i) RtInkey();
  // seen[0] is the pointer move that precedes the wheel event.
  EXPECT_EQ(seen[1], "11:view:5:6");
  // A wheel of 1 notch on the main window reads back as -120; the view's notches do not count, and
  // reading resets the count to 0.
  EXPECT_EQ(RtMouse(2, RtWindowId::Main), -120);
  EXPECT_EQ(RtMouse(2, RtWindowId::Main), 0);
  EXPECT_EQ(RtMouse(2, RtWindowId::View), 0);
  // Only indices 0 to 3 are accepted; index 4 raises error 5, as the printer window does.
  EXPECT_EQ(RaisedError([] { RtMouse(4, RtWindowId::Main); }), 5);
  EXPECT_EQ(RaisedError([] { RtMouse(0, RtWindowId::Printer); }), 5);
}

TEST_F(EventsTest, MouseEventsOffAreLostButThePointerMoves) {
  RecordMouse();
  RtMouseOnOff(kMouseLeftDown, false);
  rt::LoadScript("!click main 16 36\n");
  for (int i = 0; i < 3; ++i) RtInkey();
  // With left-down off, only the move and the release are recorded.
  EXPECT_EQ(seen, (std::vector<std::string>{"1:main:16:36", "3:main:16:36"}));
}

TEST_F(EventsTest, ADeviceWaitQuietAWhileTakesEventsBehindTypedKeysAndEndsWithTheScript) {
  int pressed = 0;
  RtOnKeyGosub(2, [&] { ++pressed; });
  RtKeyOnOff(2, true);
  rt::LoadScript("Q\n{F2}{NOENTER}\nX{NOENTER}\n");
  // The keys typed ahead hold the function key back until the device is quiet.
  RtDoEventsWhileWaiting(false);
  EXPECT_EQ(pressed, 0);
  RtDoEventsWhileWaiting(true);
  EXPECT_EQ(pressed, 1);
  // The keys stay for the next question.
  EXPECT_EQ(NextKey(), "Q");
  EXPECT_EQ(NextKey(), "\r");
  // With no event left, the keys still queued cannot end the wait: they go
  // with the end of the script, whose close request ends the program.
  RtDoEventsWhileWaiting(false);
  // The end of the script issues the final close request, which ends the program with
  // RtScriptEnded.
  EXPECT_THROW(RtDoEventsWhileWaiting(true), RtScriptEnded);
}

TEST_F(EventsTest, CloseRequestThatIsCancelledLeavesTheWindow) {
  int asked = 0;
  RtOnCloseRequest(RtWindowId::View, [&](int16_t& cancel) {
    ++asked;
    // Setting cancel to 1 refuses the close, so the window stays and the script goes on to 'a'.
    cancel = 1;
  });
  rt::LoadScript("!close view\na{NOENTER}\n");
  EXPECT_EQ(NextKey(), "a");
  EXPECT_EQ(asked, 1);
}

TEST_F(EventsTest, ClosingTheMainWindowEndsTheProgram) {
  rt::LoadScript("!close main\na{NOENTER}\n");
  // With no handler to cancel it, closing the main window ends the program before 'a' is polled.
  EXPECT_THROW(NextKey(), RtScriptEnded);
}

TEST_F(EventsTest, ExhaustedScriptAsksToCloseTheMainWindowAndAnswersOk) {
  int answer = -1;
  RtOnCloseRequest(RtWindowId::Main, [&](int16_t& cancel) {
    answer = RtMessageBox("　終了してもいいですか", "測量ケルノ君", kButtonsOkCancel,
                          kIconQuestion);
    // A box opened during the final close answers OK (0), so cancel stays 0, the close goes ahead,
    // and the box's text and answer reach the transcript.
    cancel = static_cast<int16_t>(answer);
  });
  EXPECT_THROW(RtInkey(), RtScriptEnded);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(transcript, (std::vector<std::string>{U8(u8"[message] 　終了してもいいですか -> OK")}));
}

TEST_F(EventsTest, QuestionAskedAgainUntilCancelEndsWithTheScript) {
  // A function key whose handler asks until Cancel, pressed as the last line.
  int asked = 0;
  RtOnKeyGosub(6, [&] {
    // The bound of 100 stops the loop if no Cancel ever comes; here the first box takes !ok and
    // the box after the script's end answers Cancel.
    while (asked < 100 && RtMessageBox("Q", "C", kButtonsOkCancel, kIconInformation) == 0) {
      ++asked;
    }
  });
  RtKeyOnOff(6, true);
  rt::LoadScript("{F6}{NOENTER}\n!ok\n");
  EXPECT_EQ(RtInkey(), "");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(transcript, (std::vector<std::string>{"[message] Q -> OK", "[message] Q -> Cancel"}));
}

TEST_F(EventsTest, ProgramAskingAgainAfterTheFinalCloseEnds) {
  RtOnCloseRequest(RtWindowId::Main, [](int16_t& cancel) { cancel = 1; });
  // The poll that meets the final close runs the handler, which cancels it, and returns empty; the
  // next poll finds nothing left and ends the program.
  EXPECT_EQ(RtInkey(), "");
  EXPECT_THROW(RtInkey(), RtScriptEnded);
  rt::LoadScript("");
  RtInputFromWindow();
  std::string line;
  EXPECT_THROW(RtInputVars(line), RtScriptEnded);
}

TEST_F(EventsTest, AnswerWhereKeysAreReadStopsTheScript) {
  rt::LoadScript("!ok\n");
  std::string line;
  // !ok where a line of input is read is not an answer, so the script stops with ScriptError.
  EXPECT_THROW(RtInputVars(line), rt::ScriptError);
  rt::LoadScript("!ok\n");
  // The limit is large so that the polls reach the !ok line.
  EXPECT_THROW(NextKey(100000), rt::ScriptError);
}

// A refused line ends a script from a file or a pipe (or a source that does
// not forgive): it answers nothing, and no line after it is read, so that a
// box the way out shows meets the end of the input and is cancelled, whatever
// the script goes on with.
TEST_F(EventsTest, ARefusedLineAndEveryLineAfterItAnswerNothing) {
  const std::string missing = "/nonexistent-krn-folder/";
  const struct {
    const char* name;
    std::string script;
    std::function<void()> refuse;
  } cases[] = {
      {"an answer where keys are polled", "!ok\n!ok\n", [] { NextKey(100000); }},
      {"an answer where a line is read", "!ok\n!ok\n", [] { std::string line; RtInputVars(line); }},
      {"a key where a box waits", "a\n!ok\n", [] { RtMessageBox("Q", "C", kButtonsOkCancel, kIconQuestion); }},
      {"!file to a box", "!file x\n!ok\n", [] { RtMessageBox("Q", "C", kButtonsOkCancel, kIconQuestion); }},
      {"a name the dialog cannot give", "!file " + missing + "B.PRN\n!ok\n",
       [] { RtFileSaveDialog("T", "J.PRN", ""); }},
      {"a picture into a missing folder", "!png main " + missing + "x.png\n!ok\n", [] { NextKey(); }},
      {"a line not understood", "", [] { NextKey(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh EventState drops whatever the previous case left.
    rt.events = std::make_unique<EventState>();
    if (c.script.empty()) {
      // Read line by line from a source that does not forgive.
      auto lines = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"!jump", "!ok", "!ok"});
      rt::ScriptSource source;
      // Each call hands over the next line and removes it, returning false once the list is empty.
      source.next = [lines](std::string& line, std::string_view) {
        if (lines->empty()) return false;
        line = lines->front();
        lines->erase(lines->begin());
        return true;
      };
      rt::SetScriptSource(std::move(source));
    } else {
      rt::LoadScript(c.script);
    }
    EXPECT_THROW(c.refuse(), rt::ScriptError);
    transcript.clear();
    // After the refusal, both boxes answer Cancel, even the one whose default is Cancel; the !ok
    // lines that follow are never read.
    EXPECT_EQ(RtMessageBox("Q", "C", kButtonsOkCancelCancelDefault, kIconWarning), 1);
    EXPECT_EQ(RtMessageBox("Q", "C", kButtonsOkCancel, kIconQuestion), 1);
    EXPECT_EQ(transcript, (std::vector<std::string>{"[message] Q -> Cancel", "[message] Q -> Cancel"}));
    EXPECT_FALSE(rt::InputHasEnded());
  }
}

TEST_F(EventsTest, WaitMovesTheClockOn) {
  // A fixed clock makes the timer deterministic, so the script's wait must advance it by exactly
  // 1500 ms.
  ASSERT_TRUE(rt::SetClock("2026-12-10T09:00:00"));
  rt::LoadScript("!wait 1500\na{NOENTER}\n");
  const int before = RtTimerMs();
  EXPECT_EQ(RtInkey(), "a");
  EXPECT_EQ(RtTimerMs() - before, 1500);
}

TEST_F(EventsTest, ScreenLineWritesTheScreenWhenTheProgramAsks) {
  RtPrintStr("hello", false);
  rt::LoadScript("!screen\na{NOENTER}\n");
  EXPECT_EQ(RtInkey(), "a");
  ASSERT_GE(transcript.size(), 3u);
  EXPECT_EQ(transcript[0], "hello");
  // !screen writes a "[screen]" marker and then the screen's rows, each prefixed with '|'.
  EXPECT_EQ(transcript[1], "[screen]");
  EXPECT_EQ(transcript[2], "|hello");
}

TEST_F(EventsTest, MessageBoxTakesTheScriptsAnswer) {
  struct Case {
    const char* script;
    int buttons;
    int result;
    const char* note;
  };
  for (const Case& c : std::vector<Case>{
           {"!ok\n", kButtonsOkCancel, 0, "[message] Q -> OK"},
           {"!cancel\n", kButtonsOkCancel, 1, "[message] Q -> Cancel"},
           {"!cancel\n", kButtonsOk, 0, "[message] Q -> OK"},
           // Cancel the desktop's default button: the script's answers mean the same.
           {"!ok\n", kButtonsOkCancelCancelDefault, 0, "[message] Q -> OK"},
           {"!cancel\n", kButtonsOkCancelCancelDefault, 1, "[message] Q -> Cancel"},
           {"", kButtonsOkCancelCancelDefault, 1, "[message] Q -> Cancel"},
           {"!screen\n!ok\n", kButtonsOk, 0, "[message] Q -> OK"},
           // After the end of the script (outside the final close request).
           {"", kButtonsOkCancel, 1, "[message] Q -> Cancel"},
           {"", kButtonsOk, 0, "[message] Q -> OK"},
       }) {
    transcript.clear();
    rt::LoadScript(c.script);
    EXPECT_EQ(RtMessageBox("Q", "C", c.buttons, kIconInformation), c.result) << c.script;
    EXPECT_EQ(transcript.back(), c.note) << c.script;
  }
  // A button set of 3 raises error 5, as does a box on the printer window.
  EXPECT_EQ(RaisedError([] { RtMessageBox("Q", "C", 3, 0); }), 5);
  EXPECT_EQ(RaisedError([] { RtMessageBox("Q", "C", 0, 0, RtWindowId::Printer); }), 5);
}

// The box that says why the program ends takes no line of the script, which
// was written for a program that runs: what follows stays where it was.
TEST_F(EventsTest, TheBoxBeforeTheEndTakesNoLineOfTheScript) {
  for (const char* script : {"a\n", "!ok\n", ""}) {
    rt.events = std::make_unique<EventState>();
    transcript.clear();
    rt::LoadScript(script);
    // This box consumes no line of the script, so the next box meets the script's first line.
    RtMessageBoxBeforeEnd("Q", "C", kIconWarning);
    EXPECT_EQ(transcript, std::vector<std::string>{"[message] Q -> OK"}) << script;
    // The next box meets the script's first line: a key refused, !ok taken,
    // an ended script's Cancel.
    if (*script == 'a') {
      EXPECT_THROW(RtMessageBox("Q", "C", kButtonsOkCancel, kIconQuestion), rt::ScriptError);
    } else {
      EXPECT_EQ(RtMessageBox("Q", "C", kButtonsOkCancel, kIconQuestion), *script == '!' ? 0 : 1) << script;
    }
  }
  rt.events = std::make_unique<EventState>();
  // An icon of 9 raises error 5.
  EXPECT_EQ(RaisedError([] { RtMessageBoxBeforeEnd("Q", "C", 9); }), 5);
  EXPECT_EQ(RaisedError([] { RtMessageBoxBeforeEnd("Q", "C", 0, RtWindowId::Printer); }), 5);
}

TEST_F(EventsTest, MessageBoxRefusesAnythingButAnAnswer) {
  for (const char* script : {"a\n", "!file x\n", "!click main 1 1\n", "{F1}\n"}) {
    rt::LoadScript(script);
    EXPECT_THROW(RtMessageBox("Q", "C", kButtonsOkCancel, kIconQuestion), rt::ScriptError)
        << script;
    // The refused line stays queued, so the state is replaced before the next case.
    rt.events = std::make_unique<EventState>();  // drop what is left
  }
}

class DialogTest : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    // A.PRN exists in the temporary folder, which becomes the working folder, so relative names in
    // the script resolve there; TearDown restores the previous folder.
    WriteHostFile(folder / "A.PRN", "x");
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
  }
  void TearDown() override { std::filesystem::current_path(previous); }

  TempFolder folder;
  std::filesystem::path previous;
};

TEST_F(DialogTest, OpenDialogGivesTheFullPathOfAnExistingFile) {
  rt::LoadScript("!file A.PRN\n!file " + folder.path() + "/A.PRN\n!ok\n!cancel\n");
  const std::string full = folder / "A.PRN";
  EXPECT_EQ(RtFileOpenDialog("ﾌｧｲﾙ読込", "A.PRN", "(*.PRN)"), full);
  // A !file line with a full path wins over the proposal B.PRN.
  EXPECT_EQ(RtFileOpenDialog("ﾌｧｲﾙ読込", "B.PRN", "(*.PRN)"), full);
  EXPECT_EQ(RtFileOpenDialog("ﾌｧｲﾙ読込", "A.PRN", "(*.PRN)"), full);  // !ok: the proposal
  // A cancelled dialog returns the single byte ESC.
  EXPECT_EQ(RtFileOpenDialog("ﾌｧｲﾙ読込", "A.PRN", "(*.PRN)"), "\x1b");
  EXPECT_EQ(transcript, (std::vector<std::string>{
                            U8(u8"[open] ﾌｧｲﾙ読込 -> ") + full, U8(u8"[open] ﾌｧｲﾙ読込 -> ") + full,
                            U8(u8"[open] ﾌｧｲﾙ読込 -> ") + full, U8(u8"[open] ﾌｧｲﾙ読込 -> cancel")}));
}

TEST_F(DialogTest, SaveDialogTakesANewNameInAnExistingFolder) {
  rt::LoadScript(U8(u8"!file 新.PRN\n!ok\n"));
  EXPECT_EQ(RtFileSaveDialog("ﾌｧｲﾙ書込", "J.PRN", "(*.PRN,);(*.TXT)"),
            rt::Utf8ToCp932(folder / U8(u8"新.PRN")));
  // With the script exhausted after !ok, the proposal J.PRN is returned as a full path and
  // recorded in the transcript.
  EXPECT_EQ(RtFileSaveDialog("ﾌｧｲﾙ書込", "J.PRN", "(*.PRN,);(*.TXT)"), folder / "J.PRN");
  EXPECT_EQ(transcript.back(), U8(u8"[save] ﾌｧｲﾙ書込 -> ") + (folder / "J.PRN"));
}

TEST_F(DialogTest, ImpossibleChoicesStopTheScript) {
  struct Case {
    const char* script;
    bool open;
  };
  // An open of a missing file, a save into a missing folder or onto a folder, !ok when the
  // proposed file is missing, and a key all stop the script.
  for (const Case& c : std::vector<Case>{{"!file B.PRN\n", true},
                                         {"!file nowhere/B.PRN\n", false},
                                         {"!file .\n", false},
                                         {"!ok\n", true},
                                         {"a\n", false}}) {
    rt.events = std::make_unique<EventState>();
    rt::LoadScript(c.script);
    EXPECT_THROW(c.open ? RtFileOpenDialog("T", "B.PRN", "") : RtFileSaveDialog("T", "", ""),
                 rt::ScriptError)
        << c.script;
  }
}

TEST_F(DialogTest, ExhaustedScriptCancelsADialog) {
  // With no script loaded, the dialog is cancelled and returns ESC.
  EXPECT_EQ(RtFileSaveDialog("T", "J.PRN", ""), "\x1b");
}

}  // namespace
