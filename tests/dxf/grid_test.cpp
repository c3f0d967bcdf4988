// The drawing's grid: the worked example of a 250 x 125 mm paper at 1:400,
// the label angles under rotation, labels without digit tails, intervals that
// give no grid, and the cut to the paper against a Liang-Barsky clip coded here,
// lines through the paper's corners included.
#include "dxf/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <random>
#include <vector>

#include "dxf/drawing_fixture.h"
#include "cad/grid_labels.h"
#include "core/numeric.h"
#include "dxf/paper_clip.h"

namespace {

using drawing_entities::Entity;

class GridTest : public DrawingFixture {
 protected:
  GridTest() {
    app.lines.PaperWidth = 0.25;
    app.lines.PaperHeight = 0.125;
    app.lines.ScaleDenominator = 400;
    app.lines.GridInterval = 10;
  }
  std::vector<Entity> Grid(const std::string& kind) {
    PlotGridToDxf(app);
    return drawing_entities::Of(Entities(), kind, "方眼");
  }
};

TEST_F(GridTest, TheWorkedExample) {
  const std::vector<Entity> lines = Grid("LINE");
  ASSERT_EQ(lines.size(), 4u + 9u);
  // X 1010 to 1040 across the paper, 25 mm apart; Y 2010 to 2090 up it.
  for (int k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(lines[k].Number(10), 0);
    EXPECT_DOUBLE_EQ(lines[k].Number(20), 25 * (k + 1));
    EXPECT_DOUBLE_EQ(lines[k].Number(11), 250);
    EXPECT_EQ(lines[k].Value(30), " 0 ");
  }
  for (int k = 0; k < 9; ++k) {
    EXPECT_DOUBLE_EQ(lines[4 + k].Number(10), 25 * (k + 1));
    EXPECT_DOUBLE_EQ(lines[4 + k].Number(20), 125);
    EXPECT_DOUBLE_EQ(lines[4 + k].Number(21), 0);
  }
  const std::vector<Entity> texts = drawing_entities::Of(Entities(), "TEXT", "方眼");
  ASSERT_EQ(texts.size(), 26u);
  struct Label {
    double x, y, angle;
    const char* text;
  };
  const Label expected[] = {{0, 25, -360, "　Ｘ＝　１０１０"},
                            {240.2, 25, -360, "　Ｘ＝　１０１０"},
                            {25, 115.2, -270, "　Ｙ＝　２０１０"},
                            {25, 0, -270, "　Ｙ＝　２０１０"}};
  const Entity* at[] = {&texts[0], &texts[1], &texts[8], &texts[9]};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(at[k]->Number(10), expected[k].x) << k;
    EXPECT_DOUBLE_EQ(at[k]->Number(20), expected[k].y) << k;
    EXPECT_DOUBLE_EQ(at[k]->Number(50), expected[k].angle) << k;
    EXPECT_EQ(at[k]->Value(1), expected[k].text) << k;
    EXPECT_EQ(at[k]->Value(41), ".7");
    EXPECT_FALSE(at[k]->Has(30));
  }
}

TEST_F(GridTest, LabelAnglesUnderRotation) {
  struct Case {
    double rotation, xAngle, yAngle;
  };
  for (const Case& c : {Case{30, -330, -60}, Case{200, -340, -70}}) {
    app.lines.DrawingRotation = c.rotation;
    const size_t before = drawing_entities::Of(Entities(), "TEXT", "方眼").size();
    const std::vector<Entity> texts = Grid("TEXT");
    ASSERT_GT(texts.size(), before);
    for (const Entity& t : std::vector<Entity>(texts.begin() + static_cast<long>(before), texts.end())) {
      const bool isX = t.Value(1).find("Ｘ") != std::string::npos;
      EXPECT_DOUBLE_EQ(t.Number(50), isX ? c.xAngle : c.yAngle) << c.rotation << " " << t.Value(1);
    }
    EXPECT_DOUBLE_EQ(cad::NormalizeTextAngle(360 - c.rotation), -c.xAngle);
  }
}

