/*
 * Turns the route table into walk input, walks it with WalkRoute and replays the walk's events
 * against the shared program state. ComputeRoute reads the table, asks for the start number or
 * width-stake start, then refuses runs that would store oversized coordinates, reach past the
 * point capacity or onto the route's own points, or overflow the line list. Only then does Run
 * replay the events in order. Each point event loads its element state through the kElementFields
 * member-pointer table and calls RegisterRoutePoint. That function stores the point by
 * ConversionMode and writes its station-list row, using a static previous point for the step and
 * chord columns.
 */
#include "route/route_computation.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/app.h"
#include "core/numeric.h"
#include "core/routines.h"
#include "core/sound.h"
#include "points/geometry.h"
#include "points/point_list_line.h"
#include "points/registration.h"
#include "points/table.h"
#include "points/table_screen.h"
#include "route/clothoid.h"
#include "route/curve_elements.h"
#include "route/ip_input.h"
#include "route/plan_height.h"
#include "route/route_menu.h"
#include "route/route_walk.h"
#include "route/width_stakes.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/scoped_value.h"
#include "runtime/text.h"
#include "traverse/inverse_report.h"
#include "traverse/report.h"
#include "ui/input.h"

namespace route {

// Gives "" for any DistanceRounding other than 1000, 100 or 10, and the caller then prints no row.
std::string StationListRow(const std::string& name, double step, double chainage, double x, double y,
                           double height, double chord, double rounding, bool withHeight) {
  std::string tmpl;
  // Step, chainage and chord take three, two or one decimals to follow the rounding. X, Y and the
  // height always keep three.
  if (rounding == 1000) {
    tmpl = withHeight ? "&        &@####.### #####.### #######.### #######.### #####.### #####.###"
                      : "&        &@####.### #####.### #######.### #######.### #####.###";
  } else if (rounding == 100) {
    tmpl = withHeight ? "&        &@####.##  #####.##  #######.### #######.### #####.### #####.##"
                      : "&        &@####.##  #####.##  #######.### #######.### #####.##";
  } else if (rounding == 10) {
    tmpl = withHeight ? "&        &@####.#   #####.#   #######.### #######.### #####.### #####.#"
                      : "&        &@####.#   #####.#   #######.### #######.### #####.#";
  } else {
    return "";
  }
  // Items follow the template's fields in order: the whole name for the &…& field, then six
  // characters of the name from its 11th, then step, chainage, X, Y, the height when asked, and
  // the chord.
  std::vector<RtUsingItem> items{name, RtMid(name, 11, 6), step, chainage, x, y};
  if (withHeight) items.emplace_back(height);
  items.emplace_back(chord);
  return RtFormatUsing(tmpl, items);
}

// The run takes numbers first to first+count-1; for example first 100 and count 20 give 100-119.
// It is refused if that span leaves 1..capacity or holds any number the route itself reads.
std::string RunNumbersRefusal(double first, double count, double capacity, const std::vector<int>& routePoints) {
  const double last = first + count - 1;
  if (first < 1 || last > capacity) {
    return " 点番が許容範囲を超えます (" + RtTrim(RtStr(first)) + "-" + RtTrim(RtStr(last)) + ")";
  }
  for (int n : routePoints) {
    if (n >= first && n <= last) return " 路線の点 " + RtTrim(RtStr(n)) + " を上書きします";
  }
  return "";
}

// Only registered point events are checked, and the first one whose X, Y or reported chainage the
// point list cannot hold is named.
std::string UnstorablePointRefusal(const RouteWalk& walk) {
  for (const WalkEvent& e : walk.events) {
    if (e.kind != WalkEvent::Point || !e.point.registered) continue;
    const WalkPoint& p = e.point;
    if (!PointListHolds(p.x) || !PointListHolds(p.y) || !PointListHolds(p.reported)) {
      return " " + p.name + " の座標が大きすぎて保存できません";
    }
  }
  return "";
}

}  // namespace route

