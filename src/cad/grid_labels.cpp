#include "cad/grid_labels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/numeric.h"

namespace cad {

namespace {

// A label this close to reading straight down reads up instead (degrees: a
// minute of arc).
constexpr double kNearVertical = 1.0 / 60;
// Within this much (mm) a box counts as on the sheet, and two boxes as
// touching: the clipped ends carry the rounding of the sheet's turn.
constexpr double kTolerance = 1e-6;

std::array<SheetPoint, 4> CornersOf(const GridLabelBox& b) {
  const SheetPoint run{b.along.x * b.length, b.along.y * b.length};
  const SheetPoint down{b.along.y * b.height, -b.along.x * b.height};
  const SheetPoint c = b.corner;
  return {{c, {c.x + run.x, c.y + run.y}, {c.x + down.x, c.y + down.y}, {c.x + run.x + down.x, c.y + run.y + down.y}}};
}

// The lower-left and upper-right corners of the upright box around a box.
std::pair<SheetPoint, SheetPoint> UprightBoundsOf(const GridLabelBox& b) {
  SheetPoint low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
  for (const SheetPoint& c : CornersOf(b)) {
    low = {std::min(low.x, c.x), std::min(low.y, c.y)};
    high = {std::max(high.x, c.x), std::max(high.y, c.y)};
  }
  return {low, high};
}

// Whether the boxes' corners fall apart along `axis` (their shadows on it
// share no more than an end).
bool ApartAlong(SheetPoint axis, const std::array<SheetPoint, 4>& a, const std::array<SheetPoint, 4>& b) {
  auto span = [&](const std::array<SheetPoint, 4>& corners) {
    double lo = INFINITY, hi = -INFINITY;
    for (const SheetPoint& c : corners) {
      const double p = c.x * axis.x + c.y * axis.y;
      lo = std::min(lo, p);
      hi = std::max(hi, p);
    }
    return std::pair{lo, hi};
  };
  const auto [aLo, aHi] = span(a);
  const auto [bLo, bHi] = span(b);
  return aHi <= bLo + kTolerance || bHi <= aLo + kTolerance;
}

// The decimals of a grid interval (at most 6): 0.1 held in single precision
// has 1.
int DecimalsOf(double interval) {
  int places = 0;
  double scaled = interval;
  while (places < 6 && std::fabs(scaled - std::round(scaled)) > 1e-6 * std::max(1.0, std::fabs(scaled))) {
    ++places;
    scaled *= 10;
  }
  return places;
}

GridLabelBox Moved(GridLabelBox b, SheetPoint by, double distance) {
  b.corner.x += by.x * distance;
  b.corner.y += by.y * distance;
  return b;
}

}  // namespace

std::vector<double> GridValuesOf(double from, double to, double interval) {
  std::vector<double> values;
  if (!(interval > 0) || !std::isfinite(from) || !std::isfinite(to)) return values;
  const double first = std::floor(from / interval + 1) * interval;
  const double unit = std::pow(10, DecimalsOf(interval));
  // The first value is tried even when it already lies past the end.
  for (int k = 0; k < kMostGridLines; ++k) {
    const double value = first + k * interval;
    if (k > 0 && value > to) break;
    values.push_back(std::round(value * unit) / unit + 0.0);
  }
  return values;
}

double NormalizeTextAngle(double a) {
  if (a > 90 && a < 270) a += 180;
  a = LiftNegativeDegrees(a);
  if (a > 360) a -= 360;
  return a;
}

double GridLabelAngle(double angle) {
  const double a = NormalizeTextAngle(angle);
  const double turned = NormalizeDegrees(a);
  if (turned >= 90 - kNearVertical && turned < 270 - kNearVertical) {
    const double up = turned + 180;
    return up > 360 ? up - 360 : up;
  }
  return a >= 0 && a <= 360 ? a : turned;
}

SheetPoint GridLabelStart(SheetPoint at, SheetPoint other, double dx, double dy) {
  const double along = dx * (other.x - at.x) + dy * (other.y - at.y);
  if (along >= 0) return at;
  const double back = std::min(1.0, -along / (dx * dx + dy * dy));
  return {at.x - back * dx, at.y - back * dy};
}

bool Overlap(const GridLabelBox& a, const GridLabelBox& b) {
  // Boxes whose circles around their middles do not meet are apart at once.
  auto middle = [](const GridLabelBox& box) {
    return SheetPoint{box.corner.x + (box.along.x * box.length + box.along.y * box.height) / 2,
                      box.corner.y + (box.along.y * box.length - box.along.x * box.height) / 2};
  };
  const SheetPoint ma = middle(a), mb = middle(b);
  const double reach = (std::hypot(a.length, a.height) + std::hypot(b.length, b.height)) / 2;
  if (std::hypot(ma.x - mb.x, ma.y - mb.y) > reach) return false;
  const std::array<SheetPoint, 4> ca = CornersOf(a), cb = CornersOf(b);
  const SheetPoint aDown{a.along.y, -a.along.x}, bDown{b.along.y, -b.along.x};
  for (const SheetPoint& axis : {a.along, aDown, b.along, bDown}) {
    if (ApartAlong(axis, ca, cb)) return false;
  }
  return true;
}

bool GridLabelLayout::OnSheet(const GridLabelBox& box) const {
  for (const SheetPoint& c : CornersOf(box)) {
    if (c.x < -kTolerance || c.x > width_ + kTolerance || c.y < -kTolerance || c.y > height_ + kTolerance) return false;
  }
  return true;
}

void GridLabelLayout::KeepClearOf(const GridLabelBox& box) { keptClear_.push_back(UprightBoundsOf(box)); }

bool GridLabelLayout::Clear(const GridLabelBox& box) const {
  auto meets = [&](const GridLabelBox& p) { return Overlap(box, p); };
  if (std::any_of(placed_.begin(), placed_.end(), meets)) return false;
  const auto [low, high] = UprightBoundsOf(box);
  return std::none_of(keptClear_.begin(), keptClear_.end(), [&](const std::pair<SheetPoint, SheetPoint>& kept) {
    const auto& [keptLow, keptHigh] = kept;
    return high.x > keptLow.x + kTolerance && low.x < keptHigh.x - kTolerance && high.y > keptLow.y + kTolerance &&
           low.y < keptHigh.y - kTolerance;
  });
}

bool GridLabelLayout::Place(SheetPoint at, SheetPoint other, double degrees, double length, double height,
                            GridLabelBox& box) {
  const double chord = std::hypot(other.x - at.x, other.y - at.y);
  if (!(chord > 0) || !(length > 0) || !(height > 0)) return false;
  const SheetPoint along{CosDegrees(degrees), SinDegrees(degrees)};
  const SheetPoint inward{(other.x - at.x) / chord, (other.y - at.y) / chord};
  const SheetPoint start = GridLabelStart(at, other, along.x * length, along.y * length);
  // Steps of a quarter of the text's height along the line.
  const double step = height / 4;
  bool found = false;
  double foundAt = 0;
  // The text standing on the line first, as the drawing output's labels do,
  // then hanging from it; the one that moves least.
  for (const double lift : {height, 0.0}) {
    const GridLabelBox first{{start.x - along.y * lift, start.y + along.x * lift}, along, length, height};
    for (double moved = 0; moved <= chord / 2 && !(found && moved >= foundAt); moved += step) {
      const GridLabelBox candidate = Moved(first, inward, moved);
      if (!OnSheet(candidate) || !Clear(candidate)) continue;
      box = candidate;
      found = true;
      foundAt = moved;
      break;
    }
  }
  if (found) placed_.push_back(box);
  return found;
}

}  // namespace cad
