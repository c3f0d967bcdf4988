/*
 * Deletes registered parcels. The command loop asks for land numbers through the register editor
 * in deletion mode and passes each one to DeleteParcelFromFile. That function rewrites "K.D"
 * without the parcel's block, then walks the stored boundary in order, looking up each vertex's
 * point number and switching off the outline segment between consecutive vertices. Segments match
 * only in the outline's own direction, so the walk must keep the stored vertex order.
 */
#include "area/parcel_deletion.h"

#include "area/parcel_file.h"
#include "area/parcel_register.h"
#include "core/app.h"
#include "core/sound.h"
#include "runtime/console.h"
#include "runtime/numtext.h"
#include "runtime/text.h"

namespace {

// Area outline segments live on this layer; only live segments (type 0) on it are matched, and
// setting type 9 switches one off.
constexpr int kAreaLineLayer = 6;

// Switches off the first outline segment from point `from` to point `to`.
void SwitchOffSegment(App& app, int from, int to) {
  // A negative point number matches no segment, so nothing is switched off.
  if (from < 0 || to < 0) return;
  cad::Lines& l = app.lines;
  // Entry k is the segment from line vertex k-1 to vertex k. Only the first live match in the
  // direction from→to is changed, so a segment stored twice keeps its second copy.
  for (double k = 1; k <= l.LineVertexCount; k += 1) {
    if (l.LinePointNumber(k - 1) == from && l.LinePointNumber(k) == to && l.LineType(k) == 0 &&
        l.LineLayer(k) == kAreaLineLayer) {
      l.LineType(k) = 9;
      return;
    }
  }
}

}  // namespace

void DeleteParcelCommand(App& app) {
  area::State& a = app.area;
  for (;;) {
    a.ParcelDeletionMode = 1;
    EditParcelRegister(app);
    // The register leaves the number with its first character dropped before lookup; an empty
    // result ends the loop.
    const std::string lot =
        a.CurrentLotNumber.empty() ? std::string() : RtTrim(area::StoredLotNumber(a.CurrentLotNumber.substr(1)));
    if (lot.empty()) return;
    a.CurrentLotNumber = lot;
    DeleteParcelFromFile(app);
  }
}

void DeleteParcelFromFile(App& app) {
  area::State& a = app.area;
  const std::vector<std::string> lines = area::ReadParcelFileLines(app);
  const std::vector<area::StoredParcel> parcels = area::ParseParcelLines(lines);
  const area::StoredParcel* parcel = area::FindParcel(parcels, a.CurrentLotNumber);
  if (parcel == nullptr) return;  // nothing to rewrite
  area::WriteParcelFile(app, area::WithoutParcelBlock(lines, *parcel), area::ParcelFileWrite::kReplace);

  // These hold the point numbers of the first and the latest boundary vertex; both stay -1 until
  // the walk sets them.
  int first = -1, previous = -1;
  for (size_t k = 0; k < parcel->boundary.size(); ++k) {
    const area::StoredVertex& v = parcel->boundary[k];
    const int n = area::SearchVertex(app, v);
    RtPrintNum(double(k + 1), false);
    RtPrintZone();
    RtPrintStr(v.name, true);
    if (k == 0) {
      first = n;
    } else {
      SwitchOffSegment(app, previous, n);
    }
    previous = n;
  }
  // An open parcel's outline has no closing segment.
  if (parcel->kind != "2") SwitchOffSegment(app, previous, first);
  RtColor(5);
  RtPrintStr(a.CurrentLotNumber + "を削除しました", true);
  RtColor(7);
  a.CurrentLotNumber = "\\";
  app.input.ViewRedrawPending = 1;
  PlaySound(app, "recycle.wav");
}
