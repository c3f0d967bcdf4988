// The coordinate lines a peer sends over the transfer link: each line of an
// input as the receive reads it (a whole line up to CR, LF dropped), split into
// name and numbers, and as the port's input field. A point the receive would
// store (its name one the job keeps, its coordinates within the port layout's
// fields) is sent again as the coordinate send writes it and read back: the
// same name (its blanks at the end aside) and the coordinates to the send's
// rounding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/app.h"
#include "core/numeric.h"
#include "core/point_names.h"
#include "files/point_list.h"
#include "fuzz_support.h"
#include "runtime/serial.h"
#include "transfer/coordinate_exchange.h"

namespace {

// The places the send writes: the coordinate rounding of the settings (TN).
constexpr int kSentDecimals = 3;

bool Stored(const App& app, const ReceivedPoint& point) {
  if (!point.numeric || !PointNameFault(point.name).empty()) return false;
  for (const double value : {point.x, point.y, point.z}) {
    if (!PointListHolds(value) || files::PortCoordinateRecord(app, {"P", value, 0, 0, ""}).find('%') !=
                                      std::string::npos) {
      return false;
    }
  }
  return true;
}

void RoundTrip(const App& app, const ReceivedPoint& point) {
  if (!Stored(app, point)) return;
  const std::string sent = files::PortCoordinateRecord(app, {point.name, point.x, point.y, point.z, "98"});
  const ReceivedPoint again = transfer::ParsePortCoordinateLine(rt::PortFieldOfLine(sent));
  const bool same = again.numeric && TrimTrailingBlanks(again.name) == TrimTrailingBlanks(point.name) &&
                    fuzz::SameToDecimals(point.x, again.x, kSentDecimals) &&
                    fuzz::SameToDecimals(point.y, again.y, kSentDecimals) &&
                    fuzz::SameToDecimals(point.z, again.z, kSentDecimals);
  if (!same) {
    fuzz::Violated("a received point sent again reads back differently: " + fuzz::LineAround(sent, 0) +
                   " from the name " + fuzz::LineAround(point.name, 0));
  }
}

void Take(const App& app, const std::string& line) {
  transfer::ParsePortCoordinateLine(line);
  const std::string field = rt::PortFieldOfLine(line);
  if (!transfer::EndsCoordinateReceive(field)) RoundTrip(app, transfer::ParsePortCoordinateLine(field));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    const App app;  // the settings of the send's rounding
    std::string line;
    for (char c : fuzz::Bytes(data, size)) {
      if (c == '\n') continue;
      if (c != '\r') {
        line += c;
        continue;
      }
      Take(app, line);
      line.clear();
    }
    Take(app, line);
  });
  return 0;
}
