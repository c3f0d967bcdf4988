// The levelling runs of the field-book calculation: the rounding rules, the
// start record, the three reports of a round trip and a one-way run checked
// against an independent reduction, the decided closing height, import and
// registration of the levelled points, and the runs' edge cases.
#include "traverse/levelling_calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "cogo/kind_fixture.h"
#include "fieldbook/records.h"
#include "runtime/text.h"
#include "traverse/field_book_calculation.h"
#include "traverse/levelling_book.h"
#include "traverse/levelling_registration.h"

namespace {

using levelling_book::Reading;
using levelling_book::ReadingRecord;
using levelling_book::StartRecord;
using levelling_book::kBm2;
using levelling_book::kForward;
using levelling_book::kReturn;
using levelling_book::kStart;

class LevellingTest : public KindTest {
 protected:
  // Runs the base fixture's set-up first, so the two settings below replace whatever it leaves and
  // hold for every test of this fixture.
  void SetUp() override {
    KindTest::SetUp();
    app.settings.ZD = 2;
    app.cogo.ReturnMenu = 4;
  }
  // Writes the start record as record 1, then the forward readings, then the back readings, each
  // with a tail picked by one running index. For example, a start record with two forward and two
  // back readings fills records 1 to 5 and sets the count to 5.
  void Book(const std::string& start, const std::vector<Reading>& forward, const std::vector<Reading>& back = {},
            const std::vector<std::string>& tails = {}) {
    std::vector<std::string> records = {start};
    // k counts across both runs, not per run, so tails[k] belongs to the k-th reading overall with
    // the forward run first; a reading past the end of tails gets an empty tail.
    std::size_t k = 0;
    for (const auto* run : {&forward, &back}) {
      for (const Reading& r : *run) {
        records.push_back(ReadingRecord(r, k < tails.size() ? tails[k] : ""));
        ++k;
      }
    }
    fieldbook::State& f = app.fieldbook;
    // Record numbers start at 1 and are passed as doubles; every attribute is cleared so no text
    // from an earlier book reaches the calculation.
    for (std::size_t i = 0; i < records.size(); ++i) {
      f.FieldBookRecord(static_cast<double>(i + 1)) = records[i];
      f.FieldBookAttribute(static_cast<double>(i + 1)) = "";
    }
    // The count is set last, to the number of records just written, so the calculation reads
    // exactly this book.
    f.FieldBookCount = static_cast<double>(records.size());
  }
  // The continuous kind: start number proposed, the registration choice, the
  // start height and the decided closing height as answered.
  void Calculate(const std::string& choice, const std::string& start = "", const std::string& closing = "") {
    Run(FieldBookCalculation, "1\n\n" + choice + "\n" + start + "\n" + closing + "\n");
  }
  // The lines of the report that opens with `title` (UTF-8), up to its "_".
  std::vector<std::vector<std::string>> Reports(const std::string& title) {
    std::vector<std::vector<std::string>> reports;
    // The buffer holds CP932 text, so the UTF-8 title is converted before lines are compared
    // against it.
    const std::string cp = rt::Utf8ToCp932(title);
    bool in = false;
    for (const std::string& line : lines_) {
      // Each printing of the title opens a new entry, which is why a round trip yields two
      // observation reports from one title. A title seen before the closing "_" also starts a new
      // entry; the title line itself is not kept.
      if (line == cp) {
        reports.emplace_back();
        in = true;
        continue;
      }
      if (!in) continue;
      // A line "_" closes the report and is not kept; lines after it are skipped until the title
      // appears again.
      if (line == "_") {
        in = false;
        continue;
      }
      reports.back().push_back(line);
    }
    return reports;
  }
  // Reports reads only this snapshot, so ReadBuffer must run after Calculate and before Reports or
  // the extra checks, or they see stale lines.
  void ReadBuffer() { lines_ = BufferLines(); }
  // The line of a report that begins with the 8-column name.
  static std::string LineOf(const std::vector<std::string>& report, const std::string& name) {
    // The name is padded with blanks and cut to 8 characters, so "P1" matches a line starting "P1
    // ". The first match wins, and an empty string means no line, which the tests use to show a
    // point is absent.
    const std::string key = (name + "        ").substr(0, 8);
    for (const std::string& l : report) {
      if (l.compare(0, 8, key) == 0) return l;
    }
    return "";
  }
  // Columns are 1-based and inclusive: Field(l, 11, 17) reads the seven characters from index 10.
  // A line shorter than first gives NaN, so a missing field fails any EXPECT_NEAR. A blank field
  // reads as 0 through atof.
  static double Field(const std::string& line, int first, int last) {
    if (line.size() < static_cast<std::size_t>(first)) return NAN;
    return std::atof(line.substr(first - 1, last - first + 1).c_str());
  }
  // The two values of a book's "[fn-bn]" line.
  static std::pair<double, double> Check(const std::vector<std::string>& book) {
    // The first line holding "[fn-bn]" supplies both values; without one the pair is NaN and NaN.
    for (const std::string& l : book) {
      if (l.find("[fn-bn]") != std::string::npos) return {Field(l, 30, 36), Field(l, 40, 46)};
    }
    return {NAN, NAN};
  }
  // ASSERT_FALSE leaves only this helper, not the calling test, so later checks in the test still
  // run after a missing line.
  void ExpectBookLines(const std::vector<std::string>& book, const levelling_book::CalculationBook& expected) {
    for (const levelling_book::Line& e : expected.lines) {
      SCOPED_TRACE(e.name);
      const std::string l = LineOf(book, e.name);
      ASSERT_FALSE(l.empty());
      // The observed columns are compared to 5e-4, within the printed millimetre. The decided
      // difference and height are compared to 1e-9, so they must equal the independent reduction
      // exactly as printed.
      EXPECT_NEAR(Field(l, 11, 17), e.forward, 5e-4);
      EXPECT_NEAR(Field(l, 21, 27), e.back, 5e-4);
      // The sign of the expected mean picks the column: a mean of 0 or more is read from the plus
      // column 31-37, a negative one from the minus column 41-47.
      const double mean = e.mean >= 0 ? Field(l, 31, 37) : Field(l, 41, 47);
      EXPECT_NEAR(mean, e.mean, 5e-4);
      EXPECT_NEAR(Field(l, 51, 57), e.correction, 5e-4);
      EXPECT_NEAR(Field(l, 61, 69), e.decidedDifference, 1e-9);
      EXPECT_NEAR(Field(l, 73, 81), e.height, 1e-9);
    }
  }
  std::vector<std::string> lines_;
};

// ---- Rounding and the start record ----

TEST(LevellingRounding, EvenMillimetreAndMillimetreRounding) {
  struct Case {
    double x, even;
  } cases[] = {{12.3455, 12.346}, {12.3445, 12.344}, {0.0005, 0.000}, {0.0015, 0.002},
               {0.00049, 0.00049}, {0.00051, 0.00051}, {-0.0015, -0.002}, {1.23456, 1.23456}};
  // The cases expect only a value on an exact half millimetre to change, going to the even
  // millimetre (12.3455 to 12.346, 12.3445 to 12.344). Any other value, such as 0.00049 or
  // 1.23456, comes back as it was.
  for (const Case& c : cases) EXPECT_NEAR(traverse::EvenMillimetreRounded(c.x), c.even, 1e-12) << c.x;
  EXPECT_DOUBLE_EQ(traverse::MillimetreRounded(1.2345), 1.235);
  // Halves go upwards, not away from zero: -1.2345 becomes -1.234.
  EXPECT_DOUBLE_EQ(traverse::MillimetreRounded(-1.2345), -1.234);  // halves upwards
  EXPECT_DOUBLE_EQ(traverse::MillimetreRounded(2.0004), 2.0);
}

TEST(LevellingRounding, SumsOnAnExactHalfRoundUp) {
  // Sums as the calculation forms them, each on a decimal half that the
  // binary sum misses by a few units in the last place.
  const struct {
    double x, factor, rounded;
  } cases[] = {
      {80.523 + 0.8124 - 0.5849, 1000, 80.751},          // 80.75049999999999
      {-(80.523 + 0.8124 - 0.5849), 1000, -80.750},      // halves upwards
      {-0.05 - -0.04995, 10000, 0.0},                    // a correction of -0.00005
      {1.2345, 1000, 1.235},                              // exact halves stay as they were
      {1.2344999950, 1000, 1.234},                        // 5e-9 m below the half is below it
      {1.2345000001, 1000, 1.235},
  };
  // HalfUpRounded scales by factor before rounding. The binary sum 80.75049999999999 must still
  // count as the half and give 80.751, while 1.2344999950, 5e-9 m below the half, must not. The
  // case -0.00005 at factor 10000 is -0.5 and rounds up to 0.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(traverse::HalfUpRounded(c.x, c.factor), c.rounded) << c.x;
}

TEST(LevellingStartRecord, HeightAfterTheLabelInBothFormsAndTheClosingName) {
  const std::string written = StartRecord("BM1", 12.345);
  const std::string ended = StartRecord("BM1", 12.345, "BM2");
  // The height follows "H=" in a fixed-width field, with the closing name, when given, after "-->"
  // in the label.
  EXPECT_EQ(written, "*_BM1                 H=  12.3450");
  EXPECT_EQ(ended, "*_BM1     -->BM2        H=  12.3450");
  EXPECT_DOUBLE_EQ(traverse::LevellingStartHeightOf(written), 12.345);
  EXPECT_DOUBLE_EQ(traverse::LevellingStartHeightOf(ended), 12.345);
  EXPECT_DOUBLE_EQ(traverse::LevellingStartHeightOf(StartRecord("BM1", -3.25, "BM2")), -3.25);
  // A record without "H=" reads as height 0.
  EXPECT_DOUBLE_EQ(traverse::LevellingStartHeightOf("*_BM1"), 0);
  // The closing name comes back padded to 8 characters, as written in the record.
  EXPECT_EQ(traverse::LevellingClosingNameOf(ended), "BM2     ");
  // StoredNameOf drops trailing blanks but keeps leading ones, so " 12 " stays " 12".
  EXPECT_EQ(traverse::StoredNameOf(" 12 "), " 12");
  EXPECT_EQ(traverse::StoredNameOf("A12 "), "A12");
}

// ---- A round trip ----

TEST_F(LevellingTest, RoundTripBooksAdjustmentAndImport) {
  // BM2 and P2 are each stored twice; BM2 at point 5 holds kBm2, which is the height proposed
  // below. Import writes to points 2 and 3, the lowest-numbered of each name, so points 4 and 5
  // keep their heights.
  Place({{"BM1", 0, 0, kStart}, {"BM2", 0, 0, 9.0}, {"P2", 1, 1, 0}, {"P2", 2, 2, 7.0}, {"BM2", 0, 0, kBm2}});
  Book(StartRecord("BM1", kStart, "BM2"), kForward, kReturn);
  Calculate("2");
  // The last stored BM2 is proposed as the decided closing height.
  EXPECT_GE(CountContaining(U8(u8"決定閉合点  H=    11.755")), 1);
  EXPECT_GE(CountContaining(U8(u8"   平均閉合点  H=    11.752")), 1);
  ReadBuffer();
  const auto observation = Reports(U8(u8"直接水準測量観測簿"));
  ASSERT_EQ(observation.size(), 2u);
  EXPECT_EQ(observation[0][0], rt::Utf8ToCp932(U8(u8"路線＝ BM1     -->BM2      往路")));
  EXPECT_EQ(observation[1][0], rt::Utf8ToCp932(U8(u8"路線＝ BM1     -->BM2      復路")));
  // Each observation report is checked against an independent reduction from height 0: the first
  // value must equal backsights minus foresights, the second rises minus falls.
  const std::vector<Reading>* runs[] = {&kForward, &kReturn};
  for (int k = 0; k < 2; ++k) {
    const levelling_book::Book b = levelling_book::Reduce(*runs[k], 0);
    const auto [sums, check] = Check(observation[k]);
    EXPECT_NEAR(sums, b.backsights - b.foresights, 5e-4) << k;
    EXPECT_NEAR(check, b.rises - b.falls, 5e-4) << k;
  }
  const auto calculation = Reports(U8(u8"直接水準測量計算簿"));
  ASSERT_EQ(calculation.size(), 1u);
  // The independent calculation keeps only points found on both runs, giving two lines; P1 and TP1
  // must be missing from the printed report.
  const levelling_book::CalculationBook expected = levelling_book::Calculate(kForward, kReturn, kStart, kBm2);
  ASSERT_EQ(expected.lines.size(), 2u);  // P1 and TP1 are not on the return run
  ExpectBookLines(calculation[0], expected);
  EXPECT_TRUE(LineOf(calculation[0], "P1").empty());
  EXPECT_TRUE(LineOf(calculation[0], "TP1").empty());
  EXPECT_NEAR(expected.lines.back().height, kBm2, 1e-9);
  // Imported: the lowest-numbered of each name; the later ones stay.
  EXPECT_NEAR(app.points.PointZ(1), kStart, 1e-9);
  EXPECT_NEAR(app.points.PointZ(2), kBm2, 1e-9);
  EXPECT_NEAR(app.points.PointZ(3), expected.lines[0].height, 1e-9);
  EXPECT_NEAR(app.points.PointZ(4), 7.0, 1e-9);
  // After the height, the report shows the stored name in parentheses, padded to 8.
  EXPECT_EQ(LineOf(calculation[0], "P2").substr(82), " (P2      )");
  // The summary: sections, misclosure and its share.
  const std::string& summary = calculation[0][calculation[0].size() - 1];
  EXPECT_NEAR(Field(summary, 31, 37), expected.misclosure, 5e-4);
  EXPECT_NEAR(Field(summary, 50, 60), expected.perSection, 1e-8);
  EXPECT_EQ(Field(calculation[0][calculation[0].size() - 2], 46, 48), expected.sections);
}

// ---- A one-way run ----

TEST_F(LevellingTest, OneWayRunRegisteredAsXyOrXz) {
  // '^' marks a back sight and '\'' a fore sight. Heights from 5: B = 5 + 1.2 - 1.0 = 5.2, C = 5.2
  // + 1.5 - 0.7 = 6.0, and D, from the same back sight, = 5.2 + 1.5 - 1.9 = 4.8.
  const std::vector<Reading> run = {{'^', "A", 10, 1.2}, {'\'', "B", 12.346, 1.0}, {'^', "B", 10, 1.5},
                                    {'\'', "C", 11, 0.7}, {'\'', "D", 9, 1.9}};
  // Column 35: none for A, "A" for B (no attribute, no vertex), "2" with a
  // code for C, blank with a code for D.
  const std::vector<std::string> tails = {"", std::string(8, ' ') + "A-X", "", std::string(8, ' ') + "2CODE",
                                          std::string(8, ' ') + " CODE"};
  // Choice 3 registers the height as X and the distance as Y; choice 4 registers the distance as X
  // and the height as Z, as the checks below show.
  for (const double choice : {3.0, 4.0}) {
    SCOPED_TRACE(choice);
    // Points and line vertices are reset on each pass, because registration adds both.
    Place({{"A", 0, 0, 5.0}});
    app.lines.LineVertexCount = 0;
    Book(StartRecord("A", 5), run, {}, tails);
    ForgetTranscript();
    Calculate(RtStr(choice));
    EXPECT_GE(CountContaining(U8(u8"   片道閉合点  H=     4.800")), 1);
    ReadBuffer();
    const auto observation = Reports(U8(u8"直接水準測量観測簿"));
    ASSERT_EQ(observation.size(), 1u);
    EXPECT_EQ(observation[0][0], rt::Utf8ToCp932(U8(u8"路線＝ A                   往路")));
    const levelling_book::Book b = levelling_book::Reduce(run, 0);
    EXPECT_NEAR(Check(observation[0]).first, b.backsights - b.foresights, 5e-4);
    EXPECT_NEAR(Check(observation[0]).second, b.rises - b.falls, 5e-4);
    const auto calculation = Reports(U8(u8"直接水準測量計算簿"));
    ASSERT_EQ(calculation.size(), 1u);
    // Closed on its own final height: nothing to correct.
    const levelling_book::CalculationBook expected = levelling_book::Calculate(run, {}, 5, 4.8);
    ExpectBookLines(calculation[0], expected);
    const std::string& summary = calculation[0][calculation[0].size() - 1];
    EXPECT_NEAR(Field(summary, 10, 17), 0, 1e-9);  // the return column
    EXPECT_EQ(Field(calculation[0][calculation[0].size() - 2], 46, 48), 3);
    // A, B, C, D registered from number 2.
    const bool xz = choice == 4;
    const double heights[] = {5, 5.2, 6.0, 4.8};
    // B's reading distance 12.346 is registered as 12.35.
    const double distances[] = {10, 12.35, 11, 9};
    const char* names[] = {"A", "B", "C", "D"};
    for (int k = 0; k < 4; ++k) {
      const int n = 2 + k;
      EXPECT_EQ(app.points.PointName(n), names[k]);
      EXPECT_NEAR(app.points.PointX(n), xz ? distances[k] : heights[k], 1e-9) << k;
      EXPECT_NEAR(app.points.PointY(n), xz ? 0 : distances[k], 1e-9) << k;
      EXPECT_NEAR(app.points.PointZ(n), xz ? heights[k] : 0, 1e-9) << k;
    }
    // Points 3 to 5 are B, C and D. B's tail "A-X" leaves it without an attribute, while C and D
    // keep the text after the 8 blanks, leading blank included.
    EXPECT_EQ(app.points.PointAttribute(3), "");
    EXPECT_EQ(app.points.PointAttribute(4), "2CODE");
    EXPECT_EQ(app.points.PointAttribute(5), " CODE");
    // Only points 2, 4 and 5 become vertices; B is skipped.
    ASSERT_EQ(app.lines.LineVertexCount, 3);
    const int types[] = {9, 2, 9};
    const int numbers[] = {2, 4, 5};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(app.lines.LinePointNumber(k + 1), numbers[k]);
      EXPECT_EQ(app.lines.LineType(k + 1), types[k]);
      EXPECT_EQ(app.lines.LineLayer(k + 1), 1);
    }
    // Clears what was registered on this pass before the next choice runs.
    ForgetRegistered();
  }
}

