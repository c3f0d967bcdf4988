/*
 * A text screen kept as a grid of CP932 cells in the current runtime's ConsoleState. Printing lays
 * each character, one cell for a single byte and two for a lead and trail pair, at the cursor,
 * wrapping rows and scrolling only inside the text area that RtConsole sets. Line input reads keys
 * into a line and echoes them as it goes. When a transcript sink is set, each row goes to it as
 * UTF-8 text when the cursor leaves the row (WriteRow) or before a line of another kind
 * (FlushRow); rowWritten and rowFlushed record what the cursor row still owes it.
 */
#include "runtime/console.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <vector>

#include "runtime/console_state.h"
#include "runtime/console_text.h"
#include "runtime/errors.h"
#include "runtime/events.h"
#include "runtime/graphics.h"
#include "runtime/palette.h"
#include "runtime/runtime.h"
#include "runtime/text.h"

namespace {

constexpr int kColumns = ConsoleState::kColumns;
constexpr int kRows = ConsoleState::kRows;
// Print zones start every 14 columns; RtPrintZone pads with blanks to the next multiple of this.
constexpr int kZoneWidth = 14;

ConsoleState& State() { return *CurrentRuntime().console; }

// Control bytes are never shown: RowText turns them into '?', PaintCharacters skips them, and
// ReadLine ignores typed ones.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Byte length of the character at `pos` of CP932 text: 2 for a lead byte with a
// valid trail byte after it, else 1.
size_t CharacterLength(std::string_view text, size_t pos) {
  const auto c = static_cast<unsigned char>(text[pos]);
  if (rt::IsLeadByte(c) && pos + 1 < text.size() &&
      rt::IsTrailByte(static_cast<unsigned char>(text[pos + 1]))) {
    return 2;
  }
  return 1;
}

// The bytes of a lead cell and its trail cell are joined here, so the whole CP932 row is converted
// at once. Trailing blanks are cut off, so an all-blank row gives an empty string.
std::string RowText(const ConsoleState& s, int row) {
  std::string cp932;
  cp932.reserve(kColumns);
  for (int col = 0; col < kColumns; ++col) {
    const ConsoleCell& cell = s.at(col, row);
    const bool control = cell.part == ConsoleCell::Part::Single && IsControl(cell.byte);
    cp932 += control ? '?' : static_cast<char>(cell.byte);
  }
  const size_t end = cp932.find_last_not_of(' ');
  cp932.resize(end == std::string::npos ? 0 : end + 1);
  return rt::Cp932ToUtf8(cp932);
}

void Emit(const ConsoleState& s, std::string_view line) {
  if (s.transcript) s.transcript(line);
}

// The transcript gets the cursor's row when something was printed on it; the
// cursor is leaving the row.
void WriteRow(ConsoleState& s) {
  s.rowFlushed = false;
  if (!s.rowWritten) return;
  s.rowWritten = false;
  Emit(s, RowText(s, s.row));
}

// The transcript gets the cursor's row when something was printed on it, while
// the cursor stays there (before a line of another kind).
void FlushRow(ConsoleState& s) {
  if (!s.rowWritten) return;
  s.rowWritten = false;
  s.rowFlushed = true;
  Emit(s, RowText(s, s.row));
}

// The cell gets the current colours, but reverse and part come back to their defaults.
void Blank(ConsoleCell& cell, const ConsoleState& s) {
  cell = ConsoleCell{};
  cell.foreground = s.foreground;
  cell.background = s.background;
}

// Before a cell is written: a double-byte character it is half of loses its
// other half, which becomes a blank.
void BreakPair(ConsoleState& s, int col, int row) {
  // For example, if cells 4 and 5 hold a pair and cell 5 is about to be written, cell 4 becomes a
  // single blank. The caller then overwrites cell 5 itself.
  ConsoleCell& cell = s.at(col, row);
  if (cell.part == ConsoleCell::Part::Lead && col + 1 < kColumns) {
    s.at(col + 1, row).byte = ' ';
    s.at(col + 1, row).part = ConsoleCell::Part::Single;
  } else if (cell.part == ConsoleCell::Part::Trail && col > 0) {
    s.at(col - 1, row).byte = ' ';
    s.at(col - 1, row).part = ConsoleCell::Part::Single;
  }
  cell.part = ConsoleCell::Part::Single;
}

// The rows of the area stand one after the other in the cells: they move up
// by one row in one copy.
void ScrollArea(ConsoleState& s) {
  // With areaTop 2 and areaRows 20, rows 3 to 21 are copied onto 2 to 20 and row 21 is blanked.
  // For a one-row area nothing is copied and only that row is blanked.
  const int last = s.areaTop + s.areaRows - 1;
  if (last > s.areaTop) {
    const auto first = s.cells.begin() + static_cast<std::ptrdiff_t>(s.areaTop) * kColumns;
    std::copy(first + kColumns, first + static_cast<std::ptrdiff_t>(last - s.areaTop + 1) * kColumns, first);
  }
  for (int col = 0; col < kColumns; ++col) Blank(s.at(col, last), s);
}

// The cursor goes to the start of the next row, scrolling the text area when it
// is on the area's last row.
void NewLine(ConsoleState& s) {
  WriteRow(s);
  s.column = 0;
  // A cursor below the area moves down until the screen's last row and then stays there, so that
  // row is written over from column 0 without any scrolling.
  if (s.row == s.areaTop + s.areaRows - 1) {
    ScrollArea(s);
  } else if (s.row < kRows - 1) {
    ++s.row;
  }
}

// A line end is a line of the transcript of its own, even on an empty row;
// only a row the transcript has just had is not written again.
void LineEnd(ConsoleState& s) {
  // Marking the row as written makes WriteRow emit it even when it is empty, so a bare line end
  // still gives an empty transcript line.
  if (!s.rowFlushed) s.rowWritten = true;
  NewLine(s);
}

void PutCharacter(ConsoleState& s, std::string_view bytes) {
  // The width in cells is the byte length, so a pair takes 2 cells.
  const int width = static_cast<int>(bytes.size());
  // A pair that would need the last column and one more goes whole to the next row; the cell it
  // left keeps what it had.
  if (s.column + width > kColumns) NewLine(s);
  for (int i = 0; i < width; ++i) {
    BreakPair(s, s.column + i, s.row);
    ConsoleCell& cell = s.at(s.column + i, s.row);
    cell.byte = static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
    cell.foreground = s.foreground;
    cell.background = s.background;
    cell.reverse = s.reverse;
    cell.part = width == 1 ? ConsoleCell::Part::Single
                : i == 0   ? ConsoleCell::Part::Lead
                           : ConsoleCell::Part::Trail;
  }
  s.rowWritten = true;
  s.column += width;
  // A row filled to its last column sends the cursor on to the next row at once. PrintAboveRow
  // relies on this.
  if (s.column >= kColumns) NewLine(s);
}

void Print(ConsoleState& s, std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    // A lead byte without a valid trail byte after it is printed as a single cell.
    const size_t length = CharacterLength(text, pos);
    PutCharacter(s, text.substr(pos, length));
    pos += length;
  }
}

