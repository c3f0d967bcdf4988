/*
 * Evaluates the clothoid series and turns a position on a clothoid, arc or straight, plus a
 * sideways offset, into ground coordinates. Routines around these pure functions read their inputs
 * from the shared route walk state and write results back to it. RouteClothoidPoint leaves the
 * local series values in WorkPointX/Y. RouteClothoidStation and the circle and straight routines
 * leave ground coordinates there. The chainage and on-centre variants first adjust
 * ClothoidArcLength, StationOffset or ArcSweptAngle, then call those routines.
 */
#include "route/clothoid.h"

#include <cmath>

#include "core/app.h"
#include "core/numeric.h"

namespace route {

ClothoidPoint ClothoidSeriesOf(double a, double length, double bias) {
  ClothoidPoint c;
  const double s = length + bias;
  // Worked example: a = 100 and length 50 give l = 0.5 and l4 = 0.0625. Then x = 50·(1 − 0.0015625
  // + …) ≈ 49.922, and y = 100·0.125/6·(1 − 0.00112) ≈ 2.081.
  const double l = s / a;
  const double l4 = l * l * l * l;
  const double l8 = l4 * l4;
  const double l12 = l8 * l4;
  c.normalised = l;
  c.x = a * l * (1 - l4 / 40 + l8 / 3456 - l12 / 599040);
  c.y = (a * l * l * l / 6) * (1 - l4 / 56 + l8 / 7040 - l12 / 1612800) * Sign(a);
  c.chord = std::sqrt(c.x * c.x + c.y * c.y);
  // The tangent angle uses the unbiased length: τ = L²/(2A²) radians, so A = 100 and L = 50 give
  // 0.125 rad ≈ 7.162°. Squaring loses the sign of a, so Sign(a) puts it back.
  c.tangent = RadiansToDegrees(length * length / 2 / a / a) * Sign(a);
  // x is 0 at a length of 0 with no bias, which would divide by zero, so the polar angle is set to
  // 0 there.
  c.polar = c.x == 0 ? 0 : RadiansToDegrees(std::atan(c.y / c.x));
  return c;
}

GroundPoint ClothoidGroundOf(double originX, double originY, double base, const ClothoidPoint& c,
                             double offset) {
  const double polar = c.polar + base;
  // The offset runs along the normal to the tangent at the point (base + 90 + τ), not square to
  // the base direction.
  const double normal = base + 90 + c.tangent;
  return {originX + c.chord * CosDegrees(polar) + offset * CosDegrees(normal),
          originY + c.chord * SinDegrees(polar) + offset * SinDegrees(normal)};
}

GroundPoint CircleGroundOf(double centreX, double centreY, double radius, double offset, double start,
                           double swept) {
  // The offset is simply added to the radius, so a positive offset lies outside the circle of
  // radius R and a negative one inside it.
  return {centreX + (radius + offset) * CosDegrees(start - swept),
          centreY + (radius + offset) * SinDegrees(start - swept)};
}

GroundPoint StraightOffsetOf(double x, double y, double direction, double offset) {
  return {x + offset * CosDegrees(direction + 90), y + offset * SinDegrees(direction + 90)};
}

GroundPoint AlongOf(double x, double y, double direction, double distance) {
  return {x + distance * CosDegrees(direction), y + distance * SinDegrees(direction)};
}

}  // namespace route

namespace {

void LeaveSeries(App& app, const route::ClothoidPoint& c, double base) {
  route::State& r = app.route;
  app.points.WorkPointX = c.x;
  app.points.WorkPointY = c.y;
  r.ClothoidChord = c.chord;
  r.ClothoidTangentAngle = c.tangent;
  r.ClothoidPolarDirection = c.polar + base;
  // ArcSweptAngle carries the normalised length l here, not an angle.
  r.ArcSweptAngle = c.normalised;
}

}  // namespace

void ClothoidCoordinates(App& app) {
  const route::State& r = app.route;
  LeaveSeries(app, route::ClothoidSeriesOf(r.ClothoidParameter, r.ClothoidArcLength),
              app.points.LegDirection);
}

void RouteClothoidPoint(App& app) {
  route::State& r = app.route;
  // A zero parameter would divide by zero in the series, so the point collapses to the origin.
  // ArcSweptAngle keeps whatever value it had.
  if (r.ClothoidParameter == 0) {
    app.points.WorkPointX = app.points.WorkPointY = 0;
    r.ClothoidChord = r.ClothoidTangentAngle = r.ClothoidPolarDirection = 0;
    return;
  }
  LeaveSeries(app, route::ClothoidSeriesOf(r.ClothoidParameter, r.ClothoidArcLength, 0.00001),
              r.ClothoidBaseDirection);
}

void RouteClothoidStation(App& app) {
  route::State& r = app.route;
  RouteClothoidPoint(app);
  // StationOffset is negated in the shared state itself, so a second call on the same state flips
  // it back.
  if (r.RouteElementKind == 4) r.StationOffset = -r.StationOffset;
  const double normal = r.ClothoidBaseDirection + 90 + r.ClothoidTangentAngle;
  app.points.WorkPointX = r.ClothoidOriginX + r.ClothoidChord * CosDegrees(r.ClothoidPolarDirection) +
                          r.StationOffset * CosDegrees(normal);
  app.points.WorkPointY = r.ClothoidOriginY + r.ClothoidChord * SinDegrees(r.ClothoidPolarDirection) +
                          r.StationOffset * SinDegrees(normal);
}

void RouteClothoidStationAtChainage(App& app) {
  route::State& r = app.route;
  r.ClothoidArcLength = r.StationOffset + r.DistanceAlongElement;
  if (r.RouteElementKind == 4) {
    // On an exit clothoid the length is counted from its far end. Example: start 200, end 260,
    // offset 0 and distance 15 give ClothoidArcLength 45.
    r.ClothoidArcLength =
        r.ExitClothoidEndChainage - r.ExitClothoidStartChainage - r.StationOffset - r.DistanceAlongElement;
  }
  // The offset has just been folded into the length, so clearing it puts the point on the centre
  // line.
  r.StationOffset = 0;
  RouteClothoidStation(app);
}

void RouteCircleStation(App& app) {
  const route::State& r = app.route;
  const route::GroundPoint g = route::CircleGroundOf(r.CircleCentreX, r.CircleCentreY, r.CurveRadius,
                                                     r.StationOffset, r.ElementDirection, r.ArcSweptAngle);
  app.points.WorkPointX = g.x;
  app.points.WorkPointY = g.y;
}

void RouteCircleStationOnCentre(App& app) {
  route::State& r = app.route;
  // On a right turn the swept angle is forced negative whatever its sign was, and the changed
  // value stays in the shared state.
  if (app.traverse.IncludedAngle > 180) r.ArcSweptAngle = -std::fabs(r.ArcSweptAngle);
  r.StationOffset = 0;
  RouteCircleStation(app);
}

void RouteCircleStationWithOffset(App& app) {
  route::State& r = app.route;
  if (app.traverse.IncludedAngle > 180) r.StationOffset = -r.StationOffset;
  RouteCircleStation(app);
}

void RouteStraightStationWithOffset(App& app) {
  const route::State& r = app.route;
  const route::GroundPoint g =
      route::StraightOffsetOf(r.StakeStationX, r.StakeStationY, r.ElementDirection, r.StationOffset);
  app.points.WorkPointX = g.x;
  app.points.WorkPointY = g.y;
}
