// Legs and slopes against the textbook formulas: atan2 and hypot.
#include "core/plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>

#include "core/numeric.h"
#include "runtime/errors.h"
#include "support/raised_error.h"

namespace {

double Bearing(double dx, double dy) {
  const double degrees = std::atan2(dy, dx) * 180 / M_PI;
  return degrees < 0 ? degrees + 360 : degrees;
}

TEST(PlaneLeg, DirectionAndDistanceAgreeWithAtan2AndHypot) {
  const struct {
    double dx, dy;
  } legs[] = {{3, 4}, {-3, 4}, {-3, -4}, {3, -4}, {0, 7.5}, {0, -7.5}, {1e-3, 2e-3},
              {-54321.123, 12345.678}, {98765.4321, -5000}};
  for (const auto& l : legs) {
    const plane::Leg leg = plane::LegOf(l.dx, l.dy, 0);
    EXPECT_NEAR(leg.direction, Bearing(l.dx, l.dy), 1e-7) << l.dx << " " << l.dy;
    EXPECT_NEAR(leg.distance, std::hypot(l.dx, l.dy), 1e-9) << l.dx << " " << l.dy;
  }
}

// Along the axes the direction is exact, and a leg a hair off +X on the -Y
// side, whose cosine rounds to 1, is 0 and never 360.
TEST(PlaneLeg, LegsAlongTheAxesAreWholeDegrees) {
  EXPECT_EQ(plane::LegOf(100, 0, 0).direction, 0);
  EXPECT_EQ(plane::LegOf(0, 100, 0).direction, 90);
  EXPECT_EQ(plane::LegOf(-100, 0, 0).direction, 180);
  EXPECT_EQ(plane::LegOf(0, -100, 0).direction, 270);
  EXPECT_EQ(plane::LegOf(1000, -1e-9, 0).direction, 0);
  // Off the axis by 1 mm in 1 km: 359.99994 by atan2, to the arccosine's digits there.
  EXPECT_NEAR(plane::LegOf(1000, -0.001, 0).direction, Bearing(1000, -0.001), 1e-8);
}

// The same formula over a length the caller worked out, and the full turn a
// hair below +X kept where the caller asks for it; other legs do not notice.
TEST(PlaneLeg, DirectionOverAGivenLengthAndTheFullTurnBelowX) {
  using plane::HairBelowX;
  const struct Row {
    double dx, dy, length, zero, fullTurn;
  } rows[] = {
      {1000, -1e-9, 1000, 0, 360},       {1000, 0, 1000, 0, 0},       {0, -5, 5, 270, 270},
      {-5, -0.0, 5, 180, 180},           {3, 4, 5, plane::LegOf(3, 4, 0).direction, plane::LegOf(3, 4, 0).direction},
      {0, 0, 1e-20, 90, 90},             {4, -3, 10, 360 - ArcCosDegrees(0.4), 360 - ArcCosDegrees(0.4)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.dx << " " << r.dy << " " << r.length);
    EXPECT_EQ(plane::LegDirectionOf(r.dx, r.dy, r.length), r.zero);
    EXPECT_EQ(plane::LegDirectionOf(r.dx, r.dy, r.length, HairBelowX::kFullTurn), r.fullTurn);
  }
  EXPECT_EQ(plane::LegOf(1000, -1e-9, 0, HairBelowX::kFullTurn).direction, 360);
  EXPECT_EQ(plane::LegOf(1000, -1e-9, 0, HairBelowX::kFullTurn).distance, 1000);
  EXPECT_TRUE(std::isnan(plane::LegDirectionOf(NAN, -1, 1, HairBelowX::kFullTurn)));
}

TEST(PlaneLeg, TheFloorIsAddedAndAZeroLegPointsAlongY) {
  const plane::Leg leg = plane::LegOf(0, 0, 1e-20);
  EXPECT_EQ(leg.distance, 1e-20);
  EXPECT_EQ(leg.direction, 90);
  EXPECT_EQ(plane::LegOf(3, 4, 0.5).distance, 5.5);
}

TEST(PlaneSlope, RiseOverRunAndALineAlongYIsDivisionByZero) {
  EXPECT_DOUBLE_EQ(plane::Slope(10, 20, 14, 28), 2);
  EXPECT_DOUBLE_EQ(plane::Slope(14, 28, 10, 20), 2);
  EXPECT_DOUBLE_EQ(plane::Slope(0, 5, -2, 6), -0.5);
  EXPECT_EQ(RaisedError([] { plane::Slope(3, 1, 3, 9); }), kErrDivisionByZero);
}

// The arccosine loses digits near its ends (the last bit of a cosine near 1 is
// a large angle there), which costs some parts in 10^11 of the distance close
// to the base direction.
double Tolerance(double distance) { return 1e-10 * distance + 1e-12; }

// Station and offset on a straight base line against the rotation of the axes:
// station = dX cos a + dY sin a, offset = -dX sin a + dY cos a.
TEST(PlaneAlongBase, StraightLineAgreesWithTheRotationOfTheAxes) {
  const double azimuths[] = {0, 30, 90, 135.5, 180, 247.25, 359.9};
  const struct {
    double dx, dy;
  } points[] = {{10, 0}, {-10, 0}, {3, 4}, {-250.125, 75.5}, {1234.5, -987.25}, {0.002, -0.001}};
  for (double az : azimuths) {
    const double c = std::cos(az * M_PI / 180), s = std::sin(az * M_PI / 180);
    for (const auto& p : points) {
      const plane::AlongBase a = plane::AlongBaseOf(p.dx, p.dy, az, 0);
      const double tolerance = Tolerance(std::hypot(p.dx, p.dy));
      EXPECT_NEAR(a.station, p.dx * c + p.dy * s, tolerance) << az << " " << p.dx << " " << p.dy;
      EXPECT_NEAR(a.offset, -p.dx * s + p.dy * c, tolerance) << az << " " << p.dx << " " << p.dy;
      EXPECT_NEAR(a.distance, std::hypot(p.dx, p.dy), 1e-12);
    }
  }
}

TEST(PlaneAlongBase, WorkedStationsOnALine) {
  // 10 ahead of and behind the base point (the chainage is the caller's).
  EXPECT_DOUBLE_EQ(plane::AlongBaseOf(10, 0, 0, 0).station, 10);
  EXPECT_DOUBLE_EQ(plane::AlongBaseOf(-10, 0, 0, 0).station, -10);
  // East of a line to the north is on the right: a positive offset of dY.
  EXPECT_NEAR(plane::AlongBaseOf(5, 7.25, 0, 0).offset, 7.25, Tolerance(10));
  EXPECT_NEAR(plane::AlongBaseOf(5, -7.25, 0, 0).offset, -7.25, Tolerance(10));
  // The base point itself: station and offset 0, direction 90.
  const plane::AlongBase base = plane::AlongBaseOf(0, 0, 0, 0);
  EXPECT_EQ(base.station, 0);
  EXPECT_EQ(base.offset, 0);
  EXPECT_EQ(base.angle, 90);
}

TEST(PlaneAlongBase, APointOnTheBaseDirectionHasNoOffset) {
  for (double az : {0.0, 180.0}) {
    for (double d : {1000.0, -1000.0, 25000.0}) {
      const plane::AlongBase a = plane::AlongBaseOf(d, 0, az, 0);
      EXPECT_EQ(a.offset, 0) << az << " " << d;
      EXPECT_NEAR(std::fabs(a.station), std::fabs(d), 1e-9) << az << " " << d;
    }
  }
}

// Arcs against R·θ: radius 50 about the base point, station 0 in direction 0.
TEST(PlaneAlongBase, ArcStationsAreArcLengthsAndOffsetsRadialDistances) {
  const double quarter = 50 * M_PI / 2;  // 78.5398...
  const struct {
    double dx, dy, radius, station, offset;
  } cases[] = {
      {0, 50, 50, quarter, 0},   {0, 40, 50, quarter, 10},  {0, 50, -50, -quarter, 0},
      {0, 40, -50, -quarter, -10}, {50, 0, 50, 0, 0},     {0, -60, 50, -quarter, -10},
      {-30, -40, 50, -50 * (M_PI - std::atan2(40, 30)), 0},
      {0, 0, 50, 0, 50},  // the centre: offset the radius
  };
  for (const auto& c : cases) {
    const plane::AlongBase a = plane::AlongBaseOf(c.dx, c.dy, 0, c.radius);
    EXPECT_NEAR(a.station, c.station, 1e-9) << c.dx << " " << c.dy << " " << c.radius;
    EXPECT_NEAR(a.offset, c.offset, 1e-9) << c.dx << " " << c.dy << " " << c.radius;
  }
  // On the line through the centre in the base direction, either way: angle 0.
  EXPECT_EQ(plane::AlongBaseOf(-80, 0, 0, 50).angle, 0);
  EXPECT_EQ(plane::AlongBaseOf(80, 0, 0, 50).station, 0);
}

TEST(PlaneFromBase, RoundTripsThroughStationAndOffset) {
  for (double az : {0.0, 45.0, 100.0, 180.0, 200.5, 300.0}) {
    for (const auto& p : {std::pair{120.5, -33.25}, {-0.5, 0.0}, {0.0, 7.0}, {-1000.0, 0.0}, {4321.0, 1234.0}}) {
      const plane::AlongBase local = plane::AlongBaseOf(p.first, p.second, az, 0);
      const plane::FromBase back = plane::FromBaseOf(local.station, local.offset, az);
      const double tolerance = 2 * Tolerance(std::hypot(p.first, p.second));
      EXPECT_NEAR(back.dx, p.first, tolerance) << az;
      EXPECT_NEAR(back.dy, p.second, tolerance) << az;
    }
  }
  // Local (0, 0) is the base point; behind the base point lies exactly behind it.
  EXPECT_EQ(plane::FromBaseOf(0, 0, 30).dx, 0);
  const plane::FromBase behind = plane::FromBaseOf(-100, 0, 0);
  EXPECT_EQ(behind.direction, 180);
  EXPECT_NEAR(behind.dx, -100, 1e-12);
  EXPECT_NEAR(behind.dy, 0, 1e-9);
}

// Onto a line: the foot of the perpendicular by vector projection, (d·u) u for
// the unit vector u of the azimuth. Onto an arc: the arc point on the radius
// through the point, |R| d / |d|.
TEST(PlaneOntoBase, FootOfThePerpendicularAndThePointOnTheSameRadius) {
  const struct {
    double dx, dy, azimuth;
  } points[] = {{30, 40, 0}, {30, 40, 30}, {-12.5, 7.25, 135}, {100, -250, 281.5}, {0, 9, 90}};
  for (const auto& c : points) {
    SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << " at " << c.azimuth);
    const double ux = std::cos(c.azimuth * M_PI / 180), uy = std::sin(c.azimuth * M_PI / 180);
    const double along = c.dx * ux + c.dy * uy;
    const plane::OnBase foot = plane::OntoBaseOf(c.dx, c.dy, c.azimuth, 0);
    EXPECT_NEAR(foot.dx, along * ux, 1e-9);
    EXPECT_NEAR(foot.dy, along * uy, 1e-9);
    // Moved by the offset: positive when the point lay to the right.
    EXPECT_NEAR(foot.moved, -c.dx * uy + c.dy * ux, 1e-9);

    const double d = std::hypot(c.dx, c.dy);
    for (double radius : {20.0, -20.0}) {
      const plane::OnBase arc = plane::OntoBaseOf(c.dx, c.dy, c.azimuth, radius);
      EXPECT_NEAR(arc.dx, 20 * c.dx / d, 1e-6) << radius;
      EXPECT_NEAR(arc.dy, 20 * c.dy / d, 1e-6) << radius;
      EXPECT_EQ(arc.moved, 20);
    }
  }
}

