/*
 * Lays out one clothoid interactively. For each base point it asks A and R, prints the length,
 * shift, centre abscissa and tangent angle, and registers the end point and the centre of the
 * following circle. It then stakes points at the lengths and cross offsets asked for. Every
 * registered point goes through ComputeClothoidPointAndStore. That routine sets ClothoidParameter
 * and LegDirection so that ClothoidCoordinates refreshes the shared tangent angle the staking loop
 * reads. The outer loop returns only when the base-point question is abandoned.
 */
#include "route/clothoid_calculation.h"

#include <cmath>
#include <string>

#include "cogo/base_inputs.h"
#include "cogo/reverse_traverse.h"
#include "cogo/traverse_commands.h"
#include "core/app.h"
#include "core/numeric.h"
#include "core/routines.h"
#include "core/sound.h"
#include "points/geometry.h"
#include "points/registration.h"
#include "runtime/console.h"
#include "runtime/graphics.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/navigator.h"

namespace route {

GroundPoint ClothoidLayoutPointOf(double x, double y, double direction, double a, double length,
                                  double offset) {
  return ClothoidGroundOf(x, y, direction, ClothoidSeriesOf(a, length), offset);
}

}  // namespace route

namespace {

// A value that must not be 0 (A, R, L): asked until it is not. Enter gives
// false when `emptyEnds` (the length question), else counts as 0.
bool AskNonZero(App& app, const std::string& prompt, double guide, bool distance, bool emptyEnds, double& value) {
  // The loop repeats only on a zero value; any nonzero answer, negative included, is accepted.
  for (;;) {
    RtPrintStr(prompt, false);
    app.input.GuideNumber = guide;
    if (distance) {
      InputDistance(app);
    } else {
      InputPointName(app);
    }
    if (emptyEnds && app.input.Answer.empty()) return false;
    if (app.input.AnswerValue != 0) {
      value = app.input.AnswerValue;
      return true;
    }
    SayRefusal(app, " 0 では計算できません");
  }
}

struct Clothoid {
  double x = 0, y = 0, direction = 0, a = 0, r = 0;
};

// The point at ClothoidArcLength and StationOffset, registered with height 0.
void ComputeClothoidPointAndStore(App& app, const Clothoid& c) {
  route::State& r = app.route;
  points::Store& p = app.points;
  r.ClothoidParameter = c.a;
  p.LegDirection = c.direction;
  ClothoidCoordinates(app);
  const route::GroundPoint g =
      route::ClothoidLayoutPointOf(c.x, c.y, c.direction, c.a, r.ClothoidArcLength, r.StationOffset);
  StorePoint(app, {g.x, g.y, 0});
}

void DrawCircleOfM(App& app, double radius) {
  const ui::ViewState& v = app.view;
  const points::Store& p = app.points;
  // Ground Y maps to screen x, and ground X maps to screen y counted up from the view's bottom and
  // stretched by VerticalRatio. The radius is divided by ViewScale alone.
  const double cx = (p.WorkPointY - v.ViewOriginY) / v.ViewScale;
  const double cy = v.ViewHeight - (p.WorkPointX - v.ViewOriginX) / (v.ViewScale * v.VerticalRatio);
  RtCircle(RtWindowId::View, cx, cy, std::fabs(radius) / v.ViewScale, 10, 0, 0, 1 / v.VerticalRatio);
}

// Lengths along the clothoid and offsets across it; returns when Enter at "L=".
void StakeLengths(App& app, const Clothoid& c) {
  route::State& r = app.route;
  cogo::State& k = app.cogo;
  points::Store& p = app.points;
  for (;;) {
    k.PromptText = "L=";
    double length = 0;
    if (!AskNonZero(app, "L=", 69, true, true, length)) return;
    k.CommandDistance = length;
    PrintPromptValue(app);
    r.ClothoidArcLength = length;
    r.StationOffset = 0;
    ComputeClothoidPointAndStore(app, c);
    // This tangent belongs to the length just stored, so every offset asked at this length uses
    // the normal at that point.
    const double tangent = r.ClothoidTangentAngle;
    const route::GroundPoint onCurve = route::ClothoidLayoutPointOf(c.x, c.y, c.direction, c.a, length, 0);
    for (;;) {
      k.BasePointX = onCurve.x;
      k.BasePointY = onCurve.y;
      // The base azimuth is the curve's normal at L, so the command distance stored below becomes
      // the offset across the clothoid.
      k.BaseAzimuth = c.direction + 90 + tangent;
      k.LineGradePercent = 0;
      k.LineRunningHeight = 0;
      PromptTraverseCommand(app);
      if (k.TraverseCommand.empty()) break;
      RunTraverseCommandWithGrade(app);
      // A command the traverse routine handles itself asks again without registering a clothoid
      // point.
      if (k.TraverseCommandHandled == 1) continue;
      r.ClothoidArcLength = length;
      r.StationOffset = k.CommandDistance;
      ComputeClothoidPointAndStore(app, c);
    }
    (void)p;
  }
}

}  // namespace

