#include "files/parcel_records.h"

#include <algorithm>

#include "core/app.h"
#include "core/constants.h"
#include "core/work_files.h"
#include "runtime/blank_runs.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"

namespace area {
namespace {

constexpr int kStoredLotBytes = 20;
constexpr std::string_view kHeadTag = "D00";

// The line from where its field `k` begins, its comma fields being views of
// it: past the comma that ends field k - 1 (behind that field stand only
// blanks, or a quoted field's closing quote and what follows it, before that
// comma).
std::string_view From(std::string_view line, std::span<const std::string_view> fields, size_t k) {
  if (k == 0) return line;
  const std::string_view before = fields[k - 1];
  return line.substr(line.find(',', static_cast<size_t>(before.data() + before.size() - line.data())) + 1);
}

// The first field of `text` as it stands: up to the first comma, the
// half-width blanks around it off.
std::string_view FirstFieldAsItStands(std::string_view text) {
  return rt::HalfWidthBlanksDropped(rt::HalfWidthBlanksSkipped(text.substr(0, std::min(text.find(','), text.size()))));
}

// Text in the words a writer gives it (`text`, its fields joined), unless
// those would open a block that its own bytes on its line (`own`) do not: the
// quotes taken off `"D00"x` or `" D00"`. Then its own bytes, so that it stays
// text wherever it is written.
template <class Text>
Text KeptAsText(std::string_view own, Text text) {
  return OpensParcelBlock(text) && !OpensParcelBlock(own) ? Text(own) : text;
}

// The walk's state: between the blocks or inside one. The fields it hands
// out are views of the lines (a line's fields in `fields_`, a head's between
// the blocks in `headFields_`); the texts it joins live while `take_` has them.
class ParcelWalk {
 public:
  using Fields = std::vector<std::string_view>;

  explicit ParcelWalk(const std::function<void(const ParcelItem&)>& take) : take_(take) {}

  void Walk(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!inside_) {
        Between(lines[i], i, 0, nullptr);
        continue;
      }
      rt::CommaFieldViewsOfLine(lines[i], fields_);
      Inside(lines[i], i, fields_);
    }
    if (inside_) Cut({lines.size(), 0});
  }

 private:
  // A line between the blocks, or what follows a head or a "D99" on its line
  // (`fields`, from `at` on), `own` being its own bytes on the line, which
  // alone tell whether it opens a block. A head takes every field behind its
  // tag. Behind a record on its line (`at` past 0) the walk hands it out as
  // its fields joined by commas, and asks of those whether a head holds a
  // comma past its tag's own, as it always did.
  void Between(std::string_view own, size_t line, size_t at, const Fields* fields) {
    ParcelItem item;
    item.first = {line, at};
    const size_t tagEnd = ParcelHeadTagEnd(own);
    if (tagEnd == std::string_view::npos) {
      if (at > 0) return TextBehindARecord(own, item, *fields);
      item.kind = ParcelItemKind::kText;
      item.text = own;
    } else if (at > 0 ? Joined(*fields, at).find(',', kHeadTag.size() + 1) == std::string::npos
                      : own.find(',', tagEnd + 1) == std::string_view::npos) {
      item.kind = ParcelItemKind::kBadHead;
    } else {
      item.kind = ParcelItemKind::kHead;
      if (fields == nullptr) {
        rt::CommaFieldViewsOfLine(own, headFields_);  // `own` is the whole line
        item.fields = headFields_;
      } else {
        item.fields = std::span<const std::string_view>(*fields).subspan(at);
      }
      item.last = {line, at + item.fields.size() - 1};
      inside_ = true;
    }
    take_(item);
  }

  // Text behind a record on its line: its fields joined (KeptAsText).
  void TextBehindARecord(std::string_view own, ParcelItem& item, const Fields& fields) {
    const std::string joined = Joined(fields, item.first.field);
    item.kind = ParcelItemKind::kText;
    item.text = KeptAsText(own, std::string_view(joined));
    take_(item);
  }