// The labels of an 8-point job's sheet (A4 upright at 1:500, origin X 930,
// Y 1965, grid 10 m) turned by each rotation of a table: every label lies
// along its line and on the sheet, from the line end it stands at towards the
// other end (the far end too where the line is long enough to hold it; on a
// shorter line it starts at the end it reads from), reads
// upright (straight up when it is vertical), and a turn of one second more
// turns every label by one second, never over.
TEST_F(GridTest, LabelsOfATurnedSheetStandOnItAndTurnWithIt) {
  app.lines.PaperWidth = 0.198;
  app.lines.PaperHeight = 0.279;
  app.lines.ScaleDenominator = 500;
  app.view.PlotOriginX = 930;
  app.view.PlotOriginY = 1965;
  constexpr double w = 198, h = 279, tolerance = 1e-5;
  constexpr double second = 1.0 / 3600;
  struct Turn {
    int d, m, s;
  };
  std::vector<Turn> turns = {{0, 0, 0},   {0, 0, 1},    {90, 0, 0},  {180, 0, 0},
                             {270, 0, 0}, {355, 0, 0},  {359, 59, 59}, {89, 59, 59}};
  std::mt19937 random(85);
  std::uniform_int_distribution<int> degrees(0, 359), sixty(0, 59);
  for (int n = 0; n < 8; ++n) turns.push_back({degrees(random), sixty(random), sixty(random)});
  // The grid's records at a rotation of d degrees, m minutes and s seconds.
  auto plot = [&](int d, int m, int s) {
    const size_t before = Entities().size();
    app.lines.DrawingRotation = d + m / 100.0 + s / 10000.0;
    PlotGridToDxf(app);
    const std::vector<Entity> all = Entities();
    return std::vector<Entity>(all.begin() + static_cast<long>(before), all.end());
  };
  for (const Turn& turn : turns) {
    SCOPED_TRACE(testing::Message() << turn.d << "-" << turn.m << "-" << turn.s);
    const std::vector<Entity> grid = plot(turn.d, turn.m, turn.s);
    ASSERT_FALSE(grid.empty());
    ASSERT_EQ(grid.size() % 3, 0u);
    std::map<std::string, double> angles;
    for (size_t k = 0; k < grid.size(); k += 3) {
      const Entity& line = grid[k];
      ASSERT_EQ(line.kind, "LINE");
      const double x1 = line.Number(10), y1 = line.Number(20), x2 = line.Number(11), y2 = line.Number(21);
      const double chord = std::hypot(x2 - x1, y2 - y1);
      for (int end = 0; end < 2; ++end) {
        const Entity& label = grid[k + 1 + static_cast<size_t>(end)];
        ASSERT_EQ(label.kind, "TEXT");
        const std::string text = label.Value(1);
        SCOPED_TRACE(text);
        // 1.4 mm per full-width character after the leading blank.
        const double length = double(0.7f) * static_cast<double>(text.size() - 2);
        const double angle = label.Number(50);
        const double dx = std::cos(angle * M_PI / 180), dy = std::sin(angle * M_PI / 180);
        const double ax = label.Number(10), ay = label.Number(20);
        const double bx = ax + length * dx, by = ay + length * dy;
        // Along its line, at the end it belongs to.
        EXPECT_NEAR(((x2 - x1) * dy - (y2 - y1) * dx) / chord, 0, 1e-6);
        EXPECT_NEAR(((ax - x1) * (y2 - y1) - (ay - y1) * (x2 - x1)) / chord, 0, tolerance);
        const double px = end == 0 ? x1 : x2, py = end == 0 ? y1 : y2;
        const bool startsThere = std::hypot(ax - px, ay - py) < tolerance;
        const bool endsThere = std::hypot(bx - px, by - py) < tolerance;
        // A line too short to hold the label has it start at the end it reads from.
        const double ox = end == 0 ? x2 : x1, oy = end == 0 ? y2 : y1;
        const bool fromOtherEnd = chord < length && std::hypot(ax - ox, ay - oy) < tolerance;
        EXPECT_TRUE(startsThere || endsThere || fromOtherEnd);
        // On the sheet, and reading into it from its end.
        EXPECT_TRUE(ax > -tolerance && ax < w + tolerance && ay > -tolerance && ay < h + tolerance)
            << ax << ", " << ay;
        const double qx = end == 0 ? x2 : x1, qy = end == 0 ? y2 : y1;
        EXPECT_GT((startsThere ? 1 : -1) * (dx * (qx - px) + dy * (qy - py)), 0);
        if (chord >= length) {
          EXPECT_TRUE(bx > -tolerance && bx < w + tolerance && by > -tolerance && by < h + tolerance)
              << bx << ", " << by;
        }
        // Upright: never reading leftwards by more than a minute, and up when vertical.
        EXPECT_GT(dx, -std::sin(M_PI / 180 / 60) - 1e-12);
        if (std::fabs(dx) < 1e-12) {
          EXPECT_GT(dy, 0);
        }
        angles[text] = angle;
      }
    }
    // One second more turns each label by one second.
    const int s = (turn.s + 1) % 60, m = (turn.m + (turn.s + 1) / 60) % 60;
    const int d = turn.d + (turn.m * 60 + turn.s + 1) / 3600;
    int compared = 0;
    for (const Entity& label : plot(d, m, s)) {
      if (label.kind != "TEXT" || !angles.count(label.Value(1))) continue;
      const double turned = std::remainder(label.Number(50) - angles[label.Value(1)], 360);
      EXPECT_NEAR(turned, second, 1e-6) << label.Value(1);
      ++compared;
    }
    EXPECT_GT(compared, 4);
  }
}

