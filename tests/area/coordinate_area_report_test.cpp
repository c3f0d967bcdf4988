// The coordinate area report: its tables and running area against the shoelace
// and the 10 x 10 square, and the figure collection driven by answers.
#include "area/coordinate_area_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <iostream>
#include <sstream>

#include "area/area_fixture.h"
#include "area/area_menu.h"
#include "runtime/numtext.h"

namespace {

using area::Vertex;

// Twice the shoelace area, positive for a figure clockwise on the plan (X north).
double TwiceShoelace(const std::vector<Vertex>& v) {
  // Sums x(k)·y(k+1) − y(k)·x(k+1) round the figure, the modulo closing it back to the first
  // vertex; kSquare gives 0 + 100 + 100 + 0 = 200.
  double twice = 0;
  for (size_t k = 0; k < v.size(); ++k) {
    const Vertex& a = v[k];
    const Vertex& b = v[(k + 1) % v.size()];
    twice += a.x * b.y - a.y * b.x;
  }
  return twice;
}

// Vertices fall at random in a 600-unit square far from the origin and are rounded to three
// decimals, so a figure may cross itself; the sums checked below hold for any order of vertices.
std::vector<Vertex> RandomFigure(std::mt19937& random, int n) {
  std::uniform_real_distribution<double> coordinate(-300, 300);
  std::vector<Vertex> v;
  for (int k = 0; k < n; ++k) v.push_back({std::round((coordinate(random) - 145000) * 1000) / 1000,
                                           std::round((coordinate(random) + 35000) * 1000) / 1000});
  return v;
}

const std::vector<Vertex> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};  // clockwise

// Right-angle rows: d is the next vertex's Y less the previous one's and p = X × d, so at A2 (10,
// 0) d = 10 − 0 and p = 100. Meridian rows: dx is X less the previous X, and dmd runs as dmd(i−1)
// + dy(i−1) + dy(i) from the first dy, giving −10, −20, −10, 0; p = dx × dmd, so only A2 carries
// −200.
TEST(AreaTables, TheSquareGivesThePartsRows) {
  const auto right = area::RightAngleRowsOf(kSquare);
  const double d[] = {-10, 10, 10, -10}, p[] = {0, 100, 100, 0};
  const auto meridian = area::DoubleMeridianRowsOf(kSquare);
  const double dx[] = {0, 10, 0, -10}, dmd[] = {-10, -20, -10, 0}, q[] = {0, -200, 0, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(right[i].d, d[i]) << i;
    EXPECT_EQ(right[i].p, p[i]) << i;
    EXPECT_EQ(right[i].edge, 10) << i;  // the first row's is the closing edge
    EXPECT_EQ(meridian[i].dx, dx[i]) << i;
    EXPECT_EQ(meridian[i].dmd, dmd[i]) << i;
    EXPECT_EQ(meridian[i].p, q[i]) << i;
  }
}

// For 3 to 17 vertices the right-angle rows sum to twice the shoelace and the meridian rows to its
// negative; the tolerance grows with the area.
TEST(AreaTables, SumsAreTwiceTheShoelaceOfOppositeSigns) {
  std::mt19937 random(102);
  for (int trial = 0; trial < 100; ++trial) {
    const std::vector<Vertex> v = RandomFigure(random, 3 + trial % 15);
    double right = 0, meridian = 0;
    for (const auto& row : area::RightAngleRowsOf(v)) right += row.p;
    for (const auto& row : area::DoubleMeridianRowsOf(v)) meridian += row.p;
    const double expected = TwiceShoelace(v);
    EXPECT_NEAR(right, expected, 1e-6 * (1 + std::fabs(expected))) << trial;
    EXPECT_NEAR(meridian, -expected, 1e-6 * (1 + std::fabs(expected))) << trial;
    const auto rows = area::RightAngleRowsOf(v);
    // A row's edge is the one arriving at its vertex, here from vertex 0 to vertex 1.
    EXPECT_DOUBLE_EQ(rows[1].edge, std::hypot(v[1].x - v[0].x, v[1].y - v[0].y));
  }
}

// FigureAreaAfter takes one vertex at a time from the third on, with the running `sum` carried
// between calls; after the last, `s` is half the absolute shoelace whichever way the figure turns.
TEST(AreaTables, TheRunningSOfTheReportIsTheShoelace) {
  std::mt19937 random(8);
  for (int trial = 0; trial < 100; ++trial) {
    const std::vector<Vertex> v = RandomFigure(random, 3 + trial % 15);
    double sum = 0, s = 0;
    for (size_t k = 2; k < v.size(); ++k) {
      const area::FigureArea next = area::FigureAreaAfter(sum, v[0], v[1].x, v[k - 2], v[k - 1], v[k]);
      sum = next.sum;
      s = next.s;
    }
    const double expected = std::fabs(TwiceShoelace(v)) / 2;
    EXPECT_NEAR(s, expected, 1e-6 * (1 + expected)) << trial;
  }
}

