// The connection-line file: its writer and its reader.
//
// Records, one a line: "*" point attribute, "'" line vertex, "/" route row,
// "^" vertical row, "~1" to "~5" longitudinal-section settings, and last a line
// holding the character with code 3. The reader never interprets the last field
// of a file; that end line is there so that no real record is in its place.
#include "files/line_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app.h"
#include "core/file_error_texts.h"
#include "core/numeric.h"
#include "core/routines.h"
#include "files/file_dialogs.h"
#include "points/state.h"
#include "runtime/blank_runs.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"

namespace {

constexpr int kFile = 1;
constexpr int kRouteRows = 1000;  // rows 0 to 999 of the route tables
const std::string kEndLine = "\x03";
constexpr int kNoSegment = 9;  // a line type: no segment ends at this vertex

std::string ConnectionFilePath(const App& app) { return files::JobFilePath(app, ".SEN"); }

// ---- The records ----
//
// Each layout is stated once, here: the writer builds its records from these
// tables and the reader takes its fields by them. Columns are 1-based bytes of
// the CP932 text.

// A field of the "'" line-vertex record: where it stands, how many bytes the
// reader takes (0: to the end of the record) and how the writer puts it there
// (a template of the formatted output; blanks fill the columns between fields).
struct VertexField {
  int column;
  int width;
  const char* format;
};

// A layout of the "'" record, told apart by the mark in column 7.
struct VertexLayout {
  char mark;
  VertexField name;
  VertexField type;   // a blank and the digit 0-9
  VertexField layer;  // at most two digits and a blank
  VertexField arc;    // the arc text as stored
};

constexpr char kVertexRecord = '\'';
constexpr VertexField kVertexNumber{2, 5, "#####"};
constexpr int kLayoutMarkColumn = 7;
// The layout written today: a name of 16 bytes.
constexpr VertexLayout kVertexLayout{
    '=', {8, 16, "&              &"}, {24, 2, " #"}, {27, 3, "## "}, {30, 0, ""}};
// The older layout, read only: a blank in column 7 and a name of 8 bytes.
constexpr VertexLayout kOlderVertexLayout{' ', {8, 8, ""}, {16, 2, ""}, {19, 3, ""}, {22, 0, ""}};
constexpr int kLastLineType = 9;
constexpr int kLargestLayer = 99;  // what the two-digit field holds

// The bytes of a written "'" record without an arc, and its line end: what the
// text of the records is made room for at once.
constexpr std::size_t kTypicalVertexRecordBytes = 31;
// The same of a "*" record with a short attribute.
constexpr std::size_t kTypicalAttributeRecordBytes = 16;

// The template of the written "'" record, arc text aside, built from the table.
std::string VertexRecordTemplate() {
  std::string text(1, kVertexRecord);
  auto put = [&text](int column, std::string_view field) {
    text.resize(static_cast<std::size_t>(column - 1), ' ');
    text += field;
  };
  put(kVertexNumber.column, kVertexNumber.format);
  put(kLayoutMarkColumn, std::string(1, kVertexLayout.mark));
  put(kVertexLayout.name.column, kVertexLayout.name.format);
  put(kVertexLayout.type.column, kVertexLayout.type.format);
  put(kVertexLayout.layer.column, kVertexLayout.layer.format);
  text.resize(static_cast<std::size_t>(kVertexLayout.arc.column - 1), ' ');
  return text;
}

// The written "'" record before its values: its template with blanks in its
// fields, which a record whose values fit their fields overwrites in place.
const std::string& BlankVertexRecord() {
  static const std::string blank = [] {
    std::string text = VertexRecordTemplate();
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '#' || c == '&'; }, ' ');
    return text;
  }();
  return blank;
}

// Where a number field's digits stand in the written record: the "#" run of
// its template, as the offset of its first byte and its width.
struct DigitColumns {
  std::size_t at;
  std::size_t width;
};

constexpr DigitColumns DigitsOf(const VertexField& field) {
  const std::string_view format = field.format;
  const std::size_t first = format.find('#');
  return {static_cast<std::size_t>(field.column - 1) + first, format.find_last_of('#') - first + 1};
}

// Puts a whole number from 0 up right-aligned in its columns of `record`, as
// the template does when it fits; false for a negative number or one too wide
// (the template writes a sign or "%" before them, which moves the columns
// after them).
bool PutWholeNumber(char* record, DigitColumns columns, int value) {
  if (value < 0) return false;
  char* digit = record + columns.at + columns.width;
  for (std::size_t n = 0; n < columns.width; ++n) {
    *--digit = static_cast<char>('0' + value % 10);
    value /= 10;
    if (value == 0) return true;
  }
  return false;
}

