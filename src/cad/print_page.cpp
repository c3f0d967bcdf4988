// The printed plan on the open printer page: registered lines with their arcs
// and contour labels, points, parcel and triangle labels, grid and frame.
#include "cad/print_page.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "area/labels.h"
#include "cad/grid_labels.h"
#include "cad/line_drawing.h"
#include "cad/state.h"
#include "core/app.h"
#include "core/numeric.h"
#include "core/routines.h"
#include "dxf/state.h"
#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/graphics.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/view.h"

namespace {

// The printer window every drawing call on the page goes to.
constexpr RtWindowId kPrinter = RtWindowId::Printer;
constexpr double kCircleLimit = 8000;  // page radius from which arcs become chords
// Segments on this layer print height labels along their chord instead of a line, unless their
// line type is 9.
constexpr int kContourLayer = 10;
// Beyond this many labels a contour segment is no contour the page can show.
constexpr size_t kMostContourLabels = 10000;

// A font size the printer takes: whole points, at least 1.
double FontPoints(double points) { return std::clamp(std::floor(points), 1.0, 1000.0); }

// Sets the printer colour, moves the printer cursor to (x, y) in page units and prints the text
// there without a line break.
void TextAt(double x, double y, std::string_view text, int colour) {
  RtColor(kPrinter, colour);
  RtGraphMove(kPrinter, x, y);
  RtPrintToWindow(kPrinter, text, false);
}

// Truncates toward zero, then clamps to the 16 pens: 17.9 gives 15 and -2.5 gives 0.
int Colour(double c) { return std::clamp(static_cast<int>(c), 0, 15); }

// A layer is hidden when the table has no entry for it or its entry is -1; any other value, 0
// included, shows it.
bool LayerHiddenOnPage(const App& app, int layer) {
  const RtTable<int16_t>& visible = app.lines.LayerVisible;
  return !visible.Contains(layer) || visible(layer) == -1;
}

// Numbers from 0 to PointCount pass, so point 0 counts as printable and negative numbers do not.
bool IsPrintablePoint(const App& app, int number) {
  return number >= 0 && number <= app.points.PointCount();
}

// Whether the box of two page positions meets the page.
bool MeetsPage(double x1, double y1, double x2, double y2, double width, double height) {
  // The bounds are inclusive, so a box that only touches an edge of the page still counts as
  // meeting it.
  return std::max(x1, x2) >= 0 && std::min(x1, x2) <= width && std::max(y1, y2) >= 0 &&
         std::min(y1, y2) <= height;
}

RtPoint PageOfPoint(const App& app, const cad::PageTransform& t, int number) {
  return t.ToPage(app.points.PointX(number), app.points.PointY(number));
}

// The arc of vertex i on the page. Arcs obey the layer switches and the point
// range like straight segments, and are drawn wherever they meet the page.
void PrintArc(App& app, int i) {
  cad::Lines& l = app.lines;
  if (LayerHiddenOnPage(app, l.LineLayer(i))) return;
  if (!IsPrintablePoint(app, l.LinePointNumber(i - 1)) || !IsPrintablePoint(app, l.LinePointNumber(i)))
    return;
  // ComputeArcFromRadius works on the segment ending at SegmentVertex and reads the ArcRadius the
  // caller has just parsed, so both must be set first.
  l.SegmentVertex = i;
  ComputeArcFromRadius(app);
  const cad::PageTransform t = cad::PageTransformOf(app);
  // The centre is turned onto the page but left as height above the bottom edge; the flip to page
  // y is done at each use below.
  const RtPoint c = t.Rotated(l.ArcCentreX, l.ArcCentreY);
  // The end angles are turned by the page rotation so they are measured on the page rather than on
  // the ground.
  const double start = LiftNegativeDegrees(l.ArcStartAngle - t.rotation);
  const double end = LiftNegativeDegrees(l.ArcEndAngle - t.rotation);
  const double width = cad::PageWidthOf(app), height = t.pageHeight;
  // The radius in page units: ground metres times the page scale k. A negative radius is drawn
  // with its magnitude.
  const double r = std::fabs(l.ArcRadius) * t.k;
  const int colour = Colour(l.PrintLineColour);
  // Below kCircleLimit the arc is one circle call whose start and end are given as fractions of a
  // full turn; its bounding box decides whether it is drawn at all.
  if (r < kCircleLimit) {
    if (MeetsPage(c.x - r, t.pageHeight - c.y - r, c.x + r, t.pageHeight - c.y + r, width, height))
      RtCircle(kPrinter, c.x, t.pageHeight - c.y, r, colour, start / 360, end / 360, 1);
    return;
  }
  // A large arc as chords, three to the degree and at least one, each drawn
  // where it meets the page (the printer cuts the rest).
  const cad::ArcChordSteps steps = cad::ArcChordStepsOf(start, end, 1);
  bool first = true;
  double px = 0, py = 0;
  // The first position only seeds the previous point, so n chord positions give n-1 lines.
  for (double a = steps.first; a <= steps.last; a += steps.step) {
    const double x = c.x + t.k * std::fabs(l.ArcRadius) * CosDegrees(a);
    const double y = t.pageHeight - (c.y - t.k * std::fabs(l.ArcRadius) * SinDegrees(a));
    if (!first && MeetsPage(px, py, x, y, width, height)) RtLine(kPrinter, px, py, x, y, colour);
    first = false;
    px = x;
    py = y;
  }
}

void PrintRegisteredLines(App& app) {
  cad::Lines& l = app.lines;
  int start = 1;
  // The background question is asked only when vertices were added after LineVertexCountBeforeCalc
  // and that baseline is above 0. Answering N or n skips the earlier vertices; any other answer
  // keeps them.
  if (l.LineVertexCount > l.LineVertexCountBeforeCalc && l.LineVertexCountBeforeCalc > 0) {
    RtPrintStr("背景の線も描画しますか[Y,N]Y", false);
    app.input.GuideNumber = 370;
    InputPointName(app);
    if (RtTrim(app.input.Answer) == "N" || RtTrim(app.input.Answer) == "n")
      start = static_cast<int>(l.LineVertexCountBeforeCalc) + 1;
  }
  const int end = static_cast<int>(l.LineVertexCount);
  for (int i = start; i <= end; ++i) {
    // The null pen is set first, so a line type code outside 0 to 8 leaves nothing drawn with the
    // previous vertex's pen.
    RtSetLineStyle(kPrinter, ui::kPenNull);
    app.view.LineTypeCode = RtTrim(RtStr(l.LineType(i)));
    SetPrinterLineStyle(app);
    // The colour is the chosen layer, black when the ink is 0, and the vertex's own layer when
    // lines print in layer colours with colour ink.
    l.PrintLineColour = l.ChosenLayer;
    if (l.InkColour == 0) l.PrintLineColour = 0;
    if (l.PrintLineMode == 2 && l.InkColour == 1) l.PrintLineColour = l.LineLayer(i);
    // Only vertices without arc text get a straight segment. An arc is drawn only when its parsed
    // radius is non-zero and finite.
    if (l.LineArc(i).empty()) {
      l.PrintVertex = i;
      PrintLineSegment(app);
    }
    l.ArcRadius = RadiusOfArcText(l.LineArc(i));
    if (l.ArcRadius != 0 && std::isfinite(l.ArcRadius)) PrintArc(app, i);
  }
}

// ---- The point pass and the label pass ----

void PrintSelectedPoints(App& app) {
  const points::Store& p = app.points;
  const cad::Lines& l = app.lines;
  // An empty selection prints nothing (entry 0 holds a stale number then).
  if (p.SelectionLast < 0) return;
  const double s = l.PrintTextSize;
  RtSetFontSize(kPrinter, FontPoints(cad::LabelFontsOf(s).point));
  const cad::PageTransform t = cad::PageTransformOf(app);
  // Entries 0 to SelectionLast inclusive are read; entries holding 0 or a negative number are
  // skipped.
  for (int n = 0; n <= p.SelectionLast; ++n) {
    const int number = p.SelectionList(n);
    if (number <= 0) continue;
    const std::string& attribute = p.PointAttribute(number);
    std::string glyph = l.PrintMarkSymbol;
    // With answer "10", the mark comes from the attribute's second character, and the general mark
    // is used when that character gives none.
    if (l.PrintMarkAnswer == "10") {
      const std::string own = cad::OwnMarkSymbol(RtMid(attribute, 2, 1));
      if (!own.empty()) glyph = own;
    }
    // All offsets are multiples of the text size s, with page y downward. For s = 12 the mark goes
    // to (x-8, y-9.6), the name to (x+16, y-9.6), the height to (x+8, y+4.8) and the info to (x+8,
    // y-24).
    const RtPoint at = PageOfPoint(app, t, number);
    // Two-character marks are printed over each other at one place.
    for (const std::string& c : cad::CharactersOf(RtToFullWidth(glyph)))
      TextAt(at.x - s / 1.5, at.y - s / 1.25, c, Colour(l.PrintMarkColour));
    if (l.PrintPointNames == 1)
      TextAt(at.x + 2 * s / 1.5, at.y - s / 1.25,
             cad::PrintedPointName(p.PointName(number), l.NameOmitSeparator), Colour(l.PrintNameColour));
    // Heights are printed only when decimals are set, and PrintedHeight also gives nothing for a
    // height of exactly 0.
    if (l.PrintElevationDecimals != 0) {
      const std::string height = cad::PrintedHeight(p.PointZ(number), l.PrintElevationDecimals);
      if (!height.empty())
        TextAt(at.x + s / 1.5, at.y + 0.5 * s / 1.25, height, Colour(l.PrintElevationColour));
    }
    if (l.PrintPointInfo == 1)
      TextAt(at.x + s / 1.5, at.y - 2.5 * s / 1.25, cad::PrintedPointInfo(attribute),
             Colour(l.PrintInfoColour));
  }
}

// The table counts as present only when row 1, the output row that PrintSurveyItems reads, reaches
// column 16.
bool SurveyTableThere(const area::State& a) {
  return a.SurveyTable.Contains(1) && a.SurveyTable(1).Contains(16);
}

// The first row of the parcel number that the label filter lets through.
int SurveyRowOfParcel(const area::State& a, const std::string& lot, int filter) {
  // Rows are scanned from 0 up to SurveyTableRowCount and stop at the first missing row. Rows
  // without a use column are passed over, and -1 means no row matched.
  for (int row = 0; row <= a.SurveyTableRowCount && a.SurveyTable.Contains(row); ++row) {
    const RtTable<std::string>& r = a.SurveyTable(row);
    if (!r.Contains(area::kSurveyColumnUse)) continue;
    if (r(area::kSurveyColumnLotNumber) == lot &&
        area::PassesLabelFilter(filter, r(area::kSurveyColumnOutputFlag), r(area::kSurveyColumnUse)))
      return row;
  }
  return -1;
}

void PrintSurveyItems(App& app, const std::string& lot, double u, double y) {
  area::State& a = app.area;
  if (!SurveyTableThere(a)) return;
  const int row = SurveyRowOfParcel(a, lot, static_cast<int>(a.ParcelLabelFilter));
  if (row < 0) return;
  const double s = app.lines.PrintTextSize;
  // In row 1 the cells marked "*" choose which columns are printed under the parcel label.
  constexpr int kOutputScene = 1;
  for (int c = 0; c <= 15; ++c) {
    if (c == area::kSurveyColumnLotNumber || a.SurveyTable(kOutputScene)(c) != "*") continue;
    // Each printed item moves 2s further down the page. PrintLabels resets the offset per label,
    // so for s = 12 the first item sits at y+12, the second at y+36.
    a.LabelItemOffset += 2 * s;
    RtSetFontSize(kPrinter, FontPoints(cad::LabelFontsOf(s).item));
    const std::string text = cad::SurveyItemText(c, a.SurveyTable(row)(c));
    // Items are centred at about 6 page units per byte of text and always use pen 2.
    TextAt(u - 6 * double(text.size()), y - s + a.LabelItemOffset, text, 2);
  }
}

void PrintLabels(App& app) {
  area::State& a = app.area;
  const double s = app.lines.PrintTextSize;
  const cad::LabelFonts fonts = cad::LabelFontsOf(s);
  const cad::PageTransform t = cad::PageTransformOf(app);
  const double width = cad::PageWidthOf(app);
  // The loop stops at LabelCount or at the first index with no label text, whichever comes first.
  for (int j = 0; j < a.LabelCount && a.LabelText.Contains(j); ++j) {
    const std::string text = a.LabelText(j);
    const RtPoint r = t.Rotated(a.LabelX(j), a.LabelY(j));
    // Labels whose turned position falls off the page are skipped, and the rest are flipped to
    // page y.
    if (r.x < 0 || r.x > width || r.y < 0 || r.y > t.pageHeight) continue;
    const double u = r.x, y = t.pageHeight - r.y;
    // A leading caret marks a triangle number. Up to three characters after it are printed in
    // black inside a circle of radius 1.1s.
    if (text.starts_with('^')) {
      RtSetLineStyle(kPrinter, ui::kPenSolid);
      RtSetFontSize(kPrinter, FontPoints(fonts.triangle));
      const std::string number = text.substr(1, 3);
      TextAt(u - 5 * double(number.size()), y - 9, number, 0);
      RtCircle(kPrinter, u, y, 1.1 * s, 0);
      continue;
    }
    RtSetFontSize(kPrinter, FontPoints(fonts.parcel));
    // The survey item offset restarts from 0 at each parcel label.
    a.LabelItemOffset = 0;
    TextAt(u - 6 * double(text.size()), y - s, text, 0);
    // Survey items follow a parcel label only when a label filter is set and SurveyItemsOnPlot is
    // 0.
    if (a.ParcelLabelFilter != 0 && a.SurveyItemsOnPlot == 0) PrintSurveyItems(app, text, u, y);
  }
}

}  // namespace

