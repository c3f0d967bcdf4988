/*
 * Converts points between the public X,Y system and the local x,y system of the base point and
 * azimuth held in cogo state, for one designated point or every point of a selection. A single
 * point is stored through StorePoint. For a selection, RegisterListedPoints converts and registers
 * each point in turn. RegisterInitialPoint asks on the first point whether the results overwrite
 * their own points ("U") or go to a run of free numbers. CoordinateDisplayMode -1 selects the
 * local labels and 1 the public ones.
 */
#include "points/local_public.h"

#include <cmath>
#include <string>

#include "core/app.h"
#include "core/plane.h"
#include "core/point_names.h"
#include "points/geometry.h"
#include "points/point_input.h"
#include "points/point_list_line.h"
#include "points/registration.h"
#include "points/station_offset.h"
#include "points/table.h"
#include "runtime/console.h"
#include "runtime/numtext.h"
#include "runtime/sound.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/navigator.h"

namespace {

using ui::Abandoned;

// The first number of a list of `count` new points, when the whole list fits in
// the table on free numbers; otherwise says why and gives 0.
double FirstNumberOfList(App& app, double first, double count) {
  const points::Store& p = app.points;
  // Starting from 10 with 5 points, the numbers 10 to 14 must be whole, at least 1, within
  // PointCapacity and free. The first used number found is reported.
  if (first < 1 || first != std::floor(first) || first + count - 1 > p.PointCapacity) {
    ReportPointNumberOutOfRange(app);
    return 0;
  }
  for (int n = RtWhole(first); n <= first + count - 1; ++n) {
    if (!IsFreePoint(app, n)) {
      ReportPointNumberInUse(app, n);
      return 0;
    }
  }
  return first;
}

// The first point's question: where the list's converted points go.
void AskInitialRegistration(App& app) {
  points::Store& p = app.points;
  ui::InputState& in = app.input;
  const double count = p.SelectionLast + 1;
  for (;;) {
    RtPrintStr("ｼｮﾃﾝﾄｳﾛｸ[U] No. " + RtNumText(p.NextPointNumber()), false);
    in.GuideNumber = 310;
    InputPointName(app);
    in.Answer = RtUcase(in.Answer);
    p.InitialRegistrationAnswer = in.Answer;
    if (in.Answer == "U") return;
    // Enter starts the list at NextPointNumber. A refused start asks again; 0 can signal a refusal
    // because a valid start is at least 1.
    const double first = FirstNumberOfList(app, in.Answer.empty() ? p.NextPointNumber() : in.AnswerValue, count);
    if (first != 0) {
      p.SetNextPointNumber(first);
      return;
    }
  }
}

// The points of the selection one after another, the first already designated:
// each converted (into the system `mode` names) and registered.
void RegisterListedPoints(App& app, void (*convert)(App&), double mode) {
  points::Store& p = app.points;
  for (;;) {
    convert(app);
    p.CoordinateDisplayMode = mode;
    RegisterInitialPoint(app);
    // Stops once the last listed point is registered; otherwise the next point is designated for
    // the following round.
    if (p.SelectionIndex >= p.SelectionLast + 1) return;
    InputExistingPoint(app);
  }
}

}  // namespace

void PrintPointListByMode(App& app) {
  switch (RtWhole(app.settings.ZD)) {
    case 1:
      PrintPointListLine(app);
      break;
    case 2:
      CheckPointListMode(app);
      break;
    default:
      break;
  }
}

void ConvertLocalPublic(App& app) {
  points::Store& p = app.points;
  const cogo::State& base = app.cogo;
  const plane::FromBase from = plane::FromBaseOf(p.WorkPointX, p.WorkPointY, base.BaseAzimuth);
  p.PolarDistance = from.distance;
  p.PolarAngle = from.direction;
  // The polar distance and angle from the base are kept, and the work point becomes the base point
  // plus the offsets.
  p.WorkPointX = base.BasePointX + from.dx;
  p.WorkPointY = base.BasePointY + from.dy;
}

void SwitchToLocalCoordinates(App& app) {
  points::Store& p = app.points;
  RtPrintStr("X,Y-->x,y", true);
  app.input.GuideNumber = 289;
  ShowGuide(app);
  InputExistingPoint(app);
  if (Abandoned(app)) return;
  // The height is taken from the designated point before the conversion.
  p.WorkPointZ = p.DesignatedPointZ;
  p.CoordinateDisplayMode = -1;
  if (p.SelectionLast < 0) {
    StorePoint(app, points::WorkPointOf(p));  // converts the point itself, the mode being local
  } else {
    RegisterListedPoints(app, ConvertToStationOffset, -1);
  }
  p.CoordinateDisplayMode = 1;
  FindHighestUsedPoint(app);
}

void SwitchToPublicCoordinates(App& app) {
  points::Store& p = app.points;
  InputExistingPoint(app);
  if (Abandoned(app)) return;
  if (p.SelectionLast < 0) {
    p.CoordinateDisplayMode = 1;
    p.WorkPointZ = p.DesignatedPointZ;
    ConvertLocalPublic(app);
    StorePoint(app, points::WorkPointOf(p));
    return;
  }
  RegisterListedPoints(app, ConvertLocalPublic, 1);
  FindHighestUsedPoint(app);
}

void RegisterInitialPoint(App& app) {
  points::Store& p = app.points;
  const double m = p.SelectionList(p.SelectionIndex - 1);
  // Only the first point of a selection asks where the results go; later points reuse
  // InitialRegistrationAnswer.
  if (p.SelectionIndex == 1) AskInitialRegistration(app);
  // The listed point's name beside its cross and in its list line.
  app.input.Answer = p.PointName(m);
  PrintPointListLine(app);
  DrawAndPrintPointCoordinates(app);
  p.WorkPointZ = p.DesignatedPointZ;
  double n = m;
  // Otherwise each converted point becomes a new point at NextPointNumber with the listed point's
  // name and attribute: 40, 41 and 42 for three points starting from 40. With "U", each point
  // overwrites its own number and keeps its stored height.
  if (p.InitialRegistrationAnswer != "U") {
    n = p.NextPointNumber();
    p.Put(n, {p.PointName(m), p.WorkPointX, p.WorkPointY, p.WorkPointZ, p.PointAttribute(m)});
    p.SetNextPointNumber(n + 1);
  } else {
    p.Put(n, {p.PointName(n), p.WorkPointX, p.WorkPointY, p.PointZ(n), p.PointAttribute(n)});
  }
  AppendToNewPointList(app, n);
  RtMciCommand(app.shell.StartSoundCommand);
}
