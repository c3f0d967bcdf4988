/*
 * Tests the text console through its print, locate, colour and input calls. The screen is a grid
 * of 63 columns by 39 rows; each cell holds a single byte or one of the two bytes of a double-byte
 * character. The cursor wraps and scrolls within the console area, and each row it leaves is sent
 * to a transcript. Each test gets a fresh Runtime made current by a RuntimeScope, and SetUp routes
 * transcript lines into a vector for comparison. Input comes from a script loaded before the read,
 * in which braces name keys such as backspace.
 */
#include "runtime/console.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/console_state.h"
#include "runtime/errors.h"
#include "runtime/events.h"
#include "runtime/palette.h"
#include "runtime/runtime.h"
#include "runtime/text.h"
#include "support/raised_error.h"
#include "support/u8.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  // The sink receives a string_view, so each line is copied into a std::string as it arrives; the
  // vector keeps the lines in the order they were written.
  void SetUp() override {
    rt::SetTranscriptSink([this](std::string_view line) { transcript.emplace_back(line); });
  }

  // The prompt is shown by RtInputFromWindow before RtInputVars reads, so the echoed row in the
  // transcript starts with it, as the Z= cases show.
  std::string ReadLineOf(std::string_view script, std::string_view prompt = "") {
    rt::LoadScript(script);
    RtInputFromWindow(prompt);
    std::string line;
    RtInputVars(line);
    return line;
  }

  // Declared before scope, so the Runtime exists when the scope makes it current and is destroyed
  // after it, members going in reverse order.
  Runtime rt;
  RuntimeScope scope{rt};
  std::vector<std::string> transcript;
};

// Without a line end the cursor stays just after the last character; with one it goes to column 0
// of the next row.
TEST_F(ConsoleTest, PrintingMovesTheCursorAndFillsCells) {
  RtPrintStr("ABC", false);
  EXPECT_EQ(RtPos(), 3);
  EXPECT_EQ(RtCsrlin(), 0);
  EXPECT_EQ(RtScreenChar(0, 0), 'A');
  EXPECT_EQ(RtScreenChar(2, 0), 'C');
  EXPECT_EQ(RtScreenChar(3, 0), ' ');  // never written: a blank
  RtPrintStr("D", true);
  EXPECT_EQ(RtPos(), 0);
  EXPECT_EQ(RtCsrlin(), 1);
}

// Columns 0 to 62 and rows 0 to 38 form the grid. Anything outside reads 0, while a cell inside
// that was never written reads a space.
TEST_F(ConsoleTest, ScreenCharOutsideTheCellsIsZero) {
  for (const auto& [col, row] : std::vector<std::pair<int, int>>{
           {-1, 0}, {63, 0}, {0, -1}, {0, 39}, {100, 100}}) {
    EXPECT_EQ(RtScreenChar(col, row), 0) << col << "," << row;
  }
  EXPECT_EQ(RtScreenChar(62, 38), ' ');
}

// The assertion checks that the literal is four bytes, one per cell, so the cursor ends at column
// 4. ConsoleRowText gives the row back as UTF-8.
TEST_F(ConsoleTest, DoubleByteCharacterTakesTwoCells) {
  RtPrintStr("測量", false);
  const std::string bytes = "測量";
  ASSERT_EQ(bytes.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(RtScreenChar(i, 0), static_cast<unsigned char>(bytes[static_cast<size_t>(i)]));
  }
  EXPECT_EQ(RtPos(), 4);
  EXPECT_EQ(rt::ConsoleRowText(0), U8(u8"測量"));
}

// Overwriting the trail byte at column 1 leaves a lone lead byte at column 0, which is blanked.
// Overwriting the lead byte of the second character then blanks its trail byte, so the row ends at
// Y.
TEST_F(ConsoleTest, WritingOverHalfACharacterBlanksTheOtherHalf) {
  RtPrintStr("測量", false);
  RtLocate(1, 0);
  RtPrintStr("X", false);
  EXPECT_EQ(RtScreenChar(0, 0), ' ');
  EXPECT_EQ(rt::ConsoleRowText(0), U8(u8" X量"));
  RtLocate(2, 0);
  RtPrintStr("Y", false);  // the lead byte of 量
  EXPECT_EQ(rt::ConsoleRowText(0), U8(u8" XY"));
}