namespace cad {

RtPoint PageTransform::Rotated(double x, double y) const {
  // Easting becomes the first axis and northing the second, both scaled by k. With rotation 0 the
  // result is ((Y-Y0)k, (X-X0)k); with 90 it is (-(X-X0)k, (Y-Y0)k).
  const double a = (y - originY) * k, b = (x - originX) * k;
  const double c = CosDegrees(rotation), s = SinDegrees(rotation);
  return {a * c - b * s, a * s + b * c};
}

RtPoint PageTransform::ToPage(double x, double y) const {
  const RtPoint r = Rotated(x, y);
  return {r.x, pageHeight - r.y};
}

// The drawing rotation is held in degrees-minutes-seconds form and converted to decimal degrees
// here.
PageTransform PageTransformOf(const App& app) {
  const cad::Lines& l = app.lines;
  return {app.view.PlotOriginX, app.view.PlotOriginY, l.PaperUnitsPerMetre,
          DmsToDegrees(l.DrawingRotation), PageHeightOf(app)};
}

double PageHeightOf(const App& app) {
  const cad::Lines& l = app.lines;
  // Paper metres times the scale gives ground metres, then k gives page units. For example, 0.279
  // with S 500 and k 20 gives 2790.
  return l.PaperHeight * l.ScaleDenominator * l.PaperUnitsPerMetre;
}

double PageWidthOf(const App& app) {
  const cad::Lines& l = app.lines;
  return l.PaperWidth * l.ScaleDenominator * l.PaperUnitsPerMetre;
}

double GridIntervalForScaleOf(double s) {
  struct Row {
    double from, interval;
  };
  static constexpr Row kRows[] = {{1, double(0.1f)}, {5, 0.5},    {10, 1},     {50, 5},
                                  {100, 10},         {250, 25},   {500, 50},   {1000, 100},
                                  {5000, 500},       {10000, 1000}};
  double interval = 0;
  // The rows rise in order, so the last row not above s wins: s = 600 gives 50, and s below 1
  // gives 0.
  for (const Row& row : kRows) {
    if (row.from <= s) interval = row.interval;
  }
  return interval;
}

double GridLineCount(double interval, double scale, double paperWidth, double paperHeight) {
  // Both paper sides in ground metres, five sizes either way, divided by the interval. For 0.198
  // by 0.279 at S 500 with interval 50 this is 47.7.
  return 10 * (paperWidth + paperHeight) * scale / interval;
}

std::pair<double, double> MeasureOnPrinter(const std::string& text, double points) {
  // Leaves the printer font at the measured size; the page-unit results are divided by 10 to give
  // millimetres.
  RtSetFontSize(kPrinter, points);
  return {RtTextWidth(kPrinter, text) / 10, RtTextHeight(kPrinter, text) / 10};
}

std::string PrintTitleText(const App& app) {
  return app.settings.ZA + "   S=1/" + RtNumText(app.lines.ScaleDenominator) + "   " + RtDate();
}

GridLabelBox PrintTitleBox(const App& app, const GridTextMeasure& measure) {
  const auto [length, height] = measure(PrintTitleText(app), kPrintTitlePoints);
  // The corner and sizes are in millimetres, and the direction (1, 0) keeps the box upright.
  return {{kPrintTitleLeft / 10, kPrintTitleRise / 10}, {1, 0}, length, height};
}

std::vector<PrintedGridLine> PaperGridOf(App& app, const GridTextMeasure& measure) {
  const Lines& l = app.lines;
  dxf::State& d = app.dxf;
  const ui::ViewState& v = app.view;
  const double g = l.GridInterval, s = l.ScaleDenominator;
  std::vector<PrintedGridLine> grid;
  // Written as !(x > 0), this also returns an empty grid for a NaN interval or scale.
  if (!(g > 0) || !(s > 0)) return grid;
  const double w = l.PaperWidth * 1000, h = l.PaperHeight * 1000;
  const double t = DmsToDegrees(l.DrawingRotation);
  GridLabelLayout layout(w, h);
  // The title the output prints at the bottom of the drawing area.
  layout.KeepClearOf(PrintTitleBox(app, measure));
  // Each grid line cut to the paper, with the labels the layout finds room for.
  auto take = [&](const std::string& label, double degrees) {
    // ClipLineToPaper cuts the PaperLine fields set by the loops below in place. A ClipResult of 0
    // means the line misses the paper and is dropped.
    Call(Routines().ClipLineToPaper, app);
    if (d.ClipResult == 0) return;
    PrintedGridLine line{{d.PaperLineStartX, d.PaperLineStartY}, {d.PaperLineEndX, d.PaperLineEndY}, label, degrees, {}};
    const auto [length, height] = measure(label, kGridLabelPoints);
    // A label is tried at each end, laid along the line toward the other end; either, both or
    // neither may find room.
    for (const auto& [at, other] : {std::pair{line.start, line.end}, std::pair{line.end, line.start}}) {
      GridLabelBox box;
      if (layout.Place(at, other, degrees, length, height, box)) line.labels.push_back(box);
    }
    grid.push_back(std::move(line));
  };
  // The labels read as the drawing output's do, at the values it writes.
  const double xDegrees = -GridLabelAngle(360 - t), yDegrees = -GridLabelAngle(270 - t);
  // X values run up the sheet, so their reach uses the paper height, and Y values use the width.
  // Both are in ground metres.
  const double xReach = 5 * l.PaperHeight * s, yReach = 5 * l.PaperWidth * s;
  for (const double value : GridValuesOf(v.PlotOriginX - xReach, v.PlotOriginX + xReach, g)) {
    // An X line is horizontal, with ends far beyond the sheet so the clip sets its length. A value
    // 50 m above the origin at S 500 lies 100 mm up.
    d.PaperLineStartX = -5 * w;
    d.PaperLineEndX = 50 * w;
    d.PaperLineStartY = d.PaperLineEndY = (value - v.PlotOriginX) / s * 1000;
    take(" X=" + RtStr(value), xDegrees);
  }
  for (const double value : GridValuesOf(v.PlotOriginY - yReach, v.PlotOriginY + yReach, g)) {
    d.PaperLineStartX = d.PaperLineEndX = (value - v.PlotOriginY) / s * 1000;
    d.PaperLineStartY = 5 * h;
    d.PaperLineEndY = -5 * h;
    take(" Y=" + RtStr(value), yDegrees);
  }
  return grid;
}

std::string ContourLabelText(double height) {
  const std::string text = RtTrim(RtStr(height));
  // Multiples of 5 keep the whole trimmed text, and other heights keep only their last character:
  // 15 prints "15", 12 prints "2".
  if (std::floor(height / 5) * 5 == height) return text;
  return text.substr(text.size() - 1);
}

std::vector<ContourLabel> ContourLabelsOf(double zs, double ze, double chordLength) {
  std::vector<ContourLabel> labels;
  // The 1 mm added to the rise means level segments still count as rising slightly.
  const double rise = ze - zs + 0.001;
  if (rise == 0) {
    // A fall of exactly 1 mm: the slope is unbounded, so only a whole metre at
    // the start point is reached along the segment.
    if (std::floor(zs) == zs) labels.push_back({0, ContourLabelText(zs), zs});
    return labels;
  }
  // q is chord length per metre of height, and its sign gives the direction. Rising labels start
  // at the next whole metre, falling ones at floor(zs).
  const double q = chordLength / rise;
  double h = std::floor(zs);
  if (q >= 0) h += 1;
  // For zs 12.4, ze 14.6 and length 22, q is about 10: label 13 falls at about 6.0 and 14 at about
  // 16.0, then 26 passes the end. The loop stops after kMostContourLabels labels.
  for (double d = (h - zs) * q; d <= chordLength && labels.size() < kMostContourLabels;
       d += std::fabs(q)) {
    labels.push_back({d, ContourLabelText(h), h});
    h += q > 0 ? 1 : q < 0 ? -1 : 0;
  }
  return labels;
}

std::string OwnMarkSymbol(std::string_view digit) {
  static constexpr const char* kMarks[] = {"",     "・", "◇・", "□＋", "△・",
                                           "○・", "§",  "×",   "＋",   "＊"};
  const double value = RtVal(digit);
  // Only the whole digits 1 to 9 pick a mark; any other text, fractions and 0 give the empty
  // result.
  if (value < 1 || value > 9 || value != std::floor(value)) return "";
  return kMarks[static_cast<int>(value)];
}

std::string PrintedPointName(const std::string& name, const std::string& separator) {
  if (separator.empty()) return name;
  const int at = RtInstr(name, separator);
  // RtInstr gives 0 when the separator is absent. Otherwise everything up to and including its
  // first occurrence is dropped: "A-12" with "-" gives "12".
  if (at == 0) return name;
  return RtMid(name, at + double(separator.size()), 999);
}

std::string PrintedHeight(double z, double decimals) {
  if (decimals == 0 || z == 0) return "";
  // Decimals are clamped to 0 through 9, so a negative count formats with none.
  return RtTrim(FormatDecimals(z, std::clamp(decimals, 0.0, 9.0)));
}

std::string PrintedPointInfo(const std::string& attribute) {
  // A non-zero digit second character is taken as the mark digit and skipped: "A3XYZ" gives "XYZ",
  // while "AXYZ" gives "XYZ" from the second character.
  const bool marked = RtVal(RtMid(attribute, 2, 1)) != 0;
  return RtMid(attribute, marked ? 3 : 2, 99);
}

std::vector<std::string> CharactersOf(std::string_view text) {
  std::vector<std::string> characters;
  for (size_t i = 0; i < text.size();) {
    // A lead byte takes the next byte with it; a lead byte at the very end stands alone.
    const size_t n = rt::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    characters.emplace_back(text.substr(i, n));
    i += n;
  }
  return characters;
}

LabelFonts LabelFontsOf(double s) {
  // For s = 12 the sizes are 5 for points, 9 for parcels, 6 for triangles and 8 for items; only
  // the triangle size is truncated rather than rounded.
  return {static_cast<int>(std::floor(s / 2.5 + 0.5)), static_cast<int>(std::floor(s / 1.3 + 0.5)),
          static_cast<int>(std::floor(s / 2)), static_cast<int>(std::floor(s / 1.5 + 0.5))};
}

std::string SurveyItemText(int column, const std::string& cell) {
  auto withoutBlanks = [](std::string text) {
    std::erase(text, ' ');
    return text;
  };
  switch (column) {
    case 5: return "(" + cell + ")";
    case 7: return "(" + withoutBlanks(cell) + "㎡)";
    case 8: return withoutBlanks(cell) + "㎡";
    default: return cell;
  }
}

}  // namespace cad

