// The reverse traverses: their leg lines in the simple and the column layout,
// the held-back line of the open one, the contour crossings of a leg, and the
// polygon section's profile file.
// Compiled alone: its names at file scope repeat another test file's.
#include "traverse/open_reverse_traverse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "cogo/kind_fixture.h"
#include "cogo/transformation_menu.h"
#include "core/routines.h"
#include "files/coordinate_file_menu.h"
#include "runtime/files.h"
#include "support/u8.h"
#include "traverse/inverse_report.h"
#include "traverse/report.h"
#include "traverse/report_columns.h"

namespace {

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The header of the standard columns: 点名, Ｘ, Ｙ, 方向角, 夾角, 水平距離.
const std::string kStandardHeader =
    "    点名  " "      Ｘ    " "      Ｙ    " "    方向角  " "     夾角   " "  水平距離";

class TraverseTest : public KindTest {
 public:
  Entry GoOn(Entry entry) {
    try {
      return entry(app).next;
    } catch (const JumpException& jump) {
      return jump.target;
    }
  }
  // Runs the entry and, where it goes on into the traverse's body (after the
  // print mode, or after the polygon section's start number), that too on the
  // same script; the entry where it left for a menu.
  Entry RunTraverse(Entry entry, const std::string& script) {
    Entry next = Run(entry, script);
    if (next == static_cast<Entry>(RunOpenReverseTraverse)) next = GoOn(next);
    return next;
  }
};

class ReverseTraverseTest : public TraverseTest {
 protected:
  // A runs east to B, B north-east to C, C east to D.
  void SetUp() override {
    KindTest::SetUp();
    Place({{"A", 0, 0, 0}, {"B", 0, 100, 0}, {"C", 100, 200, 0}, {"D", 100, 300, 0}});
  }
  // The open reverse traverse from A to B 48 m east, at heights za and zb, in
  // three dimensions; `choice` the menu answer (its decimal the contour interval).
  void TraverseAToB(double za, double zb, double choice) {
    SetPoint(1, 0, 0, "A", za);
    SetPoint(2, 0, 48, "B", zb);
    app.settings.ZE = 3;
    app.settings.VV = 90;
    app.job.SubmenuChoice = choice;
    RunTraverse(StartOpenReverseTraverse, "\nA\nB\n\n\nQ\n");
  }
};

// Each point's line is written when the leg leaving it brings the angle at it
// (135 at B, 225 at C); the last, without angle, when the traverse ends.
TEST_F(ReverseTraverseTest, TheOpenColumnReportHoldsEachLineForItsAngle) {
  app.job.SubmenuChoice = 4;
  EXPECT_EQ(RunTraverse(StartOpenReverseTraverse, "2\nA\nB\nC\nD\n\nQ\n"), EntryOf(Routines().ShowResultMenu));
  EXPECT_EQ(BufferLines(), (std::vector<std::string>{
                               kStandardHeader,
                               "  A       " "       0.000" "       0.000",
                               "  B       " "       0.000" "     100.000" "    90-00-00" "   135-00-00" "   100.000",
                               "  C       " "     100.000" "     200.000" "    45-00-00" "   225-00-00" "   141.421",
                               "  D       " "     100.000" "     300.000" "    90-00-00" + Blanks(12) + "   100.000",
                               "_"}));
}

TEST_F(ReverseTraverseTest, WithoutTheAngleColumnEveryLineIsWrittenAtOnce) {
  app.job.SubmenuChoice = 4;
  RunTraverse(StartOpenReverseTraverse, U8(u8"3\n夾角\n\nA\nB\nC\n\nQ\n"));
  const std::vector<std::string> lines = BufferLines();
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "    点名  " "      Ｘ    " "      Ｙ    " "    方向角  " "  水平距離",
                       "  A       " "       0.000" "       0.000",
                       "  B       " "       0.000" "     100.000" "    90-00-00" "   100.000",
                       "  C       " "     100.000" "     200.000" "    45-00-00" "   141.421", "_"}));
}