// The "'" record of a vertex whose values fit their fields (every number in
// its digits, the name in its bytes), written column by column into the blank
// record: what the template writes for them, at a fraction of its cost over
// the twenty thousand vertices of a full job. False, with `out` as it was,
// for any other vertex.
bool AppendFittingVertexRecord(std::string& out, int number, std::string_view name, int type, int layer) {
  const auto nameWidth = static_cast<std::size_t>(kVertexLayout.name.width);
  if (name.size() > nameWidth) return false;
  const std::size_t start = out.size();
  out += BlankVertexRecord();
  char* const record = out.data() + start;
  if (!PutWholeNumber(record, DigitsOf(kVertexNumber), number) ||
      !PutWholeNumber(record, DigitsOf(kVertexLayout.type), type) ||
      !PutWholeNumber(record, DigitsOf(kVertexLayout.layer), layer)) {
    out.resize(start);
    return false;
  }
  std::memcpy(record + kVertexLayout.name.column - 1, name.data(), name.size());
  return true;
}

// The "/" route row: the value's text in a field of 16 columns, then the label.
constexpr char kRouteRecord = '/';
constexpr int kRouteValueColumn = 2;
constexpr int kRouteValueWidth = 16;
constexpr int kRouteLabelColumn = 18;
// The "^" vertical row: the value from column 2. "*" point attribute: the
// attribute from column 2.
constexpr char kVerticalRecord = '^';
constexpr char kAttributeRecord = '*';
constexpr int kValueColumn = 2;

// A field of the "~1" and "~2" settings records, written "," and its value. A
// setting is restored by the reader; a reserved or a working value is written
// (a working value is what the last section output left) and read to be
// dropped.
struct SettingsField {
  enum Use { kSetting, kTypeName, kVerticalRatio, kReserved, kWorking };
  Use use;
  double profile::State::*value = nullptr;  // none: written as 0
};

using F = SettingsField;
using S = profile::State;
constexpr SettingsField kFirstSettings[] = {
    {F::kSetting, &S::ProfileDatumLevel},      {F::kSetting, &S::ProfileDatumY},
    {F::kSetting, &S::ProfileTickFactor},      {F::kSetting, &S::ProfileFreeHeight},
    {F::kReserved},                            {F::kWorking, &S::BandCentreY},
    {F::kWorking, &S::BandOffset},             {F::kWorking, &S::BandStationX},
    {F::kTypeName},                            {F::kSetting, &S::ProfileVerticalScale},
    {F::kSetting, &S::ProfileHorizontalScale}, {F::kVerticalRatio},
    {F::kSetting, &S::ProfileMode},            {F::kSetting, &S::ProfileStartMargin},
    {F::kSetting, &S::ProfileEndMargin},       {F::kSetting, &S::ProfileLastRow},
};
constexpr SettingsField kSecondSettings[] = {
    {F::kSetting, &S::ProfileSettingsInitialised}, {F::kSetting, &S::ProfileStartChainage},
    {F::kSetting, &S::ProfileEndChainage},         {F::kReserved},
    {F::kSetting, &S::ProfileDatumGap},            {F::kSetting, &S::ProfileRowSpacing},
    {F::kReserved, &S::ProfileReservedValue},      {F::kSetting, &S::ProfileValueTextSize},
    {F::kSetting, &S::ProfileValueTextWidth},      {F::kSetting, &S::ProfileScaleTop},
    {F::kWorking, &S::GradeLineEnd},               {F::kSetting, &S::ProfileLeaderLength},
    {F::kSetting, &S::ProfileAuxPointInterval},    {F::kWorking, &S::OrdinateInterval},
    {F::kSetting, &S::ProfilePlusStakeNames},      {F::kSetting, &S::ProfileFlagNumbers},
};

struct SettingsRecord {
  std::string_view mark;
  std::span<const SettingsField> fields;
};
constexpr SettingsRecord kSettingsRecords[] = {{"~1", kFirstSettings}, {"~2", kSecondSettings}};

// The "~3" to "~5" records: a row table of the section, "," and each entry.
// Entries 0 to 16 are in every such record, as they have always been written;
// the rest of the table (17 to 32) follows on the same line, which older
// readers pass over: the item editor reaches rows up to 20 and the line-type
// items 17 to 25 have decimals of their own.
struct RowTableRecord {
  std::string_view mark;
  RtTable<int16_t> profile::State::*table;
};
constexpr RowTableRecord kRowTableRecords[] = {{"~3", &S::ProfileItemDigits},
                                               {"~4", &S::ProfileRowHeight},
                                               {"~5", &S::ProfileRowItem}};
constexpr int kRowsInEveryRecord = 17;
constexpr char kSettingsRecord = '~';

// ---- Writing ----

bool JoinSameNames(const cad::Lines& l, int i, int j) {
  const std::string& a0 = l.LinePointName(i - 1);
  const std::string& a1 = l.LinePointName(i);
  const std::string& b0 = l.LinePointName(j - 1);
  const std::string& b1 = l.LinePointName(j);
  return (b0 == a0 && b1 == a1) || (b0 == a1 && b1 == a0);
}

