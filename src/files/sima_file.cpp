// The SIMA file: its menu, the writer of points and parcels, and the reader
// that takes a SIMA job (or a section file) back as points and parcels.
#include "files/sima_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app.h"
#include "core/constants.h"
#include "core/point_names.h"
#include "core/routines.h"
#include "core/work_files.h"
#include "files/coordinate_file_menu.h"
#include "files/coordinate_management.h"
#include "files/file_dialogs.h"
#include "files/line_file.h"
#include "files/parcel_records.h"
#include "files/result.h"
#include "files/sima_point_record.h"
#include "files/unsaved.h"
#include "files/unsaved_question.h"
#include "points/selection.h"
#include "runtime/blank_runs.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/folders.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"

namespace files {
namespace {

constexpr int kKeptParcelBytes = 50;
// An "A01" record with a short name and its line end: what the text of the
// points' records is made room for at once.
constexpr size_t kTypicalPointRecordBytes = 78;
constexpr char kEndOfData = '\x12';  // DC2

// ---- A record as the file's own convention judges it ----

// How much of the file's last record its refusal shows.
constexpr int kShownRecordBytes = 40;

// Whether a record's first field is a whole code: a capital letter and two
// digits ("A01", "D99").
bool IsWholeCode(std::string_view first) {
  return first.size() == 3 && first[0] >= 'A' && first[0] <= 'Z' && first[1] >= '0' && first[1] <= '9' &&
         first[2] >= '0' && first[2] <= '9';
}

// A section file's title line ("Z00,/  縦断面  /"), which every writer leaves
// without a closing comma, so that it tells nothing of the file's convention.
constexpr std::string_view kTitleCode = "Z00";

// A line that holds nothing a writer put there as data: blanks, the
// end-of-file mark (code 26) that older editors put behind the last line, or a
// DC2 of its own.
bool HoldsNoRecord(std::string_view line) {
  const std::string_view text = rt::TrimmedView(line);
  return text.empty() || text == "\x1a" || (text.size() == 1 && text[0] == kEndOfData);
}

// Whether a line, whose first field is `first`, is a record that the file's
// convention closes or leaves open: any line that holds data but a title.
bool IsRecordLine(std::string_view line, std::string_view first) {
  return first != kTitleCode && !HoldsNoRecord(line);
}

// Whether a line ended where a writer that closes its records ends it: in the
// comma that closes the record.
bool EndsInClosingComma(std::string_view line) { return rt::TrimmedView(line).ends_with(','); }

// The fields of a record's layout, its code among them: every record of the
// points and the parcels; 1 for those that carry no field of their own and
// for codes of other writers' records.
size_t LayoutFields(std::string_view code) {
  static constexpr std::pair<std::string_view, size_t> kLayouts[] = {
      {"G00", 3}, {kSimaPointTag, 1 + kSimaPointFields}, {"H01", 6}, {"I01", 5}, {"I02", 4},
      {"D00", 4}, {"B01", 3}, {"E01", 7}};
  for (const auto& [layoutCode, count] : kLayouts) {
    if (code == layoutCode) return count;
  }
  return 1;
}

// Whether `last`, the last record of a file's data, was cut inside, judged by
// the file's own convention, which the record before it (`before`; empty when
// there is none) shows: where that one ends in its closing comma, a last record
// without one is cut; where it does not (some writers close no record), or
// where there is none, the last record is whole when it has its whole code and
// every field its layout has (a line of text has no code). A record closed by
// its comma is whole either way. So in a file of records without closing
// commas a record cut inside its last field (a name or a Z cut short) cannot be
// told from a whole one.
bool LastRecordCut(std::string_view last, std::string_view before, std::vector<std::string_view>& fields) {
  if (EndsInClosingComma(last)) return false;
  if (!before.empty() && EndsInClosingComma(before)) return true;
  rt::CommaFieldViewsOfLine(last, fields);
  const std::string_view code = fields.front();
  return !IsWholeCode(code) || fields.size() < LayoutFields(code);
}

// Refuses the file at `lineNumber`, a record cut inside, naming the record.
void RefuseCutRecord(SimaRead& read, int lineNumber, std::string_view line) {
  read.badLine = lineNumber;
  read.badError = kErrReadPastEnd;
  read.badReason = "ファイルが途中で切れています(" + rt::CutBytes(rt::TrimmedView(line), kShownRecordBytes) + ")";
}

// The first point, in number order, whose name without blanks at either end is
// `trimmedName`, or else its normalised form; 0 when none is (a vertex that a
// parcel file names "007" is the point that the job's reading named " 7").
int PointOfVertex(const points::Table& points, std::string_view trimmedName) {
  using Blanks = points::Table::Blanks;
  if (const int number = points.FindByName(trimmedName, 0, Blanks::kTrimmed)) return number;
  return points.FindByName(NormalizedPointName(std::string(trimmedName)), 0, Blanks::kTrimmed);
}

// The rewriting of "K.D" into the parcel section, item by item as the walk of
// the file hands them out.
class ParcelRewriter {
 public:
  explicit ParcelRewriter(const points::Table& points) : points_(points) {}

