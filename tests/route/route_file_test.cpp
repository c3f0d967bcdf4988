// The route file: what it holds byte for byte, and what a read gives back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "files/line_file.h"
#include "points/point_question.h"
#include "runtime/files.h"

namespace {

// Each test works on ROUTE.RSN in the fixture's data folder. Write serialises one App's tables,
// Read loads the file into the fixture's app, and Bytes and Put let a test check or hand-build the
// raw file, so what is written and what is read can be tested apart.
class RouteFileTest : public PointQuestionTest {
 protected:
  std::string Path() const { return app.shell.DataFolder + "ROUTE.RSN"; }
  void Write(App& from) {
    // File number 1 is opened for output on the route path before the writer runs, so it must be
    // the channel WriteRouteAndProfileRecords writes to.
    RtOpen(1, Path(), RtFileMode::Output);
    WriteRouteAndProfileRecords(from);
  }
  std::string Bytes() const {
    // Binary mode keeps the "\r\n" line ends and every byte as written, so byte comparisons are
    // exact.
    std::ifstream in(Path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Put(const std::string& bytes) {
    std::ofstream out(Path(), std::ios::binary);
    out << bytes;
  }
  bool Read() { return LoadRouteFile(app, Path()); }
  // Fills the vertical table from index 0 in the order given, leaving later entries as they were.
  static void SetVertical(App& a, std::initializer_list<double> values) {
    int k = 0;
    for (double v : values) a.route.VerticalTable(k++) = v;
  }
};

TEST_F(RouteFileTest, EmptyTablesWriteOnlyTheEndLineAndReadBackEmpty) {
  // With every table empty, the file holds only the end line.
  Write(app);
  EXPECT_EQ(Bytes(), "\x03\r\n");
  app.route.RouteValue(1) = 5;
  app.route.RouteLabel(7) = "OLD";
  app.route.VerticalTable(2) = 3;
  // Values set after the write come back as 0 or empty, so a read replaces the tables rather than
  // merging into them.
  EXPECT_TRUE(Read());
  EXPECT_EQ(app.route.RouteValue(1), 0);
  EXPECT_EQ(app.route.RouteLabel(7), "");
  EXPECT_EQ(app.route.VerticalTable(2), 0);
}

TEST_F(RouteFileTest, RoundTripsWholeValuesAndGradeLinesFromZero) {
  App from;
  from.route.RouteValue(0) = 1234.5678;
  from.route.RouteLabel(0) = "始点追加距離";
  from.route.RouteValue(1) = 20;
  from.route.RouteValue(5) = 3;
  from.route.RouteLabel(5) = "K3";
  // From TD 0, Z 0, with a break of Z 0 and VCL 0, closed at change point 3.
  SetVertical(from, {0, 0, 0, 50, 0, 0, 120, 4.25, 30, 200, 1, 9999});
  Write(from);
  const std::string bytes = Bytes();
  // The slash, the 16-byte value field padded with spaces, then the first four bytes of the label
  // make up these 21 bytes.
  EXPECT_EQ(bytes.substr(0, 21), "/ 1234.5678      \x8En\x93_");  // 16-byte field, then the label
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "\x03\r\n");
  ASSERT_TRUE(Read());
  EXPECT_EQ(app.route.RouteValue(0), 1234.5678);
  EXPECT_EQ(app.route.RouteLabel(0), from.route.RouteLabel(0));
  EXPECT_EQ(app.route.RouteValue(5), 3);
  EXPECT_EQ(app.route.RouteLabel(5), "K3");
  // All 12 entries, zeros included, must come back equal.
  for (int k = 0; k < 12; ++k) EXPECT_EQ(app.route.VerticalTable(k), from.route.VerticalTable(k)) << k;
}

// The largest and smallest values are printed with an exponent: the 16-byte
// route field keeps it and cuts the mantissa, and both rows read it back.
TEST_F(RouteFileTest, ValuesPrintedWithAnExponentKeepItThroughAWriteAndARead) {
  struct Case {
    double value;
    const char* field;  // as the route row writes it
    // routeBack is what the 16-byte field, cut to fit, reads back as. For example,
    // 7.77777777777778e26 becomes " 7.77777777D+026" and reads as 7.77777777e26, while the
    // vertical row keeps every digit.
    double routeBack;
    double verticalBack;  // its row is not cut
  };
  const Case cases[] = {
      {7.77777777777778e26, " 7.77777777D+026", 7.77777777e26, 7.77777777777778e26},
      {-1.23456789012345e300, "-1.23456789D+300", -1.23456789e300, -1.23456789012345e300},
      {5.55111512312578e-17, " 5.55111512D-017", 0, 0},
      {-1234567.89012345, "-1234567.8901234", -1234567.8901, -1234567.8901},  // no exponent: cut
      {1e15, " 1D+015         ", 1e15, 1e15},
  };
  for (const Case& c : cases) {
    App from;
    from.route.RouteValue(0) = c.value;
    from.route.RouteLabel(0) = "L";
    SetVertical(from, {c.value, 1, 2});
    Write(from);
    const std::string bytes = Bytes();
    // The 18 bytes are the slash, the 16-byte field and the one-letter label.
    EXPECT_EQ(bytes.substr(0, 18), "/" + std::string(c.field) + "L") << c.value;
    ASSERT_TRUE(Read()) << c.value;
    EXPECT_EQ(app.route.RouteValue(0), c.routeBack) << c.value;
    EXPECT_EQ(app.route.RouteLabel(0), "L") << c.value;
    EXPECT_EQ(app.route.VerticalTable(0), c.verticalBack) << c.value;
  }
}

TEST_F(RouteFileTest, ProfileRecordsAreSkipped) {
  App from;
  from.route.RouteValue(1) = 20;
  SetVertical(from, {0, 10, 0, 100, 12, 9999});
  from.profile.ProfileMode = 1;
  // Starts with "/" like a route row, so the read must skip it rather than add a second route row.
  from.profile.ProfileTypeName = "/x";  // a text field that looks like a route row
  from.profile.ProfileDatumLevel = 77;
  Write(from);
  EXPECT_NE(Bytes().find("~1,"), std::string::npos);
  ASSERT_TRUE(Read());
  EXPECT_EQ(app.route.RouteValue(1), 20);
  EXPECT_EQ(app.route.RouteValue(2), 0);
  EXPECT_EQ(app.route.RouteLabel(1), "");
  EXPECT_EQ(app.route.VerticalTable(4), 12);
  // The fixture's app never held profile values, so 0 shows that the read skipped the profile
  // records.
  EXPECT_EQ(app.profile.ProfileDatumLevel, 0);
  EXPECT_EQ(app.profile.ProfileMode, 0);
}

TEST_F(RouteFileTest, LabelsWithAPointNameFindThatPointInThisJob) {
  SetPoint(7, 1, 2, "KP9");
  // A label beginning "$ " names a point, and the read looks that name up in the current job. KP9
  // is point 7, so 7 replaces the stored 3.
  Put("/ 3              $ KP9        ｽﾀｰﾄ点\r\n/ 4              K4\r\n\x03\r\n");
  ASSERT_TRUE(Read());
  EXPECT_EQ(app.route.RouteValue(0), 7);  // re-found by name
  EXPECT_EQ(app.route.RouteValue(1), 4);  // a plain label keeps its number
}

TEST_F(RouteFileTest, FilesThatCannotBeReadChangeNothing) {
  app.route.RouteValue(1) = 25;
  app.route.VerticalTable(0) = 9;
  const struct {
    const char* what;
    std::string bytes;  // empty: no file
    const char8_t* says;
  } cases[] = {
      {"missing", "", u8"ROUTE.RSN がありません。"},
      {"binary garbage", "/ 1              \x01\x02\r\n\x03\r\n", u8"ROUTE.RSN 1行目を読めません。"},
      {"more than 1000 rows", std::string(), u8"ROUTE.RSN 1001行目: 路線の表がいっぱいです(1000 まで)。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with no file; the missing-file case then writes nothing.
    std::remove(Path().c_str());
    if (!c.bytes.empty()) Put(c.bytes);
    // This case's bytes stay empty in the table, so only this branch writes its file: 1001 rows,
    // one more than the table holds.
    if (std::string(c.what) == "more than 1000 rows") {
      std::string rows;
      for (int k = 0; k < 1001; ++k) rows += "/ 1              \r\n";
      Put(rows);
    }
    EXPECT_FALSE(Read());
    EXPECT_TRUE(Printed(U8(u8" ") + U8(c.says))) << c.what;
    // The values set before the loop must survive every failed read.
    EXPECT_EQ(app.route.RouteValue(1), 25);
    EXPECT_EQ(app.route.VerticalTable(0), 9);
  }
}

TEST_F(RouteFileTest, WithoutTheEndLineTheLastRecordIsKept) {
  // The last line has neither a line end nor the end line, yet its "^" record still fills vertical
  // entry 0.
  Put("/ 0              \r\n/ 20             \r\n^ 100 ");
  ASSERT_TRUE(Read());
  EXPECT_EQ(app.route.RouteValue(1), 20);
  EXPECT_EQ(app.route.VerticalTable(0), 100);
}

}  // namespace
