// The SIMA point record "A01": the tag, then a point's number, name, X, Y and Z,
// every field followed by a comma. The job's SIMA file and the transfer link
// write it in two variants of one layout; each variant is stated once, here,
// and the writers build their records from it while the readers take their
// fields by its positions.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "runtime/numtext.h"

namespace files {

inline constexpr std::string_view kSimaPointTag = "A01";

// The fields behind the tag, in the order they stand.
enum SimaPointField : std::size_t { kSimaNumber, kSimaName, kSimaX, kSimaY, kSimaZ, kSimaPointFields };

// A variant of the record: each field's template, indexed by SimaPointField (a
// number right-aligned in its width with its decimals, then a blank; the name
// left-aligned and padded with blanks to the width of its "&" field), and how
// many bytes a name longer than its field keeps behind it. With none, a longer
// name is cut to its field on a whole character, a blank taking the place of a
// double-byte character that would be split.
struct SimaPointLayout {
  std::array<std::string_view, kSimaPointFields> formats;
  int nameRestBytes;
};

// The job's SIMA file: a 16-byte name, a longer one written whole (up to 99
// bytes behind its field); X and Y with 6 decimals, Z with 4.
inline constexpr SimaPointLayout kSimaFilePoint{
    {"##### ", "&              &", "########.###### ", "########.###### ", "#######.#### "}, 99};
// The transfer link: an 8-byte name; X, Y and Z with 4 decimals.
inline constexpr SimaPointLayout kSimaPortPoint{
    {"##### ", "&      &", "########.#### ", "########.#### ", "#######.#### "}, 0};

// The record of a point as `layout` writes it, its name without leading blanks
// (half- and full-width); empty when a coordinate is too wide for its field (the
// field would hold "%" and the number, which no reader takes as a coordinate).
std::string SimaPointRecordOf(const SimaPointLayout& layout, int number, std::string_view name, double x,
                              double y, double z);

// The writer of the records of one layout, its templates read once: a writer
// of every point of a job builds each record in place, behind what it wrote.
class SimaPointWriter {
 public:
  explicit SimaPointWriter(const SimaPointLayout& layout);
  // Appends the record SimaPointRecordOf gives (without a line end); false,
  // with `out` as it was, when a coordinate is too wide for its field.
  bool AppendTo(std::string& out, int number, std::string_view name, double x, double y, double z) const;

 private:
  rt::UsingTemplate number_;       // the tag and the number, each with its comma
  rt::UsingTemplate coordinates_;  // X, Y and Z, each with its comma
  rt::UsingTemplate record_;       // the tag and every field, each with its comma
  std::size_t nameField_;
  int nameRestBytes_;
};

// A record's name and coordinates as their fields' texts.
struct SimaPointTexts {
  std::string name;
  std::string x;
  std::string y;
  std::string z;
};

// From the fields behind the tag: kSimaPointFields of them, as the reader has
// them (the sender's number is not used).
SimaPointTexts SimaPointTextsOf(std::span<const std::string, kSimaPointFields> fields);

}  // namespace files