// Column 62 is the last, so a two-cell character started there would split. The cell is left blank
// and the character takes columns 0 and 1 of the next row, leaving the cursor at 2.
TEST_F(ConsoleTest, DoubleByteCharacterThatDoesNotFitStartsTheNextRow) {
  RtLocate(62, 0);
  RtPrintStr("測", false);
  EXPECT_EQ(RtScreenChar(62, 0), ' ');
  EXPECT_EQ(rt::ConsoleRowText(1), U8(u8"測"));
  EXPECT_EQ(RtPos(), 2);
  EXPECT_EQ(RtCsrlin(), 1);
}

// 63 characters fill row 0 exactly; the cursor moves on, which counts as leaving the row and sends
// it to the transcript. 70 more fill row 1 and leave 7 on row 2.
TEST_F(ConsoleTest, FullRowWrapsToTheNextRow) {
  RtPrintStr(std::string(63, 'a'), false);
  EXPECT_EQ(RtPos(), 0);
  EXPECT_EQ(RtCsrlin(), 1);
  ASSERT_EQ(transcript.size(), 1u);
  EXPECT_EQ(transcript[0], std::string(63, 'a'));
  RtPrintStr(std::string(70, 'b'), false);
  EXPECT_EQ(RtPos(), 7);
  EXPECT_EQ(RtCsrlin(), 2);
}

// RtConsole(0, 5) makes rows 0 to 4 the area, so row 10 lies outside it and must survive. Six
// lines go into five rows, and each line end on row 4 scrolls the area up. L0 and L1 leave, L5
// ends on row 3, and the cursor sits on the empty row 4.
TEST_F(ConsoleTest, LineEndOnTheLastRowScrollsOnlyTheTextArea) {
  RtLocate(0, 10);
  RtPrintStr("outside", false);
  RtConsole(0, 5);
  for (int i = 0; i <= 5; ++i) RtPrintStr("L" + std::to_string(i), true);
  EXPECT_EQ(rt::ConsoleRowText(0), "L2");
  EXPECT_EQ(rt::ConsoleRowText(3), "L5");
  EXPECT_EQ(rt::ConsoleRowText(4), "");
  EXPECT_EQ(RtCsrlin(), 4);
  EXPECT_EQ(rt::ConsoleRowText(10), "outside");
}

// With no area set, a line end on row 38 scrolls the whole screen: "last" moves up to row 37 and
// the cursor stays on 38.
TEST_F(ConsoleTest, WholeScreenScrollsAtRow38) {
  RtPrintStr("first", true);
  RtLocate(0, 38);
  RtPrintStr("last", true);
  EXPECT_EQ(RtCsrlin(), 38);
  EXPECT_EQ(rt::ConsoleRowText(37), "last");
  EXPECT_EQ(rt::ConsoleRowText(0), "");  // "first" went up and away
}

// The area must lie within rows 0 to 38 and hold at least one row. A first row plus a count above
// 39, a negative first row or zero rows raise error 5; for example, 20 + 19 = 39 passes.
TEST_F(ConsoleTest, ConsoleAreaBeyond39RowsIsError5) {
  struct Case {
    int first, rows, error;
  };
  for (const Case& c : std::vector<Case>{
           {0, 39, 0}, {0, 40, 5}, {1, 39, 5}, {38, 1, 0}, {0, 0, 5}, {-1, 5, 5}, {20, 19, 0}}) {
    EXPECT_EQ(RaisedError([&] { RtConsole(c.first, c.rows); }), c.error)
        << c.first << " " << c.rows;
  }
  // A valid area puts the cursor on its first row at column 0.
  RtConsole(3, 10);
  EXPECT_EQ(RtCsrlin(), 3);
  EXPECT_EQ(RtPos(), 0);
}

