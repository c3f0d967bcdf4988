/*
 * Writes the plot run's coordinate grid into the open drawing. PlotGridToDxf steps through the
 * grid values of the ground X and Y around the plot origin and turns each value into a paper line
 * reaching five paper sizes either way. dxf::ClipToPaper cuts that line to the sheet after the
 * drawing rotation. Each line that meets the paper goes to WriteGridLine, which gathers a LINE and
 * two TEXT records on layer "方眼" in one Sink and appends them to the drawing together.
 */
#include "dxf/grid.h"

#include <cmath>
#include <utility>
#include <vector>

#include "cad/grid_labels.h"
#include "cad/state.h"
#include "core/app.h"
#include "core/numeric.h"
#include "dxf/paper_clip.h"
#include "dxf/records.h"
#include "runtime/numtext.h"
#include "runtime/text.h"

namespace {

// The label width per byte of a full-width label, the single-precision 0.7.
const double kLabelByteWidth = double(0.7f);

// One grid line cut to the paper, rotated, with its label at both ends.
void WriteGridLine(App& app, const dxf::PaperLine& line, const std::string& label, double angle) {
  const std::string full = RtToFullWidth(label);
  // The label's run is the byte count of the trimmed full-width text times 0.7, so the leading
  // blank of " X=" adds nothing; dx and dy carry that run along the label angle.
  const double length = kLabelByteWidth * static_cast<double>(RtToFullWidth(RtTrim(label)).size());
  const double dx = CosDegrees(-angle) * length, dy = SinDegrees(-angle) * length;
  dxf::Sink out;
  out.Group("  0", "LINE");
  out.Group("  8", "方眼");
  out.GroupRounded(" 10", line.startX);
  out.GroupRounded(" 20", line.startY);
  out.Group(" 30", " 0 ");
  out.GroupRounded(" 11", line.endX);
  out.GroupRounded(" 21", line.endY);
  out.Group(" 31", " 0 ");
  dxf::TextRecord t;
  t.layer = "方眼";
  t.height = app.dxf.TextSize;
  t.widthFactor = ".7";
  t.rotation = -angle;
  t.text = full;
  const cad::SheetPoint start{line.startX, line.startY}, end{line.endX, line.endY};
  // Each end gets its own label, placed by GridLabelStart from that end towards the other end, so
  // the two labels face inward from opposite edges of the sheet.
  for (const auto& [at, other] : {std::pair{start, end}, std::pair{end, start}}) {
    const cad::SheetPoint from = cad::GridLabelStart(at, other, dx, dy);
    t.x = from.x;
    t.y = from.y;
    dxf::WriteText(out, t);
  }
  out.WriteToDrawing();
}

}  // namespace

void PlotGridToDxf(App& app) {
  const cad::Lines& l = app.lines;
  const double g = l.GridInterval, s = l.ScaleDenominator, ratio = app.view.VerticalRatio;
  const double x0 = app.view.PlotOriginX, y0 = app.view.PlotOriginY;
  const double w = l.PaperWidth * 1000, h = l.PaperHeight * 1000;
  const double t = DmsToDegrees(l.DrawingRotation);
  // A zero scale denominator or vertical ratio would divide by zero below, and an interval of 0 or
  // less gives no grid values.
  if (!(g > 0) || s == 0 || ratio == 0) return;
  auto draw = [&](dxf::PaperLine line, const std::string& label, double angle) {
    const dxf::PaperClip clip = dxf::ClipToPaper(line, t, w, h);
    if (clip.result != 0) WriteGridLine(app, clip.line, label, angle);
  };
  const double xAngle = cad::GridLabelAngle(360 - t);
  for (double value : cad::GridValuesOf(x0 - 5 * l.PaperHeight * s, x0 + 5 * l.PaperHeight * s, g)) {
    // A ground X becomes a paper y: its offset from the origin over the scale denominator, metres
    // to millimetres, over the vertical ratio; x0 1000, value 1050, s 500 and ratio 1 give y = 100
    // mm.
    const double y = (value - x0) / s * 1000 / ratio;
    draw({-5 * w, y, 5 * w, y}, " X=" + RtStr(value), xAngle);
  }
  const double yAngle = cad::GridLabelAngle(270 - t);
  for (double value : cad::GridValuesOf(y0 - 5 * l.PaperWidth * s, y0 + 5 * l.PaperWidth * s, g)) {
    // A ground Y becomes a paper x in the same way but without the vertical ratio, and the line
    // runs from top to bottom.
    const double x = (value - y0) / s * 1000;
    draw({x, 5 * h, x, -5 * h}, " Y=" + RtStr(value), yAngle);
  }
}
