// The SIMA file's text as one stream of lines, each split once: the points'
// records read as they come, the parcel lines copied, and the shapes of the
// file's records kept for the judgement of its last one.
#include "files/sima_reader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/point_names.h"
#include "files/parcel_records.h"
#include "files/sima_point_record.h"
#include "runtime/blank_runs.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"

namespace files {
namespace {

constexpr char kEndOfData = '\x12';  // DC2
constexpr char kEndMark = '\x1a';    // the end-of-file mark
constexpr size_t kSimaPointRecordFields = 1 + kSimaPointFields;

// ---- The lines ----

// A line of the text: its number (from 1), its text without the line end and
// its comma fields, views of the text read, which never grows; and whether a
// line end closed it (the last line of a file cut short has none).
struct SimaLine {
  int number = 0;
  std::string_view text;
  std::vector<std::string_view> fields;
  bool lineEnded = true;
};

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// A byte that no writer puts in a line as data behind its last field: a line
// end, a blank, the end-of-file mark, a DC2.
bool IsTailByte(char c) { return IsLineEnd(c) || c == ' ' || c == kEndMark || c == kEndOfData; }

// A byte of the padding that a transfer leaves behind a file's last line: a
// NUL, and blanks, end-of-file marks and line ends among the NULs.
bool IsPaddingTailByte(char c) { return c == '\0' || c == ' ' || c == kEndMark || IsLineEnd(c); }

// Where the text ends once the NUL padding behind it is taken off. The text's
// tail of padding bytes (IsPaddingTailByte) from its first NUL on is padding:
// where that NUL's line holds nothing but blanks and end-of-file marks before
// it, the line is padding too and the text ends at its beginning; where it
// holds data, the text ends right before that NUL, in the line that a cut,
// or a download into a file made its full size at once, left without its line
// end. A NUL with data behind it on its line is data.
size_t EndBeforeNulPadding(std::string_view bytes) {
  size_t tail = bytes.size();
  while (tail > 0 && IsPaddingTailByte(bytes[tail - 1])) --tail;
  const size_t nul = bytes.find('\0', tail);
  if (nul == std::string_view::npos) return bytes.size();
  const size_t begin = nul == 0 ? 0 : bytes.find_last_of("\r\n", nul - 1) + 1;  // 0 on the first line
  const bool padding = bytes.find_first_not_of(" \x1a", begin) >= nul;
  return padding ? begin : nul;
}

// Just past the text's last byte of data: behind it stand only bytes of no
// data (IsTailByte) and lines of NUL padding (IsSimaPadding). A NUL on a line
// of data is data.
size_t EndOfTheData(std::string_view bytes) {
  size_t data = bytes.size();
  for (;;) {
    while (data > 0 && IsTailByte(bytes[data - 1])) --data;
    if (data == 0) return 0;
    const size_t begin = bytes.find_last_of("\r\n", data - 1) + 1;  // 0 on the first line
    const size_t end = std::min(bytes.find_first_of("\r\n", data), bytes.size());
    if (!IsSimaPadding(bytes.substr(begin, end - begin))) return data;
    data = begin;
  }
}

// Where the end-of-file marks of the text's tail (the lines of no data behind
// its last byte of data) stand that are glued to something on their line: to
// the last line's data, to a DC2 or to another mark. A line of marks alone
// keeps its last, a mark on a line of its own.
std::vector<size_t> GluedEndMarks(std::string_view bytes) {
  std::vector<size_t> marks;
  const size_t data = EndOfTheData(bytes);
  if (bytes.find(kEndMark, data) == std::string_view::npos) return marks;
  for (size_t begin = data; begin < bytes.size();) {
    const size_t end = std::min(bytes.find_first_of("\r\n", begin), bytes.size());
    const std::string_view line = bytes.substr(begin, end - begin);
    const bool ofData = data > 0 && begin == data;  // the rest of the last line of data
    const size_t kept = ofData || line.find(kEndOfData) != std::string_view::npos ? std::string_view::npos
                                                                                  : line.find_last_of(kEndMark);
    for (size_t k = 0; k < line.size(); ++k) {
      if (line[k] == kEndMark && k != kept) marks.push_back(begin + k);
    }
    begin = end + 1;
  }
  return marks;
}

// The text without the end-of-file marks glued at its end (GluedEndMarks):
// a mark ends the file, it is no part of the record, and a file that went
// through tools which each added one reads as with one. `kept` holds the text
// when marks were taken off; otherwise the text is `bytes` itself.
std::string_view WithoutGluedEndMarks(std::string_view bytes, std::string& kept) {
  const std::vector<size_t> marks = GluedEndMarks(bytes);
  if (marks.empty()) return bytes;
  kept.reserve(bytes.size());
  size_t from = 0;
  for (const size_t k : marks) {
    kept.append(bytes.substr(from, k - from));
    from = k + 1;
  }
  kept.append(bytes.substr(from));
  return kept;
}

// The lines of the text in turn, each split once, up to the NUL padding
// behind them (EndBeforeNulPadding); lines of NUL padding (IsSimaPadding) are
// passed over, their numbers counted, so that the file reads as without them.
class SimaLines {
 public:
  explicit SimaLines(std::string_view bytes)
      : rest_(WithoutGluedEndMarks(bytes.substr(0, EndBeforeNulPadding(bytes)), kept_)),
        end_(rest_.data() + rest_.size()) {}
  SimaLines(const SimaLines&) = delete;
  SimaLines& operator=(const SimaLines&) = delete;