namespace {

// The element state's values and the shared walk variables that hold them
// while a point is in hand (its kind and included angle apart).
struct ElementField {
  // A pair of member pointers links one ElementState field to its shared State variable. The same
  // table drives both copy directions, so a pair added here is copied both ways.
  double route::ElementState::*element;
  double route::State::*shared;
};
constexpr ElementField kElementFields[] = {
    {&route::ElementState::elementDirection, &route::State::ElementDirection},
    {&route::ElementState::straightOriginX, &route::State::StraightOriginX},
    {&route::ElementState::straightOriginY, &route::State::StraightOriginY},
    {&route::ElementState::distanceAlong, &route::State::DistanceAlongElement},
    {&route::ElementState::stationChainage, &route::State::StationChainage},
    {&route::ElementState::centreX, &route::State::CircleCentreX},
    {&route::ElementState::centreY, &route::State::CircleCentreY},
    {&route::ElementState::radius, &route::State::CurveRadius},
    {&route::ElementState::sweptAngle, &route::State::ArcSweptAngle},
    {&route::ElementState::intersectionAngle, &route::State::IntersectionAngle},
    {&route::ElementState::centralAngle, &route::State::ArcCentralAngle},
    {&route::ElementState::arcLength, &route::State::ArcLength},
    {&route::ElementState::arcStartChainage, &route::State::ArcStartChainage},
    {&route::ElementState::a1, &route::State::ClothoidA1},
    {&route::ElementState::a2, &route::State::ClothoidA2},
    {&route::ElementState::clothoidParameter, &route::State::ClothoidParameter},
    {&route::ElementState::clothoidOriginX, &route::State::ClothoidOriginX},
    {&route::ElementState::clothoidOriginY, &route::State::ClothoidOriginY},
    {&route::ElementState::clothoidBase, &route::State::ClothoidBaseDirection},
    {&route::ElementState::clothoidLength, &route::State::ClothoidArcLength},
    {&route::ElementState::clothoidTangent, &route::State::ClothoidTangentAngle},
    {&route::ElementState::exitStart, &route::State::ExitClothoidStartChainage},
    {&route::ElementState::exitEnd, &route::State::ExitClothoidEndChainage},
};

}  // namespace

// Kind and included angle are copied by hand because the included angle lives in the traverse
// state, not the route state.
void LoadElementState(App& app, const route::ElementState& e) {
  route::State& r = app.route;
  r.RouteElementKind = e.kind;
  app.traverse.IncludedAngle = e.includedAngle;
  for (const ElementField& f : kElementFields) r.*f.shared = e.*f.element;
}

route::ElementState ElementStateOf(const App& app) {
  const route::State& r = app.route;
  route::ElementState e;
  // RouteElementKind is truncated to int here.
  e.kind = static_cast<int>(r.RouteElementKind);
  e.includedAngle = app.traverse.IncludedAngle;
  for (const ElementField& f : kElementFields) e.*f.element = r.*f.shared;
  return e;
}

