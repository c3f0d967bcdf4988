// The SIMA file: its records against the record tables, the parcel section
// rewritten from the parcel work file, and the reader's records, with golden
// text written by hand and a small reader of the test's own that checks every
// record's fields.
#include "files/sima_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/point_names.h"
#include "files/parcel_records.h"
#include "points/point_table.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "support/sima_records.h"

namespace {

using sima_records::CheckedPoint;
using sima_records::CheckSimaRecords;
using sima_records::SplitAtCommas;

using files::ParseSimaLines;
using files::SimaParcelSectionOf;
using files::SimaPointRecord;
using files::SimaRead;
using files::SimaVertexWarning;

std::string Blanks(int n) { return std::string(n, ' '); }

// A point table whose points 1, 2, ... bear `names`, counted up to the last.
std::unique_ptr<points::Table> TableOf(const std::vector<std::string>& names) {
  auto table = std::make_unique<points::Table>();
  std::vector<points::Point> run;
  for (const std::string& name : names) run.push_back({name, 1, 0, 0, ""});
  table->PutRun(1, run);
  table->SetPointCount(static_cast<double>(names.size()));
  return table;
}

// ---- The points section ----

TEST(SimaPointRecord, TheWorkedExampleByteForByte) {
  EXPECT_EQ(SimaPointRecord(1, "T.1", -123.456, 456.789, 12.34),
            "A01,    1 ,T.1" + Blanks(13) + ",    -123.456000 ,     456.789000 ,     12.3400 ,");
}

TEST(SimaPointRecord, NameFieldIsSixteenBytesAndALongerNameIsWrittenWhole) {
  struct Case {
    std::string name;
    std::string field;  // between "A01,    7 ," and the X field
  };
  const std::string tail = "       1.000000 ,       2.000000 ,      3.0000 ,";
  const std::vector<Case> cases = {
      {" 12", "12" + Blanks(14) + ","},                            // a numeric name without its blank
      {"測点Ａ", "測点Ａ" + Blanks(10) + ","},                      // 6 bytes of Shift-JIS
      {"\x81\x40 K1", "K1" + Blanks(14) + ","},                    // full-width and half-width blanks
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP,"},                   // 16 bytes fill the field
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST,"},           // 20 bytes written whole
      {"境界杭一二三四五六", "境界杭一二三四五六,"},                // 18 bytes written whole
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SimaPointRecord(7, c.name, 1, 2, 3), "A01,    7 ," + c.field + tail) << c.name;
  }
}

TEST(SimaPointRecord, ACoordinateTooWideForItsFieldIsRefused) {
  EXPECT_EQ(SimaPointRecord(1, "P", 123456789.0, 0, 0), "");
  EXPECT_EQ(SimaPointRecord(1, "P", 0, -12345678.0, 0), "");
  EXPECT_EQ(SimaPointRecord(1, "P", 0, 0, 12345678.0), "");
  EXPECT_NE(SimaPointRecord(1, "P", 99999999.0, -9999999.0, 9999999.0), "");
}

TEST(SimaJobRecord, HoldsTheFixedFieldAndTheJobName) {
  EXPECT_EQ(files::SimaJobRecord("現場A"), "G00,1,現場A,");
}

// ---- The parcel section ----

// Points 1 to 6 as stored: number-like names with their leading blank.
const std::vector<std::string> kNames = {" 1", " 2", " 3", "K4", " 12", "杭6"};

TEST(SimaParcelSection, TheGoldenParcelFileIsRenumberedAndItsVerticesLookedUpByName) {
  const std::vector<std::string> parcelFile = {
      "",
      "D00, 7 ,12-3,1,",
      "B01, 1 ,1,",
      "B01, 9 ,12,",     // a stale number: "12" is point 5 now
      "B01, 4 ,K4,",
      "B01, 1 ,1,",      // the closed boundary repeats its first vertex
      "E00,",
      "E01, 1 ,1, 5 ,12, 4 ,K4,",
      "E99,",
      "D99,",
      "",
      "D00, 3 ,45,2,",
      "B01, 6 ,杭6,",
      "B01, 2 ,2,",
      "D99,",
  };
  const files::SimaParcelSection section = SimaParcelSectionOf(parcelFile, *TableOf(kNames));
  EXPECT_EQ(section.badLine, 0);
  EXPECT_EQ(section.lines, (std::vector<std::string>{
                               "D00, 1 ,12-3,1,",
                               "B01, 1 ,1,",
                               "B01, 5 ,12,",
                               "B01, 4 ,K4,",
                               "E00,",
                               "E01, 1 ,1, 5 ,12, 4 ,K4,",
                               "E99,",
                               "D99,",
                               "D00, 2 ,45,2,",
                               "B01, 6 ,杭6,",
                               "B01, 2 ,2,",
                               "D99,",
                           }));
  EXPECT_EQ(section.warnings, (std::vector<SimaVertexWarning>{{",12-3,1,", "1"}}));
  const std::vector<CheckedPoint> none = CheckSimaRecords(section.lines);
  EXPECT_TRUE(none.empty());
}