  bool Next(SimaLine& line) {
    do {
      if (rest_.empty()) return false;
      line.text = rt::NextLineFieldViews(rest_, line.fields);
      line.number = ++number_;
    } while (IsSimaPadding(line.text));
    line.lineEnded = line.text.data() + line.text.size() != end_;
    return true;
  }

 private:
  std::string kept_;  // the text when glued marks were taken off
  std::string_view rest_;
  const char* end_;  // the text's end: a line that reaches it has no line end
  int number_ = 0;
};

// ---- What a line is ----

// Whether `first` is a whole code: a capital letter and two digits ("A01").
bool IsWholeCode(std::string_view first) {
  return first.size() == 3 && first[0] >= 'A' && first[0] <= 'Z' && first[1] >= '0' && first[1] <= '9' &&
         first[2] >= '0' && first[2] <= '9';
}

// Whether `first` is only the beginning of a code ("B", "B0"): a record cut in
// its code.
bool IsCodeBeginning(std::string_view first) {
  return !first.empty() && first.size() < 3 && first[0] >= 'A' && first[0] <= 'Z' &&
         (first.size() == 1 || (first[1] >= '0' && first[1] <= '9'));
}

// Whether `field`, a view of `line`, was quoted: the byte before it is its
// opening quote (an unquoted field follows a comma, a blank or nothing).
bool IsQuoted(std::string_view line, std::string_view field) {
  return field.data() > line.data() && field.data()[-1] == '"';
}

// Whether `field`, a view of `line`, opens a quote that the line's end leaves
// open: quoted, it runs to the line's end.
bool IsQuoteOpen(std::string_view line, std::string_view field) {
  return IsQuoted(line, field) && field.data() + field.size() == line.data() + line.size();
}

// The fields before the first DC2 field (all of them when none is one).
std::span<const std::string_view> FieldsBeforeEndOfData(std::span<const std::string_view> fields) {
  size_t k = 0;
  while (k < fields.size() && !(fields[k].size() == 1 && fields[k][0] == kEndOfData)) ++k;
  return fields.first(k);
}

// A field's text without its blanks and a stray quote at its end: a quoted
// line broken inside a field leaves the quote that closed that field on the
// second half (a Y "-2340.002" broken after its -234 begins the next line with
// 0.002 and that quote). A quote at its beginning opened a quoted field, which
// the comma fields hold without it.
std::string_view WithoutStrayQuote(std::string_view field) {
  field = rt::HalfWidthBlanksDropped(rt::HalfWidthBlanksSkipped(field));
  if (field.ends_with('"')) field.remove_suffix(1);
  return field;
}

// Whether a line of the points is the second half of a line broken in two:
// its first field that holds more than blanks is a number, as a coordinate's
// text is scanned, a quote around it or at either end taken off. No record
// begins with a number, and a note among the records begins with a word; a
// number there is what a break (an editor's, a mail client's wrap) cut off
// the record above, whose values would otherwise be read short without a word.
bool IsSecondHalfOfABrokenLine(std::span<const std::string_view> fields) {
  for (const std::string_view field : fields) {
    if (!rt::HalfWidthBlanksSkipped(field).empty()) return rt::IsNumberText(WithoutStrayQuote(field));
  }
  return false;
}

// Whether a line of the text, before the data's end, follows among `lines`
// (a DC2 first on its line ends the data).
bool DataFollows(SimaLines& lines) {
  SimaLine line;
  while (lines.Next(line)) {
    if (FieldsBeforeEndOfData(line.fields).empty()) return false;
    if (!HoldsNoSimaData(line.text)) return true;
  }
  return false;
}

enum class LineKind {
  kNoData,   // HoldsNoSimaData
  kRecord,   // a whole code first
  kCutCode,  // nothing but a code's beginning
  kText,     // anything else: never a record cut
};

LineKind KindOf(const SimaLine& line) {
  if (HoldsNoSimaData(line.text)) return LineKind::kNoData;
  const std::string_view first = line.fields.front();
  if (IsWholeCode(first)) return LineKind::kRecord;
  // Nothing but a code's beginning (a quoted code cut at its quote among them).
  if (line.fields.size() == 1 && (IsCodeBeginning(first) || (first.empty() && IsQuoteOpen(line.text, first)))) {
    return LineKind::kCutCode;
  }
  return LineKind::kText;
}

// The fields of a record's layout, its code among them; 1 for codes of other
// writers' records.
size_t LayoutFields(std::string_view code) {
  static constexpr std::pair<std::string_view, size_t> kLayouts[] = {
      {"G00", 3}, {kSimaPointTag, kSimaPointRecordFields}, {"H01", 6}, {"I01", 5}, {"I02", 4},
      {"D00", 4}, {"B01", 3}, {"E01", 7}};
  for (const auto& [layoutCode, count] : kLayouts) {
    if (code == layoutCode) return count;
  }
  return 1;
}

// Codes that carry no field the file's readers take: heads, ends and a
// section's title (which no writer closes). Such a record is whole with or
// without its comma, whatever empty fields stand behind it ("H00,,,").

bool CarriesNoField(std::string_view code) {
  static constexpr std::string_view kBare[] = {"A00", "A99", "D99", "E00", "E99",
                                                "H00", "H99", "I00", "I99", kSimaTitleCode};
  for (const std::string_view bare : kBare) {
    if (code == bare) return true;
  }
  return false;
}

// A record's shape: its fields counted without the empty one behind a closing
// comma (so "A01,1,P1,1,2,3," and "A01,1,P1,1,2,3" both hold six), whether
// it ends in that comma, and whether its last field opens a quote that the
// line's end leaves open.
struct RecordShape {
  size_t fields = 0;
  bool closed = false;
  bool quoteOpen = false;
};

RecordShape ShapeOf(const SimaLine& line) {
  const std::string_view last = line.fields.back();
  RecordShape shape;
  // The empty field behind the last comma: a closing comma's, or the one that
  // a cut, or a value lost, leaves there. A quoted empty field ("") is a value.
  shape.closed = line.fields.size() > 1 && last.empty() && !IsQuoted(line.text, last);
  shape.fields = line.fields.size() - (shape.closed ? 1 : 0);
  shape.quoteOpen = IsQuoteOpen(line.text, last);
  return shape;
}

// Whether a line whose first field the comma-field reader reads as `code`
// opens a parcel block: a code "D00" whose line passes the one test of a head,
// asked of its own bytes (`"D00"x,9,JOB,1,` and `"D00" メモ,` open none). The
// code first, so that a line of any other record costs one comparison.
bool OpensABlock(std::string_view code, std::string_view text) {
  return code == "D00" && area::OpensParcelBlock(text);
}

// ---- The judgement of the last record ----

// How the file's whole records of a kind end: all in their closing comma, none,
// or either way (or none stands to tell).
enum class Closing { kUnknown, kClosed, kOpen };

constexpr uint8_t kSeenClosed = 1;
constexpr uint8_t kSeenOpen = 2;

Closing ClosingOf(uint8_t seen) {
  if (seen == kSeenClosed) return Closing::kClosed;
  if (seen == kSeenOpen) return Closing::kOpen;
  return Closing::kUnknown;
}

uint8_t SeenOf(const RecordShape& shape) { return shape.closed ? kSeenClosed : kSeenOpen; }

// The file's lines of data in turn, and the shapes of its whole records: the
// last line of data is judged against the records before it.
class LastRecordJudge {
 public:
  // A line of data (a record, a cut code or text), in the file's order, with
  // its shape when it is a record.
  void Note(const SimaLine& line, LineKind kind, const RecordShape& shape) {
    if (last_.number != 0 && last_.kind == LineKind::kRecord) Fold(last_);
    last_ = {line.number, line.text, kind, line.fields.front(), shape, line.lineEnded};
  }

