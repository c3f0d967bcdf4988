/*
 * Menu choice 3 finds areas from triangles whose corners are points. Each triangle's three side
 * lengths are taken on the plan, or in space when ZE is 3. The longest side, rounded at step 1/T,
 * is the base; the height comes from Heron's area, and their product is the triangle's double
 * area. NextTriangleParcel picks a parcel and may first collect its outline through
 * CollectAreaFigure. InputTriangles then takes corners from the stored selection (source 2) or at
 * the keyboard until the first corner is left empty. Each triangle is printed, drawn as area
 * lines, labelled, and recorded into the parcel block when the source is 1.
 */
#include "area/coordinate_triangles.h"

#include <array>
#include <cmath>
#include <string>

#include "area/coordinate_area_report.h"
#include "area/parcel_file.h"
#include "area/parcel_register.h"
#include "area/triangle_areas.h"
#include "area/triangle_sides.h"
#include "core/app.h"
#include "core/constants.h"
#include "points/resolver.h"
#include "points/table.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/graphics.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/navigator.h"
#include "ui/transform.h"

namespace area {

// Sides 3, 4, 5 with T = 100: Heron gives 6 and the base is 5.00. The height is floor(2·6·100/5 +
// 0.5)/100 = 2.4, and the product 12 is twice the area. Corners in line give a height of 0; a base
// of 0 skips the division, and either makes ok false.
CoordinateTriangle CoordinateTriangleOf(double ab, double bc, double ca, double t) {
  const SemiPerimeterResult s = SemiPerimeterOf(ab, bc, ca);
  const double heron = HeronAreaOf(s.semi_perimeter, ab, bc, ca);
  const double base = std::floor(s.longest_side * t + 0.5) / t;
  const double height = base > 0 ? std::floor(2 * heron * t / base + 0.5) / t : 0;
  return {base, height, base * height, base > 0 && height > 0};
}

}  // namespace area