// ---- Crossings, triangles, resection and corner cuts ----

// Direction angle from +X towards +Y in degrees, 0 to 360, by atan2.
double DirectionOf(plane::Point from, plane::Point to) { return Bearing(to.x - from.x, to.y - from.y); }
// The angle at `at` turned clockwise from the direction to `first` to that to `second`.
double ClockwiseAngle(plane::Point at, plane::Point first, plane::Point second) {
  const double a = DirectionOf(at, second) - DirectionOf(at, first);
  return a < 0 ? a + 360 : a;
}
plane::Point Along(plane::Point from, double degrees, double distance) {
  return {from.x + distance * std::cos(degrees * M_PI / 180), from.y + distance * std::sin(degrees * M_PI / 180)};
}

// Lines built through a crossing chosen first, so that the crossing and the
// signed distances to it are known without the code: A lies `fromA` before P
// along the first direction (negative: P behind A), C `fromC` before it along
// the second. Among them lines along either axis at public-coordinate
// magnitudes, where a slope form with nudged end points loses millimetres.
TEST(PlaneCrossing, MeetsWhereTheLinesWereBuiltToMeet) {
  const struct {
    plane::Point p;
    double first, second, fromA, fromC;
  } cases[] = {{{5, 0}, 0, 90, 5, 3},        {{0, 0}, 45, 135, -10, 20},
               {{-145678.123, -34950.789}, 90, 0, 61.556, 33.667},
               {{-145678.123, -34950.789}, 0, 90, 12.5, -7.25},
               {{123456.789, -98765.432}, 17.25, 283.5, 250.125, -80.5},
               {{-35012.5, 12040.25}, 359.999, 0.25, 1000, 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << " " << c.p.y << " " << c.first << "/" << c.second);
    const plane::Point a = Along(c.p, c.first, -c.fromA);
    const plane::Point b = Along(a, c.first, 100);
    const plane::Point cc = Along(c.p, c.second, -c.fromC);
    const plane::Point d = Along(cc, c.second, 37.5);
    const plane::Crossing x = plane::CrossingOf(a, b, cc, d);
    ASSERT_EQ(x.status, plane::Crossing::kFound);
    EXPECT_NEAR(x.x, c.p.x, 1e-6);
    EXPECT_NEAR(x.y, c.p.y, 1e-6);
    EXPECT_NEAR(x.alongFirst, c.fromA, 1e-6);
    EXPECT_NEAR(x.alongSecond, c.fromC, 1e-6);
  }
}