  // The last line of data: its number (0 for none) and its text.
  int lastLine() const { return last_.number; }
  LineKind lastKind() const { return last_.kind; }
  std::string_view lastText() const { return last_.text; }

  // Whether the last line of data is a parcel head: a record that opens a
  // block by the one test of a head, asked of its own bytes
  // (area::OpensParcelBlock), or one whose code the comma-field reader reads
  // as "D00" through a quote that the line leaves open (`"D00`, ` "D00`): a
  // head of a writer that quotes every field, cut right behind its code, which
  // as it stands is no head's field. Any other line whose code reads as "D00"
  // (`"D00" メモ,`, `"D00"x,9,JOB,1,`) is text.
  bool LastIsAHead() const {
    return last_.kind == LineKind::kRecord && last_.code == "D00" &&
           (area::OpensParcelBlock(last_.text) || IsQuoteOpen(last_.text, last_.code));
  }

  // Whether the last line of data is a record cut short. A cut ends a file
  // inside a record, which leaves its line without a line end: a record that
  // ends in its line end was ended by its writer, and its count of fields
  // against the file's own records tells nothing of a cut; its other signs
  // still do, and so does a value it lacks.
  bool LastCut() const {
    if (last_.kind == LineKind::kCutCode) return true;
    if (last_.kind != LineKind::kRecord || CarriesNoField(last_.code)) return false;
    // A line that is no head though its code reads as "D00" ("D00" メモ,) is
    // text; a head cut inside the quote of its code is cut (its last field
    // opens a quote that the line's end leaves open).
    if (last_.code == "D00" && !LastIsAHead()) return false;
    const size_t needed = SimaFieldsNeeded(last_.code);
    // A parcel line behind "A99" whose record runs into a DC2 field (before
    // it, the DC2 ended the data) ends there, on purpose.
    if (last_.text.find(kEndOfData) != std::string_view::npos) {
      std::vector<std::string_view> fields;
      rt::CommaFieldViewsOfLine(last_.text, fields);
      const size_t data = FieldsBeforeEndOfData(fields).size();
      if (data < fields.size()) return data < needed;
    }
    const RecordShape& shape = last_.shape;
    if (shape.quoteOpen || shape.fields < needed) return true;
    const CodeShapes* whole = ShapesOf(last_.code);
    const size_t fewest = last_.lineEnded ? 0 : whole != nullptr ? whole->fewest : LayoutFields(last_.code);
    // Its last comma closes it, or stands before an empty last field.
    const bool wholeClosed = shape.closed && shape.fields >= fewest && ClosingFor(whole, shape.fields) != Closing::kOpen;
    const size_t open = shape.fields + (shape.closed ? 1 : 0);
    const bool wholeOpen = open >= fewest && ClosingFor(whole, open) != Closing::kClosed;
    return !wholeClosed && !wholeOpen;
  }

