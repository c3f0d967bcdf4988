// A point's line in the column reports of the traverses: the reverse traverse's
// leg line that a designated point starts, and the traverse calculation's
// observation line that a computed point completes. The point list line
// (points/point_list_line) reaches them through the routine table; the plain
// line stays its own.
#pragma once

#include "core/point_line_layout.h"

struct App;

// How the report in progress takes a point's list line:
// - columns: a reverse traverse prints its columns (ReverseTraversePrintMode
//   above 1), or the calculation its table (CalculationPrintMode above 1)
//   outside the listing of its reference points (PrintingReferencePoints 0);
// - numbered: no reverse traverse prints its columns, and the calculation
//   prints its simple lines (CalculationPrintMode at most 1) or lists its
//   reference points (PrintingReferencePoints 1);
// - fromColumn15: the calculation prints its simple lines.
PointLineLayout PointLineLayoutOf(const App& app);

// The point's line in the column report in progress (ListedPointName already
// taken by the point list line).
// Reverse-traverse form (ReverseTraversePrintMode above 1): ReportLine started
// with columns 0 to 4 of the reverse-traverse set (number and name, blank for
// the answers "F" and "P"; X, Y, Z unrounded, the widths giving the decimals);
// on the traverse's first point (ReverseTraverseLegCount 0) the count becomes
// 1 and the line is written at once, with the backsight marker "   (後視点)"
// behind the blanks of columns 5 to 8 in a radiation (SubmenuChoice exactly
// 5); then columns 5 and 6 (the rounded differences from the from-point) are
// appended, and the caller completes and writes the line.
// Traverse-calculation form: ReportLine, holding columns 0 to 6 of the
// observation, completed with columns 7 to 16 (only for the kinds 0 to 2, or
// an observation record "'" of kinds 3 and 4; the closure columns ea, ex, ey
// and ez blanks on such a record of kinds 3 and 4, nothing otherwise), then
// 17 to 22 (X, Y, Z, the target's name, the mark, the code), and written. The
// mark is looked up whether its column is on or not: MarkDigit, character 2
// of the record's attribute, and PointMarkText, its text in MarkSymbolTable
// ("" for anything but a digit).
void PrintPointReportColumns(App& app);
