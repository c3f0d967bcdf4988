#include "core/plane.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/numeric.h"
#include "runtime/errors.h"

namespace {

// The distance floor of the base-line conversion, a single-precision 1e-20 as
// the program has always kept it: it only matters for a point on the base point.
constexpr double kDistanceFloor = 1e-20f;
// A point straight ahead of or behind the base point counts as lying on the +Y side.
constexpr double kOnLineNudge = 1e-8;

double Sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

}  // namespace

plane::AlongBase plane::AlongBaseOf(double dx, double dy, double azimuth, double radius) {
  AlongBase a;
  a.distance = std::sqrt(dx * dx + dy * dy);
  a.angle = ArcCosDegrees(dx / (a.distance + kDistanceFloor)) * Sign(dy + kOnLineNudge) - azimuth;
  a.station = CosDegrees(a.angle) * a.distance;
  a.offset = SinDegrees(a.angle) * a.distance;
  if (a.angle == 0 || a.angle == 180 || a.angle == -180) a.offset = 0;
  if (radius != 0) {
    a.distance = std::sqrt(a.station * a.station + a.offset * a.offset) + kDistanceFloor;
    a.angle = ArcCosDegrees(a.station / a.distance) * Sign(a.offset);
    a.station = Pi * radius * a.angle / 180;
    a.offset = radius - a.distance * Sign(radius);
  }
  return a;
}

plane::OnBase plane::OntoBaseOf(double dx, double dy, double azimuth, double radius) {
  const AlongBase along = AlongBaseOf(dx, dy, azimuth, radius);
  OnBase on;
  if (radius != 0) {
    on.moved = std::fabs(radius);
    on.dx = on.moved * CosDegrees(azimuth + along.angle);
    on.dy = on.moved * SinDegrees(azimuth + along.angle);
  } else {
    // Back across the line by the offset: the direction 90 degrees to its left.
    on.moved = along.offset;
    on.dx = dx + along.offset * CosDegrees(azimuth + 270);
    on.dy = dy + along.offset * SinDegrees(azimuth + 270);
  }
  return on;
}

plane::FromBase plane::FromBaseOf(double station, double offset, double azimuth) {
  FromBase f;
  f.distance = std::sqrt(station * station + offset * offset);
  f.direction = ArcCosDegrees(station / (f.distance + kDistanceFloor)) * Sign(offset + kOnLineNudge) + azimuth;
  f.dx = f.distance * CosDegrees(f.direction);
  f.dy = f.distance * SinDegrees(f.direction);
  return f;
}

plane::Leg plane::LegOf(double dx, double dy, double floor) {
  Leg leg;
  leg.distance = std::sqrt(dx * dx + dy * dy) + floor;
  leg.direction = ArcCosDegrees(dx / leg.distance);
  // A leg a hair below +X whose cosine rounds to 1 is along +X: 0, not 360.
  if (dy < 0 && leg.direction != 0) leg.direction = 360 - leg.direction;
  return leg;
}

double plane::Slope(double x1, double y1, double x2, double y2) {
  return RtDivide(y2 - y1, x2 - x1);
}

namespace {

// Two lines are parallel when their cross product is no more than what
// rounding alone leaves of it: each coordinate difference is uncertain by a few
// units in the last place of the largest coordinate, and a direction turned
// through the degree functions (with the program's pi) by about 1e-14 radians.
constexpr double kRoundingUnits = 8;
constexpr double kDirectionNoise = 1e-14;
// The sine of half the angle at a corner below which its legs lie on each other
// (4 seconds of arc).
constexpr double kDoubledBackSine = 1e-5;
// The sine below which an angle ADB makes no triangle A-B-D.
constexpr double kNoAngleSine = 1e-10;
// A law-of-sines ratio may pass 1 by rounding alone when the triangle is right-angled.
constexpr double kSineSlack = 1e-9;
// Points closer than this (metres) do not make a line.
constexpr double kNoLength = 1e-9;
// The leg floor of the direction and distance routine, single precision.
constexpr double kLegFloor = double(1e-20f);

double Degrees(double radians) { return radians * 180 / Pi; }

}  // namespace

