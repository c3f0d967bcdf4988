// A SIMA job opened from the command line, written back through the SIMA file
// menu, read again and written once more; the coordinates-only and block
// writes, the appending read, cancelled dialogs and files that cannot be read.
// The files are written here by hand from the record tables.
// Compiled alone: its names at file scope repeat another test file's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "scripted/session.h"
#include "support/sima_records.h"
#include "support/u8.h"

namespace {

using scripted::Files;
using scripted::HasLineContaining;
using scripted::Krn;
using scripted::SessionResult;

const std::string kEnd = "\r\n";

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + kEnd;
  return text;
}

// The points as every SIMA file of these sessions holds them (CP932).
const std::vector<std::string> kPointRecords = {
    "A00,",
    "A01,    1 ,1               ,     100.000000 ,     200.000000 ,     10.0000 ,",
    "A01,    2 ,2               ,     110.000000 ,     200.000000 ,     10.5000 ,",
    "A01,    3 ,K3              ,     110.000000 ,     210.000000 ,      0.0000 ,",
    "A01,    4 ,測点Ａ          ,     100.000000 ,     210.000000 ,     -1.2500 ,",
    "A01,    5 ,ABCDEFGHIJKLMNOP,     -50.500000 ,   -1234.567890 ,      0.0000 ,",
    "A01,    6 ,ABCDEFGHIJKLMNOPQRST,      50.000000 ,      60.000000 ,      0.0000 ,",
    "A99,",
};

