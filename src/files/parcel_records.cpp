#include "files/parcel_records.h"

#include <algorithm>

#include "core/app.h"
#include "core/constants.h"
#include "core/work_files.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"

namespace area {
namespace {

constexpr int kStoredLotBytes = 20;

struct PlacedField {
  std::string text;
  FieldPlace at;
};

// The fields of every line in one stream, each with its place.
std::vector<PlacedField> FieldStream(const std::vector<std::string>& lines) {
  std::vector<PlacedField> stream;
  std::vector<std::string> fields;
  for (size_t i = 0; i < lines.size(); ++i) {
    rt::CommaFieldsOfLine(lines[i], fields);
    for (size_t k = 0; k < fields.size(); ++k) stream.push_back({std::move(fields[k]), {i, k}});
  }
  return stream;
}

// The fields of a record after its tag, by count; missing ones (the file ended
// inside the record) are empty. `Last` is the place of the last field read.
class FieldCursor {
 public:
  explicit FieldCursor(const std::vector<PlacedField>& fields) : fields_(fields) {}
  bool AtEnd() const { return next_ >= fields_.size(); }
  const std::string& Next() {
    static const std::string kNone;
    if (AtEnd()) return kNone;
    last_ = fields_[next_].at;
    return fields_[next_++].text;
  }
  FieldPlace Last() const { return last_; }
  StoredVertex Vertex() {
    StoredVertex v;
    v.number = RtVal(Next());
    v.name = Next();
    return v;
  }

 private:
  const std::vector<PlacedField>& fields_;
  size_t next_ = 0;
  FieldPlace last_;
};

}  // namespace

std::vector<StoredParcel> ParseParcelLines(const std::vector<std::string>& lines) {
  const std::vector<PlacedField> stream = FieldStream(lines);
  std::vector<StoredParcel> parcels;
  FieldCursor in(stream);
  bool inside = false;
  bool inTriangles = false;
  while (!in.AtEnd()) {
    const std::string& field = in.Next();
    if (field == "D00") {
      StoredParcel p;
      p.head = in.Last();
      in.Next();  // the parcel number: numbered afresh by position
      p.lot = in.Next();
      p.kind = in.Next();
      if (p.lot.empty()) p.lot = "*" + std::to_string(parcels.size() + 1);
      p.last = in.Last();
      parcels.push_back(std::move(p));
      inside = true;
      inTriangles = false;
      continue;
    }
    if (!inside) continue;
    StoredParcel& p = parcels.back();
    if (field == "D99") {
      p.closed = true;
      inside = false;
    } else if (field == "B01" && !inTriangles) {
      p.boundary.push_back(in.Vertex());
    } else if (field == "E00") {
      p.hasTriangleBlock = true;
      inTriangles = true;
    } else if (field == "E01" && inTriangles) {
      for (int k = 0; k < 3; ++k) p.triangles.push_back(in.Vertex());
    } else if (field == "E99") {
      inTriangles = false;
    }
    p.last = in.Last();
  }
  return parcels;
}

const StoredParcel* FindParcel(const std::vector<StoredParcel>& parcels, std::string_view lot) {
  const auto found = std::find_if(parcels.begin(), parcels.end(), [&](const StoredParcel& p) { return p.lot == lot; });
  return found == parcels.end() ? nullptr : &*found;
}

std::vector<std::string> ReadParcelFileLines(const App& app) {
  RtClose(core::kParcelFile);
  return rt::LinesOfFile(core::kParcelFile, core::WorkFilePath(app, core::kParcelWorkFileName));
}

std::vector<StoredParcel> ReadParcels(const App& app) { return ParseParcelLines(ReadParcelFileLines(app)); }

std::string ParcelTextField(std::string_view text) {
  const bool quote =
      !text.empty() && (text.find(',') != std::string_view::npos || text.front() == ' ' || text.back() == ' ');
  return quote ? "\"" + std::string(text) + "\"" : std::string(text);
}

std::string FieldsRecord(const std::vector<std::string>& fields, size_t from) {
  std::string record;
  for (size_t k = from; k < fields.size(); ++k) record += (k > from ? "," : "") + ParcelTextField(fields[k]);
  return record;
}

std::string StoredLotNumber(std::string_view lot) { return rt::CutBytes(lot, kStoredLotBytes); }

std::string StoredPointName(std::string_view pointName) {
  const size_t first = pointName.find_first_not_of(' ');
  return std::string(first == std::string_view::npos ? std::string_view() : pointName.substr(first));
}

std::string ParcelHeadRecord(double parcelNumber, std::string_view lot, std::string_view kind) {
  return "D00," + RtNumText(parcelNumber) + "," + ParcelTextField(StoredLotNumber(lot)) + "," +
         ParcelTextField(kind) + ",";
}

std::string BoundaryPointRecord(double pointNumber, std::string_view storedName) {
  return "B01," + RtNumText(pointNumber) + "," + ParcelTextField(storedName) + ",";
}

std::string TriangleRecord(const std::array<StoredVertex, 3>& corners) {
  std::string record = "E01,";
  for (const StoredVertex& v : corners) record += RtNumText(v.number) + "," + ParcelTextField(v.name) + ",";
  return record;
}

std::vector<std::string> WithoutParcelBlock(const std::vector<std::string>& lines, const StoredParcel& parcel) {
  std::vector<std::string> kept(lines.begin(), lines.begin() + static_cast<long>(parcel.head.line));
  if (parcel.head.field > 0) {
    // The records before the head on its line, with their closing comma.
    std::vector<std::string> before = rt::CommaFieldsOfLine(lines[parcel.head.line]);
    before.resize(parcel.head.field);
    if (!before.back().empty()) before.emplace_back();
    kept.push_back(FieldsRecord(before));
  }
  const std::vector<std::string> after = rt::CommaFieldsOfLine(lines[parcel.last.line]);
  const bool more = std::any_of(after.begin() + static_cast<long>(parcel.last.field) + 1, after.end(),
                                [](const std::string& f) { return !f.empty(); });
  if (more) kept.push_back(FieldsRecord(after, parcel.last.field + 1));
  kept.insert(kept.end(), lines.begin() + static_cast<long>(parcel.last.line) + 1, lines.end());
  return kept;
}

void WriteParcelFile(App& app, const std::vector<std::string>& lines, ParcelFileWrite how) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  RtClose(core::kParcelFile);
  RtOpen(core::kParcelFile, core::WorkFilePath(app, core::kParcelWorkFileName),
         how == ParcelFileWrite::kReplace ? RtFileMode::Output : RtFileMode::Append);
  // One write: a failed append cuts the file back to what it held before.
  RtPrintToFile(core::kParcelFile, text, false);
  RtCommit(core::kParcelFile);
}

}  // namespace area