// Fewer than three vertices, or vertices in one line, sum to zero, and a repeated vertex leaves
// the square's 200 unchanged.
TEST(AreaTables, DegenerateFiguresSumToTheirAreaOfNothing) {
  struct Case {
    const char* what;
    std::vector<Vertex> v;
    double twiceArea;
  } const cases[] = {
      {"one vertex", {{5, 5}}, 0},
      {"two vertices", {{0, 0}, {10, 0}}, 0},
      {"three in line", {{0, 0}, {5, 5}, {10, 10}}, 0},
      {"a vertex repeated", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double right = 0, meridian = 0;
    for (const auto& row : area::RightAngleRowsOf(c.v)) right += row.p;
    for (const auto& row : area::DoubleMeridianRowsOf(c.v)) meridian += row.p;
    EXPECT_NEAR(right, c.twiceArea, 1e-9);
    EXPECT_NEAR(meridian, -c.twiceArea, 1e-9);
  }
  // The repeated vertex's row carries an edge of 0.
  EXPECT_EQ(area::RightAngleRowsOf(cases[3].v)[2].edge, 0);
}

class AreaReportTest : public AreaTest {
 protected:
  void SetUp() override {
    // SetSquare lays out the points A1 to A4 that the reports here read as the 10 × 10 square.
    AreaTest::SetUp();
    SetSquare();
  }
  // The report of one typed figure in `style`, then "Q" to the area menu.
  std::vector<std::string> Report(const std::string& style, const std::string& vertices) {
    ResetPrintBuffer(app);
    // The typed answers: the style, an empty answer, the vertices, an empty one that ends the
    // figure, then Q, which must bring the run back to the area menu.
    EXPECT_EQ(RunUntil(CoordinateAreaReport, style + "\n\n" + vertices + "\nQ\n", AreaMenu), AreaMenu);
    return ReportLines();
  }
  // The numbers of the report line that begins with `start`, after the name.
  static std::vector<double> Numbers(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& l : lines) {
      if (l.rfind(start, 0) != 0) continue;
      std::istringstream in(l.substr(start.size()));
      std::vector<double> numbers;
      // Reads numbers up to the first text that is not one, so a trailing unit ends the row.
      for (double x; in >> x;) numbers.push_back(x);
      return numbers;
    }
    ADD_FAILURE() << "no line " << start;
    return {};
  }
  static std::vector<double> Row(std::vector<double> v) { return v; }
};

TEST_F(AreaReportTest, StyleOneTablesTheSquareWithItsTotals) {
  // Style 1 rows hold X, Y, d and p, as in the right-angle table of kSquare.
  const auto lines = Report("1", "A1\nA2\nA3\nA4\n");
  EXPECT_EQ(Numbers(lines, "A1 "), Row({0, 0, -10, 0}));
  EXPECT_EQ(Numbers(lines, "A2 "), Row({10, 0, 10, 100}));
  EXPECT_EQ(Numbers(lines, "A3 "), Row({10, 10, 10, 100}));
  EXPECT_EQ(Numbers(lines, "A4 "), Row({0, 10, -10, 0}));
  const std::string indent(38, ' ');
  // The total of p is 200, twice the area of 100.
  EXPECT_TRUE(Holds(lines, indent + "合計               200.000000"));
  EXPECT_TRUE(Holds(lines, indent + "面積               100.0000000 ㎡"));
  EXPECT_EQ(CountContaining("S=       100.0000000"), 1);
  // The points are not listed: the table stands for them.
  for (const std::string& l : lines) EXPECT_EQ(l.find("X="), std::string::npos) << l;
}

TEST_F(AreaReportTest, TheReversedSquareHasTheOppositeTotalAndTheSameArea) {
  // Typed in reverse, the figure turns the other way: the total changes sign while the area stays
  // 100.
  const auto lines = Report("1", "A4\nA3\nA2\nA1\n");
  const std::string indent(38, ' ');
  EXPECT_TRUE(Holds(lines, indent + "合計              -200.000000"));
  EXPECT_TRUE(Holds(lines, indent + "面積               100.0000000 ㎡"));
}