TEST(PlaneCrossing, ThePublicCoordinateCaseToTheMillimetreOfTheCrossProduct) {
  // A-B runs along Y at X -145678.123, C-D along X at Y -34950.789.
  const plane::Point a{-145678.123, -35012.345}, b{-145678.123, -34890.123};
  const plane::Point c{-145712.456, -34950.789}, d{-145601.234, -34950.789};
  const plane::Crossing x = plane::CrossingOf(a, b, c, d);
  ASSERT_EQ(x.status, plane::Crossing::kFound);
  EXPECT_NEAR(x.x, -145678.123, 1e-6);
  EXPECT_NEAR(x.y, -34950.789, 1e-6);
  EXPECT_NEAR(x.alongFirst, 61.556, 1e-6);
  EXPECT_NEAR(x.alongSecond, 34.333, 1e-6);
}

// Lines at a small angle cross wherever the point list can hold the crossing;
// lines parallel to the last bit of their coordinates, or meeting beyond that
// limit, do not.
TEST(PlaneCrossing, LinesAtASmallAngleCrossWhereAJobCanKeepThePoint) {
  // 1.65 seconds apart, meeting half way: (50, 0).
  const plane::Crossing x = plane::CrossingOf({0, 0}, {100, 0}, {0, 0.0004}, {100, -0.0004});
  ASSERT_EQ(x.status, plane::Crossing::kFound);
  EXPECT_NEAR(x.x, 50, 1e-9);
  EXPECT_NEAR(x.y, 0, 1e-12);
  EXPECT_NEAR(x.alongFirst, 50, 1e-9);
  EXPECT_NEAR(x.alongSecond, std::hypot(50, 0.0004), 1e-9);
  // The same at public-coordinate magnitudes.
  const double x0 = -145678.123, y0 = -35012.345;
  const plane::Crossing p = plane::CrossingOf({x0, y0}, {x0 + 100, y0}, {x0, y0 + 0.0004}, {x0 + 100, y0 - 0.0004});
  ASSERT_EQ(p.status, plane::Crossing::kFound);
  EXPECT_NEAR(p.x, x0 + 50, 1e-5);
  EXPECT_NEAR(p.y, y0, 1e-9);
  // One second of arc apart, 5 m apart at the start: 5 / tan 1" ahead.
  const double oneSecond = M_PI / 180 / 3600;
  const plane::Crossing s = plane::CrossingOf({0, 0}, {100, 0}, {0, 5}, Along({0, 5}, -1.0 / 3600, 100));
  ASSERT_EQ(s.status, plane::Crossing::kFound);
  EXPECT_NEAR(s.x, 5 / std::tan(oneSecond), 1e-3);
  EXPECT_NEAR(s.y, 0, 1e-6);
  // Crossings at X = 1 / slope: 99 999 990 is held, 100 000 010 is not.
  EXPECT_EQ(plane::CrossingOf({0, 0}, {100, 0}, {0, 1}, {100, 1 - 100 / 99999990.0}).status,
            plane::Crossing::kFound);
  EXPECT_EQ(plane::CrossingOf({0, 0}, {100, 0}, {0, 1}, {100, 1 - 100 / 100000010.0}).status,
            plane::Crossing::kParallel);
  // Behind A the field holds one digit less: -5 000 000 is held, -20 000 000 not.
  EXPECT_EQ(plane::CrossingOf({0, 0}, {100, 0}, {0, -2}, {100, -2 - 4e-5}).status, plane::Crossing::kFound);
  EXPECT_EQ(plane::CrossingOf({0, 0}, {100, 0}, {0, -2}, {100, -2 - 1e-5}).status, plane::Crossing::kParallel);
}

