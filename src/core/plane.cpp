#include "core/plane.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "core/numeric.h"
#include "runtime/errors.h"

namespace {

// A point straight ahead of or behind the base point counts as lying on the +Y side.
constexpr double kOnLineNudge = 1e-8;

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

plane::Leg plane::LegOf(double dx, double dy, double floor, HairBelowX hair) {
  Leg leg;
  leg.distance = std::sqrt(dx * dx + dy * dy) + floor;
  leg.direction = LegDirectionOf(dx, dy, leg.distance, hair);
  return leg;
}

double plane::LegDirectionOf(double dx, double dy, double length, HairBelowX hair) {
  const double a = ArcCosDegrees(dx / length);
  // A leg a hair below +X whose cosine rounds to 1 is along +X: 0, not 360,
  // unless the caller keeps the full turn.
  if (dy < 0 && (a != 0 || hair == HairBelowX::kFullTurn)) return 360 - a;
  return a;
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
// The sine below which an angle lies on a straight line: ADB makes no
// triangle A-B-D, the angle at C of a triangle puts C on the line A-B.
constexpr double kNoAngleSine = 1e-10;
// Centres of the two resection circles closer than this part of their radii
// are one centre to the last bits of their coordinates: the circles are one.
constexpr double kCentreNoise = 1e-12;
// The angles measured again at a resected point agree with the observed ones
// to rounding (some 1e-12 degrees) or differ by half a turn: this lies between.
constexpr double kAngleCheck = 1e-6;
// A law-of-sines ratio may pass 1 by rounding alone when the triangle is right-angled.
constexpr double kSineSlack = 1e-9;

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

bool plane::SamePlace(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y) < kSamePlace; }

plane::SideAndAngle plane::SideAndAngleOf(Point a, double azimuth, double base, double side, double angleAtC) {
  if (!(base >= kSamePlace)) return {SideAndAngle::kNoBase, {}};
  if (!(side > 0)) return {SideAndAngle::kNoSide, {}};
  // A turn of -97 is one of 263: the sine of its absolute value would put C
  // on the wrong side.
  const double h = NormalizeDegrees(angleAtC);
  const double sine = SinDegrees(h);
  const double ratio = side * sine / base;
  if (!(std::fabs(ratio) <= 1 + kSineSlack)) return {SideAndAngle::kNoTriangle, {}};
  const double angleAtB = 90 - ArcCosDegrees(ratio);
  const double angleAtA = 180 - h - angleAtB;
  // The angle at A must turn the way the angle at C does: to the right of A→B
  // for an angle at C below 180, to the left above it. On the line (H 0 or
  // 180) C lies behind A for H 0 and between A and B for H 180.
  const double turn = NormalizeSignedDegrees(h);
  const bool onLine = std::fabs(sine) < kNoAngleSine;
  const bool fits = onLine ? (std::fabs(turn) < 90 || side < base) : NormalizeSignedDegrees(angleAtA) * turn > 0;
  SideAndAngle result;
  result.c = {a.x + side * CosDegrees(azimuth + angleAtA), a.y + side * SinDegrees(azimuth + angleAtA)};
  const Point b{a.x + base * CosDegrees(azimuth), a.y + base * SinDegrees(azimuth)};
  if (!fits || SamePlace(result.c, b)) return {SideAndAngle::kNoTriangle, {}};
  return result;
}

namespace {

using Complex = std::complex<double>;

// The centre of the circle through P and Q from which P-Q is seen under the
// angle `degrees`, turned clockwise from the direction to P to that to Q (an
// anticlockwise turn of the complex plane X + iY): the points D of the circle
// with arg((Q - D) / (P - D)) that angle, modulo 180 degrees.
Complex CentreSeeing(Complex p, Complex q, double degrees) {
  return (p + q) / 2.0 + Complex(0, 1) * (q - p) * (CosDegrees(degrees) / SinDegrees(degrees)) / 2.0;
}

// The angle at D turned clockwise from the direction to P to that to Q, 0 to 360.
double AngleAt(Complex d, Complex p, Complex q) {
  return LiftNegativeDegrees(RadiansToDegrees(std::arg((q - d) / (p - d))));
}

// The difference of two angles brought into -180 to 180.
double AngleDifference(double a, double b) { return NormalizeSignedDegrees(a - b); }

// How far D moves (metres) for one second of arc of error in the angle ADB, in
// ADC, or in both, from the derivatives of the two angles by D's coordinates;
// infinite where they do not fix D.
double MetresPerSecondAt(Complex d, Complex a, Complex b, Complex c) {
  // The derivative of the direction from D to P by D's X and Y: (dY, -dX) / r².
  const auto gradient = [d](Complex p) {
    const Complex v = p - d;
    return Complex(v.imag(), -v.real()) / std::norm(v);
  };
  const Complex ga = gradient(a);
  const Complex rowB = gradient(b) - ga, rowC = gradient(c) - ga;
  const double det = rowB.real() * rowC.imag() - rowB.imag() * rowC.real();
  if (!(std::fabs(det) > 0)) return std::numeric_limits<double>::infinity();
  const double second = Pi / 180 / 3600;
  double worst = 0;
  for (const double other : {1.0, -1.0}) {
    // The move that errors of one second in ADB and `other` seconds in ADC make.
    const double dx = (rowC.imag() * second - rowB.imag() * other * second) / det;
    const double dy = (-rowC.real() * second + rowB.real() * other * second) / det;
    worst = std::max(worst, std::hypot(dx, dy));
  }
  return worst;
}

}  // namespace

plane::Resection plane::ResectionOf(Point a, Point b, Point c, double angleADB, double angleADC) {
  if (SamePlace(a, b) || SamePlace(b, c) || SamePlace(a, c)) return {Resection::kNoBase, {}, 0};
  if (std::fabs(SinDegrees(angleADB)) < kNoAngleSine) return {Resection::kNoAngle, {}, 0};
  // Relative to B, so that public-coordinate magnitudes keep their digits.
  const Complex pa(a.x - b.x, a.y - b.y), pb(0, 0), pc(c.x - b.x, c.y - b.y);
  const double angleBDC = angleADC - angleADB;
  // The second circle: through B and C, or through A and C, whichever angle
  // lies farther from a straight line (where its circle becomes the line).
  const bool throughB = std::fabs(SinDegrees(angleBDC)) >= std::fabs(SinDegrees(angleADC));
  const Complex first = CentreSeeing(pa, pb, angleADB);
  const Complex second = throughB ? CentreSeeing(pb, pc, angleBDC) : CentreSeeing(pa, pc, angleADC);
  const Complex shared = throughB ? pb : pa;
  // D is the shared point mirrored across the line of the two centres.
  const Complex u = second - first;
  const double spread = std::abs(first - shared) + std::abs(second - shared);
  if (!(std::abs(u) > kCentreNoise * spread)) return {Resection::kOnDangerCircle, {}, 0};
  const Complex foot = first + u * (std::real(std::conj(u) * (shared - first)) / std::norm(u));
  const Complex d = 2.0 * foot - shared;
  Resection r;
  r.d = {b.x + d.real(), b.y + d.imag()};
  if (SamePlace(r.d, a) || SamePlace(r.d, b) || SamePlace(r.d, c)) return {Resection::kNotSeen, {}, 0};
  r.metresPerSecond = MetresPerSecondAt(d, pa, pb, pc);
  if (!(r.metresPerSecond <= kDangerMetresPerSecond)) return {Resection::kOnDangerCircle, {}, 0};
  if (std::fabs(AngleDifference(AngleAt(d, pa, pb), angleADB)) > kAngleCheck ||
      std::fabs(AngleDifference(AngleAt(d, pa, pc), angleADC)) > kAngleCheck) {
    return {Resection::kNotSeen, {}, 0};
  }
  r.status = Resection::kFound;
  return r;
}

std::optional<double> plane::CornerCutDistanceOf(double length, double angleAtB, double deflection) {
  const double halfSine = SinDegrees(angleAtB / 2);
  if (std::fabs(halfSine) < kDoubledBackSine) return std::nullopt;
  const double chord = length > 0 ? length : 2 * -length * SinDegrees(deflection / 2);
  return chord / 2 / halfSine;
}
