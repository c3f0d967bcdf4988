#include "area/division_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/numeric.h"
#include "core/plane.h"

namespace area {

namespace {

// Where the search for the smallest and largest offset (or direction) starts:
// beyond any coordinate a job can hold, so the first vertex replaces it.
constexpr double kFar = 1e10;
// The shared Epsilon that the crossing of an edge adds to the edge's rise
// across the cut line (see Crossing).
constexpr double kEpsilon = 1e-8;
// How far the Epsilon may move a crossing along the cut line (m): a tenth of
// the millimetre that coordinates are kept to.
constexpr double kMostCrossingShift = 1e-4;
// The division through a vertex has no cut point when the edge it cuts runs in
// line with the base vertex: sin(beta - gamma) times the distance (m) below this.
constexpr double kInLine = 1e-9;
// The piece cut off through a vertex must have the target to this (m2): the
// thousandth the area divisions work to.
constexpr double kPieceTolerance = 1e-3;
// The cut through a vertex is tested against the boundary short of its two
// ends, which lie on it: by this fraction of its length at each end.
constexpr double kEndGap = 1e-9;
double Direction(PlanePoint from, PlanePoint to) {
  return plane::LegOf(to.x - from.x, to.y - from.y, plane::kDistanceFloor).direction;
}

double Distance(PlanePoint a, PlanePoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Where the edge from p to c, whose ends lie on opposite sides of the line at
// offset `cut`, crosses it. The rise p - c is never 0. The shared Epsilon added
// to it moves an ordinary crossing by a few micrometres at most; it stays there,
// so that those crossings stay exactly where they have always been. For an edge
// that runs nearly along the cut line it would move the crossing by more than a
// tenth of a millimetre, up to off the edge or to infinity (the rise of a rising
// edge is negative: the Epsilon can cancel it), so there the rise is taken as it
// is.
FramePoint Crossing(FramePoint p, FramePoint c, double cut) {
  const double rise = p.offset - c.offset;
  const double run = p.along - c.along;
  const double withEpsilon = rise + kEpsilon;
  const bool epsilonHarmless =
      withEpsilon * rise > 0 && std::fabs(kEpsilon * run) <= kMostCrossingShift * std::fabs(withEpsilon);
  return {(cut - c.offset) * run / (epsilonHarmless ? withEpsilon : rise) + c.along, cut};
}

// How often the closed boundary crosses the line at offset `cut`: changes of
// side between vertices strictly above and strictly below it (vertices on the
// line are passed over, so a boundary that touches the line does not cross it).
int CrossingsAt(const std::vector<FramePoint>& frame, double cut) {
  int last = 0, first = 0, crossings = 0;
  for (const FramePoint& f : frame) {
    const int side = f.offset > cut ? 1 : f.offset < cut ? -1 : 0;
    if (side == 0) continue;
    if (first == 0) first = side;
    if (last != 0 && side != last) ++crossings;
    last = side;
  }
  if (first != 0 && first != last) ++crossings;
  return crossings;
}

// The area of the parcel clipped to offsets up to `cut` (Sutherland-Hodgman),
// however many pieces that leaves.
double ClippedArea(const std::vector<FramePoint>& frame, double cut) {
  std::vector<PlanePoint> kept;
  const size_t n = frame.size();
  for (size_t i = 0; i < n; ++i) {
    const FramePoint& p = frame[i];
    const FramePoint& q = frame[(i + 1) % n];
    if (p.offset <= cut) kept.push_back({p.along, p.offset});
    if ((p.offset <= cut) != (q.offset <= cut)) {
      const FramePoint x = Crossing(p, q, cut);
      kept.push_back({x.along, x.offset});
    }
  }
  return std::fabs(SignedArea(kept));
}

// The walk of the division over a boundary that crosses the cut line twice:
// from the smallest-offset vertex along the vertices below the line to where
// the boundary rises through it, across to where it falls back after the
// largest-offset vertex, and on below the line to the start.
Cut WalkOnce(std::span<const DivisionVertex> vertices, const std::vector<FramePoint>& frame, size_t lowAt,
             size_t highAt, double cut) {
  Cut result;
  const size_t n = vertices.size();
  const int highNumber = vertices[highAt].number;
  // The walk list: n + 1 entries from the smallest-offset vertex round to it again.
  auto entry = [&](size_t k) { return (lowAt + k) % n; };
  std::vector<PlanePoint> fed;  // in frame coordinates: along as X, offset as Y
  auto feed = [&](FramePoint f) { fed.push_back({f.along, f.offset}); };
  feed(frame[entry(0)]);
  bool highPassed = false;
  size_t k = 0;
  // Below the cut, up to where the boundary rises through it.
  for (;;) {
    ++k;
    if (k > n) return result;
    const size_t c = entry(k);
    if (vertices[c].number == highNumber) highPassed = true;
    if (frame[c].offset > cut) {
      result.first = Crossing(frame[entry(k - 1)], frame[c], cut);
      feed(result.first);
      break;
    }
    feed(frame[c]);
  }
  // Above the cut, until it falls back below after the largest-offset vertex.
  for (;;) {
    if (k > n) return result;
    const size_t c = entry(k);
    if (frame[c].offset < cut && highPassed) {
      result.second = Crossing(frame[entry(k - 1)], frame[c], cut);
      feed(result.second);
      break;
    }
    if (vertices[c].number == highNumber) highPassed = true;
    ++k;
  }
  for (; k <= n; ++k) feed(frame[entry(k)]);
  result.area = std::fabs(SignedArea(fed));
  result.crossings = 2;
  result.ok = true;
  return result;
}

// The segment a-b meets the segment c-d (a common point, ends included).
bool SegmentsMeet(PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d) {
  auto side = [](double t) { return t > 0 ? 1 : t < 0 ? -1 : 0; };
  const int c1 = side(Turn(a, b, c)), d1 = side(Turn(a, b, d));
  const int a2 = side(Turn(c, d, a)), b2 = side(Turn(c, d, b));
  if (c1 * d1 < 0 && a2 * b2 < 0) return true;
  auto within = [](PlanePoint p, PlanePoint q, PlanePoint r) {  // r in the box of p-q
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  return (c1 == 0 && within(a, b, c)) || (d1 == 0 && within(a, b, d)) || (a2 == 0 && within(c, d, a)) ||
         (b2 == 0 && within(c, d, b));
}

// The cut from the base vertex b to p, on the edge from `to` back to `previous`,
// is a cut of the parcel: it runs inside it and meets its boundary only at its
// two ends.
bool CutsThroughTheInside(std::span<const DivisionVertex> vertices, int b, int to, int previous, PlanePoint p) {
  const int n = static_cast<int>(vertices.size());
  const PlanePoint base = vertices[b].p;
  // The segment stops short of its ends, which lie on the boundary.
  const PlanePoint near{base.x + (p.x - base.x) * kEndGap, base.y + (p.y - base.y) * kEndGap};
  const PlanePoint far{p.x + (base.x - p.x) * kEndGap, p.y + (base.y - p.y) * kEndGap};
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    if (i == b || j == b) continue;                       // the edges at the base vertex
    if ((i == previous && j == to) || (i == to && j == previous)) continue;  // the edge holding p
    if (SegmentsMeet(near, far, vertices[i].p, vertices[j].p)) return false;
  }
  std::vector<PlanePoint> outline;
  for (const DivisionVertex& v : vertices) outline.push_back(v.p);
  return Inside(outline, {(base.x + p.x) / 2, (base.y + p.y) / 2});
}

}  // namespace

FramePoint ToFrame(PlanePoint p, PlanePoint base, double azimuth) {
  const double dx = p.x - base.x;
  const double dy = p.y - base.y;
  const double c = CosDegrees(azimuth);
  const double s = SinDegrees(azimuth);
  return {dx * c + dy * s, -dx * s + dy * c};
}

PlanePoint FromFrame(FramePoint f, PlanePoint base, double azimuth) {
  const double c = CosDegrees(azimuth);
  const double s = SinDegrees(azimuth);
  return {base.x + f.along * c - f.offset * s, base.y + f.along * s + f.offset * c};
}

Cut CutAtOffset(std::span<const DivisionVertex> vertices, PlanePoint base, double azimuth, double cut) {
  Cut result;
  const size_t n = vertices.size();
  if (n < 3) return result;
  std::vector<FramePoint> frame(n);
  for (size_t i = 0; i < n; ++i) frame[i] = ToFrame(vertices[i].p, base, azimuth);
  // Entries 0 to n, the closing copy of vertex 0 last: on ties the later entry
  // wins, so vertex 0 wins any tie it is part of.
  double low = kFar, high = -kFar;
  size_t lowAt = 0, highAt = 0;
  for (size_t i = 0; i <= n; ++i) {
    const double o = frame[i % n].offset;
    if (o <= low) low = o, lowAt = i % n;
    if (o >= high) high = o, highAt = i % n;
  }
  if (cut <= low || cut >= high) return result;
  const int crossings = CrossingsAt(frame, cut);
  if (crossings == 2) return WalkOnce(vertices, frame, lowAt, highAt, cut);
  result.crossings = crossings;
  result.area = ClippedArea(frame, cut);
  return result;
}

bool MeetsTarget(double area, double target) {
  return std::floor(area * 1000) / 1000 == std::floor(target * 1000) / 1000;
}

namespace {

// One trial of a search: the cut is found when its area meets the target; a
// cut that crosses the boundary more than twice still steers the search by the
// area of its low side, but is no result.
enum class TrialEnd { kOn, kFound, kNoCut };
TrialEnd Try(AreaDivision& d, double value, double target) {
  if (d.cut.crossings == 0) return TrialEnd::kNoCut;
  d.trials.push_back({value, d.cut.area});
  if (!MeetsTarget(d.cut.area, target)) return TrialEnd::kOn;
  d.ok = d.cut.ok;
  d.crossesBoundary = !d.cut.ok;
  return TrialEnd::kFound;
}

}  // namespace

AreaDivision DivideParallelByArea(std::span<const DivisionVertex> vertices, PlanePoint base, double azimuth,
                                  double target) {
  AreaDivision d;
  d.azimuth = azimuth;
  double lower = kFar, upper = -kFar;
  for (const DivisionVertex& v : vertices) {
    const double o = ToFrame(v.p, base, azimuth).offset;
    lower = std::min(lower, o);
    upper = std::max(upper, o);
  }
  for (int round = 1; round <= kMaxDivisionTrials; ++round) {
    d.offset = lower + (upper - lower) / 2;
    d.cut = CutAtOffset(vertices, base, azimuth, d.offset);
    if (Try(d, d.offset, target) != TrialEnd::kOn) return d;
    if (d.cut.area < target) lower = d.offset;
    if (d.cut.area > target) upper = d.offset;
  }
  return d;
}

DirectionRange DirectionRangeOf(std::span<const DivisionVertex> vertices, PlanePoint base) {
  int southEast = 0, southWest = 0;
  for (const DivisionVertex& v : vertices) {
    const double dx = v.p.x - base.x;
    const double dy = v.p.y - base.y;
    if (dx < 0 && dy > 0) ++southEast;
    if (dx < 0 && dy < 0) ++southWest;
  }
  const bool fullCircle = southEast > 0 && southWest > 0;
  DirectionRange r{kFar, -kFar};
  for (const DivisionVertex& v : vertices) {
    const double dx = v.p.x - base.x;
    const double dy = v.p.y - base.y;
    // The leg's angle from +X, turned the range's way: a vertex a hair west of
    // north lies at 360 on a full circle (where the leg's own direction is 0).
    double a = ArcCosDegrees(dx / plane::LegOf(dx, dy, plane::kDistanceFloor).distance);
    if (dy < 0) a = fullCircle ? 360 - a : -a;
    r.lower = std::min(r.lower, a);
    r.upper = std::max(r.upper, a);
  }
  return r;
}

AreaDivision DivideThroughPoint(std::span<const DivisionVertex> vertices, PlanePoint base, double target) {
  AreaDivision d;
  DirectionRange r = DirectionRangeOf(vertices, base);
  for (int round = 1; round <= kMaxDivisionTrials; ++round) {
    d.azimuth = r.lower + (r.upper - r.lower) / 2;
    d.cut = CutAtOffset(vertices, base, d.azimuth, 0);
    if (Try(d, d.azimuth, target) != TrialEnd::kOn) return d;
    if (d.cut.area < target) r.lower = d.azimuth;
    if (d.cut.area > target) r.upper = d.azimuth;
  }
  return d;
}

VertexCut DivideThroughVertex(std::span<const DivisionVertex> vertices, int baseIndex, double target) {
  VertexCut v;
  const int n = static_cast<int>(vertices.size());
  if (n < 3 || baseIndex < 0 || baseIndex >= n) return v;
  const PlanePoint b = vertices[baseIndex].p;
  std::vector<PlanePoint> fan{b, vertices[(baseIndex + 1) % n].p};
  int previous = (baseIndex + 1) % n;
  for (int k = 2; k < n; ++k) {
    const int i = (baseIndex + k) % n;
    fan.push_back(vertices[i].p);
    const double area = std::fabs(SignedArea(fan));
    if (area <= target) {
      previous = i;
      continue;
    }
    const double excess = area - target;
    const PlanePoint vi = vertices[i].p;
    const PlanePoint before = vertices[previous].p;
    const double d = Distance(vi, b);
    const double beta = Direction(vi, b);
    const double gamma = Direction(vi, before);
    const double denominator = SinDegrees(beta - gamma) * d;
    if (std::fabs(denominator) < kInLine) return v;
    v.to = i;
    v.direction = gamma;
    v.length = std::fabs(2 * excess / denominator);
    v.p = {vi.x + v.length * CosDegrees(gamma), vi.y + v.length * SinDegrees(gamma)};
    // The piece: the base vertex, the fan's vertices up to the one before `to`,
    // and the cut point.
    fan.back() = v.p;
    v.crossesBoundary = !CutsThroughTheInside(vertices, baseIndex, i, previous, v.p) ||
                        std::fabs(std::fabs(SignedArea(fan)) - target) > kPieceTolerance;
    v.ok = !v.crossesBoundary;
    return v;
  }
  return v;
}

}  // namespace area