namespace {

using core::kPrintBuffer;
constexpr RtWindowId kView = RtWindowId::View;
constexpr int kAreaLineLayer = 6;
constexpr int kTriangleSideType = 6;
constexpr int kSideColour = 13;

// Rounds half up to the step: 12.3456 at T = 100 gives 12.35.
double RoundToStep(double length, double t) { return std::floor(length * t + 0.5) / t; }

// ZE 3 makes SideLength add the Z difference to the plan distance.
bool SlopeDistances(const App& app) { return app.settings.ZE == 3; }

// Clearing LineArc keeps an arc from an earlier use of the slot off this vertex.
void AppendSideVertex(App& app, int point, int type) {
  cad::Lines& l = app.lines;
  l.LineVertexCount += 1;
  const double k = l.LineVertexCount;
  l.LinePointNumber(k) = static_cast<int16_t>(point);
  l.LinePointName(k) = app.points.PointName(point);
  l.LineType(k) = static_cast<int16_t>(type);
  l.LineLayer(k) = kAreaLineLayer;
  l.LineArc(k).clear();
}

// The distance P-Q: on the plan, or in space with slope distances.
double SideLength(const App& app, int from, int to) {
  const points::Store& p = app.points;
  const double plan = std::hypot(p.PointX(from) - p.PointX(to), p.PointY(from) - p.PointY(to));
  return SlopeDistances(app) ? std::hypot(plan, p.PointZ(from) - p.PointZ(to)) : plan;
}

// The corners make a triangle whose base and height stay above 0 at the step
// 1/T.
bool CornersMakeTriangle(const App& app, const int (&c)[3]) {
  // The sides are measured in the same order ComputeTriangle uses, so a triple accepted here never
  // gets a base or height of 0 there.
  return area::CoordinateTriangleOf(SideLength(app, c[0], c[1]), SideLength(app, c[2], c[1]),
                                    SideLength(app, c[2], c[0]), app.area.TriangleRounding)
      .ok;
}

void SayNoTriangle(const std::string& text) {
  RtColor(2);
  RtPrintStr(text, true);
  RtColor(7);
}

// The distance P-Q into SideC, drawn and recorded as a two-vertex area line
// (while the line table has room for it).
void MeasureTriangleSide(App& app, int from, int to) {
  const points::Store& p = app.points;
  area::State& a = app.area;
  a.SideC = SideLength(app, from, to);
  RtLine(kView, ViewUnitX(app, p.PointY(from)), ViewUnitY(app, p.PointX(from)), ViewUnitX(app, p.PointY(to)),
         ViewUnitY(app, p.PointX(to)), kSideColour, RtLineShape::Line, 0);
  // The side is drawn even when the table is full; only the two-vertex record is skipped.
  if (app.lines.LineVertexCount + 2 > cad::kLineCapacity) return;
  AppendSideVertex(app, from, 9);
  AppendSideVertex(app, to, kTriangleSideType);
}

// Asks one corner; false when the answer names no point.
bool AskCorner(App& app, const char* prompt, double guide, int& corner, bool mayEnd, bool& ended) {
  points::Store& p = app.points;
  RtPrintTab(44);
  RtPrintStr("[M,L,J,I,Q]", false);
  RtLocate(0, RtCsrlin());
  RtColor(7);
  RtPrintStr(prompt, false);
  app.input.GuideNumber = guide;
  InputText(app);
  // Only the first corner may end the input, by an empty answer.
  if (mayEnd && app.input.Answer.empty()) {
    ended = true;
    return false;
  }
  const PointReference point = ResolvePointNumberOrName(app);
  // An answer that names no point, or a point outside the table, returns false with ended still
  // false, so the caller asks again.
  if (!point.NamesPoint() || !p.InTable(static_cast<long long>(point.number))) return false;
  corner = static_cast<int>(point.number);
  return true;
}

void AddTriangleLabel(App& app, const int (&c)[3]) {
  area::State& a = app.area;
  const points::Store& p = app.points;
  // Labels past the bounds of LabelX are not added, and LabelCount stops growing.
  if (!a.LabelX.Contains(static_cast<long long>(a.LabelCount))) return;
  a.LabelX(a.LabelCount) = (p.PointX(c[0]) + p.PointX(c[1]) + p.PointX(c[2])) / 3;
  a.LabelY(a.LabelCount) = (p.PointY(c[0]) + p.PointY(c[1]) + p.PointY(c[2])) / 3;
  // TriangleNumber starts at 2 in InputTriangles, so the first label and row read 1.
  a.LabelText(a.LabelCount) = "^" + rt::Digits(a.TriangleNumber - 1);
  a.LabelCount += 1;
}

// One triangle row: names, label, record, sides, base and height.
void ComputeTriangle(App& app, const int (&c)[3]) {
  area::State& a = app.area;
  points::Store& p = app.points;
  // Style 2 prints only the number, base, height and product, with no names or sides.
  const bool namesShown = std::round(a.TriangleReportStyle) != 2;
  if (namesShown) {
    std::vector<RtUsingItem> items{a.TriangleNumber - 1};
    for (int k = 0; k < 3; ++k) {
      items.push_back(RtLeft(p.PointName(c[k]), 8));
      items.push_back(RtMid(p.PointName(c[k]), 9, 8));
    }
    RtPrintToFile(kPrintBuffer, RtFormatUsing("####  &      &@ &      &@ &      &@", items), false);
  } else {
    RtPrintToFile(kPrintBuffer, RtFormatUsing("#### ", {a.TriangleNumber - 1}), false);
  }
  AddTriangleLabel(app, c);
  for (int k = 0; k < 3; ++k) AppendToNewPointList(app, c[k]);
  if (a.ParcelSource == 1) {
    std::array<area::StoredVertex, 3> corners;
    for (int k = 0; k < 3; ++k) corners[k] = {double(c[k]), area::ParcelRecordPointName(p.PointName(c[k]))};
    area::AddToParcelBlock(app, area::TriangleRecord(corners));
  }
  a.TriangleNumber += 1;
  // SideC holds each result in turn, so the order sets A = c0-c1, B = c2-c1 and C = c2-c0.
  MeasureTriangleSide(app, c[0], c[1]);
  a.SideA = a.SideC;
  MeasureTriangleSide(app, c[2], c[1]);
  a.SideB = a.SideC;
  MeasureTriangleSide(app, c[2], c[0]);
  const double t = a.TriangleRounding;
  const double ca = RoundToStep(a.SideC, t), ab = RoundToStep(a.SideA, t), bc = RoundToStep(a.SideB, t);
  RtColor(6);
  RtPrintUsingNum("#####.### -- #####.### -- #####.###", {ca, ab, bc}, true);
  if (namesShown) {
    // The decimals follow the step: T above 100 prints three, above 10 two, otherwise one.
    const char* sides = t > 100  ? " ####.### ####.### ####.### "
                        : t > 10 ? " ####.##  ####.##  ####.##  "
                                 : " ####.#   ####.#   ####.#   ";
    RtPrintToFile(kPrintBuffer, RtFormatUsing(sides, {ca, ab, bc}), false);
  }
  // The unrounded sides go in here; CoordinateTriangleOf rounds the base and height itself at step
  // T.
  const area::CoordinateTriangle r = area::CoordinateTriangleOf(a.SideA, a.SideB, a.SideC, t);
  a.TriangleBase = r.base;
  a.TriangleHeight = r.height;
  AddBaseHeightTriangle(app);
}

}  // namespace

Jump CoordinateTriangleArea(App& app) {
  area::State& a = app.area;
  app.output.ReportTitle = "座標三斜計算";
  a.TotalsIndent = 55;
  if (SlopeDistances(app)) {
    RtPrintStr("斜面", false);
    app.output.ReportTitle = "斜面" + app.output.ReportTitle;
  }
  InputTriangleRounding(app);
  RtPrintStr(" 様式   0:座標+三辺+三斜   1:三辺+三斜   2:三斜   0", false);
  app.input.GuideNumber = 267;
  InputMenuChoice(app);
  // An empty answer counts as style 0.
  a.TriangleReportStyle = app.input.Answer.empty() ? 0 : app.input.AnswerValue;
  return {NextTriangleParcel};
}

