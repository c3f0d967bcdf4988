/*
 * Runs the field-book input as a chain of passes. FieldBookInput appends a set-up, and every pass
 * is ContinueFieldBookInput returning itself until "Q" jumps to FieldBookMenu. Each pass autosaves
 * the book, shows record 0 and the last record, and asks one prompt through AskFirstPrompt. The
 * upper-cased answer, held in TargetCommand, is dispatched to a measurement, a typed sight, a
 * note, a search, a correction, a deletion, a listing or a turning point. Sights end in
 * StoreWithName, which raises FieldBookCount, sets FieldBookRecordIndex to it and stores the
 * record. LastSightFailed, LastPassAnswer and LastEnteredPointName carry state from one pass to
 * the next.
 */
#include "fieldbook/input_loop.h"

#include <string>

#include "core/app.h"
#include "core/columns.h"
#include "core/numeric.h"
#include "core/point_names.h"
#include "core/sound.h"
#include "fieldbook/book.h"
#include "fieldbook/book_file.h"
#include "fieldbook/entry.h"
#include "fieldbook/instruments.h"
#include "fieldbook/observation_fields.h"
#include "fieldbook/records.h"
#include "fieldbook/running_height.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/folders.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"

namespace {

// Guide numbers put into GuideNumber before each prompt.
constexpr int kGuideFS = 301;
constexpr int kGuideS = 220;
constexpr int kGuideL = 221;
constexpr int kGuideLevelDistance = 299;
constexpr int kGuideTurningHeight = 222;
constexpr const char* kAutoSaveFile = "krnb.y";
// The numbered names tried when another program records into "krnb.y".
constexpr int kAutoSaveNames = 99;

// Number 1 is krnb.y itself; number 2 gives krnb-2.y.
std::string AutoSaveName(int number) { return number == 1 ? kAutoSaveFile : "krnb-" + RtTrim(RtStr(number)) + ".y"; }

// The automatic copy of this folder that no other running program writes:
// "krnb.y", else the first free "krnb-N.y", said at the pass that takes it.
// Held by this program until its end. "" when none can be had.
std::string ClaimAutoSaveFile(App& app) {
  fieldbook::State& f = app.fieldbook;
  const std::string folder = RtCurDir();
  // A name already held is reused while the current folder stays the same; a change of folder
  // claims a name afresh.
  if (!f.AutoSaveName.empty() && f.AutoSaveFolder == folder) return f.AutoSaveName;
  f.AutoSaveName.clear();
  for (int number = 1; number <= kAutoSaveNames; ++number) {
    const std::string name = AutoSaveName(number);
    // When ClaimOwnFile refuses a name, the next number is tried; after 99 refusals the name stays
    // empty.
    if (!rt::ClaimOwnFile(name)) continue;
    f.AutoSaveName = name;
    f.AutoSaveFolder = folder;
    if (number > 1) RtPrintStr(" 自動保存は " + name + " に行います", true);
    break;
  }
  return f.AutoSaveName;
}

void AutoSave(App& app) {
  const std::string name = ClaimAutoSaveFile(app);
  if (!name.empty()) {
    // WriteFieldBookFile writes to ChosenFilePath, so the autosave name is put there first.
    app.job.ChosenFilePath = name;
    try {
      WriteFieldBookFile(app);
      return;
    } catch (const RtError&) {
      // Said below; the input goes on.
    }
  }
  // Reached when no name could be claimed or the write raised RtError; with no claimed name, the
  // message names krnb.y.
  RtColor(2);
  RtPrintStr(" " + (name.empty() ? std::string(kAutoSaveFile) : name) + " に保存できません。入力は続けます", true);
  RtColor(7);
}

void ShowPassHeader(App& app) {
  fieldbook::State& f = app.fieldbook;
  RtPrintStr(f.FieldBookRecord(0), true);
  RtPrintStr(f.FieldBookRecord(f.FieldBookCount) + " " + f.FieldBookAttribute(f.FieldBookCount), true);
  RtColor(6);
  // The bracket ends with the book's entry count, this session's entry count and the number of
  // records still free.
  RtPrintStr("Next            [[=],@,S,^,L,C,-,*,P,N" + RtStr(f.FieldBookEntryCount) +
                 RtStr(f.FieldBookSessionEntryCount) + RtStr(fieldbook::kRecordCapacity - f.FieldBookCount) + "]",
             true);
}

// The point-name step: the name asked, and unless "P" the observation stored as
// the next record.
Jump StoreWithName(App& app) {
  fieldbook::State& f = app.fieldbook;
  // A too-wide value or a full book drops the sight before any name is asked.
  if (!SightFitsRecord(app)) return {ContinueFieldBookInput};
  if (!RoomForRecords(app, 1)) return {ContinueFieldBookInput};
  EnterFieldBookPointName(app);
  if (RtUcase(app.input.Answer) == "P") return {ContinueFieldBookInput};
  // The three counts rise together here, and DeleteLastFieldBookRecord lowers them together.
  f.FieldBookCount += 1;
  f.FieldBookEntryCount += 1;
  f.FieldBookSessionEntryCount += 1;
  app.traverse.FieldBookRecordIndex = f.FieldBookCount;
  StoreFieldBookObservation(app);
  PlaySound(app, "ding.wav");
  // LevelTurningPoint takes its back sight on this name.
  f.LastEnteredPointName = app.input.Answer;
  SplitPointName(app);
  return {ContinueFieldBookInput};
}

Jump Measure(App& app) {
  fieldbook::State& f = app.fieldbook;
  if (f.FieldBookMode == 0) {
    MeasureWithTotalStation(app);
    FormatObservationFields(app);
    // Kept so that "*" can refuse a correction after a failed measurement.
    f.LastSightFailed = TotalStationFailed(app) ? 1 : 0;
    if (f.LastSightFailed == 1) return {ContinueFieldBookInput};
    return StoreWithName(app);
  }
  MeasureWithBarcodeLevel(app);
  f.LastSightFailed = LevelFailed(app) ? 1 : 0;
  if (f.LastSightFailed == 1) return {ContinueFieldBookInput};
  if (f.FieldBookMode == 2) {
    // In mode 2 the measured distance is offered for change.
    AskKeepingValue(app, "S=", f.MeasuredDistance, kGuideLevelDistance);
  }
  // Applies the [L] sign before the level record is formatted.
  FormatWithLevelSide(app);
  return StoreWithName(app);
}

Jump TypedObservation(App& app) {
  fieldbook::State& f = app.fieldbook;
  if (f.FieldBookMode == 0) {
    // The number typed at S= or L= is the distance; in the level modes the number at FS= is the
    // staff reading, with no distance.
    f.MeasuredDistance = app.input.AnswerValue;
  } else {
    f.ObservationTargetHeight = app.input.AnswerValue;  // the staff reading
    f.MeasuredDistance = 0;
  }
  f.LastSightFailed = 0;
  EnterObservationValues(app);
  return StoreWithName(app);
}

Jump Note(App& app) {
  fieldbook::State& f = app.fieldbook;
  if (!RoomForRecords(app, 1)) return {ContinueFieldBookInput};
  std::string text;
  RtInputFromWindow("ﾉ-ﾄ=");
  // The whole line is read into one string.
  RtInputVars(text);
  // The note is kept whole, commas included.
  f.FieldBookCount += 1;
  f.FieldBookRecord(f.FieldBookCount) = fieldbook::NoteRecord(text);
  f.FieldBookAttribute(f.FieldBookCount) = "";  // no attribute of a dropped record behind it
  PlaySound(app, "ding.wav");
  return {ContinueFieldBookInput};
}

Jump Correct(App& app) {
  fieldbook::State& f = app.fieldbook;
  if (f.LastSightFailed == 1) {
    // The record before a failed measurement is good: it stays.
    RtPrintStr(" 測定に失敗したので訂正できません", true);
    PlaySound(app, "chord.wav");
    return {ContinueFieldBookInput};
  }
  if (f.FieldBookCount == 0) {
    RtPrintStr(" 訂正する記録がありません", true);
    return {ContinueFieldBookInput};
  }
  // The target height is asked, and the last values are formatted and checked before the deletion,
  // so a too-wide value leaves the record in place.
  InputTargetHeightIfNeeded(app);
  FormatObservationFields(app);
  if (!SightFitsRecord(app)) return {ContinueFieldBookInput};
  DeleteLastFieldBookRecord(app);
  // The deleted record's name is offered again at ﾃﾝﾒｲ=.
  f.SuggestedPointName = f.LastStoredName;
  RtPrintStr("ﾃｲｾｲ ", false);
  FormatObservationFields(app);
  return StoreWithName(app);
}

// The display of a pass and its first prompt, whose answer (upper-cased) is
// TargetCommand; false when "C" switched the traverse prompt and the pass starts over.
bool AskFirstPrompt(App& app) {
  fieldbook::State& f = app.fieldbook;
  ui::InputState& in = app.input;
  // Each pass starts with the station's instrument height and "Q", so Enter alone at S= or FS=
  // returns to the menu.
  f.ObservationInstrumentHeight = f.FieldBookInstrumentHeight;
  f.TargetCommand = "Q";
  // This is the previous pass's answer, saved before NextPointName replaces it;
  // TraverseTurningPoint names the new station with it.
  f.LastPassAnswer = in.Answer;
  NextPointName(app);
  ShowPassHeader(app);
  ComputeLevelRunningHeight(app);
  RtLocate(5, RtCsrlin());
  RtPrintStr(in.Answer, false);
  f.SuggestedPointName = in.Answer;
  if (f.FieldBookMode != 0) {
    RtLocate(21, RtCsrlin());
    RtPrintStr("@,P,E,L,C,-,*    ", true);
    RtColor(5);
    RtLocate(20, RtCsrlin());
    RtPrintStr(f.LevelSideMark + " " + f.RunningHeightText, false);
    RtLocate(0, RtCsrlin());
    in.GuideNumber = kGuideFS;
    RtPrintStr("FS=", false);
    InputPointName(app);
    if (!in.Answer.empty()) f.TargetCommand = RtUcase(in.Answer);
    return true;
  }
  RtPrintStr("", true);
  RtColor(7);
  // A reference, so the "C" switch below holds for the following passes.
  double& distancePrompt = app.traverse.DistancePromptFlag;
  if (distancePrompt != 1) {
    in.GuideNumber = kGuideS;
    RtPrintStr("S=", false);
    InputPointName(app);
    if (!in.Answer.empty()) f.TargetCommand = RtUcase(in.Answer);
  } else {
    in.GuideNumber = kGuideL;
    RtPrintStr("L=", false);
    InputPointName(app);
    f.VerticalAngleText = "";  // no target height follows a horizontal distance
    // At L= an empty answer is not turned into "Q"; it falls through the dispatch to
    // TypedObservation.
    f.TargetCommand = RtUcase(in.Answer);
  }
  if (f.TargetCommand != "C") return true;
  // Flag 0 means the S= prompt and flag 1 the L= prompt.
  distancePrompt = distancePrompt == 1 ? 0 : 1;
  return false;
}

}  // namespace

