// Plot geometry: plane coordinates, the plot's transform in both orientations,
// the extent of a selection and recentring.
#include "ui/plot_geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "core/app.h"
#include "support/raised_error.h"
#include "support/view_size.h"

namespace {

// Fixture with a fresh App for each test; the constructor fixes the plot transform that every
// expected screen position and origin below is worked from.
class PlotGeometryTest : public ::testing::Test {
 protected:
  // With PlotScale 0.5 one screen unit spans half a plane unit; the cases below take the view as
  // 1000 wide and 2000 high after view_size::SetSize.
  PlotGeometryTest() {
    ui::ViewState& v = app.view;
    view_size::SetSize(v);
    v.PlotScale = 0.5;
    v.PlotOriginX = 100;
    v.PlotOriginY = 200;
  }

  void SetPoint(int i, double x, double y, double z) {
    app.points.SetX(i, x);
    app.points.SetY(i, y);
    app.points.SetZ(i, z);
  }

  // Fills SelectionList from entry 0 in the given order and sets SelectionLast to the last entry
  // written, so an empty list leaves it at -1; 0 entries are stored as given.
  void Select(std::initializer_list<int> numbers) {
    int k = 0;
    for (int n : numbers) app.points.SelectionList(k++) = static_cast<int16_t>(n);
    app.points.SelectionLast = k - 1;
  }

  // The extent's minima land in the plot origin and its maxima in ExtentMaxX/ExtentMaxY; the X
  // pair holds the plane's vertical axis and the Y pair its horizontal one, compared exactly
  // because the values come straight from points.
  void ExpectExtent(double minV, double maxV, double minH, double maxH) const {
    EXPECT_EQ(app.view.PlotOriginX, minV);
    EXPECT_EQ(app.view.ExtentMaxX, maxV);
    EXPECT_EQ(app.view.PlotOriginY, minH);
    EXPECT_EQ(app.view.ExtentMaxY, maxH);
  }

