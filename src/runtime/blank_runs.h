// Runs of half-width blanks at either end of a text: the fields of the
// records a job's files are written in are padded to their width with them.
#pragma once

#include <cstddef>
#include <string_view>

namespace rt {

// `text` from its first byte that is not a half-width blank on.
inline std::string_view HalfWidthBlanksSkipped(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  return text.substr(first);
}

// `text` up to just after its last byte that is not a half-width blank.
inline std::string_view HalfWidthBlanksDropped(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

}  // namespace rt
