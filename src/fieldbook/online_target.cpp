/*
 * Places a target point sighted from the instrument station, from typed sight values, from a
 * single total-station reading, or from a tracking loop that reads angles until Esc. Each path
 * that completes fills TargetHorizontalAngle (a dd.mmss reading) and TargetDistance (horizontal,
 * before the scale factor), may set TargetPointHeight, then calls ComputeTargetFromInstrument,
 * which turns the reading into an azimuth with PlaceTarget and stores the target's X and Y.
 * InputTargetDistance must run before InputTargetAngles: it leaves the typed distance and a
 * vertical angle of 90, and traverse.DistancePromptFlag tells the second whether that distance was
 * slope or horizontal.
 */
#include "fieldbook/online_target.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/app.h"
#include "core/numeric.h"
#include "fieldbook/instruments.h"
#include "fieldbook/working_state.h"
#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"

namespace fieldbook {

// X grows with the cosine and Y with the sine of the azimuth, the reading in degrees plus the
// orientation; e.g. station (100, 200), orientation 30, reading 60.0000 and distance 10 at scale 1
// give azimuth 90 and about (100, 210). The azimuth comes back in decimal degrees, not dd.mmss.
PlacedTarget PlaceTarget(double stationX, double stationY, double orientation, double readingDms,
                         double distance, double scaleFactor) {
  const double azimuth = DmsToDegrees(readingDms) + orientation;
  return {stationX + CosDegrees(azimuth) * distance * scaleFactor,
          stationY + SinDegrees(azimuth) * distance * scaleFactor, azimuth};
}

}  // namespace fieldbook

namespace {

// Guide numbers handed to the input routines with each prompt, one per question.
constexpr int kGuideSlopeDistance = 96;
constexpr int kGuideHorizontalDistance = 95;
constexpr int kGuideZenith = 97;
constexpr int kGuideHeightDifference = 98;
constexpr int kGuideReading = 99;

// Asks `prompt` with the distance input; TargetCommand := the answer upper-cased.
void AskTargetDistance(App& app, const char* prompt, int guide) {
  RtPrintStr(prompt, false);
  app.input.GuideNumber = guide;
  InputDistance(app);
  app.fieldbook.TargetCommand = RtUcase(app.input.Answer);
}

// Asks `prompt` with the general input; true unless the answer is "P".
bool AskAngle(App& app, const char* prompt, int guide, bool direction) {
  RtPrintStr(prompt, false);
  app.input.GuideNumber = guide;
  if (direction)
    InputDirectionH(app);
  else
    InputPointName(app);
  return RtUcase(app.input.Answer) != "P";
}

// Point heights are worked out only when an instrument height is set up and the vertical question
// got a typed answer.
bool HeightsComputed(const App& app) {
  return app.cogo.SetupInstrumentHeight != 0 && !app.fieldbook.VerticalAngleText.empty();
}

}  // namespace

// Each "C" answer switches between the slope ("IS=") and horizontal ("IL=") prompt, and
// DistancePromptFlag keeps the choice, so the next call starts at the prompt last used; any other
// answer ends the loop and its number becomes TargetDistance.
void InputTargetDistance(App& app) {
  fieldbook::State& f = app.fieldbook;
  double& flag = app.traverse.DistancePromptFlag;
  for (;;) {
    // Reset to a level sight before each question, so a horizontal distance, or a slope one with
    // no vertical reading typed, counts as level.
    f.ObservedVerticalAngle = 90;
    if (flag == 0) {
      AskTargetDistance(app, "IS=", kGuideSlopeDistance);
      if (f.TargetCommand != "C") break;
      flag = 1;
    }
    AskTargetDistance(app, "IL=", kGuideHorizontalDistance);
    if (f.TargetCommand != "C") break;
    flag = 0;
  }
  f.TargetDistance = RtVal(f.TargetCommand);
}