 private:
  struct Last {
    int number = 0;
    std::string_view text;
    LineKind kind = LineKind::kNoData;
    std::string_view code;
    RecordShape shape;
    bool lineEnded = true;
  };
  // The whole records of one code: the fewest fields any holds, and by their
  // count of fields how they end (kSeenClosed, kSeenOpen).
  struct CodeShapes {
    size_t fewest = std::numeric_limits<size_t>::max();
    std::map<size_t, uint8_t> ends;
  };

  static uint32_t Key(std::string_view code) {
    return static_cast<uint32_t>(code[0]) << 16 | static_cast<uint32_t>(code[1]) << 8 | static_cast<uint32_t>(code[2]);
  }

  const CodeShapes* ShapesOf(std::string_view code) const {
    const auto found = byCode_.find(Key(code));
    return found == byCode_.end() ? nullptr : &found->second;
  }

  // A record now known whole (a line of data follows it).
  void Fold(const Last& record) {
    if (CarriesNoField(record.code)) {
      if (record.code != kSimaTitleCode) bareEnds_ |= SeenOf(record.shape);
      return;
    }
    const size_t layout = LayoutFields(record.code);
    const bool holdsItsLayout = layout > 1 && record.shape.fields >= layout;
    if (record.code == "D00") {
      // A line that opens no block though its code reads as "D00"
      // (`"D00"x,9,JOB,1`, `"D00` inside a block) is text, which shows nothing
      // of how the file's heads, or the corners behind them, end.
      if (!area::OpensParcelBlock(record.text)) return;
      blockCorners_ = 0;
      blockHead_ = holdsItsLayout && record.shape.closed ? kSeenClosed : 0;
    }
    if (record.code == "B01") blockCorners_ |= SeenOf(record.shape);
    CodeShapes& shapes = byCode_[Key(record.code)];
    shapes.fewest = std::min(shapes.fewest, record.shape.fields);
    shapes.ends[record.shape.fields] |= SeenOf(record.shape);
    if (holdsItsLayout) layoutEnds_ |= SeenOf(record.shape);
  }

  // How the whole records of the last one's code that hold `fields` fields or
  // more end; without any, for a triangle the corners of its block, which its
  // writer wrote with it; for a corner where the file holds no whole corner,
  // its block's head when that holds its kind and ends in a comma (a head
  // without its comma may be one copied from a writer that closes none);
  // without any, every whole record of a known layout that holds all its
  // fields; without any, the heads and ends.
  Closing ClosingFor(const CodeShapes* whole, size_t fields) const {
    uint8_t seen = 0;
    if (whole != nullptr) {
      for (auto it = whole->ends.lower_bound(fields); it != whole->ends.end(); ++it) seen |= it->second;
    }
    if (seen == 0 && last_.code == "E01") seen = blockCorners_;
    if (whole == nullptr && last_.code == "B01") seen = blockHead_;
    if (seen == 0) seen = layoutEnds_;
    return ClosingOf(seen != 0 ? seen : bareEnds_);
  }

