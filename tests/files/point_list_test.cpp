// The point-list file: its two layouts, the reader's forms of lines, round trips
// through a file, and the job loading that must never lose the job in memory.
#include "files/point_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/app.h"
#include "core/control.h"
#include "core/numeric.h"
#include "core/point_names.h"
#include "files/coordinate_file_menu.h"
#include "files/file_dialogs.h"
#include "files/result.h"
#include "files/sima_file.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/folders.h"
#include "runtime/temp_folder.h"
#include "runtime/text.h"
#include "shell/program.h"
#include "support/random_texts.h"
#include "support/raised_error.h"
#include "support/source_tree.h"
#include "support/u8.h"

namespace {

using files::PointListDelimiter;
using files::PointListEntry;

// The sample job the program ships: data/ of the source tree, beside tests/.
std::string SamplePath() { return SourceTree() + "/data/SAMPLE.PRN"; }

// ---- The reader's lines ----

}  // namespace

namespace files {
void PrintTo(const PointListEntry& e, std::ostream* os) {
  *os << "{" << e.name << ", " << e.x << ", " << e.y << ", " << e.z << ", " << e.attribute << "}";
}
}  // namespace files

namespace {

struct LineCase {
  const char* line;
  PointListDelimiter mode;
  PointListEntry expected;
};

TEST(ParsePointListLine, ReadsEveryFormOfLine) {
  const std::string longRest = "P9 1 2 3 " + std::string(95, 'A');
  const std::string quoted60 = "P1 1 2 3 '" + std::string(60, 'Q');
  const std::string farRight = "P8" + std::string(120, ' ') + "1.5 2.5 3.5 01";
  const std::string strayLead = "P\x81 1 2 3 91";
  const std::vector<LineCase> cases = {
      {"P1,100.5,200.25,12,9ABC", PointListDelimiter::CommasAndTabs, {"P1", 100.5, 200.25, 12, "9ABC"}},
      {"P1\t100.5\t200.25\t12\t9ABC", PointListDelimiter::CommasAndTabs, {"P1", 100.5, 200.25, 12, "9ABC"}},
      {"P1 100.5  200.25 12   9ABC", PointListDelimiter::Blanks, {"P1", 100.5, 200.25, 12, "9ABC"}},
      {"P1 100 200", PointListDelimiter::Blanks, {"P1", 100, 200, 0, ""}},
      // The attribute is the rest of the line, blanks included.
      {"  K7   -35120.5 -12480.25 12.1 91境界 杭 ", PointListDelimiter::Blanks,
       {"K7", -35120.5, -12480.25, 12.1, "91境界 杭"}},
      // In a delimited file the attribute's commas have become blanks.
      {"K7,1,2,3,91,A,B", PointListDelimiter::CommasAndTabs, {"K7", 1, 2, 3, "91 A B"}},
      {"P1 1 2 3 '0123", PointListDelimiter::Blanks, {"P1", 1, 2, 3, "0123"}},
      {quoted60.c_str(), PointListDelimiter::Blanks, {"P1", 1, 2, 3, std::string(50, 'Q')}},
      // The whole line is read, however far to the right its fields stand.
      {longRest.c_str(), PointListDelimiter::Blanks, {"P9", 1, 2, 3, std::string(95, 'A')}},
      {farRight.c_str(), PointListDelimiter::Blanks, {"P8", 1.5, 2.5, 3.5, "01"}},
      // A stray lead byte before a blank does not take the blank with it.
      {strayLead.c_str(), PointListDelimiter::Blanks, {"P\x81", 1, 2, 3, "91"}},
      // Number forms of other programs.
      {"P1 1.5E+3 -2D-1 +.5", PointListDelimiter::Blanks, {"P1", 1500, -0.2, 0.5, ""}},
      // A name longer than the 16-byte field, as the writer leaves it.
      {"ABCDEFGHIJKLMNOPQRST        1.0000        2.0000        3.0000 01",
       PointListDelimiter::Blanks, {"ABCDEFGHIJKLMNOPQRST", 1, 2, 3, "01"}},
      {"測点１２３ 1 2 3 06建物", PointListDelimiter::Blanks, {"測点１２３", 1, 2, 3, "06建物"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(files::ParsePointListLine(c.line, c.mode), c.expected);
  }
}

// A field that is not a number makes the line a bad one: it is never read as
// some other number (0, or the digits it begins with).
TEST(ParsePointListLine, ACoordinateThatIsNoNumberIsABadLine) {
  struct Case {
    std::string line;
    PointListDelimiter mode;
    int error;
  };
  const Case cases[] = {
      {"P1 nan 2 3", PointListDelimiter::Blanks, kErrTypeMismatch},
      {"P1 1 inf 3", PointListDelimiter::Blanks, kErrTypeMismatch},
      {"P1 1 2 -INF", PointListDelimiter::Blanks, kErrTypeMismatch},
      {"P1 0x10 2 3", PointListDelimiter::Blanks, kErrTypeMismatch},
      {"P1 1e400 2 3", PointListDelimiter::Blanks, kErrOverflow},
      // A double, but more than the file's field holds: no save could write it.
      {"P1 2 1" + std::string(306, '0') + " 3", PointListDelimiter::Blanks, kErrOverflow},
      {"P1 100000000 2 3", PointListDelimiter::Blanks, kErrOverflow},
      {"P1 1 2 -1E7", PointListDelimiter::Blanks, kErrOverflow},
      // What an overflowing field of the writer looked like.
      {"P1               %123456789.5000        2.0000        3.0000 91", PointListDelimiter::Blanks,
       kErrTypeMismatch},
      // In blank mode a comma is part of the field: no decimal comma is read as 1.
      {"K7 1,5 2 3", PointListDelimiter::Blanks, kErrTypeMismatch},
      {"P1 abc -5. x", PointListDelimiter::Blanks, kErrTypeMismatch},
      // Empty fields collapse, so the attribute stands where Z was expected.
      {"P1,100,200,,9ABC", PointListDelimiter::CommasAndTabs, kErrTypeMismatch},
      {"P1,100,200,,ABC", PointListDelimiter::CommasAndTabs, kErrTypeMismatch},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RaisedError([&] { files::ParsePointListLine(c.line, c.mode); }), c.error) << c.line;
  }
}

TEST(ParsePointListLine, ALineWithoutCoordinatesIsAnIllegalArgument) {
  EXPECT_EQ(RaisedError([] { files::ParsePointListLine("P1", PointListDelimiter::Blanks); }), 5);
  EXPECT_EQ(RaisedError([] { files::ParsePointListLine("P1,2", PointListDelimiter::Blanks); }), 5);
}

// The reader as the runtime's general routines give it, a step for each rule:
// the separators of a delimited list made blanks in a copy, the line trimmed by
// characters, each field cut at its first blank and the blanks after it
// skipped, half- and full-width alike. The reader's own walk must agree.
PointListEntry ParsedByTheGeneralRoutines(std::string line, PointListDelimiter mode) {
  if (mode == PointListDelimiter::CommasAndTabs) {
    for (char& c : line) {
      if (c == ',' || c == '\t') c = ' ';
    }
  }
  const std::string_view text = rt::TrimmedView(line);
  const size_t nameEnd = text.find(' ');
  if (nameEnd == std::string_view::npos) RtRaise(kErrIllegalArgument);
  std::string_view rest = rt::LeadingBlanksSkipped(text.substr(nameEnd));
  const auto field = [&rest] {
    const size_t blank = rest.find(' ');
    const std::string_view taken = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rt::LeadingBlanksSkipped(rest.substr(blank));
    return taken;
  };
  PointListEntry entry{std::string(text.substr(0, nameEnd)), 0, 0, 0, ""};
  entry.x = files::JobFileCoordinate(field());
  entry.y = files::JobFileCoordinate(field());
  entry.z = files::JobFileCoordinate(field());
  entry.attribute = rest.starts_with('\'') ? TrimTrailingBlanks(rt::CutBytes(rest.substr(1), kQuotedAttributeLength))
                                          : std::string(rest);
  return entry;
}

// The entry a reading gives, or the error it raises, for comparing two readers.
std::string ParseOutcome(const std::function<PointListEntry()>& read) {
  try {
    const PointListEntry e = read();
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "|%a|%a|%a|", e.x, e.y, e.z);
    return e.name + numbers + e.attribute;
  } catch (const RtError& error) {
    return "error " + std::to_string(error.number());
  }
}

// Lines with full-width blanks (0x81 0x40) and their look-alikes ("＝@" is 0x81
// 0x81 0x40) at the ends and between the fields, stray lead bytes, separators
// of both modes, and random lines made of such pieces.
TEST(ParsePointListLine, AgreesWithTheGeneralRoutinesOnHardAndRandomLines) {
  const std::string fullBlank = "\x81\x40";
  std::vector<std::string> lines = {
      "P1 1 2 3" + fullBlank,
      "P1 1 2 3 91" + fullBlank + " ",
      fullBlank + " P1" + fullBlank + "1 2 3",
      "P1 1" + fullBlank + " 2 3 4",
      "P1 " + fullBlank + "1 2 3 A" + fullBlank + "B" + fullBlank,
      "P1 1 2 3 \x81\x81\x40",
      "P1 1 2 3 A\x81\x40\x40",
      "P1 1 2 \x82\x81\x40",
      "P1" + fullBlank,
      "P1 " + fullBlank,
      "P1 1 2 3 '" + fullBlank + "x",
      "\x81 P1 1 2 3 \x81",
      "P1,1,2,3,9,A" + fullBlank + ",",
      "P1\t1\t2\t" + fullBlank + "3",
      " , P1 ,1,2 ,3, ",
      "P1 @ 2 3",
      "P1 1 2 3 @",
      // Saved lines, and wide runs of blanks before what is no plain number.
      "T.1             " "  -34989.6300" "   12010.4100" "      30.1250 11BL-1",
      "T.1             " "  -34989.6300" "   12010.4100" "      30.1250",
      "T.1" + std::string(14, ' ') + fullBlank + "1 2 3",
      "T.1 1" + std::string(12, ' ') + fullBlank + " 2 3",
      "T.1 1 2" + std::string(9, ' ') + "3" + fullBlank,
      "T.1 1 2 3" + std::string(10, ' ') + "'A",
      "T.1" + std::string(20, ' ') + "1e5x 2 3",
  };
  const std::vector<std::string> pieces = {" ",  "  ", std::string(9, ' '), fullBlank, "\x81", "\x40", "@", ",", "\t", "P",
                                           "12", "-3.5", "1E2", "0", "'", "\x82\x81", "境界", ".",
                                           "1e400", "9D", "e", "-", "1234567890"};
  for (const std::string& line : RandomTexts(pieces, 3000, 1, 14)) lines.push_back(line);
  for (const std::string& line : lines) {
    for (const PointListDelimiter mode : {PointListDelimiter::Blanks, PointListDelimiter::CommasAndTabs}) {
      EXPECT_EQ(ParseOutcome([&] { return files::ParsePointListLine(line, mode); }),
                ParseOutcome([&] { return ParsedByTheGeneralRoutines(line, mode); }))
          << '"' << line << "\" mode " << static_cast<int>(mode);
    }
  }
}

TEST(PointListLines, SkippedLinesAndTheSeparatorMode) {
  EXPECT_TRUE(files::IsSkippedPointListLine("  点名        X       Y"));
  EXPECT_FALSE(files::IsSkippedPointListLine("点名        X       Y"));
  EXPECT_TRUE(files::IsSkippedPointListLine(""));
  EXPECT_TRUE(files::IsSkippedPointListLine("A"));
  EXPECT_TRUE(files::IsSkippedPointListLine("\x1a"));
  EXPECT_TRUE(files::IsSkippedPointListLine("\tP1 1 2"));
  EXPECT_EQ(files::DelimiterOfFirstDataLine("P1,1,2"), PointListDelimiter::CommasAndTabs);
  EXPECT_EQ(files::DelimiterOfFirstDataLine("P1\t1 2"), PointListDelimiter::CommasAndTabs);
  EXPECT_EQ(files::DelimiterOfFirstDataLine("P1 1 2"), PointListDelimiter::Blanks);
  // A comma or a TAB decides only among the name and the coordinates.
  EXPECT_EQ(files::DelimiterOfFirstDataLine("P1, 1, 2, 3, 9"), PointListDelimiter::CommasAndTabs);
  EXPECT_EQ(files::DelimiterOfFirstDataLine("P1 1,5 2 3"), PointListDelimiter::CommasAndTabs);
  EXPECT_EQ(files::DelimiterOfFirstDataLine("P1 1 2 3\t9"), PointListDelimiter::CommasAndTabs);
  EXPECT_EQ(files::DelimiterOfFirstDataLine(" P1  1  2  3  9,A\tB "), PointListDelimiter::Blanks);
}

// The first point's attribute holding a comma or a TAB makes no delimited list
// of the file written: every attribute reads back as it went.
TEST(PointListLines, CommasAndTabsInAttributesOfAWrittenFileReadBackAsTheyWent) {
  const std::vector<PointListEntry> points = {
      {"P1", 1, 2, 3, "9A,B\tC"}, {"P2", 4, 5, 6, "91 x, y"}, {"P3", 7, 8, 9, "\t"}};
  std::vector<std::string> lines;
  for (const PointListEntry& p : points) lines.push_back(files::PointListFileLine(p));
  const PointListDelimiter mode = files::DelimiterOfFirstDataLine(lines[0]);
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(files::ParsePointListLine(lines[i], mode), points[i]) << lines[i];
  }
}