// A segment added since the file was read that repeats a loaded one (same
// layer, same type, same two names in either direction) gets type 9, so that
// saving a job twice does not write its lines twice. Returns the entries whose
// segment this took away.
std::vector<bool> MarkRepeatedSegments(App& app) {
  cad::Lines& l = app.lines;
  const int count = static_cast<int>(l.LineVertexCount);
  std::vector<bool> marked(static_cast<std::size_t>(std::max(count, 0)) + 2, false);
  if (l.LineVertexCount == l.LoadedVertexCount) return marked;
  RtPrintStr("", true);
  RtPrintStr("　保存中　しばらくお待ちください。", true);
  const int loaded = static_cast<int>(l.LoadedVertexCount);
  for (int i = 1; i <= loaded; ++i) {
    for (int j = loaded + 1; j <= count; ++j) {
      if (l.LineLayer(j) == l.LineLayer(i) && l.LineType(j) == l.LineType(i) &&
          JoinSameNames(l, i, j)) {
        if (l.LineType(j) != kNoSegment) marked[static_cast<std::size_t>(j)] = true;
        l.LineType(j) = kNoSegment;
      }
    }
  }
  return marked;
}

// The records of a table are built in one text and printed at once: a full job
// has ten thousand points and twenty thousand vertices.
void WritePointAttributeRecords(App& app) {
  const points::Store& p = app.points;
  const int first = RtWhole(app.job.FirstPointToSave);
  std::string records;
  const int count = std::max(static_cast<int>(p.PointCount()) - first + 1, 0);
  records.reserve(static_cast<std::size_t>(count) * kTypicalAttributeRecordBytes);
  for (int k = first; k <= p.PointCount(); ++k) {
    records += kAttributeRecord;
    records += p.PointAttribute(k);
    records += rt::kLineEnd;
  }
  RtPrintToFile(kFile, records, false);
}

// A vertex of type 9 followed by another type 9 (or ending the table) starts
// no segment and ends none: it belongs to no line and is left out.
bool BelongsToNoSegment(const cad::Lines& l, int k) {
  const bool nextHasNoSegment = k >= l.LineVertexCount || l.LineType(k + 1) == kNoSegment;
  return l.LineType(k) == kNoSegment && nextHasNoSegment;
}

// The line vertices a save left out of the file, by why.
struct LeftOutVertices {
  int repeated = 0;  // their segment repeats a loaded one
  int alone = 0;     // they start no segment and end none
};

// Writes the vertex records and counts those left out; a table of one vertex
// writes none.
LeftOutVertices WriteLineVertexRecords(App& app, const std::vector<bool>& repeatMarked) {
  const cad::Lines& l = app.lines;
  LeftOutVertices left;
  const int count = static_cast<int>(l.LineVertexCount);
  const int first = RtWhole(app.job.FirstVertexToSave);
  std::string records;
  records.reserve(static_cast<std::size_t>(std::max(count - first + 1, 0)) * kTypicalVertexRecordBytes);
  for (int k = first; k <= count; ++k) {
    if (count >= 2 && !BelongsToNoSegment(l, k)) {
      files::AppendLineVertexRecord(records, app, k);
      records += rt::kLineEnd;
    } else if (repeatMarked[static_cast<std::size_t>(k)] ||
               repeatMarked[static_cast<std::size_t>(k) + 1]) {
      ++left.repeated;
    } else {
      ++left.alone;
    }
  }
  RtPrintToFile(kFile, records, false);
  return left;
}

// Tells the user of the vertices the file did not take; nothing when it took
// all. The menu shown after the save clears the window: the words are kept in
// sight above its question.
void ReportLeftOutVertices(App& app, const LeftOutVertices& left) {
  if (left.repeated > 0) {
    KeepInSight(app, " 読込済みの線と重なる線分の結線点 " + rt::Digits(left.repeated) + " 個は書き込みませんでした。");
  }
  if (left.alone > 0) {
    KeepInSight(app, " 線分の端でない結線点 " + rt::Digits(left.alone) + " 個は書き込みませんでした。");
  }
}

// The route value in its 16-character field: the number text, padded or cut.
// A text in the exponent form loses digits of its mantissa, never its
// exponent, which would give the value back many powers of ten off.
std::string RouteValueField(double value) {
  constexpr size_t kWidth = kRouteValueWidth;
  std::string text = RtStr(value);
  if (text.size() > kWidth) {
    const size_t exponent = text.find('D');
    const std::string power = exponent == std::string::npos ? "" : text.substr(exponent);
    text.resize(kWidth - power.size());
    text += power;
  }
  text.resize(kWidth, ' ');
  return text;
}

double RouteValueOrZero(const route::State& r, int k) {
  return k < kRouteRows ? r.RouteValue(k) : 0;
}

void WriteRouteRows(const route::State& r) {
  for (int k = 0; k < kRouteRows; ++k) {
    bool endOfTable = true;
    for (int m = k; m <= k + 3; ++m) endOfTable = endOfTable && RouteValueOrZero(r, m) == 0;
    if (endOfTable) return;
    RtPrintToFile(kFile, kRouteRecord + RouteValueField(r.RouteValue(k)) + r.RouteLabel(k));
  }
}