TEST(PlaneCrossing, ParallelLinesAndLinesWithoutDirectionHaveNone) {
  EXPECT_EQ(plane::CrossingOf({0, 0}, {100, 0}, {0, 5}, {50, 5}).status, plane::Crossing::kParallel);
  EXPECT_EQ(plane::CrossingOf({0, 0}, {100, 0}, {200, 0}, {50, 0}).status, plane::Crossing::kParallel);
  EXPECT_EQ(plane::CrossingOf({-145678.123, -35012.345}, {-145678.123, -34890.123}, {-145600, -35000},
                              {-145600, -34000}).status,
            plane::Crossing::kParallel);
  EXPECT_EQ(plane::CrossingOf({1, 1}, {1, 1}, {0, 5}, {50, 5}).status, plane::Crossing::kNoDirection);
  EXPECT_EQ(plane::CrossingOf({0, 0}, {1, 1}, {3, 3}, {3, 3}).status, plane::Crossing::kNoDirection);
  // Legs in line, their points placed along 30 degrees from a public
  // coordinate: on each other but for rounding, which makes no crossing.
  const plane::Point a{-145678.123, -35012.345};
  const plane::Point b{a.x + 100 * CosDegrees(30), a.y + 100 * SinDegrees(30)};
  const plane::Point c{b.x + 250 * CosDegrees(30), b.y + 250 * SinDegrees(30)};
  EXPECT_EQ(plane::CrossingOf(a, b, b, c).status, plane::Crossing::kParallel);
  // A direction typed as 270 (one metre along it) against a back-sight due -Y
  // from the same point: the same line.
  for (const plane::Point o : {plane::Point{0, 0}, plane::Point{0.5, 0.25}, a}) {
    EXPECT_EQ(plane::CrossingOf(o, {o.x + CosDegrees(270), o.y + SinDegrees(270)}, o, {o.x, o.y - 50}).status,
              plane::Crossing::kParallel)
        << o.x;
  }
}