// Column 63, row 39, a negative position, colour 16 and the other arguments shown raise error 5,
// as does clearing the printer window.
TEST_F(ConsoleTest, LocateAndColoursRefuseBadArguments) {
  EXPECT_EQ(RaisedError([] { RtLocate(63, 0); }), 5);
  EXPECT_EQ(RaisedError([] { RtLocate(0, 39); }), 5);
  EXPECT_EQ(RaisedError([] { RtLocate(-1, 0); }), 5);
  EXPECT_EQ(RaisedError([] { RtColor(16); }), 5);
  EXPECT_EQ(RaisedError([] { RtColor(7, -2); }), 5);
  EXPECT_EQ(RaisedError([] { RtColor(7, 0, 2); }), 5);
  EXPECT_EQ(RaisedError([] { RtCls(RtWindowId::Printer); }), 5);
  EXPECT_EQ(RaisedError([] { RtColor(15, 0, 4); }), 0);
}

// The prompt, the echo and its reprint all stay on row 0, and locating on the same row is not
// leaving it, so nothing is written before the line end. Row 1 is then left by RtLocate with
// nothing on it and gives no line, while the line end on row 5 gives an empty line.
TEST_F(ConsoleTest, TranscriptHasEachRowTheCursorLeaves) {
  RtPrintStr("X=", false);
  RtPrintStr("? ", false);
  RtPrintStr("1", false);
  RtLocate(4, 0);
  RtPrintStr("12", false);  // the echo is printed again over itself
  RtLocate(4, 0);           // same row: not left
  EXPECT_TRUE(transcript.empty());
  RtPrintStr("", true);
  RtLocate(0, 5);  // nothing printed on row 1: no line
  RtPrintStr("", true);
  EXPECT_EQ(transcript, (std::vector<std::string>{"X=? 12", ""}));
}

// A note writes the row in progress first, as it stands, so "abc" appears twice: alone, and as
// "abcd" after its line end. "xyz" was already written before the second note, so the next line
// end adds no repeat, but the line end after it still gives an empty line.
TEST_F(ConsoleTest, NotesComeInOrderWithTheConsoleRows) {
  RtPrintStr("abc", false);
  RtNote("[sound] ding.wav");
  RtPrintStr("d", true);
  RtPrintStr("xyz", false);
  RtNote("[program] NOTEPAD.EXE");
  RtPrintStr("", true);  // the row the transcript just had is not written again
  RtPrintStr("", true);  // but an empty line is a line
  rt::FlushTranscript();
  EXPECT_EQ(transcript, (std::vector<std::string>{"abc", "[sound] ding.wav", "abcd", "xyz",
                                                  "[program] NOTEPAD.EXE", ""}));
}

// The dump starts with the cursor's row, then a [screen] marker, then one line per row prefixed
// with a bar: 1 + 1 + 39 lines in all. Row 2 is therefore at index 4.
TEST_F(ConsoleTest, ScreenGoesIntoTheTranscript) {
  RtLocate(5, 2);
  RtPrintStr("測量", false);
  rt::WriteScreenToTranscript();
  ASSERT_EQ(transcript.size(), 1u + 1u + 39u);
  EXPECT_EQ(transcript[0], U8(u8"     測量"));  // the cursor's row first
  EXPECT_EQ(transcript[1], "[screen]");
  EXPECT_EQ(transcript[2], "|");
  EXPECT_EQ(transcript[4], U8(u8"|     測量"));
}

