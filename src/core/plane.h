// Plane geometry on ground coordinates (X north, Y east) as pure functions of
// values. The routines that work on the program's shared fields are thin
// wrappers over these, so the maths can be checked against independent formulas.
#pragma once

#include <optional>

namespace plane {

// The floor added to a distance that divides, so that a zero leg still
// divides: a single-precision 1e-20 (9.999999682655225e-21), as the program
// has always kept it. It lies far below the last bit of any distance a job can
// hold, so it moves no result but that of a leg of length 0, whose cosine it
// makes 0 and whose direction 90.
constexpr double kDistanceFloor = double(1e-20f);
// The floor the pointer readout, the chord of a drawn line and the guidance to
// a design point add instead: a double 1e-20. It differs from kDistanceFloor
// only in the last bits of a leg shorter than about 0.1 mm, and they keep it
// because their shown angles and drawn arcs follow from those bits.
constexpr double kDoubleDistanceFloor = 1e-20;

// The leg from one point to another: its horizontal distance plus `floor` (so
// that a zero leg still divides; kDistanceFloor) and its direction angle in decimal degrees from
// +X turning towards +Y, 0 to 360 (90 for a zero leg: the program's arccosine of
// 0). The zero leg's 90 is its defined answer, which callers rely on; the
// commands that need a direction refuse a leg shorter than kSamePlace first.
struct Leg {
  double distance = 0;
  double direction = 0;
};
// Where a leg a hair below +X points, whose cosine rounds to 1 so that its
// arccosine is 0: along +X at 0 (kZero, LegOf's range 0 up to 360), or at 360
// (kFullTurn), as the line drawing, the paper direction of a drawing's lines,
// the pointer readout and the guidance to a design point have always kept it;
// their arc centres, cuts at marks and printed radii and angles follow from it.
enum class HairBelowX { kZero, kFullTurn };
Leg LegOf(double dx, double dy, double floor, HairBelowX hair = HairBelowX::kZero);
// The direction angle of LegOf for a leg whose length (its distance with the
// caller's floor) is already worked out: the arccosine of dx / length, 360
// less it when dy is negative. A direction counted from another axis is the
// same formula on the components along and across that axis.
double LegDirectionOf(double dx, double dy, double length, HairBelowX hair = HairBelowX::kZero);

// dY/dX of the line through (x1, y1) and (x2, y2); a line parallel to Y (dX 0)
// is run-time error 11.
double Slope(double x1, double y1, double x2, double y2);

// A point seen along a base line or base arc. The base line starts at the base
// point in direction `azimuth` (decimal degrees from +X towards +Y); with a
// `radius` other than 0 the base point is the centre of an arc on that radius,
// and `azimuth` points from the centre to the arc's station 0. (dx, dy) is the
// point less the base point.
//
// Straight line: `station` along the azimuth, `offset` across it, positive on
// the right-hand side looking along it. Arc: `station` the arc length R·θ for the
// angle θ from the azimuth (-180 to 180 degrees, signed like R, so it never
// exceeds half a circle), `offset` R - distance·sign(R): 0 on the arc, towards
// the centre positive for R > 0 and away from it for R < 0. The chainage of the
// base point is the caller's to add.
//
// `distance` and `angle` are the polar values the last step worked from: the
// distance from the base point (on an arc, from the centre plus kDistanceFloor) and the
// direction less the azimuth (on an arc, θ). A point straight ahead of or behind
// the base point counts as lying on the +Y side, so its direction is 0 or 180,
// and a point exactly on the base direction has the angle 0 or 180 exactly and
// so offset 0. The base point itself (the degenerate input) gives station and
// offset 0 and the direction 90 on a line; on an arc, the centre, station 0 and
// offset R at the angle 0.
struct AlongBase {
  double station = 0;
  double offset = 0;
  double distance = 0;
  double angle = 0;
};
AlongBase AlongBaseOf(double dx, double dy, double azimuth, double radius);

// A point put on the base line or arc: on a straight line the foot of the
// perpendicular from the point, on an arc the point of the arc on the point's
// radius. (dx, dy) and the result are less the base point. `moved` is how far
// the registration counts it moved: the offset on a straight line (positive when
// the point lay on the right), the radius |R| on an arc. The centre of an arc,
// on no radius of its own, goes to the arc's station 0.
struct OnBase {
  double dx = 0;
  double dy = 0;
  double moved = 0;
};
OnBase OntoBaseOf(double dx, double dy, double azimuth, double radius);

// The inverse for the straight line: the point (less the base point) at
// `station` along and `offset` across a base line in direction `azimuth`, with
// its distance from the base point and its direction angle, worked out the same
// way (so a point on the base direction lies exactly on it).
struct FromBase {
  double dx = 0;
  double dy = 0;
  double distance = 0;
  double direction = 0;
};
FromBase FromBaseOf(double station, double offset, double azimuth);

// A point of the plane.
struct Point {
  double x = 0;
  double y = 0;
};

// The crossing of two lines, each given by two points: the first from A
// towards B, the second from C towards D. It is worked from the cross product
// of the two directions with coordinates taken relative to A, so it keeps its
// millimetres at public-coordinate magnitudes and for lines along either axis.
// `alongFirst` and `alongSecond` are the signed distances from A and from C to
// the crossing, negative when it lies behind the start seen towards the second
// point. A line whose two points coincide has no direction. Two lines count as
// parallel, with no crossing, when they are parallel to within what rounding
// leaves of their coordinates and directions, or when they meet where the
// point list could not hold the crossing (PointListHolds): lines at the
// smallest angle still cross wherever a job can keep the point.
struct Crossing {
  enum Status { kFound, kNoDirection, kParallel } status = kFound;
  double x = 0;
  double y = 0;
  double alongFirst = 0;
  double alongSecond = 0;
};
Crossing CrossingOf(Point a, Point b, Point c, Point d);

// Points closer than this (metres) are one place: a leg between them has no
// direction and a base between them no length. A micrometre lies far below the
// 0.1 mm the point list keeps and far above what rounding leaves of a zero leg
// (whose distance is kDistanceFloor and whose direction 90 says nothing).
constexpr double kSamePlace = 1e-6;
// Whether two points are one place (kSamePlace).
bool SamePlace(Point a, Point b);

// The new point C of a triangle from the base A→B (direction `azimuth`, length
// `base`), the side A-C and the angle at C turned clockwise from C→A to C→B
// (decimal degrees): the angle at B is the acute solution of the law of sines,
// the angle at A the rest of 180 degrees, and C lies `side` from A at the
// azimuth plus the angle at A (an angle above 180 puts C to the left of A→B;
// the angle is taken modulo 360, so -97 turns as 263 does).
//
// Degenerate inputs, each with its status and no point: a base shorter than
// kSamePlace (kNoBase: A and B are one place); a side of 0 or less (kNoSide: C
// on A, or behind it, where the angle is not the one typed); no triangle
// (kNoTriangle) when side·sin|H| is longer than the base, or when the acute
// angle at B leaves the angle at A no room on the side the angle at C turns to
// (the law of sines then places C where it sees A and B under another angle:
// H = 180 with a side as long as the base or longer puts C on B or beyond it,
// where the angle is 0). H = 0 puts C behind A, where the angle is 0 indeed.
struct SideAndAngle {
  enum Status { kFound, kNoBase, kNoSide, kNoTriangle } status = kFound;
  Point c;
};
SideAndAngle SideAndAngleOf(Point a, double azimuth, double base, double side, double angleAtC);

// Resection: the point D at which the angles ADB and ADC (decimal degrees,
// turned clockwise from D→A) were observed to the known points A, B and C.
// D lies on the circle through A and B from which A-B is seen under the angle
// ADB and on the circle through B and C (or A and C) from which that pair is
// seen under its angle, the one of the two farther from 0 and 180 degrees; D
// is where the two circles cross besides the known point they share, so no
// branch of an arctangent is chosen. The angles at D are then measured again:
// a point that sees them turned by half a turn (the circles only fix angles
// up to 180 degrees) is no answer.
//
// `metresPerSecond` is how far D moves for an error of one second of arc in
// either angle or both: it grows without bound as D nears the circle through
// A, B and C (the danger circle), on which every point sees the same angles.
//
// Degenerate inputs, each with its status and no point: two of A, B and C one
// place (kNoBase); an angle ADB of 0 or 180 (kNoAngle: the observing program
// divides by its sine and stops there); a station on or near the danger
// circle, or on the line through A, B and C when they lie on one
// (kOnDangerCircle: one second moves D more than kDangerMetresPerSecond); no
// point sees the two angles (kNotSeen: the circles meet only at their shared
// point, or the point they give sees an angle turned by half a turn).
struct Resection {
  enum Status { kFound, kNoBase, kNoAngle, kOnDangerCircle, kNotSeen } status = kFound;
  Point d;
  double metresPerSecond = 0;
};
// A second of arc is the finest reading of the instruments the angles come
// from: a station that one second moves by more than a metre is not fixed by
// its observations at all.
constexpr double kDangerMetresPerSecond = 1;
// A station that one second moves by more than a centimetre is solved, with a
// warning that its figure is weak: near the danger circle, or so far from the
// known points that a second of arc spans centimetres there.
constexpr double kWeakMetresPerSecond = 0.01;
Resection ResectionOf(Point a, Point b, Point c, double angleADB, double angleADC);

// The distance from the corner B of a path to each cut point of the corner:
// for `length` > 0 the points a chord of that length apart, for `length` < 0
// the points where a circle of radius -length touches both legs (the tangent
// length R·tan(Δ/2)). `angleAtB` is the angle at B from B→A clockwise to B→C,
// `deflection` how far the path turns at B (both decimal degrees). Nothing
// when the path doubles back at B (an angle within 4 seconds of 0 or 360: the
// legs lie on each other).
std::optional<double> CornerCutDistanceOf(double length, double angleAtB, double deflection);

}  // namespace plane
