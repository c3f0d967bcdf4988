// How the report in progress takes the list line of a designated or registered
// point, as the traverse reports tell it (traverse/report_line). The point list
// line (points/point_list_line) writes the plain form itself; a column report
// writes the point into its own line.
#pragma once

struct PointLineLayout {
  // A column report, a reverse traverse's or the traverse calculation's, takes
  // the point into its own line (PrintPointReportColumns): no plain line.
  bool columns = false;
  // A numbered entry writes the point's number and name before the plain line.
  bool numbered = true;
  // The plain line starts at column 15 of the print buffer's line.
  bool fromColumn15 = true;
};
