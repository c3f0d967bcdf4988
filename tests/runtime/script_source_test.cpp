// Script lines read as the program waits for them (a person at a terminal).
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "runtime/runtime.h"
#include "support/u8.h"

namespace {

class ScriptSourceTest : public ::testing::Test {
 protected:
  // Lines given one at a time; `forgiving` reports bad lines instead of failing;
  // `terminal`: typed by a person at a terminal.
  void Source(std::deque<std::string> lines, bool forgiving = true, bool terminal = false) {
    lines_ = std::move(lines);
    rt::ScriptSource source;
    source.next = [this](std::string& line, std::string_view waitingFor) {
      asked.emplace_back(waitingFor);
      if (lines_.empty()) return false;
      line = lines_.front();
      lines_.pop_front();
      return true;
    };
    if (forgiving) {
      source.refuse = [this](const std::string& message) { refused.push_back(message); };
    }
    source.terminal = terminal;
    rt::SetScriptSource(std::move(source));
  }

  // What one line does until the input ends: its keys as they come ("\r" is
  // Enter), its function keys ("F3"), and "refused" for a refusal.
  std::vector<std::string> Pressed(const std::string& line, bool terminal) {
    Source({line}, true, terminal);
    std::vector<std::string> pressed;
    for (int key = 1; key <= 12; ++key) {
      RtOnKeyGosub(key, [&pressed, key] { pressed.push_back("F" + std::to_string(key)); });
      RtKeyOnOff(key, true);
    }
    try {
      for (int poll = 0; poll < 100; ++poll) {
        if (std::string key = RtInkey(); !key.empty()) pressed.push_back(key);
      }
    } catch (const RtScriptEnded&) {
    }
    if (!refused.empty()) pressed.push_back("refused");
    return pressed;
  }

  // Polls keys until one comes.
  static std::string NextKey() {
    for (int poll = 0; poll < 100; ++poll) {
      if (std::string key = RtInkey(); !key.empty()) return key;
    }
    return "(none)";
  }

  size_t LinesLeft() const { return lines_.size(); }

  Runtime runtime;
  RuntimeScope scope{runtime};
  std::vector<std::string> asked;
  std::vector<std::string> refused;

 private:
  std::deque<std::string> lines_;
};

TEST_F(ScriptSourceTest, LinesAreReadOnlyWhenTheProgramWaits) {
  Source({"ab", "c"});
  EXPECT_EQ(LinesLeft(), 2u);
  EXPECT_EQ(NextKey(), "a");
  EXPECT_EQ(LinesLeft(), 1u);
  EXPECT_EQ(NextKey(), "b");
  EXPECT_EQ(NextKey(), "\r");
  EXPECT_EQ(LinesLeft(), 1u);
  EXPECT_EQ(NextKey(), "c");
  EXPECT_EQ(asked, (std::vector<std::string>{"a key", "a key"}));
}

TEST_F(ScriptSourceTest, TheEndOfTheInputClosesTheMainWindow) {
  Source({"x"});
  EXPECT_EQ(NextKey(), "x");
  EXPECT_EQ(NextKey(), "\r");
  EXPECT_THROW(NextKey(), RtScriptEnded);
}

TEST_F(ScriptSourceTest, MessageBoxReadsItsAnswer) {
  Source({"!screen", "!cancel"});
  EXPECT_EQ(RtMessageBox("?", "", kButtonsOkCancel, kIconQuestion), 1);
  EXPECT_EQ(asked, (std::vector<std::string>{"a message box", "a message box"}));
}

TEST_F(ScriptSourceTest, TheQuestionIsShownBeforeItsAnswerIsRead) {
  std::vector<std::string> events;
  rt::ScriptSource source;
  source.next = [&, lines = std::deque<std::string>{"!cancel", "!cancel"}](
                    std::string& line, std::string_view) mutable {
    events.push_back("read " + lines.front());
    line = lines.front();
    lines.pop_front();
    return true;
  };
  source.show = [&](std::string_view shown) { events.emplace_back(shown); };
  rt::SetScriptSource(std::move(source));
  EXPECT_EQ(RtMessageBox("ハードコピーします", "", kButtonsOkCancel, kIconInformation), 1);
  EXPECT_EQ(RtFileSaveDialog("ﾌｧｲﾙ書込", "A.PRN", ""), std::string(kDialogCancelled));
  EXPECT_EQ(events, (std::vector<std::string>{U8(u8"[message] ハードコピーします"), "read !cancel",
                                              U8(u8"[save] ﾌｧｲﾙ書込"), "read !cancel"}));
}

TEST_F(ScriptSourceTest, LinesThatCannotBeRunAreReportedAndDropped) {
  Source({"!bogus", "!ok", "z", "ab", "!cancel"});
  // "!bogus" is not understood; "!ok" comes while no message box is open.
  EXPECT_EQ(NextKey(), "z");
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0], "script line 1: unknown action \"!bogus\"");
  EXPECT_EQ(refused[1], "script line 2: !ok, but no message box or dialog is open");
  EXPECT_EQ(NextKey(), "\r");
  // Typed keys where a message box waits: the whole line goes.
  EXPECT_EQ(RtMessageBox("?", "", kButtonsOkCancel, kIconQuestion), 1);
  ASSERT_EQ(refused.size(), 3u);
  EXPECT_EQ(refused[2],
            "script line 4: a typed key, but a message box is waiting for !ok, !cancel or !file");
}

