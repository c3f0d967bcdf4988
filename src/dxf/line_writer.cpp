/*
 * Turns one line of the job into LINE and TEXT records of the open drawing. SetPaperLineFromPoints
 * fills the shared paper-line values of dxf::State from two points, still unrotated. WriteDxfLine
 * then cuts each end back by the clearance of a plotted point's mark outline (OutlineOf,
 * MarkClearanceOf), rotates the ends by the drawing rotation and writes the LINE. On layers 6 and
 * 8 it adds the distance and direction texts through WriteLineTexts. CutAtMarks asks its question
 * only once per menu pass, keeping the answer in LineWriterAsked and LineWriterKeepInside, so the
 * first line that would be cut decides for the rest.
 */
#include "dxf/line_writer.h"

#include <cmath>

#include "cad/grid_labels.h"
#include "cad/state.h"
#include "core/app.h"
#include "core/numeric.h"
#include "core/plane.h"
#include "dxf/mapping.h"
#include "dxf/records.h"
#include "runtime/console.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"

namespace {

// Guide number shown with the cut-at-marks question.
constexpr int kGuideCutAtMarks = 374;
constexpr int kDistanceLayer = 6;
constexpr int kDirectionLayer = 8;
// Half the texts' width factor 0.6, as the single-precision constant.
const double kHalfWidth = double(0.3f);

// |k / cos| over the three sectors of an outline whose sides lie across the
// paper axes (square, and the diamond turned by 45 degrees).
double AxisSectorDistance(double k, double a) {
  // The sectors around 90 and 270 degrees meet the sides facing ±x, and the others meet the sides
  // facing ±y; with k 1 and a 30 the distance is 1 / cos 30 ≈ 1.155.
  if (a > 45 && a < 135) return std::fabs(k / CosDegrees(a - 90));
  if (a > 225 && a < 315) return std::fabs(k / CosDegrees(a - 270));
  return std::fabs(k / CosDegrees(a));
}

// The outline comes from the point's own attribute and the plot's mark settings, measured against
// the drawing rotation in degrees.
double ClearanceAt(App& app, double number, double theta, bool atStart) {
  const dxf::State& d = app.dxf;
  const points::Store& p = app.points;
  const std::string& attribute = p.PointAttribute(number);
  return dxf::MarkClearanceOf(dxf::OutlineOf(d.MarkAnswer, attribute, d.MarkString), d.MarkSize, theta,
                              DmsToDegrees(app.lines.DrawingRotation), atStart);
}

void WriteLineText(App& app, std::string_view layer, std::string_view text, double anchorX, double anchorY,
                   double angle, double below) {
  const dxf::State& d = app.dxf;
  const std::string full = RtToFullWidth(text);
  // n counts the bytes of the trimmed half-width text, while the written text is its full-width
  // form.
  const double n = static_cast<double>(RtTrim(text).size());
  // Half the text's width, so that the text is centred on the anchor; "12.35" at TextSize 1.8
  // gives 5 × 1.8 × 0.3 = 2.7.
  const double shift = n * d.TextSize * kHalfWidth;
  dxf::TextRecord t;
  t.layer = layer;
  // below moves the text at right angles to its run (angle - 90), so that the direction text
  // stands one text height under the distance text.
  t.x = anchorX - CosDegrees(angle) * shift + CosDegrees(angle - 90) * below;
  t.y = anchorY - SinDegrees(angle) * shift + SinDegrees(angle - 90) * below;
  // In 3D output the texts stand at the mean height of the line's two ends.
  if (d.Output3D == 1) t.z = (d.PaperLineStartZ + d.PaperLineEndZ) / 2;
  t.height = d.TextSize;
  t.widthFactor = "0.6";
  t.rotation = angle;
  t.text = full;
  dxf::Sink out;
  dxf::WriteText(out, t);
  out.WriteToDrawing();
}

// The distance and direction texts of a line on layer 6 or 8, centred on the
// middle (mx, my) of the line as written, before rotation.
void WriteLineTexts(App& app, double mx, double my) {
  const dxf::State& d = app.dxf;
  const points::Store& p = app.points;
  const double start = d.DxfLineStartPoint, end = d.DxfLineEndPoint;
  // The distance and direction come from the ground coordinates of the two points, not from the
  // cut paper line.
  const double dX = p.PointX(end) - p.PointX(start), dY = p.PointY(end) - p.PointY(start);
  const plane::Leg leg = plane::LegOf(dX, dY, plane::kDistanceFloor);
  const double distance = leg.distance, direction = leg.direction;
  const double rotation = app.lines.DrawingRotation;
  const double angle = dxf::LineTextAngle(direction, DmsToDegrees(rotation));
  const double ax = RotateX(mx, my, rotation), ay = RotateY(mx, my, rotation);
  const double decimals = app.shell.DistanceDecimals;
  // A DistanceDecimals of 0 writes no distance text, even on layer 8.
  if (decimals != 0) WriteLineText(app, "距離", dxf::DistanceTextOf(distance, decimals), ax, ay, angle, 0);
  if (d.CurrentLineLayer == kDirectionLayer) {
    WriteLineText(app, "方向角", RtTrim(FormatAngleOf(app, direction)), ax, ay, angle, d.TextSize);
  }
}

// Asks once per menu pass whether lines stop at marks; true when they do.
bool CutAtMarks(App& app) {
  dxf::State& d = app.dxf;
  // Once the question has been asked, the kept answer decides: lines are cut unless "N" set
  // LineWriterKeepInside.
  if (d.LineWriterAsked != 0) return d.LineWriterKeepInside == 0;
  d.LineWriterAsked = 1;
  RtPrintStr("マーク内の線を抜く[Y,N]Y", false);
  app.input.GuideNumber = kGuideCutAtMarks;
  InputPointName(app);
  // Any answer other than "N", Enter included, cuts the lines.
  if (app.input.Answer != "N") return true;
  d.LineWriterKeepInside = 1;
  // With no cutting, the clearance that WriteDxfLine stored for this line is cleared.
  d.MarkClearance = 0;
  return false;
}

}  // namespace

