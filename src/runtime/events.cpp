#include "runtime/events.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <utility>
#include <vector>

#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/desktop.h"
#include "runtime/desktop_hooks.h"
#include "runtime/errors.h"
#include "runtime/events_state.h"
#include "runtime/runtime.h"
#include "runtime/scoped_value.h"
#include "runtime/text.h"
#include "runtime/windows.h"

namespace {

using Kind = ScriptItem::Kind;

// Key polls that may find an answer for a message box at the head of the script
// before the script is taken to be out of step with the program.
constexpr int kPollsBeforeGivingUp = 20000;

EventState& State() { return *CurrentRuntime().events; }

size_t WindowIndex(RtWindowId window) { return static_cast<size_t>(window); }

// ---------------------------------------------------------------------------
// Reading the script

struct KeyName {
  std::string_view name;
  int code;  // key code, or -n for function key Fn
};

constexpr KeyName kKeyNames[] = {
    {"ESC", 27},   {"BS", 8},     {"TAB", 9},    {"HOME", 11},  {"CLR", 12},   {"INS", 18},
    {"DEL", 127},  {"PGUP", 19},  {"PGDN", 20},  {"END", 21},   {"LEFT", 29},  {"RIGHT", 28},
    {"UP", 30},    {"DOWN", 31},  {"ENTER", 13}, {"F1", -1},    {"F2", -2},    {"F3", -3},
    {"F4", -4},    {"F5", -5},    {"F6", -6},    {"F7", -7},    {"F8", -8},    {"F9", -9},
    {"F10", -10},  {"F11", -11},  {"F12", -12},
};

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string NamingTheLine(int line, const std::string& words) {
  return "script line " + std::to_string(line) + ": " + words;
}

// A line that cannot be run: a ScriptError naming its line, which a script
// from a file or a pipe stops on; its words kept apart for a terminal, where a
// person typing has no script line.
class LineFault : public rt::ScriptError {
 public:
  LineFault(int line, const std::string& words) : rt::ScriptError(NamingTheLine(line, words)), words_(words) {}
  const std::string& words() const { return words_; }

 private:
  std::string words_;
};

[[noreturn]] void Fail(int line, const std::string& message) { throw LineFault(line, message); }

// Length of the UTF-8 sequence that starts with byte c (1 for a stray byte).
size_t Utf8Length(unsigned char c) {
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

ScriptItem MakeKey(std::string bytes, int line) {
  ScriptItem item;
  item.kind = Kind::Key;
  item.text = std::move(bytes);
  item.line = line;
  return item;
}

// Typed text: one key per character, in CP932.
void AddTypedText(std::string_view utf8, int line, std::vector<ScriptItem>& out) {
  for (size_t pos = 0; pos < utf8.size();) {
    const size_t length = std::min(Utf8Length(static_cast<unsigned char>(utf8[pos])),
                                   utf8.size() - pos);
    const std::string_view character = utf8.substr(pos, length);
    const std::string bytes = rt::Utf8ToCp932(character);
    if (bytes == "?" && character != "?") {
      Fail(line, "\"" + std::string(character) + "\" cannot be typed (no Shift-JIS character)");
    }
    out.push_back(MakeKey(bytes, line));
    pos += length;
  }
}

ScriptItem MakeFunctionKey(int number, int line) {
  ScriptItem item;
  item.kind = Kind::FunctionKey;
  item.number = number;
  item.line = line;
  return item;
}

// ---- A terminal's keys ----
//
// A terminal sends its function, cursor and editing keys as escape sequences
// inside the line. Read as typed text, each would be an Escape, which empties
// the answer, and then letters that stay in it.

bool InRange(char c, unsigned char low, unsigned char high) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= low && byte <= high;
}

// The length of the escape sequence that starts at `pos` (an Escape), 0 when
// none does: CSI (ESC [, parameter bytes 0x30-0x3F, intermediate bytes
// 0x20-0x2F, one final byte 0x40-0x7E), SS3 (ESC O and one byte), or the
// Linux console's function keys (ESC [ [ and one letter).
size_t SequenceLength(std::string_view text, size_t pos) {
  const std::string_view rest = text.substr(pos);
  if (rest.starts_with("\x1bO")) return rest.size() >= 3 ? 3 : 0;
  if (!rest.starts_with("\x1b[")) return 0;
  if (rest.size() >= 4 && rest[2] == '[' && std::isalpha(static_cast<unsigned char>(rest[3]))) return 4;
  size_t end = 2;
  while (end < rest.size() && InRange(rest[end], 0x30, 0x3F)) ++end;
  while (end < rest.size() && InRange(rest[end], 0x20, 0x2F)) ++end;
  return end < rest.size() && InRange(rest[end], 0x40, 0x7E) ? end + 1 : 0;
}

// The function key (1-12) a terminal's sequence sends, 0 for any other key.
int FunctionKeyOf(std::string_view sequence) {
  if (sequence.size() == 3 && sequence[1] == 'O' && InRange(sequence[2], 'P', 'S')) {
    return sequence[2] - 'P' + 1;  // ESC O P..S: F1-F4
  }
  if (sequence.size() == 4 && sequence[2] == '[' && InRange(sequence[3], 'A', 'E')) {
    return sequence[3] - 'A' + 1;  // ESC [ [ A..E: F1-F5
  }
  // ESC [ n ~: 11-15 F1-F5, 17-21 F6-F10, 23 F11, 24 F12; 16 and 22 are no keys.
  constexpr std::pair<std::string_view, int> kNumbered[] = {
      {"11", 1}, {"12", 2},  {"13", 3},  {"14", 4},  {"15", 5},  {"17", 6},
      {"18", 7}, {"19", 8},  {"20", 9},  {"21", 10}, {"23", 11}, {"24", 12}};
  if (!sequence.starts_with("\x1b[") || !sequence.ends_with('~')) return 0;
  const std::string_view number = sequence.substr(2, sequence.size() - 3);
  for (const auto& [digits, key] : kNumbered) {
    if (number == digits) return key;
  }
  return 0;
}

// The length of the whole, well-formed UTF-8 character that starts `text`
// (no overlong form, surrogate or code past U+10FFFF), 0 when none does.
size_t WholeUtf8Character(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  const size_t length = Utf8Length(lead);
  if (length < 2 || text.size() < length) return 0;
  // The range of the second byte, narrower after E0, ED, F0 and F4.
  const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (lead < 0xC2 || lead > 0xF4 || !InRange(text[1], low, high)) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!InRange(text[i], 0x80, 0xBF)) return 0;
  }
  return length;
}

