/*
 * Runs the parcel division menu and its choices. The selected points become division vertices, and
 * the divisions by area and by distance pass them, with the base point and base azimuth, to the
 * functions of division_geometry. The results then print the trials, draw the cut and register the
 * cut points. ShowDivisionTarget runs first on each visit to the menu: it reverses the selection
 * when its computed area is negative, closes it with a copy of the first point and sets
 * DivisionParcelArea, which the target checks rely on. Each step returns the next Jump, and a
 * refusal or failure goes back to the question it came from.
 */
#include "area/parcel_division.h"

#include <cmath>
#include <string>
#include <vector>

#include "area/area_menu.h"
#include "area/coordinate_area_report.h"
#include "area/division_geometry.h"
#include "area/parcel_edit.h"
#include "area/running_area.h"
#include "cogo/base_line_tools.h"
#include "core/app.h"
#include "core/numeric.h"
#include "core/sound.h"
#include "points/registration.h"
#include "runtime/console.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/view.h"

namespace {

// ShowDivisionTarget copies the selection to the entries from here on while reversing it in place.
constexpr int kWalkListStart = 1000;

// A number as a plain PRINT item: its number text and one blank after it.
std::string Plain(double x) { return RtStr(x) + " "; }

// The SelectionIndex selected points in selection order, each with its point number; the closing
// copy at entry SelectionIndex is not included.
std::vector<area::DivisionVertex> ParcelVertices(const App& app) {
  const points::Store& p = app.points;
  std::vector<area::DivisionVertex> v;
  for (int i = 0; i < p.SelectionIndex; ++i) {
    const int number = p.SelectionList(i);
    v.push_back({{p.PointX(number), p.PointY(number)}, number});
  }
  return v;
}

area::PlanePoint BasePoint(const App& app) { return {app.cogo.BasePointX, app.cogo.BasePointY}; }

// Refusals return to the distance question for choice 6 and to the area question for choices 5 and
// 7.
Jump QuestionOf(const App& app) {
  return {app.area.DivisionChoice == 6 ? DivideParcelByDistance : DivideParcelByArea};
}

Jump Fail(App& app) {
  RtColor(2);
  RtPrintStr(" 計算出来ません", true);
  RtColor(7);
  return QuestionOf(app);
}

// A division that cannot be made, said in colour 2 with the land number of a
// parcel from the parcel file; nothing is registered or drawn.
void SayNoDivision(const App& app, const std::string& why) {
  const area::State& a = app.area;
  // A lot number starting with '@' marks a parcel from the parcel file; ShowDivisionTarget took
  // DivisionLotNumber from it.
  const bool fromFile = !a.CurrentLotNumber.empty() && a.CurrentLotNumber[0] == '@';
  RtColor(2);
  RtPrintStr(" " + (fromFile ? "地番＝" + a.DivisionLotNumber + "  " : std::string()) + why, true);
  RtColor(7);
}

// The line for the target, or at the distance, crosses the boundary more than
// twice: the parcel would fall into more than two pieces.
Jump RefuseCrossingCut(App& app, int crossings) {
  SayNoDivision(app, "分割線が境界と" + std::to_string(crossings) + "回交わるため分割できません");
  return QuestionOf(app);
}

std::vector<area::PlanePoint> Outline(const std::vector<area::DivisionVertex>& v) {
  std::vector<area::PlanePoint> outline;
  for (const area::DivisionVertex& d : v) outline.push_back(d.p);
  return outline;
}

bool OutlineCrossesItself(const App& app) { return area::CrossesItself(Outline(ParcelVertices(app))); }

// A parcel whose outline crosses itself has no area to divide.
Jump RefuseCrossingOutline(App& app) {
  SayNoDivision(app, "外周が交差している画地は分割できません");
  return {ParcelDivisionMenu};
}

// The trace line of a trial: the value tried and the area of the trial before.
void PrintTrials(App& app, const std::vector<area::Trial>& trials) {
  area::State& a = app.area;
  for (const area::Trial& t : trials) {
    // RunningArea holds the previous trial's area (at first, whatever an earlier step left there),
    // so each printed line pairs a value with the area one trial behind. After the loop it holds
    // the last trial's area.
    a.DivisionRoundCount += 1;
    RtPrintNum(t.value, false);
    RtPrintZone();
    RtPrintNum(a.RunningArea, true);
    a.RunningArea = t.area;
  }
}

// The result line and the two cut points drawn and registered.
Jump OutputDivision(App& app, const area::Cut& cut, double azimuth) {
  area::State& a = app.area;
  points::Store& p = app.points;
  p.CoordinateDisplayMode = 1;
  RtPrintStr("", true);
  // Choice 7 cuts through the base point at offset 0, so it prints no distance.
  if (a.DivisionChoice != 7) RtPrintStr("距離＝" + Plain(RoundDistance(app, a.DivisionCutOffset)), false);
  RtPrintStr("   面積＝" + Plain(cut.area) + "㎡", true);
  RtPrintStr("", true);
  // The frame is turned back to plan X and Y with the same base point and azimuth the cut was
  // computed in.
  const area::PlanePoint first = area::FromFrame(cut.first, BasePoint(app), azimuth);
  const area::PlanePoint second = area::FromFrame(cut.second, BasePoint(app), azimuth);
  // The cut is drawn from the second point (From) to the first (Work) in colour 8, then the colour
  // goes back to 9; both points are registered with Z 0, first then second.
  p.FromPointX = second.x;
  p.FromPointY = second.y;
  p.WorkPointX = first.x;
  p.WorkPointY = first.y;
  DrawStationMarker(app);
  p.WorkPointZ = 0;
  app.input.Answer.clear();
  app.view.LineToPointColour = 8;
  DrawLineToPointInColour(app);
  app.view.LineToPointColour = 9;
  StorePoint(app, {first.x, first.y, 0});
  StorePoint(app, {second.x, second.y, 0});
  return QuestionOf(app);
}

// The cut through the base point when it is a vertex: one point on the edge
// where the fan from it first exceeds the target.
Jump DivideThroughVertexAt(App& app, int baseIndex) {
  area::State& a = app.area;
  points::Store& p = app.points;
  const std::vector<area::DivisionVertex> v = ParcelVertices(app);
  const area::VertexCut cut = area::DivideThroughVertex(v, baseIndex, a.DivisionTargetArea);
  // crossesBoundary is tested before ok: a crossing cut also has ok false, and without this order
  // it would get only the plain failure message.
  if (cut.crossesBoundary) {
    SayNoDivision(app, "分割線が画地の外を通るか境界と交わるため分割できません");
    return {DivideParcelByArea};
  }
  if (!cut.ok) return Fail(app);
  // First the leg from vertex `to` along its edge is drawn, using the cut's length and direction;
  // then the cut itself is drawn from the base vertex in colour 8.
  p.FromPointX = v[cut.to].p.x;
  p.FromPointY = v[cut.to].p.y;
  p.HorizontalDistance = cut.length;
  app.cogo.PolarAzimuth = cut.direction;
  app.input.Answer.clear();
  p.WorkPointX = cut.p.x;
  p.WorkPointY = cut.p.y;
  DrawLineToPoint(app);
  p.WorkPointZ = 0;
  p.FromPointX = v[baseIndex].p.x;
  p.FromPointY = v[baseIndex].p.y;
  app.view.LineToPointColour = 8;
  DrawLineToPointInColour(app);
  app.view.LineToPointColour = 9;
  // The distance along the edge is shown whatever the sight settings.
  RtPrintStr(RtTrim(p.PointName(v[cut.to].number)) + " ｶﾗ ", false);
  RtPrintUsingNum("L=######.###", {RoundDistance(app, cut.length)}, true);
  StorePoint(app, {cut.p.x, cut.p.y, 0});
  return {DivideParcelByArea};
}

Jump DivideParallel(App& app) {
  area::State& a = app.area;
  const area::AreaDivision d =
      area::DivideParallelByArea(ParcelVertices(app), BasePoint(app), app.cogo.BaseAzimuth, a.DivisionTargetArea);
  PrintTrials(app, d.trials);
  // The last offset tried is kept even when the search fails.
  a.DivisionCutOffset = d.offset;
  if (d.crossesBoundary) return RefuseCrossingCut(app, d.cut.crossings);
  if (!d.ok) return Fail(app);
  return OutputDivision(app, d.cut, app.cogo.BaseAzimuth);
}

Jump DivideThroughBasePoint(App& app) {
  area::State& a = app.area;
  const std::vector<area::DivisionVertex> v = ParcelVertices(app);
  const area::PlanePoint base = BasePoint(app);
  // A base point that equals a vertex after coordinate rounding takes the vertex cut. A vertex on
  // the base point would give DirectionRangeOf a leg without length.
  for (size_t i = 0; i < v.size(); ++i) {
    if (RoundCoordinate(app, v[i].p.x) == RoundCoordinate(app, base.x) &&
        RoundCoordinate(app, v[i].p.y) == RoundCoordinate(app, base.y)) {
      return DivideThroughVertexAt(app, static_cast<int>(i));
    }
  }
  const area::DirectionRange r = area::DirectionRangeOf(v, base);
  // The direction range is printed before the trials, lower first.
  RtPrintNum(r.lower, false);
  RtPrintNum(r.upper, true);
  RtPrintStr("", true);
  const area::AreaDivision d = area::DivideThroughPoint(v, base, a.DivisionTargetArea);
  PrintTrials(app, d.trials);
  a.DivisionCutOffset = 0;
  // A failed search leaves the user's base line as it was.
  if (d.crossesBoundary) return RefuseCrossingCut(app, d.cut.crossings);
  if (!d.ok) return Fail(app);
  // In the found direction's frame the cut lies at offset 0, and OutputDivision converts the cut
  // points with it.
  app.cogo.BaseAzimuth = d.azimuth;
  return OutputDivision(app, d.cut, d.azimuth);
}

}  // namespace