  // A line inside a block, record by record.
  void Inside(std::string_view line, size_t i, Fields& fields) {
    for (size_t k = 0; k < fields.size();) {
      size_t end = k;
      while (end < fields.size() && !fields[end].empty()) ++end;
      const std::string_view code = end > k ? fields[k] : std::string_view();
      if (code == kHeadTag && OpensABlockInside(line, i, fields, k)) return;
      ParcelItem item;
      item.first = {i, k};
      const size_t closing = ClosingField(fields, k, end);
      if (closing < end) {
        item.kind = ParcelItemKind::kEnd;
        item.fields = std::span<const std::string_view>(fields).subspan(k, closing + 1 - k);
        item.last = {i, closing};
        inside_ = false;
        take_(item);
        // Fields behind it that join to more than nothing (not only the
        // empty one behind its closing comma).
        const size_t rest = closing + 1;
        if (rest + 1 < fields.size() || (rest + 1 == fields.size() && !fields[rest].empty())) {
          Between(From(line, fields, rest), i, rest, &fields);
        }
        return;
      }
      item.kind = ParcelItemKind::kRecord;
      item.fields = std::span<const std::string_view>(fields).subspan(k, end - k);
      item.last = {i, std::min(end, fields.size() - 1)};  // with its closing empty field
      take_(item);
      k = end + 1;
    }
  }

  // Whether the record of fields from `k` on, whose code the comma-field
  // reader reads as "D00" (no other can), opens a block: by its first field
  // alone (ParcelHeadFieldEnd), judged on its own bytes on the line, and one
  // that stands first, unquoted, is one. Then the block is cut and the head
  // read; a record that does not (`"D00"x`) has that field as it stands for
  // its code, so that no writer of its fields makes a head of it. Out of
  // line: a rare path, which would otherwise cost every record of the loop.
  [[gnu::noinline]] bool OpensABlockInside(std::string_view line, size_t i, Fields& fields, size_t k) {
    const std::string_view own = From(line, fields, k);
    if (!OpensParcelBlock(own)) {
      fields[k] = FirstFieldAsItStands(own);
      return false;
    }
    Cut({i, k});
    Between(own, i, k, &fields);
    return true;
  }

  // The "D99" field that closes the block in the record of fields `k` to
  // `end`; `end` when there is none. The fields of a boundary or triangle
  // record are a number and names: a point may be named "D99".
  static size_t ClosingField(const Fields& fields, size_t k, size_t end) {
    if (fields[k] == "B01" || fields[k] == "E01") return end;
    const auto record = fields.begin() + static_cast<long>(k);
    return k + static_cast<size_t>(std::find(record, record + static_cast<long>(end - k), kEndTag) - record);
  }

  void Cut(FieldPlace at) {
    ParcelItem item;
    item.kind = ParcelItemKind::kCut;
    item.first = at;
    item.last = at;
    inside_ = false;
    take_(item);
  }

  // The fields from `from` on, joined by commas.
  static std::string Joined(const Fields& fields, size_t from) {
    std::string text;
    for (size_t r = from; r < fields.size(); ++r) {
      if (r > from) text += ',';
      text += fields[r];
    }
    return text;
  }

  static constexpr std::string_view kEndTag = "D99";
  const std::function<void(const ParcelItem&)>& take_;
  bool inside_ = false;
  Fields fields_;      // of the line inside a block
  Fields headFields_;  // of a head's line between the blocks
};

// The fields of a record by count: missing ones are empty.
std::string_view FieldOf(std::span<const std::string_view> fields, size_t k) {
  return k < fields.size() ? fields[k] : std::string_view();
}

// A vertex's number is read with the exponent its writer (RtStr) gives the
// largest and smallest numbers ("2.5D+018"), so that it reads back as written.
StoredVertex VertexOf(std::span<const std::string_view> fields, size_t k) {
  return {rt::ScanNumber(FieldOf(fields, k), true).value, std::string(FieldOf(fields, k + 1))};
}

// The fields as text fields of a record line (FieldsRecord), of strings or views.
template <class Fields>
std::string RecordOf(const Fields& fields, size_t from) {
  std::string record;
  for (size_t k = from; k < fields.size(); ++k) {
    if (k > from) record += ',';
    AppendTextField(record, fields[k]);
  }
  return record;
}

}  // namespace

size_t ParcelHeadFieldEnd(std::string_view text) {
  // The field as it stands, not as the comma-field reader reads it, which
  // drops what follows a closing quote (`"D00"x`) and keeps the blanks inside
  // the quotes (`" D00"`).
  const std::string_view field = FirstFieldAsItStands(text);
  constexpr std::string_view kQuotedHeadTag = "\"D00\"";
  if (field != kHeadTag && field != kQuotedHeadTag) return std::string_view::npos;
  return std::min(text.find(','), text.size());
}