TEST_F(LevellingTest, AHeightOnAnExactHalfMillimetreIsRegisteredRoundedUp) {
  // 80.523 + 0.8124 - 0.5849 = 80.7505: the sum the run forms lies just below.
  const std::vector<Reading> run = {{'^', "A", 10, 0.8124}, {'\'', "B", 10, 0.5849}};
  Place({{"A", 0, 0, 80.523}});
  Book(StartRecord("A", 80.523), run);
  Calculate("4");
  ReadBuffer();
  const auto calculation = Reports(U8(u8"直接水準測量計算簿"));
  ASSERT_EQ(calculation.size(), 1u);
  // Here 80.7505 must show and register as 80.751. Point A is placed as 1, so A registers as 2 and
  // B as 3.
  EXPECT_NEAR(Field(LineOf(calculation[0], "B"), 73, 81), 80.751, 1e-9);
  EXPECT_EQ(app.points.PointName(3), "B");
  EXPECT_DOUBLE_EQ(app.points.PointZ(3), 80.751);
}

// ---- Edge cases ----

TEST_F(LevellingTest, EdgeCasesOfRunsBooksAndRegistration) {
  const std::string fall = std::string(8, ' ');
  // Each case holds the start record and the start and decided heights for the independent
  // calculation, the runs, the registration choice, and extra checks run after the common ones.
  struct Case {
    const char* what;
    std::string start;
    double startHeight, decided;
    std::vector<Reading> forward, back;
    std::string choice;
    std::function<void()> extra;
  };
  const std::vector<Case> cases = {
      {"negative start height", StartRecord("A", -2.5), -2.5, -3.0, {{'^', "A", 5, 1.0}, {'\'', "B", 5, 1.5}}, {}, "1",
       [&] {
         const auto calc = Reports(U8(u8"直接水準測量計算簿"));
         ASSERT_EQ(calc.size(), 1u);
         // Index 3 is the start line of the calculation report; B's mean 1.0 - 1.5 = -0.5 goes in
         // the minus column.
         EXPECT_NEAR(Field(calc[0][3], 73, 81), -2.5, 1e-9);  // the start line
         EXPECT_NEAR(Field(LineOf(calc[0], "B"), 41, 47), -0.5, 1e-9);
       }},
      {"a name twice in the return run", StartRecord("S", 1, "E"), 1, 1.525,
       {{'^', "S", 10, 1.5}, {'\'', "P", 10, 1.0}, {'^', "P", 10, 1.4}, {'\'', "E", 10, 1.7}},
       {{'^', "E", 10, 1.2}, {'\'', "P", 10, 1.499}, {'\'', "X", 10, 1.0}, {'^', "X", 10, 1.1}, {'\'', "P", 10, 1.65},
        {'^', "P", 10, 1.0}, {'\'', "S", 10, 1.5}},
       "1", [] {}},
      {"a zero mean in the plus column, all distances 0", StartRecord("A", 3), 3, 3.0,
       {{'^', "A", 0, 1.25}, {'\'', "B", 0, 1.25}}, {}, "1",
       [&] {
         const auto calc = Reports(U8(u8"直接水準測量計算簿"));
         ASSERT_EQ(calc.size(), 1u);
         // A mean of 0 (1.25 - 1.25) prints in the plus column, columns 29-48, with the minus
         // column left blank.
         EXPECT_EQ(LineOf(calc[0], "B").substr(28, 20), "    0.000           ");
         const auto book = Reports(U8(u8"直接水準測量観測簿"));
         ASSERT_EQ(book.size(), 1u);
         bool found = false;
         for (const std::string& l : book[0]) {
           // rfind at 0 tests for a line starting with the label; with all distances 0, both sums
           // print as blanks.
           if (l.rfind(rt::Utf8ToCp932(U8(u8"[距離和]")), 0) == 0) {
             EXPECT_EQ(l.substr(8, 10), std::string(10, ' '));
             EXPECT_EQ(l.substr(18, 11), "           ");
             found = true;
           }
         }
         EXPECT_TRUE(found);
       }},
      {"a stored name with a leading blank imported", StartRecord("A", 2), 2, 2.3,
       {{'^', "A", 5, 1.0}, {'\'', "7", 5, 0.7}}, {}, "2",
       [&] {
         // Its stored height is proposed as the closing height and imported.
         const auto calc = Reports(U8(u8"直接水準測量計算簿"));
         ASSERT_EQ(calc.size(), 1u);
         // Point 2 is stored as " 7" with height 2.3; the fore sight "7" must find it, use 2.3 as
         // the closing height and import into point 2.
         EXPECT_EQ(LineOf(calc[0], "7").substr(82), " (7       )");
         EXPECT_GE(CountContaining("  --->      2  7"), 1);
       }},
      {"a run ending on a back sight", StartRecord("A", 4), 4, 4.5,
       {{'^', "A", 5, 1.0}, {'\'', "B", 5, 0.5}, {'^', "B", 5, 1.2}}, {}, "1",
       [&] {
         const auto calc = Reports(U8(u8"直接水準測量計算簿"));
         ASSERT_EQ(calc.size(), 1u);
         // The trailing back sight adds nothing: B stays 4 + 1.0 - 0.5 = 4.5.
         EXPECT_NEAR(Field(LineOf(calc[0], "B"), 73, 81), 4.5, 1e-9);
       }},
      {"the closing fore sight under another name", StartRecord("S", 1, "E"), 1, 1.2,
       {{'^', "S", 10, 1.5}, {'\'', "E1", 10, 1.3}},
       {{'^', "E", 10, 1.2}, {'\'', "S", 10, 1.4}}, "1",
       [&] {
         const auto books = Reports(U8(u8"直接水準測量観測簿"));
         ASSERT_EQ(books.size(), 2u);
         // The fore sight is named E1 though the start record closes on E; the two runs still give
         // 1.5 - 1.3 = 0.2 and 1.2 - 1.4 = -0.2.
         EXPECT_NEAR(Check(books[0]).first, 0.2, 1e-9);
         EXPECT_NEAR(Check(books[1]).first, -0.2, 1e-9);
       }},
      {"registration past a used number", StartRecord("A", 4), 4, 4.5,
       {{'^', "A", 5, 1.0}, {'\'', "B", 5, 0.5}}, {}, "3",
       [&] {
         // Registration starts at 2, which holds USED, so A goes to 3 and B to 4 with a message.
         // Choice 3 puts B's 4.5 in X.
         EXPECT_EQ(app.points.PointName(2), "USED");
         EXPECT_EQ(app.points.PointName(3), "A");
         EXPECT_EQ(app.points.PointName(4), "B");
         EXPECT_NEAR(app.points.PointX(4), 4.5, 1e-9);
         EXPECT_GE(CountContaining(U8(u8"は使用中です")), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from the same two points, with point 2 named USED.
    Place({{"Z", 1, 1, 0}, {"USED", 1, 1, 0}});
    // Only the leading-blank case puts " 7" at point 2.
    if (std::string(c.what).find("leading blank") != std::string::npos) SetPoint(2, 1, 1, " 7", 2.3);
    // Registration is pointed at number 2 so the used-number case runs into point 2.
    app.points.SetNextPointNumber(2);
    Book(c.start, c.forward, c.back);
    // Both the print buffer and the transcript are emptied so one case's reports and messages are
    // not read in the next.
    ResetPrintBuffer(app);
    ForgetTranscript();
    Calculate(c.choice);
    ReadBuffer();
    const auto calc = Reports(U8(u8"直接水準測量計算簿"));
    ASSERT_EQ(calc.size(), 1u);
    ExpectBookLines(calc[0], levelling_book::Calculate(c.forward, c.back, c.startHeight, c.decided));
    c.extra();
    ForgetRegistered();
  }
}

TEST_F(LevellingTest, RunWithoutForeSightIsRefusedAfterItsList) {
  // A run of only a back sight has no fore sight to close on.
  Book(StartRecord("A", 4), {{'^', "A", 5, 1.0}});
  Calculate("1");
  ReadBuffer();
  EXPECT_GE(CountContaining(U8(u8"前視が無いので水準計算はできません")), 1);
  // No observation report is printed, yet the list ends with "_" and the final message still
  // appears.
  EXPECT_TRUE(Reports(U8(u8"直接水準測量観測簿")).empty());
  EXPECT_TRUE(Holds(lines_, "_"));
  EXPECT_TRUE(Printed(U8(u8"ｹｲｻﾝ ｵﾜﾘ")));
}

TEST_F(LevellingTest, RunEndingOnTheLastRecordOfTheTable) {
  // The run fills the book's last records up to 9999.
  const std::vector<Reading> run = {{'^', "A", 5, 1.0}, {'\'', "B", 5, 0.5}, {'^', "B", 5, 1.1}, {'\'', "C", 5, 1.6}};
  fieldbook::State& f = app.fieldbook;
  // Places the start record at capacity - 4 and the four readings up to the last record, capacity
  // itself, which is also set as the count. Heights run 4, 4.5, then C = 4.5 + 1.1 - 1.6 = 4.0.
  const double first = fieldbook::kRecordCapacity - static_cast<double>(run.size());
  f.FieldBookRecord(first) = StartRecord("A", 4);
  for (std::size_t k = 0; k < run.size(); ++k) f.FieldBookRecord(first + 1 + static_cast<double>(k)) = ReadingRecord(run[k]);
  f.FieldBookCount = fieldbook::kRecordCapacity;
  Calculate("1");
  ReadBuffer();
  const auto calc = Reports(U8(u8"直接水準測量計算簿"));
  ASSERT_EQ(calc.size(), 1u);
  ExpectBookLines(calc[0], levelling_book::Calculate(run, {}, 4, 4.0));
  EXPECT_TRUE(Printed(U8(u8"ｹｲｻﾝ ｵﾜﾘ")));
}


TEST_F(LevellingTest, RegistrationStopsAtTheEndOfThePointTable) {
  // Only the table's last number is free: A takes it, B finds none and the
  // calculation ends with a message, A kept.
  Place({{"Z", 1, 1, 0}});
  // With the next number set to the capacity, A takes the last number and B finds no free number.
  app.points.SetNextPointNumber(app.points.PointCapacity);
  Book(StartRecord("A", 4), {{'^', "A", 5, 1.0}, {'\'', "B", 5, 0.5}});
  Calculate("3");
  EXPECT_GE(CountContaining(U8(u8"登録できる点番がありません。計算を終わります")), 1);
  const int last = static_cast<int>(app.points.PointCapacity);
  EXPECT_EQ(app.points.PointName(last), "A");
  // The count ends at the last number with A kept, and no lower number holds B.
  EXPECT_EQ(app.points.PointCount(), last);
  for (int n = 1; n < last; ++n) EXPECT_NE(app.points.PointName(n), "B") << n;
}
}  // namespace
