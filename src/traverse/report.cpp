/*
 * Writes traverse report lines into the print buffer in one of two layouts chosen by the print
 * modes. The simple layout is labelled lines built with RtFormatUsing. In the column layout, one
 * line accumulates in ReportLine over several calls before it is written. For the reverse
 * traverse, the leg's columns are appended here to the point line started elsewhere. The open
 * reverse traverse keeps each finished line in PendingReportLine until the next leg supplies the
 * included angle, and FlushPendingReportLine writes the last one. For sights, PrintSightLine
 * either prints simple lines or leaves columns 0 to 6 in ReportLine for the caller to finish.
 */
#include "traverse/report.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/app.h"
#include "core/columns.h"
#include "core/constants.h"
#include "core/numeric.h"
#include "core/report_table.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"

namespace {

using core::kPrintBuffer;


void WriteHeightPart(App& app) {
  const traverse::State& t = app.traverse;
  const std::string vertical = FormatAngleOf(app, DmsToDegrees(t.InverseVerticalAngle));
  // The height part spans one full line and then one more line built in pieces. The gradient is
  // printed without a line end, the running totals are appended only when CumulativeSlopeDistance
  // is non-zero, and the final empty print ends that line.
  RtPrintToFile(kPrintBuffer, RtFormatUsing("               z=#######.###  s=#######.###  V=&         &",
                                            {t.HeightDifference, t.InverseSlopeDistance, vertical}));
  RtPrintToFile(kPrintBuffer, RtFormatUsing("               %=#######.###", {t.InverseGradient}), false);
  if (t.CumulativeSlopeDistance != 0) {
    RtPrintToFile(kPrintBuffer, RtFormatUsing("  -=#######.###  /=#######.###",
                                              {t.CumulativeDistance, t.CumulativeSlopeDistance}),
                  false);
  }
  RtPrintToFile(kPrintBuffer, "");
}

}  // namespace

