// Kinds 1 and 2: the point from one side and one angle, and the resection,
// with their report lines; refused triangles and points not given.
#include "cogo/triangles.h"

#include <gtest/gtest.h>

#include "cogo/coordinate_menu.h"
#include "cogo/kind_fixture.h"
#include "support/u8.h"

namespace {

using TriangleTest = KindTest;

// A (0, 0), B (100, 0), b = 50: H = 97-07-30.059 gives (30, 40) and its mirror
// angle (30, -40), each after its report line; a side longer than any triangle
// allows is refused and the kind starts again.
TEST_F(TriangleTest, OneSideOneAngle) {
  Place({{"A", 0, 0, 3}, {"B", 100, 0, 0}});
  EXPECT_EQ(Run(OneSideOneAngle, "A\nB\n50\n97.0730059\n\n\nA\nB\n50\n262.5229941\n\n\n"
                                 "A\nB\n150\n90\nQ\n"),
            ShowResultMenu);
  ExpectRegistered(0, 30, 40, 0, 1e-3);
  ExpectRegistered(1, 30, -40, 0, 1e-3);
  EXPECT_EQ(RegisteredCount(), 2);
  EXPECT_TRUE(Printed(U8(u8" A-C が長すぎて三角形になりません")));
  EXPECT_EQ(TimesPlayed("chord.wav"), 1);
  const std::vector<std::string> lines = BufferLines();
  EXPECT_TRUE(Holds(lines, "A-C L=     50.000   <ACB H=   97-07-30"));
  EXPECT_TRUE(Holds(lines, "A-C L=     50.000   <ACB H=  262-52-29"));
  EXPECT_FALSE(Holds(lines, "A-C L=    150.000   <ACB H=   90-00-00"));
}

TEST_F(TriangleTest, OneSideOneAngleWithoutBStartsAgain) {
  Place({{"A", 0, 0, 0}, {"B", 100, 0, 0}});
  app.points.HorizontalDistance = 100;  // a leg of before, not to be used
  EXPECT_EQ(Run(OneSideOneAngle, "A\n\n\n"), VariousCoordinateMenu);
  EXPECT_EQ(CountContaining("A-C L="), 0);
  EXPECT_EQ(RegisteredCount(), 0);
}

// A (100, 0), B (60, 80), C (-30, 90): the angles observed at (0, 0) give it
// back within a micrometre; ADB = 0 is refused; a C not given starts again.
TEST_F(TriangleTest, ThreePointsTwoAngles) {
  Place({{"A", 100, 0, 0}, {"B", 60, 80, 0}, {"C", -30, 90, 0}});
  EXPECT_EQ(Run(ThreePointsTwoAngles, "A\nB\nC\n53.0748368\n108.2605816\n\n\n"
                                      "A\nB\nC\n0\n50\n"
                                      "A\nB\n\n"
                                      "Q\n"),
            ShowResultMenu);
  ExpectRegistered(0, 0, 0, 0, 1e-6);
  EXPECT_EQ(RegisteredCount(), 1);
  EXPECT_TRUE(Printed(U8(u8" <ADB が 0 か 180 度か、点が重なっていて求まりません")));
  EXPECT_EQ(CountContaining("<ADB H="), 2);  // the third round asks no angle
  const std::vector<std::string> lines = BufferLines();
  EXPECT_TRUE(Holds(lines, "<ADB H=   53-07-48   <ADC H=  108-26-05"));
}

// Degenerate triangles refused at the command, each with its message and
// nothing registered; the line cases that have an answer get it.
TEST_F(TriangleTest, OneSideOneAngleDegenerateCases) {
  const struct {
    const char* b;      // the point B
    const char* input;  // side and angle
    const char8_t* message;
    double x, y;  // the point registered, when no message
  } cases[] = {
      {"A", "50\n90\n", u8" A と B が同じ位置で基線に長さがありません", 0, 0},
      {"B", "150\n180\n", u8" A-C が長すぎて三角形になりません", 0, 0},
      {"B", "100\n180\n", u8" A-C が長すぎて三角形になりません", 0, 0},
      {"B", "0\n90\n", u8" A-C が 0 以下では三角形になりません", 0, 0},
      {"B", "40\n180\n", nullptr, 40, 0},
      {"B", "50\n-97.0730059\n", nullptr, 30, -40},
  };
  Place({{"A", 0, 0, 0}, {"B", 100, 0, 0}});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.b << " " << c.input);
    ForgetRegistered();
    ForgetTranscript();
    const std::string registration = c.message ? "" : "\n\n";
    EXPECT_EQ(Run(OneSideOneAngle, std::string("A\n") + c.b + "\n" + c.input + registration + "Q\n"),
              ShowResultMenu);
    if (c.message) {
      EXPECT_TRUE(Printed(U8(c.message)));
      EXPECT_EQ(RegisteredCount(), 0);
    } else {
      EXPECT_EQ(RegisteredCount(), 1);
      ExpectRegistered(0, c.x, c.y);
    }
  }
}