namespace {

// Rows 0-4 hold the settings and row 5 the start point. Each IP then takes four rows from row 6
// (point, R, A1, A2), so IP n sits at row 4n+2.
constexpr int kFirstIpRow = 6;
constexpr double kEndMark = 9999;

// The route table as walk input; "" or why it cannot be walked.
std::string ReadRouteTable(const App& app, route::RouteInput& in, std::vector<int>& rows) {
  const route::State& r = app.route;
  const points::Store& p = app.points;
  // A row names a point only if its value is a whole number from 1 to PointCount; 0 in an empty
  // row or 3.5 both fail.
  auto node = [&](int row, route::RouteNode& n) -> bool {
    const double number = r.RouteValue(row);
    if (!(number >= 1 && number <= p.PointCount() && number == std::floor(number))) return false;
    n.number = static_cast<int>(number);
    n.x = p.PointX(n.number);
    n.y = p.PointY(n.number);
    n.name = p.PointName(n.number);
    return true;
  };
  route::RouteNode start;
  if (!node(5, start)) return " 始点がありません";
  in.nodes.push_back(start);
  rows.push_back(5);
  // A group ends at row+3, so the loop stops before any group that would run past row 999.
  for (int row = kFirstIpRow; row + 3 <= 999; row += 4) {
    route::RouteNode n;
    // The end test comes before the point check, so an end group still needs an existing point.
    // Its R, A1 and A2 stay at the RouteNode defaults.
    const bool end = r.RouteValue(row + 1) == kEndMark;
    if (!node(row, n)) {
      // The message gives the group's ordinal: row 10 gives (10-6)/4+1 = 2.
      return " 路線の行 " + RtTrim(RtStr((row - kFirstIpRow) / 4 + 1)) + " に点がありません";
    }
    if (!end) {
      n.r = r.RouteValue(row + 1);
      n.a1 = r.RouteValue(row + 2);
      n.a2 = r.RouteValue(row + 3);
    }
    in.nodes.push_back(n);
    rows.push_back(row);
    // The first end mark closes the input, and rows after it are not read.
    if (end) return "";
  }
  return " 終点 (R=9999) がありません";
}

// The start-number question; false for "N" (back to the series-route menu).
bool AskStartNumber(App& app) {
  route::State& r = app.route;
  points::Store& p = app.points;
  // The default is the store's next number; with ZD 1 it is taken without a question.
  r.NextRoutePointNumber = p.NextPointNumber();
  if (app.settings.ZD == 1) return true;
  RtPrintStr("始点登録 [L,N] No. " + RtStr(r.NextRoutePointNumber) + " ", false);
  app.input.GuideNumber = 21;
  InputPointName(app);
  const std::string answer = RtUcase(app.input.Answer);
  if (answer == "N") return false;
  // "L" opens the coordinate table at that number and takes back whichever number the table was
  // left on.
  if (answer == "L") {
    p.TablePointNumber = r.NextRoutePointNumber;
    ShowCoordinateTable(app);
    r.NextRoutePointNumber = p.TablePointNumber;
  } else if (!answer.empty()) {
    r.NextRoutePointNumber = app.input.AnswerValue;
  }
  return true;
}

// The conversion question; false for Enter alone.
bool AskConversion(App& app) {
  // Asks again until the answer is 1-4; Enter alone gives up.
  for (;;) {
    RtPrintStr(" 1:地盤縦断化 2:計画縦断化 3:中心座標地盤  4:中心座標計画 ", false);
    app.input.GuideNumber = 319;
    InputMenuChoice(app);
    if (app.input.Answer.empty()) return false;
    const double v = app.input.AnswerValue;
    if (v == 1 || v == 2 || v == 3 || v == 4) {
      app.route.ConversionMode = v;
      return true;
    }
    SayRefusal(app, " 1～4 で答えてください");
  }
}

std::string LabelField(const std::string& text) { return RtFormatUsing("&          &", {text}); }

// Replays one walk's events against the app state. The input and row list are held by reference
// and must outlive the Run. rows_[i] is the route-table row of node i, filled alongside the nodes
// in ReadRouteTable.
class Run {
 public:
  Run(App& app, const route::RouteInput& in, const std::vector<int>& rows) : app_(app), in_(in), rows_(rows) {}

  // Carries the walk out; Restart when the width stakes want the run again.
  route::StakeOutcome Execute(const route::RouteWalk& walk) {
    route::State& r = app_.route;
    walk_ = &walk;
    WriteStartLabels();
    for (const route::WalkEvent& e : walk.events) {
      switch (e.kind) {
        case route::WalkEvent::ListLine: ListLine(e.node); break;
        case route::WalkEvent::Leg: Leg(e); break;
        case route::WalkEvent::Curve: Curve(e.curve); break;
        case route::WalkEvent::Vertex: Vertex(e.vertex); break;
        case route::WalkEvent::BlankLine: RtPrintToFile(core::kPrintBuffer, ""); break;
        case route::WalkEvent::EndLabels: EndLabels(e.node); break;
        case route::WalkEvent::Point:
          // A restart from the width stakes stops the replay at once, and later events are not
          // carried out.
          if (Point(e.point) == route::StakeOutcome::Restart) return route::StakeOutcome::Restart;
          break;
      }
    }
    // RouteEndReached is cleared only when every event has run.
    r.RouteEndReached = 0;
    return route::StakeOutcome::Continue;
  }

 private:
  // CountRun repeats this test to size the line list, so the two must stay in step.
  bool Drawing() const {
    return app_.settings.ZD != 1 && app_.route.WidthStakeMode == 0 && app_.route.ConversionMode == 0;
  }

  void WriteStartLabels() {
    route::State& r = app_.route;
    const char* captions[] = {"始点追加距離", "測点間隔", "最初のIP番号", "中心+縦勾", "距離丸め"};
    for (int k = 0; k < 5; ++k) r.RouteLabel(k) = captions[k];
    // Row 5's label is the start point's name in the label field.
    r.RouteLabel(5) = LabelField("$ " + in_.nodes[0].name) + " ｽﾀｰﾄ点";
  }

