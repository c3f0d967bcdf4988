// The point list line: how a designated or registered point is written into the
// print buffer (file 5) while a command runs. Its form follows the report in
// progress, which the traverse reports tell (PointLineLayoutOf through the
// routine table): the plain labelled coordinate line, written here, or the
// point in a reverse traverse's or the traverse calculation's column line,
// which traverse/report_line writes (PrintPointReportColumns).
#pragma once

#include <array>
#include <string_view>

struct App;

// The ten point-mark texts by mark digit: the digit, a blank and a double-byte
// symbol (four CP932 bytes each).
inline constexpr std::array<std::string_view, 10> MarkSymbolTable = {
    "0 　", "1 ・", "2 ◇", "3 □", "4 △", "5 ○", "6 §", "7 ×", "8 ＋", "9 ＊"};

// Nothing while a coordinate area table is collected (AreaTableMode 1).
// Otherwise the numbered prefix "#### &      &@ " (CurrentPointNumber, Answer)
// when the report in progress takes it and Answer is not exactly "P", then all
// that PrintPointListLine does.
void CheckPointListMode(App& app);
// Sets the standard coordinate labels (SetCoordinateLabels), then all that
// PrintPointListLineSameLabels does.
void PrintPointListLine(App& app);
// The list line with the labels the caller put into CoordinateLabelX/Y:
// ListedPointName := Answer; then the point in the column report in progress
// (PrintPointReportColumns), or the plain line: CoordinateLabelX and X,
// CoordinateLabelY and Y rounded by the settings ("&&#######.###  &&#######.###"),
// "  Z=#######.###" for a height that is not 0, from column 15 in the simple
// layout of the calculation, else where the caller left the line.
void PrintPointListLineSameLabels(App& app);
