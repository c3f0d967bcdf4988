/*
 * Finds where a circle meets a line moved sideways and where two circles meet, and runs the
 * interactive kinds 6 and 7. CircleLineIntersection reads A, B and C from the point store, checks
 * the line, asks for W and R and registers the crossing, then offers the change menu.
 * CircleCircleIntersection takes the base A→B through the inverse and asks for AR and BR. It
 * rejects impossible triangles, registers the crossing and lets the chosen side set the next base.
 */
#include "cogo/circle_intersections.h"

#include <cmath>
#include <string>

#include "cogo/coordinate_menu.h"
#include "core/app.h"
#include "core/constants.h"
#include "core/numeric.h"
#include "core/plane.h"
#include "core/routines.h"
#include "core/sound.h"
#include "cogo/base_inputs.h"
#include "points/geometry.h"
#include "points/registration.h"
#include "points/three_point_input.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/graphics.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/navigator.h"
#include "ui/view.h"

namespace cogo {

std::optional<CircleLineCrossing> CircleLineCrossingOf(plane::Point a, plane::Point b, plane::Point c, double w,
                                                       double r) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  // A and B at one place give no unit vector along A→B.
  if (length == 0) return std::nullopt;
  // u along A→B, n to its right (directions run clockwise from X towards Y).
  const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
  const double nx = -uy, ny = ux;
  // t is the distance from A to the foot of C along A→B.
  const double t = (c.x - a.x) * ux + (c.y - a.y) * uy;
  CircleLineCrossing k;
  k.foot = {a.x + t * ux, a.y + t * uy};
  k.offsetOfC = (c.x - a.x) * nx + (c.y - a.y) * ny;
  // Example: C 5 to the right and W 2 give reach 3.
  k.reach = std::fabs(k.offsetOfC - w);
  k.meets = std::fabs(r) >= k.reach;
  if (!k.meets) return k;
  // Example: R 5 and reach 3 give h 4, and R -5 gives h -4.
  const double h = Sign(r) * std::sqrt(r * r - k.reach * k.reach);
  // With t 10: R 5 gives along 6, nearer A, and R -5 gives 14. With t -10 the sign turns, so R 5
  // gives -6, again nearer A.
  k.along = t - h * (t < 0 ? -1 : 1);
  // The crossing lies `along` from A on A→B, then W across along n.
  k.point = {a.x + k.along * ux + w * nx, a.y + k.along * uy + w * ny};
  return k;
}

plane::Point CircleCircleCrossingOf(plane::Point start, plane::Point end, double ar, double br) {
  const double d = std::hypot(end.x - start.x, end.y - start.y);
  const double delta = RadiansToDegrees(std::atan2(end.y - start.y, end.x - start.x));
  // This is the law of cosines for the angle at start. Example: d 5, AR 3, BR 4 gives 18/30 = 0.6,
  // about 53.13 degrees. AR -3 flips the cosine to 126.87 degrees, and the negative radius then
  // turns this into the mirror angle.
  const double theta = ArcCosDegrees((ar * ar + d * d - br * br) / 2 / ar / d);
  return {start.x + ar * CosDegrees(delta + theta), start.y + ar * SinDegrees(delta + theta)};
}

}  // namespace cogo

namespace {

constexpr RtWindowId kView = RtWindowId::View;
constexpr int kCircleColour = 10;

using ui::Abandoned;

// A circle of radius |r| about (x, y) in the dynamic view.
void DrawGroundCircle(App& app, double x, double y, double r) {
  const ui::ViewState& v = app.view;
  // The ground Y goes to the view's horizontal unit and X to its vertical one, with the radius
  // scaled by ViewScale.
  RtCircle(kView, ViewUnitX(app, y), ViewUnitY(app, x), std::fabs(r) / v.ViewScale, kCircleColour, 0, 0,
           1 / v.VerticalRatio);
}

// "W=" or "R=" with its current value; an answer other than Enter replaces it.
void AskValue(App& app, std::string_view prompt, double guide, double& value) {
  RtPrintStr(prompt, false);
  RtPrintNum(value, false);
  if (prompt == "R= ") RtPrintStr(" ", false);
  app.input.GuideNumber = guide;
  InputPointName(app);
  // An empty answer keeps the value shown.
  if (!app.input.Answer.empty()) value = app.input.AnswerValue;
}

enum class Change { kLine = 1, kAll = 2, kWAndR = 3, kEnd = 4 };

Change AskChange(App& app, double& choice) {
  RtPrintStr("", true);
  RtPrintStr(" 1:ＡＢ点変更  2:すべて変更  3:ＷとＲ変更  4:終了 ", false);
  RtPrintNum(choice, false);
  RtPrintStr(" ", false);
  app.input.GuideNumber = 378;
  InputMenuChoice(app);
  if (!app.input.Answer.empty()) choice = app.input.AnswerValue;
  // Example: 2.5 rounds to 3 (W and R), and 0.4 rounds to 0, which falls to kLine.
  const double rounded = std::round(choice);  // half away from zero
  if (rounded >= 2 && rounded <= 4) return static_cast<Change>(static_cast<int>(rounded));
  return Change::kLine;  // 1, and 0, negative or above 4
}

}  // namespace

