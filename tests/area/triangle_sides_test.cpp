// The semi-perimeter test against the triangle inequality written out.
#include "area/triangle_sides.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/app.h"

namespace {

struct Case {
  double a, b, c;
  bool triangle;  // the longest side is not more than the sum of the other two
};

TEST(SemiPerimeter, DecidesTriangleInequality) {
  const Case cases[] = {
      {3, 4, 5, true},     {1, 2, 5, false},   {1, 2, 3, true},  // flat: equal
      {-3, 4, 5, true},    {3, -4, 5, false},  {3, 4, -5, false},
      {20, 20, 40, true},  {20, 20, 40.0001, false},
  };
  for (const Case& k : cases) {
    App app;
    app.area.SideA = k.a;
    app.area.SideB = k.b;
    app.area.SideC = k.c;
    ComputeSemiPerimeter(app);
    EXPECT_DOUBLE_EQ(app.area.SemiPerimeter, (std::fabs(k.a) + k.b + k.c) / 2) << k.a << " " << k.b << " " << k.c;
    EXPECT_EQ(app.area.SemiPerimeter >= app.area.LongestSide, k.triangle) << k.a << " " << k.b << " " << k.c;
  }
}

TEST(SidesMakeTriangle, MeasuredLengthsAndHeronsArea) {
  struct Row {
    double a, b, c;
    bool triangle;
    double area;  // by Heron, for the triangles
  } const rows[] = {
      {3, 4, 5, true, 6},
      {5, 5, 5, true, 25 * std::sqrt(3.0) / 4},
      {1, 2, 3, true, 0},             // flat: the longest the sum of the others
      {1, 2, 5, false, 0},            // the longest more than the others together
      {0, 5, 5, false, 0},            // a side of 0 (or typed as no number)
      {5, 0, 5, false, 0},
      {5, 5, 0, false, 0},
      {-3, 4, 5, false, 0},           // a length is never negative
      {3, -4, 5, false, 0},
      {1e-4, 1, 1, true, 1e-4 / 2 * std::sqrt(1 - 0.25e-8)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.a << " " << r.b << " " << r.c);
    EXPECT_EQ(area::SidesMakeTriangle(r.a, r.b, r.c), r.triangle);
    if (!r.triangle) continue;
    const area::SemiPerimeterResult s = area::SemiPerimeterOf(r.a, r.b, r.c);
    EXPECT_NEAR(area::HeronAreaOf(s.semi_perimeter, r.a, r.b, r.c), r.area, 1e-9 * (1 + r.area));
  }
}

}  // namespace