  SimaParcelSection Rewrite(const std::vector<std::string>& lines) {
    out_.lines.reserve(lines.size());
    area::WalkParcelLines(lines, [this](const area::ParcelItem& item) {
      if (out_.badLine == 0) Take(item);
    });
    CloseLastRecord();
    return std::move(out_);
  }

 private:
  enum class Last { Start, Empty, ParcelEnd, Text };

  void Take(const area::ParcelItem& item) {
    switch (item.kind) {
      case area::ParcelItemKind::kText:
        TextLine(item.text);
        break;
      case area::ParcelItemKind::kBadHead:
        out_.badLine = static_cast<int>(item.first.line + 1);
        break;
      case area::ParcelItemKind::kHead:
        OpenParcel(item.fields);
        break;
      case area::ParcelItemKind::kRecord:
        Record(item.fields);
        break;
      case area::ParcelItemKind::kEnd:
        out_.lines.push_back(OtherRecord(item.fields));
        last_ = Last::ParcelEnd;
        break;
      case area::ParcelItemKind::kCut:
        out_.lines.emplace_back(area::kParcelEndRecord);
        last_ = Last::ParcelEnd;
        break;
    }
  }

  // The section's last record closed by its comma: a line between the blocks
  // is written as it stands, and one of a writer that closes no record, last
  // in the file written, would read back as cut inside.
  void CloseLastRecord() {
    for (auto line = out_.lines.rbegin(); line != out_.lines.rend(); ++line) {
      rt::CommaFieldViewsOfLine(*line, views_);
      if (!IsRecordLine(*line, views_.front())) continue;
      if (!EndsInClosingComma(*line)) *line += ',';
      return;
    }
  }

  void TextLine(std::string_view line) {
    if (line.empty()) {
      // Only an empty line between two lines of text is kept.
      if (last_ == Last::Text) out_.lines.emplace_back();
      last_ = Last::Empty;
      return;
    }
    // As a read of the file written will take it: a line of text after a
    // parcel's "D99" on its line may be a boundary or triangle record.
    out_.lines.emplace_back();
    AppendParcelLineWithNormalizedNames(out_.lines.back(), line, views_);
    last_ = Last::Text;
  }

  void OpenParcel(std::span<const std::string_view> fields) {
    // The land number, the kind and what else the head holds, field by field
    // as every reader of "K.D" takes them (a quoted land number whole), cut to
    // the bytes kept with the quotes the cut text needs: a closing quote cut
    // off would take the rest of the line into the field on the way back.
    parcelText_ = "," + area::FieldsRecordWithin(fields, 2, kKeptParcelBytes - 1);
    out_.lines.push_back("D00," + RtNumText(serial_) + parcelText_);
    serial_ += 1;
    vertexCount_ = 0;
    first_.clear();
    previous_.clear();
    beforePrevious_.clear();
    last_ = Last::Text;
  }

  void Warn(std::string_view name) { out_.warnings.push_back({parcelText_, std::string(name)}); }

  // A record inside a parcel, by its code.
  void Record(std::span<const std::string_view> record) {
    const std::string_view code = record.empty() ? std::string_view() : record.front();
    if (code == "B01") {
      Boundary(record.size() > 2 ? record[2] : std::string_view());
    } else if (code == "E01") {
      Triangle(record);
    } else {
      out_.lines.push_back(OtherRecord(record));
    }
  }

  // Any other record as its fields, each followed by a comma; an empty one
  // (a line or a record of no field) gives an empty line.
  static std::string OtherRecord(std::span<const std::string_view> record) {
    std::string line;
    for (const std::string_view field : record) {
      area::AppendTextField(line, field);
      line += ',';
    }
    return line;
  }