  Last last_;
  std::map<uint32_t, CodeShapes> byCode_;
  uint8_t layoutEnds_ = 0;
  uint8_t bareEnds_ = 0;      // of the records that carry no field but the title
  uint8_t blockCorners_ = 0;  // of the corners ("B01") behind the last head
  uint8_t blockHead_ = 0;     // kSeenClosed: the last head holds its kind and ends in a comma
};

// ---- The parcel blocks ----

// The records of the points, which no parcel block holds.
bool IsPointSectionRecord(std::string_view code) {
  return code == kSimaPointTag || code == "H01" || code == "I02" || code == "A00" || code == "A99" || code == "I99";
}

// Whether the parcel text up to the end of its last line of data (`upToData`:
// lines of no data change no block) ends inside a block that no "D99" closed,
// as every reader of the parcel work file walks it (WalkParcelLines). A last
// line of data that is a "D99" of its own closes whatever stands before it.
bool EndsInsideABlock(std::string_view upToData, std::string_view lastData) {
  const std::string_view text = rt::TrimmedView(lastData);
  if (text == "D99," || text == "D99") return false;
  std::vector<std::string> lines;
  while (!upToData.empty()) lines.emplace_back(rt::NextLine(upToData));
  bool cutByTheEnd = false;
  area::WalkParcelLines(lines, [&](const area::ParcelItem& item) {
    cutByTheEnd = item.kind == area::ParcelItemKind::kCut && item.first.line == lines.size();
  });
  return cutByTheEnd;
}

// Room for the points of a text of `bytes`: a point record of the program's
// own files takes some 78 bytes; room for twice as many spares the table's
// moves for the narrower records of other writers too.
size_t PointRoomFor(size_t bytes) {
  constexpr size_t kTypicalPointRecordBytes = 78;
  return bytes / (kTypicalPointRecordBytes / 2) + 1;
}

// ---- The reading ----

// Takes the lines in turn. Before "A99" or "I99" the records of the points are
// read, and a parcel block ("D00") is gathered with the lines behind it up to
// the next record of the points; behind them every line is copied.
class SimaReader {
 public:
  explicit SimaReader(size_t bytes) {
    read_.points.points.reserve(PointRoomFor(bytes));
    read_.points.lineNumbers.reserve(PointRoomFor(bytes));
  }

  // False once the reading has stopped: a refusal, or a DC2 that ends the data.
  bool Take(const SimaLine& line) {
    if (part_ != Part::kCopy) {
      // Before "A99" or "I99" a DC2 field ends the data, wherever it stands.
      const std::span<const std::string_view> fields = FieldsBeforeEndOfData(line.fields);
      if (fields.size() < line.fields.size() && !IsEndOfPointsWithADc2Field(line)) {
        EndOfData(line, fields);
        return false;
      }
    }
    switch (part_) {
      case Part::kPoints:
        TakePointsLine(line, line.fields, false);
        break;
      case Part::kBlocks:
        if (IsPointSectionRecord(line.fields.front())) {
          EndBlocks();
          if (!stopped_) Take(line);
        } else {
          blocks_.push_back(line);
        }
        break;
      case Part::kCopy:
        PutParcelLine(line);
        break;
    }
    return !stopped_;
  }

  // The text has ended (and the reading had not stopped).
  SimaRead AtTheEnd() && {
    EndTheBlocks();
    if (stopped_) return std::move(read_);
    DropCopyOfNoData();
    if (RefuseCutLast()) return std::move(read_);
    // Whole records ran to the end without the end of their head: read, and
    // the missing end said.
    if (part_ != Part::kCopy) {
      const std::pair<bool, std::string_view> heads[] = {{openedA_, "A99"}, {openedH_, "H99"}, {openedI_, "I99"}};
      for (const auto& [opened, end] : heads) {
        if (opened) read_.missingEnds.emplace_back(end);
      }
    }
    CloseLastBlockLeftOpen();
    return std::move(read_);
  }

  // The reading has stopped; `behind` holds the lines after the one it stopped
  // at. A point record refused for a value it lacks, with lines of data
  // behind it, was cut in the middle of a whole file: its record is said cut,
  // not the file.
  SimaRead Stopped(SimaLines& behind) && {
    if (shortRecord_.number != 0 && DataFollows(behind)) {
      RefuseNaming(shortRecord_.number, shortRecord_.text, kRecordCut);
    }
    return std::move(read_);
  }

 private:
  enum class Part { kPoints, kBlocks, kCopy };

  // Whether the line is an end of the points ("A99", "I99") with a DC2 in a
  // field behind its code: the record's field, no end of the data, and the
  // parcel lines follow as behind any end of the points.
  static bool IsEndOfPointsWithADc2Field(const SimaLine& line) {
    const std::string_view code = line.fields.front();
    return (code == "A99" || code == "I99") && FieldsBeforeEndOfData(line.fields).size() < line.fields.size();
  }

