// Lines and comma fields of a text in memory, to the rules of RtLineInputVar
// and RtInputVars (files.cpp): the readers of a job's files take a file whole
// and split it here, each line in one pass, a byte at a time; a field by the
// routine the file reader reads one with (comma_field.h). Scans of eight or
// sixteen bytes at once took a tenth off the instructions of a full job's load
// and a twelfth off its SIMA read: too little for a second rule.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/blank_runs.h"
#include "runtime/comma_field.h"
#include "runtime/files.h"

namespace {

// The bytes of a text in memory as ReadCommaField takes them: a field is a
// view of the text.
struct TextBytes {
  std::string_view text;
  size_t at = 0;

  int Peek() const { return at < text.size() ? static_cast<unsigned char>(text[at]) : -1; }
  int Get() {
    const int c = Peek();
    if (c != -1) ++at;
    return c;
  }
  template <class Stop>
  void TakeUntil(std::string_view& field, Stop stops) {  // the end stops it, as -1 stops every `stops`
    size_t end = at;
    while (end < text.size() && !stops(static_cast<unsigned char>(text[end]))) ++end;
    field = text.substr(at, end - at);
    at = end;
  }
};

// The first line of `rest`, whose line end (a CR, an LF, or none) is at
// `end`; `rest` loses the line and its line end (a CR with an LF after it is one).
std::string_view TakeLine(std::string_view& rest, size_t end) {
  const std::string_view line = rest.substr(0, end);
  size_t next = end;
  if (next < rest.size()) next += rest[next] == '\r' && next + 1 < rest.size() && rest[next + 1] == '\n' ? 2 : 1;
  rest.remove_prefix(next);
  return line;
}

// Gives `take` every comma field of `line` in turn, as views of it, to the
// rule of ReadCommaField (a CR or an LF ends the line as its end does). Gives
// back where the fields end: the line's first CR or LF (its size when it has
// none), every byte before it having been looked at.
template <class Take>
size_t SplitCommaFields(std::string_view line, Take take) {
  TextBytes bytes{line};
  std::string_view field;
  for (;;) {
    rt::ReadCommaField(bytes, field);
    take(field);
    if (bytes.Peek() != ',') return bytes.at;
    bytes.Get();  // the comma
  }
}

// The bytes that `holds` holds, as a table that a scan looks each byte up in
// at one step.
using ByteTable = std::array<bool, 256>;
constexpr ByteTable TableOf(bool (*holds)(unsigned char)) {
  ByteTable table{};
  for (size_t c = 0; c < table.size(); ++c) table[c] = holds(static_cast<unsigned char>(c));
  return table;
}

constexpr bool IsLineEnd(unsigned char c) { return c == '\r' || c == '\n'; }
// What keeps a line from being plain: a control byte (the line ends among
// them), 0x7F, a comma or a double quote.
constexpr bool KeepsLineFromPlain(unsigned char c) { return c < 0x20 || c == 0x7F || c == ',' || c == '"'; }

constexpr ByteTable kLineEnds = TableOf(IsLineEnd);
constexpr ByteTable kNotPlain = TableOf(KeepsLineFromPlain);

// The offset of the first byte of `text` that `table` holds; text.size() when
// there is none.
size_t FirstOf(std::string_view text, const ByteTable& table) {
  size_t at = 0;
  while (at < text.size() && !table[static_cast<unsigned char>(text[at])]) ++at;
  return at;
}

}  // namespace

namespace rt {

void CommaFieldViewsOfLine(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  SplitCommaFields(line, [&fields](std::string_view field) { fields.push_back(field); });
}

std::string_view NextLineFieldViews(std::string_view& rest, std::vector<std::string_view>& fields) {
  fields.clear();
  // The fields end where the line does: the line is found by their split.
  return TakeLine(rest, SplitCommaFields(rest, [&fields](std::string_view field) { fields.push_back(field); }));
}

// The fields into the strings of the previous line where there are some, so
// that a reader of many lines allocates for few of them.
void CommaFieldsOfLine(std::string_view line, std::vector<std::string>& fields) {
  size_t count = 0;
  SplitCommaFields(line, [&](std::string_view field) {
    if (count == fields.size()) fields.emplace_back();
    fields[count++].assign(field);
  });
  fields.resize(count);
}

std::vector<std::string> CommaFieldsOfLine(std::string_view line) {
  std::vector<std::string> fields;
  CommaFieldsOfLine(line, fields);
  return fields;
}

std::string_view NextLine(std::string_view& rest) { return TakeLine(rest, FirstOf(rest, kLineEnds)); }

bool NextPlainLineField(std::string_view& rest, std::string_view& field) {
  const size_t end = FirstOf(rest, kNotPlain);
  if (end < rest.size() && rest[end] != '\r' && rest[end] != '\n') return false;
  field = HalfWidthBlanksDropped(HalfWidthBlanksSkipped(TakeLine(rest, end)));
  return true;
}

}  // namespace rt
