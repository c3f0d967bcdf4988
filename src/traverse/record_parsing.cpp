/*
 * Reads the field-book record at FieldBookRecordIndex into the shared App state. It takes the
 * record's kind from its first byte, and an observation's fields from fixed byte columns, with the
 * horizontal reading reduced by the zero direction. It also finds a point in the point store by
 * its blank-stripped name. FindPointByName sets CurrentPointNumber, which LoadCurrentPoint then
 * reads, so the two run in that order. LastRecordOfBlock scans forward for a block's end, and
 * RecordNameRefused reports a name the job could not keep.
 */
#include "traverse/record_parsing.h"

#include "core/app.h"
#include "core/columns.h"
#include "core/numeric.h"
#include "core/point_names.h"
#include "core/sound.h"
#include "runtime/console.h"
#include "runtime/numtext.h"
#include "runtime/text.h"

double traverse::RecordFieldValue(std::string_view field) { return RtVal(RtTrim(std::string(field))); }

double traverse::ReducedReadingOf(double readingDms, double zeroDms) {
  if (zeroDms == 0) return readingDms;
  constexpr double kTurnedSense = 999;
  double degrees = zeroDms == kTurnedSense ? -DmsToDegrees(readingDms) : DmsToDegrees(readingDms) - DmsToDegrees(zeroDms);
  return DegreesToDms(LiftNegativeDegrees(degrees));
}

std::string traverse::WithoutTrailingBlanks(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::string(name);
}

namespace {

// FieldBookRecordIndex is held as a double and turned into a whole record number before the
// lookup.
const std::string& RecordAtCursor(const App& app) {
  return app.fieldbook.FieldBookRecord(RtWhole(app.traverse.FieldBookRecordIndex));
}

}  // namespace

void GetRecordTypeChar(App& app) { app.traverse.FieldBookRecordKind = RtLeft(RecordAtCursor(app), 1); }

void ParseObservationRecord(App& app) {
  traverse::State& t = app.traverse;
  fieldbook::State& f = app.fieldbook;
  const std::string& record = RecordAtCursor(app);
  f.MeasuredDistance = traverse::RecordFieldValue(columns::Columns(record, 2, 9));
  f.MeasuredVerticalAngle = traverse::RecordFieldValue(columns::Columns(record, 10, 18));
  f.MeasuredHorizontalAngle =
      traverse::ReducedReadingOf(traverse::RecordFieldValue(columns::Columns(record, 19, 27)), t.ZeroDirectionAngle);
  f.ObservationTargetHeight = traverse::RecordFieldValue(columns::Columns(record, 28, 34));
  // Only a turn record ("T") keeps the previous PendingPointAttribute; any other kind, an empty
  // one included, takes this record's attribute.
  if (t.FieldBookRecordKind != "T") {
    app.points.PendingPointAttribute = f.FieldBookAttribute(RtWhole(t.FieldBookRecordIndex));
  }
  t.LookupName = columns::Columns(record, 36, 43);
  // LookupName is stripped in place before it is copied, so Answer gets the same trimmed text.
  StripTrailingBlanks(app);
  app.input.Answer = t.LookupName;
}

bool traverse::RecordNameRefused(App& app, const std::string& name) {
  // The name is judged in its normalized form, but the message shows it as read from the record.
  const std::string fault = PointNameFault(NormalizedPointName(name));
  if (fault.empty()) return false;
  // The message is printed in colour 2, and the colour is set back to 7 afterwards.
  RtColor(2);
  RtPrintStr(" 記録 " + std::to_string(RtWhole(app.traverse.FieldBookRecordIndex)) + ": " + fault + " (" + name +
                 ")。この点は登録しません",
             true);
  RtColor(7);
  PlaySound(app, "chord.wav");
  return true;
}

void StripTrailingBlanks(App& app) { app.traverse.LookupName = traverse::WithoutTrailingBlanks(app.traverse.LookupName); }

void FindPointByName(App& app) {
  points::Store& p = app.points;
  StripTrailingBlanks(app);
  p.CurrentPointNumber = 0;
  const int count = RtWhole(p.PointCount());
  // Point numbers start at 1 and the loop stops at the first match, so a name held by several
  // points finds the lowest number.
  for (int i = 1; i <= count; ++i) {
    if (p.PointName(i) == app.traverse.LookupName) {
      p.CurrentPointNumber = i;
      return;
    }
  }
}

void LoadCurrentPoint(App& app) {
  points::Store& p = app.points;
  // Reads whatever point CurrentPointNumber names, normally the one FindPointByName just set.
  const double n = p.CurrentPointNumber;
  p.WorkPointX = p.PointX(n);
  p.WorkPointY = p.PointY(n);
  p.DesignatedPointZ = p.PointZ(n);
  app.input.Answer = p.PointName(n);
}

double LastRecordOfBlock(const App& app, double first) {
  const double limit = app.traverse.FieldBookRecordLimit;
  double last = first;
  // Looks ahead one record at a time and stops before a record whose first byte is '*' or a digit
  // 1-9; a '0' or any other kind stays in the block. With first 10, limit 20 and a '*' at record
  // 14, the result is 13; with no such record up to the limit it is 20.
  while (last < limit) {
    const std::string kind = RtLeft(app.fieldbook.FieldBookRecord(RtWhole(last + 1)), 1);
    if (kind == "*" || (kind.size() == 1 && kind[0] >= '1' && kind[0] <= '9')) break;
    last += 1;
  }
  return last;
}
