// The parcel work file: its records byte for byte, the field reader on
// hand-written files, the vertex resolution, and the walk's listing, labels and
// summary line.
#include "area/parcel_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "area/area_fixture.h"
#include "area/parcel_deletion.h"

namespace {

using area::ParseParcelLines;
using area::StoredParcel;

class ParcelFileTest : public AreaTest {
 protected:
  void WriteKd(const std::string& text) { std::ofstream(Kd(), std::ios::binary) << text; }
  // The parcels of a file's text, read as "K.D" is.
  std::vector<StoredParcel> Parse(const std::string& text) {
    WriteKd(text);
    return area::ReadParcels(app);
  }
};

TEST(ParcelRecords, AreWrittenAsAPlainPrintWithACommaAfterEveryField) {
  EXPECT_EQ(area::ParcelHeadRecord(3, "12", "1"), "D00, 3 ,12,1,");
  EXPECT_EQ(area::BoundaryPointRecord(12, "12"), "B01, 12 ,12,");
  EXPECT_EQ(area::ParcelRecordPointName("    12"), "12");
  // The land number is stored with at most 20 bytes ...
  EXPECT_EQ(area::ParcelHeadRecord(1, "1234567890123456789012345", "2"), "D00, 1 ,12345678901234567890,2,");
  // ... never ending in half a double-byte character.
  EXPECT_EQ(area::StoredLotNumber("1234567890123456789地番"), "1234567890123456789");
  EXPECT_EQ(area::StoredLotNumber("123456789012345678地番"), "123456789012345678地");
  // A blank the cut bares keeps its quotes when written, unless the text holds
  // a quote: it then goes, so that the head reads back as stored.
  EXPECT_EQ(area::StoredLotNumber("1234567890123456789 12"), "1234567890123456789 ");
  const std::string quoted = area::StoredLotNumber("12\"4567890123456789 12");
  EXPECT_EQ(quoted, "12\"4567890123456789");
  EXPECT_EQ(ParseParcelLines({area::ParcelHeadRecord(1, quoted, "1")}).at(0).lot, quoted);
}

TEST_F(ParcelFileTest, TheReaderTakesRecordsByTagAndCount) {
  const auto parcels = Parse(
      "D00, 1 ,12,1,\r\nB01, 1 ,A1,\r\nB01, 2 ,D99,\r\nD99,\r\n"
      "\r\n"
      "D00,2,12-1,2,SIMA,EXTRA,\r\nB01,3,A3,X,Y,\r\nE00,\r\nE01,1,A1,2,A2,3,A3,\r\nE99,\r\nD99,\r\n"
      "D00, 3 ,,1,\r\nB01, 4 ,A4,\r\nD99,\r\n");
  ASSERT_EQ(parcels.size(), 3u);
  EXPECT_EQ(parcels[0].lot, "12");
  ASSERT_EQ(parcels[0].boundary.size(), 2u);  // a point named D99 does not end the block
  EXPECT_EQ(parcels[0].boundary[1].name, "D99");
  EXPECT_EQ(parcels[0].boundary[1].number, 2);
  EXPECT_EQ(parcels[1].lot, "12-1");
  EXPECT_EQ(parcels[1].kind, "2");
  ASSERT_EQ(parcels[1].boundary.size(), 1u);  // extra fields skipped
  EXPECT_EQ(parcels[1].boundary[0].name, "A3");
  EXPECT_TRUE(parcels[1].hasTriangleBlock);
  ASSERT_EQ(parcels[1].triangles.size(), 3u);
  EXPECT_EQ(parcels[1].triangles[2].name, "A3");
  EXPECT_EQ(parcels[2].lot, "*3");  // an empty land number by its position
  for (const auto& p : parcels) EXPECT_TRUE(p.closed);
}

TEST_F(ParcelFileTest, AnUnfinishedBlockNeverAbsorbsTheNextParcel) {
  const auto parcels = Parse(
      "D00, 1 ,7-1,1,\r\nB01, 1 ,A1,\r\n"       // abandoned after its first vertex
      "D00, 2 ,7-2,1,\r\nB01, 2 ,A2,\r\nD99,\r\n"
      "D00, 3 ,7-3,1,\r\nB01, 3 ,A3,\r\n");    // the file ends inside it
  ASSERT_EQ(parcels.size(), 3u);
  EXPECT_EQ(parcels[0].boundary.size(), 1u);
  EXPECT_FALSE(parcels[0].closed);
  EXPECT_EQ(parcels[1].lot, "7-2");
  EXPECT_EQ(parcels[1].boundary.size(), 1u);
  EXPECT_FALSE(parcels[2].closed);
  EXPECT_TRUE(Parse("").empty());
}

TEST_F(ParcelFileTest, VerticesAreResolvedByNameAsTheWalkAndTheSearchDo) {
  SetPoint(5, 1, 1, "B8");
  SetPoint(9, 2, 2, "B7");
  SetPoint(12, 3, 3, "  12");
  SetPoint(13, 4, 4, "K1");
  SetPoint(14, 5, 5, "K1");
  const struct {
    double number;
    const char* name;
    int walk, search;
  } cases[] = {
      {5, "B7", 9, 9},       // renamed vertex: found by its name
      {12, "12", 12, 12},    // a digit name: by number in the walk, by " 12" in the search
      {7, "K1", 13, 14},     // two points K1: the walk the lower, the search the higher
      {20, "none", 20, 20},  // no such name: the stored number
      {10000, "none", -1, -1},
      {-1, "none", -1, -1},
  };
  for (const auto& c : cases) {
    const area::StoredVertex v{c.number, c.name};
    EXPECT_EQ(area::WalkVertex(app, v), c.walk) << c.name << c.number;
    EXPECT_EQ(area::SearchVertex(app, v), c.search) << c.name << c.number;
  }
  // A point now named 12 elsewhere: the search takes it, the walk keeps 12.
  SetPoint(30, 9, 9, " 12");
  EXPECT_EQ(area::SearchVertex(app, {12, "12"}), 30);
  EXPECT_EQ(area::WalkVertex(app, {12, "12"}), 12);
}

TEST_F(ParcelFileTest, TheWalkListsLabelsAndNumbersTheParcels) {
  DimensionLabels();
  SetPoint(1, 0, 0, "A1");
  SetPoint(2, 10, 0, "A2");
  SetPoint(3, 10, 20, "A3");
  WriteKd("D00, 1 ,12,1,\r\nB01, 1 ,A1,\r\nB01, 2 ,A2,\r\nB01, 3 ,A3,\r\nD99,\r\n"
          "D00, 2 ,,1,\r\nD99,\r\n"                          // no vertex: listed, no label
          "D00, 3 ,,2,\r\nB01, 99999 ,ZZ,\r\nB01, 3 ,A3,\r\nD99,\r\n");
  app.area.ParcelLabelsLoaded = 0;
  ReadParcelFile(app);
  const area::State& a = app.area;
  EXPECT_EQ(a.ParcelNumber, 4);
  ASSERT_EQ(a.LabelCount, 2);
  EXPECT_EQ(a.LabelText(0), "12");
  EXPECT_DOUBLE_EQ(a.LabelX(0), 20.0 / 3);
  EXPECT_DOUBLE_EQ(a.LabelY(0), 20.0 / 3);
  EXPECT_EQ(a.LabelText(1), "*3");  // the point outside the table is left out
  EXPECT_EQ(a.LabelX(1), 10);
  EXPECT_EQ(a.ParcelLabelsLoaded, 1);
  EXPECT_EQ(CountContaining("12            *2            *3"), 1);
  // Loaded labels stay as they are.
  SetPoint(3, 100, 100, "A3");
  ReadParcelFile(app);
  EXPECT_DOUBLE_EQ(a.LabelX(0), 20.0 / 3);
}

TEST_F(ParcelFileTest, AnEmptyFileNumbersTheFirstParcelOne) {
  WriteKd("");
  app.area.ParcelNumber = 7;
  ReadParcelFile(app);
  EXPECT_EQ(app.area.ParcelNumber, 1);
  EXPECT_EQ(app.area.LabelCount, 0);
}

TEST_F(ParcelFileTest, TheSummaryLineShowsTheTotalsCutToHundredths) {
  WriteKd("");
  area::State& a = app.area;
  a.CurrentLotNumber = "@12";
  a.ParcelArea = 80.0;
  a.CumulativeParcelArea = 200.45;
  a.CumulativeParcelCount = 2;
  ReadParcelFile(app);
  EXPECT_EQ(CountContaining(U8(u8"地番＝12          面積=      80.00㎡  累積=     200.45㎡   2筆")), 1);
  EXPECT_EQ(a.ParcelArea, 0);
}

// The file's lines without the first block of a land number.
std::vector<std::string> Without(const std::vector<std::string>& lines, const std::string& lot) {
  const std::vector<StoredParcel> parcels = ParseParcelLines(lines);
  const StoredParcel* parcel = area::FindParcel(parcels, lot);
  return parcel == nullptr ? lines : area::WithoutParcelBlock(lines, *parcel);
}

TEST(ParcelDeletion, TakesOutTheFirstBlockOfTheLandNumber) {
  const std::vector<std::string> lines = {
      "D00, 1 ,1,1,", "B01, 1 ,A1,", "D99,",                                   // land number 1
      "",                                                                       // copied as it is
      "D00, 3 ,12,1,", "B01, 2 ,A2,", "E00,", "E01,1,A1,2,A2,3,A3,", "E99,", "D99,",
      "D00, 4 ,12,2,", "B01, 3 ,A3,", "D99,",
      "D00, 5 ,,1,", "B01, 4 ,A4,", "D99,"};
  const std::vector<std::string> rest = {"D00, 1 ,1,1,", "B01, 1 ,A1,", "D99,", "",
                                         "D00, 4 ,12,2,", "B01, 3 ,A3,", "D99,",
                                         "D00, 5 ,,1,", "B01, 4 ,A4,", "D99,"};
  EXPECT_EQ(Without(lines, "12"), rest);
  // The second block of 12 by a second call; an empty land number by position.
  EXPECT_EQ(Without(rest, "12").size(), 7u);
  EXPECT_EQ(Without(lines, "*4").size(), 13u);
  // Neither the parcel number 3 nor the kind 1 matches a land number; the
  // land number 1 matches only its own block.
  EXPECT_EQ(Without(lines, "3"), lines);
  EXPECT_EQ(Without(lines, "1").size(), 13u);
}

// A SIMA file's land number in quotes, with a comma or without, is one land
// number to the reader and the deletion; a block that shares its lines with
// other records takes only its own fields with it; and the records written
// for a text that would not read back as it stands quote it, so what is
// written reads back the same.
TEST(ParcelDeletion, QuotedFieldsAndSharedLinesAreReadAsEveryReaderReadsThem) {
  const std::vector<std::string> lines = {
      "D00, 1 ,\"12-3\",1,", "B01, 1 ,A1,", "D99,",
      "D00, 2 ,\"A,B\",1,", "B01, 2 ,\"A2\",", "D99,D00, 3 ,C,1,",
      "B01, 3 ,A3,", "D99,"};
  const std::vector<StoredParcel> parcels = ParseParcelLines(lines);
  ASSERT_EQ(parcels.size(), 3u);
  EXPECT_EQ(parcels[0].lot, "12-3");
  EXPECT_EQ(parcels[1].lot, "A,B");
  EXPECT_EQ(parcels[1].boundary[0].name, "A2");
  EXPECT_EQ(parcels[2].lot, "C");
  EXPECT_EQ(Without(lines, "12-3"),
            (std::vector<std::string>(lines.begin() + 3, lines.end())));
  EXPECT_EQ(Without(lines, "A,B"),
            (std::vector<std::string>{"D00, 1 ,\"12-3\",1,", "B01, 1 ,A1,", "D99,", "D00,3,C,1,", "B01, 3 ,A3,",
                                      "D99,"}));
  EXPECT_EQ(Without(lines, "C"),
            (std::vector<std::string>{"D00, 1 ,\"12-3\",1,", "B01, 1 ,A1,", "D99,", "D00, 2 ,\"A,B\",1,",
                                      "B01, 2 ,\"A2\",", "D99,"}));

  const std::vector<std::string> written = {area::ParcelHeadRecord(1, "A,B", "1"),
                                            area::BoundaryPointRecord(1, " P"),
                                            area::TriangleRecord({{{1, "Q\""}, {2, "R,S"}, {3, "T"}}})};
  EXPECT_EQ(written[0], "D00, 1 ,\"A,B\",1,");
  const std::vector<StoredParcel> back = ParseParcelLines(written);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].lot, "A,B");
  EXPECT_EQ(back[0].boundary[0].name, " P");
  ASSERT_EQ(back[0].triangles.size(), 0u);  // no "E00": not a triangle block
  const std::vector<StoredParcel> triangle =
      ParseParcelLines({"D00,1,X,1,", "E00,", written[2], "E99,", "D99,"});
  ASSERT_EQ(triangle[0].triangles.size(), 3u);
  EXPECT_EQ(triangle[0].triangles[0].name, "Q\"");
  EXPECT_EQ(triangle[0].triangles[1].name, "R,S");

  // A vertex number printed with an exponent reads back as itself.
  for (const double number : {2555555555555555555.0, 1e-30, -4.5e20}) {
    const std::string record = area::BoundaryPointRecord(number, "P");
    const std::vector<StoredParcel> read = ParseParcelLines({"D00,1,X,1,", record, "D99,"});
    ASSERT_EQ(read[0].boundary.size(), 1u) << record;
    EXPECT_EQ(area::BoundaryPointRecord(read[0].boundary[0].number, "P"), record);
  }
}