// ---- The writer's lines ----

TEST(PointListFileLine, FillsTheFileLayout) {
  EXPECT_EQ(files::PointListFileLine({" 12", 1.23456, -35120.5, 0, ""}),
            "12                      1.2346   -35120.5000        0.0000 ");
  EXPECT_EQ(files::PointListFileLine({"ABCDEFGHIJKLMNOPQRST", 1, 2, 3, "01"}),
            "ABCDEFGHIJKLMNOPQRST        1.0000        2.0000        3.0000 01");
}

// An attribute the reader took from behind an apostrophe is written back so
// that it reads the same: one that begins with a blank or an apostrophe gets
// an apostrophe of its own; any other is written as it is.
TEST(PointListFileLine, WritesAnAttributeSoThatItReadsBackTheSame) {
  const struct {
    std::string attribute, written;
  } cases[] = {
      {" 5quoted x", "' 5quoted x"}, {"'0123", "''0123"}, {"\x81\x40" "9A", "'\x81\x40" "9A"},
      {"9A B", "9A B"},              {"", ""},            {"0'1", "0'1"},
  };
  for (const auto& c : cases) {
    const std::string line = files::PointListFileLine({"P1", 1, 2, 3, c.attribute});
    EXPECT_EQ(line.substr(59), c.written) << c.attribute;
    EXPECT_EQ(files::ParsePointListLine(line, PointListDelimiter::Blanks).attribute, c.attribute) << line;
  }
  // Behind its apostrophe the reader keeps 50 bytes, and no attribute keeps the
  // blanks it ends in: what AttributeAsSaved says a save and reopen give back.
  // Each is read back, saved and read again the same.
  const struct {
    std::string attribute, asSaved;
  } cut[] = {
      {" " + std::string(60, 'a'), " " + std::string(49, 'a')},
      {"'" + std::string(49, 'b') + "\x91\xaa", "'" + std::string(49, 'b')},
      {"9" + std::string(60, 'c'), "9" + std::string(60, 'c')},
      {" " + std::string(46, 'd') + "\x93\x93  x", " " + std::string(46, 'd') + "\x93\x93"},  // cut after blanks
      {"9A \x81\x40 ", "9A"},
      {" \x81\x40 ", ""},
  };
  for (const auto& c : cut) {
    EXPECT_EQ(AttributeAsSaved(c.attribute), c.asSaved) << c.attribute;
    const std::string line = files::PointListFileLine({"P1", 1, 2, 3, c.attribute});
    const std::string back = files::ParsePointListLine(line, PointListDelimiter::Blanks).attribute;
    EXPECT_EQ(back, c.asSaved) << line;
    const std::string again = files::PointListFileLine({"P1", 1, 2, 3, back});
    EXPECT_EQ(files::ParsePointListLine(again, PointListDelimiter::Blanks).attribute, back) << again;
  }
}

