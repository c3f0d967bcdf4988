/*
 * Sets up a field-book session and turns each typed or measured sight into a record.
 * ChooseFieldBookMode picks the traverse mode (0) or a level mode (1, 2). It then hands over to
 * SetUpFieldBookStation or to SetUpLevelRun and EnterLevelBacksight. These build the set-up's
 * display line in record 0 and copy it into the slot after FieldBookRecordIndex without raising
 * FieldBookCount, leaving the caller to commit it. Each later sight runs through
 * EnterObservationValues (or a measurement), SightFitsRecord, EnterFieldBookPointName and
 * StoreFieldBookObservation, which writes at FieldBookRecordIndex, so callers must set that index
 * first. SearchFieldBookName and ListFieldBookRecords are reached from the name prompt and end by
 * running NextPointName.
 */
#include "fieldbook/entry.h"

#include <cmath>
#include <string>

#include "core/app.h"
#include "core/columns.h"
#include "core/control.h"
#include "core/numeric.h"
#include "core/point_names.h"
#include "core/routines.h"
#include "core/sound.h"
#include "fieldbook/book.h"
#include "fieldbook/browser.h"
#include "fieldbook/instruments.h"
#include "fieldbook/observation_fields.h"
#include "fieldbook/records.h"
#include "runtime/console.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"

namespace {

// Guide numbers put into GuideNumber before each prompt and read by the input routines.
constexpr int kGuideMode = 300;
constexpr int kGuideStartName = 296;
constexpr int kGuideStartHeight = 297;
constexpr int kGuideBacksight = 298;
constexpr int kGuideLevelDistance = 299;
constexpr int kGuideStation = 223;
constexpr int kGuideBack = 224;
constexpr int kGuideInstrumentHeight = 237;
constexpr int kGuideVertical = 230;
constexpr int kGuideHorizontal = 225;
constexpr int kGuideName = 226;
constexpr int kGuidePointInfo = 227;
constexpr int kGuideLineType = 228;
constexpr int kGuideSupplement = 229;
// The longest point name accepted at ﾃﾝﾒｲ=, counted in bytes; SearchFieldBookName likewise takes 8
// columns as a name.
constexpr int kMaxNameBytes = 8;
// The vertical angle of a sight typed without one, and of a cross-section sight
// whose "V=" answer was its target height (single-precision constants).
const double kNoVerticalAngle = double(90.00001f);
const double kCrossSectionVerticalAngle = double(90.0001f);
// The back-sight text of a station without back-sight: cross-section sights.
const std::string kCrossSection = "ｵｳﾀﾞﾝ";

// Prints the prompt on the current line, then reads with InputPointName; callers read the answer
// from app.input.Answer and AnswerValue afterwards.
void Ask(App& app, const std::string& prompt, int guide) {
  RtPrintStr(prompt, false);
  app.input.GuideNumber = guide;
  InputPointName(app);
}

// Shows the warning in colour 2, then sets colour 7 again so later output is unaffected.
void SayValueTooWide(App& app) {
  RtColor(2);
  RtPrintStr(" 値が記録の桁に入りません。記録しません", true);
  RtColor(7);
  PlaySound(app, "chord.wav");
}

// The windows of a level reading as the readers take them: the distance's last
// 7 columns, the staff reading's columns 20-27.
bool LevelValuesFit(double distance, double reading) {
  return columns::DecimalWindowFits(distance, 3, 7) && columns::DecimalWindowFits(reading, 2, 7);
}

// The set-up's display line (record 0) stands ready as the next record, with no
// attribute yet; the ding says the set-up is taken.
void PlaceDisplayLineAsNextRecord(App& app) {
  fieldbook::State& f = app.fieldbook;
  // The slot is one past the current record, and FieldBookCount is not raised here; the caller
  // commits the slot by raising the count (FieldBookInput, LevelTurningPoint).
  const double next = app.traverse.FieldBookRecordIndex + 1;
  f.FieldBookRecord(next) = f.FieldBookRecord(0);
  // The slot may still hold the attribute of a dropped record, so it is cleared.
  f.FieldBookAttribute(next) = "";
  PlaySound(app, "ding.wav");
}

}  // namespace