// A byte as the person may read it: "<01>".
std::string ByteText(unsigned char c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "<%02X>", c);
  return hex;
}

// A sequence as the person may read it: "ESC [1;5D", "ESC あ" (the terminal
// sends UTF-8: a whole character is shown as typed, any other byte by its code).
std::string SequenceText(std::string_view sequence) {
  std::string text = "ESC ";
  for (size_t pos = 1; pos < sequence.size();) {
    const char c = sequence[pos];
    if (const size_t length = WholeUtf8Character(sequence.substr(pos)); length > 0) {
      text += sequence.substr(pos, length);
      pos += length;
      continue;
    }
    text += InRange(c, 0x21, 0x7E) ? std::string(1, c) : ByteText(static_cast<unsigned char>(c));
    ++pos;
  }
  return text;
}

// The function key a terminal's sequence sends; any other key refuses the line.
int TerminalFunctionKey(std::string_view sequence, int line) {
  const int key = FunctionKeyOf(sequence);
  if (key == 0) {
    Fail(line, "a key the terminal sent as \"" + SequenceText(sequence) +
                   "\" is not taken here; where you want that key, type its name instead, for "
                   "example {LEFT}");
  }
  return key;
}

// The length of the terminal's key that starts at `pos`, an Escape before
// more of the line: a sequence the terminal sends for a key. An Escape
// followed by anything else is Alt with a key, as many terminals send it, or
// the Esc key pressed to clear the answer and more typed after it: either way
// the line holds what its person did not mean to send, and is refused whole.
size_t TerminalKeyLength(std::string_view text, size_t pos, int line) {
  if (const size_t length = SequenceLength(text, pos); length > 0) return length;
  const size_t next = std::min(Utf8Length(static_cast<unsigned char>(text[pos + 1])), text.size() - pos - 1);
  Fail(line, "the terminal sent \"" + SequenceText(text.substr(pos, 1 + next)) +
                 "\" (Alt with a key, or Esc and more typing), which is not taken here; type the line "
                 "again, and where you want a key, type its name instead, for example {ESC}");
}

// Where the next key that is no typed text starts, from `pos`: a "{", or in a
// line typed at a terminal an Escape before more of the line (a lone Escape at
// its end is the Esc key, typed text); npos when none does.
size_t NextKeyAt(std::string_view text, size_t pos, bool typed) {
  for (; pos < text.size(); ++pos) {
    if (text[pos] == '{') return pos;
    if (typed && text[pos] == '\x1b' && pos + 1 < text.size()) return pos;
  }
  return std::string_view::npos;
}

// The key {NAME} that starts at `open`; `pos` moves past it. False for
// {NOENTER}, which must end the line.
bool ReadNamedKey(std::string_view text, size_t open, size_t& pos, int line,
                  std::vector<ScriptItem>& out) {
  const size_t close = text.find('}', open);
  if (close == std::string_view::npos) Fail(line, "\"{\" without \"}\"");
  const std::string name = Upper(text.substr(open + 1, close - open - 1));
  pos = close + 1;
  if (name == "NOENTER") {
    if (pos != text.size()) Fail(line, "{NOENTER} must end the line");
    return false;
  }
  const auto known = std::find_if(std::begin(kKeyNames), std::end(kKeyNames),
                                  [&](const KeyName& k) { return k.name == name; });
  if (known == std::end(kKeyNames)) Fail(line, "unknown key {" + name + "}");
  out.push_back(known->code < 0 ? MakeFunctionKey(-known->code, line)
                                : MakeKey(std::string(1, static_cast<char>(known->code)), line));
  return true;
}