namespace {

using namespace report_table;

constexpr std::string_view kFirstLegMarker = "   (基準点) ";
constexpr int kAngleFieldBlanks = 12;

// SubmenuChoice is floored, so any choice from 5 up to just below 6 counts as the radiation, and
// any 4.x counts as the open traverse.
bool IsRadiationReverse(const App& app) { return std::floor(app.job.SubmenuChoice) == 5; }
bool IsOpenReverse(const App& app) { return std::floor(app.job.SubmenuChoice) == 4; }

// The included-angle column of a leg line (see PrintDirectionDistanceReport).
void AppendAngleColumn(App& app, const std::string& included) {
  traverse::State& t = app.traverse;
  // AngleColumnStart records the byte offset of the angle column in this line, so
  // HeldLineWithAngle can later splice the angle into the held copy at the same place.
  t.AngleColumnStart = static_cast<double>(t.ReportLine.size());
  const bool radiation = IsRadiationReverse(app);
  // On the first leg (count 1), the radiation shows the marker and other kinds show blanks. On
  // later legs the radiation writes its angle now, while the open traverse writes blanks. Any
  // other submenu choice past the first leg appends nothing to this column.
  if (radiation && t.ReverseTraverseLegCount == 1) {
    t.ReportLine += kFirstLegMarker;
  } else if (t.ReverseTraverseLegCount == 1) {
    t.ReportLine += std::string(kAngleFieldBlanks, ' ');
  } else if (radiation) {
    t.ReportLine += AngleField(app, kRevAngle, included);
  } else if (IsOpenReverse(app)) {
    t.ReportLine += std::string(kAngleFieldBlanks, ' ');
    // The open traverse keeps the angle for the previous point's line, which is still held,
    // instead of placing it in this line.
    t.PendingAngleText = included;
  }
}

// The held-back line with the angle at its point put into its angle column;
// everything behind the column is kept, however long the line.
std::string HeldLineWithAngle(const App& app) {
  const traverse::State& t = app.traverse;
  // The start is clamped to the held line's length, and the old field is overwritten rather than
  // the text shifted. With start 40 and a 12-byte column, bytes 0-39 are kept, the new field
  // follows, and bytes from 52 on are appended.
  const std::size_t start = std::min(static_cast<std::size_t>(t.AngleColumnStart), t.PendingReportLine.size());
  const std::size_t behind = start + static_cast<std::size_t>(ColumnBytes(app, kRevAngle));
  std::string line = t.PendingReportLine.substr(0, start) + AngleField(app, kRevAngle, t.PendingAngleText);
  if (behind < t.PendingReportLine.size()) line += t.PendingReportLine.substr(behind);
  return line;
}

void AppendLegColumns(App& app, const std::string& included) {
  traverse::State& t = app.traverse;
  const points::Store& p = app.points;
  std::string& line = t.ReportLine;
  if (ColumnOn(app, kRevDz)) line += ValueField(app, kRevDz, t.HeightDifference, 7);
  if (ColumnOn(app, kRevDirection)) line += AngleField(app, kRevDirection, t.FormattedDirection);
  if (ColumnOn(app, kRevAngle)) AppendAngleColumn(app, included);
  if (ColumnOn(app, kRevDistance)) line += ValueField(app, kRevDistance, p.HorizontalDistance, 7);
  // The scaled distance divides by ScaleFactor. AskScaleFactorForReport accepts only a factor
  // above 0 when this column is switched on.
  if (ColumnOn(app, kRevScaledDistance)) {
    line += ValueField(app, kRevScaledDistance, p.HorizontalDistance / app.shell.ScaleFactor, 7);
  }
  // The slope-distance, vertical-angle and gradient columns are appended only under ZE 3, even
  // when they are switched on.
  if (app.settings.ZE == 3) {
    const std::string vertical = FormatAngleOf(app, DmsToDegrees(t.InverseVerticalAngle));
    if (ColumnOn(app, kRevRunningDistance)) {
      line += ValueField(app, kRevRunningDistance, t.CumulativeDistance, 7);
    }
    if (ColumnOn(app, kRevSlopeDistance)) line += ValueField(app, kRevSlopeDistance, t.InverseSlopeDistance, 7);
    if (ColumnOn(app, kRevRunningSlope)) {
      line += ValueField(app, kRevRunningSlope, t.CumulativeSlopeDistance, 7);
    }
    if (ColumnOn(app, kRevVerticalAngle)) line += AngleField(app, kRevVerticalAngle, vertical);
    if (ColumnOn(app, kRevGradient)) line += ValueField(app, kRevGradient, t.InverseGradient, 6);
  }
  if (ColumnOn(app, kRevListedName)) line += "  " + app.points.ListedPointName;
}

// The leg line in the column layout: written at once, or held back in the open
// reverse traverse until the next leg brings the angle at its point.
void WriteLegLine(App& app) {
  traverse::State& t = app.traverse;
  const bool open = IsOpenReverse(app);
  // The radiation, and the open traverse without the angle column, write at once. The open
  // traverse with the angle column counts first. From the third call on, it writes the previous
  // line with this leg's angle. On the first leg the count goes to 2 and nothing is written,
  // because the starting point's line was already written when it was begun.
  if (IsRadiationReverse(app) || (open && !ColumnOn(app, kRevAngle))) {
    RtPrintToFile(kPrintBuffer, t.ReportLine);
    t.ReverseTraverseLegCount += 1;
  } else if (open) {
    t.ReverseTraverseLegCount += 1;
    if (t.ReverseTraverseLegCount > 2) RtPrintToFile(kPrintBuffer, HeldLineWithAngle(app));
  }
  // The line is kept on every call, also in the modes that already wrote it; only the open
  // traverse with the angle column reads it back.
  t.PendingReportLine = t.ReportLine;
}

}  // namespace

