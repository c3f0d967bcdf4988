#include "runtime/table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "runtime/runtime.h"
#include "support/raised_error.h"

namespace {

TEST(RtTable, IndexesZeroToBoundAndRefusesTheRest) {
  Runtime rt;
  RuntimeScope scope(rt);
  RtTable<std::string> names(3);
  names(3) = "A";
  EXPECT_EQ(names(3), "A");
  EXPECT_EQ(names(0), "");
  EXPECT_EQ(names.Bound(), 3);
  EXPECT_EQ(RaisedError([&] { names(4) = "B"; }), kErrSubscript);
  EXPECT_EQ(RaisedError([&] { names(-1); }), kErrSubscript);
  EXPECT_EQ(RaisedError([&] { names(1e300); }), kErrSubscript);
}

TEST(RtTable, FractionalSubscriptsRoundHalfAwayFromZero) {
  Runtime rt;
  RuntimeScope scope(rt);
  RtTable<double> x(3);
  x(2.5) = 7;  // element 3
  EXPECT_EQ(x(3), 7);
  x(1.4) = 5;  // element 1
  EXPECT_EQ(x(1), 5);
  EXPECT_EQ(RaisedError([&] { x(-0.5); }), kErrSubscript);  // rounds to -1
  EXPECT_EQ(x(-0.4), 0);                                    // rounds to 0
}

TEST(RtTable, ErrorNamesTheCallersLine) {
  Runtime rt;
  RuntimeScope scope(rt);
  RtTable<int> t(1);
  int line = 0;
  try {
    line = __LINE__ + 1;
    t(2) = 1;
  } catch (const RtError& e) {
    EXPECT_EQ(static_cast<int>(e.where().line()), line);
  }
  EXPECT_NE(line, 0);
}

// Big tables live on huge pages, and a new table of a freed table's size takes
// its block back: a table must start cleared whether dimensioned again or made
// on a block taken back, and a second big table alive at once keeps its own.
TEST(RtTable, BigTablesDimensionedAgainStartCleared) {
  Runtime rt;
  RuntimeScope scope(rt);
  constexpr int kBound = 20000;  // 640 KB of texts
  RtTable<std::string> names(kBound);
  RtTable<std::string> other(kBound);
  names(kBound) = std::string(100, 'x');  // a text that lives on the heap
  names(1) = "short";                     // one that lives in its cell
  other(0) = "B";
  names.Dimension(kBound);
  EXPECT_EQ(names(kBound), "");
  EXPECT_EQ(names(1), "");
  EXPECT_EQ(other(0), "B");
  for (int round = 0; round < 3; ++round) {
    RtTable<double> x(kBound);
    EXPECT_EQ(x(kBound / 2), 0);
    x(kBound / 2) = round + 1;
  }
}

TEST(HugePages, AMappingStartsOnAHugePageAndIsZero) {
  const size_t bytes = rt::kHugePageBytes + 4096;
  auto* p = static_cast<unsigned char*>(rt::MapOnHugePages(bytes));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % rt::kHugePageBytes, 0u);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[bytes - 1], 0);
  std::memset(p, 0xAB, bytes);
  rt::UnmapHugePages(p, bytes);
}

TEST(HugePages, TableBlocksOfOneSizeAreTakenBack) {
  const size_t big = rt::kTableBlockBytes * 3;
  void* first = rt::AllocateTableBlock(big);
  void* second = rt::AllocateTableBlock(big);
  EXPECT_NE(first, second);
  std::memset(first, 1, big);
  std::memset(second, 2, big);
  rt::FreeTableBlock(first, big);
  EXPECT_EQ(rt::AllocateTableBlock(big), first);
  // A small block is the heap's, freed to it.
  void* small = rt::AllocateTableBlock(64);
  rt::FreeTableBlock(small, 64);
  rt::FreeTableBlock(first, big);
  rt::FreeTableBlock(second, big);
}

}  // namespace