void DrawPrintPage(App& app) {
  cad::Lines& l = app.lines;
  // The ink is asked only while no print settings are given. An empty answer keeps black.
  if (l.PrintSettingsGiven == 0) {
    l.InkColour = 0;
    RtPrintStr("ｲﾝｸｶﾗｰ[0,1] 0 ", false);
    app.input.GuideNumber = 178;
    InputPointName(app);
    if (!app.input.Answer.empty()) l.InkColour = app.input.AnswerValue;
  }
  // Colour ink gives each kind of text its own pen. Black ink sets every pen to 0, and
  // PrintRegisteredLines still recomputes the line colour per vertex.
  if (l.InkColour == 1) {
    l.PrintElevationColour = 1;
    l.PrintInfoColour = 2;
    l.PrintNameColour = 3;
    l.PrintGridColour = 8;
    l.PrintMarkColour = 4;
  } else {
    l.PrintElevationColour = l.PrintInfoColour = l.PrintNameColour = 0;
    l.PrintGridColour = l.PrintMarkColour = l.PrintLineColour = 0;
  }
  RtSetFontSize(kPrinter, FontPoints(l.PrintTextSize / 3.5));
  RtSetWindowAttr(kPrinter, 1);
  // The passes run in a fixed order: lines, points, labels, grid, then frame, so later passes
  // print over earlier ones.
  if (l.PrintLineMode >= 1) PrintRegisteredLines(app);
  PrintSelectedPoints(app);
  if (l.AdditionalPlotMode == 0 && app.area.LabelCount != 0) PrintLabels(app);
  if (l.GridInterval != 0) DrawPaperGrid(app);
  if (l.PrintFrame == 1) {
    RtSetLineStyle(kPrinter, ui::kPenSolid);
    // The frame uses the paper size directly: 0.198 by 0.279 m gives a 1980 by 2790 box from the
    // page corner.
    RtLine(kPrinter, 0, 0, l.PaperWidth * 10000, l.PaperHeight * 10000, 0, RtLineShape::Box);
  }
}

