// The coordinate print: the item screen and the list lines.
#include "points/coordinate_print.h"

#include <array>
#include <cmath>
#include <string>

#include "core/app.h"
#include "core/constants.h"
#include "core/numeric.h"
#include "core/report_table.h"
#include "core/routines.h"
#include "points/point_list_line.h"
#include "points/selection.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"

namespace {

using core::kPrintBuffer;
using report_table::ColumnOn;
using report_table::ColumnWidth;

constexpr int kGuideItems = 179;
// NameWidth lies between these two: the length of the longest selected name, but at least 8 and at
// most 16 characters.
constexpr double kShortestNameColumn = 8;
constexpr double kLongestNameColumn = 16;

// The item order is the column order of the heading and of every point line.
enum Item { kNumber = 0, kName, kX, kY, kZ, kMark, kCode, kItemCount };

struct ItemDefault {
  const char* title;
  double on;
};
// An on value of 1 prints the column and -1 leaves it out. ChooseItems flips the sign, and the
// titles are also the answers that flip them.
constexpr std::array<ItemDefault, kItemCount> kItems = {{
    {"点番", -1},
    {"点名", 1},
    {"Ｘ", 1},
    {"Ｙ", 1},
    {"Ｚ", 1},
    {"ﾏｰｸ", -1},
    {"ｺｰﾄﾞ", -1},
}};

// The number of decimals a rounding setting stands for (1000 gives 3). A step
// of zero or less has none: error 11 for zero, 5 below.
double DecimalsOf(double setting) {
  if (setting == 0) RtRaise(kErrDivisionByZero);
  if (setting < 0) RtRaise(kErrIllegalArgument);
  // The result is not rounded, so a setting that is not a power of ten gives a fractional count of
  // decimals.
  return std::log(setting) / std::log(10.0);
}

void SetNameWidth(App& app) {
  points::Store& p = app.points;
  double width = kShortestNameColumn;
  for (double k = p.SelectionIndex; k <= p.SelectionLast; ++k) {
    const double length = static_cast<double>(p.PointName(p.SelectionList(k)).size());
    if (length > width) width = length;
  }
  // Names of 5, 12 and 20 characters give 16; names that are all shorter than 8 give 8.
  p.NameWidth = width > kLongestNameColumn ? kLongestNameColumn : width;
}

void SetItems(App& app) {
  traverse::State& t = app.traverse;
  // With TN 1000 the X and Y columns are 9 + 3 = 12 wide, and WritePointLine gets the decimals
  // back as the width less 9. Heights use 7 the same way.
  const double coordinateWidth = 9 + DecimalsOf(app.settings.TN);
  const double heightWidth = 7 + DecimalsOf(app.settings.TZ);
  const std::array<double, kItemCount> widths = {
      7, app.points.NameWidth + 2, coordinateWidth, coordinateWidth, heightWidth, 8, 8};
  for (int item = 0; item < kItemCount; ++item) {
    // Every column is reset to its default on each print, so choices from an earlier print are not
    // kept.
    t.ReportColumnTitle(item) = kItems[item].title;
    t.ReportColumnOn(item) = kItems[item].on;
    t.ReportColumnWidth(item) = widths[item];
  }
}

void ShowItemScreen(const App& app) {
  RtCls(RtWindowId::Main);
  RtPrintStr("ﾌﾟﾘﾝﾄ出力項目選択", true);
  RtPrintStr("", true);
  for (int item = 0; item < kItemCount; ++item) {
    RtPrintStr(" ", false);
    RtColor(ColumnOn(app, item) ? 13 : 7);
    RtPrintStr(app.traverse.ReportColumnTitle(item), false);
    RtColor(7);
    RtPrintStr(" ", false);
  }
}

// The item screen until Enter alone: an answer equal to a title switches it.
void ChooseItems(App& app) {
  traverse::State& t = app.traverse;
  for (;;) {
    ShowItemScreen(app);
    app.input.GuideNumber = kGuideItems;
    InputMenuChoice(app);
    if (app.input.Answer.empty()) return;
    for (int item = 0; item < kItemCount; ++item) {
      // An answer that matches no title only shows the screen again.
      if (app.input.AnswerCopy == t.ReportColumnTitle(item)) t.ReportColumnOn(item) = -t.ReportColumnOn(item);
    }
  }
}

void WriteHeading(App& app) {
  std::string heading;
  for (int item = 0; item < kItemCount; ++item) {
    if (ColumnOn(app, item)) {
      heading += points::PrintItemHeading(app.traverse.ReportColumnTitle(item), ColumnWidth(app, item));
    }
  }
  app.output.ReportHeaderLine = heading;
  RtPrintToFile(kPrintBuffer, heading);
}

// The mark column's text: the symbol of the mark digit, empty when the
// attribute's second character is no digit.
std::string MarkTextOf(const std::string& attribute) {
  // RtMid counts from 1, so this is the attribute's second character: attribute "13ab" shows
  // MarkSymbolTable[3].
  const std::string digit = RtMid(attribute, 2, 1);
  if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9') return "";
  return std::string(MarkSymbolTable[digit[0] - '0']);
}

std::string NumberColumn(int n) { return RtRight(std::string(8, ' ') + RtStr(n), 7); }

// The name column; a name longer than the column gets a line of its own, and
// the point's other columns follow on the next line under their headings.
void AppendName(App& app, std::string& line, const std::string& name) {
  const int width = RtWhole(app.points.NameWidth);
  if (name.size() <= kLongestNameColumn) {
    line += "  " + RtLeft(name + std::string(16, ' '), width);
    return;
  }
  // A longer name ends the line after the number and name. The next line starts with blanks under
  // those two columns, so the values stay beneath their headings.
  RtPrintToFile(kPrintBuffer, line + "  " + name);
  line = ColumnOn(app, kNumber) ? std::string(7, ' ') : "";
  line += "  " + std::string(width, ' ');
}

void WritePointLine(App& app, int n) {
  const points::Store& p = app.points;
  std::string line;
  if (ColumnOn(app, kNumber)) line = NumberColumn(n);
  if (ColumnOn(app, kName)) AppendName(app, line, p.PointName(n));
  if (ColumnOn(app, kX)) line += FormatDecimalsRight(p.PointX(n), ColumnWidth(app, kX) - 9, ColumnWidth(app, kX));
  if (ColumnOn(app, kY)) line += FormatDecimalsRight(p.PointY(n), ColumnWidth(app, kY) - 9, ColumnWidth(app, kY));
  if (ColumnOn(app, kZ)) line += FormatDecimalsRight(p.PointZ(n), ColumnWidth(app, kZ) - 7, ColumnWidth(app, kZ));
  const std::string& attribute = p.PointAttribute(n);
  // The mark is worked out even when its column is off, because the code column needs it to know
  // where the code starts.
  const std::string mark = MarkTextOf(attribute);
  if (ColumnOn(app, kMark)) line += RtLeft("  " + mark + std::string(8, ' '), 8);
  // With a digit mark the code starts at character 3; without one, it starts at character 2.
  if (ColumnOn(app, kCode)) line += "  " + RtMid(attribute, mark.empty() ? 2 : 3, 99);
  RtPrintToFile(kPrintBuffer, line);
}

}  // namespace

