/*
 * Converts points surveyed in plan along a straight section line into section points, and places
 * finished sections side by side by shifting them in X. The menu sends the base-line tools and the
 * run through Step, which holds ZD at 3 only while that step works. The attributes (axis mode,
 * pitch, placement DH) live in cogo::State and persist between runs; each finished run raises DH
 * by the pitch, so the next section lands beside the last. A run takes batches of selected points
 * and finds a start number that fits the table. ConvertPoint then turns each point into
 * station-offset form, maps it through CrossSectionPointOf and writes it as a new point with a
 * report line and a screen line.
 */
#include "cogo/cross_sections.h"

#include <cstdint>
#include <string>

#include "cogo/base_line_tools.h"
#include "core/app.h"
#include "core/constants.h"
#include "core/numeric.h"
#include "core/point_names.h"
#include "core/routines.h"
#include "core/sound.h"
#include "points/geometry.h"
#include "points/point_list_line.h"
#include "points/selection.h"
#include "points/station_offset.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/scoped_value.h"
#include "runtime/sound.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/view.h"

namespace cogo {

SectionPoint CrossSectionPointOf(double along, double offset, double height, double axisMode, double placement) {
  // Only a mode exactly equal to 1 takes the profile form; 0 and any other value take the plan
  // form. Example: along 12, offset -3, height 5.2 and placement 100 give (105.2, 12, 0) in mode 1
  // and (112, -3, 5.2) otherwise.
  if (axisMode == 1) return {height + placement, along, 0};
  return {along + placement, offset, height};
}

}  // namespace cogo

namespace {

constexpr int kGuideMenu = 146;
constexpr int kGuideAxisMode = 147;
constexpr int kGuidePlacement = 143;
constexpr int kGuideMoveDH = 145;

// Registering without report lines (ZD 3) while a step of the conversion
// works; ZD as it was again however the step ends (a jump or an error
// included), so that no later command loses its result menu.
constexpr double kRegisterOnly = 3;

Jump Step(App& app, Entry step) {
  // The guard restores ZD when it leaves scope. That covers both the return of the step's Jump and
  // an exception raised inside the step.
  const rt::ScopedValue<double> registerOnly(app.settings.ZD, kRegisterOnly);
  return step(app);
}

// The first 8 bytes of a name and the 8 after them, as the report's name
// columns show it.
std::string NameColumns(const char* tmpl, const std::string& name) {
  // Bytes past the sixteenth are not shown.
  return RtFormatUsing(tmpl, {RtLeft(name, 8), RtMid(name, 9, 8)});
}

// The start number of a batch of `count` points: asked until the batch fits
// in the table and, when it would write over points in use, the user agrees.
double AskBatchStartNumber(App& app, double count) {
  const points::Store& p = app.points;
  for (;;) {
    Call(Routines().AskRegistrationStartNumber, app);
    const double first = app.transfer.RegistrationNumber;
    // last is inclusive: start 998 with 5 points ends at 1002, which is refused when PointCapacity
    // is 1000.
    const double last = first + count - 1;
    if (last > p.PointCapacity) {
      RtPrintStr(" No." + RtStr(first) + "から" + RtStr(count) + "点は登録できません (最大 No." +
                     RtStr(p.PointCapacity) + ")",
                 true);
      PlaySound(app, "chord.wav");
      continue;
    }
    bool inUse = false;
    // The search stops at the first point that is not free. The int casts drop any fraction of the
    // start number.
    for (int n = static_cast<int>(first); n <= static_cast<int>(last) && !inUse; ++n) inUse = !IsFreePoint(app, n);
    if (!inUse) return first;
    RtPrintStr(" No." + RtStr(first) + "から" + RtStr(count) + "点の中に使用中の点があります", true);
    // No, the default, loops back to ask for a new start number instead of leaving.
    if (AskYesNo(app, " 上書きしますか[Y,N]N ", 255, false)) return first;
  }
}

// One point of a batch converted and written at NextPointNumber.
void ConvertPoint(App& app, double n) {
  points::Store& p = app.points;
  cogo::State& c = app.cogo;
  // The destination is read before anything is written and advanced only at the end, so the points
  // of a batch take consecutive numbers.
  const double number = p.NextPointNumber();
  p.CurrentPointNumber = n;
  // ConvertToStationOffset works on the Work fields, so the source coordinates are copied there
  // first and the results are read back from them.
  p.WorkPointX = p.PointX(n);
  p.WorkPointY = p.PointY(n);
  p.WorkPointZ = p.PointZ(n);
  const std::string name = app.input.Answer = p.PointName(n);
  ConvertToStationOffset(app);
  const double along = p.WorkPointX, offset = p.WorkPointY, height = p.WorkPointZ;
  const cogo::SectionPoint s =
      cogo::CrossSectionPointOf(along, offset, height, c.CrossSectionAxisMode, c.SectionPlacementOffset);
  // Name and attribute are carried over from the source point; only the coordinates change.
  p.Put(number, {name, s.x, s.y, s.z, p.PointAttribute(n)});
  RtMciCommand(app.shell.StartSoundCommand);
  if (c.CrossSectionAxisMode == 1) {
    // In profile mode the Work fields and the labels are rewritten to along and height, so the
    // report line shows L= and H= rather than the stored X and Y.
    p.WorkPointX = along;
    p.WorkPointY = height;
    p.WorkPointZ = 0;
    p.CoordinateLabelX = "L=";
    p.CoordinateLabelY = "H=";
    RtPrintToFile(core::kPrintBuffer, NameColumns("     &      &@", name), false);
    PrintPointListLineSameLabels(app);
  } else {
    CheckPointListMode(app);
    SetCoordinateLabels(app);
  }
  RtPrintStr(NameColumns("&      &@ ", name), false);
  PrintPointCoordinatesSameLabels(app);
  p.SetNextPointNumber(number + 1);
}

}  // namespace

