// The SIMA file: its records against the record tables, the parcel section
// rewritten from the parcel work file, and the reader's records, with golden
// text written by hand and a small reader of the test's own that checks every
// record's fields.
#include "files/sima_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/point_names.h"
#include "files/parcel_records.h"
#include "points/point_table.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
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

// A line that opens a block with no comma past its first field's is a bad
// head, quoted or led by blanks as plain, and stops the write at its line;
// lines whose first field is no head's are written as text.
TEST(SimaParcelSection, ABadHeadStopsTheWriteInEveryFormAndTextDoesNot) {
  const struct {
    std::string line;
    int badLine;
  } cases[] = {
      {"D00", 4},          {"D00,", 4},         {"\"D00\"", 4},       {"\"D00\",", 4}, {" D00 ,", 4},
      {" \"D00\" ,", 4},   {"\"D00\" メモ,", 0}, {"\"D00\"x,", 0},    {"\" D00\",", 0}, {"\tD00,1,7,1,", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const files::SimaParcelSection section =
        SimaParcelSectionOf({"D00, 1 ,8,1,", "B01, 1 ,1,", "D99,", c.line, "D00, 2 ,9,1,", "D99,"}, *TableOf(kNames));
    EXPECT_EQ(section.badLine, c.badLine);
    if (c.badLine == 0) {
      EXPECT_EQ(section.lines, (std::vector<std::string>{"D00, 1 ,8,1,", "B01, 1 ,1,", "D99,", c.line, "D00, 2 ,9,1,",
                                                         "D99,"}));
    }
  }
}

// Lines of NUL padding in the parcel work file are no lines of it: the
// section is written as without them.
TEST(SimaParcelSection, EmptyLinesOnlyBetweenTextLinesAreKeptAndNulPaddingNowhere) {
  const std::string padding("\0\0 \x1a\0", 5);
  const files::SimaParcelSection section = SimaParcelSectionOf(
      {"", "", "REM,a,", "", padding, "REM,b,", "D00, 1 ,8,1,", padding, "D99,", "", "", padding}, *TableOf(kNames));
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
      // A head whose first field is "D00" as every field is read: quoted, or
      // with blanks around it; a quoted note that begins with it is text.
      {{"\"D00\",\"1\",\"7\",\"1\",", "\"B01\",\"1\",\"1\",", "\"D99\",", "\"D00 の注記\",", " D00 , 2 , 8 , 1 ,",
        " B01 , 2 , 2 ,", " D99 ,"},
       {"7:1,", "8:2,"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.front());
    EXPECT_EQ(listed(area::ParseParcelLines(c.file)), c.parcels);
    EXPECT_EQ(written(SimaParcelSectionOf(c.file, *TableOf(names)).lines), c.parcels);
  }
}

// Text glued behind a "D99" on its line is judged on its own bytes, and the
// walk hands it out as its fields joined, or as it stands where those joined
// would open a block that its own bytes do not. The SIMA save writes what the
// walk hands out; the deletion of the block before it writes its fields, each
// quoted where it needs it (" D00"), and the same as it stands where those
// would open a block: text either way, one parcel fewer.
TEST(SimaParcelSection, TextGluedBehindAD99IsWrittenAsTheWalkHandsItOut) {
  const struct {
    std::string glued, walked, deleted;
  } cases[] = {
      {"\"D00\"x,3,203,1,", "\"D00\"x,3,203,1,", "\"D00\"x,3,203,1,"},
      {"\" D00\",\"3\",\"203\",\"1\",", "\" D00\",\"3\",\"203\",\"1\",", "\" D00\",3,203,1,"},
      {"\"D00 の注記\",", "\"D00 の注記\",", "\"D00 の注記\","},
      {"\"D00\" メモ,", "\"D00\" メモ,", "\"D00\" メモ,"},
      {"\"メモ\",\"x\",", "メモ,x,", "メモ,x,"},
  };
  const std::vector<std::string> next = {"D00, 2 ,8,1,", "B01, 2 ,2,", "D99,"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.glued);
    std::vector<std::string> lines = {"D00, 1 ,7,1,", "B01, 1 ,1,", "D99," + c.glued};
    lines.insert(lines.end(), next.begin(), next.end());
    std::vector<std::string> texts;
    area::WalkParcelLines(lines, [&texts](const area::ParcelItem& item) {
      if (item.kind == area::ParcelItemKind::kText) texts.emplace_back(item.text);
    });
    EXPECT_EQ(texts, std::vector<std::string>{c.walked});
    std::vector<std::string> section = {"D00, 1 ,7,1,", "B01, 1 ,1,", "D99,", c.walked};
    section.insert(section.end(), next.begin(), next.end());
    EXPECT_EQ(SimaParcelSectionOf(lines, *TableOf(kNames)).lines, section);
    const std::vector<area::StoredParcel> parcels = area::ParseParcelLines(lines);
    ASSERT_EQ(parcels.size(), 2u);
    std::vector<std::string> rest = {c.deleted};
    rest.insert(rest.end(), next.begin(), next.end());
    EXPECT_EQ(area::WithoutParcelBlock(lines, parcels[0]), rest);
    EXPECT_EQ(area::ParseParcelLines(rest).size(), 1u);
  }
}

// ---- The reader ----

// The parcel lines of a read, each without its line end.
std::vector<std::string> ParcelLinesOf(const SimaRead& read) {
  std::vector<std::string> lines;
  for (std::string_view rest = read.parcelText; !rest.empty();) lines.emplace_back(rt::NextLine(rest));
  return lines;
}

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
      // A point record is counted without the one empty field behind its last
      // comma, wherever it stands: it needs its X and Y, not its height.
      {"a point without its height field in the middle",
       {"A00", "A01,1,P1,1,2,3", "A01,2,P2,110.000,210.000", "A01,3,P3,7,8,9", "A99"},
       {{"P1", 1, 2, 3}, {"P2", 110, 210, 0}, {"P3", 7, 8, 9}},
       {}},
      {"a point without its Y in the middle", {"A00", "A01,1,P1,1,2,3", "A01,2,P2,110.000", "A99"}, {}, {}, 3},
      {"a cross-section point that lost its X in the middle",
       {"I00,,,", "I02,R1,-2340.002,", "I02,R2,-5.000,49.000,", "I99,"},
       {},
       {},
       2},
      {"a DC2 where the height would stand: the point is taken",
       {"A00,", "A01,1,P1,1,2,3,", "A01,3,P3,120.000,220.000," + dc2, "A01,4,JUNK,1,2,3,"},
       {{"P1", 1, 2, 3}, {"P3", 120, 220, 0}},
       {}},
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
    EXPECT_EQ(ParcelLinesOf(read), c.parcelLines) << c.what;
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
    EXPECT_EQ(read.missingEnds, c.endMissing ? std::vector<std::string>{"A99"} : std::vector<std::string>{});
  }
}

// ---- The last record, judged against the file's own whole records ----

// A read of a text: refused at a line (naming the record there), or read with
// its points, the end records it says are missing and its last parcel lines.
struct TextCase {
  std::string what, text;
  int badLine = 0;                       // 0: read
  size_t points = 0;                     // when read
  std::vector<std::string> missingEnds;  // when read
  std::vector<std::string> parcelTail;   // the last parcel lines, when given
  std::vector<std::string> writtenTail = {};  // the last lines of the parcel section written, when given
  std::vector<CheckedPoint> read = {};        // the points read (name, X, Y, Z), when given
  int endOfDataLine = 0;                      // the line whose DC2 ended the data, when read
  // A file of the same points and parcels written another way (without the
  // quotes, or the blanks, of its writer): the text reads with the same
  // points, missing ends and parcels, and the SIMA save written of it holds the
  // same parcels; none when empty.
  std::string twin = {};
};

// The case with the twin it reads as.
TextCase AsItsTwin(std::string twin, TextCase c) {
  c.twin = std::move(twin);
  return c;
}

// The case with the line whose DC2 ended the data.
TextCase EndedByADc2At(int line, TextCase c) {
  c.endOfDataLine = line;
  return c;
}

// The text's line `number` (from 1), as the reader splits the text.
std::string LineOf(std::string_view text, int number) {
  std::string_view line;
  for (int k = 0; k < number; ++k) line = rt::NextLine(text);
  return std::string(line);
}

// The parcels of parcel lines as the land list shows them: each as its land
// number and kind, its boundary's and its triangles' vertex names, and whether
// its "D99" closed it.
std::vector<std::string> ListedParcels(const std::vector<std::string>& lines) {
  std::vector<std::string> listed;
  for (const area::StoredParcel& p : area::ParseParcelLines(lines)) {
    std::string text = p.lot + "/" + p.kind + ":";
    for (const area::StoredVertex& v : p.boundary) text += RtStr(v.number) + v.name + ",";
    text += p.hasTriangleBlock ? " triangles:" : " no triangles:";
    for (const area::StoredVertex& v : p.triangles) text += RtStr(v.number) + v.name + ",";
    listed.push_back(text + (p.closed ? " closed" : " open"));
  }
  return listed;
}

// The text read as its twin is: the same points, missing ends and parcels,
// and a SIMA save (`section`) of the same parcels as the twin's.
void ExpectReadAsItsTwin(const SimaRead& read, const std::vector<std::string>& section, const std::string& twinText,
                         const points::Table& table) {
  const SimaRead twin = files::ParseSimaText(twinText);
  ASSERT_EQ(twin.badLine, 0) << twin.badReason;
  ASSERT_EQ(read.points.points.size(), twin.points.points.size());
  for (size_t k = 0; k < twin.points.points.size(); ++k) {
    const files::PointListEntry& p = read.points.points[k];
    const files::PointListEntry& t = twin.points.points[k];
    EXPECT_EQ(std::tie(p.name, p.x, p.y, p.z), std::tie(t.name, t.x, t.y, t.z));
  }
  EXPECT_EQ(read.missingEnds, twin.missingEnds);
  const std::vector<std::string> parcels = ListedParcels(ParcelLinesOf(twin));
  EXPECT_FALSE(parcels.empty());
  EXPECT_EQ(ListedParcels(ParcelLinesOf(read)), parcels);
  EXPECT_EQ(ListedParcels(section), ListedParcels(SimaParcelSectionOf(ParcelLinesOf(twin), table).lines));
}

// The text's line `number` as a refusal shows it: without the end marks and
// the NUL padding glued to it.
std::string ShownLine(std::string_view text, int number) {
  std::string shown = LineOf(text, number);
  shown.erase(shown.find_last_not_of(std::string_view("\0 \x1a", 3)) + 1);
  return shown;
}

