#include "traverse/inverse_report.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cogo/base_inputs.h"
#include "core/app.h"
#include "core/decimal.h"
#include "core/numeric.h"
#include "core/plane.h"
#include "points/geometry.h"
#include "points/point_input.h"
#include "runtime/console.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "traverse/report.h"
#include "ui/view.h"

namespace {

constexpr int kReadoutColour = 5;
constexpr int kNormalColour = 7;
constexpr int kGuideContourDistance = 186;

// Keeps the vertical angle and the gradient finite for a point on the station.
constexpr double kLevelFloor = 1e-10;
constexpr double kGradientFloor = 1e-19;


// The designated point as the next point of the polygon section's profile:
// its height as X, the chainage as Y, written straight into the table; the
// point before it, unless it is the first, takes the angle at it as its code.
void RegisterProfilePoint(App& app) {
  points::Store& p = app.points;
  traverse::State& t = app.traverse;
  t.ProfilePointNumber += 1;
  const int n = RtWhole(t.ProfilePointNumber);
  p.Put(n, {app.input.Answer, p.WorkPointZ, t.CumulativeDistance, 0, "05"});
  if (p.PointY(n - 1) != 0) p.SetAttribute(n - 1, "05H=" + RtTrim(t.IncludedAngleText));
}

// The second and third readout lines of the three-dimensional mode.
void PrintHeightPart(App& app) {
  points::Store& p = app.points;
  traverse::State& t = app.traverse;
  p.WorkPointZ = p.DesignatedPointZ;
  const double level = RoundDistance(app, p.HorizontalDistance);
  t.HeightDifference = RoundHeight(app, p.WorkPointZ) - RoundHeight(app, p.FromPointZ) -
                       app.cogo.SetupInstrumentHeight + t.TargetHeight;
  t.InverseSlopeDistance = RoundDistance(app, std::sqrt(t.HeightDifference * t.HeightDifference + level * level));
  const double elevation = RadiansToDegrees(std::atan(t.HeightDifference / (level + kLevelFloor)));
  t.InverseVerticalAngle = DegreesToDms(app.settings.VV == 0 ? 90 - elevation : elevation);
  t.InverseGradient = std::floor(t.HeightDifference / (level + kGradientFloor) * 100000 * 100) / 100000;
  RtPrintUsingNum(" V=&         &  s=######.###   z=######.###",
                  {FormatAngleOf(app, DmsToDegrees(t.InverseVerticalAngle)), t.InverseSlopeDistance, t.HeightDifference},
                  true);
  if (t.CumulativeSlopeDistance == 0) return;
  t.CumulativeDistance += level;
  t.CumulativeSlopeDistance += t.InverseSlopeDistance;
  RtPrintUsingNum(" %=&        &   -=#######.###  /=#######.###",
                  {RtNumText(t.InverseGradient), t.CumulativeDistance, t.CumulativeSlopeDistance}, true);
  if (t.PolygonSectionMode == 1) RegisterProfilePoint(app);
}

}  // namespace

void ReportTwoPointInverse(App& app) {
  InputPoint(app);
  if (ui::Abandoned(app)) {
    RtColor(kNormalColour);
    return;
  }
  PrintInverseReport(app);
}

void ReportLegOffStation(App& app) {
  for (;;) {
    InputPoint(app);
    if (ui::Abandoned(app)) {
      RtColor(kNormalColour);
      return;
    }
    ComputeDirectionAndDistance(app);
    if (!RefuseLegWithoutLength(app)) break;
  }
  PrintInverseReport(app);
}

void PrintInverseReport(App& app) {
  traverse::State& t = app.traverse;
  ComputeLegAndIncludedAngle(app);
  RtColor(kReadoutColour);
  const double length = app.points.HorizontalDistance;
  t.FormattedDirection = FormatLegAngleOf(app, app.points.LegDirection, length);
  t.IncludedAngleText = FormatLegAngleOf(app, DmsToDegrees(t.IncludedAngle), length);
  RtPrintUsingNum(" A=&         &  H=&         &  L=######.###",
                  {t.FormattedDirection, t.IncludedAngleText, RoundDistance(app, app.points.HorizontalDistance)}, true);
  if (app.settings.ZE == 3) PrintHeightPart(app);
  RtColor(kNormalColour);
}