// The worked example's origin lies on the grid (X 1000, Y 2000 at 10 m), so
// two grid lines pass through the sheet's corner at the origin: turned, one
// of them runs into the sheet and the other only touches its corner, which no
// line of no length and no label stand for, whichever way the sheet is turned.
// The cut of both lines at random turns, and the drawing at turns where
// rounding finds the touching line crossing an edge a hair from the corner.
TEST_F(GridTest, AGridLineThatOnlyTouchesTheSheetsCornerIsNotWritten) {
  constexpr double w = 250, h = 125, tolerance = 1e-6;
  auto chordOf = [](const dxf::PaperLine& l) { return std::hypot(l.endX - l.startX, l.endY - l.startY); };
  std::mt19937 random(117);
  std::uniform_int_distribution<int> degrees(0, 359), sixty(0, 59);
  for (int n = 0; n < 150; ++n) {
    const double turn = DmsToDegrees(degrees(random) + sixty(random) / 100.0 + sixty(random) / 10000.0);
    for (const dxf::PaperLine& line : {dxf::PaperLine{-5 * w, 0, 5 * w, 0}, dxf::PaperLine{0, 5 * h, 0, -5 * h}}) {
      const dxf::PaperClip clip = dxf::ClipToPaper(line, turn, w, h);
      if (clip.result != 0) {
        EXPECT_GT(chordOf(clip.line), tolerance) << turn;
      }
    }
  }
  auto onSheet = [&](double x, double y) {
    return x > -tolerance && x < w + tolerance && y > -tolerance && y < h + tolerance;
  };
  size_t before = 0;
  for (const double turn : {254.0558, 50.3740, 2.0629, 201.0130}) {
    SCOPED_TRACE(turn);
    app.lines.DrawingRotation = turn;
    PlotGridToDxf(app);
    const std::vector<Entity> all = Entities();
    const std::vector<Entity> grid(all.begin() + static_cast<long>(before), all.end());
    before = all.size();
    ASSERT_EQ(grid.size() % 3, 0u);
    for (size_t k = 0; k < grid.size(); k += 3) {
      const Entity& line = grid[k];
      ASSERT_EQ(line.kind, "LINE");
      const double chord = chordOf({line.Number(10), line.Number(20), line.Number(11), line.Number(21)});
      EXPECT_GT(chord, tolerance) << line.Number(10) << ", " << line.Number(20);
      for (size_t end = 1; end <= 2; ++end) {
        const Entity& label = grid[k + end];
        const double length = double(0.7f) * static_cast<double>(label.Value(1).size() - 2);
        const double a = label.Number(50) * M_PI / 180, x = label.Number(10), y = label.Number(20);
        if (chord < length) continue;  // across a corner: the label may run past its line
        EXPECT_TRUE(onSheet(x, y) && onSheet(x + length * std::cos(a), y + length * std::sin(a)))
            << label.Value(1) << " at " << x << ", " << y;
      }
    }
  }
}

