// Plane polygons of the area commands (X north, Y east): the shoelace area,
// whether an outline crosses itself, and whether a point lies inside.
#pragma once

#include <span>

namespace area {

struct PlanePoint {
  double x = 0, y = 0;
};

// Signed shoelace area of a closed figure, positive clockwise on the plan.
// Fewer than three points have no area (0). For an outline that crosses itself
// the sum is no area of anything (a bow tie of two equal triangles gives 0):
// callers that show or use an area ask CrossesItself first.
double SignedArea(std::span<const PlanePoint> figure);

// (b - a) x (c - a): positive when c lies to the left of a->b on the plan
// (anticlockwise), 0 when the three are in line.
double Turn(PlanePoint a, PlanePoint b, PlanePoint c);

// True when the closed outline crosses itself: two edges that are not
// neighbours cross at a point inside both, or the boundary passes through a
// vertex lying inside another edge from one side of it to the other. An outline
// that only touches itself (a repeated point, a vertex on an edge with both of
// its neighbours on one side, an edge doubling back along itself) is taken as it
// is: its shoelace area is still the area it encloses. Fewer than four points
// never cross.
bool CrossesItself(std::span<const PlanePoint> outline);

// True when p lies inside the closed outline (even-odd rule). A point on the
// boundary may count either way.
bool Inside(std::span<const PlanePoint> outline, PlanePoint p);

}  // namespace area
