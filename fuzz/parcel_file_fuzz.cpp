// The parcel work file "K.D": an input is the file as the parcel commands read
// it (the SIMA read copies a SIMA file's parcel lines into it as they stand).
// Its parcels are written again by the file's one record writer and read
// back: the same parcels (the land number as a new head stores it), and a
// second writing the same file. Each block taken out of it leaves the other
// parcels as they were. Its SIMA parcel section, for points that bear every
// other vertex name, holds as many parcels, and read back as the SIMA read
// takes it and written again, is the same section.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/constants.h"
#include "core/point_names.h"
#include "files/parcel_records.h"
#include "files/sima_file.h"
#include "fuzz_support.h"

namespace {

using area::StoredParcel;
using area::StoredVertex;

std::vector<std::string> Written(const std::vector<StoredParcel>& parcels) {
  std::vector<std::string> lines;
  double number = 1;
  for (const StoredParcel& p : parcels) {
    lines.push_back(area::ParcelHeadRecord(number++, p.lot, p.kind));
    for (const StoredVertex& v : p.boundary) lines.push_back(area::BoundaryPointRecord(v.number, v.name));
    if (p.hasTriangleBlock) {
      lines.emplace_back(area::kTriangleBlockRecord);
      for (size_t k = 0; k + 2 < p.triangles.size(); k += 3) {
        lines.push_back(area::TriangleRecord({p.triangles[k], p.triangles[k + 1], p.triangles[k + 2]}));
      }
      lines.emplace_back(area::kTriangleBlockEndRecord);
    }
    if (p.closed) lines.emplace_back(area::kParcelEndRecord);
  }
  return lines;
}

bool SameVertices(const std::vector<StoredVertex>& a, const std::vector<StoredVertex>& b, bool numbers) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || (numbers && a[i].number != b[i].number)) return false;
  }
  return true;
}

// The same parcel but for what the writing may change: a land number longer
// than a head stores, the vertex numbers in their print form, and a parcel
// number position for an empty land number (`lots` false: not compared).
bool SameParcel(const StoredParcel& a, const StoredParcel& b, bool lots, bool numbers) {
  return (!lots || a.lot == b.lot) && a.kind == b.kind && a.closed == b.closed &&
         a.hasTriangleBlock == b.hasTriangleBlock && SameVertices(a.boundary, b.boundary, numbers) &&
         SameVertices(a.triangles, b.triangles, numbers);
}

std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The job's points: they bear every other vertex name the parcels hold that a
// job can hold (PointNameFault), as a read of the job keeps it, up to the
// table's capacity; the rest are names no point bears.
void PutPointsOf(const std::vector<StoredParcel>& parcels, points::Table& table) {
  std::vector<points::Point> run;
  size_t k = 0;
  for (const StoredParcel& p : parcels) {
    for (const std::vector<StoredVertex>* vertices : {&p.boundary, &p.triangles}) {
      for (const StoredVertex& v : *vertices) {
        if (run.size() < core::kPointCapacity && k++ % 2 == 0 && PointNameFault(v.name).empty()) {
          run.push_back({NormalizedPointName(v.name), 0, 0, 0, ""});
        }
      }
    }
  }
  table.PutRun(1, run);
  table.SetPointCount(static_cast<double>(run.size()));
}

// The section's lines as the SIMA read puts them into "K.D".
std::vector<std::string> AsReadBack(const std::vector<std::string>& section) {
  std::vector<std::string> lines;
  for (const std::string& line : section) lines.push_back(files::ParcelLineWithNormalizedNames(line));
  return lines;
}

void CheckSimaSection(const std::vector<std::string>& lines, const std::vector<StoredParcel>& parcels) {
  static points::Table table;
  table.Reset(core::kPointCapacity);
  PutPointsOf(parcels, table);
  const files::SimaParcelSection section = files::SimaParcelSectionOf(lines, table);
  if (section.badLine != 0) return;
  const std::vector<std::string> back = AsReadBack(section.lines);
  if (area::ParseParcelLines(back).size() != parcels.size()) {
    fuzz::Violated("the SIMA parcel section holds another count of parcels");
  }
  const files::SimaParcelSection again = files::SimaParcelSectionOf(back, table);
  if (again.badLine != 0) fuzz::Violated("the SIMA parcel section read back is refused");
  fuzz::SameAgain("the SIMA parcel section", Text(section.lines), Text(again.lines));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    App app;
    fuzz::UseScratchFolders(app);
    fuzz::WriteFile(fuzz::Scratch::Get() / std::string(core::kParcelWorkFileName), data, size);
    const std::vector<std::string> lines = area::ReadParcelFileLines(app);
    std::vector<StoredParcel> parcels = area::ParseParcelLines(lines);
    for (StoredParcel& p : parcels) p.lot = area::StoredLotNumber(p.lot);  // as a head stores it

    // Written, read back and written again.
    const std::vector<std::string> written = Written(parcels);
    area::WriteParcelFile(app, written, area::ParcelFileWrite::kReplace);
    const std::vector<StoredParcel> back = area::ReadParcels(app);
    if (back.size() != parcels.size()) fuzz::Violated("the parcels written read back as another count");
    for (size_t i = 0; i < parcels.size(); ++i) {
      if (!SameParcel(parcels[i], back[i], true, false)) {
        fuzz::Violated("parcel " + std::to_string(i + 1) + " (" + parcels[i].lot + ") reads back otherwise");
      }
    }
    fuzz::SameAgain("the parcel work file", Text(written), Text(Written(back)));
    CheckSimaSection(lines, area::ParseParcelLines(lines));

    // Each block taken out, up to a few: the parcels before it as they were,
    // those after it but for the position an empty land number is named by.
    // A block after one that never closed is left out of this: that one would
    // take what follows.
    const std::vector<StoredParcel> read = area::ParseParcelLines(lines);
    for (size_t k = 0; k < read.size() && k < 8; ++k) {
      if (k > 0 && !read[k - 1].closed) continue;
      const std::vector<StoredParcel> rest = area::ParseParcelLines(area::WithoutParcelBlock(lines, read[k]));
      if (rest.size() + 1 != read.size()) fuzz::Violated("taking out parcel " + std::to_string(k + 1) + " took more");
      for (size_t i = 0; i < rest.size(); ++i) {
        const StoredParcel& was = read[i < k ? i : i + 1];
        if (!SameParcel(was, rest[i], i < k || was.lot[0] != '*', true)) {
          fuzz::Violated("taking out parcel " + std::to_string(k + 1) + " changed another");
        }
      }
    }
  });
  return 0;
}