// The flush writes the held-back line only for an open traverse in the column
// layout with the angle column on, after at least one leg.
TEST_F(ReverseTraverseTest, TheFlushWritesOnlyAHeldBackLine) {
  traverse::State& t = app.traverse;
  app.traverse.ReverseTraversePrintMode = 2;
  SetUpReverseTraverseColumns(app);
  ResetPrintBuffer(app);
  t.PendingReportLine = "held";
  const struct {
    double choice, mode, legs, angleColumn;
    bool written;
  } cases[] = {
      {4, 2, 2, 1, true}, {4.2, 3, 5, 1, true}, {4, 2, 1, 1, false},
      {4, 1, 2, 1, false}, {4, 2, 2, -1, false}, {5, 2, 2, 1, false},
  };
  for (const auto& c : cases) {
    ResetPrintBuffer(app);
    app.job.SubmenuChoice = c.choice;
    t.ReverseTraversePrintMode = c.mode;
    t.ReverseTraverseLegCount = c.legs;
    t.ReportColumnOn(9) = c.angleColumn;
    FlushPendingReportLine(app);
    EXPECT_EQ(BufferLines(), c.written ? std::vector<std::string>{"held"} : std::vector<std::string>{})
        << c.choice << " " << c.mode << " " << c.legs << " " << c.angleColumn;
  }
}

// The radiation: A the back-sight, B the station with "(基準点)", the targets
// with the angle at B turned from A; every line at once.
TEST_F(ReverseTraverseTest, TheRadiationReportsEverySightFromB) {
  app.job.SubmenuChoice = 5;
  // From B: C lies north-east (angle from A 135), D east (straight on, 180).
  SetPoint(4, 0, 200, "D");
  Run(RadiationReverseTraverse, "2\nA\nB\nC\nD\n\nQ\n");
  EXPECT_EQ(BufferLines(), (std::vector<std::string>{
                               kStandardHeader,
                               "  A       " "       0.000" "       0.000" + Blanks(12) + "   (後視点)",
                               "  B       " "       0.000" "     100.000" "    90-00-00" "   (基準点) " "   100.000",
                               "  C       " "     100.000" "     200.000" "    45-00-00" "   135-00-00" "   141.421",
                               "  D       " "       0.000" "     200.000" "    90-00-00" "   180-00-00" "   100.000",
                               "_"}));
}

// The radiation's angles all turn from B→A: a B at A's place has no
// direction for them, is refused and asked again, and the report is the one
// without it.
TEST_F(ReverseTraverseTest, ARadiationStationAtTheBacksightIsAskedAgain) {
  SetPoint(5, 0, 0, "A2");
  app.job.SubmenuChoice = 5;
  Run(RadiationReverseTraverse, "2\nA\nB\nC\n\nQ\n");
  const std::vector<std::string> plain = BufferLines();
  ResetPrintBuffer(app);
  ForgetTranscript();
  Run(RadiationReverseTraverse, "2\nA\nA2\nB\nC\n\nQ\n");
  EXPECT_EQ(BufferLines(), plain);
  EXPECT_EQ(CountContaining(U8(u8"２点が重なり直線になりません")), 1);
}

TEST_F(ReverseTraverseTest, TheScaledDistanceColumnDividesByTheFactor) {
  traverse::State& t = app.traverse;
  t.ReverseTraversePrintMode = 2;
  SetUpReverseTraverseColumns(app);
  ResetPrintBuffer(app);
  for (int c : {1, 2, 3, 8, 9}) t.ReportColumnOn(c) = -1;
  t.ReportColumnOn(11) = 1;
  app.shell.ScaleFactor = 0.9999;
  app.job.SubmenuChoice = 5;
  t.ReverseTraverseLegCount = 2;
  t.ReportLine.clear();
  app.points.HorizontalDistance = 100;
  PrintDirectionDistanceReport(app);
  EXPECT_EQ(BufferLines(), (std::vector<std::string>{"   100.000   100.010"}));
}