// How many vertical values make the alignment: up to and including the closing
// change point (VCL 9999, change point 1 or later); without one, up to the last
// change point holding anything. A grade line from TD 0, Z 0 and a change point
// with Z 0 and VCL 0 are written whole.
int VerticalValuesInUse(const route::State& r) {
  constexpr int kChangePoints = kRouteRows / 3;  // 0 to 332; index 999 is in none
  constexpr double kClosingVcl = 9999;
  int inUse = 0;
  for (int j = 0; j < kChangePoints; ++j) {
    const bool holdsSome = r.VerticalTable(3 * j) != 0 || r.VerticalTable(3 * j + 1) != 0 ||
                           r.VerticalTable(3 * j + 2) != 0;
    if (holdsSome) inUse = 3 * (j + 1);
    if (j >= 1 && r.VerticalTable(3 * j + 2) == kClosingVcl) return 3 * (j + 1);
  }
  return inUse;
}

void WriteVerticalRows(const route::State& r) {
  const int count = VerticalValuesInUse(r);
  for (int k = 0; k < count; ++k) {
    RtPrintToFile(kFile, kVerticalRecord + RtNumText(r.VerticalTable(k)));
  }
}

std::string SettingsFieldText(const App& app, const SettingsField& field) {
  switch (field.use) {
    case SettingsField::kTypeName: return app.profile.ProfileTypeName;
    case SettingsField::kVerticalRatio: return RtNumText(app.view.VerticalRatio);
    default: return RtNumText(field.value ? app.profile.*field.value : 0);
  }
}

void WriteProfileSettingsRecords(App& app) {
  for (const SettingsRecord& record : kSettingsRecords) {
    std::string text(record.mark);
    for (const SettingsField& field : record.fields) text += "," + SettingsFieldText(app, field);
    RtPrintToFile(kFile, text);
  }
  for (const RowTableRecord& record : kRowTableRecords) {
    const RtTable<int16_t>& table = app.profile.*record.table;
    std::string text(record.mark);
    for (int k = 0; k <= table.Bound(); ++k) text += "," + RtNumText(table(k));
    RtPrintToFile(kFile, text);
  }
}

// ---- Reading ----

// One "'" record as read, for the line tables: its texts are views of the
// file's bytes, which the reader's stream holds until the tables are put in
// place, so that each text is copied once, into the table itself.
struct LoadedVertex {
  int16_t number = 0;
  int16_t type = 0;
  int16_t layer = 0;
  std::string_view name;
  std::string_view arc;
};

// `text` into the table's `cell`, in the room the cell has. Most vertices have
// no arc, and the tables were mostly cleared before a read: an empty text
// costs no copy, and the others are appended to the cell made empty, which
// takes fewer steps than a replacement of its text.
void PutText(std::string& cell, std::string_view text) {
  cell.clear();
  if (!text.empty()) cell.append(text);
}

// What a read replaces: the attributes and vertices the file holds (from
// number 1 on), and copies of the route and section tables, filled while the
// file is read and put in place only when it was read to its end. Entries of
// the job's tables beyond what the file holds keep their values.
struct LoadedTables {
  explicit LoadedTables(const App& app)
      : attributeRoom(app.points.AttributeColumn().Bound()),
        vertexRoom(app.lines.LinePointNumber.Bound()),
        RouteValue(app.route.RouteValue),
        RouteLabel(app.route.RouteLabel),
        VerticalTable(app.route.VerticalTable),
        profile(app.profile),
        VerticalRatio(app.view.VerticalRatio) {}

  // Room for the records a file of `bytes` can hold (each takes two bytes or
  // more, a vertex eight), so that the lists are never moved while they fill.
  void ReserveFor(size_t bytes) {
    PointAttributes.reserve(std::min(bytes / 2, static_cast<size_t>(std::max(attributeRoom, 0))));
    vertices.reserve(std::min(bytes / 8, static_cast<size_t>(std::max(vertexRoom, 0))));
  }

  void PutRouteTablesInPlace(App& app) {
    app.route.RouteValue = std::move(RouteValue);
    app.route.RouteLabel = std::move(RouteLabel);
    app.route.VerticalTable = std::move(VerticalTable);
  }

  void PutInPlace(App& app) {
    app.points.TakeAttributes(PointAttributes);
    cad::Lines& l = app.lines;
    const auto last = static_cast<long long>(vertices.size());
    const std::span<int16_t> numbers = l.LinePointNumber.Run(1, last);
    const std::span<std::string> names = l.LinePointName.Run(1, last);
    const std::span<int16_t> types = l.LineType.Run(1, last);
    const std::span<int16_t> layers = l.LineLayer.Run(1, last);
    const std::span<std::string> arcs = l.LineArc.Run(1, last);
    for (size_t k = 0; k < vertices.size(); ++k) {
      const LoadedVertex& v = vertices[k];
      numbers[k] = v.number;
      PutText(names[k], v.name);
      types[k] = v.type;
      layers[k] = v.layer;
      PutText(arcs[k], v.arc);
    }
    l.LineVertexCount = static_cast<double>(vertices.size());
    l.LoadedVertexCount = static_cast<double>(vertices.size());
    PutRouteTablesInPlace(app);
    app.profile = std::move(profile);
    app.view.VerticalRatio = VerticalRatio;
  }

