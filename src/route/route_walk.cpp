#include "route/route_walk.h"

#include <cmath>
#include <limits>

#include "core/numeric.h"
#include "core/plane.h"
#include "route/clothoid.h"
#include "runtime/numtext.h"
#include "runtime/text.h"

namespace route {

namespace {

std::string Trimmed(double n) { return RtTrim(RtStr(n)); }

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// The walk counts chainage from this far below the start point: the first
// station lies after its origin, so a start chainage on a whole station is
// itself a station (and lies 0.0001 m along the first straight).
constexpr double kStartChainageBias = 0.0001;

// Lifts an included angle of exactly 180 off the turn's sign before it is
// taken, so that a curve there still has a side (both clothoid parameters
// positive, the arc turning as for a left turn) rather than the sign 0.
constexpr double kTurnSideNudge = 1e-8;

// The route's clothoid points are computed this much further along (so that
// L = 0 keeps a chord direction); KA-n-1 itself is placed at this length.
constexpr double kSeriesBias = 0.00001;

// The end of the curve before the first one: below every chainage.
constexpr double kNoCurveYet = -9999;

// A deflection within this many degrees of 0 or 180 is a straight line or a
// reversal: what collinear points give in floating point.
constexpr double kStraightThrough = 1e-9;

// The stations a walk may step through, placed or passed over: far beyond any
// route the point table can hold, reached only by tangents of absurd length
// (a deflection a hair below 180 degrees).
constexpr double kStepBudget = 1e7;

// Thrown inside the walk when it grows beyond its bounds.
struct WalkTooLong {
  std::string message;
};

// The walk's running state (the shared walk variables of the program).
struct Walker {
  const RouteInput& in;
  RouteWalk out;
  double step = 0;
  double stationNumber = 0, stationChainage = 0, distance = 0;
  double lastCurveEnd = kNoCurveYet;
  ElementState el;
  double placed = 0, stepped = 0;

  explicit Walker(const RouteInput& input) : in(input), step(input.step) {}

  double RR(double x) const { return RoundToFactor(x, in.rounding.route); }

  // The element that begins here: `el` as the points on it will carry it.
  void BeginElement(double from, bool fromIncluded, double to, bool toIncluded, double reference) {
    ElementSpan span;
    span.from = out.elements.empty() ? -kUnbounded : from;
    span.fromIncluded = fromIncluded;
    span.to = to;
    span.toIncluded = toIncluded;
    span.reference = reference;
    span.state = el;
    out.elements.push_back(span);
  }

  void StartStationWalk(double o) {
    distance = std::floor(o / step) * step - o + step;
    stationNumber = std::floor(o / step + 1);
    stationChainage = o + distance;
  }
  void NextStation(double reference) {
    if (++stepped > kStepBudget) throw WalkTooLong{" 接線が長すぎて測点を計算できません"};
    stationNumber += 1;
    distance += step;
    stationChainage = reference + distance;
  }

