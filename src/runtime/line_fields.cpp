// Lines and comma fields of a text in memory, to the rules of RtLineInputVar
// and RtInputVars (files.cpp): the readers of a job's files take a file whole
// and split it here. The scans go eight bytes at a time (and the plain-line
// test sixteen where the processor compares them so): measured against plain
// loops, without them a full job's load takes about half as long again and
// its SIMA read a third longer.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/blank_runs.h"
#include "runtime/files.h"

namespace {

// Tests of eight bytes at once, for the scans over the lines of a file read
// whole: each sets the high bit of every byte of `word` that it flags. The
// lowest byte flagged always holds what is tested (a byte above it may be
// flagged wrongly, through a borrow), so the first byte of a text that any
// of them flags is found exactly.
static_assert(std::endian::native == std::endian::little, "the scans take the first byte as the lowest");
constexpr uint64_t kEveryByte = 0x0101010101010101;
constexpr uint64_t kHighBits = kEveryByte * 0x80;
constexpr uint64_t BytesBelow(uint64_t word, unsigned char limit) {  // limit at most 0x80
  return (word - kEveryByte * limit) & ~word & kHighBits;
}
constexpr uint64_t BytesEqual(uint64_t word, unsigned char c) { return BytesBelow(word ^ (kEveryByte * c), 1); }

constexpr uint64_t LineEnds(uint64_t word) { return BytesEqual(word, '\r') | BytesEqual(word, '\n'); }
constexpr uint64_t QuotesAndLineEnds(uint64_t word) { return BytesEqual(word, '"') | LineEnds(word); }
// What keeps a line from being plain: a control byte (the line ends among
// them), a comma or a double quote.
constexpr uint64_t NotPlain(uint64_t word) {
  return BytesBelow(word, 0x20) | BytesEqual(word, 0x7F) | BytesEqual(word, ',') | BytesEqual(word, '"');
}

// The last `count` bytes of `text` (1 to 7 of them) as the low bytes of a word
// whose other bytes hold a letter, which no test flags. A text of a word or
// more gives its last word, shifted: most fields and lines end so, and the
// copy of a few bytes would cost a call of its own.
[[gnu::always_inline]] inline uint64_t LastBytesWord(std::string_view text, size_t count) {
  constexpr size_t kWord = sizeof(uint64_t);
  const uint64_t letters = kEveryByte * 'A';
  uint64_t word = letters;
  if (text.size() >= kWord) {
    std::memcpy(&word, text.data() + text.size() - kWord, kWord);
    return (word >> (8 * (kWord - count))) | (letters << (8 * count));
  }
  for (size_t k = 0; k < count; ++k) {
    const auto byte = static_cast<unsigned char>(text[text.size() - count + k]);
    word = (word & ~(uint64_t{0xFF} << (8 * k))) | (uint64_t{byte} << (8 * k));
  }
  return word;
}

// The offset of the first byte of `text` that `flags` flags; text.size() when
// there is none.
template <uint64_t (*flags)(uint64_t)>
[[gnu::always_inline]] inline size_t FirstFlagged(std::string_view text) {
  constexpr size_t kWord = sizeof(uint64_t);
  size_t at = 0;
  uint64_t word = 0;
  for (; at + kWord <= text.size(); at += kWord) {
    std::memcpy(&word, text.data() + at, kWord);
    if (const uint64_t hits = flags(word)) return at + static_cast<size_t>(std::countr_zero(hits)) / 8;
  }
  if (at == text.size()) return at;
  const uint64_t hits = flags(LastBytesWord(text, text.size() - at));
  return hits != 0 ? at + static_cast<size_t>(std::countr_zero(hits)) / 8 : text.size();
}

// The first line of `rest`, whose line end (a CR, an LF, or none) is at
// `end`; `rest` loses the line and its line end (a CR with an LF after it is one).
std::string_view TakeLine(std::string_view& rest, size_t end) {
  const std::string_view line = rest.substr(0, end);
  size_t next = end;
  if (next < rest.size()) next += rest[next] == '\r' && next + 1 < rest.size() && rest[next + 1] == '\n' ? 2 : 1;
  rest.remove_prefix(next);
  return line;
}

// Commas and every byte below a CR, the line ends among them: two tests a word
// where commas, CRs and LFs would take three.
constexpr uint64_t CommasAndLowControls(uint64_t word) { return BytesEqual(word, ',') | BytesBelow(word, '\r' + 1); }

// The offset of the first comma, CR or LF of `text`; text.size() when there
// is none. A field's own control byte (a TAB, say) is passed over.
[[gnu::always_inline]] inline size_t FirstCommaOrLineEnd(std::string_view text) {
  size_t at = FirstFlagged<CommasAndLowControls>(text);
  while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
    at += 1 + FirstFlagged<CommasAndLowControls>(text.substr(at + 1));
  }
  return at;
}

