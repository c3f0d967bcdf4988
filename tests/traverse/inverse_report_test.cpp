// The inverse of a leg and its report line, and the direction angle that ends
// a base-point input.
#include "traverse/inverse_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cogo/kind_fixture.h"
#include "core/numeric.h"
#include "traverse/report.h"
#include "traverse/station_setup.h"
#include "support/u8.h"

namespace {

class InverseTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    app.settings.ZD = 3;  // no list lines of the designated points
    Place({{"ST", 0, 0, 10}, {"BE", 0, 100, 12}, {"BN", 100, 0, 0}, {"BW", 0, -100, 0}});
    app.points.FromPointX = 0;
    app.points.FromPointY = 0;
    app.points.FromPointZ = 10;
  }
};

TEST_F(InverseTest, TheIncludedAngleIsCountedFromTheLegBefore) {
  const struct {
    double back;
    const char* point;
    const char* line;
  } cases[] = {
      {180, "BE", " A=   90-00-00  H=   90-00-00  L=   100.000"},  // no leg before
      {270, "BE", " A=   90-00-00  H=    0-00-00  L=   100.000"},  // straight back
      {90, "BE", " A=   90-00-00  H=  180-00-00  L=   100.000"},   // straight on
      {0, "BW", " A=  270-00-00  H=   90-00-00  L=   100.000"},
  };
  for (const auto& c : cases) {
    ForgetTranscript();
    app.traverse.BackDirection = c.back;
    Answers(std::string(c.point) + "\n");
    ReportTwoPointInverse(app);
    EXPECT_TRUE(Printed(c.line)) << c.back << " " << c.point;
  }
  EXPECT_EQ(PrintBuffer().find(" A="), std::string::npos);  // the screen only

  // Abandoned: the leg keeps its values.
  Answers("\n");
  ReportTwoPointInverse(app);
  EXPECT_EQ(app.input.RawAnswer, "%");
  EXPECT_DOUBLE_EQ(app.points.LegDirection, 270);
}

// Heights 10 and 12 over 100 m, VV 90: 2 per cent, slope 100.020, 1-08-44.
TEST_F(InverseTest, HeightsInThreeDimensions) {
  app.settings.ZE = 3;
  app.settings.VV = 90;
  app.traverse.BackDirection = 180;
  Answers("BE\n");
  ReportTwoPointInverse(app);
  const traverse::State& t = app.traverse;
  EXPECT_NEAR(t.HeightDifference, 2, 1e-12);
  EXPECT_NEAR(t.InverseSlopeDistance, 100.02, 1e-12);
  EXPECT_NEAR(t.InverseGradient, 2, 1e-12);
  EXPECT_TRUE(Printed(" V=    1-08-44  s=   100.020   z=     2.000"));

  AdvanceStationAndReport(app);
  EXPECT_EQ(app.points.FromPointY, 100);
  EXPECT_EQ(app.points.FromPointZ, 12);
  EXPECT_DOUBLE_EQ(t.BackDirection, 90);
  EXPECT_EQ(BufferLines(),
            (std::vector<std::string>{"               A=   90-00-00  H=   90-00-00  L=    100.000",
                                      "               z=      2.000  s=    100.020  V=    1-08-44",
                                      "               %=      2.000", ""}));
}

TEST_F(InverseTest, ALegReportIsItsLineAndAnEmptyLine) {
  app.traverse.BackDirection = 180;
  Answers("BN\n");
  ReportTwoPointInverse(app);
  PrintDirectionDistanceReport(app);
  EXPECT_EQ(BufferLines(), (std::vector<std::string>{
                               "               A=    0-00-00  H=    0-00-00  L=    100.000", ""}));
}

TEST_F(InverseTest, DirectionAngleWhenNoBacksightPointWasGiven) {
  const struct {
    const char* answer;
    double direction;
    bool unoriented;
  } cases[] = {{"123.4530", 123.758333333, false}, {"", 0, true}};
  for (const auto& c : cases) {
    app.traverse.UnorientedStation = false;
    app.traverse.ObservationRunning = 1;
    app.input.RawAnswer = "%";
    Answers(std::string(c.answer) + "\n");
    InputBacksightAngle(app);
    EXPECT_NEAR(app.points.LegDirection, c.direction, 1e-9) << c.answer;
    EXPECT_EQ(app.traverse.UnorientedStation, c.unoriented) << c.answer;
    EXPECT_EQ(app.traverse.ObservationRunning, 0);
  }
  EXPECT_EQ(CountContaining(U8(u8"ﾎｳｺｳｶｸ=")), 2);

  // A back-sight point given: no question, its direction stays.
  app.input.RawAnswer.clear();
  app.points.LegDirection = 45;
  app.job.SubmenuChoice = 5;
  InputBacksightAngle(app);
  EXPECT_EQ(app.points.LegDirection, 45);
  EXPECT_EQ(CountContaining(U8(u8"ﾎｳｺｳｶｸ=")), 2);
}

// The two reductions the reports keep apart, on the same angles: the included
// angle comes to 0 up to but not including 360 (a leg that turns straight back
// gives 0, never 360); the station header takes 360 off only while the
// orientation is above 360, so 360 itself and a negative orientation print as
// they are.
TEST_F(InverseTest, TheIncludedAngleIsWithinATurnAndTheStationHeaderOnlyComesDownTo360) {
  const double hair = std::nextafter(360.0, 0.0);
  const struct {
    double angle;
    double includedDegrees;
    const char* header;
  } cases[] = {
      {0, 0, "               A=    0-00-00"},
      {hair, hair, "               A=  360-00-00"},  // the seconds cut after the guard
      {360, 0, "               A=  360-00-00"},
      {725.5, 5.5, "               A=    5-30-00"},
      {-90, 270, "               A= - 90-00-00"},
      {-1e-20, 0, "               A=  - 0-00-00"},  // left negative, as it came
  };
  app.settings.ZD = 2;
  app.fieldbook.ObservationInstrumentHeight = 0;
  std::vector<std::string> headers;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    app.traverse.IncludedAngle = c.angle;
    NormalizeAngleToDms(app);
    EXPECT_EQ(app.traverse.IncludedAngle, DegreesToDms(c.includedDegrees));
    EXPECT_FALSE(std::signbit(app.traverse.IncludedAngle));

    app.points.LegDirection = c.angle;
    PrintStationHeader(app);
    headers.push_back(c.header);
  }
  EXPECT_EQ(BufferLines(), headers);
}

}  // namespace
