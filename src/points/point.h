// One point's values, as the point table keeps them and as the files that
// carry points (the point list, the spreadsheet, the field-book exchange)
// read and write them.
#pragma once

#include <string>

namespace points {

struct Point {
  std::string name;
  double x = 0;
  double y = 0;
  double z = 0;
  std::string attribute;

  bool operator==(const Point&) const = default;
};

}  // namespace points
