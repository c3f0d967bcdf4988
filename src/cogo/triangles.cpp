#include "cogo/triangles.h"

#include <string>

#include "cogo/base_inputs.h"
#include "cogo/coordinate_menu.h"
#include "core/app.h"
#include "core/constants.h"
#include "core/numeric.h"
#include "core/plane.h"
#include "core/routines.h"
#include "core/sound.h"
#include "points/geometry.h"
#include "points/registration.h"
#include "points/three_point_input.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "ui/input.h"
#include "ui/navigator.h"
#include "ui/view.h"

namespace {

using ui::Abandoned;

void ShowGuideNumber(App& app, double guide) {
  app.input.GuideNumber = guide;
  ShowGuide(app);
}

void Refuse(App& app, const char* message) {
  PlaySound(app, "chord.wav");
  RtPrintStr(message, true);
}

const char* SideAndAngleRefusal(plane::SideAndAngle::Status status) {
  switch (status) {
    case plane::SideAndAngle::kNoBase:
      return " A と B が同じ位置で基線に長さがありません";
    case plane::SideAndAngle::kNoSide:
      return " A-C が 0 以下では三角形になりません";
    default:
      return " A-C が長すぎて三角形になりません";
  }
}

const char* ResectionRefusal(plane::Resection::Status status) {
  switch (status) {
    case plane::Resection::kOnDangerCircle:
      return " 新点が A,B,C を通る円(危険円)の上か近くにあり決まりません";
    case plane::Resection::kNotSeen:
      return " この２角を観測できる点がありません";
    default:
      return " <ADB が 0 か 180 度か、点が重なっていて求まりません";
  }
}

// A station of a weak figure (near the danger circle, or far from the known
// points) is solved, with how far one second of error in an angle moves it.
void WarnWeakResection(double metresPerSecond) {
  RtColor(10);
  RtPrintStr(" 図形が弱く、角の誤差 1 秒で新点が" + RtFormatUsing("####.###", {metresPerSecond}) + " m 動きます",
             true);
  RtColor(7);
}

// The computed point registered with height 0.
void StoreComputedPoint(App& app, plane::Point point) { StorePoint(app, {point.x, point.y, 0}); }

// One answer of a value prompt: `prompt` printed, guide `guide`, read by `input`.
double Ask(App& app, const char* prompt, double guide, void (*input)(App&)) {
  RtPrintStr(prompt, false);
  app.input.GuideNumber = guide;
  input(app);
  return app.input.AnswerValue;
}

// The line from B to the work point, B made the from-point, as the resection draws its legs.
void DrawLegTo(App& app, double x, double y) {
  points::Store& p = app.points;
  p.WorkPointX = x;
  p.WorkPointY = y;
  ComputeDirectionAndDistance(app);
  DrawLineToPoint(app);
}

}  // namespace

Jump OneSideOneAngle(App& app) {
  points::Store& p = app.points;
  for (;;) {
    ShowGuideNumber(app, 49);
    InputPointsAB(app);
    if (Abandoned(app)) return {VariousCoordinateMenu};
    app.traverse.BackDirection = 180;
    ShowGuideNumber(app, 32);
    Call(Routines().ReportTwoPointInverse, app);
    // Without B the leg of before would stand for A-B.
    if (Abandoned(app)) continue;
    const double azimuth = p.LegDirection;
    const double base = p.HorizontalDistance;
    const double side = Ask(app, "A-C L=", 33, InputDistance);
    const double angle = Ask(app, "<ACB H=", 34, InputDirectionH);
    const plane::SideAndAngle found =
        plane::SideAndAngleOf({p.FromPointX, p.FromPointY}, azimuth, base, side, DmsToDegrees(angle));
    if (found.status != plane::SideAndAngle::kFound) {
      Refuse(app, SideAndAngleRefusal(found.status));
      continue;
    }
    RtPrintToFile(core::kPrintBuffer, RtFormatUsing("A-C L=#######.###   <ACB H=&         &",
                                                    {side, FormatAngleOf(app, DmsToDegrees(angle))}));
    StoreComputedPoint(app, found.c);
  }
}

Jump ThreePointsTwoAngles(App& app) {
  points::Store& p = app.points;
  for (;;) {
    ShowGuideNumber(app, 31);
    InputPointsABC(app);
    // Without C the work point of before would stand for it.
    if (Abandoned(app)) continue;
    const plane::Point a{p.FromPointX, p.FromPointY};
    const plane::Point b{p.SecondLineEndX, p.SecondLineEndY};
    const plane::Point c{p.FirstLineStartX, p.FirstLineStartY};
    DrawLegTo(app, b.x, b.y);
    p.FromPointX = b.x;
    p.FromPointY = b.y;
    DrawLegTo(app, c.x, c.y);
    const double adb = Ask(app, "<ADB H=", 195, InputPointName);
    const double adc = Ask(app, "<ADC H=", 196, InputPointName);
    const plane::Resection found = plane::ResectionOf(a, b, c, DmsToDegrees(adb), DmsToDegrees(adc));
    if (found.status != plane::Resection::kFound) {
      Refuse(app, ResectionRefusal(found.status));
      continue;
    }
    if (found.metresPerSecond > plane::kWeakMetresPerSecond) WarnWeakResection(found.metresPerSecond);
    RtPrintToFile(core::kPrintBuffer, "<ADB H=" + FormatAngleOf(app, DmsToDegrees(adb)) + "   <ADC H=" +
                                          FormatAngleOf(app, DmsToDegrees(adc)));
    StoreComputedPoint(app, found.d);
  }
}