  // The highest numbers the job's tables take.
  int attributeRoom;
  int vertexRoom;
  std::vector<std::string> PointAttributes;  // of points 1 on
  std::vector<LoadedVertex> vertices;        // 1 on, views of the file's bytes
  RtTable<double> RouteValue;
  RtTable<std::string> RouteLabel;
  RtTable<double> VerticalTable;
  profile::State profile;
  double VerticalRatio;
  // The counters of one read.
  int routeRows = 0;
  int verticalRows = 0;
};

bool HoldsControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto code = static_cast<unsigned char>(c);
    return (code < 0x20 && c != '\t') || code == 0x7F;
  });
}

// The fields of file 1 (open for input) one after the other, with the line
// each stands on: the file is read whole when it is first asked for, and a
// line is split into its fields when its first field is asked for.
class FieldStream {
 public:
  bool AtEnd() { return field_ >= count_ && Rest().empty(); }
  // True when the file holds no line at all; asked before the first field.
  bool Empty() { return line_ == 0 && Rest().empty(); }
  // The bytes of the file.
  size_t Size() {
    Rest();
    return bytes_.size();
  }
  // The line of the field read last; while a line is being read, that line.
  int LineOfLast() const { return std::max(line_, 1); }

  // The next field. One that holds a control character (a TAB aside) is no text
  // of ours: binary garbage is refused, never taken as a name or an attribute.
  // The end line and an end-of-file mark of an editor are passed on. The view
  // holds as long as the stream.
  std::string_view Next() {
    if (field_ >= count_) SplitNextLine();
    if (plainLine_) {
      ++field_;
      return plain_;
    }
    const std::string_view text = fields_[field_++];
    if (text != "\x03" && text != "\x1a" && HoldsControlCharacter(text)) RtRaise(kErrTypeMismatch);
    return text;
  }

  // True when the line of the field read last holds another field.
  bool MoreOnLine() const { return field_ < count_; }

  // Passes over the fields left on the line of the field read last.
  void SkipRestOfLine() { field_ = count_; }

  double NextNumber() { return RtStrictVal(Next()); }
  std::string NextText() { return RtTrim(Next()); }
  int16_t NextInteger() { return RtInt16(NextNumber()); }

 private:
  // What is left of the file, read whole when first asked for.
  std::string_view Rest() {
    if (!read_) {
      bytes_ = rt::RestOfFile(kFile);
      rest_ = bytes_;
      read_ = true;
    }
    return rest_;
  }

  // Splits the next line of the file into its fields. Most lines are one
  // record of one field without a control character, taken in one pass and
  // kept without the list of fields.
  void SplitNextLine() {
    if (Rest().empty()) RtRaise(kErrReadPastEnd);
    ++line_;
    field_ = 0;
    plainLine_ = rt::NextPlainLineField(rest_, plain_);
    if (plainLine_) {
      count_ = 1;
    } else {
      rt::CommaFieldViewsOfLine(rt::NextLine(rest_), fields_);
      count_ = fields_.size();
    }
  }

  bool read_ = false;
  std::string bytes_;                     // the file
  std::string_view rest_;                 // what follows the line split last
  int line_ = 0;                          // lines read, the one being split last
  bool plainLine_ = false;                // it is plain: its one field is plain_
  std::string_view plain_;
  std::vector<std::string_view> fields_;  // otherwise its fields, views of it
  std::size_t count_ = 0;                 // how many fields it holds
  std::size_t field_ = 0;                 // the next of them
};

// A record beyond what its table holds: the table and how many entries it
// takes, to tell the user which table is full rather than that a line cannot
// be read.
struct FullTable {
  std::string table;
  int capacity = 0;
};

// Stops the read when `used` entries already fill a table of `capacity`.
void CheckRoom(int used, int capacity, std::string_view table) {
  if (used >= capacity) throw FullTable{std::string(table), capacity};
}

class ConnectionLineReader {
 public:
  ConnectionLineReader(App& app, FieldStream& in)
      : app_(app),
        in_(in),
        t_(app),
        largestPointNumber_(std::min(app.points.TableBound(), int{INT16_MAX})) {}

  // Interprets every field but the last one of the file.
  void Run() {
    t_.ReserveFor(in_.Size());
    for (;;) {
      const std::string_view record = in_.Next();
      if (in_.AtEnd()) return;
      Interpret(record);
    }
  }

  // A route file: every field is read, the last one too; only the route and
  // vertical records count, into tables made empty first.
  void RunRouteFile() {
    t_.RouteValue = RtTable<double>(kRouteRows - 1);
    t_.RouteLabel = RtTable<std::string>(kRouteRows - 1);
    t_.VerticalTable = RtTable<double>(kRouteRows - 1);
    while (!in_.AtEnd()) {
      const std::string_view record = in_.Next();
      if (record.empty()) continue;
      if (record[0] == kRouteRecord) ReadRouteRow(record);
      if (record[0] == kVerticalRecord) ReadVerticalRow(record);
      if (record[0] == kSettingsRecord) in_.SkipRestOfLine();  // the longitudinal section's settings
    }
  }

  LoadedTables& Tables() { return t_; }