Jump SelectParcelToDivide(App& app) {
  // Sets the flags for choosing a parcel to divide, then hands control to the area parcel chooser.
  app.area.SelectionPolylineOn = 1;
  app.area.DivisionPending = 1;
  app.points.PointInputMode = 0;
  return {ChooseAreaParcel};
}

void ShowDivisionTarget(App& app) {
  area::State& a = app.area;
  points::Store& p = app.points;
  ComputeParcelArea(app);
  const double area = a.RunningArea;
  // RtMid from position 2 drops the '@' of a file parcel's lot number and keeps up to 20
  // characters. Otherwise DivisionLotNumber keeps its earlier value.
  if (!a.CurrentLotNumber.empty() && a.CurrentLotNumber[0] == '@') {
    a.DivisionLotNumber = RtMid(a.CurrentLotNumber, 2, 20);
  }
  const int n = static_cast<int>(p.SelectionIndex);
  if (area < 0) {
    // A negative area reverses the selection. Example: A,B,C is copied to entries 1000 to 1002,
    // then written back to entries 2, 1 and 0, giving C,B,A.
    for (int k = 0; k < n; ++k) p.SelectionList(kWalkListStart + k) = p.SelectionList(k);
    for (int k = 0; k < n; ++k) p.SelectionList(n - 1 - k) = p.SelectionList(kWalkListStart + k);
  }
  a.DivisionParcelArea = std::fabs(area);
  RtPrintStr("", true);
  for (int i = 0; i < n; ++i) {
    const std::string& name = p.PointName(p.SelectionList(i));
    // Each name is printed as one blank, then its first 8 characters in an 8-wide field, then
    // characters 9 to 16.
    RtPrintStr(RtFormatUsing(" &      &", {RtLeft(name, 8)}) + RtMid(name, 9, 8), false);
  }
  // The closing copy of the first point goes after the last one.
  p.SelectionList(n) = p.SelectionList(0);
  RtPrintStr("", true);
  RtColor(5);
  RtPrintStr("", true);
  RtPrintStr("分割対象  地番＝ " + a.DivisionLotNumber + "    面積＝" + Plain(a.DivisionParcelArea) + "㎡", true);
  // A crossing outline only gets a warning here; the division questions refuse it.
  if (OutlineCrossesItself(app)) {
    RtColor(2);
    RtPrintStr("※ 外周が交差しています", true);
  }
  RtPrintStr("", true);
  RtColor(7);
}

