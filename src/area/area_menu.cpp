/*
 * The area menu prints nine choices and jumps to the routine chosen through kChoices. Before that,
 * each entry runs the common reset, clears the area state left by the previous figure or division,
 * and sizes the label and survey tables the first time only. Control moves as Jump values: each
 * routine returns the entry that runs next. DeleteAreaLines and a negative answer both lead back
 * here. Choice 6 and choice 7 act on the layer that ClearSharedState makes current, which is
 * kAreaLineLayer.
 */
#include "area/area_menu.h"

#include <array>
#include <cmath>

#include "area/coordinate_area_report.h"
#include "area/coordinate_triangles.h"
#include "area/parcel_division.h"
#include "area/survey_table.h"
#include "area/triangle_areas.h"
#include "cogo/extensions.h"
#include "core/app.h"
#include "core/routines.h"
#include "core/sound.h"
#include "files/result.h"
#include "runtime/console.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/navigator.h"

namespace {

// The label and land survey tables hold entries 0 to this.
constexpr int kAreaTableCapacity = 2000;
// The last column index each survey table row is dimensioned with, one row at a time, in
// DimensionAreaTables.
constexpr int kSurveyTableLastColumn = 16;
// Made the current line layer on every menu entry, so choice 6 connects lines on it and
// DeleteAreaLines matches against it.
constexpr double kAreaLineLayer = 6;

// Choices reached through the routine table.
Jump ConnectAreaLines(App&) { return {EntryOf(Routines().ConnectPoints)}; }

// Entry k-1 runs choice k, so the order must follow the numbers in the menu text that AreaMenu
// prints.
constexpr std::array<Entry, 9> kChoices = {
    HeronArea,             // 1 ﾍﾛﾝ
    TriangleArea,          // 2 三斜
    CoordinateTriangleArea,  // 3 座標三斜
    CoordinateAreaReport,  // 4 座標面積
    SelectParcelToDivide,  // 5 分割編集
    ConnectAreaLines,      // 6 結線, on the layer of the area lines
    DeleteAreaLines,       // 7 面積結線削除
    LineExtension,         // 8 直線延長
    SurveyTableMenu,       // 9 土地調査
};

// Runs on every menu entry, so a pending division, parcel totals, the deletion mode or a
// remembered lot number never carry over into the next choice.
void ClearSharedState(App& app) {
  area::State& a = app.area;
  a.DivisionPending = 0;
  app.lines.CurrentLayer = kAreaLineLayer;
  a.CumulativeParcelArea = 0;
  a.ParcelArea = 0;
  a.CumulativeParcelCount = 0;
  a.ParcelDeletionMode = 0;
  a.RememberedLotNumber.clear();
  a.SurveyExtractInParcelOrder = 0;
}

// Only choices 3 and 5 move the highlight, to row 4 in column 0 or 1. The comparison is exact, so
// 2.6 rounds to choice 3 in AreaMenu but highlights nothing.
void HighlightChoice(App& app, double choice) {
  ui::NavigatorState& n = app.navigator;
  if (choice == 3) {
    n.MenuCellColumn = 0;
  } else if (choice == 5) {
    n.MenuCellColumn = 1;
  } else {
    return;
  }
  n.MenuCellRow = 4;
  ShowMenuPosition(app);
}

}  // namespace

// The flag makes this run only once, so a later menu entry keeps the labels and survey rows
// already stored. LabelText gets twice the entries of the coordinates.
void area::DimensionAreaTables(area::State& a) {
  if (a.AreaTablesDimensioned != 0) return;
  a.LabelX.Dimension(kAreaTableCapacity);
  a.LabelY.Dimension(kAreaTableCapacity);
  a.LabelText.Dimension(2 * kAreaTableCapacity);
  a.SurveyTable.Dimension(kAreaTableCapacity);
  // The bound is inclusive, so rows 0 to kAreaTableCapacity each get their own columns.
  for (int row = 0; row <= kAreaTableCapacity; ++row) a.SurveyTable(row).Dimension(kSurveyTableLastColumn);
  a.AreaTablesDimensioned = 1;
}

Jump AreaMenu(App& app) {
  Call(Routines().ResetRunState, app);
  ClearSharedState(app);
  area::DimensionAreaTables(app.area);
  RtPrintStr(" 1:ﾍﾛﾝ  2:三斜  3:座標三斜  4:座標面積  5:分割編集  6:結線 ", true);
  RtPrintStr(" 7:面積結線削除 8:直線延長  9:土地調査 ", false);
  app.input.GuideNumber = 122;
  InputMenuChoice(app);
  const double choice = app.input.AnswerValue;
  HighlightChoice(app, choice);
  // For example, 2.5 becomes 3 and -0.5 becomes -1, which returns to the menu. 0.4 becomes 0, and
  // 0 or anything past 9 goes to the result menu.
  const double rounded = std::round(choice);  // half away from zero
  // A negative choice is no command: the menu again.
  if (rounded < 0) return {AreaMenu};
  if (rounded >= 1 && rounded <= static_cast<double>(kChoices.size())) {
    return {kChoices[static_cast<size_t>(rounded) - 1]};
  }
  return {ShowResultMenu};
}

Jump DeleteAreaLines(App& app) {
  // A No answer returns to the menu with no line changed.
  if (!AskYesNo(app, "本当にすべての面積結線を削除しますか？[Y,N]Y ", 17, true)) return {AreaMenu};
  cad::Lines& l = app.lines;
  const double count = l.LineVertexCount;
  // The vertex count is read once, and line entries are counted from 1.
  for (double k = 1; k <= count; k += 1) {
    // Lines on other layers keep their type. Entries on the current layer are given type 9 rather
    // than removed, so the count stays as it is.
    if (l.LineLayer(k) == l.CurrentLayer) l.LineType(k) = 9;
  }
  // The flag asks for a redraw so the view shows the changed lines.
  app.input.ViewRedrawPending = 1;
  PlaySound(app, "recycle.wav");
  return {AreaMenu};
}