 private:
  void Interpret(std::string_view record) {
    if (record.empty()) return;
    switch (record[0]) {
      case kAttributeRecord: return ReadPointAttribute(record);
      case kVertexRecord: return ReadLineVertex(record);
      case kRouteRecord: return ReadRouteRow(record);
      case kVerticalRecord: return ReadVerticalRow(record);
      case kSettingsRecord: return ReadProfileSettings(record);
      default: return;  // no record of ours
    }
  }

  void ReadPointAttribute(std::string_view record) {
    CheckRoom(static_cast<int>(t_.PointAttributes.size()), t_.attributeRoom, "点の属性の表");
    t_.PointAttributes.emplace_back(record.substr(kValueColumn - 1));
  }

  // The number in a column field when it is digits alone between blanks (or
  // blanks alone: 0), as every field of a vertex record is written: read here
  // digit by digit in one pass, to what RtStrictVal reads. kNotWritten for any
  // other text. (A plain int, not an optional: the optional's two parts are
  // stored apart and read back as one, which stalls every call.)
  static constexpr int kNotWritten = -1;
  static int WrittenWholeNumber(std::string_view text) {
    constexpr std::size_t kMostDigits = 9;  // an int holds them
    const std::string_view digits = rt::HalfWidthBlanksDropped(rt::HalfWidthBlanksSkipped(text));
    if (digits.size() > kMostDigits) return kNotWritten;
    int value = 0;
    for (const char c : digits) {
      if (!rt::IsDigit(c)) return kNotWritten;
      value = value * 10 + (c - '0');
    }
    return value;
  }

  // A whole number from 0 to `largest` in a column field, as RtStrictVal reads
  // it (blanks around it, an empty field 0); anything else makes the record
  // one that does not parse.
  static int16_t WholeField(std::string_view text, int largest) {
    if (const int written = WrittenWholeNumber(text); written != kNotWritten) {
      if (written > largest) RtRaise(kErrTypeMismatch);
      return static_cast<int16_t>(written);
    }
    const double value = RtStrictVal(text);
    if (value < 0 || value != std::floor(value) || value > largest) RtRaise(kErrTypeMismatch);
    return static_cast<int16_t>(value);
  }

  // The columns of `field` in the record (as far as the record goes): a view,
  // since every vertex of a full table is cut into five of them.
  static std::string_view FieldOf(std::string_view record, const VertexField& field) {
    const auto first = static_cast<size_t>(field.column - 1);
    if (first >= record.size()) return {};
    return field.width > 0 ? record.substr(first, static_cast<size_t>(field.width)) : record.substr(first);
  }

  // The name field without the blanks around it, as rt::TrimmedView gives it.
  // A name as the writer puts it (a first byte that begins no blank, then
  // half-width blanks after a last byte that ends no full-width blank) is cut
  // after its last byte here; only another needs the characters walked.
  static std::string_view VertexName(std::string_view field) {
    constexpr char kFullBlankFirst = '\x81';
    constexpr char kFullBlankLast = '\x40';
    const std::size_t end = rt::HalfWidthBlanksDropped(field).size();
    if (end == 0 || field[0] == ' ' || field[0] == kFullBlankFirst || field[end - 1] == kFullBlankLast) {
      return rt::TrimmedView(field);
    }
    return field.substr(0, end);
  }

  // The layout of a vertex record, by the mark in its column 7; none makes the
  // record one that does not parse.
  static const VertexLayout& LayoutOf(std::string_view record) {
    const char mark = record.size() >= kLayoutMarkColumn ? record[kLayoutMarkColumn - 1] : '\0';
    if (mark == kVertexLayout.mark) return kVertexLayout;
    if (mark != kOlderVertexLayout.mark) RtRaise(kErrTypeMismatch);
    return kOlderVertexLayout;
  }

  // A vertex record parses whole or not at all: its point number (one of the
  // point table, and of 16 bits), the layout mark in column 7, a line type 0-9
  // and a layer of at most two digits.
  void ReadLineVertex(std::string_view record) {
    CheckRoom(static_cast<int>(t_.vertices.size()), t_.vertexRoom, "結線の表");
    LoadedVertex vertex;
    vertex.number = WholeField(FieldOf(record, kVertexNumber), largestPointNumber_);
    const VertexLayout& layout = LayoutOf(record);
    vertex.name = VertexName(FieldOf(record, layout.name));
    vertex.type = WholeField(FieldOf(record, layout.type), kLastLineType);
    const int16_t layer = WholeField(FieldOf(record, layout.layer), kLargestLayer);
    vertex.layer = layer == 0 ? 1 : layer;
    vertex.arc = FieldOf(record, layout.arc);
    RepairVertexNumber(vertex);
    t_.vertices.push_back(vertex);
  }

  // The name wins over the stored number: lines follow their points when the
  // point file was renumbered.
  void RepairVertexNumber(LoadedVertex& vertex) {
    if (vertex.name == app_.points.PointName(vertex.number)) return;
    if (const int number = app_.points.FindByName(vertex.name)) vertex.number = static_cast<int16_t>(number);
  }