// A key line: text with {NAME} keys, then Enter unless it ends in {NOENTER};
// typed at a terminal (`typed`), the terminal's sequences are its keys, and a
// line that ends in a key sends no Enter either.
void ReadKeyLine(std::string_view text, int line, bool typed, std::vector<ScriptItem>& out) {
  bool endsInKey = false;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t key = NextKeyAt(text, pos, typed);
    const std::string_view plain = text.substr(pos, key == text.npos ? text.npos : key - pos);
    AddTypedText(plain, line, out);
    if (!plain.empty()) endsInKey = false;
    if (key == text.npos) break;
    endsInKey = true;
    if (text[key] == '{') {
      if (!ReadNamedKey(text, key, pos, line, out)) return;
      continue;
    }
    const std::string_view sequence = text.substr(key, TerminalKeyLength(text, key, line));
    out.push_back(MakeFunctionKey(TerminalFunctionKey(sequence, line), line));
    pos = key + sequence.size();
  }
  if (!(typed && endsInKey)) out.push_back(MakeKey("\r", line));
}

// An action line typed at a terminal without the terminal's keys in it: its
// function keys go to `out`, pressed before the line's Enter and so before the
// action; any other key refuses the line, and so does an Escape at its end,
// which no action takes.
std::string WithoutTerminalKeys(std::string_view text, int line, std::vector<ScriptItem>& out) {
  std::string rest;
  for (size_t pos = 0; pos < text.size();) {
    if (text[pos] != '\x1b') {
      rest += text[pos++];
      continue;
    }
    if (pos + 1 == text.size()) {
      Fail(line, "the terminal sent \"ESC\" (the Esc key) at the end of the line, which an action does "
                 "not take; type the line again without it");
    }
    const size_t length = TerminalKeyLength(text, pos, line);
    out.push_back(MakeFunctionKey(TerminalFunctionKey(text.substr(pos, length), line), line));
    pos += length;
  }
  return rest;
}

// The words of an action line; the last word may be taken as "the rest of the
// line" (a path with blanks).
std::vector<std::string_view> Words(std::string_view text, size_t maxWords) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos >= text.size()) break;
    if (words.size() + 1 == maxWords) {
      size_t end = text.size();
      while (end > pos && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
      words.push_back(text.substr(pos, end - pos));
      break;
    }
    size_t end = pos;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

double Number(std::string_view word, int line) {
  double value = 0;
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
    Fail(line, "\"" + std::string(word) + "\" is not a number");
  }
  return value;
}

RtWindowId Window(std::string_view word, int line) {
  const auto window = RtWindowFromName(Lower(word));
  if (!window || *window == RtWindowId::Printer) {
    Fail(line, "\"" + std::string(word) + "\" is not a window (main, view or nav)");
  }
  return *window;
}

// Mouse event of pressing (release: + 1) a button.
int PressEvent(std::string_view word, int line) {
  const std::string button = Lower(word);
  if (button == "left") return kMouseLeftDown;
  if (button == "right") return kMouseRightDown;
  if (button == "middle") return kMouseMiddleDown;
  Fail(line, "\"" + std::string(word) + "\" is not a button (left, right or middle)");
}

// An action line: its name (lower case), its words (the name first) and the
// text after the name.
struct Action {
  std::string name;
  std::vector<std::string_view> words;
  std::string_view text;
  int line;

  ScriptItem Item(Kind kind) const {
    ScriptItem item;
    item.kind = kind;
    item.line = line;
    return item;
  }
  void Expect(size_t count, std::string_view usage) const {
    if (words.size() != count) Fail(line, "expected !" + name + " " + std::string(usage));
  }
  // The rest of the line after `skip` words (a path may hold blanks).
  std::string Rest(size_t skip) const {
    const std::vector<std::string_view> parts = Words(text, skip + 1);
    return parts.size() == skip + 1 ? std::string(parts[skip]) : std::string();
  }
};

// A pointer step over WINDOW X Y, which start at word `first`.
ScriptItem Pointer(const Action& a, Kind kind, int number, size_t first) {
  ScriptItem item = a.Item(kind);
  item.number = number;
  item.window = Window(a.words[first], a.line);
  item.x = Number(a.words[first + 1], a.line);
  item.y = Number(a.words[first + 2], a.line);
  return item;
}

// A click: the pointer moves there, the button goes down and up.
void ReadClick(const Action& a, std::vector<ScriptItem>& out) {
  a.Expect(4, "WINDOW X Y");
  const int press = a.name == "click"    ? kMouseLeftDown
                    : a.name == "rclick" ? kMouseRightDown
                                         : kMouseMiddleDown;
  out.push_back(Pointer(a, Kind::Move, kMouseMove, 1));
  out.push_back(Pointer(a, Kind::Press, press, 1));
  out.push_back(Pointer(a, Kind::Release, press + 1, 1));
}