Jump FieldBookInput(App& app) {
  fieldbook::State& f = app.fieldbook;
  // The set-up lines go after the current last record. ChooseFieldBookMode places the display line
  // at FieldBookRecordIndex + 1, and the increment below commits it.
  app.traverse.FieldBookRecordIndex = f.FieldBookCount;
  ChooseFieldBookMode(app);
  f.FieldBookCount += 1;
  f.FieldBookSessionEntryCount = 0;
  return {ContinueFieldBookInput};
}

Jump ContinueFieldBookInput(App& app) {
  fieldbook::State& f = app.fieldbook;
  ui::InputState& in = app.input;
  // Saved at the start of every pass, so the file holds every record stored in earlier passes.
  AutoSave(app);
  if (!AskFirstPrompt(app)) return {ContinueFieldBookInput};
  RtColor(7);
  const std::string& command = f.TargetCommand;
  // The order of tests matters: a trailing "=" is tested before the later one-letter commands, and
  // any answer that matches none is taken as a typed value.
  if (command == "@" || command == "S" || command == "^") return Measure(app);
  if (command == "N") return Note(app);
  if (command.ends_with("=")) {
    f.NameSearchKey = in.Answer;
    SearchFieldBookName(app);
    return {ContinueFieldBookInput};
  }
  // "C" switches sides only in mode 2; in the traverse mode AskFirstPrompt has already handled it.
  if (command == "C" && f.FieldBookMode == 2) {
    f.LevelSideMark = f.LevelSideMark == "[R]" ? "[L]" : "[R]";
    return {ContinueFieldBookInput};
  }
  if (command == "-") {
    if (DeleteLastFieldBookRecord(app)) RtPrintStr("ﾏｴﾉﾃﾝｹｼﾏｼﾀ", true);
    return {ContinueFieldBookInput};
  }
  if (command == "L") {
    ListFieldBookRecords(app);
    return {ContinueFieldBookInput};
  }
  if (command == "P" || command == "E") {
    // The turning point works on the last record.
    app.traverse.FieldBookRecordIndex = f.FieldBookCount;
    if (f.FieldBookMode == 0) {
      TraverseTurningPoint(app);
    } else {
      LevelTurningPoint(app);
    }
    return {ContinueFieldBookInput};
  }
  if (command == "*") return Correct(app);
  if (command == "Q") return {FieldBookMenu};
  return TypedObservation(app);
}

