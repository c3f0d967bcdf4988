/*
 * Sets width stakes and plus points while the route computation places its points.
 * AskWidthStakeStart takes either a start point name or a chainage. HandOverToWidthStakes takes
 * the walk and the element index of the point in hand. It lets points pass until the start name is
 * reached, then asks for offsets at the point. At stations it also asks for distances along the
 * route, for plus points with their own offsets. Offsets and distances go through the traverse
 * command prompt, and RouteElementKind picks the station routine. The station's element state is
 * kept in StationKept and reloaded on every pass, because finding a plus point on another element
 * overwrites it.
 */
#include "route/width_stakes.h"

#include <cmath>

#include "cogo/reverse_traverse.h"
#include "cogo/traverse_commands.h"
#include "core/app.h"
#include "core/constants.h"
#include "core/numeric.h"
#include "core/sound.h"
#include "points/registration.h"
#include "route/clothoid.h"
#include "route/route_computation.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"

namespace route {

// Gives station number and plus distance: chainage 45 at interval 20 gives whole 2 and rest 45 −
// 40 = 5, so NO.2+5 as RtStr writes the numbers, with the rest rounded by distanceRounding. The
// 0.00001 lets a quotient just under a whole number count as that number.
std::string PlusChainageName(double chainage, double interval, double distanceRounding) {
  const double whole = std::floor(chainage / interval + 0.00001);
  const double rest = chainage - std::floor(chainage / interval) * interval;
  return "NO." + RtStr(whole) + "+" + RtStr(RoundToFactor(rest, distanceRounding));
}

}  // namespace route

namespace {

// The point at offset StationOffset from the centre-line point, by element.
void StakeAtOffset(App& app) {
  // Anything that is not an arc or a clothoid, a straight included, goes to the straight routine.
  switch (static_cast<int>(app.route.RouteElementKind)) {
    case route::kArc: RouteCircleStationWithOffset(app); break;
    case route::kEntryClothoid:
    case route::kExitClothoid: RouteClothoidStation(app); break;
    default: RouteStraightStationWithOffset(app); break;
  }
}

// The base line of the offset question: the centre-line point and the
// direction to its right.
void SetOffsetBase(App& app) {
  route::State& r = app.route;
  cogo::State& c = app.cogo;
  // With the offset at 0, the stake routine leaves the centre-line point itself in WorkPointX/Y.
  r.StationOffset = 0;
  StakeAtOffset(app);
  c.BasePointX = app.points.WorkPointX;
  c.BasePointY = app.points.WorkPointY;
  switch (static_cast<int>(r.RouteElementKind)) {
    case route::kArc:
      // On an arc the azimuth is turned from the element direction by the swept angle. It turns a
      // further 180 when the traverse IncludedAngle is above 180, so the direction is to the right
      // whichever way the curve turns.
      c.BaseAzimuth = r.ElementDirection - r.ArcSweptAngle + (app.traverse.IncludedAngle > 180 ? 180 : 0);
      break;
    case route::kEntryClothoid: c.BaseAzimuth = r.ClothoidBaseDirection + 90 + r.ClothoidTangentAngle; break;
    case route::kExitClothoid: c.BaseAzimuth = r.ClothoidBaseDirection - 90 + r.ClothoidTangentAngle; break;
    default:
      // On a straight the base is StakeStationX/Y, which the caller sets to the station or plus
      // point, not the point just computed.
      c.BasePointX = r.StakeStationX;
      c.BasePointY = r.StakeStationY;
      c.BaseAzimuth = r.ElementDirection + 90;
      break;
  }
}

// The plus point at distance L along the element from the station.
void PlusPointAt(App& app, double length) {
  route::State& r = app.route;
  const double s = r.DistanceAlongElement;
  switch (static_cast<int>(r.RouteElementKind)) {
    case route::kArc: {
      // A curve without clothoids sweeps the whole IntersectionAngle over its length; a curve with
      // clothoids sweeps only the arc's ArcCentralAngle.
      const double angle = (r.ClothoidA1 == 0 && r.ClothoidA2 == 0) ? r.IntersectionAngle : r.ArcCentralAngle;
      // The swept angle grows in proportion to the distance into the arc. For example, angle 30
      // over ArcLength 60 with s 10 and L 20 gives 30 / 60 × 30 = 15.
      r.ArcSweptAngle = angle / r.ArcLength * (s + length);
      RouteCircleStationOnCentre(app);
      break;
    }
    case route::kEntryClothoid:
    case route::kExitClothoid:
      // On a clothoid, StationOffset carries the plus point's distance, not an offset, to the
      // chainage routine.
      r.StationOffset = length;
      RouteClothoidStationAtChainage(app);
      break;
    default: {
      const route::GroundPoint g = route::AlongOf(r.StraightOriginX, r.StraightOriginY, r.ElementDirection, s + length);
      app.points.WorkPointX = g.x;
      app.points.WorkPointY = g.y;
      break;
    }
  }
}

// The plus point at distance L from the station: on the station's element
// while that holds its chainage, else on the element of the walk that does.
void PlusPointOnRoute(App& app, const route::RouteWalk& walk, int span, double length) {
  route::State& r = app.route;
  const double chainage = r.StationChainage + length;
  // own holds only for a valid span whose element still holds the plus point's chainage; a span of
  // -1 always searches the walk.
  const bool own = span >= 0 && span < static_cast<int>(walk.elements.size()) && walk.elements[span].Holds(chainage);
  const route::ElementSpan* other = own ? nullptr : route::ElementAt(walk, chainage);
  // When own holds, or no element of the walk holds the chainage, the full length is laid on the
  // station's own element.
  if (other == nullptr) {
    PlusPointAt(app, length);
    return;
  }
  const double station = r.StationChainage;
  // StationChainage is put back after loading, so the plus point still counts from the station.
  LoadElementState(app, other->state);
  r.StationChainage = station;
  // The distance into the other element counts from its reference. Station 100 plus L 15 gives
  // 115, which on an element referenced at 110 is 5; L is then 0.
  r.DistanceAlongElement = chainage - other->reference;
  PlusPointAt(app, 0);
}

// Offsets at the point in hand until Enter.
void AskOffsets(App& app) {
  route::State& r = app.route;
  cogo::State& c = app.cogo;
  for (;;) {
    // Set again on each pass because StakeAtOffset below moves WorkPointX/Y to the offset point.
    SetOffsetBase(app);
    RtColor(4);
    RtPrintStr(r.RoutePointName, false);
    RtColor(7);
    RtPrintStr(RtFormatUsing("  TD=#######.###", {r.ProfileChainage}), true);
    PromptTraverseCommand(app);
    r.RelativeStationMode = 1;
    if (c.TraverseCommand.empty()) return;
    RoutePlanHeight(app);
    RunTraverseCommand(app);
    r.RelativeStationMode = 0;
    // A command the traverse routine handled itself stores nothing here, and the offset question
    // is asked again.
    if (c.TraverseCommandHandled == 1) continue;
    // Otherwise CommandDistance is the offset W, and the point at that offset is stored.
    const double w = c.CommandDistance;
    r.StationOffset = w;
    StakeAtOffset(app);
    RtPrintToFile(core::kPrintBuffer, RtFormatUsing("&                &           TD=#######.###    W=######.###",
                                                    {r.RoutePointName, r.ProfileChainage, w}));
    StorePoint(app, points::WorkPointOf(app.points));
    RtPrintToFile(core::kPrintBuffer, "");
  }
}

// The station a plus point counts from, put back after each: its element
// state and the point the stakes are set from.
struct StationKept {
  route::ElementState element;
  double stakeX, stakeY, chainage;
  std::string name;
};

}  // namespace