// Reads the case's text; what is read is written again (points and parcels,
// as the SIMA save writes them) and reads back whole, the same parcel lines,
// which a save writes again the same.
void CheckTextCase(const TextCase& c) {
  SCOPED_TRACE(c.what);
  static const auto table = TableOf({"P1", "P2", "P3", "P4"});
  const SimaRead read = files::ParseSimaText(c.text);
  ASSERT_EQ(read.badLine, c.badLine) << read.badReason;
  if (c.badLine != 0) {
    EXPECT_EQ(read.badError, kErrReadPastEnd);
    const std::string shown = ShownLine(c.text, c.badLine);
    EXPECT_NE(read.badReason.find("(" + RtTrim(shown) + ")"), std::string::npos) << read.badReason;
    return;
  }
  EXPECT_EQ(read.points.points.size(), c.points);
  EXPECT_EQ(read.missingEnds, c.missingEnds);
  EXPECT_EQ(read.endOfDataLine, c.endOfDataLine);
  for (size_t k = 0; k < c.read.size() && k < read.points.points.size(); ++k) {
    const files::PointListEntry& p = read.points.points[k];
    EXPECT_EQ(p.name, c.read[k].name);
    EXPECT_EQ(p.x, c.read[k].x) << p.name;
    EXPECT_EQ(p.y, c.read[k].y) << p.name;
    EXPECT_EQ(p.z, c.read[k].z) << p.name;
  }
  if (!c.parcelTail.empty()) {
    const std::vector<std::string> lines = ParcelLinesOf(read);
    ASSERT_GE(lines.size(), c.parcelTail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(c.parcelTail.size()), lines.end()),
              c.parcelTail);
  }
  std::string written = files::SimaJobRecord("JOB") + "\r\nA00,\r\n";
  for (size_t k = 0; k < read.points.points.size(); ++k) {
    const files::PointListEntry& p = read.points.points[k];
    written += SimaPointRecord(static_cast<int>(k) + 1, p.name, p.x, p.y, p.z) + "\r\n";
  }
  written += "A99,\r\n";
  const std::vector<std::string> section = SimaParcelSectionOf(ParcelLinesOf(read), *table).lines;
  if (!c.writtenTail.empty()) {
    ASSERT_GE(section.size(), c.writtenTail.size());
    EXPECT_EQ(std::vector<std::string>(section.end() - static_cast<long>(c.writtenTail.size()), section.end()),
              c.writtenTail);
  }
  for (const std::string& line : section) written += line + "\r\n";
  const SimaRead again = files::ParseSimaText(written);
  EXPECT_EQ(again.badLine, 0) << written;
  EXPECT_TRUE(again.missingEnds.empty());
  EXPECT_EQ(again.points.points.size(), c.points);
  EXPECT_EQ(ParcelLinesOf(again), section);
  EXPECT_EQ(SimaParcelSectionOf(ParcelLinesOf(again), *table).lines, section);
  if (!c.twin.empty()) ExpectReadAsItsTwin(read, section, c.twin, *table);
}

// Lines joined with CR LF, the last with none.
std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

// The same lines without the comma that closes each record.
std::vector<std::string> WithoutClosingCommas(std::vector<std::string> lines) {
  for (std::string& line : lines) {
    if (line.ends_with(',')) line.pop_back();
  }
  return lines;
}

// The same lines with every field between `mark`s but the empty one behind a
// closing comma.
std::vector<std::string> EveryFieldBetween(const std::vector<std::string>& lines, char mark) {
  std::vector<std::string> marked;
  for (const std::string& line : lines) {
    const std::vector<std::string> fields = SplitAtCommas(line);
    std::string text;
    for (size_t k = 0; k < fields.size(); ++k) {
      if (k > 0) text += ',';
      if (k + 1 < fields.size() || !fields[k].empty()) text += mark + fields[k] + mark;
    }
    marked.push_back(text);
  }
  return marked;
}

// The same lines as a writer that quotes every field writes them.
std::vector<std::string> Quoted(const std::vector<std::string>& lines) { return EveryFieldBetween(lines, '"'); }
// The same lines as a writer that puts a blank before and behind every field
// writes them (" D00 , 1 , 10-1 , 1 ,").
std::vector<std::string> BlankLed(const std::vector<std::string>& lines) { return EveryFieldBetween(lines, ' '); }

// A job of both blocks, every record closed by its comma.
const std::vector<std::string> kClosedJob = {
    "G00,1,JOB,", "A00,",     "A01,1,P1,1.000,2.000,3.000,", "A01,2,P2,4.000,5.000,6.000,", "A99,",
    "D00,1,10-1,1,", "B01,1,P1,", "B01,2,P2,",                "E00,",  "E01,1,P1,2,P2,1,P1,", "E99,", "D99,"};
// Sections: a longitudinal one and cross sections, as the program writes them.
const std::vector<std::string> kClosedSections = {
    "G00,02,S,", "Z00,/  縦断面  /", "H00,,,",   "H01,NO.0,10.000,50.000,49.500,1,", "H01,NO.1,20.000,60.000,48.000,1,",
    "H99,",      "Z00,/  横断面  /", "I00,,,",   "I01,C1,0.000,50.000,50.000,",      "I02,L1,-5.000,49.000,",
    "I02,R1,-2359.100,1234.000,",    "I99,"};

// A file the program wrote of a job read from a writer without closing
// commas: its parcel heads as they were read, its other records closed.
const std::vector<std::string> kWrittenWithOpenHeads = {
    "G00,1,JOB,",  "A00,",        "A01,1,P1,1.000,2.000,3.000,", "A01,2,P2,4.000,5.000,6.000,", "A99,",
    "D00, 1 ,101-1,1", "B01, 1 ,P1,", "B01, 2 ,P2,",                 "E00,"};

std::vector<std::string> Upto(const std::vector<std::string>& lines, size_t count) {
  return {lines.begin(), lines.begin() + static_cast<long>(count)};
}

// The lines with `text` standing after the first `count` of them.
std::string InTheMiddle(const std::vector<std::string>& lines, size_t count, const std::string& text) {
  return Text(Upto(lines, count)) + "\r\n" + text + "\r\n" + Text({lines.begin() + static_cast<long>(count), lines.end()});
}

