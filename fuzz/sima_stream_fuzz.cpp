// A SIMA stream as the transfer link's receive reads it, one byte at a time, up
// to its A99 record. A point the receive would store (its name one the job
// keeps, its coordinates within the point list's fields) is sent again as the
// SIMA send writes it, in a block of its own, and read back: the same name (a
// longer one cut to the record's 8 bytes, or 7 to keep a character whole) and
// the same coordinates to the record's 4 decimals.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/numeric.h"
#include "core/point_names.h"
#include "fuzz_support.h"
#include "runtime/text.h"
#include "transfer/sima_exchange.h"

namespace {

// The name bytes of the link's A01 record, and its decimals.
constexpr size_t kSentNameBytes = 8;
constexpr int kSentDecimals = 4;

bool Stored(const ReceivedPoint& point) {
  return point.numeric && PointNameFault(point.name).empty() && PointListHolds(point.x) &&
         PointListHolds(point.y) && PointListHolds(point.z);
}

// The points a stream gives up to its A99 record.
template <class Take>
void ReadStream(std::string_view bytes, Take&& take) {
  transfer::SimaStreamReader reader;
  for (char c : bytes) {
    const auto event = reader.Feed(c);
    if (event == transfer::SimaStreamReader::Event::End) break;
    if (event == transfer::SimaStreamReader::Event::Point) take(reader.point());
  }
}

void RoundTrip(const ReceivedPoint& point) {
  if (!Stored(point)) return;
  const std::string record = transfer::SimaPortPointRecord(1, point.name, point.x, point.y, point.z);
  if (record.empty()) return;  // the send refuses a coordinate too wide for the record
  const std::string block = "G00,1,JOB,\r\nA00,\r\n" + record + "\r\nA99,\r\n";
  int points = 0;
  ReadStream(block, [&](const ReceivedPoint& again) {
    ++points;
    // A name longer than the record's 8 bytes is sent cut, to 7 when the 8th
    // would split a character.
    const std::string_view name = rt::LeadingBlanksSkipped(point.name);
    const bool sameName = name.size() <= kSentNameBytes
                              ? again.name == name
                              : name.starts_with(again.name) && again.name.size() + 1 >= kSentNameBytes;
    const bool same = again.numeric && sameName && fuzz::SameToDecimals(point.x, again.x, kSentDecimals) &&
                      fuzz::SameToDecimals(point.y, again.y, kSentDecimals) &&
                      fuzz::SameToDecimals(point.z, again.z, kSentDecimals);
    if (!same) {
      fuzz::Violated("a received SIMA point sent again reads back differently: " + fuzz::LineAround(record, 0) +
                     " read as " + fuzz::LineAround(again.name, 0) + " from the name " +
                     fuzz::LineAround(point.name, 0));
    }
  });
  if (points != 1) fuzz::Violated("a SIMA point sent again gives " + std::to_string(points) + " points");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] { ReadStream(fuzz::Bytes(data, size), RoundTrip); });
  return 0;
}
