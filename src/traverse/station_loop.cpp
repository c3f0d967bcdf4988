/*
 * Records field observations station by station and writes them to the field book when a traverse
 * input kind is chosen. StartTraverseObservation appends the opening record, and
 * TraverseObservationLoop takes the station and back-sight. TraverseObservationHeader then writes
 * the station record and runs the sight loop, storing each sight as a point. In an open traverse
 * ("h=") each sight becomes the next station; an empty command leaves through the menu chosen by
 * ObservationReturnMenu.
 */
#include "traverse/station_loop.h"

#include "cogo/base_inputs.h"
#include "core/app.h"
#include "core/columns.h"
#include "core/constants.h"
#include "core/numeric.h"
#include "core/routines.h"
#include "fieldbook/book.h"
#include "fieldbook/observation_fields.h"
#include "points/registration.h"
#include "points/station_offset.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "traverse/observation.h"
#include "traverse/report.h"
#include "traverse/station_setup.h"
#include "traverse/traverse_menu.h"
#include "ui/input.h"
#include "ui/navigator.h"

// Builds a station record: "*", the station and back-sight names each padded to 17, and the
// instrument height with 3 decimals.
std::string traverse::StationRecordOf(const std::string& station, const std::string& backsight,
                                      double instrumentHeight) {
  return "*" + columns::PadTo(station, 17) + columns::PadTo(backsight, 17) + Format3Decimals(instrumentHeight);
}

std::string traverse::RadiationRecordOf(const SightColumns& c, const std::string& name) {
  return c.distance + c.vertical + c.horizontal + c.height + " " + columns::PadTo(name, 9);
}

// The "T" takes the place of the distance column's first character, so a turning record keeps the
// radiation record's width. The next station's instrument height is appended at its end.
std::string traverse::TurningRecordOf(const SightColumns& c, const std::string& name,
                                      const std::string& nextHeightText) {
  return "T" + c.distance.substr(1) + c.vertical + c.horizontal + c.height + " " + columns::PadTo(name, 9) +
         nextHeightText;
}

namespace {

// Appends a record to the field book; a full book refuses it (with its
// message) and the input goes back to the traverse kinds menu.
void AppendRecord(App& app, const std::string& record) {
  fieldbook::State& f = app.fieldbook;
  // JumpTo leaves here, so a refused record neither raises FieldBookCount nor fills a slot;
  // records are numbered from 1.
  if (!RoomForRecords(app, 1)) JumpTo(TraverseKindsMenu);
  f.FieldBookCount += 1;
  f.FieldBookRecord(static_cast<int>(f.FieldBookCount)) = record;
}

// Open traverse: the station moves to the point just sighted, the circle's
// zero pointing back to the old station.
void MoveStationToSight(App& app) {
  points::Store& p = app.points;
  traverse::State& t = app.traverse;
  fieldbook::State& f = app.fieldbook;
  // Adding 540 (180 plus a full turn) turns the sight's azimuth around, so the new station's zero
  // points back along the leg.
  p.LegDirection = app.cogo.PolarAzimuth + 540;
  p.FromPointX = p.WorkPointX;
  p.FromPointY = p.WorkPointY;
  // DesignatedPointZ was set to the sight's WorkPointZ just before this call.
  t.ObservationStationHeight = p.DesignatedPointZ;
  // The new station is oriented by its back-sight to the old one.
  t.UnorientedStation = false;
  if (t.StationInstrumentHeight == 0) return;
  if (t.SightHeightComputed != 1) {
    // Without a height for the new station every later height would be
    // computed from 0: heights are switched off instead.
    RtPrintStr(" ｷｶｲﾃﾝ ﾉ ﾀｶｻ ｶﾞ ﾅｲﾉﾃﾞ ｺｳﾃｲ ｹｲｻﾝ ｦ ﾔﾒﾏｽ", true);
    t.StationInstrumentHeight = 0;
    f.ObservationInstrumentHeight = 0;
    return;
  }
  RtPrintStr("i=", false);
  app.input.GuideNumber = 5;
  InputPointName(app);
  f.ObservationInstrumentHeight = app.input.AnswerValue;
  // The instrument height goes to the print buffer only when ZD is 2 or less.
  if (app.settings.ZD <= 2) {
    RtPrintToFile(core::kPrintBuffer, RtFormatUsing("    i=##.###", {f.ObservationInstrumentHeight}), false);
  }
}

void RecordSight(App& app) {
  fieldbook::State& f = app.fieldbook;
  traverse::State& t = app.traverse;
  FormatObservationFields(app);
  // With heights switched off, the turning record carries no next instrument height.
  t.NextInstrumentHeightText = t.StationInstrumentHeight == 0
                                   ? std::string()
                                   : Format3Decimals(RoundHeight(app, f.ObservationInstrumentHeight));
  const traverse::SightColumns c{f.DistanceColumn, f.VerticalColumn, f.HorizontalColumn, f.ObservationHeightField};
  // Under "h=" the station has already moved, so ObservationInstrumentHeight is the new station's
  // height. The turning record carries it for the next station.
  AppendRecord(app, app.shell.HeightLabel == "h=" ? traverse::TurningRecordOf(c, t.LastSightName,
                                                                              t.NextInstrumentHeightText)
                                                  : traverse::RadiationRecordOf(c, t.LastSightName));
}

Jump LeaveStation(App& app) {
  switch (static_cast<int>(app.traverse.ObservationReturnMenu)) {
    case 1:
      // Clearing AnswerCopy leaves the next station's report title empty.
      app.input.AnswerCopy.clear();
      return {TraverseObservationLoop};
    case 2:
      // The stake-out menu is the menu of the last main-menu command.
      return {EntryOf(Routines().RepeatLastCommand)};
    case 3:
      return {TraverseKindsMenu};
    case 4:
      return {EntryOf(Routines().VariousCoordinateMenu)};
    default:
      return {EntryOf(Routines().ShowResultMenu)};
  }
}

}  // namespace

