// The cuts of the parcel division against the clip oracle of the tests: the
// parcel clipped to the half-plane on the low-offset side of the line
// (Sutherland-Hodgman) and measured by the shoelace; the offset or direction
// for a wanted area found by its own bisection. The oracle clips as the
// program does, so the concave parcels, which are axis-aligned, are also
// checked against areas and offsets worked out by hand.
#include "area/division_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/plane.h"
#include "support/clip_oracle.h"

namespace {

using area::DivisionVertex;
using area::PlanePoint;

constexpr double kPi = 3.14159265358979323846;

// The oracle works on its own points.
std::vector<clip_oracle::P> Oracle(const std::vector<PlanePoint>& poly) {
  std::vector<clip_oracle::P> o;
  for (const PlanePoint& p : poly) o.push_back({p.x, p.y});
  return o;
}
PlanePoint Plane(clip_oracle::P p) { return {p.x, p.y}; }

struct Clip {
  double area;
  PlanePoint rising, falling;
};
Clip ClipBelow(const std::vector<PlanePoint>& poly, PlanePoint base, double azimuth, double cut) {
  const clip_oracle::Clip c = clip_oracle::ClipBelow(Oracle(poly), {base.x, base.y}, azimuth, cut);
  return {c.area, Plane(c.rising), Plane(c.falling)};
}
double Shoelace(const std::vector<PlanePoint>& f) { return clip_oracle::Shoelace(Oracle(f)); }

std::vector<DivisionVertex> Parcel(const std::vector<PlanePoint>& points) {
  std::vector<DivisionVertex> v;
  for (size_t i = 0; i < points.size(); ++i) v.push_back({points[i], static_cast<int>(i) + 1});
  return v;
}

// A 20 x 10 rectangle, clockwise, and an irregular clockwise quadrilateral.
const std::vector<PlanePoint> kRectangle = {{0, 0}, {20, 0}, {20, 10}, {0, 10}};
const std::vector<PlanePoint> kQuadrilateral = {{0, 0}, {30, 5}, {25, 40}, {-5, 30}};

void ExpectNear(PlanePoint actual, PlanePoint expected, double tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(DivisionGeometry, TheTestParcelsRunClockwise) {
  EXPECT_GT(area::SignedArea(kRectangle), 0);
  EXPECT_GT(area::SignedArea(kQuadrilateral), 0);
  // The square of the outline routines anticlockwise gives -1.
  EXPECT_DOUBLE_EQ(area::SignedArea(std::vector<PlanePoint>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}), -1);
}

TEST(DivisionGeometry, ACutAtAnOffsetEqualsTheClip) {
  struct Case {
    const std::vector<PlanePoint>* parcel;
    PlanePoint base;
    double azimuth, cut;
  };
  const Case cases[] = {
      {&kRectangle, {0, 0}, 0, 5},       // half the width: the middles of the sides
      {&kRectangle, {0, 0}, 0, 0.5},
      {&kRectangle, {3, -4}, 30, 2},     // an oblique base line off the parcel
      {&kQuadrilateral, {0, 0}, 10, 12},
      {&kQuadrilateral, {-10, 50}, 135, -10},
      {&kQuadrilateral, {5, 5}, 250, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "azimuth " << c.azimuth << " cut " << c.cut);
    const area::Cut cut = area::CutAtOffset(Parcel(*c.parcel), c.base, c.azimuth, c.cut);
    ASSERT_TRUE(cut.ok);
    const Clip oracle = ClipBelow(*c.parcel, c.base, c.azimuth, c.cut);
    EXPECT_NEAR(cut.area, oracle.area, 1e-6);
    ExpectNear(area::FromFrame(cut.first, c.base, c.azimuth), oracle.rising, 1e-6);
    ExpectNear(area::FromFrame(cut.second, c.base, c.azimuth), oracle.falling, 1e-6);
  }
  const area::Cut half = area::CutAtOffset(Parcel(kRectangle), {0, 0}, 0, 5);
  EXPECT_NEAR(half.area, 100, 1e-9);
  // From vertex 0 clockwise, the east side (20, y) is crossed first.
  ExpectNear(area::FromFrame(half.first, {0, 0}, 0), {20, 5}, 1e-9);
  ExpectNear(area::FromFrame(half.second, {0, 0}, 0), {0, 5}, 1e-9);
}

TEST(DivisionGeometry, ACutNotStrictlyInsideTheOffsetsFails) {
  for (double cut : {0.0, 10.0, -1.0, 11.0}) {
    EXPECT_FALSE(area::CutAtOffset(Parcel(kRectangle), {0, 0}, 0, cut).ok) << cut;
  }
}

TEST(DivisionGeometry, TheStoppingRuleCutsToThousandths) {
  EXPECT_TRUE(area::MeetsTarget(100.000, 100.0004));
  EXPECT_TRUE(area::MeetsTarget(100.0009, 100.0004));
  EXPECT_FALSE(area::MeetsTarget(100.001, 100.0004));
  EXPECT_FALSE(area::MeetsTarget(99.9999, 100.0004));
}

double OracleOffset(const std::vector<PlanePoint>& parcel, PlanePoint base, double azimuth, double target) {
  return clip_oracle::OffsetFor(Oracle(parcel), {base.x, base.y}, azimuth, target);
}

TEST(DivisionGeometry, TheParallelDivisionByAreaFindsTheClipsOffset) {
  struct Case {
    const std::vector<PlanePoint>* parcel;
    PlanePoint base;
    double azimuth, target;
  };
  const Case cases[] = {
      {&kRectangle, {0, 0}, 0, 100},  // half the area: the same line as half the width
      {&kRectangle, {0, 0}, 0, 100.0004},
      {&kQuadrilateral, {0, 0}, 10, 300},
      {&kQuadrilateral, {-10, 50}, 135, 555.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const area::AreaDivision d = area::DivideParallelByArea(Parcel(*c.parcel), c.base, c.azimuth, c.target);
    ASSERT_TRUE(d.ok);
    EXPECT_TRUE(area::MeetsTarget(d.cut.area, c.target)) << d.cut.area;
    EXPECT_LE(d.trials.size(), 50u);
    const double offset = OracleOffset(*c.parcel, c.base, c.azimuth, c.target);
    const Clip oracle = ClipBelow(*c.parcel, c.base, c.azimuth, offset);
    ExpectNear(area::FromFrame(d.cut.first, c.base, c.azimuth), oracle.rising, 1e-3);
    ExpectNear(area::FromFrame(d.cut.second, c.base, c.azimuth), oracle.falling, 1e-3);
  }
}

double OracleDirection(const std::vector<PlanePoint>& parcel, PlanePoint base, double lo, double hi, double target) {
  return clip_oracle::DirectionFor(Oracle(parcel), {base.x, base.y}, lo, hi, target);
}

TEST(DivisionGeometry, TheOnePointDivisionFindsTheClipsDirection) {
  struct Case {
    const std::vector<PlanePoint>* parcel;
    PlanePoint base;
    double target;
  };
  const Case cases[] = {
      {&kRectangle, {-10, 5}, 60},      // south of the parcel
      {&kQuadrilateral, {-20, 10}, 400},
      {&kQuadrilateral, {60, -20}, 250},  // north-west: directions through the south
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const area::AreaDivision d = area::DivideThroughPoint(Parcel(*c.parcel), c.base, c.target);
    ASSERT_TRUE(d.ok);
    EXPECT_TRUE(area::MeetsTarget(d.cut.area, c.target)) << d.cut.area;
    const area::DirectionRange r = area::DirectionRangeOf(Parcel(*c.parcel), c.base);
    const double direction = OracleDirection(*c.parcel, c.base, r.lower, r.upper, c.target);
    const Clip oracle = ClipBelow(*c.parcel, c.base, direction, 0);
    ExpectNear(area::FromFrame(d.cut.first, c.base, d.azimuth), oracle.rising, 1e-3);
    ExpectNear(area::FromFrame(d.cut.second, c.base, d.azimuth), oracle.falling, 1e-3);
  }
}

TEST(DivisionGeometry, TheDirectionRangeTurnsWithTheQuadrants) {
  // South-east and south-west of the base point, none north: 0 to 360.
  const area::DirectionRange south = area::DirectionRangeOf(Parcel({{-10, 5}, {-10, -5}, {-20, -5}, {-20, 5}}), {0, 0});
  EXPECT_GT(south.lower, 90);
  EXPECT_LT(south.upper, 270);
  // North of the base point, straddling north: -180 to 180.
  const area::DirectionRange north = area::DirectionRangeOf(Parcel({{10, -5}, {20, -5}, {20, 5}, {10, 5}}), {0, 0});
  EXPECT_LT(north.lower, 0);
  EXPECT_GT(north.upper, 0);
  EXPECT_NEAR(north.lower, -std::atan2(5, 10) * 180 / kPi, 1e-9);
}

TEST(DivisionGeometry, TheDivisionThroughAVertexCutsTheFanAtTheTarget) {
  const area::VertexCut cut = area::DivideThroughVertex(Parcel(kRectangle), 0, 50);
  ASSERT_TRUE(cut.ok);
  EXPECT_EQ(cut.to, 2);
  EXPECT_NEAR(cut.length, 5, 1e-9);
  ExpectNear(cut.p, {20, 5}, 1e-9);
  // On the quadrilateral from vertex 1: the part B, next vertices..., P has the target.
  for (double target : {100.0, 400.0, 700.0}) {
    const area::VertexCut q = area::DivideThroughVertex(Parcel(kQuadrilateral), 1, target);
    ASSERT_TRUE(q.ok) << target;
    std::vector<PlanePoint> part{kQuadrilateral[1]};
    for (int k = 2; (1 + k - 1) % 4 != q.to; ++k) part.push_back(kQuadrilateral[(1 + k - 1) % 4]);
    part.push_back(q.p);
    EXPECT_NEAR(Shoelace(part), target, 1e-6) << target;
  }
}

// The cut runs along the edge in the direction of a leg as every command takes
// it (plane::LegOf): an edge a hair west of due north points at 0, not 360.
TEST(DivisionGeometry, TheCutsDirectionIsTheLegsDirection) {
  const std::vector<PlanePoint> parcel = {{20, 10 - 1e-7}, {0, 10}, {0, 0}, {20, 0}};
  const area::VertexCut cut = area::DivideThroughVertex(Parcel(parcel), 3, 50);
  ASSERT_TRUE(cut.ok);
  EXPECT_EQ(cut.to, 1);
  EXPECT_EQ(cut.direction, plane::LegOf(20, -1e-7, plane::kDistanceFloor).direction);
  EXPECT_EQ(cut.direction, 0);
  ExpectNear(cut.p, {10, 10}, 1e-6);
}

// Concave parcels, clockwise (X north, Y east): an L, a U opening north and a
// comb of three teeth.
const std::vector<PlanePoint> kL = {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}};
const std::vector<PlanePoint> kU = {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 20}, {30, 20}, {30, 30}, {0, 30}};
const std::vector<PlanePoint> kComb = {{0, 0},   {40, 0},  {40, 10}, {10, 10}, {10, 20}, {40, 20},
                                       {40, 30}, {10, 30}, {10, 40}, {40, 40}, {40, 50}, {0, 50}};