Jump CrossSectionConversion(App& app) {
  cogo::State& c = app.cogo;
  c.CrossSectionAxisMode = 1;
  c.SectionPlacementPitch = 0;
  c.SectionPlacementOffset = 0;
  return CrossSectionConversionMenu(app);
}

Jump CrossSectionConversionMenu(App& app) {
  cogo::State& c = app.cogo;
  points::Store& p = app.points;
  c.ReturnMenu = 1;
  app.input.StationMarkerOn = 1;
  // The section line is reset to a straight line from chainage 0 each time the menu shows, and the
  // from-point is moved to the base point for the marker.
  p.FromPointX = c.BasePointX;
  p.FromPointY = c.BasePointY;
  c.BaseChainage = 0;
  c.BaseRadius = 0;
  DrawStationMarker(app);
  RtPrintStr("", true);
  RtPrintStr(" 1:基準設定  2:方向変更  3:基点移動  4:属性変更  5:変換開始 ", false);
  app.input.GuideNumber = kGuideMenu;
  InputMenuChoice(app);
  const double a = app.job.SubmenuChoice = app.input.AnswerValue;
  const int16_t item = RtInt16(a);
  // A negative choice raises an illegal-argument error; 0 and anything above 5 go to the result
  // menu.
  if (item < 0) RtRaise(kErrIllegalArgument);
  switch (item) {
    case 1:
      return Step(app, SetBaseLine);
    case 2:
      return Step(app, RotateBaseLine);
    case 3:
      return Step(app, MoveBasePoint);
    case 4:
      // Only this item runs without the ZD guard.
      return EditCrossSectionAttributes(app);
    case 5:
      return Step(app, RunCrossSectionConversion);
    default:
      return {EntryOf(Routines().ShowResultMenu)};
  }
}

Jump EditCrossSectionAttributes(App& app) {
  cogo::State& c = app.cogo;
  AskKeepingValue(app, "ZX->XY[0,1]", c.CrossSectionAxisMode, kGuideAxisMode);
  if (c.CrossSectionAxisMode == 0) return {CrossSectionConversionMenu};
  AskKeepingValue(app, "配置ﾋﾟｯﾁ= ", c.SectionPlacementPitch, kGuidePlacement);
  return {CrossSectionConversionMenu};
}

Jump RunCrossSectionConversion(App& app) {
  cogo::State& c = app.cogo;
  points::Store& p = app.points;
  // DH stays 0 on a first run. Once a run has added a non-zero pitch, DH is offered for change at
  // the start of the next run.
  if (c.SectionPlacementOffset != 0) AskKeepingValue(app, "配置 DH=", c.SectionPlacementOffset, kGuidePlacement);
  const double origin = p.StationPointNumber;
  const std::string originName = p.PointName(origin);
  RtPrintToFile(core::kPrintBuffer, RtFormatUsing("     &      &@  X=#######.###  Y=#######.###",
                                                  {RtLeft(originName, 8), RtMid(originName, 9, 8), c.BasePointX,
                                                   c.BasePointY}));
  RtPrintToFile(core::kPrintBuffer, RtFormatUsing("               A=&         &  H=#######.###",
                                                  {FormatAngleOf(app, c.BaseAzimuth), p.PointZ(origin)}));
  for (;;) {
    DrawStationMarker(app);
    SelectPoints(app);
    // SelectionLast is the index of the last selected point, so the batch size is SelectionLast +
    // 1 and -1 means nothing was selected.
    if (p.SelectionLast < 0) break;
    p.SetNextPointNumber(AskBatchStartNumber(app, p.SelectionLast + 1));
    RtPrintToFile(core::kPrintBuffer, "");
    for (int i = 0; i <= static_cast<int>(p.SelectionLast); ++i) ConvertPoint(app, p.SelectionList(i));
    // The labels of a profile batch are the run's own.
    SetCoordinateLabels(app);
  }
  RtPrintToFile(core::kPrintBuffer, "_");
  // With pitch 50, successive runs place their sections at DH 0, 50, 100.
  c.SectionPlacementOffset += c.SectionPlacementPitch;
  return {CrossSectionConversionMenu};
}

Jump CrossSectionPlacement(App& app) {
  points::Store& p = app.points;
  RtPrintStr("ｲﾄﾞｳﾋﾟｯﾁ=", false);
  app.input.GuideNumber = kGuidePlacement;
  InputPointName(app);
  // The pitch is taken as the numeric value of the answer to InputPointName.
  const double pitch = app.input.AnswerValue;
  double dh = pitch;
  for (;;) {
    AskKeepingValue(app, "ｲﾄﾞｳDH=", dh, kGuideMoveDH);
    SelectPoints(app);
    if (p.SelectionLast < 0) return {EntryOf(Routines().ShowResultMenu)};
    for (int i = 0; i <= static_cast<int>(p.SelectionLast); ++i) {
      const double n = p.SelectionList(i);
      p.SetX(n, p.PointX(n) + dh);
      RtPrintStr(p.PointName(n), false);
      RtPrintZone();
      RtPrintNum(n, true);
    }
    // The next offer is the DH just used plus the pitch. With pitch 20 the offers are 20, 40, 60,
    // and a typed 100 makes the next offer 120.
    dh += pitch;
  }
}