void Blanks(ConsoleState& s, int count) {
  for (int i = 0; i < count; ++i) PutCharacter(s, " ");
}

// Line input: one cell back, blanking it (to the end of the row above at the
// start of a row).
void EraseBack(ConsoleState& s) {
  // At column 0 the cursor goes back to the last column of the row above, and the row it leaves
  // goes to the transcript first. At the top-left corner nothing happens.
  if (s.column > 0) {
    --s.column;
  } else if (s.row > 0) {
    WriteRow(s);
    --s.row;
    s.column = kColumns - 1;
  } else {
    return;
  }
  BreakPair(s, s.column, s.row);
  Blank(s.at(s.column, s.row), s);
  s.rowWritten = true;
}

bool IsKey(const std::string& key, int code) {
  return key.size() == 1 && static_cast<unsigned char>(key[0]) == code;
}

// Enter (13) ends the line and gives it back. Backspace (8) takes off the last typed key together
// with its echo. Other control keys are ignored.
std::string ReadLine() {
  std::string line;
  // A key of two bytes is taken off whole, with one EraseBack for each of its cells.
  std::vector<size_t> lengths;  // of the typed characters, for Backspace
  for (;;) {
    const std::string key = rt::WaitForKey();
    ConsoleState& s = State();
    if (key.empty()) continue;
    if (IsKey(key, 13)) {
      LineEnd(s);
      return line;
    }
    if (IsKey(key, 8)) {
      if (lengths.empty()) continue;
      const size_t length = lengths.back();
      lengths.pop_back();
      line.resize(line.size() - length);
      for (size_t i = 0; i < length; ++i) EraseBack(s);
      continue;
    }
    if (key.size() == 1 && IsControl(static_cast<unsigned char>(key[0]))) continue;
    // A key that would make the line longer than kLongestLineInput bytes is dropped without a
    // sound.
    if (line.size() + key.size() > rt::kLongestLineInput) continue;
    line += key;
    lengths.push_back(key.size());
    Print(s, key);
  }
}