  // A route or vertical value, read with the exponent its writer gives the
  // largest and smallest numbers, to four decimals. A value of 10^15 or more
  // has none to round, and its scaling for the rounding could overflow.
  static double TableValue(std::string_view text) {
    const double value = rt::ScanNumber(text, true).value;
    return std::fabs(value) < 1e15 ? RoundTo4Decimals(value) : value;
  }

  void ReadRouteRow(std::string_view record) {
    CheckRoom(t_.routeRows, t_.RouteValue.Bound() + 1, "路線の表");
    const int r = t_.routeRows;
    t_.RouteValue(r) = TableValue(RtMid(record, kRouteValueColumn, kRouteValueWidth));
    t_.RouteLabel(r) = RtTrim(RtMid(record, kRouteLabelColumn));
    const std::string& label = t_.RouteLabel(r);
    if (const int dollar = RtInstr(label, "$"); dollar > 0) {
      if (const int number = app_.points.FindByName(RtTrim(RtMid(label, dollar + 2, 8)))) {
        t_.RouteValue(r) = number;
      }
    }
    ++t_.routeRows;
  }

  void ReadVerticalRow(std::string_view record) {
    CheckRoom(t_.verticalRows, t_.VerticalTable.Bound() + 1, "縦断の表");
    t_.VerticalTable(t_.verticalRows) = TableValue(RtMid(record, kValueColumn));
    ++t_.verticalRows;
  }

  void ReadProfileSettings(std::string_view record) {
    const std::string_view mark = record.substr(0, 2);
    for (const SettingsRecord& settings : kSettingsRecords) {
      if (mark == settings.mark) return ReadSettingsFields(settings.fields);
    }
    for (const RowTableRecord& rows : kRowTableRecords) {
      if (mark != rows.mark) continue;
      ReadRowTable(t_.profile.*rows.table);
      // The items' names follow the row items.
      if (rows.table == &profile::State::ProfileRowItem) itemNamesDue_ = true;
      return;
    }
  }

  void ReadSettingsFields(std::span<const SettingsField> fields) {
    for (const SettingsField& field : fields) {
      switch (field.use) {
        case SettingsField::kSetting: t_.profile.*field.value = in_.NextNumber(); break;
        case SettingsField::kTypeName: t_.profile.ProfileTypeName = in_.NextText(); break;
        case SettingsField::kVerticalRatio: t_.VerticalRatio = in_.NextNumber(); break;
        case SettingsField::kReserved:
        case SettingsField::kWorking: in_.NextNumber(); break;  // read and dropped
      }
    }
  }

  // The entries every record holds, then those it carries beyond them on its line.
  void ReadRowTable(RtTable<int16_t>& table) {
    for (int k = 0; k < kRowsInEveryRecord; ++k) table(k) = in_.NextInteger();
    for (int k = kRowsInEveryRecord; k <= table.Bound() && in_.MoreOnLine(); ++k) {
      table(k) = in_.NextInteger();
    }
  }

 public:
  bool ItemNamesDue() const { return itemNamesDue_; }

 private:
  App& app_;
  FieldStream& in_;
  LoadedTables t_;
  // A vertex's point number: one of the point table, in the line table's 16 bits.
  int largestPointNumber_;
  bool itemNamesDue_ = false;
};

// True for the errors that a file's bytes raise while it is read and parsed: a
// field that is no number of its kind, a number too large for its field, a
// record that ends too soon, a read the system refused. Any other error is a
// fault of the program and goes on to the error handler.
bool RaisedByTheFile(const RtError& e) {
  switch (e.number()) {
    case kErrTypeMismatch:
    case kErrOverflow:
    case kErrReadPastEnd:
    case kErrAccessDenied: return true;
    default: return false;
  }
}

// Runs `read` on the open file 1, which is closed afterwards in every case.
template <typename Read>
void ReadAndClose(Read read) {
  try {
    read();
  } catch (...) {
    RtClose(kFile);
    throw;
  }
  RtClose(kFile);
}

// Why the line `line` of the file `name` stopped its read (`line` 0: the file
// cannot be opened at all), and that `kept` is as it was.
void ReportRefusedLine(const std::string& name, int line, std::string_view kept,
                       const FullTable* full = nullptr) {
  const std::string where = line > 0 ? " " + RtStr(line).substr(1) + "行目" : " ";
  if (full) {
    RtPrintStr(" " + name + where + ": " + full->table + "がいっぱいです(" +
                   rt::Digits(full->capacity) + " まで)。",
               true);
  } else {
    RtPrintStr(" " + name + where + "を読めません。", true);
  }
  RtPrintStr(" " + std::string(kept) + "は読込前のままです。", true);
}

void ReportUnreadableFile(const App& app, int line, const FullTable* full = nullptr) {
  ReportRefusedLine(app.settings.ZA + ".SEN", line, "結線データ", full);
}

void ReportUnreadableRouteFile(const std::string& path, int line, const FullTable* full = nullptr) {
  const files::JobPath parts = files::SplitJobPath(path);
  ReportRefusedLine(parts.name + parts.extension, line, "路線データ", full);
}

}  // namespace