TEST(SimaParcelSection, RepeatedVerticesAreDroppedAgainstThePreviousTheOneBeforeAndTheFirst) {
  struct Case {
    std::vector<std::string> vertices;
    std::vector<std::string> kept;
  };
  const std::vector<Case> cases = {
      {{"1", "2", "1"}, {"1", "2"}},
      {{"1", "2", "3", "2"}, {"1", "2", "3"}},
      {{"1", "2", "3", "K4", "2"}, {"1", "2", "3", "K4", "2"}},
      {{"1", "1", "2"}, {"1", "2"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> parcelFile = {"D00, 1 ,9,1,"};
    for (const std::string& v : c.vertices) parcelFile.push_back("B01, 0 ," + v + ",");
    parcelFile.push_back("D99,");
    const files::SimaParcelSection section = SimaParcelSectionOf(parcelFile, *TableOf(kNames));
    std::vector<std::string> kept;
    for (const std::string& line : section.lines) {
      if (line.starts_with("B01")) kept.push_back(SplitAtCommas(line)[2]);
    }
    EXPECT_EQ(kept, c.kept) << parcelFile.size();
    EXPECT_EQ(section.warnings.size(), c.vertices.size() - c.kept.size());
  }
}

TEST(SimaParcelSection, ANameNoPointBearsIsReportedAndEveryLineStaysAWholeRecord) {
  const std::vector<std::string> parcelFile = {
      "D00, 1 ,8,1,",
      "B01, 1 ,1,",
      "B01, 7 ,X7,",  // no such point
      "B01, 2 ,2,",
      "E00,",
      "E01, 1 ,1, 7 ,X7, 2 ,2,",  // the whole triangle is left out
      "E99",                      // without its closing comma
      "D99,",
      "D00, 2 ,9,1,",            // a parcel that the file's end interrupts
      "B01, 3 ,3,",
  };
  const files::SimaParcelSection section = SimaParcelSectionOf(parcelFile, *TableOf(kNames));
  EXPECT_EQ(section.lines, (std::vector<std::string>{"D00, 1 ,8,1,", "B01, 1 ,1,", "B01, 2 ,2,", "E00,",
                                                     "E99,", "D99,", "D00, 2 ,9,1,", "B01, 3 ,3,", "D99,"}));
  EXPECT_EQ(section.warnings, (std::vector<SimaVertexWarning>{{",8,1,", "X7"}, {",8,1,", "X7"}}));
  CheckSimaRecords(section.lines);
}

// A head's fields are taken as every reader of "K.D" takes them: a quoted
// field is one field, whatever commas it holds, and goes out in its quotes.
TEST(SimaParcelSection, AQuotedFieldOfAHeadIsOneField) {
  const files::SimaParcelSection section =
      SimaParcelSectionOf({"D00,\"1,2\",\"A,B\",1,", "B01, 1 ,1,", "D99,", "D00, 2 , \"12-3\" ,1,", "D99,"}, *TableOf(kNames));
  EXPECT_EQ(section.lines, (std::vector<std::string>{"D00, 1 ,\"A,B\",1,", "B01, 1 ,1,", "D99,", "D00, 2 ,12-3,1,",
                                                     "D99,"}));
}

TEST(SimaParcelSection, ADoubleZeroLineWithoutItsCommaStopsTheWrite) {
  const files::SimaParcelSection section =
      SimaParcelSectionOf({"D00, 1 ,8,1,", "B01, 1 ,1,", "D99,", "D00 2"}, *TableOf(kNames));
  EXPECT_EQ(section.badLine, 4);
}

TEST(SimaParcelSection, EmptyLinesOnlyBetweenTextLinesAreKept) {
  const files::SimaParcelSection section =
      SimaParcelSectionOf({"", "", "REM,a,", "", "REM,b,", "D00, 1 ,8,1,", "D99,", "", ""}, *TableOf(kNames));
  EXPECT_EQ(section.lines, (std::vector<std::string>{"REM,a,", "", "REM,b,", "D00, 1 ,8,1,", "D99,"}));
}

// The parcel section a write gives, taken as the read of that file takes its
// lines (split at CR and LF alone, the names of boundary and triangle lines
// normalised) and written again, is the same: each record is taken by its own
// code wherever it stood, a field keeps the quotes its comma needs, and a
// vertex is judged by the name the read keeps.
TEST(SimaParcelSection, ASectionWrittenAndReadBackIsWrittenTheSameAgain) {
  const std::vector<std::string> names = {" 1", " 2", " 3", "K4", " 7"};
  auto readBack = [](const std::vector<std::string>& lines) {
    std::vector<std::string> parcelFile;
    for (const std::string& line : lines) parcelFile.push_back(files::ParcelLineWithNormalizedNames(line));
    return parcelFile;
  };
  const std::vector<std::vector<std::string>> cases = {
      // "D00,1,X,1,\r\x02B01,1,1,,B01,2,2,": a lone CR ends the D00 line.
      {"D00,1,X,1,", "\x02" "B01,1,1,,B01,2,2,,B01,1,1,", "D99,"},
      {"D00,1,X,1,", "E00,\x01" "1,B01,2,2,,E01,1,1,2,2,3,3,B01,2,2,", "D99,"},
      {"D00,1,X,1,", "\x1b" "D00,\"Z00,E99,E00,,\t", "Z00,B01,2,2,"},
      {"D00,1,X,1,", "E00,,B01,7,007,,B01,7,7,", "D99,"},
      {"D00,1,X,1,", "B01,9,Q,", "B01,1,1,", "B01,2,2,", "B01,3,3,", "B01,1,1,", "D99,"},
      {"D00,1,X,1,", "B01,1,1,", "X,D99,B01,7,007,"},
      // Heads longer than the 50 bytes kept, cut inside a quoted field: before
      // its comma, after it, at a blank, at a double-byte character.
      {"D00,1,\"" + std::string(60, 'A') + ",B\",1,", "D99,"},
      {"D00,1,\"A," + std::string(60, 'B') + "\",1,", "D99,"},
      {"D00,1,\"" + std::string(48, 'A') + "  C,D\",1,", "D99,"},
      {"D00,1,\"1,\x93\x93\x93\x93" + std::string(50, '\x93') + "\"", "D99,"},
      {"D00,1,LOT,\"," + std::string(45, 'K') + "\",1,", "D99,"},
      {"D00,1," + std::string(49, 'L') + ",1,", "D99,"},
  };
  constexpr size_t kKeptHeadBytes = 50;  // from the comma after the parcel's number
  for (const std::vector<std::string>& parcelFile : cases) {
    SCOPED_TRACE(parcelFile[1]);
    const files::SimaParcelSection first = SimaParcelSectionOf(readBack(parcelFile), *TableOf(names));
    ASSERT_EQ(first.badLine, 0);
    const files::SimaParcelSection again = SimaParcelSectionOf(readBack(first.lines), *TableOf(names));
    EXPECT_EQ(again.lines, first.lines);
    for (const std::string& line : first.lines) {
      if (line.starts_with("D00, 1 ")) {
        EXPECT_LE(line.size() - std::string_view("D00, 1 ").size(), kKeptHeadBytes);
      }
    }
  }
}

// The SIMA save and the parcel commands read "K.D" one way: the parcels the
// save writes are the parcels the chooser lists, with the vertices it finds,
// in a file from elsewhere too (a "D00" inside a line of text opens no parcel,
// a record holds its own fields, a head's line is the head's).
TEST(SimaParcelSection, WritesTheParcelsAndVerticesTheChooserLists) {
  const std::vector<std::string> names = {" 1", " 2", " 3", "K4"};
  // Each parcel as "land number:vertex,vertex".
  auto listed = [](const std::vector<area::StoredParcel>& parcels) {
    std::vector<std::string> text;
    for (const area::StoredParcel& p : parcels) {
      std::string line = p.lot + ":";
      for (const area::StoredVertex& v : p.boundary) line += v.name + ",";
      text.push_back(line);
    }
    return text;
  };
  auto written = [](const std::vector<std::string>& section) {
    std::vector<std::string> text;
    for (const std::string& line : section) {
      const std::vector<std::string> fields = rt::CommaFieldsOfLine(line);
      if (line.starts_with("D00")) text.push_back(fields[2] + ":");
      if (line.starts_with("B01")) text.back() += fields[2] + ",";
    }
    return text;
  };
  const struct {
    std::vector<std::string> file;
    std::vector<std::string> parcels;
  } cases[] = {
      {{"D00, 1 ,7,1,", "B01, 1 ,1,", "B01, 2 ,2,", "D99,"}, {"7:1,2,"}},
      {{"REM,D00,9,Z,1,", "D00, 1 ,7,1,", "B01, 1 ,1,", "D99,"}, {"7:1,"}},
      {{"D00, 1 ,7,1,", "B01, 1 ,1,", "REM,B01, 2 ,2,", "B01, 3 ,3,", "D99,"}, {"7:1,3,"}},
      {{"D00, 1 ,7,1,,B01, 2 ,2,", "B01, 1 ,1,", "D99,"}, {"7:1,"}},
      {{"D00, 1 ,7,1,", "B01, 1 ,1,,B01, 2 ,2,", "E00,", "E99,", "D99,D00, 2 ,\"8,9\",1,", "B01, 4 ,K4,"},
       {"7:1,2,", "8,9:K4,"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.front());
    EXPECT_EQ(listed(area::ParseParcelLines(c.file)), c.parcels);
    EXPECT_EQ(written(SimaParcelSectionOf(c.file, *TableOf(names)).lines), c.parcels);
  }
}

// ---- The reader ----

struct ReadCase {
  const char* what;
  std::vector<std::string> lines;
  std::vector<CheckedPoint> points;
  std::vector<std::string> parcelLines;
  int badLine = 0;
};

TEST(ParseSimaLines, ReadsPointsSectionsAndTheParcelLines) {
  const std::string dc2 = "\x12";
  const std::vector<ReadCase> cases = {
      {"a job with parcels, blank lines after A99",
       {"G00,1,A01,", "A00,", "A01,    1 ,P1              ,     10.000000 ,     20.000000 ,      3.0000 ,",
        "A99,", "", "D00, 1 ,1,1,", "", "D99,"},
       {{"P1", 10, 20, 3}},
       {"", "D00, 1 ,1,1,", "", "D99,"}},
      {"DC2 in the data ends it",
       {"A00,", "A01,1,P1,1,2,3,", dc2, "A01,2,P2,4,5,6,", "A99,", "D00, 1 ,1,1,"},
       {{"P1", 1, 2, 3}},
       {}},
      {"DC2 in the parcel section is copied",
       {"A00,", "A01,1,P1,1,2,3,", "A99,", dc2, "D99,"},
       {{"P1", 1, 2, 3}},
       {dc2, "D99,"}},
      {"an A01 without its closing comma keeps the next record",
       {"A00,", "A01,1,P1,1,2,3", "A01,2,P2,4,5,6,", "A99,"},
       {{"P1", 1, 2, 3}, {"P2", 4, 5, 6}},
       {}},
      {"a section file: H01 Y before X, I01 skipped, I02 with Z 0",
       {"G00,02,S,", "Z00,/  縦断面  /", "H00,,,", "H01,NO.0            ,    10.000 ,    50.000 ,   49.500 ,1,",
        "H99,", "Z00,/  横断面  /", "I00,,,", "I01,C1              ,     0.000 ,    50.000 ,    50.000 ,",
        "I02,L1              ,    -5.000 ,    49.000 ,", "I99,"},
       {{"NO.0", 50, 10, 49.5}, {"L1", 49, -5, 0}},
       {}},
      {"no A00 nor A99: the parcels behind the points are taken",
       {"G00,01,X,", "A01,1,P1,1,2,3,", "A01,2,P2,4,5,6,", "D00,1,\"12-3\",1,", "B01,1,P1,", "B01,2,P2,", "D99,",
        "", "D00,2,9,1,", "B01,1,P1,", "D99,"},
       {{"P1", 1, 2, 3}, {"P2", 4, 5, 6}},
       {"D00,1,\"12-3\",1,", "B01,1,P1,", "B01,2,P2,", "D99,", "", "D00,2,9,1,", "B01,1,P1,", "D99,"}},
      {"A00 without A99: the parcels end the points",
       {"A00,", "A01,1,P1,1,2,3,", "D00,1,7,1,", "B01,1,P1,", "D99,"},
       {{"P1", 1, 2, 3}},
       {"D00,1,7,1,", "B01,1,P1,", "D99,"}},
      {"a block that no D99 closes ends before the next point",
       {"A01,1,P1,1,2,3,", "D00,1,7,1,", "B01,1,D99,", "A01,2,P2,4,5,6,"},
       {{"P1", 1, 2, 3}, {"P2", 4, 5, 6}},
       {"D00,1,7,1,", "B01,1,D99,"}},
      {"parcels before A99 and after it, in file order",
       {"A00,", "A01,1,P1,1,2,3,", "D00,1,7,1,", "D99,", "A99,", "D00,2,8,1,", "D99,"},
       {{"P1", 1, 2, 3}},
       {"D00,1,7,1,", "D99,", "D00,2,8,1,", "D99,"}},
      {"a file with no points", {"G00,1,EMPTY,", "A00,", "A99,"}, {}, {}},
      {"an A01 cut short", {"A00,", "A01,1,P1,1,2,3,", "A01,    2 ,P2  "}, {{"P1", 1, 2, 3}}, {}, 3},
      {"a file that ends after whole records of its points", {"A00,", "A01,1,P1,1,2,3,"}, {{"P1", 1, 2, 3}}, {}},
      {"a record cut short after parcel blocks: its line counts theirs",
       {"A01,1,P1,1,2,3,", "D00,1,7,1,", "B01,1,P1,", "D99,", "", "A01,2,P2"},
       {{"P1", 1, 2, 3}},
       {},
       6},
  };
  for (const ReadCase& c : cases) {
    const SimaRead read = ParseSimaLines(c.lines);
    EXPECT_EQ(read.badLine, c.badLine) << c.what;
    if (c.badLine != 0) continue;
    ASSERT_EQ(read.points.points.size(), c.points.size()) << c.what;
    for (size_t i = 0; i < c.points.size(); ++i) {
      const files::PointListEntry& p = read.points.points[i];
      EXPECT_EQ(p.name, c.points[i].name) << c.what;
      EXPECT_EQ(p.x, c.points[i].x) << c.what;
      EXPECT_EQ(p.y, c.points[i].y) << c.what;
      EXPECT_EQ(p.z, c.points[i].z) << c.what;
    }
    EXPECT_EQ(read.parcelLines, c.parcelLines) << c.what;
  }
}

// A file whose points end with the file, without "A99", is read when its last
// record is whole (ends in its closing comma: blank lines and the end-of-file
// mark after it aside), and the missing end is told; a last record of the
// points cut inside, even one of all its fields, is refused at its line.
TEST(ParseSimaText, PointsEndingWithTheFileAreReadUnlessTheLastRecordIsCut) {
  const std::string head = "G00,1,WEB,\r\nA00,\r\nA01,1,P1,1.0,2.0,3.0,\r\n";
  const struct {
    std::string what, text;
    size_t points;
    bool endMissing;
    int badLine;
  } cases[] = {
      {"whole, without A99", head, 1, true, 0},
      {"whole, no line end", head + "A01,2,P2,4.0,5.0,6.0,", 2, true, 0},
      {"whole, blank lines and the end mark behind", head + "\r\n  \r\n\x1a", 1, true, 0},
      {"a record without its comma inside, whole at the end",
       head + "A01,2,P2,4,5,6\r\nA01,3,P3,7,8,9,\r\n", 3, true, 0},
      {"with A99", head + "A99,\r\n", 1, false, 0},
      {"ended by DC2", head + "\x12\r\n", 1, false, 0},
      {"no A00: no end record to miss", "A01,1,P1,1,2,3,\r\n", 1, false, 0},
      {"cut inside Z", head + "A01,2,P2,1.0,2.0,3", 0, false, 4},
      {"cut inside Z, a line end after it", head + "A01,2,P2,1.0,2.0,3\r\n\r\n", 0, false, 4},
      {"cut inside A99", head + "A9", 0, false, 4},
      {"cut inside Z without A00", "A01,1,P1,1,2,3,\r\nA01,2,P2,4,5,6", 0, false, 2},
      {"a section point cut after its Z", "H01,NO.0,10,50,49.5", 0, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SimaRead read = files::ParseSimaText(c.text);
    EXPECT_EQ(read.badLine, c.badLine);
    if (c.badLine != 0) {
      EXPECT_EQ(read.badError, kErrReadPastEnd);
      continue;
    }
    EXPECT_EQ(read.points.points.size(), c.points);
    EXPECT_EQ(read.endRecordMissing, c.endMissing);
  }
}

// The file's last record, of the points or of the parcels, is judged by the
// file's own convention, as the record before it shows (blank lines, the end
// mark and a DC2 of its own are no records): where that one ends in its
// closing comma, a last record without one was cut inside; where it does not,
// or where none stands before it, the last record is whole when it has its
// whole code and every field of its layout. A cut record refuses the file at
// its line, naming it; whole records without the end of their points (A99) or
// of their block (D99) are read, and the block is closed in the parcel lines.
// What is read is written again and reads back.
TEST(ParseSimaText, TheLastRecordIsJudgedByTheFilesOwnConvention) {
  const std::string pointsWithComma = "A00,\r\nA01,1,P1,1,2,3,\r\nA01,2,P2,4,5,6,\r\nA99,\r\n";
  const std::string pointsWithout = "A00\r\nA01,1,P1,1,2,3\r\nA01,2,P2,4,5,6\r\nA99\r\n";
  const std::string parcelWithComma = pointsWithComma + "D00,1,10-1,1,\r\nB01,1,P1,\r\nB01,2,P2,\r\n";
  const std::string parcelWithout = pointsWithout + "D00,1,10-1,1\r\nB01,1,P1\r\nB01,2,P2\r\n";
  const struct {
    std::string what, text;
    int badLine;                         // 0: read
    size_t points;                       // when read
    bool endMissing, parcelEndMissing;   // when read
    std::vector<std::string> parcelTail; // the last parcel lines, when given
  } cases[] = {
      // The points.
      {"no commas, no A99: whole", "A00\r\nA01,1,P1,100.000,200.000,10.000\r\nA01,2,P2,1,2,3", 0, 2, true, false, {}},
      {"no commas, the only record whole", "A01,1,P1,100.000,200.000,10.000", 0, 1, false, false, {}},
      {"no commas, a Z cut off", "A00\r\nA01,1,P1,1,2,3\r\nA01,2,P2,1,2", 3, 0, false, false, {}},
      {"no commas, a code cut", "A00\r\nA01,1,P1,1,2,3\r\nA0", 3, 0, false, false, {}},
      {"commas, the last without", "A00,\r\nA01,1,P1,1,2,3,\r\nA01,2,P2,1,2,3", 3, 0, false, false, {}},
      {"commas, A99 without", "A00,\r\nA01,1,P1,1,2,3,\r\nA99", 3, 0, false, false, {}},
      {"judged by the record before the last: with a comma",
       "A01,1,P1,1,2,3\r\nA01,2,P2,1,2,3,\r\nA01,3,P3,1,2,3", 3, 0, false, false, {}},
      {"judged by the record before the last: without",
       "A01,1,P1,1,2,3,\r\nA01,2,P2,1,2,3\r\nA01,3,P3,1,2,3", 0, 3, false, false, {}},
      {"blank lines, the end mark and DC2 are no records",
       "A01,1,P1,1,2,3,\r\n\r\n\x1a\r\nA01,2,P2,1,2,3\r\n\x12\r\nA01,3,P3,", 4, 0, false, false, {}},
      {"a line of text is a record of no code", "A00,\r\nA01,1,P1,1,2,3\r\nend of data", 3, 0, false, false, {}},
      {"a closed line of text is whole", "A00,\r\nA01,1,P1,1,2,3,\r\nend of data,", 0, 1, true, false, {}},
      {"a section's title, never closed, is no record",
       "G00,02,S,\r\nZ00,/ L /\r\nH00,,,\r\nH01,NO.0,10,50,49.5,1,\r\nH99,\r\nZ00,/ C /", 0, 1, false, false, {}},
      {"an A99 without its comma leaves the D00 line whole",
       pointsWithout + "D00,1,10-1,1\r\nB01,1,P1\r\nD99", 0, 2, false, false, {"D00,1,10-1,1", "B01,1,P1", "D99"}},
      // The parcels, with closing commas.
      {"commas: a corner without its name", parcelWithComma + "B01,4", 8, 0, false, false, {}},
      {"commas: a name cut", parcelWithComma + "B01,4,P", 8, 0, false, false, {}},
      {"commas: a code cut", parcelWithComma + "B0", 8, 0, false, false, {}},
      {"commas: the block's end cut", parcelWithComma + "D9", 8, 0, false, false, {}},
      {"commas: a head cut", pointsWithComma + "D00,1,10", 5, 0, false, false, {}},
      {"commas: a triangle cut", parcelWithComma + "E00,\r\nE01,1,P1,2,P2,1", 9, 0, false, false, {}},
      {"commas: without A99, a corner cut", "A00,\r\nA01,1,P1,1,2,3,\r\nD00,1,7,1,\r\nB01,1,P1", 4, 0, false, false,
       {}},
      {"commas: whole, closed", parcelWithComma + "D99,\r\n", 0, 2, false, false, {"B01,2,P2,", "D99,"}},
      {"commas: whole, no D99", parcelWithComma, 0, 2, false, true, {"B01,2,P2,", "D99,"}},
      {"commas: whole, no D99, blank lines and the end mark behind", parcelWithComma + "\r\n\x1a", 0, 2, false, true,
       {"B01,2,P2,", "D99,", "", "\x1a"}},
      // The parcels, without closing commas.
      {"no commas: a corner without its name", parcelWithout + "B01,4", 8, 0, false, false, {}},
      {"no commas: a code cut", parcelWithout + "B0", 8, 0, false, false, {}},
      {"no commas: the block's end cut", parcelWithout + "D9", 8, 0, false, false, {}},
      {"no commas: a head cut", pointsWithout + "D00,1,10", 5, 0, false, false, {}},
      {"no commas: a triangle cut", parcelWithout + "E00\r\nE01,1,P1,2,P2,1", 9, 0, false, false, {}},
      {"no commas: a name cut inside cannot be seen", parcelWithout + "B01,4,P", 0, 2, false, true,
       {"B01,4,P", "D99,"}},
      {"no commas: whole, closed, a record behind the block", parcelWithout + "D99\r\nB01,4,P4", 0, 2, false, false,
       {"D99", "B01,4,P4"}},
      {"no commas, no A99: the block ends with the file",
       "A00\r\nA01,1,P1,1,2,3\r\nD00,1,7,1\r\nB01,1,P1", 0, 1, true, true, {"D00,1,7,1", "B01,1,P1", "D99,"}},
  };
  const auto table = TableOf({"P1", "P2", "P3", "P4"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SimaRead read = files::ParseSimaText(c.text);
    EXPECT_EQ(read.badLine, c.badLine);
    if (c.badLine != 0) {
      EXPECT_EQ(read.badError, kErrReadPastEnd);
      // The refusal names the record cut.
      std::string_view rest = c.text;
      std::string_view line;
      for (int k = 0; k < c.badLine; ++k) line = rt::NextLine(rest);
      EXPECT_NE(read.badReason.find("(" + std::string(line) + ")"), std::string::npos) << read.badReason;
      continue;
    }
    EXPECT_EQ(read.points.points.size(), c.points);
    EXPECT_EQ(read.endRecordMissing, c.endMissing);
    EXPECT_EQ(read.parcelEndMissing, c.parcelEndMissing);
    if (!c.parcelTail.empty()) {
      ASSERT_GE(read.parcelLines.size(), c.parcelTail.size());
      EXPECT_EQ(std::vector<std::string>(read.parcelLines.end() - static_cast<long>(c.parcelTail.size()),
                                         read.parcelLines.end()),
                c.parcelTail);
    }
    // Written again (points and parcels), the file reads back whole.
    std::string written = "A00,\r\n";
    for (size_t k = 0; k < read.points.points.size(); ++k) {
      const files::PointListEntry& p = read.points.points[k];
      written += SimaPointRecord(static_cast<int>(k) + 1, p.name, p.x, p.y, p.z) + "\r\n";
    }
    written += "A99,\r\n";
    for (const std::string& line : SimaParcelSectionOf(read.parcelLines, *table).lines) written += line + "\r\n";
    const SimaRead again = files::ParseSimaText(written);
    EXPECT_EQ(again.badLine, 0) << written;
    EXPECT_FALSE(again.parcelEndMissing);
    EXPECT_EQ(again.points.points.size(), c.points);
  }
}

// A coordinate field is read as the point-list file's are: its whole text as a
// number, exponents included; a field that holds no number, or a value no save
// could write, refuses the file at its line.
TEST(ParseSimaLines, CoordinatesAreReadWholeOrTheFileIsRefusedAtTheirLine) {
  struct Case {
    std::string x;
    double value;  // when read
    int error;     // 0 when read
  };
  const Case cases[] = {
      {"1.5E2", 150, 0},
      {"1e7", 10000000, 0},
      {"-2.5d1", -25, 0},
      {"", 0, 0},
      {"1e8", 0, kErrOverflow},  // 100000000: beyond the point-list file's field
      {"1" + std::string(306, '0'), 0, kErrOverflow},
      {"1e400", 0, kErrOverflow},
      {"nan", 0, kErrTypeMismatch},
      {"inf", 0, kErrTypeMismatch},
      {"\x82\x50\x82\x51", 0, kErrTypeMismatch},  // full-width 12
      {"12abc", 0, kErrTypeMismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const SimaRead read = ParseSimaLines({"A00,", "A01,1,P0,1,2,3,", "A01,2,N1," + c.x + ",1.0,0,", "A99,"});
    if (c.error != 0) {
      EXPECT_EQ(read.badLine, 3);
      EXPECT_EQ(read.badError, c.error);
      continue;
    }
    EXPECT_EQ(read.badLine, 0);
    ASSERT_EQ(read.points.points.size(), 2u);
    EXPECT_EQ(read.points.points[1].x, c.value);
    EXPECT_EQ(read.points.points[1].y, 1);
  }
  // A section point's fields too.
  const SimaRead section = ParseSimaLines({"H01,NO.1,12.5,abc,3,1,"});
  EXPECT_EQ(section.badLine, 1);
  EXPECT_EQ(section.badError, kErrTypeMismatch);
}

// A point's name that the job's point-list file could not give back refuses the
// file at its line, with the reason; the same name padded or normalised later
// is read.
TEST(ParseSimaLines, ANameTheJobsFilesCouldNotGiveBackRefusesTheFileAtItsLine) {
  for (const std::string& record : {std::string("A01,2,A B,1,2,3,"), std::string("A01,2,,1,2,3,"),
                                    std::string("H01,A B,1,2,3,"), std::string("I02,A\tB,1,2,")}) {
    SCOPED_TRACE(record);
    const SimaRead read = ParseSimaLines({"A00,", "A01,1,P0,1,2,3,", record, "A99,"});
    EXPECT_EQ(read.badLine, 3);
    EXPECT_EQ(read.badError, kErrIllegalArgument);
    EXPECT_NE(read.badReason.find("点名"), std::string::npos) << read.badReason;
  }
  const SimaRead read = ParseSimaLines({"A00,", "A01,1,007             ,1,2,3,", "A99,"});
  EXPECT_EQ(read.badLine, 0);
  ASSERT_EQ(read.points.points.size(), 1u);
}

// The parcel section's boundary and triangle names as the job's names become:
// without leading zeros and blanks, read as every reader of "K.D" reads them
// (a quoted name without its quotes); a line whose names change is written
// again field by field, any other stays as it was.
TEST(ParcelLineWithNormalizedNames, NamesOfBoundaryAndTriangleRecordsOnly) {
  struct Case {
    std::string line, expected;
  };
  const Case cases[] = {
      {"B01, 7 ,0\x81\x5b" "7,", "B01,7,\x81\x5b" "7,"},
      {"B01, 7 ,007,", "B01,7,7,"},
      {"B01, 7 ,\"007\",", "B01,7,7,"},
      {"B01, 7 ,K7 ,extra,", "B01, 7 ,K7 ,extra,"},
      {"E01, 1 ,01, 2 ,002, 3 ,A3,", "E01,1,1,2,2,3,A3,"},
      {"D00, 1 ,007,1,", "D00, 1 ,007,1,"},
      {"B01", "B01"},
      {"B01, 7 ", "B01, 7 "},
  };
  for (const Case& c : cases) EXPECT_EQ(files::ParcelLineWithNormalizedNames(c.line), c.expected) << c.line;
}

// Texts made of the pieces that decide how a parcel line's names are kept:
// blanks of both widths, zeros, quotes, commas, number-like and double-byte
// names, and the record codes with what may stand around them.
std::string SimaPiecesText(std::mt19937& random, const std::vector<std::string>& pieces, size_t most) {
  std::string text;
  for (size_t n = random() % (most + 1); n > 0; --n) text += pieces[random() % pieces.size()];
  return text;
}

const std::vector<std::string> kSimaNamePieces = {" ", "\x81\x40", "0", "00", "7", "A", "-", ".", "E3", "\x81\x5b",
                                                  "\x8c\x8a", "D99", "+", "1"};

// The name a read keeps, by the one normalisation of every name.
std::string KeptByNormalizing(std::string_view name) { return RtTrim(NormalizedPointName(std::string(name))); }

// A line passed over without being split is one whose split would keep it:
// random lines against the split of every line.
TEST(ParcelLineWithNormalizedNames, AgreesWithTheSplitOfEveryLine) {
  const auto bySplitting = [](const std::string& line) {
    std::vector<std::string> fields = rt::CommaFieldsOfLine(line);
    const bool boundary = fields.front() == "B01";
    if (!boundary && fields.front() != "E01") return line;
    bool changed = false;
    for (size_t k = 2; k <= (boundary ? 2 : 6) && k < fields.size(); k += 2) {
      std::string name = KeptByNormalizing(fields[k]);
      changed = changed || name != fields[k];
      fields[k] = std::move(name);
    }
    return changed ? area::FieldsRecord(fields) : line;
  };
  std::vector<std::string> pieces = kSimaNamePieces;
  for (const char* piece : {"B01", "E01", "B0", "B01 ", "\"", ",", ", ", " ,", "\"B01\"", "E01x", "\r"}) {
    for (int weight = 0; weight < 3; ++weight) pieces.emplace_back(piece);
  }
  std::mt19937 random(2026);
  for (int n = 0; n < 20000; ++n) {
    const std::string line = SimaPiecesText(random, pieces, 12);
    ASSERT_EQ(files::ParcelLineWithNormalizedNames(line), bySplitting(line)) << line;
  }
}

TEST(ParseSimaLines, ThePointsWrittenReadBackAndPassTheIndependentReader) {
  std::vector<std::string> file = {files::SimaJobRecord("JOB"), "A00,"};
  const std::vector<CheckedPoint> points = {
      {"T.1", -123.456, 456.789, 12.34}, {"測点Ａ", 1.0000004, -2.5, 0}, {"ABCDEFGHIJKLMNOPQRST", 0, 0, -1.25}};
  for (size_t i = 0; i < points.size(); ++i) {
    file.push_back(SimaPointRecord(static_cast<int>(i + 1), points[i].name, points[i].x, points[i].y, points[i].z));
  }
  file.emplace_back("A99,");
  const std::vector<CheckedPoint> checked = CheckSimaRecords(file);
  const SimaRead read = ParseSimaLines(file);
  ASSERT_EQ(checked.size(), points.size());
  ASSERT_EQ(read.points.points.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(checked[i].name, points[i].name);
    EXPECT_NEAR(checked[i].x, points[i].x, 5e-7);
    EXPECT_NEAR(checked[i].z, points[i].z, 5e-5);
    EXPECT_EQ(read.points.points[i].name, points[i].name);
    EXPECT_EQ(read.points.points[i].x, checked[i].x);
    EXPECT_EQ(read.points.points[i].y, checked[i].y);
    EXPECT_EQ(read.points.points[i].z, checked[i].z);
  }
}

}  // namespace