// The sight line of a calculation report: columns 0 to 6 left for the caller;
// a sight without vertical angle leaves its column blank.
TEST_F(ReverseTraverseTest, TheCalculationSightColumns) {
  traverse::State& t = app.traverse;
  fieldbook::State& f = app.fieldbook;
  t.TraverseKind = 1;
  t.StationInstrumentHeight = 1.5;
  t.CalculationPrintMode = 2;
  SetUpTraverseReportColumns(app);
  t.ReportStationName = " ST ";
  f.ObservationInstrumentHeight = 1.5;
  t.TargetPointName = "P1";
  t.TargetHeight = 1.6;
  t.ObservedHorizontalAngle = 45.3;
  t.SlopeDistance = 100;
  t.DistancePromptFlag = 0;
  f.ObservedVerticalAngle = 88.3;
  const std::string head = "ST      " "  1.500" "  P1      " "  1.600" "   45-30-00" "   100.000";
  f.VerticalAngleText = "88.3";
  PrintObservationLineBody(app);
  EXPECT_EQ(t.ReportLine, head + "  88-30-00");
  f.VerticalAngleText.clear();
  PrintObservationLineBody(app);
  EXPECT_EQ(t.ReportLine, head + Blanks(10));
  // Nor has the sight after a set-up without back-sight point, whatever its text.
  f.VerticalAngleText = "88.3";
  f.MeasuredHorizontalAngle = 45.3;
  f.MeasuredDistance = 100;
  f.ObservationTargetHeight = 1.6;
  f.MeasuredVerticalAngle.reset();
  PrintObservationLine(app);
  EXPECT_EQ(t.ReportLine, head + Blanks(10));
  // A reading that happens to be 1e-8 is a reading.
  f.ObservedVerticalAngle = 1e-8;
  PrintObservationLineBody(app);
  EXPECT_EQ(t.ReportLine, head + "   0-00-00");
  EXPECT_EQ(PrintBuffer(), "");
}