// The whole of `text` as a number: sign, digits with one point, an exponent
// with E or D. Empty when it is no number.
std::optional<std::string> NumberSyntax(std::string_view text) {
  // The text is rewritten into from_chars form: a '+' sign is dropped and D becomes 'e'. For
  // example, "-1.5D3" gives "-1.5e3", ".5" is accepted, and "." or "1e" give none.
  std::string out;
  size_t pos = 0;
  auto digits = [&] {
    const size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') out += text[pos++];
    return pos - start;
  };
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    if (text[pos] == '-') out += '-';
    ++pos;
  }
  size_t mantissa = digits();
  if (pos < text.size() && text[pos] == '.') {
    out += text[pos++];
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (pos < text.size() && std::string_view("EeDd").find(text[pos]) != std::string_view::npos) {
    out += 'e';
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) out += text[pos++];
    if (digits() == 0) return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  return out;
}

double ReadNumber(std::string_view line, const std::source_location& where) {
  const std::string text = RtTrim(line);
  // A blank answer reads as 0 and is not an error.
  if (text.empty()) return 0;
  const auto syntax = NumberSyntax(text);
  if (!syntax) RtRaise(kErrTypeMismatch, where);
  double value = 0;
  const auto result = std::from_chars(syntax->data(), syntax->data() + syntax->size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Underflow reads as 0; overflow is an error.
    const bool tooSmall = syntax->find("e-") != std::string::npos;
    if (!tooSmall) RtRaise(kErrOverflow, where);
    return 0;
  }
  if (result.ec != std::errc()) RtRaise(kErrTypeMismatch, where);
  return value;
}

void CheckColour(int colour, const std::source_location& where) {
  // Colours 0 to 15 are palette entries, and -1 means that RtColor leaves the colour as it is.
  if (colour < -1 || colour > 15) RtRaise(kErrIllegalArgument, where);
}

// ---- Painting ----

void SetColour(cairo_t* cr, int colour) {
  const rt::RgbFractions rgb = rt::Fractions(rt::PaletteRgb(colour));
  cairo_set_source_rgb(cr, rgb.red, rgb.green, rgb.blue);
}

void PaintBackgrounds(cairo_t* cr, const ConsoleState& s) {
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const ConsoleCell& cell = s.at(col, row);
      // A reversed cell swaps its colours: it is filled with its foreground here and
      // PaintCharacters draws its text in its background.
      SetColour(cr, cell.reverse ? cell.foreground : cell.background);
      cairo_rectangle(cr, col * rt::kCellWidth, row * rt::kCellHeight, rt::kCellWidth,
                      rt::kCellHeight);
      cairo_fill(cr);
    }
  }
}

void PaintCharacters(cairo_t* cr, const ConsoleState& s) {
  rt::ConsoleText text(cr);
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const ConsoleCell& cell = s.at(col, row);
      // A trail cell is drawn together with its lead, and blanks need no drawing over the
      // background.
      if (cell.part == ConsoleCell::Part::Trail || cell.byte == ' ') continue;
      if (cell.part == ConsoleCell::Part::Single && IsControl(cell.byte)) continue;
      std::string bytes(1, static_cast<char>(cell.byte));
      if (cell.part == ConsoleCell::Part::Lead) bytes += static_cast<char>(s.at(col + 1, row).byte);
      text.Lay(rt::Cp932ToUtf8(bytes));
      SetColour(cr, cell.reverse ? cell.background : cell.foreground);
      text.Show(cr, col * rt::kCellWidth, row * rt::kCellHeight);
    }
  }
}

}  // namespace

void RtCls(RtWindowId window, std::source_location where) {
  // The printer has no screen to clear. Other windows lose only their graphics, and the console
  // text is left untouched.
  if (window == RtWindowId::Printer) RtRaise(kErrIllegalArgument, where);
  if (window != RtWindowId::Main) {
    rt::ClearWindowGraphics(window);
    return;
  }
  ConsoleState& s = State();
  // The cursor row goes to the transcript before its text is blanked.
  WriteRow(s);
  // The whole screen is blanked, not only the text area, and the cursor goes to the area's top
  // row. ConsoleClears reports the count kept here.
  for (ConsoleCell& cell : s.cells) {
    Blank(cell, s);
  }
  s.column = 0;
  s.row = s.areaTop;
  ++s.clears;
}

void RtLocate(int column, int row, std::source_location where) {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) {
    RtRaise(kErrIllegalArgument, where);
  }
  ConsoleState& s = State();
  // Moving within the same row keeps its pending transcript state; moving to another row writes
  // the current one first.
  if (row != s.row) WriteRow(s);
  s.column = column;
  s.row = row;
}