TEST_F(AreaReportTest, StyleThreeTablesTheDoubleMeridianDistances) {
  const auto lines = Report("3", "A1\nA2\nA3\nA4\n");
  // Style 3 rows hold X, Y, dx, dmd and p; the extra column moves the totals 9 spaces further in.
  EXPECT_EQ(Numbers(lines, "A1 "), Row({0, 0, 0, -10, 0}));
  EXPECT_EQ(Numbers(lines, "A2 "), Row({10, 0, 10, -20, -200}));
  EXPECT_EQ(Numbers(lines, "A3 "), Row({10, 10, 0, -10, 0}));
  EXPECT_EQ(Numbers(lines, "A4 "), Row({0, 10, -10, 0, 0}));
  const std::string indent(47, ' ');
  EXPECT_TRUE(Holds(lines, indent + "合計              -200.000000"));
  EXPECT_TRUE(Holds(lines, indent + "面積               100.0000000 ㎡"));
}

TEST_F(AreaReportTest, StylesTwoAndFourEndEachRowWithTheEdgeArrivingAtIt) {
  // Moving A3 to (10, 20) makes the edges 10, 20 and hypot(10, 10) = 14.142 to three decimals;
  // A1's row shows the closing edge from A4.
  SetPoint(3, 10, 20, "A3");  // a trapezium: edges 10, 20, 14.142, 10
  for (const char* style : {"2", "4"}) {
    SCOPED_TRACE(style);
    const auto lines = Report(style, "A1\nA2\nA3\nA4\n");
    EXPECT_EQ(Numbers(lines, "A1 ").back(), 10);
    EXPECT_EQ(Numbers(lines, "A2 ").back(), 10);
    EXPECT_EQ(Numbers(lines, "A3 ").back(), 20);
    EXPECT_EQ(Numbers(lines, "A4 ").back(), 14.142);
  }
}

TEST_F(AreaReportTest, ALongNameRunsOnAndPushesTheRowRight) {
  // A 14-character name overflows its column, so the numbers of its row start after it while A2's
  // row keeps its place.
  SetPoint(1, 0, 0, "ABCDEFGHIJKLMN");
  const auto lines = Report("1", "ABCDEFGHIJKLMN\nA2\nA3\nA4\n");
  EXPECT_TRUE(Holds(lines, "ABCDEFGHIJKLMN       0.000        0.000      -10.000           0.000000"));
  EXPECT_TRUE(Holds(lines, "A2              10.000        0.000       10.000         100.000000"));
}

TEST_F(AreaReportTest, StyleZeroListsThePointsAndTheAreaAndDrawsTheOutline) {
  // Two line vertices already stand; the outline adds four and a copy of A1 to close it, the copy
  // on layer 6 at vertex 7.
  app.lines.LineVertexCount = 2;
  const auto lines = Report("0", "A1\nA2\nA3\nA4\n");
  EXPECT_TRUE(Holds(lines, "               S=       100.0000000 ㎡"));
  EXPECT_EQ(app.lines.LineVertexCount, 7);  // four vertices and the closing copy
  EXPECT_EQ(app.lines.LinePointNumber(7), 1);
  EXPECT_EQ(app.lines.LineLayer(7), 6);
  // Each vertex listed by the point input.
  int listed = 0;
  for (const std::string& l : lines) listed += l.find("A") != std::string::npos && l.find("X=") != std::string::npos;
  EXPECT_EQ(listed, 4);
}

TEST_F(AreaReportTest, CoordinatesCountRoundedToTheCoordinateStep) {
  // A1, A2 and A5 make a right triangle with legs 10 and y; 10.0004 rounds to 10.000 for an area
  // of 50, and 10.0006 to 10.001 for 50.005.
  for (const auto& [y, s] : {std::pair{10.0004, 50.0}, std::pair{10.0006, 50.005}}) {
    SetPoint(5, 0, y, "A5");
    Report("0", "A1\nA2\nA5\n");
    EXPECT_NEAR(app.area.ReportAreaStore.S, s, 1e-9) << y;
  }
}

TEST_F(AreaReportTest, AnEscapeAtTheFirstOrSecondVertexAsksForTheParcelAgain) {
  // An empty answer at the first vertex, or at the second after A1, gives no area and draws no
  // line before Q leaves.
  for (const char* vertices : {"\n", "A1\n\n"}) {
    SCOPED_TRACE(vertices);
    app.lines.LineVertexCount = 0;
    ForgetTranscript();
    EXPECT_EQ(RunUntil(CoordinateAreaReport, std::string("0\n\n") + vertices + "Q\n", AreaMenu), AreaMenu);
    EXPECT_EQ(CountContaining("S="), 0);
    EXPECT_EQ(app.lines.LineVertexCount, 0);
  }
}