// A word said while a question is shown goes on a row of its own above the
// question's row, which moves down whole, colours and cursor column kept; at
// the foot of the text area the area scrolls. Clears are counted.
TEST_F(ConsoleTest, AWordAboveTheCursorsRowMovesTheRowDownWhole) {
  RtColor(2);
  RtPrintStr("NO=", false);
  RtColor(7);
  RtPrintStr("? 12", false);
  // The note takes row 0 in colour 2, and the question row moves to row 1 with each cell's colour
  // kept, the cursor staying at column 7.
  rt::PrintAboveCursorRow("note", 2);
  EXPECT_EQ(rt::ConsoleRowText(0), "note");
  EXPECT_EQ(rt::ConsoleRowText(1), "NO=? 12");
  EXPECT_EQ(RtCsrlin(), 1);
  EXPECT_EQ(RtPos(), 7);
  EXPECT_EQ(rt.console->at(0, 0).foreground, 2);
  EXPECT_EQ(rt.console->at(0, 1).foreground, 2);
  EXPECT_EQ(rt.console->at(4, 1).foreground, 7);
  RtPrintStr("3", true);
  EXPECT_EQ(transcript, (std::vector<std::string>{"note", "NO=? 123"}));

  // Row 38 has no row below, so the area scrolls up: the word lands on row 37 and the question row
  // stays on 38.
  RtLocate(0, 38);
  RtPrintStr("last", false);
  rt::PrintAboveCursorRow("word", 7);
  EXPECT_EQ(rt::ConsoleRowText(37), "word");
  EXPECT_EQ(rt::ConsoleRowText(38), "last");
  EXPECT_EQ(RtCsrlin(), 38);

  const int clears = rt::ConsoleClears();
  RtCls();
  EXPECT_EQ(rt::ConsoleClears(), clears + 1);
}

// The form-feed byte 12 is kept in its cell as is, but the row text shows it as a question mark.
TEST_F(ConsoleTest, ControlBytesAreStoredAndShownAsQuestionMarks) {
  RtPrintStr("a\x0c" "b", false);
  EXPECT_EQ(RtScreenChar(1, 0), 12);
  EXPECT_EQ(rt::ConsoleRowText(0), "a?b");
}

// A cell maps back to the first column and the bytes of its character. Both cells of a double-byte
// character give the same start, a blank cell gives a space, and a lead byte alone on the last
// column stands as a single byte.
TEST_F(ConsoleTest, ScreenCharacterIsTheCharacterACellBelongsTo) {
  RtPrintStr("a測b", false);
  RtLocate(60, 0);
  RtPrintStr("x量", false);  // 量 on the last two columns
  RtLocate(60, 1);
  RtPrintStr("xy\x81", false);  // a lead byte on the last column has no pair
  struct Case {
    int column, row;
    int start;
    std::string bytes;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 0, "a"},
                                         {1, 0, 1, "測"},
                                         {2, 0, 1, "測"},
                                         {3, 0, 3, "b"},
                                         {4, 0, 4, " "},
                                         {61, 0, 61, "量"},
                                         {62, 0, 61, "量"},
                                         {62, 1, 62, "\x81"}}) {
    const rt::ScreenCharacter character = rt::ScreenCharacterAt(c.column, c.row);
    EXPECT_EQ(character.column, c.start) << c.column << "," << c.row;
    EXPECT_EQ(character.bytes, c.bytes) << c.column << "," << c.row;
  }
}

TEST_F(ConsoleTest, PrintScreenCharacterRecoloursItInPlace) {
  RtPrintStr("a測b", false);
  RtLocate(61, 0);
  RtPrintStr("量", false);
  const ConsoleState& s = *rt.console;
  // Asked from the trail cell at column 2, the whole character from column 1 is repainted in
  // colour 14. Its neighbours keep colour 7, the text is unchanged, and the cursor ends just after
  // it at column 3 of row 0.
  rt::PrintScreenCharacter(rt::ScreenCharacterAt(2, 0), 0, 14);
  EXPECT_EQ(s.at(0, 0).foreground, 7);
  EXPECT_EQ(s.at(1, 0).foreground, 14);
  EXPECT_EQ(s.at(2, 0).foreground, 14);
  EXPECT_EQ(s.at(3, 0).foreground, 7);
  EXPECT_EQ(rt::ConsoleRowText(0).substr(0, 5), U8(u8"a測b"));
  EXPECT_EQ(RtPos(), 3);
  // Printing on the last column would move the console on: left as it stands.
  rt::PrintScreenCharacter(rt::ScreenCharacterAt(62, 0), 0, 2);
  EXPECT_EQ(s.at(61, 0).foreground, 7);
  EXPECT_EQ(RtPos(), 3);
  EXPECT_EQ(RtCsrlin(), 0);
}