  // A boundary vertex, by the name that a read of the file written will keep.
  // One that no point bears is written nowhere and remembered nowhere, so that
  // the vertices the file written holds are dropped or kept the same way when
  // it is read and written again.
  void Boundary(std::string_view field) {
    const std::string name = KeptVertexName(rt::TrimmedView(field));
    const int number = PointOfVertex(points_, name);
    if (number == 0) {
      Warn(name);
      return;
    }
    vertexCount_ += 1;
    if (name == previous_ || name == first_ || name == beforePrevious_) {
      Warn(name);
      return;
    }
    if (vertexCount_ == 1) first_ = name;
    beforePrevious_ = previous_;
    previous_ = name;
    out_.lines.push_back(area::BoundaryPointRecord(number, name));
  }

  void Triangle(std::span<const std::string_view> fields) {
    std::array<area::StoredVertex, 3> corners;
    for (size_t k = 0; k < 3; ++k) {
      const size_t at = 2 + 2 * k;
      const std::string_view name = at < fields.size() ? fields[at] : std::string_view();
      const int number = PointOfVertex(points_, rt::TrimmedView(name));
      if (number == 0) {
        Warn(rt::TrimmedView(name));
        return;
      }
      corners[k] = {double(number), KeptVertexName(name)};
    }
    out_.lines.push_back(area::TriangleRecord(corners));
  }

  const points::Table& points_;
  SimaParcelSection out_;
  Last last_ = Last::Start;
  double serial_ = 1;
  std::string parcelText_;
  int vertexCount_ = 0;
  std::string first_, previous_, beforePrevious_;
  std::vector<std::string_view> views_;  // of a line of text, used again
};

}  // namespace

std::string SimaJobRecord(std::string_view jobName) { return "G00,1," + std::string(jobName) + ","; }

std::string SimaPointRecord(int sequence, std::string_view name, double x, double y, double z) {
  return SimaPointRecordOf(kSimaFilePoint, sequence, name, x, y, z);
}

SimaParcelSection SimaParcelSectionOf(const std::vector<std::string>& parcelFileLines, const points::Table& points) {
  return ParcelRewriter(points).Rewrite(parcelFileLines);
}

std::string KeptVertexName(std::string_view name) {
  return RtTrim(NormalizedPointName(std::string(name)));
}

namespace {

// Whether the line's first comma field may be the code of a boundary or a
// triangle record (blanks and a quote before it): a line that cannot be one
// is kept without being split.
bool MayBeVertexRecord(std::string_view line) {
  std::string_view head = rt::HalfWidthBlanksSkipped(line);
  if (head.starts_with('"')) head.remove_prefix(1);
  return head.starts_with("B01") || head.starts_with("E01");
}

}  // namespace

void AppendParcelLineWithNormalizedNames(std::string& out, std::string_view line,
                                         std::vector<std::string_view>& views) {
  if (!MayBeVertexRecord(line)) {
    out += line;
    return;
  }
  rt::CommaFieldViewsOfLine(line, views);
  const bool boundary = views.front() == "B01";
  if (!boundary && views.front() != "E01") {
    out += line;
    return;
  }
  std::vector<std::string> fields;  // made only when a name changes
  const size_t lastName = boundary ? 2 : 6;
  for (size_t k = 2; k <= lastName && k < views.size(); k += 2) {
    std::string name = KeptVertexName(views[k]);
    if (fields.empty() && name == views[k]) continue;
    if (fields.empty()) fields.assign(views.begin(), views.end());
    fields[k] = std::move(name);
  }
  // A line whose names stay is kept byte for byte.
  if (fields.empty()) {
    out += line;
  } else {
    out += area::FieldsRecord(fields);
  }
}

std::string ParcelLineWithNormalizedNames(std::string_view line) {
  std::string normalized;
  std::vector<std::string_view> views;
  AppendParcelLineWithNormalizedNames(normalized, line, views);
  return normalized;
}

namespace {

// The records that give a point.
bool IsPointRecord(std::string_view code) { return code == kSimaPointTag || code == "H01" || code == "I02"; }

// The records of the points, which no parcel block holds.
bool IsPointSectionRecord(std::string_view code) {
  return IsPointRecord(code) || code == "A00" || code == "A99" || code == "I99";
}

// The lines of the parcel blocks that begin at the "D00" line `head`, `rest`
// being the text behind it, as the parcel work file's reader takes them: up to
// the last block's "D99", or, for a block that none closes (or a line that the
// reader takes for no head), up to the line before the next record of the
// points (or the text's end).
std::vector<std::string_view> ParcelBlockLines(std::string_view head, std::string_view rest) {
  std::vector<std::string_view> lines{head};
  std::vector<std::string_view> fields;
  while (!rest.empty()) {
    const std::string_view line = rt::NextLineFieldViews(rest, fields);
    if (IsPointSectionRecord(fields.front())) break;
    lines.push_back(line);
  }
  const std::vector<area::StoredParcel> parcels = area::ParseParcelLines({lines.begin(), lines.end()});
  if (!parcels.empty() && parcels.back().closed) lines.resize(parcels.back().last.line + 1);
  return lines;
}

// Room for the points of a text of `bytes`: a point record of the program's
// own files takes some 78 bytes; room for twice as many spares the table's
// moves for the narrower records of other writers too.
size_t PointRoomFor(size_t bytes) { return bytes / (kTypicalPointRecordBytes / 2) + 1; }

// The last two records of the data read so far, by their lines (views of the
// text read, or of the parcel lines kept), for the judgement of the last one
// (LastRecordCut).
class LastRecords {
 public:
  struct Line {
    std::string_view text;
    int number = 0;       // from 1; 0 for none
    bool parcel = false;  // one of the parcel lines kept
  };

