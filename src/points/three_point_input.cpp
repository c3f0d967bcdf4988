/*
 * Reads the three points A, B and C from the console. A is read by InputFromPoint and its answer
 * kept as A's name. B becomes the second line's end and sets the A-to-B vector. C, read last,
 * becomes the first line's start. Each step restores the work point after taking its values.
 */
#include "points/three_point_input.h"

#include "core/app.h"
#include "core/routines.h"
#include "points/geometry.h"
#include "points/point_input.h"
#include "runtime/console.h"
#include "ui/input.h"
#include "ui/navigator.h"

void InputPointsABC(App& app) {
  InputLinePointsAB(app);
  InputPointC(app);
}

void InputLinePointsAB(App& app) {
  points::Store& p = app.points;
  ui::InputState& in = app.input;
  RtPrintStr("Aﾃﾝ", true);
  in.GuideNumber = 286;
  ShowGuide(app);
  InputFromPoint(app);
  p.PointAName = in.Answer;
  if (ui::Abandoned(app)) JumpTo(EntryOf(Routines().VariousCoordinateMenu));
  RtPrintStr("Bﾃﾝ", true);
  InputPoint(app);
  // Abandoning B puts the work point at A plus the old vector, so the vector computed below comes
  // out unchanged.
  if (ui::Abandoned(app)) {
    p.WorkPointX = p.FromPointX + p.ABVectorX;
    p.WorkPointY = p.FromPointY + p.ABVectorY;
  }
  p.SecondLineEndX = p.WorkPointX;
  p.SecondLineEndY = p.WorkPointY;
  p.ABVectorX = p.SecondLineEndX - p.FromPointX;
  p.ABVectorY = p.SecondLineEndY - p.FromPointY;
  RestoreWorkPoint(app);
}

void InputPointC(App& app) {
  RtPrintStr("Cﾃﾝ", true);
  InputPointCNext(app);
}

void InputPointCNext(App& app) {
  points::Store& p = app.points;
  InputPoint(app);
  p.PointCName = app.input.Answer;
  p.FirstLineStartX = p.WorkPointX;
  p.FirstLineStartY = p.WorkPointY;
  RestoreWorkPoint(app);
}
