// The cuts of the parcel division as pure functions of the vertices: a line
// parallel to the base line at an offset, the offset or the direction through
// the base point that cuts off a wanted area (bisection), and the cut through a
// base point that is a vertex. Vertices run clockwise on the plan (X north, Y
// east); the frame of a base line has "along" on its direction and "offset"
// positive to the right of it.
//
// A cut is a straight line that crosses the boundary twice. Where the line
// crosses it more often (a concave parcel), the parcel falls into more than two
// pieces and two cut points cannot describe the division: such a line is no
// cut, whatever its area. Degenerate inputs: fewer than three vertices, or a
// line that does not pass strictly between the smallest and largest vertex
// offsets, give no cut; an outline that crosses itself has no area to divide
// (callers refuse it with CrossesItself first); a target of 0 or less, or not
// less than the parcel's area, is refused by the command before any search.
#pragma once

#include <span>
#include <vector>

#include "area/polygon.h"

namespace area {

struct FramePoint {
  double along = 0, offset = 0;
};

FramePoint ToFrame(PlanePoint p, PlanePoint base, double azimuth);
PlanePoint FromFrame(FramePoint f, PlanePoint base, double azimuth);

// A vertex of the parcel with the point number it stands for (the walk knows
// the largest-offset vertex by its number).
struct DivisionVertex {
  PlanePoint p;
  int number = 0;
};

// One cut of the parcel by the line at `cut` offset: the area on the low-offset
// side and the points where the boundary, walked from a vertex of smallest
// offset in vertex order, first rises through the line and then falls back.
// `crossings` counts how often the boundary crosses the line (vertices on the
// line are passed over: touching is not crossing). It is 0, and there is no
// cut, when the line does not pass strictly between the smallest and largest
// vertex offsets. With more than two crossings there is no cut either, but
// `area` is still that of the whole low-offset side (the parcel clipped to it,
// in however many pieces): the searches steer by it.
struct Cut {
  bool ok = false;
  int crossings = 0;
  double area = 0;
  FramePoint first, second;
};
Cut CutAtOffset(std::span<const DivisionVertex> vertices, PlanePoint base, double azimuth, double cut);

// True when the measured area meets the target: both cut to thousandths agree.
bool MeetsTarget(double area, double target);

// A division by a wanted area: the trials (the offset or direction tried and the
// area of its low-offset side), and the cut found. Not ok when the search ran
// out of trials, or when the line it found for the target crosses the boundary
// more than twice (then `cut.crossings` says how often).
struct Trial {
  double value = 0, area = 0;
};
struct AreaDivision {
  bool ok = false;
  bool crossesBoundary = false;  // the target met on a line that is no cut
  double offset = 0;   // of the cut line (choice 5); 0 through the base point
  double azimuth = 0;  // of the cut line (choice 7: the last direction tried)
  Cut cut;
  std::vector<Trial> trials;
};
inline constexpr int kMaxDivisionTrials = 50;
// The cut parallel to the base line whose low-offset side has `target` m2.
AreaDivision DivideParallelByArea(std::span<const DivisionVertex> vertices, PlanePoint base, double azimuth,
                                  double target);
// The direction range of the one-point division: [lower, upper] of the
// directions from the base point to the vertices, taken -180 to 180 unless
// vertices lie both south-east and south-west of the base point. A vertex on
// the base point would count at 90 (a leg without length): the command takes
// the division through that vertex instead.
struct DirectionRange {
  double lower = 0, upper = 0;
};
DirectionRange DirectionRangeOf(std::span<const DivisionVertex> vertices, PlanePoint base);
// The cut through the base point whose left side has `target` m2. The search
// takes the side to grow as the line turns clockwise, which holds while the
// parcel lies within half a turn seen from the base point; from a point inside
// the parcel or its notch it may run out of trials, and what it finds is
// measured truly either way.
AreaDivision DivideThroughPoint(std::span<const DivisionVertex> vertices, PlanePoint base, double target);

// The division through the base vertex `baseIndex`: the fan from it in vertex
// order first exceeds the target at vertex `to`; the cut point lies on the edge
// from `to` back towards the fan vertex before it, `length` from `to`. Fails when
// that edge is in line with the base vertex. On a concave parcel the segment
// from the base vertex to the cut point may leave the parcel or meet its
// boundary between its ends: then there is no cut (`crossesBoundary`), as there
// is none where the piece it would cut off lacks the target.
struct VertexCut {
  bool ok = false;
  bool crossesBoundary = false;
  int to = 0;
  double length = 0;
  double direction = 0;  // from vertex `to` towards the one before it
  PlanePoint p;
};
VertexCut DivideThroughVertex(std::span<const DivisionVertex> vertices, int baseIndex, double target);

}  // namespace area
