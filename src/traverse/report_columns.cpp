/*
 * Sets up the column layouts of the reverse-traverse and traverse-calculation reports. Each
 * column's title, on/off switch (1 or -1) and width are stored in the traverse state, with widths
 * growing with the base-10 logarithm of the rounding settings. A print mode above 1 sets up the
 * columns, and any mode other than 2 then runs a screen that toggles columns by title. The header
 * line is then built from the columns that are on, and a scaled-distance column prompts for the
 * scale factor. Station records are parsed and shown from fixed byte columns whose positions
 * depend on the record's length.
 */
#include "traverse/report_columns.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/app.h"
#include "core/columns.h"
#include "core/constants.h"
#include "core/report_table.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "traverse/zone_scale_factor.h"
#include "ui/input.h"

namespace {

using core::kPrintBuffer;
using namespace report_table;

constexpr int kGuidePrintMode = 365;
constexpr int kGuideSelection = 179;
constexpr int kGuideScaleFactor = 306;
constexpr int kNormalColour = 7;
constexpr int kRouteColour = 5;

// With TN 1000 this gives 3, so the X and Y width becomes 9 + 3 = 12.
double Log10Of(double x) { return std::log(x) / std::log(10.0); }

void SetColumn(traverse::State& t, int i, const char* title, bool on, double width) {
  t.ReportColumnTitle(i) = title;
  // The switch is kept as 1 or -1 so that negating it toggles the column.
  t.ReportColumnOn(i) = on ? 1 : -1;
  t.ReportColumnWidth(i) = width;
}

// The switches of the columns by their titles. Hidden columns are not shown
// but an answer equal to their title switches them all the same. Enter ends
// the screen; the input style is forced to the full style while it is shown.
template <typename Hidden>
void RunSelectionScreen(App& app, int last, bool emptyLineAfterTitle, Hidden hidden) {
  traverse::State& t = app.traverse;
  double& style = app.input.InputStyle;
  const double keptStyle = style;
  style = 1;
  for (;;) {
    RtCls(RtWindowId::Main);
    RtPrintStr("ﾌﾟﾘﾝﾄ出力項目選択", true);
    if (emptyLineAfterTitle) RtPrintStr("", true);
    for (int i = 0; i <= last; ++i) {
      if (hidden(i)) continue;
      RtPrintStr(" ", false);
      // Colour 13 marks a column that is on, 7 one that is off.
      RtColor(ColumnOn(app, i) ? 13 : 7);
      RtPrintStr(t.ReportColumnTitle(i), false);
      RtColor(kNormalColour);
      RtPrintStr(" ", false);
    }
    app.input.GuideNumber = kGuideSelection;
    InputMenuChoice(app);
    // An empty Answer ends the screen. Otherwise AnswerCopy is compared with every title, hidden
    // or not, and each column whose title matches is flipped.
    if (app.input.Answer.empty()) break;
    for (int i = 0; i <= last; ++i) {
      if (t.ReportColumnTitle(i) == app.input.AnswerCopy) t.ReportColumnOn(i) = -t.ReportColumnOn(i);
    }
  }
  style = keptStyle;
  // The old header is cleared, so it holds nothing until the caller rebuilds it from the new
  // switches.
  app.output.ReportHeaderLine.clear();
}

// A typed factor must be a number above 0: a factor of 0 or less would divide
// the "球面距離" column by nothing or turn it over.
bool IsScaleFactorText(const std::string& answer) {
  try {
    // RtStrictVal raises RtError on text that is not a number; that error and a value of 0 or less
    // both count as refused.
    return RtStrictVal(RtTrim(answer)) > 0;
  } catch (const RtError&) {
    return false;
  }
}

// The zone, then "縮尺係数＝" with the factor computed for it (Enter keeps it,
// a number above 0 replaces it), and the factor's line in the print buffer.
void AskScaleFactorForReport(App& app) {
  InputZoneAndScaleFactor(app);
  double& factor = app.shell.ScaleFactor;
  for (;;) {
    RtPrintStr("縮尺係数＝", false);
    RtPrintNum(factor, false);
    app.input.GuideNumber = kGuideScaleFactor;
    InputPointName(app);
    // Enter keeps the computed factor; a refused entry prints the rule and asks again.
    if (app.input.Answer.empty()) break;
    if (IsScaleFactorText(app.input.Answer)) {
      factor = app.input.AnswerValue;
      break;
    }
    RtPrintStr(" 縮尺係数は 0 より大きい数です", true);
  }
  // The factor in force, kept or typed, is written to the print buffer.
  RtPrintToFile(kPrintBuffer, "縮尺係数＝" + RtNumText(factor));
}

// A traverse-calculation observation record read as a horizontal sight: its
// vertical field reads "90.0000".
bool HoldsHorizontalSight(const App& app) {
  const fieldbook::State& f = app.fieldbook;
  const int count = RtWhole(f.FieldBookCount);
  // The max with 1 makes an empty book still look at record 1. One matching observation or turn
  // record is enough for the whole report.
  for (int i = 1; i <= std::max(count, 1); ++i) {
    const std::string& record = f.FieldBookRecord(i);
    const std::string kind = RtLeft(record, 1);
    if ((kind == "'" || kind == "T") && RtTrim(columns::Columns(record, 10, 18)) == "90.0000") return true;
  }
  return false;
}

}  // namespace

