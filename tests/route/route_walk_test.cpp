// The route walk against geometry built here: the hand route's main points
// and arc stations from R and the centre, chords 2R sin(Δs/2R), and a
// clothoid curve against a centre line integrated from its curvature
// (entry clothoid, arc, exit clothoid, its tangent lengths solved so that it
// ends on the outgoing tangent).
// Compiled alone: its names at file scope repeat another test file's.
#include "route/route_walk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "route/centre_line.h"
#include "route/clothoid.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

route::RouteInput Input(std::vector<route::RouteNode> nodes, double start = 0, double step = 20) {
  route::RouteInput in;
  in.nodes = std::move(nodes);
  in.startChainage = start;
  in.step = step;
  in.firstIpNumber = 1;
  return in;
}

route::RouteNode Node(double x, double y, int number, const char* name, double r = 0, double a1 = 0,
                      double a2 = 0) {
  route::RouteNode n;
  n.x = x;
  n.y = y;
  n.number = number;
  n.name = name;
  n.r = r;
  n.a1 = a1;
  n.a2 = a2;
  return n;
}

std::vector<route::WalkPoint> PointsOf(const route::RouteWalk& w) {
  std::vector<route::WalkPoint> points;
  for (const route::WalkEvent& e : w.events) {
    if (e.kind == route::WalkEvent::Point) points.push_back(e.point);
  }
  return points;
}

std::vector<std::string> NamesOf(const std::vector<route::WalkPoint>& points, bool registeredOnly = false) {
  std::vector<std::string> names;
  for (const route::WalkPoint& p : points) {
    if (!registeredOnly || p.registered) names.push_back(p.name);
  }
  return names;
}

const route::WalkPoint& Named(const std::vector<route::WalkPoint>& points, const std::string& name) {
  for (const route::WalkPoint& p : points) {
    if (p.name == name) return p;
  }
  ADD_FAILURE() << "no point " << name;
  return points.front();
}

TEST(RouteWalk, HandRouteWithASimpleCurve) {
  // North 100 m, a right turn of 90 degrees with R 50, east 100 m.
  const route::RouteWalk w = route::WalkRoute(
      Input({Node(0, 0, 1, "S"), Node(100, 0, 2, "IP1", 50), Node(100, 100, 3, "E", 9999)}));
  ASSERT_TRUE(w.ok) << w.message;
  const std::vector<route::WalkPoint> p = PointsOf(w);
  EXPECT_EQ(NamesOf(p), (std::vector<std::string>{"NO.0", "NO.1", "NO.2", "BC.1", "NO.3", "NO.4", "SP.1", "NO.5",
                                                  "NO.6", "EC.1", "NO.7", "NO.8", "E"}));
  const route::WalkPoint& bc = Named(p, "BC.1");
  EXPECT_NEAR(bc.x, 50, 1e-6);
  EXPECT_NEAR(bc.y, 0, 1e-6);
  EXPECT_NEAR(bc.chainage, 50, 1e-3);
  EXPECT_NEAR(bc.reported, 50, 1e-9);
  const route::WalkPoint& ec = Named(p, "EC.1");
  EXPECT_NEAR(ec.x, 100, 1e-6);
  EXPECT_NEAR(ec.y, 50, 1e-6);
  EXPECT_NEAR(ec.chainage, 50 + 25 * kPi, 1e-3);
  EXPECT_NEAR(ec.element.centreX, 50, 1e-6);
  EXPECT_NEAR(ec.element.centreY, 50, 1e-6);
  const route::WalkPoint& end = p.back();
  EXPECT_NEAR(end.chainage, 178.540, 1e-3);
  EXPECT_NEAR(end.x, 100, 1e-6);
  EXPECT_NEAR(end.y, 100, 1e-6);
  // Arc stations lie R from the centre at their arc length from BC; the
  // chord of 20 m of arc is 2R sin(20 / 2R).
  for (const char* name : {"NO.3", "NO.4", "NO.5", "NO.6", "SP.1"}) {
    const route::WalkPoint& s = Named(p, name);
    EXPECT_NEAR(std::hypot(s.x - 50, s.y - 50), 50, 1e-6) << name;
    const double angle = (s.chainage - bc.chainage) / 50;  // clockwise from the direction centre → BC (270 degrees)
    EXPECT_NEAR(s.x, 50 + 50 * std::cos(1.5 * kPi + angle), 1e-6) << name;
    EXPECT_NEAR(s.y, 50 + 50 * std::sin(1.5 * kPi + angle), 1e-6) << name;
  }
  const route::WalkPoint& n3 = Named(p, "NO.3");
  const route::WalkPoint& n4 = Named(p, "NO.4");
  EXPECT_NEAR(std::hypot(n4.x - n3.x, n4.y - n3.y), 2 * 50 * std::sin(20.0 / 100), 1e-6);
  EXPECT_NEAR(2 * 50 * std::sin(20.0 / 100), 19.867, 5e-4);
  // Stations on the last straight: 20 m apart east along Y.
  EXPECT_NEAR(Named(p, "NO.7").y, 50 + (140 - ec.chainage), 1e-6);
}