namespace points {

std::string PrintItemHeading(std::string_view title, double width) {
  const std::string padded = std::string(10, ' ') + std::string(title) + std::string(10, ' ');
  // For a title of 4 bytes and width 12, start is floor(24/2 - 6) = 6. Characters 6 to 17 are
  // taken: five blanks, the title, then three blanks.
  const double start = std::floor((static_cast<double>(title.size()) + 20) / 2 - width / 2);
  return RtMid(padded, static_cast<int>(start), RtWhole(width));
}

}  // namespace points

Jump PrintCoordinateListCommand(App& app) {
  app.output.ReportTitle = "座標リスト";
  SelectPoints(app);
  PrintCoordinateList(app);
  return {EntryOf(Routines().ShowResultMenu)};
}

void PrintCoordinateList(App& app) {
  points::Store& p = app.points;
  // An empty selection prints nothing and asks for no items.
  if (p.SelectionLast < 0) return;
  SetNameWidth(app);
  SetItems(app);
  const double style = app.input.InputStyle;
  // The item screen is always answered in input style 1, and the caller's style is restored
  // afterwards.
  app.input.InputStyle = 1;
  ChooseItems(app);
  app.input.InputStyle = style;
  WriteHeading(app);
  // The loop advances SelectionIndex itself, so afterwards it is SelectionLast + 1. Starting from
  // 0 with SelectionLast 4 prints 5 lines and sets NewPointCount to 5.
  for (; p.SelectionIndex <= p.SelectionLast; ++p.SelectionIndex) {
    const int n = p.SelectionList(p.SelectionIndex);
    WritePointLine(app, n);
    p.CurrentPointNumber = n;
    // Each printed point takes the same place in NewPointList, narrowed to int16_t.
    p.NewPointList(p.SelectionIndex) = static_cast<int16_t>(n);
  }
  p.NewPointCount = p.SelectionIndex;
}
