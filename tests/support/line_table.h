// The connection-line table filled as the program fills it, for the tests that
// start from lines already drawn.
#pragma once

#include <cstdint>
#include <string>

#include "core/app.h"

namespace line_table {

// A vertex appended to the line table: point `number` with its name, the line
// type, the layer and the arc text.
inline void AddVertex(App& app, int number, int type, int layer, const std::string& arc = "") {
  cad::Lines& l = app.lines;
  const int n = static_cast<int>(++l.LineVertexCount);
  l.LinePointNumber(n) = static_cast<int16_t>(number);
  l.LinePointName(n) = app.points.PointName(number);
  l.LineType(n) = static_cast<int16_t>(type);
  l.LineLayer(n) = static_cast<int16_t>(layer);
  l.LineArc(n) = arc;
}

}  // namespace line_table
