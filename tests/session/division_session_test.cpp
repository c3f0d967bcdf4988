// Command 6, choice 5, in whole sessions: a parcel entered point by point is
// divided parallel to a base line at a distance and by area, and through a
// point by area (an outside point, and a vertex); the cut points registered
// equal those of the clip oracle of the tests to 1 mm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "session/fixture_points.h"
#include "support/clip_oracle.h"
#include "support/u8.h"

namespace {

using clip_oracle::P;

std::string Session(const std::string& script, const std::vector<fixture_points::FixturePoint>& points) {
  const TempFolder data, windows, io;
  const int status = fixture_points::Run(script, points, data, windows, io);
  const std::string transcript = ReadHostFile(io / "out");
  EXPECT_EQ(status, 0) << ReadHostFile(io / "err") << transcript;
  return transcript;
}

// The points registered: the coordinate line shown right before each
// registration's name question.
std::vector<P> Registered(const std::string& transcript) {
  std::vector<std::string> lines;
  std::istringstream in(transcript);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::regex xy(R"(^ X=\s*(-?[0-9.]+)\s+Y=\s*(-?[0-9.]+)\s*$)");
  std::vector<P> points;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    std::smatch m;
    if (std::regex_match(lines[i], m, xy) && lines[i + 1].find(U8(u8"ﾃﾝﾒｲ=")) != std::string::npos) {
      points.push_back({std::stod(m[1]), std::stod(m[2])});
    }
  }
  return points;
}

std::vector<P> Corners(const std::vector<fixture_points::FixturePoint>& job, int count) {
  std::vector<P> corners;
  for (int i = 0; i < count; ++i) corners.push_back({job[i].x, job[i].y});
  return corners;
}

double Direction(P from, P to) { return std::atan2(to.y - from.y, to.x - from.x) * 180 / 3.14159265358979323846; }

// The point through which the fan from vertex `b`, in vertex order, cuts off `target`.
P FanCut(const std::vector<P>& poly, size_t b, double target) {
  const size_t n = poly.size();
  double area = 0;
  for (size_t k = 1; k + 1 < n; ++k) {
    const P p = poly[(b + k) % n];
    const P q = poly[(b + k + 1) % n];
    const double triangle = clip_oracle::Shoelace({poly[b], p, q});
    if (area + triangle > target) {
      const double t = (target - area) / triangle;
      return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
    }
    area += triangle;
  }
  return {};
}

void ExpectPoints(const std::vector<P>& actual, const std::vector<P>& expected, const std::string& transcript) {
  ASSERT_EQ(actual.size(), expected.size()) << transcript;
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3);
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3);
  }
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The parcel entered point by point, then the division menu's commands.
std::string DivisionScript(const std::string& corners, const std::string& commands) {
  return "6\n5\n\n" + corners + "\n" + commands + "\n\n";
}

