/*
 * Sets, rotates and moves the base line held in cogo state; each routine returns to the calling
 * menu. SetBaseLine takes a base point and its direction, then a shift L along that direction,
 * then a rotation angle.
 */
#include "cogo/base_line_tools.h"

#include "cogo/base_inputs.h"
#include "cogo/return_to_menu.h"
#include "cogo/xy_setout.h"
#include "core/app.h"
#include "core/numeric.h"
#include "points/point_input.h"
#include "runtime/console.h"
#include "ui/input.h"
#include "ui/redraw.h"

Jump SetBaseLine(App& app) {
  points::Store& p = app.points;
  cogo::State& c = app.cogo;
  InputBasePoint(app);
  if (ui::Abandoned(app)) return {ReturnToCallingMenu};
  const double direction = p.LegDirection;
  c.BasePointX = p.FromPointX;
  c.BasePointY = p.FromPointY;
  c.BaseAzimuth = direction;
  // Chainage is counted from the base point itself.
  c.BaseChainage = 0;
  RtPrintStr("ｼﾌﾄ L= 0 ", false);
  app.input.GuideNumber = 134;
  InputWithMarker(app);
  p.HorizontalDistance = app.input.AnswerValue;
  c.PolarAzimuth = direction;
  ComputePolarPoint(app);
  // Only the from-point moves by the shift; BasePointX/Y were already set to the unshifted place.
  p.FromPointX = p.WorkPointX;
  p.FromPointY = p.WorkPointY;
  InputRotationAngle(app);
  return {ReturnToCallingMenu};
}

Jump RotateBaseLine(App& app) {
  cogo::State& c = app.cogo;
  RtPrintStr("ｶｲﾃﾝｶｸ= ", false);
  app.input.GuideNumber = 135;
  InputDirectionH(app);
  // The answer is in dd.mmss: 10.3000 adds 10.5 degrees to the azimuth.
  c.BaseAzimuth += DmsToDegrees(app.input.AnswerValue);
  return {ReturnToCallingMenu};
}

Jump MoveBasePoint(App& app) {
  points::Store& p = app.points;
  // Pick mode is on only during InputPoint and is reset before the abandonment check, so neither
  // path leaves it set.
  app.area.ParcelVertexPickMode = 1;
  RtPrintStr("移動基準", true);
  InputPoint(app);
  app.area.ParcelVertexPickMode = 0;
  if (ui::Abandoned(app)) return {ReturnToCallingMenu};
  app.cogo.BasePointX = p.WorkPointX;
  app.cogo.BasePointY = p.WorkPointY;
  p.StationPointNumber = p.CurrentPointNumber;
  RedrawView(app);
  return {ReturnToCallingMenu};
}