void ComputeLegAndIncludedAngle(App& app) {
  ComputeDirectionAndDistance(app);
  DrawLineToPoint(app);
  traverse::State& t = app.traverse;
  t.IncludedAngle = app.points.LegDirection + 1260 - t.BackDirection;
  NormalizeAngleToDms(app);
}

void NormalizeAngleToDms(App& app) {
  double& angle = app.traverse.IncludedAngle;
  angle = DegreesToDms(NormalizeDegrees(angle));
}

void AdvanceStationAndReport(App& app) {
  points::Store& p = app.points;
  p.FromPointX = p.WorkPointX;
  p.FromPointY = p.WorkPointY;
  p.FromPointZ = p.DesignatedPointZ;
  // A leg without length leaves the station where it was, facing as before.
  if (p.HorizontalDistance >= plane::kSamePlace) app.traverse.BackDirection = p.LegDirection;
  PrintDirectionDistanceReport(app);
}

namespace {

using Wide = __int128;

// Heights and the interval are laid on one decimal grid, fine enough for every
// digit they carry but coarse enough that no value passes 10^20 grid steps: a
// product of a leg's rise with a distance's 17 digits then stays within Wide.
constexpr int kGridDigits = 20;

Wide PowerOfTen(int n) {
  Wide p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// How many digits d's whole value spans above its grid: |d| < 10^TopOf(d).
int TopOf(Decimal d) {
  int top = d.exponent;
  for (std::int64_t n = d.digits; n != 0; n /= 10) ++top;
  return top;
}

// d in steps of 10^grid, rounded half away from zero where d is finer.
Wide OnGrid(Decimal d, int grid) {
  if (d.exponent >= grid) return d.digits * PowerOfTen(d.exponent - grid);
  if (grid - d.exponent > 18) return 0;
  const Wide step = PowerOfTen(grid - d.exponent);
  const Wide magnitude = (Wide{d.digits < 0 ? -d.digits : d.digits} + step / 2) / step;
  return d.digits < 0 ? -magnitude : magnitude;
}

Wide FloorDivide(Wide a, Wide b) {  // b > 0
  const Wide q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

Wide Magnitude(Wide a) { return a < 0 ? -a : a; }

// A leg's contours counted on the decimal grid: contour k lies at k x interval,
// its crossing at distance x (k x interval - station) / rise along the leg.
struct ContourWalk {
  Wide station = 0, rise = 0, interval = 0;  // on the grid
  Wide first = 0;                            // k of the first contour listed
  int direction = 0;                         // +1 up the leg, -1 down, 0 none
  double count = 0;                          // contours within the leg
};

// The first contour on a rising leg is the multiple of the interval above the
// station, on a falling one the multiple at or below it; the last is the one
// at or before the far end. A leg without rise, or without length, has none.
ContourWalk ContourWalkOf(double stationHeight, double pointHeight, double distance, double interval) {
  ContourWalk w;
  if (!(distance > 0) || !(interval > 0) || stationHeight == pointHeight) return w;
  if (!std::isfinite(stationHeight + pointHeight + distance + interval)) return w;
  const Decimal s = DecimalOf(stationHeight), p = DecimalOf(pointHeight), i = DecimalOf(interval);
  const int finest = std::min({s.exponent, p.exponent, i.exponent});
  const int grid = std::max(finest, std::max({TopOf(s), TopOf(p), TopOf(i)}) - kGridDigits);
  w.interval = OnGrid(i, grid);
  if (w.interval == 0) {  // heights so far out that the interval vanishes beside them
    w.count = HUGE_VAL;
    return w;
  }
  w.station = OnGrid(s, grid);
  const Wide end = OnGrid(p, grid);
  w.rise = end - w.station;
  if (w.rise == 0) return w;
  w.direction = w.rise > 0 ? 1 : -1;
  const Wide below = FloorDivide(w.station, w.interval);
  Wide last = 0;
  if (w.direction > 0) {
    w.first = below + 1;
    last = FloorDivide(end, w.interval);
  } else {
    w.first = below;
    last = -FloorDivide(-end, w.interval);
  }
  const Wide count = (last - w.first) * w.direction + 1;
  w.count = count > 0 ? static_cast<double>(count) : 0;
  return w;
}

// floor(10 x distance x along / rise) for 0 <= along <= rise on the grid: the
// crossing's distance in tenths of a metre, cut on its exact value.
Wide TenthsAlong(Decimal distance, Wide along, Wide rise) {
  const double metres = DoubleOf(distance);
  if (metres < 0.1) return 0;
  if (metres >= 1e16) {  // a distance beyond any leg: its double will do
    return static_cast<Wide>(std::floor(metres * 10 * static_cast<double>(along) / static_cast<double>(rise)));
  }
  // 10 x distance = digits x 10^scale, below 10^17 either way.
  const int scale = distance.exponent + 1;
  if (scale >= 0) return distance.digits * PowerOfTen(scale) * along / rise;
  return distance.digits * along / (rise * PowerOfTen(-scale));
}

}  // namespace

double traverse::ContourIntervalOf(double menuAnswer) {
  Decimal part = FractionOf(DecimalOf(menuAnswer));
  part.exponent += 1;
  return DoubleOf(part);
}

double traverse::ContourCrossingCountOf(double stationHeight, double pointHeight, double distance,
                                        double interval) {
  return ContourWalkOf(stationHeight, pointHeight, distance, interval).count;
}

std::vector<traverse::ContourCrossing> traverse::ContourCrossingsOf(double stationHeight, double pointHeight,
                                                                  double distance, double interval) {
  std::vector<ContourCrossing> crossings;
  const ContourWalk w = ContourWalkOf(stationHeight, pointHeight, distance, interval);
  if (w.count > kMostContourCrossings) return crossings;
  const Decimal length = DecimalOf(distance);
  const Wide rise = Magnitude(w.rise);
  for (Wide n = 0, k = w.first; n < static_cast<Wide>(w.count); ++n, k += w.direction) {
    const Wide along = Magnitude(k * w.interval - w.station);
    const double tenths = static_cast<double>(TenthsAlong(length, along, rise));
    crossings.push_back({tenths / 10, static_cast<double>(k) * interval, k % 5 == 0});
  }
  return crossings;
}

void PrintContourCrossings(App& app) {
  points::Store& p = app.points;
  const double interval = traverse::ContourIntervalOf(app.job.SubmenuChoice);
  if (interval == 0) return;
  RtPrintUsingNum("Z=#####.##  ---  Z=####.##  ", {p.FromPointZ, p.WorkPointZ}, true);
  RtPrintUsingNum(" L=####.# ", {RoundDistance(app, p.HorizontalDistance)}, false);
  app.input.GuideNumber = kGuideContourDistance;
  InputDistance(app);
  if (!app.input.Answer.empty()) p.HorizontalDistance = app.input.AnswerValue;
  if (traverse::ContourCrossingCountOf(p.FromPointZ, p.WorkPointZ, p.HorizontalDistance, interval) >
      traverse::kMostContourCrossings) {
    RtPrintStr(" 等高線が多すぎて表示できません", true);
    return;
  }
  for (const traverse::ContourCrossing& c :
       traverse::ContourCrossingsOf(p.FromPointZ, p.WorkPointZ, p.HorizontalDistance, interval)) {
    if (c.startsRow) RtPrintStr("", true);
    RtPrintUsingNum("###.# --####.#  ", {c.distance, c.height}, false);
  }
  RtPrintStr("", true);
}