// Each crossing at distance x (contour - station) / (far end - station) along
// the leg, worked out here on the decimal values and cut to 0.1 m.
TEST(ContourCrossingsTest, EachCrossingIsInterpolatedOnTheDecimalValues) {
  using List = std::vector<std::pair<double, double>>;  // distance, contour height
  struct Leg {
    double from, to, distance, interval;
    List crossings;
  };
  const std::vector<Leg> legs = {
      // 1.7 / 4.8 x 48 = 17 and 3.7 / 4.8 x 48 = 37 exactly (not 16.9, 36.9).
      {10.3, 15.1, 48, 2, {{17.0, 12}, {37.0, 14}}},
      // Falling: from the contour at or below the station, 1.1 x 10 and 3.1 x 10.
      {15.1, 10.3, 48, 2, {{11.0, 14}, {31.0, 12}}},
      // 211.998 x 0.084 / 0.145 = 122.8125...: 122.8 (with 0.001 added to the
      // rise it was 123.6).
      {75.084, 74.939, 211.998, 1, {{122.8, 75}}},
      // A station on a contour: rising, the next one up; falling, its own at
      // 0.0. A far end on a contour is crossed at the full distance.
      {10, 14, 40, 2, {{20.0, 12}, {40.0, 14}}},
      {14, 10, 40, 2, {{0.0, 14}, {20.0, 12}, {40.0, 10}}},
      // Pitch 1.5 (answer 4.15): 1.5 / 4.5 x 9 = 3, then 6 and 9.
      {0, 4.5, 9, 1.5, {{3.0, 1.5}, {6.0, 3}, {9.0, 4.5}}},
      // Below 0, and a distance of many digits: 0.75 / 2.5 x 33.3333 = 9.99999.
      {-1.75, 0.75, 33.3333, 1, {{9.9, -1}, {23.3, 0}}},
      // No rise (the flat leg 0.5 mm under a contour listed it half-way along),
      // no length, a negative typed distance: nothing.
      {99.9995, 99.9995, 50, 1, {}},
      {10.3, 15.1, 0, 2, {}},
      {10.3, 15.1, -5, 2, {}},
      {10.3, 15.1, 48, 0, {}},
  };
  for (const Leg& leg : legs) {
    List got;
    for (const traverse::ContourCrossing& c : traverse::ContourCrossingsOf(leg.from, leg.to, leg.distance, leg.interval))
      got.push_back({c.distance, c.height});
    ASSERT_EQ(got.size(), leg.crossings.size()) << leg.from << " " << leg.to << " " << leg.distance;
    for (std::size_t i = 0; i < got.size(); ++i) {
      // The distance printed "###.#": the tenths exactly as worked out.
      EXPECT_EQ(std::lround(got[i].first * 10), std::lround(leg.crossings[i].first * 10))
          << leg.from << " " << leg.to << " " << leg.distance << " #" << i;
      EXPECT_DOUBLE_EQ(got[i].second, leg.crossings[i].second);
    }
    EXPECT_EQ(traverse::ContourCrossingCountOf(leg.from, leg.to, leg.distance, leg.interval), leg.crossings.size());
  }
  // Every fifth interval starts a new row: 8, then 10 on a row of its own, 12.
  const std::vector<traverse::ContourCrossing> rows = traverse::ContourCrossingsOf(7.5, 12.5, 50, 2);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FALSE(rows[0].startsRow);
  EXPECT_TRUE(rows[1].startsRow);
  EXPECT_FALSE(rows[2].startsRow);
  // Counted, not listed, beyond 9999 (a rise of 100 km at 1 m, heights 1e30 at 1 m).
  EXPECT_EQ(traverse::ContourCrossingCountOf(0, 100000, 10, 1), 100000);
  EXPECT_TRUE(traverse::ContourCrossingsOf(0, 100000, 10, 1).empty());
  EXPECT_GT(traverse::ContourCrossingCountOf(1e30, 2e30, 10, 1), traverse::kMostContourCrossings);
}

// The digit after the menu answer's point, as typed.
TEST(ContourCrossingsTest, TheIntervalIsTheAnswersDigitsAfterThePoint) {
  for (const auto& [answer, interval] : std::vector<std::pair<double, double>>{
           {4.1, 1}, {4.2, 2}, {5.9, 9}, {4.15, 1.5}, {4.05, 0.5}, {4, 0}, {5, 0}}) {
    EXPECT_EQ(traverse::ContourIntervalOf(answer), interval) << answer;
  }
}

TEST_F(ReverseTraverseTest, ADecimalInTheMenuAnswerListsTheCrossings) {
  TraverseAToB(10.3, 15.1, 4.2);
  EXPECT_EQ(CountContaining(" 17.0 --  12.0   37.0 --  14.0"), 1);
  const std::string withCrossings = PrintBuffer();
  EXPECT_EQ(withCrossings.find("17.0"), std::string::npos);

  ResetPrintBuffer(app);
  app.traverse.CumulativeDistance = 0;
  app.job.SubmenuChoice = 4;
  RunTraverse(StartOpenReverseTraverse, "\nA\nB\n\nQ\n");
  EXPECT_EQ(PrintBuffer(), withCrossings);
}

// Answer 4.1 is a pitch of exactly 1 m: from 10 up to 14.8 over 48 m every
// contour lies 10 m further on (1 / 4.8 x 48), none at 9.9.
TEST_F(ReverseTraverseTest, ThePitchOfTheAnswerIsExact) {
  TraverseAToB(10, 14.8, 4.1);
  EXPECT_EQ(CountContaining(" 10.0 --  11.0   20.0 --  12.0   30.0 --  13.0   40.0 --  14.0"), 1);
}

// Heights typed wrong (a rise of 100 km at 1 m): the crossings are counted and
// refused, not listed.
TEST_F(ReverseTraverseTest, TooManyCrossingsAreNotListed) {
  TraverseAToB(0, 100000, 4.1);
  EXPECT_EQ(CountContaining(U8(u8"等高線が多すぎて表示できません")), 1);
  EXPECT_EQ(CountContaining(" --   "), 0);
}