TEST_F(AreaReportTest, AFigureStopsAtNineHundredNinetyNineVertices) {
  points::Store& p = app.points;
  // 1200 selected entries cycle through points 1 to 4, more than the 999 a figure takes.
  for (int k = 0; k < 1200; ++k) p.SelectionList(k) = static_cast<int16_t>(1 + k % 4);
  p.SelectionIndex = 0;
  p.SelectionLast = 1199;
  app.area.ParcelSource = 0;
  app.area.AreaTableMode = 1;  // no listing of a thousand points
  EXPECT_EQ(RunUntil(CollectAreaFigure, "", ChooseAreaParcel), ChooseAreaParcel);
  EXPECT_EQ(p.SelectionIndex, 999);
  EXPECT_EQ(CountContaining(U8(u8"頂点は999点まで")), 1);
}

// A registered parcel fed from the selection (as the parcel chooser leaves it).
class RegisteredParcelTest : public AreaReportTest {
 protected:
  // Loads the selection as the parcel chooser leaves it: the vertex numbers in order, the index at
  // the start, source 2, and the kind, which the tests use as '1' closed and '2' open.
  void Load(const char* kind, std::initializer_list<int> vertices) {
    points::Store& p = app.points;
    int k = 0;
    for (int n : vertices) p.SelectionList(k++) = static_cast<int16_t>(n);
    p.SelectionLast = k - 1;
    p.SelectionIndex = 0;
    app.area.ParcelSource = 2;
    app.area.ParcelKind = kind;
  }
};

// An open parcel of two vertices is not closed: its reference S is 0, ParcelArea stays 0 and only
// its two vertices are drawn.
TEST_F(RegisteredParcelTest, AnOpenParcelOfTwoVerticesEndsAtItsSecond) {
  Load("2", {1, 2});
  app.lines.LineVertexCount = 0;
  EXPECT_EQ(RunUntil(CollectAreaFigure, "", ChooseAreaParcel), ChooseAreaParcel);
  const auto lines = ReportLines();
  EXPECT_TRUE(Holds(lines, "(開放画地)"));
  EXPECT_EQ(CountContaining(U8(u8"※ 開放画地   参考S=         0.0000000 ㎡")), 1);
  EXPECT_EQ(app.area.ParcelArea, 0);
  EXPECT_EQ(app.lines.LineVertexCount, 2);  // no closing copy
}

TEST_F(RegisteredParcelTest, AClosedParcelOfTwoVerticesAsksForAThird) {
  Load("1", {1, 2});
  EXPECT_EQ(RunUntil(CollectAreaFigure, "A3\n", ChooseAreaParcel), ChooseAreaParcel);
  EXPECT_EQ(CountContaining("S=        50.0000000"), 1);
  EXPECT_EQ(app.area.ParcelArea, 50);
  EXPECT_EQ(app.points.SelectionIndex, 2);  // as many as the input took from the list
}

TEST_F(RegisteredParcelTest, AnOpenParcelPrintsNoTotalsInItsTable) {
  Load("2", {1, 2, 3});
  app.area.AreaReportStyle = 1;
  app.area.AreaTableMode = 1;
  RunUntil(CollectAreaFigure, "", ChooseAreaParcel);
  const auto lines = ReportLines();
  // In an open parcel's table the note takes the place of the totals, 38 spaces in.
  EXPECT_TRUE(Holds(lines, std::string(38, ' ') + "開放画地"));
  EXPECT_EQ(CountContaining(U8(u8"合計")), 0);
}

TEST_F(RegisteredParcelTest, AnOutlineThatCrossesItselfShowsNoArea) {
  // T1-T2 crosses T3-T4 at (37.5, 37.5): two triangles of opposite turn, whose
  // shoelace sum (the difference of their areas) is no area of the parcel.
  SetPoint(5, 0, 0, "T1");
  SetPoint(6, 100, 100, "T2");
  SetPoint(7, 100, 0, "T3");
  SetPoint(8, 0, 60, "T4");
  // Style 0 reports as a list and style 3 as the meridian table, so the note takes a bracketed
  // line or the totals' place 47 spaces in; neither shows S= or a total.
  for (double style : {0.0, 3.0}) {
    SCOPED_TRACE(style);
    ResetPrintBuffer(app);
    ForgetTranscript();
    Load("1", {5, 6, 7, 8});
    app.area.AreaReportStyle = style;
    app.area.AreaTableMode = style > 0;
    EXPECT_EQ(RunUntil(CollectAreaFigure, "", ChooseAreaParcel), ChooseAreaParcel);
    EXPECT_EQ(CountContaining(U8(u8"※ 外周が交差しています")), 1);
    EXPECT_EQ(CountContaining("S="), 0);
    EXPECT_EQ(app.area.ParcelArea, 0);
    const auto lines = ReportLines();
    EXPECT_TRUE(Holds(lines, style == 0 ? "(外周が交差しています)" : std::string(47, ' ') + "外周が交差しています"));
    for (const std::string& l : lines) EXPECT_EQ(l.find("合計"), std::string::npos) << l;
  }
}

}  // namespace
