// The report column table (app.traverse.ReportColumnTitle, ReportColumnOn and
// ReportColumnWidth) as the column reports read it: the numbers of the columns
// of the reverse traverses' set and of the traverse calculation's set, and the
// flag, width and fields of a column. The sets themselves are filled by the
// traverse's column set-up; the coordinate print fills the table with its own
// items.
#pragma once

#include <string>

struct App;

namespace report_table {

// The reverse traverses' columns, in the order of a report line.
enum ReverseColumn {
  kRevNumber = 0,
  kRevName = 1,
  kRevX = 2,
  kRevY = 3,
  kRevZ = 4,
  kRevDx = 5,
  kRevDy = 6,
  kRevDz = 7,
  kRevDirection = 8,
  kRevAngle = 9,             // the included angle
  kRevDistance = 10,
  kRevScaledDistance = 11,   // the distance divided by the scale factor
  kRevRunningDistance = 12,
  kRevSlopeDistance = 13,
  kRevRunningSlope = 14,
  kRevVerticalAngle = 15,
  kRevGradient = 16,
  kRevListedName = 17,       // the name again, at the end of the line
  kRevLast = kRevListedName,
};

// The traverse calculation's columns, in the order of a report line.
enum CalculationColumn {
  kCalcStation = 0,
  kCalcInstrumentHeight = 1,
  kCalcTarget = 2,
  kCalcTargetHeight = 3,
  kCalcHorizontal = 4,       // the horizontal reading
  kCalcSlopeDistance = 5,
  kCalcVertical = 6,
  kCalcEa = 7,               // the angle correction, in seconds
  kCalcDirection = 8,
  kCalcDistance = 9,
  kCalcScaledDistance = 10,  // the distance with the scale factor applied
  kCalcDx = 11,
  kCalcDy = 12,
  kCalcDz = 13,
  kCalcEx = 14,              // the closure corrections, in millimetres
  kCalcEy = 15,
  kCalcEz = 16,
  kCalcX = 17,
  kCalcY = 18,
  kCalcZ = 19,
  kCalcName = 20,
  kCalcMark = 21,
  kCalcCode = 22,
  kCalcLast = kCalcCode,
};

// Whether the column is printed: its flag is exactly +1.
bool ColumnOn(const App& app, int column);
// The column's width as stored (it may have a fraction, or be below 0).
double ColumnWidth(const App& app, int column);
// The column's width in bytes: rounded half away from zero, 0 for a width
// below 0.
int ColumnBytes(const App& app, int column);

// Whether the traverse calculation prints its simple lines (print mode 0 or
// 1), without the table.
bool SimpleCalculationReport(const App& app);

// A value right-aligned in its column with the decimals that the column's
// bytes leave after `reserved` (FormatDecimalsRight).
std::string ValueField(const App& app, int column, double value, double reserved);
// An angle text after six blanks, its last ColumnBytes bytes.
std::string AngleField(const App& app, int column, const std::string& text);

}  // namespace report_table