// Whole files of both conventions, of every block, and what stands around
// their records: read, with the end records their end leaves out said.
TEST(ParseSimaText, WholeFilesOfEveryWriterAreRead) {
  const std::vector<std::string> openJob = WithoutClosingCommas(kClosedJob);
  const std::vector<std::string> openSections = WithoutClosingCommas(kClosedSections);
  const std::string closedPoints = Text(Upto(kClosedJob, 4)) + "\r\n";
  const std::vector<std::string> block = {"D00,1,101-1,1,", "B01,1,P1,", "B01,2,P2,", "B01,3,P3,"};
  const std::vector<TextCase> cases = {
      {"closed: the job", Text(kClosedJob), 0, 2, {}, {"E99,", "D99,"}},
      {"open: the job", Text(openJob), 0, 2, {}, {"E99", "D99"}},
      {"closed: the sections", Text(kClosedSections), 0, 4, {}, {}},
      {"open: the sections", Text(openSections), 0, 4, {}, {}},
      {"closed: every block without its end", Text(Upto(kClosedJob, 10)), 0, 2, {"D99"},
       {"E01,1,P1,2,P2,1,P1,", "D99,"}},
      {"open: every block without its end", Text(Upto(openJob, 10)), 0, 2, {"D99"}, {"E01,1,P1,2,P2,1,P1", "D99,"}},
      {"open, no A99: the block ends with the file", "A00\r\nA01,1,P1,1,2,3\r\nD00,1,7,1\r\nB01,1,P1", 0, 1,
       {"A99", "D99"}, {"D00,1,7,1", "B01,1,P1", "D99,"}},
      {"open, the only record", "A01,1,P1,100.000,200.000,10.000", 0, 1, {}, {}},
      // End records and heads carry no field: whole with their comma or without.
      {"closed points, an end record without its comma", closedPoints + "A99", 0, 2, {}, {}},
      {"closed parcels, D99 without its comma", Text(Upto(kClosedJob, 11)) + "\r\nD99", 0, 2, {}, {"D99"}},
      {"closed parcels, E00 without its comma last", Text(Upto(kClosedJob, 8)) + "\r\nE00", 0, 2, {"D99"},
       {"E00", "D99,"}},
      {"a bare head, no end", "G00,02,S\r\nZ00,/  縦断面  /\r\nH00", 0, 0, {"H99"}, {}},
      {"the program's head, no end", "G00,02,S,\r\nZ00,/  縦断面  /\r\nH00,,,", 0, 0, {"H99"}, {}},
      // Points whose height is empty: every line of a writer without closing
      // commas ends in one.
      {"open, empty heights", "G00,1,B\r\nA00\r\nA01,1,P1,100.000,200.000,\r\nA01,2,P2,110.000,200.000,\r\nA99", 0, 2,
       {}, {}},
      {"open, empty heights, no A99", "A00\r\nA01,1,P1,100.000,200.000,\r\nA01,2,P2,110.000,200.000,", 0, 2, {"A99"},
       {}},
      {"open, an empty height before the last",
       "A00\r\nA01,1,P1,1,2,3\r\nA01,2,P2,1,2,\r\nA01,3,P3,1,2,3", 0, 3, {"A99"}, {}},
      {"open, an empty height last", "A00\r\nA01,1,P1,1,2,3\r\nA01,2,P2,1,2,", 0, 2, {"A99"}, {}},
      {"open, empty heights but the last", "G00,1,B\r\nA01,1,P1,1,2,\r\nA01,2,P2,1,2,\r\nA01,3,P3,1,2,3", 0, 3, {},
       {}},
      {"closed, an empty height", "A00,\r\nA01,1,P1,1,2,,\r\nA01,2,P2,1,2,,", 0, 2, {"A99"}, {}},
      // The end-of-file mark: glued to the last record it is no part of it.
      {"closed, the end mark glued to D99", Text(kClosedJob) + "\x1a", 0, 2, {}, {"E99,", "D99,"}},
      {"open, the end mark glued to the last corner", Text(Upto(openJob, 8)) + "\x1a", 0, 2, {"D99"},
       {"B01,2,P2", "D99,"}},
      {"open, the end mark glued to a point", "A00\r\nA01,1,P1,1,2,3\r\nA01,2,P2,4,5,6\x1a\r\n", 0, 2, {"A99"}, {}},
      {"the end mark on its own line", Text(kClosedJob) + "\r\n\x1a", 0, 2, {}, {"D99,", "\x1a"}},
      {"closed, no D99, blank lines and the end mark behind", Text(Upto(kClosedJob, 8)) + "\r\n\r\n\x1a", 0, 2,
       {"D99"}, {"B01,2,P2,", "D99,", "", "\x1a"}},
      // Behind A99 every line is copied; a line that is no record is never cut.
      {"a DC2 line and text behind A99", closedPoints + "A99,\r\n\x12\r\ngarbage", 0, 2, {}, {"\x12", "garbage"}},
      {"a DC2 and text on one line behind A99", closedPoints + "A99,\r\n\x12 more", 0, 2, {}, {"\x12 more"}},
      {"a long line of text behind A99", closedPoints + "A99,\r\n" + std::string(1 << 20, 'x'), 0, 2, {}, {}},
      {"text behind the parcels", Text(kClosedJob) + "\r\nend of job", 0, 2, {}, {"D99,", "end of job"}},
      {"text last in the points", "A00,\r\nA01,1,P1,1,2,3\r\nend of data", 0, 1, {"A99"}, {}},
      // A DC2 of its own ends the data: the last record before it is judged.
      EndedByADc2At(5, {"a DC2 of its own ends the data", closedPoints + "\x12\r\nA01,3,P", 0, 2, {}, {}}),
      // A section's title, which no writer closes.
      {"a title last", Text(Upto(kClosedSections, 6)) + "\r\nZ00,/  横断面  /", 0, 2, {}, {}},
      // Heads without their end at the file's end.
      {"H00 without H99", Text(Upto(kClosedSections, 5)), 0, 2, {"H99"}, {}},
      {"I00 without I99", Text(Upto(kClosedSections, 11)), 0, 4, {"I99"}, {}},
      {"A00 and H00 without their ends", "A00,\r\nA01,1,P1,1,2,3,\r\nH00,,,\r\nH01,NO.0,10,50,49.5,1,", 0, 2,
       {"A99", "H99"}, {}},
      {"bare records: no head, no end to miss", "A01,1,P1,1,2,3,\r\nA01,2,P2,4,5,6,", 0, 2, {}, {}},
      {"bare records without commas", "A01,1,P1,1,2,3\r\nA01,2,P2,4,5,6", 0, 2, {}, {}},
      // A record cut inside its last field cannot be told from a whole one
      // where the file closes its records without a comma.
      {"open: a name cut inside cannot be seen", Text(Upto(openJob, 7)) + "\r\nB01,2,P", 0, 2, {"D99"},
       {"B01,2,P", "D99,"}},
      // Records of the same code with and without their comma: either way.
      {"closed and open mixed", "A01,1,P1,1,2,3\r\nA01,2,P2,1,2,3,\r\nA01,3,P3,1,2,3", 0, 3, {}, {}},
      {"open, a record behind the last block", Text(openJob) + "\r\nB01,4,P4", 0, 2, {}, {"D99", "B01,4,P4"}},
      {"open, a record behind the last block ending in an empty field", Text(openJob) + "\r\nB01,4,", 0, 2, {},
       {"D99", "B01,4,"}},
      {"closed, a record behind the last block short of its layout", Text(kClosedJob) + "\r\nB01,4,", 0, 2, {},
       {"D99,", "B01,4,"}},
      {"closed, text after a quoted D00 behind the last block", Text(kClosedJob) + "\r\n\"D00\"x,1,JOB,1,", 0, 2, {},
       {"D99,", "\"D00\"x,1,JOB,1,"}, {"D99,", "\"D00\"x,1,JOB,1,"}},
      // A last line of text is written as it stands; only a record left open
      // gets its closing comma.
      {"open, a line of text last behind A99", Text(openJob) + "\r\n確認済み\r\n", 0, 2, {}, {"D99", "確認済み"},
       {"D99,", "確認済み"}},
      {"closed, a line of text last behind A99", Text(kClosedJob) + "\r\n確認済み", 0, 2, {}, {"D99,", "確認済み"},
       {"D99,", "確認済み"}},
      {"open, a record last behind A99", Text(openJob) + "\r\nB01,4,P4\r\n", 0, 2, {}, {"D99", "B01,4,P4"},
       {"D99,", "B01,4,P4,"}},
      {"a code's beginning in a quoted block gathered before A99, closed in the section",
       "A00,\r\nA01,1,P1,1,2,3,\r\n\"D00\",2,Y,1,\r\nA\r\nA01,2,P2,4,5,6,\r\nA99,\r\n", 0, 2, {}, {"A"}, {"A,", "D99,"}},
      // A last record whose line ends in its line end was ended by its writer:
      // its count of fields tells nothing of a cut.
      {"closed, no A99, the last point without its height, its line ended",
       "G00,01,WEB,\r\nZ00,WEB,\r\nG01,1,2,\r\nA00,\r\nA01,1,P1,-24010.239,-32836.454,12.345,\r\n"
       "A01,2,P2,-24008.155,-32840.524,\r\n",
       0, 2, {"A99"}, {}},
      {"open, no A99, a last point of fewer fields than those before, its line ended",
       "A00\r\nA01,1,P1,100.000,200.000,10.000,K1\r\nA01,3,P3,110.000,210.000,10.000\r\n", 0, 2, {"A99"}, {}},
      {"open, no D99, a last corner of fewer fields than those before, its line ended",
       "A00\r\nA01,1,P1,1,2,3\r\nD00,1,7,1\r\nB01,1,P1,X\r\nB01,3,P3\r\n", 0, 1, {"A99", "D99"},
       {"B01,3,P3", "D99,"}},
      {"open, a last head of fewer fields than the one before, its line ended by LF",
       "A00\r\nA01,1,P1,1,2,3\r\nD00,1,10-1,1,EXTRA\r\nB01,1,P1\r\nD99\r\nD00,2,7,1\n", 0, 1, {"A99", "D99"},
       {"D00,2,7,1", "D99,"}},
      {"open, no H99, a last section point of fewer fields, its line ended by CR",
       "H00\r\nH01,NO.0,10,50,49.5,1,X\r\nH01,NO.1,20,60,48,1\r", 0, 2, {"H99"}, {}},
      // Before A99 a DC2 ends the data wherever it stands: a block it leaves
      // open is closed, and nothing behind it is read.
      EndedByADc2At(9, {"closed, a DC2 line behind a block without A99",
       closedPoints + Text(block) + "\r\n\x12\r\nA01,99,JUNK,1.0,2.0,3.0,\r\ngarbage\r\n", 0, 2, {"D99"},
       {"B01,3,P3,", "D99,"}}),
      EndedByADc2At(9, {"open, a DC2 line behind a block without A99",
       Text(WithoutClosingCommas(Upto(kClosedJob, 4))) + "\r\n" + Text(WithoutClosingCommas(block)) +
           "\r\n\x12\r\nA01,99,JUNK,1.0,2.0,3.0\r\n",
       0, 2, {"D99"}, {"B01,3,P3", "D99,"}}),
      EndedByADc2At(8, {"closed, a DC2 glued to the last corner",
       closedPoints + Text(Upto(block, 3)) + "\r\nB01,3,P3,\x12\r\nA01,99,JUNK,1.0,2.0,3.0,\r\n", 0, 2, {"D99"},
       {"B01,3,P3,", "D99,"}}),
      EndedByADc2At(8, {"open, a DC2 glued to the last corner",
       Text(WithoutClosingCommas(Upto(kClosedJob, 4))) + "\r\n" + Text(WithoutClosingCommas(Upto(block, 3))) +
           "\r\nB01,3,P3,\x12\r\nD00,2,9,1\r\n",
       0, 2, {"D99"}, {"B01,2,P2", "B01,3,P3,", "D99,"}}),
      EndedByADc2At(8, {"a DC2 glued to a corner that it cuts: the corner is not taken",
       closedPoints + Text(Upto(block, 3)) + "\r\nB01,3,\x12", 0, 2, {"D99"}, {"B01,2,P2,", "D99,"}}),
      EndedByADc2At(9, {"a DC2 glued to a point that ends a block", closedPoints + Text(block) + "\r\nA01,3,P3,7,8,9,\x12\r\nB01,4,P4,",
       0, 3, {}, {"B01,3,P3,"}}),
      EndedByADc2At(7, {"a DC2 line inside a block that a D99 closes later",
       closedPoints + Text(Upto(block, 2)) + "\r\n\x12\r\nB01,2,P2,\r\nD99,\r\nA99,\r\n", 0, 2, {"D99"},
       {"B01,1,P1,", "D99,"}}),
      EndedByADc2At(10, {"a DC2 line between blocks",
       closedPoints + Text(block) + "\r\nD99,\r\n\x12\r\nD00,2,102,1,\r\nB01,4,P4,\r\nD99,\r\nA99,", 0, 2, {},
       {"D00,1,101-1,1,", "B01,1,P1,", "B01,2,P2,", "B01,3,P3,", "D99,"}}),
      // Every end mark glued at the end of the text is taken off; a line of
      // marks alone is one mark.
      {"closed, two end marks glued to D99", Text(kClosedJob) + "\x1a\x1a", 0, 2, {}, {"E99,", "D99,"}},
      {"open, two end marks glued to D99", Text(openJob) + "\x1a\x1a", 0, 2, {}, {"E99", "D99"}},
      {"open, two end marks glued to the last corner", Text(Upto(openJob, 8)) + "\x1a\x1a", 0, 2, {"D99"},
       {"B01,2,P2", "D99,"}},
      {"open, two end marks glued to a point", "A00\r\nA01,1,P1,1,2,3\r\nA01,2,P2,4,5,6\x1a\x1a", 0, 2, {"A99"}, {}},
      {"a glued end mark, and one on the next line", Text(kClosedJob) + "\x1a\r\n\x1a", 0, 2, {},
       {"E99,", "D99,", "\x1a"}},
      {"two end marks on a line of their own", Text(kClosedJob) + "\r\n\x1a\x1a", 0, 2, {}, {"D99,", "\x1a"}},
      {"a file the program wrote with heads without their comma", Text(kWrittenWithOpenHeads) +
       "\r\nE01, 1 ,P1, 2 ,P2, 1 ,P1,\r\nE99,\r\nD99,\r\n", 0, 2, {}, {"E99,", "D99,"}},
      // A first corner, with no whole corner in the file, is judged by its
      // block's head only when that holds its kind and ends in a comma.
      {"open points, a first corner last behind a head without its kind",
       "A00\r\nA01,1,P1,1,2,3\r\nA99\r\nD00,1,LAND,\r\nB01,1,境", 0, 1, {"D99"}, {"D00,1,LAND,", "B01,1,境", "D99,"}},
      {"open points, a first corner last behind a head without its comma",
       "A00\r\nA01,1,P1,1,2,3\r\nA99\r\nD00,1,LAND,1\r\nB01,1,境", 0, 1, {"D99"}, {"D00,1,LAND,1", "B01,1,境", "D99,"}},
      // A point needs its X and Y, not its height field.
      {"open, no point with its height field",
       "G00,1,B\r\nA00\r\nA01,1,P1,100.000,200.000\r\nA01,2,P2,110.000,210.000\r\nA99", 0, 2, {}, {}},
      {"open, the last point without its height field, its line ended",
       "A00\r\nA01,1,P1,1,2,3\r\nA01,2,P2,110.000,210.000\r\n", 0, 2, {"A99"}, {}},
      {"open, the only point without its height field, its line ended", "A00\r\nA01,1,P1,100.000,200.000\r\n", 0, 1,
       {"A99"}, {}},
      // An empty field is no lack: the one empty field behind the last comma
      // alone is taken off.
      {"closed, a last point of empty coordinates", closedPoints + "A01,3,P3,,,,\r\n", 0, 3, {"A99"}, {}},
      {"closed, a last cross-section point of an empty X and height",
       Text(Upto(kClosedSections, 11)) + "\r\nI02,R2,7.000,,\r\n", 0, 5, {"I99"}, {}},
      {"closed, a last head of an empty land number and kind", Text(kClosedJob) + "\r\nD00,2,,,\r\n", 0, 2, {"D99"},
       {"D00,2,,,", "D99,"}},
      // A point record in the middle is counted as the last one is, without the
      // one empty field behind its last comma; any other empty field is a value.
      {"closed, empty coordinates in the middle",
       InTheMiddle(kClosedJob, 3, "A01,3,BM1,,,12.345,\r\nA01,4,P4,,,,\r\nA01,5,P5,110.000,,"), 0, 5, {},
       {"E99,", "D99,"}, {},
       {{"P1", 1, 2, 3}, {"BM1", 0, 0, 12.345}, {"P4", 0, 0, 0}, {"P5", 110, 0, 0}, {"P2", 4, 5, 6}}},
      {"open, points without their height and a quoted empty Y in the middle",
       InTheMiddle(openJob, 3, "A01,3,P3,110.000,210.000\r\nA01,4,P4,110.000,210.000,\r\nA01,5,P5,110.000,\"\""), 0,
       5, {}, {"E99", "D99"}, {},
       {{"P1", 1, 2, 3}, {"P3", 110, 210, 0}, {"P4", 110, 210, 0}, {"P5", 110, 0, 0}, {"P2", 4, 5, 6}}},
      {"closed, a section point of an empty height in the middle",
       InTheMiddle(kClosedSections, 4, "H01,N2,20.000,11.000,,1,"), 0, 5, {}, {}, {},
       {{"NO.0", 50, 10, 49.5}, {"N2", 11, 20, 0}, {"NO.1", 60, 20, 48}}},
      {"closed, a cross-section point of an empty X in the middle",
       InTheMiddle(kClosedSections, 10, "I02,P1,-2340.002,,"), 0, 5, {}, {}, {},
       {{"NO.0", 50, 10, 49.5}, {"NO.1", 60, 20, 48}, {"L1", 49, -5, 0}, {"P1", 0, -2340.002, 0}}},
      // Lines of text among the points that begin with no number, a digit or a
      // sign among them, and a line of the comma of the record above, read as
      // text; so does the point left without its height field.
      {"text among the points, a digit or a sign first",
       InTheMiddle(kClosedJob, 3,
                   "2026/12/14 現地確認,\r\n3級基準点,\r\n+補点,\r\n１工区\r\n----------\r\n ,\r\n\r\n"
                   "A01,3,P3,110.000,210.000\r\n,"),
       0, 3, {}, {"E99,", "D99,"}, {}, {{"P1", 1, 2, 3}, {"P3", 110, 210, 0}, {"P2", 4, 5, 6}}},
      // Numbers among a block's lines, gathered up to the next point, and
      // behind A99 are the parcels' own.
      {"no A99: a note and numbers in and between the blocks",
       "A00,\r\nA01,1,P1,1,2,3,\r\nD00,1,7,1,\r\n1筆目の注記\r\n12.5,\r\nB01,1,P1,\r\nD99,\r\n2,\r\n"
       "D00,2,8,1,\r\nB01,1,P1,\r\nD99,\r\n3,\r\nA01,2,P2,4,5,6,\r\n",
       0, 2, {"A99"}, {"2,", "D00,2,8,1,", "B01,1,P1,", "D99,"}},
      {"numbers behind A99", closedPoints + "A99,\r\n12.5,\r\n0.000,11.000,", 0, 2, {}, {"12.5,", "0.000,11.000,"}},
      // A writer that quotes every field: its whole files, and its notes among
      // the points, a point without its height field and lines of no data.
      AsItsTwin(Text(kClosedJob),
                {"quoted, closed: the job", Text(Quoted(kClosedJob)), 0, 2, {}, {"\"E99\",", "\"D99\","}}),
      AsItsTwin(Text(openJob), {"quoted, open: the job", Text(Quoted(openJob)), 0, 2, {}, {"\"E99\"", "\"D99\""}}),
      // Lines that open no block stay as they stand: quoted text, a plain head
      // with a quoted land number; a note that begins with the head's code is
      // a head, as it always was.
      AsItsTwin(Text(kClosedJob), {"quoted text behind the parcels", Text(kClosedJob) + "\r\n\"区画メモ\",\r\n\"D00 の注記\",",
                                   0, 2, {}, {"D99,", "\"区画メモ\",", "\"D00 の注記\","}}),
      AsItsTwin(InTheMiddle(kClosedJob, 5, "D00,2,201,1,\r\nB01,1,P1,\r\nD99,"),
                {"a plain head with a quoted land number", InTheMiddle(kClosedJob, 5,
                 "D00, 2 ,\"201\",1,\r\nB01,1,P1,\r\nD99,"), 0, 2, {}, {"E99,", "D99,"}}),
      {"a note that begins with the head's code behind the last block is a head", Text(kClosedJob) + "\r\nD00 の注記,",
       0, 2, {"D99"}, {"D00 の注記,", "D99,"}},
      {"quoted, closed: the sections", Text(Quoted(kClosedSections)), 0, 4, {}, {}},
      {"quoted, open: the sections", Text(Quoted(openSections)), 0, 4, {}, {}},
      {"quoted: notes, blank lines and a point without its height field among the points",
       InTheMiddle(Quoted(kClosedJob), 3,
                   "\"2026/12/14 現地確認\",\r\n\"3級基準点\",\r\n\"+補点\",\r\n\"----------\",\r\n ,\r\n\r\n"
                   "\"A01\",\"3\",\"P3\",\"110.000\",\"210.000\"\r\n ,"),
       0, 3, {}, {"\"E99\",", "\"D99\","}, {}, {{"P1", 1, 2, 3}, {"P3", 110, 210, 0}, {"P2", 4, 5, 6}}},
      {"blank lines behind a plain A99 are parcel lines", closedPoints + "A99,\r\n\r\n  \r\n", 0, 2, {}, {"", "  "}},
      // NULs glued to the last line of data end the file before them, a mark
      // among them or a line of padding behind them; a NUL with data behind
      // it on its line is data, and so is one before data.
      {"NULs and a mark glued to a last line of text", closedPoints + "A99,\r\nメモ" + std::string("\0\0\x1a\0", 4), 0,
       2, {}, {"メモ"}},
      {"NULs and a mark glued to a last line of text, padding behind",
       closedPoints + "A99,\r\nメモ" + std::string("\0\0\x1a\0\r\n\0\0", 8), 0, 2, {}, {"メモ"}},
      {"blanks between a last line of text and the NULs glued to it stay", closedPoints + "A99,\r\nメモ  " +
       std::string(64, '\0'), 0, 2, {}, {"メモ  "}, {"メモ  "}},
      {"a NUL inside a last line of text, padding glued behind",
       closedPoints + "A99,\r\nメ" + std::string("\0", 1) + "モ" + std::string(512, '\0'), 0, 2, {},
       {"メ" + std::string("\0", 1) + "モ"}},
      {"a NUL inside a parcel line and NULs before data", Text(kClosedJob) + "\r\nメ" + std::string("\0", 1) + "モ,\r\n" +
       std::string("\0\0", 2) + "メモ\r\n確認済み", 0, 2, {},
       {"D99,", "メ" + std::string("\0", 1) + "モ,", std::string("\0\0", 2) + "メモ", "確認済み"}},
      {"open, a whole last point glued to NULs, a line end and NULs behind",
       "A00\r\nA01,1,P1,1,2,3\r\nA01,2,P2,4,5,6" + std::string(8, '\0') + "\r\n" + std::string(8, '\0'), 0, 2, {"A99"},
       {}},
      {"closed, a whole last point glued to NULs",
       closedPoints + "A01,6,K6,-35100.000,-12450.000,12.500," + std::string(512, '\0'), 0, 3, {"A99"}, {}},
      {"open, D99 glued to NULs", Text(openJob) + std::string(512, '\0'), 0, 2, {}, {"E99", "D99"}, {"E99,", "D99,"}},
      {"open, the end mark glued to a point, a line of padding behind",
       "A00\r\nA01,1,P1,1,2,3\r\nA01,2,P2,4,5,6\x1a\r\n" + std::string(8, '\0') + "\r\n", 0, 2, {"A99"}, {}},
      // H99 ends the data at its DC2 field, as the documented reader ends it.
      EndedByADc2At(6, {"a DC2 field of H99 ends the data",
                        Text(Upto(kClosedSections, 5)) + "\r\nH99,\x12\r\n" +
                            Text({kClosedSections.begin() + 6, kClosedSections.end()}),
                        0, 2, {}, {}}),
      // Before a DC2 the fields count as they stand, the DC2 in the closing
      // field's place.
      EndedByADc2At(5, {"closed, a DC2 behind an empty Y", closedPoints + "A01,3,P3,120.000,,\x12\r\nA01,4,JUNK,1,2,3,",
                        0, 3, {}, {}, {}, {{"P1", 1, 2, 3}, {"P2", 4, 5, 6}, {"P3", 120, 0, 0}}}),
      EndedByADc2At(5, {"closed, a point glued to a DC2 before its Y is left out",
                        closedPoints + "A01,3,P3,120.000,\x12\r\nA01,4,JUNK,1,2,3,", 0, 2, {}, {}}),
      // A DC2 glued behind a record that holds what its code needs keeps it.
      EndedByADc2At(3, {"open, a DC2 where the height would stand", "A00\r\nA01,1,P1,1,2,3\r\nA01,3,P3,120.000,220.000,\x12", 0, 2,
       {}, {}}),
      EndedByADc2At(5, {"a head glued to a DC2 right after the points: a block with no corner",
                        closedPoints + "D00,1,LAND,1,\x12\r\nB01,1,P1,\r\n", 0, 2, {"D99"}, {"D00,1,LAND,1,", "D99,"},
                        {"D00, 1 ,LAND,1,", "D99,"}}),
      EndedByADc2At(10, {"a head without its kind glued to a DC2 behind a closed block",
       closedPoints + Text(block) + "\r\nD99,\r\nD00,2,LAND,\x12", 0, 2, {"D99"}, {"D99,", "D00,2,LAND,", "D99,"}}),
      {"closed, the last corner behind A99 glued to a DC2", Text(Upto(kClosedJob, 8)) + "\r\nB01,3,P3,\x12", 0, 2,
       {"D99"}, {"B01,3,P3,\x12", "D99,"}, {"B01, 3 ,P3,", "D99,"}},
      {"closed, the last corner behind A99 glued to a DC2, its line ended",
       Text(Upto(kClosedJob, 8)) + "\r\nB01,3,P3,\x12\r\n", 0, 2, {"D99"}, {"B01,3,P3,\x12", "D99,"},
       {"B01, 3 ,P3,", "D99,"}},
  };
  for (const TextCase& c : cases) CheckTextCase(c);
}

