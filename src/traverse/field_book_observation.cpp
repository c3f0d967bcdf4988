/*
 * Reduces one field-book sight record ("'" or "T") while the field-book calculation walks the
 * book. ProcessFieldBookObservation parses and prints the record, then hands it to ReduceSight. On
 * the second and third closure passes of a connecting or closed block, ReduceSight adds the angle
 * share at each turn; on the third it also spreads the coordinate misclosure by the compass rule.
 * Register then stores the point under its record name and may add a connection vertex, and a turn
 * makes the point the next station. The ZD setting decides what is printed or stored, and running
 * correction sums are kept in app.traverse from leg to leg.
 */
#include "traverse/field_book_observation.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/app.h"
#include "core/columns.h"
#include "core/constants.h"
#include "core/numeric.h"
#include "core/point_names.h"
#include "core/report_table.h"
#include "core/sound.h"
#include "fieldbook/browser.h"
#include "points/registration.h"
#include "points/table.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "traverse/observation.h"
#include "traverse/record_parsing.h"
#include "traverse/report.h"

namespace {

using core::kPrintBuffer;

constexpr int kVertexLayer = 1;
using namespace report_table;

std::string ValueColumn(const App& app, int c, double value) { return ValueField(app, c, value, 7); }
std::string CountColumn(const App& app, int c, double value) {
  return RtRight("     " + RtStr(value), ColumnBytes(app, c));
}
// Whole millimetres between two rounded values, half rounded up: 100.125 after 100.120 gives
// floor(5.0 + 0.5) = 5.
double Millimetres(double rounded, double before) { return std::floor((rounded - before) * 1000 + 0.5); }

bool IsTurn(const App& app) { return app.traverse.FieldBookRecordKind == "T"; }
bool Closing(const App& app) { return app.traverse.TraverseInputKind >= 3; }

// Steps 3 to 8 of the adjustment pass: the angle correction of the leg, the
// sight, the compass-rule shares printed (or their columns appended) and added.
void AdjustLeg(App& app) {
  traverse::State& t = app.traverse;
  points::Store& p = app.points;
  // Taken before LegDirection moves: the whole-second change the share makes in the direction, so
  // the printed correction matches the printed directions.
  const double applied = traverse::AppliedAngleCorrectionOf(p.LegDirection, t.AngleCorrectionShare);
  p.LegDirection += t.AngleCorrectionShare;
  const std::string appliedText = FormatAngleOf(app, applied);
  // The sight is reduced from the corrected leg direction; its azimuth is then brought into the
  // normal range for printing.
  ComputeFromStation(app);
  double& azimuth = app.cogo.PolarAzimuth;
  azimuth = NormalizeDegrees(azimuth);
  // Compass rule: a misclosure of 0.030 over a total of 600 gives a 200 leg a share of 0.010.
  const double dx = traverse::CompassShareOf(t.MisclosureX, t.CumulativeDistance, p.HorizontalDistance);
  const double dy = traverse::CompassShareOf(t.MisclosureY, t.CumulativeDistance, p.HorizontalDistance);
  const double dz = traverse::CompassShareOf(t.MisclosureZ, t.CumulativeDistance, p.HorizontalDistance);
  const bool heights = t.StationInstrumentHeight != 0;
  // Each count is rounded corrected minus rounded uncorrected, so it shows the change in the
  // printed coordinate, not the raw share.
  const double mmX = Millimetres(RoundCoordinate(app, p.WorkPointX + dx), RoundCoordinate(app, p.WorkPointX));
  const double mmY = Millimetres(RoundCoordinate(app, p.WorkPointY + dy), RoundCoordinate(app, p.WorkPointY));
  const double mmZ = Millimetres(RoundHeight(app, p.WorkPointZ + dz), RoundHeight(app, p.WorkPointZ));
  // With ZD above 2 the simple report prints nothing here, while the column report still appends
  // its columns.
  if (app.settings.ZD <= 2 && SimpleCalculationReport(app)) {
    // Differences of rounded running sums, so that the printed shares add up to
    // the rounded misclosure.
    RtPrintToFile(kPrintBuffer,
                  RtFormatUsing("m=&         &  x=#######.###  y=#######.###",
                                {appliedText,
                                 RoundCoordinate(app, t.CorrectionSumX + dx) - RoundCoordinate(app, t.CorrectionSumX),
                                 RoundCoordinate(app, t.CorrectionSumY + dy) - RoundCoordinate(app, t.CorrectionSumY)}),
                  false);
    if (heights) {
      RtPrintToFile(kPrintBuffer,
                    RtFormatUsing("  z=#######.###", {RoundHeight(app, p.WorkPointZ + dz) - RoundHeight(app, p.WorkPointZ)}),
                    false);
    }
    RtPrintToFile(kPrintBuffer, "");
  } else if (!SimpleCalculationReport(app)) {
    std::string& line = t.ReportLine;
    // Seconds with the sign reversed: an applied 0.001 degrees is 3.6 seconds, and floor(-3.6 +
    // 0.5) prints -4.
    if (ColumnOn(app, kCalcEa)) line += CountColumn(app, kCalcEa, std::floor(-applied * 3600 + 0.5));
    if (ColumnOn(app, kCalcDirection)) {
      line += RtRight("      " + FormatAngleOf(app, azimuth), ColumnBytes(app, kCalcDirection));
    }
    if (ColumnOn(app, kCalcDistance)) {
      line += ValueColumn(app, kCalcDistance, RoundDistance(app, t.UnscaledHorizontalDistance));
    }
    if (ColumnOn(app, kCalcScaledDistance)) {
      line += ValueColumn(app, kCalcScaledDistance, RoundDistance(app, p.HorizontalDistance));
    }
    if (ColumnOn(app, kCalcDx)) {
      line += ValueColumn(app, kCalcDx, RoundCoordinate(app, p.WorkPointX) - RoundCoordinate(app, p.FromPointX));
    }
    if (ColumnOn(app, kCalcDy)) {
      line += ValueColumn(app, kCalcDy, RoundCoordinate(app, p.WorkPointY) - RoundCoordinate(app, p.FromPointY));
    }
    if (ColumnOn(app, kCalcDz)) {
      line += ValueColumn(app, kCalcDz, RoundHeight(app, p.WorkPointZ) - RoundHeight(app, t.ObservationStationHeight));
    }
    if (ColumnOn(app, kCalcEx)) line += CountColumn(app, kCalcEx, mmX);
    if (ColumnOn(app, kCalcEy)) line += CountColumn(app, kCalcEy, mmY);
    if (ColumnOn(app, kCalcEz)) line += CountColumn(app, kCalcEz, mmZ);
  }
  // Summed on every leg, printed or not, for the block's summary.
  t.CorrectionSumMmX += mmX;
  t.CorrectionSumMmY += mmY;
  t.CorrectionSumMmZ += mmZ;
  p.WorkPointX += dx;
  p.WorkPointY += dy;
  // The height is the last computed height plus its share and is written back, so TurnToPoint
  // carries the corrected height on; without an instrument height, Z is left uncorrected.
  if (heights) {
    p.WorkPointZ = t.LastComputedHeight + dz;
    t.LastComputedHeight = p.WorkPointZ;
  }
  // Added only after the printing above, which needs the sums as they stood before this leg.
  t.CumulativeAngleCorrection += t.AngleCorrectionShare;
  t.CorrectionSumX += dx;
  t.CorrectionSumY += dy;
}

// Only turns take a share, but the other sights on passes 2 and 3 are reduced from a leg direction
// that already holds the shares of earlier turns.
void ReduceSight(App& app) {
  traverse::State& t = app.traverse;
  if (Closing(app) && IsTurn(app) && t.ClosurePass == 3) {
    AdjustLeg(app);
    return;
  }
  // Pass 2 corrects the angles only, with no coordinate shares and no printed corrections.
  if (Closing(app) && IsTurn(app) && t.ClosurePass == 2) app.points.LegDirection += t.AngleCorrectionShare;
  ComputeFromStation(app);
}

// Adds point n under its name to the index of names, when the index holds it.
void IndexPointName(App& app, double number) {
  traverse::State& t = app.traverse;
  const int n = RtWhole(number);
  // Points above the indexed range are left to LowerPointBears, which adds them when it widens the
  // range; adding them here would enter them twice.
  if (n < 1 || n > t.PointNamesIndexedTo) return;
  t.PointNumbersByName[app.points.PointName(n)].push_back(n);
}

// True when a point below n bears `name`. The index takes the points up to n - 1
// it does not hold yet; an entry whose point has since changed its name is no
// longer believed.
bool LowerPointBears(App& app, int n, const std::string& name) {
  traverse::State& t = app.traverse;
  const points::Store& p = app.points;
  // The index grows lazily up to n - 1. A name may then list a number more than once, which any_of
  // tolerates.
  for (int i = t.PointNamesIndexedTo + 1; i < n; ++i) t.PointNumbersByName[p.PointName(i)].push_back(i);
  t.PointNamesIndexedTo = std::max(t.PointNamesIndexedTo, n - 1);
  const auto found = t.PointNumbersByName.find(name);
  if (found == t.PointNumbersByName.end()) return false;
  return std::any_of(found->second.begin(), found->second.end(),
                     [&](int i) { return i < n && p.PointName(i) == name; });
}

// A connection vertex to the point just registered, when it is the highest
// point and no lower point bears its name. False when the line table is full.
bool AppendVertex(App& app) {
  const points::Store& p = app.points;
  cad::Lines& l = app.lines;
  const int n = RtWhole(p.CurrentPointNumber);
  // A point stored below the top number, or whose name a lower point already bears, gets no
  // vertex. Neither case counts as a full table.
  if (n != RtWhole(p.PointCount())) return true;
  if (LowerPointBears(app, n, app.input.Answer)) return true;
  // Checked before counting, so LineVertexCount never exceeds kLineCapacity.
  if (l.LineVertexCount + 1 > cad::kLineCapacity) return false;
  l.LineVertexCount += 1;
  const double k = l.LineVertexCount;
  l.LinePointNumber(k) = RtInt16(n);
  l.LinePointName(k) = app.input.Answer;
  l.LineType(k) = RtInt16(traverse::VertexLineTypeOf(p.PendingPointAttribute));
  l.LineLayer(k) = kVertexLayer;
  l.LineArc(k).clear();
  return true;
}

bool IsTieRecord(const App& app) {
  return Closing(app) && app.traverse.FieldBookRecordIndex == app.traverse.TieRecordIndex;
}

// False when the calculation had to end here.
bool Register(App& app) {
  traverse::State& t = app.traverse;
  points::Store& p = app.points;
  shell::Settings& s = app.settings;
  // ZD 5 is the closure's silent first walk: nothing is stored or printed.
  if (s.ZD == 5) return true;
  if (IsTieRecord(app)) {
    // The tie point is known, so it is only printed. ZD stays 1 after this as far as this code
    // goes.
    s.ZD = 1;
    if (SimpleCalculationReport(app)) RtPrintToFile(kPrintBuffer, "     " + t.TiePointName, false);
    StorePoint(app, points::WorkPointOf(p));  // printed only, ZD being 1: nothing to index
    return true;
  }
  if (s.ZD == 1) {
    PrintLineAndDistance(app);
    return true;
  }
  // Only the continuous and single kinds store points. The manual kind prints the sight and moves
  // the start number to the next free point.
  const bool registering = t.CalculationKind == 1 || t.CalculationKind == 2;
  if (!registering) {
    PrintLineAndDistance(app);
    t.NewPointStartNumber = p.NextPointNumber();
    return true;
  }
  const std::string& name = app.input.Answer;  // the record's, as its parse left it
  // Returning true lets a turn still go on from the unregistered sight.
  if (traverse::RecordNameRefused(app, name)) return true;  // said; the sight goes on unregistered
  const double n = FirstFreePointFrom(app, t.NewPointStartNumber);
  // StopCalculation moves the cursor to the last record, so the walk ends after this one.
  // Returning false skips the turn.
  if (n == 0) {
    traverse::StopCalculation(app, " 登録できる点番がありません。計算を終わります");
    return false;
  }
  // The reduced sight under the record's name and attribute.
  const points::Point sight = {name, p.WorkPointX, p.WorkPointY, p.WorkPointZ, p.PendingPointAttribute};
  if (const std::optional<int> stored = StorePointAt(app, n, sight)) IndexPointName(app, *stored);
  // The closure undoes a refused block by these numbers only.
  if (t.ClosurePass == 3 && !IsFreePoint(app, RtWhole(n))) t.BlockPointNumbers.push_back(RtWhole(n));
  t.NewPointStartNumber = p.NextPointNumber();
  if (!AppendVertex(app)) {
    traverse::StopCalculation(app, " 結線データが一杯です。計算を終わります");
    return false;
  }
  return true;
}

// The sighted point becomes the next station.
void TurnToPoint(App& app) {
  traverse::State& t = app.traverse;
  points::Store& p = app.points;
  // The back direction from the new station to the one it was sighted from.
  p.LegDirection = ReduceDegreesBelow360(app.cogo.PolarAzimuth + 180);
  p.FromPointX = p.WorkPointX;
  p.FromPointY = p.WorkPointY;
  t.ObservationStationHeight = t.StationPointZ = t.LastComputedHeight;
  t.ReportStationName = t.TargetPointName;
  const std::string& record = app.fieldbook.FieldBookRecord(RtWhole(t.FieldBookRecordIndex));
  // The next station's instrument height comes from columns 45 to 51 of the turn record itself.
  app.fieldbook.ObservationInstrumentHeight = traverse::RecordFieldValue(columns::Columns(record, 45, 51));
  RtPrintStr("ﾀ-ﾝ  ", true);
  // Above ZD 2, and at the tie point, the turn is shown on the screen only.
  if (app.settings.ZD > 2 || IsTieRecord(app)) return;
  const bool heights = t.StationInstrumentHeight != 0;
  const std::string text =
      heights ? "ﾀ-ﾝ " + RtFormatUsing("  i=##.###", {app.fieldbook.ObservationInstrumentHeight}) : "ﾀ-ﾝ ";
  if (SimpleCalculationReport(app)) {
    RtPrintToFile(kPrintBuffer, "");
    RtPrintToFile(kPrintBuffer, text, false);
  } else if (!ColumnOn(app, kCalcStation)) {
    RtPrintToFile(kPrintBuffer, text);
  }
}

}  // namespace