// How often the boundary crosses the line at `cut` (no vertex on the line).
int OracleCrossings(const std::vector<PlanePoint>& poly, PlanePoint base, double azimuth, double cut) {
  int n = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const double a = clip_oracle::OffsetOf({poly[i].x, poly[i].y}, {base.x, base.y}, azimuth) - cut;
    const PlanePoint q = poly[(i + 1) % poly.size()];
    const double b = clip_oracle::OffsetOf({q.x, q.y}, {base.x, base.y}, azimuth) - cut;
    n += a * b < 0;
  }
  return n;
}

TEST(DivisionGeometry, ConcaveParcelsAreMeasuredByTheirClipAndCutOnlyWhereTheLineCrossesTwice) {
  // `exact`: the area on the low-offset side worked out by hand, rectangle by
  // rectangle of the axis-aligned parcels (the lines along an axis or at 135
  // degrees cut them in whole metres), so that the clip, which works the way
  // the program does, is not the only measure. The oblique line through the
  // comb was integrated strip by strip along X over the spine and each tooth.
  struct Case {
    const std::vector<PlanePoint>* parcel;
    PlanePoint base;
    double azimuth, cut;
    int crossings;
    double exact;
  };
  const Case cases[] = {
      {&kU, {0, 0}, 90, -25, 4, 100},  // through both arms: 2 x 5 x 10, not the one arm's 50
      {&kU, {0, 0}, 90, -5, 2, 550},   // below the notch: 5 x 30 + 2 x 20 x 10
      {&kU, {0, 0}, 0, 5, 2, 150},     // along the first arm: 30 x 5
      {&kU, {0, 0}, 0, 15, 2, 350},    // through the notch from the side: 10 x 15 + 20 x 10
      {&kL, {0, 0}, 135, -24 / std::sqrt(2.0), 4, 220},  // across both legs: X + Y >= 24, 110 in each
      {&kL, {0, 0}, 90, -20, 2, 100},                     // the end of the leg: 10 x 10
      {&kComb, {0, 0}, 90, -25, 6, 450},                  // the ends of the teeth: 3 x 15 x 10
      {&kComb, {0, 0}, 90, -5, 2, 1150},                  // 5 x 50 + 3 x 30 x 10
      {&kComb, {3, -7}, 80, -20, 6, 331.47013138842663},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "azimuth " << c.azimuth << " cut " << c.cut);
    EXPECT_EQ(OracleCrossings(*c.parcel, c.base, c.azimuth, c.cut), c.crossings);
    const area::Cut cut = area::CutAtOffset(Parcel(*c.parcel), c.base, c.azimuth, c.cut);
    const Clip oracle = ClipBelow(*c.parcel, c.base, c.azimuth, c.cut);
    EXPECT_EQ(cut.crossings, c.crossings);
    EXPECT_NEAR(cut.area, c.exact, 1e-6);  // the Epsilon of a crossing moves it by micrometres
    EXPECT_NEAR(cut.area, oracle.area, 1e-6);
    EXPECT_EQ(cut.ok, c.crossings == 2);
    if (cut.ok) {
      ExpectNear(area::FromFrame(cut.first, c.base, c.azimuth), oracle.rising, 1e-6);
      ExpectNear(area::FromFrame(cut.second, c.base, c.azimuth), oracle.falling, 1e-6);
    }
  }
  EXPECT_NEAR(area::CutAtOffset(Parcel(kU), {0, 0}, 90, -25).area, 100, 1e-9);
}

