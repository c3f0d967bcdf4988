// One connection-line segment on the dynamic view, straight or as a circular arc,
// and the geometry of its chord and arc. The routines work on the segment
// variables of cad::Lines (SegmentVertex, SegmentStartPoint, SegmentEndPoint,
// LineDrawColour, ArcRadius, the chord and the arc results), which the plan
// print and the drawing output read the same way.
#pragma once

struct App;

// Chord of the segment ending at SegmentVertex: ChordStartPoint, ChordEndPoint,
// ChordLength (never 0) and ChordDirection (degrees from north towards east).
void ComputeChordOfLine(App& app);

// Centre and end angles of the segment's arc of radius ArcRadius. The angles
// count from east turning south; the arc runs from ArcStartAngle to
// ArcEndAngle in increasing angle. The side digit at the end of the vertex's
// arc text chooses the long arc ("1") or the short one.
void ComputeArcFromRadius(App& app);

// Draws the segment from SegmentStartPoint to SegmentEndPoint in
// LineDrawColour with the pen already set: nothing on a hidden layer or for a
// point beyond PointCount; an arc when the vertex has an arc text whose radius
// is a finite number.
void DrawLineSegment(App& app);

// Draws the straight segment in the view's background colour.
void EraseLineSegment(App& app);

namespace cad {
// Whether the number holds a point of the job: neither free nor deleted.
bool HoldsPointInUse(const App& app, int number);

// The angles at which an arc from `start` to `end` (degrees, the end carried
// past the start: ArcEndPastStart) is drawn as chords on the view and on the
// printed page: from `first` while at most `last`, by `step`, three chords to
// the degree and at least `fewest`. Each end is passed by a hair (1e-5 and
// 2e-5 degrees) so that rounding in the sum of the steps keeps the last one.
// An arc whose ends meet has no span: it is the full circle, 0.2 degrees a step.
struct ArcChordSteps {
  double first = 0;
  double last = 0;
  double step = 0;
};
ArcChordSteps ArcChordStepsOf(double start, double end, double fewest);
}  // namespace cad