// The file rewritten without the block: its copy is put in place whole, and
// no copy is left beside it.
TEST_F(ParcelFileTest, TheFileLosesTheBlockAndKeepsNoCopy) {
  SetSquare();
  WriteKd("D00, 1 ,7,1,\r\nB01, 1 ,A1,\r\nB01, 2 ,A2,\r\nD99,\r\nD00, 2 ,8,1,\r\nB01, 3 ,A3,\r\nD99,\r\n");
  app.area.CurrentLotNumber = "7";
  DeleteParcelFromFile(app);
  EXPECT_EQ(ReadKd(), "D00, 2 ,8,1,\r\nB01, 3 ,A3,\r\nD99,\r\n");
  EXPECT_FALSE(RtFileExists(Kd() + "D"));
}

// A first field whose own bytes are no head's (`"D00"x`), read "D00" once
// its quotes are off, stays what it was when the lines around a block taken
// out are written again: text behind a "D99", a record of its block.
TEST(ParcelDeletion, AFieldThatOpensNoBlockStaysTextOrARecordOfItsBlock) {
  const std::vector<std::string> glued = {"D00, 1 ,7,1,", "B01, 1 ,A1,", "D99,\"D00\"x,3,203,1,", "D00, 2 ,8,1,",
                                          "D99,"};
  ASSERT_EQ(ParseParcelLines(glued).size(), 2u);
  const std::vector<std::string> withoutSeven = Without(glued, "7");
  EXPECT_EQ(withoutSeven, (std::vector<std::string>{"\"D00\"x,3,203,1,", "D00, 2 ,8,1,", "D99,"}));
  EXPECT_EQ(ParseParcelLines(withoutSeven).size(), 1u);

  const std::vector<std::string> shared = {"D00, 1 ,7,1,", "B01, 1 ,A1,,\"D00\"x,1,,D00, 2 ,8,1,", "D99,"};
  ASSERT_EQ(ParseParcelLines(shared).size(), 2u);
  const std::vector<std::string> withoutEight = Without(shared, "8");
  EXPECT_EQ(withoutEight, (std::vector<std::string>{"D00, 1 ,7,1,", "B01,1,A1,,\"D00\"x,1,"}));
  const std::vector<StoredParcel> rest = ParseParcelLines(withoutEight);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].boundary.size(), 1u);
}

TEST(ParcelDeletion, AnUnfinishedBlockEndsAtTheNextHeadOrTheEnd) {
  const std::vector<std::string> lines = {"D00, 1 ,7,1,", "B01, 1 ,A1,", "D00, 2 ,8,1,", "D99,"};
  EXPECT_EQ(Without(lines, "7"), (std::vector<std::string>{"D00, 2 ,8,1,", "D99,"}));
  EXPECT_EQ(Without(lines, "8"), (std::vector<std::string>{"D00, 1 ,7,1,", "B01, 1 ,A1,"}));
  // Cut by a head on its last line: the head begins the line that is kept.
  const std::vector<std::string> shared = {"D00, 1 ,7,1,", "B01, 1 ,A1,,D00, 2 ,8,1,", "D99,"};
  EXPECT_EQ(Without(shared, "7"), (std::vector<std::string>{"D00,2,8,1,", "D99,"}));
  EXPECT_EQ(Without(shared, "8"), (std::vector<std::string>{"D00, 1 ,7,1,", "B01,1,A1,"}));
}

}  // namespace
