// The route walk as a pure function: from the start point through the IPs to
// the end point, every station and main point in chainage order with its
// element state, the connection-line vertices and the report steps between
// them. Nothing is registered or written here; the route computation checks
// the result first and then carries it out in order.
#pragma once

#include <string>
#include <vector>

#include "route/curve_elements.h"

namespace route {

struct RouteNode {
  double x = 0, y = 0;
  int number = 0;    // point number
  std::string name;  // point name
  double r = 0, a1 = 0, a2 = 0;  // the IP's curve (IPs only)
};

struct RouteInput {
  std::vector<RouteNode> nodes;  // start, IP 1..n, end (at least one IP)
  double startChainage = 0;
  double step = 20;
  double firstIpNumber = 1;
  Rounding rounding;
  // The most points the walk places (stations, main points, the end point):
  // what the point table takes.
  double pointLimit = 9999;
};

// The elements of a route centre line (ElementState::kind, and the shared
// RouteElementKind the width stakes read).
enum ElementKind : int { kStraight = 1, kArc = 2, kEntryClothoid = 3, kExitClothoid = 4 };

// The line types of the route's connection-line vertices: the centre line
// (straights, clothoids through their stations, an arc as one segment), the
// tangent lines from the curve's ends to its IP, and a new polyline's start.
enum RouteLineType : int { kTangentLine = 0, kCentreLine = 6, kPolylineStart = 9 };

// The state of the element a point lies on, as the width stakes read it.
struct ElementState {
  int kind = kStraight;
  double elementDirection = 0;  // straight: its direction; arc: centre to the arc's start
  double straightOriginX = 0, straightOriginY = 0;
  double distanceAlong = 0;
  double stationChainage = 0;
  double centreX = 0, centreY = 0, radius = 0;
  double sweptAngle = 0;  // signed (negative on a right turn)
  double includedAngle = 0;  // dd.mmss at the IP
  double intersectionAngle = 0, centralAngle = 0, arcLength = 0, arcStartChainage = 0;
  double a1 = 0, a2 = 0;
  double clothoidParameter = 0, clothoidOriginX = 0, clothoidOriginY = 0, clothoidBase = 0;
  double clothoidLength = 0, clothoidTangent = 0;
  double exitStart = 0, exitEnd = 0;
};

struct WalkPoint {
  int span = -1;          // index into RouteWalk::elements: the element it was placed on
  std::string name;       // as registered: NO.5, BC.3, SP.3, IP.3, KA3-1, the end point's own
  bool station = false;   // a station (the end point included), named from its number
  double chainage = 0;    // unrounded
  double reported = 0;    // ProfileChainage: the station's own, a main point's rounded sum
  double x = 0, y = 0;
  bool registered = true;  // false: BC, EC of an angle point; a KA on its KE
  ElementState element;
};

struct WalkVertex {
  enum Ref { Current, CurveFirst, Node } ref = Current;
  int node = 0;  // with Ref Node: the index into RouteInput::nodes
  int type = kCentreLine;  // a RouteLineType
  std::string arc;
  bool remember = false;  // this vertex's point becomes the curve's first
};

// The head of an IP's report block: what ShowCurveElements or
// ShowCircleElements get, and the lines after them.
struct CurveHead {
  int node = 0;  // the IP
  double ipNumber = 0;
  bool simple = true;
  double includedAngle = 0;  // dd.mmss
  double intersectionAngle = 0;
  double r = 0, a1 = 0, a2 = 0;
  double directionIn = 0, directionOut = 0;
  double centreX = 0, centreY = 0;
  double mainBC = 0, mainSP = 0, mainEC = 0;  // rounded, simple curve
};

struct WalkEvent {
  enum Kind { Point, Vertex, Leg, Curve, ListLine, BlankLine, EndLabels } kind = Point;
  WalkPoint point;
  WalkVertex vertex;
  CurveHead curve;
  int node = 0;  // Leg: the leg from node-1... to `node`; ListLine, EndLabels: the node
  int from = 0;  // Leg: its from-node
  double backDirection = 180;  // Leg: the direction of the leg before
};

// One element of the centre line as the walk lays it: the chainages it holds
// (a point belongs to the first element in walk order whose range holds its
// chainage) and its state, whose distances count from `reference`.
struct ElementSpan {
  double from = 0, to = 0;
  bool fromIncluded = true, toIncluded = true;
  double reference = 0;
  ElementState state;
  bool Holds(double chainage) const;
};

struct RouteWalk {
  bool ok = false;
  std::string message;
  std::vector<WalkEvent> events;
  std::vector<ElementSpan> elements;  // in walk order; the first and last straights run on without end
};

// The walk. Degenerate routes are refused (ok false, a message naming the
// point) before anything is placed: a step of 0 or less or below the route's
// distance rounding; a route without IPs; two consecutive points of the route
// at one place (plane::SamePlace: a leg without length has no direction); R or A below 0; R = 0 with
// A1 or A2; a curve of R above 0 at a deflection of 0 or 180 degrees (no
// circle touches both legs: the centre and SP would come out 2R off the
// route); clothoids whose tangent angles add up to more than the deflection
// (the arc between them would have a negative angle). An angle point (R = 0,
// no clothoids) at a deflection of 0 or 180 degrees is walked: IP.n on the IP.
// A walk that would place more points than `pointLimit` stops and is refused.
// The curves are computed from the deflection of the legs themselves, not
// from its dd.mmss text: near 180 degrees tan(IA / 2) multiplies the
// thousandth of a second the text keeps into millimetres.
RouteWalk WalkRoute(const RouteInput& in);

// The element of `walk` that holds `chainage`; nullptr when none does.
const ElementSpan* ElementAt(const RouteWalk& walk, double chainage);

// The included angle (dd.mmss, 0 to 360) at a point between the direction of
// the leg before and the leg after (degrees): 180 + the deflection.
double IncludedAngleOf(double backDirection, double direction);
// The same in decimal degrees, unrounded.
double IncludedDegreesOf(double backDirection, double direction);
// The direction in degrees, 0 to 360, from +X towards +Y.
double DirectionOf(double dx, double dy);

}  // namespace route
