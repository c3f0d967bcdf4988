/*
 * Keeps the vertical alignment in VerticalTable as change points of three rows each: chainage TD
 * in row 3n, height Z in 3n+1 and curve length VCL in 3n+2. VerticalCurveMenu dispatches on the
 * rounded menu choice, and each command returns to it as its Jump. InputChangePoints moves through
 * the change points from 0 upward. AskChangePoint chooses the point and also inserts or deletes
 * one by shifting the table in blocks of three rows. A VCL above 9998 closes the table.
 * CalculatePlanHeights asks for chainages, passes each to PlanHeightAtChainage and then to the
 * offset-height tool, and writes both results to the print buffer.
 */
#include "route/vertical_curve.h"

#include <array>
#include <cmath>
#include <string>

#include "cogo/offset_height_tool.h"
#include "core/app.h"
#include "core/constants.h"
#include "core/routines.h"
#include "core/sound.h"
#include "route/plan_height.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"

namespace {

// The highest row of VerticalTable, which LastChangePointInUse and the shifts read, so the table
// spans rows 0 to 999.
constexpr int kLastVerticalIndex = 999;
// Change point n takes rows 3n to 3n+2, so 3 × 332 = 996.
constexpr double kLastChangePoint = 332;  // indexes 996 to 998

void PrintChangePointLine(App&, double number, double td, double z, double vcl) {
  RtPrintToFile(core::kPrintBuffer,
                RtFormatUsing("変化点NO. ####   追加距離 TD=######.###    標高  Z=######.###    曲長 L=#####.###",
                              {number, td, z, vcl}));
}

// An insert would push the last change point (indexes 996-999) out of the table.
bool LastChangePointInUse(const RtTable<double>& t) {
  // An insert copies row 996 into 999 and overwrites rows 997 and 998, so any nonzero value in
  // rows 996 to 999 blocks it.
  for (int i = kLastVerticalIndex - 3; i <= kLastVerticalIndex; ++i) {
    if (t(i) != 0) return true;
  }
  return false;
}

enum class PointAnswer { Quit, Edit };

// The change-point prompt, asked until it is answered with Q or leads to the
// values of the change point in hand.
PointAnswer AskChangePoint(App& app, int& number) {
  RtTable<double>& t = app.route.VerticalTable;
  // A typed number only moves the prompt to that point; the caller gets control back only with
  // Edit (Enter, or after S) or Quit.
  for (;;) {
    RtPrintStr("", true);
    PrintOptionsAside(40, "[Q,S,K]", RtPos());
    RtColor(6);
    RtPrintStr("変化点NO." + RtNumText(number), false);
    app.input.GuideNumber = 335;
    InputPointName(app);
    RtColor(7);
    const std::string& answer = app.input.Answer;
    const std::string upper = RtUcase(answer);
    // The first row of change point number; number 5, for example, is rows 15 to 17.
    const int index = 3 * number;
    if (answer.empty()) return PointAnswer::Edit;
    if (upper == "Q") return PointAnswer::Quit;
    if (upper == "S") {
      if (LastChangePointInUse(t)) {
        RtPrintStr(" 最後の変化点が使用中のため挿入できません。", true);
        continue;
      }
      // Copies from the top down so each row moves before it is overwritten. With number 5, rows
      // 15 to 996 move to 18 to 999, and rows 15 to 17 still hold their old values for the prompts
      // that follow.
      for (int i = kLastVerticalIndex - 3; i >= index; --i) t(i + 3) = t(i);
      app.input.ViewRedrawPending = 1;
      RtPrintStr("挿入変化点を入力して下さい", true);
      return PointAnswer::Edit;
    }
    if (upper == "K") {
      // Each row takes the value three rows above it, which closes the gap left by change point
      // number. The prompt stays on the same number, which now holds the next point's values.
      for (int i = index; i <= kLastVerticalIndex - 3; ++i) t(i) = t(i + 3);
      app.input.ViewRedrawPending = 1;
      continue;
    }
    const double n = app.input.AnswerValue;
    // Only whole numbers from 0 to 332 move the prompt; 4.5 or 333 get the message.
    if (n >= 0 && n <= kLastChangePoint && n == std::floor(n)) {
      number = static_cast<int>(n);
      continue;
    }
    RtPrintStr(" 変化点番号は 0 から 332 の整数です。", true);
  }
}

Jump ChooseAgain(App&) { return {EntryOf(Routines().RepeatLastCommand)}; }

// Menu choice k runs kChoices[k-1].
constexpr std::array<Entry, 3> kChoices = {InputChangePoints, CalculatePlanHeights, ClearVerticalTable};

}  // namespace

