/*
 * Gathers a base point, base line, width, polar point or three-point angle into the shared point,
 * cogo and traverse state for the coordinate calculations. Callers read FromPoint, WorkPoint,
 * LegDirection and HorizontalDistance afterwards. Each routine tests for abandonment through
 * ui::Abandoned after each point question.
 */
#include "cogo/base_inputs.h"

#include <cmath>

#include "core/app.h"
#include "core/constants.h"
#include "core/numeric.h"
#include "core/plane.h"
#include "core/routines.h"
#include "core/sound.h"
#include "points/geometry.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "ui/input.h"
#include "ui/view.h"

namespace {

using ui::Abandoned;

}  // namespace

void InputPointsAB(App& app) {
  RtPrintStr("Aﾃﾝ", true);
  // B is not asked here: the caller's next question, usually ReportTwoPointInverse, reads it under
  // the "Bﾃﾝ" title.
  InputFromPoint(app);
  RtPrintStr("Bﾃﾝ", true);
}

void InputBaseLineAB(App& app) {
  points::Store& p = app.points;
  // WorkPointZ is cleared first, so the work point stays at height 0 unless ZE is 3.
  p.WorkPointZ = 0;
  InputPointsAB(app);
  app.traverse.BackDirection = 180;
  p.WorkPointX = p.FromPointX;
  p.WorkPointY = p.FromPointY;
  if (app.settings.ZE == 3) p.WorkPointZ = p.DesignatedPointZ;
}

void InputBasePoint(App& app, bool backsightIsPoint) {
  points::Store& p = app.points;
  p.HorizontalDistance = 0;
  // ObservationRunning is raised before the base point is asked and cleared only on the abandoned
  // path below.
  app.traverse.ObservationRunning = 1;
  p.PointInputMode = 0;
  RtPrintStr("ｷｼﾞｭﾝﾃﾝ", true);
  InputFromPoint(app);
  if (Abandoned(app)) {
    // No set-up is running any more: registration must not take it for one.
    app.traverse.ObservationRunning = 0;
    return;
  }
  InputBacksight(app, backsightIsPoint);
}

void InputBacksight(App& app, bool backsightIsPoint) {
  points::Store& p = app.points;
  // CurrentPointNumber and PointInputMode still describe the point the from-point input just read.
  p.StationPointNumber = p.CurrentPointNumber;
  p.StationInputMode = p.PointInputMode;
  app.traverse.BackDirection = 180;
  // The back-sight is asked again only when it was not abandoned, a point leg is not wanted and
  // the leg has no length.
  do {
    app.input.RawAnswer = "%";
    RtPrintStr("ﾊﾞｯｸ [ﾎｳｺｳｲﾝ= ENT]", true);
    Call(Routines().ReportTwoPointInverse, app);
  } while (!Abandoned(app) && !backsightIsPoint && RefuseLegWithoutLength(app));
  Call(Routines().InputBacksightAngle, app);
}

bool RefuseLegWithoutLength(App& app) {
  // A distance at or above plane::kSamePlace counts as a real leg.
  if (app.points.HorizontalDistance >= plane::kSamePlace) return false;
  PlaySound(app, "chord.wav");
  RtPrintStr(" ２点が重なり直線になりません", true);
  return true;
}

void SetBaseLineAlongLeg(App& app) {
  const points::Store& p = app.points;
  cogo::State& c = app.cogo;
  c.BaseAzimuth = p.LegDirection;
  c.BasePointX = p.FromPointX;
  c.BasePointY = p.FromPointY;
  c.BaseChainage = 0;
  c.BaseRadius = 0;
  app.input.PickOffsetMode = 1;
}

void InputParallelWidth(App& app) {
  cogo::State& c = app.cogo;
  c.OffsetWidth = 0;
  SetBaseLineAlongLeg(app);
  app.input.GuideNumber = 35;
  RtPrintStr("W=", false);
  InputWithMarker(app);
  app.input.PickOffsetMode = 0;
  c.OffsetWidth = app.input.AnswerValue;
}

void OffsetLineByWidth(App& app) {
  const points::Store& p = app.points;
  cogo::State& c = app.cogo;
  // Example: LegDirection 0 and OffsetWidth 2 give dx = 2·cos 90 = 0 and dy = 2, so both ends move
  // 2 in +Y.
  const double across = p.LegDirection + 90;
  const double dx = c.OffsetWidth * CosDegrees(across);
  const double dy = c.OffsetWidth * SinDegrees(across);
  c.OffsetStartX = p.FromPointX + dx;
  c.OffsetStartY = p.FromPointY + dy;
  c.OffsetEndX = p.WorkPointX + dx;
  c.OffsetEndY = p.WorkPointY + dy;
  RtPrintToFile(core::kPrintBuffer, RtFormatUsing("  W=#######.###", {c.OffsetWidth}));
}

void ComputePolarPoint(App& app) {
  points::Store& p = app.points;
  const double azimuth = app.cogo.PolarAzimuth;
  // Example: a distance of 10 at azimuth 90 puts the work point 10 along +Y from the from-point.
  p.WorkPointX = p.FromPointX + p.HorizontalDistance * CosDegrees(azimuth);
  p.WorkPointY = p.FromPointY + p.HorizontalDistance * SinDegrees(azimuth);
  DrawLineToPoint(app);
}

void InputThreePointAngle(App& app) {
  InputBaseLineAB(app);
  // An abandoned A jumps away and does not return to the caller.
  if (Abandoned(app)) JumpTo(EntryOf(Routines().RepeatLastCommand));
  Call(Routines().ReportTwoPointInverse, app);
  if (Abandoned(app)) return;
  if (RefuseLegWithoutLength(app)) {
    // "%" makes the caller treat the refused leg like an abandoned answer.
    app.input.RawAnswer = "%";
    return;
  }
  Call(Routines().AdvanceStationAndReport, app);
  RtPrintStr("Cﾃﾝ", true);
  Call(Routines().ReportTwoPointInverse, app);
  if (Abandoned(app)) return;
  if (RefuseLegWithoutLength(app)) {
    app.input.RawAnswer = "%";
    return;
  }
  // Example: an IncludedAngle of 135.3000 (135.5 degrees) gives 180 - 135.5 = 44.5 degrees, stored
  // as 44.3000.
  app.route.IntersectionAngle =
      std::fabs(DegreesToDms(180 - DmsToDegrees(app.traverse.IncludedAngle)));
}
