// The point table's owner: its columns and its numbering are written only
// through its operations, every write is noted for the unsaved-changes
// judgement and no read is, the five columns keep one bound, and a typed name
// takes its stored form.
#include "points/point_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/app.h"
#include "runtime/errors.h"
#include "support/raised_error.h"

namespace {

// A read of a column hands out nothing that can be written: the compiler refuses
// every write that does not go through the table's operations.
template <typename Read, typename Value>
constexpr bool kWritableThroughRead = std::is_assignable_v<Read, Value>;
static_assert(!kWritableThroughRead<decltype(std::declval<points::Store&>().PointName(1)), std::string>);
static_assert(!kWritableThroughRead<decltype(std::declval<points::Store&>().PointX(1.0)), double>);
static_assert(!kWritableThroughRead<decltype(std::declval<points::Store&>().PointY(1)), double>);
static_assert(!kWritableThroughRead<decltype(std::declval<points::Store&>().PointZ(1)), double>);
static_assert(!kWritableThroughRead<decltype(std::declval<points::Store&>().PointAttribute(1)), std::string>);

// Nor can the numbering be written but through its operations: neither as a
// field of the store nor through what its reads hand out.
template <typename T>
concept NumberingWritableDirectly = requires(T& t) { t.PointCount = 1.0; } || requires(T& t) { t.PointCount() = 1.0; } ||
                                    requires(T& t) { t.NextPointNumber = 1.0; } ||
                                    requires(T& t) { t.NextPointNumber() = 1.0; };
static_assert(!NumberingWritableDirectly<points::Store>);

// The numbers each column handed out since the round began, in column order.
std::vector<std::vector<int>> HandedOutByColumn(const points::Table& t) {
  std::vector<std::vector<int>> columns;
  t.ForEachColumn([&](const auto& column) {
    std::vector<int> numbers = column.HandedOut();
    std::sort(numbers.begin(), numbers.end());
    columns.push_back(numbers);
  });
  return columns;
}

TEST(PointTableOwner, EveryWriteIsNotedInItsColumnsAndNoReadIs) {
  struct Case {
    const char* what;
    std::function<void(points::Table&)> write;
    std::vector<std::vector<int>> noted;  // name, X, Y, Z, attribute
  };
  const std::vector<Case> cases = {
      {"reads only",
       [](points::Table& t) {
         (void)t.PointName(5), (void)t.PointX(5), (void)t.PointY(5.0), (void)t.PointZ(5), (void)t.PointAttribute(5);
         (void)t.PointAt(6);
       },
       {{}, {}, {}, {}, {}}},
      {"name", [](points::Table& t) { t.SetName(5, "A"); }, {{5}, {}, {}, {}, {}}},
      {"X and Y", [](points::Table& t) { t.SetX(5, 1), t.SetY(6.0, 2); }, {{}, {5}, {6}, {}, {}}},
      {"height and attribute", [](points::Table& t) { t.SetZ(7, 3), t.SetAttribute(7, "91"); }, {{}, {}, {}, {7}, {7}}},
      {"a whole point", [](points::Table& t) { t.Put(8, {"B", 1, 2, 3, "9"}); }, {{8}, {8}, {8}, {8}, {8}}},
      {"a point freed", [](points::Table& t) { t.Free(9); }, {{9}, {9}, {9}, {9}, {9}}},
      {"a run of points",
       [](points::Table& t) {
         t.SetName(5, "A");  // noted already: not again
         const std::vector<points::Point> run = {{"B", 1, 2, 3, "9"}, {"C", 4, 5, 6, ""}};
         t.PutRun(4, run);
       },
       {{4, 5}, {4, 5}, {4, 5}, {4, 5}, {4, 5}}},
      {"an empty run", [](points::Table& t) { t.PutRun(4, {}); }, {{}, {}, {}, {}, {}}},
  };
  for (const Case& c : cases) {
    App app;
    app.points.NextRound();
    c.write(app.points);
    EXPECT_EQ(HandedOutByColumn(app.points), c.noted) << c.what;
  }
}

TEST(PointTableOwner, APointIsPutReadBackAndFreedToItsDefault) {
  App app;
  points::Table& t = app.points;
  t.Put(12, {"A1", 1.5, -2.25, 3, "05x"});
  const points::Point back = t.PointAt(12.4);  // a subscript rounds
  EXPECT_EQ(back.name, "A1");
  EXPECT_EQ(back.x, 1.5);
  EXPECT_EQ(back.y, -2.25);
  EXPECT_EQ(back.z, 3);
  EXPECT_EQ(back.attribute, "05x");
  t.Free(12.0);
  EXPECT_EQ(t.PointName(12), " 12");
  EXPECT_EQ(t.PointX(12), 0);
  EXPECT_EQ(t.PointY(12), 0);
  EXPECT_EQ(t.PointZ(12), 0);
  EXPECT_EQ(t.PointAttribute(12), "");
}

TEST(PointTableOwner, ARunStoresWhatPutStoresPointByPoint) {
  App byRun, byPut;
  const std::vector<points::Point> run = {{"A0", 0.5, -0.0, 1e300, ""}, {"A1", 1.5, -2.25, 3, "05x"}, {"", 0, 0, 0, "9"}};
  byRun.points.PutRun(11, run);
  for (size_t k = 0; k < run.size(); ++k) byPut.points.Put(11 + static_cast<int>(k), run[k]);
  EXPECT_EQ(HandedOutByColumn(byRun.points), HandedOutByColumn(byPut.points));
  for (int i = 10; i <= 14; ++i) {
    const points::Point a = byRun.points.PointAt(i), b = byPut.points.PointAt(i);
    EXPECT_EQ(a.name, b.name) << i;
    EXPECT_EQ(std::signbit(a.y), std::signbit(b.y)) << i;
    EXPECT_EQ(std::make_tuple(a.x, a.y, a.z, a.attribute), std::make_tuple(b.x, b.y, b.z, b.attribute)) << i;
  }
}

TEST(PointTableOwner, AWriteOutsideTheTableIsErrorNineAndWritesNothing) {
  App app;
  points::Table& t = app.points;
  const int past = t.TableBound() + 1;
  EXPECT_EQ(RaisedError([&] { t.Put(past, {"A", 1, 1, 1, "9"}); }), kErrSubscript);
  EXPECT_EQ(RaisedError([&] { t.SetX(-1, 1); }), kErrSubscript);
  EXPECT_EQ(RaisedError([&] { t.Free(1e300); }), kErrSubscript);
  const std::vector<points::Point> run = {{"A", 1, 1, 1, "9"}, {"B", 2, 2, 2, "9"}};
  t.NextRound();
  EXPECT_EQ(RaisedError([&] { t.PutRun(past - 1, run); }), kErrSubscript);
  EXPECT_EQ(RaisedError([&] { t.PutRun(-1, run); }), kErrSubscript);
  EXPECT_EQ(t.PointName(past - 1), "");  // the run's first point is not stored either
  t.ForEachColumn([&](const auto& column) { EXPECT_TRUE(column.HandedOut().empty()); });
  EXPECT_FALSE(t.InTable(past));
  EXPECT_FALSE(t.InTable(-1));
  EXPECT_TRUE(t.InTable(0));
}

TEST(PointTableOwner, AResetMakesEveryColumnAnewWithDefaultNames) {
  App app;
  points::Table& t = app.points;
  const auto reshapesOf = [&] {
    unsigned reshapes = 0;
    t.ForEachColumn([&](const auto& column) { reshapes += column.Reshapes(); });
    return reshapes;
  };
  const unsigned before = reshapesOf();
  t.Put(3, {"A", 1, 2, 3, "9"});
  t.Reset(20);
  EXPECT_EQ(t.TableBound(), 20);
  t.ForEachColumn([&](const auto& column) { EXPECT_EQ(column.Bound(), 20); });
  EXPECT_EQ(reshapesOf(), before + 5);  // each column counts as another shape
  EXPECT_EQ(t.PointName(0), "");
  EXPECT_EQ(t.PointName(3), " 3");
  EXPECT_EQ(t.PointName(20), " 20");
  EXPECT_EQ(t.PointX(3), 0);
  EXPECT_EQ(t.PointAttribute(3), "");
  t.Put(3, {"A", 1, 2, 3, "9"});
  t.Reset(20);  // the same bound: values cleared, the shape kept
  EXPECT_EQ(reshapesOf(), before + 5);
  EXPECT_EQ(t.PointAt(3).name, " 3");
  EXPECT_EQ(t.PointAt(3).x, 0);
}

// A reset gives every number of the table its default name.
TEST(PointTableOwner, AResetGivesEveryNumberItsDefaultName) {
  App app;
  points::Table& t = app.points;
  t.Reset(core::kPointCapacity);
  for (int number = 1; number <= core::kPointCapacity; ++number) {
    ASSERT_EQ(t.PointName(number), DefaultPointName(number)) << number;
  }
}

// The two stores raise the count only upwards; the registration's steps the
// next number one past the number stored, held at the capacity, the read's
// and receive's leaves it.
TEST(PointTableOwner, TheStoresRaiseTheCountAndOneStepsTheNextNumber) {
  App app;
  points::Table& t = app.points;
  EXPECT_EQ(t.PointCount(), 0);
  EXPECT_EQ(t.NextPointNumber(), 1);
  EXPECT_TRUE(t.StoreStepping(12, {"A", 1, 2, 3, "9"}));
  EXPECT_EQ(std::make_pair(t.PointCount(), t.NextPointNumber()), std::make_pair(12.0, 13.0));
  EXPECT_FALSE(t.StoreStepping(7.0, {"B", 1, 2, 3, "9"}));
  EXPECT_EQ(std::make_pair(t.PointCount(), t.NextPointNumber()), std::make_pair(12.0, 8.0));
  EXPECT_TRUE(t.StoreKeepingNext(20, {"C", 1, 2, 3, "9"}));
  EXPECT_FALSE(t.StoreKeepingNext(3, {"D", 1, 2, 3, "9"}));
  EXPECT_EQ(std::make_pair(t.PointCount(), t.NextPointNumber()), std::make_pair(20.0, 8.0));
  EXPECT_EQ(t.PointAt(20), (points::Point{"C", 1, 2, 3, "9"}));
  t.StoreStepping(core::kPointCapacity, {"E", 1, 2, 3, "9"});
  EXPECT_EQ(t.NextPointNumber(), core::kPointCapacity);
  t.RaisePointCount(7);
  t.RaisePointCount(std::nan(""));
  EXPECT_EQ(t.PointCount(), core::kPointCapacity);
}

// The numbering's invariants: both numbers whole, the count within the
// capacity and the next number at most one past it (a full table's, as the
// recount leaves it). The checking build stops at any write that breaks one,
// naming the writer's place.
TEST(PointTableOwner, TheNumberingIsWholeAndWithinTheCapacity) {
  points::Table t;
  const double capacity = core::kPointCapacity;
  t.SetPointCount(capacity);
  t.SetNextPointNumber(capacity + 1);
  t.SetNextPointNumber(0);
  t.SetPointCount(0);
  EXPECT_EQ(std::make_pair(t.PointCount(), t.NextPointNumber()), std::make_pair(0.0, 0.0));
#ifdef NDEBUG
  GTEST_SKIP() << "the invariants are checked in the checking build";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<std::pair<const char*, std::function<void(points::Table&)>>> broken = {
      {"a count with a fraction", [](points::Table& u) { u.SetPointCount(3.5); }},
      {"a count past the capacity", [&](points::Table& u) { u.SetPointCount(capacity + 1); }},
      {"a count below 0", [](points::Table& u) { u.SetPointCount(-1); }},
      {"a count raised past the capacity", [&](points::Table& u) { u.RaisePointCount(capacity + 1); }},
      {"a next number with a fraction", [](points::Table& u) { u.SetNextPointNumber(9998.5); }},
      {"a next number two past the capacity", [&](points::Table& u) { u.SetNextPointNumber(capacity + 2); }},
      {"a next number below 0", [](points::Table& u) { u.SetNextPointNumber(-1); }},
  };
  for (const auto& [what, write] : broken) {
    EXPECT_DEATH(write(t), "point_table_test.cpp:[0-9]+: the point numbering broke its invariants") << what;
  }
}

// FindByName gives the lowest number above `after`, up to the count, that
// bears the name: exactly, or without blanks at either end; it follows every
// write of a name made after a search, and a run or a reset that replaces them.
TEST(PointTableOwner, FindByNameFindsTheLowestNumberAsTheNamesStandNow) {
  using Blanks = points::Table::Blanks;
  App app;
  points::Table& t = app.points;
  t.Reset(core::kPointCapacity);
  const std::vector<points::Point> run = {{"A", 1, 0, 0, ""}, {" 7", 1, 0, 0, ""}, {"A", 1, 0, 0, ""}, {"7 ", 1, 0, 0, ""}};
  t.PutRun(1, run);
  t.SetPointCount(4);
  struct Case {
    const char* name;
    int after;
    Blanks blanks;
    int found;
  };
  const auto check = [&t](std::initializer_list<Case> cases, const char* when) {
    for (const Case& c : cases) {
      EXPECT_EQ(t.FindByName(c.name, c.after, c.blanks), c.found)
          << when << ": \"" << c.name << "\" after " << c.after << (c.blanks == Blanks::kTrimmed ? " trimmed" : "");
    }
  };
  check({{"A", 0, Blanks::kCount, 1},
         {"A", 1, Blanks::kCount, 3},
         {"A", 3, Blanks::kCount, 0},
         {"7", 0, Blanks::kCount, 0},
         {"7", 0, Blanks::kTrimmed, 2},
         {"7", 2, Blanks::kTrimmed, 4},
         {"7 ", 0, Blanks::kCount, 4},
         {" 5", 0, Blanks::kCount, 0},  // a default name above the count
         {"", 0, Blanks::kCount, 0}},
        "as put");
  t.SetName(1, "B");
  t.Put(3, {"7", 1, 0, 0, ""});
  t.Free(4);
  t.SetPointCount(5);
  check({{"A", 0, Blanks::kCount, 0},
         {"B", 0, Blanks::kCount, 1},
         {"7", 0, Blanks::kCount, 3},
         {"7", 0, Blanks::kTrimmed, 2},
         {"7", 2, Blanks::kTrimmed, 3},
         {" 4", 0, Blanks::kCount, 4},
         {" 5", 0, Blanks::kCount, 5}},
        "renamed");
  t.PutRun(2, run);
  check({{"A", 0, Blanks::kCount, 2}, {"B", 0, Blanks::kCount, 1}, {" 7", 0, Blanks::kCount, 3}}, "a run");
  t.Reset(core::kPointCapacity);
  check({{"B", 0, Blanks::kCount, 0}, {" 2", 0, Blanks::kCount, 2}}, "reset");
}

TEST(PointTableOwner, ATypedNameThatBeginsWithADigitTakesOneBlank) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"12", " 12"}, {"9A", " 9A"}, {"0A", "0A"}, {" 12", " 12"}, {"A12", "A12"}, {"", ""}, {"\x82\x50", "\x82\x50"},
  };
  for (const auto& [typed, stored] : cases) EXPECT_EQ(points::TypedNameAsKept(typed), stored) << typed;
}

}  // namespace