TEST(DivisionGeometry, TheSearchesFindTheTargetOnTheClipAndRefuseALineThatCrossesMoreThanTwice) {
  struct Case {
    const std::vector<PlanePoint>* parcel;
    PlanePoint base;
    double azimuth;  // of the base line; NAN: through the base point
    double target;
    int crossings;   // of the line the oracle finds for the target
    // The offset of the line with the target, worked out by hand on the
    // axis-aligned parcels (NAN: not worked out): the search's line is checked
    // against it as well as against the clip's.
    double exactOffset = NAN;
  };
  const double through = NAN;
  const Case cases[] = {
      {&kU, {0, 0}, 90, 500, 2, -20.0 / 3},  // 400 + 30 (10 - c) = 500: below the notch
      {&kU, {0, 0}, 90, 250, 4, -17.5},      // 20 (30 - c) = 250: through both arms
      {&kU, {0, 0}, 0, 120, 2, 4},           // 30 c = 120
      {&kL, {0, 0}, 135, 400, 2, -10},       // X + Y >= 10 sqrt 2: 400 + (20 - k)^2 / 2 - (k - 10)^2
      {&kL, {0, 0}, 135, 80, 4, -(40 - std::sqrt(80.0)) / std::sqrt(2.0)},  // (40 - k)^2 = 80
      {&kComb, {0, 0}, 90, 1100, 2, -6},     // 50 (10 - c) + 900 = 1100
      {&kComb, {0, 0}, 90, 450, 6, -25},     // 3 x 10 (40 - c) = 450
      {&kU, {15, -20}, through, 50, 2},   // from the west, level with the notch
      {&kU, {15, -20}, through, 350, 4},
      {&kU, {15, -20}, through, 600, 2},
      {&kComb, {-30, 20}, through, 250, 2},  // from the south
      {&kComb, {-30, 20}, through, 1000, 4},
      {&kComb, {25, -30}, through, 700, 6},  // from the west, level with the middle tooth
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target " << c.target << " azimuth " << c.azimuth);
    const std::vector<DivisionVertex> v = Parcel(*c.parcel);
    double azimuth = c.azimuth, offset = 0;
    area::AreaDivision d;
    if (std::isnan(c.azimuth)) {
      const area::DirectionRange r = area::DirectionRangeOf(v, c.base);
      azimuth = OracleDirection(*c.parcel, c.base, r.lower, r.upper, c.target);
      d = area::DivideThroughPoint(v, c.base, c.target);
    } else {
      offset = OracleOffset(*c.parcel, c.base, c.azimuth, c.target);
      d = area::DivideParallelByArea(v, c.base, c.azimuth, c.target);
    }
    EXPECT_EQ(OracleCrossings(*c.parcel, c.base, azimuth, offset), c.crossings) << azimuth << " " << d.azimuth;
    if (!std::isnan(c.exactOffset)) {
      EXPECT_NEAR(offset, c.exactOffset, 1e-6);
      EXPECT_NEAR(d.offset, c.exactOffset, 1e-3);
    }
    // Found either way, measured on the whole side of the line.
    EXPECT_TRUE(area::MeetsTarget(d.cut.area, c.target)) << d.cut.area;
    EXPECT_NEAR(ClipBelow(*c.parcel, c.base, d.azimuth, d.offset).area, d.cut.area, 1e-6);
    EXPECT_EQ(d.cut.crossings, c.crossings) << azimuth << " " << d.azimuth << " " << d.trials.size();
    EXPECT_EQ(d.ok, c.crossings == 2);
    EXPECT_EQ(d.crossesBoundary, c.crossings > 2);
    if (d.ok) {
      const Clip oracle = ClipBelow(*c.parcel, c.base, azimuth, offset);
      ExpectNear(area::FromFrame(d.cut.first, c.base, d.azimuth), oracle.rising, 1e-3);
      ExpectNear(area::FromFrame(d.cut.second, c.base, d.azimuth), oracle.falling, 1e-3);
    }
  }
}