// A writer that quotes every field, or puts a blank before and behind each,
// writes its parcels as the plain writer does: the file reads as its plain
// twin, the same points and parcels, behind "A99" or "I99" or without "A99",
// in either convention and with any line end.
TEST(ParseSimaText, AWriterThatQuotesOrBlanksEveryFieldReadsAsItsPlainTwin) {
  const std::vector<std::string> blocks = {"D00,1,10-1,1,", "B01,1,P1,", "B01,2,P2,", "B01,3,P3,", "D99,",
                                           "D00,2,10-2,2,", "B01,1,P3,", "B01,2,P4,", "E00,",
                                           "E01,1,P3,2,P4,1,P3,",  "E99,",      "D99,"};
  std::vector<std::string> job = {"G00,1,JOB,", "A00,", "A01,1,P1,1.000,2.000,3.000,", "A01,2,P2,4.000,5.000,6.000,",
                                  "A01,3,P3,4.000,9.000,6.000,", "A01,4,P4,1.000,9.000,6.000,", "A99,"};
  job.insert(job.end(), blocks.begin(), blocks.end());
  std::vector<std::string> sections = kClosedSections;
  sections.insert(sections.end(), blocks.begin(), blocks.end());
  // Without "A99": the blocks gathered among the points, and behind them.
  std::vector<std::string> noA99 = Upto(job, 6);
  noA99.insert(noA99.end(), blocks.begin(), blocks.end());
  noA99.push_back("A01,5,P5,7.000,8.000,9.000,");
  std::vector<std::string> noA99Last = Upto(job, 6);
  noA99Last.insert(noA99Last.end(), blocks.begin(), blocks.end() - 1);  // the last block left open
  for (const std::vector<std::string>& closed : {job, sections, noA99, noA99Last}) {
    for (const std::vector<std::string>& plain : {closed, WithoutClosingCommas(closed)}) {
      for (const auto& writer : {Quoted, BlankLed}) {
        for (const std::string_view lineEnd : {"\r\n", "\n", "\r"}) {
          const auto joined = [&lineEnd](const std::vector<std::string>& lines) {
            std::string text;
            for (const std::string& line : lines) text += line + std::string(lineEnd);
            return text;
          };
          const SimaRead twin = files::ParseSimaText(joined(plain));
          ASSERT_EQ(twin.badLine, 0) << twin.badReason;
          TextCase c;
          c.text = joined(writer(plain));
          c.what = c.text;
          c.points = twin.points.points.size();
          c.missingEnds = twin.missingEnds;
          c.twin = joined(plain);
          CheckTextCase(c);
        }
      }
    }
  }
}

// The parcels of parcel lines as "land number:vertex names", in order.
std::string ParcelsOf(const std::vector<std::string>& lines) {
  std::string parcels;
  for (const area::StoredParcel& p : area::ParseParcelLines(lines)) {
    parcels += (parcels.empty() ? "" : " ") + p.lot + ":";
    for (const area::StoredVertex& v : p.boundary) parcels += v.name + ",";
  }
  return parcels;
}