int RtPos() { return State().column; }
int RtCsrlin() { return State().row; }

void RtColor(int foreground, int background, int mode, std::source_location where) {
  CheckColour(foreground, where);
  CheckColour(background, where);
  // Mode 1 turns reverse on, 4 turns it off, and -1 leaves it unchanged.
  if (mode != -1 && mode != 1 && mode != 4) RtRaise(kErrIllegalArgument, where);
  ConsoleState& s = State();
  if (foreground >= 0) s.foreground = static_cast<uint8_t>(foreground);
  if (background >= 0) s.background = static_cast<uint8_t>(background);
  if (mode != -1) s.reverse = mode == 1;
}

void RtPrintStr(std::string_view text, bool lineEnd) {
  ConsoleState& s = State();
  Print(s, text);
  if (lineEnd) LineEnd(s);
}

void RtPrintNum(double value, bool lineEnd) { RtPrintStr(RtNumText(value), lineEnd); }

void RtPrintZone() {
  ConsoleState& s = State();
  // At column 20 the next zone is 28, so 8 blanks are printed; at column 0 it is 14. A zone at or
  // past the row's end becomes a line end instead.
  const int next = (s.column / kZoneWidth + 1) * kZoneWidth;
  if (next >= kColumns) {
    LineEnd(s);
    return;
  }
  Blanks(s, next - s.column);
}

void RtPrintTab(int column, std::source_location where) {
  if (column < 0 || column >= kColumns) RtRaise(kErrIllegalArgument, where);
  ConsoleState& s = State();
  // A tab to a column left of the cursor ends the line first, and the blanks then start from
  // column 0.
  if (s.column > column) LineEnd(s);
  Blanks(s, column - s.column);
}

void RtPrintUsingNum(std::string_view tmpl, std::span<const RtUsingItem> items, bool lineEnd,
                     std::source_location where) {
  RtPrintStr(RtFormatUsing(tmpl, items, where), lineEnd);
}

void RtPrintUsingNum(std::string_view tmpl, std::initializer_list<RtUsingItem> items,
                     bool lineEnd, std::source_location where) {
  RtPrintStr(RtFormatUsing(tmpl, items, where), lineEnd);
}

void RtConsole(int firstRow, int rowCount, std::source_location where) {
  // Rows firstRow to firstRow+rowCount-1 must lie on the screen. The cursor then starts at column
  // 0 of the area's top row.
  if (firstRow < 0 || rowCount < 1 || firstRow + rowCount > kRows) {
    RtRaise(kErrIllegalArgument, where);
  }
  ConsoleState& s = State();
  WriteRow(s);
  s.areaTop = firstRow;
  s.areaRows = rowCount;
  s.column = 0;
  s.row = firstRow;
}

int RtScreenChar(int column, int row) {
  // Positions off the screen read as 0 instead of raising an error.
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return 0;
  return State().at(column, row).byte;
}

void RtInputFromWindow(std::string_view prompt) { RtPrintStr(prompt, false); }

void RtInputVars(std::string& field) { field = ReadLine(); }

void RtInputVars(double& value, std::source_location where) {
  value = ReadNumber(ReadLine(), where);
}

void rt::SetTranscriptSink(std::function<void(std::string_view)> sink) {
  Runtime& runtime = CurrentRuntime();
  // Whether a sink was given is checked before it is moved from.
  const bool set = static_cast<bool>(sink);
  runtime.console->transcript = std::move(sink);
  if (set) {
    // Notes are routed through TranscriptLine so that text already printed on the cursor row
    // reaches the transcript before them.
    runtime.noteSink = [](const std::string& line) { TranscriptLine(line); };
  } else {
    runtime.noteSink = nullptr;
  }
}

void rt::TranscriptLine(std::string_view utf8Line) {
  ConsoleState& s = State();
  // The cursor row is flushed first so that the line follows its printed text, and rowFlushed
  // stops the row from being sent again when the cursor leaves it.
  FlushRow(s);
  Emit(s, utf8Line);
}

void rt::FlushTranscript() { FlushRow(State()); }

void rt::WriteScreenToTranscript() {
  ConsoleState& s = State();
  FlushRow(s);
  Emit(s, "[screen]");
  for (int row = 0; row < kRows; ++row) Emit(s, "|" + RowText(s, row));
}

int rt::ConsoleClears() { return State().clears; }