// Where the minute before reading straight down ends, a turn of the sheet
// from a minute less a second past a quarter turn to a minute and a second
// past it turns one kind of label over (a half turn less the two seconds the
// other way) and the other kind by the two seconds: the Y labels past 0 and
// 180, the X labels past 90 and 270. The turn of a minute itself reads down
// past 180 and up past the others, as its rounding puts it.
TEST(GridLabelAngle, LabelsTurnOverWhereTheirMinuteEnds) {
  const double seconds = 2.0 / 3600;
  for (const double quarter : {0, 90, 180, 270}) {
    SCOPED_TRACE(quarter);
    const double before = DmsToDegrees(quarter + 0.0059), after = DmsToDegrees(quarter + 0.0101);
    // X labels at 360 - t, Y labels at 270 - t; each reads at minus its angle.
    for (const double base : {360.0, 270.0}) {
      const double turned = std::remainder(cad::GridLabelAngle(base - before) - cad::GridLabelAngle(base - after), 360);
      const bool turnsOver = (base == 270) == (quarter == 0 || quarter == 180);
      EXPECT_NEAR(std::fabs(turned), turnsOver ? 180 - seconds : seconds, 1e-9) << base;
    }
    const double minute = DmsToDegrees(quarter + 0.01);
    const double y = -cad::GridLabelAngle(270 - minute), x = -cad::GridLabelAngle(360 - minute);
    // The label that turns over reads up (sine above 0) at the minute, but past 180.
    EXPECT_EQ(std::sin((quarter == 0 || quarter == 180 ? y : x) * M_PI / 180) > 0, quarter != 180);
  }
}

TEST_F(GridTest, LabelsCarryTheIntervalsDecimalsOnly) {
  // The interval of scales below 1:5, 0.1 held in single precision, on a
  // paper of 0.25 x 0.125 m at 1:1.
  app.lines.ScaleDenominator = 1;
  app.lines.GridInterval = double(0.1f);
  std::vector<std::string> labels;
  for (const Entity& t : Grid("TEXT")) labels.push_back(t.Value(1));
  EXPECT_EQ(labels, (std::vector<std::string>{"　Ｘ＝　１０００．１", "　Ｘ＝　１０００．１", "　Ｙ＝　２０００．１",
                                              "　Ｙ＝　２０００．１", "　Ｙ＝　２０００．２", "　Ｙ＝　２０００．２"}));
  EXPECT_EQ(cad::GridValuesOf(-0.35, 0.05, double(0.1f)), (std::vector<double>{-0.3, -0.2, -0.1, 0}));
}

TEST_F(GridTest, IntervalsThatGiveNoGridOrABoundedOne) {
  for (double g : {0.0, -10.0}) {
    app.lines.GridInterval = g;
    EXPECT_TRUE(Grid("LINE").empty()) << g;
    EXPECT_TRUE(cad::GridValuesOf(0, 100, g).empty());
  }
  EXPECT_EQ(cad::GridValuesOf(0, 1e6, 1e-6).size(), static_cast<size_t>(cad::kMostGridLines));
  // An interval beyond the range still tries its first value.
  EXPECT_EQ(cad::GridValuesOf(0, 10, 1000), std::vector<double>{1000});
}

