// A point's line in the column reports of the traverses: the reverse
// traverse's line started by a designated point, and the traverse
// calculation's observation line completed by a computed point.
#include "traverse/report_line.h"

#include <cmath>
#include <string>
#include <string_view>

#include "core/app.h"
#include "core/constants.h"
#include "core/numeric.h"
#include "core/report_table.h"
#include "points/point_list_line.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"

namespace {

using core::kPrintBuffer;
constexpr int kCodeColumnMax = 99;
constexpr std::string_view kBacksightMarker = "   (後視点)";

using namespace report_table;

// A byte count from a width; a negative one is the argument error.
int ByteCount(double n) {
  const int count = RtWhole(n);
  if (count < 0) RtRaise(kErrIllegalArgument);
  return count;
}

// The first n bytes of the text (all of it when shorter). A cut through a
// double-byte character leaves a blank in place of its first byte, so the width
// stays n and no half character reaches the report.
std::string LeftBytes(std::string_view text, double n) {
  const int count = ByteCount(n);
  if (static_cast<std::size_t>(count) >= text.size()) return std::string(text);
  std::string cut = rt::CutBytes(text, count);
  cut.resize(static_cast<std::size_t>(count), ' ');
  return cut;
}

// The last n bytes of the text (all of it when shorter).
std::string RightBytes(std::string_view text, double n) { return RtRight(text, ByteCount(n)); }

// The number text without its blanks (" 12" gives "12").
std::string PlainNumber(double x) {
  std::string text = RtStr(x);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

bool IsPickedOrUnregistered(const std::string& answer) { return answer == "F" || answer == "P"; }

// A name column: two blanks, then the name padded with `padding` blanks and cut
// to the rest of the width.
std::string NameColumn(std::string_view name, int padding, double width) {
  return "  " + LeftBytes(std::string(name) + std::string(static_cast<std::size_t>(padding), ' '),
                          width - 2);
}

// A value right-aligned in its column, with the decimals the width leaves after
// seven bytes (nine for the X and Y coordinates).
std::string NumericColumn(double value, double width) {
  return FormatDecimalsRight(value, width - 7, width);
}
std::string CoordinateColumn(double value, double width) {
  return FormatDecimalsRight(value, width - 9, width);
}

// The coordinate differences from the from-point to the work point, each
// coordinate rounded first.
double RoundedDx(const App& app) {
  return RoundCoordinate(app, app.points.WorkPointX) - RoundCoordinate(app, app.points.FromPointX);
}
double RoundedDy(const App& app) {
  return RoundCoordinate(app, app.points.WorkPointY) - RoundCoordinate(app, app.points.FromPointY);
}

// --- Reverse-traverse form -------------------------------------------------

std::string ReverseNumberColumn(const App& app) {
  if (IsPickedOrUnregistered(app.input.Answer)) return "       ";
  const std::string number = PlainNumber(app.points.CurrentPointNumber);
  return RightBytes("        " + number, ColumnWidth(app, kRevNumber));
}

std::string ReverseNameColumn(const App& app) {
  const double width = ColumnWidth(app, kRevName);
  if (IsPickedOrUnregistered(app.input.Answer)) return LeftBytes(std::string(14, ' '), width);
  return NameColumn(app.input.Answer, 12, width);
}

// Blanks as wide as the columns 5 to 8 that are on, to set the backsight marker
// of a radiation under the direction column.
std::string BlanksOfColumns5To8(const App& app) {
  int blanks = 0;
  for (int c = kRevDx; c <= kRevDirection; ++c) {
    if (ColumnOn(app, c)) blanks += ByteCount(ColumnWidth(app, c));
  }
  return std::string(static_cast<std::size_t>(blanks), ' ');
}

// The first point of a reverse traverse is written at once, as the backsight of
// a radiation or the start of an open traverse.
void WriteFirstReversePoint(App& app) {
  traverse::State& t = app.traverse;
  t.ReverseTraverseLegCount = 1;
  RtPrintToFile(kPrintBuffer, t.ReportLine, false);
  if (std::trunc(app.job.SubmenuChoice) == 5) {
    RtPrintToFile(kPrintBuffer, BlanksOfColumns5To8(app) + std::string(kBacksightMarker));
  } else {
    RtPrintToFile(kPrintBuffer, "");
  }
}

void StartReverseTraverseLine(App& app) {
  const points::Store& p = app.points;
  std::string& line = app.traverse.ReportLine;
  line.clear();
  if (ColumnOn(app, kRevNumber)) line += ReverseNumberColumn(app);
  if (ColumnOn(app, kRevName)) line += ReverseNameColumn(app);
  // The coordinates as they stand: the widths give the decimals.
  if (ColumnOn(app, kRevX)) line += CoordinateColumn(p.WorkPointX, ColumnWidth(app, kRevX));
  if (ColumnOn(app, kRevY)) line += CoordinateColumn(p.WorkPointY, ColumnWidth(app, kRevY));
  if (ColumnOn(app, kRevZ)) line += NumericColumn(p.WorkPointZ, ColumnWidth(app, kRevZ));
  if (app.traverse.ReverseTraverseLegCount == 0) WriteFirstReversePoint(app);
  // The caller appends the further columns and writes the line.
  if (ColumnOn(app, kRevDx)) line += NumericColumn(RoundedDx(app), ColumnWidth(app, kRevDx));
  if (ColumnOn(app, kRevDy)) line += NumericColumn(RoundedDy(app), ColumnWidth(app, kRevDy));
}

// --- Traverse-calculation form ---------------------------------------------

bool IsObservationRecord(const App& app) { return app.traverse.FieldBookRecordKind == "'"; }

// The closure columns (ea, ex, ey, ez) hold blanks on the observation records of
// a connecting or closed traverse, and nothing at all otherwise.
void AppendClosureColumn(App& app, int c) {
  if (ColumnOn(app, c) && app.traverse.TraverseInputKind >= 3 && IsObservationRecord(app)) {
    app.traverse.ReportLine += RightBytes("       ", ColumnWidth(app, c));
  }
}

void AppendObservationColumns(App& app) {
  const points::Store& p = app.points;
  const traverse::State& t = app.traverse;
  std::string& line = app.traverse.ReportLine;
  AppendClosureColumn(app, kCalcEa);
  if (ColumnOn(app, kCalcDirection)) {
    app.numbers.AngleToFormat = p.LegDirection;
    FormatAngle(app);
    line += RightBytes("        " + app.numbers.FormattedAngle, ColumnWidth(app, kCalcDirection));
  }
  if (ColumnOn(app, kCalcDistance)) {
    line += NumericColumn(RoundDistance(app, t.UnscaledHorizontalDistance),
                          ColumnWidth(app, kCalcDistance));
  }
  if (ColumnOn(app, kCalcScaledDistance)) {
    line += NumericColumn(RoundDistance(app, p.HorizontalDistance),
                          ColumnWidth(app, kCalcScaledDistance));
  }
  if (ColumnOn(app, kCalcDx)) line += NumericColumn(RoundedDx(app), ColumnWidth(app, kCalcDx));
  if (ColumnOn(app, kCalcDy)) line += NumericColumn(RoundedDy(app), ColumnWidth(app, kCalcDy));
  if (ColumnOn(app, kCalcDz)) {
    line += NumericColumn(RoundHeight(app, p.WorkPointZ) - RoundHeight(app, t.StationPointZ),
                          ColumnWidth(app, kCalcDz));
  }
  AppendClosureColumn(app, kCalcEx);
  AppendClosureColumn(app, kCalcEy);
  AppendClosureColumn(app, kCalcEz);
}

// MarkDigit := character 2 of the record's attribute; PointMarkText := its text
// in MarkSymbolTable, "" for anything but a digit.
void LookUpMark(App& app) {
  points::Store& p = app.points;
  const std::string& attribute =
      app.fieldbook.FieldBookAttribute(app.traverse.FieldBookRecordIndex);
  p.MarkDigit = RtMid(attribute, 2, 1);
  p.PointMarkText.clear();
  if (p.MarkDigit.size() == 1 && p.MarkDigit[0] >= '0' && p.MarkDigit[0] <= '9') {
    p.PointMarkText = std::string(MarkSymbolTable[static_cast<std::size_t>(p.MarkDigit[0] - '0')]);
  }
}

void CompleteTraverseLine(App& app) {
  const points::Store& p = app.points;
  const traverse::State& t = app.traverse;
  std::string& line = app.traverse.ReportLine;
  if (t.TraverseInputKind <= 2 || IsObservationRecord(app)) AppendObservationColumns(app);
  if (ColumnOn(app, kCalcX)) {
    line += CoordinateColumn(RoundCoordinate(app, p.WorkPointX), ColumnWidth(app, kCalcX));
  }
  if (ColumnOn(app, kCalcY)) {
    line += CoordinateColumn(RoundCoordinate(app, p.WorkPointY), ColumnWidth(app, kCalcY));
  }
  if (ColumnOn(app, kCalcZ)) {
    line += NumericColumn(RoundHeight(app, p.WorkPointZ), ColumnWidth(app, kCalcZ));
  }
  if (ColumnOn(app, kCalcName)) line += NameColumn(t.TargetPointName, 8, ColumnWidth(app, kCalcName));
  LookUpMark(app);
  if (ColumnOn(app, kCalcMark)) {
    line += LeftBytes("  " + p.PointMarkText + "        ", ColumnWidth(app, kCalcMark));
  }
  if (ColumnOn(app, kCalcCode)) {
    const std::string& attribute = app.fieldbook.FieldBookAttribute(t.FieldBookRecordIndex);
    const double from = p.PointMarkText.empty() ? 2 : 3;
    line += "  " + LeftBytes(RtMid(attribute, from), kCodeColumnMax);
  }
  RtPrintToFile(kPrintBuffer, line);
}

}  // namespace

PointLineLayout PointLineLayoutOf(const App& app) {
  const traverse::State& t = app.traverse;
  const bool simple = SimpleCalculationReport(app);
  return {.columns = t.ReverseTraversePrintMode > 1 || (!simple && t.PrintingReferencePoints == 0),
          .numbered = t.ReverseTraversePrintMode <= 1 && (simple || t.PrintingReferencePoints == 1),
          .fromColumn15 = simple};
}

void PrintPointReportColumns(App& app) {
  if (app.traverse.ReverseTraversePrintMode > 1) {
    StartReverseTraverseLine(app);
  } else {
    CompleteTraverseLine(app);
  }
}