// A line opens a block when it begins with "D00", or when its first field, as
// it stands up to its comma with the blanks around it off, is D00 or "D00";
// the same wherever it stands: between the blocks, last, behind a "D99" on its
// line, inside a block, among the points of a file without "A99". The land
// list is read so, the SIMA save writes those parcels (no line stops it), and
// what is read is written and read back the same.
TEST(ParseSimaText, ALineOpensABlockByItsOwnFirstFieldWhereverItStands) {
  const std::string points = Text(Upto(kClosedJob, 5)) + "\r\n";  // through "A99,"
  const std::string first = "D00,1,101-1,1,\r\nB01,1,P1,\r\nB01,2,P2,\r\nD99";
  const std::string rest = "\r\nD00,2,102,1,\r\nB01,1,P1,\r\nD99,\r\nD00,3,103-2,1,\r\nB01,2,P2,\r\nD99,\r\n";
  const std::string three = "101-1:P1,P2, 102:P1, 103-2:P2,";
  const std::string pointsWithoutA99 = "G00,1,JOB,\r\nA01,1,P1,1.000,2.000,3.000,\r\n" + first + ",\r\n";
  const struct {
    TextCase read;
    std::string parcels;
  } cases[] = {
      // Text after a closing quote, between the blocks and last.
      {{"between the blocks: a note after a quoted D00", points + first + ",\r\n\"D00\" メモ," + rest, 0, 2, {}, {}},
       three},
      {{"last: a note after a quoted D00", points + first + ",\r\n\"D00\" メモ,", 0, 2, {}, {"D99,", "\"D00\" メモ,"},
        {"D99,", "\"D00\" メモ,"}},
       "101-1:P1,P2,"},
      {{"between the blocks: a letter after a quoted D00", points + first + ",\r\n\"D00\"x,1,JOB,1," + rest, 0, 2, {}, {}},
       three},
      {{"between the blocks: blanks inside the quotes", points + first + ",\r\n\" D00\",3,203,1," + rest, 0, 2, {}, {}},
       three},
      // Behind a "D99" on its line: judged on its own bytes, as on a line of
      // its own.
      {{"behind D99: blanks inside the quotes", points + first + ",\" D00\",3,203,1," + rest, 0, 2, {}, {}}, three},
      {{"behind D99: a letter after a quoted D00", points + first + ",\"D00\"x,3,203,1," + rest, 0, 2, {}, {}}, three},
      {{"behind D99: a quoted note", points + first + ",\"D00 の注記\"," + rest, 0, 2, {}, {}}, three},
      {{"behind D99: a quoted head", points + first + ",\"D00\",3,203,1,\r\nB01,2,P2," + rest, 0, 2, {}, {}},
       "101-1:P1,P2, 203:P2, 102:P1, 103-2:P2,"},
      {{"behind D99: blanks around the head", points + first + ", D00 ,3,203,1,\r\nB01,2,P2," + rest, 0, 2, {}, {}},
       "101-1:P1,P2, 203:P2, 102:P1, 103-2:P2,"},
      // Inside a block: a line of the block.
      {{"inside a block: a letter after a quoted D00",
        points + "D00,1,101-1,1,\r\nB01,1,P1,\r\n\"D00\"x,1,JOB,1,\r\nB01,2,P2,\r\nD99," + rest, 0, 2, {}, {}},
       three},
      {{"inside a block: a letter after a quoted D00 behind a record and before D99",
        points + "D00,1,101-1,1,\r\nB01,1,P1,,\"D00\"x,1,JOB,\r\nB01,2,P2,\r\n\"D00\"y,D99," + rest, 0, 2, {}, {}},
       three},
      {{"inside a block: a quoted head", points + "D00,1,101-1,1,\r\nB01,1,P1,\r\n\"D00\",1,JOB,1,\r\nB01,2,P2,\r\nD99," + rest,
        0, 2, {}, {}},
       "101-1:P1, JOB:P2, 102:P1, 103-2:P2,"},
      // Among the points of a file without "A99": no block, as its own line.
      {{"no A99: a letter after a quoted D00",
        pointsWithoutA99 + "A01,2,P2,4.000,5.000,6.000,\r\n\"D00\"x,9,JOB,1,\r\nB01,1,P1,\r\nD99,\r\nA01,3,P3,7,8,9,", 0,
        3, {}, {}},
       "101-1:P1,P2,"},
      {EndedByADc2At(8, {"no A99: a letter after a quoted D00, ended by a DC2",
                         pointsWithoutA99 + "A01,2,P2,4.000,5.000,6.000,\r\n\"D00\"x,9,JOB,1,\x12\r\nB01,1,P1,", 0, 2,
                         {}, {}}),
       "101-1:P1,P2,"},
      {{"no A99, last: a note after a quoted D00 behind a block", pointsWithoutA99 + "\"D00\" メモ,", 0, 1, {}, {}},
       "101-1:P1,P2,"},
      {{"no A99: a quoted head",
        pointsWithoutA99 + "A01,2,P2,4.000,5.000,6.000,\r\n\"D00\",9,JOB,1,\r\nB01,1,P1,\r\nD99,\r\nA01,3,P3,7,8,9,", 0,
        3, {}, {}},
       "101-1:P1,P2, JOB:P1,"},
      // The quoting and blank-leading writers' heads, quoted and blank-led at
      // once too, and a note that begins with the code, as they were.
      {{"a head quoted and led by blanks", points + first + ",\r\n \"D00\" , \"4\" , \"201\" , \"1\" ,\r\nB01,1,P1,\r\nD99,",
        0, 2, {}, {}},
       "101-1:P1,P2, 201:P1,"},
      {{"a note that begins with the code behind the last block", points + first + ",\r\nD00 の注記,", 0, 2, {"D99"},
        {"D00 の注記,", "D99,"}},
       "101-1:P1,P2, *2:"},
  };
  static const auto table = TableOf({"P1", "P2", "P3", "P4"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read.what);
    const SimaRead read = files::ParseSimaText(c.read.text);
    EXPECT_EQ(read.badLine, 0) << read.badReason;
    if (read.badLine != 0) continue;
    EXPECT_EQ(ParcelsOf(ParcelLinesOf(read)), c.parcels);
    const files::SimaParcelSection section = SimaParcelSectionOf(ParcelLinesOf(read), *table);
    EXPECT_EQ(section.badLine, 0);
    EXPECT_EQ(ParcelsOf(section.lines), c.parcels);
    CheckTextCase(c.read);
  }
}

// A head cut as the file's last line is refused, quoted or led by blanks as
// plain: the last line is judged a head by the one test of every place.
TEST(ParseSimaText, AHeadCutAsTheLastLineIsRefusedInEveryWritersForm) {
  const std::string job = Text(kClosedJob) + "\r\n";
  for (const std::string head : {"D00,2", "\"D00\",\"2\"", " D00 , 2", " \"D00\" , \"2\"", "\"D00\",\"2\",\"20"}) {
    SCOPED_TRACE(head);
    const SimaRead read = files::ParseSimaText(job + head);
    EXPECT_EQ(read.badLine, static_cast<int>(kClosedJob.size()) + 1);
    EXPECT_NE(read.badReason.find("ファイルが途中で切れています(" + RtTrim(head) + ")"), std::string::npos)
        << read.badReason;
  }
}

// An end of the points ("A99", "I99") with a DC2 in a field behind its code,
// glued behind a comma or behind blanks, reads as the same file without the
// DC2: the parcel lines behind it are copied, in either convention and with
// any line end; with only lines of no data behind it (NUL padding among
// them), none is.
TEST(ParseSimaText, AnEndOfThePointsWithADc2FieldReadsAsWithoutIt) {
  const std::vector<std::string> blocks = {"D00,1,10-1,1,", "B01,1,P1,", "B01,2,P2,", "D99,", "", "REM,text,"};
  std::vector<std::string> sections = kClosedSections;
  sections.insert(sections.end(), blocks.begin(), blocks.end());
  const size_t jobEnd = 4;        // kClosedJob's "A99,"
  const size_t sectionsEnd = 11;  // the sections' "I99,"
  const struct {
    std::vector<std::string> lines;
    size_t end;
  } files[] = {{kClosedJob, jobEnd},
               {WithoutClosingCommas(kClosedJob), jobEnd},
               {sections, sectionsEnd},
               {WithoutClosingCommas(sections), sectionsEnd}};
  for (const auto& file : files) {
    for (const std::string dc2 : {"\x12", "  \x12", "\x12 ", ",\x12", "END,,\x12", "END,\x12", " , \x12", "\x12,END"}) {
      for (const std::string lineEnd : {"\r\n", "\n", "\r"}) {
        const auto joined = [&lineEnd](std::vector<std::string> lines) {
          std::string text;
          for (const std::string& line : lines) text += line + lineEnd;
          return text;
        };
        std::vector<std::string> lines = file.lines;
        const std::string without = joined(lines);
        if (!lines[file.end].ends_with(',')) lines[file.end] += ',';
        lines[file.end] += dc2;
        TextCase c;
        c.text = joined(lines);
        c.what = c.text;
        const SimaRead read = files::ParseSimaText(without);
        ASSERT_EQ(read.badLine, 0);
        c.points = read.points.points.size();
        c.parcelTail = ParcelLinesOf(read);
        ASSERT_FALSE(c.parcelTail.empty());
        CheckTextCase(c);
        EXPECT_EQ(ParcelLinesOf(files::ParseSimaText(c.text)), c.parcelTail);  // no more, no less

        lines.resize(file.end + 1);
        lines.insert(lines.end(), {"", "  ", "\x12", "\x1a", std::string(3, '\0'), std::string("\0 \0", 3)});
        const SimaRead noData = files::ParseSimaText(joined(lines));
        EXPECT_EQ(noData.badLine, 0);
        EXPECT_EQ(noData.points.points.size(), c.points);
        EXPECT_EQ(noData.parcelText, "");
      }
    }
  }
}

// A line's number in a text with a line inserted at `inserted` (from 1; 0 for
// none), for its number `line` in the text without it (0 stays 0).
int NumberWithALineInserted(int line, int inserted) { return inserted > 0 && line >= inserted ? line + 1 : line; }

// The case of a text that reads as `expected` does, a line inserted before
// line `inserted` of it (0: none): the same points, parcel lines, missing ends
// and refusal, at the same lines of the file.
TextCase ReadAs(const SimaRead& expected, std::string what, std::string text, int inserted) {
  TextCase c;
  c.what = std::move(what);
  c.text = std::move(text);
  c.badLine = NumberWithALineInserted(expected.badLine, inserted);
  c.points = expected.points.points.size();
  c.missingEnds = expected.missingEnds;
  c.parcelTail = ParcelLinesOf(expected);
  c.endOfDataLine = NumberWithALineInserted(expected.endOfDataLine, inserted);
  return c;
}

// The case checked, its text read with the very parcel text and refusal of
// `expected`.
void CheckReadAs(const SimaRead& expected, const TextCase& c) {
  CheckTextCase(c);
  const SimaRead read = files::ParseSimaText(c.text);
  EXPECT_EQ(read.parcelText, expected.parcelText) << c.what;
  EXPECT_EQ(read.badReason, expected.badReason) << c.what;
}

