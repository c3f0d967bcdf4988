// The radial observation from the instrument station.
#include "cogo/machine_radiation.h"

#include "core/app.h"
#include "core/routines.h"

Jump MachineRadiation(App& app) {
  cogo::State& c = app.cogo;
  fieldbook::State& f = app.fieldbook;
  traverse::State& t = app.traverse;
  c.RadiationStarted = 1;
  app.points.LegDirection = c.InstrumentOrientation;
  app.points.FromPointX = c.InstrumentStationX;
  app.points.FromPointY = c.InstrumentStationY;
  f.ObservationInstrumentHeight = c.SetupInstrumentHeight;
  t.ObservationStationHeight = c.InstrumentStationZ;
  // Both of these copy the instrument height set two lines above, so they must come after it;
  // placed earlier, they would carry over the height left from the previous observation.
  f.ObservationTargetHeight = f.ObservationInstrumentHeight;
  t.StationInstrumentHeight = f.ObservationInstrumentHeight;
  t.DistancePromptFlag = 0;
  // The traverse loop is entered at its header step and works from the from-point, leg direction
  // and heights set above.
  return {EntryOf(Routines().TraverseObservationHeader)};
}