// A double-click as the desktop delivers it: press, release, press with the
// double-click event, release.
void ReadDoubleClick(const Action& a, std::vector<ScriptItem>& out) {
  a.Expect(4, "WINDOW X Y");
  const bool left = a.name == "dblclick";
  const int press = left ? kMouseLeftDown : kMouseRightDown;
  out.push_back(Pointer(a, Kind::Move, kMouseMove, 1));
  out.push_back(Pointer(a, Kind::Press, press, 1));
  out.push_back(Pointer(a, Kind::Release, press + 1, 1));
  out.push_back(Pointer(a, Kind::Press, press, 1));
  out.push_back(Pointer(a, Kind::Move, left ? kMouseLeftDouble : kMouseRightDouble, 1));
  out.push_back(Pointer(a, Kind::Release, press + 1, 1));
}

// !down and !up: the pointer moves there, the button goes down or up.
void ReadButton(const Action& a, std::vector<ScriptItem>& out) {
  a.Expect(5, "BUTTON WINDOW X Y");
  const int press = PressEvent(a.words[1], a.line);
  const bool down = a.name == "down";
  out.push_back(Pointer(a, Kind::Move, kMouseMove, 2));
  out.push_back(Pointer(a, down ? Kind::Press : Kind::Release, down ? press : press + 1, 2));
}

void ReadMove(const Action& a, std::vector<ScriptItem>& out) {
  a.Expect(4, "WINDOW X Y");
  out.push_back(Pointer(a, Kind::Move, kMouseMove, 1));
}

void ReadWheel(const Action& a, std::vector<ScriptItem>& out) {
  a.Expect(5, "WINDOW X Y NOTCHES");
  const double notches = Number(a.words[4], a.line);
  if (notches != std::trunc(notches) || std::fabs(notches) > 1000) {
    Fail(a.line, "NOTCHES must be a whole number from -1000 to 1000");
  }
  out.push_back(Pointer(a, Kind::Move, kMouseMove, 1));
  out.push_back(Pointer(a, Kind::Wheel, static_cast<int>(notches), 1));
}

// An action about a window: !close, !state.
void ReadWindowAction(const Action& a, std::vector<ScriptItem>& out) {
  a.Expect(2, "WINDOW");
  ScriptItem item = a.Item(a.name == "close" ? Kind::Close : Kind::State);
  item.window = Window(a.words[1], a.line);
  out.push_back(item);
}

// An action without arguments: !ok, !cancel, !screen.
void ReadAlone(const Action& a, std::vector<ScriptItem>& out) {
  a.Expect(1, "alone");
  out.push_back(a.Item(a.name == "ok" ? Kind::Ok : a.name == "cancel" ? Kind::Cancel
                                                                      : Kind::Screen));
}

void ReadFile(const Action& a, std::vector<ScriptItem>& out) {
  ScriptItem item = a.Item(Kind::File);
  item.text = a.Rest(1);
  if (item.text.empty()) Fail(a.line, "expected !file PATH");
  out.push_back(item);
}

void ReadWait(const Action& a, std::vector<ScriptItem>& out) {
  a.Expect(2, "MS");
  const double ms = Number(a.words[1], a.line);
  if (ms < 0 || ms > 86400000) Fail(a.line, "MS must be from 0 to 86400000");
  ScriptItem item = a.Item(Kind::Wait);
  item.number = static_cast<int>(std::llround(ms));
  out.push_back(item);
}

void ReadPng(const Action& a, std::vector<ScriptItem>& out) {
  if (a.words.size() < 3) Fail(a.line, "expected !png WINDOW FILE");
  ScriptItem item = a.Item(Kind::Png);
  item.window = Window(a.words[1], a.line);
  item.text = a.Rest(2);
  out.push_back(item);
}

using ActionReader = void (*)(const Action&, std::vector<ScriptItem>&);

struct ActionName {
  std::string_view name;
  ActionReader read;
};

constexpr ActionName kActions[] = {
    {"click", ReadClick},  {"rclick", ReadClick},        {"mclick", ReadClick},
    {"dblclick", ReadDoubleClick}, {"rdblclick", ReadDoubleClick},
    {"down", ReadButton},  {"up", ReadButton},           {"move", ReadMove},
    {"wheel", ReadWheel},  {"close", ReadWindowAction},  {"state", ReadWindowAction},
    {"ok", ReadAlone},     {"cancel", ReadAlone},        {"screen", ReadAlone},
    {"file", ReadFile},    {"wait", ReadWait},           {"png", ReadPng},
};

void ReadAction(std::string_view text, int line, std::vector<ScriptItem>& out) {
  Action action;
  action.words = Words(text, std::string_view::npos);
  action.name = action.words.empty() ? "" : Lower(action.words[0]);
  action.text = text;
  action.line = line;
  const auto known = std::find_if(std::begin(kActions), std::end(kActions),
                                  [&](const ActionName& a) { return a.name == action.name; });
  if (known == std::end(kActions)) Fail(line, "unknown action \"!" + action.name + "\"");
  known->read(action, out);
}

// The program's keys that a line typed at a terminal carries as they are, each
// with its meaning at a prompt (Tab, Backspace, the view's keys): those of
// RtKeyCode but Escape, which the terminal's own rules take, Enter, which
// inside a line would answer the next prompt with the rest of it, Delete,
// which a terminal sends for the key that erases, and Clear (Ctrl-L, a shell
// user's habit to clear the screen), which means nothing at a prompt.
bool IsTypedLineKey(unsigned char c) {
  return rt::IsKeyCode(c) && c != kKeyEscape && c != kKeyEnter && c != kKeyDelete && c != kKeyClear;
}

bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A control byte as the person may read it: "<09> (Tab)", "<01> (Ctrl-A)".
std::string ControlByteText(unsigned char c) {
  const std::string key = c == '\t'  ? "Tab"
                          : c == 0x7F ? "DEL"
                                      : "Ctrl-" + std::string(1, static_cast<char>(c + 0x40));
  return "\"" + ByteText(c) + "\" (" + key + ")";
}

// A line typed at a terminal (without the terminal's sequences, judged on
// their own) refused for a control byte it holds: in a file's name (`name`:
// !file, !png) any, elsewhere one that is none of the keys a typed line carries
// (IsTypedLineKey). Keys pressed with Ctrl-V, or a shell's completion habit
// (Tab in a name), would else be stored in a point's or a file's name.
void RefuseControlBytes(std::string_view text, int line, bool name) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!IsControlByte(byte) || byte == '\x1b' || (!name && IsTypedLineKey(byte))) continue;
    if (name) {
      Fail(line, "a file's name cannot hold the control character " + ControlByteText(byte) +
                     "; type the line again without it");
    }
    Fail(line, "the terminal sent the control character " + ControlByteText(byte) +
                   ", which is no key here; type the line again without it");
  }
}

// Whether an action line (without its "!") names a file: !file, !png.
bool NamesAFile(std::string_view text) {
  const std::vector<std::string_view> words = Words(text, 2);
  if (words.empty()) return false;
  const std::string name = Lower(words[0]);
  return name == "file" || name == "png";
}

// One line of the script (without its line end) into items; `typed`: a
// person typed it at a terminal (rt::ScriptSource::terminal).
void ReadScriptLine(std::string_view text, int line, bool typed, std::vector<ScriptItem>& out) {
  if (text.ends_with('\r')) text.remove_suffix(1);
  if (text.starts_with('#')) return;
  if (!text.starts_with('!')) {
    if (typed) RefuseControlBytes(text, line, false);
    ReadKeyLine(text, line, typed, out);
  } else if (typed) {
    const std::string action = WithoutTerminalKeys(text.substr(1), line, out);
    RefuseControlBytes(action, line, NamesAFile(action));
    ReadAction(action, line, out);
  } else {
    ReadAction(text.substr(1), line, out);
  }
}

// ---------------------------------------------------------------------------
// Reading lines as the program needs them

// A refusal's words as its source is told them: at a terminal as they are,
// elsewhere naming the script line.
std::string RefusalWords(int line, const std::string& words) {
  return State().typedAtTerminal ? words : NamingTheLine(line, words);
}

// A line that cannot be run as the script source gave it: with a source that
// forgives, reported and dropped (with every item of it still queued); true then.
bool RefuseLine(int line, const std::string& message) {
  EventState& s = State();
  if (!s.source.refuse) return false;
  s.source.refuse(RefusalWords(line, message));
  while (!s.script.empty() && s.script.front().line == line) s.script.pop_front();
  return true;
}

// A line refused where the script must come in step (a file, a pipe): the
// run ends on it. It answers nothing, and no line after it is read, so that a
// box the way out shows (the drawing's question, a job file's) meets the end
// of the input, as it would after the script's last line, instead of taking
// the refused line or one written for a program that ran on.
[[noreturn]] void EndRunOnLine(int line, const std::string& message) {
  EventState& s = State();
  s.script.clear();
  s.source = {};
  Fail(line, message);
}

// Reads one line from the script source and queues its items (none for a line
// that is refused). False when the source has ended, or there is none.
bool ReadLineFromSource(std::string_view waitingFor) {
  EventState& s = State();
  if (!s.source.next) return false;
  std::string text;
  if (!s.source.next(text, waitingFor)) {
    s.source = {};
    return false;
  }
  const int line = ++s.sourceLines;
  std::string_view view = text;
  if (line == 1 && view.starts_with("\xEF\xBB\xBF")) view.remove_prefix(3);
  std::vector<ScriptItem> items;
  try {
    ReadScriptLine(view, line, s.typedAtTerminal, items);
  } catch (const LineFault& fault) {
    if (!s.source.refuse) EndRunOnLine(line, fault.words());
    s.source.refuse(RefusalWords(line, fault.words()));
    return true;
  }
  s.script.insert(s.script.end(), std::make_move_iterator(items.begin()),
                  std::make_move_iterator(items.end()));
  return true;
}

// Reads lines from the script source while nothing is queued. False when the
// source has ended (or there is none) and nothing is queued.
bool ReadFromSource(std::string_view waitingFor) {
  EventState& s = State();
  while (s.script.empty() && ReadLineFromSource(waitingFor)) {
  }
  return !s.script.empty();
}

// ---------------------------------------------------------------------------
// Delivering events

bool IsEvent(Kind kind) {
  return kind == Kind::FunctionKey || kind == Kind::Move || kind == Kind::Press ||
         kind == Kind::Release || kind == Kind::Wheel || kind == Kind::Close;
}

