// The route menus' dispatch, the defaults of a new table and its clearing.
#include "route/route_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "cogo/extensions.h"
#include "core/routines.h"
#include "files/coordinate_file_menu.h"
#include "runtime/folders.h"
#include "runtime/text.h"
#include "points/point_question.h"
#include "route/alignment_file.h"
#include "route/ip_input.h"
#include "route/clothoid_calculation.h"
#include "route/curve_elements.h"
#include "route/route_computation.h"
#include "route/vertical_curve.h"
#include "shell/program.h"
#include "support/raised_error.h"

namespace {

using RouteMenuTest = PointQuestionTest;

// A value no menu choice writes, so a cell left untouched shows up unchanged.
constexpr double kNoCell = -7;

// "1.5" rounds to 2 and "8.4" to 8. "0.4" rounds to 0, which, like an empty answer, "-1" and "9",
// leads to ShowResultMenu. In these cases the row becomes 3 only for choices 4 to 6 and 2
// otherwise, and only whole answers 1 to 6 set a column.
TEST_F(RouteMenuTest, RouteMenuChoicesRoundHalfAwayFromZero) {
  const struct {
    const char* answer;
    Entry next;
    double column, row;
  } cases[] = {
      {"1", LineExtension, 4, 2},        {"1.5", CircleExtension, kNoCell, 2},
      {"2", CircleExtension, 3, 2},      {"3", ClothoidCalculation, 5, 2},
      {"4", CurveElements, 0, 3},        {"5", VerticalCurveMenu, 1, 3},
      {"6", SeriesRouteMenu, 2, 3},      {"7", AlignmentFileMenu, kNoCell, 2},
      {"8.4", nullptr, kNoCell, 2},      {"9", ShowResultMenu, kNoCell, 2},
      {"", ShowResultMenu, kNoCell, 2},  {"-1", ShowResultMenu, kNoCell, 2},
      {"0.4", ShowResultMenu, kNoCell, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Reset before each case so the check shows what RouteMenu itself wrote.
    app.navigator.MenuCellColumn = app.navigator.MenuCellRow = kNoCell;
    Answers(std::string(c.answer) + "\n");
    const Entry e = RouteMenu(app).next;
    // Choice 8 goes on through the routine table to the connecting of points.
    if (c.next == nullptr) {
      // Choice 8 returns an entry that must itself be run once to reach the point-connecting
      // routine.
      EXPECT_EQ(e(app).next, EntryOf(Routines().ConnectPoints));
    } else {
      EXPECT_EQ(e, c.next);
    }
    EXPECT_EQ(app.navigator.MenuCellColumn, c.column);
    EXPECT_EQ(app.navigator.MenuCellRow, c.row);
    // Every case leaves layer 4 current, whatever the answer.
    EXPECT_EQ(app.lines.CurrentLayer, 4);
  }
}

// Text after the choice number becomes the report title. The menu also sets the height label and
// resets the width-stake and IP-display modes to 0.
TEST_F(RouteMenuTest, TextAfterTheChoiceTitlesTheReport) {
  app.route.WidthStakeMode = 1;
  app.route.RouteIpDisplay = 1;
  Answers("5 KAWA LINE\n");
  RouteMenu(app);
  EXPECT_EQ(app.output.ReportTitle, "KAWA LINE");
  EXPECT_EQ(app.shell.HeightLabel, "H=");
  EXPECT_EQ(app.route.WidthStakeMode, 0);
  EXPECT_EQ(app.route.RouteIpDisplay, 0);
}

// "2.5" rounds to 3 and goes to ComputeRoute, as 4 and 5 do. An empty answer, 7 and -2 fall
// through to repeating the last command.
TEST_F(RouteMenuTest, SeriesRouteMenuDispatchesAndOthersRepeatTheCommand) {
  const struct {
    const char* answer;
    Entry next;
  } cases[] = {
      {"1", InputRouteIps},   {"2", InputRouteSettings}, {"2.5", ComputeRoute}, {"4", ComputeRoute},
      {"5", ComputeRoute},    {"6", ClearRouteTable},    {"", nullptr},          {"7", nullptr},
      {"-2", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Answers(std::string(c.answer) + "\n");
    const Entry e = SeriesRouteMenu(app).next;
    EXPECT_EQ(e, c.next ? c.next : EntryOf(Routines().RepeatLastCommand));
  }
}

// A new table (interval row 1 empty) gets 20, 1 and 1000 in rows 1, 2 and 4, mirrored into the
// interval, first IP number and rounding fields. Row 0's 150 becomes the start chainage, the
// centre grade flag becomes 1, and the conversion mode is reset to 0.
TEST_F(RouteMenuTest, NewTableGetsDefaultsAndKeepsThem) {
  route::State& r = app.route;
  r.RouteValue(0) = 150;  // a start chainage survives
  r.RouteValue(3) = 1;
  r.ConversionMode = 3;
  Answers("\n");
  SeriesRouteMenu(app);
  EXPECT_EQ(r.RouteValue(1), 20);
  EXPECT_EQ(r.RouteValue(2), 1);
  EXPECT_EQ(r.RouteValue(4), 1000);
  EXPECT_EQ(r.StationInterval, 20);
  EXPECT_EQ(r.FirstIpNumber, 1);
  EXPECT_EQ(r.DistanceRounding, 1000);
  EXPECT_EQ(r.StartChainage, 150);
  EXPECT_EQ(r.CentreGradeFlag, 1);
  EXPECT_EQ(r.ConversionMode, 0);

  // A set interval keeps whatever the other rows hold.
  r.RouteValue(1) = 25;
  r.RouteValue(2) = 5;
  r.RouteValue(4) = 100;
  Answers("\n");
  SeriesRouteMenu(app);
  EXPECT_EQ(r.FirstIpNumber, 5);
  EXPECT_EQ(r.DistanceRounding, 100);
  EXPECT_EQ(r.StationInterval, 25);
}

TEST_F(RouteMenuTest, ClearingKeepsTheVerticalAlignment) {
  const struct {
    const char* answer;
    bool clears;
  } cases[] = {{"", true}, {"Y", true}, {"N", false}, {"n", false}, {"x\nn", false}, {"b\n", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    route::State& r = app.route;
    r.RouteValue(6) = 12;
    r.RouteLabel(6) = "K12";
    r.VerticalTable(1) = 100;
    Answers(std::string(c.answer) + "\n");
    EXPECT_EQ(ClearRouteTable(app).next, SeriesRouteMenu);
    EXPECT_EQ(r.RouteValue(6), c.clears ? 0 : 12);
    EXPECT_EQ(r.RouteLabel(6), c.clears ? "" : "K12");
    // Clearing empties the entries but keeps the table's bound at 999.
    EXPECT_EQ(r.RouteValue.Bound(), 999);
    EXPECT_EQ(r.VerticalTable(1), 100);
  }
}

}  // namespace

namespace {

// The data folder is both the current directory and the job folder, and the job is "JOB" with five
// numbered points. Saving starts at point 3, and route points would continue from 6.
class ConversionReloadTest : public RouteMenuTest {
 protected:
  void SetUp() override {
    RouteMenuTest::SetUp();
    base = app.shell.DataFolder;
    RtChdir(base);
    app.shell.JobFolder = base;
    app.settings.ZA = "JOB";
    UseNumberedPoints(5);
    app.job.FirstPointToSave = 3;
    app.route.NextRoutePointNumber = 6;
  }
  bool Exists(const std::string& name) { return std::ifstream(base + name).good(); }
  std::string base;
};

TEST_F(ConversionReloadTest, CancelledDialogKeepsTheJob) {
  app.route.ConversionMode = 3;
  // "N" declines saving the job and "!cancel" closes the name dialog.
  Answers("N\n!cancel\n");
  Jump next{nullptr};
  EXPECT_FALSE(route::SaveAndReloadConversion(app, next));
  EXPECT_EQ(app.settings.ZA, "JOB");
  // The conversion mode is reset to 0 even when the dialog is cancelled.
  EXPECT_EQ(app.route.ConversionMode, 0);
  EXPECT_EQ(app.points.PointCount(), 5);
  EXPECT_FALSE(Exists("JOB.PRN"));
}

TEST_F(ConversionReloadTest, SavesTheJobFirstThenTheGeneratedPointsAndReloads) {
  const struct {
    double mode;
    const char8_t* suffix;
    double pending;
  } cases[] = {{1, u8"縦断", 1}, {4, u8"中心", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    app.settings.ZA = "JOB";
    app.profile.ProfileSetupPending = 0;
    app.view.VerticalRatio = 1;
    app.route.ConversionMode = c.mode;
    UseNumberedPoints(5);
    // Enter: the job is saved first (Y); OK takes the proposed name.
    Answers("\n!ok\n");
    Jump next{nullptr};
    EXPECT_TRUE(route::SaveAndReloadConversion(app, next));
    // The job name is kept in CP932, while the files on disk carry the same suffix in UTF-8.
    const std::string name = "JOB" + rt::Utf8ToCp932(U8(c.suffix));
    EXPECT_EQ(app.settings.ZA, name);
    EXPECT_EQ(next.next, LoadCoordinateFile);
    EXPECT_EQ(app.job.FileMenuChoice, 3);
    EXPECT_EQ(app.route.ConversionMode, 0);
    EXPECT_EQ(app.profile.ProfileSetupPending, c.pending);
    // Mode 1 asks for profile setup and sets the vertical ratio to 0.2, while mode 4 leaves both
    // as they were.
    EXPECT_EQ(app.view.VerticalRatio, c.pending ? 0.2 : 1);
    EXPECT_TRUE(Exists("JOB.PRN"));
    EXPECT_TRUE(Exists("JOB.SEN"));
    const std::string hostName = "JOB" + U8(c.suffix);  // file names on the host are UTF-8
    EXPECT_TRUE(Exists(hostName + ".SEN"));
    const std::string text = ReadHostFile(base + hostName + ".PRN");
    // Points 3 to 5, one a line, then the end line.
    EXPECT_EQ(text.substr(0, 2), "3 ") << text;
    // Four line ends: one for each of points 3, 4 and 5, then the end line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
  }
}

// The job's own line file cannot be replaced: its point file stays as it was
// too, and the job is neither cleared nor renamed.
TEST_F(ConversionReloadTest, AJobPairThatCannotBeSavedWholeLeavesBothOldFiles) {
  std::ofstream(base + "JOB.PRN") << "old points";
  std::ofstream(base + "JOB.SEN") << "old lines";
  // Making the line file read-only means it cannot be replaced, so the save raises access denied.
  std::filesystem::permissions(base + "JOB.SEN", std::filesystem::perms::owner_read);
  app.route.ConversionMode = 1;
  Answers("\n!ok\n");
  Jump next{nullptr};
  EXPECT_EQ(RaisedError([&] { route::SaveAndReloadConversion(app, next); }), kErrAccessDenied);
  // The point file keeps its old contents, and the job keeps its points and name.
  EXPECT_EQ(ReadHostFile(base + "JOB.PRN"), "old points");
  EXPECT_EQ(app.points.PointCount(), 5);
  EXPECT_EQ(app.settings.ZA, "JOB");
}

}  // namespace