bool AskWidthStakeStart(App& app) {
  route::State& r = app.route;
  for (;;) {
    // Both chainage flags are cleared on every pass, so only an answer taken as a chainage leaves
    // them set.
    r.WidthStakeChainageState = 0;
    r.WidthStakeChainageMode = 0;
    RtPrintStr("", true);
    PrintOptionsAside(52, "[Q]", 0);
    RtPrintStr(" スタート点名 or 追加距離 ", false);
    app.input.GuideNumber = 83;
    InputText(app);
    const std::string answer = app.input.Answer;
    r.WidthStakeStartName = answer;
    const double d = RtVal(answer);
    // RtVal decides: a negative value is refused and a positive one is a chainage.
    if (d < 0) {
      SayRefusal(app, " 追加距離は 0 より大きくしてください");
      continue;
    }
    if (d > 0) {
      // For a chainage start, the value goes to StationStep, the start name becomes NO.1 and both
      // flags are set. HandOverToWidthStakes then names the point by PlusChainageName and answers
      // Restart after its offsets.
      r.StationStep = d;
      r.WidthStakeStartName = "NO.1";
      r.WidthStakeChainageState = 1;
      r.WidthStakeChainageMode = 1;
      return true;
    }
    // Only an uppercase Q cancels.
    if (answer == "Q") return false;
    // A zero typed as a number, such as 0 or 0.0 after trimming, is refused. Any other answer,
    // Enter included, stays the start name, and an empty name lets every point through.
    if (answer == "0" || RtLeft(RtTrim(answer), 1) == "0") {
      SayRefusal(app, " 追加距離は 0 より大きくしてください");
      continue;
    }
    return true;
  }
}