std::string traverse::HeaderFieldOf(std::string_view title, double width) {
  const int w = RtWhole(width);
  if (w <= 0) return "";
  const double length = static_cast<double>(title.size());
  const std::string padded = std::string(10, ' ') + std::string(title) + std::string(10, ' ');
  // Centres the title in a field of w bytes, counting the title in bytes. For a 4-byte title and
  // width 12, the padded text is 24 bytes and start = floor(24/2 - 6) = 6. That gives 5 blanks,
  // the title, then blanks to 12 bytes.
  const double start = std::max(1.0, std::floor((length + 20) / 2 - width / 2));
  return columns::PadTo(RtMid(padded, start), w);
}

int traverse::ReverseNameWidthOf(const App& app) {
  const points::Store& p = app.points;
  // The name width starts at 8 and is capped at 16 bytes; an empty store still looks at point 1.
  std::size_t longest = 8;
  const int count = std::max(RtWhole(p.PointCount()), 1);
  for (int i = 1; i <= count; ++i) longest = std::max(longest, p.PointName(i).size());
  return static_cast<int>(std::min<std::size_t>(longest, 16));
}

std::string traverse::ReportHeaderOf(const App& app, int last) {
  const State& t = app.traverse;
  std::string header;
  for (int i = 0; i <= last; ++i) {
    // Fields follow the column index order and cover only the columns that are on.
    if (ColumnOn(app, i)) header += HeaderFieldOf(t.ReportColumnTitle(i), t.ReportColumnWidth(i));
  }
  return header;
}

namespace {

// The print-mode question; its answer's value.
double AskPrintMode(App& app) {
  RtPrintStr("", true);
  RtPrintStr(" 印刷ﾓｰﾄﾞ選択   1:簡易   2:標準   3:項目変更  1", false);
  app.input.GuideNumber = kGuidePrintMode;
  InputMenuChoice(app);
  return app.input.AnswerValue;
}

}  // namespace

void AskReverseTraversePrintMode(App& app) {
  // A mode of 1 or less leaves ReverseTraversePrintMode as it was, unlike the calculation mode,
  // which is reset to 0 first.
  const double mode = AskPrintMode(app);
  if (mode > 1) {
    app.traverse.ReverseTraversePrintMode = mode;
    SetUpReverseTraverseColumns(app);
  }
}

void AskCalculationPrintMode(App& app) {
  app.traverse.CalculationPrintMode = 0;
  const double mode = AskPrintMode(app);
  if (mode > 1) {
    app.traverse.CalculationPrintMode = mode;
    SetUpTraverseReportColumns(app);
  }
}

