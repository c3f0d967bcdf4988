/*
 * Settles the height of a levelled point in the point store and reports it, and looks up a run's
 * closing height by name. StoreLevelledPoint rounds the adjusted height to the millimetre and acts
 * on RegistrationChoice. Choice 2 puts the height into the first stored point of that name.
 * Choices 3 and 4 register a new point from the field-book record at the cursor, with a
 * connection-line vertex unless its column 35 holds "A". A full point table, line list or
 * new-point list stops the calculation and marks the run done.
 */
#include "traverse/levelling_registration.h"

#include "core/app.h"
#include "core/columns.h"
#include "core/constants.h"
#include "core/sound.h"
#include "points/table.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "traverse/field_book_observation.h"
#include "traverse/levelling_books.h"
#include "traverse/levelling_calculation.h"
#include "traverse/record_parsing.h"

namespace {

constexpr int kVertexLayer = 1;
constexpr int kAttributeColumn = 35;
constexpr int kAttributeLength = 99;

const std::string& RecordAtCursor(const App& app) {
  return app.fieldbook.FieldBookRecord(RtWhole(app.traverse.FieldBookRecordIndex));
}

// The lowest number whose stored name is `name`, 0 for none.
int FirstPointNamed(const App& app, const std::string& name) {
  const int count = RtWhole(app.points.PointCount());
  for (int i = 1; i <= count; ++i) {
    if (app.points.PointName(i) == name) return i;
  }
  return 0;
}

// Only the first stored point with the name takes the height; without one nothing is stored.
// Either way, `tail` receives the shown name for the report line that StoreLevelledPoint writes
// afterwards.
void ImportHeight(App& app, const std::string& name, double height, std::string& tail) {
  points::Store& p = app.points;
  const std::string& shown = app.traverse.LevelledPointName;
  RtPrintUsingNum(" &      &@ #####.### ", {shown, traverse::NameRestOf(shown), height}, false);
  const int i = FirstPointNamed(app, name);
  if (i == 0) {
    tail = RtFormatUsing("  &      &@", {shown, traverse::NameRestOf(shown)});
    RtPrintStr("", true);
    return;
  }
  const std::string& stored = p.PointName(i);
  RtPrintUsingNum("  --->  ##### &      &@ H= #####.### ",
                  {double(i), stored, traverse::NameRestOf(stored), p.PointZ(i)}, true);
  tail = RtFormatUsing(" (&      &@)", {shown, traverse::NameRestOf(shown)});
  p.SetZ(i, height);
  PlaySound(app, "ding.wav");
  RtPrintStr("", true);
}

// The report's line is ended and the run's passes too.
void StopCalculation(App& app, const std::string& message) {
  // Ends the report's pending line before the shared stop prints its message.
  RtPrintToFile(core::kPrintBuffer, "");
  traverse::StopCalculation(app, message);
  // Setting the pass to done makes the run's remaining records do nothing.
  app.traverse.LevellingPass = traverse::kLevellingRunDone;
}

// Choices 3 and 4: false when a table is full.
bool RegisterNewPoint(App& app, const std::string& name, double height) {
  points::Store& p = app.points;
  traverse::State& t = app.traverse;
  cad::Lines& lines = app.lines;
  const double n = FirstFreePointFrom(app, t.NewPointStartNumber);
  if (n == 0) {
    StopCalculation(app, " 登録できる点番がありません。計算を終わります");
    return false;
  }
  const std::string& record = RecordAtCursor(app);
  const std::string lineType = columns::Columns(record, kAttributeColumn, kAttributeColumn);
  const bool noVertex = lineType == "A";
  // The line list is checked before anything is appended, so a refusal leaves the new-point list
  // and the table untouched.
  if (!noVertex && lines.LineVertexCount + 1 > cad::kLineCapacity) {
    StopCalculation(app, " 結線データが一杯です。計算を終わります");
    return false;
  }
  if (!AppendToNewPointList(app, n)) {
    StopCalculation(app, " 新点リストが一杯です。計算を終わります");
    return false;
  }
  const double distance = RtVal(t.DistanceText);
  const bool xz = t.RegistrationChoice == 4;
  const std::string attribute =
      noVertex ? "" : columns::Columns(record, kAttributeColumn, kAttributeColumn + kAttributeLength - 1);
  // The values are passed in this order: choice 3 gives height, distance, 0; choice 4 gives
  // distance, 0, height. For example, distance 25.0 and height 12.346 give 25.0, 0, 12.346 under
  // choice 4.
  p.StoreStepping(n, {name, xz ? distance : height, xz ? 0 : distance, xz ? height : 0, attribute});
  t.NewPointStartNumber = n + 1;
  if (noVertex) return true;
  lines.LineVertexCount += 1;
  const double k = lines.LineVertexCount;
  lines.LinePointNumber(k) = RtInt16(n);
  lines.LinePointName(k) = name;
  lines.LineLayer(k) = kVertexLayer;
  // A blank line-type column gives type 9; otherwise the column's numeric value is used.
  lines.LineType(k) = RtInt16(RtTrim(lineType).empty() ? 9 : RtVal(lineType));
  lines.LineArc(k).clear();
  return true;
}

}  // namespace

std::string traverse::StoredNameOf(const std::string& name) {
  return points::TypedNameAsKept(RtTrim(name));
}

void FindClosingPointHeight(App& app) {
  const points::Store& p = app.points;
  traverse::State& t = app.traverse;
  const std::string name = traverse::StoredNameOf(t.LevellingLookupName);
  const int count = RtWhole(p.PointCount());
  // The loop does not stop at the first match. Every point of the name is printed, and the last
  // one's height is kept. With no match, DecidedClosingHeight stays as it was.
  for (int i = 1; i <= count; ++i) {
    if (p.PointName(i) != name) continue;
    const std::string& stored = p.PointName(i);
    RtPrintUsingNum("##### &      &@ H= #####.### ", {double(i), stored, traverse::NameRestOf(stored), p.PointZ(i)},
                    true);
    t.DecidedClosingHeight = p.PointZ(i);
  }
}

bool StoreLevelledPoint(App& app) {
  traverse::State& t = app.traverse;
  // An adjusted height of 12.3456 with factor 1000 is stored as 12.346.
  const double height = traverse::MillimetreRounded(t.AdjustedHeight, t.MillimetreFactor);
  const std::string name = traverse::StoredNameOf(t.LevelledPointName);
  std::string tail;
  if (t.RegistrationChoice == 2) ImportHeight(app, name, height, tail);
  const bool registers = t.RegistrationChoice == 3 || t.RegistrationChoice == 4;
  // A refused name skips registration but still returns true. Only a failed registration returns
  // false. Under choices 3 and 4 the tail stays empty.
  if (registers && !traverse::RecordNameRefused(app, name) && !RegisterNewPoint(app, name, height)) return false;
  RtPrintToFile(core::kPrintBuffer, tail);
  return true;
}
