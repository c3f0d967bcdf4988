#include "files/sima_point_record.h"

#include <utility>

#include "runtime/numtext.h"
#include "runtime/text.h"

namespace files {

SimaPointWriter::SimaPointWriter(const SimaPointLayout& layout)
    : templates_{rt::UsingTemplate(layout.formats[kSimaNumber]), rt::UsingTemplate(layout.formats[kSimaName]),
                 rt::UsingTemplate(layout.formats[kSimaX]), rt::UsingTemplate(layout.formats[kSimaY]),
                 rt::UsingTemplate(layout.formats[kSimaZ])},
      nameField_(layout.formats[kSimaName].size()),
      nameRestBytes_(layout.nameRestBytes) {}

bool SimaPointWriter::AppendTo(std::string& out, int number, std::string_view name, double x, double y,
                               double z) const {
  const std::size_t start = out.size();
  out += kSimaPointTag;
  out += ',';
  templates_[kSimaNumber].AppendTo(out, {double(number)});
  out += ',';
  const std::string_view bare = rt::LeadingBlanksSkipped(name);
  if (nameRestBytes_ > 0 && bare.size() > nameField_) {
    out += rt::CutBytes(bare, static_cast<int>(nameField_) + nameRestBytes_);
  } else {
    templates_[kSimaName].AppendTo(out, {bare});
  }
  out += ',';
  for (const auto& [index, value] : {std::pair{kSimaX, x}, std::pair{kSimaY, y}, std::pair{kSimaZ, z}}) {
    // A number too wide for its field is written as "%" and the number.
    const std::size_t field = out.size();
    templates_[index].AppendTo(out, {value});
    if (out[field] == '%') {
      out.resize(start);
      return false;
    }
    out += ',';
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