// Rows taken by text printed from column 0: an empty text takes 1 row, and exactly kColumns single
// bytes also take 1, even though the cursor would move on to the next row.
int rt::ConsoleRowsOf(std::string_view text) {
  int rows = 1;
  int column = 0;
  for (size_t pos = 0; pos < text.size();) {
    const size_t length = CharacterLength(text, pos);
    const int width = static_cast<int>(length);
    // As PutCharacter: a character that would not fit starts the next row.
    if (column + width > kColumns) {
      ++rows;
      column = 0;
    }
    column += width;
    pos += length;
  }
  return rows;
}

int rt::TextAreaTop() { return State().areaTop; }
int rt::TextAreaLastRow() {
  const ConsoleState& s = State();
  return s.areaTop + s.areaRows - 1;
}

void rt::PrintAboveRow(int row, std::string_view text, int colour) {
  ConsoleState& s = State();
  // With areaTop 0, the cursor on row 10 and row 7 asked for, rows 7 to 10 are taken off, the text
  // is printed from row 7, and the four rows are put back below it. A row outside the area or
  // below the cursor means the cursor row.
  const int top = row >= s.areaTop && row <= s.row ? row : s.row;
  // The rows from `top` to the cursor's, taken off the screen and put back below the text.
  std::vector<std::array<ConsoleCell, kColumns>> moved;
  for (int r = top; r <= s.row; ++r) {
    auto& kept = moved.emplace_back();
    for (int col = 0; col < kColumns; ++col) {
      kept[static_cast<size_t>(col)] = s.at(col, r);
      Blank(s.at(col, r), s);
    }
  }
  const int column = s.column;
  // Whether the cursor row still owes the transcript its text is remembered here, and that state
  // goes with the row to its new place.
  const bool written = s.rowWritten || s.rowFlushed;
  // The cursor row's text goes to the transcript from its new place only; the
  // rows above it had theirs when the cursor left them.
  s.rowWritten = s.rowFlushed = false;
  s.row = top;
  s.column = 0;
  const uint8_t foreground = s.foreground;
  s.foreground = static_cast<uint8_t>(colour);
  Print(s, text);
  // A text that filled its last row to the end is on the next one already.
  if (s.column != 0 || text.empty()) LineEnd(s);
  s.foreground = foreground;
  // Each row after the first is reached by NewLine with rowWritten cleared, so restored rows are
  // not emitted again. At the area's last row this scrolls instead.
  for (size_t i = 0; i < moved.size(); ++i) {
    if (i > 0) {
      s.rowWritten = false;
      NewLine(s);
    }
    for (int col = 0; col < kColumns; ++col) s.at(col, s.row) = moved[i][static_cast<size_t>(col)];
  }
  // The cursor keeps its column and ends on the old cursor row at its new place.
  s.column = column;
  s.rowWritten = written;
}

void rt::PrintAboveCursorRow(std::string_view text, int colour) { PrintAboveRow(State().row, text, colour); }

std::string rt::ConsoleRowText(int row) {
  if (row < 0 || row >= kRows) return {};
  return RowText(State(), row);
}

rt::ScreenCharacter rt::ScreenCharacterAt(int column, int row) {
  // The row is walked from column 0, pairing lead and trail bytes as they stand on the screen,
  // until the character that covers `column` is found. For a pair at 4 and 5, column 5 gives start
  // 4 and both bytes.
  constexpr int kLastColumn = kColumns - 1;
  int start = 0;
  for (;;) {
    const int code = RtScreenChar(start, row);
    const bool pair = rt::IsLeadByte(static_cast<unsigned char>(code)) && start < kLastColumn &&
                      rt::IsTrailByte(static_cast<unsigned char>(RtScreenChar(start + 1, row)));
    const int width = pair ? 2 : 1;
    if (start + width > column) {
      std::string bytes(1, static_cast<char>(code));
      if (pair) bytes += static_cast<char>(RtScreenChar(start + 1, row));
      return {start, bytes};
    }
    start += width;
  }
}

void rt::PrintScreenCharacter(const ScreenCharacter& character, int row, int colour,
                              std::source_location where) {
  // A character whose last cell would be the last column is not printed. Printing there would fill
  // the row and move the cursor on, scrolling the area when it stands on the area's last row.
  if (character.column + static_cast<int>(character.bytes.size()) > kColumns - 1) return;
  // The colour and the cursor stay as set here after the call; they are not put back.
  RtColor(colour, -1, -1, where);
  RtLocate(character.column, row, where);
  RtPrintStr(character.bytes, false);
}

void rt::DrawConsole(cairo_t* cr) {
  const ConsoleState& s = State();
  // Saving and restoring the context keeps the source colours set while painting from reaching
  // later drawing.
  cairo_save(cr);
  PaintBackgrounds(cr, s);
  PaintCharacters(cr, s);
  cairo_restore(cr);
}