void SetUpReverseTraverseColumns(App& app) {
  traverse::State& t = app.traverse;
  shell::Settings& s = app.settings;
  const double n = traverse::ReverseNameWidthOf(app);
  const bool heights = s.ZE == 3;
  const double xy = 9 + Log10Of(s.TN);
  const double z = 7 + Log10Of(s.TZ);
  const double d = 7 + Log10Of(s.T);
  SetColumn(t, kRevNumber, "点番", false, 7);
  SetColumn(t, kRevName, "点名", true, n + 2);
  SetColumn(t, kRevX, "Ｘ", true, xy);
  SetColumn(t, kRevY, "Ｙ", true, xy);
  SetColumn(t, kRevZ, "Ｚ", heights, z);
  SetColumn(t, kRevDx, "ｘ", false, z);
  SetColumn(t, kRevDy, "ｙ", false, z);
  SetColumn(t, kRevDz, "ｚ", false, z);
  SetColumn(t, kRevDirection, "方向角", true, 12);
  SetColumn(t, kRevAngle, "夾角", true, 12);
  SetColumn(t, kRevDistance, "水平距離", true, d);
  SetColumn(t, kRevScaledDistance, "球面距離", false, d);
  SetColumn(t, kRevRunningDistance, "追加距離", false, d);
  SetColumn(t, kRevSlopeDistance, "斜距離", heights, d);
  SetColumn(t, kRevRunningSlope, "斜追距", false, d);
  SetColumn(t, kRevVerticalAngle, "斜角", heights, 12);
  SetColumn(t, kRevGradient, "勾配％", false, 10);
  SetColumn(t, kRevListedName, "点名.", false, n + 2);

  // Mode 2 keeps the defaults set above without asking; higher modes show the selection screen.
  if (t.ReverseTraversePrintMode != 2) {
    // The radiation has no running totals to show: their titles are left off.
    const bool radiation = std::floor(app.job.SubmenuChoice) == 5;
    RunSelectionScreen(app, kRevLast, true, [radiation](int i) {
      return radiation && (i == kRevRunningDistance || i == kRevRunningSlope);
    });
  }
  app.output.ReportHeaderLine = traverse::ReportHeaderOf(app, kRevLast);

  // Any height-derived column forces ZE 3 and VV 90 for the report, after saving both and setting
  // RestoreVVPending. AppendLegColumns adds the slope group only under ZE 3, so without this those
  // columns would stay out of the lines.
  if (ColumnOn(app, kRevDz) || ColumnOn(app, kRevRunningDistance) || ColumnOn(app, kRevSlopeDistance) ||
      ColumnOn(app, kRevRunningSlope) || ColumnOn(app, kRevVerticalAngle) || ColumnOn(app, kRevGradient)) {
    app.shell.RestoreVVPending = 1;
    app.shell.SavedVV = s.VV;
    app.shell.SavedZE = s.ZE;
    s.VV = 90;
    s.ZE = 3;
  }
  if (ColumnOn(app, kRevScaledDistance)) AskScaleFactorForReport(app);
  // The header goes to the print buffer after any scale-factor line.
  RtPrintToFile(kPrintBuffer, app.output.ReportHeaderLine);
}

