// Choice 3 of the transfer menu: points in SIMA records over the link. The send
// writes the selected points as one coordinate block (G00, A00, one A01 a point,
// A99); the receive reads a SIMA stream field by field and stores every A01
// record as a new point.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/control.h"
#include "files/sima_point_record.h"
#include "transfer/link.h"

struct App;

namespace transfer {

// The A01 record of the link (files::kSimaPortPoint): the number, the name
// without leading blanks in 8 bytes (whole characters), X, Y and Z with 4
// decimals; empty when a coordinate is too wide for its field.
std::string SimaPortPointRecord(int number, std::string_view name, double x, double y, double z);

// The record tag a received field stands for: the text after the field's last
// line end, or the whole field when it is the first of the stream; "" for a
// field inside a record. Only a record's first field is a tag, so a job name or
// a point name ending in A01 opens no record.
std::string SimaTagOf(std::string_view field, bool firstOfStream);

// The receive's reading of the stream, one byte at a time: fields end at
// commas, half-width blanks are dropped, line ends stay in the field that
// follows them. An A01 record gives its point after its Z field; A99 ends the
// coordinate block. A record whose X or Y is no number, or whose Z is text
// that is no number (an empty Z is 0), gives a point that is not `numeric`,
// its coordinates 0. No attribute: the receive gives its own.
class SimaStreamReader {
 public:
  enum class Event { None, Point, End };
  Event Feed(char byte);
  const ReceivedPoint& point() const { return point_; }

 private:
  Event FieldDone(const std::string& field);

  std::string field_;
  bool firstOfStream_ = true;
  int recordField_ = -1;  // -1: looking for a tag; else the next field of the record
  std::array<std::string, files::kSimaPointFields> fields_;  // the record's fields as received
  ReceivedPoint point_;
};

}  // namespace transfer

// " 1:SIMAｿｳｼﾝ  2:SIMAｼﾞｭｼﾝ ": 1 sends, 2 receives; anything else goes back
// to the transfer menu.
Jump SimaCommMenu(App& app);