void PrintDirectionDistanceReport(App& app) {
  traverse::State& t = app.traverse;
  const double length = app.points.HorizontalDistance;
  t.FormattedDirection = FormatLegAngleOf(app, app.points.LegDirection, length);
  // IncludedAngle is in dd.mmss and is converted to degrees first, while LegDirection is passed as
  // it stands.
  const std::string included = FormatLegAngleOf(app, DmsToDegrees(t.IncludedAngle), length);
  // Print modes above 1 use the column layout and return here; mode 1 or less falls through to the
  // simple lines.
  if (t.ReverseTraversePrintMode > 1) {
    AppendLegColumns(app, included);
    WriteLegLine(app);
    return;
  }
  RtPrintToFile(kPrintBuffer,
                RtFormatUsing("               A=&         &  H=&         &  L=#######.###",
                              {t.FormattedDirection, included, RoundDistance(app, app.points.HorizontalDistance)}));
  if (app.settings.ZE == 3) WriteHeightPart(app);
  RtPrintToFile(kPrintBuffer, "");
}

void PrintStationHeader(App& app) {
  if (app.settings.ZD > 2) return;
  points::Store& p = app.points;
  const traverse::State& t = app.traverse;
  // orientation is a reference, so the reduction is stored back into LegDirection.
  double& orientation = p.LegDirection;
  orientation = ReduceDegreesAbove360(orientation);
  p.WorkPointX = p.FromPointX;
  p.WorkPointY = p.FromPointY;
  p.DesignatedPointZ = t.ObservationStationHeight;
  app.input.Answer = p.FromPointName;
  p.CurrentPointNumber = p.StationPointNumber;
  RtPrintToFile(kPrintBuffer, RtFormatUsing("               A=&         &", {FormatAngleOf(app, orientation)}),
                false);
  const double instrument = app.fieldbook.ObservationInstrumentHeight;
  // The Z and i part is added only for a non-zero instrument height; the final empty print ends
  // the line either way.
  if (instrument != 0) {
    RtPrintToFile(kPrintBuffer,
                  RtFormatUsing("  Z=#######.###  i=#######.###", {t.ObservationStationHeight, instrument}), false);
  }
  RtPrintToFile(kPrintBuffer, "");
}