// A curve of IA degrees (a right turn when `right`) between legs of `leg`
// metres against the integrated centre line: every point placed on it within
// `tolerance`. A1 = A2 = 0 is a simple curve.
void CheckCurve(double a1, double a2, bool right, double ia = 30, double r = 200, double leg = 400,
                double tolerance = 1e-3) {
  SCOPED_TRACE(testing::Message() << a1 << " " << a2 << (right ? " right " : " left ") << ia << " R " << r);
  const double side = right ? 1 : -1;
  // Incoming north from (0, 0) to the IP at (leg, 0); outgoing turned by IA.
  const double ipX = leg, ipY = 0;
  const double out = side * ia * kPi / 180;
  const double endX = ipX + leg * std::cos(out), endY = ipY + leg * std::sin(out);
  const double l1 = a1 * a1 / r, l2 = a2 * a2 / r;
  const double tau1 = l1 / (2 * r), tau2 = l2 / (2 * r);
  const double lc = r * (ia * kPi / 180 - tau1 - tau2);
  // T1 such that the integrated curve ends on the outgoing tangent: the end's
  // offset from that tangent is linear in T1, so one secant step finds it.
  auto endOffset = [&](double t1) {
    const centre_line::Integrated c{ipX - t1, ipY, 0, side, a1, a2, r, l1, lc, l2};
    const auto [x, y] = c.At(l1 + lc + l2);
    return -(x - ipX) * std::sin(out) + (y - ipY) * std::cos(out);
  };
  const double g1 = 100, g2 = 200;
  const double f1 = endOffset(g1), f2 = endOffset(g2);
  const double t1 = g1 - f1 * (g2 - g1) / (f2 - f1);
  const centre_line::Integrated c{ipX - t1, ipY, 0, side, a1, a2, r, l1, lc, l2};
  ASSERT_NEAR(endOffset(t1), 0, 1e-6);

  const route::RouteWalk w = route::WalkRoute(
      Input({Node(0, 0, 1, "S"), Node(ipX, ipY, 2, "IP1", r, a1, a2), Node(endX, endY, 3, "E", 9999)}));
  ASSERT_TRUE(w.ok) << w.message;
  const std::vector<route::WalkPoint> p = PointsOf(w);
  // The walk counts chainage from 0.0001 below the start point (so that a
  // start on a whole station is a station).
  const double start = leg - t1 - 0.0001;
  int checked = 0;
  for (const route::WalkPoint& q : p) {
    const double s = q.chainage - start;
    if (s < 0 || s > l1 + lc + l2) continue;
    const auto [x, y] = c.At(s);
    EXPECT_NEAR(q.x, x, tolerance) << q.name;
    EXPECT_NEAR(q.y, y, tolerance) << q.name;
    ++checked;
  }
  EXPECT_GT(checked, 8);
  const bool simple = a1 == 0 && a2 == 0;
  const std::string first = simple ? "BC.1" : "KA1-1", end = simple ? "EC.1" : "KA1-2";
  EXPECT_NEAR(Named(p, first).chainage, start, tolerance);
  EXPECT_NEAR(Named(p, end).chainage, start + l1 + lc + l2, tolerance);
  if (simple) return;
  // KE-1 from both sides: on the circle found from the exit side, and at L1
  // along the integrated entry clothoid.
  const auto [kx, ky] = c.At(l1);
  EXPECT_NEAR(Named(p, "KE1-1").x, kx, tolerance);
  EXPECT_NEAR(Named(p, "KE1-1").y, ky, tolerance);
}