// Liang-Barsky: the part of the segment p -> q inside 0..w x 0..h; false when
// none is.
bool LiangBarsky(double px, double py, double qx, double qy, double w, double h, dxf::PaperLine& out) {
  double t0 = 0, t1 = 1;
  const double dx = qx - px, dy = qy - py;
  const double p[] = {-dx, dx, -dy, dy}, q[] = {px, w - px, py, h - py};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double r = q[k] / p[k];
    if (p[k] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
  }
  if (t0 > t1) return false;
  out = {px + t0 * dx, py + t0 * dy, px + t1 * dx, py + t1 * dy};
  return true;
}

TEST(ClipLineToPaperAgainstLiangBarsky, LinesAnywhereAndThroughCorners) {
  constexpr double w = 250, h = 125;
  std::mt19937 random(40);
  std::uniform_real_distribution<double> angle(0, 360), along(-300, 550);
  const double corners[4][2] = {{0, 0}, {0, h}, {w, 0}, {w, h}};
  int drawn = 0;
  for (int n = 0; n < 4000; ++n) {
    const double t = n % 3 == 0 ? 0 : angle(random);
    // A line in turned paper coordinates: through a corner every other time.
    double cx = along(random), cy = along(random) / 2;
    if (n % 2 == 0) {
      cx = corners[n / 2 % 4][0];
      cy = corners[n / 2 % 4][1];
    }
    const double phi = (n % 8 == 0 ? 45.0 * (n / 8 % 8) : angle(random)) * M_PI / 180;
    const double px = cx - 2000 * std::cos(phi), py = cy - 2000 * std::sin(phi);
    const double qx = cx + 2000 * std::cos(phi), qy = cy + 2000 * std::sin(phi);
    // Its ends before the rotation.
    const double r = -t * M_PI / 180;
    const dxf::PaperLine input{px * std::cos(r) - py * std::sin(r), px * std::sin(r) + py * std::cos(r),
                               qx * std::cos(r) - qy * std::sin(r), qx * std::sin(r) + qy * std::cos(r)};
    const dxf::PaperClip clip = dxf::ClipToPaper(input, t, w, h);
    dxf::PaperLine expected;
    const bool inside = LiangBarsky(px, py, qx, qy, w, h, expected);
    const double length = inside ? std::hypot(expected.endX - expected.startX, expected.endY - expected.startY) : 0;
    const bool alongEdge = inside && ((std::fabs(expected.startX - expected.endX) < 1e-9 &&
                                       (std::fabs(expected.startX) < 1e-9 || std::fabs(expected.startX - w) < 1e-9)) ||
                                      (std::fabs(expected.startY - expected.endY) < 1e-9 &&
                                       (std::fabs(expected.startY) < 1e-9 || std::fabs(expected.startY - h) < 1e-9)));
    // Along an edge the rounding decides which side a line lies on (the
    // worked example has the exact lines on the edges, which are not drawn).
    if (alongEdge) continue;
    if (length < 1e-6) {
      // Nothing of it lies on the sheet (it touches a corner at most): nothing is drawn.
      EXPECT_EQ(clip.result, 0) << n;
      continue;
    }
    ++drawn;
    ASSERT_NE(clip.result, 0) << n;
    const dxf::PaperLine& got = clip.line;
    const bool same = std::hypot(got.startX - expected.startX, got.startY - expected.startY) < 1e-6 &&
                      std::hypot(got.endX - expected.endX, got.endY - expected.endY) < 1e-6;
    const bool swapped = std::hypot(got.startX - expected.endX, got.startY - expected.endY) < 1e-6 &&
                         std::hypot(got.endX - expected.startX, got.endY - expected.startY) < 1e-6;
    EXPECT_TRUE(same || swapped) << n << ": (" << got.startX << ", " << got.startY << ") - (" << got.endX << ", "
                                 << got.endY << ") for (" << expected.startX << ", " << expected.startY << ") - ("
                                 << expected.endX << ", " << expected.endY << ")";
  }
  EXPECT_GT(drawn, 1000);
}

}  // namespace
