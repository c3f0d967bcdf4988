/*
 * Appends the parcel in SelectionList to the line table as area lines on layer 6. The first entry
 * gets line type 9 and the rest 0, and vertex 0 is repeated at the end unless the kind is "2".
 */
#include "area/parcel_outline.h"

#include "core/app.h"
#include "core/sound.h"
#include "runtime/console.h"

namespace {

constexpr int kAreaLineLayer = 6;

void AppendVertex(App& app, double point) {
  cad::Lines& l = app.lines;
  l.LineVertexCount += 1;
  const double k = l.LineVertexCount;
  l.LinePointNumber(k) = static_cast<int16_t>(point);
  l.LinePointName(k) = app.points.PointName(point);
  l.LineType(k) = static_cast<int16_t>(l.CurrentLineType);
  l.LineLayer(k) = kAreaLineLayer;
  l.LineArc(k).clear();
  l.CurrentLineType = 0;
}

}  // namespace

void AddParcelOutlineAsAreaLines(App& app) {
  cad::Lines& l = app.lines;
  const points::Store& p = app.points;
  const bool closed = app.area.ParcelKind != "2";
  // A counted loop: entry 0 is taken even when the list is empty.
  const double vertices = p.SelectionIndex < 1 ? 1 : p.SelectionIndex;
  // Checked before any entry is added, so the outline goes in whole or not at all; a closed parcel
  // of 4 vertices needs 5 free entries.
  if (l.LineVertexCount + vertices + (closed ? 1 : 0) > cad::kLineCapacity) {
    SayRefusal(app, "結線の表が一杯です。面積結線を追加できません");
    return;
  }
  l.CurrentLineType = 9;
  for (double i = 0; i < vertices; i += 1) AppendVertex(app, p.SelectionList(i));
  if (closed) AppendVertex(app, p.SelectionList(0));
}
