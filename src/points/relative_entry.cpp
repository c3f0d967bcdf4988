/*
 * Enters points sighted from the instrument station. Each sight asks a target distance, then
 * either computes the target from an instrument reading (commands @, S and ^) or asks its angles,
 * and stores the measured target as a new point; K observes an intersection instead.
 * RelativeEntryLoop repeats sights until P, setting LegDirection to the instrument orientation
 * before each one and giving the caller's value back afterwards.
 */
#include "points/relative_entry.h"

#include <string>

#include "core/app.h"
#include "core/routines.h"
#include "points/registration.h"
#include "runtime/console.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/navigator.h"

namespace {

constexpr int kGuideEntry = 261;

bool MeasuredByInstrument(const std::string& command) { return command == "@" || command == "S" || command == "^"; }

}  // namespace

void EnterRelativePoint(App& app) {
  fieldbook::State& f = app.fieldbook;
  for (;;) {
    // The height is cleared before every sight, so a sight that sets none is stored at height 0.
    f.TargetPointHeight = 0;
    PrintOptionsAside(37, "[P =ｵﾜﾘ,@,S,^,C,K]", 0);
    app.input.GuideNumber = kGuideEntry;
    ShowGuide(app);
    Call(Routines().InputTargetDistance, app);
    const std::string command = f.TargetCommand;
    if (command == "P") return;
    if (command == "K") {
      Call(Routines().InputTargetHeight, app);
      f.FirstRayAngle = 0;
      Call(Routines().ObserveIntersection, app);
      // An empty intersection answer stores nothing.
      if (!f.IntersectionAnswer.empty()) StorePoint(app, points::WorkPointOf(app.points));
      return;
    }
    app.shell.CommFailureFlag = 0;  // only this sight's measurement counts
    if (MeasuredByInstrument(command)) {
      Call(Routines().ComputeFromInstrumentReading, app);
    } else {
      Call(Routines().InputTargetAngles, app);
    }
    // A failed reading or the answer P asks the same sight again without storing it.
    if (app.shell.CommFailureFlag == 1 || RtUcase(app.input.Answer) == "P") continue;
    StoreTraverseEnteredPoint(app);
    return;
  }
}

void RelativeEntryLoop(App& app) {
  double& direction = app.points.LegDirection;
  const double kept = direction;
  do {
    direction = app.cogo.InstrumentOrientation;
    EnterRelativePoint(app);
  } while (app.fieldbook.TargetCommand != "P");
  direction = kept;
}

void StoreTraverseEnteredPoint(App& app) {
  points::Store& p = app.points;
  const fieldbook::State& f = app.fieldbook;
  p.WorkPointX = f.MeasuredTargetX;
  p.WorkPointY = f.MeasuredTargetY;
  p.WorkPointZ = f.TargetPointHeight;
  p.DesignatedPointZ = p.WorkPointZ;
  Call(Routines().PrintObservationLineBody, app);
  StorePoint(app, points::WorkPointOf(p));
}