void SetUpTraverseReportColumns(App& app) {
  traverse::State& t = app.traverse;
  const shell::Settings& s = app.settings;
  const double kind = t.TraverseKind;
  // A TraverseKind outside 1 to 4 leaves ReportTitle as it was.
  if (kind == 1) app.output.ReportTitle = "開放ﾄﾗﾊﾞｰｽ計算書";
  if (kind == 2) app.output.ReportTitle = "放射ﾄﾗﾊﾞｰｽ計算書";
  if (kind == 3) app.output.ReportTitle = "結合ﾄﾗﾊﾞｰｽ計算書";
  if (kind == 4) app.output.ReportTitle = "閉合ﾄﾗﾊﾞｰｽ計算書";

  const double z = 4 + Log10Of(s.TZ);
  const double d = 7 + Log10Of(s.T);
  const double dxyz = 7 + Log10Of(s.TN);
  SetColumn(t, kCalcStation, "機械点", false, 8);
  SetColumn(t, kCalcInstrumentHeight, "機高", false, z);
  SetColumn(t, kCalcTarget, "視準点", true, 10);
  SetColumn(t, kCalcTargetHeight, "視高", true, z);
  SetColumn(t, kCalcHorizontal, "水平角", true, 11);
  SetColumn(t, kCalcSlopeDistance, "斜距離", true, d);
  SetColumn(t, kCalcVertical, "高度角", true, 10);
  SetColumn(t, kCalcEa, "ea", false, 5);
  SetColumn(t, kCalcDirection, "方向角", false, 11);
  SetColumn(t, kCalcDistance, "水平距離", false, d);
  SetColumn(t, kCalcScaledDistance, "球面距離", false, d);
  SetColumn(t, kCalcDx, "DX", false, dxyz);
  SetColumn(t, kCalcDy, "DY", false, dxyz);
  SetColumn(t, kCalcDz, "DZ", false, dxyz);
  SetColumn(t, kCalcEx, "ex", false, 5);
  SetColumn(t, kCalcEy, "ey", false, 5);
  SetColumn(t, kCalcEz, "ez", false, 5);
  SetColumn(t, kCalcX, "Ｘ", true, 9 + Log10Of(s.TN));
  SetColumn(t, kCalcY, "Ｙ", true, 9 + Log10Of(s.TN));
  SetColumn(t, kCalcZ, "Ｚ", true, 7 + Log10Of(s.TZ));
  SetColumn(t, kCalcName, "点名", true, 10);
  SetColumn(t, kCalcMark, "ﾏｰｸ", false, 6);
  SetColumn(t, kCalcCode, "ｺｰﾄﾞ", false, 10);

  auto set = [&t](std::initializer_list<int> columns, double on) {
    for (int c : columns) t.ReportColumnOn(c) = on;
  };
  const bool withHeight = t.StationInstrumentHeight != 0;
  // Order matters here. Without an instrument height, a horizontal sight replaces slope distance
  // and vertical angle with the horizontal distance, and the height columns are then turned off.
  // The kind-based steps switch the instrument height back on only when there is one.
  if (!withHeight && HoldsHorizontalSight(app)) {
    set({kCalcSlopeDistance, kCalcVertical}, -1);
    set({kCalcDistance}, 1);
  }
  if (!withHeight) set({kCalcInstrumentHeight, kCalcTargetHeight, kCalcDz, kCalcEz, kCalcZ}, -1);
  // Kinds 1, 3 and 4 show the station column, while kinds 0 and 2 keep it off.
  if (kind == 1 || kind >= 3) {
    set({kCalcStation}, 1);
    if (withHeight) set({kCalcInstrumentHeight}, 1);
  }
  if (kind == 3 || kind == 4) {
    set({kCalcEa, kCalcEx, kCalcEy}, 1);
    if (withHeight) set({kCalcInstrumentHeight, kCalcEz}, 1);
  }

  if (t.CalculationPrintMode != 2) {
    // The closure corrections exist only for the connecting and closed kinds.
    const bool closing = !(kind == 0 || kind == 1 || kind == 2);
    RunSelectionScreen(app, kCalcLast, false, [closing](int i) {
      return !closing && (i == kCalcEa || i == kCalcEx || i == kCalcEy || i == kCalcEz);
    });
  }
  // Unlike the reverse-traverse setup, the header is only stored here and not printed.
  app.output.ReportHeaderLine = traverse::ReportHeaderOf(app, kCalcLast);
  if (ColumnOn(app, kCalcScaledDistance)) AskScaleFactorForReport(app);
}

void ParseStationRecord(App& app) {
  traverse::State& t = app.traverse;
  const std::string& record = app.fieldbook.FieldBookRecord(RtWhole(t.FieldBookRecordIndex));
  // A trimmed record longer than 40 bytes is read in the long form, with 16-byte names and the
  // height at bytes 36-42. Shorter records use 8-byte names and the height at bytes 20-26.
  const bool longForm = RtTrim(record).size() > 40;
  t.ParsedStationName = longForm ? columns::Columns(record, 2, 17) : columns::Columns(record, 2, 9);
  t.ParsedBacksightName = longForm ? columns::Columns(record, 19, 34) : columns::Columns(record, 11, 18);
  t.StationInstrumentHeight = longForm ? columns::ColumnValue(record, 36, 42) : columns::ColumnValue(record, 20, 26);
  // The station's instrument height also becomes the height used by the observation lines that
  // follow.
  app.fieldbook.ObservationInstrumentHeight = t.StationInstrumentHeight;
}

void ShowStationRecord(App& app) {
  traverse::State& t = app.traverse;
  if (t.FieldBookRecordKind != "*") return;
  const std::string& record = app.fieldbook.FieldBookRecord(RtWhole(t.FieldBookRecordIndex));
  // A '_' at byte 2 marks a route-name line, printed in colour 5 after an empty line and its
  // label. Any other station record is parsed and shown under a heading. Both cases end by
  // resetting the colour to 7.
  if (RtMid(record, 2, 1) != "_") {
    ParseStationRecord(app);
    RtPrintStr("ｷｼﾞｭﾝﾃﾝ   ﾊﾞｯｸ    ｷｶｲﾀﾞｶ", true);
  } else {
    RtPrintStr("", true);
    RtColor(kRouteColour);
    RtPrintStr("路線名＝", false);
  }
  RtPrintStr(record, true);
  RtPrintStr("", true);
  RtColor(kNormalColour);
}