Jump NextTriangleParcel(App& app) {
  area::State& a = app.area;
  points::Store& p = app.points;
  // The double-area total restarts for each parcel, and state 1 marks that an outline taken here
  // only serves the triangles.
  a.DoubleAreaSum = 0;
  a.ParcelTriangleState = 1;
  EditParcelRegister(app);
  // Without a parcel source there is no outline or stored block; triangles are asked at once.
  if (a.ParcelSource == 0) return {StartTriangleInput};
  if (a.TriangleReportStyle != 0) a.AreaTableMode = 1;
  if (a.ParcelSource == 2 && a.TriangleBlockStart == a.TriangleBlockEnd) {
    // A stored parcel without triangles, or with an empty triangle block.
    RtColor(5);
    RtPrintStr("三斜データはありません", true);
    RtColor(7);
    return {NextTriangleParcel};
  }
  // The stored outline is read first from selection entry 0 up to TriangleBlockStart. FinishFigure
  // then starts the triangles one past it.
  if (a.ParcelTriangleState == 2) {
    p.SelectionIndex = 0;
    p.SelectionLast = a.TriangleBlockStart;
    return {CollectAreaFigure};
  }
  // Series mode goes straight to triangles without asking an outline.
  if (a.ParcelSeriesMode != 0) return {StartTriangleInput};
  app.traverse.DistancePromptFlag = 0;
  a.ParcelTriangleState = 1;
  RtColor(5);
  RtPrintStr(" 外周を入力してください", true);
  RtColor(7);
  return {CollectAreaFigure};
}

Jump StartTriangleInput(App& app) {
  RtColor(5);
  RtPrintStr(" 三斜の３点を入力してください", true);
  RtColor(7);
  app.area.StoredTriangleIndex = 0;
  return {InputTriangles};
}

Jump InputTriangles(App& app) {
  area::State& a = app.area;
  points::Store& p = app.points;
  a.TriangleNumber = 2;
  if (std::round(a.TriangleReportStyle) == 2) {
    RtPrintToFile(kPrintBuffer, " 番号   底辺     高さ         積");
    a.TotalsIndent = 0;
  } else {
    RtPrintToFile(kPrintBuffer,
                  " 番号   A        B        C         C-A      A-B      B-C      底辺     高さ         積");
  }
  if (a.ParcelSource == 2) {
    // Corners are taken three at a time. With StoredTriangleIndex 11 and SelectionIndex 16,
    // entries 11 to 13 and 14 to 16 are read, then 17 stops the loop. A triple that makes no
    // triangle is reported and skipped.
    while (a.StoredTriangleIndex + 2 <= p.SelectionIndex + 1) {
      const double i = a.StoredTriangleIndex;
      const int c[3] = {p.SelectionList(i), p.SelectionList(i + 1), p.SelectionList(i + 2)};
      a.StoredTriangleIndex += 3;
      if (!CornersMakeTriangle(app, c)) {
        SayNoTriangle("三角形になりません  " + RtTrim(p.PointName(c[0])) + " " + RtTrim(p.PointName(c[1])) + " " +
                      RtTrim(p.PointName(c[2])));
        continue;
      }
      ComputeTriangle(app, c);
    }
  } else {
    // Asked triangles go between a start record and an end record in the new parcel's block, and
    // the block is closed after the end record.
    if (a.ParcelSource == 1) area::AddToParcelBlock(app, std::string(area::kTriangleBlockRecord));
    for (;;) {
      int c[3] = {0, 0, 0};
      bool ended = false;
      if (!AskCorner(app, "ANO.", 130, c[0], true, ended)) {
        if (ended) break;
        continue;
      }
      // A missing B or C corner discards the whole triangle, and input starts again at A.
      if (!AskCorner(app, "BNO.", 131, c[1], false, ended) || !AskCorner(app, "CNO.", 132, c[2], false, ended)) {
        SayNoTriangle("点がありません。三角形をもう一度入力してください");
        continue;
      }
      // Corners in line or on one another: nothing is written, the triangle is
      // asked again.
      if (!CornersMakeTriangle(app, c)) {
        SayNoTriangle("三角形になりません。三角形をもう一度入力してください");
        continue;
      }
      ComputeTriangle(app, c);
    }
    if (a.ParcelSource == 1) {
      area::AddToParcelBlock(app, std::string(area::kTriangleBlockEndRecord));
      area::FinishParcelBlock(app);
    }
  }
  // Totals are printed once after every triangle of the parcel, then the next parcel is chosen.
  PrintTriangleAreaTotals(app);
  return {NextTriangleParcel};
}
