#include "area/polygon.h"

#include <cstddef>

namespace area {

namespace {

int Side(double turn) { return turn > 0 ? 1 : turn < 0 ? -1 : 0; }

// The interiors of the segments a-b and c-d cross at one point.
bool CrossProperly(PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d) {
  const int c1 = Side(Turn(a, b, c)), d1 = Side(Turn(a, b, d));
  const int a2 = Side(Turn(c, d, a)), b2 = Side(Turn(c, d, b));
  return c1 * d1 < 0 && a2 * b2 < 0;
}

// p lies on the segment a-b strictly between its ends.
bool InsideSegment(PlanePoint a, PlanePoint b, PlanePoint p) {
  if (Turn(a, b, p) != 0) return false;
  const double along = (p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y);
  const double length = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
  return along > 0 && along < length;
}

}  // namespace

double SignedArea(std::span<const PlanePoint> figure) {
  const size_t n = figure.size();
  if (n < 3) return 0;
  double sum = 0;
  for (size_t k = 0; k < n; ++k) {
    const PlanePoint& before = figure[(k + n - 1) % n];
    const PlanePoint& after = figure[(k + 1) % n];
    sum += figure[k].y * (before.x - after.x);
  }
  return sum / 2;
}

double Turn(PlanePoint a, PlanePoint b, PlanePoint c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool CrossesItself(std::span<const PlanePoint> outline) {
  const size_t n = outline.size();
  if (n < 4) return false;
  auto at = [&](size_t k) { return outline[k % n]; };
  for (size_t i = 0; i < n; ++i) {
    const PlanePoint a = at(i), b = at(i + 1);
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // the closing edge meets edge 0 at vertex 0
      if (CrossProperly(a, b, at(j), at(j + 1))) return true;
    }
    // A vertex inside this edge whose neighbours lie on opposite sides of it.
    for (size_t j = 0; j < n; ++j) {
      if (j == i || j == (i + 1) % n) continue;
      if (!InsideSegment(a, b, at(j))) continue;
      const int before = Side(Turn(a, b, at(j + n - 1))), after = Side(Turn(a, b, at(j + 1)));
      if (before * after < 0) return true;
    }
  }
  return false;
}

bool Inside(std::span<const PlanePoint> outline, PlanePoint p) {
  const size_t n = outline.size();
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const PlanePoint a = outline[i], b = outline[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace area