  void ListLine(int node) {
    points::Store& p = app_.points;
    const route::RouteNode& n = in_.nodes[node];
    p.WorkPointX = n.x;
    p.WorkPointY = n.y;
    app_.input.Answer = n.name;
    p.CurrentPointNumber = n.number;
    AppendToNewPointList(app_, n.number);
    CheckPointListMode(app_);
  }

  void Leg(const route::WalkEvent& e) {
    points::Store& p = app_.points;
    const route::RouteNode& from = in_.nodes[e.from];
    const route::RouteNode& to = in_.nodes[e.node];
    p.FromPointX = from.x;
    p.FromPointY = from.y;
    p.WorkPointX = to.x;
    p.WorkPointY = to.y;
    app_.traverse.BackDirection = e.backDirection;
    PrintInverseReport(app_);
    // T holds DistanceRounding only for the direction-distance report and gets its old value back
    // when the leg returns.
    const rt::ScopedValue t(app_.settings.T, app_.route.DistanceRounding);
    PrintDirectionDistanceReport(app_);
  }

  // Loads the curve head into the shared variables that ShowCircleElements and ShowCurveElements
  // read, then prints and labels the IP.
  void Curve(const route::CurveHead& c) {
    route::State& r = app_.route;
    app_.traverse.IncludedAngle = c.includedAngle;
    r.IntersectionAngle = c.intersectionAngle;
    r.CurveRadius = c.r;
    r.ClothoidA1 = c.a1;
    r.ClothoidA2 = c.a2;
    r.ElementDirection = c.directionIn;
    app_.points.LegDirection = c.directionOut;
    app_.points.WorkPointZ = 0;
    app_.cogo.LineRunningHeight = 0;
    const std::string head = "IP." + RtStr(c.ipNumber);
    RtPrintToFile(core::kPrintBuffer, head);
    RtPrintStr(head, true);
    const int row = rows_[c.node];
    // IA on the label is the included angle less 180 in dms form; an included angle of 200.0000
    // gives IA=20.0000.
    r.RouteLabel(row) = LabelField("$ " + in_.nodes[c.node].name) +
                        RtFormatUsing("&        &", {"IP." + RtTrim(RtStr(c.ipNumber))}) + "IA=" +
                        Format4Decimals(DegreesToDms(DmsToDegrees(c.includedAngle) - 180));
    r.RouteLabel(row + 1) = "R";
    r.RouteLabel(row + 2) = "A1";
    r.RouteLabel(row + 3) = "A2";
    if (c.simple) {
      ShowCircleElements(app_);
      // With R 0 the curve is an angle point, so only the IP's position (mainBC) is printed.
      if (c.r != 0) {
        RtPrintToFile(core::kPrintBuffer, RtFormatUsing("RX=#######.###  RY=#######.###", {c.centreX, c.centreY}));
        RtPrintStr(RtFormatUsing("BC=#######.###  SP=#######.###  EC=#######.###", {c.mainBC, c.mainSP, c.mainEC}),
                   true);
      } else {
        RtPrintStr("", true);
        RtPrintStr(RtFormatUsing("IP=#######.###", {c.mainBC}), true);
      }
    } else {
      r.CurveLabel = "θ";
      ShowCurveElements(app_);
      RtPrintToFile(core::kPrintBuffer, RtFormatUsing("RX=#######.###  RY=#######.###", {c.centreX, c.centreY}));
    }
    // ShowCurveElements works on IntersectionAngle in decimal degrees, so the head's value is put
    // back before later events read it.
    r.IntersectionAngle = c.intersectionAngle;
    PrintStationListHeader(app_);
  }

  void Vertex(const route::WalkVertex& v) {
    const bool profile = app_.route.ConversionMode == 1 || app_.route.ConversionMode == 2;
    (void)profile;
    int number = 0;
    // The vertex names the current point, the number remembered by an earlier vertex, or a route
    // node.
    switch (v.ref) {
      case route::WalkVertex::Current: number = RtWhole(app_.points.CurrentPointNumber); break;
      case route::WalkVertex::CurveFirst: number = curveFirst_; break;
      case route::WalkVertex::Node: number = in_.nodes[v.node].number; break;
    }
    // The number is remembered before the drawing test, so CurveFirst still refers to the right
    // point in runs that draw nothing.
    if (v.remember) curveFirst_ = number;
    if (!Drawing()) return;
    AppendVertex(number, v.type, 4, v.arc);
  }