TEST(DivisionSession, TheRectangleIsCutWhereTheClipCutsIt) {
  // A 20 x 10 rectangle (X north, Y east), clockwise, and a point south of it.
  const std::vector<fixture_points::FixturePoint> job = {
      {0, 0, "R1", ""}, {20, 0, "R2", ""}, {20, 10, "R3", ""}, {0, 10, "R4", ""}, {-10, 5, "S", ""}};
  const std::string t = Session(DivisionScript("R1\nR2\nR3\nR4\n",
                                               "1\nR1\nR2\n\n\n"             // base line R1 to R2
                                               "6\n5\n\n\n\n\n\n"            // at 5 m: two points
                                               "6\n10\n\n"                   // at the largest offset: none
                                               "5\n100\n\n\n\n\n\n"          // half the area
                                               "5\n-150\n\n\n\n\n\n"         // 200 less 150
                                               "5\n0\n\n"                    // no area: none
                                               "1\nS\nR1\n\n\n"              // base line S to R1
                                               "7\n60\n\n\n\n\n\n"           // through S
                                               "3\nR1\n"                     // base point moved to R1
                                               "7\n50\n\n\n\n"),             // through the vertex R1
                                job);
  const std::vector<P> rect = Corners(job, 4);
  const P r1{0, 0}, s{-10, 5};
  const clip_oracle::Clip five = clip_oracle::ClipBelow(rect, r1, 0, 5);
  const clip_oracle::Clip hundred = clip_oracle::ClipBelow(rect, r1, 0, clip_oracle::OffsetFor(rect, r1, 0, 100));
  const clip_oracle::Clip fifty = clip_oracle::ClipBelow(rect, r1, 0, clip_oracle::OffsetFor(rect, r1, 0, 50));
  const double through = clip_oracle::DirectionFor(rect, s, Direction(s, {0, 0}), Direction(s, {0, 10}), 60);
  const clip_oracle::Clip sixty = clip_oracle::ClipBelow(rect, s, through, 0);
  ExpectPoints(Registered(t),
               {five.rising, five.falling, hundred.rising, hundred.falling, fifty.rising, fifty.falling,
                sixty.rising, sixty.falling, FanCut(rect, 0, 50)},
               t);
  // The rectangle's middles, the east side first from R1 clockwise.
  EXPECT_NEAR(five.rising.x, 20, 1e-9);
  EXPECT_NEAR(five.rising.y, 5, 1e-9);
  EXPECT_EQ(Count(t, U8(u8" 計算出来ません")), 2) << t;
  EXPECT_NE(t.find(U8(u8" 200 － 150 ＝ 50 ㎡")), std::string::npos) << t;
  EXPECT_NE(t.find(U8(u8"R3 ｶﾗ L=")), std::string::npos) << t;
}

TEST(DivisionSession, TheIrregularQuadrilateralIsCutWhereTheClipCutsIt) {
  const std::vector<fixture_points::FixturePoint> job = {
      {0, 0, "Q1", ""}, {30, 5, "Q2", ""}, {25, 40, "Q3", ""}, {-5, 30, "Q4", ""}, {-20, 10, "W1", ""}};
  const std::string t = Session(DivisionScript("Q1\nQ2\nQ3\nQ4\n",
                                               "1\nQ1\nQ2\n\n\n"
                                               "6\n8\n\n\n\n\n\n"
                                               "5\n300\n\n\n\n\n\n"
                                               "1\nW1\nQ1\n\n\n"
                                               "7\n400\n\n\n\n\n\n"
                                               "3\nQ2\n"
                                               "7\n100\n\n\n\n"),
                                job);
  const std::vector<P> quad = Corners(job, 4);
  const P q1{0, 0}, o{-20, 10};
  const double base = Direction(q1, {30, 5});
  const clip_oracle::Clip eight = clip_oracle::ClipBelow(quad, q1, base, 8);
  const clip_oracle::Clip area = clip_oracle::ClipBelow(quad, q1, base, clip_oracle::OffsetFor(quad, q1, base, 300));
  double lo = 1e9, hi = -1e9;
  for (const P& p : quad) {
    lo = std::min(lo, Direction(o, p));
    hi = std::max(hi, Direction(o, p));
  }
  const clip_oracle::Clip through = clip_oracle::ClipBelow(quad, o, clip_oracle::DirectionFor(quad, o, lo, hi, 400), 0);
  ExpectPoints(Registered(t),
               {eight.rising, eight.falling, area.rising, area.falling, through.rising, through.falling,
                FanCut(quad, 1, 100)},
               t);
}

TEST(DivisionSession, AnAnticlockwiseParcelIsShownReversedWithAPositiveArea) {
  const std::vector<fixture_points::FixturePoint> job = {
      {0, 0, "R1", ""}, {20, 0, "R2", ""}, {20, 10, "R3", ""}, {0, 10, "R4", ""}};
  const std::string t = Session(DivisionScript("R1\nR4\nR3\nR2\n", ""), job);
  EXPECT_NE(t.find(" R2       R3       R4       R1"), std::string::npos) << t;
  EXPECT_NE(t.find(U8(u8"分割対象  地番＝     面積＝ 200 ㎡")), std::string::npos) << t;
}

// A U-shaped parcel opening north (X north, Y east), 700 m2, and a point west
// of it level with the notch.
const std::vector<fixture_points::FixturePoint> kUJob = {
    {0, 0, "U1", ""},   {30, 0, "U2", ""},  {30, 10, "U3", ""}, {10, 10, "U4", ""}, {10, 20, "U5", ""},
    {30, 20, "U6", ""}, {30, 30, "U7", ""}, {0, 30, "U8", ""},  {15, -20, "W1", ""}};

