// The headless script: an input is a script as `krn --headless` takes it, read
// both ways the program reads one: whole from a pipe (rt::LoadScript, which
// refuses a script with a line it does not understand) and line by line as a
// person types it at a terminal (a script source marked as a terminal, which
// drops the lines it refuses: the terminal's escape sequences, Alt with a key,
// a lone Escape at a line's end, control characters). Each script is then
// played out as a program that polls keys would: function keys, mouse events
// and close requests of the view and the navigator are bound, and a queued
// answer is taken as a message box takes it. Typed at a terminal, no answer's
// name may hold an Escape or any other control character, and no line taken a
// control character that is none of the keys a typed line carries.
// "!png" lines are parsed but never carried out: they would write pictures
// anywhere.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "runtime/events.h"
#include "runtime/events_state.h"
#include "runtime/runtime.h"

namespace {

using Kind = ScriptItem::Kind;

void BindEverything() {
  for (int key = 1; key <= 12; ++key) {
    RtOnKeyGosub(key, [] {});
    RtKeyOnOff(key, true);
  }
  for (int event = 1; event <= kMouseWheel; ++event) {
    RtOnMouseGosub(event, [] {
      const RtWindowId window = RtMouseEventWindow();
      for (int what = 0; what <= 3; ++what) RtMouse(what, window);
    });
    RtMouseOnOff(event, true);
  }
  // The view and the navigator refuse to close, as the program's do.
  RtOnCloseRequest(RtWindowId::View, [](int16_t& cancel) { cancel = 1; });
  RtOnCloseRequest(RtWindowId::Nav, [](int16_t& cancel) { cancel = 1; });
}

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// A name typed at a terminal never takes an Escape or any other control
// character: a line with one is refused whole.
void CheckNoControlInNames(const EventState& s) {
  if (!s.typedAtTerminal) return;
  for (const ScriptItem& item : s.script) {
    if ((item.kind == Kind::File || item.kind == Kind::Png) && std::ranges::any_of(item.text, IsControl)) {
      fuzz::Violated("a name typed at a terminal holds a control character: " + fuzz::LineAround(item.text, 0));
    }
  }
}

// A line typed at a terminal that was taken holds no control character but
// the keys a typed line carries (Tab, Backspace, Home, Insert, the page keys,
// End, the cursor keys) and Escapes, which the terminal's own rules
// judge; its line end may be CR LF. A comment is not read.
void CheckTakenLine(std::string_view line) {
  if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.starts_with('#')) return;
  constexpr std::string_view kCarried = "\x08\x09\x0b\x12\x13\x14\x15\x1b\x1c\x1d\x1e\x1f";
  for (size_t at = 0; at < line.size(); ++at) {
    if (IsControl(line[at]) && kCarried.find(line[at]) == std::string_view::npos) {
      fuzz::Violated("a line typed at a terminal was taken with a control character: " +
                     fuzz::LineAround(std::string(line), at));
    }
  }
}

// Polls keys until the script ends the program (RtScriptEnded).
[[noreturn]] void PlayOut() {
  EventState& s = *CurrentRuntime().events;
  for (;;) {
    CheckNoControlInNames(s);
    if (!s.script.empty()) {
      const Kind kind = s.script.front().kind;
      if (kind == Kind::Ok || kind == Kind::Cancel || kind == Kind::File) {
        rt::TakeScriptAnswer("a message box");
        continue;
      }
    }
    RtInkey();
  }
}

// An action line that may be "!png": typed at a terminal the escape sequences
// of its function keys go out of the line before its words are read, so any
// action line with "png" in it is taken for one.
bool MayBePngLine(std::string_view line) {
  if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
  if (!line.starts_with('!')) return false;
  std::string lower(line);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("png") != std::string::npos;
}

void Refuse(const std::string&) {}

// The script is the runtime's alone: a fresh runtime is a fresh program for it.
void WholeScript(std::string_view script) {
  Runtime runtime;
  RuntimeScope current(runtime);
  try {
    rt::LoadScript(script);
  } catch (const rt::ScriptError&) {
    return;  // refused whole, as a script from a pipe is
  }
  std::erase_if(CurrentRuntime().events->script,
                [](const ScriptItem& item) { return item.kind == Kind::Png; });
  rt::SetScriptSource({nullptr, Refuse, nullptr});
  BindEverything();
  PlayOut();
}

void TypedAtATerminal(std::string_view script) {
  Runtime runtime;
  RuntimeScope current(runtime);
  size_t at = 0;
  // The line read last, and whether it was refused.
  std::string last;
  bool refused = false;
  rt::SetScriptSource({[&](std::string& line, std::string_view) {
                         if (!refused) CheckTakenLine(last);
                         last.clear();
                         refused = false;
                         for (;;) {
                           if (at > script.size()) return false;
                           const size_t end = std::min(script.find('\n', at), script.size());
                           line = script.substr(at, end - at);
                           at = end + 1;
                           if (!MayBePngLine(line)) {
                             last = line;
                             return true;
                           }
                         }
                       },
                       [&](const std::string&) { refused = true; }, nullptr, true});
  BindEverything();
  PlayOut();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view script = fuzz::Bytes(data, size);
  fuzz::RunInput([&] { WholeScript(script); });
  fuzz::RunInput([&] { TypedAtATerminal(script); });
  return 0;
}
