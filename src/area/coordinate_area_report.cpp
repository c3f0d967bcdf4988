/*
 * Computes a figure's area from the coordinates of its vertices and prints it as a simple S line
 * or as a right-angle or double-meridian table. ChooseAreaParcel prepares a parcel.
 * CollectAreaFigure then stores each vertex's point number in SelectionList and keeps a running
 * shoelace sum in ReportAreaStore. FinishFigure shows S, prints the table chosen in
 * CoordinateAreaReport, adds the outline to the area lines and jumps onward. The tables recompute
 * their rows from SelectionList, so they need SelectionIndex set to the vertex count first.
 * ParcelSource 1 also writes boundary records, and ParcelTriangleState 1 or 2 sends control on to
 * the triangle input after the outline.
 */
#include "area/coordinate_area_report.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "area/coordinate_triangles.h"
#include "area/parcel_division.h"
#include "area/parcel_outline.h"
#include "area/parcel_file.h"
#include "area/parcel_register.h"
#include "area/polygon.h"
#include "core/app.h"
#include "core/constants.h"
#include "core/numeric.h"
#include "core/routines.h"
#include "points/geometry.h"
#include "points/point_input.h"
#include "points/three_point_input.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/navigator.h"
#include "ui/view.h"

namespace {

using area::Vertex;
using core::kPrintBuffer;

// A figure holds at most this many vertices: SelectionList from entry 1000 on is
// the division's working space, and the entry after the last vertex its
// closing copy.
constexpr double kMostFigureVertices = 999;

// An open parcel gets no closing line and adds no area. Reports print "開放画地" where S or the totals
// would stand.
bool IsOpenParcel(const App& app) { return app.area.ParcelKind == "2"; }
// With a loaded parcel (source 2), SelectionLast at -1 means its stored vertices have all been
// taken.
bool LoadedVerticesUsedUp(const App& app) {
  return app.area.ParcelSource == 2 && app.points.SelectionLast == -1;
}

// Both points go through RoundCoordinate, so the running S uses the same rounded values as
// FigureVertices gives the tables.
Vertex RoundedWorkPoint(const App& app) {
  return {RoundCoordinate(app, app.points.WorkPointX), RoundCoordinate(app, app.points.WorkPointY)};
}
Vertex RoundedFromPoint(const App& app) {
  return {RoundCoordinate(app, app.points.FromPointX), RoundCoordinate(app, app.points.FromPointY)};
}

// The vertices of the finished figure, rounded as the area takes them.
std::vector<Vertex> FigureVertices(const App& app) {
  const points::Store& p = app.points;
  std::vector<Vertex> vertices;
  // At least one vertex is taken, even when SelectionIndex is 0 or below.
  const double n = p.SelectionIndex < 1 ? 1 : p.SelectionIndex;
  for (double i = 0; i < n; i += 1) {
    const double point = p.SelectionList(i);
    vertices.push_back({RoundCoordinate(app, p.PointX(point)), RoundCoordinate(app, p.PointY(point))});
  }
  return vertices;
}

// A closed figure whose outline crosses itself encloses no area its shoelace
// sum could give (a bow tie of two equal triangles sums to 0).
bool CrossingOutline(const App& app) {
  // Open parcels are never tested for crossings.
  if (IsOpenParcel(app)) return false;
  std::vector<area::PlanePoint> outline;
  for (const Vertex& v : FigureVertices(app)) outline.push_back({v.x, v.y});
  return area::CrossesItself(outline);
}

constexpr const char* kCrossingOutline = "外周が交差しています";

// The name of vertex i in its 10-column field and the characters 11 to 16
// behind it, which push the rest of the row to the right.
std::string RowStart(const App& app, double i, std::string_view numbers, std::initializer_list<double> values) {
  // The name fills the 10-column field, and RtMid adds its characters 11 to 16, which push the
  // rest of the row to the right.
  const std::string& name = app.points.PointName(app.points.SelectionList(i));
  std::vector<RtUsingItem> items = {name, RtMid(name, 11, 6)};
  for (double v : values) items.emplace_back(v);
  return RtFormatUsing(std::string("&        &@") + std::string(numbers), items);
}

// Printed without ending the line; the caller's empty print that follows ends the row.
void PrintEdgeDistance(double edge) { RtPrintToFile(kPrintBuffer, RtFormatUsing("#####.###", {edge}), false); }

// Prints a note in place of the totals for an open or crossing outline. Otherwise it prints the
// sum and half its absolute value. For example, a unit square sums to ±2 and gives an area of 1.
void PrintAreaTableTotals(App& app, int indent, double sum) {
  const std::string blanks(static_cast<size_t>(indent), ' ');
  if (IsOpenParcel(app)) {
    RtPrintToFile(kPrintBuffer, blanks + "開放画地");
    return;
  }
  if (CrossingOutline(app)) {
    RtPrintToFile(kPrintBuffer, blanks + kCrossingOutline);
    return;
  }
  RtPrintToFile(kPrintBuffer, blanks + RtFormatUsing("合計     #############.######", {sum}));
  RtPrintToFile(kPrintBuffer, blanks + RtFormatUsing("面積     #############.####### ㎡", {std::fabs(sum) / 2}));
}

// Rounded so that a style of 1.6 picks the same table as 2.
double RoundedStyle(const App& app) { return std::round(app.area.AreaReportStyle); }

// Step 11 on: the figure is complete.
Jump FinishFigure(App& app) {
  area::State& a = app.area;
  points::Store& p = app.points;
  // A new parcel being registered (source 1) has its block closed here, except in triangle state
  // 1, where the triangle input closes it.
  if (a.ParcelSource == 1 && a.ParcelTriangleState != 1) area::FinishParcelBlock(app);
  // The work point goes back to the first vertex, so the drawn line closes the figure.
  p.WorkPointX = a.FirstVertexX;
  p.WorkPointY = a.FirstVertexY;
  if (!IsOpenParcel(app)) DrawLineToPoint(app);
  // A loaded parcel keeps the selection count it came with; other sources take the vertex count
  // for the tables.
  if (a.ParcelSource != 2) p.SelectionIndex = a.AreaVertexCount;
  const double s = a.ReportAreaStore.S;
  // With triangle state 1 or 2 the outline is only drawn and recorded; its area is neither shown
  // nor stored.
  if (a.ParcelTriangleState < 1) {
    a.ParcelArea = s;
    // An outline that crosses itself shows no area and adds none to the totals.
    const bool crossing = CrossingOutline(app);
    if (crossing) {
      RtColor(2);
      RtPrintStr(std::string("※ ") + kCrossingOutline, true);
      RtColor(7);
      // A crossing outline leaves ParcelArea at 0, so it adds nothing to the totals.
      a.ParcelArea = 0;
    } else {
      if (IsOpenParcel(app)) {
        RtColor(2);
        RtPrintStr("※ 開放画地", false);
        RtColor(7);
        RtPrintStr("   参考", false);
        // An open parcel still shows S as a reference, but ParcelArea stays 0.
        a.ParcelArea = 0;
      }
      RtPrintUsingNum("S=##########.####### ㎡", {s}, true);
    }
    if (a.AreaTableMode == 0) {
      if (IsOpenParcel(app)) {
        RtPrintToFile(kPrintBuffer, "(開放画地)");
      } else if (crossing) {
        RtPrintToFile(kPrintBuffer, std::string("(") + kCrossingOutline + ")");
      } else if (a.AreaReportStyle == 0) {
        RtPrintToFile(kPrintBuffer, "");
        RtPrintToFile(kPrintBuffer, RtFormatUsing("               S=##########.####### ㎡", {s}));
      }
      // A pending division goes to the division menu. This skips the tables, the area lines and
      // the return to the chooser.
      if (a.DivisionPending == 1) {
        RtCls();
        a.DivisionFromReport = 1;
        return {ParcelDivisionMenu};
      }
    }
    // Styles 1 and 2 print the right-angle table, and 3 and 4 the double-meridian one. Any other
    // rounded style prints neither.
    if (a.AreaReportStyle >= 1) {
      const double style = RoundedStyle(app);
      if (style == 1 || style == 2) PrintRightAngleAreaTable(app);
      if (style == 3 || style == 4) PrintDoubleMeridianAreaTable(app);
    }
  }
  AddParcelOutlineAsAreaLines(app);
  if (a.ParcelTriangleState >= 1) {
    if (a.AreaTableMode == 0) RtPrintToFile(kPrintBuffer, "");
    // In state 2 the stored triangles follow the outline in the selection. Reading starts one past
    // TriangleBlockStart and runs up to TriangleBlockEnd.
    if (a.ParcelTriangleState == 2) {
      a.StoredTriangleIndex = a.TriangleBlockStart + 1;
      p.SelectionIndex = a.TriangleBlockEnd;
      return {InputTriangles};
    }
    return {StartTriangleInput};
  }
  return {ChooseAreaParcel};
}

// The figure holds as many vertices as it may: the last one ends it.
void SayFigureIsFull() {
  RtColor(2);
  RtPrintStr("頂点は999点までです。ここで図形を閉じます", true);
  RtColor(7);
}

}  // namespace

