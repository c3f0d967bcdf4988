#include "files/sima_point_record.h"

#include <utility>

#include "runtime/numtext.h"
#include "runtime/text.h"

namespace files {

namespace {

// The template of the fields from `first` to `last`, each followed by a comma.
std::string FieldsTemplate(const SimaPointLayout& layout, SimaPointField first, SimaPointField last) {
  std::string text;
  for (std::size_t field = first; field <= last; ++field) {
    text += layout.formats[field];
    text += ',';
  }
  return text;
}

}  // namespace

SimaPointWriter::SimaPointWriter(const SimaPointLayout& layout)
    : number_(std::string(kSimaPointTag) + "," + FieldsTemplate(layout, kSimaNumber, kSimaNumber)),
      coordinates_(FieldsTemplate(layout, kSimaX, kSimaZ)),
      record_(std::string(kSimaPointTag) + "," + FieldsTemplate(layout, kSimaNumber, kSimaZ)),
      nameField_(layout.formats[kSimaName].size()),
      nameRestBytes_(layout.nameRestBytes) {}

bool SimaPointWriter::AppendTo(std::string& out, int number, std::string_view name, double x, double y,
                               double z) const {
  const std::size_t start = out.size();
  const std::string_view bare = rt::LeadingBlanksSkipped(name);
  std::size_t coordinates = 0;  // where the coordinates' fields begin
  if (nameRestBytes_ > 0 && bare.size() > nameField_) {
    // Written whole, past its field: beside the templates.
    number_.AppendTo(out, {double(number)});
    out += rt::CutBytes(bare, static_cast<int>(nameField_) + nameRestBytes_);
    out += ',';
    if (coordinates_.AppendFitting(out, {x, y, z})) return true;
    coordinates = out.size();
    coordinates_.AppendTo(out, {x, y, z});
  } else {
    if (record_.AppendFitting(out, {double(number), bare, x, y, z})) return true;
    record_.AppendTo(out, {double(number), bare, x, y, z});
    // The number's field holds no comma, the name's is as wide as its template.
    coordinates = out.find(',', start + kSimaPointTag.size() + 1) + 1 + nameField_ + 1;
  }
  // A number too wide for its field is written as "%" and the number; nothing
  // else of the coordinates' fields is a "%".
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