namespace files {

bool SavesConnectionLineFile(const App& app) {
  return std::floor(app.job.FileMenuChoice + 0.1) == 1;
}

void AppendLineVertexRecord(std::string& out, const App& app, int k) {
  const cad::Lines& l = app.lines;
  const int number = l.LinePointNumber(k);
  const std::string& name = l.LinePointName(k);
  const int type = l.LineType(k);
  const int layer = l.LineLayer(k);
  if (!AppendFittingVertexRecord(out, number, name, type, layer)) {
    static const rt::UsingTemplate format(VertexRecordTemplate());
    format.AppendTo(out, {double(number), name, double(type), double(layer)});
  }
  out += l.LineArc(k);
}

std::string LineVertexRecord(const App& app, int k) {
  std::string record;
  AppendLineVertexRecord(record, app, k);
  return record;
}

}  // namespace files

void SaveConnectionLineFile(App& app) {
  if (!files::SavesConnectionLineFile(app)) return;
  const std::vector<bool> repeatMarked = MarkRepeatedSegments(app);
  // Output goes to a temporary file that replaces the old one once committed,
  // after the end line.
  RtOpen(kFile, ConnectionFilePath(app), RtFileMode::Output);
  WritePointAttributeRecords(app);
  const LeftOutVertices left = WriteLineVertexRecords(app, repeatMarked);
  WriteRouteAndProfileRecords(app);
  ReportLeftOutVertices(app, left);
}

void WriteRouteAndProfileRecords(App& app) {
  WriteRouteRows(app.route);
  WriteVerticalRows(app.route);
  if (app.profile.ProfileSetupPending == 1 || app.profile.ProfileMode == 1) {
    WriteProfileSettingsRecords(app);
  }
  RtPrintToFile(kFile, kEndLine);
  RtCommit(kFile);
}

void LoadConnectionLineFileUnlessAppending(App& app) {
  if (app.job.FileMenuChoice == 4) {
    app.job.ConnectionFileFound = 0;
    return;
  }
  LoadConnectionLineFile(app);
}

void LoadConnectionLineFile(App& app, bool namingItself) {
  app.job.ConnectionFileFound = 0;
  const std::string path = ConnectionFilePath(app);
  try {
    if (!RtOpen(kFile, path, RtFileMode::Input)) return;
  } catch (const RtError&) {
    // There, but not to be read (a folder of that name, no permission, a pipe).
    if (const std::string why = core::RefusalWords(path, false); !why.empty()) {
      RtPrintStr(" " + files::FileNameOf(path) + why, true);
    }
    ReportUnreadableFile(app, 0);
    files::RememberUnreadFile(app, path);
    return;
  }
  RtPrintStr("", true);
  RtPrintStr(" " + app.settings.ZA + (namingItself ? std::string(".SEN") : app.job.FileExtension) +
                 " 結線データ読込中  しばらくお待ちください。",
             true);
  FieldStream fields;
  std::optional<ConnectionLineReader> reader;
  bool empty = false;
  try {
    ReadAndClose([&] {
      empty = fields.Empty();
      if (empty) return;
      reader.emplace(app, fields);
      reader->Run();
    });
  } catch (const RtError& e) {
    if (!RaisedByTheFile(e)) throw;
    ReportUnreadableFile(app, fields.LineOfLast());
    files::RememberUnreadFile(app, path);
    return;
  } catch (const FullTable& full) {
    ReportUnreadableFile(app, fields.LineOfLast(), &full);
    files::RememberUnreadFile(app, path);
    return;
  }
  if (empty) {
    // An empty file holds no lines at all.
    app.lines.LineVertexCount = 0;
    app.lines.LoadedVertexCount = 0;
    files::ForgetUnreadFile(app, path);
    return;
  }
  reader->Tables().PutInPlace(app);
  if (reader->ItemNamesDue()) Call(Routines().SetProfileItemNames, app);
  app.job.ConnectionFileFound = 1;
  files::ForgetUnreadFile(app, path);
}

bool LoadRouteFile(App& app, const std::string& path) {
  try {
    if (!RtOpen(kFile, path, RtFileMode::Input)) {
      const files::JobPath parts = files::SplitJobPath(path);
      RtPrintStr(" " + parts.name + parts.extension + " がありません。", true);
      RtPrintStr(" 路線データは読込前のままです。", true);
      return false;
    }
  } catch (const RtError&) {
    // There, but not to be read (a folder of that name, no permission).
    ReportUnreadableRouteFile(path, 0);
    return false;
  }
  FieldStream fields;
  std::optional<ConnectionLineReader> reader;
  try {
    ReadAndClose([&] {
      reader.emplace(app, fields);
      reader->RunRouteFile();
    });
  } catch (const RtError& e) {
    if (!RaisedByTheFile(e)) throw;
    ReportUnreadableRouteFile(path, fields.LineOfLast());
    return false;
  } catch (const FullTable& full) {
    ReportUnreadableRouteFile(path, fields.LineOfLast(), &full);
    return false;
  }
  reader->Tables().PutRouteTablesInPlace(app);
  return true;
}