// The limit the point list's field sets, as the writer's own line shows it:
// held values are written in digits, the others as "%" and the number.
TEST(PointListHolds, AgreesWithTheFieldOfTheFileLayout) {
  const double values[] = {0,    99999999.9999,  99999999.99994, 99999999.99995, 1e8,          -9999999.9999,
                           -9999999.99994, -9999999.99995, -1e7, 123456789.5, -35120.5, 1e-9};
  for (double v : values) {
    const bool written = files::PointListFileLine({"A", v, 0, 0, ""}).find('%') == std::string::npos;
    EXPECT_EQ(PointListHolds(v), written) << v;
  }
  EXPECT_TRUE(PointListHolds(99999999.9999));
  EXPECT_FALSE(PointListHolds(99999999.99995));
  EXPECT_TRUE(PointListHolds(-9999999.9999));
  EXPECT_FALSE(PointListHolds(-9999999.99995));
  EXPECT_FALSE(PointListHolds(1e300));
  EXPECT_FALSE(PointListHolds(-1e300));
  EXPECT_FALSE(PointListHolds(std::nan("")));
  EXPECT_FALSE(PointListHolds(INFINITY));
  EXPECT_FALSE(PointListHolds(-INFINITY));
}

TEST(PortCoordinateRecord, CutsNamesToEightBytes) {
  App app;
  EXPECT_EQ(files::PortCoordinateRecord(app, {"ABCDEFGHIJ", 1.2344, 2, 3, "91"}),
            "ABCDEFGH       1.234       2.000       3.000 91");
  // A double-byte character is never split: 7 bytes and a blank.
  EXPECT_EQ(files::PortCoordinateRecord(app, {"AAAAA測点", 0, 0, 0, ""}).substr(0, 9),
            "AAAAA測  ");
}

