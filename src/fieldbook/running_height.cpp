/*
 * Walks a levelling run from its first back sight, adding each back-sight reading and taking off
 * each reading that precedes a back sight or ends the run, to give the last point's height and a
 * name to suggest next. ComputeLevelRunningHeight puts that result into the app state and shifts
 * the suggestion history.
 */
#include "fieldbook/running_height.h"

#include "core/app.h"
#include "core/numeric.h"
#include "fieldbook/records.h"
#include "runtime/numtext.h"

fieldbook::RunningHeight fieldbook::LevelRunningHeightOf(const RtTable<std::string>& records, int runStart,
                                                         int count, double startHeight,
                                                         const std::string& suggestion,
                                                         const std::string& previousSuggestion) {
  RunningHeight out;
  out.suggestion = suggestion;
  out.height = startHeight;
  // Any other layout gives an invalid result with the start height and the suggestion unchanged.
  if (runStart < 2 || count < runStart || count > records.Bound() ||
      !IsLevelRunRecord(records(runStart - 1)) || KindOf(records(runStart)) != "^") {
    return out;
  }
  out.valid = true;
  const std::string lastName = LevelName(records(count));
  const bool lastIsBacksight = KindOf(records(count)) == "^";
  double z = startHeight;
  // With count equal to runStart the loop still adds the only back sight, so the height is the
  // line of sight over the start point.
  const int end = count - 1 < runStart ? runStart : count - 1;
  for (int i = runStart; i <= end; ++i) {
    const std::string& record = records(i);
    const double reading = LevelStaffReading(record);
    if (KindOf(record) == "^") {
      z += reading;  // the height of the line of sight
      if (i != runStart) continue;
    }
    // A point read earlier under the last record's name is a repeat: its earlier height is kept,
    // and the name read just before it, stepping over a turning back sight, becomes the
    // suggestion.
    if (LevelName(record) == lastName) {
      out.repeated = true;
      out.repeatedHeight = z - reading;
      const bool skipBacksight = KindOf(records(i - 1)) == "^" && i - 1 != runStart && i - 2 != runStart;
      out.suggestion = LevelName(records(skipBacksight ? i - 2 : i - 1));
    }
    if (out.suggestion.starts_with("_")) out.suggestion.clear();
    // A reading directly followed by a back sight is a turning point.
    if (i + 1 <= count && KindOf(records(i + 1)) == "^") z -= reading;
  }
  // Example: start 10.000, back 1.500, fore A 0.800, back on A 1.200, last fore B 1.000 give
  // 10.000 + 1.500 − 0.800 + 1.200 − 1.000 = 10.900.
  if (!lastIsBacksight) z -= LevelStaffReading(records(count));
  out.height = z;
  const bool ended = IsEndedLevelRun(records(runStart - 1));
  if (out.repeated && ended) {
    out.text = RtStr(RoundTo4Decimals(out.repeatedHeight - z)) + " " + RtStr(RoundTo4Decimals(z));
  } else {
    out.text = std::string(7, ' ') + RtStr(RoundTo4Decimals(z));
  }
  if (lastIsBacksight) out.suggestion = previousSuggestion;
  return out;
}

void ComputeLevelRunningHeight(App& app) {
  fieldbook::State& f = app.fieldbook;
  if (f.FieldBookMode == 0) return;
  const fieldbook::RunningHeight run = fieldbook::LevelRunningHeightOf(
      f.FieldBookRecord, static_cast<int>(f.LevelRunStart), static_cast<int>(f.FieldBookCount), f.LevelStartHeight,
      app.input.Answer, f.LevelSuggestion1);
  if (!run.valid) {
    f.RunningHeightText = "";
    return;
  }
  f.RunningHeightText = run.text;
  f.RepeatedPointHeight = run.repeated ? run.repeatedHeight : 99;
  app.input.Answer = run.suggestion;
  app.points.WorkPointZ = run.height;
  // With ZN 0 a fore or intermediate last record also gets the running height as its attribute.
  if (fieldbook::KindOf(f.FieldBookRecord(f.FieldBookCount)) == "'" && f.ZN == 0) {
    f.FieldBookAttribute(f.FieldBookCount) = "A" + FormatDecimalsRight(run.height, 4, 10);
  }
  f.LevelSuggestion3 = f.LevelSuggestion2;
  f.LevelSuggestion2 = f.LevelSuggestion1;
  f.LevelSuggestion1 = app.input.Answer;
}
