#include "profile/row_values.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/app.h"
#include "core/numeric.h"
#include "profile/dxf_writers.h"
#include "route/plan_height.h"
#include "runtime/text.h"

namespace profile {

namespace {

// The single distance's start, which no distance can be.
constexpr double kNoDistance = 99999999999;

// The profile code of a point: character 2 of its attribute.
char CodeOf(const std::string& attribute) { return attribute.size() >= 2 ? attribute[1] : ' '; }

// The last character of a CP932 text (one or two bytes); empty for "".
std::string_view LastCharacter(std::string_view s) {
  size_t start = 0, at = 0;
  while (at < s.size()) {
    start = at;
    const bool pair = rt::IsLeadByte(static_cast<unsigned char>(s[at])) && at + 1 < s.size() &&
                      rt::IsTrailByte(static_cast<unsigned char>(s[at + 1]));
    at += pair ? 2 : 1;
  }
  return s.substr(start, at - start);
}

}  // namespace

double RoundToDecimals(double v, double d) {
  const double scale = std::pow(10.0, d);
  return std::floor(v * scale + 0.5) / scale;
}

StationSteps StationStepsOf(double c, double h, double prevC, double prevH, const RtTable<int16_t>& digits) {
  StationSteps s;
  if (c <= 0) return s;
  s.heightStep = RoundToDecimals(h, digits(4)) - RoundToDecimals(prevH, digits(4));
  s.chainageStep = RoundToDecimals(c, digits(3)) - RoundToDecimals(prevC, digits(3));
  s.slopeLength = RoundToDecimals(std::sqrt(s.heightStep * s.heightStep + s.chainageStep * s.chainageStep),
                                  digits(6));
  s.slopeAngle = ArcCosDegrees(s.chainageStep / (s.slopeLength + 1e-12));
  s.slopePercent = s.heightStep / (s.chainageStep + 1e-13) * 100;
  return s;
}

PlanPoints PlanPointsOf(const App& app) {
  const points::Store& p = app.points;
  std::vector<PlanPoint> plan;
  for (int j = 1; j <= p.PointCount(); ++j) {
    if (CodeOf(p.PointAttribute(j)) == '5') plan.push_back({j, p.PointY(j)});
  }
  return PlanPoints(std::move(plan));
}

SingleDistance SingleDistanceOf(const std::vector<PlanPoint>& plan, int station, double c, double decimals,
                                bool pairSecond) {
  SingleDistance s;
  for (const PlanPoint& point : plan) {
    if (point.number == station) continue;
    const double y = point.chainage;
    if (c == 0) {
      s.distance = 0;
      break;
    }
    if (y == c && !s.pairFound && !pairSecond) s.pairFound = true;
    if (s.pairFound) continue;
    if (c > 0 && y < c && c - y < s.distance) {
      s.distance = RoundToDecimals(c, decimals) - RoundToDecimals(y, decimals);
    } else if (c < 0 && y > c && y - c < s.distance) {
      s.distance = RoundToDecimals(y, decimals) - RoundToDecimals(c, decimals);
    }
  }
  s.known = s.distance != kNoDistance;
  return s;
}

PlanPoints::PlanPoints(std::vector<PlanPoint> points) : inNumberOrder_(std::move(points)) {
  const bool finite = std::all_of(inNumberOrder_.begin(), inNumberOrder_.end(),
                                  [](const PlanPoint& p) { return std::isfinite(p.chainage); });
  if (!finite) return;
  byChainage_ = inNumberOrder_;
  std::stable_sort(byChainage_.begin(), byChainage_.end(),
                   [](const PlanPoint& a, const PlanPoint& b) { return a.chainage < b.chainage; });
}

// Why the points near c decide alone. A rounded distance R(c) - R(y) differs
// from c - y by at most one unit u of the last decimal (each rounding by half
// a unit), and a point replaces the distance only when it is nearer than the
// distance found so far. So where the points behind c (the run beginning with
// the nearest one) are parted from all farther points by a gap wider than
// about 2u: (1) once a point of the run has given the distance, it is below
// every farther point's c - y, and no farther point replaces it; (2) a
// distance given by a farther point is above every run point's c - y, so
// each run point replaces it, as it does when no distance is known. The scan
// over the run alone, in number order, thus gives what the scan over every
// point gives, rounding in its place included. A point at c itself (a pair),
// chainage 0, and decimals outside 0 to 9 take the whole scan.
SingleDistance PlanPoints::SingleDistanceAt(int station, double c, double decimals, bool pairSecond) const {
  constexpr int kMostDecimals = 9;
  const bool indexed = !byChainage_.empty() || inNumberOrder_.empty();
  const bool plainDecimals = decimals >= 0 && decimals <= kMostDecimals && decimals == std::floor(decimals);
  if (!indexed || !plainDecimals || c == 0 || !std::isfinite(c)) {
    return SingleDistanceOf(inNumberOrder_, station, c, decimals, pairSecond);
  }
  auto byChainage = [](const PlanPoint& a, double v) { return a.chainage < v; };
  const auto atC = std::lower_bound(byChainage_.begin(), byChainage_.end(), c, byChainage);
  const auto pastC = std::upper_bound(byChainage_.begin(), byChainage_.end(), c,
                                      [](double v, const PlanPoint& a) { return v < a.chainage; });
  const bool partnerAtC =
      std::any_of(atC, pastC, [station](const PlanPoint& p) { return p.number != station; });
  if (partnerAtC && !pairSecond) return SingleDistanceOf(inNumberOrder_, station, c, decimals, pairSecond);

  // The run of points behind c, nearest first, up to the first wide gap.
  const double unit = std::pow(10.0, -decimals);
  std::vector<PlanPoint> run;
  auto widerThanRounding = [&](double near, double far) {
    const double gap = 2 * unit + 1e-9 * (1 + std::fabs(c) + std::fabs(near));
    return std::fabs(near - far) > gap;
  };
  if (c > 0) {
    for (auto it = atC; it != byChainage_.begin();) {
      --it;
      if (!run.empty() && widerThanRounding(run.back().chainage, it->chainage)) break;
      run.push_back(*it);
    }
  } else {
    for (auto it = pastC; it != byChainage_.end(); ++it) {
      if (!run.empty() && widerThanRounding(run.back().chainage, it->chainage)) break;
      run.push_back(*it);
    }
  }
  std::sort(run.begin(), run.end(), [](const PlanPoint& a, const PlanPoint& b) { return a.number < b.number; });
  return SingleDistanceOf(run, station, c, decimals, pairSecond);
}

std::string StationNameOf(std::string_view name, double c, double interval, bool plusStake, double decimals,
                          double width) {
  const int w = static_cast<int>(std::trunc(width));
  if (w < 1) return "";
  if (plusStake) {
    const std::string_view t = LastCharacter(rt::TrimmedView(name));
    const bool keeps = t.size() == 1 && (t[0] == '.' || t[0] == 'P' || rt::IsDigit(t[0]));
    if (!keeps) {
      const double plus = c - std::floor(c / interval) * interval;
      return "+" + RtTrim(FieldTextOf(plus, decimals, width));
    }
  }
  return rt::CutBytes(name, w);
}

void ComputeStationQuantities(SectionPlot& plot, int station) {
  App& app = plot.app;
  const points::Store& p = app.points;
  const double c = p.PointY(station);
  const double h = p.PointX(station);
  const StationSteps s = StationStepsOf(c, h, p.PointY(station - 1), p.PointX(station - 1),
                                        app.profile.ProfileItemDigits);
  plot.ProfileHeightStep = s.heightStep;
  plot.ProfileSlopeLength = s.slopeLength;
  plot.ProfileSlopeAngle = s.slopeAngle;
  plot.ProfileSlopePercent = s.slopePercent;
  if (c <= 0) {
    plot.ProfileSlopeTotal = 0;
  } else {
    plot.ProfileChainageStep = s.chainageStep;
    plot.ProfileSlopeTotal += s.slopeLength;
  }
  plot.PlanHeightKnown = 0;
  const double end = app.profile.GradeLineEnd;
  if (end != 0 && app.route.VerticalTable(0) <= c && c <= end) {
    app.route.ProfileChainage = c;
    if (PlanHeightAtChainage(app)) {
      plot.StationPlanHeight = app.points.WorkPointZ;
      const RtTable<int16_t>& d = app.profile.ProfileItemDigits;
      plot.PlanMinusGround = RoundToDecimals(plot.StationPlanHeight, d(11)) - RoundToDecimals(h, d(4));
      plot.PlanHeightKnown = 1;
    }
  }
}

bool ComputeRowValue(SectionPlot& plot, int station, int row, const PlanPoints& plan) {
  const App& app = plot.app;
  const profile::State& s = app.profile;
  const points::Store& p = app.points;
  const int kind = s.ProfileRowItem(row);
  if (kind == 0 || kind == 14 || kind == 10 || kind > 15 || kind < 0) {
    plot.RowValueText.clear();
    return false;
  }
  SizeRowValue(plot, row);
  const double c = p.PointY(station);
  const bool second = plot.PairSecond == 1;
  const bool planKnown = plot.PlanHeightKnown == 1;
  double value = 0;
  switch (kind) {
    case 1:
      plot.RowValueText = StationNameOf(p.PointName(station), c, plot.StationInterval,
                                        s.ProfilePlusStakeNames != 0, s.ProfileItemDigits(3), plot.RowCharCount);
      return !plot.RowValueText.empty();
    case 2: {
      if (CodeOf(p.PointAttribute(station)) == '7') return false;
      const SingleDistance d = plan.SingleDistanceAt(station, c, s.ProfileItemDigits(2), second);
      plot.ProfileSingleDistance = d.distance;
      if (d.pairFound) plot.PairFound = 1;
      if (second) plot.SuppressRowValue = 1;
      // With no plan point on its side the station has no single distance.
      if (!d.known) return false;
      value = d.distance;
      break;
    }
    case 3:
      if (second) plot.SuppressRowValue = 1;
      value = c;
      break;
    case 4: value = p.PointX(station); break;
    case 5: value = plot.ProfileSlopeLength; break;
    case 6: value = plot.ProfileSlopeTotal; break;
    case 7: value = plot.ProfileHeightStep; break;
    case 8: value = plot.ProfileSlopeAngle; break;
    case 9:
      // A vertical step has no gradient.
      if (c > 0 && plot.ProfileChainageStep == 0) return false;
      value = plot.ProfileSlopePercent;
      break;
    case 11:
      if (!planKnown) return false;
      if (second) plot.SuppressRowValue = 1;
      value = plot.StationPlanHeight;
      break;
    case 12:
      if (!planKnown || plot.PlanMinusGround > 0) return false;
      value = std::fabs(plot.PlanMinusGround);
      break;
    case 13:
      if (!planKnown || plot.PlanMinusGround <= 0) return false;
      value = std::fabs(plot.PlanMinusGround);
      break;
    case 15:
      if (!planKnown) return false;
      value = plot.PlanMinusGround;
      break;
  }
  plot.RowValueText = RowValueTextOf(plot, value, s.ProfileItemDigits(kind));
  return true;
}

}  // namespace profile
