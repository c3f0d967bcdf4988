// The point list line in the print buffer: the numbered prefix and the plain
// labelled coordinates, or, while a traverse's column report is in progress, the
// point in that report's own line (traverse/report_line, through the routine
// table).
#include "points/point_list_line.h"

#include <algorithm>
#include <string>

#include "core/app.h"
#include "core/columns.h"
#include "core/constants.h"
#include "core/numeric.h"
#include "core/routines.h"
#include "points/geometry.h"
#include "runtime/files.h"
#include "runtime/numtext.h"

namespace {

using core::kPrintBuffer;
// The plain coordinates start at this column of the print buffer's line.
constexpr int kPlainLineColumn = 15;
// The numbered prefix shows eight bytes of the name at least, and at most 99 more.
constexpr std::size_t kPrefixNameWidth = 8;
constexpr std::size_t kPrefixNameMax = kPrefixNameWidth + 99;

PointLineLayout ReportLayout(const App& app) { return Call(Routines().PointLineLayoutOf, app); }

// "#### &      &@ ": the number, then the whole name padded to eight bytes (at
// most 107 bytes of it, never half a character), then a blank. The name is
// written whole rather than split into its first eight bytes and the rest, so a
// double-byte character across byte 8 stays one character.
void WriteNumberedPrefix(const App& app) {
  const std::string& name = app.input.Answer;
  const std::size_t width = std::clamp(name.size(), kPrefixNameWidth, kPrefixNameMax);
  const std::string field = columns::PadTo(name, static_cast<int>(width));
  RtPrintToFile(kPrintBuffer, RtFormatUsing("#### @ ", {app.points.CurrentPointNumber, field}),
                false);
}

void WritePlainLine(App& app, const PointLineLayout& layout) {
  const points::Store& p = app.points;
  if (layout.fromColumn15) RtPrintTabToFile(kPrintBuffer, kPlainLineColumn);
  std::string text = RtFormatUsing("&&#######.###  &&#######.###",
                                   {p.CoordinateLabelX, RoundCoordinate(app, p.WorkPointX),
                                    p.CoordinateLabelY, RoundCoordinate(app, p.WorkPointY)});
  // The test looks at the height as it stands: a height that rounds to 0 still prints.
  if (p.WorkPointZ != 0) text += RtFormatUsing("  Z=#######.###", {RoundHeight(app, p.WorkPointZ)});
  RtPrintToFile(kPrintBuffer, text);
}

}  // namespace

void CheckPointListMode(App& app) {
  if (app.area.AreaTableMode == 1) return;
  // The answer P prints a point it does not register: it has no number.
  if (ReportLayout(app).numbered && app.input.Answer != "P") WriteNumberedPrefix(app);
  PrintPointListLine(app);
}

void PrintPointListLine(App& app) {
  SetCoordinateLabels(app);
  PrintPointListLineSameLabels(app);
}

void PrintPointListLineSameLabels(App& app) {
  app.points.ListedPointName = app.input.Answer;
  const PointLineLayout layout = ReportLayout(app);
  if (layout.columns) {
    Call(Routines().PrintPointReportColumns, app);
  } else {
    WritePlainLine(app, layout);
  }
}