namespace {

// Only what was handed out for writing is noted, each element once a round,
// and compared with the value it had at the baseline.
TEST(RtWatchedTable, NotesWhatItHandsOutForWritingAndComparesWithItsBaseline) {
  Runtime rt;
  RuntimeScope scope(rt);
  RtWatchedTable<double> x(4);
  EXPECT_TRUE(x.HandedOut().empty());  // made anew: its shape counts, no element is noted
  EXPECT_EQ(x.Reshapes(), 1u);
  x.NewBaseline();
  EXPECT_TRUE(x.HandedOut().empty());
  x(2) = 5;
  x(2.4) = 6;  // the same element, once
  const RtWatchedTable<double>& reader = x;
  EXPECT_EQ(reader(3), 0);
  EXPECT_EQ(x.HandedOut(), std::vector<int>{2});
  EXPECT_TRUE(x.Changed(2));
  EXPECT_EQ(x.Baseline(2), 0);
  x(2) = 0;
  EXPECT_FALSE(x.Changed(2));
  x(3) = -0.0;  // a different number, bit for bit
  EXPECT_TRUE(x.Changed(3));

  x.NextRound();
  EXPECT_TRUE(x.HandedOut().empty());
  x(3) = 1;
  EXPECT_EQ(x.Baseline(3), 0);  // still the baseline's value, not the last round's
  x.NewBaseline();
  EXPECT_FALSE(x.Changed(3));
  x.DropBaseline();
  x(3) = 2;
  EXPECT_FALSE(x.Changed(3));  // nothing to compare with
  EXPECT_EQ(RaisedError([&] { x(5) = 1; }), kErrSubscript);

  const unsigned shapes = x.Reshapes();
  x.Dimension(4);
  EXPECT_EQ(x.Reshapes(), shapes);
  x(4) = 3;
  x.Dimension(6);
  EXPECT_EQ(x.Reshapes(), shapes + 1);
  EXPECT_TRUE(x.HandedOut().empty());
  EXPECT_EQ(std::as_const(x)(4), 0);
  // A baseline kept through the reshape compares with the cleared value.
  x.NewBaseline();
  x.Dimension(8);
  EXPECT_TRUE(x.HandedOut().empty());
  EXPECT_FALSE(x.Changed(4));
  x(4) = 1;
  EXPECT_EQ(x.HandedOut(), std::vector<int>{4});
  EXPECT_EQ(x.Baseline(4), 0);
  EXPECT_TRUE(x.Changed(4));
}

// A take gives what was handed out since the take before; an element handed
// out again after it is noted again. A clear at the table's size is noted once
// when nothing is compared, element by element when a baseline is kept.
TEST(RtWatchedTable, ATakeGivesWhatCameSinceTheLastAndAClearWithoutABaselineIsNotedOnce) {
  Runtime rt;
  RuntimeScope scope(rt);
  RtWatchedTable<int> x(9);
  x.NextRound();
  x(2) = 1, x(5) = 1;
  const auto taken = [&] {
    const std::span<const int> span = x.TakeNewlyHandedOut();
    return std::vector<int>(span.begin(), span.end());
  };
  EXPECT_EQ(taken(), (std::vector<int>{2, 5}));
  EXPECT_TRUE(taken().empty());
  x(5) = 2, x(5) = 3, x(7) = 1;
  EXPECT_EQ(taken(), (std::vector<int>{5, 7}));
  EXPECT_EQ(x.HandedOut(), (std::vector<int>{2, 5, 5, 7}));  // the round's whole list

  const unsigned clears = x.Clears();
  x.Dimension(9);
  EXPECT_EQ(std::as_const(x)(5), 0);
  EXPECT_EQ(x.Clears(), clears + 1);
  EXPECT_TRUE(x.HandedOut().empty());
  x(5) = 4;
  EXPECT_EQ(taken(), std::vector<int>{5});

  x.NewBaseline();
  x.Dimension(9);
  EXPECT_EQ(x.Clears(), clears + 1);
  EXPECT_EQ(x.HandedOut().size(), 10u);
  EXPECT_TRUE(x.Changed(5));
}

// A run hands out its elements as the same writes one by one would: the same
// elements noted in the same order (one already noted this round not again,
// one written after a take noted anew), the same baselines, with a baseline
// and without one; a run reaching outside the table is error 9 with nothing
// handed out or written.
TEST(RtWatchedTable, ARunIsHandedOutAsItsElementsOneByOne) {
  Runtime rt;
  RuntimeScope scope(rt);
  struct Case {
    long long first, last;
    int error;
    size_t size;
  };
  for (const bool keepsBaseline : {true, false}) {
    for (const Case& c : {Case{1, 3, 0, 3}, Case{0, 5, 0, 6}, Case{4, 4, 0, 1}, Case{3, 2, 0, 0},
                          Case{-1, 2, kErrSubscript, 0}, Case{2, 6, kErrSubscript, 0}, Case{6, 7, kErrSubscript, 0}}) {
      SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last) + (keepsBaseline ? " baseline" : ""));
      RtWatchedTable<std::string> run(5), each(5);
      for (RtWatchedTable<std::string>* t : {&run, &each}) {
        (*t)(2) = "old";
        if (keepsBaseline) {
          t->NewBaseline();
        } else {
          t->NextRound();
        }
        (*t)(3) = "before";  // noted before the run
        t->TakeNewlyHandedOut();
        (*t)(4) = "taken";  // noted after the take: noted again in the run
      }
      int error = 0;
      std::span<std::string> cells;
      error = RaisedError([&] { cells = run.Run(c.first, c.last); });
      EXPECT_EQ(error, c.error);
      EXPECT_EQ(cells.size(), c.size);
      for (size_t k = 0; k < cells.size(); ++k) cells[k] = "new" + std::to_string(k);
      if (error == 0) {
        for (long long i = c.first; i <= c.last; ++i) each(i) = "new" + std::to_string(i - c.first);
      }
      EXPECT_EQ(run.HandedOut(), each.HandedOut());
      for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(std::as_const(run)(i), std::as_const(each)(i)) << i;
        EXPECT_EQ(run.Baseline(i), each.Baseline(i)) << i;
        EXPECT_EQ(run.Changed(i), each.Changed(i)) << i;
      }
    }
  }
}

}  // namespace
