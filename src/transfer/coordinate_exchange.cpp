/*
 * Turns coordinate lines received over the link into points and wires the two choices of the
 * coordinate menu. A send selects points, writes them to the transfer port in the port layout and
 * closes the port. A receive hands ReceivePoints its ready text, the link's field reader,
 * EndsCoordinateReceive as the end test and CoordinatePointOf, which makes a point of each line.
 */
#include "transfer/coordinate_exchange.h"

#include <algorithm>
#include <vector>

#include "core/app.h"
#include "core/routines.h"
#include "files/point_list.h"
#include "points/selection.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "transfer/link.h"
#include "transfer/start_number.h"
#include "transfer/transfer_menu.h"
#include "ui/input.h"
#include "ui/navigator.h"

namespace transfer {

namespace {

constexpr int kNameBytes = 8;
const std::string kFullWidthBlank = "\x81\x40";

// The blank-separated words of `text` (half- and full-width blanks), whole
// characters kept together.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i < text.size();) {
    const bool lead = rt::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
    const std::string_view c = text.substr(i, lead ? 2 : 1);
    i += c.size();
    if (c == " " || c == kFullWidthBlank) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace

ReceivedPoint ParsePortCoordinateLine(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  // Only half-width blanks are taken off here; a line of blanks becomes empty.
  line.remove_prefix(start == std::string_view::npos ? line.size() : start);
  ReceivedPoint point;
  const std::string nameField = rt::CutBytes(line, kNameBytes);
  // The send writes a name without its leading blanks, full-width ones too, and
  // the job's files give none back.
  point.name = rt::LeadingBlanksSkipped(nameField);
  // The words start after the whole name field, so blanks inside its 8 bytes never reach X.
  std::vector<std::string> numbers = Words(line.substr(nameField.size()));
  // Padding to three words lets a line without H or Y reach ReadsAsCoordinates with an empty word
  // in its place.
  numbers.resize(std::max<std::size_t>(numbers.size(), 3));
  point.numeric = ReadsAsCoordinates(numbers[0], numbers[1], numbers[2]);
  if (!point.numeric) return point;
  point.x = FieldNumber(numbers[0]);
  point.y = FieldNumber(numbers[1]);
  point.z = FieldNumber(numbers[2]);
  return point;
}

bool EndsCoordinateReceive(std::string_view line) {
  return line.starts_with('\x12') || line == "\x1a";
}

}  // namespace transfer

namespace {

Jump SendCoordinates(App& app) {
  Call(Routines().SelectPoints, app);
  OpenTransferPort(app);
  // Format 1 makes WriteSelectedPoints write the port layout; the reset at the start of each
  // command sets it back to 0.
  app.output.InstrumentListFormat = 1;
  WriteSelectedPoints(app);
  RtClose(transfer::kTransferPort);
  return {EntryOf(Routines().RepeatLastCommand)};
}

// Every line but an empty one is a point, stored with the attribute "98".
std::optional<ReceivedPoint> CoordinatePointOf(const std::string& line) {
  // An empty line is passed over and stores nothing.
  if (line.empty()) return std::nullopt;
  ReceivedPoint point = transfer::ParsePortCoordinateLine(line);
  point.attribute = "98";
  return point;
}

Jump ReceiveCoordinates(App& app) {
  ReceivePoints(app, "ｼﾞｭﾝﾋﾞ OK", ReadLinkField,
                [](const std::string& line) { return transfer::EndsCoordinateReceive(line); }, CoordinatePointOf);
}

}  // namespace

Jump CoordinateCommMenu(App& app) {
  return transfer::SendOrReceiveMenu(app, " 1:Dｿｳｼﾝ  2:Dｼﾞｭｼﾝ ", SendCoordinates, ReceiveCoordinates);
}
