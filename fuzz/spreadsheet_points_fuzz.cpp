// The spreadsheet point file: an input is x.csv as the spreadsheet program left
// it, read by the round trip's reader into the points it would store, each
// attribute one the job's point-list file gives back. Points that read are
// written as the round trip writes x.csv and read back: the same points as far
// as the file holds them (X and Y to 5 decimals, Z to 4), and written again,
// the same file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/app.h"
#include "core/point_names.h"
#include "fuzz_support.h"
#include "points/spreadsheet_input.h"

namespace {

constexpr int kCapacity = 9999;

// x.csv as the round trip writes it for `points` (CR LF line ends).
std::string Written(const std::vector<points::SpreadsheetPoint>& points) {
  std::string file = points::SpreadsheetHeaderLine() + "\r\n";
  for (const points::SpreadsheetPoint& p : points) {
    file += points::SpreadsheetPointLine(p.name, p.x, p.y, p.z, p.attribute) + "\r\n";
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    const App app;  // the runtime that records a number's error
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const points::SpreadsheetRead read = points::ReadSpreadsheetPoints(bytes, kCapacity);
    if (read.points.size() > kCapacity) __builtin_trap();
    if (read.error.empty() != (read.errorLine == 0)) __builtin_trap();
    if (!read.error.empty()) return;
    for (const points::SpreadsheetPoint& p : read.points) {
      if (AttributeAsSaved(p.attribute) != p.attribute) {
        fuzz::Violated("x.csv: the attribute of " + fuzz::LineAround(p.name, 0) + " changes at a reopen of the job");
      }
    }
    const std::string written = Written(read.points);
    const points::SpreadsheetRead again = points::ReadSpreadsheetPoints(written, kCapacity);
    if (!again.error.empty()) fuzz::Violated("x.csv the program wrote was refused at line " +
                                             std::to_string(again.errorLine));
    if (again.points.size() != read.points.size()) {
      fuzz::Violated("x.csv: " + std::to_string(read.points.size()) + " points read, " +
                     std::to_string(again.points.size()) + " read back");
    }
    for (size_t i = 0; i < read.points.size(); ++i) {
      const points::SpreadsheetPoint& a = read.points[i];
      const points::SpreadsheetPoint& b = again.points[i];
      if (b.name != a.name || b.attribute != a.attribute || !fuzz::SameToDecimals(a.x, b.x, 5) ||
          !fuzz::SameToDecimals(a.y, b.y, 5) || !fuzz::SameToDecimals(a.z, b.z, 4)) {
        fuzz::Violated("x.csv: point " + std::to_string(i + 1) + " read back differs: " +
                       fuzz::LineAround(a.name + " " + a.attribute, 0) + " became " +
                       fuzz::LineAround(b.name + " " + b.attribute, 0));
      }
    }
    fuzz::SameAgain("x.csv", written, Written(again.points));
  });
  return 0;
}