  // A line read, `first` its first field.
  void Note(std::string_view text, int number, std::string_view first, bool parcel) {
    if (!IsRecordLine(text, first)) return;
    before_ = last_;
    last_ = {text, number, parcel};
  }

  // The parcel lines `lines` from `from` on, numbered from `number`, as if each
  // was noted: only their last two records count, so only they are split.
  template <class Lines>
  void NoteParcelLines(const Lines& lines, size_t from, int number, std::vector<std::string_view>& fields) {
    std::array<Line, 2> found;
    size_t count = 0;
    for (size_t k = lines.size(); k > from && count < found.size();) {
      --k;
      rt::CommaFieldViewsOfLine(lines[k], fields);
      if (IsRecordLine(lines[k], fields.front())) found[count++] = {lines[k], number + static_cast<int>(k - from), true};
    }
    while (count > 0) {
      before_ = last_;
      last_ = found[--count];
    }
  }

  const Line& last() const { return last_; }

  // Refuses `read` at the last record when it was cut inside; false when that
  // record is whole (or there is none).
  bool RefuseCutLast(SimaRead& read, std::vector<std::string_view>& fields) const {
    if (last_.number == 0 || !LastRecordCut(last_.text, before_.text, fields)) return false;
    RefuseCutRecord(read, last_.number, last_.text);
    return true;
  }