// Moving to the area at row 2 leaves row 0, sending "abc" to the transcript; the clear then sends
// "def". The cursor goes home to the area's first row, 2, not row 0.
TEST_F(ConsoleTest, ClearBlanksTheCellsAndHomesTheCursor) {
  RtPrintStr("abc", false);
  RtConsole(2, 10);
  RtPrintStr("def", false);
  RtCls();
  EXPECT_EQ(RtScreenChar(0, 0), ' ');
  EXPECT_EQ(RtPos(), 0);
  EXPECT_EQ(RtCsrlin(), 2);
  EXPECT_EQ(transcript, (std::vector<std::string>{"abc", "def"}));
}

// A positive number prints with a leading space, so 5 shows as " 5 ", and -0.25 has no leading
// zero. Print zones are 14 columns wide; from column 56 the next zone would be at 70, past the
// row, so the cursor moves to the next row.
TEST_F(ConsoleTest, NumbersAndPrintZones) {
  RtPrintNum(5, false);
  RtPrintNum(-0.25, false);
  EXPECT_EQ(rt::ConsoleRowText(0), " 5 -.25");
  RtPrintZone();
  EXPECT_EQ(RtPos(), 14);
  RtPrintZone();
  EXPECT_EQ(RtPos(), 28);
  RtLocate(56, 0);
  RtPrintZone();
  EXPECT_EQ(RtPos(), 0);
  EXPECT_EQ(RtCsrlin(), 1);
}

// At column 12, a tab to 12 stays put. A tab to 10 lies behind the cursor, so the cursor goes to
// column 10 of the next row. Column 63 is outside the row and raises error 5.
TEST_F(ConsoleTest, PrintTabGoesToTheNextRowWhenPastTheColumn) {
  RtPrintStr("abcdefghijkl", false);
  RtPrintTab(12);
  EXPECT_EQ(RtCsrlin(), 0);
  RtPrintTab(10);
  EXPECT_EQ(RtCsrlin(), 1);
  EXPECT_EQ(RtPos(), 10);
  EXPECT_EQ(RaisedError([] { RtPrintTab(63); }), 5);
}

// "&&" is a two-character field for "X=", and "##.##" rounds 3.14159 to 3.14, padding the unused
// integer digit with a space.
TEST_F(ConsoleTest, PrintUsingWritesTheFilledTemplate) {
  RtPrintUsingNum("&&##.##", {std::string("X="), 3.14159}, true);
  EXPECT_EQ(transcript, (std::vector<std::string>{"X= 3.14"}));
}

// The surface is 504 by 702, which gives 8 by 18 pixel cells, so pixel (4, 9) lies inside the
// first cell and (12, 9) inside the second. The first cell is filled with its foreground green,
// and the second shows background 0.
TEST_F(ConsoleTest, ReverseCellsArePaintedInTheForegroundColour) {
  RtColor(4, 0, 1);
  RtPrintStr(" ", false);
  RtColor(7, 0, 4);
  RtPrintStr(" ", false);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 504, 702);
  cairo_t* cr = cairo_create(surface);
  rt::DrawConsole(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const auto* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  auto pixel = [&](int x, int y) {
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
  };
  EXPECT_EQ(pixel(4, 9), rt::PaletteRgb(4));
  EXPECT_EQ(pixel(12, 9), rt::PaletteRgb(0));
  cairo_surface_destroy(surface);
}

