/*
 * Swaps the axes of chosen points and shifts their heights onto a new datum, working on the point
 * store in place. SwapCoordinateAxes passes each selected point through SwappedAxesOf, writes it
 * back, prints its name and number and returns to the transformation menu. ZTransformation takes
 * the first selected point as the reference, reads its new height through AskNewHeight and shifts
 * every other selected point with ShiftedHeightOf. It writes a report line for each point and
 * keeps asking until the selection is empty.
 */
#include "cogo/axis_swap.h"

#include <optional>
#include <string>

#include "cogo/transformation_menu.h"
#include "core/app.h"
#include "core/constants.h"
#include "core/routines.h"
#include "points/selection.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/navigator.h"

namespace {

// The new height of the reference: a number, or nothing when Enter alone
// cancels; a text that is no number is asked again on a line of its own.
std::optional<double> AskNewHeight(App& app, const std::string& prompt) {
  // Only a number or an empty line ends the loop; any other text reprints the error and the prompt
  // and asks again.
  for (;;) {
    app.input.GuideNumber = 234;
    ShowGuideNext(app);
    std::string line;
    RtInputFromWindow();
    RtInputVars(line);
    const std::string text = RtTrim(line);
    if (text.empty()) return std::nullopt;
    const rt::NumberScan scan = rt::ScanNumber(text, true);
    // The number must fill the whole trimmed text: "12.5m" scans a number, but its end stops short
    // of the text, so it is refused.
    if (scan.found && scan.end == text.size()) return scan.value;
    RtColor(10);
    RtPrintStr(" 数値を入力してください (ENT:中止)", true);
    RtColor(7);
    // The prompt is printed again so the answer line looks the same as the first time it was
    // asked.
    RtPrintStr(prompt, false);
  }
}

}  // namespace

cogo::Coordinates cogo::SwappedAxesOf(Coordinates point, bool yAsHeight) {
  // Example: (x 1, y 2, z 3) becomes (3, 1, 2) with yAsHeight and (3, 1, 0) without it.
  return {point.z, point.x, yAsHeight ? point.y : 0};
}

double cogo::ShiftedHeightOf(double height, double referenceOld, double referenceNew) {
  // Example: the reference moves from 10 to 12, so 5 becomes 5 - (10 - 12) = 7.
  return height - (referenceOld - referenceNew);
}

Jump SwapCoordinateAxes(App& app) {
  points::Store& p = app.points;
  SelectPoints(app);
  const bool yAsHeight = app.job.SubmenuChoice == 3;
  const int last = static_cast<int>(p.SelectionLast);
  // A negative SelectionLast, meaning nothing is selected, runs no pass.
  for (int i = 0; i <= last; ++i) {
    const int n = p.SelectionList(i);
    const cogo::Coordinates swapped = cogo::SwappedAxesOf({p.PointX(n), p.PointY(n), p.PointZ(n)}, yAsHeight);
    p.SetCoordinates(n, swapped.x, swapped.y, swapped.z);
    RtPrintStr(p.PointName(n), false);
    RtPrintZone();
    RtPrintNum(n, true);
  }
  return {CoordinateTransformationMenu};
}

Jump ZTransformation(App& app) {
  points::Store& p = app.points;
  for (;;) {
    RtPrintStr("ﾍﾝｶﾝﾏｴﾉﾃﾝ+ｿｸﾃﾝ IN", true);
    SelectPoints(app);
    if (p.SelectionLast < 0) return {EntryOf(Routines().RepeatLastCommand)};
    const int r = p.SelectionList(0);
    const std::string& name = p.PointName(r);
    const std::string prompt = RtFormatUsing("&        &@Z=######.###   ﾍﾝｶﾝｺﾞ Z=",
                                             {RtLeft(name, 10), RtMid(name, 11, 6), p.PointZ(r)});
    RtPrintStr(prompt, false);
    const std::optional<double> newHeight = AskNewHeight(app, prompt);
    // Enter cancels the whole pass before any height is read or written; the selection is then
    // asked again.
    if (!newHeight) continue;
    const double referenceOld = p.PointZ(r);
    const int last = static_cast<int>(p.SelectionLast);
    bool referenceSkipped = false;
    for (int i = 0; i <= last; ++i) {
      const int n = p.SelectionList(i);
      // Only the first occurrence of the reference is skipped. A later duplicate is shifted like
      // the others, which puts it at the new height.
      if (n == r && !referenceSkipped) {
        referenceSkipped = true;
        continue;
      }
      RtPrintStr(p.PointName(n), true);
      const double old = p.PointZ(n);
      const double shifted = cogo::ShiftedHeightOf(old, referenceOld, *newHeight);
      RtPrintToFile(core::kPrintBuffer,
                    RtFormatUsing("#####  &          &@ ######.###  --->  ",
                                  {static_cast<double>(n), RtLeft(p.PointName(n), 12), RtMid(p.PointName(n), 13, 4),
                                   old}) +
                        RtFormatUsing("######.###", {shifted}));
      // The report line is written whatever ZD is; ZD 1 only keeps the table unchanged.
      if (app.settings.ZD != 1) p.SetZ(n, shifted);
    }
  }
}