bool DeleteLastFieldBookRecord(App& app) {
  fieldbook::State& f = app.fieldbook;
  if (f.FieldBookCount <= 0) {
    RtPrintStr(" 削除する記録がありません", true);
    PlaySound(app, "chord.wav");
    return false;
  }
  f.FieldBookCount -= 1;
  // The point-name number steps back together with the record count.
  app.shell.PointNameNumber -= 1;
  if (f.FieldBookEntryCount > 0) f.FieldBookEntryCount -= 1;
  if (f.FieldBookSessionEntryCount > 0) f.FieldBookSessionEntryCount -= 1;
  return true;
}

void TraverseTurningPoint(App& app) {
  fieldbook::State& f = app.fieldbook;
  if (f.FieldBookCount <= 0) {
    RtPrintStr(" 盛り替える観測がありません", true);
    return;
  }
  // A set-up with zero instrument height keeps zero and asks for nothing.
  if (f.FieldBookInstrumentHeight != 0) {
    app.input.GuideNumber = kGuideTurningHeight;
    RtPrintStr("ﾀ-ﾝﾃﾝ I=", false);
    InputPointName(app);
    f.FieldBookInstrumentHeight = app.input.AnswerValue;
    f.ObservationTargetHeight = f.FieldBookInstrumentHeight;
  }
  const double last = app.traverse.FieldBookRecordIndex;
  f.FieldBookRecord(last) = fieldbook::TurningRecord(f.FieldBookRecord(last), f.FieldBookInstrumentHeight);
  // The new display line holds the new station (the previous pass's answer), the old station and
  // the height to 3 decimals. The new station then becomes the back name for the next turning
  // point.
  f.FieldBookRecord(0) =
      f.LastPassAnswer + "   " + f.FieldBookStationName + "   " + Format3Decimals(f.FieldBookInstrumentHeight);
  f.FieldBookStationName = f.LastPassAnswer;
  PlaySound(app, "ding.wav");
}