Jump CircleLineIntersection(App& app) {
  points::Store& p = app.points;
  for (;;) {
    // W, R and the change choice start anew for each new A, B and C.
    double w = 0, r = 0, choice = 1;
    app.input.GuideNumber = 40;
    ShowGuide(app);
    InputPointsABC(app);
    // Starting at kWAndR skips InputLinePointsAB on the first pass, because InputPointsABC has
    // just given the points. kAll leaves for a full restart.
    for (Change change = Change::kWAndR; change != Change::kAll;) {
      if (change == Change::kLine) InputLinePointsAB(app);
      const plane::Point a{p.FromPointX, p.FromPointY};
      const plane::Point b{p.SecondLineEndX, p.SecondLineEndY};
      const plane::Point c{p.FirstLineStartX, p.FirstLineStartY};
      // W 0 and R 0 are used only to test that A and B differ.
      if (!cogo::CircleLineCrossingOf(a, b, c, 0, 0)) {
        SayRefusal(app, " A と B が同じ位置で直線になりません");
        change = Change::kLine;
        continue;
      }
      AskValue(app, "W=", 284, w);
      // A and B already differ here, so a value is present; R 0 is enough for the foot, offset and
      // reach.
      const cogo::CircleLineCrossing k = *cogo::CircleLineCrossingOf(a, b, c, w, 0);
      p.WorkPointX = k.foot.x;
      p.WorkPointY = k.foot.y;
      // The magnitude is rounded and the sign put back, so rounding behaves the same on both sides
      // of the line.
      app.cogo.SignedDistanceCP = RoundDistance(app, std::fabs(k.offsetOfC)) * (k.offsetOfC < 0 ? -1 : 1);
      RtPrintStr(RtNumText(RoundDistance(app, k.reach)) + "< R  [Ａ側＝＋,Ｂ側＝－]", true);
      AskValue(app, "R= ", 43, r);
      RtSetLineStyle(kView, ui::kPenSolid);
      app.input.Answer.clear();
      DrawGroundCircle(app, c.x, c.y, r);
      // d' is shown rounded to 1/T: a radius typed as shown touches the line.
      const double shownReach = RoundDistance(app, k.reach);
      // Example: reach 3.0004 shown as 3.000 and R typed as 3. The circle counts as touching and
      // takes the exact reach with R's sign, so it meets the line.
      const bool touches = std::fabs(r) < k.reach && std::fabs(r) >= shownReach && r != 0;
      const cogo::CircleLineCrossing crossing =
          *cogo::CircleLineCrossingOf(a, b, c, w, touches ? std::copysign(k.reach, r) : r);
      if (!crossing.meets) {
        RtColor(2);
        RtPrintStr("  距離が足りません", true);
        RtColor(7);
        PlaySound(app, "chord.wav");
        change = Change::kWAndR;
        continue;
      }
      RtPrintToFile(core::kPrintBuffer, RtFormatUsing("R=#######.###", {r}));
      // The foot marked, with the line from A to it.
      ComputeDirectionAndDistance(app);
      DrawLineToPoint(app);
      // Rounded on the magnitude with the sign put back, as for SignedDistanceCP.
      const double along = RoundDistance(app, std::fabs(crossing.along)) * (crossing.along < 0 ? -1 : 1);
      RtPrintUsingNum("L=######.###", {along}, true);
      // Only ZD 2 or less adds the L line to the report.
      if (app.settings.ZD <= 2) {
        RtPrintToFile(core::kPrintBuffer, RtFormatUsing("               L=#######.###", {along}));
      }
      StorePoint(app, {crossing.point.x, crossing.point.y, 0});
      change = AskChange(app, choice);
      // Choice 4 leaves through RepeatLastCommand. kLine and kWAndR loop here, and kAll ends the
      // inner loop.
      if (change == Change::kEnd) return {EntryOf(Routines().RepeatLastCommand)};
    }
  }
}