// Whether the job's files give `name` back: its line of the point-list file,
// written and cut into lines at CR and LF as the file's reader cuts them, holds
// one data line that reads as the name (its blanks at either end aside) and the
// point's values; and its SIMA record's comma fields give the name too.
bool FilesGiveTheNameBack(const std::string& name) {
  const std::string expected = TrimTrailingBlanks(rt::LeadingBlanksSkipped(name));
  const std::string written = files::PointListFileLine({name, 1.5, 2.5, 3.5, "91"});
  std::vector<std::string> dataLines;
  std::string line;
  for (const char c : written + "\r") {
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    if (!files::IsSkippedPointListLine(line)) dataLines.push_back(line);
    line.clear();
  }
  if (dataLines.size() != 1) return false;
  PointListEntry read;
  try {
    read = files::ParsePointListLine(dataLines[0], files::DelimiterOfFirstDataLine(dataLines[0]));
  } catch (const RtError&) {
    return false;
  }
  if (TrimTrailingBlanks(read.name) != expected || read.x != 1.5 || read.y != 2.5 || read.z != 3.5 ||
      read.attribute != "91") {
    return false;
  }
  const std::vector<std::string> fields = rt::CommaFieldsOfLine(files::SimaPointRecord(1, name, 1.5, 2.5, 3.5));
  return fields.size() == 7 && TrimTrailingBlanks(fields[2]) == expected && fields[3] == "1.500000";
}

// The one check of a name agrees with what the files give back, name by name.
TEST(PointNameFault, IsEmptyExactlyForTheNamesTheJobsFilesGiveBack) {
  const std::vector<std::string> names = {
      "P1", " 12", "測点Ａ", "A-B", "A\x81\x40" "B", "ABC\x81\x40", "\x81\x40" "P", std::string(115, 'N'),
      "0", "Q\"R\"", "'x", "ｿｸ1", "A\x01" "B", "P\x1a", "P\x81", "\x81" " P",
      // and what they cannot give back
      "A B", "A,B", "P,", "A\tB", "", "   ", "\x81\x40", std::string(116, 'N'), "\x01" "P", "\x1a" "P",
      "A\r\nB", "A\rB", "A\nB", "\"P", " \"P", "\x81,P"};
  for (const std::string& name : names) {
    EXPECT_EQ(PointNameFault(name).empty(), FilesGiveTheNameBack(name)) << '"' << name << '"';
  }
}

// A name is judged as it is given and as the normalisation keeps it (leading
// zeros dropped): "0\"A" would be kept as "\"A", which no file gives back.
TEST(PointNameFault, JudgesTheNameAsTheJobWillKeepIt) {
  const std::vector<std::string> names = {
      "0\"A", "0\x01" "A", "00\x1b" "A", "0 A", "0,A", std::string(5, '0') + std::string(113, 'N'),
      "007", "0", "000", "0A", "00P1", std::string(3, '0') + std::string(112, 'N')};
  for (const std::string& name : names) {
    const bool back = FilesGiveTheNameBack(name) && FilesGiveTheNameBack(NormalizedPointName(name));
    EXPECT_EQ(PointNameFault(name).empty(), back) << '"' << name << '"';
  }
  EXPECT_EQ(PointNameFault("0\"A"), "点名の先頭に \" は使えません");
  EXPECT_EQ(PointNameFault("00\x1b" "A"), "点名の先頭に制御文字は使えません");
}

// Plain ASCII names are judged byte by byte, the others by characters: random
// names of ASCII and other bytes, around the longest length, agree with what
// the files give back.
TEST(PointNameFault, AgreesWithTheFilesOnRandomNames) {
  std::vector<std::string> names = {std::string(115, '~'), std::string(116, '!'), "0" + std::string(115, 'N'),
                                    "!\"", "P\x7f", "~0", "1,"};
  const std::vector<std::string> pieces = {"P", "0", "7", " ", ",", "\t", "\"", "'", "\x01", "\x7f",
                                           "\x81\x40", "\xa0", "-", "~", "点", "\r"};
  for (const std::string& name : RandomTexts(pieces, 3000, 1, 6)) names.push_back(name);
  for (const std::string& name : names) {
    const bool back = FilesGiveTheNameBack(name) && FilesGiveTheNameBack(NormalizedPointName(name));
    EXPECT_EQ(PointNameFault(name).empty(), back) << '"' << name << '"';
  }
}

TEST(LineTypeOfAttribute, TakesTheFirstDigit) {
  EXPECT_EQ(files::LineTypeOfAttribute("91"), 9);
  EXPECT_EQ(files::LineTypeOfAttribute("3"), 3);
  EXPECT_EQ(files::LineTypeOfAttribute("A1"), 0);
  EXPECT_EQ(files::LineTypeOfAttribute(""), 0);
}

// ---- Files ----

class PointListFileTest : public ::testing::Test {
 protected:
  PointListFileTest() {
    app.shell.DataFolder = folder.path() + "/";
    app.shell.JobFolder = folder.path() + "/";
    app.settings.ZA = "JOB";
    app.job.FileExtension = ".PRN";
  }

  std::string JobPath() const { return folder / "JOB.PRN"; }

  void Put(App& a, int n, const PointListEntry& e) {
    a.points.SetName(n, e.name);
    a.points.SetX(n, e.x);
    a.points.SetY(n, e.y);
    a.points.SetZ(n, e.z);
    a.points.SetAttribute(n, e.attribute);
  }
  PointListEntry Get(const App& a, int n) const {
    return {a.points.PointName(n), a.points.PointX(n), a.points.PointY(n), a.points.PointZ(n),
            a.points.PointAttribute(n)};
  }

  // A job of JOB.PRN in the test's folder holding point 1 "OLD", about to be
  // read over by a load in place of the job.
  void HoldOnePointToLoadOver(App& a) {
    a.shell.DataFolder = app.shell.DataFolder;
    a.shell.JobFolder = app.shell.JobFolder;
    a.settings.ZA = "JOB";
    a.job.FileExtension = ".PRN";
    a.job.FileMenuChoice = 3;
    Put(a, 1, {"OLD", 7, 8, 9, "91"});
    a.points.SetPointCount(1);
  }

  void WriteAll(App& a, const std::string& path) {
    const int count = static_cast<int>(a.points.PointCount());
    for (int i = 0; i < count; ++i) a.points.SelectionList(i) = static_cast<int16_t>(i + 1);
    a.points.SelectionLast = count - 1;
    ASSERT_TRUE(RtOpen(1, path, RtFileMode::Output));
    WriteSelectedPoints(a);
    RtCommit(1);
  }

  void ReadInto(App& a, const std::string& path, double first = 1) {
    ASSERT_TRUE(RtOpen(1, path, RtFileMode::Input));
    a.job.ListPointNumber = first;
    ReadPointList(a);
  }