Jump ParcelDivisionMenu(App& app) {
  area::State& a = app.area;
  points::Store& p = app.points;
  cogo::State& c = app.cogo;
  if (a.DivisionFromReport == 1) {
    // When coming from the area report, the selection length is taken from AreaVertexCount, unless
    // the parcel came from the file.
    if (a.CurrentLotNumber.empty() || a.CurrentLotNumber[0] != '@') p.SelectionIndex = a.AreaVertexCount;
    a.DivisionFromReport = 0;
  }
  // A parcel with too many vertices is refused before anything is shown or drawn.
  if (p.SelectionIndex > area::kMaxDivisionVertices) {
    RtColor(2);
    RtPrintStr(" 999点を超える画地は分割できません", true);
    RtColor(7);
    PlaySound(app, "chord.wav");
    return {AreaMenu};
  }
  ShowDivisionTarget(app);
  p.FromPointX = c.BasePointX;
  p.FromPointY = c.BasePointY;
  p.PointInputMode = 0;
  app.input.StationMarkerOn = 1;
  c.BaseRadius = 0;
  c.ReturnMenu = 2;
  a.CumulativeParcelArea = 0;
  a.ParcelArea = 0;
  DrawStationMarker(app);
  RtPrintStr(" 1:基準設定  2:方向変更  3:基点移動  4:画地変更", true);
  RtPrintStr(" 5:平行面割  6:平行距割  7:１点分割  8:画地修正", false);
  app.input.GuideNumber = 133;
  InputMenuChoice(app);
  // The division routines follow the choice as the menu took it: rounded.
  a.DivisionChoice = std::round(app.input.AnswerValue);
  RtPrintStr("", true);
  // Any other value returns to the area menu.
  switch (static_cast<int>(a.DivisionChoice)) {
    case 1: return {SetBaseLine};
    case 2: return {RotateBaseLine};
    case 3: return {MoveBasePoint};
    case 4: return {SelectParcelToDivide};
    case 5:
    case 7: return {DivideParcelByArea};
    case 6: return {DivideParcelByDistance};
    case 8: return {ParcelEditMenu};
    default: return {AreaMenu};
  }
}