void LevelTurningPoint(App& app) {
  fieldbook::State& f = app.fieldbook;
  if (!RoomForRecords(app, 1)) return;
  // EnterLevelBacksight places its line at FieldBookRecordIndex + 1, and the increment below
  // commits it.
  f.LevelBacksightName = f.LastEnteredPointName;
  RtPrintStr(f.LevelBacksightName, false);
  EnterLevelBacksight(app);
  f.FieldBookCount += 1;
  f.FieldBookEntryCount += 1;
  f.FieldBookSessionEntryCount += 1;
  app.traverse.FieldBookRecordIndex = f.FieldBookCount;
  if (f.TargetCommand != "E") return;
  // "E" rewrites only the run's own record, when the book still holds it there.
  const double start = f.LevelRunStart - 1;
  // start is the run record's slot; with LevelRunStart 12 it is 11. The end name comes from
  // FieldBookCount - 1, the foresight just before the new back sight.
  if (start >= 1 && start < f.FieldBookCount && fieldbook::IsLevelRunRecord(f.FieldBookRecord(start))) {
    f.FieldBookRecord(start) =
        fieldbook::EndedLevelRunRecord(f.FieldBookRecord(start), fieldbook::LevelName(f.FieldBookRecord(f.FieldBookCount - 1)));
  }
  f.LevelSuggestion1 = f.LevelSuggestion3;
}