void ChooseFieldBookMode(App& app) {
  fieldbook::State& f = app.fieldbook;
  // Every new set-up starts on the right side; only "C" in mode 2 switches it.
  f.LevelSideMark = "[R]";
  for (;;) {
    RtPrintStr("  0:トラバース   1:レベル   2:レベル＋Ｓ ", false);
    RtPrintNum(f.FieldBookMode, false);
    app.input.GuideNumber = kGuideMode;
    InputMenuChoice(app);
    // Enter alone keeps the mode shown.
    if (app.input.Answer.empty()) break;
    const double mode = app.input.AnswerValue;
    if (mode == 0 || mode == 1 || mode == 2) {
      f.FieldBookMode = mode;
      break;
    }
    RtPrintStr(" 0, 1, 2 のどれかを入れて下さい", true);
  }
  // A level run needs two slots, one for its run record and one for the back-sight display line; a
  // traverse set-up needs one. Without room the session goes back to the menu.
  if (!RoomForRecords(app, f.FieldBookMode == 0 ? 1 : 2)) JumpTo(FieldBookMenu);
  if (f.FieldBookMode == 0) {
    SetUpFieldBookStation(app);
  } else {
    SetUpLevelRun(app);
  }
}

void SetUpLevelRun(App& app) {
  fieldbook::State& f = app.fieldbook;
  points::Store& p = app.points;
  // Level records hold their names from column 2 (traverse records from column 36);
  // SearchFieldBookName reads names there.
  f.NameColumn = 2;
  f.LevelStartHeight = 0;
  RtPrintStr("BSﾃﾝﾒｲ=", false);
  app.input.GuideNumber = kGuideStartName;
  InputText(app);
  f.LevelBacksightName = app.input.Answer;
  // An empty start name abandons the run by repeating the last command.
  if (app.input.Answer.empty()) JumpTo(EntryOf(Routines().RepeatLastCommand));
  // The first stored point with the same name supplies the default height, rounded to 4 decimals;
  // with no match the default stays 0.
  for (double i = 1; i <= p.PointCount(); ++i) {
    if (p.PointName(i) == app.input.Answer) {
      f.LevelStartHeight = RoundTo4Decimals(p.PointZ(i));
      break;
    }
  }
  Ask(app, "仮標高=" + RtNumText(f.LevelStartHeight), kGuideStartHeight);
  if (!app.input.Answer.empty()) f.LevelStartHeight = app.input.AnswerValue;
  // The run record goes to FieldBookCount + 1 and the back sight after it, so LevelRunStart - 1
  // finds the run record again when "E" ends the run. With 10 records, the run record is 11 and
  // LevelRunStart is 12.
  f.LevelRunStart = f.FieldBookCount + 2;
  f.FieldBookCount += 1;
  app.traverse.FieldBookRecordIndex = f.FieldBookCount;
  f.FieldBookRecord(f.FieldBookCount) = fieldbook::LevelRunRecord(f.LevelBacksightName, f.LevelStartHeight);
  f.FieldBookAttribute(f.FieldBookCount) = "";
  RtPrintStr(f.LevelBacksightName, false);
  EnterLevelBacksight(app);
}