 private:
  Line last_;
  Line before_;
};

// Whether the parcel lines end inside a block that no "D99" closed, as every
// reader of the parcel work file walks them (WalkParcelLines). A last record
// that is a "D99" of its own closes whatever stands before it.
bool EndsInsideABlock(const std::vector<std::string>& lines, std::string_view lastRecord) {
  const std::string_view text = rt::TrimmedView(lastRecord);
  if (text == "D99," || text == "D99") return false;
  bool cutByTheEnd = false;
  area::WalkParcelLines(lines, [&](const area::ParcelItem& item) {
    cutByTheEnd = item.kind == area::ParcelItemKind::kCut && item.first.line == lines.size();
  });
  return cutByTheEnd;
}

// Closes the block that the parcel lines end inside with its "D99" behind its
// last line that holds more than blanks, the end-of-file mark or DC2 (those
// stay behind it, between the blocks), so that it stays a parcel of its own
// whatever the parcel work file takes behind it.
void CloseLastBlock(std::vector<std::string>& lines) {
  size_t end = lines.size();
  while (end > 0 && HoldsNoRecord(lines[end - 1])) --end;
  lines.insert(lines.begin() + static_cast<long>(end), std::string(area::kParcelEndRecord));
}

}  // namespace

SimaRead ParseSimaText(std::string_view bytes) {
  SimaRead read;
  read.points.points.reserve(PointRoomFor(bytes.size()));
  read.points.lineNumbers.reserve(PointRoomFor(bytes.size()));
  bool opened = false;  // by "A00"
  bool ended = false;   // by "A99" or "I99": the parcels follow
  LastRecords records;
  int lineNumber = 0;
  std::string_view rest = bytes;
  std::vector<std::string_view> fields;  // of the line in hand
  while (!rest.empty()) {
    const std::string_view line = rt::NextLineFieldViews(rest, fields);
    ++lineNumber;
    // A DC2 field ends the data; a record cut by it is not taken.
    bool endOfData = false;
    for (size_t k = 0; k < fields.size(); ++k) {
      if (fields[k].size() == 1 && fields[k][0] == kEndOfData) {
        fields.resize(k);
        endOfData = true;
        break;
      }
    }
    const std::string_view code = fields.empty() ? std::string_view() : fields.front();
    // A DC2 first ends the data before its line.
    if (!fields.empty()) records.Note(line, lineNumber, code, code == "D00" && !endOfData);
    auto field = [&fields](size_t k) { return k < fields.size() ? fields[k] : std::string_view(); };
    // The coordinates are read as the point-list file's are: a field that is no
    // number, or one that no save could write, refuses the file at this line.
    auto take = [&](std::string_view name, std::string_view x, std::string_view y, std::string_view z) {
      // So is a name that the job's point-list file could not give back.
      if (std::string fault = PointNameFault(name); !fault.empty()) {
        read.badLine = lineNumber;
        read.badError = kErrIllegalArgument;
        read.badReason = "点名(" + RtTrim(name) + "): " + fault;
        return false;
      }
      try {
        const double px = JobFileCoordinate(x);
        const double py = JobFileCoordinate(y);
        const double pz = JobFileCoordinate(z);
        read.points.points.emplace_back(std::string(name), px, py, pz);  // made in its place
      } catch (const RtError& error) {
        read.badLine = lineNumber;
        read.badError = error.number();
        return false;
      }
      read.points.lineNumbers.push_back(lineNumber);
      return true;
    };
    if (code == kSimaPointTag) {
      if (fields.size() < 1 + kSimaPointFields) {
        if (!endOfData) RefuseCutRecord(read, lineNumber, line);
        return read;
      }
      const auto point = [&fields](SimaPointField f) { return fields[1 + f]; };
      if (!take(point(kSimaName), point(kSimaX), point(kSimaY), point(kSimaZ))) return read;
    } else if (code == "H01" || code == "I02") {
      // Section points give Y before X; an I02 has no Z (its last field is empty).
      const size_t needed = code == "H01" ? 5 : 4;
      if (fields.size() < needed) {
        if (!endOfData) RefuseCutRecord(read, lineNumber, line);
        return read;
      }
      if (!take(fields[1], fields[3], fields[2], field(4))) return read;
    } else if (code == "D00" && !endOfData) {
      // Parcels outside the copy that follows "A99" or "I99" are taken all the
      // same (a file from elsewhere may hold no "A99"), and end the points.
      const std::vector<std::string_view> blocks = ParcelBlockLines(line, rest);
      read.parcelLines.insert(read.parcelLines.end(), blocks.begin(), blocks.end());
      for (size_t k = 1; k < blocks.size(); ++k) rt::NextLine(rest);
      records.NoteParcelLines(blocks, 1, lineNumber + 1, fields);
      lineNumber += static_cast<int>(blocks.size() - 1);
      continue;
    } else if (code == "A00") {
      opened = true;
    } else if ((code == "A99" || code == "I99") && !endOfData) {
      ended = true;
      break;
    }
    if (endOfData) {
      // A DC2 of its own ends the data behind its last record, which is judged
      // as a file's last; one behind a record's fields cut that record on
      // purpose, and it is not taken.
      if (fields.empty()) records.RefuseCutLast(read, fields);
      return read;
    }
  }
  if (ended) {
    const size_t from = read.parcelLines.size();
    while (!rest.empty()) read.parcelLines.emplace_back(rt::NextLine(rest));
    records.NoteParcelLines(read.parcelLines, from, lineNumber + 1, fields);
  }
  // The file's last record, of its points or of its parcels, judged by the
  // file's own convention: one cut inside refuses the file at its line.
  if (records.RefuseCutLast(read, fields)) return read;
  // The file ends after whole records (a file from elsewhere may hold no
  // "A99", nor a last "D99"): what it holds is read, and the missing end said.
  read.endRecordMissing = opened && !ended;
  if (records.last().parcel && EndsInsideABlock(read.parcelLines, records.last().text)) {
    CloseLastBlock(read.parcelLines);
    read.parcelEndMissing = true;
  }
  return read;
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

// ---- The menu, the writer and the reader ----

namespace {

using core::kJobFile;
using core::kParcelFile;
constexpr int kGuideSimaMenu = 114;

std::string DataFile(const App& app, std::string_view name) {
  return core::WorkFilePath(app, name);
}

// Every file closed, the print buffer open again for the next command's report.
void CloseAllAndReopenPrintBuffer(const App& app) {
  RtCloseAll();
  RtOpen(core::kPrintBuffer, PrintBufferPath(app), RtFileMode::Append);
}

void ReportDroppedVertices(const std::vector<files::SimaVertexWarning>& warnings) {
  for (const files::SimaVertexWarning& w : warnings) {
    RtColor(7);
    RtPrintStr(w.parcelText + " " + w.name, true);
    RtColor(5);
    RtPrintStr(" 不具合あり修正します", true);
  }
}

// Says which line of "K.D" stopped the write; the files stay as they were.
void RefuseParcelFile(App& app, int lineNumber) {
  RtPrintStr("", true);
  RtColor(10);
  RtPrintStr(" " + std::string(core::kParcelWorkFileName) + " の" + RtNumText(lineNumber) +
                 "行目: 画地の行(D00)が読めません",
             true);
  RtPrintStr(" 保存を中止しました。ファイルは元のままです。", true);
  RtColor(7);
  RtPrintStr(" メニューに戻ります", false);
  InputPointName(app);  // waits for Enter
}

// Names the point whose coordinate does not fit the record; nothing is written.
void RefusePoint(App& app, double number) {
  const points::Store& p = app.points;
  RtPrintStr("", true);
  RtColor(10);
  RtPrintStr(" 点 " + RtTrim(p.PointName(number)) + " の座標がSIMAの桁に入りません", true);
  RtPrintStr(" 保存を中止しました。ファイルは元のままです。", true);
  RtColor(7);
  RtPrintStr(" メニューに戻ります", false);
  InputPointName(app);
}

// Every point 1 to PointCount, or the block chosen for choice 2 (nothing chosen
// goes to the result menu). The old SIMA file stays until the new one is whole.
void ChoosePoints(App& app) {
  if (app.job.SubmenuChoice != 2) {
    SelectAllPoints(app);
    return;
  }
  SelectPoints(app);
  if (app.points.SelectionLast == -1) JumpTo(ShowResultMenu);
}

bool IsCoordinatesOnly(double choice) { return std::floor(choice * 10 + 0.5) == 11; }

// After the SIMA save of `choice` landed: the whole job went into the file (a
// block is not the job), with the parcels unless the choice left them out, and
// the land survey table beside it whatever the choice.
void MarkSimaJobSaved(App& app, double choice, bool withParcels) {
  if (choice != 2) files::MarkJobSaved(app, files::JobFilePath(app));
  if (withParcels) files::MarkParcelsSaved(app);
  files::MarkSurveyTableSaved(app);
}

}  // namespace

Jump SimaFileMenu(App& app) {
  files::JobFiles& job = app.job;
  job.FileExtension = ".SIM";
  job.FirstPointToSave = 1;
  job.FirstVertexToSave = 1;
  RtPrintStr(" 1:座標+画地ｶｷｺﾐ  1.1:座標ｶｷｺﾐ  2:1ﾌﾞｶｷｺﾐ  3:ﾖﾐｺﾐ  4:ﾂｲｶﾖﾐｺﾐ", true);
  RtPrintStr(" 5:ｴﾃﾞｨﾀ ", false);
  app.input.GuideNumber = kGuideSimaMenu;
  InputMenuChoice(app);
  job.FileMenuChoice = app.input.AnswerValue;
  job.SubmenuChoice = app.input.AnswerValue;
  if (app.input.Answer.empty()) return {CoordinateManagementMenu};
  switch (RtWhole(job.FileMenuChoice)) {
    case 1:
    case 2:
      return {WriteSimaFile};
    case 3:
    case 4:
      return {ChooseAndReadSimaFile};
    case 5:
      return {EditFileWithEditor};
    default:
      return {CoordinateManagementMenu};
  }
}

bool files::WriteSimaJob(App& app) {
  const double choice = app.job.SubmenuChoice;
  const bool withParcels = !IsCoordinatesOnly(choice) && choice != 2;
  const points::Store& p = app.points;

  // The parcels are rewritten before anything is written: a "K.D" that cannot
  // be read leaves every file as it was.
  files::SimaParcelSection parcels;
  if (withParcels) {
    parcels = files::SimaParcelSectionOf(area::ReadParcelFileLines(app), p);
    if (parcels.badLine != 0) {
      files::DropRefusedSave(app);
      RefuseParcelFile(app, parcels.badLine);
      return false;
    }
  }

  // The file being written, and the file the user saved, for the report of a refused save.
  std::string writing = files::JobFilePath(app, ".SEN");
  const std::string saved = files::JobFilePath(app);
  try {
    // The SIMA file and its connection-line file replace the old ones together.
    RtFileGroup together;
    SaveConnectionLineFile(app);
    writing = files::JobFilePath(app);
    ChoosePoints(app);
    // A name the job could not be read back with stops the save as a coordinate too wide does.
    files::CheckPointNamesToWrite(app);
    const int last = RtWhole(p.SelectionLast);
    // The lines of the points, each record built in place behind the last.
    std::string records = files::SimaJobRecord(app.settings.ZA);
    records.reserve(static_cast<size_t>(last + 1) * kTypicalPointRecordBytes);
    records += rt::kLineEnd;
    records += "A00,";
    records += rt::kLineEnd;
    const files::SimaPointWriter writer(files::kSimaFilePoint);
    for (int k = 0; k <= last; ++k) {
      const double n = p.SelectionList(k);
      if (!writer.AppendTo(records, k + 1, p.PointName(n), p.PointX(n), p.PointY(n), p.PointZ(n))) {
        files::DropRefusedSave(app);
        RefusePoint(app, n);  // the group drops the .SEN
        return false;
      }
      records += rt::kLineEnd;
    }
    records += "A99,";
    records += rt::kLineEnd;
    // The parcel section behind the points, in the one write.
    for (const std::string& line : parcels.lines) {
      records += line;
      records += rt::kLineEnd;
    }
    // Written beside the old file, which it replaces at the commit.
    RtOpen(kJobFile, files::JobFilePath(app), RtFileMode::Output);
    RtPrintToFile(kJobFile, records, false);
    RtCommit(kJobFile);
    // The land survey table beside it, with them (a missing table is passed over).
    writing = files::JobFilePath(app, ".csv");
    RtFileCopy(DataFile(app, core::kSurveyCsvName), writing);
    // A signal during the renames comes when the files have landed and are
    // marked so: it drops only what they do not hold.
    together.Commit([&] { MarkSimaJobSaved(app, choice, withParcels); });
  } catch (const RtError& error) {
    // Nothing was saved: the job keeps its name and no new file stays behind.
    files::DropRefusedSave(app);
    if (!files::IsRefusedSave(error.number())) throw;
    CloseAllAndReopenPrintBuffer(app);
    files::ReportRefusedSave(app, error.number(), writing, saved);
    return false;
  }
  ReportDroppedVertices(parcels.warnings);
  RtCloseAll();
  files::ForgetUnreadFile(app, files::JobFilePath(app));
  CloseAllAndReopenPrintBuffer(app);
  return true;
}

namespace {

// The whole SIMA file in hand, read and checked before anything of the job
// changes; a file that cannot be taken is told (JobReadRefused).
files::SimaRead ReadWholeSimaFile(App& app, bool appending, double firstNumber) {
  files::OpenJobFileToRead(app);
  const std::string bytes = rt::RestOfFile(kJobFile);
  RtClose(kJobFile);
  const std::string path = files::JobFilePath(app);
  files::SimaRead read = rt::ParseOfFile(path, [&] { return files::ParseSimaText(bytes); });
  try {
    if (read.badLine != 0) files::RaiseBadJobFileLine(app, read.badLine, read.badError, read.badReason);
    // Read as the job (from the menu in place of it, or at start), a file
    // without points would leave none, under the name of a file that holds no job.
    if (!appending && read.points.points.empty()) {
      files::RefuseJobFile(app, " には点のレコード(A01,H01,I02)がありません。");
    }
    files::CheckPointListFits(app, read.points, firstNumber, 0, false);
  } catch (const files::JobReadRefused&) {
    files::RememberUnreadFile(app, path);
    throw;
  }
  files::ForgetUnreadFile(app, path);
  return read;
}

// The parcels read, written to the parcel work file "K.D" opened in `mode`.
// The points' names are normalised after the read: the parcels name them so too.
void WriteParcels(App& app, const files::SimaRead& read, area::ParcelFileWrite how) {
  std::string text;
  size_t bytes = 0;
  for (const std::string& line : read.parcelLines) bytes += line.size() + rt::kLineEnd.size();
  text.reserve(bytes);
  std::vector<std::string_view> views;
  for (const std::string& line : read.parcelLines) {
    files::AppendParcelLineWithNormalizedNames(text, line, views);
    text += rt::kLineEnd;
  }
  area::WriteParcelFileText(app, text, how);
}

// The file's parcels into "K.D" and the land survey table saved beside the
// file into "K.csv". A fresh read replaces both together: the table by the one
// beside the file (none there: the old one goes), "K.D" by the file's parcels,
// so that a table that cannot be replaced leaves both as they were. Any other
// read appends the parcels to "K.D" last (a failed append cuts it back); a
// plain read takes the table beside the file too, which lands only once the
// append has. An appending read keeps the job's own table: the one beside the file
// read belongs to another job (or is an older save of this one) and would
// replace the rows of the job's own parcels.
void PutParcelsAndTableInPlace(App& app, const files::SimaRead& read, bool fresh, bool appending) {
  const std::string tablePath = DataFile(app, core::kSurveyCsvName);
  RtClose(kParcelFile);
  RtFileGroup parcels;
  if (fresh) WriteParcels(app, read, area::ParcelFileWrite::kReplace);
  if (!appending && !RtFileCopy(files::JobFilePath(app, ".csv"), tablePath) && fresh) RtKill(tablePath);
  if (!fresh) WriteParcels(app, read, area::ParcelFileWrite::kAppend);
  parcels.Commit();
}

Jump ReadSimaJob(App& app) {
  files::JobFiles& job = app.job;
  // The rounded choice: 3.2 reads like 3, so no menu answer reaches the plain
  // read with a ListPointNumber left from some earlier read.
  const double choice = std::isfinite(job.FileMenuChoice) ? std::round(job.FileMenuChoice) : 0;
  const bool fresh = choice == 3;
  const bool appending = choice == 4;
  if (fresh || appending) job.FileMenuChoice = choice;  // the connection-line read agrees
  const double firstNumber = fresh ? 1 : appending ? app.points.PointCount() + 1 : job.ListPointNumber;

  // The whole file first: nothing of the job, its name included, changes before
  // it is read.
  files::SimaRead read;
  try {
    read = ReadWholeSimaFile(app, appending, firstNumber);
  } catch (const files::JobReadRefused&) {
    files::EndRefusedRead(app);
  } catch (const RtError&) {
    files::DropUnlandedRead(app);
    throw;
  }

  ShowLoadingMessage(app);
  // The work files take the file's parcels and table before anything of the
  // job in memory changes: a work file that cannot be written refuses the
  // read, and the job stays as it was.
  try {
    PutParcelsAndTableInPlace(app, read, fresh, appending);
  } catch (const RtError&) {
    files::RememberUnreadFile(app, files::JobFilePath(app));
    files::DropUnlandedRead(app);
    throw;
  }
  files::LandRead(app);
  if (read.endRecordMissing || read.parcelEndMissing) {
    const std::string file = " " + files::FileNameOf(files::JobFilePath(app));
    if (read.endRecordMissing) KeepInSight(app, file + " には終わりのレコード(A99)がありません。");
    if (read.parcelEndMissing) KeepInSight(app, file + " には終わりのレコード(D99)がありません。");
    KeepInSight(app, " ファイルの終わりまで読みました。");
  }
  if (fresh) {
    ClearAllData(app);
    app.area.LabelCount = 0;
  }
  if (appending) app.settings.ZA = job.KeptJobName;

  job.ListPointNumber = firstNumber;
  files::StorePointList(app, read.points);
  app.shell.ScaleFactor = 1;
  CloseAllAndReopenPrintBuffer(app);
  LoadConnectionLineFileUnlessAppending(app);
  if (!appending) {
    // The job and the parcels are what the file holds, the names as the plot
    // after this normalises them.
    NormalizePointNames(app);
    files::MarkJobSaved(app, files::JobFilePath(app));
    files::MarkParcelsSaved(app);
    files::MarkSurveyTableSaved(app);
  }
  return {EntryOf(Routines().NormalizeNamesThenPlot)};
}

}  // namespace

Jump WriteSimaJobFiles(App& app) {
  files::WriteSimaJob(app);
  return {CoordinateManagementMenu};
}

Jump WriteSimaFile(App& app) {
  ShowSaveFileDialog(app);
  if (app.job.ChosenFilePath.empty()) return {CoordinateManagementMenu};
  files::WriteSimaJob(app);
  return {CoordinateManagementMenu};
}

Jump ChooseAndReadSimaFile(App& app) {
  files::JobFiles& job = app.job;
  // A read in place of the job drops it, its parcels and its land survey table:
  // what is unsaved there is asked about first.
  if (RtWhole(job.FileMenuChoice) == 3 && !files::MayReplaceJob(app, true)) return {CoordinateManagementMenu};
  const std::string jobName = app.settings.ZA;
  if (!files::ChooseFileToRead(app)) return {CoordinateManagementMenu};
  // An appending read keeps the job's name: its later saves go to its own files.
  if (RtWhole(job.FileMenuChoice) == 4) job.KeptJobName = jobName;
  return ReadSimaJob(app);
}

Jump ReadSimaFile(App& app) { return ReadSimaJob(app); }
