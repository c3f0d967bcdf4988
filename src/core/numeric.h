// The numeric functions every subsystem shares: dd.mmss angles, trigonometry in
// degrees, rounding to the steps of the settings, fixed-decimal text, the plane
// rotation of drawings and the degrees-minutes-seconds text of reports.
//
// A dd.mmss angle is a double whose integer part holds the degrees, decimals 1-2
// the minutes, decimals 3-4 the whole seconds and further decimals the fraction of
// a second; the sign belongs to the whole value. All computation is in decimal
// degrees.
//
// These functions validate nothing. A rounding factor of 0 raises run-time error 11;
// a count (decimals, width) below 0 raises error 5, as does more than 20 decimals;
// an infinite value to format raises error 6 and NaN error 5.
//
// Beyond the usual range:
// - The dd.mmss conversions read the minutes and seconds from the decimals right
//   after the point of the number text, however many integer digits stand before
//   it; from about 10^15 on, where the number text turns to the exponent form,
//   they read no minutes and seconds and give the whole degrees.
// - FormatDecimals keeps to plain digits where the scaled whole number
//   (50 + |x|) × 10^n reaches 10^15 and its number text would turn to the
//   exponent form. From 2^53 on, where that whole number no longer holds all its
//   digits, the text is |x| itself rounded half away from zero to n decimals
//   (FormatDecimals(1e15, 3) is " 1000000000000000.000").
#pragma once

#include <string>

struct App;

// The program's value of pi, used by the degree-radian conversions below
// (SinDegrees, CosDegrees, TanDegrees, RadiansToDegrees) and by the arc lengths
// worked from degrees. ArcCosDegrees alone converts with the true pi, so that
// its ends and the axes come out as whole degrees.
constexpr double Pi = 3.14159265358979;

// dd.mmss to decimal degrees, the seconds read as a whole number (a fraction of
// 0.8 second or more counts as one more second).
double DmsToDegreesWholeSeconds(double x);
// dd.mmss to decimal degrees, the seconds read to 1/1000.
double DmsToDegrees(double x);
// Decimal degrees to dd.mmss; the seconds keep their fraction.
double DegreesToDms(double x);

// -1, 0 or 1 by the sign of x. Zero of either sign gives 0, and so does NaN:
// a point on a line lies on neither side of it.
double Sign(double x);

double SinDegrees(double x);
double CosDegrees(double x);
double TanDegrees(double x);
// The angle (0 to 180 degrees) of a cosine, exact: 1 gives 0, 0 gives 90 and
// -1 gives 180, so a direction along an axis is not turned. A cosine that
// rounding has carried a little beyond -1 or 1 counts as -1 or 1 (and so does
// any value beyond them: 2 gives 0).
double ArcCosDegrees(double x);

// Radians to decimal degrees with the program's pi: r × 180 / Pi.
double RadiansToDegrees(double r);

// Angles in decimal degrees brought into a range. A whole turn is 360; the
// full normalisers take away whole turns exactly (the remainder of a division
// by 360, however many turns the value holds). NaN and the infinities come
// back as they are.
//
// NormalizeDegrees: 0 up to but not including 360. 360 and every whole number
// of turns give 0 (-360 too, never -0), 725.5 gives 5.5, -90 gives 270, and a
// negative value within rounding of 0 gives 0: it is 360 less a hair, which is
// 360 again. A zero keeps its sign (-0 stays -0).
double NormalizeDegrees(double x);
// NormalizeSignedDegrees: -180 to 180, both ends included: a value from -180
// to 180 stays as it is, one beyond is brought in by whole turns to the nearer
// end of its side (540 gives 180, -540 gives -180, 360 gives 0, 725.5 gives
// 5.5, -190 gives 170).
double NormalizeSignedDegrees(double x);

// One-step and one-sided reductions, for places whose values have their own
// rule. Each is its own function because it is not a range normaliser: it
// leaves values outside its reach as they are.
//
// StepSignedDegrees: above 180 less 360 once, below -180 plus 360 once. For a
// difference of two angles that each lie within one turn it is
// NormalizeSignedDegrees; a value beyond -540 to 540 keeps the rest of its
// turns (725.5 gives 365.5).
double StepSignedDegrees(double x);
// LiftNegativeDegrees: a negative value plus 360 once, others as they are
// (725.5 stays). For a value from -360 up to 360 it gives 0 to 360, and 360
// itself only from a hair below 0: a span that falls a hair short of a full
// turn stays a full turn.
double LiftNegativeDegrees(double x);
// ReduceDegreesBelow360: less 360 while at 360 or above, so below 360 (360
// gives 0, 725.5 gives 5.5); a negative value is left as it is.
double ReduceDegreesBelow360(double x);
// ReduceDegreesAbove360: less 360 while above 360, so 360 at most: 360 itself
// stays 360, 725.5 gives 5.5, a negative value is left as it is.
double ReduceDegreesAbove360(double x);
// ArcEndPastStart: the end angle of an arc that turns the positive way from
// `start`: `end` plus one turn when it lies below the start, else as it is.
// For two ends from 0 up to 360 the span end - start comes out 0 up to 360
// (equal ends give 0, not a full turn); it adds one turn at most, so an end of
// 725.5 stays and a negative end below its start gains a single turn.
double ArcEndPastStart(double start, double end);

// Rounding to the steps of the settings, read at every call: distances 1/T,
// route values 1/DistanceRounding, coordinates 1/TN, heights 1/TZ. Halves, and
// values up to 1e-7 short of a half, go away from zero.
double RoundDistance(const App& app, double x);
double RoundRouteValue(const App& app, double x);
double RoundCoordinate(const App& app, double x);
double RoundHeight(const App& app, double x);
// The same to the step 1/k of a factor k given by value (0 is error 11).
double RoundToFactor(double x, double k);
// The same to 0.0001.
double RoundTo4Decimals(double x);
// To 0.000001 without the sign guard: halves go up (-0.0000005 gives 0).
double RoundTo6Decimals(double x);

// Whether the point-list file can hold a coordinate: its field takes the value
// rounded to 4 decimals with eight places before the point, a minus sign
// counting as one, so -9999999.9999 to 99999999.9999. NaN and the infinities
// are not held.
bool PointListHolds(double value);

// Sign character (blank or "-"), the integer digits, "." and n decimals.
// n is a count, rounded half away from zero.
std::string FormatDecimals(double x, double n);
// The last w characters of fifteen blanks and FormatDecimals(x, n): right-aligned
// in w characters with at most fifteen blanks of padding, cut from the left when
// the text is longer.
std::string FormatDecimalsRight(double x, double n, double w);
std::string Format3Decimals(double x);
std::string Format4Decimals(double x);
std::string Format9Decimals(double x);

// The vector (a, b) turned by the dd.mmss angle c from the a axis towards the b
// axis: RotateX gives its a component, RotateY its b component.
double RotateX(double a, double b, double c);
double RotateY(double a, double b, double c);

// Writes app.numbers.AngleToFormat (decimal degrees) as the 11-character text
// "ddddd-mm-ss" into app.numbers.FormattedAngle. Seconds are cut after a small
// guard, not rounded. AngleToFormat is left as it was.
void FormatAngle(App& app);
// FormatAngle of `degrees` (AngleToFormat := degrees): the text it leaves in
// FormattedAngle.
std::string FormatAngleOf(App& app, double degrees);
// The same for an angle of a leg `legLength` long; a leg shorter than
// plane::kSamePlace has no direction (its 90 degrees say nothing), and its
// angle is the field's 11 blanks.
std::string FormatLegAngleOf(App& app, double degrees, double legLength);