TEST(RouteWalk, ClothoidCurvesFollowTheIntegratedCentreLine) {
  CheckCurve(100, 80, true);
  CheckCurve(100, 80, false);
  CheckCurve(100, 100, true);
}

TEST(RouteWalk, CurvesNearAReversalFollowTheCentreLine) {
  // Near 180 degrees the tangent lengths are tan(IA / 2) ~ 100 times R: the
  // deflection is taken from the legs themselves, not from its dd.mmss text
  // (a thousandth of a second there comes out as a millimetre).
  const double leg = 20000, within = 1e-4;
  CheckCurve(60, 60, false, 178.5, 100, leg, within);
  CheckCurve(60, 60, true, 178.4321987, 100, leg, within);
  CheckCurve(0, 0, true, 179, 50, leg, within);
  CheckCurve(0, 0, false, 179.2345678, 50, leg, within);
}

TEST(RouteWalk, EdgeCases) {
  const route::RouteNode start = Node(0, 0, 1, "S");
  const route::RouteNode end = Node(100, 300, 3, "E", 9999);
  {
    SCOPED_TRACE("start chainage 30: the first station NO.2 at 40");
    const auto p = PointsOf(route::WalkRoute(Input({start, Node(100, 0, 2, "IP", 50), Node(100, 100, 3, "E", 9999)}, 30)));
    EXPECT_EQ(p.front().name, "NO.2");
    EXPECT_NEAR(p.front().chainage, 40, 1e-3);
  }
  {
    SCOPED_TRACE("numbering across curves: NO.n at 20n on every element, each once");
    const auto p = PointsOf(route::WalkRoute(Input(
        {start, Node(200, 0, 2, "IP1", 100, 60, 60), Node(200, 200, 4, "IP2", 80), Node(400, 200, 3, "E", 9999)})));
    std::map<std::string, int> seen;
    for (const auto& q : p) {
      if (q.name.rfind("NO.", 0) == 0) {
        EXPECT_NEAR(q.chainage, 20 * std::stod(q.name.substr(3)), 1e-6) << q.name;
        EXPECT_EQ(++seen[q.name], 1) << q.name;
      }
    }
    for (size_t k = 1; k < p.size(); ++k) EXPECT_LE(p[k - 1].chainage, p[k].chainage + 1e-3) << p[k].name;
    EXPECT_GT(seen.size(), 20u);
  }
  for (const double a : {0.0, 60.0}) {
    SCOPED_TRACE(testing::Message() << "curves whose tangents overlap (A " << a
                                    << "): each station once, where the first curve placed it");
    // North 100 m to IP1, east 100 m to IP2, north to the end: R 200 at 90
    // degrees needs tangents of 200 m (more with clothoids) on legs of 100.
    const auto p = PointsOf(route::WalkRoute(Input(
        {start, Node(100, 0, 2, "IP1", 200, a, a), Node(100, 100, 4, "IP2", 200, a, a), Node(200, 100, 3, "E", 9999)})));
    std::map<std::string, int> seen;
    for (const auto& q : p) {
      if (q.name.rfind("NO.", 0) != 0) continue;
      EXPECT_EQ(++seen[q.name], 1) << q.name;
      EXPECT_NEAR(q.chainage, 20 * std::stod(q.name.substr(3)), 1e-6) << q.name;
    }
    if (a == 0) {
      // The first curve's arc about (-100, 200), from BC (-100, 0) at chainage
      // -100.0001 (the walk starts 0.0001 before the start point).
      const auto& no1 = Named(p, "NO.1");
      EXPECT_NEAR(std::hypot(no1.x + 100, no1.y - 200), 200, 1e-9);
      EXPECT_NEAR(std::atan2(no1.y - 200, no1.x + 100) + kPi / 2, 120.0001 / 200, 1e-9);
    }
  }
  {
    SCOPED_TRACE("R = 0: an angle point IP.1 at the IP, no BC or EC registered");
    const auto p = PointsOf(route::WalkRoute(Input({start, Node(100, 0, 2, "IP", 0), Node(100, 100, 3, "E", 9999)})));
    EXPECT_EQ(NamesOf(p, true), (std::vector<std::string>{"NO.0", "NO.1", "NO.2", "NO.3", "NO.4", "IP.1", "NO.5",
                                                           "NO.6", "NO.7", "NO.8", "NO.9", "E"}));
    EXPECT_NEAR(Named(p, "IP.1").x, 100, 1e-9);
    EXPECT_NEAR(Named(p, "IP.1").reported, 100, 1e-9);
    EXPECT_NEAR(p.back().reported, 200, 1e-3);
  }
  {
    SCOPED_TRACE("A1 = 0: KA and KE -1 on one point, both registered");
    const auto p = PointsOf(route::WalkRoute(Input({start, Node(300, 0, 2, "IP", 200, 0, 80), Node(300, 300, 3, "E", 9999)})));
    const auto& ka = Named(p, "KA1-1");
    const auto& ke = Named(p, "KE1-1");
    EXPECT_TRUE(ka.registered && ke.registered);
    EXPECT_NEAR(ka.x, ke.x, 1e-3);
    EXPECT_NEAR(ka.y, ke.y, 1e-3);
  }
  {
    SCOPED_TRACE("A2 = 0: KE-2 registered, KA-2 on it not");
    const auto p = PointsOf(route::WalkRoute(Input({start, Node(300, 0, 2, "IP", 200, 80, 0), Node(300, 300, 3, "E", 9999)})));
    EXPECT_TRUE(Named(p, "KE1-2").registered);
    EXPECT_FALSE(Named(p, "KA1-2").registered);
    EXPECT_NEAR(Named(p, "KA1-2").x, Named(p, "KE1-2").x, 1e-3);
  }
  {
    SCOPED_TRACE("station names keep every digit");
    const auto p = PointsOf(route::WalkRoute(Input({start, Node(100, 0, 2, "IP", 0), Node(100, 100, 3, "E", 9999)}, 246900, 20)));
    EXPECT_EQ(p.front().name, "NO.12345");
  }
  (void)end;
}