std::vector<std::string> WithJob(const std::string& job, std::vector<std::string> rest) {
  rest.insert(rest.begin(), "G00,1," + job + ",");
  return rest;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The job as another program wrote it: parcels 7 and 3, the first boundary
// closed by repeating its first vertex, a vertex under a stale number (9).
const std::vector<std::string> kJobParcels = {
    "D00, 7 ,12-3,1,",
    "B01, 1 ,1,",
    "B01, 2 ,2,",
    "B01, 3 ,K3,",
    "B01, 4 ,測点Ａ,",
    "B01, 1 ,1,",
    "E00,",
    "E01, 1 ,1, 2 ,2, 3 ,K3,",
    "E99,",
    "D99,",
    "D00, 3 ,45,2,",
    "B01, 9 ,ABCDEFGHIJKLMNOP,",
    "B01, 6 ,ABCDEFGHIJKLMNOPQRST,",
    "D99,",
};

// The parcels as the writer gives them back.
const std::vector<std::string> kWrittenParcels = {
    "D00, 1 ,12-3,1,",
    "B01, 1 ,1,",
    "B01, 2 ,2,",
    "B01, 3 ,K3,",
    "B01, 4 ,測点Ａ,",
    "E00,",
    "E01, 1 ,1, 2 ,2, 3 ,K3,",
    "E99,",
    "D99,",
    "D00, 2 ,45,2,",
    "B01, 5 ,ABCDEFGHIJKLMNOP,",
    "B01, 6 ,ABCDEFGHIJKLMNOPQRST,",
    "D99,",
};

const std::string kSurveyTable = "1,12-3,宅地,\r\n2,45,畑,\r\n";

Files JobFiles() {
  return {{"JOB.SIM", Join(WithJob("JOB", Concat(kPointRecords, kJobParcels)))}, {"JOB.csv", kSurveyTable}};
}

TEST(SimaSession, AJobFromTheCommandLineIsWrittenBackReadAgainAndWrittenUnchanged) {
  // Written as OUT; read OUT again through the menu (choice 3) and written as OUT2.
  const SessionResult session = Krn(
      "5\n5\n1\n!file OUT.SIM\n5\n3\n!file OUT.SIM\n5\n5\n1\n!file OUT2.SIM\n", {"./JOB.SIM"}, JobFiles());
  ASSERT_EQ(session.status, 0) << session.errors;
  EXPECT_TRUE(HasLineContaining(session, U8(u8"JOB.SIM データ読込中"))) << session.transcript;
  const std::string expected = Join(WithJob("OUT", Concat(kPointRecords, kWrittenParcels)));
  EXPECT_EQ(session.File("OUT.SIM"), expected);
  EXPECT_EQ(session.File("OUT2.SIM"), Join(WithJob("OUT2", Concat(kPointRecords, kWrittenParcels))));
  // The repeated vertex is said for both writes.
  EXPECT_TRUE(session.HasLine(U8(u8",12-3,1, 1"))) << session.transcript;
  EXPECT_TRUE(HasLineContaining(session, U8(u8" 不具合あり修正します")));
  // The land survey table travels beside the file; the lines beside it too.
  EXPECT_EQ(session.File("OUT.csv"), kSurveyTable);
  EXPECT_EQ(session.File("OUT2.csv"), kSurveyTable);
  EXPECT_FALSE(session.File("OUT.SEN").empty());
  EXPECT_TRUE(HasLineContaining(session, U8(u8"仕事名 =OUT2 "))) << session.transcript;

  // The golden file and the files written pass the test's own reader, with the
  // coordinates the job was given.
  const std::vector<sima_records::CheckedPoint> given = {
      {"1", 100, 200, 10},  {"2", 110, 200, 10.5}, {"K3", 110, 210, 0}, {"測点Ａ", 100, 210, -1.25},
      {"ABCDEFGHIJKLMNOP", -50.5, -1234.56789, 0}, {"ABCDEFGHIJKLMNOPQRST", 50, 60, 0}};
  for (const std::string& text : {JobFiles().front().second, session.File("OUT.SIM"), session.File("OUT2.SIM")}) {
    const std::vector<sima_records::CheckedPoint> points =
        sima_records::CheckSimaRecords(sima_records::LinesOf(text));
    ASSERT_EQ(points.size(), given.size());
    for (size_t i = 0; i < given.size(); ++i) {
      EXPECT_EQ(points[i].name, given[i].name);
      EXPECT_EQ(points[i].x, given[i].x);
      EXPECT_EQ(points[i].y, given[i].y);
      EXPECT_EQ(points[i].z, given[i].z);
    }
  }
}

// A job from elsewhere without its "A00," and "A99," records: its parcels are
// read all the same and written back behind the points.
TEST(SimaSession, AFileWithoutA99KeepsItsParcels) {
  const std::vector<std::string> points(kPointRecords.begin() + 1, kPointRecords.end() - 1);
  const SessionResult session = Krn("5\n5\n1\n!file OUT.SIM\n", {"./BARE.SIM"},
                                    {{"BARE.SIM", Join(WithJob("BARE", Concat(points, kJobParcels)))}});
  ASSERT_EQ(session.status, 0) << session.errors;
  EXPECT_EQ(session.File("OUT.SIM"), Join(WithJob("OUT", Concat(kPointRecords, kWrittenParcels))));
}

// A file whose whole point records end with it, without "A99," (as a web tool
// writes them), is read and the missing end record said; written back, it has
// its "A99,". So is a section file without its "H99,". A block that a DC2 leaves
// open is said missing its "D99", and the read says that it ended at the DC2's
// line, not at the file's end. One whose last record is cut inside its Z is
// refused at that line.
TEST(SimaSession, PointsEndingWithTheFileAreReadAndACutLastRecordIsRefused) {
  const std::vector<std::string> points(kPointRecords.begin(), kPointRecords.end() - 1);
  const std::string section = Join({"G00,02,SEC,", "Z00,/  縦断面  /", "H00,,,",
                                    "H01,NO.0            ,    10.000 ,    50.000 ,   49.500 ,1,"});
  const std::string endedByDc2 = Join(WithJob("DC2", {"A00,", "A01,1,Q1,1.0,2.0,3.0,", "D00,1,201,1,\x12",
                                                      "B01,1,Q1,", "D99,", "A01,2,Q2,4.0,5.0,6.0,"}));
  const SessionResult read =
      Krn("5\n5\n1\n!file OUT.SIM\n5\n4\n!file SEC.SIM\n5\n5\n4\n!file DC2.SIM\n", {"./WEB.SIM"},
          {{"WEB.SIM", Join(WithJob("WEB", points))}, {"SEC.SIM", section}, {"DC2.SIM", endedByDc2}});
  ASSERT_EQ(read.status, 0) << read.errors;
  EXPECT_TRUE(read.HasLine(U8(u8" SEC.SIM には終わりのレコード(H99)がありません。"))) << read.transcript;
  // Each time the notes are shown, where the read ended follows the missing
  // end: the file's end, or the DC2's line.
  const std::vector<std::string> lines = read.Lines();
  const std::pair<std::string, std::string> notes[] = {
      {U8(u8" WEB.SIM には終わりのレコード(A99)がありません。"), U8(u8" ファイルの終わりまで読みました。")},
      {U8(u8" DC2.SIM には終わりのレコード(D99)がありません。"),
       U8(u8" DC2.SIM の 4 行目: データの終わり(DC2)まで読みました。")}};
  for (const auto& [missing, ended] : notes) {
    ASSERT_NE(std::find(lines.begin(), lines.end(), missing), lines.end()) << read.transcript;
    for (auto it = std::find(lines.begin(), lines.end(), missing); it != lines.end();
         it = std::find(it + 1, lines.end(), missing)) {
      ASSERT_NE(it + 1, lines.end());
      EXPECT_EQ(it[1], ended);
    }
  }
  EXPECT_EQ(read.File("OUT.SIM"), Join(WithJob("OUT", kPointRecords)));

  Files files = JobFiles();
  files.push_back({"CUT.SIM", Join(WithJob("CUT", {"A00,", "A01,1,C1,1.0,2.0,3.0,"})) + "A01,2,C2,1.0,2.0,3"});
  const SessionResult cut = Krn("5\n5\n3\n!file CUT.SIM\n\n5\n5\n1.1\n!file PTS.SIM\n", {"./JOB.SIM"}, files);
  ASSERT_EQ(cut.status, 0) << cut.errors;
  EXPECT_TRUE(HasLineContaining(cut, U8(u8" CUT.SIM の 4 行目: ファイルが途中で切れています"))) << cut.transcript;
  EXPECT_FALSE(HasLineContaining(cut, U8(u8"終わりのレコード")));
  EXPECT_EQ(cut.File("PTS.SIM"), Join(WithJob("PTS", kPointRecords)));
}

// A file whose records close no comma, without "A99" and with a last parcel
// that the file's end leaves without its "D99": read, both missing ends said.
// A file appended after it keeps its parcel apart, and the job written back
// holds both parcels with all their corners, every record closed.
TEST(SimaSession, AParcelEndingWithTheFileStaysAParcelOfItsOwn) {
  const std::vector<std::string> first = {
      "G00,1,FIRST", "A00",         "A01,1,P1,100.000,200.000,10.000", "A01,2,P2,110.000,200.000,10.000",
      "A01,3,P3,110.000,210.000,10.000", "A01,4,P4,100.000,210.000,10.000", "D00,1,10-1,1",
      "B01,1,P1",    "B01,2,P2",    "B01,3,P3",                        "B01,4,P4"};
  const std::vector<std::string> second = {
      "G00,1,SECOND,",
      "A00,",
      "A01,    1 ,Q1              ,       1.000000 ,       2.000000 ,      3.0000 ,",
      "A01,    2 ,Q2              ,       4.000000 ,       5.000000 ,      6.0000 ,",
      "A01,    3 ,Q3              ,       7.000000 ,       8.000000 ,      9.0000 ,",
      "A99,",
      "D00, 1 ,20-1,1,",
      "B01, 1 ,Q1,",
      "B01, 2 ,Q2,",
      "B01, 3 ,Q3,",
      "D99,"};
  const SessionResult session = Krn("5\n5\n4\n!file SECOND.SIM\n5\n5\n1\n!file ALL.SIM\n", {"./FIRST.SIM"},
                                    {{"FIRST.SIM", Join(first)}, {"SECOND.SIM", Join(second)}});
  ASSERT_EQ(session.status, 0) << session.errors;
  EXPECT_TRUE(session.HasLine(U8(u8" FIRST.SIM には終わりのレコード(A99)がありません。"))) << session.transcript;
  EXPECT_TRUE(session.HasLine(U8(u8" FIRST.SIM には終わりのレコード(D99)がありません。")));
  EXPECT_FALSE(HasLineContaining(session, U8(u8" SECOND.SIM には終わりのレコード")));
  EXPECT_EQ(session.File("ALL.SIM"),
            Join({"G00,1,ALL,",
                  "A00,",
                  "A01,    1 ,P1              ,     100.000000 ,     200.000000 ,     10.0000 ,",
                  "A01,    2 ,P2              ,     110.000000 ,     200.000000 ,     10.0000 ,",
                  "A01,    3 ,P3              ,     110.000000 ,     210.000000 ,     10.0000 ,",
                  "A01,    4 ,P4              ,     100.000000 ,     210.000000 ,     10.0000 ,",
                  "A01,    5 ,Q1              ,       1.000000 ,       2.000000 ,      3.0000 ,",
                  "A01,    6 ,Q2              ,       4.000000 ,       5.000000 ,      6.0000 ,",
                  "A01,    7 ,Q3              ,       7.000000 ,       8.000000 ,      9.0000 ,",
                  "A99,",
                  "D00, 1 ,10-1,1",
                  "B01, 1 ,P1,",
                  "B01, 2 ,P2,",
                  "B01, 3 ,P3,",
                  "B01, 4 ,P4,",
                  "D99,",
                  "D00, 2 ,20-1,1,",
                  "B01, 5 ,Q1,",
                  "B01, 6 ,Q2,",
                  "B01, 7 ,Q3,",
                  "D99,"}));
}

// A record cut inside the parcel block refuses the file at its line, naming
// it; the job and its parcels stay as they were.
TEST(SimaSession, ARecordCutInsideAParcelBlockIsRefusedAtItsLine) {
  Files files = JobFiles();
  files.push_back({"CUT.SIM", Join(WithJob("CUT", Concat(kPointRecords, {"D00, 1 ,9,1,", "B01, 1 ,1,"}))) + "B01,4"});
  const SessionResult session =
      Krn("5\n5\n3\n!file CUT.SIM\n\n5\n5\n1\n!file ALL.SIM\n", {"./JOB.SIM"}, files);
  ASSERT_EQ(session.status, 0) << session.errors;
  EXPECT_TRUE(HasLineContaining(session, U8(u8" CUT.SIM の 12 行目: ファイルが途中で切れています(B01,4)")))
      << session.transcript;
  EXPECT_TRUE(HasLineContaining(session, U8(u8"データは元のままです")));
  EXPECT_EQ(session.File("ALL.SIM"), Join(WithJob("ALL", Concat(kPointRecords, kWrittenParcels))));
}

// A file of a writer that quotes every field, cut four bytes into its last
// parcel head (its quote left open), is refused at that line, whether it is
// read in place of the job or appended to it, and with a line end or NUL
// padding behind the cut too; the job and its parcels stay as they were.
TEST(SimaSession, AQuotedHeadCutInsideItsQuoteIsRefusedReadOrAppended) {
  std::vector<std::string> quoted = {"\"G00\",\"1\",\"CUT\",", "\"A00\","};
  for (const std::string n : {"1", "2", "3"}) {
    quoted.push_back("\"A01\",\"" + n + "\",\"C" + n + "\",\"1" + n + ".0\",\"2" + n + ".0\",\"3.0\",");
  }
  quoted.push_back("\"A99\",");
  for (const std::string lot : {"201", "202"}) {
    quoted.insert(quoted.end(), {"\"D00\",\"1\",\"" + lot + "\",\"1\",", "\"B01\",\"1\",\"C1\",",
                                 "\"B01\",\"2\",\"C2\",", "\"B01\",\"3\",\"C3\",", "\"D99\","});
  }
  ASSERT_EQ(quoted.size(), 16u);  // the cut head is line 17
  Files files = JobFiles();
  files.push_back({"CUT.SIM", Join(quoted) + "\"D00"});
  files.push_back({"ENDED.SIM", Join(quoted) + " \"D00" + kEnd});
  files.push_back({"PADDED.SIM", Join(quoted) + "\"D00" + std::string(64, '\0')});
  const SessionResult session = Krn(
      "5\n5\n3\n!file CUT.SIM\n\n5\n5\n4\n!file ENDED.SIM\n\n5\n5\n4\n!file PADDED.SIM\n\n"
      "5\n5\n1\n!file ALL.SIM\n",
      {"./JOB.SIM"}, files);
  ASSERT_EQ(session.status, 0) << session.errors;
  for (const std::string file : {"CUT", "ENDED", "PADDED"}) {
    EXPECT_TRUE(HasLineContaining(session, " " + file + U8(u8".SIM の 17 行目: ファイルが途中で切れています(\"D00)")))
        << file << session.transcript;
  }
  EXPECT_EQ(session.File("ALL.SIM"), Join(WithJob("ALL", Concat(kPointRecords, kWrittenParcels))));
}

TEST(SimaSession, CoordinatesOnlyAndABlockLeaveTheParcelsOut) {
  const SessionResult session =
      Krn("5\n5\n1.1\n!file PTS.SIM\n5\n2\n!file BLK.SIM\n2-\n3\n\n", {"./JOB.SIM"}, JobFiles());
  ASSERT_EQ(session.status, 0) << session.errors;
  EXPECT_EQ(session.File("PTS.SIM"), Join(WithJob("PTS", kPointRecords)));
  EXPECT_FALSE(session.File("PTS.SEN").empty());
  EXPECT_EQ(session.File("PTS.csv"), kSurveyTable);
  EXPECT_EQ(session.File("BLK.SIM"),
            Join({"G00,1,BLK,", "A00,",
                  "A01,    1 ,2               ,     110.000000 ,     200.000000 ,     10.5000 ,",
                  "A01,    2 ,K3              ,     110.000000 ,     210.000000 ,      0.0000 ,", "A99,"}));
  EXPECT_FALSE(std::filesystem::exists(*session.dataFolder / "BLK.SEN"));
  EXPECT_EQ(session.File("BLK.csv"), kSurveyTable);
}

TEST(SimaSession, AnAppendingReadNumbersAfterTheLastPointAndKeepsTheJob) {
  Files files = JobFiles();
  files.push_back({"MORE.SIM", Join({"G00,1,MORE,", "A00,",
                                     "A01,    1 ,M1              ,       1.000000 ,       2.000000 ,      3.0000 ,",
                                     "A99,", "D00, 1 ,77,1,", "B01, 1 ,M1,", "D99,"})});
  files.push_back({"MORE.csv", "other table\r\n"});
  // 4.2 appends like 4; then the whole job written with its parcels.
  const SessionResult session =
      Krn("5\n5\n4.2\n!file MORE.SIM\n5\n5\n1\n!file ALL.SIM\n", {"./JOB.SIM"}, files);
  ASSERT_EQ(session.status, 0) << session.errors;
  EXPECT_TRUE(HasLineContaining(session, U8(u8"仕事名 =JOB "))) << session.transcript;
  std::vector<std::string> points = kPointRecords;
  points.insert(points.end() - 1,
                "A01,    7 ,M1              ,       1.000000 ,       2.000000 ,      3.0000 ,");
  std::vector<std::string> parcels = kWrittenParcels;
  // The appended parcel comes behind, its vertex numbered as the job has it now.
  parcels.insert(parcels.end(), {"D00, 3 ,77,1,", "B01, 7 ,M1,", "D99,"});
  EXPECT_EQ(session.File("ALL.SIM"), Join(WithJob("ALL", Concat(points, parcels))));
  // The job's own land survey table stays.
  EXPECT_EQ(session.File("ALL.csv"), kSurveyTable);
}

TEST(SimaSession, CancelledDialogsChangeNothing) {
  const SessionResult session =
      Krn("5\n5\n1\n!cancel\n5\n3\n!cancel\n5\n1.1\n!file PTS.SIM\n", {"./JOB.SIM"}, JobFiles());
  ASSERT_EQ(session.status, 0) << session.errors;
  EXPECT_EQ(session.File("PTS.SIM"), Join(WithJob("PTS", kPointRecords)));
  EXPECT_TRUE(HasLineContaining(session, U8(u8"仕事名 =PTS "))) << session.transcript;
}

// A file cut in its last record, one whose record in the middle lost a value
// and one whose point line was broken in two are refused, each with its
// words and line; the job is written whole afterwards.
TEST(SimaSession, FilesThatCannotBeReadLeaveTheJobAsItWas) {
  Files files = JobFiles();
  files.push_back({"CUT.SIM", "G00,1,CUT,\r\nA00,\r\nA01,    1 ,C1   ,  1.0"});
  files.push_back({"MID.SIM", Join({"G00,1,MID,", "A00,", "A01,1,K5,-35000.000,-42000.000,1.000,",
                                    "A01,2,K6,-35100.000,", "A01,3,K7,-35200.000,-42200.000,3.000,", "A99,"})});
  files.push_back({"BRK.SIM", Join({"G00,1,BRK,", "A00,", "A01,1,P1,100.000,200.000,10.000,",
                                    "A01,2,P2,110.000,21", "0.000,11.000,", "A99,"})});
  const SessionResult session = Krn(
      "5\n5\n3\n!file CUT.SIM\n\n5\n5\n3\n!file MID.SIM\n\n5\n5\n3\n!file BRK.SIM\n\n5\n5\n1.1\n!file PTS.SIM\n",
      {"./JOB.SIM"}, files);
  ASSERT_EQ(session.status, 0) << session.errors;
  EXPECT_TRUE(HasLineContaining(session, U8(u8" CUT.SIM の 3 行目: ファイルが途中で切れています")))
      << session.transcript;
  // The console wraps the line behind the record's first bytes.
  EXPECT_TRUE(HasLineContaining(session, U8(u8" MID.SIM の 4 行目: レコードが途中で切れています(A01,2,K6,")))
      << session.transcript;
  EXPECT_TRUE(HasLineContaining(session, U8(u8" BRK.SIM の 5 行目: レコードが途中で改行されています(0.000,")))
      << session.transcript;
  EXPECT_TRUE(HasLineContaining(session, U8(u8"データは元のままです")));
  for (const char* name : {"CUT", "MID", "BRK"}) {
    EXPECT_FALSE(HasLineContaining(session, U8(u8"仕事名 =") + name + " ")) << session.transcript;
  }
  EXPECT_EQ(session.File("PTS.SIM"), Join(WithJob("PTS", kPointRecords)));
}

// Names that begin with "0" lose it when the job is read, as every name is
// normalised; the parcel's records name the same points, so its vertices all
// come back in the next write. Every fourth name here begins with "0".
TEST(SimaSession, AParcelKeepsEveryVertexWhosePointNameBeganWithZero) {
  constexpr int kVertices = 400;
  std::vector<std::string> lines = {"G00,1,ZERO,", "A00,"};
  std::vector<std::string> parcel = {"D00, 1 ,9-1,1,"};
  std::vector<std::string> written = {"D00, 1 ,9-1,1,"};
  for (int i = 1; i <= kVertices; ++i) {
    const std::string k = std::to_string(i);
    const std::string name = (i % 4 == 0 ? U8(u8"0ー") : U8(u8"ー")) + k + U8(u8"ｿｸ");
    const double angle = 2 * 3.141592653589793 * i / kVertices;
    char record[160];
    std::snprintf(record, sizeof record, "A01,%5d ,%-16s,%15.6f ,%15.6f ,%12.4f ,", i, name.c_str(),
                  1000 * std::cos(angle), 1000 * std::sin(angle), 0.0);
    lines.push_back(record);
    parcel.push_back("B01, " + k + " ," + name + ",");
    written.push_back("B01, " + k + " ," + U8(u8"ー") + k + U8(u8"ｿｸ") + ",");
  }
  lines.push_back("A99,");
  parcel.push_back("D99,");
  written.push_back("D99,");
  const SessionResult session =
      Krn("5\n5\n1\n!file OUT.SIM\n", {"./ZERO.SIM"}, {{"ZERO.SIM", Join(Concat(lines, parcel))}});
  ASSERT_EQ(session.status, 0) << session.errors;
  EXPECT_FALSE(HasLineContaining(session, U8(u8"不具合あり修正します"))) << session.transcript;
  const std::string out = session.File("OUT.SIM");
  const std::string parcels = out.substr(out.find("A99,\r\n") + 6);
  EXPECT_EQ(parcels, Join(written));
}

// A file without points named at start is refused like one read from the menu
// in place of the job: the program goes on with an empty job of no name. One
// without its land survey table reads; the blank lines after its A99 went to
// the parcel file, and are not written back.
TEST(SimaSession, AFileWithoutItsTableReadsAndOneWithoutPointsIsRefused) {
  const std::string empty = Join({"G00,1,E,", "A00,", "A99,", "", ""});
  const SessionResult refused = Krn("\n5\n5\n1\n!file OUT.SIM\n", {"./E.SIM"}, {{"E.SIM", empty}});
  ASSERT_EQ(refused.status, 0) << refused.errors;
  EXPECT_TRUE(refused.HasLine(U8(u8" E.SIM には点のレコード(A01,H01,I02)がありません。"))) << refused.transcript;
  EXPECT_TRUE(HasLineStartingWith(refused, U8(u8"仕事名 = "))) << refused.transcript;
  EXPECT_EQ(refused.File("OUT.SIM"), Join({"G00,1,OUT,", "A00,", "A99,"}));
  EXPECT_EQ(refused.File("E.SIM"), empty);

  const SessionResult read = Krn("5\n5\n1\n!file OUT.SIM\n", {"./P.SIM"},
                                 {{"P.SIM", Join({"G00,1,P,", "A00,", "A01,1,P1,1.000,2.000,3.000,", "A99,", "", ""})}});
  ASSERT_EQ(read.status, 0) << read.errors;
  EXPECT_TRUE(read.File("OUT.SIM").ends_with("\r\nA99,\r\n")) << read.File("OUT.SIM");
  EXPECT_FALSE(std::filesystem::exists(*read.dataFolder / "OUT.csv"));
}

}  // namespace