namespace dxf {

MarkOutline OutlineOf(std::string_view markAnswer, std::string_view attribute, std::string_view markString) {
  if (markAnswer == "10") {
    // The mark digit is the attribute's second character; an attribute shorter than two characters
    // has no outline.
    const char digit = attribute.size() >= 2 ? attribute[1] : ' ';
    switch (digit) {
      case '5': return MarkOutline::Circle;
      case '3': return MarkOutline::Square;
      case '2': return MarkOutline::Diamond;
      case '4': return MarkOutline::TriangleUp;
      default: return MarkOutline::None;
    }
  }
  struct Row {
    std::string_view mark;
    MarkOutline outline;
  };
  static const Row kRows[] = {{"○", MarkOutline::Circle},     {"◎", MarkOutline::Circle},
                              {"□", MarkOutline::Square},     {"◇", MarkOutline::Diamond},
                              {"△", MarkOutline::TriangleUp}, {"▽", MarkOutline::TriangleDown}};
  for (const Row& row : kRows) {
    // The first row whose mark starts the mark text wins; "○" and "◎" both give a circle.
    if (markString.starts_with(row.mark)) return row.outline;
  }
  return MarkOutline::None;
}

double MarkClearanceOf(MarkOutline outline, double size, double theta, double rotationDegrees, bool atStart) {
  switch (outline) {
    case MarkOutline::None: return 0;
    // A circle is the same distance along every direction: half the mark size.
    case MarkOutline::Circle: return size / 2;
    case MarkOutline::Square: return AxisSectorDistance(size / 2, NormalizeDegrees(theta - rotationDegrees));
    case MarkOutline::Diamond:
      // The diamond's sides lie size/(2√2) ≈ 0.35355 × size from its centre; turning the angle
      // back by 45 degrees makes them axis sides, as for the square.
      return AxisSectorDistance(0.35355339 * size, NormalizeDegrees(theta - rotationDegrees - 45));
    case MarkOutline::TriangleUp:
    case MarkOutline::TriangleDown: {
      // theta points from the end towards the start, so at the start the line leaves the other way
      // and the angle is turned by 180.
      double a = theta - rotationDegrees - (atStart ? 180 : 0);
      if (outline == MarkOutline::TriangleDown) a -= 180;
      a = NormalizeDegrees(a);
      // The triangle's sides lie 0.25 × size from its centre, one facing 180 degrees and the
      // others facing 60 and 300, each covering a 120-degree sector; a downward triangle is the
      // same outline turned by 180.
      if (a >= 120 && a < 240) return std::fabs(0.25 * size / CosDegrees(a));
      if (a < 120) return std::fabs(0.25 * size / CosDegrees(a - 60));
      return std::fabs(0.25 * size / CosDegrees(a - 300));
    }
  }
  return 0;
}

double PaperDirection(double sx, double sy, double ex, double ey) {
  // From paper north (+Y) turning towards +X: LegOf with the axes swapped.
  return plane::LegOf(sy - ey, sx - ex, plane::kDistanceFloor, plane::HairBelowX::kFullTurn).direction;
}

double LineTextAngle(double groundDirection, double rotationDegrees) {
  return cad::NormalizeTextAngle(270 - groundDirection + rotationDegrees);
}

bool IsPlotted(const App& app, double number) {
  const std::vector<char>& flags = app.dxf.PlottedPointFlag;
  // Numbers below 1, or at or past the end of the flags, count as not plotted.
  return number >= 1 && number < static_cast<double>(flags.size()) && flags[static_cast<size_t>(number)] == 1;
}

std::string LayerNameOf(double layer) { return RtTrim(RtStr(layer)); }

std::string DistanceTextOf(double distance, double decimals) {
  // A whole, non-negative count of decimals rounds as FormatDecimals formats; only other values
  // take the step rounding below.
  if (decimals >= 0 && decimals == std::floor(decimals)) return RtTrim(FormatDecimals(distance, decimals));
  // A rounding T that is no power of ten: steps of 1/T, with as many decimals
  // as 1/T has (at most 6).
  const double t = std::pow(10, decimals);
  int places = 0;
  while (places < 6 && std::fabs(std::pow(10, places) / t - std::round(std::pow(10, places) / t)) > 1e-9) ++places;
  // Rounds half up to a step of 1/T; 12.34 with T 20 gives floor(246.8 + 0.5) / 20 = 12.35.
  std::string text = RtTrim(FormatDecimals(std::floor(distance * t + 0.5) / t, places));
  // With no decimals the text may end in a bare point, which is dropped.
  if (text.ends_with('.')) text.pop_back();
  return text;
}

}  // namespace dxf