namespace area {

// Each row uses its cyclic neighbours, and the p values sum to twice the signed area. Unit square
// (0,0),(1,0),(1,1),(0,1): d is -1, 1, 1, -1, and p is 0, 1, 1, 0, which sums to 2, an area of 1.
std::vector<RightAngleRow> RightAngleRowsOf(std::span<const Vertex> v) {
  const size_t n = v.size();
  std::vector<RightAngleRow> rows;
  for (size_t i = 0; i < n; ++i) {
    // Adding n before the modulo keeps i-1 from wrapping the unsigned index at i = 0. With no
    // vertices the loop does not run.
    const Vertex& before = v[(i + n - 1) % n];
    const Vertex& after = v[(i + 1) % n];
    const double d = after.y - before.y;
    rows.push_back({d, v[i].x * d, std::hypot(before.x - v[i].x, before.y - v[i].y)});
  }
  return rows;
}

// The running dmd adds Y(i) - Y(i-2), and for i = 0 and i = 1 the last vertex stands in for the
// vertex two back. For the same unit square, dx is 0, 1, 0, -1 and dmd is -1, -2, -1, 0. The p sum
// is -2, the opposite sign to the right-angle table, which PrintAreaTableTotals removes with fabs.
std::vector<DoubleMeridianRow> DoubleMeridianRowsOf(std::span<const Vertex> v) {
  const size_t n = v.size();
  std::vector<DoubleMeridianRow> rows;
  double dmd = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vertex& before = v[(i + n - 1) % n];
    const Vertex& k = i >= 2 ? v[i - 2] : v[n - 1];
    const double dx = v[i].x - before.x;
    dmd += v[i].y - k.y;
    rows.push_back({dx, dmd, dmd * dx, std::hypot(before.x - v[i].x, before.y - v[i].y)});
  }
  return rows;
}