namespace {

TEST(SimaSession, PointsPastTheTableStopTheReadBeforeAnythingIsStored) {
  std::string text = "G00,1,BIG,\r\nA00,\r\n";
  for (int i = 1; i <= 10000; ++i) text += "A01," + std::to_string(i) + ",P" + std::to_string(i) + ",1,2,3,\r\n";
  text += "A99,\r\n";
  // The 10000th point stands on line 10002; the job keeps the points it had.
  const SessionResult session =
      Krn("5\n5\n3\n!file BIG.SIM\n\n5\n5\n1.1\n!file PTS.SIM\n", {"./JOB.SIM"},
          {{"JOB.SIM", Join(WithJob("JOB", kPointRecords))}, {"BIG.SIM", text}});
  ASSERT_EQ(session.status, 0) << session.errors;
  EXPECT_TRUE(HasLineContaining(session, U8(u8" BIG.SIM の 10002 行目: 点数または結線数が上限を超えます")))
      << session.transcript;
  EXPECT_EQ(session.File("PTS.SIM"), Join(WithJob("PTS", kPointRecords)));
}

}  // namespace

namespace {

TEST(SimaSession, AParcelFileThatCannotBeCutLeavesTheOldFiles) {
  // The parcel lines read from BAD.SIM hold a "D00" without its comma (not
  // last, where it would be a record cut inside).
  const SessionResult session =
      Krn("5\n5\n1\n!file OUT.SIM\n\n", {"./BAD.SIM"},
          {{"BAD.SIM", Join(WithJob("BAD", Concat(kPointRecords, {"D00, 1 ,1,1,", "D99,", "D00 2", "D99,"})))},
           {"OUT.SIM", "old\r\n"},
           {"OUT.SEN", "old lines\r\n"}});
  ASSERT_EQ(session.status, 0) << session.errors;
  EXPECT_TRUE(HasLineContaining(session, U8(u8" K.D の 3 行目: 画地の行(D00)が読めません"))) << session.transcript;
  EXPECT_EQ(session.File("OUT.SIM"), "old\r\n");
  EXPECT_EQ(session.File("OUT.SEN"), "old lines\r\n");
}

TEST(SimaSession, ATableBesideThatCannotBeWrittenLeavesEveryOldFile) {
  // The land survey table goes beside the SIMA file with it: all three files
  // or none.
  scripted::SessionOptions options;
  options.readOnly = {"OUT.csv"};
  Files files = JobFiles();
  files.insert(files.end(), {{"OUT.SIM", "old\r\n"}, {"OUT.SEN", "old lines\r\n"}, {"OUT.csv", "old table\r\n"}});
  const SessionResult session = Krn("5\n5\n1\n!file OUT.SIM\n\n", {"./JOB.SIM"}, files, options);
  ASSERT_EQ(session.status, 0) << session.errors;
  EXPECT_EQ(session.File("OUT.SIM"), "old\r\n");
  EXPECT_EQ(session.File("OUT.SEN"), "old lines\r\n");
  EXPECT_EQ(session.File("OUT.csv"), "old table\r\n");
  EXPECT_TRUE(HasLineContaining(session, "OUT.csv")) << session.transcript;
  EXPECT_TRUE(HasLineContaining(session, U8(u8"仕事名 =JOB "))) << session.transcript;
}

}  // namespace