Jump ClothoidCalculation(App& app) {
  route::State& r = app.route;
  points::Store& p = app.points;
  for (;;) {
    app.input.GuideNumber = 64;
    ShowGuide(app);
    InputBasePoint(app);
    if (ui::Abandoned(app)) return {EntryOf(Routines().RepeatLastCommand)};
    // A and R start at 0, so AskNonZero must fill both before anything is computed.
    Clothoid c{p.FromPointX, p.FromPointY, p.LegDirection, 0, 0};
    p.WorkPointZ = 0;
    // The return values are ignored because, without emptyEnds, AskNonZero comes back only with
    // true.
    AskNonZero(app, "[右＋,左－] ﾊﾟﾗﾒ-ﾀ=", 66, false, false, c.a);
    AskNonZero(app, "R=", 67, false, false, c.r);
    app.input.GuideNumber = 68;
    ShowGuide(app);
    r.CurveRadius = c.r;
    r.ClothoidParameter = c.a;
    // The clothoid that runs into a circle of radius R has length A²/R; A = 100 and R = 200 give
    // 50.
    r.ClothoidArcLength = c.a * c.a / c.r;
    ClothoidCoordinates(app);
    const double length = r.ClothoidArcLength;
    const double tangent = r.ClothoidTangentAngle;
    const double localY = p.WorkPointY;
    // Traced for A = 100, R = 200: τ ≈ 7.162°. dR = 200·0.99220 + 2.081 − 200 ≈ 0.521, and XM =
    // 49.922 − 200·0.12467 ≈ 24.987. Both come from unrounded series values.
    RtPrintStr("CL=" + RtStr(RoundDistance(app, length)) +
                   " dR=" + RtStr(RoundDistance(app, c.r * CosDegrees(tangent) + std::fabs(localY) - c.r)) +
                   " XM=" + RtStr(RoundCoordinate(app, p.WorkPointX - c.r * SinDegrees(std::fabs(tangent)))),
               true);
    DrawAndPrintPointCoordinates(app);
    // The tangent angle is shown in degrees-minutes-seconds form, rounded to four decimals.
    RtPrintStr("ﾀｳ=" + RtStr(std::floor(DegreesToDms(tangent) * 10000 + 0.5) / 10000), true);
    r.ClothoidArcLength = length;
    r.StationOffset = 0;
    RtPrintStr("ｿｸﾃﾝ KE", true);
    ComputeClothoidPointAndStore(app, c);
    r.ClothoidArcLength = length;
    // M lies R off the clothoid's end on the side its curve turns to: to the right for a positive
    // A, to the left for a negative one.
    r.StationOffset = c.r * Sign(c.a);
    RtPrintStr("M ﾃﾝ", true);
    app.input.GuideNumber = 54;
    ShowGuide(app);
    ComputeClothoidPointAndStore(app, c);
    DrawCircleOfM(app, c.r);
    StakeLengths(app, c);
  }
}
