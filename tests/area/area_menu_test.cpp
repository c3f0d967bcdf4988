// The area menu's dispatch and tables, and the deletion of the area lines.
#include "area/area_menu.h"

#include <gtest/gtest.h>

#include "area/area_fixture.h"
#include "area/coordinate_area_report.h"
#include "area/coordinate_triangles.h"
#include "area/parcel_division.h"
#include "area/survey_table.h"
#include "area/triangle_areas.h"
#include "cad/connect_points.h"
#include "cogo/extensions.h"
#include "runtime/numtext.h"
#include "shell/program.h"

namespace {

using AreaMenuTest = AreaTest;

// Put in both menu cell coordinates before each answer; a case that expects it back says the
// choice writes no cell.
constexpr double kNoCell = -7;

// Out-of-range and empty answers lead to the result menu, while -1 stays on the area menu;
// fractions round half away from zero, so 1.4 acts as 1, 4.6 as 5 and -0.4 as 0.
TEST_F(AreaMenuTest, ChoicesGoToTheirCommandsRoundedHalfAwayFromZero) {
  const struct {
    const char* answer;
    Entry next;  // the menu's own entry, or the slot's where `throughSlot`
    double column, row;
    bool throughSlot = false;
  } cases[] = {
      {"", ShowResultMenu, kNoCell, kNoCell},     {"10", ShowResultMenu, kNoCell, kNoCell},
      {"99", ShowResultMenu, kNoCell, kNoCell},   {"-0.4", ShowResultMenu, kNoCell, kNoCell},
      {"1", HeronArea, kNoCell, kNoCell},         {"1.4", HeronArea, kNoCell, kNoCell},
      {"2", TriangleArea, kNoCell, kNoCell},      {"4", CoordinateAreaReport, kNoCell, kNoCell},
      {"4.6", SelectParcelToDivide, kNoCell, kNoCell},  // choice 5, the cell of 4.6 is none
      {"7", DeleteAreaLines, kNoCell, kNoCell},   {"3", CoordinateTriangleArea, 0, 4},
      {"5", SelectParcelToDivide, 1, 4},           {"6", ConnectPoints, kNoCell, kNoCell, true},
      {"8", LineExtension, kNoCell, kNoCell}, {"9", SurveyTableMenu, kNoCell, kNoCell},
      {"-1", AreaMenu, kNoCell, kNoCell},  // no command: the menu again
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Reset on every pass so that a choice that writes no cell cannot pass on the cell left by the
    // case before.
    app.navigator.MenuCellColumn = app.navigator.MenuCellRow = kNoCell;
    Answers(std::string(c.answer) + "\n");
    Entry e = AreaMenu(app).next;
    // Choice 6 reaches the CAD folder's command through the routine table: one
    // step of the menu's own, which asks nothing, then that command.
    if (c.throughSlot) {
      // The menu's step is not yet the command; one more call of it yields the command.
      EXPECT_NE(e, c.next);
      e = e(app).next;
    }
    EXPECT_EQ(e, c.next);
    EXPECT_EQ(app.navigator.MenuCellColumn, c.column);
    EXPECT_EQ(app.navigator.MenuCellRow, c.row);
  }
  // Sixteen cases, so each call of the menu shows its line of choices once and the table's extra
  // step shows none.
  EXPECT_EQ(CountContaining(U8(u8" 1:ﾍﾛﾝ  2:三斜  3:座標三斜  4:座標面積  5:分割編集  6:結線")), 16);
}

// One entry sets layer 6 and zeroes the six shared fields; the tables are sized on first entry,
// and a second entry keeps what was written into them, so they are made once.
TEST_F(AreaMenuTest, EveryEntryClearsTheSharedStateAndTheTablesAreMadeOnce) {
  area::State& a = app.area;
  a.DivisionPending = 1;
  a.CumulativeParcelArea = 5;
  a.CumulativeParcelCount = 2;
  a.ParcelArea = 3;
  a.AreaReportStyle = 3;
  a.RunningArea = 8;
  Answers("\n");
  AreaMenu(app);
  EXPECT_EQ(app.lines.CurrentLayer, 6);
  EXPECT_EQ(a.DivisionPending, 0);
  EXPECT_EQ(a.CumulativeParcelArea, 0);
  EXPECT_EQ(a.CumulativeParcelCount, 0);
  EXPECT_EQ(a.ParcelArea, 0);
  EXPECT_EQ(a.AreaReportStyle, 0);
  EXPECT_EQ(a.RunningArea, 0);
  ASSERT_EQ(a.LabelX.Bound(), 2000);
  EXPECT_EQ(a.LabelText.Bound(), 4000);
  ASSERT_EQ(a.SurveyTable.Bound(), 2000);
  EXPECT_EQ(a.SurveyTable(2000).Bound(), 16);
  a.LabelText(7) = "12-3";
  a.SurveyTable(4)(16) = "x";
  Answers("\n");
  AreaMenu(app);
  EXPECT_EQ(a.LabelText(7), "12-3");
  EXPECT_EQ(a.SurveyTable(4)(16), "x");
}

TEST_F(AreaMenuTest, DeletingTheAreaLinesTakesOnlyTheAreaLayer) {
  cad::Lines& l = app.lines;
  const auto fill = [&] {
    l.LineVertexCount = 12;
    for (int k = 1; k <= 12; ++k) {
      l.LineLayer(k) = k >= 5 && k <= 9 ? 6 : 2;
      l.LineType(k) = 0;
    }
  };
  // An empty answer deletes and spaces around y are ignored; 'yes' is taken as a yes, so the NO
  // after it never decides.
  const struct {
    const char* answer;
    bool deletes;
  } cases[] = {{"n", false}, {"N", false}, {"Y", true}, {"", true}, {" y ", true},
               // A typing slip is asked again: it never deletes by itself.
               {"x\nn", false}, {"yes\nNO\n", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    fill();
    app.lines.CurrentLayer = 6;
    // Cleared so that a redraw request can only come from this case's answer.
    app.input.ViewRedrawPending = 0;
    // Read before the answer so that each case checks its own single sound.
    const int played = TimesPlayed("recycle.wav");
    Answers(std::string(c.answer) + "\n");
    EXPECT_EQ(DeleteAreaLines(app).next, AreaMenu);
    for (int k = 1; k <= 12; ++k) {
      const bool areaLine = k >= 5 && k <= 9;
      EXPECT_EQ(l.LineType(k), c.deletes && areaLine ? 9 : 0) << k;
    }
    EXPECT_EQ(app.input.ViewRedrawPending, c.deletes ? 1 : 0);
    EXPECT_EQ(TimesPlayed("recycle.wav"), played + (c.deletes ? 1 : 0));
  }
}

}  // namespace