// A line of NUL padding, with blanks and end-of-file marks among it or not,
// wherever it stands, in either convention and with any line end, reads as the
// same file without it: the same points, parcel lines (none of it copied),
// missing ends and refusal, at the same line of the file. So does padding
// glued to a file cut anywhere in its last two lines, its line end with them:
// the file reads as the cut without it.
TEST(ParseSimaText, NulPaddingAnywhereReadsAsTheFileWithoutIt) {
  const std::vector<std::string> blocks = {"D00,1,10-1,1,", "B01,1,P1,", "B01,2,P2,", "D99,"};
  std::vector<std::string> noA99 = Upto(kClosedJob, 4);
  noA99.insert(noA99.end(), blocks.begin(), blocks.end());
  noA99.push_back("A01,3,P3,7,8,9,");
  std::vector<std::string> dc2End = kClosedJob;
  dc2End[4] = "A99,END,\x12";
  const std::vector<std::vector<std::string>> files = {
      kClosedJob,
      WithoutClosingCommas(kClosedJob),
      Quoted(kClosedJob),
      noA99,
      dc2End,
      WithoutClosingCommas(dc2End),
      kClosedSections,
      // Blank lines and text behind a plain A99 are parcel lines.
      {"A00,", "A01,1,P1,1,2,3,", "A99,", "D00,1,7,1,", "", "B01,1,P1,", "D99,", "確認済み"},
      // Refused: a last point that lost its Y, or one that lacks its comma where
      // every point has one, and a last corner cut behind a plain A99.
      {"G00,1,JOB,", "A00,", "A01,1,P1,1,2,3,", "A01,4,P4,100.000,21"},
      {"A00,", "A01,1,P1,1,2,3,", "A01,4,P4,100.000,"},
      {"A00,", "A01,1,P1,1,2,3,", "A99,", "D00,1,7,1,", "B01,1,P1,", "B01,3,"},
      // A DC2 that ends the data in the points.
      {"A00,", "A01,1,P1,1,2,3,", "\x12", "A01,2,P2,"},
  };
  const std::string paddings[] = {std::string(16, '\0'), std::string("\0 \0\x1a \0", 6), std::string("\x1a\0\0", 3)};
  const std::string gluedPaddings[] = {std::string(64, '\0'), std::string("\0\0\r\n\0\0", 6),
                                       std::string("\0 \x1a\0\n\r", 6), std::string("\x1a\0\0", 3)};
  for (const std::vector<std::string>& file : files) {
    for (const std::string_view lineEnd : {"\r\n", "\n", "\r"}) {
      const auto joined = [&lineEnd](const std::vector<std::string>& lines, bool lastEnded) {
        std::string text;
        for (const std::string& line : lines) text += line + std::string(lineEnd);
        if (!lastEnded) text.resize(text.size() - lineEnd.size());
        return text;
      };
      for (size_t at = 0; at <= file.size(); ++at) {
        // The forms of padding in turn, one a place.
        const std::string& padding = paddings[(at + lineEnd.size()) % std::size(paddings)];
        std::vector<std::string> lines = file;
        lines.insert(lines.begin() + static_cast<long>(at), padding);
        for (const bool lastEnded : {true, false}) {
          // Padding last without a line end leaves the file's last line ended.
          const SimaRead expected = files::ParseSimaText(joined(file, lastEnded || at == file.size()));
          const int inserted = static_cast<int>(at) + 1;
          CheckReadAs(expected, ReadAs(expected, file.back() + ", padding before line " + std::to_string(inserted),
                                       joined(lines, lastEnded), inserted));
        }
      }
      // Padding glued to a cut: from the second last line's beginning on.
      const std::string whole = joined(file, true);
      const size_t lastTwo = whole.rfind(lineEnd, whole.rfind(lineEnd, whole.size() - lineEnd.size() - 1) - 1);
      for (size_t cut = lastTwo == std::string::npos ? 0 : lastTwo; cut <= whole.size(); ++cut) {
        const std::string& padding = gluedPaddings[cut % std::size(gluedPaddings)];
        const SimaRead expected = files::ParseSimaText(whole.substr(0, cut));
        CheckReadAs(expected, ReadAs(expected, file.back() + ", padding glued at byte " + std::to_string(cut),
                                     whole.substr(0, cut) + padding, 0));
      }
    }
  }
}

// A text refused at line `line`.
TextCase CutAt(std::string what, std::string text, int line) {
  TextCase c;
  c.what = std::move(what);
  c.text = std::move(text);
  c.badLine = line;
  return c;
}

// The text with its line ends CR LF made `lineEnd`.
std::string WithLineEnds(std::string_view text, std::string_view lineEnd) {
  std::string with;
  for (size_t from = 0;;) {
    const size_t at = text.find("\r\n", from);
    with += text.substr(from, at - from);
    if (at == std::string_view::npos) return with;
    with += lineEnd;
    from = at + 2;
  }
}

// The line as a mail client wraps it at 72 characters: at the last blank
// within them, that blank left at the end of the first half.
std::string WrappedAt72(const std::string& line) {
  constexpr size_t kWidth = 72;
  if (line.size() <= kWidth) return line;
  const size_t blank = line.rfind(' ', kWidth - 1);
  return line.substr(0, blank + 1) + "\r\n" + RtTrim(line.substr(blank + 1));
}

