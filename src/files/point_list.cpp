// The point-list file: the writer of both layouts and the reader.
#include "files/point_list.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/app.h"
#include "core/constants.h"
#include "core/numeric.h"
#include "core/point_names.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"

namespace {

using core::kJobFile;
using core::kPrintBuffer;

constexpr char kEndOfList = 26;
constexpr std::string_view kHeaderStart = "  点名";

// A name field of the file layout; a longer name is written whole up to this.
constexpr size_t kNameField = 16;
// The name's field, the coordinates, a short attribute and the line end: what
// the text of a file's lines is made room for at once.
constexpr size_t kTypicalLineBytes = kNameField + 48;
// The name length the port layout sends whole.
constexpr size_t kPortNameLength = 8;

constexpr std::string_view kFileNumbers = " ########.#### ########.#### ########.####";
constexpr std::string_view kPortTemplate = "&      & #######.### #######.### #######.###";
// One coordinate field of the port layout (the file layout's is PointListHolds').
constexpr std::string_view kPortCoordinate = "#######.###";
constexpr std::string_view kCutNameReport = "##### の &              & は &      & で送りました。";

// ---- Text helpers ----

std::string WithoutLeadingBlanks(std::string_view text) { return std::string(rt::LeadingBlanksSkipped(text)); }

// The text of `rest` (a trimmed line, or a rest of one) up to its first blank
// (all of it when it has none); `rest` becomes what follows that blank, without
// its leading blanks: it ends where the trimmed line ends, in no blank. The
// whole rest is kept: a field far to the right is still read. No double-byte
// character ends in a blank's byte: the first such byte is a blank.
std::string_view TakeField(std::string_view& rest) {
  const size_t blank = std::min(rest.find(' '), rest.size());
  const std::string_view field = rest.substr(0, blank);
  rest = rt::LeadingBlanksSkipped(rest.substr(blank));
  return field;
}

// The next field of `rest` (as TakeField takes it from behind the blanks that
// lead it) read as a coordinate (as JobFileCoordinate reads it); `rest`
// becomes what follows the field. A number behind half-width blanks that ends
// at a blank or at the rest's end, as a saved file holds it, is that field
// whole: the number's scan skips the blanks and finds the field's end, and
// the field is not looked over a second time.
double TakeCoordinate(std::string_view& rest) {
  const rt::NumberScan scan = rt::ScanNumber(rest, true);
  if (!scan.found || (scan.end < rest.size() && rest[scan.end] != ' ')) {
    rest = rt::LeadingBlanksSkipped(rest);
    return files::JobFileCoordinate(TakeField(rest));
  }
  rest.remove_prefix(scan.end);
  if (!PointListHolds(scan.value)) RtRaise(kErrOverflow);
  return scan.value;
}

// The commas and TABs of a line of a delimited list made blanks, which is how
// such a line is read. A comma or a TAB is never the second byte of a
// double-byte character.
void BlankSeparators(std::span<char> line) {
  for (char& c : line) {
    if (c == ',' || c == '\t') c = ' ';
  }
}

// The attribute at the end of a trimmed line.
std::string AttributeOfText(std::string_view text) {
  if (text.starts_with('\'')) return QuotedAttributeKept(text.substr(1));
  return std::string(text);
}

// Appends the attribute as the file layout writes it. The reader trims the
// line's blanks and takes an attribute after a leading "'" without it: one that
// begins with a blank or a "'" (read so from behind a "'") comes back only
// behind a "'" of its own.
void AppendAttributeText(std::string& out, std::string_view attribute) {
  if (AttributeNeedsApostrophe(attribute)) out += '\'';
  out += attribute;
}

files::PointListEntry EntryOfPoint(const App& app, int number) {
  const points::Store& p = app.points;
  return {p.PointName(number), p.PointX(number), p.PointY(number), p.PointZ(number),
          p.PointAttribute(number)};
}

// `number` as an int when it is a whole number an int holds.
std::optional<int> WholeInt(double number) {
  if (number != std::trunc(number) || std::fabs(number) > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(number);
}

// Hands `store` the table index `number` stands for: a whole number as an int,
// which spares the tables the rounding of a number with a fraction; any other
// (a fraction, no number, beyond an int) as the double it is, for the tables
// to round or refuse as ever.
template <typename Store>
void AtIndex(double number, Store&& store) {
  if (const std::optional<int> whole = WholeInt(number)) {
    store(*whole);
  } else {
    store(number);
  }
}

// ---- Reporting a file that cannot be read ----

std::string FileNameInHand(const App& app) { return app.settings.ZA + app.job.FileExtension; }

std::string ReasonOf(int errorNumber) {
  switch (errorNumber) {
    case kErrIllegalArgument:
      return "点名のあとに座標がありません";
    case kErrTypeMismatch:
      return "座標が数値ではありません";
    case kErrOverflow:
      return "数値が大きすぎます";
    case kErrSubscript:
      return "点数または結線数が上限を超えます";
    case kErrReadPastEnd:
      return "ファイルが途中で切れています";
    default:
      return "読めない行です";
  }
}

// Tells in the main window which line of which file stopped the read, and that
// the job in memory was left as it was.
void ReportBadLine(const App& app, int lineNumber, int errorNumber, std::string_view reason = {}) {
  RtPrintStr("", true);
  RtColor(10);
  RtPrintStr(" " + FileNameInHand(app) + " の" + RtNumText(lineNumber) + "行目: " +
                 (reason.empty() ? ReasonOf(errorNumber) : std::string(reason)),
             true);
  RtPrintStr(" 読込を中止しました。データは元のままです。", true);
  RtColor(7);
}

}  // namespace

[[noreturn]] void files::RaiseBadJobFileLine(const App& app, int lineNumber, int errorNumber,
                                             std::string_view reason) {
  ReportBadLine(app, lineNumber, errorNumber, reason);
  RtCloseAll();
  throw JobReadRefused{errorNumber};
}

// A missing field is 0. A text that is not a number, or a number the file's
// field cannot hold (a save would stop on it), refuses the line rather than
// being read as some other number.
double files::JobFileCoordinate(std::string_view text) {
  const double value = RtStrictVal(text);
  if (!PointListHolds(value)) RtRaise(kErrOverflow);
  return value;
}

namespace {

[[noreturn]] void RaiseBadLine(const App& app, int lineNumber, int errorNumber) {
  files::RaiseBadJobFileLine(app, lineNumber, errorNumber);
}

// ---- Writing ----

// Whether the layout's field holds `value`: one it cannot would be written as
// "%" and the number, which no reader takes back.
bool LayoutHolds(const App& app, bool port, double value) {
  if (!port) return PointListHolds(value);
  return RtFormatUsing(kPortCoordinate, {RoundCoordinate(app, value)}).find('%') == std::string::npos;
}

// A coordinate of a point that its layout's field cannot hold.
struct Misfit {
  int number = 0;
  const char* axis = "";
  double value = 0;
};

// The first coordinate of point `n` that the layout cannot hold, if any.
std::optional<Misfit> MisfitOf(const App& app, int n, bool port) {
  const points::Store& p = app.points;
  const std::pair<const char*, double> coordinates[] = {{"X", p.PointX(n)}, {"Y", p.PointY(n)}, {"Z", p.PointZ(n)}};
  for (const auto& [axis, value] : coordinates) {
    if (!LayoutHolds(app, port, value)) return Misfit{n, axis, value};
  }
  return std::nullopt;
}

// Names the point and the value in the main window, and raises error 6.
[[noreturn]] void RefuseMisfit(const App& app, const Misfit& misfit) {
  RtPrintStr("", true);
  RtColor(10);
  RtPrintStr(" 点 " + WithoutLeadingBlanks(app.points.PointName(misfit.number)) + " の " + misfit.axis + "=" +
                 RtStr(misfit.value) + " はファイルの桁数に入りません。",
             true);
  RtColor(7);
  RtRaise(kErrOverflow);
}

// Refuses, before anything is written, a selection with a coordinate that the
// layout's fields cannot hold.
void CheckSelectedPointsFitLayout(const App& app, bool port) {
  const int last = RtWhole(app.points.SelectionLast);
  for (int i = 0; i <= last; ++i) {
    if (const auto misfit = MisfitOf(app, app.points.SelectionList(i), port)) RefuseMisfit(app, *misfit);
  }
}

// Tells why point `n`'s name cannot be written, and raises error 6.
[[noreturn]] void RefuseNameToWrite(const App& app, int n, const std::string& fault) {
  RtPrintStr("", true);
  RtColor(10);
  RtPrintStr(" 点 NO." + RtTrim(RtStr(n)) + " (" + WithoutLeadingBlanks(app.points.PointName(n)) + "): " + fault,
             true);
  RtPrintStr(" この点名はファイルから読み戻せません。点名を直してから保存してください。", true);
  RtColor(7);
  RtRaise(kErrOverflow);
}

}  // namespace

namespace files {

void CheckPointNamesToWrite(const App& app) {
  const int last = RtWhole(app.points.SelectionLast);
  for (int i = 0; i <= last; ++i) {
    const int n = app.points.SelectionList(i);
    if (const std::string fault = PointNameFault(app.points.PointName(n)); !fault.empty()) {
      RefuseNameToWrite(app, n, fault);
    }
  }
}

void ReportCutPortName(int position, const std::string& name, bool fullStop) {
  std::string_view report = kCutNameReport;
  if (!fullStop) report.remove_suffix(std::string_view("。").size());
  RtPrintToFile(kPrintBuffer, RtFormatUsing(report, {double(position), name, name}));
}

void AnnounceCutPortNames(App& app) {
  RtPrintToFile(kPrintBuffer, std::string(99, ' '));
  RtPrintStr("", true);
  RtPrintStr("文字数が8桁を超えて,削った測点が ", false);
  RtColor(2);
  RtPrintNum(app.job.TruncatedNameCount, false);
  RtColor(7);
  RtPrintStr(" 点あります。", false);
  RtPrintStr("プリントして点番で呼び出して下さい。", false);
  InputPointName(app);
}

}  // namespace files

namespace {

void WritePortRecord(App& app, int index, const files::PointListEntry& point) {
  RtPrintToFile(kJobFile, files::PortCoordinateRecord(app, point));
  const std::string name = WithoutLeadingBlanks(point.name);
  if (name.size() > kPortNameLength) {
    app.job.TruncatedNameCount += 1;
    files::ReportCutPortName(index + 1, name);
  }
}

}  // namespace

namespace files {

bool IsSkippedPointListLine(std::string_view line) {
  return line.starts_with(kHeaderStart) || line.size() < 2 ||
         static_cast<unsigned char>(line[0]) < 32;
}

PointListDelimiter DelimiterOfFirstDataLine(std::string_view line) {
  // Taken as blanks separate them, the name and the coordinates are what the
  // line holds before its attribute. A comma or a TAB among them makes a
  // delimited list; one in the attribute alone belongs to it (the file layout
  // writes an attribute as it stands).
  const std::string_view text = rt::TrimmedView(line);
  std::string_view rest = text;
  for (int field = 0; field < 4 && !rest.empty(); ++field) TakeField(rest);
  return text.substr(0, text.size() - rest.size()).find_first_of(",\t") != std::string_view::npos
             ? PointListDelimiter::CommasAndTabs
             : PointListDelimiter::Blanks;
}

PointListEntry ParsePointListLine(std::string_view line, PointListDelimiter mode) {
  std::string blanked;
  if (mode == PointListDelimiter::CommasAndTabs) {
    blanked = line;
    BlankSeparators(blanked);
    line = blanked;
  }
  const std::string_view text = rt::TrimmedView(line);
  const size_t nameEnd = text.find(' ');
  if (nameEnd == std::string_view::npos) RtRaise(kErrIllegalArgument);

  const std::string_view name = text.substr(0, nameEnd);
  // The blanks before each coordinate are left to its reading.
  std::string_view rest = text.substr(nameEnd);
  // Made in place, in this order: a bad X is told before a bad Y.
  return {std::string(name), TakeCoordinate(rest), TakeCoordinate(rest), TakeCoordinate(rest),
          AttributeOfText(rt::LeadingBlanksSkipped(rest))};
}

void AppendPointListFileLine(std::string& out, std::string_view name, double x, double y, double z,
                             std::string_view attribute) {
  static const rt::UsingTemplate numbers(kFileNumbers);
  const size_t start = out.size();
  const std::string_view bare = rt::LeadingBlanksSkipped(name);
  if (bare.size() <= static_cast<size_t>(kLongestPointName)) {
    out += bare;
  } else {
    out += rt::CutBytes(bare, kLongestPointName);
  }
  if (out.size() - start < kNameField) out.append(kNameField - (out.size() - start), ' ');
  numbers.AppendTo(out, {RoundTo4Decimals(x), RoundTo4Decimals(y), RoundTo4Decimals(z)});
  out += ' ';
  AppendAttributeText(out, attribute);
}

std::string PointListFileLine(const PointListEntry& point) {
  std::string line;
  AppendPointListFileLine(line, point.name, point.x, point.y, point.z, point.attribute);
  return line;
}

std::string PortCoordinateRecord(const App& app, const PointListEntry& point) {
  return RtFormatUsing(kPortTemplate, {WithoutLeadingBlanks(point.name),
                                       RoundCoordinate(app, point.x), RoundCoordinate(app, point.y),
                                       RoundCoordinate(app, point.z)}) +
         " " + point.attribute;
}

int LineTypeOfAttribute(std::string_view attribute) {
  if (attribute.empty() || attribute[0] < '0' || attribute[0] > '9') return 0;
  return attribute[0] - '0';
}

PointListRead ReadPointListEntries(App& app) {
  app.job.PointListDelimiterMode = 0;
  PointListRead read;
  // The file read whole; it stays open while its lines are taken, so that
  // memory running out over them names it. The lines of a delimited list have
  // their separators made blanks where they lie, not in a copy of each.
  std::string bytes = rt::RestOfFile(kJobFile);
  std::string_view rest = bytes;
  // A point's line takes four bytes or more: the list is never moved while it fills.
  const size_t room = std::min(bytes.size() / 4, static_cast<size_t>(std::max(0, RtWhole(app.points.PointCapacity))));
  read.points.reserve(room);
  read.lineNumbers.reserve(room);
  int lineNumber = 0;
  while (!rest.empty()) {
    const std::string_view line = rt::NextLine(rest);
    ++lineNumber;
    if (IsSkippedPointListLine(line)) continue;
    if (app.job.PointListDelimiterMode == 0) {
      app.job.PointListDelimiterMode = static_cast<double>(DelimiterOfFirstDataLine(line));
    }
    if (static_cast<PointListDelimiter>(app.job.PointListDelimiterMode) == PointListDelimiter::CommasAndTabs) {
      BlankSeparators(std::span<char>(bytes.data() + (line.data() - bytes.data()), line.size()));
    }
    try {
      read.points.push_back(ParsePointListLine(line, PointListDelimiter::Blanks));
    } catch (const RtError& error) {
      RaiseBadLine(app, lineNumber, error.number());
    }
    // A name no save could write back (too long, a quote or a comma in it)
    // would leave a job that cannot be saved: the file is refused at its line.
    const std::string& name = read.points.back().name;
    if (const std::string fault = PointNameFault(name); !fault.empty()) {
      files::RaiseBadJobFileLine(app, lineNumber, kErrIllegalArgument, "点名(" + name + "): " + fault);
    }
    read.lineNumbers.push_back(lineNumber);
  }
  RtCloseAll();
  return read;
}

void CheckPointListFits(App& app, const PointListRead& read, double firstNumber,
                        double vertexCountBefore, bool withVertices) {
  const double capacity = app.points.PointCapacity;
  const double vertexCapacity = app.lines.LinePointNumber.Bound();
  double vertices = vertexCountBefore;
  for (size_t i = 0; i < read.points.size(); ++i) {
    const bool pointFits = firstNumber + static_cast<double>(i) <= capacity;
    if (withVertices && !read.points[i].attribute.empty()) vertices += 1;
    if (!pointFits || vertices > vertexCapacity) {
      RaiseBadLine(app, read.lineNumbers[i], kErrSubscript);
    }
  }
}

namespace {

// The read stored as one run of points from `first` on and one of vertices
// after `vertexBefore`, when both lie wholly in their tables (else false, and
// nothing is stored): the same values and the same elements noted as the store
// point by point, without its check and note of each element.
bool StoreAsRuns(App& app, const PointListRead& read, int first, int vertexBefore, bool withVertices) {
  points::Store& p = app.points;
  cad::Lines& lines = app.lines;
  const auto count = static_cast<long long>(read.points.size());
  const long long vertices = withVertices ? std::count_if(read.points.begin(), read.points.end(),
                                                          [](const PointListEntry& e) { return !e.attribute.empty(); })
                                          : 0;
  const long long lastVertex = static_cast<long long>(vertexBefore) + vertices;
  if (count == 0 || first < 0 || !p.InTable(first + count - 1)) return false;
  if (vertices > 0 && (vertexBefore < 0 || !lines.LinePointNumber.Contains(lastVertex))) return false;
  p.PutRun(first, read.points);
  const std::span<int16_t> numbers = lines.LinePointNumber.Run(vertexBefore + 1, lastVertex);
  const std::span<std::string> names = lines.LinePointName.Run(vertexBefore + 1, lastVertex);
  const std::span<int16_t> types = lines.LineType.Run(vertexBefore + 1, lastVertex);
  const std::span<int16_t> layers = lines.LineLayer.Run(vertexBefore + 1, lastVertex);
  size_t v = 0;
  for (long long k = 0; k < count && v < numbers.size(); ++k) {
    const PointListEntry& point = read.points[static_cast<size_t>(k)];
    if (point.attribute.empty()) continue;
    numbers[v] = static_cast<int16_t>(first + k);
    names[v] = point.name;
    types[v] = static_cast<int16_t>(LineTypeOfAttribute(point.attribute));
    layers[v] = 1;
    ++v;
  }
  lines.LineVertexCount += static_cast<double>(vertices);
  app.job.ListPointNumber += static_cast<double>(count);
  return true;
}

}  // namespace

void StorePointList(App& app, const PointListRead& read) {
  files::JobFiles& job = app.job;
  const bool withVertices = job.ConnectionFileFound == 0;
  CheckPointListFits(app, read, job.ListPointNumber, app.lines.LineVertexCount, withVertices);
  points::Store& p = app.points;
  cad::Lines& lines = app.lines;
  const std::optional<int> first = WholeInt(job.ListPointNumber);
  const std::optional<int> vertexBefore = WholeInt(lines.LineVertexCount);
  if (first && vertexBefore && StoreAsRuns(app, read, *first, *vertexBefore, withVertices)) {
    p.SetPointCount(RtWhole(job.ListPointNumber - 1));
    return;
  }
  for (const PointListEntry& point : read.points) {
    const double n = job.ListPointNumber;
    AtIndex(n, [&](auto i) { p.Put(i, point); });
    if (withVertices && !point.attribute.empty()) {
      lines.LineVertexCount += 1;
      AtIndex(lines.LineVertexCount, [&](auto k) {
        lines.LinePointNumber(k) = static_cast<int16_t>(n);
        lines.LinePointName(k) = point.name;
        lines.LineType(k) = static_cast<int16_t>(LineTypeOfAttribute(point.attribute));
        lines.LineLayer(k) = 1;
      });
    }
    job.ListPointNumber += 1;
  }
  // The last number filled, rounded as its subscript was: the count stays whole.
  p.SetPointCount(RtWhole(job.ListPointNumber - 1));
}

}  // namespace files

namespace {

// The lines of the file layout in one text (a full job has ten thousand), with
// the checks of CheckPointNamesToWrite and CheckSelectedPointsFitLayout made on
// the way, each point read once: a name the file could not give back is told
// at once (names come first), the first coordinate too wide for its field once
// every name has passed (no line is made from there on). Nothing is written.
std::string FileLayoutLines(const App& app) {
  const int last = RtWhole(app.points.SelectionLast);
  const points::Store& p = app.points;
  std::string lines;
  lines.reserve(static_cast<size_t>(last + 1) * kTypicalLineBytes);
  std::optional<Misfit> misfit;
  for (int i = 0; i <= last; ++i) {
    const int n = p.SelectionList(i);
    const std::string& name = p.PointName(n);
    if (const std::string fault = PointNameFault(name); !fault.empty()) RefuseNameToWrite(app, n, fault);
    if (misfit) continue;
    const double x = p.PointX(n);
    const double y = p.PointY(n);
    const double z = p.PointZ(n);
    if (!PointListHolds(x) || !PointListHolds(y) || !PointListHolds(z)) {
      misfit = MisfitOf(app, n, false);
      continue;
    }
    files::AppendPointListFileLine(lines, name, x, y, z, p.PointAttribute(n));
    lines += rt::kLineEnd;
  }
  if (misfit) RefuseMisfit(app, *misfit);
  return lines;
}

}  // namespace

void WriteSelectedPoints(App& app) {
  app.job.TruncatedNameCount = 0;
  const bool port = app.output.InstrumentListFormat == 1;
  if (port) {
    files::CheckPointNamesToWrite(app);
    CheckSelectedPointsFitLayout(app, port);
    const int last = RtWhole(app.points.SelectionLast);
    for (int i = 0; i <= last; ++i) WritePortRecord(app, i, EntryOfPoint(app, app.points.SelectionList(i)));
  } else {
    RtPrintToFile(kJobFile, FileLayoutLines(app), false);
  }
  RtPrintToFile(kJobFile, std::string(1, kEndOfList));
  if (port && app.job.TruncatedNameCount > 0) files::AnnounceCutPortNames(app);
}

void ReadPointList(App& app) {
  try {
    const files::PointListRead read = files::ReadPointListEntries(app);
    files::StorePointList(app, read);
  } catch (const files::JobReadRefused& refused) {
    RtRaise(refused.errorNumber);
  }
}

void ShowLoadingMessage(App& app) {
  RtPrintStr("", true);
  RtPrintStr(" " + FileNameInHand(app) + " データ読込中  しばらくお待ちください。", true);
}