Jump CircleCircleIntersection(App& app) {
  points::Store& p = app.points;
  for (;;) {
    // The side starts at "C" for each new base; it is printed with the radii.
    std::string side = "C";
    InputPointsAB(app);
    if (Abandoned(app)) return {VariousCoordinateMenu};
    app.traverse.BackDirection = 180;
    Call(Routines().ReportTwoPointInverse, app);
    // Without B the outer loop asks for A again.
    if (Abandoned(app)) continue;  // no B: the base is asked anew
    RtSetLineStyle(kView, ui::kPenSolid);
    for (;;) {
      // Tested on each pass because choosing side B or C changes the base.
      if (p.HorizontalDistance < plane::kSamePlace) {
        SayRefusal(app, " 基線の両端が同じ位置で交点が決まりません");
        break;
      }
      RtPrintStr("[AR 右側= +R   左側= -R ][ﾍﾝ A=A-R , B=B-R , C=A-B ]", true);
      RtPrintStr("AR=", false);
      app.input.GuideNumber = 36;
      InputPointName(app);
      // Enter at AR leaves for a new base; BR takes its answer value without this test.
      if (app.input.Answer.empty()) break;
      const double ar = app.input.AnswerValue;
      DrawGroundCircle(app, p.FromPointX, p.FromPointY, ar);
      RtPrintStr("BR=", false);
      app.input.GuideNumber = 37;
      InputPointName(app);
      const double br = app.input.AnswerValue;
      DrawGroundCircle(app, p.WorkPointX, p.WorkPointY, br);
      RtPrintToFile(core::kPrintBuffer, RtFormatUsing("ﾍﾝ=& &   AR=#######.###  BR=#######.###", {side, ar, br}));
      area::State& sides = app.area;
      sides.SideA = ar;
      sides.SideB = br;
      sides.SideC = p.HorizontalDistance;
      Call(Routines().ComputeSemiPerimeter, app);
      // Example: sides 3, 4 and 10 give half the perimeter 8.5, less than 10, so the circles
      // cannot meet.
      if (sides.SemiPerimeter < sides.LongestSide) {
        PlaySound(app, "chord.wav");
        RtColor(10);
        RtPrintStr("データミス", false);
        RtColor(7);
        RtPrintStr("!", true);
        continue;
      }
      // AR 0 would divide by zero in the arccosine argument.
      if (ar == 0) {
        SayRefusal(app, " AR が 0 では交点が決まりません");
        continue;
      }
      // B's place is kept so sides B and C can restore it as the work point after the crossing is
      // stored.
      const double heldX = p.WorkPointX, heldY = p.WorkPointY;
      const plane::Point crossing =
          cogo::CircleCircleCrossingOf({p.FromPointX, p.FromPointY}, {heldX, heldY}, ar, br);
      StorePoint(app, {crossing.x, crossing.y, 0});
      RtPrintStr("ﾍﾝ A B C =", false);
      app.input.GuideNumber = 38;
      InputPointName(app);
      // Upper-cased, so "b" and "B" choose the same side.
      side = RtUcase(app.input.Answer);
      if (side.empty()) break;
      if (side == "B") {
        p.FromPointX = p.WorkPointX;
        p.FromPointY = p.WorkPointY;
        p.WorkPointX = heldX;
        p.WorkPointY = heldY;
      } else if (side == "C") {
        p.WorkPointX = heldX;
        p.WorkPointY = heldY;
      }
      // The next base is drawn at height 0.
      p.WorkPointZ = 0;
      ComputeDirectionAndDistance(app);
      app.input.Answer = side;
      DrawLineToPoint(app);
    }
  }
}
