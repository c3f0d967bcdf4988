// Runs of half-width blanks passed eight bytes at a time: the fields of the
// records a job's files are written in are padded to their width with them.
// A word's bytes that are not blanks are those its XOR with a word of blanks
// leaves other than zero; the first byte of a text is the lowest of its word.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rt {

namespace blank_runs_detail {
static_assert(std::endian::native == std::endian::little, "the first byte of a text is the lowest of a word");
constexpr std::size_t kWord = sizeof(uint64_t);
constexpr uint64_t kBlanks = 0x2020202020202020;

inline uint64_t WordAt(const char* p) {
  uint64_t word = 0;
  std::memcpy(&word, p, kWord);
  return word;
}
}  // namespace blank_runs_detail

// `text` from its first byte that is not a half-width blank on.
[[gnu::always_inline]] inline std::string_view HalfWidthBlanksSkipped(std::string_view text) {
  using namespace blank_runs_detail;
  if (text.empty() || text.front() != ' ') return text;  // most fields
  std::size_t first = 0;
  for (; first + kWord <= text.size(); first += kWord) {
    if (const uint64_t other = WordAt(text.data() + first) ^ kBlanks) {
      return text.substr(first + static_cast<std::size_t>(std::countr_zero(other)) / 8);
    }
  }
  while (first < text.size() && text[first] == ' ') ++first;
  return text.substr(first);
}

// `text` up to just after its last byte that is not a half-width blank.
[[gnu::always_inline]] inline std::string_view HalfWidthBlanksDropped(std::string_view text) {
  using namespace blank_runs_detail;
  if (text.empty() || text.back() != ' ') return text;
  std::size_t end = text.size();
  for (; end >= kWord; end -= kWord) {
    if (const uint64_t other = WordAt(text.data() + end - kWord) ^ kBlanks) {
      return text.substr(0, end - static_cast<std::size_t>(std::countl_zero(other)) / 8);
    }
  }
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

}  // namespace rt