void PrintLineSegment(App& app) {
  cad::Lines& l = app.lines;
  const int i = static_cast<int>(l.PrintVertex);
  const int layer = l.LineLayer(i);
  if (LayerHiddenOnPage(app, layer)) return;
  const int from = l.LinePointNumber(i - 1), to = l.LinePointNumber(i);
  if (!IsPrintablePoint(app, from) || !IsPrintablePoint(app, to)) return;
  const cad::PageTransform t = cad::PageTransformOf(app);
  // Only a layer-10 segment whose line type is not 9 prints contour labels; every other shown
  // segment is one straight line.
  if (layer != kContourLayer || l.LineType(i) == 9) {
    const RtPoint a = PageOfPoint(app, t, from), b = PageOfPoint(app, t, to);
    RtLine(kPrinter, a.x, a.y, b.x, b.y, Colour(l.PrintLineColour));
    return;
  }
  // ComputeChordOfLine works on the segment ending at SegmentVertex and fills the chord fields
  // read below.
  l.SegmentVertex = i;
  ComputeChordOfLine(app);
  const points::Store& p = app.points;
  const int start = static_cast<int>(l.ChordStartPoint), end = static_cast<int>(l.ChordEndPoint);
  const double s = l.PrintTextSize;
  for (const cad::ContourLabel& label : cad::ContourLabelsOf(p.PointZ(start), p.PointZ(end), l.ChordLength)) {
    // Labels are placed in ground coordinates along the chord direction, with cosine on X (north)
    // and sine on Y (east), before going to the page.
    const double y = p.PointY(start) + label.distance * SinDegrees(l.ChordDirection);
    const double x = p.PointX(start) + label.distance * CosDegrees(l.ChordDirection);
    const RtPoint at = t.ToPage(x, y);
    // Each label is centred at s/4 per byte and raised by s/2, in the mark colour.
    TextAt(at.x - double(label.text.size()) * s / 4, at.y - s / 2, label.text, Colour(l.PrintMarkColour));
  }
}