plane::Crossing plane::CrossingOf(Point a, Point b, Point c, Point d) {
  Crossing crossing;
  const double ux = b.x - a.x, uy = b.y - a.y;
  const double vx = d.x - c.x, vy = d.y - c.y;
  const double wx = c.x - a.x, wy = c.y - a.y;
  const double u = std::hypot(ux, uy), v = std::hypot(vx, vy);
  if (u == 0 || v == 0) {
    crossing.status = Crossing::kNoDirection;
    return crossing;
  }
  const double cross = ux * vy - uy * vx;
  const double magnitude = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y),
                                     std::fabs(c.x), std::fabs(c.y), std::fabs(d.x), std::fabs(d.y)});
  const double noise = kRoundingUnits * std::numeric_limits<double>::epsilon() * magnitude * (u + v) +
                       kDirectionNoise * u * v;
  if (std::fabs(cross) <= noise) {
    crossing.status = Crossing::kParallel;
    return crossing;
  }
  const double t = (wx * vy - wy * vx) / cross;  // along A→B in lengths of A-B
  const double s = (wx * uy - wy * ux) / cross;  // along C→D in lengths of C-D
  crossing.x = a.x + t * ux;
  crossing.y = a.y + t * uy;
  crossing.alongFirst = t * u;
  crossing.alongSecond = s * v;
  // Lines at a hair's angle meet beyond what a job can keep: as good as parallel.
  if (!PointListHolds(crossing.x) || !PointListHolds(crossing.y)) crossing = {Crossing::kParallel};
  return crossing;
}

std::optional<plane::Point> plane::SideAndAngleOf(Point a, double azimuth, double base, double side,
                                                  double angleAtC) {
  const double ratio = side * SinDegrees(std::fabs(angleAtC)) / base;
  if (!(std::fabs(ratio) <= 1 + kSineSlack)) return std::nullopt;
  const double angleAtB = 90 - ArcCosDegrees(ratio);
  const double angleAtA = 180 - angleAtC - angleAtB;
  return Point{a.x + side * CosDegrees(azimuth + angleAtA), a.y + side * SinDegrees(azimuth + angleAtA)};
}

std::optional<plane::Point> plane::ResectionOf(Point a, Point b, Point c, double angleADB, double angleADC) {
  const Leg ab = LegOf(b.x - a.x, b.y - a.y, kLegFloor);
  const Leg bc = LegOf(c.x - b.x, c.y - b.y, kLegFloor);
  const double sinAlpha = SinDegrees(angleADB);
  if (ab.distance < kNoLength || bc.distance < kNoLength || std::fabs(sinAlpha) < kNoAngleSine) {
    return std::nullopt;
  }
  double phi = ab.direction + 540 - bc.direction;  // the angle at B from B→C to B→A
  while (phi > 360) phi -= 360;
  const double alpha = angleADB;
  const double beta = angleADC - alpha;
  const double halfSum = 180 - (alpha + beta + phi) / 2;
  const double mu = Degrees(std::atan(ab.distance * SinDegrees(beta) / (bc.distance * sinAlpha)));
  const double halfDifference = Degrees(std::atan(TanDegrees(halfSum) / TanDegrees(45 + mu)));
  const double angleAtA = halfDifference + halfSum;
  const double ad = std::fabs(ab.distance * SinDegrees(180 - angleAtA - alpha) / sinAlpha);
  return Point{a.x + ad * CosDegrees(ab.direction + angleAtA), a.y + ad * SinDegrees(ab.direction + angleAtA)};
}

std::optional<double> plane::CornerCutDistanceOf(double length, double angleAtB, double deflection) {
  const double halfSine = SinDegrees(angleAtB / 2);
  if (std::fabs(halfSine) < kDoubledBackSine) return std::nullopt;
  const double chord = length > 0 ? length : 2 * -length * SinDegrees(deflection / 2);
  return chord / 2 / halfSine;
}
