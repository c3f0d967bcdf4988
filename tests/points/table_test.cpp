// The point table: which numbers are in use, the count of them, and the guards
// that keep writes inside the table.
#include "core/point_names.h"
#include "points/table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "points/point_question.h"

namespace {

class PointTableTest : public PointQuestionTest {};

// The default name is the number with one blank in front, for three-digit and four-digit numbers
// alike.
TEST(PointTable, DefaultNamesAreTheNumberWithOneBlank) {
  EXPECT_EQ(DefaultPointName(125), " 125");
  EXPECT_EQ(DefaultPointName(9999), " 9999");
}

// A number counts as in use unless its X is 0 and it still has its default name. Its Y plays no
// part, so X 0 with Y 120.5 leaves the count at 0. A "NULL" attribute still counts, and so does
// the name "40", which lacks the leading blank of " 40".
TEST(PointTable, TheCountIsTheHighestNumberInUse) {
  struct Case {
    const char* what;
    int number;
    double x, y;
    std::string name;  // empty: the default name
    std::string attribute;
    double count;
  };
  const std::vector<Case> cases = {
      {"empty table", 0, 0, 0, "", "", 0},
      {"only the last number", 9999, 1, 0, "", "", 9999},
      {"X 0 and the default name, whatever its Y", 40, 0, 120.5, "", "", 0},
      {"another name at X 0", 40, 0, 0, "A", "", 40},
      {"a deleted point", 40, 5, 0, "", "NULL", 40},
      {"a name differing in its blank", 40, 0, 0, "40", "", 40},
  };
  for (const Case& c : cases) {
    // A fresh App per case, with every one of the 9999 points given its default name and the count
    // set to 77. The empty case then shows that the count is worked out again (77 falls to 0)
    // rather than kept.
    App fresh;
    for (int i = 1; i <= 9999; ++i) fresh.points.SetName(i, DefaultPointName(i));
    fresh.points.SetPointCount(77);
    if (c.number > 0) {
      fresh.points.SetX(c.number, c.x);
      fresh.points.SetY(c.number, c.y);
      if (!c.name.empty()) fresh.points.SetName(c.number, c.name);
      fresh.points.SetAttribute(c.number, c.attribute);
    }
    FindHighestUsedPoint(fresh);
    EXPECT_EQ(fresh.points.PointCount(), c.count) << c.what;
    // The next free number is always the count plus one.
    EXPECT_EQ(fresh.points.NextPointNumber(), c.count + 1) << c.what;
  }
}

// Point 3 is in use through its X of 10, and point 8 through its name "A". Setting point 8 back to
// its default name, with X still 0, frees it, and the count falls back to 3.
TEST_F(PointTableTest, APointGivenItsDefaultBackIsFreeAgain) {
  SetPoint(3, 10, 0, "A");
  SetPoint(8, 0, 0, "A");
  FindHighestUsedPoint(app);
  EXPECT_EQ(app.points.PointCount(), 8);
  app.points.SetName(8, DefaultPointName(8));
  FindHighestUsedPoint(app);
  EXPECT_EQ(app.points.PointCount(), 3);
  EXPECT_TRUE(IsFreePoint(app, 8));
  EXPECT_FALSE(IsFreePoint(app, 3));
}

// With the count one short of PointCapacity, one append still fits: 12 lands at index
// PointCapacity - 1 and the count becomes PointCapacity. The slot at index PointCapacity holds
// point 0's mark. The next append is refused and leaves that mark at 1, prints the full-list
// message and plays the chord once.
TEST_F(PointTableTest, TheNewPointListStopsBeforeTheMarks) {
  points::Store& p = app.points;
  p.NewPointCount = p.PointCapacity - 1;
  EXPECT_TRUE(AppendToNewPointList(app, 12));
  EXPECT_EQ(p.NewPointList(p.PointCapacity - 1), 12);
  p.NewPointList(p.PointCapacity) = 1;  // the mark of point 0
  EXPECT_FALSE(AppendToNewPointList(app, 13));
  EXPECT_EQ(p.NewPointCount, p.PointCapacity);
  EXPECT_EQ(p.NewPointList(p.PointCapacity), 1);
  EXPECT_TRUE(Printed(U8(u8"新点リストが一杯です")));
  EXPECT_EQ(TimesPlayed("chord.wav"), 1);
}

}  // namespace