FigureArea FigureAreaAfter(double sum, Vertex first, double second_x, Vertex before, Vertex p, Vertex n) {
  // Vertex p's cross term (X before minus X next, times its Y) becomes final once n is known. The
  // closing terms for the first vertex and n are recomputed on every call. Square (0,0),(1,0):
  // with n = (1,1), S = 0.5. With n = (0,1), sum = 1 and S = 1.
  sum += (before.x - n.x) * p.y;
  return {sum, std::fabs(sum + (n.x - second_x) * first.y + (p.x - first.x) * n.y) / 2};
}

}  // namespace area

Jump CoordinateAreaReport(App& app) {
  RtPrintStr(" 様式  0:簡易  1:直角  2:直角距離  3:倍横距  4:倍横距距離 0", false);
  app.input.GuideNumber = 268;
  InputMenuChoice(app);
  // The style is stored as answered; RoundedStyle rounds it where the tables are chosen.
  app.area.AreaReportStyle = app.input.AnswerValue;
  return {ChooseAreaParcel};
}

Jump ChooseAreaParcel(App& app) {
  area::State& a = app.area;
  app.output.ReportTitle = "座標面積計算書";
  // Each parcel starts in triangle state 0, so FinishFigure shows and stores its area.
  a.ParcelTriangleState = 0;
  app.traverse.DistancePromptFlag = 0;
  EditParcelRegister(app);
  // Table styles set AreaTableMode, which suppresses FinishFigure's simple S line and division
  // jump.
  if (a.AreaReportStyle >= 1) {
    a.AreaTableMode = 1;
    app.points.PointInputMode = 0;
  }
  return {CollectAreaFigure};
}

