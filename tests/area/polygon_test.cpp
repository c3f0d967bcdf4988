// Whether an outline crosses itself and whether a point lies inside, on
// outlines drawn for the case, and the shoelace of the outlines that touch
// themselves against the triangles they are made of.
// Compiled alone: its names at file scope repeat another test file's.
#include "area/polygon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using area::PlanePoint;

std::vector<PlanePoint> Shifted(std::vector<PlanePoint> v, double dx, double dy) {
  for (PlanePoint& p : v) p = {p.x + dx, p.y + dy};
  return v;
}

const std::vector<PlanePoint> kBowTie = {{0, 0}, {100, 100}, {100, 0}, {0, 100}};
const std::vector<PlanePoint> kU = {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 20}, {30, 20}, {30, 30}, {0, 30}};

TEST(Polygon, OutlinesThatCrossThemselves) {
  struct Case {
    const char* what;
    std::vector<PlanePoint> outline;
    bool crosses;
  } const cases[] = {
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false},
      {"triangle", {{0, 0}, {10, 0}, {0, 10}}, false},
      {"U", kU, false},
      {"bow tie", kBowTie, true},
      {"bow tie at public coordinates", Shifted(kBowTie, -35000.125, 12100.5), true},
      {"pentagram", {{0, 0}, {6, 8}, {12, 0}, {-2, 5}, {14, 5}}, true},
      {"crossing through a vertex inside an edge", {{0, 0}, {10, 10}, {10, 0}, {5, 5}, {0, 10}}, true},
      {"touching at a vertex inside an edge", {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}, false},
      {"a point repeated", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}, false},
      {"an edge doubling back", {{0, 0}, {10, 0}, {5, 0}, {5, 5}, {0, 5}}, false},
      {"two vertices", {{0, 0}, {10, 10}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(area::CrossesItself(c.outline), c.crosses) << c.what;
  // Why it matters: the bow tie of two 2500 m2 triangles sums to nothing.
  EXPECT_EQ(area::SignedArea(kBowTie), 0);
  // An outline that only touches itself keeps the area it encloses: the
  // triangles (5, 0) (10, 0) (10, 10) and (0, 0) (5, 0) (0, 10), 25 m2 each.
  EXPECT_DOUBLE_EQ(std::abs(area::SignedArea(std::vector<PlanePoint>{{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}})),
                   50);
}

TEST(Polygon, PointsInsideTheU) {
  struct Case {
    PlanePoint p;
    bool inside;
  } const cases[] = {{{5, 5}, true}, {{20, 5}, true}, {{20, 25}, true}, {{20, 15}, false},  // the notch
                     {{35, 5}, false}, {{-1, 15}, false}};
  for (const Case& c : cases) EXPECT_EQ(area::Inside(kU, c.p), c.inside) << c.p.x << " " << c.p.y;
}

}  // namespace