  void AppendVertex(int number, int type, int layer, const std::string& arc) {
    cad::Lines& l = app_.lines;
    // The count is raised first, and the new count is the 1-based index of the vertex.
    // ComputeRoute has already checked the run's vertices against kLineCapacity.
    l.LineVertexCount += 1;
    const double k = l.LineVertexCount;
    l.LinePointNumber(k) = RtInt16(number);
    l.LinePointName(k) = app_.points.PointName(number);
    l.LineType(k) = RtInt16(type);
    l.LineLayer(k) = RtInt16(layer);
    l.LineArc(k) = arc;
  }

  void EndLabels(int node) {
    route::State& r = app_.route;
    const int row = rows_[node];
    r.RouteLabel(row) = LabelField("$ " + in_.nodes[node].name);
    r.RouteLabel(row + 1) = "終了コード";
  }

  route::StakeOutcome Point(const route::WalkPoint& w) {
    route::State& r = app_.route;
    points::Store& p = app_.points;
    // The element state goes back into the shared variables before registration, so the point is
    // stored with its own element's values.
    LoadElementState(app_, w.element);
    if (w.station) r.StationChainage = w.chainage;
    p.WorkPointX = w.x;
    p.WorkPointY = w.y;
    r.ProfileChainage = w.reported;
    app_.input.Answer = w.name;
    r.RoutePointName = w.name;
    r.LastRoutePointName = w.name;
    // Width-stake runs store no points here; CountRun counts none for them either.
    if (r.WidthStakeMode == 0 && w.registered) RegisterRoutePoint(app_);
    // The registration may have moved the work point back and forth.
    p.WorkPointX = w.x;
    p.WorkPointY = w.y;
    // HandOverToWidthStakes decides whether the replay continues or restarts.
    return HandOverToWidthStakes(app_, *walk_, w.span);
  }

  App& app_;
  const route::RouteInput& in_;
  const std::vector<int>& rows_;
  const route::RouteWalk* walk_ = nullptr;
  int curveFirst_ = 0;
};

// The numbers of the route's own points.
std::vector<int> RoutePointNumbers(const route::RouteInput& in) {
  // The start, every IP and the end point, in walk order, duplicates included.
  std::vector<int> numbers;
  for (const route::RouteNode& n : in.nodes) numbers.push_back(n.number);
  return numbers;
}

// Points the run would store, and vertices it would append.
void CountRun(const App& app, const route::RouteWalk& walk, double& points, double& vertices) {
  // Points are the registered point events and vertices the vertex events when drawing. With width
  // stakes no points are stored.
  points = vertices = 0;
  const route::State& r = app.route;
  const bool drawing = app.settings.ZD != 1 && r.WidthStakeMode == 0 && r.ConversionMode == 0;
  for (const route::WalkEvent& e : walk.events) {
    if (e.kind == route::WalkEvent::Point && e.point.registered) points += 1;
    if (e.kind == route::WalkEvent::Vertex && drawing) vertices += 1;
  }
  if (r.WidthStakeMode != 0) points = 0;
  // Profile conversions add one vertex per point plus the opening vertex of the first point; 20
  // points give 21.
  if (r.ConversionMode == 1 || r.ConversionMode == 2) vertices += points + 1;
}

// Whether points other than the route's own hold numbers of the run: asked.
bool OverwriteAllowed(App& app, double first, double count) {
  const points::Store& p = app.points;
  // Only numbers up to PointCount hold points. For example, first 100, count 20 and PointCount 110
  // ask about 100-110, and a first number beyond PointCount asks nothing.
  const double last = std::min(first + count - 1, p.PointCount());
  if (first > last) return true;
  return AskYesNo(app, " 点番 " + RtTrim(RtStr(first)) + "-" + RtTrim(RtStr(last)) + " の既存点を上書きしますか？[Y,N]N ",
                  17, false);
}

Jump Reloaded(App& app) {
  route::State& r = app.route;
  // The settings are taken again from the table, and choice 5 makes ComputeRoute set width-stake
  // mode for the rerun.
  route::TakeRouteSettings(r);
  r.MenuChoice = 5;
  return {ComputeRoute};
}

}  // namespace

