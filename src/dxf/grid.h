// The coordinate grid of a plot run, cut to the paper.
#pragma once

struct App;

// The plot run's grid step: every grid value (cad::GridValuesOf) of the ground
// X (northing) and Y (easting) within five paper sizes of the origin, as a
// LINE on "方眼" cut to the paper after the rotation, with its label " X=" or
// " Y=" at both ends.
// Each label lies along its line on the sheet, from the end it stands at
// towards the other end, whichever way the sheet is turned. Nothing for a grid
// interval of 0 or below.
void PlotGridToDxf(App& app);
