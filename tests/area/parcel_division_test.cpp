// The division commands' refusals name the parcel of the parcel file they
// refuse to divide.
#include "area/parcel_division.h"

#include <gtest/gtest.h>

#include "area/area_fixture.h"

namespace {

class ParcelDivisionTest : public AreaTest {
 protected:
  // The U opening north (X north, Y east), 700 m2, as points 1 to 8 and the
  // parcel "@12" in hand; the base line runs east from its south-west corner.
  void SetUp() override {
    AreaTest::SetUp();
    const double u[8][2] = {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 20}, {30, 20}, {30, 30}, {0, 30}};
    points::Store& p = app.points;
    for (int i = 0; i < 8; ++i) {
      SetPoint(i + 1, u[i][0], u[i][1], "U" + std::to_string(i + 1));
      p.SelectionList(i) = static_cast<int16_t>(i + 1);
    }
    p.SelectionList(8) = 1;
    p.SelectionIndex = 8;
    area::State& a = app.area;
    a.CurrentLotNumber = "@12";
    a.DivisionLotNumber = "12";
    a.DivisionParcelArea = 700;
    app.cogo.BasePointX = 0;
    app.cogo.BasePointY = 0;
    app.cogo.BaseAzimuth = 90;
  }
};

TEST_F(ParcelDivisionTest, ACutAcrossBothArmsIsRefusedNamingTheLandNumber) {
  app.area.DivisionChoice = 6;
  EXPECT_EQ(RunUntil(DivideParcelByDistance, "-25\n\n", ParcelDivisionMenu), ParcelDivisionMenu);
  EXPECT_EQ(CountContaining(U8(u8" 地番＝12  分割線が境界と4回交わるため分割できません")), 1);
  EXPECT_EQ(CountContaining(U8(u8"ﾃﾝﾒｲ=")), 0);  // nothing registered
}

}  // namespace