void EnterLevelBacksight(App& app) {
  fieldbook::State& f = app.fieldbook;
  for (;;) {
    // Reset on each try, so a failed or refused reading carries no distance from the previous try.
    f.MeasuredDistance = 0;
    PrintOptionsAside(27, "[ﾊﾞ-ｺ-ﾄﾞ= @ ]", 10);
    Ask(app, "BS=", kGuideBacksight);
    f.ObservationTargetHeight = app.input.AnswerValue;  // the staff reading
    if (app.input.Answer == "@") {
      MeasureWithBarcodeLevel(app);
      // A failed level measurement asks for the back sight again.
      if (LevelFailed(app)) continue;
    }
    // Only mode 2 records distances; a measured distance is offered as the default.
    if (f.FieldBookMode == 2) {
      Ask(app, "S=" + RtNumText(f.MeasuredDistance), kGuideLevelDistance);
      if (!app.input.Answer.empty()) f.MeasuredDistance = app.input.AnswerValue;
    }
    // A value too wide for its columns is refused, and the whole back sight is asked again.
    if (!LevelValuesFit(f.MeasuredDistance, f.ObservationTargetHeight)) {
      SayValueTooWide(app);
      continue;
    }
    break;
  }
  FormatObservationFields(app);
  // The "^" marker sets the back-sight line apart from the "'" foresights that
  // StoreFieldBookObservation writes.
  f.FieldBookRecord(0) =
      fieldbook::LevelReadingRecord("^", f.LevelBacksightName, f.DistanceColumn, f.ObservationHeightField);
  PlaceDisplayLineAsNextRecord(app);
}

void SetUpFieldBookStation(App& app) {
  fieldbook::State& f = app.fieldbook;
  f.NameColumn = 36;
  RtPrintStr("ｷｼﾞｭﾝﾃﾝ=", false);
  app.input.GuideNumber = kGuideStation;
  InputText(app);
  f.TypedStationName = app.input.Answer;
  SplitPointName(app);
  RtPrintStr("ﾊﾞｯｸ=", false);
  app.input.GuideNumber = kGuideBack;
  InputText(app);
  f.FieldBookBacksightName = app.input.Answer;
  // A name with a nonzero numeric value gets a leading blank.
  if (app.input.AnswerValue != 0) f.FieldBookBacksightName = " " + f.FieldBookBacksightName;
  // No back-sight name marks a cross-section station, which later sends EnterObservationValues
  // down its own branch.
  if (app.input.Answer.empty()) f.FieldBookBacksightName = kCrossSection;
  for (;;) {
    // Asked again until the height, formatted to 3 decimals, takes at most 7 characters; 1.5 gives
    // "1.500" and fits.
    Ask(app, "ｷｶｲﾀﾞｶ=", kGuideInstrumentHeight);
    f.FieldBookInstrumentHeight = app.input.AnswerValue;
    f.InstrumentHeightText = Format3Decimals(f.FieldBookInstrumentHeight);
    if (f.InstrumentHeightText.size() <= 7) break;
    SayValueTooWide(app);
  }
  // Sights default to a target height equal to the instrument height.
  f.ObservationTargetHeight = f.FieldBookInstrumentHeight;
  f.FieldBookStationName = columns::PadTo(f.TypedStationName, 17);
  f.FieldBookBacksightName = columns::PadTo(f.FieldBookBacksightName, 17);
  f.InstrumentHeightText = columns::PadTo(f.InstrumentHeightText, 7);
  f.FieldBookRecord(0) = fieldbook::StationRecord(f.TypedStationName, f.FieldBookBacksightName, f.InstrumentHeightText);
  PlaceDisplayLineAsNextRecord(app);
}