// The point C from A, B, the side A-C and the angle at C: against points placed
// first, with the angle at C measured by atan2, and the law of sines.
TEST(PlaneSideAndAngle, FindsThePointTheAngleWasMeasuredAt) {
  const plane::Point a{0, 0};
  // The worked examples: 97-07-30.059 and its mirror, to the millimetre.
  const plane::SideAndAngle right = plane::SideAndAngleOf(a, 0, 100, 50, DmsToDegrees(97.0730059));
  ASSERT_EQ(right.status, plane::SideAndAngle::kFound);
  EXPECT_NEAR(right.c.x, 30, 1e-3);
  EXPECT_NEAR(right.c.y, 40, 1e-3);
  const plane::SideAndAngle left = plane::SideAndAngleOf(a, 0, 100, 50, DmsToDegrees(262.5229941));
  ASSERT_EQ(left.status, plane::SideAndAngle::kFound);
  EXPECT_NEAR(left.c.x, 30, 1e-3);
  EXPECT_NEAR(left.c.y, -40, 1e-3);

  // Points whose angle at B is acute, on both sides, along a turned base.
  const plane::Point bases[][2] = {{{0, 0}, {100, 0}}, {{-35000.5, 12000.25}, {-34950.25, 12075.5}}};
  const plane::Point offsets[] = {{30, 40}, {80, -25}, {-20, 60}, {99, 1}, {10, -70}};
  for (const auto& base : bases) {
    for (const plane::Point& o : offsets) {
      const double az = DirectionOf(base[0], base[1]);
      const double len = std::hypot(base[1].x - base[0].x, base[1].y - base[0].y);
      const plane::Point c = Along(Along(base[0], az, o.x * len / 100), az + 90, o.y * len / 100);
      const double h = ClockwiseAngle(c, base[0], base[1]);
      const double side = std::hypot(c.x - base[0].x, c.y - base[0].y);
      // Law of sines: sin B / AC = sin C / AB.
      const double angleB = std::asin(side * std::sin(h * M_PI / 180) / len) * 180 / M_PI;
      ASSERT_LT(std::fabs(angleB), 90);
      const plane::SideAndAngle found = plane::SideAndAngleOf(base[0], az, len, side, h);
      ASSERT_EQ(found.status, plane::SideAndAngle::kFound) << o.x << " " << o.y;
      EXPECT_NEAR(found.c.x, c.x, 1e-6) << o.x << " " << o.y;
      EXPECT_NEAR(found.c.y, c.y, 1e-6) << o.x << " " << o.y;
    }
  }
}

TEST(PlaneSideAndAngle, ASideTooLongForTheBaseMakesNoTriangle) {
  // b·sin H = 150 > c = 100.
  EXPECT_EQ(plane::SideAndAngleOf({0, 0}, 0, 100, 150, 90).status, plane::SideAndAngle::kNoTriangle);
  EXPECT_EQ(plane::SideAndAngleOf({0, 0}, 0, 100, 150, 270).status, plane::SideAndAngle::kNoTriangle);
  // Right-angled at B: exactly the base, still a triangle (the angle at B
  // from a sine ratio of 1 is as good as the root of its last bit: 5 micrometres).
  const plane::SideAndAngle c = plane::SideAndAngleOf({0, 0}, 0, 30, 50, std::asin(30.0 / 50) * 180 / M_PI);
  ASSERT_EQ(c.status, plane::SideAndAngle::kFound);
  EXPECT_NEAR(c.c.x, 30, 5e-6);
  EXPECT_NEAR(c.c.y, 40, 5e-6);
}

// A (0, 0), B (100, 0) unless the base says otherwise: each case a point where
// A-C has the side's length and the angle at C is the one typed, or a refusal.
TEST(PlaneSideAndAngle, DegenerateTrianglesAreRefusedAndLinesAnswered) {
  using S = plane::SideAndAngle;
  const struct {
    double base, side, angle;
    S::Status status;
    double x, y;
  } cases[] = {
      {0, 50, 90, S::kNoBase, 0, 0},            // A and B one place
      {1e-7, 50, 90, S::kNoBase, 0, 0},
      {100, 0, 90, S::kNoSide, 0, 0},           // C on A
      {100, -50, DmsToDegrees(97.0730059), S::kNoSide, 0, 0},
      {100, 150, 180, S::kNoTriangle, 0, 0},    // beyond B the angle is 0
      {100, 100, 180, S::kNoTriangle, 0, 0},    // C on B
      {100, 40, 180, S::kFound, 40, 0},         // between A and B
      {100, 40, 0, S::kFound, -40, 0},          // behind A the angle is 0
      {100, 150, 0, S::kFound, -150, 0},
      {100, 100, 150, S::kNoTriangle, 0, 0},    // C would be B itself
      {100, 120, 150, S::kNoTriangle, 0, 0},    // the acute angle at B leaves A none
      {100, 150, 179.9, S::kNoTriangle, 0, 0},
      {100, 50, -DmsToDegrees(97.0730059), S::kFound, 30, -40},  // -97 turns as 263
      {100, 50, 360 + DmsToDegrees(97.0730059), S::kFound, 30, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.base << " " << c.side << " " << c.angle);
    const S found = plane::SideAndAngleOf({0, 0}, 0, c.base, c.side, c.angle);
    ASSERT_EQ(found.status, c.status);
    if (c.status != S::kFound) continue;
    EXPECT_NEAR(found.c.x, c.x, 1e-3);
    EXPECT_NEAR(found.c.y, c.y, 1e-3);
  }
  // Every point found, over sides and angles all round, lies `side` from A and
  // sees A-B under the angle typed.
  const plane::Point a{0, 0}, b{100, 0};
  for (double side : {20.0, 60.0, 99.0, 100.0, 101.0, 140.0, 250.0}) {
    for (double h = 0; h < 360; h += 7.5) {
      const S found = plane::SideAndAngleOf(a, 0, 100, side, h);
      if (found.status != S::kFound) continue;
      EXPECT_NEAR(std::hypot(found.c.x, found.c.y), side, 1e-6) << side << " " << h;
      EXPECT_NEAR(std::remainder(ClockwiseAngle(found.c, a, b) - h, 360), 0, 1e-6) << side << " " << h;
    }
  }
}

