// The section's extent and free height against a float32 recomputation of the
// rounding (Python, struct.pack("f")): the datum line and scale top carry the
// single-precision factors' error.
#include "profile/extent.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/app.h"
#include "profile/item_table.h"
#include "points/point_question.h"

namespace {

using profile::SectionPoint;

// The expected levels come from a float32 recomputation, so they sit just below the round figures
// (114.99999821186069 for 115) and are compared with EXPECT_DOUBLE_EQ. In the first case the
// heights 123.45 to 131.2 give a datum of 115 and a top of 140 in 5 m steps. The 35 m case moves
// to 10 m steps, giving 90 and 140. Heights of -3.2 to 4.1 round down to a datum of -10, not
// towards zero.
TEST(ProfileExtentTest, DatumAndTopFollowTheLowestAndHighestPlanHeights) {
  struct Case {
    const char* what;
    std::vector<SectionPoint> points;
    double datum;
    double top;
  };
  const Case cases[] = {
      {"5 m steps", {{123.45, 40}, {131.2, 0}, {127, 100}}, 114.99999821186069, 139.99999806284907},
      {"10 m steps from a 40 m span", {{100.3, 10}, {125.7, 20}}, 89.99999850988391, 139.99999821186069},
      {"a nominal 30 m stays on 5 m", {{100, 0}, {115, 1}}, 94.99999850988391, 124.99999828636649},
      {"a nominal 35 m switches", {{100, 0}, {120, 1}}, 89.99999850988391, 139.99999821186069},
      {"negative heights round down", {{-3.2, 0}, {4.1, 1}}, -9.999999925494194, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto e = profile::ExtentOf(c.points);
    ASSERT_TRUE(e);
    EXPECT_DOUBLE_EQ(e->datumLevel, c.datum);
    EXPECT_DOUBLE_EQ(e->scaleTop, c.top);
  }
  // The float32 error survives subtraction: the nominal 30 m span between 95 and 125 comes out as
  // 29.999999776482582.
  EXPECT_DOUBLE_EQ(profile::ExtentOf(std::vector<SectionPoint>{{100, 0}, {115, 1}})->scaleTop -
                       profile::ExtentOf(std::vector<SectionPoint>{{100, 0}, {115, 1}})->datumLevel,
                   29.999999776482582);
  // The chainage window is the least and greatest second component in whatever order the points
  // come, here -12.5 and 260.
  const auto window = profile::ExtentOf(std::vector<SectionPoint>{{5, 40}, {6, -12.5}, {7, 260}});
  EXPECT_EQ(window->startChainage, -12.5);
  EXPECT_EQ(window->endChainage, 260);
  // An empty list yields no extent at all, so callers must test the result before use.
  EXPECT_FALSE(profile::ExtentOf({}));
}

// The expectations fit the first argument minus the row heights from row 0 to the last row, the
// gap, the last row times the spacing, and 10. For the road table the nine heights sum to 126, so
// 0 - 126 - 5 - 8 - 10 = -149, and a first argument of 200 gives 51. With last row -1, row 0 still
// counts and -1 times the spacing of 2 adds 2 back.
TEST(ProfileExtentTest, FreeHeightTakesRowZeroEvenOfAnEmptiedTable) {
  const std::vector<int16_t> road = {15, 12, 12, 15, 15, 15, 12, 15, 15};
  EXPECT_EQ(profile::FreeHeightOf(0, road, 8, 5, 1), -149);
  EXPECT_EQ(profile::FreeHeightOf(200, road, 8, 5, 1), 51);
  // Last row -1: row 0 still counts and the spacing term gives one spacing back.
  EXPECT_EQ(profile::FreeHeightOf(0, std::vector<int16_t>{15}, -1, 5, 2), -15 - 5 + 2 - 10);
}

// Reuses PointQuestionTest's app and its SetPoint and CountContaining helpers unchanged.
class ProfileExtentStateTest : public PointQuestionTest {};

// Only attribute "95" points shape the extent. Point 2 ("97") lies below the datum, and point 4
// ("NULL") lies at chainage 999; neither moves the result. The call also fills row item name 3.
TEST_F(ProfileExtentStateTest, OnlyPointsCodedFiveCountAndNoneKeepsTheExtent) {
  SetPoint(1, 123.45, 0, "BP", 0, "95");
  SetPoint(2, 90, 10, "G1", 0, "97");      // ground point: not in the extent
  SetPoint(3, 131.2, 80, "EP", 0, "95");
  SetPoint(4, 50, 999, "X", 0, "NULL");    // deleted
  ComputeProfileExtent(app);
  const profile::State& s = app.profile;
  EXPECT_DOUBLE_EQ(s.ProfileDatumLevel, 114.99999821186069);
  EXPECT_DOUBLE_EQ(s.ProfileScaleTop, 139.99999806284907);
  EXPECT_EQ(s.ProfileStartChainage, 0);
  EXPECT_EQ(s.ProfileEndChainage, 80);
  EXPECT_EQ(s.ProfileItemName(3), "追加距離");

  // Once no point is coded 95, one message is printed and the previous datum and end chainage are
  // left as they were.
  for (int i : {1, 3}) app.points.SetAttribute(i, "97");
  ComputeProfileExtent(app);
  EXPECT_TRUE(CountContaining(U8(u8"計画点（コード５）がありません")) == 1);
  EXPECT_DOUBLE_EQ(s.ProfileDatumLevel, 114.99999821186069);
  EXPECT_EQ(s.ProfileEndChainage, 80);
}

// Loading the road table and setting the gap to 5 yields -149, the same figure as the direct
// FreeHeightOf case above.
TEST_F(ProfileExtentStateTest, FreeHeightOfTheRoadTable) {
  LoadRoadProfileType(app);
  app.profile.ProfileDatumGap = 5;
  ComputeProfileFreeHeight(app);
  EXPECT_EQ(app.profile.ProfileFreeHeight, -149);
}

}  // namespace