void EnterObservationValues(App& app) {
  fieldbook::State& f = app.fieldbook;
  // Mode 1 sights need nothing more than the staff reading already taken.
  if (f.FieldBookMode == 1) {
    FormatObservationFields(app);
    return;
  }
  if (f.FieldBookMode == 2) {
    // Mode 2 asks for the distance again under the guide number already set, showing the current
    // value.
    Ask(app, "S= " + RtNumText(f.MeasuredDistance), app.input.GuideNumber);
    f.MeasuredDistance = app.input.AnswerValue;
    FormatWithLevelSide(app);
    return;
  }
  // This default stands when V= is not asked, which is when the L= prompt is active
  // (DistancePromptFlag 1).
  f.MeasuredVerticalAngle = kNoVerticalAngle;
  if (app.traverse.DistancePromptFlag != 1) {
    Ask(app, "V=", kGuideVertical);
    f.MeasuredVerticalAngle = app.input.AnswerValue;
    f.VerticalAngleText = app.input.Answer;
    if (f.MeasuredVerticalAngle == 0) f.MeasuredVerticalAngle = kNoVerticalAngle;
  }
  f.MeasuredHorizontalAngle = 0;
  // A negative distance is read as a sight behind: it is made positive with a horizontal angle of
  // 180. That angle survives only on cross-section stations, since H= replaces it elsewhere.
  if (f.MeasuredDistance < 0) {
    f.MeasuredDistance = -f.MeasuredDistance;
    f.MeasuredHorizontalAngle = 180;
  }
  // The cross-section branch: a station read back with the back-sight ｵｳﾀﾞﾝ.
  if (f.FieldBookBacksightName != kCrossSection + "    ") {
    // Ordinary stations ask for H= and the target height. The back-sight name is compared with
    // kCrossSection followed by four blanks.
    Ask(app, "H=", kGuideHorizontal);
    f.MeasuredHorizontalAngle = app.input.AnswerValue;
    InputTargetHeightIfNeeded(app);
  } else if (*f.MeasuredVerticalAngle < 10) {
    f.ObservationTargetHeight = *f.MeasuredVerticalAngle;
    f.MeasuredVerticalAngle = kCrossSectionVerticalAngle;
  } else {
    InputTargetHeightIfNeeded(app);
  }
  FormatWithLevelSide(app);
}

void FormatWithLevelSide(App& app) {
  fieldbook::State& f = app.fieldbook;
  // Left-side level readings are kept with a negative distance; 12.3 becomes -12.3 before
  // formatting.
  if (f.LevelSideMark == "[L]") f.MeasuredDistance = -f.MeasuredDistance;
  FormatObservationFields(app);
}

bool SightFitsRecord(App& app) {
  const fieldbook::State& f = app.fieldbook;
  bool fits = false;
  // Traverse sights check four windows, each with the decimals and column count passed; a missing
  // vertical angle is checked as 0. Level sights check only the distance and the staff reading.
  if (f.FieldBookMode == 0) {
    fits = columns::DecimalWindowFits(f.MeasuredDistance, 4, 8) &&
           columns::DecimalWindowFits(f.MeasuredVerticalAngle.value_or(0), 4, 9) &&
           columns::DecimalWindowFits(f.MeasuredHorizontalAngle, 4, 9) &&
           columns::DecimalWindowFits(f.ObservationTargetHeight, 3, 7);
  } else {
    fits = LevelValuesFit(f.MeasuredDistance, f.ObservationTargetHeight);
  }
  // The warning is given here, so callers only need to return.
  if (!fits) SayValueTooWide(app);
  return fits;
}