Jump DivideParcelByArea(App& app) {
  area::State& a = app.area;
  if (OutlineCrossesItself(app)) return RefuseCrossingOutline(app);
  DrawStationMarker(app);
  RtPrintStr("分割面積=", false);
  app.input.GuideNumber = 136;
  InputPointName(app);
  a.DivisionTargetArea = app.input.AnswerValue;
  // The value is stored before the empty check; Enter alone returns to the menu.
  if (app.input.Answer.empty()) return {ParcelDivisionMenu};
  if (a.DivisionTargetArea < 0) {
    // A negative entry is the area to leave on the other side. Example: a parcel of 500 with an
    // entry of -120 gives a target of 380, and the subtraction is printed.
    const double rest = a.DivisionParcelArea + a.DivisionTargetArea;
    RtPrintStr(Plain(a.DivisionParcelArea) + "－" + Plain(-a.DivisionTargetArea) + "＝" + Plain(rest) + "㎡", true);
    a.DivisionTargetArea = rest;
  }
  a.DivisionRoundCount = 0;
  app.input.Answer.clear();
  // The target must lie strictly between 0 and the parcel's area.
  if (a.DivisionTargetArea <= 0 || a.DivisionTargetArea >= a.DivisionParcelArea) return Fail(app);
  if (a.DivisionChoice == 7) return DivideThroughBasePoint(app);
  return DivideParallel(app);
}

Jump DivideParcelByDistance(App& app) {
  area::State& a = app.area;
  if (OutlineCrossesItself(app)) return RefuseCrossingOutline(app);
  RtPrintStr("基準からの距離=", false);
  app.input.PickOffsetMode = 1;
  app.input.GuideNumber = 137;
  InputWithMarker(app);
  app.input.PickOffsetMode = 0;
  a.DivisionCutOffset = app.input.AnswerValue;
  // The offset is stored before the empty check; Enter alone returns to the menu.
  if (app.input.Answer.empty()) return {ParcelDivisionMenu};
  // A parcel without area (all its vertices in line) has nothing to cut off.
  if (a.DivisionParcelArea <= 0) return Fail(app);
  const area::Cut cut =
      area::CutAtOffset(ParcelVertices(app), BasePoint(app), app.cogo.BaseAzimuth, a.DivisionCutOffset);
  // More than two crossings is refused first, since such a cut is never ok. Zero crossings,
  // meaning the line misses the parcel, gives the plain failure.
  if (cut.crossings > 2) return RefuseCrossingCut(app, cut.crossings);
  if (!cut.ok) return Fail(app);
  return OutputDivision(app, cut, app.cogo.BaseAzimuth);
}