bool IsAnswer(Kind kind) { return kind == Kind::Ok || kind == Kind::Cancel || kind == Kind::File; }

bool IsLookOnOrPause(Kind kind) {
  return kind == Kind::Screen || kind == Kind::Png || kind == Kind::State || kind == Kind::Wait;
}

std::string Describe(const ScriptItem& item) {
  switch (item.kind) {
    case Kind::Key: return "a typed key";
    case Kind::FunctionKey: return "function key F" + std::to_string(item.number);
    case Kind::Move:
    case Kind::Press:
    case Kind::Release:
    case Kind::Wheel: return "a mouse action";
    case Kind::Close: return "a close request";
    case Kind::Ok: return "!ok";
    case Kind::Cancel: return "!cancel";
    case Kind::File: return "!file";
    default: return "an action";
  }
}

// Runs a bound handler, or holds the event when its handler is still running.
void Run(BoundEvent& event, RtWindowId window) {
  EventState& s = State();
  s.quiet = true;
  if (!event.handler || !event.on) return;
  if (event.running) {
    event.held = true;
    event.heldWindow = window;
    return;
  }
  const RtWindowId before = s.eventWindow;
  s.eventWindow = window;
  struct Restore {
    EventState& s;
    RtWindowId window;
    ~Restore() { s.eventWindow = window; }
  } restore{s, before};
  const rt::ScopedValue<bool> running(event.running, true);
  const RtEventHandler handler = event.handler;  // it may bind another one meanwhile
  handler();
}

void WindowClosed(RtWindowId window) {
  if (window == RtWindowId::Main) throw RtScriptEnded{};
  RtHideWindow(window);
}

void RequestClose(RtWindowId window) {
  EventState& s = State();
  s.quiet = true;
  CloseBinding& binding = s.close[WindowIndex(window)];
  if (binding.running) return;  // already being asked
  int16_t cancel = 0;
  if (binding.handler) {
    const rt::ScopedValue<bool> running(binding.running, true);
    const RtCloseHandler handler = binding.handler;
    handler(cancel);
  }
  if (cancel == 0) WindowClosed(window);
}

void Deliver(const ScriptItem& item) {
  EventState& s = State();
  PointerState& pointer = s.pointer[WindowIndex(item.window)];
  switch (item.kind) {
    case Kind::FunctionKey:
      Run(s.keys[static_cast<size_t>(item.number)], RtWindowId::Main);
      return;
    case Kind::Close:
      RequestClose(item.window);
      return;
    case Kind::Press:
      pointer.buttons |= 1 << ((item.number - kMouseLeftDown) / 2);
      break;
    case Kind::Release:
      pointer.buttons &= ~(1 << ((item.number - kMouseLeftUp) / 2));
      break;
    case Kind::Wheel:
      s.wheel += 120.0 * item.number;
      break;
    default:
      break;
  }
  pointer.x = item.x;
  pointer.y = item.y;
  const int event = item.kind == Kind::Wheel ? kMouseWheel : item.number;
  Run(s.mouse[static_cast<size_t>(event)], item.window);
}

template <size_t N>
bool DeliverHeld(std::array<BoundEvent, N>& events) {
  for (BoundEvent& event : events) {
    if (event.held && !event.running) {
      event.held = false;
      Run(event, event.heldWindow);
      return true;
    }
  }
  return false;
}

void Pause(int ms) {
  EventState& s = State();
  const rt::ScopedValue<bool> pausing(s.pausing, true);
  RtWait(ms / 10.0);
}

// !png. At a terminal a slip of the name must not replace a job's file with a
// picture: a file there that is no picture is kept, and the line refused. A
// script's name stands as written.
void WritePicture(const ScriptItem& item) {
  const std::string refused = "cannot write the picture \"" + item.text + "\"";
  if (rt::TypedAtTerminal() && rt::IsOtherThanPng(item.text)) {
    rt::RefuseScriptLine(item.line, refused + ": the file there is no PNG picture, and it is kept");
  } else if (!rt::WriteWindowPng(item.window, item.text)) {
    rt::RefuseScriptLine(item.line, refused);
  }
}

void CarryOut(const ScriptItem& item) {
  switch (item.kind) {
    case Kind::Wait: Pause(item.number); break;
    case Kind::Screen: rt::WriteScreenToTranscript(); break;
    case Kind::Png: WritePicture(item); break;
    case Kind::State: rt::TranscriptLine(rt::WindowStateLine(item.window)); break;
    default: break;
  }
}

// Carries out the lines at the head of the script that only look on or pause.
void CarryOutLookOns() {
  EventState& s = State();
  while (!s.script.empty() && IsLookOnOrPause(s.script.front().kind)) {
    const ScriptItem item = std::move(s.script.front());
    s.script.pop_front();
    CarryOut(item);
  }
}

// The close request at the end of the script; the end itself when it was made.
void CloseAtTheEnd() {
  EventState& s = State();
  if (s.finalCloseMade) throw RtScriptEnded{};
  s.finalCloseMade = true;
  RequestClose(RtWindowId::Main);
}

// The program asks for input and the script has nothing more.
void ScriptExhausted() {
  if (ReadFromSource("a key")) return;
  CloseAtTheEnd();
}