void RoutePlanHeight(App& app) {
  route::State& r = app.route;
  // WorkPointZ is 0 unless CentreGradeFlag is 1, and it stays 0 when the vertical table gives no
  // height.
  app.points.WorkPointZ = 0;
  if (r.CentreGradeFlag != 1) return;
  app.cogo.ToolOffsetMark = 0;
  app.cogo.ToolOffset = 0;
  PlanHeightAtChainage(app);
  app.cogo.LineRunningHeight = app.points.WorkPointZ;
}

void GroundHeightByName(App& app) {
  points::Store& p = app.points;
  p.WorkPointZ = 0;
  // The first point whose name matches exactly gives the ground height; with no match it stays 0.
  for (int k = 1; k <= p.PointCount(); ++k) {
    if (p.PointName(k) == app.route.RoutePointName) {
      p.WorkPointZ = p.PointZ(k);
      return;
    }
  }
}

namespace {

// The previous registered point of the run, for the step and chord columns.
struct Previous {
  double x = 0, y = 0, chainage = 0;
};
// Kept across calls; only the run's first point (ordinal 1) ignores it, taking step and chord 0.
Previous& PreviousPoint() {
  static Previous previous;
  return previous;
}

void AppendProfileVertex(App& app, double number, double type, double layer) {
  cad::Lines& l = app.lines;
  l.LineVertexCount += 1;
  const double k = l.LineVertexCount;
  l.LinePointNumber(k) = RtInt16(number);
  l.LinePointName(k) = app.points.PointName(RtWhole(number));
  l.LineType(k) = RtInt16(type);
  l.LineLayer(k) = RtInt16(layer);
  l.LineArc(k).clear();
}

}  // namespace

void RegisterRoutePoint(App& app) {
  route::State& r = app.route;
  points::Store& p = app.points;
  shell::Settings& s = app.settings;
  // The plan position is taken before RoutePlanHeight and the coordinate printout run, and is
  // restored after the store.
  const double planX = p.WorkPointX, planY = p.WorkPointY;
  RoutePlanHeight(app);
  const double planHeight = p.WorkPointZ;
  const double number = r.NextRoutePointNumber;
  RtPrintStr("", true);
  RtPrintStr(RtStr(number) + " " + r.RoutePointName, true);
  DrawAndPrintPointCoordinates(app);
  p.PendingPointX = planX;
  p.PendingPointY = planY;
  // Mode 0 stores plan X, Y and height. Modes 1 and 2 store height as X and chainage as Y (ground,
  // then plan). Modes 3 and 4 store chainage as X, 0 as Y, and the height as Z.
  const double mode = r.ConversionMode;
  const bool lower = mode == 2 || mode == 4;
  {
    // ZD is 4 only while storing and is restored at the end of this block, before the attribute
    // test below.
    const rt::ScopedValue zd(s.ZD, 4.0);
    double x = planX, y = planY, z = planHeight;
    if (mode == 1) {
      GroundHeightByName(app);
      x = p.WorkPointZ;
      y = r.ProfileChainage;
      z = 0;
    } else if (mode == 2) {
      x = planHeight;
      y = r.ProfileChainage;
      z = 0;
    } else if (mode == 3) {
      GroundHeightByName(app);
      x = r.ProfileChainage;
      y = 0;
      z = p.WorkPointZ;
    } else if (mode == 4) {
      x = r.ProfileChainage;
      y = 0;
      z = planHeight;
    }
    const std::string name = lower ? RtLcase(r.RoutePointName) : r.RoutePointName;
    StorePointAt(app, number, {name, x, y, z, p.PendingPointAttribute});
    p.WorkPointX = planX;
    p.WorkPointY = planY;
    if (mode == 1 || mode == 2) {
      // Ground profiles go on layer 14 and plan profiles on layer 13.
      const double layer = mode == 1 ? 14 : 13;
      // The profile polyline starts at the run's first point, whatever its chainage.
      if (r.RoutePointOrdinal == 1) AppendProfileVertex(app, number, 9, layer);
      AppendProfileVertex(app, number, 0, layer);
    }
  }
  if (s.ZD != 1) p.SetAttribute(RtWhole(number), lower ? "92" : "95");
  Previous& prev = PreviousPoint();
  double step = 0, chord = 0;
  if (r.RoutePointOrdinal == 1) {
    app.numbers.FormattedAngle.clear();
  } else {
    step = r.ProfileChainage - prev.chainage;
    // A rounded chord above the step is capped at it; step 19.999 with a chord that rounds to
    // 20.000 prints 19.999.
    chord = RoundRouteValue(app, std::hypot(planX - prev.x, planY - prev.y));
    if (step < chord) chord = step;
  }
  // The unrounded chainage is kept, so each step is rounded only once, when printed.
  prev = {planX, planY, r.ProfileChainage};
  const std::string row =
      route::StationListRow(r.RoutePointName, step, RoundRouteValue(app, r.ProfileChainage), planX, planY,
                            planHeight, chord, r.DistanceRounding, r.CentreGradeFlag == 1);
  if (!row.empty()) RtPrintToFile(core::kPrintBuffer, row);
  r.NextRoutePointNumber += 1;
  r.RoutePointOrdinal += 1;
}