  // The line of an end of the points with a DC2 field as it would stand
  // without the DC2: that field empty where the DC2 stood (a quoted one
  // quoted), so that its shape is that of the same file without it.
  static SimaLine WithoutItsDc2(const SimaLine& line) {
    SimaLine without = line;
    for (std::string_view& field : without.fields) {
      if (field.size() == 1 && field[0] == kEndOfData) field = field.substr(0, 0);
    }
    return without;
  }

  // Behind an end of the points with a DC2 field, lines of no data alone
  // (blanks, end-of-file marks, a DC2 of its own) are no parcel lines: the
  // writer that put the DC2 there ended its data with it.
  void DropCopyOfNoData() {
    if (copyBehindADc2_ && parcelDataEnd_ <= *copyBehindADc2_) read_.parcelText.resize(*copyBehindADc2_);
  }

  // A line of data noted for the judgement of the last record (a line of no
  // data changes nothing there); its shape, when it is a record.
  RecordShape Note(const SimaLine& line, LineKind kind) {
    const RecordShape shape = kind == LineKind::kRecord ? ShapeOf(line) : RecordShape{};
    if (kind != LineKind::kNoData) judge_.Note(line, kind, shape);
    return shape;
  }

  // A parcel line, as it stands.
  void PutParcelLine(const SimaLine& line) {
    read_.parcelText += line.text;
    read_.parcelText += rt::kLineEnd;
    const LineKind kind = KindOf(line);
    if (kind == LineKind::kNoData) return;
    Note(line, kind);
    lastParcelDataLine_ = line.number;
    parcelDataEnd_ = read_.parcelText.size();
  }

  // A DC2 field, before "A99" or "I99", ends the data: a DC2 first ends it
  // before its line, whose last record is judged; the fields before one
  // behind them make a record that the DC2 cut on purpose, taken when it holds
  // what its code needs (kSimaRecordNeeds) and otherwise not. A parcel block
  // that the DC2 leaves open is closed as one the file's end leaves open.
  void EndOfData(const SimaLine& line, std::span<const std::string_view> fields) {
    // A head opens a block wherever it stands; among the blocks every line but
    // a record of the points is the block's.
    const bool ofABlock = !fields.empty() && (OpensABlock(fields.front(), line.text) ||
                                              (part_ == Part::kBlocks && !IsPointSectionRecord(fields.front())));
    if (ofABlock) GatherBeforeEndOfData(line, fields);
    EndTheBlocks();
    if (!ofABlock && !fields.empty() && !stopped_) TakePointsLine(line, fields, true);
    if (stopped_ || (fields.empty() && RefuseCutLast())) return;
    CloseLastBlockLeftOpen();
    read_.endOfDataLine = line.number;
    stopped_ = true;
  }

  // The part of a block's line before its DC2 field, when it is text or a
  // record that holds the values its code needs.
  void GatherBeforeEndOfData(const SimaLine& line, std::span<const std::string_view> fields) {
    const char* dc2 = line.fields[fields.size()].data();
    if (IsQuoted(line.text, line.fields[fields.size()])) --dc2;
    SimaLine before;
    before.number = line.number;
    before.text = rt::HalfWidthBlanksDropped(line.text.substr(0, static_cast<size_t>(dc2 - line.text.data())));
    rt::CommaFieldViewsOfLine(before.text, before.fields);
    const LineKind kind = KindOf(before);
    if (kind == LineKind::kText || (kind == LineKind::kRecord && fields.size() >= SimaFieldsNeeded(fields.front()))) {
      part_ = Part::kBlocks;
      blocks_.push_back(std::move(before));
    }
  }

  // A last block that the end of the data left open is closed behind its last
  // line of data (lines of no data stay behind it, between the blocks).
  void CloseLastBlockLeftOpen() {
    if (judge_.lastLine() != 0 && judge_.lastLine() == lastParcelDataLine_ && LastParcelLineInsideABlock()) {
      read_.parcelText.insert(parcelDataEnd_, std::string(area::kParcelEndRecord) + std::string(rt::kLineEnd));
      read_.missingEnds.emplace_back("D99");
    }
  }