Jump CollectAreaFigure(App& app) {
  area::State& a = app.area;
  points::Store& p = app.points;
  area::State::ReportArea& r = a.ReportAreaStore;
  // The running sum and S restart for each figure.
  r.Sum = 0;
  r.S = 0;
  InputPointCNext(app);
  if (ui::Abandoned(app)) return {ChooseAreaParcel};
  p.SelectionList(0) = static_cast<int16_t>(p.CurrentPointNumber);
  WriteBoundaryPointRecord(app);
  // The first vertex is kept twice: for the closing line in FinishFigure and for the closing terms
  // of S.
  a.FirstVertexX = p.FromPointX = p.FirstLineStartX;
  a.FirstVertexY = p.FromPointY = p.FirstLineStartY;
  InputPoint(app);
  // An escape at the second vertex abandons the figure as one at the first
  // does: there is no second vertex for the area to close on.
  if (ui::Abandoned(app)) return {ChooseAreaParcel};
  p.SelectionList(1) = static_cast<int16_t>(p.CurrentPointNumber);
  // The count is the index of the second vertex. Each pass raises it to the index the next vertex
  // takes.
  a.AreaVertexCount = 1;
  DrawLineToPoint(app);
  // Before starts at the first vertex, because the second vertex is the first p whose neighbours
  // become known.
  r.FirstX = RoundCoordinate(app, a.FirstVertexX);
  r.FirstY = RoundCoordinate(app, a.FirstVertexY);
  r.SecondX = RoundCoordinate(app, p.WorkPointX);
  r.BeforeX = r.FirstX;
  r.BeforeY = r.FirstY;
  for (;;) {
    WriteBoundaryPointRecord(app);
    a.AreaVertexCount += 1;
    if (a.ParcelSource != 2) {
      app.input.GuideNumber = 243;
      ShowGuide(app);
    }
    // A loaded open parcel stops once its vertices are used, before asking another. For example, a
    // two-vertex one is never asked a third.
    if (LoadedVerticesUsedUp(app) && IsOpenParcel(app)) break;
    // Reading stops with vertex indices 0 to 998, leaving the working space from entry 1000 and
    // the closing copy untouched.
    if (a.AreaVertexCount >= kMostFigureVertices) {
      SayFigureIsFull();
      break;
    }
    InputFromPoint(app);
    p.SelectionList(a.AreaVertexCount) = static_cast<int16_t>(p.CurrentPointNumber);
    app.input.Answer.clear();
    app.view.LastCrossName.clear();
    DrawLineToPoint(app);
    // p is the previous vertex (the work point) and n is the new one (the from point). Both are
    // rounded as the tables round them.
    const Vertex previous = RoundedWorkPoint(app);
    const area::FigureArea next =
        area::FigureAreaAfter(r.Sum, {r.FirstX, r.FirstY}, r.SecondX, {r.BeforeX, r.BeforeY}, previous,
                              RoundedFromPoint(app));
    r.Sum = next.sum;
    r.S = next.s;
    r.BeforeX = previous.x;
    r.BeforeY = previous.y;
    // The new vertex becomes the start of the next line and the p of the next step.
    p.WorkPointX = p.FromPointX;
    p.WorkPointY = p.FromPointY;
    // An escape from the third vertex on ends the figure with the vertices taken instead of
    // abandoning it, and FinishFigure closes it to the first vertex.
    if (ui::Abandoned(app) || LoadedVerticesUsedUp(app)) break;
  }
  return FinishFigure(app);
}