// The resection beyond the principal branch of the arctangent, its figure at
// public coordinates, and the danger circle through A (100, 0), B (0, 100),
// C (-100, 0): on it refused, a well-placed station exact, a metre off it
// solved after the warning.
TEST_F(TriangleTest, ThreePointsTwoAnglesBeyondTheBranchAndOnTheDangerCircle) {
  const struct {
    double ox, oy;  // the figure's offset
    std::vector<Named> points;
    const char* angles;
    const char8_t* message;
    double x, y;
    bool warned;
  } cases[] = {
      {0, 0, {{"A", -10, 10, 0}, {"B", -40, -10, 0}, {"C", -30, 0, 0}}, "59.0210476\n45\n", nullptr, 0, 0, false},
      {-35000, -12100,
       {{"A", -35010, -12090, 0}, {"B", -35040, -12110, 0}, {"C", -35030, -12100, 0}},
       "59.0210476\n45\n", nullptr, -35000, -12100, false},
      {0, 0, {{"A", 100, 0, 0}, {"B", 0, 100, 0}, {"C", -100, 0, 0}}, "45\n90\n",
       u8" 新点が A,B,C を通る円(危険円)の上か近くにあり決まりません", 0, 0, false},
      {0, 0, {{"A", 100, 0, 0}, {"B", 0, 100, 0}, {"C", -100, 0, 0}}, "65.3521337\n125.2229107\n", nullptr,
       20, -50, false},
      // (0, -99): 45-17-16.498 and 90-34-32.996.
      {0, 0, {{"A", 100, 0, 0}, {"B", 0, 100, 0}, {"C", -100, 0, 0}}, "45.1716498\n90.3432996\n", nullptr, 0, -99,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angles);
    app.points.SetPointCount(0);
    int i = 0;
    for (const Named& n : c.points) SetPoint(++i, n.x, n.y, n.name, n.z);
    app.points.SetNextPointNumber(4);
    ForgetTranscript();
    const std::string registration = c.message ? "" : "\n\n";
    EXPECT_EQ(Run(ThreePointsTwoAngles, std::string("A\nB\nC\n") + c.angles + registration + "Q\n"),
              ShowResultMenu);
    if (c.message) {
      EXPECT_TRUE(Printed(U8(c.message)));
      EXPECT_EQ(app.points.PointCount(), 3);
      continue;
    }
    ASSERT_EQ(app.points.PointCount(), 4);
    // The angles as typed to a thousandth of a second fix the point well within a millimetre.
    EXPECT_NEAR(app.points.PointX(4), c.x, 1e-3);
    EXPECT_NEAR(app.points.PointY(4), c.y, 1e-3);
    EXPECT_EQ(CountContaining(U8(u8" 図形が弱く、角の誤差 1 秒で新点が")), c.warned ? 1 : 0);
  }
}

}  // namespace