  // Runs a load on the answers of `script` (a refused read waits for Enter)
  // and gives where it goes on: the entry it returns or jumps to.
  template <class Load>
  static Entry LoadEnds(const std::string& script, Load load) {
    rt::LoadScript(script);
    try {
      return load().next;
    } catch (const JumpException& jump) {
      return jump.target;
    }
  }

  static int ConsoleCount(const std::string& utf8) {
    int count = 0;
    for (int row = 0; row < rt::kConsoleRows; ++row) {
      if (rt::ConsoleRowText(row).find(utf8) != std::string::npos) ++count;
    }
    return count;
  }

  static bool ConsoleShows(const std::string& utf8) {
    for (int row = 0; row < rt::kConsoleRows; ++row) {
      if (rt::ConsoleRowText(row).find(utf8) != std::string::npos) return true;
    }
    return false;
  }

  TempFolder folder;
  App app;
};

TEST_F(PointListFileTest, WrittenAndReadBackGivesTheSameTables) {
  const std::vector<PointListEntry> points = {
      {"T1", -35134.512, -12488.347, 12.384, "93基準点"},
      {"ABCDEFGHIJKLMNOPQRST", 1.5, -2.25, 0, "01"},
      {"測点１", 0.0001, 99999999.9999, -0.5, ""},
      {"K.7", -1, 0, 3.1416, "9"},
  };
  for (size_t i = 0; i < points.size(); ++i) Put(app, static_cast<int>(i) + 1, points[i]);
  app.points.SetPointCount(static_cast<double>(points.size()));
  WriteAll(app, JobPath());

  App back;
  back.job.ConnectionFileFound = 1;
  ReadInto(back, JobPath());
  EXPECT_EQ(back.points.PointCount(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(Get(back, static_cast<int>(i) + 1), points[i]) << i;
  }
  EXPECT_EQ(back.lines.LineVertexCount, 0);
}

TEST_F(PointListFileTest, TheSampleJobIsWrittenBackByteForByte) {
  const std::string sample = ReadHostFile(SamplePath());
  ASSERT_FALSE(sample.empty());
  // CP932 with CR LF, the last line the character with code 26.
  EXPECT_TRUE(sample.ends_with("\r\n\x1a\r\n"));
  app.job.ConnectionFileFound = 1;
  // The program's routines take CP932 paths, which the tree's own may not be:
  // they read a copy.
  WriteHostFile(folder / "SAMPLE.PRN", sample);
  ReadInto(app, folder / "SAMPLE.PRN");
  EXPECT_GE(app.points.PointCount(), 30);
  WriteAll(app, folder / "COPY.PRN");
  EXPECT_EQ(ReadHostFile(folder / "COPY.PRN"), sample);
}

TEST_F(PointListFileTest, HeadersAndOtherLinesAreSkippedAndTheFirstDataLineDecides) {
  WriteHostFile(JobPath(),
                "  点名   X   Y   Z\r\n\r\nA\r\n\tTAB\r\n"
                "P1,1,2,3,91\r\nP2\t4\t5\t6\t01\r\nP3, 7,8 ,9,9A,B\tC,\r\n\x1a\r\n");
  ReadInto(app, JobPath(), 5);
  EXPECT_EQ(app.points.PointCount(), 7);
  EXPECT_EQ(Get(app, 5), (PointListEntry{"P1", 1, 2, 3, "91"}));
  EXPECT_EQ(Get(app, 6), (PointListEntry{"P2", 4, 5, 6, "01"}));
  // In a delimited list the attribute's separators are blanks, as a line reads alone.
  EXPECT_EQ(Get(app, 7), (PointListEntry{"P3", 7, 8, 9, "9A B C"}));
  EXPECT_EQ(Get(app, 7), files::ParsePointListLine("P3, 7,8 ,9,9A,B\tC,", PointListDelimiter::CommasAndTabs));
}

TEST_F(PointListFileTest, AnEmptyFileStoresNothing) {
  WriteHostFile(JobPath(), "  点名 X Y\r\n\x1a\r\n");
  ReadInto(app, JobPath(), 8);
  EXPECT_EQ(app.points.PointCount(), 7);
}

TEST_F(PointListFileTest, AttributesGiveLineVerticesWhileNoConnectionFileWasFound) {
  WriteHostFile(JobPath(), "A 1 2 3 9\r\nB 1 2 3 0\r\nC 1 2 3\r\nD 1 2 3 3X\r\n");
  app.job.ConnectionFileFound = 0;
  ReadInto(app, JobPath());
  const cad::Lines& l = app.lines;
  ASSERT_EQ(l.LineVertexCount, 3);
  EXPECT_EQ(l.LinePointNumber(1), 1);
  EXPECT_EQ(l.LineType(1), 9);
  EXPECT_EQ(l.LinePointName(2), "B");
  EXPECT_EQ(l.LineType(2), 0);
  EXPECT_EQ(l.LinePointNumber(3), 4);
  EXPECT_EQ(l.LineType(3), 3);
  EXPECT_EQ(l.LineLayer(3), 1);
}

// Whole numbers reach the tables as they are; a number with a fraction left by
// some path is rounded half away from zero, as every subscript is, and the
// count is the last number filled: whole, as the table's numbering always is.
TEST_F(PointListFileTest, NumbersWithAFractionStoreWhereTheirSubscriptsRound) {
  WriteHostFile(JobPath(), "A 1 2 3 9\r\nB 4 5 6 1\r\n");
  app.job.ConnectionFileFound = 0;
  app.lines.LineVertexCount = 0.5;
  ReadInto(app, JobPath(), 2.5);
  EXPECT_EQ(Get(app, 3), (PointListEntry{"A", 1, 2, 3, "9"}));
  EXPECT_EQ(Get(app, 4), (PointListEntry{"B", 4, 5, 6, "1"}));
  EXPECT_EQ(app.points.PointCount(), 4);
  const cad::Lines& l = app.lines;
  EXPECT_EQ(l.LineVertexCount, 2.5);
  EXPECT_EQ(l.LinePointName(2), "A");
  EXPECT_EQ(l.LinePointNumber(2), 2);  // the number's whole part, as ever
  EXPECT_EQ(l.LinePointName(3), "B");
  EXPECT_EQ(l.LineType(3), 1);
}

TEST_F(PointListFileTest, ABadLineStoresNothingAndClosesTheFiles) {
  Put(app, 1, {"OLD", 7, 8, 9, "91"});
  app.points.SetPointCount(1);
  WriteHostFile(JobPath(), "P1 1 2 3\r\nP2\r\nP3 4 5 6\r\n");
  ASSERT_TRUE(RtOpen(1, JobPath(), RtFileMode::Input));
  EXPECT_EQ(RaisedError([&] { ReadPointList(app); }), 5);
  EXPECT_EQ(Get(app, 1), (PointListEntry{"OLD", 7, 8, 9, "91"}));
  EXPECT_EQ(app.points.PointCount(), 1);
  EXPECT_TRUE(RtOpen(1, JobPath(), RtFileMode::Input));  // file 1 was closed
  RtClose(1);
}

// A coordinate that the layout's field cannot hold would be written as "%" and
// the number, which no reader takes back: the write is refused before its
// first line, naming the point and the value.
TEST_F(PointListFileTest, ACoordinateTooWideForItsFieldIsRefusedBeforeTheFirstLine) {
  struct Case {
    double x, y, z;
    double port;
    const char8_t* refusal;  // "" when the point fits
  };
  const Case cases[] = {
      {99999999.9999, -9999999.9999, 0, 0, u8""},
      {99999999.99995, 0, 0, 0, u8" 点 K1 の X= 99999999.99995 はファイルの桁数に入りません。"},
      {0, -10000000, 0, 0, u8" 点 K1 の Y=-10000000 はファイルの桁数に入りません。"},
      {0, 0, 123456789.5, 0, u8" 点 K1 の Z= 123456789.5 はファイルの桁数に入りません。"},
      {9999999.999, -999999.999, 0, 1, u8""},
      {10000000, 0, 0, 1, u8" 点 K1 の X= 10000000 はファイルの桁数に入りません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x + c.y + c.z);
    App a;
    Put(a, 1, {"P0", 1, 2, 3, ""});
    Put(a, 2, {" K1", c.x, c.y, c.z, ""});
    a.points.SelectionList(0) = 1;
    a.points.SelectionList(1) = 2;
    a.points.SelectionLast = 1;
    a.output.InstrumentListFormat = c.port;
    ASSERT_TRUE(RtOpen(1, JobPath(), RtFileMode::Output));
    const std::string refusal = U8(c.refusal);
    EXPECT_EQ(RaisedError([&] { WriteSelectedPoints(a); }), refusal.empty() ? 0 : kErrOverflow);
    EXPECT_EQ(RtLof(1) == 0, !refusal.empty());  // not even the first point went out
    rt::AbandonWrite(1);
    if (!refusal.empty()) {
      EXPECT_TRUE(ConsoleShows(refusal));
    }
    RtCls();
  }
}

// Names are judged first, all of them: a bad name is told even after a point
// whose coordinate is too wide, and of several such coordinates the first.
TEST_F(PointListFileTest, ABadNameIsToldBeforeACoordinateTooWideAndTheFirstCoordinateBeforeTheNext) {
  struct Case {
    const char* thirdName;
    double port;
    const char8_t* told;
    const char8_t* notTold;
  };
  const Case cases[] = {
      {"A,B", 0, u8" 点 NO.3 (A,B): 点名にカンマ・タブは使えません", u8"桁数"},
      {"A,B", 1, u8" 点 NO.3 (A,B): 点名にカンマ・タブは使えません", u8"桁数"},
      {"P3", 0, u8" 点 K1 の Y=-10000000 はファイルの桁数に入りません。", u8"K2"},
      {"P3", 1, u8" 点 K1 の Y=-10000000 はファイルの桁数に入りません。", u8"K2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.thirdName) + (c.port != 0 ? " port" : " file"));
    App a;
    Put(a, 1, {" K1", 1, -10000000, 3, ""});
    Put(a, 2, {"K2", 1, 2, 1e9, ""});
    Put(a, 3, {c.thirdName, 1, 2, 3, ""});
    for (int i = 0; i < 3; ++i) a.points.SelectionList(i) = static_cast<int16_t>(i + 1);
    a.points.SelectionLast = 2;
    a.output.InstrumentListFormat = c.port;
    ASSERT_TRUE(RtOpen(1, JobPath(), RtFileMode::Output));
    EXPECT_EQ(RaisedError([&] { WriteSelectedPoints(a); }), kErrOverflow);
    EXPECT_EQ(RtLof(1), 0);
    rt::AbandonWrite(1);
    EXPECT_TRUE(ConsoleShows(U8(c.told)));
    EXPECT_FALSE(ConsoleShows(U8(c.notTold)));
    RtCls();
  }
}

// A save whose points include a name the file could not give back is refused
// before anything is written, the point and the reason said: the point list
// and the SIMA file alike, the old files kept.
TEST_F(PointListFileTest, ANameTheFileCouldNotGiveBackStopsTheSave) {
  WriteHostFile(JobPath(), "OLD 1 2 3\r\n\x1a\r\n");
  WriteHostFile(folder / "JOB.SIM", "old\r\n");
  for (const char* extension : {".PRN", ".SIM"}) {
    SCOPED_TRACE(extension);
    App a;
    a.shell.DataFolder = app.shell.DataFolder;
    a.shell.JobFolder = app.shell.JobFolder;
    a.settings.ZA = "JOB";
    a.job.FileExtension = extension;
    a.job.FileMenuChoice = 1.1;
    a.job.SubmenuChoice = 1.1;
    Put(a, 1, {"P1", 1, 2, 3, ""});
    Put(a, 2, {"A B", 4, 5, 6, ""});
    a.points.SetPointCount(2);
    RtCls();
    rt::LoadScript("\n");  // Enter after the refusal
    const bool saved = std::string(extension) == ".PRN" ? files::WriteJobPointFiles(a) : files::WriteSimaJob(a);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(ConsoleShows(U8(u8" 点 NO.2 (A B): 点名に空白は使えません")));
    EXPECT_TRUE(ConsoleShows(U8(u8" 保存を中止しました。ファイルは元のままです。")));
    EXPECT_FALSE(std::filesystem::exists(folder / "JOB.SEN"));
  }
  EXPECT_EQ(ReadHostFile(JobPath()), "OLD 1 2 3\r\n\x1a\r\n");
  EXPECT_EQ(ReadHostFile(folder / "JOB.SIM"), "old\r\n");
}

TEST_F(PointListFileTest, PointsBeyondTheCapacityStoreNothing) {
  WriteHostFile(JobPath(), "P1 1 2 3\r\nP2 4 5 6\r\n");
  ASSERT_TRUE(RtOpen(1, JobPath(), RtFileMode::Input));
  app.job.ListPointNumber = 9999;
  EXPECT_EQ(RaisedError([&] { ReadPointList(app); }), 9);
  EXPECT_EQ(app.points.PointX(9999), 0);
}

// ---- Job loading ----

TEST_F(PointListFileTest, LoadingABadFileKeepsTheJobAndTheParcels) {
  Put(app, 1, {"OLD", 7, 8, 9, "91"});
  app.points.SetPointCount(1);
  app.lines.LineVertexCount = 1;
  app.lines.LinePointName(1) = "OLD";
  WriteHostFile(folder / "K.D", "D00, 1,\r\n");
  WriteHostFile(JobPath(), "P1 1 2 3\r\nP2 4 5 6\r\nBROKEN\r\n");
  app.job.FileMenuChoice = 3;
  EXPECT_EQ(LoadEnds("\n", [&] { return LoadCoordinateFile(app); }), ShowResultMenu);
  EXPECT_TRUE(ConsoleShows(U8(u8" JOB.PRN の 3 行目: 点名のあとに座標がありません")));
  EXPECT_EQ(Get(app, 1), (PointListEntry{"OLD", 7, 8, 9, "91"}));
  EXPECT_EQ(app.points.PointX(2), 0);
  EXPECT_EQ(app.lines.LineVertexCount, 1);
  EXPECT_EQ(ReadHostFile(folder / "K.D"), "D00, 1,\r\n");
}

// A field that is no number stops the load with the file and the line named.
TEST_F(PointListFileTest, LoadingNamesTheLineWhoseNumberCannotBeRead) {
  struct Case {
    const char* bad;
    const char8_t* message;
  };
  const Case cases[] = {
      {"P2 nan 5 6", u8" JOB.PRN の 2 行目: 座標が数値ではありません"},
      {"P2 4 0x10 6", u8" JOB.PRN の 2 行目: 座標が数値ではありません"},
      {"P2 4 5 1e400", u8" JOB.PRN の 2 行目: 数値が大きすぎます"},
      {"P2 4 5 1e306", u8" JOB.PRN の 2 行目: 数値が大きすぎます"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    App a;
    HoldOnePointToLoadOver(a);
    WriteHostFile(JobPath(), "P1 1 2 3\r\n" + std::string(c.bad) + "\r\n");
    EXPECT_EQ(LoadEnds("\n", [&] { return LoadCoordinateFile(a); }), ShowResultMenu);
    EXPECT_TRUE(ConsoleShows(U8(c.message)));
    EXPECT_EQ(Get(a, 1), (PointListEntry{"OLD", 7, 8, 9, "91"}));
    // The job did not come from that file: a save over it will ask first.
    EXPECT_TRUE(files::IsUnreadFile(a, JobPath()));
  }
}

// A name no save could write back refuses the load at its line, so that a job
// that was read can always be saved: too long for the file (also when its
// bytes are NULs), or one the normalisation would leave beginning with a byte
// the files refuse.
TEST_F(PointListFileTest, LoadingRefusesANameNoSaveCouldWriteBack) {
  const struct {
    std::string name;
    const char8_t* reason;
  } cases[] = {
      {std::string(116, 'N'), u8"点名が長すぎます(115バイトまで)"},
      {std::string(300, 'N'), u8"点名が長すぎます(115バイトまで)"},
      {"P1" + std::string(121, '\0'), u8"点名が長すぎます(115バイトまで)"},
      {"0\"A", u8"点名の先頭に \" は使えません"},
      {"0\x01" "A", u8"点名の先頭に制御文字"},
      {"00\x1b" "A", u8"点名の先頭に制御文字"},  // the rest wraps to the next row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 10));
    App a;
    HoldOnePointToLoadOver(a);
    RtCls();
    WriteHostFile(JobPath(), "P1 1 2 3\r\n" + c.name + " 4 5 6\r\n");
    EXPECT_EQ(LoadEnds("\n", [&] { return LoadCoordinateFile(a); }), ShowResultMenu);
    EXPECT_TRUE(ConsoleShows(U8(u8" JOB.PRN の 2 行目: 点名(")));
    // A long name runs over the console's width: its reason is on later rows.
    if (c.name.size() < 20) {
      EXPECT_EQ(ConsoleCount(U8(c.reason)), 1);
    }
    EXPECT_EQ(Get(a, 1), (PointListEntry{"OLD", 7, 8, 9, "91"}));
  }
  // The longest name the file holds is read, and saved again.
  WriteHostFile(JobPath(), std::string(115, 'N') + " 4 5 6\r\n");
  ReadInto(app, JobPath());
  EXPECT_EQ(app.points.PointName(1), std::string(115, 'N'));
}

// A read refused in the open dialog's road: told once, no run-time error after
// it, and the job keeps its name and folder, so its next save does not go over
// the file that could not be read.
TEST_F(PointListFileTest, ARefusedReadIsToldOnceAndKeepsTheJobsName) {
  const std::string other = folder / "sub";
  std::filesystem::create_directory(other);
  const std::string bad = other + "/BAD.PRN";
  WriteHostFile(bad, "P1 1 2 3\r\nP2 abc 5 6\r\n");
  const std::string workingFolder = RtCurDir();
  for (const Entry open : {OpenCoordinateFile, AppendCoordinateFile}) {
    Put(app, 1, {"OLD", 7, 8, 9, "91"});
    app.points.SetPointCount(1);
    app.job.FileMenuChoice = open == OpenCoordinateFile ? 3 : 4;
    RtCls();
    // The unsaved point OLD: a read in place of the job asks first (OK: read on).
    const std::string ask = open == OpenCoordinateFile ? "!ok\n" : "";
    EXPECT_EQ(LoadEnds(ask + "!file " + bad + "\n\n", [&] { return open(app); }), ShowResultMenu);
    EXPECT_EQ(ConsoleCount(U8(u8" BAD.PRN の 2 行目: 座標が数値ではありません")), 1);
    EXPECT_EQ(ConsoleCount(U8(u8"行でエラー")), 0);
    EXPECT_EQ(app.settings.ZA, "JOB");
    EXPECT_EQ(app.shell.JobFolder, folder.path() + "/");
    EXPECT_EQ(app.job.FileExtension, ".PRN");
    EXPECT_EQ(RtCurDir(), workingFolder);
    EXPECT_EQ(Get(app, 1), (PointListEntry{"OLD", 7, 8, 9, "91"}));
    EXPECT_EQ(ReadHostFile(bad), "P1 1 2 3\r\nP2 abc 5 6\r\n");
  }
}

// The SIMA reader refuses the same way: told once with the file and the line,
// or, read in place of the job, a file without points; the job and its name stay.
TEST_F(PointListFileTest, ARefusedSimaReadIsToldOnceAndKeepsTheJobsName) {
  struct Case {
    std::string bytes;
    const char8_t* message;
  };
  const Case cases[] = {
      {"", u8" NEW.SIM には点のレコード(A01,H01,I02)がありません。"},
      {"G00,1,NEW,\r\nA00,\r\nA99,\r\n", u8" NEW.SIM には点のレコード(A01,H01,I02)がありません。"},
      {"A00,\r\nA01,1,N1,1.5E2,1.0,0,\r\nA01,2,N2,1e8,1.0,0,\r\nA99,\r\n",
       u8" NEW.SIM の 3 行目: 数値が大きすぎます"},
      {"A00,\r\nA01,1,N1,nan,1.0,0,\r\nA99,\r\n", u8" NEW.SIM の 2 行目: 座標が数値ではありません"},
  };
  const std::string path = folder / "NEW.SIM";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Put(app, 1, {"OLD", 7, 8, 9, "91"});
    app.points.SetPointCount(1);
    WriteHostFile(path, c.bytes);
    WriteHostFile(folder / "K.D", "D00, 1,\r\n");
    app.job.FileMenuChoice = 3;
    app.job.FileExtension = ".SIM";
    RtCls();
    // OK to the question about the unsaved point OLD and parcels.
    EXPECT_EQ(LoadEnds("!ok\n!file " + path + "\n\n", [&] { return ChooseAndReadSimaFile(app); }),
              ShowResultMenu);
    EXPECT_EQ(ConsoleCount(U8(c.message)), 1);
    EXPECT_EQ(ConsoleCount(U8(u8"行でエラー")), 0);
    EXPECT_EQ(app.settings.ZA, "JOB");
    EXPECT_EQ(Get(app, 1), (PointListEntry{"OLD", 7, 8, 9, "91"}));
    EXPECT_EQ(app.points.PointCount(), 1);
    EXPECT_EQ(ReadHostFile(folder / "K.D"), "D00, 1,\r\n");
  }
}

TEST_F(PointListFileTest, LoadingAMissingFileKeepsTheJob) {
  Put(app, 1, {"OLD", 7, 8, 9, "91"});
  app.points.SetPointCount(1);
  // Said once; after Enter the reading ends at the result menu, raising nothing.
  EXPECT_EQ(LoadEnds("\n", [&] { return LoadCoordinateFile(app); }), ShowResultMenu);
  EXPECT_TRUE(ConsoleShows(U8(u8" JOB.PRN が見つかりません。")));
  EXPECT_EQ(Get(app, 1), (PointListEntry{"OLD", 7, 8, 9, "91"}));
}

TEST_F(PointListFileTest, LoadingStoresAfterTheLastPointAndEmptiesTheParcels) {
  Put(app, 1, {"OLD", 7, 8, 9, ""});
  app.points.SetPointCount(1);
  app.shell.ScaleFactor = 0.9999;
  WriteHostFile(folder / "K.D", "D00, 1,\r\n");
  WriteHostFile(JobPath(), "P1 1 2 3 91\r\n");
  app.job.FileMenuChoice = 0;
  const Jump next = LoadCoordinateFile(app);
  EXPECT_EQ(next.next, NormalizeNamesThenPlot);
  EXPECT_EQ(Get(app, 2), (PointListEntry{"P1", 1, 2, 3, "91"}));
  EXPECT_EQ(app.points.PointCount(), 2);
  EXPECT_EQ(app.shell.ScaleFactor, 1);
  EXPECT_EQ(ReadHostFile(folder / "K.D"), "");
}

// A read that finds the parcel file as it left it, empty, leaves it in place;
// one that another program put there, even empty, is replaced as before.
TEST_F(PointListFileTest, LoadingLeavesAnEmptyParcelFileItLeftAndReplacesAnyOther) {
  WriteHostFile(JobPath(), "P1 1 2 3 91\r\n");
  const auto load = [&] {
    app.job.FileMenuChoice = 0;
    LoadCoordinateFile(app);
  };
  load();
  const RtFileIdentity emptied = RtIdentityOf(folder / "K.D");
  const unsigned long placed = RtFilesPlaced();
  load();
  EXPECT_EQ(RtFilesPlaced(), placed);
  EXPECT_EQ(RtIdentityOf(folder / "K.D"), emptied);
  WriteHostFile(folder / "other", "");
  std::filesystem::rename(folder / "other", folder / "K.D");
  load();
  EXPECT_EQ(RtFilesPlaced(), placed + 1);
  EXPECT_EQ(ReadHostFile(folder / "K.D"), "");
}

TEST_F(PointListFileTest, ClearAllDataGivesEveryPointItsDefaultName) {
  Put(app, 7, {"K7", 5, 6, 7, "01"});
  app.points.SetPointCount(7);
  app.lines.LineVertexCount = 3;
  app.lines.LoadedVertexCount = 3;
  app.route.RouteLabel(2) = "IP";
  app.route.RouteValue(2) = 4;
  ClearAllData(app);
  EXPECT_EQ(app.points.PointName(7), " 7");
  EXPECT_EQ(app.points.PointX(7), 0);
  EXPECT_EQ(app.points.PointAttribute(7), "");
  EXPECT_EQ(app.points.PointName(0), "");
  EXPECT_EQ(app.lines.LineVertexCount, 0);
  EXPECT_EQ(app.lines.LoadedVertexCount, 0);
  EXPECT_EQ(app.route.RouteValue(2), 0);
  EXPECT_EQ(app.route.RouteLabel(2), "IP");
  EXPECT_EQ(app.points.PointCount(), 7);
}

}  // namespace