// Gives `take` every comma field of `line` in turn, as views of it, to the
// rule of ReadCommaFieldFrom (a CR or an LF ends the line as its end does); a
// run of bytes is searched eight at a time. Gives back where the fields end:
// the line's first CR or LF (its size when it has none), every byte before it
// having been looked at.
template <class Take>
size_t SplitCommaFields(std::string_view line, Take take) {
  for (std::string_view rest = line;;) {
    rest = rt::HalfWidthBlanksSkipped(rest);
    size_t end = 0;
    if (!rest.empty() && rest[0] == '"') {
      rest.remove_prefix(1);
      const size_t close = FirstFlagged<QuotesAndLineEnds>(rest);
      take(rest.substr(0, close));
      // The closing quote and what follows it up to the comma are dropped.
      end = close + FirstCommaOrLineEnd(rest.substr(close));
    } else {
      end = FirstCommaOrLineEnd(rest);
      take(rt::HalfWidthBlanksDropped(rest.substr(0, end)));
    }
    if (end >= rest.size() || rest[end] != ',') return static_cast<size_t>(rest.data() - line.data()) + end;
    rest.remove_prefix(end + 1);
  }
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

}  // namespace rt

std::string_view rt::NextLine(std::string_view& rest) { return TakeLine(rest, FirstFlagged<LineEnds>(rest)); }

namespace {

// The offset of the first byte of `text` that NotPlain flags; text.size() when
// there is none. Sixteen bytes are tested at once where the processor compares
// them so, which takes most lines of a file in one or two steps; what is left
// (and every byte elsewhere) goes eight at a time.
size_t FirstNotPlain(std::string_view text) {
  size_t at = 0;
#if defined(__SSE2__)
  constexpr size_t kBlock = sizeof(__m128i);
  const __m128i lastControl = _mm_set1_epi8(0x1F);
  const __m128i del = _mm_set1_epi8(0x7F);
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i quote = _mm_set1_epi8('"');
  for (; at + kBlock <= text.size(); at += kBlock) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    // A byte is a control byte when its unsigned minimum with 0x1F is itself.
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControl), bytes);
    const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(bytes, comma), _mm_cmpeq_epi8(bytes, quote));
    const __m128i hits = _mm_or_si128(_mm_or_si128(control, _mm_cmpeq_epi8(bytes, del)), marks);
    if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits))) {
      return at + static_cast<size_t>(std::countr_zero(mask));
    }
  }
#endif
  return at + FirstFlagged<NotPlain>(text.substr(at));
}

}  // namespace

bool rt::NextPlainLineField(std::string_view& rest, std::string_view& field) {
  const size_t end = FirstNotPlain(rest);
  if (end < rest.size() && rest[end] != '\r' && rest[end] != '\n') return false;
  field = rt::HalfWidthBlanksDropped(rt::HalfWidthBlanksSkipped(TakeLine(rest, end)));
  return true;
}