TEST(DivisionSession, AConcaveParcelIsCutOnlyWhereTheLineCrossesItsBoundaryTwice) {
  const std::string t = Session(DivisionScript("U1\nU2\nU3\nU4\nU5\nU6\nU7\nU8\n",
                                               "1\nU1\nU8\n\n\n"        // base line east along the south side
                                               "6\n-25\n\n"               // through both arms: refused
                                               "5\n250\n\n"               // 250 m2 lies across both arms: refused
                                               "5\n500\n\n\n\n\n\n"     // below the notch: two points
                                               "1\nW1\nU1\n\n\n"        // base point west of the parcel
                                               "7\n350\n\n"               // across the notch: refused
                                               "7\n600\n\n\n\n\n\n"     // south of it: two points
                                               "3\nU1\n"                  // base point on the vertex U1
                                               "7\n320\n\n"               // a line through the notch: refused
                                               "7\n280\n\n\n\n"),        // one point on U5-U4
                                kUJob);
  const std::vector<P> u = Corners(kUJob, 8);
  const P u1{0, 0}, w1{15, -20};
  const clip_oracle::Clip area = clip_oracle::ClipBelow(u, u1, 90, clip_oracle::OffsetFor(u, u1, 90, 500));
  double lo = 1e9, hi = -1e9;
  for (const P& p : u) {
    lo = std::min(lo, Direction(w1, p));
    hi = std::max(hi, Direction(w1, p));
  }
  const clip_oracle::Clip through = clip_oracle::ClipBelow(u, w1, clip_oracle::DirectionFor(u, w1, lo, hi, 600), 0);
  // The fan from U1 holds 250 m2 up to U4, and U4-U5 adds 5 m2 a metre.
  ExpectPoints(Registered(t), {area.rising, area.falling, through.rising, through.falling, {10, 16}}, t);
  EXPECT_EQ(Count(t, U8(u8" 分割線が境界と4回交わるため分割できません")), 3) << t;
  EXPECT_EQ(Count(t, U8(u8" 分割線が画地の外を通るか境界と交わるため分割できません")), 1) << t;
  EXPECT_EQ(Count(t, U8(u8" 計算出来ません")), 0) << t;
}

TEST(DivisionSession, APointOutsideAUShapedParcelFindsNoCutOfFourCrossings) {
  // 100 x 100 with a notch 70 deep and 40 wide from the north: 7200 m2; from
  // the west the line for 3000 m2 runs through the notch.
  const std::vector<fixture_points::FixturePoint> job = {
      {1000, 1000, "V1", ""}, {1100, 1000, "V2", ""}, {1100, 1030, "V3", ""}, {1030, 1030, "V4", ""},
      {1030, 1070, "V5", ""}, {1100, 1070, "V6", ""}, {1100, 1100, "V7", ""}, {1000, 1100, "V8", ""},
      {1050, 900, "W1", ""}};
  const std::string t = Session(DivisionScript("V1\nV2\nV3\nV4\nV5\nV6\nV7\nV8\n",
                                               "1\nW1\nV1\n\n\n"
                                               "7\n3000\n\n"),
                                job);
  EXPECT_EQ(Registered(t).size(), 0u) << t;
  EXPECT_EQ(Count(t, U8(u8" 分割線が境界と4回交わるため分割できません")), 1) << t;
}

TEST(DivisionSession, AParcelWhoseOutlineCrossesItselfIsNotDivided) {
  const std::vector<fixture_points::FixturePoint> job = {
      {0, 0, "T1", ""}, {100, 100, "T2", ""}, {100, 0, "T3", ""}, {0, 100, "T4", ""}};
  const std::string t = Session(DivisionScript("T1\nT2\nT3\nT4\n", "1\nT1\nT3\n\n\n6\n5\n"), job);
  EXPECT_GE(Count(t, U8(u8"※ 外周が交差しています")), 1) << t;
  EXPECT_EQ(Count(t, U8(u8" 外周が交差している画地は分割できません")), 2) << t;
  EXPECT_EQ(Registered(t).size(), 0u) << t;
}

}  // namespace