// Which events a delivery takes from behind keys typed ahead that the program
// has not read yet. Taken before those keys, an event after them would act on
// less than was typed (the right button answers a question with the typed
// text), and the keys would go to whatever asks next; so only a loop that
// reads no keys takes any.
enum class PastKeys {
  kNone,         // none: keys and events are taken in the order they came
  kRequests,     // function keys and close requests: a loop that reads no keys
  kAllButMoves,  // every event but a pointer move: a wait on a device
};

bool TakenPastKeys(Kind kind, PastKeys past) {
  switch (past) {
    case PastKeys::kRequests: return kind == Kind::FunctionKey || kind == Kind::Close;
    case PastKeys::kAllButMoves: return kind != Kind::Move;
    default: return false;
  }
}

// The next event to deliver: the one at the head of the queue, so that keys
// and events are taken in the order they came, on the desktop as from a script;
// or, `past` keys typed ahead, the first event that they hold back no longer.
std::deque<ScriptItem>::iterator NextEvent(EventState& s, PastKeys past) {
  if (past == PastKeys::kNone) {
    const bool atHead = !s.script.empty() && IsEvent(s.script.front().kind);
    return atHead ? s.script.begin() : s.script.end();
  }
  bool keyBefore = false;
  for (auto it = s.script.begin(); it != s.script.end(); ++it) {
    if (it->kind == Kind::Key) keyBefore = true;
    if (IsEvent(it->kind) && (!keyBefore || TakenPastKeys(it->kind, past))) return it;
  }
  return s.script.end();
}

// Delivers a held event or the next event of the script, unless an event was
// delivered since the last key poll. True when one was delivered.
bool DeliverOne(PastKeys past = PastKeys::kNone) {
  EventState& s = State();
  if (s.pausing || s.quiet) return false;
  if (DeliverHeld(s.keys) || DeliverHeld(s.mouse)) return true;
  const auto next = NextEvent(s, past);
  if (next == s.script.end()) return false;
  const ScriptItem item = std::move(*next);
  s.script.erase(next);
  Deliver(item);
  return true;
}

std::string TakeKey() {
  EventState& s = State();
  std::string key = std::move(s.script.front().text);
  s.script.pop_front();
  s.pollsBlockedByAnswer = 0;
  return key;
}

BoundEvent& Bound(std::span<BoundEvent> events, int number, int last,
                  const std::source_location& where) {
  if (number < 1 || number > last) RtRaise(kErrIllegalArgument, where);
  return events[static_cast<size_t>(number)];
}

size_t CheckedWindow(RtWindowId window, const std::source_location& where) {
  if (window == RtWindowId::Printer) RtRaise(kErrIllegalArgument, where);
  return WindowIndex(window);
}

}  // namespace

// ---------------------------------------------------------------------------

std::string RtInkey() {
  rt::DesktopPumpEvents();
  EventState& s = State();
  if (std::exchange(s.quiet, false)) return "";
  CarryOutLookOns();
  if (DeliverOne()) {
    s.quiet = false;
    return "";
  }
  if (s.script.empty()) {
    if (rt::DesktopActive()) return "";  // nothing typed yet
    ScriptExhausted();
    s.quiet = false;
    return "";
  }
  const ScriptItem& head = s.script.front();
  if (head.kind == Kind::Key) return TakeKey();
  if (IsAnswer(head.kind)) {
    const std::string message = Describe(head) + ", but no message box or dialog is open";
    if (RefuseLine(head.line, message)) return "";
    if (++s.pollsBlockedByAnswer > kPollsBeforeGivingUp) EndRunOnLine(head.line, message);
  }
  return "";
}

void RtDoEvents() {
  rt::DesktopPumpEvents();
  DeliverOne();
}

void RtDoEventsWhileWaiting(bool scriptMayEnd) {
  EventState& s = State();
  s.quiet = false;
  rt::DesktopPumpEvents();
  CarryOutLookOns();
  // A person at the desktop means the F2 pressed into the wait at once,
  // whatever was typed before it; a script's waits for the device's quiet.
  const bool pastKeys = scriptMayEnd || rt::DesktopActive();
  if (DeliverOne(pastKeys ? PastKeys::kAllButMoves : PastKeys::kNone)) return;
  if (!scriptMayEnd || rt::DesktopActive()) return;
  // No event is queued, and the keys that are cannot end the wait: the source
  // is read on, and at its end the keys are dropped with the wait.
  if (ReadLineFromSource("a key")) return;
  s.script.clear();
  CloseAtTheEnd();
}

void RtWaitReadingNoKeys(double n) {
  RtWait(n);
  if (!rt::DesktopActive()) return;
  // Nothing here polls a key, which would else end the quiet after an event.
  State().quiet = false;
  DeliverOne(PastKeys::kRequests);
}

void RtOnKeyGosub(int key, RtEventHandler handler, std::source_location where) {
  Bound(State().keys, key, 12, where).handler = std::move(handler);
}

void RtKeyOnOff(int key, bool on, std::source_location where) {
  Bound(State().keys, key, 12, where).on = on;
}

