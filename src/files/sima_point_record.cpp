#include "files/sima_point_record.h"

#include <utility>

#include "runtime/numtext.h"
#include "runtime/text.h"

namespace files {

namespace {

// The template of a record's coordinates, each field followed by a comma.
std::string CoordinatesTemplate(const SimaPointLayout& layout) {
  std::string text;
  for (const SimaPointField field : {kSimaX, kSimaY, kSimaZ}) {
    text += layout.formats[field];
    text += ',';
  }
  return text;
}

}  // namespace

SimaPointWriter::SimaPointWriter(const SimaPointLayout& layout)
    : number_(std::string(kSimaPointTag) + "," + std::string(layout.formats[kSimaNumber]) + ","),
      name_(layout.formats[kSimaName]),
      coordinates_(CoordinatesTemplate(layout)),
      nameField_(layout.formats[kSimaName].size()),
      nameRestBytes_(layout.nameRestBytes) {}

bool SimaPointWriter::AppendTo(std::string& out, int number, std::string_view name, double x, double y,
                               double z) const {
  const std::size_t start = out.size();
  number_.AppendTo(out, {double(number)});
  const std::string_view bare = rt::LeadingBlanksSkipped(name);
  if (nameRestBytes_ > 0 && bare.size() > nameField_) {
    out += rt::CutBytes(bare, static_cast<int>(nameField_) + nameRestBytes_);
  } else {
    name_.AppendTo(out, {bare});
  }
  out += ',';
  // A number too wide for its field is written as "%" and the number; nothing
  // else of the coordinates' fields is a "%".
  const std::size_t coordinates = out.size();
  coordinates_.AppendTo(out, {x, y, z});
  if (out.find('%', coordinates) != std::string::npos) {
    out.resize(start);
    return false;
  }
  return true;
}

std::string SimaPointRecordOf(const SimaPointLayout& layout, int number, std::string_view name, double x,
                              double y, double z) {
  std::string record;
  SimaPointWriter(layout).AppendTo(record, number, name, x, y, z);
  return record;
}

SimaPointTexts SimaPointTextsOf(std::span<const std::string, kSimaPointFields> fields) {
  return {fields[kSimaName], fields[kSimaX], fields[kSimaY], fields[kSimaZ]};
}

}  // namespace files