  // A line before the parcel copy, or the fields before a DC2 field that ends
  // the data (`endOfData`).
  void TakePointsLine(const SimaLine& line, std::span<const std::string_view> fields, bool endOfData) {
    const std::string_view code = fields.front();
    if (OpensABlock(code, line.text)) {
      // Parcels outside the copy that follows "A99" or "I99" are taken all the
      // same (a file from elsewhere may hold no "A99").
      part_ = Part::kBlocks;
      blocks_.push_back(line);
      return;
    }
    const LineKind kind = KindOf(line);
    const RecordShape shape = IsEndOfPointsWithADc2Field(line) ? Note(WithoutItsDc2(line), kind) : Note(line, kind);
    // Text among the records, outside the lines gathered with the parcel
    // blocks (the parcels' own), may be the second half of a broken line; and
    // a quoted code left open there is the first half of one, cut in its code.
    if (kind == LineKind::kText && !retaking_ && IsSecondHalfOfABrokenLine(fields)) {
      return RefuseNaming(line.number, line.text, kLineBroken);
    }
    if (kind == LineKind::kCutCode && !retaking_ && IsQuoteOpen(line.text, fields.front())) {
      return RefuseShort(line, endOfData);
    }
    // A missing height is 0.
    const auto field = [&fields](size_t k) { return k < fields.size() ? fields[k] : std::string_view(); };
    // A point record on a line of its own lacks a value when it ends before
    // it, counted as its shape counts it, without the one empty field behind
    // its last comma, wherever it stands (an empty value has a comma behind
    // it): "A01,2,P2,110.000," lost its Y. Before a DC2 its fields count as
    // they stand, the DC2 in the closing field's place. Its last field opening
    // a quote that the line's end leaves open was cut inside, wherever it
    // stands: a quoted line broken in two.
    const size_t counted = endOfData ? fields.size() : shape.fields;
    const bool quoteLeftOpen = !endOfData && shape.quoteOpen;
    if (code == kSimaPointTag) {
      if (counted < SimaFieldsNeeded(kSimaPointTag) || quoteLeftOpen) return RefuseShort(line, endOfData);
      const auto point = [&field](SimaPointField f) { return field(1 + f); };
      TakePoint(line.number, point(kSimaName), point(kSimaX), point(kSimaY), point(kSimaZ));
    } else if (code == "H01" || code == "I02") {
      // Section points give Y before X; an I02 has no Z (its last field is empty).
      if (counted < SimaFieldsNeeded(code) || quoteLeftOpen) return RefuseShort(line, endOfData);
      TakePoint(line.number, fields[1], fields[3], fields[2], field(4));
    } else if (!endOfData) {
      TakeHeadOrEnd(line);
    }
  }

  void TakeHeadOrEnd(const SimaLine& line) {
    const std::string_view code = line.fields.front();
    if (code == "A00") openedA_ = true;
    if (code == "H00") openedH_ = true;
    if (code == "H99") openedH_ = false;
    if (code == "I00") openedI_ = true;
    if (code == "A99" || code == "I99") {
      part_ = Part::kCopy;
      if (IsEndOfPointsWithADc2Field(line)) copyBehindADc2_ = read_.parcelText.size();
    }
  }

  // A point record without the fields its point needs, or cut inside a quoted
  // field or its quoted code: cut short, unless a DC2 cut it on purpose (it is
  // then not taken). Whether the file was cut there or the record alone is
  // told when the reading has stopped.
  void RefuseShort(const SimaLine& line, bool endOfData) {
    if (endOfData) return;
    RefuseNaming(line.number, line.text, kFileCut);
    shortRecord_ = {line.number, line.text};
  }

  // The coordinates are read as the point-list file's are: a field that is no
  // number, or one that no save could write, refuses the file at this line; so
  // does a name that the job's point-list file could not give back.
  void TakePoint(int lineNumber, std::string_view name, std::string_view x, std::string_view y, std::string_view z) {
    if (std::string fault = PointNameFault(name); !fault.empty()) {
      Refuse(lineNumber, kErrIllegalArgument, "点名(" + RtTrim(name) + "): " + fault);
      return;
    }
    try {
      const double px = JobFileCoordinate(x);
      const double py = JobFileCoordinate(y);
      const double pz = JobFileCoordinate(z);
      read_.points.points.emplace_back(std::string(name), px, py, pz);  // made in its place
    } catch (const RtError& error) {
      Refuse(lineNumber, error.number(), "");
      return;
    }
    read_.points.lineNumbers.push_back(lineNumber);
  }

  // The parcel blocks gathered end at a record of the points (or the text's
  // end): their lines go to the parcel lines as the parcel work file's reader
  // takes them, up to the last block's "D99"; a block that none closes (or a
  // line that the reader takes for no head) keeps every line gathered. The
  // lines behind that "D99" are read again as lines of the points.
  void EndBlocks() {
    const std::vector<SimaLine> gathered = std::exchange(blocks_, {});
    part_ = Part::kPoints;
    std::vector<std::string> lines;
    lines.reserve(gathered.size());
    for (const SimaLine& line : gathered) lines.emplace_back(line.text);
    const std::vector<area::StoredParcel> parcels = area::ParseParcelLines(lines);
    size_t end = lines.size();
    if (!parcels.empty() && parcels.back().closed) end = parcels.back().last.line + 1;
    for (size_t k = 0; k < end; ++k) PutParcelLine(gathered[k]);
    const bool wasRetaking = std::exchange(retaking_, true);
    for (size_t k = end; k < gathered.size() && Take(gathered[k]); ++k) {
    }
    retaking_ = wasRetaking;
  }