size_t ParcelHeadTagEnd(std::string_view line) {
  if (line.starts_with(kHeadTag)) return kHeadTag.size();
  // Only a blank or a quote first lets the first field be `D00` or `"D00"`
  // (a line of text costs its first byte).
  if (line.empty() || (line.front() != ' ' && line.front() != '"')) return std::string_view::npos;
  return ParcelHeadFieldEnd(line);
}

void WalkParcelLines(const std::vector<std::string>& lines, const std::function<void(const ParcelItem&)>& take) {
  ParcelWalk(take).Walk(lines);
}

std::vector<StoredParcel> ParseParcelLines(const std::vector<std::string>& lines) {
  std::vector<StoredParcel> parcels;
  bool inTriangles = false;
  WalkParcelLines(lines, [&](const ParcelItem& item) {
    if (item.kind == ParcelItemKind::kHead) {
      StoredParcel p;
      p.head = item.first;
      p.last = item.last;
      // The parcel number (field 1) is not kept: parcels are numbered afresh by position.
      p.lot = FieldOf(item.fields, 2);
      p.kind = FieldOf(item.fields, 3);
      if (p.lot.empty()) p.lot = "*" + std::to_string(parcels.size() + 1);
      parcels.push_back(std::move(p));
      inTriangles = false;
      return;
    }
    if (item.kind != ParcelItemKind::kRecord && item.kind != ParcelItemKind::kEnd) return;
    StoredParcel& p = parcels.back();
    p.last = item.last;
    const std::string_view code = FieldOf(item.fields, 0);
    if (item.kind == ParcelItemKind::kEnd) {
      p.closed = true;
    } else if (code == "B01" && !inTriangles) {
      p.boundary.push_back(VertexOf(item.fields, 1));
    } else if (code == "E00") {
      p.hasTriangleBlock = true;
      inTriangles = true;
    } else if (code == "E01" && inTriangles) {
      for (size_t k = 1; k < 7; k += 2) p.triangles.push_back(VertexOf(item.fields, k));
    } else if (code == "E99") {
      inTriangles = false;
    }
  });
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

namespace {

// A text field reads back as it stands only in quotes when it holds a comma
// or begins or ends with a blank.
bool NeedsQuotes(std::string_view text) {
  return !text.empty() && (text.find(',') != std::string_view::npos || text.front() == ' ' || text.back() == ' ');
}

}  // namespace

void AppendTextField(std::string& out, std::string_view text) {
  const bool quote = NeedsQuotes(text);
  if (quote) out += '"';
  out += text;
  if (quote) out += '"';
}

bool LeavesQuoteOpen(std::string_view field) {
  return field.starts_with('"') && field.find('"', 1) == std::string_view::npos;
}

std::string ParcelTextField(std::string_view text) {
  std::string field;
  AppendTextField(field, text);
  return field;
}

std::string FieldsRecord(const std::vector<std::string>& fields, size_t from) { return RecordOf(fields, from); }

std::string FieldsRecord(std::span<const std::string_view> fields, size_t from) { return RecordOf(fields, from); }

std::string FieldsRecordWithin(std::span<const std::string_view> fields, size_t from, size_t room) {
  std::string record;
  for (size_t k = from; k < fields.size(); ++k) {
    if (k > from) {
      if (record.size() >= room) break;
      record += ',';
    }
    const size_t left = room - record.size();
    const std::string_view text = fields[k];
    if (text.size() + (NeedsQuotes(text) ? 2 : 0) <= left) {
      AppendTextField(record, text);
      continue;
    }
    // Cut to what fits with the quotes the cut text needs.
    std::string cut = rt::CutBytes(text, static_cast<int>(left));
    if (NeedsQuotes(cut)) cut = rt::CutBytes(text, static_cast<int>(left) - 2);
    AppendTextField(record, cut);
    break;
  }
  return record;
}

std::string StoredLotNumber(std::string_view lot) {
  std::string stored = rt::CutBytes(lot, kStoredLotBytes);
  // A cut that bares a blank at the end of a text holding a quote leaves one
  // that no head writes back (in quotes the field would end at that quote):
  // the blanks go with the rest.
  if (stored.find('"') != std::string::npos) stored.erase(stored.find_last_not_of(' ') + 1);
  return stored;
}

std::string ParcelRecordPointName(std::string_view pointName) {
  const size_t first = pointName.find_first_not_of(' ');
  return std::string(first == std::string_view::npos ? std::string_view() : pointName.substr(first));
}

std::string ParcelHeadRecord(double parcelNumber, std::string_view lot, std::string_view kind) {
  return "D00," + RtNumText(parcelNumber) + "," + ParcelTextField(StoredLotNumber(lot)) + "," +
         ParcelTextField(kind) + ",";
}

namespace {

// Room for a vertex's number in its print form, the commas behind it and its
// name's quotes: a record is made in the room it needs at once.
constexpr size_t kVertexRoom = 20;
constexpr size_t kCodeRoom = 4;  // "B01," or "E01,"

// A vertex's number (in its print form) and name, each followed by a comma.
void AppendVertex(std::string& record, double pointNumber, std::string_view storedName) {
  record += RtStr(pointNumber);
  record += " ,";
  AppendTextField(record, storedName);
  record += ',';
}

}  // namespace

std::string BoundaryPointRecord(double pointNumber, std::string_view storedName) {
  std::string record;
  record.reserve(kCodeRoom + kVertexRoom + storedName.size());
  record += "B01,";
  AppendVertex(record, pointNumber, storedName);
  return record;
}

std::string TriangleRecord(const std::array<StoredVertex, 3>& corners) {
  std::string record;
  size_t room = kCodeRoom;
  for (const StoredVertex& v : corners) room += kVertexRoom + v.name.size();
  record.reserve(room);
  record += "E01,";
  for (const StoredVertex& v : corners) AppendVertex(record, v.number, v.name);
  return record;
}

std::vector<std::string> WithoutParcelBlock(const std::vector<std::string>& lines, const StoredParcel& parcel) {
  std::vector<std::string> kept(lines.begin(), lines.begin() + static_cast<long>(parcel.head.line));
  std::vector<std::string_view> fields;
  if (parcel.head.field > 0) {
    // The records before the head on its line (the line began inside a
    // block), with their closing comma; a code "D00" among them opened no
    // block, and keeps the field as it stands, as the walk gives it.
    const std::string_view line = lines[parcel.head.line];
    rt::CommaFieldViewsOfLine(line, fields);
    fields.resize(parcel.head.field);
    for (size_t k = 0; k < fields.size(); ++k) {
      if (fields[k] == kHeadTag) fields[k] = FirstFieldAsItStands(From(line, fields, k));
      while (k < fields.size() && !fields[k].empty()) ++k;
    }
    if (!fields.back().empty()) fields.emplace_back();
    kept.push_back(FieldsRecord(fields));
  }
  const std::string_view last = lines[parcel.last.line];
  rt::CommaFieldViewsOfLine(last, fields);
  const bool more = std::any_of(fields.begin() + static_cast<long>(parcel.last.field) + 1, fields.end(),
                                [](std::string_view f) { return !f.empty(); });
  if (more) {
    // Text behind a "D99" (or the rest of the next head's line), as the walk
    // hands it out.
    const size_t from = parcel.last.field + 1;
    kept.push_back(KeptAsText(From(last, fields, from), FieldsRecord(fields, from)));
  }
  kept.insert(kept.end(), lines.begin() + static_cast<long>(parcel.last.line) + 1, lines.end());
  return kept;
}

void WriteParcelFile(App& app, const std::vector<std::string>& lines, ParcelFileWrite how) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += rt::kLineEnd;
  }
  WriteParcelFileText(app, text, how);
}

void WriteParcelFileText(App& app, std::string_view text, ParcelFileWrite how) {
  RtClose(core::kParcelFile);
  const std::string path = core::WorkFilePath(app, core::kParcelWorkFileName);
  // A file this run left holding the same text, untouched since, is not
  // written again: a read puts the parcels it found, or none, in place every
  // time, and each rewrite costs two syncs.
  if (how == ParcelFileWrite::kReplace && RtHoldsAsLeft(path, text)) return;
  RtOpen(core::kParcelFile, path, how == ParcelFileWrite::kReplace ? RtFileMode::Output : RtFileMode::Append);
  // One write: a failed append cuts the file back to what it held before.
  RtPrintToFile(core::kParcelFile, text, false);
  RtCommit(core::kParcelFile);
}

}  // namespace area