// The frame of an area table: its heading (and the distance column's, shown in
// style `edgeStyle`) and the indent of its totals.
struct AreaTableFrame {
  // The rounded style that adds the distance column: 2 for the right-angle table and 4 for the
  // double-meridian one.
  double edgeStyle;
  std::string_view heading, edgeHeading;
  int totalsIndent;
};

// One row a vertex of the figure (`rowsOf` its rows, `rowText` a row's text
// from the vertex number, the vertex and the row), then the totals of the
// rows' products.
template <typename Row, typename RowText>
void PrintAreaTable(App& app, const AreaTableFrame& frame, std::vector<Row> (*rowsOf)(std::span<const Vertex>),
                    RowText rowText) {
  // Exact comparison, so 1 and 3 print tables without distances.
  const bool withEdges = RoundedStyle(app) == frame.edgeStyle;
  RtPrintToFile(kPrintBuffer, frame.heading, false);
  if (withEdges) RtPrintToFile(kPrintBuffer, frame.edgeHeading, false);
  RtPrintToFile(kPrintBuffer, "");
  // Rows come from the selection, not from the running sum. The two agree only while
  // SelectionIndex counts the figure's vertices.
  const std::vector<Vertex> v = FigureVertices(app);
  const std::vector<Row> rows = rowsOf(v);
  double sum = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    // The p total is twice the signed area; PrintAreaTableTotals halves its absolute value.
    sum += rows[i].p;
    RtPrintToFile(kPrintBuffer, rowText(double(i), v[i], rows[i]), false);
    if (withEdges) PrintEdgeDistance(rows[i].edge);
    RtPrintToFile(kPrintBuffer, "");
  }
  PrintAreaTableTotals(app, frame.totalsIndent, sum);
}

void PrintRightAngleAreaTable(App& app) {
  constexpr AreaTableFrame kFrame{2, "  測点          Ｘ           Ｙ       Yn+1-Yn-1      Xn･(Yn+1-Yn-1)", "   距離", 38};
  PrintAreaTable(app, kFrame, area::RightAngleRowsOf,
                 [&app](double i, const Vertex& at, const area::RightAngleRow& r) {
                   return RowStart(app, i, "########.### ########.### ########.### ###########.######",
                                   {at.x, at.y, r.d, r.p});
                 });
}

void PrintDoubleMeridianAreaTable(App& app) {
  constexpr AreaTableFrame kFrame{
      4, "   測点         Ｘ           Ｙ         X-X       倍横距          倍面積", "       距離", 47};
  PrintAreaTable(app, kFrame, area::DoubleMeridianRowsOf,
                 [&app](double i, const Vertex& at, const area::DoubleMeridianRow& r) {
                   return RowStart(app, i, "########.### ########.### ######.### ######.### ###########.######",
                                   {at.x, at.y, r.dx, r.dmd, r.p});
                 });
}

void WriteBoundaryPointRecord(App& app) {
  // Only a parcel being registered (source 1) gets boundary records.
  if (app.area.ParcelSource != 1) return;
  const points::Store& p = app.points;
  area::AddToParcelBlock(app, area::BoundaryPointRecord(p.CurrentPointNumber,
                                                        area::ParcelRecordPointName(p.PointName(p.CurrentPointNumber))));
}
