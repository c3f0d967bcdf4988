// Plus points of the width stakes: a plus point lies on the element of the
// route that holds its chainage, also past the end of its station's element,
// and its stakes are square to that element. Checked against the centre line
// built here (the hand route's arc and straights, an integrated clothoid).
// Compiled alone: its names at file scope repeat another test file's.
#include "route/width_stakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "points/point_question.h"
#include "route/centre_line.h"
#include "route/route_computation.h"
#include "route/route_walk.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The walk counts chainage from 0.0001 below the start point.
constexpr double kChainageBias = 0.0001;

struct Ip {
  double x, y, r, a1, a2;
};

class PlusPointTest : public PointQuestionTest {
 protected:
  // The route start (0, 0), the IPs, the end; interval 20.
  void Route(const std::vector<Ip>& ips, double endX, double endY) {
    route::State& r = app.route;
    SetPoint(1, 0, 0, "S");
    r.RouteValue(5) = 1;
    int row = 6, n = 2;
    for (const Ip& ip : ips) {
      SetPoint(n, ip.x, ip.y, "IP" + std::to_string(n - 1));
      r.RouteValue(row) = n;
      r.RouteValue(row + 1) = ip.r;
      r.RouteValue(row + 2) = ip.a1;
      r.RouteValue(row + 3) = ip.a2;
      row += 4;
      ++n;
    }
    SetPoint(n, endX, endY, "E");
    r.RouteValue(row) = n;
    r.RouteValue(row + 1) = 9999;
    r.StationInterval = 20;
    r.FirstIpNumber = 1;
    r.DistanceRounding = 1000;
    first_ = n + 1;
    app.points.SetNextPointNumber(first_);
  }
  // A width-stake run from `station`: Enter at its offset, the plus point L,
  // a stake W at the plus point; Q at the next point. The plus point and its
  // stake are the two points stored.
  void PlusPointAndStake(const std::string& station, double l, double w) {
    app.route.MenuChoice = 5;
    Answers(station + "\n\n" + std::to_string(l) + "\n\n\n" + std::to_string(w) + "\n\n\n\n\nQ\n");
    JumpTarget([&] { ComputeRoute(app); });
  }
  route::RouteWalk Walk() const {
    route::RouteInput in;
    for (int n = 1; n < first_; ++n) {
      route::RouteNode node;
      node.x = app.points.PointX(n);
      node.y = app.points.PointY(n);
      node.name = app.points.PointName(n);
      node.r = n == 1 ? 0 : app.route.RouteValue(4 * n - 1);
      node.a1 = n == 1 ? 0 : app.route.RouteValue(4 * n);
      node.a2 = n == 1 ? 0 : app.route.RouteValue(4 * n + 1);
      in.nodes.push_back(node);
    }
    return route::WalkRoute(in);
  }
  static const route::WalkPoint& Named(const route::RouteWalk& w, const std::string& name) {
    for (const route::WalkEvent& e : w.events) {
      if (e.kind == route::WalkEvent::Point && e.point.name == name) return e.point;
    }
    ADD_FAILURE() << name;
    return w.events.front().point;
  }
  int first_ = 0;  // the number the plus point is stored under
};

// North 100 m, a right turn of 90 degrees with R 50 (BC 50, EC 50 + 25 pi),
// east to (100, 100).
TEST_F(PlusPointTest, PastTheEndOfAnArcOrBeforeItsStartTheStraightsGoOn) {
  const double bc = 50 - kChainageBias, ec = bc + 25 * kPi;
  const struct {
    const char* station;
    double chainage, l, w;
    double x, y;            // the plus point
    double stakeX, stakeY;  // W to its right
  } cases[] = {
      // NO.6 (120) on the arc, 20 on: 11.46 along the outgoing straight (east).
      {"NO.6", 120, 20, 3, 100, 50 + (140 - ec), 97, 50 + (140 - ec)},
      // NO.3 (60) on the arc, 20 back: on the incoming straight (north).
      {"NO.3", 60, -20, 2, 40 + kChainageBias, 0, 40 + kChainageBias, 2},
      // NO.2 (40) on the straight, 20 on: 10 along the arc from BC.
      {"NO.2", 40, 20, 0, 50 + 50 * std::sin((60 - bc) / 50), 50 - 50 * std::cos((60 - bc) / 50),
       50 + 50 * std::sin((60 - bc) / 50), 50 - 50 * std::cos((60 - bc) / 50)},
      // Within the arc: on the arc, the stake R - W from the centre.
      {"NO.4", 80, 5, 4, 50 + 50 * std::sin((85 - bc) / 50), 50 - 50 * std::cos((85 - bc) / 50),
       50 + 46 * std::sin((85 - bc) / 50), 50 - 46 * std::cos((85 - bc) / 50)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.station);
    Route({{100, 0, 50, 0, 0}}, 100, 100);
    PlusPointAndStake(c.station, c.l, c.w);
    ASSERT_EQ(app.points.PointCount(), first_ + 1);
    EXPECT_NEAR(app.points.PointX(first_), c.x, 1e-6);
    EXPECT_NEAR(app.points.PointY(first_), c.y, 1e-6);
    EXPECT_NEAR(app.points.PointX(first_ + 1), c.stakeX, 1e-6);
    EXPECT_NEAR(app.points.PointY(first_ + 1), c.stakeY, 1e-6);
    app.points.SetPointCount(0);
  }
}

TEST_F(PlusPointTest, PastTheEndOfAnEntryClothoidTheArcGoesOn) {
  // Right 30 degrees at (400, 0), R 200, A1 = A2 = 100: the entry clothoid
  // is 50 m long; NO.17 lies on it, 60 m on lies 28 m into the arc, where the
  // series of the clothoid would have left the circle by some 0.4 m.
  const double out = kPi / 6;
  Route({{400, 0, 200, 100, 100}}, 400 + 400 * std::cos(out), 400 * std::sin(out));
  const route::RouteWalk walk = Walk();
  ASSERT_TRUE(walk.ok) << walk.message;
  const route::WalkPoint& ka = Named(walk, "KA1-1");
  ASSERT_EQ(Named(walk, "NO.17").element.kind, 3);
  const double l1 = 50, tau1 = l1 / 400, theta = out - 2 * tau1, lc = 200 * theta;
  const centre_line::Integrated c{ka.x, ka.y, 0, 1, 100, 100, 200, l1, lc, l1};
  const double along = 340 + 60 - ka.chainage;
  ASSERT_GT(along, l1 + 20);
  const auto [x, y] = c.At(along);
  PlusPointAndStake("NO.17", 60, -3);
  ASSERT_EQ(app.points.PointCount(), first_ + 1);
  EXPECT_NEAR(app.points.PointX(first_), x, 1e-4);
  EXPECT_NEAR(app.points.PointY(first_), y, 1e-4);
  // The stake 3 m left of the arc: on the radius, 3 m further from the centre.
  const route::WalkPoint& arc = Named(walk, "NO.19");
  ASSERT_EQ(arc.element.kind, 2);
  const double cx = arc.element.centreX, cy = arc.element.centreY;
  EXPECT_NEAR(std::hypot(app.points.PointX(first_) - cx, app.points.PointY(first_) - cy), 200, 1e-4);
  EXPECT_NEAR(std::hypot(app.points.PointX(first_ + 1) - cx, app.points.PointY(first_ + 1) - cy), 203, 1e-4);
}

}  // namespace