void SetPrinterLineStyle(App& app) {
  const std::string& code = app.view.LineTypeCode;
  // The codes are disjoint, so at most one test matches; -1 leaves the current pen alone.
  int style = -1;
  if (code == "0") style = ui::kPenSolid;
  if (code == "1" || code == "2") style = ui::kPenDot;
  if (code == "3" || code == "4") style = ui::kPenDash;
  if (code == "5" || code == "6") style = ui::kPenDashDot;
  if (code == "7" || code == "8") style = ui::kPenDashDotDot;
  if (style >= 0) RtSetLineStyle(kPrinter, style);
}

void ShowLineTypeLegend(App&) {
  // The legend is printed in colour 3, then the main window returns to colour 7.
  RtColor(3);
  // Named as the pens print them: 1 and 2 dotted, 3 and 4 dashed.
  RtPrintStr("[ 0:実線 1,2:点線 3,4:破線 5,6:一点鎖線 7,8:二点鎖線 ]", true);
  RtColor(7);
}

void PointPairToPage(App& app) {
  cad::Lines& l = app.lines;
  const cad::PageTransform t = cad::PageTransformOf(app);
  const points::Store& p = app.points;
  const int from = static_cast<int>(l.JoinFromPoint), to = static_cast<int>(l.JoinToPoint);
  // The results are heights above the bottom edge; they are not flipped to page y.
  const RtPoint a = t.Rotated(p.PointX(from), p.PointY(from));
  const RtPoint b = t.Rotated(p.PointX(to), p.PointY(to));
  l.JoinFromPageX = a.x;
  l.JoinFromPageUp = a.y;
  l.JoinToPageX = b.x;
  l.JoinToPageUp = b.y;
}