namespace {

// Columns 0 to 6 of the traverse calculation's sight line, left in ReportLine
// for the caller to complete. `vertical` is the vertical angle's text, empty
// when the sight has none (no reading, a height difference, or no simple
// lines), whose column then stays blank.
void BuildObservationColumns(App& app, const std::string& vertical) {
  traverse::State& t = app.traverse;
  std::string& line = t.ReportLine;
  // The line is cleared first, so with the station column off, the first column that is on starts
  // at byte 0.
  line.clear();
  if (ColumnOn(app, kCalcStation)) {
    line = columns::PadTo(RtTrim(t.ReportStationName) + "        ", ColumnBytes(app, kCalcStation));
  }
  if (ColumnOn(app, kCalcInstrumentHeight)) {
    line += ValueField(app, kCalcInstrumentHeight, app.fieldbook.ObservationInstrumentHeight, 4);
  }
  if (ColumnOn(app, kCalcTarget)) {
    // The target column gives two of its bytes to the leading blanks; the max with 0 keeps a
    // narrow width from going negative.
    line += "  " + columns::PadTo(RtTrim(t.TargetPointName) + "        ",
                                  std::max(ColumnBytes(app, kCalcTarget) - 2, 0));
  }
  if (ColumnOn(app, kCalcTargetHeight)) line += ValueField(app, kCalcTargetHeight, t.TargetHeight, 4);
  if (ColumnOn(app, kCalcHorizontal)) line += AngleField(app, kCalcHorizontal, t.HorizontalAngleText);
  if (ColumnOn(app, kCalcSlopeDistance)) line += ValueField(app, kCalcSlopeDistance, t.SlopeDistance, 7);
  if (ColumnOn(app, kCalcVertical)) {
    // A blank field as wide as the column keeps the following columns in place.
    line += vertical.empty() ? std::string(static_cast<std::size_t>(ColumnBytes(app, kCalcVertical)), ' ')
                             : AngleField(app, kCalcVertical, vertical);
  }
}

// The body of both sight lines. `reading` is false for a sight without a
// vertical reading, whose vertical field stays out as for one whose
// VerticalAngleText is empty.
void PrintSightLine(App& app, bool reading) {
  traverse::State& t = app.traverse;
  const fieldbook::State& f = app.fieldbook;
  // With DistancePromptFlag 1, the vertical value is printed as a plain number and never formatted
  // as an angle. `vertical` therefore stays empty, and its column stays blank.
  const bool levelled = t.DistancePromptFlag == 1;
  const bool simple = SimpleCalculationReport(app);
  t.VerticalLabel = levelled ? "z=" : "V=";
  t.DistanceLabel = levelled ? "L=" : "S=";
  t.HorizontalAngleText = FormatAngleOf(app, DmsToDegrees(t.ObservedHorizontalAngle));
  std::string vertical;
  if (app.settings.ZD <= 2) {
    if (simple) {
      RtPrintToFile(kPrintBuffer, "");
      RtPrintToFile(kPrintBuffer,
                    RtFormatUsing("               &&&         &  &&#######.###",
                                  {app.shell.HeightLabel, t.HorizontalAngleText, t.DistanceLabel, t.SlopeDistance}),
                    false);
    }
    // Both an entered vertical text and a present reading are needed; without either, `vertical`
    // stays empty.
    if (!f.VerticalAngleText.empty() && reading) {
      if (!levelled) {
        vertical = FormatAngleOf(app, DmsToDegrees(f.ObservedVerticalAngle));
        if (simple) RtPrintToFile(kPrintBuffer, RtFormatUsing("  &&&         &", {t.VerticalLabel, vertical}), false);
      } else if (simple) {
        RtPrintToFile(kPrintBuffer, RtFormatUsing("  &&#######.###", {t.VerticalLabel, f.ObservedVerticalAngle}),
                      false);
      }
      if (t.TargetHeight != 0 && simple) {
        RtPrintToFile(kPrintBuffer, RtFormatUsing("  f=##.###", {t.TargetHeight}), false);
      }
    }
    if (simple) RtPrintToFile(kPrintBuffer, "");
  }
  // The columns are built even with ZD above 2; `vertical` is then empty.
  if (!simple) BuildObservationColumns(app, vertical);
}

}  // namespace

void PrintObservationLine(App& app) {
  traverse::State& t = app.traverse;
  fieldbook::State& f = app.fieldbook;
  t.ObservedHorizontalAngle = f.MeasuredHorizontalAngle;
  t.SlopeDistance = f.MeasuredDistance;
  // A missing vertical reading is stored as 0 and passed on with reading false, so that 0 never
  // shows as an angle.
  f.ObservedVerticalAngle = f.MeasuredVerticalAngle.value_or(0);
  t.TargetHeight = f.ObservationTargetHeight;
  PrintSightLine(app, f.MeasuredVerticalAngle.has_value());
}

// Uses the print fields as they already stand and always treats the vertical reading as present.
void PrintObservationLineBody(App& app) { PrintSightLine(app, true); }

void FlushPendingReportLine(App& app) {
  const traverse::State& t = app.traverse;
  // A held line exists only for the open reverse traverse in column mode with the angle column,
  // once at least one leg has passed; its angle column still holds blanks.
  if (IsOpenReverse(app) && t.ReverseTraversePrintMode > 1 && t.ReverseTraverseLegCount >= 2 &&
      ColumnOn(app, kRevAngle)) {
    RtPrintToFile(kPrintBuffer, t.PendingReportLine);
  }
}