// The segment p-q crosses the segment a-b at a point inside both.
bool SegmentsCross(PlanePoint p, PlanePoint q, PlanePoint a, PlanePoint b) {
  auto turn = [](PlanePoint o, PlanePoint s, PlanePoint t) {
    return (s.x - o.x) * (t.y - o.y) - (s.y - o.y) * (t.x - o.x);
  };
  return turn(p, q, a) * turn(p, q, b) < 0 && turn(a, b, p) * turn(a, b, q) < 0;
}

TEST(DivisionGeometry, ACutThroughAVertexOfAConcaveParcelMustStayInsideIt) {
  // From vertex 0 of the U the fan runs 150, 250, 300, 100, 250, 700 m2.
  struct Case {
    double target;
    bool cut;
  } const cases[] = {{200, true}, {280, true}, {320, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const area::VertexCut v = area::DivideThroughVertex(Parcel(kU), 0, c.target);
    EXPECT_EQ(v.ok, c.cut);
    EXPECT_EQ(v.crossesBoundary, !c.cut);
    int crossed = 0;
    for (size_t i = 0; i < kU.size(); ++i) crossed += SegmentsCross(kU[0], v.p, kU[i], kU[(i + 1) % kU.size()]);
    EXPECT_EQ(crossed > 0, !c.cut);
    if (!c.cut) continue;
    // The piece: vertex 0, the vertices up to the edge cut, the cut point.
    std::vector<PlanePoint> piece(kU.begin(), kU.begin() + v.to);
    piece.push_back(v.p);
    EXPECT_NEAR(Shoelace(piece), c.target, 1e-6);
  }
  // 320: the point on the north side at 25.33 m, whose line runs through the notch.
  ExpectNear(area::DivideThroughVertex(Parcel(kU), 0, 320).p, {380.0 / 15, 30}, 1e-9);
}

TEST(DivisionGeometry, AnEdgeAlongTheCutLineIsCrossedOnTheEdge) {
  // The edge from (20, 10 - 2e-9) to (0, 10 + 3e-9) rises through the line at
  // offset 10 by 5e-9 m: 40 % of the way from its start.
  const std::vector<PlanePoint> parcel = {{0, 0}, {20, 0}, {20, 10 - 2e-9}, {0, 10 + 3e-9}};
  const area::Cut cut = area::CutAtOffset(Parcel(parcel), {0, 0}, 0, 10);
  ASSERT_TRUE(cut.ok);
  ExpectNear(area::FromFrame(cut.first, {0, 0}, 0), {12, 10}, 1e-6);
  ExpectNear(area::FromFrame(cut.second, {0, 0}, 0), {0, 10}, 1e-6);
  EXPECT_NEAR(cut.area, 200, 1e-6);
}

TEST(DivisionGeometry, DegenerateInputsGiveNoCut) {
  const std::vector<PlanePoint> inLineAlong = {{0, 0}, {10, 0}, {20, 0}};  // all at offset 0
  const std::vector<PlanePoint> inLineAcross = {{0, 0}, {0, 10}, {0, 20}};
  struct Case {
    const char* what;
    std::vector<PlanePoint> parcel;
    double cut;
    int crossings;
    double area;
  } const cases[] = {
      {"two vertices", {{0, 0}, {0, 10}}, 5, 0, 0},
      {"at the smallest offset", kRectangle, 0, 0, 0},
      {"at the largest offset", kRectangle, 10, 0, 0},
      {"beyond the offsets", kRectangle, -3, 0, 0},
      {"vertices in line along the base", inLineAlong, 0, 0, 0},
      {"vertices in line across the base: no area", inLineAcross, 5, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const area::Cut cut = area::CutAtOffset(Parcel(c.parcel), {0, 0}, 0, c.cut);
    EXPECT_EQ(cut.crossings, c.crossings);
    EXPECT_EQ(cut.ok, c.crossings == 2);
    EXPECT_NEAR(cut.area, c.area, 1e-12);
  }
  // A target beyond the parcel's area runs out of trials; no base vertex, no fan.
  const area::AreaDivision beyond = area::DivideParallelByArea(Parcel(kRectangle), {0, 0}, 0, 250);
  EXPECT_FALSE(beyond.ok);
  EXPECT_FALSE(beyond.crossesBoundary);
  EXPECT_EQ(beyond.trials.size(), size_t{area::kMaxDivisionTrials});
  EXPECT_FALSE(area::DivideParallelByArea({}, {0, 0}, 0, 10).ok);
  EXPECT_FALSE(area::DivideThroughVertex(Parcel(kRectangle), -1, 50).ok);
  EXPECT_FALSE(area::DivideThroughVertex(Parcel(kRectangle), 4, 50).ok);
  EXPECT_FALSE(area::DivideThroughVertex(Parcel(kRectangle), 0, 250).ok);
}

}  // namespace