  App app;
};

TEST_F(PlotGeometryTest, PlanTakesEastingAndNorthingAnyOtherFlagNorthingAndHeight) {
  SetPoint(4, 1000.5, 2000.25, 35.125);
  struct Case {
    double flag, horizontal, vertical;
  };
  // Only a flag of exactly 1 gives the plan (horizontal Y, vertical X); 0, -1 and 2 all give the
  // side view (horizontal X, vertical Z).
  const Case cases[] = {
      {1, 2000.25, 1000.5},
      {0, 1000.5, 35.125},
      {-1, 1000.5, 35.125},
      {2, 1000.5, 35.125},
  };
  for (const Case& c : cases) {
    app.shell.PlanViewFlag = c.flag;
    app.view.PlotPoint = 4;
    GetPlaneCoordinates(app);
    EXPECT_EQ(app.view.PlaneHorizontal, c.horizontal) << c.flag;
    EXPECT_EQ(app.view.PlaneVertical, c.vertical) << c.flag;
  }
}

// Orientation -1 gives screenX = (horizontal - PlotOriginY) / scale and screenY = 2000 - (vertical
// - PlotOriginX) / scale; orientation 1 gives screenX = (vertical - PlotOriginY) / scale and
// screenY = (horizontal - PlotOriginX) / scale, so (250, 260) gives (50 / 0.5, 160 / 0.5) = (100,
// 320).
TEST_F(PlotGeometryTest, PointToScreenInBothOrientations) {
  struct Case {
    double orientation, x, y, screenX, screenY;
  };
  // Plan; PlotScale 0.5, PlotOriginX 100, PlotOriginY 200, view 2000 high.
  const Case cases[] = {
      {-1, 100, 200, 0, 2000},    // the origin at the bottom-left corner
      {-1, 150, 260, 120, 1900},  // easting right, northing up
      {1, 200, 100, 0, 0},        // horizontal = PlotOriginX, vertical = PlotOriginY: top-left
      {1, 250, 260, 100, 320},    // north to the right, east downwards
  };
  app.shell.PlanViewFlag = 1;
  for (const Case& c : cases) {
    SetPoint(9, c.x, c.y, 0);
    app.view.PlotPoint = 9;
    app.view.PlotOrientation = c.orientation;
    PointToScreen(app);
    EXPECT_DOUBLE_EQ(app.view.PlotScreenX, c.screenX) << c.orientation << " " << c.x;
    EXPECT_DOUBLE_EQ(app.view.PlotScreenY, c.screenY) << c.orientation << " " << c.x;
  }
}

TEST_F(PlotGeometryTest, PointToScreenInSideViewMapsHeightUp) {
  // In the side view Y plays no part: screenX = (150 - 100) / 0.5 = 100 from the northing, and
  // screenY = 2000 - (110 - 100) / 0.5 = 1980 from the height.
  SetPoint(3, 150, 9999, 110);
  app.shell.PlanViewFlag = 0;
  app.view.PlotPoint = 3;
  app.view.PlotOrientation = -1;
  app.view.PlotOriginY = 100;  // northing at the left edge
  app.view.PlotOriginX = 100;  // height at the bottom edge
  PointToScreen(app);
  EXPECT_DOUBLE_EQ(app.view.PlotScreenX, 100);
  EXPECT_DOUBLE_EQ(app.view.PlotScreenY, 1980);
}

TEST_F(PlotGeometryTest, PointToScreenWithAnotherOrientationLeavesThePositionButTakesThePlane) {
  SetPoint(2, 10, 20, 0);
  app.shell.PlanViewFlag = 1;
  app.view.PlotPoint = 2;
  app.view.PlotOrientation = 0;
  app.view.PlotScreenX = 7;
  app.view.PlotScreenY = 8;
  // Orientation 0 still computes the plane coordinates (horizontal 20 from Y, vertical 10 from X)
  // but writes no screen position, so the preset 7 and 8 survive.
  PointToScreen(app);
  EXPECT_EQ(app.view.PlotScreenX, 7);
  EXPECT_EQ(app.view.PlotScreenY, 8);
  EXPECT_EQ(app.view.PlaneHorizontal, 20);
  EXPECT_EQ(app.view.PlaneVertical, 10);
}

TEST_F(PlotGeometryTest, PointToScreenWithoutAScaleIsADivisionError) {
  app.shell.PlanViewFlag = 1;
  app.view.PlotPoint = 1;
  app.view.PlotOrientation = -1;
  // A zero scale makes the screen division raise kErrDivisionByZero, which RaisedError returns for
  // the comparison.
  app.view.PlotScale = 0;
  SetPoint(1, 5, 5, 0);
  EXPECT_EQ(RaisedError([&] { PointToScreen(app); }), kErrDivisionByZero);
}

TEST_F(PlotGeometryTest, ExtentOfASelectionInPlanAndSideView) {
  SetPoint(1, 100, 999, 10);
  SetPoint(2, 500, -999, 0);  // a height of 0 counts like any other
  SetPoint(3, 300, 50, 30);
  // Entry 0 is skipped and PlotPoint ends at 3, the last non-zero entry read; the plan gives X
  // 100..500 and Y -999..999, the side view Z 0..30 and X 100..500.
  Select({1, 0, 2, 3});

  app.shell.PlanViewFlag = 1;
  ComputeSelectionExtent(app);
  ExpectExtent(100, 500, -999, 999);
  EXPECT_EQ(app.view.PlotPoint, 3);

  app.shell.PlanViewFlag = 0;
  ComputeSelectionExtent(app);
  ExpectExtent(0, 30, 100, 500);  // height vertically, northing horizontally
  EXPECT_FALSE(SelectionExtentIsEmpty(app));
}

TEST_F(PlotGeometryTest, ExtentOfOnePointHasNoSize) {
  SetPoint(7, -45000.5, 12000.25, 0);
  Select({7});
  app.shell.PlanViewFlag = 1;
  ComputeSelectionExtent(app);
  ExpectExtent(-45000.5, -45000.5, 12000.25, 12000.25);
}

TEST_F(PlotGeometryTest, ExtentOfOnlyZeroEntriesKeepsTheStartValues) {
  // With no non-zero entry, the start values ±99999999999 stay in place and PlotPoint is not
  // touched; SelectionExtentIsEmpty reports this state.
  Select({0, 0, 0});
  app.view.PlotPoint = 5;
  ComputeSelectionExtent(app);
  ExpectExtent(99999999999, -99999999999, 99999999999, -99999999999);
  EXPECT_EQ(app.view.PlotPoint, 5);
  EXPECT_TRUE(SelectionExtentIsEmpty(app));
}

TEST_F(PlotGeometryTest, ExtentLooksAtEntryZeroEvenWhenTheSelectionIsEmpty) {
  SetPoint(4, 10, 20, 0);
  app.points.SelectionList(0) = 4;
  app.points.SelectionList(1) = 0;
  // Even with SelectionLast at -1, entry 0 is still read, so point 4 alone sets the extent.
  app.points.SelectionLast = -1;
  app.shell.PlanViewFlag = 1;
  ComputeSelectionExtent(app);
  ExpectExtent(10, 10, 20, 20);
}

TEST_F(PlotGeometryTest, RecentringPutsThePointAtTheViewCentreInEitherOrientation) {
  SetPoint(6, 1234.5, -567.25, 40);
  const double flags[] = {1, 0};
  const double orientations[] = {-1, 1};
  for (double flag : flags) {
    for (double orientation : orientations) {
      app.shell.PlanViewFlag = flag;
      app.view.PlotOrientation = orientation;
      app.view.PlotPoint = 6;
      app.view.PlotIndex = 12;
      app.view.PlotResumeIndex = 0;
      // RecentreOnPoint copies PlotIndex into PlotResumeIndex and moves the origin so that the
      // following PointToScreen puts point 6 at the view centre in both views and both
      // orientations.
      RecentreOnPoint(app);
      EXPECT_EQ(app.view.PlotResumeIndex, 12);
      PointToScreen(app);
      EXPECT_DOUBLE_EQ(app.view.PlotScreenX, app.view.ViewHalfWidth) << flag << orientation;
      EXPECT_DOUBLE_EQ(app.view.PlotScreenY, app.view.ViewHalfHeight) << flag << orientation;
    }
  }
}

// Orientation -1 pairs origin X with vertical and half height (800 - 1000 * 0.5 = 300) and origin
// Y with horizontal and half width (300 - 500 * 0.5 = 50); orientations 1 and 0 swap the pairs,
// giving -200 and 550.
TEST_F(PlotGeometryTest, RecentringOnAPlanePositionMovesTheOrigin) {
  struct Case {
    double orientation, originX, originY;
  };
  // Centre on horizontal 300, vertical 800 at 0.5 m per unit in a 1000 x 2000 view.
  const Case cases[] = {
      {-1, 800 - 1000 * 0.5, 300 - 500 * 0.5},
      {1, 300 - 1000 * 0.5, 800 - 500 * 0.5},
      {0, 300 - 1000 * 0.5, 800 - 500 * 0.5},  // any other value as exchanged
  };
  for (const Case& c : cases) {
    app.view.PlotOrientation = c.orientation;
    app.view.PlaneHorizontal = 300;
    app.view.PlaneVertical = 800;
    RecentreOnPlanePoint(app);
    EXPECT_EQ(app.view.PlotOriginX, c.originX) << c.orientation;
    EXPECT_EQ(app.view.PlotOriginY, c.originY) << c.orientation;
  }
}

}  // namespace