  void Emit(WalkEvent e) { out.events.push_back(std::move(e)); }
  // A report step without a point: the list line, a blank line, the end labels.
  void Mark(WalkEvent::Kind kind, int node = 0) {
    WalkEvent e;
    e.kind = kind;
    e.node = node;
    Emit(std::move(e));
  }
  void Place(const std::string& name, bool station, double chainage, double reported, GroundPoint g,
             bool registered = true) {
    if (++placed > in.pointLimit) {
      throw WalkTooLong{" 測点と主要点が " + Trimmed(in.pointLimit) + " 点を超えます。測点間隔を大きくしてください"};
    }
    WalkEvent e;
    e.kind = WalkEvent::Point;
    e.point.span = static_cast<int>(out.elements.size()) - 1;
    e.point.name = name;
    e.point.station = station;
    e.point.chainage = chainage;
    e.point.reported = reported;
    e.point.x = g.x;
    e.point.y = g.y;
    e.point.registered = registered;
    e.point.element = el;
    e.point.element.distanceAlong = distance;
    e.point.element.stationChainage = stationChainage;
    Emit(std::move(e));
  }
  // A main point: its own distance along the element, the station walk's
  // distance kept for the next station.
  void PlaceMainPoint(const std::string& name, double chainage, double reported, GroundPoint g,
                      double distanceAlong, bool registered = true) {
    const double kept = distance;
    distance = distanceAlong;
    Place(name, false, chainage, reported, g, registered);
    distance = kept;
  }
  // The station NO.n here, unless the previous curve placed it: curves whose
  // tangents overlap the straight between them walk chainages the last one
  // already covered, and a station keeps the one place it got there.
  void Station(GroundPoint g) {
    if (stationChainage < lastCurveEnd) return;
    Place("NO." + Trimmed(stationNumber), true, stationChainage, stationChainage, g);
  }
  void Vertex(WalkVertex::Ref ref, int type, std::string arc = {}, bool remember = false, int node = 0) {
    WalkEvent e;
    e.kind = WalkEvent::Vertex;
    e.vertex.ref = ref;
    e.vertex.type = type;
    e.vertex.arc = std::move(arc);
    e.vertex.remember = remember;
    e.vertex.node = node;
    Emit(std::move(e));
  }
};

struct CurveEnd {
  double end = 0;         // EC or KA-n-2
  double nextOrigin = 0;  // EC - TL or KA-n-2 - T2
};

struct Approach {
  int ip = 0;  // node index of the IP
  double originX = 0, originY = 0, originChainage = 0;
  double legIn = 0, directionIn = 0;
  double legOut = 0, directionOut = 0;
  double included = 0;  // dd.mmss, as reported
  double includedDegrees = 0;  // unrounded, what the curve is computed from
  double ipNumber = 0;
};

// The side of the turn at the IP: +1 right (and at exactly 180), -1 left.
double RightTurnSign(const Approach& a) { return Sign(a.included - 180 + kTurnSideNudge); }
double LeftTurnSign(const Approach& a) { return Sign(180 - a.included + kTurnSideNudge); }

// The arc text of a curve's centre-line vertex: the radius signed by the turn.
std::string ArcText(const Approach& a, double r) { return RtStr(r * RightTurnSign(a)) + " 0"; }

// The curve's report head, and the element state every point of the curve
// carries: the IP's angles and the arc's centre, radius, angle and length.
void BeginCurve(Walker& w, const Approach& a, const CurveHead& head, double centralAngle, double arcLength,
                double arcStart) {
  WalkEvent e;
  e.kind = WalkEvent::Curve;
  e.curve = head;
  w.Emit(e);
  w.el = ElementState{};
  w.el.includedAngle = a.included;
  w.el.intersectionAngle = head.intersectionAngle;
  w.el.centralAngle = centralAngle;
  w.el.arcLength = arcLength;
  w.el.radius = head.r;
  w.el.centreX = head.centreX;
  w.el.centreY = head.centreY;
  w.el.arcStartChainage = arcStart;
}

// The straight that leads into the curve, from its origin up to `limit`
// (inclusive or not): its stations are those the previous curve did not place.
void StraightIntoCurve(Walker& w, const Approach& a, double limit, bool inclusive) {
  w.StartStationWalk(a.originChainage);
  w.el.kind = kStraight;
  w.el.elementDirection = a.directionIn;
  w.el.straightOriginX = a.originX;
  w.el.straightOriginY = a.originY;
  w.BeginElement(w.lastCurveEnd, true, limit, inclusive, a.originChainage);
  for (;;) {
    const bool inside = inclusive ? w.stationChainage <= limit : w.stationChainage < limit;
    if (!inside) return;
    w.Station(AlongOf(a.originX, a.originY, a.directionIn, w.distance));
    w.NextStation(a.originChainage);
  }
}

// The tangent polyline of a curve: its first main point, the IP, its last.
void TangentLines(Walker& w, const Approach& a) {
  w.Vertex(WalkVertex::CurveFirst, kPolylineStart);
  w.Vertex(WalkVertex::Node, kTangentLine, {}, false, a.ip);
  w.Vertex(WalkVertex::Current, kTangentLine);
}

// ---- The simple curve: BC, the arc with SP, EC ----

CurveEnd SimpleCurve(Walker& w, const Approach& a) {
  const RouteNode& ip = w.in.nodes[a.ip];
  const double ia = std::fabs(a.includedDegrees - 180);
  const double r = ip.r;
  const CurveElementsResult e = CurveElementsOf(ia, r, 0, 0, a.included, 0, 0, w.in.rounding);
  const double tl = e.tangentLength, cl = e.arcLength, sl = e.secant;
  const double delta = a.includedDegrees;
  const double bisector = a.included >= 180 ? (360 - delta) / 2 + a.directionOut : a.directionOut - delta / 2;
  const GroundPoint centre = AlongOf(ip.x, ip.y, bisector, sl + r);
  const double bcR = w.RR(a.legIn) - w.RR(tl) + w.RR(a.originChainage);
  const double spR = w.RR(cl) / 2 + bcR;
  const double ecR = bcR + w.RR(cl);
  const double bc = a.legIn - tl + a.originChainage;
  const double sp = bc + cl / 2;
  const double ec = bc + cl;
  const std::string n = Trimmed(a.ipNumber);
  const bool angleOnly = r == 0;  // an angle point: BC, SP, EC on the IP

  BeginCurve(w, a,
             {a.ip, a.ipNumber, true, a.included, ia, r, 0, 0, a.directionIn, a.directionOut, centre.x, centre.y,
              bcR, spR, ecR},
             ia, cl, bc);
  StraightIntoCurve(w, a, bc, true);
  w.PlaceMainPoint("BC." + n, bc, bcR, AlongOf(a.originX, a.originY, a.directionIn, bc - a.originChainage),
                   bc - a.originChainage, !angleOnly);
  if (angleOnly) {
    w.Vertex(WalkVertex::Node, kCentreLine, {}, true, a.ip);
  } else {
    w.Vertex(WalkVertex::Current, kCentreLine, {}, true);
  }

  w.el.kind = kArc;
  w.distance = w.stationChainage - bc;
  w.el.elementDirection = a.directionIn + (a.included > 180 ? 270 : 90);
  w.BeginElement(bc, false, ec, true, bc);
  const double turn = a.included > 180 ? -1 : 1;
  auto onArc = [&](double swept) {
    w.el.sweptAngle = swept;
    return CircleGroundOf(centre.x, centre.y, r, 0, w.el.elementDirection, swept);
  };
  bool midPending = true;
  for (;;) {
    // SP just before the first station beyond it, or just before EC.
    if (w.stationChainage > sp && midPending) {
      midPending = false;
      w.PlaceMainPoint((angleOnly ? "IP." : "SP.") + n, sp, spR, onArc(turn * std::fabs(ia / 2)), cl / 2);
    }
    if (w.stationChainage > ec) break;
    w.Station(onArc(turn * std::fabs(ia / cl * w.distance)));
    w.NextStation(bc);
  }

  // EC, handed over on the outgoing straight.
  w.el.kind = kStraight;
  w.el.elementDirection = a.directionOut;
  w.el.straightOriginX = ip.x;
  w.el.straightOriginY = ip.y;
  w.PlaceMainPoint("EC." + n, ec, ecR, AlongOf(ip.x, ip.y, a.directionOut, tl), tl, !angleOnly);
  if (!angleOnly) {
    w.Vertex(WalkVertex::Current, kCentreLine, ArcText(a, r));
    TangentLines(w, a);
  }
  return {ec, ec - tl};
}

// ---- The clothoid curve: KA-n-1, the entry clothoid, KE-n-1, the arc,
// KE-n-2, the exit clothoid, KA-n-2 ----

// What the parts of a clothoid curve share: its main points, unrounded and as
// reported, and where its ends lie on the ground.
struct ClothoidCurvePlan {
  const RouteNode* ip = nullptr;
  CurveElementsResult e;
  double r = 0;
  double ka1 = 0, ke1 = 0, ke2 = 0, ka2 = 0;
  double ka1R = 0, ke1R = 0, ke2R = 0, ka2R = 0;
  GroundPoint ka1Point, ka2Point, centre;
  std::string n;
};

ClothoidCurvePlan PlanClothoidCurve(const Walker& w, const Approach& a) {
  ClothoidCurvePlan c;
  c.ip = &w.in.nodes[a.ip];
  const RouteNode& ip = *c.ip;
  const double ia = std::fabs(a.includedDegrees - 180);
  c.r = ip.r;
  c.e = CurveElementsOf(ia, c.r, ip.a1, ip.a2, a.included, a.directionIn, a.directionOut, w.in.rounding);
  const CurveElementsResult& e = c.e;
  c.ka1 = a.legIn - e.tangent1 + a.originChainage;
  c.ke1 = c.ka1 + e.entry.length;
  c.ke2 = c.ke1 + e.arcLength;
  c.ka2 = c.ke2 + e.exit.length;
  c.ka1R = w.RR(a.legIn) - w.RR(e.tangent1) + w.RR(a.originChainage);
  c.ke1R = c.ka1R + w.RR(e.entry.length);
  c.ke2R = c.ke1R + w.RR(e.arcLength);
  c.ka2R = c.ke2R + w.RR(e.exit.length);
  c.ka1Point = AlongOf(a.originX, a.originY, a.directionIn, c.ka1 - a.originChainage);
  c.ka2Point = AlongOf(ip.x, ip.y, a.directionOut, e.tangent2);
  // The centre as found from the exit side: KE-n-2 seen from KA-n-2.
  const GroundPoint ke2Point = AlongOf(c.ka2Point.x, c.ka2Point.y, e.exit.polarDirection + 180, e.exit.chord);
  c.centre = AlongOf(ke2Point.x, ke2Point.y, a.directionOut + 90 * RightTurnSign(a) + e.exit.tangent, c.r);
  c.n = Trimmed(a.ipNumber);
  return c;
}

// A clothoid element from `origin` along `base`: the point at arc length
// `length`, its length and tangent angle into the element state. Without a
// clothoid on that side the element has no length: every point is its origin.
GroundPoint ClothoidPointOf(Walker& w, GroundPoint origin, double base, double length) {
  w.el.clothoidLength = length;
  if (w.el.clothoidParameter == 0) {
    w.el.clothoidTangent = 0;
    return origin;
  }
  const ClothoidPoint c = ClothoidSeriesOf(w.el.clothoidParameter, length, kSeriesBias);
  w.el.clothoidTangent = c.tangent;
  return ClothoidGroundOf(origin.x, origin.y, base, c, 0);
}

// The entry clothoid from KA-n-1, with its stations as polyline vertices.
void EntryClothoid(Walker& w, const Approach& a, const ClothoidCurvePlan& c) {
  w.el.kind = kEntryClothoid;
  w.el.clothoidParameter = c.ip->a1 * RightTurnSign(a);
  w.el.clothoidBase = a.directionIn;
  w.el.clothoidOriginX = c.ka1Point.x;
  w.el.clothoidOriginY = c.ka1Point.y;
  w.BeginElement(c.ka1, true, c.ke1, false, c.ka1);
  auto at = [&](double length) { return ClothoidPointOf(w, c.ka1Point, a.directionIn, length); };
  w.PlaceMainPoint("KA" + c.n + "-1", c.ka1, c.ka1R, at(kSeriesBias), 0);
  w.distance = w.stationChainage - c.ka1;
  w.Vertex(WalkVertex::Current, kCentreLine, {}, true);
  while (w.stationChainage < c.ke1) {
    w.Station(at(w.distance));
    w.Vertex(WalkVertex::Current, kCentreLine);
    w.NextStation(c.ka1);
  }
}

// The arc from KE-n-1, about the centre found from the exit side; its
// stations add no vertices (the arc is one segment).
void ClothoidArc(Walker& w, const Approach& a, const ClothoidCurvePlan& c) {
  w.el.kind = kArc;
  w.el.elementDirection = a.directionIn + 90 * LeftTurnSign(a) + c.e.entry.tangent;
  w.el.sweptAngle = 0;
  w.BeginElement(c.ke1, true, c.ke2, false, c.ke1);
  const double turn = a.included > 180 ? -1 : 1;
  auto onArc = [&](double swept) {
    w.el.sweptAngle = swept;
    return CircleGroundOf(c.centre.x, c.centre.y, c.r, 0, w.el.elementDirection, swept);
  };
  w.PlaceMainPoint("KE" + c.n + "-1", c.ke1, c.ke1R, onArc(0), 0);
  w.distance = w.stationChainage - c.ke1;
  w.Vertex(WalkVertex::Current, kCentreLine);
  while (w.stationChainage < c.ke2) {
    w.Station(onArc(turn * std::fabs(c.e.centralAngle / c.e.arcLength * w.distance)));
    w.NextStation(c.ke1);
  }
}

// The exit clothoid, measured back from KA-n-2; KE-n-2's vertex ends the arc.
void ExitClothoid(Walker& w, const Approach& a, const ClothoidCurvePlan& c) {
  w.el.kind = kExitClothoid;
  w.el.clothoidParameter = c.ip->a2 * LeftTurnSign(a);
  w.el.clothoidBase = a.directionOut + 180;
  w.el.clothoidOriginX = c.ka2Point.x;
  w.el.clothoidOriginY = c.ka2Point.y;
  w.BeginElement(c.ke2, true, c.ka2, false, c.ke2);
  const double length = c.ka2 - c.ke2;
  auto at = [&](double fromKa) { return ClothoidPointOf(w, c.ka2Point, w.el.clothoidBase, fromKa); };
  w.PlaceMainPoint("KE" + c.n + "-2", c.ke2, c.ke2R, at(length), 0);
  w.distance = w.stationChainage - c.ke2;
  w.Vertex(WalkVertex::Current, kCentreLine, ArcText(a, c.r));
  while (w.stationChainage < c.ka2) {
    w.Station(at(length - w.distance));
    w.Vertex(WalkVertex::Current, kCentreLine);
    w.NextStation(c.ke2);
  }
}

CurveEnd ClothoidCurve(Walker& w, const Approach& a) {
  const ClothoidCurvePlan c = PlanClothoidCurve(w, a);
  const RouteNode& ip = *c.ip;
  const double ia = std::fabs(a.includedDegrees - 180);
  BeginCurve(w, a,
             {a.ip, a.ipNumber, false, a.included, ia, c.r, ip.a1, ip.a2, a.directionIn, a.directionOut,
              c.centre.x, c.centre.y, 0, 0, 0},
             c.e.centralAngle, c.e.arcLength, c.ke1);
  w.el.a1 = ip.a1;
  w.el.a2 = ip.a2;
  w.el.exitStart = c.ke2;
  w.el.exitEnd = c.ka2;
  StraightIntoCurve(w, a, c.ka1, false);
  EntryClothoid(w, a, c);
  ClothoidArc(w, a, c);
  ExitClothoid(w, a, c);
  // KA-n-2, on the outgoing straight; not registered when it falls on KE-n-2
  // (no exit clothoid).
  const bool onKe = w.el.clothoidLength == 0;
  w.el.kind = kStraight;
  w.el.elementDirection = a.directionOut;
  w.el.straightOriginX = ip.x;
  w.el.straightOriginY = ip.y;
  w.PlaceMainPoint("KA" + c.n + "-2", c.ka2, c.ka2R, c.ka2Point, c.e.tangent2, !onKe);
  w.Vertex(WalkVertex::Current, kCentreLine);
  TangentLines(w, a);
  return {c.ka2, c.ka2 - c.e.tangent2};
}

}  // namespace

double DirectionOf(double dx, double dy) { return NormalizeDegrees(RadiansToDegrees(std::atan2(dy, dx))); }

double IncludedDegreesOf(double backDirection, double direction) {
  return NormalizeDegrees(direction + 1260 - backDirection);
}

double IncludedAngleOf(double backDirection, double direction) {
  return DegreesToDms(IncludedDegreesOf(backDirection, direction));
}

bool ElementSpan::Holds(double chainage) const {
  const bool afterStart = fromIncluded ? chainage >= from : chainage > from;
  const bool beforeEnd = toIncluded ? chainage <= to : chainage < to;
  return afterStart && beforeEnd;
}

const ElementSpan* ElementAt(const RouteWalk& walk, double chainage) {
  for (const ElementSpan& e : walk.elements) {
    if (e.Holds(chainage)) return &e;
  }
  return nullptr;
}

namespace {

// ---- Refusals ----

// The name of a route point in a message: "IP.3 (P7)", the start and end by
// their own names.
std::string NodeLabel(const RouteInput& in, int i) {
  const std::string name = RtTrim(in.nodes[i].name);
  const int last = static_cast<int>(in.nodes.size()) - 1;
  if (i == 0) return "始点 " + name;
  if (i == last) return "終点 " + name;
  return "IP." + Trimmed(in.firstIpNumber + i - 1) + " (" + name + ")";
}

// Why the curve at node i cannot be walked, or "".
std::string CurveRefusal(const RouteInput& in, int i, double backDirection, double direction) {
  const RouteNode& ip = in.nodes[i];
  const std::string name = " " + NodeLabel(in, i) + ": ";
  const bool clothoid = ip.a1 != 0 || ip.a2 != 0;
  if (ip.r < 0) return name + "R が負です";
  if (ip.a1 < 0 || ip.a2 < 0) return name + "A が負です";
  if (ip.r == 0 && clothoid) return name + "R=0 ではクロソイドを計算できません";
  if (ip.r == 0) return "";
  const double included = IncludedDegreesOf(backDirection, direction);
  const double ia = std::fabs(included - 180);
  if (!(ia > kStraightThrough && ia < 180 - kStraightThrough)) {
    return name + (clothoid ? "交角 0 または 180 ではクロソイドを計算できません"
                            : "交角 0 または 180 では円曲線を計算できません");
  }
  if (!clothoid) return "";
  const CurveElementsResult e = CurveElementsOf(ia, ip.r, ip.a1, ip.a2, DegreesToDms(included), backDirection,
                                                direction, in.rounding);
  if (e.centralAngle < -kStraightThrough) return name + "クロソイドが交角に収まりません (円弧の角が負)";
  return "";
}

// Why the route cannot be walked, or "".
std::string RouteRefusal(const RouteInput& in, const std::vector<double>& direction,
                         const std::vector<double>& length) {
  if (!(in.step > 0)) return " 測点間隔が 0 以下です";
  // A step the station list cannot tell from the next station's.
  if (in.rounding.route > 0 && in.step < 1 / in.rounding.route) {
    return " 測点間隔が距離の丸め 1/" + Trimmed(in.rounding.route) + " m より小さいです";
  }
  const int last = static_cast<int>(in.nodes.size()) - 1;
  if (last < 2) return " IPがありません";
  for (int i = 0; i < last; ++i) {
    if (length[i] < plane::kSamePlace) return " " + NodeLabel(in, i) + " と " + NodeLabel(in, i + 1) + " が重なっています";
  }
  for (int i = 1; i < last; ++i) {
    std::string refusal = CurveRefusal(in, i, direction[i - 1], direction[i]);
    if (!refusal.empty()) return refusal;
  }
  return "";
}

// ---- The walk ----

// The legs of the route: direction and length from node k to node k + 1.
struct Legs {
  std::vector<double> direction, length;
};

// The curve at node k, approached along the leg from node k - 1.
Approach ApproachOf(const RouteInput& in, const Legs& legs, int k, double originChainage, double back,
                    double ipNumber) {
  Approach a;
  a.ip = k;
  a.originX = in.nodes[k - 1].x;
  a.originY = in.nodes[k - 1].y;
  a.originChainage = originChainage;
  a.legIn = legs.length[k - 1];
  a.directionIn = legs.direction[k - 1];
  a.legOut = legs.length[k];
  a.directionOut = legs.direction[k];
  a.included = IncludedAngleOf(back, legs.direction[k]);
  a.includedDegrees = IncludedDegreesOf(back, legs.direction[k]);
  a.ipNumber = ipNumber;
  return a;
}

// From the start point through every IP: each leg reported as the walk
// reaches its end, each IP's curve computed and walked. The last curve's end.
CurveEnd WalkIps(Walker& w, const Legs& legs) {
  const RouteInput& in = w.in;
  const int last = static_cast<int>(in.nodes.size()) - 1;
  w.Mark(WalkEvent::ListLine, 0);
  w.Vertex(WalkVertex::Node, kPolylineStart, {}, false, 0);
  double originChainage = in.startChainage - kStartChainageBias;
  double back = 180;
  double ipNumber = in.firstIpNumber;
  CurveEnd curve;
  for (int k = 0; k < last; ++k) {
    WalkEvent leg;
    leg.kind = WalkEvent::Leg;
    leg.from = k;
    leg.node = k + 1;
    leg.backDirection = back;
    w.Emit(leg);
    if (k >= 1) {
      const Approach a = ApproachOf(in, legs, k, originChainage, back, ipNumber);
      const RouteNode& ip = in.nodes[k];
      curve = (ip.a1 == 0 && ip.a2 == 0) ? SimpleCurve(w, a) : ClothoidCurve(w, a);
      if (k + 1 == last) break;
      originChainage = curve.nextOrigin;
      w.lastCurveEnd = curve.end;
      ipNumber += 1;
      w.Mark(WalkEvent::BlankLine);
    }
    back = legs.direction[k];
    w.Mark(WalkEvent::ListLine, k + 1);
  }
  return curve;
}

// The last straight, from the last IP to the end point, which is placed once
// more as a station at the end chainage under its own name.
void WalkFinalStraight(Walker& w, const Legs& legs, const CurveEnd& curve) {
  const std::vector<RouteNode>& nodes = w.in.nodes;
  const int last = static_cast<int>(nodes.size()) - 1;
  const int lastIp = last - 1;
  const RouteNode& from = nodes[lastIp];
  const double direction = legs.direction[lastIp];
  w.Vertex(WalkVertex::Node, kCentreLine, {}, false, last);
  w.Mark(WalkEvent::EndLabels, last);
  const double o = curve.nextOrigin;
  const double endChainage = o + legs.length[lastIp];
  w.StartStationWalk(o);
  w.el = ElementState{};
  w.el.kind = kStraight;
  w.el.elementDirection = direction;
  w.el.straightOriginX = from.x;
  w.el.straightOriginY = from.y;
  w.BeginElement(curve.end, true, kUnbounded, true, o);
  for (;;) {
    if (w.stationChainage < curve.end) {
      w.NextStation(o);
      continue;
    }
    if (w.stationChainage > endChainage) break;
    w.Station(AlongOf(from.x, from.y, direction, w.distance));
    w.NextStation(o);
  }
  w.distance += endChainage - w.stationChainage;
  w.stationChainage = endChainage;
  w.Place(nodes[last].name, true, endChainage, endChainage, AlongOf(from.x, from.y, direction, w.distance));
  w.Mark(WalkEvent::BlankLine);
  w.Mark(WalkEvent::ListLine, last);
}

}  // namespace

RouteWalk WalkRoute(const RouteInput& in) {
  const int last = static_cast<int>(in.nodes.size()) - 1;
  Legs legs{std::vector<double>(in.nodes.size(), 0), std::vector<double>(in.nodes.size(), 0)};
  for (int i = 0; i < last; ++i) {
    const double dx = in.nodes[i + 1].x - in.nodes[i].x, dy = in.nodes[i + 1].y - in.nodes[i].y;
    legs.direction[i] = DirectionOf(dx, dy);
    legs.length[i] = std::hypot(dx, dy);
  }
  RouteWalk refused;
  refused.message = RouteRefusal(in, legs.direction, legs.length);
  if (!refused.message.empty()) return refused;
  try {
    Walker w(in);
    WalkFinalStraight(w, legs, WalkIps(w, legs));
    w.out.ok = true;
    return w.out;
  } catch (const WalkTooLong& e) {
    refused.message = e.message;
    return refused;
  }
}

}  // namespace route