void DrawPaperGrid(App& app) {
  const cad::Lines& l = app.lines;
  RtSetLineStyle(kPrinter, ui::kPenDot);
  // The printer colour is set from the elevation pen, while grid lines and labels use the grid
  // pen.
  RtColor(kPrinter, Colour(l.PrintElevationColour));
  const int colour = Colour(l.PrintGridColour);
  const double pageHeight = cad::PageHeightOf(app);
  // Paper millimetres (y upward) to the page.
  auto page = [&](cad::SheetPoint p) { return RtPoint{10 * p.x, pageHeight - 10 * p.y}; };
  const std::vector<cad::PrintedGridLine> grid = cad::PaperGridOf(app, cad::MeasureOnPrinter);
  // The label font is set after PaperGridOf, because the measuring call in it changes the printer
  // font.
  RtSetFontSize(kPrinter, cad::kGridLabelPoints);
  for (const cad::PrintedGridLine& line : grid) {
    const RtPoint a = page(line.start), b = page(line.end);
    RtLine(kPrinter, a.x, a.y, b.x, b.y, colour, RtLineShape::Line, ui::kPenDot);
    for (const cad::GridLabelBox& box : line.labels) {
      const RtPoint at = page(box.corner);
      // Each label is drawn at its box corner, with its angle passed in units of 90 degrees.
      RtSymbol(kPrinter, at.x, at.y, line.label, 1, 1, line.degrees / 90, colour);
    }
  }
}