// Tienstra's resection: D as the mean of A, B and C weighted by
// 1 / (cot(angle of the triangle) - cot(angle subtended at D by the opposite side)).
plane::Point Tienstra(plane::Point a, plane::Point b, plane::Point c, double adb, double adc) {
  const auto cot = [](double degrees) { return 1 / std::tan(degrees * M_PI / 180); };
  const double alpha = adc - adb, beta = 360 - adc, gamma = adb;  // BDC, CDA, ADB
  const double ka = 1 / (cot(ClockwiseAngle(a, b, c) > 180 ? 360 - ClockwiseAngle(a, b, c)
                                                          : ClockwiseAngle(a, b, c)) - cot(alpha));
  const double kb = 1 / (cot(ClockwiseAngle(b, c, a) > 180 ? 360 - ClockwiseAngle(b, c, a)
                                                          : ClockwiseAngle(b, c, a)) - cot(beta));
  const double kc = 1 / (cot(ClockwiseAngle(c, a, b) > 180 ? 360 - ClockwiseAngle(c, a, b)
                                                          : ClockwiseAngle(c, a, b)) - cot(gamma));
  const double k = ka + kb + kc;
  return {(ka * a.x + kb * b.x + kc * c.x) / k, (ka * a.y + kb * b.y + kc * c.y) / k};
}

TEST(PlaneResection, FindsThePointTheAnglesWereObservedAt) {
  // The worked example, through the dd.mmss the user types: (0, 0) within 1 µm.
  const plane::Resection worked = plane::ResectionOf({100, 0}, {60, 80}, {-30, 90}, DmsToDegrees(53.0748368),
                                                     DmsToDegrees(108.2605816));
  ASSERT_EQ(worked.status, plane::Resection::kFound);
  EXPECT_NEAR(worked.d.x, 0, 1e-6);
  EXPECT_NEAR(worked.d.y, 0, 1e-6);

  // Stations placed first, their angles measured by atan2; C seen before B
  // (a negative angle BDC) included, and public-coordinate magnitudes.
  const struct {
    plane::Point a, b, c, d;
  } cases[] = {{{100, 0}, {60, 80}, {-30, 90}, {0, 0}},
               {{100, 0}, {-30, 90}, {60, 80}, {0, 0}},
               {{100, 0}, {-50, 90}, {-60, -80}, {10, 5}},
               {{-35120.5, 12040.25}, {-35010.25, 12060.5}, {-34990.75, 11990.0}, {-35050, 12020}},
               {{500, 500}, {520, 700}, {300, 650}, {150, 400}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d.x << " " << c.d.y);
    const double adb = ClockwiseAngle(c.d, c.a, c.b), adc = ClockwiseAngle(c.d, c.a, c.c);
    const plane::Resection found = plane::ResectionOf(c.a, c.b, c.c, adb, adc);
    ASSERT_EQ(found.status, plane::Resection::kFound);
    EXPECT_NEAR(found.d.x, c.d.x, 1e-6);
    EXPECT_NEAR(found.d.y, c.d.y, 1e-6);
  }

  // Inside the triangle Tienstra's weights apply directly: both methods agree.
  const plane::Point a{100, 0}, b{-50, 90}, c{-60, -80}, d{10, 5};
  const double adb = ClockwiseAngle(d, a, b), adc = ClockwiseAngle(d, a, c);
  const plane::Point t = Tienstra(a, b, c, adb, adc);
  EXPECT_NEAR(t.x, d.x, 1e-6);
  EXPECT_NEAR(t.y, d.y, 1e-6);
  const plane::Resection found = plane::ResectionOf(a, b, c, adb, adc);
  ASSERT_EQ(found.status, plane::Resection::kFound);
  EXPECT_NEAR(found.d.x, t.x, 1e-6);
  EXPECT_NEAR(found.d.y, t.y, 1e-6);
}

// Where the half-difference of the angles at A and C lies beyond ±90 degrees,
// a principal arctangent picks the other branch: the smallest such case, the
// angles typed as dd.mmss, and the same figure at public coordinates.
TEST(PlaneResection, StationsBeyondThePrincipalBranch) {
  for (const plane::Point o : {plane::Point{0, 0}, plane::Point{-35000, -12100}}) {
    const plane::Resection found =
        plane::ResectionOf({o.x - 10, o.y + 10}, {o.x - 40, o.y - 10}, {o.x - 30, o.y}, DmsToDegrees(59.0210476),
                           DmsToDegrees(45));
    ASSERT_EQ(found.status, plane::Resection::kFound) << o.x;
    EXPECT_NEAR(found.d.x, o.x, 1e-5);
    EXPECT_NEAR(found.d.y, o.y, 1e-5);
  }
}