TEST_F(ConsoleTest, PaletteOrderAndPrinterPairs) {
  EXPECT_EQ(rt::PaletteRgb(0), 0x000000u);
  EXPECT_EQ(rt::PaletteRgb(2), 0x800000u);   // red
  EXPECT_EQ(rt::PaletteRgb(4), 0x008000u);   // green
  EXPECT_EQ(rt::PaletteRgb(7), 0xC0C0C0u);   // the normal text colour
  EXPECT_EQ(rt::PaletteRgb(10), 0xFF0000u);  // bright red
  EXPECT_EQ(rt::PaletteRgb(15), 0xFFFFFFu);
  // The printer page: 0 black, 1 grey, 2 navy, 3 blue, 4 maroon ... 14 silver, 15 white.
  const uint32_t page[16] = {0x000000, 0x808080, 0x000080, 0x0000FF, 0x800000, 0xFF0000,
                             0x800080, 0xFF00FF, 0x008000, 0x00FF00, 0x008080, 0x00FFFF,
                             0x808000, 0xFFFF00, 0xC0C0C0, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(rt::PrinterPaletteRgb(i), page[i]) << i;
}

TEST_F(ConsoleTest, LineInputEchoesAndEditsWithBackspace) {
  struct Case {
    const char8_t* script;
    const char8_t* line;
    const char8_t* shown;  // the row in the transcript
  };
  // Each case starts on a cleared screen with an empty transcript, so the last transcript line is
  // the prompt row left at Enter, with the cursor on row 1. Backspace removes a whole double-byte
  // character, and extra backspaces at the start do nothing. Spaces are kept in the value, but the
  // row shown drops the trailing one.
  for (const Case& c : std::vector<Case>{
           {u8"ab{BS}c\n", u8"ac", u8"Z=ac"},
           {u8"{BS}{BS}x\n", u8"x", u8"Z=x"},
           {u8"測量{BS}x\n", u8"測x", u8"Z=測x"},
           {u8"a{LEFT}{ESC}{TAB}b\n", u8"ab", u8"Z=ab"},
           {u8"\n", u8"", u8"Z="},
           {u8" 7 \n", u8" 7 ", u8"Z= 7"},
       }) {
    RtCls();
    transcript.clear();
    const std::string line = ReadLineOf(U8(c.script), "Z=");
    EXPECT_EQ(line, rt::Utf8ToCp932(U8(c.line))) << U8(c.script);
    EXPECT_EQ(transcript.back(), U8(c.shown)) << U8(c.script);
    EXPECT_EQ(RtCsrlin(), 1);
  }
}

// Three characters typed from column 61 wrap c onto row 1. Two backspaces go back over the wrap,
// so d lands at column 62 and row 1 is empty again.
TEST_F(ConsoleTest, BackspaceGoesBackOverAWrappedRow) {
  RtLocate(61, 0);
  const std::string line = ReadLineOf("abc{BS}{BS}d\n");
  EXPECT_EQ(line, "ad");
  EXPECT_EQ(rt::ConsoleRowText(0).substr(61), "ad");
  EXPECT_EQ(rt::ConsoleRowText(1), "");
}

TEST_F(ConsoleTest, NumberInputReadsNumbersAndRefusesText) {
  struct Case {
    const char* script;
    double value;
    int error;
  };
  // An empty line reads 0. Spaces around the number and a leading + are accepted, and D works as
  // an exponent like E. Trailing text, a lone point or a comma raise error 13, and an exponent too
  // large for a double raises error 6.
  for (const Case& c : std::vector<Case>{
           {"\n", 0, 0},
           {" 12.5 \n", 12.5, 0},
           {"-3\n", -3, 0},
           {"+.5\n", 0.5, 0},
           {"1E3\n", 1000, 0},
           {"1d-2\n", 0.01, 0},
           {"12A\n", 0, 13},
           {"A\n", 0, 13},
           {".\n", 0, 13},
           {"1,5\n", 0, 13},
           {"1E999\n", 0, 6},
       }) {
    rt::LoadScript(c.script);
    double value = -1;
    const int error = RaisedError([&] { RtInputVars(value); });
    EXPECT_EQ(error, c.error) << c.script;
    if (c.error == 0) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.script;
    }
  }
}

}  // namespace