void traverse::ForgetPointNames(App& app) {
  app.traverse.PointNumbersByName.clear();
  app.traverse.PointNamesIndexedTo = 0;
}

void traverse::StopCalculation(App& app, const std::string& message) {
  RtPrintStr(message, true);
  PlaySound(app, "chord.wav");
  // The caller's loop adds one and then stops, because the index passes FieldBookRecordLimit.
  app.traverse.FieldBookRecordIndex = app.traverse.FieldBookRecordLimit;
}

double traverse::AppliedAngleCorrectionOf(double azimuth, double share) {
  const auto whole = [](double a) { return DmsToDegreesWholeSeconds(DegreesToDms(a)); };
  return whole(azimuth + share) - whole(azimuth);
}

double traverse::CompassShareOf(double misclosure, double totalLength, double leg) {
  // A block whose legs add up to nothing gets no share, and no division by zero takes place.
  if (totalLength == 0) return 0;
  return misclosure / totalLength * leg;
}

int traverse::VertexLineTypeOf(const std::string& attribute) {
  // A point with no attribute gets line type 9. Otherwise the value of the attribute's first
  // character is used.
  if (attribute.empty()) return 9;
  return static_cast<int>(RtVal(attribute.substr(0, 1)));
}

void ProcessFieldBookObservation(App& app) {
  traverse::State& t = app.traverse;
  points::Store& p = app.points;
  ParseObservationRecord(app);
  // Kept for the station name if this is a turn. Register reads the name from app.input.Answer as
  // the parse left it.
  t.TargetPointName = app.input.Answer;
  PrintObservationLine(app);
  ReduceSight(app);
  p.PendingPointX = p.WorkPointX;
  p.PendingPointY = p.WorkPointY;
  RtPrintStr(app.fieldbook.FieldBookRecord(RtWhole(t.FieldBookRecordIndex)), true);
  // A sight that ended the calculation is not turned on.
  if (Register(app) && IsTurn(app)) TurnToPoint(app);
}