// Degenerate routes: refused with a message naming what is wrong, or walked
// with a defined answer (the point named, where it lies).
TEST(RouteWalk, DegenerateRoutes) {
  const route::RouteNode s = Node(0, 0, 1, "S");
  const route::RouteNode e = Node(100, 100, 3, "E", 9999);
  const double none = NAN;
  const struct {
    const char* what;
    route::RouteInput in;
    const char* refusal;  // part of the message; nullptr: walked
    const char* point;    // walked: this point lies at (x, y)
    double x, y;
  } cases[] = {
      {"step 0", Input({s, Node(100, 0, 2, "IP", 50), e}, 0, 0), "測点間隔が 0 以下", nullptr, none, none},
      {"negative step", Input({s, Node(100, 0, 2, "IP", 50), e}, 0, -20), "測点間隔が 0 以下", nullptr, none, none},
      {"step below the rounding", Input({s, Node(100, 0, 2, "IP", 50), e}, 0, 0.0009), "距離の丸め 1/1000 m", nullptr,
       none, none},
      {"step 1e-9", Input({s, Node(100, 0, 2, "IP", 50), e}, 0, 1e-9), "距離の丸め", nullptr, none, none},
      {"more stations than the point table", Input({s, Node(100, 0, 2, "IP", 50), e}, 0, 0.001), "9999 点を超えます",
       nullptr, none, none},
      {"no IP", Input({s, e}), "IPがありません", nullptr, none, none},
      {"R 0 with A1", Input({s, Node(100, 0, 2, "IP", 0, 60, 0), e}), "R=0 ではクロソイド", nullptr, none, none},
      {"R 0 with A2", Input({s, Node(100, 0, 2, "IP", 0, 0, 60), e}), "R=0 ではクロソイド", nullptr, none, none},
      {"negative R, simple curve", Input({s, Node(100, 0, 2, "IP", -50), e}), "IP.1 (IP): R が負", nullptr, none,
       none},
      {"negative A", Input({s, Node(100, 0, 2, "IP", 50, -30, 30), e}), "A が負", nullptr, none, none},
      {"clothoid straight through", Input({s, Node(100, 0, 2, "IP", 100, 60, 60), Node(200, 0, 3, "E", 9999)}),
       "交角 0 または 180 ではクロソイド", nullptr, none, none},
      {"simple curve straight through",
       Input({s, Node(100, 100, 2, "IP1", 200), Node(250, 250, 4, "IP2"), Node(250, 500, 3, "E", 9999)}),
       "IP.1 (IP1): 交角 0 または 180 では円曲線", nullptr, none, none},
      {"simple curve turning back", Input({s, Node(100, 0, 2, "IP", 50), Node(50, 0, 3, "E", 9999)}),
       "交角 0 または 180 では円曲線", nullptr, none, none},
      {"two IPs on one spot",
       Input({s, Node(100, 0, 2, "IP1", 50), Node(100, 0, 4, "IP2", 50), Node(100, 100, 3, "E", 9999)}),
       "IP.1 (IP1) と IP.2 (IP2) が重なっています", nullptr, none, none},
      {"start on the first IP", Input({s, Node(0, 0, 2, "IP", 50), e}), "始点 S と IP.1 (IP) が重なっています",
       nullptr, none, none},
      {"last IP on the end", Input({s, Node(100, 100, 2, "IP", 50), e}), "IP.1 (IP) と 終点 E が重なっています",
       nullptr, none, none},
      {"clothoids longer than the deflection (10 degrees, R 100, A 60)",
       Input({s, Node(500, 0, 2, "IP", 100, 60, 60),
              Node(500 + 500 * std::cos(kPi / 18), 500 * std::sin(kPi / 18), 3, "E", 9999)}),
       "クロソイドが交角に収まりません", nullptr, none, none},
      {"a deflection a hair below 180: tangents of 1e11 m",
       Input({s, Node(1000, 0, 2, "IP", 100),
              Node(1000 + 1000 * std::cos((180 - 1e-7) * kPi / 180), 1000 * std::sin((180 - 1e-7) * kPi / 180), 3,
                   "E", 9999)}),
       "接線が長すぎて", nullptr, none, none},
      {"angle point on the straight", Input({s, Node(100, 0, 2, "IP", 0), Node(200, 0, 3, "E", 9999)}), nullptr,
       "IP.1", 100, 0},
      {"angle point turning back", Input({s, Node(100, 0, 2, "IP", 0), Node(50, 0, 3, "E", 9999)}), nullptr, "E", 50,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const route::RouteWalk w = route::WalkRoute(c.in);
    if (c.refusal != nullptr) {
      EXPECT_FALSE(w.ok);
      EXPECT_NE(w.message.find(c.refusal), std::string::npos) << w.message;
      EXPECT_TRUE(w.events.empty());
      continue;
    }
    ASSERT_TRUE(w.ok) << w.message;
    const std::vector<route::WalkPoint> p = PointsOf(w);
    const route::WalkPoint& q = Named(p, c.point);
    EXPECT_NEAR(q.x, c.x, 1e-6);
    EXPECT_NEAR(q.y, c.y, 1e-6);
  }
}

TEST(RouteWalk, ClothoidsThatJustFitLeaveAShortArc) {
  // R 100, A 60: each clothoid turns 36 / 200 rad; at 21 degrees the arc
  // between them keeps 21 degrees less both.
  const double ia = 21 * kPi / 180, theta = ia - 2 * 36.0 / 200;
  const auto p = PointsOf(route::WalkRoute(Input({Node(0, 0, 1, "S"), Node(500, 0, 2, "IP", 100, 60, 60),
                                                  Node(500 + 500 * std::cos(ia), 500 * std::sin(ia), 3, "E", 9999)})));
  EXPECT_NEAR(Named(p, "KE1-2").chainage - Named(p, "KE1-1").chainage, 100 * theta, 1e-6);
}

}  // namespace
