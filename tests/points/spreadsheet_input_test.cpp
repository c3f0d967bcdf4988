// The spreadsheet round trip: x.csv byte for byte, the same file read by
// Python's csv module as CP932, and the table read back after a fake
// spreadsheet program (a script as KRN_SPREADSHEET) changed, added, deleted and
// quoted cells, left the file unsaved, removed it or spoilt it.
#include "points/spreadsheet_input.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "core/routines.h"
#include "points/point_question.h"
#include "runtime/events.h"
#include "runtime/termination.h"

namespace {

using points::ReadSpreadsheetPoints;
using points::SpreadsheetPoint;

constexpr const char* kHeader =
    "  点名,   X,   Y,   Z,  属性,,※ 終了は必ず[X][はい][保存][はい][はい]\r\n";

class SpreadsheetTest : public PointQuestionTest {
 protected:
  void SetUp() override {
    PointQuestionTest::SetUp();
    SetPoint(1, 1234.5678912, -2.000004, " 1", 12.34567, "91");
    SetPoint(2, -98765.4321, 5, "A-B", 0, "");
    SetPoint(3, 0, 0, " 3");
    SetPoint(4, 7, 8, "007", 1, "25code");
    app.points.SetPointCount(4);
    // One connection line from point 2 to point 4.
    cad::Lines& l = app.lines;
    l.LineVertexCount = 2;
    l.LinePointNumber(1) = 2;
    l.LinePointName(1) = "A-B";
    l.LineType(1) = 9;
    l.LinePointNumber(2) = 4;
    l.LinePointName(2) = "007";
    l.LineType(2) = 0;
    app.job.ConnectionFileFound = 0;
  }
  void TearDown() override {
    unsetenv("KRN_SPREADSHEET");
    PointQuestionTest::TearDown();
  }
  // The fake spreadsheet program: a shell script given the file's path as $1,
  // run in the data folder.
  void UseSpreadsheet(const std::string& body) {
    const std::string script = data_ / "fake-spreadsheet";
    WriteHostFile(script, "#!/bin/sh\ncd '" + data_.path() + "' || exit 1\n" + body + "\n");
    chmod(script.c_str(), 0700);
    setenv("KRN_SPREADSHEET", script.c_str(), 1);
  }
  // The round trip; the entry it goes on to.
  Entry RoundTrip(const std::string& script = "") {
    Answers(script);
    return InputPointsBySpreadsheet(app).next;
  }
  std::string Csv() const { return ReadHostFile(data_ / "x.csv"); }
  // How often the console said `words`, lines wrapped at its width joined again.
  int TimesSaid(const std::string& words) {
    std::string said;
    for (const std::string& line : Lines()) said += line;
    int n = 0;
    for (size_t at = said.find(words); at != std::string::npos; at = said.find(words, at + 1)) ++n;
    return n;
  }
};

// The file as the program writes it, worked out by hand from the layout.
std::string ExpectedFile() {
  return std::string(kHeader) +
         " 1,    1234.56789 ,      -2.00000 ,    12.3457 , '91\r\n"
         "A-B,  -98765.43210 ,       5.00000 ,     0.0000 , '\r\n"
         " 3,       0.00000 ,       0.00000 ,     0.0000 , '\r\n"
         "007,       7.00000 ,       8.00000 ,     1.0000 , '25code\r\n";
}

TEST_F(SpreadsheetTest, TheFileIsWrittenByteForByteAndAnUnsavedRunRoundsTheValues) {
  UseSpreadsheet("cp \"$1\" seen.csv");
  EXPECT_EQ(std::string(kHeader).size(), 72u);  // the 70-byte header and CR LF
  EXPECT_EQ(RoundTrip(), Routines().NormalizeNamesThenPlot);
  EXPECT_EQ(ReadHostFile(data_ / "seen.csv"), ExpectedFile());
  EXPECT_FALSE(std::filesystem::exists(data_ / "x.csv"));  // deleted after the read
  const points::Store& p = app.points;
  EXPECT_EQ(p.PointCount(), 4);
  EXPECT_EQ(p.PointX(1), 1234.56789);  // X and Y to 5 decimals, Z to 4
  EXPECT_EQ(p.PointY(1), -2);
  EXPECT_EQ(p.PointZ(1), 12.3457);
  EXPECT_EQ(p.PointName(2), "A-B");
  EXPECT_EQ(p.PointX(2), -98765.4321);
  EXPECT_EQ(p.PointName(4), "007");  // the normalisation that follows drops the zeros
  EXPECT_EQ(p.PointAttribute(4), "25code");
  EXPECT_EQ(p.PointAttribute(2), "");
  EXPECT_EQ(p.PointName(5), " 5");
  // No vertex added for the attributes, none moved.
  EXPECT_EQ(app.lines.LineVertexCount, 2);
  EXPECT_EQ(app.lines.LinePointNumber(2), 4);
}

TEST_F(SpreadsheetTest, PythonsCsvModuleReadsTheFileAsCp932AndItsSaveComesBack) {
  // The fake reads x.csv with the csv module, writes what it found, then edits
  // and saves it as a spreadsheet does: Y of " 1" changed, the row of " 3"
  // deleted, a row added with quotes in its name and a comma in its attribute,
  // numbers without the padding, every cell quoted where needed.
  WriteHostFile(data_ / "edit.py", R"(import csv, sys
path = sys.argv[1]
with open(path, newline='', encoding='cp932') as f:
    rows = list(csv.reader(f))
with open('python.txt', 'w', encoding='utf-8') as out:
    for row in rows:
        out.write('|'.join(row) + '\n')
rows[1][2] = '42.5'
del rows[3]
rows.append(['Q"R"', '1', '2', '', "'97,x"])
with open(path, 'w', newline='', encoding='cp932') as f:
    csv.writer(f, lineterminator='\r\n').writerows(rows)
)");
  UseSpreadsheet("python3 edit.py \"$1\" || exit 1");
  EXPECT_EQ(RoundTrip(), Routines().NormalizeNamesThenPlot);
  // What Python read (UTF-8): seven header cells, five cells a point.
  EXPECT_EQ(ReadHostFile(data_ / "python.txt"),
            U8(u8"  点名|   X|   Y|   Z|  属性||※ 終了は必ず[X][はい][保存][はい][はい]\n") +
                " 1|    1234.56789 |      -2.00000 |    12.3457 | '91\n"
                "A-B|  -98765.43210 |       5.00000 |     0.0000 | '\n"
                " 3|       0.00000 |       0.00000 |     0.0000 | '\n"
                "007|       7.00000 |       8.00000 |     1.0000 | '25code\n");
  const points::Store& p = app.points;
  EXPECT_EQ(p.PointCount(), 4);
  EXPECT_EQ(p.PointY(1), 42.5);
  EXPECT_EQ(p.PointAttribute(1), "91");
  EXPECT_EQ(p.PointName(3), "007");  // moved up one number
  EXPECT_EQ(p.PointName(4), "Q\"R\"");
  EXPECT_EQ(p.PointX(4), 1);
  EXPECT_EQ(p.PointZ(4), 0);  // an empty cell is 0, the attribute stays in its column
  EXPECT_EQ(p.PointAttribute(4), "97,x");
  EXPECT_EQ(p.PointName(5), " 5");
  // The line follows its point by name to its new number.
  EXPECT_EQ(app.lines.LineVertexCount, 2);
  EXPECT_EQ(app.lines.LinePointNumber(1), 2);
  EXPECT_EQ(app.lines.LinePointNumber(2), 3);
}

TEST_F(SpreadsheetTest, AFileThatVanishedOrCannotBeReadLeavesTheJobAndTheFile) {
  struct Case {
    const char* spreadsheet;
    const char8_t* message;
    bool fileKept;
  };
  const Case cases[] = {
      {"rm \"$1\"", u8" x.csv が見つかりません。", false},
      {"printf 'P1,12abc,3,4\\r\\n' >> \"$1\"", u8" x.csv の6行目の座標が数値ではありません。", true},
      {"i=0; while [ $i -lt 9996 ]; do echo 'P,1,2,3'; i=$((i+1)); done >> \"$1\"",
       u8" x.csv の行が多すぎます。9999 点までです。", true},
      // Saved cut short: 72 bytes of header, 54 of point 1, then "A-B,  -98765.4"
      // (two cells of five); emptied; cut down to its header.
      {"head -c 140 \"$1\" > cut && mv cut \"$1\"", u8" x.csv の3行目が途中で切れています。", true},
      {": > \"$1\"", u8" x.csv の1行目に見出しの行がありません。", true},
      {"head -c 72 \"$1\" > cut && mv cut \"$1\"", u8" x.csv に点の行がありません。", true},
      {"tail -n +2 \"$1\" > cut && mv cut \"$1\"", u8" x.csv の1行目に見出しの行がありません。", true},
      // A coordinate of 307 digits: a double, but no save could write it.
      {"printf 'P1,1%0306d,3,4,\\r\\n' 0 >> \"$1\"", u8" x.csv の6行目の座標が大きすぎます。", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spreadsheet);
    UseSpreadsheet(c.spreadsheet);
    ForgetTranscript();
    EXPECT_EQ(RoundTrip("\n"), Routines().RepeatLastCommand);
    // The refusal names the file by its full path.
    const std::string why = U8(c.message).substr(std::string(" x.csv").size());
    EXPECT_EQ(CountContaining(" " + (data_ / "x.csv") + why), 1);
    EXPECT_EQ(CountContaining(U8(u8" 読込を中止しました。データは元のままです。")), 1);
    // Without a work folder the file is the data folder's own, which the end
    // leaves where it is: no keeping at the end is promised.
    EXPECT_EQ(CountContaining(U8(u8"終了時に")), 0);
    EXPECT_EQ(std::filesystem::exists(data_ / "x.csv"), c.fileKept);
    const points::Store& p = app.points;
    EXPECT_EQ(p.PointCount(), 4);
    EXPECT_EQ(p.PointX(1), 1234.5678912);
    EXPECT_EQ(p.PointName(2), "A-B");
  }
}

// A spreadsheet that spoils the table at its first and second run, each time
// in its own way, and saves it as given from then on; it counts its runs in
// the data folder's "runs".
constexpr const char* kSpoilsTwice =
    "n=$(cat runs 2>/dev/null || echo 0); n=$((n+1)); echo $n > runs\n"
    "case $n in 1) printf 'P1,12abc,3,4\\r\\n' >> \"$1\";; 2) printf 'P2,3,4,5\\r\\nP3,x9,1,1\\r\\n' >> \"$1\";; esac";

// Refused, refused again, then saved as given: each round trip keeps the
// edits refused before it, before it writes the table there, at the first
// free x-N.csv of the data folder, said with both paths; nothing is left for
// the end to keep. The round trip's file in a work folder (kept at the end
// too) and in the data folder itself (left there by the end).
TEST_F(SpreadsheetTest, RefusedEditsAreKeptBeforeTheNextRoundTripWritesOverThem) {
  for (const bool workFolder : {true, false}) {
    SCOPED_TRACE(workFolder ? "in a work folder" : "in the data folder");
    const TempFolder data;
    app.shell.DataFolder = data.path() + "/";
    app.shell.WorkFolder.clear();
    if (workFolder) {
      std::filesystem::create_directory(data / ".krn-work-T");
      app.shell.WorkFolder = data / ".krn-work-T/";
    }
    const std::string csv = (workFolder ? app.shell.WorkFolder : app.shell.DataFolder) + "x.csv";
    UseSpreadsheet(std::string("cd '") + data.path() + "' || exit 1\n" + kSpoilsTwice);
    ForgetTranscript();
    const std::string keptLater =
        U8(u8" 編集された表は、もう一度表計算で編集する前") + (workFolder ? U8(u8"か終了時") : "") +
        U8(u8"に ") + app.shell.DataFolder + U8(u8" へ番号を付けた名前で残します（残した名前と場所はそのときに示します）。");

    EXPECT_EQ(RoundTrip("\n"), Routines().RepeatLastCommand);
    EXPECT_EQ(TimesSaid(keptLater), 1);
    const std::string first = ReadHostFile(csv);
    ASSERT_NE(first.find("12abc"), std::string::npos) << first;
    EXPECT_FALSE(std::filesystem::exists(data / "x-1.csv"));

    EXPECT_EQ(RoundTrip("\n"), Routines().RepeatLastCommand);
    EXPECT_EQ(ReadHostFile(data / "x-1.csv"), first);
    EXPECT_EQ(TimesSaid(" " + csv + U8(u8" は ") + (data / "x-1.csv") + U8(u8" に残しました")), 1);
    EXPECT_EQ(TimesSaid(keptLater), 2);
    const std::string second = ReadHostFile(csv);
    ASSERT_NE(second.find("x9"), std::string::npos) << second;

    EXPECT_EQ(RoundTrip(), Routines().NormalizeNamesThenPlot);
    EXPECT_EQ(ReadHostFile(data / "x-1.csv"), first);
    EXPECT_EQ(ReadHostFile(data / "x-2.csv"), second);
    EXPECT_EQ(TimesSaid(" " + csv + U8(u8" は ") + (data / "x-2.csv") + U8(u8" に残しました")), 1);
    EXPECT_FALSE(std::filesystem::exists(data / "x-3.csv"));
    EXPECT_FALSE(std::filesystem::exists(csv));  // read and deleted
    EXPECT_EQ(ReadHostFile(data / "runs"), "3\n");
    EXPECT_EQ(app.points.PointCount(), 4);
    EXPECT_EQ(app.points.PointName(2), "A-B");
    // No name to look for that is none, and no warning that the edits go.
    EXPECT_EQ(TimesSaid(U8(u8"番号.csv")), 0);
    EXPECT_EQ(TimesSaid(U8(u8"書き直され")), 0);
    EXPECT_TRUE(rt::KeepRegisteredFiles().empty());
  }
}

// Where nothing takes the refused edits (the data folder gone; every numbered
// name taken), the next round trip is refused before it writes anything: the
// edits stay byte for byte, said with their path, the spreadsheet does not
// run, and the points stay. The round trip after it tries again.
TEST_F(SpreadsheetTest, RefusedEditsNothingTakesAreNeitherWrittenOverNorForgotten) {
  struct Case {
    const char* name;
    bool workFolder;
  };
  for (const Case& c : {Case{"the data folder gone", true}, Case{"every numbered name taken", false}}) {
    SCOPED_TRACE(c.name);
    // Each case as a program of its own: no refused edits from the one before.
    app.points.SpreadsheetHoldsRefusedEdits = false;
    app.points.KeptSpreadsheetSlot = -1;
    const TempFolder data;
    const std::string folder = data / "job";
    std::filesystem::create_directory(folder);
    app.shell.DataFolder = folder + "/";
    app.shell.WorkFolder.clear();
    if (c.workFolder) {
      std::filesystem::create_directory(data / ".krn-work-T");
      app.shell.WorkFolder = data / ".krn-work-T/";
    }
    const std::string csv = (c.workFolder ? app.shell.WorkFolder : app.shell.DataFolder) + "x.csv";
    UseSpreadsheet(std::string("cd '") + data.path() + "' || exit 1\n" + kSpoilsTwice);
    EXPECT_EQ(RoundTrip("\n"), Routines().RepeatLastCommand);
    const std::string refused = ReadHostFile(csv);
    ASSERT_NE(refused.find("12abc"), std::string::npos) << refused;
    const std::string free = folder + "/x-5.csv";
    if (c.workFolder) {
      std::filesystem::remove_all(folder);
    } else {
      for (int n = 1; n <= 9999; ++n) WriteHostFile(folder + "/x-" + std::to_string(n) + ".csv", "");
    }

    ForgetTranscript();
    EXPECT_EQ(RoundTrip("\n"), Routines().RepeatLastCommand);
    EXPECT_EQ(ReadHostFile(csv), refused);
    EXPECT_EQ(ReadHostFile(data / "runs"), "1\n");
    EXPECT_EQ(TimesSaid(" " + csv + U8(u8" は ") + folder + U8(u8"/ に移せないため、その場所に残しました")), 1);
    EXPECT_EQ(TimesSaid(U8(u8" 編集された表を書き直さないよう、表計算での編集を中止しました。データは元のままです。")), 1);
    EXPECT_EQ(app.points.PointCount(), 4);
    EXPECT_EQ(app.points.PointX(1), 1234.5678912);
    // They are still the end's to keep in a work folder (which it cannot
    // either now), and never in the data folder, whose own file the end leaves.
    EXPECT_EQ(rt::KeepRegisteredFiles().size(), c.workFolder ? 1u : 0u);

    if (c.workFolder) {
      std::filesystem::create_directory(folder);
    } else {
      std::filesystem::remove(free);
    }
    ForgetTranscript();
    EXPECT_EQ(RoundTrip("\n"), Routines().RepeatLastCommand);  // refused again by the spreadsheet
    const std::string kept = c.workFolder ? folder + "/x-1.csv" : free;
    EXPECT_EQ(ReadHostFile(kept), refused);
    EXPECT_EQ(TimesSaid(" " + csv + U8(u8" は ") + kept + U8(u8" に残しました")), 1);
    EXPECT_EQ(ReadHostFile(data / "runs"), "2\n");
    // The second edits are the end's to keep in a work folder only.
    if (c.workFolder) {
      const std::vector<rt::KeptFile> left = rt::KeepRegisteredFiles();
      ASSERT_EQ(left.size(), 1u);
      EXPECT_EQ(left[0].to, folder + "/x-2.csv");
    } else {
      EXPECT_TRUE(rt::KeepRegisteredFiles().empty());
    }
  }
}

// Refused edits that the user removed before the next round trip leave
// nothing to keep: the round trip goes on, and the end keeps nothing.
TEST_F(SpreadsheetTest, RefusedEditsRemovedBeforeTheNextRoundTripLeaveNothingToKeep) {
  const TempFolder data;
  app.shell.DataFolder = data.path() + "/";
  std::filesystem::create_directory(data / ".krn-work-T");
  app.shell.WorkFolder = data / ".krn-work-T/";
  UseSpreadsheet(std::string("cd '") + data.path() + "' || exit 1\n" + kSpoilsTwice);
  EXPECT_EQ(RoundTrip("\n"), Routines().RepeatLastCommand);
  std::filesystem::remove(data / ".krn-work-T/x.csv");
  ForgetTranscript();
  EXPECT_EQ(RoundTrip("\n"), Routines().RepeatLastCommand);  // the spreadsheet's second spoiling
  EXPECT_EQ(ReadHostFile(data / "runs"), "2\n");
  EXPECT_FALSE(std::filesystem::exists(data / "x-1.csv"));
  EXPECT_EQ(TimesSaid(U8(u8"に残しました")), 0);
  // Only the second edits are the end's to keep.
  EXPECT_EQ(rt::KeepRegisteredFiles().size(), 1u);
  EXPECT_NE(ReadHostFile(data / "x-1.csv").find("x9"), std::string::npos);
}

TEST_F(SpreadsheetTest, AnEmptyTableWritesOnlyTheHeader) {
  app.points.SetPointCount(0);
  UseSpreadsheet("cp \"$1\" seen.csv");
  RoundTrip();
  EXPECT_EQ(ReadHostFile(data_ / "seen.csv"), kHeader);
  EXPECT_EQ(app.points.PointCount(), 0);
  EXPECT_EQ(app.points.PointName(1), " 1");
}

// The round trip loses nothing it wrote: an attribute of 119 bytes, written
// behind its apostrophe, comes back whole from the file left as it was.
TEST_F(SpreadsheetTest, AnUnchangedFileGivesALongAttributeBackWhole) {
  const std::string attribute = "93" + std::string(107, 'a') + "境界点標識";
  ASSERT_EQ(attribute.size(), 119u);
  SetPoint(2, -98765.4321, 5, "A-B", 0, attribute);
  UseSpreadsheet("true");
  EXPECT_EQ(RoundTrip(), Routines().NormalizeNamesThenPlot);
  EXPECT_EQ(app.points.PointAttribute(2), attribute);
  EXPECT_EQ(app.points.PointAttribute(4), "25code");
}

TEST_F(SpreadsheetTest, TheReaderTakesCellsByTheirCommas) {
  struct Case {
    std::string bytes;
    std::vector<SpreadsheetPoint> points;
  };
  const Case cases[] = {
      {"N,1,2,3,'91\r\n", {{"N", 1, 2, 3, "91"}}},
      {"N,1,2\nM,3,4,5,\n", {{"N", 1, 2, 0, ""}, {"M", 3, 4, 5, ""}}},  // Z and attribute missing
      {"N,,2,,91\r\n", {{"N", 0, 2, 0, "91"}}},           // emptied cells move nothing
      {",1,2,3,\r\n", {{"", 1, 2, 3, ""}}},               // the number's default name then
      {"\"A\"\"B\",\"1\",2,3,\"x, \"\"y\"\r\n", {{"A\"B", 1, 2, 3, "x, \"y"}}},
      {"N,1,2,3,9,\"two\r\nlines\"\r\nM,4,5,6,\r\n", {{"N", 1, 2, 3, "9"}, {"M", 4, 5, 6, ""}}},
      {"N , %12345678.12345 , 2 , 3 , ' 91 \r\n", {{"N", 12345678.12345, 2, 3, " 91"}}},
      {"  点名,   X\r\n\r\n,,,\r\n\x1a\r\nN,1,2,3,\r\n", {{"N", 1, 2, 3, ""}}},
      {"N,1,2,3,'" + std::string(60, 'c') + "\r\n", {{"N", 1, 2, 3, std::string(60, 'c')}}},
      {"N,1,2,3,9" + std::string(60, 'c'), {{"N", 1, 2, 3, "9" + std::string(60, 'c')}}},
      // One that begins with a blank or an apostrophe as the job's point-list
      // file keeps it (behind an apostrophe of its own): 50 bytes, never half
      // a double-byte character.
      {"N,1,2,3,' " + std::string(60, 'c') + "\r\n", {{"N", 1, 2, 3, " " + std::string(49, 'c')}}},
      {"N,1,2,3,''" + std::string(48, 'c') + "\x91\xaa" + "\r\n",
       {{"N", 1, 2, 3, "'" + std::string(48, 'c')}}},
      // Nor does it keep the blanks it ends in, which a cut there leaves.
      {"N,1,2,3,' " + std::string(47, 'c') + "  d\r\n", {{"N", 1, 2, 3, " " + std::string(47, 'c')}}},
      {"N,1,2,3,\"9A \x81\x40 \"\r\n", {{"N", 1, 2, 3, "9A"}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const points::SpreadsheetRead read = ReadSpreadsheetPoints(kHeader + c.bytes, 9999);
    EXPECT_EQ(read.error, "") << c.bytes;
    EXPECT_EQ(read.points, c.points) << c.bytes;
  }
}

// A name the job's point-list file could not give back refuses the file at its
// row, which is said with the name; an empty cell is still the default name.
TEST_F(SpreadsheetTest, TheReaderRefusesANameTheJobsFileCouldNotGiveBack) {
  struct Case {
    std::string row;
    int errorLine;
  };
  const Case cases[] = {
      {"A B,1,2,3,\r\n", 3},
      {"\"A, B\",1,2,3,\r\n", 3},
      {"\"A\tB\",1,2,3,\r\n", 3},
      {"\"two\r\nlines\",1,2,3,\r\n", 3},  // the row begins on line 3
      {"\"\"\"P\",1,2,3,\r\n", 3},  // a name that begins with a quote
      {std::string(116, 'N') + ",1,2,3,\r\n", 3},
  };
  for (const Case& c : cases) {
    const points::SpreadsheetRead read =
        ReadSpreadsheetPoints(std::string(kHeader) + "P,1,2,3,\r\n" + c.row, 9999);
    EXPECT_NE(read.error.find("の点名("), std::string::npos) << c.row << read.error;
    EXPECT_EQ(read.errorLine, c.errorLine) << c.row;
    EXPECT_TRUE(read.points.empty()) << c.row;
  }
  // Blanks around a name, 115 bytes, and a full-width blank inside are kept.
  for (const std::string& name : {std::string(" P7 "), std::string(115, 'N'), std::string("A\x81\x40" "B")}) {
    const points::SpreadsheetRead read = ReadSpreadsheetPoints(std::string(kHeader) + name + ",1,2,3,\r\n", 9999);
    EXPECT_EQ(read.error, "") << name;
  }
}

// A line break in an attribute cell (a cell of two lines) refuses the file at
// the row it begins on: no file of the job could keep it, and a written copy
// would read its second line as a point.
TEST_F(SpreadsheetTest, TheReaderRefusesALineBreakInAnAttributeAtItsRow) {
  for (const char* cell : {"\"'9a\nb\"", "\"9a\r\nb\"", "\"9a\rb\""}) {
    const points::SpreadsheetRead read =
        ReadSpreadsheetPoints(std::string(kHeader) + "P,1,2,3,\r\nQ,1,2,3," + cell + "\r\nR,1,2,3,\r\n", 9999);
    EXPECT_EQ(read.error, "の3行目の属性に改行があります。") << cell;
    EXPECT_EQ(read.errorLine, 3) << cell;
    EXPECT_TRUE(read.points.empty()) << cell;
  }
}

TEST_F(SpreadsheetTest, TheReaderRefusesANumberItCannotReadAndTooManyRows) {
  for (const char* cell : {"abc", "1,5", "12abc", "nan", "1e999"}) {
    const points::SpreadsheetRead read =
        ReadSpreadsheetPoints(std::string(kHeader) + "P,1,2,3,\r\nQ,\"" + cell + "\",2,3,\r\n", 9999);
    EXPECT_NE(read.error, "") << cell;
    EXPECT_EQ(read.errorLine, 3) << cell;
  }
  const points::SpreadsheetRead read =
      ReadSpreadsheetPoints(kHeader + std::string("A,1,2,3\r\nB,1,2,3\r\nC,1,2,3\r\n"), 2);
  EXPECT_NE(read.error, "");
  EXPECT_EQ(read.errorLine, 4);
}

TEST_F(SpreadsheetTest, TheReaderRefusesAFileWithoutItsHeaderOrCutInItsLastRow) {
  struct Case {
    std::string bytes;
    int errorLine;
  };
  const Case cases[] = {
      {"", 1},
      {"\r\n,,\r\n", 1},                                  // blank rows, no header
      {"P,1,2,3,\r\n", 1},                                  // rows without the header
      {"P,1,2,3,\r\n" + std::string(kHeader), 1},          // the header not first
      {std::string(kHeader) + "P,1,2,3,\r\nK11,12.5", 3},  // cut after two cells
      {std::string(kHeader) + "P,1,2,3,\r\nK11,12.5,3\r\n\r\n", 3},
      {std::string(kHeader) + "P,1,2,3,\r\nK11,\"1", 3},    // cut inside a quoted cell
  };
  for (const Case& c : cases) {
    const points::SpreadsheetRead read = ReadSpreadsheetPoints(c.bytes, 9999);
    EXPECT_NE(read.error, "") << c.bytes;
    EXPECT_EQ(read.errorLine, c.errorLine) << c.bytes;
    EXPECT_TRUE(read.points.empty()) << c.bytes;
  }
  // The header alone is an empty table, as the writer writes one.
  const points::SpreadsheetRead empty = ReadSpreadsheetPoints(kHeader, 9999);
  EXPECT_EQ(empty.error, "");
  EXPECT_TRUE(empty.points.empty());
}

// What the reader takes, written as the round trip writes it, reads back the
// same: the same points, and the same file when written again.
TEST_F(SpreadsheetTest, WhatTheReaderTakesComesBackFromTheFileWrittenOfIt) {
  const std::string rows[] = {
      "A,1,2,3,\"'x, \"\"y\"\r\n",  // a comma and a quote in the attribute
      "A,1,2,3,\"\"\"q\"\r\n",      // an attribute that begins with a quote
      "A,1,2,3,\"'9\"\"\"\r\n",
      "A,1,2,3,' 5quoted\r\n",
  };
  for (const std::string& row : rows) {
    const points::SpreadsheetRead read = ReadSpreadsheetPoints(kHeader + row, 9999);
    ASSERT_EQ(read.error, "") << row;
    std::string written = points::SpreadsheetHeaderLine() + "\r\n";
    for (const SpreadsheetPoint& p : read.points) {
      written += points::SpreadsheetPointLine(p.name, p.x, p.y, p.z, p.attribute) + "\r\n";
    }
    const points::SpreadsheetRead again = ReadSpreadsheetPoints(written, 9999);
    EXPECT_EQ(again.error, "") << row;
    EXPECT_EQ(again.points, read.points) << row << written;
  }
  EXPECT_EQ(points::SpreadsheetPointLine("A", 1, 2, 3, "x, \"y"),
            "A,       1.00000 ,       2.00000 ,     3.0000 ,\"'x, \"\"y\"");
}

}  // namespace