Jump ComputeRoute(App& app) {
  route::State& r = app.route;
  points::Store& p = app.points;
  app.traverse.BackDirection = 180;
  app.fieldbook.FirstRayAngle = 0;
  r.StationStep = r.StationInterval;
  r.WidthStakeStartName.clear();
  r.RouteEndReached = 0;
  // Choice 5 runs width stakes and choice 4 asks for a conversion first; Enter there repeats the
  // last command.
  const double choice = std::round(r.MenuChoice);
  if (choice == 5) r.WidthStakeMode = 1;
  if (choice == 4 && !AskConversion(app)) return {EntryOf(Routines().RepeatLastCommand)};
  // Plan-height conversions need the grade line, so the table's centre-grade flag is switched on
  // and stays on.
  if (r.ConversionMode == 2 || r.ConversionMode == 4) r.CentreGradeFlag = 1;

  route::RouteInput in;
  std::vector<int> rows;
  std::string refusal = ReadRouteTable(app, in, rows);
  // The negated test also refuses a NaN interval.
  if (refusal.empty() && !(r.StationStep > 0)) refusal = " 測点間隔が 0 以下です";
  if (!refusal.empty()) {
    SayRefusal(app, refusal);
    // Every refusal clears ConversionMode so the next run starts without a conversion.
    r.ConversionMode = 0;
    return {SeriesRouteMenu};
  }
  if (r.WidthStakeMode == 1) {
    if (!AskWidthStakeStart(app)) return {EntryOf(Routines().RepeatLastCommand)};
  } else if (!AskStartNumber(app)) {
    r.ConversionMode = 0;
    return {SeriesRouteMenu};
  }
  in.startChainage = r.StartChainage;
  in.step = r.StationStep;
  in.firstIpNumber = r.FirstIpNumber;
  in.rounding = route::RoundingOf(app);
  in.pointLimit = p.PointCapacity;
  const route::RouteWalk walk = route::WalkRoute(in);
  double points = 0, vertices = 0;
  if (walk.ok) {
    CountRun(app, walk, points, vertices);
    // The storage checks run only when the run stores points; width-stake runs skip them.
    if (points > 0) refusal = route::UnstorablePointRefusal(walk);
    if (refusal.empty() && points > 0) {
      refusal = route::RunNumbersRefusal(r.NextRoutePointNumber, points, p.PointCapacity, RoutePointNumbers(in));
    }
    if (refusal.empty() && app.lines.LineVertexCount + vertices > cad::kLineCapacity) {
      refusal = " 結線の数が上限を超えます";
    }
  } else {
    refusal = walk.message;
  }
  if (!refusal.empty()) {
    SayRefusal(app, refusal);
    r.ConversionMode = 0;
    return {SeriesRouteMenu};
  }
  if (points > 0 && !OverwriteAllowed(app, r.NextRoutePointNumber, points)) {
    r.ConversionMode = 0;
    return {SeriesRouteMenu};
  }
  r.RoutePointOrdinal = 1;
  // These mark where the run's new points and vertices begin.
  app.job.FirstPointToSave = r.NextRoutePointNumber;
  app.job.FirstVertexToSave = app.lines.LineVertexCount + 1;
  p.PointInputMode = 0;
  r.IpNumber = r.FirstIpNumber;

  Run run(app, in, rows);
  // The walk changes both; the route menu gets them back however it ends.
  const rt::ScopedValue t(app.settings.T, app.settings.T);
  const rt::ScopedValue zd(app.settings.ZD, app.settings.ZD);
  // A restart recomputes the whole route through Reloaded rather than going on from the current
  // event.
  if (run.Execute(walk) == route::StakeOutcome::Restart) return Reloaded(app);
  return {RouteMenu};
}
