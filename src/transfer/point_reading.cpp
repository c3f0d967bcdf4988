/*
 * Helps read points off the screen. A caller asks for a name, checks with RoomForReadPoint that
 * RegistrationNumber lies in the table, and only then calls StoreReadPoint, which does no check of
 * its own. StoreReadPoint stores the work point at height 0 and advances the number.
 */
#include "transfer/point_reading.h"

#include <cmath>

#include "core/app.h"
#include "core/point_names.h"
#include "core/sound.h"
#include "runtime/console.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/view.h"

namespace transfer {

bool AskReadingName(App& app, std::string_view prompt, std::string& name) {
  ui::InputState& in = app.input;
  NextPointName(app);
  const std::string proposal = in.Answer;
  for (;;) {
    RtPrintStr(std::string(prompt) + proposal, false);
    in.GuideNumber = 154;
    InputPointName(app);
    if (RtUcase(in.Answer) == "Q") return false;
    // An empty answer takes the name NextPointName proposed; "Q" in either case ends the ask.
    name = in.Answer.empty() ? proposal : in.Answer;
    // A name the job's file could not give back is said and asked again.
    if (!RefusePointName(name)) return true;
  }
}

bool RoomForReadPoint(App& app) {
  const double n = std::round(app.transfer.RegistrationNumber);
  if (n >= 1 && n <= app.points.PointCapacity) return true;
  RtColor(2);
  RtPrintStr("", true);
  RtPrintStr(" 点番 9999 を超えるので,ここで読取りを終わります", true);
  RtColor(7);
  return false;
}

int StoreReadPoint(App& app, const std::string& name) {
  points::Store& p = app.points;
  const int n = static_cast<int>(std::llround(app.transfer.RegistrationNumber));
  app.input.Answer = name;
  DrawCrossWithName(app);
  // The height is always 0, and the attribute marks the point as read rather than received.
  p.StoreKeepingNext(n, {name, p.WorkPointX, p.WorkPointY, 0, std::string(kReadPointAttribute)});
  PlaySound(app, "ding.wav");
  app.transfer.RegistrationNumber = n + 1;
  return n;
}

std::string NameAfter(App& app, const std::string& name) {
  app.input.Answer = name;
  SplitPointName(app);
  NextPointName(app);
  return app.input.Answer;
}

}  // namespace transfer