// How far the station moves for one second in either angle, by differentiating
// the two angles numerically at the station and inverting the 2 x 2 matrix.
double MetresPerSecondNumerically(plane::Point a, plane::Point b, plane::Point c, plane::Point d) {
  const double h = 1e-4;
  const auto angles = [&](plane::Point at) {
    return std::pair{ClockwiseAngle(at, a, b), ClockwiseAngle(at, a, c)};
  };
  const auto [bx1, cx1] = angles({d.x + h, d.y});
  const auto [bx0, cx0] = angles({d.x - h, d.y});
  const auto [by1, cy1] = angles({d.x, d.y + h});
  const auto [by0, cy0] = angles({d.x, d.y - h});
  // Degrees per metre.
  const double j11 = std::remainder(bx1 - bx0, 360) / 2 / h, j12 = std::remainder(by1 - by0, 360) / 2 / h;
  const double j21 = std::remainder(cx1 - cx0, 360) / 2 / h, j22 = std::remainder(cy1 - cy0, 360) / 2 / h;
  const double det = j11 * j22 - j12 * j21;
  const double second = 1.0 / 3600;
  double worst = 0;
  for (double other : {1.0, -1.0}) {
    const double dx = (j22 * second - j12 * other * second) / det;
    const double dy = (-j21 * second + j11 * other * second) / det;
    worst = std::max(worst, std::hypot(dx, dy));
  }
  return worst;
}

// Random figures (a fixed seed) in all quadrants around the origin and at
// public coordinates, each station placed first and its angles measured by
// atan2, solved with the angles in both orders (B and C swapped): the station
// comes back, or it is refused as lying near the danger circle where the
// numerical derivative says one second moves it by a metre or more.
TEST(PlaneResection, RandomFiguresInAllQuadrantsAndBothOrders) {
  std::mt19937 random(62);
  std::uniform_real_distribution<double> spread(-300, 300);
  const plane::Point centres[] = {{0, 0}, {-35000, -12100}, {123456.789, -98765.432}, {-4000, 8000}};
  int solved = 0, refused = 0;
  for (int i = 0; i < 240; ++i) {
    const plane::Point o = centres[i % 4];
    const auto near = [&] { return plane::Point{o.x + spread(random), o.y + spread(random)}; };
    const plane::Point a = near(), b = near(), c = near(), d = near();
    const auto apart = [](plane::Point p, plane::Point q) { return std::hypot(p.x - q.x, p.y - q.y) > 5; };
    if (!apart(a, b) || !apart(b, c) || !apart(a, c) || !apart(d, a) || !apart(d, b) || !apart(d, c)) continue;
    const double adb = ClockwiseAngle(d, a, b), adc = ClockwiseAngle(d, a, c);
    if (std::fabs(std::sin(adb * M_PI / 180)) < 1e-6) continue;
    const double sensitivity = MetresPerSecondNumerically(a, b, c, d);
    for (const bool swapped : {false, true}) {
      SCOPED_TRACE(testing::Message() << i << (swapped ? " swapped" : "") << " at " << d.x << " " << d.y
                                      << ", " << sensitivity << " m per second");
      const plane::Resection found =
          swapped ? plane::ResectionOf(a, c, b, adc, adb) : plane::ResectionOf(a, b, c, adb, adc);
      if (sensitivity > 1.2 * plane::kDangerMetresPerSecond) {
        EXPECT_EQ(found.status, plane::Resection::kOnDangerCircle);
        ++refused;
        continue;
      }
      if (sensitivity > 0.8 * plane::kDangerMetresPerSecond) continue;  // either, at the bound
      ASSERT_EQ(found.status, plane::Resection::kFound);
      EXPECT_NEAR(found.d.x, d.x, 1e-6);
      EXPECT_NEAR(found.d.y, d.y, 1e-6);
      EXPECT_NEAR(found.metresPerSecond, sensitivity, 1e-3 * sensitivity);
      ++solved;
    }
  }
  EXPECT_GT(solved, 300);
  EXPECT_GT(refused, 0);
}