Jump StartTraverseObservation(App& app) {
  AppendRecord(app, app.input.AnswerCopy);
  // The menu cell follows the input kind, so kind 1 highlights column 0.
  app.navigator.MenuCellColumn = app.traverse.TraverseInputKind - 1;
  app.navigator.MenuCellRow = 0;
  ShowMenuPosition(app);
  return TraverseObservationLoop(app);
}

Jump TraverseObservationLoop(App& app) {
  app.output.ReportTitle = app.input.AnswerCopy;
  InputBasePoint(app);
  app.traverse.BacksightText = app.input.Answer;
  if (ui::Abandoned(app)) return {EntryOf(Routines().RepeatLastCommand)};
  InputInstrumentHeightIfNeeded(app);
  return TraverseObservationHeader(app);
}

Jump TraverseObservationHeader(App& app) {
  traverse::State& t = app.traverse;
  points::Store& p = app.points;
  PrintStationHeader(app);
  t.SightRegistered = 0;
  // Kind 0 only observes, so nothing goes to the field book.
  if (t.TraverseInputKind != 0) {
    AppendRecord(app, traverse::StationRecordOf(p.FromPointName, t.BacksightText,
                                                app.fieldbook.ObservationInstrumentHeight));
  }
  for (;;) {
    PrintOptionsAside(32, "[H-h= P, @,S,^,M,*,V,Q]", 0);
    ObservationLoop(app);
    if (t.ObservationCommand.empty()) return LeaveStation(app);
    PrintObservationLine(app);
    // The sight's height becomes the designated point's height before the distance line.
    // MoveStationToSight reads it later as the new station's height.
    p.DesignatedPointZ = p.WorkPointZ;
    PrintDistanceLine(app);
    const bool stored = StorePoint(app, points::WorkPointOf(p)).has_value();
    t.LastSightName = app.input.Answer;
    // Only a sight stored outside the traverse input can be registered again ("*").
    t.SightRegistered = stored && t.TraverseInputKind == 0 ? 1 : 0;
    // The station moves before RecordSight so that the turning record can take the new station's
    // instrument height.
    if (app.shell.HeightLabel == "h=") MoveStationToSight(app);
    if (t.TraverseInputKind != 0) RecordSight(app);
  }
}
