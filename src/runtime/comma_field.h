// The one rule of a comma field, as RtInputVars reads one from a file
// (files.cpp) and the readers of a text in memory split a line into them
// (line_fields.cpp): a byte at a time, from either source of bytes.
#pragma once

#include <string>
#include <string_view>

#include "runtime/blank_runs.h"

namespace rt {

// What ends a field: the end of the bytes (-1), a line end (CR or LF), and a
// comma, or in a quoted field its closing quote.
inline constexpr auto kEndsField = [](int c) { return c == -1 || c == '\r' || c == '\n' || c == ','; };
inline constexpr auto kEndsQuotedField = [](int c) { return c == -1 || c == '\r' || c == '\n' || c == '"'; };

inline void DropTrailingBlanks(std::string& field) { field.erase(field.find_last_not_of(' ') + 1); }
inline void DropTrailingBlanks(std::string_view& field) { field = HalfWidthBlanksDropped(field); }

// One comma field from `bytes` into `field`: the half-width blanks before it
// passed over; a field that opens with a double quote runs to its closing quote
// (or the line's end) and is taken without its quotes, what follows the
// closing quote up to the comma dropped; any other runs to the comma and is
// taken without the blanks after it. The comma or the line end that ends the
// field is left to read. `bytes` gives its bytes one at a time by Peek and
// Get (-1 at the end), and puts into `field` those before the first that
// stops it by TakeUntil.
template <class Bytes, class Field>
void ReadCommaField(Bytes& bytes, Field& field) {
  while (bytes.Peek() == ' ') bytes.Get();
  if (bytes.Peek() != '"') {
    bytes.TakeUntil(field, kEndsField);
    DropTrailingBlanks(field);
    return;
  }
  bytes.Get();
  bytes.TakeUntil(field, kEndsQuotedField);
  while (!kEndsField(bytes.Peek())) bytes.Get();  // the closing quote and what follows it
}

}  // namespace rt