void RtOnMouseGosub(int event, RtEventHandler handler, std::source_location where) {
  Bound(State().mouse, event, kMouseWheel, where).handler = std::move(handler);
}

void RtMouseOnOff(int event, bool on, std::source_location where) {
  Bound(State().mouse, event, kMouseWheel, where).on = on;
}

double RtMouse(int what, RtWindowId window, std::source_location where) {
  EventState& s = State();
  const PointerState& pointer = s.pointer[CheckedWindow(window, where)];
  switch (what) {
    case 0: return pointer.x;
    case 1: return pointer.y;
    case 2: {
      if (window != RtWindowId::Main) return 0;
      return std::exchange(s.wheel, 0.0);
    }
    case 3: return pointer.buttons;
    default: RtRaise(kErrIllegalArgument, where);
  }
}

RtWindowId RtMouseEventWindow() { return State().eventWindow; }

void RtOnCloseRequest(RtWindowId window, RtCloseHandler handler, std::source_location where) {
  State().close[CheckedWindow(window, where)].handler = std::move(handler);
}

void rt::SetScriptSource(ScriptSource source) {
  EventState& s = State();
  s.typedAtTerminal = source.terminal;
  s.source = std::move(source);
  s.sourceLines = 0;
  s.finalCloseMade = false;
}

void rt::LoadScript(std::string_view utf8Script) {
  if (utf8Script.starts_with("\xEF\xBB\xBF")) utf8Script.remove_prefix(3);
  std::vector<ScriptItem> items;
  int line = 0;
  size_t pos = 0;
  while (pos < utf8Script.size()) {
    const size_t end = std::min(utf8Script.find('\n', pos), utf8Script.size());
    std::string_view text = utf8Script.substr(pos, end - pos);
    pos = end + 1;
    ++line;
    ReadScriptLine(text, line, false, items);
  }
  EventState& s = State();
  s.script.insert(s.script.end(), std::make_move_iterator(items.begin()),
                  std::make_move_iterator(items.end()));
  s.finalCloseMade = false;
}

void rt::RefuseScriptLine(int line, const std::string& message) {
  if (!RefuseLine(line, message)) EndRunOnLine(line, message);
}

rt::ScriptAnswer rt::TakeScriptAnswer(std::string_view what, std::string_view shows) {
  EventState& s = State();
  for (;;) {
    CarryOutLookOns();
    // Shown again after a line that was refused as it was read.
    if (s.script.empty() && s.source.show && !shows.empty()) s.source.show(shows);
    if (s.script.empty() && ReadLineFromSource(what)) continue;
    if (s.script.empty()) {
      ScriptAnswer ended;
      ended.kind = ScriptAnswer::Kind::Ended;
      ended.finalClose = s.finalCloseMade;
      return ended;
    }
    const ScriptItem& head = s.script.front();
    if (IsAnswer(head.kind)) break;
    // A person is offered what this box or dialog takes; a script's words stand.
    const std::string taken = s.typedAtTerminal ? rt::AnswersTaken(what) : "!ok, !cancel or !file";
    rt::RefuseScriptLine(head.line, Describe(head) + ", but " + std::string(what) + " is waiting for " + taken);
  }
  ScriptItem& head = s.script.front();
  ScriptAnswer answer;
  answer.kind = head.kind == Kind::Ok       ? ScriptAnswer::Kind::Ok
                : head.kind == Kind::Cancel ? ScriptAnswer::Kind::Cancel
                                            : ScriptAnswer::Kind::File;
  answer.path = std::move(head.text);
  answer.line = head.line;
  s.script.pop_front();
  s.pollsBlockedByAnswer = 0;
  return answer;
}

std::string rt::AnswersTaken(std::string_view waitingFor) {
  return waitingFor.ends_with("dialog") ? "!ok, !file PATH or !cancel" : "!ok or !cancel";
}

bool rt::IsKeyCode(unsigned char code) {
  constexpr unsigned char kCodes[] = {kKeyBackspace, kKeyTab,   kKeyHome,   kKeyClear,    kKeyEnter,
                                      kKeyInsert,    kKeyEnd,   kKeyPageUp, kKeyPageDown, kKeyEscape,
                                      kKeyRight,     kKeyLeft,  kKeyUp,     kKeyDown,     kKeyDelete};
  return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

bool rt::InputHasEnded() { return State().finalCloseMade; }

bool rt::TypedAtTerminal() { return State().typedAtTerminal && !rt::DesktopActive(); }

std::string rt::WaitForKey() {
  EventState& s = State();
  for (;;) {
    s.quiet = false;
    rt::DesktopPumpEvents();
    CarryOutLookOns();
    if (DeliverOne()) continue;
    if (s.script.empty() && rt::DesktopActive()) {
      rt::DesktopWaitForEvents();  // the user has not typed yet
      continue;
    }
    if (s.script.empty()) {
      ScriptExhausted();
      continue;
    }
    const ScriptItem& head = s.script.front();
    if (head.kind == Kind::Key) return TakeKey();
    const std::string message = Describe(head) + ", but the program is reading a line";
    rt::RefuseScriptLine(head.line, message);
  }
}