// With a slope distance the zenith answer turns it into a horizontal one; with a horizontal
// distance and an instrument height the answer is a height difference instead. Answering "P" at
// any question leaves without placing the target.
void InputTargetAngles(App& app) {
  fieldbook::State& f = app.fieldbook;
  const cogo::State& c = app.cogo;
  const ui::InputState& in = app.input;
  f.VerticalAngleText.clear();
  if (app.traverse.DistancePromptFlag == 0) {
    if (!AskAngle(app, "IV=", kGuideZenith, false)) return;
    // An empty answer keeps the 90 from InputTargetDistance, so the slope distance is taken as
    // horizontal.
    if (!in.Answer.empty()) f.ObservedVerticalAngle = in.AnswerValue;
    f.VerticalAngleText = in.Answer;
    const double v = DmsToDegrees(f.ObservedVerticalAngle);
    app.traverse.SlopeDistance = f.TargetDistance;
    // Example: slope 100 at zenith 60.0000 gives a horizontal 86.603 and, with heights on, a point
    // 50 above the instrument's axis before the target height comes off.
    f.TargetDistance = std::fabs(SinDegrees(v)) * app.traverse.SlopeDistance;
    if (HeightsComputed(app))
      f.TargetPointHeight = CosDegrees(v) * app.traverse.SlopeDistance + c.InstrumentStationZ + c.SetupInstrumentHeight;
  } else if (c.SetupInstrumentHeight != 0) {
    if (!AskAngle(app, "Iz=", kGuideHeightDifference, false)) return;
    f.ObservedVerticalAngle = in.AnswerValue;
    f.VerticalAngleText = in.Answer;
    if (!in.Answer.empty()) f.TargetPointHeight = in.AnswerValue + c.InstrumentStationZ + c.SetupInstrumentHeight;
  }
  // The default reading points along the design leg: its direction less the orientation, in
  // dd.mmss.
  f.TargetHorizontalAngle = DegreesToDms(app.points.LegDirection - c.InstrumentOrientation);
  if (!AskAngle(app, "IH=", kGuideReading, true)) return;
  if (!in.Answer.empty()) f.TargetHorizontalAngle = in.AnswerValue;
  InputTargetHeightIfInclined(app);
  // The target height is taken off only after it has been asked and only when a height was
  // computed above.
  if (HeightsComputed(app)) f.TargetPointHeight -= app.traverse.TargetHeight;
  ComputeTargetFromInstrument(app);
}

void InputTargetHeightIfInclined(App& app) {
  if (app.fieldbook.ObservedVerticalAngle != 90) InputTargetHeight(app);
}

// The book's sight in hand is kept aside, the set-up's instrument and target heights are used for
// the measurement, and the kept values go back on success and failure alike, so the book's pending
// entry is untouched.
void ComputeFromInstrumentReading(App& app) {
  fieldbook::State& f = app.fieldbook;
  const cogo::State& c = app.cogo;
  const struct {
    double instrumentHeight, targetHeight, horizontal;
    std::optional<double> vertical;
    double distance;
  } kept{f.ObservationInstrumentHeight, f.ObservationTargetHeight, f.MeasuredHorizontalAngle, f.MeasuredVerticalAngle,
         f.MeasuredDistance};
  f.ObservationInstrumentHeight = c.SetupInstrumentHeight;
  f.ObservationTargetHeight = app.traverse.TargetHeight;
  MeasureWithTotalStation(app);
  const bool failed = TotalStationFailed(app);
  if (!failed) {
    const double v = DmsToDegrees(*f.MeasuredVerticalAngle);
    f.ObservedVerticalAngle = *f.MeasuredVerticalAngle;
    app.traverse.SlopeDistance = f.MeasuredDistance;
    f.TargetDistance = std::fabs(SinDegrees(v)) * app.traverse.SlopeDistance;
    f.TargetPointHeight = CosDegrees(v) * app.traverse.SlopeDistance + c.InstrumentStationZ + f.ObservationInstrumentHeight -
                          f.ObservationTargetHeight;
    f.TargetHorizontalAngle = f.MeasuredHorizontalAngle;
    app.traverse.TargetHeight = f.ObservationTargetHeight;
  }
  f.ObservationInstrumentHeight = kept.instrumentHeight;
  f.ObservationTargetHeight = kept.targetHeight;
  f.MeasuredHorizontalAngle = kept.horizontal;
  f.MeasuredVerticalAngle = kept.vertical;
  f.MeasuredDistance = kept.distance;
  // A failure sets CommFailureFlag and places nothing.
  if (failed) {
    app.shell.CommFailureFlag = 1;
    return;
  }
  ComputeTargetFromInstrument(app);
}