route::StakeOutcome HandOverToWidthStakes(App& app, const route::RouteWalk& walk, int span) {
  route::State& r = app.route;
  cogo::State& c = app.cogo;
  // Points pass until one carries the start name.
  if (!r.WidthStakeStartName.empty() && r.WidthStakeStartName != r.RoutePointName) {
    return route::StakeOutcome::Continue;
  }
  r.StakeStationX = app.points.WorkPointX;
  r.StakeStationY = app.points.WorkPointY;
  // Clearing the name lets every later point through.
  r.WidthStakeStartName.clear();
  // With WidthStakeMode other than 1, only the stake station is recorded.
  if (r.WidthStakeMode != 1) return route::StakeOutcome::Continue;

  // Cleared at its first point, so only that point gets the plus-chainage name.
  if (r.WidthStakeChainageState == 1) {
    r.WidthStakeChainageState = 0;
    r.RoutePointName = route::PlusChainageName(r.StationChainage, r.StationInterval, app.settings.T);
  }
  AskOffsets(app);
  // A chainage start ends after the offsets at that one point.
  if (r.WidthStakeChainageMode == 1) return route::StakeOutcome::Restart;
  // Plus points are offered only at points whose name begins with N, as the stations' NO.n names
  // do.
  if (RtLeft(r.RoutePointName, 1) != "N") return route::StakeOutcome::Continue;

  // Taken once after the station's offsets and reloaded at the top of each pass.
  const StationKept kept{ElementStateOf(app), r.StakeStationX, r.StakeStationY, r.ProfileChainage, r.RoutePointName};
  for (;;) {
    // The plus-point question: picks answer with the distance along the route.
    LoadElementState(app, kept.element);
    r.StakeStationX = kept.stakeX;
    r.StakeStationY = kept.stakeY;
    r.ProfileChainage = kept.chainage;
    r.RoutePointName = kept.name;
    SetOffsetBase(app);
    // Turning the right-hand azimuth back 90 gives the direction along the element; distances
    // count from the station's chainage.
    c.BaseAzimuth -= 90;
    c.BaseChainage = r.ProfileChainage;
    c.BaseRadius = 0;
    // On an arc the base becomes the circle: its centre, the direction to the arc's start, a
    // radius that is negative when IncludedAngle is below 180, and distances from the arc's start
    // chainage.
    if (static_cast<int>(r.RouteElementKind) == route::kArc) {
      c.BasePointX = r.CircleCentreX;
      c.BasePointY = r.CircleCentreY;
      c.BaseAzimuth = r.ElementDirection;
      c.BaseRadius = app.traverse.IncludedAngle < 180 ? -r.CurveRadius : r.CurveRadius;
      c.BaseChainage = r.ArcStartChainage;
    }
    RtColor(4);
    RtPrintStr(r.RoutePointName, false);
    RtColor(7);
    if (static_cast<int>(r.RouteElementKind) == route::kEntryClothoid) {
      RtPrintStr("  A1=" + RtStr(r.ClothoidA1), true);
    } else if (static_cast<int>(r.RouteElementKind) == route::kExitClothoid) {
      RtPrintStr("  A2=" + RtStr(r.ClothoidA2), true);
    } else {
      RtPrintStr("   R=" + RtStr(c.BaseRadius), true);
    }
    const int row = RtCsrlin();
    RtLocate(36, row);
    RtPrintStr("[P,M,*,/,+,-,=,K,Q]", false);
    RtLocate(0, row);
    RtPrintStr("L=", false);
    c.PromptText = "L=";
    app.input.GuideNumber = 207;
    InputWithMarker(app);
    c.TraverseCommand = app.input.Answer;
    const std::string typed = app.input.Answer;
    if (typed.empty()) {
      r.RelativeStationMode = 0;
      return route::StakeOutcome::Continue;
    }
    // Set from the typed value before RoutePlanHeight, so the height is taken at that chainage;
    // the command may then reach another distance.
    r.ProfileChainage = r.StationChainage + RtVal(typed);
    RoutePlanHeight(app);
    RunTraverseCommand(app);
    r.RelativeStationMode = 0;
    if (c.TraverseCommandHandled == 1) continue;
    // The distance reached, also when the offset tool built it.
    const double length = c.CommandDistance;
    // Reset from the distance the command reached.
    r.ProfileChainage = r.StationChainage + length;
    const double height = app.points.WorkPointZ;
    PlusPointOnRoute(app, walk, span, length);
    RtPrintToFile(core::kPrintBuffer, RtFormatUsing("&      &@+#####.###    TD=#####.###",
                                                    {r.LastRoutePointName, RtMid(typed, 9, 8), length,
                                                     r.ProfileChainage}));
    const double plusX = app.points.WorkPointX, plusY = app.points.WorkPointY;
    StorePoint(app, {plusX, plusY, height});  // at the height taken before the point was found on the route
    RtPrintToFile(core::kPrintBuffer, "");
    // Its stakes, under the station's name and the distance.
    r.RoutePointName = kept.name + " L=" + RtStr(RoundDistance(app, length));
    // The plus point becomes the stake station and work point, so on a straight SetOffsetBase
    // inside AskOffsets sets the offsets from it.
    r.StakeStationX = plusX;
    r.StakeStationY = plusY;
    app.points.WorkPointX = plusX;
    app.points.WorkPointY = plusY;
    AskOffsets(app);
  }
}
