// The station-list row, the name of a typed width-stake chainage and the
// refusals of a run's point numbers.
#include "route/route_computation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "route/width_stakes.h"

namespace {

TEST(StationList, RowsByRounding) {
  EXPECT_EQ(route::StationListRow("NO.5", 20, 100, 1234.5678, -98.7654, 0, 19.867, 1000, false),
            "NO.5        20.000   100.000    1234.568     -98.765    19.867");
  EXPECT_EQ(route::StationListRow("NO.5", 20, 100, 1, 2, 12.3456, 20, 100, true),
            "NO.5        20.00    100.00        1.000       2.000    12.346    20.00");
  // A long name: its first ten characters, then 11 to 16 straight after.
  EXPECT_EQ(route::StationListRow("ENDPOINT-LONG", 0, 0, 0, 0, 0, 0, 10, false),
            "ENDPOINT-LONG   0.0       0.0         0.000       0.000     0.0");
  EXPECT_EQ(route::StationListRow("NO.5", 0, 0, 0, 0, 0, 0, 5, false), "");
}

TEST(WidthStakes, TypedChainageIsNamedAfterTheRegularStations) {
  EXPECT_EQ(route::PlusChainageName(137.5, 20, 1000), "NO. 6+ 17.5");
  EXPECT_EQ(route::PlusChainageName(40, 20, 1000), "NO. 2+ 0");
}

TEST(RouteRun, PointNumbersPastTheTableOrOverTheRouteAreRefused) {
  EXPECT_EQ(route::RunNumbersRefusal(100, 50, 9999, {1, 2, 3}), "");
  EXPECT_NE(route::RunNumbersRefusal(9990, 20, 9999, {1, 2, 3}), "");
  EXPECT_NE(route::RunNumbersRefusal(0, 5, 9999, {1, 2, 3}), "");
  EXPECT_NE(route::RunNumbersRefusal(2, 5, 9999, {1, 20, 3}), "");
}

TEST(RouteRun, PointsThePointListCannotHoldAreRefused) {
  auto walk = [](double deflection) {
    route::RouteInput in;
    const double d = deflection * 3.14159265358979323846 / 180;
    in.nodes = {{0, 0, 1, "S"}, {1000, 0, 2, "IP", 100}, {1000 + 1000 * std::cos(d), 1000 * std::sin(d), 3, "E"}};
    return route::WalkRoute(in);
  };
  // Near 180 degrees BC lies R tan(IA / 2) = 1.5e8 m before the IP.
  const route::RouteWalk far = walk(180 - 7.6e-5);
  ASSERT_TRUE(far.ok) << far.message;
  EXPECT_NE(route::UnstorablePointRefusal(far).find("BC.1"), std::string::npos);
  const route::RouteWalk near = walk(90);
  ASSERT_TRUE(near.ok);
  EXPECT_EQ(route::UnstorablePointRefusal(near), "");
}

}  // namespace
