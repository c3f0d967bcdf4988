// The data-collector files: the SD and SDR3P lines of a small book typed here
// from the record tables, the SD reader's records and its refusals, and a book
// that goes out to an SD file and comes back unchanged.
#include "fieldbook/collector_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/app.h"
#include "fieldbook/book.h"
#include "fieldbook/book_file.h"
#include "fieldbook/records.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/table.h"
#include "runtime/temp_folder.h"
#include "runtime/text.h"
#include "support/script_run.h"

namespace {

const fieldbook::CollectorClock kClock{"04/04/15", "12:34:56"};
const std::string kEtx = std::string(1, '\x03') + "00000";

std::string Blanks(int n) { return std::string(n, ' '); }

// A sight before any station, a note, a short-form station, sights with the
// vertical reading at 180 and just above, a long-form station, one more sight.
struct SmallBook {
  RtTable<std::string> records, attributes;
  int count = 0;
  SmallBook() {
    records.Dimension(20);
    attributes.Dimension(20);
    Add("' 123.456 270.1234  45.0000  1.500 P0", "9K");
    Add("N memo");
    Add("*ST1      BS1       1.500  ");
    Add("' 100.000 180.0000   0.0000  1.500 P1", "1");
    Add("' 100.000 180.0001 180.0000  0.000 P2");
    Add(fieldbook::StationRecord("A", "B", "1.4500"));
    Add("'  50.000  90.0000  10.0000  1.200 P3");
  }
  void Add(const std::string& record, const std::string& attribute = "") {
    ++count;
    records(count) = record;
    attributes(count) = attribute;
  }
};

TEST(SdFile, WritesTheHeaderAStationBlockPerStationAndALinePerSight) {
  const SmallBook b;
  const std::string stamp = "G00TS,04/04/15,12:34:56";
  const std::vector<std::string> expected = {
      "A00NM,1,SET3000 Ver 01-10,04/04/15,12:34:56,11311,107",
      "B00NM,JOB,3,2111,",
      "B10NM,1.00000000,0",
      stamp,
      "B20NM,:,SET3000,022222,1,0",
      "E00TP,,P0,L,45.0000,270.1234,123.456,1.500,9K,",
      "C00TP,ST1,0.000,0.000,0.000, 1.500,",
      "C10NM,,,,0",
      "C20NM,1,1,",
      stamp,
      stamp,
      "E10NM,ST1,BS1,,,",
      "D00TP,ST1,BS1,0.0000,0.0000",
      "E00TP,ST1,P1,R,0.0000,180.0000,100.000,1.500,1,",
      "E00TP,ST1,P2,L,180.0000,180.0001,100.000,0.000,,",
      "C00TP,A,0.000,0.000,0.000,1.4500,",
      "C10NM,,,,0",
      "C20NM,1,1,",
      stamp,
      stamp,
      "E10NM,A,B,,,",
      "D00TP,A,B,0.0000,0.0000",
      "E00TP,A,P3,R,10.0000,90.0000,50.000,1.200,,",
      kEtx,
  };
  EXPECT_EQ(fieldbook::SdFileLines(b.records, b.attributes, b.count, "JOB", kClock), expected);
  EXPECT_TRUE(fieldbook::SdFileLines(b.records, b.attributes, 0, "JOB", kClock).empty());
}

TEST(Sdr3pFile, WritesFixedColumnRecordsWithD00BeforeEachFollowingStation) {
  const SmallBook b;
  const std::vector<std::string> lines = fieldbook::Sdr3pFileLines(b.records, b.count, "JOB", kClock);
  const std::string k06Head = "00:00:00   00:00:00   00:00:00   ";
  const std::string backsightTail = "         0.000     0.0000    90.0000      0.000" + Blanks(13);
  const auto sight = [](const std::string& code, const std::string& name, const std::string& target,
                        const std::string& h, const std::string& v, const std::string& s) {
    return code + "   " + name + Blanks(8) + target + "   " + h + "  " + v + "  " + s + Blanks(12);
  };
  const auto station = [&](const std::string& name, const std::string& height, const std::string& seq,
                           const std::string& backsight) {
    return std::vector<std::string>{
        "K01        " + name + Blanks(7) + height + " B=P=C" + Blanks(16),
        "K02        SET3000    014406     ",
        "K03                  0      0 . 0  0 . 0 . 0          1",
        "K04        04/04/15" + Blanks(25),
        "K05        ﾊﾚ         ﾑﾌｳ               15.0       1013          0",
        "K06        " + k06Head + "12:34:56   ",
        "K07        " + k06Head + "12:34:56   ",
        "K08                    ",
        "K09                  0          0          0          0          0",
        "D27R" + seq + "   " + backsight + backsightTail,
    };
  };
  std::vector<std::string> expected = {
      "H01        SET3000    Ver 01-10  04/04/15   12:34:56   ",
      "J01        JOB        ",
      "J02        00                    ",
      "J03                    ",
      sight("D27L0001", "P0      ", " 1.500", " 45.0000 ", "270.1234 ", " 123.456 "),
      "D00        000",
  };
  for (const std::string& l : station("ST1      ", " 1.500", "0003", "BS1     ")) expected.push_back(l);
  expected.push_back(sight("D27R0004", "P1      ", " 1.500", "  0.0000 ", "180.0000 ", " 100.000 "));
  expected.push_back(sight("D27L0005", "P2      ", " 0.000", "180.0000 ", "180.0001 ", " 100.000 "));
  expected.push_back("D00        000");
  for (const std::string& l : station("A        ", "1.4500", "0006", "B       ")) expected.push_back(l);
  expected.push_back(sight("D27R0007", "P3      ", " 1.200", " 10.0000 ", " 90.0000 ", "  50.000 "));
  expected.push_back("D00        000");
  expected.push_back(kEtx);
  EXPECT_EQ(lines, expected);
  // Every record has the width of its table.
  for (const std::string& line : lines) {
    const std::string code = line.substr(0, 3);
    const size_t width = code == "H01" || code == "K01" || code == "K03" || code == "K06" || code == "K07" ? 55
                         : code == "D27"                                                                ? 79
                         : code == "K05" || code == "K09"                                               ? 66
                         : code == "K04"                                                                ? 44
                         : code == "J02" || code == "K02"                                               ? 33
                         : code == "J03" || code == "K08"                                               ? 23
                         : code == "J01"                                                                ? 22
                         : code == "D00"                                                                ? 14
                                                                                                        : 6;
    EXPECT_EQ(line.size(), width) << line;
  }
}

TEST(Sdr3pFile, AShortStationRecordCompletesItsHeightWithBlanks) {
  RtTable<std::string> records;
  records.Dimension(3);
  records(1) = "*ST2      P1        15";  // 22 bytes: 15 m, never 1500
  records(2) = "*ST3";
  const std::vector<std::string> lines = fieldbook::Sdr3pFileLines(records, 2, "J", kClock);
  ASSERT_GE(lines.size(), 26u);
  EXPECT_EQ(lines[4].substr(27, 6), " 15   ");
  // Two stations in a row: the first block's back-sight line, then "D00".
  EXPECT_EQ(lines[13].substr(0, 4), "D27R");
  EXPECT_EQ(lines[14], "D00        000");
  EXPECT_EQ(lines[15].substr(0, 3), "K01");
}

// Lines of a data collector's file of another layout, made up here: each
// line's code run together with its fields, none of them an SD or SDR3P code.
const std::vector<std::string> kForeignCollectorFile = {
    "00NMSDR33 V04-04.02    12-DEC-26 09:30 113111",
    "10NMFIELD 1            121111",
    "02TP0001        10.000      20.000       5.000   1.450",
    "07TP00010002    0.0000",
    "09F100010003  25.431   89.5940  123.4510   1.500",
};

// Every line the SDR3P writer makes begins with a code of its layout; any other
// line, an empty one included, is found by its number.
TEST(Sdr3pFile, TheWritersLinesAreOfItsLayoutAndAForeignLineIsFound) {
  const SmallBook b;
  const std::vector<std::string> written = fieldbook::Sdr3pFileLines(b.records, b.count, "JOB", kClock);
  EXPECT_EQ(fieldbook::ForeignSdr3pLine(written), 0);
  const auto with = [&written](size_t at, const std::string& line) {
    std::vector<std::string> lines = written;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    return lines;
  };
  EXPECT_EQ(fieldbook::ForeignSdr3pLine(kForeignCollectorFile), 1);
  EXPECT_EQ(fieldbook::ForeignSdr3pLine(fieldbook::SdFileLines(b.records, b.attributes, b.count, "JOB", kClock)), 1);
  EXPECT_EQ(fieldbook::ForeignSdr3pLine(with(4, "K10        ")), 5);
  EXPECT_EQ(fieldbook::ForeignSdr3pLine(with(2, "")), 3);
  EXPECT_EQ(fieldbook::ForeignSdr3pLine(with(written.size(), "D27X0001")), static_cast<int>(written.size()) + 1);
}

// ---- The SD reader ----

const std::string kPath = "/jobs/FIELD.SD";

// A file in which none of the SD records stands is of another layout: refused,
// where read as one stream of fields it would give an empty book. A file with
// only its header is an SD file, of no records.
TEST(SdFile, AFileWithoutAnyOfItsRecordsIsRefused) {
  const std::vector<std::vector<std::string>> foreign = {
      kForeignCollectorFile, {"x"}, {"", ""}, {"B00NM,JOB,3,2111,", kEtx}, {"A00NMX,C00TPX"}};
  for (const std::vector<std::string>& file : foreign) {
    SCOPED_TRACE(file.front());
    EXPECT_EQ(fieldbook::ParseSdFile(file, kPath, false).refusal,
              " には SD ファイルの記録(A00NM,C00TP,D00TP,E00TP)がありません。野帳はそのままです");
  }
  const fieldbook::SdRead header = fieldbook::ParseSdFile({"A00NM,1,SET3000 Ver 01-10", kEtx}, kPath, false);
  EXPECT_EQ(header.refusal, "");
  EXPECT_EQ(header.records, (std::vector<std::string>{kPath}));
}

TEST(SdFile, ReadsStationBlocksAndSightsIntoBookRecords) {
  const std::vector<std::string> file = {
      "A00NM,1,SET3000 Ver 01-10,04/04/15,12:34:56,11311,103",
      "B00NM,JOB,3,2111,",
      "C00TP,ST1,0.000,0.000,0.000,1.500,",
      "C10NM,,,,0",
      "D00TP,ST1,BS1,0.0000,0.0000",
      "E00TP,ST1,P1,R,45.0000,90.1234,123.456,1.500,K9,",
      "E00TP,ST1,P2,R,45.0000,90.1234,0,1.500,,",  // no slope distance: dropped
      "E00TP,ST1,P3,L,5.1,270,1.5,0,,",            // short texts keep their columns
      "D00TP,ST1,,0.0000,0.0000",                  // a block without its C00TP: dropped
      "E00TP,ST1,P4,R,1,90,2,0,,",                 // the last record, without the ETX line
  };
  const fieldbook::SdRead points = fieldbook::ParseSdFile(file, kPath, false);
  ASSERT_EQ(points.refusal, "");
  EXPECT_EQ(points.records, (std::vector<std::string>{
                                kPath,
                                "*ST1      BS1       1.500  ",
                                "' 123.456  90.1234  45.0000  1.500 P1       ",
                                "'     1.5      270      5.1      0 P3       ",
                                "'       2       90        1      0 P4       ",
                            }));
  EXPECT_EQ(points.attributes, (std::vector<std::string>{"", "", "9K9", "9", "9"}));
  EXPECT_EQ(points.dropped, 2);
  const fieldbook::SdRead lines = fieldbook::ParseSdFile(file, kPath, true);
  EXPECT_EQ(lines.attributes, (std::vector<std::string>{"", "", "K9", "", ""}));
  // A sight's fields are where the book's readers take them.
  EXPECT_EQ(fieldbook::KindOf(points.records[2]), "'");
  EXPECT_EQ(points.records[2].substr(18, 9), "  45.0000");
}

TEST(SdFile, TwoStationBlocksWithoutD00TPKeepBothStations) {
  const fieldbook::SdRead read = fieldbook::ParseSdFile(
      {"C00TP,S1,0,0,0,1.1,", "C00TP,S2,0,0,0,1.2,", "D00TP,S2,B2,0,0", kEtx}, kPath, false);
  EXPECT_EQ(read.records, (std::vector<std::string>{"", "*S1                1.1    ", "*S2       B2        1.2    "}));
}

TEST(SdFile, ACutRecordOrTooManyRecordsRefuseTheFile) {
  EXPECT_NE(fieldbook::ParseSdFile({"C00TP,S1,0,0,0,1.1,", "E00TP,S1,P1,R,1"}, kPath, false).refusal, "");
  EXPECT_NE(fieldbook::ParseSdFile({"D00TP"}, kPath, false).refusal, "");
  std::vector<std::string> many(fieldbook::kRecordCapacity + 1, "E00TP,S,P,R,0,90,10,0,,");
  EXPECT_NE(fieldbook::ParseSdFile(many, kPath, false).refusal, "");
  many.pop_back();
  EXPECT_EQ(fieldbook::ParseSdFile(many, kPath, false).refusal, "");
}

// The records and attributes an SD read gave, in the book's tables.
struct TakenBook {
  RtTable<std::string> records, attributes;
  explicit TakenBook(const fieldbook::SdRead& read) {
    records.Dimension(10);
    attributes.Dimension(10);
    for (size_t i = 1; i < read.records.size(); ++i) {
      records(static_cast<double>(i)) = read.records[i];
      attributes(static_cast<double>(i)) = read.attributes[i];
    }
  }
};

TEST(SdFile, ABookReadFromAnSdFileGoesOutAndComesBackUnchanged) {
  const std::vector<std::string> file = {
      "C00TP,STATION1,0,0,0,1.450,", "D00TP,STATION1,BACK0001,0,0",    "E00TP,STATION1,P1,R,45.0000,90.1234,123.456,1.500,1K,",
      "E00TP,STATION1,PT000002,L,345.5959,270.0001,12.3,0.000,9,",     "C00TP,S2,0,0,0,1.5,",
      "D00TP,S2,,0,0",                                                 "E00TP,S2,P3,R,0.0000,89.5959,5.000,1.000,3A(B),",
  };
  const fieldbook::SdRead first = fieldbook::ParseSdFile(file, kPath, true);
  ASSERT_EQ(first.refusal, "");
  const TakenBook taken(first);
  const RtTable<std::string>&records = taken.records, &attributes = taken.attributes;
  const int count = static_cast<int>(first.records.size()) - 1;
  const fieldbook::SdRead again =
      fieldbook::ParseSdFile(fieldbook::SdFileLines(records, attributes, count, "JOB", kClock), kPath, true);
  // Record 0 is the display line: the path once the file's "A00NM" is read.
  EXPECT_EQ(again.records[0], kPath);
  EXPECT_EQ(std::vector(again.records.begin() + 1, again.records.end()),
            std::vector(first.records.begin() + 1, first.records.end()));
  EXPECT_EQ(again.attributes, first.attributes);
}

// A name the job's files could not give back, or longer than the 8 bytes the
// book's readers take, refuses the file at its line: the station's, the
// back-sight's and the sight's alike. An empty back-sight is no name.
TEST(SdFile, ANameTheJobCouldNotKeepRefusesTheFileAtItsLine) {
  const std::string control = "\x01" "A";
  for (const std::string& name : {std::string("A B"), std::string("\"A"), control, std::string("ABCDEFGHI")}) {
    SCOPED_TRACE(name);
    const std::vector<std::vector<std::string>> files = {
        {"C00TP," + name + ",0,0,0,1.5,"},
        {"C00TP,S1,0,0,0,1.5,", "D00TP,S1," + name + ",0,0"},
        {"C00TP,S1,0,0,0,1.5,", "D00TP,S1,B1,0,0", "E00TP,S1," + name + ",R,45.0000,90.0000,10.000,1.500,,"},
    };
    for (const std::vector<std::string>& file : files) {
      const fieldbook::SdRead read = fieldbook::ParseSdFile(file, kPath, false);
      EXPECT_TRUE(read.refusal.starts_with(" の " + std::to_string(file.size()) + " 行目: ")) << read.refusal;
    }
  }
  const fieldbook::SdRead fine =
      fieldbook::ParseSdFile({"C00TP,S1,0,0,0,1.5,", "D00TP,S1,,0,0", "E00TP,S1,ABCDEFGH,R,1,90,10,1.5,,"}, kPath, false);
  EXPECT_EQ(fine.refusal, "");
}

// Checked after the shared name check judges a name as the job keeps it (its
// leading zeros dropped): "0\"A" is kept as "\"A", which no file gives back.
TEST(SdFile, ANameWithLeadingZerosIsJudgedAsTheJobKeepsIt) {
  const fieldbook::SdRead read = fieldbook::ParseSdFile(
      {"C00TP,S1,0,0,0,1.5,", "D00TP,S1,B1,0,0", "E00TP,S1,0\"A,R,45.0000,90.0000,10.000,1.500,,"}, kPath, false);
  EXPECT_TRUE(read.refusal.starts_with(" の 3 行目: ")) << read.refusal;
}

// Every value stands right-aligned in its field of the record, and the book's
// readers and the SD writer take each field one column to the right: a value
// that fills its field would run into its left neighbour's window. Such a value
// refuses the file at its line; a slope distance too long loses its fourth
// decimal, and the read says so.
TEST(SdFile, AValueThatDoesNotFitItsFieldRefusesTheFileAtItsLine) {
  struct Case {
    const char* what;
    std::vector<std::string> file;
    const char* refused;  // the value named, or nullptr when the file is taken
  };
  const std::string head = "C00TP,S1,0,0,0,1.500,";
  const Case cases[] = {
      {"target height of 7", {head, "E00TP,S1,P1,R,45.0000,90.0000,10.000,1.50000,,"}, "1.50000"},
      {"target height of 6", {head, "E00TP,S1,P1,R,45.0000,90.0000,10.000,1.5000,,"}, nullptr},
      {"horizontal of 11", {head, "E00TP,S1,P1,R,123456.7890,90.0000,10.000,1.500,,"}, "123456.7890"},
      {"horizontal of 9", {head, "E00TP,S1,P1,R,-359.5959,90.0000,10.000,1.500,,"}, "-359.5959"},
      {"vertical of 9", {head, "E00TP,S1,P1,R,45.0000,-270.0000,10.000,1.500,,"}, "-270.0000"},
      {"vertical of 8", {head, "E00TP,S1,P1,R,45.0000,270.0000,10.000,1.500,,"}, nullptr},
      {"distance of 10", {head, "E00TP,S1,P1,R,45.0000,90.0000,123456.789,1.500,,"}, "123456.789"},
      {"back-sight of 10", {head, "D00TP,S1,ABCDEFGHIJ,0,0"}, "ABCDEFGHIJ"},
      {"instrument height of 6 after a back-sight", {"C00TP,S1,0,0,0,12.345,", "D00TP,S1,B1,0,0"}, "12.345"},
      {"instrument height of 6 without one", {"C00TP,S1,0,0,0,12.345,", "D00TP,S1,,0,0"}, nullptr},
      {"instrument height of 7", {"C00TP,S1,0,0,0,12.3456,"}, "12.3456"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fieldbook::SdRead read = fieldbook::ParseSdFile(c.file, kPath, true);
    if (c.refused == nullptr) {
      EXPECT_EQ(read.refusal, "");
      continue;
    }
    EXPECT_TRUE(read.refusal.starts_with(" の " + std::to_string(c.file.size()) + " 行目: ")) << read.refusal;
    EXPECT_NE(read.refusal.find(c.refused), std::string::npos) << read.refusal;
  }

  const fieldbook::SdRead cut =
      fieldbook::ParseSdFile({head, "E00TP,S1,P1,R,45.0000,90.0000,1234.5678,1.500,,"}, kPath, true);
  ASSERT_EQ(cut.refusal, "");
  EXPECT_EQ(cut.records[2], "'1234.567  90.0000  45.0000  1.500 P1       ");
  ASSERT_EQ(cut.notes.size(), 1u);
  EXPECT_NE(cut.notes[0].find("1234.5678"), std::string::npos);
}

// What the reader takes, the writer gives back field for field: values that
// fill what they may of their fields, names of 8 bytes, go out and come back.
TEST(SdFile, ValuesThatFillTheirFieldsGoOutAndComeBackWhole) {
  const std::vector<std::string> file = {
      "C00TP,STATION1,0,0,0,1.500,", "D00TP,STATION1,BACKSITE,0,0",
      "E00TP,STATION1,ABCDEFGH,R,359.5959,270.0000,9999.999,12.345,1,",
      "C00TP,S2,0,0,0,12.345,", "D00TP,S2,,0,0"};
  const fieldbook::SdRead first = fieldbook::ParseSdFile(file, kPath, true);
  ASSERT_EQ(first.refusal, "");
  const TakenBook taken(first);
  const RtTable<std::string>&records = taken.records, &attributes = taken.attributes;
  const std::vector<std::string> out = fieldbook::SdFileLines(records, attributes, 3, "JOB", kClock);
  EXPECT_NE(std::find(out.begin(), out.end(), "E00TP,STATION1,ABCDEFGH,L,359.5959,270.0000,9999.999,12.345,1,"),
            out.end());
  EXPECT_NE(std::find(out.begin(), out.end(), "C00TP,S2,0.000,0.000,0.000,12.345,"), out.end());
  EXPECT_NE(std::find(out.begin(), out.end(), "D00TP,STATION1,BACKSITE,0.0000,0.0000"), out.end());
}

// The writer never writes a field its reader would split or take for a record:
// a comma or a record code in a name, an attribute or the job name.
TEST(SdFile, AFieldTheReaderWouldSplitIsRefusedBeforeAnythingIsWritten) {
  const SmallBook b;
  EXPECT_EQ(fieldbook::SdFileFault(b.records, b.attributes, b.count, "JOB"), "");
  struct Case {
    const char* what;
    int record;
    std::string text, attribute, job;
  };
  const Case cases[] = {
      {"a name with a comma", 1, "' 123.456 270.1234  45.0000  1.500 A,B", "", "JOB"},
      {"an attribute with a comma", 4, "' 100.000 180.0000   0.0000  1.500 P1", "1,2", "JOB"},
      {"a station named as a record code", 3, "*E00TP    BS1       1.500  ", "", "JOB"},
      {"a job name with a comma", 0, "", "", "A,B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmallBook bad;
    if (c.record > 0) {
      bad.records(c.record) = c.text;
      bad.attributes(c.record) = c.attribute;
    }
    const std::string fault = fieldbook::SdFileFault(bad.records, bad.attributes, bad.count, c.job);
    EXPECT_NE(fault, "");
    if (c.record > 0) {
      EXPECT_NE(fault.find("記録 " + std::to_string(c.record)), std::string::npos) << fault;
    }
  }
}

// ---- The reads of the field-book menu ----

// The book of one station, in a job named JOB (a point list); the files lie in
// the job's folder, the last command was the field book.
struct BookJob {
  std::unique_ptr<App> app = std::make_unique<App>();
  TempFolder folder;
  const std::string station = "*ST1      BS1       1.500  ";
  std::vector<std::string> transcript;
  BookJob() {
    rt::SetTranscriptSink([this](std::string_view line) { transcript.emplace_back(line); });
    app->shell.DataFolder = folder.path() + "/";
    app->shell.JobFolder = folder.path() + "/";
    app->settings.ZA = "JOB";
    app->job.FileExtension = ".PRN";
    app->shell.LastMainMenuChoice = 10;
    app->fieldbook.FieldBookRecord(1) = station;
    app->fieldbook.FieldBookCount = 1;
  }
  ~BookJob() { rt::SetTranscriptSink(nullptr); }
  BookJob(const BookJob&) = delete;
  BookJob& operator=(const BookJob&) = delete;
  // Whether the transcript says `cp932` about a file of the folder (its lines
  // wrap at the console's width, and lose their trailing blanks there).
  bool Says(const std::string& cp932) const {
    std::string said;
    for (const std::string& line : transcript) said += line;
    std::erase(said, ' ');
    std::string message = folder.path() + "/" + rt::Cp932ToUtf8(cp932);
    std::erase(message, ' ');
    return said.find(message) != std::string::npos;
  }
};

// A file that a read of the book refuses, of any kind, is named with its line
// where it has one; the book and the job's name, folder and extension stay as
// they were, so that no save takes the refused file's name. A file read names
// the job after itself.
TEST(BookFileReads, ARefusedFileKeepsTheBookAndTheJobsPath) {
  struct Case {
    const char* what;
    Entry read;
    std::string name, bytes, answers, said;
    const char* extension;  // the file menu of the book sets its own
  };
  const std::string foreign = [] {
    std::string bytes;
    for (const std::string& line : kForeignCollectorFile) bytes += line + "\r\n";
    return bytes;
  }();
  const Case cases[] = {
      {"an SD file of another layout", ReadSdFile, "OTHER.SD", foreign, "0\n",
       "OTHER.SD には SD ファイルの記録(A00NM,C00TP,D00TP,E00TP)がありません。野帳はそのままです", ".PRN"},
      {"an SD file with a bad line", ReadSdFile, "BAD.SD",
       "A00NM,1\r\nC00TP,ST2,0,0,0,1.5,\r\nD00TP,ST2,,0,0\r\nE00TP,ST2,POINTNAME9,R,1,90,10,1.5,,\r\n", "0\n",
       "BAD.SD の 4 行目: 点名 POINTNAME9 は 8 バイトまでです。野帳はそのままです", ".PRN"},
      {"an SDR3P file of another layout", ReadS3pFile, "OTHER.S3P", foreign, "",
       "OTHER.S3P の 1 行目: SDR3P ファイルの記録ではありません。野帳はそのままです", ".PRN"},
      {"an SDR3P line of another layout", ReadS3pFile, "BAD.S3P", "H01\r\nJ01        X\r\nZ99\r\n", "",
       "BAD.S3P の 3 行目: SDR3P ファイルの記録ではありません。野帳はそのままです", ".PRN"},
      {"an empty book file", OpenFieldBookFileMenu, "EMPTY.Y", "", "", "EMPTY.Y は空です。野帳はそのままです", ".Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BookJob job;
    WriteHostFile(job.folder / c.name, c.bytes);
    RtCls();
    const std::string menu = c.read == OpenFieldBookFileMenu ? "2\n" : "";
    script_run::RunUntilScriptEnds(*job.app, c.read, menu + "!file " + (job.folder / c.name) + "\n" + c.answers);
    EXPECT_TRUE(job.Says(c.said)) << ::testing::PrintToString(job.transcript);
    EXPECT_EQ(job.app->fieldbook.FieldBookCount, 1);
    EXPECT_EQ(job.app->fieldbook.FieldBookRecord(1), job.station);
    EXPECT_EQ(job.app->settings.ZA, "JOB");
    EXPECT_EQ(job.app->shell.JobFolder, job.folder.path() + "/");
    EXPECT_EQ(job.app->job.FileExtension, c.extension);
  }

  // Taken, a file names the job.
  BookJob job;
  const std::vector<std::string> s3p = fieldbook::Sdr3pFileLines(job.app->fieldbook.FieldBookRecord, 1, "JOB", kClock);
  std::string bytes;
  for (const std::string& line : s3p) bytes += line + "\r\n";
  WriteHostFile(job.folder / "GOOD.S3P", bytes);
  script_run::RunUntilScriptEnds(*job.app, ReadS3pFile, "!file " + (job.folder / "GOOD.S3P") + "\n");
  EXPECT_EQ(job.app->fieldbook.FieldBookCount, static_cast<double>(s3p.size() - 1));
  EXPECT_EQ(job.app->fieldbook.FieldBookRecord(0), s3p.front());
  EXPECT_EQ(job.app->settings.ZA, "GOOD");
  EXPECT_EQ(job.app->job.FileExtension, ".S3P");
}

}  // namespace