// A line typed at a terminal that ends in a key sends no Enter of its own, and
// the terminal's escape sequences are its keys: the function keys as such, any
// other refused, where each would else be an Escape and letters. An Escape
// followed by anything else (Alt with a key, Esc and more typing) refuses the
// line too; only a lone Escape at the end of a key line is the Esc key. A
// script from a file or a pipe keeps its rules.
TEST_F(ScriptSourceTest, KeysTypedAtATerminal) {
  using Keys = std::vector<std::string>;
  const struct {
    const char* line;
    bool terminal;
    Keys pressed;
  } rows[] = {
      {"{F1}", true, {"F1"}},
      {"ab{ENTER}", true, {"a", "b", "\r"}},
      {"a{LEFT}", true, {"a", "\x1d"}},
      {"{F2}x", true, {"F2", "x", "\r"}},
      {"ab{NOENTER}", true, {"a", "b"}},
      {"ab\x1b", true, {"a", "b", "\x1b", "\r"}},  // the Esc key
      {"\x1b", true, {"\x1b", "\r"}},
      {"a\x1b b", true, {"refused"}},
      {"P9\x1b" "bX", true, {"refused"}},  // Alt+b
      {"P7\x1bP9", true, {"refused"}},      // Esc to clear, and typing on
      {"\x1b\x1b", true, {"refused"}},
      {"\x1bO", true, {"refused"}},
      {"\x1b[1;5", true, {"refused"}},
      {"a{LEFT}\x1b" "b", true, {"refused"}},
      {"\x1bOR", true, {"F3"}},
      {"\x1b[13~", true, {"F3"}},
      {"\x1b[[C", true, {"F3"}},
      {"\x1bOP\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~", true, {"F1", "F5", "F6", "F10", "F11", "F12"}},
      {"1\x1b[11~2", true, {"1", "F1", "2", "\r"}},
      {"!screen\x1b[12~", true, {"F2"}},
      {"P9\x1b[DX", true, {"refused"}},
      {"P9\x1bODX", true, {"refused"}},
      {"P\x1b[1;5D9", true, {"refused"}},
      {"\x1b[16~", true, {"refused"}},
      {"\x1b[22~", true, {"refused"}},
      {"\x1b[15;2~", true, {"refused"}},
      {"\x1b[Z", true, {"refused"}},
      {"\x1b[2~", true, {"refused"}},
      {"\x1b[[Z", true, {"refused"}},
      // A control character keeps its meaning where it is a key a typed line
      // carries (Tab, Backspace, the view's keys); any other, DEL, and Enter
      // inside the line (the rest would answer the next prompt) refuse it.
      {"a\tb\b\x0b\x1d", true, {"a", "\t", "b", "\b", "\x0b", "\x1d", "\r"}},
      {"P\x01Q", true, {"refused"}},
      {"P\x7f", true, {"refused"}},
      {"P\rQ", true, {"refused"}},
      {"{F3}", false, {"F3", "\r"}},
      {"\x1bOR", false, {"\x1b", "O", "R", "\r"}},
      {"P7\x1bP9", false, {"P", "7", "\x1b", "P", "9", "\r"}},
      {"P\x01Q\x7f", false, {"P", "\x01", "Q", "\x7f", "\r"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::string(row.line)) + (row.terminal ? " at a terminal" : ""));
    refused.clear();
    EXPECT_EQ(Pressed(row.line, row.terminal), row.pressed);
  }
  // In an action line too: the dialog takes no name with an Escape in it, nor
  // one with an Escape at its end, nor one with any control character. The
  // words name what came, a character as typed.
  refused.clear();
  Source({"!file NEW\x1b[DX.PRN", "!file O\x1bq", "!file T.PRN\x1b", "!file O\x1b" + U8(u8"あ"),
          "!file O\x1b\xe3\x81", "!file SAM\tPLE2.PRN", "!file A\x01.PRN", "!file A\rB.PRN",
          "!FILE A\x7f.PRN", "!png main X\b.png", "!cancel"},
         true, true);
  EXPECT_EQ(RtFileSaveDialog("ﾌｧｲﾙ書込", "A.PRN", ""), std::string(kDialogCancelled));
  const auto inAName = [](const std::string& character) {
    return "a file's name cannot hold the control character \"" + character + "; type the line again without it";
  };
  EXPECT_EQ(refused, (std::vector<std::string>{
                         "a key the terminal sent as \"ESC [D\" is not taken here; where you want that "
                         "key, type its name instead, for example {LEFT}",
                         "the terminal sent \"ESC q\" (Alt with a key, or Esc and more typing), which is not "
                         "taken here; type the line again, and where you want a key, type its name instead, "
                         "for example {ESC}",
                         "the terminal sent \"ESC\" (the Esc key) at the end of the line, which an action "
                         "does not take; type the line again without it",
                         U8(u8"the terminal sent \"ESC あ\" (Alt with a key, or Esc and more typing), which is "
                            u8"not taken here; type the line again, and where you want a key, type its name "
                            u8"instead, for example {ESC}"),
                         "the terminal sent \"ESC <E3><81>\" (Alt with a key, or Esc and more typing), which is "
                         "not taken here; type the line again, and where you want a key, type its name instead, "
                         "for example {ESC}",
                         inAName("<09>\" (Tab)"), inAName("<01>\" (Ctrl-A)"), inAName("<0D>\" (Ctrl-M)"),
                         inAName("<7F>\" (DEL)"), inAName("<08>\" (Ctrl-H)")}));
  // A point's name is told which character it cannot take.
  refused.clear();
  Pressed("P\x01Q", true);
  EXPECT_EQ(refused, (std::vector<std::string>{"the terminal sent the control character \"<01>\" (Ctrl-A), "
                                               "which is no key here; type the line again without it"}));
}