// Records cut short are refused at their line, naming them: a cut code, a
// quoted field cut open, fewer fields than the file's whole records of the
// code (or its layout), a missing closing comma where the file's records close.
// A line among the points broken in two is refused at its second half, which
// begins with a number, with CR LF, LF or CR.
TEST(ParseSimaText, ARecordCutShortIsRefusedAtItsLine) {
  const std::vector<std::string> openJob = WithoutClosingCommas(kClosedJob);
  const std::vector<std::string> openSections = WithoutClosingCommas(kClosedSections);
  const std::vector<std::string> openSections10 = WithoutClosingCommas(Upto(kClosedSections, 10));
  const std::vector<std::string> quotedJob = Quoted(kClosedJob);
  const std::vector<std::string> quotedOpenJob = Quoted(openJob);
  std::string wrapped = "G00,1,JOB,\r\nA00,\r\n";
  for (int k = 1; k <= 3; ++k) {
    wrapped += WrappedAt72(SimaPointRecord(k, "P" + std::to_string(k), 100, 200, 10)) + "\r\n";
  }
  const std::vector<TextCase> broken = {
      CutAt("closed: a point line broken inside its Y",
            InTheMiddle(kClosedJob, 3, "A01,3,P3,110.000,21\r\n0.000,11.000,"), 5),
      CutAt("open: a point line broken inside its height",
            InTheMiddle(openJob, 3, "A01,3,P3,110.000,210.000,1\r\n1.000"), 5),
      CutAt("closed: a point line broken after its Y",
            InTheMiddle(kClosedJob, 3, "A01,3,P3,110.000,210.000,\r\n11.000,"), 5),
      CutAt("open: a point line broken before the comma in front of its height",
            InTheMiddle(openJob, 3, "A01,3,P3,110.000,210.000\r\n,11.000"), 5),
      CutAt("closed: a point line broken inside its code",
            InTheMiddle(kClosedJob, 3, "A0\r\n1,3,P3,110.000,210.000,11.000,"), 5),
      CutAt("closed: a section line broken inside its height",
            InTheMiddle(kClosedSections, 4, "H01,N2,20.000,11.000,5\r\n.500,1,"), 6),
      CutAt("closed: a section line broken after its last value, nothing lost",
            InTheMiddle(kClosedSections, 4, "H01,N2,20.000,11.000,5.500,\r\n1,"), 6),
      CutAt("open: a cross-section line broken inside its X",
            InTheMiddle(openSections, 10, "I02,R1,-2340.002,1\r\n230.000"), 12),
      CutAt("closed: a number line behind H99", InTheMiddle(kClosedSections, 6, "5.5,"), 7),
      CutAt("open, no A00 nor A99: a point line broken inside its Y",
            "A01,1,P1,1,2,3\r\nA01,2,P2,110.000,21\r\n0.000,11.000\r\nA01,3,P3,4,5,6", 3),
      CutAt("the program's file wrapped by a mail client", wrapped, 4),
      // A writer that quotes every field: a first half that ends inside a
      // quote, or is only a quoted code left open, is cut at its own line.
      CutAt("quoted, closed: a point line broken inside its Y",
            InTheMiddle(quotedJob, 3, "\"A01\",\"3\",\"P3\",\"110.000\",\"21\r\n0.000\",\"11.000\","), 4),
      CutAt("quoted, open: a point line broken inside its height",
            InTheMiddle(quotedOpenJob, 3, "\"A01\",\"3\",\"P3\",\"110.000\",\"210.000\",\"1\r\n1.000\""), 4),
      CutAt("quoted, closed: a point line broken right after the quote that opens its Y",
            InTheMiddle(quotedJob, 3, "\"A01\",\"3\",\"P3\",\"110.000\",\"\r\n210.000\",\"11.000\","), 4),
      CutAt("quoted, closed: a point line broken inside its code",
            InTheMiddle(quotedJob, 3, "\"A0\r\n1\",\"3\",\"P3\",\"110.000\",\"210.000\",\"11.000\","), 4),
      CutAt("quoted, open: a point line broken right after the quote that opens its code",
            InTheMiddle(quotedOpenJob, 3, "\"\r\nA01\",\"3\",\"P3\",\"110.000\",\"210.000\",\"11.000\""), 4),
      CutAt("quoted, closed: a section line broken inside its height",
            InTheMiddle(Quoted(kClosedSections), 4, "\"H01\",\"N2\",\"20.000\",\"11.000\",\"5.\r\n500\",\"1\","), 5),
      CutAt("quoted, open: a cross-section line broken inside its X",
            InTheMiddle(Quoted(openSections), 10, "\"I02\",\"R1\",\"-2340.002\",\"1\r\n230.000\""), 11),
      // A second half whose number keeps a quote around it or at its end.
      CutAt("quoted, closed: a point line broken between its Y and the comma behind it",
            InTheMiddle(quotedJob, 3, "\"A01\",\"3\",\"P3\",\"110.000\",\"210.000\"\r\n,\"11.000\","), 5),
      CutAt("quoted, closed: a number line with a stray quote behind H99",
            InTheMiddle(Quoted(kClosedSections), 6, "5.5\","), 7),
  };
  std::vector<TextCase> cases = {
      // A point record in the middle lacks a value as the last one does,
      // counted without the one empty field behind its last comma.
      CutAt("closed: a point that lost its Y in the middle", InTheMiddle(kClosedJob, 3, "A01,3,P3,110.000,"), 4),
      CutAt("open: a point that lost its Y in the middle", InTheMiddle(openJob, 3, "A01,3,P3,110.000,"), 4),
      CutAt("closed: a point line broken in two after its X",
            InTheMiddle(kClosedJob, 3, "A01,3,P3,110.000,\r\n210.000,11.000,"), 4),
      CutAt("closed: a section point without its height in the middle",
            InTheMiddle(kClosedSections, 4, "H01,N2,20.000,11.000,"), 5),
      CutAt("open: a section line broken after its X", InTheMiddle(openSections, 4, "H01,N2,20.000,11.000,\r\n5.500,1"),
            5),
      CutAt("closed: a cross-section point without its X in the middle",
            InTheMiddle(kClosedSections, 10, "I02,P1,-2340.002,"), 11),
      CutAt("open: a cross-section point whose X is written empty in the middle",
            InTheMiddle(openSections, 10, "I02,P1,-2340.002,"), 11),
      CutAt("a cut code in the points", Text(Upto(kClosedJob, 3)) + "\r\nA0", 4),
      CutAt("a cut code behind A99", Text(Upto(kClosedJob, 5)) + "\r\nB0", 6),
      CutAt("a cut code in a block", Text(Upto(openJob, 7)) + "\r\nD9", 8),
      CutAt("closed: a Z cut inside", Text(Upto(kClosedJob, 3)) + "\r\nA01,2,P2,4.000,5.000,6.0", 4),
      CutAt("closed: a name cut inside", Text(Upto(kClosedJob, 7)) + "\r\nB01,2,P", 8),
      CutAt("closed: the first corner's name cut inside", Text(Upto(kClosedJob, 6)) + "\r\nB01,1,P", 7),
      CutAt("closed: a head's kind cut", Text(Upto(kClosedJob, 5)) + "\r\nD00,1,10-1,1", 6),
      // A line whose code reads as "D00" but opens no block is text: its shape
      // tells nothing of how the heads end.
      CutAt("closed: a head's comma cut behind a line of text whose code reads as D00, left open",
            Text(kClosedJob) + "\r\n\"D00\"x,9,JOB,1\r\nD00,2,20,1", 14),
      CutAt("open: a Z cut off", "A00\r\nA01,1,P1,1,2,3\r\nA01,2,P2,1,2", 3),
      CutAt("open: a triangle cut", Text(Upto(openJob, 9)) + "\r\nE01,1,P1,2,P2,1", 10),
      CutAt("a quoted land number cut open", Text(Upto(kClosedJob, 5)) + "\r\nD00,1,\"10-1", 6),
      CutAt("a quoted name cut open", Text(Upto(openJob, 7)) + "\r\nB01,2,\"P2", 8),
      CutAt("a quoted field cut at its quote", Text(Upto(openJob, 7)) + "\r\nB01,2,\"", 8),
      CutAt("the end mark glued to a cut record", Text(Upto(kClosedJob, 7)) + "\r\nB01,2,P\x1a", 8),
      CutAt("before a DC2 of its own", Text(Upto(kClosedJob, 3)) + "\r\nA01,2,P2,4,5,6\r\n\x12\r\nA01,3,P3,", 4),
      CutAt("closed: a corner without its name", Text(Upto(kClosedJob, 7)) + "\r\nB01,4", 8),
      CutAt("closed: a head cut", Text(Upto(kClosedJob, 5)) + "\r\nD00,1,10", 6),
      CutAt("closed: a triangle cut", Text(Upto(kClosedJob, 9)) + "\r\nE01,1,P1,2,P2,1", 10),
      CutAt("closed, no A99: a corner cut", "A00,\r\nA01,1,P1,1,2,3,\r\nD00,1,7,1,\r\nB01,1,P1", 4),
      CutAt("open: a corner without its name", Text(Upto(openJob, 7)) + "\r\nB01,4", 8),
      CutAt("open: a head cut", Text(Upto(openJob, 5)) + "\r\nD00,1,10", 6),
      // Without a record of a known layout, the heads and ends tell how records close.
      CutAt("A00 closed, the first point cut inside its Z", "A00,\r\nA01,1,P1,100.000,200.000,1", 2),
      CutAt("I00 closed, the centre cut inside its Z", "Z00,/  横断面  /\r\nI00,,,\r\nI01,C1,0.000,50.000,5", 3),
      CutAt("a quoted code cut at its quote", Text(Upto(kClosedJob, 5)) + "\r\n\"", 6),
      // A last line that ends with the file is judged by its count of fields;
      // with or without a line end, a cut code, a quote left open and a
      // missing closing comma are cut.
      CutAt("closed, no A99, the last point without its height and its line end",
            "A00,\r\nA01,1,P1,1,2,3,\r\nA01,2,P2,4,5,", 3),
      CutAt("open, a last corner of fewer fields than those before, no line end",
            "A00\r\nA01,1,P1,1,2,3\r\nD00,1,7,1\r\nB01,1,P1,X\r\nB01,3,P3", 5),
      CutAt("closed: a Z cut inside, its line ended", Text(Upto(kClosedJob, 3)) + "\r\nA01,3,P3,7.000,8.000,12.3\r\n", 4),
      CutAt("closed: a name cut inside, its line ended", Text(Upto(kClosedJob, 7)) + "\r\nB01,2,P1\n", 8),
      CutAt("a cut code, its line ended", Text(Upto(kClosedJob, 5)) + "\r\nB0\r\n", 6),
      CutAt("a quoted land number cut open, its line ended", Text(Upto(kClosedJob, 5)) + "\r\nD00,1,\"10-1\r", 6),
      // Before a DC2 that ends the data inside a block.
      CutAt("closed: a corner cut before a DC2 of its own in a block",
            Text(Upto(kClosedJob, 4)) + "\r\nD00,1,101-1,1,\r\nB01,1,P1,\r\nB01,2,P\r\n\x12\r\nB01,3,P3,", 7),
      // A triangle with no whole triangle before it is judged by its block's
      // corners, written with it.
      CutAt("a triangle cut inside its last name in a file of open heads",
            Text(kWrittenWithOpenHeads) + "\r\nE01, 1 ,P1, 2 ,P2, 3 ,P", 10),
      CutAt("a triangle without its comma in a file of open heads, its line ended",
            Text(kWrittenWithOpenHeads) + "\r\nE01, 1 ,P1, 2 ,P2, 3 ,P3\r\n", 10),
      // A last record that lacks a value its code needs, with or without a
      // line end: the one empty field behind its last comma is taken off.
      CutAt("closed: the last cross-section point without its X, its line ended",
            Text(Upto(kClosedSections, 10)) + "\r\nI02,R2,-2350.750,\r\n", 11),
      CutAt("open: the last cross-section point without its X, its line ended",
            Text(openSections10) + "\r\nI02,R2,-2350.750,\r\n", 11),
      CutAt("open: the last cross-section point without its X", Text(openSections10) + "\r\nI02,R2,-2350.750,", 11),
      CutAt("closed: the last centre without its X, its line ended",
            Text(Upto(kClosedSections, 8)) + "\r\nI01,C2,1.000,\r\n", 9),
      CutAt("closed: the last section point without its height, its line ended",
            Text(Upto(kClosedSections, 5)) + "\r\nH01,N2,20.000,11.000,\r\n", 6),
      CutAt("open: the last section point without its height, its line ended",
            Text(WithoutClosingCommas(Upto(kClosedSections, 5))) + "\r\nH01,N2,20.000,11.000,\r\n", 6),
      CutAt("open: a bare head behind a whole block, its line ended", Text(openJob) + "\r\nD00\r\n", 13),
      CutAt("open: a head without its land number behind a whole block, its line ended",
            Text(openJob) + "\r\nD00,2\r\n", 13),
      CutAt("closed: a head without its land number, its line ended", Text(kClosedJob) + "\r\nD00,2,\r\n", 13),
      CutAt("closed: a corner without its name, its line ended", Text(Upto(kClosedJob, 8)) + "\r\nB01,3,\r\n", 9),
      CutAt("closed: a triangle of one corner, its line ended", Text(Upto(kClosedJob, 9)) + "\r\nE01,1,P1,2,\r\n",
            10),
      CutAt("closed: a corner without its name, an end mark glued and a line end",
            Text(Upto(kClosedJob, 7)) + "\r\nB01,2,\x1a\r\n", 8),
      CutAt("closed: a cross-section point without its X, an end mark glued and a line end",
            Text(Upto(kClosedSections, 10)) + "\r\nI02,R2,7.000,\x1a\r\n", 11),
      CutAt("open: a corner without its name", Text(Upto(openJob, 7)) + "\r\nB01,2,", 8),
      // Behind A99 a record glued to a DC2 is judged by what its code needs.
      CutAt("closed: the last corner behind A99 glued to a DC2 without its name",
            Text(Upto(kClosedJob, 8)) + "\r\nB01,5,\x12\r\n", 9),
      CutAt("open: the last corner behind A99 glued to a DC2 without its name", Text(Upto(openJob, 8)) + "\r\nB01,\x12\r\n",
            9),
      // A first corner, with no whole corner in the file, is judged by its
      // block's head when that holds its kind and ends in a comma.
      CutAt("a first corner cut inside its name behind a closed head, in a file of open points",
            "A00\r\nA01,1,P1,1,2,3\r\nA99\r\nD00,1,LAND,1,\r\nB01,1,境", 5),
      CutAt("an open first corner last behind a closed head, its line ended",
            "A00\r\nA01,1,P1,1,2,3\r\nA99\r\nD00,1,LAND,1,\r\nB01,1,P1\r\n", 5),
      // Without a line end, the only point is judged by its layout.
      CutAt("open: the only point cut before its height", "A00\r\nA01,1,P1,100.000,200.000", 2),
  };
  for (const TextCase& c : broken) {
    for (const std::string_view lineEnd : {"\r\n", "\n", "\r"}) {
      const char* named = lineEnd.size() == 2 ? "CR LF" : lineEnd == "\n" ? "LF" : "CR";
      cases.push_back(CutAt(c.what + ", lines ended by " + named, WithLineEnds(c.text, lineEnd), c.badLine));
    }
  }
  for (const TextCase& c : cases) CheckTextCase(c);
}

// A head of a writer that quotes every field, cut right behind its code with
// its quote left open ("D00), is refused at its line as the file's last line
// of data wherever it stands: behind a block, behind the sections' "I99",
// inside a block, among the points of a file without "A99" and behind its
// block there, led by a blank, with a line end or NUL padding behind it, or
// before a DC2 line that ends the data. Other last lines left open ("D99,
// "A99, a note) and a "D00" closed with text behind its quote read as before,
// and "B01 left open last inside a block is refused, as before.
TEST(ParseSimaText, AQuotedHeadCutInsideTheQuoteOfItsCodeIsRefused) {
  const std::string quoted = Text(Quoted(kClosedJob)) + "\r\n";
  const std::string plain = Text(kClosedJob) + "\r\n";
  const std::string noA99 = "G00,1,JOB,\r\nA00,\r\nA01,1,P1,1.000,2.000,3.000,\r\n";
  const std::string noA99Block = noA99 + "D00,1,101-1,1,\r\nB01,1,P1,\r\nD99,\r\n";
  const std::vector<TextCase> cut = {
      CutAt("quoted, behind a block", quoted + "\"D00", 13),
      CutAt("quoted, behind a block, led by a blank", quoted + " \"D00", 13),
      CutAt("quoted, behind a block, its line ended", quoted + "\"D00\r\n", 13),
      CutAt("quoted, behind a block, NUL padding glued", quoted + "\"D00" + std::string(64, '\0'), 13),
      CutAt("quoted, behind a block, its line ended and NUL padding behind",
            quoted + "\"D00\r\n" + std::string(16, '\0') + "\r\n", 13),
      CutAt("plain, behind a block", plain + "\"D00", 13),
      CutAt("behind the sections' I99", Text(Quoted(kClosedSections)) + "\r\n\"D00", 13),
      CutAt("inside a block, last", Text(Upto(kClosedJob, 8)) + "\r\n\"D00", 9),
      CutAt("no A99, among the points", noA99 + "\"D00", 4),
      CutAt("no A99, among the points, led by a blank, its line ended", noA99 + " \"D00\r\n", 4),
      CutAt("no A99, behind a block", noA99Block + "\"D00", 7),
      CutAt("no A99, before a DC2 line that ends the data", noA99 + "\"D00\r\n\x12\r\nA01,2,P2,4,5,6,", 4),
  };
  for (const TextCase& c : cut) {
    CheckTextCase(c);
    EXPECT_EQ(files::ParseSimaText(c.text).badReason, "ファイルが途中で切れています(\"D00)") << c.what;
  }
  const std::vector<TextCase> asBefore = {
      {"quoted, D99 left open behind a block", quoted + "\"D99", 0, 2, {}, {"\"D99\",", "\"D99"}},
      {"quoted, A99 left open behind a block", quoted + "\"A99", 0, 2, {}, {"\"D99\",", "\"A99"}},
      {"quoted, a note left open behind a block", quoted + "\"メモ", 0, 2, {}, {"\"D99\",", "\"メモ"}},
      {"quoted, a note behind a closed D00 behind a block", quoted + "\"D00\" メモ,", 0, 2, {},
       {"\"D99\",", "\"D00\" メモ,"}},
      {"no A99, A99 left open last", noA99 + "\"A99", 0, 1, {}, {}},
      {"no A99, D99 left open behind a block", noA99Block + "\"D99", 0, 1, {"A99"}, {}},
      {"no A99, a note left open behind a block", noA99Block + "\"メモ", 0, 1, {"A99"}, {}},
      {"no A99, a note behind a closed D00 behind a block", noA99Block + "\"D00\" メモ,", 0, 1, {"A99"}, {}},
      {"no A99, D00 left open in the middle of the points", noA99 + "\"D00\r\nA01,2,P2,4,5,6,", 0, 2, {"A99"}, {}},
      CutAt("B01 left open last inside a block", Text(Upto(kClosedJob, 7)) + "\r\n\"B01", 8),
  };
  for (const TextCase& c : asBefore) CheckTextCase(c);
}

