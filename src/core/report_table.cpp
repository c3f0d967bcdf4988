/*
 * Reads the report column table and print mode, and sizes right-aligned value and angle fields to
 * a column's byte width for the column reports.
 */
#include "core/report_table.h"

#include <algorithm>

#include "core/app.h"
#include "core/columns.h"
#include "core/numeric.h"
#include "runtime/numtext.h"

namespace report_table {

bool ColumnOn(const App& app, int column) { return app.traverse.ReportColumnOn(column) == 1; }

double ColumnWidth(const App& app, int column) { return app.traverse.ReportColumnWidth(column); }

int ColumnBytes(const App& app, int column) { return std::max(RtWhole(ColumnWidth(app, column)), 0); }

bool SimpleCalculationReport(const App& app) { return app.traverse.CalculationPrintMode <= 1; }

std::string ValueField(const App& app, int column, double value, double reserved) {
  // The second argument, the column's bytes less `reserved`, is what the header calls the decimals
  // left over: a 10-byte column with 4 reserved gives 6.
  return FormatDecimalsRight(value, ColumnBytes(app, column) - reserved, ColumnBytes(app, column));
}

std::string AngleField(const App& app, int column, const std::string& text) {
  return columns::RightAlign("      " + text, ColumnBytes(app, column));
}

}  // namespace report_table