// A (100, 0), B (0, 100), C (-100, 0) lie on the circle of radius 100 about the
// origin: every station on it sees the same angles. On it and within some
// decimetres of it the station is refused; a metre off it is solved, with the
// warning, and a well-placed station exactly.
TEST(PlaneResection, TheDangerCircle) {
  const plane::Point a{100, 0}, b{0, 100}, c{-100, 0};
  using R = plane::Resection;
  EXPECT_EQ(plane::ResectionOf(a, b, c, 45, 90).status, R::kOnDangerCircle);  // seen from (0, -100)
  const struct {
    plane::Point d;
    R::Status status;
  } cases[] = {{{60, -80}, R::kOnDangerCircle},  {{0, -100.05}, R::kOnDangerCircle},
               {{0, -99.9}, R::kOnDangerCircle}, {{0, -99}, R::kFound},
               {{0, -101}, R::kFound},           {{60.6, -80.8}, R::kFound},
               {{20, -50}, R::kFound},           {{-30, 10}, R::kFound}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.d.x << " " << k.d.y);
    const R found = plane::ResectionOf(a, b, c, ClockwiseAngle(k.d, a, b), ClockwiseAngle(k.d, a, c));
    ASSERT_EQ(found.status, k.status);
    if (k.status != R::kFound) continue;
    EXPECT_NEAR(found.d.x, k.d.x, 1e-6);
    EXPECT_NEAR(found.d.y, k.d.y, 1e-6);
    // A metre off the circle one second moves the station some 0.2 m: weak.
    const bool nearCircle = std::fabs(std::hypot(k.d.x, k.d.y) - 100) < 2;
    EXPECT_EQ(found.metresPerSecond > plane::kWeakMetresPerSecond, nearCircle);
  }
  // The station (20, -50) from its angles as typed in dd.mmss.
  const R typed = plane::ResectionOf(a, b, c, DmsToDegrees(65.3521337), DmsToDegrees(125.2229107));
  ASSERT_EQ(typed.status, R::kFound);
  EXPECT_NEAR(typed.d.x, 20, 1e-5);
  EXPECT_NEAR(typed.d.y, -50, 1e-5);
}

TEST(PlaneResection, NoTriangleNoBaseOrAnglesNoPointSeesAreNoPoint) {
  using R = plane::Resection;
  const plane::Point a{100, 0}, b{60, 80}, c{-30, 90};
  EXPECT_EQ(plane::ResectionOf(a, b, c, 0, 50).status, R::kNoAngle);
  EXPECT_EQ(plane::ResectionOf(a, b, c, 180, 250).status, R::kNoAngle);
  EXPECT_EQ(plane::ResectionOf(a, a, c, 50, 100).status, R::kNoBase);  // B on A
  EXPECT_EQ(plane::ResectionOf(a, b, b, 50, 100).status, R::kNoBase);  // C on B
  EXPECT_EQ(plane::ResectionOf(a, b, a, 50, 100).status, R::kNoBase);  // C on A
  // (0, 0) sees 53.13 and 108.43 degrees; one angle or both half a turn off
  // fix the same circles, but no point sees them.
  const double adb = ClockwiseAngle({0, 0}, a, b), adc = ClockwiseAngle({0, 0}, a, c);
  EXPECT_EQ(plane::ResectionOf(a, b, c, adb + 180, adc).status, R::kNotSeen);
  EXPECT_EQ(plane::ResectionOf(a, b, c, adb, adc + 180).status, R::kNotSeen);
  EXPECT_EQ(plane::ResectionOf(a, b, c, adb + 180, adc + 180).status, R::kNotSeen);
  // Three points on a line: the line is the danger circle, off it the station is fixed.
  const plane::Point p{0, 0}, q{50, 0}, r{100, 0};
  for (const plane::Point d : {plane::Point{30, 40}, plane::Point{-20, -60}}) {
    const R found = plane::ResectionOf(p, q, r, ClockwiseAngle(d, p, q), ClockwiseAngle(d, p, r));
    ASSERT_EQ(found.status, R::kFound);
    EXPECT_NEAR(found.d.x, d.x, 1e-6);
    EXPECT_NEAR(found.d.y, d.y, 1e-6);
  }
}

// The tangent length R·tan(Δ/2) of a circle touching both legs, and for a chord
// the distance whose isosceles triangle at B has that base.
TEST(PlaneCornerCut, TangentLengthAndChord) {
  for (double turn : {10.0, 45.0, 90.0, 135.0, 170.0}) {
    for (double angleAtB : {180 - turn, 180 + turn}) {
      const auto tangent = plane::CornerCutDistanceOf(-25, angleAtB, turn);
      ASSERT_TRUE(tangent);
      EXPECT_NEAR(*tangent, 25 * std::tan(turn / 2 * M_PI / 180), 1e-9) << turn;
      const auto chord = plane::CornerCutDistanceOf(12, angleAtB, turn);
      ASSERT_TRUE(chord);
      // The chord between the two cut points, by the law of cosines.
      const double h = angleAtB * M_PI / 180;
      EXPECT_NEAR(std::sqrt(2 * *chord * *chord * (1 - std::cos(h))), 12, 1e-9) << turn;
    }
  }
  EXPECT_NEAR(*plane::CornerCutDistanceOf(10, 270, 90), 7.0710678, 1e-7);
  EXPECT_NEAR(*plane::CornerCutDistanceOf(-10, 270, 90), 10, 1e-9);
  EXPECT_EQ(*plane::CornerCutDistanceOf(-10, 180, 0), 0);  // straight on: both at B
  EXPECT_FALSE(plane::CornerCutDistanceOf(10, 0, 180));    // doubling back
  EXPECT_FALSE(plane::CornerCutDistanceOf(10, 359.99982, 179.99982));  // within 4 seconds of doubling back
}

}  // namespace