  // The parcel blocks gathered end, and with them those that the lines behind
  // their last "D99" gather again.
  void EndTheBlocks() {
    while (part_ == Part::kBlocks && !stopped_) EndBlocks();
  }

  // Refuses the file at the last line of data when it is a record cut short.
  bool RefuseCutLast() {
    if (!judge_.LastCut() || LastIsRecordOutsideTheBlocks()) return false;
    RefuseNaming(judge_.lastLine(), judge_.lastText(), kFileCut);
    return true;
  }

  // Whether the last line of data is a record among the parcel lines that no
  // block holds (behind a block's "D99"), a head aside (a line that opens a
  // block, as the parcel lines' walk takes it, or one cut inside the quote of
  // its code: LastIsAHead): to the parcels it is text, copied as it stands, so
  // its shape tells nothing of a cut, and a write, which closes it as it finds
  // it, would otherwise leave a file that reads back cut. A cut code there is
  // still cut, and so is a head.
  bool LastIsRecordOutsideTheBlocks() const {
    return judge_.lastKind() == LineKind::kRecord && !judge_.LastIsAHead() &&
           judge_.lastLine() == lastParcelDataLine_ && !LastParcelLineInsideABlock();
  }

  // Whether the parcel text ends, at the file's last line of data (one of
  // its lines), inside a block that no "D99" closed.
  bool LastParcelLineInsideABlock() const {
    return EndsInsideABlock(std::string_view(read_.parcelText).substr(0, parcelDataEnd_), judge_.lastText());
  }

  // What a refused line's words say: the file cut at its last record, a
  // record cut with lines of data behind it, a record's line broken in two.
  static constexpr std::string_view kFileCut = "ファイルが途中で切れています";
  static constexpr std::string_view kRecordCut = "レコードが途中で切れています";
  static constexpr std::string_view kLineBroken = "レコードが途中で改行されています";
  // How much of a refused line its refusal shows.
  static constexpr int kShownRecordBytes = 40;

  // Refuses the file at a line that a cut or a break left short, naming it.
  void RefuseNaming(int lineNumber, std::string_view text, std::string_view words) {
    Refuse(lineNumber, kErrReadPastEnd,
           std::string(words) + "(" + rt::CutBytes(rt::TrimmedView(text), kShownRecordBytes) + ")");
  }

  void Refuse(int lineNumber, int error, std::string reason) {
    read_.badLine = lineNumber;
    read_.badError = error;
    read_.badReason = std::move(reason);
    stopped_ = true;
  }

  SimaRead read_;
  Part part_ = Part::kPoints;
  bool stopped_ = false;
  bool openedA_ = false, openedH_ = false, openedI_ = false;  // by "A00", "H00", "I00"
  std::vector<SimaLine> blocks_;  // the parcel blocks' lines gathered outside the copy
  bool retaking_ = false;         // while the lines gathered behind a block's "D99" are read again
  // The point record refused for a value it lacks, in the stream of lines.
  struct {
    int number = 0;
    std::string_view text;
  } shortRecord_;
  int lastParcelDataLine_ = 0;    // the number of the last line of data put in the parcel text
  size_t parcelDataEnd_ = 0;      // where that line ends in the parcel text, its line end with it
  // Where the parcel text stood at an end of the points with a DC2 field; a
  // line of data copied behind it ends past that.
  std::optional<size_t> copyBehindADc2_;
  LastRecordJudge judge_;
};

}  // namespace

bool IsJudgedForACut(std::string_view line) {
  SimaLine judged;
  judged.text = line;
  rt::CommaFieldViewsOfLine(line, judged.fields);
  const LineKind kind = KindOf(judged);
  return kind == LineKind::kRecord || kind == LineKind::kCutCode;
}

bool HoldsNoSimaData(std::string_view line) {
  const std::string_view text = rt::TrimmedView(line);
  return text.empty() || (text.size() == 1 && (text[0] == kEndMark || text[0] == kEndOfData));
}

bool IsSimaPadding(std::string_view line) {
  // The first byte of data ends the look.
  bool nul = false;
  for (const char c : line) {
    if (c == '\0') {
      nul = true;
    } else if (c != ' ' && c != kEndMark) {
      return false;
    }
  }
  return nul;
}

SimaRead ParseSimaText(std::string_view bytes) {
  SimaReader reader(bytes.size());
  SimaLines lines(bytes);
  SimaLine line;
  while (lines.Next(line)) {
    if (!reader.Take(line)) return std::move(reader).Stopped(lines);
  }
  return std::move(reader).AtTheEnd();
}

SimaRead ParseSimaLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += rt::kLineEnd;
  }
  return ParseSimaText(bytes);
}

}  // namespace files