Jump VerticalCurveMenu(App& app) {
  app.route.MenuChoice = 0;
  RtPrintStr(" 1:データ入力  2:計算  3:クリア ", false);
  app.input.GuideNumber = 317;
  InputMenuChoice(app);
  if (!app.input.Answer.empty()) app.route.MenuChoice = app.input.AnswerValue;
  // The choice is rounded before the range check. For example, 2.4 runs CalculatePlanHeights,
  // while an empty answer (MenuChoice stays 0) goes to ChooseAgain.
  const double rounded = std::round(app.route.MenuChoice);
  if (rounded >= 1 && rounded <= static_cast<double>(kChoices.size())) {
    return {kChoices[static_cast<std::size_t>(rounded) - 1]};
  }
  return ChooseAgain(app);
}

Jump InputChangePoints(App& app) {
  RtTable<double>& t = app.route.VerticalTable;
  // Input starts at change point 0, the start of the alignment, and moves on by one after each
  // point.
  int number = 0;
  for (;;) {
    if (AskChangePoint(app, number) == PointAnswer::Quit) return {VerticalCurveMenu};
    const int index = 3 * number;
    // Taken before number is advanced, so the report line names the point just edited.
    const double reportNumber = number;
    RtColor(7);
    AskKeepingValue(app, "追加距離      TD=", t(index), 72);
    AskKeepingValue(app, "標高           Z=", t(index + 1), 73);
    ++number;
    // Change point 0 has no VCL: it is reported with whatever row 2 holds, and input moves on.
    if (index == 0) {
      PrintChangePointLine(app, reportNumber, t(0), t(1), t(2));
      continue;
    }
    PrintOptionsAside(40, "[END= 9999]", RtPos());
    if (app.profile.ProfileMode == 1) app.input.ViewRedrawPending = 1;
    double& vcl = t(index + 2);
    AskKeepingValue(app, "曲長         VCL=", vcl, 74);
    // Any VCL above 9998 ends the input; stored as the 9999 that closes the table.
    if (vcl > 9998) vcl = route::kClosingVcl;
    PrintChangePointLine(app, reportNumber, t(index), t(index + 1), vcl);
    // Only the closing VCL ends input here, with a blank line after its report line.
    if (vcl == route::kClosingVcl) {
      RtPrintToFile(core::kPrintBuffer, "");
      return {VerticalCurveMenu};
    }
    // After change point 332, number is 333, beyond the table.
    if (number > kLastChangePoint) return {VerticalCurveMenu};  // the table is full
  }
}

Jump CalculatePlanHeights(App& app) {
  app.route.ProfileChainage = 0;
  // A table just edited in this menu is said afresh.
  app.route.VerticalOverlapSaid = false;
  for (;;) {
    // Reset before each chainage so that the tool's offset and mark do not carry over from the
    // last cross point.
    app.cogo.ToolOffset = 0;
    app.cogo.ToolOffsetMark = 0;
    RtPrintStr("", true);
    RtPrintStr("追加距離 TD=", false);
    app.input.GuideNumber = 72;
    InputPointName(app);
    if (app.input.Answer.empty()) return {VerticalCurveMenu};
    app.route.ProfileChainage = app.input.AnswerValue;
    // A chainage with no plan height is asked again without a report line.
    if (!PlanHeightAtChainage(app)) continue;
    // The centre height becomes the running height the offset tool starts from. The report line is
    // written without ending it, so the tool's output follows on the same line.
    app.cogo.LineRunningHeight = app.points.WorkPointZ;
    app.cogo.PromptText = "L=";
    RtPrintToFile(core::kPrintBuffer,
                  RtFormatUsing("追加距離 TD= ######.###   中心計画高 FH= ######.###    横断点 ",
                                {app.route.ProfileChainage, app.points.WorkPointZ}),
                  false);
    RunOffsetHeightTool(app);
    // Writes the height the tool leaves in WorkPointZ, indented under the cross-point column.
    RtPrintToFile(core::kPrintBuffer, std::string(64, ' ') + RtFormatUsing("Z= ######.###", {app.points.WorkPointZ}));
  }
}

Jump ClearVerticalTable(App& app) {
  if (!AskYesNo(app, "メモリーをクリアします[Y,N]Y ", 17, true)) return {VerticalCurveMenu};
  // A fresh table with the same bound replaces every row, change points and closing VCL alike.
  app.route.VerticalTable = RtTable<double>(kLastVerticalIndex);
  PlaySound(app, "recycle.wav");
  return {VerticalCurveMenu};
}