void EnterFieldBookPointName(App& app) {
  fieldbook::State& f = app.fieldbook;
  ui::InputState& in = app.input;
  for (;;) {
    // [P,L,=] is printed at column 40, then the cursor goes back to column 0 for the prompt.
    RtLocate(40, RtCsrlin());
    RtPrintStr("[P,L,=]", false);
    RtLocate(0, RtCsrlin());
    // The suggestion, without trailing blanks, is shown and is taken when Enter alone is typed.
    f.EnteredPointName = TrimTrailingBlanks(f.SuggestedPointName);
    RtPrintStr("ﾃﾝﾒｲ=" + f.EnteredPointName + " ", false);
    in.GuideNumber = kGuideName;
    InputText(app);
    if (in.Answer.empty()) in.Answer = f.EnteredPointName;
    // Checked in bytes; an over-long name is asked again rather than cut.
    if (in.Answer.size() > kMaxNameBytes) {
      RtColor(2);
      RtPrintStr("文字数を8文字以内にして下さい", true);
      RtColor(7);
      PlaySound(app, "CHORD.WAV");
      continue;
    }
    const std::string upper = RtUcase(in.Answer);
    // "L" lists and a trailing "=" searches; both come back to this prompt.
    if (upper == "L") {
      ListFieldBookRecords(app);
      continue;
    }
    // Returns with Answer "P", which makes StoreWithName store nothing.
    if (upper == "P") return;
    if (in.Answer.ends_with("=")) {
      f.NameSearchKey = in.Answer;
      SearchFieldBookName(app);
      continue;
    }
    break;
  }
  f.EnteredPointName = in.Answer;
  SplitPointName(app);
  f.EntryAttribute = "";
  std::string pointInfo;
  // The attribute grows with ZN. A ZN of 1 gives "9" + point info, and 2 gives line type + point
  // info. A ZN of 3 or more also adds the supplement in brackets: info "A", line type "B" and
  // supplement "x" give "BA(x)". Point info and line type keep the last answers as defaults; the
  // supplement does not.
  if (f.ZN > 0) {
    Ask(app, "ﾃﾝｼﾞｮｳﾎｳ= " + f.FieldBookDefaultPointInfo, kGuidePointInfo);
    if (!in.Answer.empty()) f.FieldBookDefaultPointInfo = in.Answer;
    pointInfo = f.FieldBookDefaultPointInfo;
    f.EntryAttribute = pointInfo;
  }
  if (f.ZN > 1) {
    Ask(app, "ｾﾝｼｭ=" + f.FieldBookDefaultLineType, kGuideLineType);
    if (!in.Answer.empty()) f.FieldBookDefaultLineType = in.Answer;
    f.EntryAttribute = f.FieldBookDefaultLineType + pointInfo;
  }
  if (f.ZN > 2) {
    Ask(app, "ﾎｿｸ=", kGuideSupplement);
    if (!in.Answer.empty()) f.EntryAttribute += "(" + in.Answer + ")";
  }
  if (f.ZN == 1) f.EntryAttribute = "9" + f.EntryAttribute;
  // The Ask calls overwrote Answer, and the storing steps read the name from it.
  in.Answer = f.EnteredPointName;
}

void StoreFieldBookObservation(App& app) {
  fieldbook::State& f = app.fieldbook;
  // Callers set FieldBookRecordIndex to the target slot first; StoreWithName sets it to the newly
  // raised FieldBookCount.
  const double i = app.traverse.FieldBookRecordIndex;
  // Kept so that "*" can offer the same name again.
  f.LastStoredName = app.input.Answer;
  if (f.FieldBookMode >= 1) {
    f.FieldBookRecord(i) =
        fieldbook::LevelReadingRecord("'", app.input.Answer, f.DistanceColumn, f.ObservationHeightField);
  } else {
    f.FieldBookRecord(i) = fieldbook::TraverseSightRecord(f.DistanceColumn, f.VerticalColumn, f.HorizontalColumn,
                                                         f.ObservationHeightField, app.input.Answer);
  }
  f.FieldBookAttribute(i) = f.EntryAttribute;
}

void SearchFieldBookName(App& app) {
  fieldbook::State& f = app.fieldbook;
  // The key is the search text without its trailing "=", so "A1=" searches for "A1".
  const std::string key = RtLeft(f.NameSearchKey, static_cast<double>(f.NameSearchKey.size()) - 1);
  const int column = static_cast<int>(f.NameColumn);
  // Searches from the newest record back, so the latest use of a name wins. Only the key's length
  // of columns from NameColumn is compared, so the key matches as a prefix.
  for (double i = f.FieldBookCount; i >= 1; --i) {
    const std::string& record = f.FieldBookRecord(i);
    if (columns::Columns(record, column, column + static_cast<int>(key.size()) - 1) != key) continue;
    // The 8 columns from NameColumn become the answer; the name is then split and NextPointName
    // runs on it.
    app.input.Answer = columns::Columns(record, column, column + 7);
    SplitPointName(app);
    NextPointName(app);
    return;
  }
  RtPrintStr("ｱﾘﾏｾﾝ", true);
  PlaySound(app, "chord.wav");
}

void ListFieldBookRecords(App& app) {
  // The browser starts at the last record.
  app.traverse.FieldBookRecordIndex = app.fieldbook.FieldBookCount;
  BrowseRawData(app);
  NextPointName(app);
}