void SetPaperLineFromPoints(App& app, int start, int end) {
  dxf::State& d = app.dxf;
  const points::Store& p = app.points;
  // Unrotated: the writer turns the ends after cutting them at the marks.
  dxf::DrawingFrame frame = dxf::FrameOf(app);
  // The ends stay unrotated so that WriteDxfLine can cut them along paper axes before turning
  // them.
  frame.rotation = 0;
  const dxf::PaperPoint a = dxf::GroundToPaper(frame, p.PointX(start), p.PointY(start), p.PointZ(start));
  const dxf::PaperPoint b = dxf::GroundToPaper(frame, p.PointX(end), p.PointY(end), p.PointZ(end));
  d.PaperLineStartX = a.x;
  d.PaperLineStartY = a.y;
  d.PaperLineStartZ = a.z;
  d.PaperLineEndX = b.x;
  d.PaperLineEndY = b.y;
  d.PaperLineEndZ = b.z;
  d.DxfLineStartPoint = start;
  d.DxfLineEndPoint = end;
}

void WriteDxfLine(App& app) {
  dxf::State& d = app.dxf;
  // Line type 9 is never written.
  if (d.DxfLineTypeNumber == 9) return;
  double sx = d.PaperLineStartX, sy = d.PaperLineStartY, ex = d.PaperLineEndX, ey = d.PaperLineEndY;
  const double length = std::hypot(ex - sx, ey - sy);
  // A line of no length has no direction to stand along and nothing to show.
  if (length == 0) return;
  // Only the ends at plotted points have marks to stop at.
  const bool startPlotted = dxf::IsPlotted(app, d.DxfLineStartPoint), endPlotted = dxf::IsPlotted(app, d.DxfLineEndPoint);
  if (d.LineWriterKeepInside == 0 && (startPlotted || endPlotted)) {
    const double theta = dxf::PaperDirection(sx, sy, ex, ey);
    const double startCut = startPlotted ? ClearanceAt(app, d.DxfLineStartPoint, theta, true) : 0;
    const double endCut = endPlotted ? ClearanceAt(app, d.DxfLineEndPoint, theta, false) : 0;
    // The end's clearance is kept when the end is plotted, else the start's.
    d.MarkClearance = endPlotted ? endCut : startCut;
    // The question is asked only when some end has a clearance to cut.
    if ((startCut != 0 || endCut != 0) && CutAtMarks(app)) {
      // The marks cover the whole line: nothing of it shows between them.
      if (startCut + endCut >= length) return;
      // theta points from the end to the start, measured from +y towards +x: sin gives the x part
      // and cos the y part, so each end moves inward along the line.
      sx -= startCut * SinDegrees(theta);
      sy -= startCut * CosDegrees(theta);
      ex += endCut * SinDegrees(theta);
      ey += endCut * CosDegrees(theta);
    }
  }
  // The cut ends are stored back, so that the shared values hold the line as it was written.
  d.PaperLineStartX = sx;
  d.PaperLineStartY = sy;
  d.PaperLineEndX = ex;
  d.PaperLineEndY = ey;
  const double rotation = app.lines.DrawingRotation;
  const std::string layer = dxf::LayerNameOf(d.CurrentLineLayer);
  // The heights stay unset, which leaves the LINE flat, unless 3D output is on.
  dxf::Height z1, z2;
  if (d.Output3D == 1) {
    z1 = d.PaperLineStartZ;
    z2 = d.PaperLineEndZ;
  }
  dxf::Sink out;
  dxf::WriteLine(out, layer, d.DxfLineTypeName, RotateX(sx, sy, rotation), RotateY(sx, sy, rotation), z1,
                 RotateX(ex, ey, rotation), RotateY(ex, ey, rotation), z2);
  out.WriteToDrawing();
  if (d.CurrentLineLayer != kDistanceLayer && d.CurrentLineLayer != kDirectionLayer) return;
  // A layer-6 connection segment of the lines that stood before the current
  // work keeps its distance out of a drawing of that work.
  const cad::Lines& l = app.lines;
  // Applies only while ResultsPlaced is 0, to layer-6 segments whose vertex number is below
  // LineVertexCountBeforeCalc.
  if (app.output.ResultsPlaced == 0 && d.CurrentLineLayer == kDistanceLayer && d.DxfLineVertex >= 1 &&
      d.DxfLineVertex < l.LineVertexCountBeforeCalc) {
    return;
  }
  // The texts centre on the middle of the cut line, before rotation; WriteLineTexts turns the
  // middle itself.
  WriteLineTexts(app, (sx + ex) / 2, (sy + ey) / 2);
}