// A line inside a block whose code is "D00" in a quote its line leaves open
// ("D00, with records of the block behind it) is a line of the block: the
// SIMA save writes it as it stands, with no comma inside its quote, so that
// the file written reads back with the same line and is written again the
// same. Last in the parcel work file, between the blocks, it is written closed
// by a comma, as every last line the read would judge for a cut, and reads
// back as text.
TEST(SimaParcelSection, ACodeLeftOpenInItsQuoteIsWrittenAsItStands) {
  const std::string points = Text(Upto(kClosedJob, 5)) + "\r\n";
  const std::string noA99 = "G00,1,JOB,\r\nA01,1,P1,1.000,2.000,3.000,\r\n";
  const std::vector<std::string> written = {"D00, 1 ,10-1,1,", "B01, 1 ,P1,", "\"D00", "B01, 2 ,P2,", "D99,"};
  const std::vector<TextCase> cases = {
      {"inside a block", points + "D00,1,10-1,1,\r\nB01,1,P1,\r\n\"D00\r\nB01,2,P2,\r\nD99,", 0, 2, {}, {}, written},
      {"inside a block, led by a blank", points + "D00,1,10-1,1,\r\nB01,1,P1,\r\n \"D00\r\nB01,2,P2,\r\nD99,", 0, 2,
       {}, {}, written},
      {"a writer that quotes every field",
       Text(Quoted({"A00,", "A01,1,P1,1.000,2.000,3.000,", "A01,2,P2,4.000,5.000,6.000,", "A99,", "D00,1,10-1,1,",
                    "B01,1,P1,"})) +
           "\r\n\"D00\r\n\"B01\",\"2\",\"P2\",\r\n\"D99\",",
       0, 2, {}, {}, written},
      {"no A99: inside a block among the points",
       noA99 + "D00,1,10-1,1,\r\nB01,1,P1,\r\n\"D00\r\nB01,2,P2,\r\nD99,\r\nA01,2,P2,4,5,6,", 0, 2, {}, {},
       written},
  };
  for (const TextCase& c : cases) CheckTextCase(c);

  const std::vector<std::string> parcelFile = {"D00, 1 ,8,1,", "B01, 1 ,1,", "\"D00", "B01, 2 ,2,", "D99,", "\"D00"};
  const std::vector<std::string> section = SimaParcelSectionOf(parcelFile, *TableOf(kNames)).lines;
  EXPECT_EQ(section, (std::vector<std::string>{"D00, 1 ,8,1,", "B01, 1 ,1,", "\"D00", "B01, 2 ,2,", "D99,",
                                               "\"D00,"}));
  const SimaRead back = files::ParseSimaText(points + Text(section));
  EXPECT_EQ(back.badLine, 0) << back.badReason;
  EXPECT_EQ(ParcelLinesOf(back), section);
}

// Among the points of a file without "A99", a line whose code reads as "D00"
// but opens no block ("D00"x, "D00" メモ) is a line of the points, on a line of
// its own as before a DC2 that ends the data: the parcel work file gets the
// blocks and nothing of it.
TEST(ParseSimaText, ALineThatOpensNoBlockAmongThePointsIsNoParcelLine) {
  const std::string block = "D00,1,101-1,1,\r\nB01,1,P1,\r\nD99,\r\n";
  const std::string points = "G00,1,JOB,\r\nA01,1,P1,1.000,2.000,3.000,\r\n" + block + "A01,2,P2,4.000,5.000,6.000,\r\n";
  const struct {
    std::string what, text;
    size_t points;
    int endOfDataLine;
  } cases[] = {
      {"a letter after a quoted D00", points + "\"D00\"x,9,JOB,1,\r\nB01,1,P1,\r\nD99,\r\nA01,3,P3,7,8,9,", 3, 0},
      {"a note after a quoted D00", points + "\"D00\" メモ,\r\nB01,1,P1,\r\nD99,\r\nA01,3,P3,7,8,9,", 3, 0},
      {"a letter after a quoted D00, before a DC2", points + "\"D00\"x,9,JOB,1,\x12\r\nB01,1,P1,", 2, 7},
      {"a note after a quoted D00, before a DC2", points + "\"D00\" メモ,9,\x12\r\nB01,1,P1,", 2, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SimaRead read = files::ParseSimaText(c.text);
    ASSERT_EQ(read.badLine, 0) << read.badReason;
    EXPECT_EQ(read.points.points.size(), c.points);
    EXPECT_EQ(read.endOfDataLine, c.endOfDataLine);
    EXPECT_EQ(read.parcelText, block);
  }
}

// A refusal says what was cut: the file, at its last record of data (lines of
// no data, a DC2 line and the lines behind it aside); a point record that
// lacks a value with lines of data behind it; a line broken in two.
TEST(ParseSimaText, ARefusalSaysWhetherTheFileOrARecordWasCutOrALineBroken) {
  const std::string fileCut = "ファイルが途中で切れています";
  const std::string recordCut = "レコードが途中で切れています";
  const std::string lineBroken = "レコードが途中で改行されています";
  const std::string closedPoints = Text(Upto(kClosedJob, 4)) + "\r\n";
  const std::vector<std::string> quoted = Quoted(kClosedJob);
  const struct {
    std::string what, text;
    int line;
    std::string words;
  } cases[] = {
      {"a point in the middle", InTheMiddle(kClosedJob, 3, "A01,3,P3,110.000,"), 4, recordCut},
      {"a section point in the middle", InTheMiddle(kClosedSections, 4, "H01,N2,20.000,11.000,"), 5, recordCut},
      {"a cross-section point in the middle", InTheMiddle(kClosedSections, 10, "I02,P1,-2340.002,"), 11, recordCut},
      {"the first half of a broken line", InTheMiddle(kClosedJob, 3, "A01,3,P3,110.000,\r\n210.000,11.000,"), 4,
       recordCut},
      {"the last point", closedPoints + "A01,3,P3,110.000,", 5, fileCut},
      {"the last point, lines of no data behind", closedPoints + "A01,3,P3,110.000,\r\n\r\n  \r\n\x1a", 5, fileCut},
      {"the last point before a DC2 line", closedPoints + "A01,3,P3,110.000,\r\n\x12\r\nA01,4,P4,1,2,3,", 5, fileCut},
      {"the last record, judged", Text(Upto(kClosedJob, 7)) + "\r\nB01,2,P", 8, fileCut},
      {"a broken line's second half", InTheMiddle(kClosedJob, 3, "A01,3,P3,110.000,21\r\n0.000,11.000,"), 5,
       lineBroken},
      {"a quoted point broken inside its Y",
       InTheMiddle(quoted, 3, "\"A01\",\"3\",\"P3\",\"110.000\",\"21\r\n0.000\",\"11.000\","), 4, recordCut},
      {"a quoted code left open in the middle", InTheMiddle(quoted, 3, "\"A0\r\n1\",\"3\",\"P3\",\"1\",\"2\","), 4,
       recordCut},
      {"the last quoted point, a quote left open", Text(Upto(quoted, 4)) + "\r\n\"A01\",\"3\",\"P3\",\"110.000\",\"21", 5,
       fileCut},
      {"a quoted code left open last, NUL padding behind",
       Text(Upto(quoted, 4)) + "\r\n\"A0\r\n" + std::string(8, '\0'), 5, fileCut},
      {"a number with a stray quote", InTheMiddle(Quoted(kClosedSections), 6, "5.5\","), 7, lineBroken},
      {"the last point, NUL padding behind", closedPoints + "A01,3,P3,110.000,\r\n" + std::string(16, '\0') + "\r\n",
       5, fileCut},
      // NUL padding glued to a cut: refused as the cut without it.
      {"no A99, the last point cut in its code, NULs glued", "A01,1,P1,1,2,3\r\nA01,2,P2,4,5,6\r\nA" + std::string(512, '\0'),
       3, fileCut},
      {"a section point cut in its code, NULs glued",
       Text(Upto(kClosedSections, 4)) + "\r\nH0" + std::string(512, '\0'), 5, fileCut},
      {"open, a corner cut behind A99, NULs glued",
       Text(WithoutClosingCommas(Upto(kClosedJob, 6))) + "\r\nB01,2," + std::string(512, '\0'), 7, fileCut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SimaRead read = files::ParseSimaText(c.text);
    EXPECT_EQ(read.badLine, c.line);
    EXPECT_EQ(read.badReason, c.words + "(" + RtTrim(ShownLine(c.text, c.line)) + ")");
  }
}

// A file cut right after a comma of its last record: refused where its
// records close with a comma, whether or not a whole record of its code stands
// before it; where they close without one, refused unless the cut left only
// its last field out and that is no value its code needs (then read with that
// field empty: it cannot be told from a record whose last field is empty).
TEST(ParseSimaText, AFileCutRightAfterACommaOfItsLastRecordIsRefused) {
  struct Cut {
    std::string record;                 // the record cut, closed
    std::vector<std::string> before;    // the file before it, closed
    std::vector<std::string> alone;     // the same without a whole record of its code
    bool lastNeeded;                    // its last field is a value its code needs
  };
  const std::vector<Cut> cuts = {
      {"A01,2,P2,4.000,5.000,6.000,", Upto(kClosedJob, 3), Upto(kClosedJob, 2), false},
      {"H01,NO.1,20.000,60.000,48.000,1,", Upto(kClosedSections, 4), Upto(kClosedSections, 3), false},
      {"I02,R1,-2359.100,1234.000,", Upto(kClosedSections, 10), Upto(kClosedSections, 9), true},
      {"B01,2,P2,", Upto(kClosedJob, 7), Upto(kClosedJob, 6), true},
      {"D00,2,10-2,1,", kClosedJob, Upto(kClosedJob, 5), false},
      {"E01,1,P1,2,P2,1,P1,", Upto(kClosedJob, 10), Upto(kClosedJob, 9), true},
  };
  for (const Cut& cut : cuts) {
    for (const bool closed : {true, false}) {
      for (const auto& before : {cut.before, cut.alone}) {
        const std::vector<std::string> head = closed ? before : WithoutClosingCommas(before);
        const size_t commas = static_cast<size_t>(std::count(cut.record.begin(), cut.record.end(), ','));
        for (size_t at = cut.record.find(','), k = 1; k < commas; at = cut.record.find(',', at + 1), ++k) {
          TextCase c;
          c.what = cut.record.substr(0, at + 1) + (closed ? " closed" : " open") +
                   (before == cut.before ? "" : ", the first of its code");
          c.text = Text(head) + "\r\n" + cut.record.substr(0, at + 1);
          const bool unseen = !closed && k == commas - 1 && !cut.lastNeeded;
          c.badLine = unseen ? 0 : static_cast<int>(head.size()) + 1;
          if (unseen) {
            const files::SimaRead read = files::ParseSimaText(c.text);
            c.points = read.points.points.size();  // the record read with its last field empty
            c.missingEnds = read.missingEnds;
          }
          CheckTextCase(c);
        }
      }
    }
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
