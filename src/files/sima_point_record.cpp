#include "files/sima_point_record.h"

#include <utility>

#include "runtime/numtext.h"
#include "runtime/text.h"

namespace files {
namespace {

// A number in its template field; empty when it does not fit.
std::string NumberField(std::string_view format, double value) {
  std::string text = RtFormatUsing(format, {value});
  return text.starts_with('%') ? std::string() : text;
}

std::string NameField(const SimaPointLayout& layout, std::string_view name) {
  const std::string_view bare = rt::LeadingBlanksSkipped(name);
  const std::string_view format = layout.formats[kSimaName];
  if (layout.nameRestBytes > 0 && bare.size() > format.size()) {
    return rt::CutBytes(bare, static_cast<int>(format.size()) + layout.nameRestBytes);
  }
  return RtFormatUsing(format, {std::string(bare)});
}

}  // namespace

std::string SimaPointRecordOf(const SimaPointLayout& layout, int number, std::string_view name, double x,
                              double y, double z) {
  // Built in place: a full job writes ten thousand of them.
  std::string record;
  record.reserve(64);
  const auto field = [&](const std::string& text) {
    record += text;
    record += ',';
  };
  record += kSimaPointTag;
  record += ',';
  field(RtFormatUsing(layout.formats[kSimaNumber], {double(number)}));
  field(NameField(layout, name));
  for (const auto& [index, value] : {std::pair{kSimaX, x}, std::pair{kSimaY, y}, std::pair{kSimaZ, z}}) {
    const std::string text = NumberField(layout.formats[index], value);
    if (text.empty()) return {};
    field(text);
  }
  return record;
}

SimaPointTexts SimaPointTextsOf(std::span<const std::string, kSimaPointFields> fields) {
  return {fields[kSimaName], fields[kSimaX], fields[kSimaY], fields[kSimaZ]};
}

}  // namespace files