// At a terminal a refusal names no script line (a person typing has none),
// and offers what the box or dialog waiting takes; elsewhere the words stand.
TEST_F(ScriptSourceTest, ATerminalsRefusalsOfferWhatIsTakenAndNameNoLine) {
  for (const bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "at a terminal" : "from a source that is no terminal");
    refused.clear();
    Source({"!bogus", "x", "!cancel", "y", "!cancel"}, true, terminal);
    EXPECT_EQ(RtMessageBox("?", "", kButtonsOkCancel, kIconQuestion), 1);
    EXPECT_EQ(RtFileSaveDialog("ﾌｧｲﾙ書込", "A.PRN", ""), std::string(kDialogCancelled));
    const std::vector<std::string> typed = {
        "unknown action \"!bogus\"", "a typed key, but a message box is waiting for !ok or !cancel",
        "a typed key, but a save dialog is waiting for !ok, !file PATH or !cancel"};
    const std::vector<std::string> scripts = {
        "script line 1: unknown action \"!bogus\"",
        "script line 2: a typed key, but a message box is waiting for !ok, !cancel or !file",
        "script line 4: a typed key, but a save dialog is waiting for !ok, !cancel or !file"};
    EXPECT_EQ(refused, terminal ? typed : scripts);
  }
}

TEST_F(ScriptSourceTest, WithoutForgivingABadLineStopsTheRun) {
  Source({"!bogus"}, false);
  EXPECT_THROW(NextKey(), rt::ScriptError);
}

}  // namespace