class PolygonSectionTest : public TraverseTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    // Heights 10, 12, 11; 30 m east, then 40 m north.
    Place({{"A", 0, 0, 10}, {"B", 0, 30, 12}, {"C", 40, 30, 11}});
    app.settings.ZA = "JOB";
    app.shell.JobFolder = app.shell.DataFolder;
  }
  std::string Path(const std::string& name) const { return app.shell.DataFolder + name; }
};

TEST_F(PolygonSectionTest, TheProfileBecomesTheJob) {
  const Entry next = RunTraverse(PolygonSection, "\nA\nB\nC\n\n!file " + Path("PROF.PRN") + "\n");
  ASSERT_EQ(next, static_cast<Entry>(LoadCoordinateFile));
  EXPECT_EQ(app.settings.ZE, 0);
  EXPECT_EQ(app.settings.ZEG, -1);
  EXPECT_EQ(app.profile.ProfileSetupPending, 1);
  EXPECT_EQ(app.traverse.PolygonSectionMode, 0);

  LoadCoordinateFile(app);
  const points::Store& p = app.points;
  EXPECT_EQ(p.PointCount(), 3);
  const struct {
    const char* name;
    double x, y;
    const char* attribute;
  } expected[] = {{"A", 10, 0, "95"}, {"B", 12, 30, "05H=90-00-00"}, {"C", 11, 70, "05"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p.PointName(i + 1), expected[i].name);
    EXPECT_NEAR(p.PointX(i + 1), expected[i].x, 1e-9);
    EXPECT_NEAR(p.PointY(i + 1), expected[i].y, 1e-9);
    EXPECT_EQ(p.PointZ(i + 1), 0);
    EXPECT_EQ(p.PointAttribute(i + 1), expected[i].attribute);
  }
  // One polyline A-B-C.
  const cad::Lines& l = app.lines;
  ASSERT_EQ(l.LineVertexCount, 3);
  EXPECT_EQ(l.LineType(1), 9);
  EXPECT_EQ(l.LineType(2), 0);
  EXPECT_EQ(l.LineType(3), 0);
  EXPECT_EQ(l.LinePointNumber(3), 3);
}

TEST_F(PolygonSectionTest, TheStartNumberMustLieAboveThePointsInUse) {
  RunTraverse(PolygonSection, "2\n3\n5\n\n");
  EXPECT_EQ(CountContaining(U8(u8"使用中の点番号です")), 2);
  EXPECT_EQ(app.job.FirstPointToSave, 5);
  EXPECT_EQ(app.traverse.ProfilePointNumber, 5);
}

// The job's own name is refused (its .PRN and .SEN would go); a cancel then
// removes the profile points and puts the marks display back.
TEST_F(PolygonSectionTest, ACancelledSaveLeavesTheJobAsItWas) {
  WriteHostFile(Path("JOB.SEN"), "lines");
  const Entry next = RunTraverse(PolygonSection, "\nA\nB\nC\n\n!file " + Path("JOB.PRN") + "\n!cancel\n");
  EXPECT_EQ(next, EntryOf(Routines().RepeatLastCommand));
  EXPECT_EQ(CountContaining(U8(u8"作業中のﾃﾞｰﾀと同じ名前です")), 1);
  EXPECT_EQ(ReadHostFile(Path("JOB.SEN")), "lines");
  const points::Store& p = app.points;
  EXPECT_EQ(p.PointCount(), 3);
  EXPECT_EQ(p.PointName(4), " 4");
  EXPECT_EQ(p.PointAttribute(4), "");
  EXPECT_EQ(p.PointX(5), 0);
  EXPECT_EQ(app.settings.ZEG, 1);
  EXPECT_EQ(app.settings.ZA, "JOB");
  EXPECT_EQ(app.settings.ZE, 0);
}

}  // namespace