void ComputeTargetFromInstrument(App& app) {
  fieldbook::State& f = app.fieldbook;
  const cogo::State& c = app.cogo;
  // The raw reading is saved here because TargetHorizontalAngle is overwritten below with the
  // azimuth in degrees.
  app.traverse.ObservedHorizontalAngle = f.TargetHorizontalAngle;
  const fieldbook::PlacedTarget t = fieldbook::PlaceTarget(c.InstrumentStationX, c.InstrumentStationY,
                                                           c.InstrumentOrientation, f.TargetHorizontalAngle,
                                                           f.TargetDistance, app.shell.ScaleFactor);
  f.TargetHorizontalAngle = t.azimuth;
  f.MeasuredTargetX = t.x;
  f.MeasuredTargetY = t.y;
}

// Only the last good reading is used, and the target is placed at the design's horizontal
// distance, not a measured one; with no good reading at all CommFailureFlag is set and nothing is
// placed.
void MeasureTargetOnline(App& app) {
  fieldbook::State& f = app.fieldbook;
  InputTargetHeight(app);
  RtCls();
  RtLocate(5, 0);
  RtPrintStr("ｿｯｶｸﾁｭｳ  (@_-)    [ﾃﾞﾙ= Esc]", false);
  OpenTotalStationPort(app);
  RtClose(fieldbook::kPortFile);
  RtPrintStr("", true);
  bool good = false;
  double reading = 0;
  for (;;) {
    ReadInstrumentAngles(app);
    RtLocate(0, 1);
    RtPrintStr(f.RecordBuffer(0), true);
    if (!AngleReadingFailed(app)) {
      good = true;
      reading = f.TargetHorizontalAngle;
      ShowTrackingReadout(app);
    }
    RtWait(1);
    // Esc is looked for once per pass, after the one-second wait, so a key is seen only between
    // readings.
    if (RtInkey() == std::string(1, static_cast<char>(kKeyEscape))) break;
  }
  SendTrackingEnd(app);
  app.shell.CommFailureFlag = good ? 0 : 1;
  if (!good) return;
  f.TargetHorizontalAngle = reading;
  f.TargetDistance = app.points.HorizontalDistance;
  ComputeTargetFromInstrument(app);
}

// Shows H and V, the slope distance that reaches the design's horizontal distance at this zenith,
// the angle off the design reading with its sideways offset, and with heights on the point height
// less DesignatedPointZ.
void ShowTrackingReadout(App& app) {
  fieldbook::State& f = app.fieldbook;
  const cogo::State& c = app.cogo;
  const double h = DmsToDegrees(f.TargetHorizontalAngle);
  const double v = DmsToDegrees(f.ObservedVerticalAngle);
  const double designDistance = app.points.HorizontalDistance;
  // Example: design 50 at zenith 80 needs a slope of 50 / 0.9848 = 50.771; the 1e-16 keeps a
  // zenith of exactly 0 from dividing by a zero sine.
  const double slope = std::fabs(designDistance / SinDegrees(v + 1e-16));
  RtLocate(0, 2);
  RtColor(5);
  RtPrintStr(RtFormatUsing("H=&          &  V=&          &  Is=#######.###",
                           {FormatAngleOf(app, h), FormatAngleOf(app, v), slope}),
             true);
  // An instrument's readings lie within a turn, where one step each way brings
  // their difference into -180 to 180; a reply beyond a turn keeps the rest,
  // as the readout has always shown it.
  const double deviation = StepSignedDegrees(h - DmsToDegrees(app.traverse.IncludedAngle));
  // The offset is the arc at the design distance: 50 metres and 0.5 degrees off give 50 × π × 0.5
  // / 180 = 0.436.
  RtPrintStr(RtFormatUsing("h=&          &  l=######.###",
                           {FormatAngleOf(app, deviation), designDistance * Pi * deviation / 180}),
             false);
  // The height comes from the slope derived from the design distance, and is left unchanged with
  // no instrument height or a zenith of 0.
  if (c.SetupInstrumentHeight != 0 && v != 0) {
    f.TargetPointHeight = CosDegrees(v) * slope + c.InstrumentStationZ + c.SetupInstrumentHeight -
                          app.traverse.TargetHeight;
    RtPrintUsingNum("    z=#######.###", {f.TargetPointHeight - app.points.DesignatedPointZ}, false);
  }
  RtPrintStr("", true);
  RtColor(7);
}
