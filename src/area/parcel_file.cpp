/*
 * Builds a parcel block in memory and appends it to "K.D" in one write, and maps a stored boundary
 * point back to a point of the table. It also walks the stored parcels to list their land numbers
 * and place their labels. ReadParcelFile leaves ParcelNumber one past the stored count and prints
 * a finished parcel's area with the running totals.
 */
#include "area/parcel_file.h"

#include <cmath>

#include "area/labels.h"
#include "area/survey_items.h"
#include "area/survey_table.h"
#include "core/app.h"
#include "runtime/console.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "runtime/windows.h"

namespace area {
namespace {

// Accepts only a whole number that is a point of the table, so 12.5 or a number outside the table
// is refused.
bool ValidPoint(const App& app, double n) {
  return n == std::floor(n) && app.points.InTable(static_cast<long long>(n));
}

}  // namespace

void BeginParcelBlock(App& app, std::string head) {
  app.area.ParcelBlock.assign(1, std::move(head));
}

void AddToParcelBlock(App& app, std::string record) { app.area.ParcelBlock.push_back(std::move(record)); }

void FinishParcelBlock(App& app) {
  // The block is moved out and the member cleared, so it is empty again whatever the write does.
  std::vector<std::string> block = std::move(app.area.ParcelBlock);
  app.area.ParcelBlock.clear();
  block.emplace_back(kParcelEndRecord);
  WriteParcelFile(app, block, ParcelFileWrite::kAppend);
}

int WalkVertex(const App& app, const StoredVertex& v) {
  const points::Store& p = app.points;
  const std::string name = RtTrim(v.name);
  if (ValidPoint(app, v.number) && p.PointName(v.number) == name) return static_cast<int>(v.number);
  // The search stops at the first number that is not in the table, so names past a gap are not
  // reached.
  for (int k = 1; k <= p.PointCount() && p.InTable(k); ++k) {
    if (p.PointName(k) == name) return k;
  }
  return ValidPoint(app, v.number) ? static_cast<int>(v.number) : -1;
}

int SearchVertex(const App& app, const StoredVertex& v) {
  const points::Store& p = app.points;
  std::string name = RtTrim(v.name);
  if (RtVal(name) != 0) name = " " + name;
  for (int k = static_cast<int>(p.PointCount()); k >= 0; --k) {
    if (p.InTable(k) && p.PointName(k) == name) return k;
  }
  return ValidPoint(app, v.number) ? static_cast<int>(v.number) : -1;
}

}  // namespace area

namespace {

void ListLotNumber(const std::string& lot, bool compact) {
  if (compact) {
    RtPrintStr(lot + ",", false);
  } else {
    RtPrintStr(lot, false);
    RtPrintZone();
  }
}

}  // namespace

void ReadParcelFile(App& app) {
  area::State& a = app.area;
  const std::vector<area::StoredParcel> parcels = area::ReadParcels(app);
  const bool rebuild = a.ParcelLabelsLoaded == 0;
  if (rebuild) a.LabelCount = 0;
  // Decided from the previous walk's count, because this walk's count is known only at its end.
  const bool compact =
      a.ParcelsListedLastWalk / 4 > RtWindowOuterHeight(RtWindowId::Main) / 18 - 4;
  // Starts at 1 and goes up by one per stored parcel, ending at the number a new parcel gets.
  a.ParcelNumber = 1;
  for (const area::StoredParcel& parcel : parcels) {
    a.RecordLotNumber = parcel.lot;
    a.ParcelNumber += 1;
    ListLotNumber(parcel.lot, compact);
    WriteSurveyRowOfParcel(app);
    if (!rebuild) continue;
    // The label goes at the plain mean of the vertices found; a vertex that names no point is left
    // out of the mean.
    double sumX = 0, sumY = 0, count = 0;
    for (const area::StoredVertex& v : parcel.boundary) {
      const int n = area::WalkVertex(app, v);
      if (n < 0) continue;
      sumX += app.points.PointX(n);
      sumY += app.points.PointY(n);
      count += 1;
    }
    // A parcel without a vertex of the table has no place for its label, and a
    // full table takes no more: the parcel is still listed and can be chosen.
    if (count == 0 || !a.LabelX.Contains(static_cast<long long>(a.LabelCount))) continue;
    a.LabelX(a.LabelCount) = sumX / count;
    a.LabelY(a.LabelCount) = sumY / count;
    a.LabelText(a.LabelCount) = parcel.lot;
    a.LabelCount += 1;
  }
  a.ParcelsListedLastWalk = a.ParcelNumber;
  if (RtPos() != 0) RtPrintStr("", true);
  DrawParcelLabels(app);
  a.ParcelLabelsLoaded = 1;
  // The area was counted when the chooser was entered; it is shown at most once.
  if (a.CumulativeParcelArea == 0 || a.ParcelDeletionMode == 1) {
    a.ParcelArea = 0;
    return;
  }
  // The first character of CurrentLotNumber is dropped before the stored form is taken.
  const std::string lot = a.CurrentLotNumber.empty() ? "" : area::StoredLotNumber(a.CurrentLotNumber.substr(1));
  RtColor(5);
  RtPrintUsingNum("地番＝&          &面積=########.##㎡  累積=########.##㎡####筆",
                  {lot, a.ParcelArea, a.CumulativeParcelArea, a.CumulativeParcelCount}, true);
  RtColor(7);
  a.ParcelArea = 0;
}
