/*
 * Moves the field book and points over the serial link that OpenTransferPort opens. A field-book
 * receive sorts each line with KindOfReceivedLine and splits it with SplitReceivedFieldBookLine
 * into app.fieldbook, starting just past its last record. It stops at an end line, at a full book,
 * or when the link goes quiet after the first stored line. A send writes records 0 to
 * FieldBookCount between optional opening and closing lines. E30 points go out as E30Record lines
 * between STX and ETX lines, and come in through ReceivePoints, with E30PointOf turning each E30
 * line into a point.
 */
#include "transfer/fieldbook_exchange.h"

#include <cmath>
#include <vector>

#include "core/app.h"
#include "core/routines.h"
#include "core/sound.h"
#include "fieldbook/book_file.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "transfer/link.h"
#include "transfer/start_number.h"
#include "transfer/transfer_menu.h"
#include "ui/input.h"
#include "ui/navigator.h"

namespace transfer {

namespace {

constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';
constexpr char kDc2 = '\x12';
constexpr char kSub = '\x1a';
// A split line gives bytes 0 to 43 as the record and the next 20 as the attribute, so anything
// past byte 64 is dropped.
constexpr std::size_t kRecordBytes = 44;
constexpr std::size_t kAttributeBytes = 20;
constexpr std::size_t kE30Fields = 5;  // tag, name, X, Y, height

}  // namespace

ReceivedLine KindOfReceivedLine(std::string_view line) {
  // Only a line that is exactly the one byte STX is skipped; a longer line that begins with STX
  // counts as data.
  if (line.empty() || line == std::string_view(&kStx, 1)) return ReceivedLine::Skip;
  // Only the first byte is tested, so any line starting with DC2, SUB or ETX ends the receive,
  // whatever follows it.
  if (line[0] == kDc2 || line[0] == kSub || line[0] == kEtx) return ReceivedLine::End;
  return ReceivedLine::Data;
}

FieldBookLine SplitReceivedFieldBookLine(std::string_view line, bool wholeLine) {
  if (wholeLine) return {std::string(line), std::nullopt};
  // A line of 44 bytes or fewer still gets an attribute, an empty one; e.g. a 50-byte line gives a
  // 44-byte record and a 6-byte attribute.
  const std::string_view attribute =
      line.size() > kRecordBytes ? line.substr(kRecordBytes, kAttributeBytes) : std::string_view{};
  return {std::string(line.substr(0, kRecordBytes)), std::string(attribute)};
}

std::string E30Record(std::string_view name, double x, double y, double z,
                      std::string_view attribute) {
  // ParseE30Record drops the empty field that the closing comma leaves, so the attribute reads
  // back, commas included; a comma in the name would shift every later field.
  return "E30SO," + std::string(name) + "," + RtStr(x) + "," + RtStr(y) + "," + RtStr(z) + "," +
         std::string(attribute) + ",";
}

std::optional<E30Point> ParseE30Record(std::string_view line) {
  if (!line.starts_with("E30")) return std::nullopt;
  std::vector<std::string_view> fields;
  // Every comma yields a field, empty ones included; e.g. "E30SO,P1,1,2,3,," gives seven fields,
  // the last two empty.
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  // Only one trailing empty field goes, so the example above keeps six fields and an empty
  // attribute.
  if (fields.size() > 1 && fields.back().empty()) fields.pop_back();
  if (fields.size() < kE30Fields) return std::nullopt;
  // Past its "E30" start the tag field is not read; the name and X, Y and height come from fields
  // 1 to 4.
  E30Point point{std::string(fields[1]), RtVal(fields[2]), RtVal(fields[3]), RtVal(fields[4]), {}};
  for (std::size_t i = kE30Fields; i < fields.size(); ++i) {
    if (i > kE30Fields) point.attribute += ",";
    point.attribute += fields[i];
  }
  return point;
}

}  // namespace transfer

namespace {

constexpr int kPort = transfer::kTransferPort;

[[noreturn]] void GoTo(Entry target) { JumpTo(EntryOf(target)); }

// The field book's lines from the link, after the last record of a book that
// holds any (at line 0 of an empty one). The count follows every line stored,
// so a receive cut short keeps what came; an end line first keeps the count.
Jump ReceiveFieldBook(App& app, bool wholeLines) {
  fieldbook::State& f = app.fieldbook;
  OpenTransferPort(app);
  AnnounceReceive(app, "ｼﾞｭｼﾝOK");
  // A book is empty only when its count is 0 and record 0 is empty; otherwise FieldBookCount is
  // its last index, so e.g. a count of 12 makes the receive start at 13.
  const bool empty = f.FieldBookCount == 0 && f.FieldBookRecord(0).empty();
  int index = empty ? 0 : static_cast<int>(f.FieldBookCount) + 1;
  bool stored = false;
  std::string line;
  for (;;) {
    ReadLinkLine(app, line);
    CheckCommFailure(app);
    const transfer::ReceivedLine kind = transfer::KindOfReceivedLine(line);
    if (kind == transfer::ReceivedLine::End) break;
    if (kind == transfer::ReceivedLine::Data) {
      // A line that would go past Bound() ends the receive, and the lines already stored are kept.
      if (index > f.FieldBookRecord.Bound()) {
        RtColor(2);
        RtPrintStr(" 野帳がいっぱいなので,ここで受信を終わります", true);
        RtColor(7);
        break;
      }
      const transfer::FieldBookLine parts = transfer::SplitReceivedFieldBookLine(line, wholeLines);
      f.FieldBookRecord(index) = parts.record;
      // A whole-line receive leaves the attribute at this index as it was; a split line always
      // sets one, even an empty one.
      if (parts.attribute) f.FieldBookAttribute(index) = *parts.attribute;
      f.FieldBookCount = index;
      ++index;
      stored = true;
      RtPrintStr(line, true);
    }
    // Before the first stored line the wait lasts as long as the reads do; after it, a quiet link
    // ends the receive, for a sender with no end line.
    if (stored && !LinkHasMore()) break;
  }
  RtClose(kPort);
  GoTo(Routines().TransferMenu);
}

// Records 0 to FieldBookCount, one line each, between `opening` and `closing`
// lines (an empty text: none).
Jump SendFieldBook(App& app, std::string_view opening, std::string_view closing) {
  fieldbook::State& f = app.fieldbook;
  OpenTransferPort(app);
  if (!opening.empty()) RtPrintToFile(kPort, opening);
  // FieldBookCount is the last index, inclusive, so a count of 0 still sends record 0.
  for (int i = 0; i <= static_cast<int>(f.FieldBookCount); ++i) {
    RtPrintToFile(kPort, f.FieldBookRecord(i));
  }
  RtPrintToFile(kPort, closing);
  RtClose(kPort);
  GoTo(Routines().CoordinateManagementMenu);
}

// The point of an E30 record; other lines are passed over, a record that does
// not read is said to be skipped.
std::optional<ReceivedPoint> E30PointOf(const std::string& line) {
  // Lines without the E30 start stay silent; only one that has it but fails to parse is reported
  // as skipped.
  if (!line.starts_with("E30")) return std::nullopt;
  const std::optional<transfer::E30Point> point = transfer::ParseE30Record(line);
  if (!point) {
    RtColor(2);
    RtPrintStr(" 読めないレコードなので飛ばします", true);
    RtColor(7);
    return std::nullopt;
  }
  // The E30 coordinates are not put through ReadsAsCoordinates, so numeric keeps its default of
  // true.
  return ReceivedPoint{*point};
}

// E30 records from the link, every line shown.
Jump ReceiveE30Points(App& app) {
  // STX and other non-E30 lines go on to E30PointOf, which passes them over.
  ReceivePoints(app, "ｼﾞｭｼﾝOK", ReadLinkLine,
                [](const std::string& line) { return transfer::KindOfReceivedLine(line) == transfer::ReceivedLine::End; },
                E30PointOf);
}

Jump SendE30Points(App& app) {
  app.input.GuideNumber = 277;
  ShowGuide(app);
  // SelectPoints runs before the port is opened; the loop then sends SelectionList entries 0 to
  // SelectionLast, inclusive.
  Call(Routines().SelectPoints, app);
  OpenTransferPort(app);
  RtPrintToFile(kPort, "\x02");
  points::Store& p = app.points;
  for (int i = 0; i <= static_cast<int>(p.SelectionLast); ++i) {
    const int n = static_cast<int>(p.SelectionList(i));
    // Each point's number and name are shown on screen as its record goes out.
    RtPrintNum(n, false);
    RtPrintZone();
    RtPrintStr(p.PointName(n), true);
    RtPrintToFile(kPort, transfer::E30Record(p.PointName(n), p.PointX(n), p.PointY(n),
                                             p.PointZ(n), p.PointAttribute(n)));
  }
  RtPrintToFile(kPort, "\x03");
  PlaySound(app, "notify.wav");
  RtClose(kPort);
  GoTo(Routines().RepeatLastCommand);
}

}  // namespace

Jump FieldBookCommMenu(App& app) {
  RtPrintStr(" 1:Yｼﾞｭｼﾝ  1.1:他ｼﾞｭｼﾝ  2:Yｿｳｼﾝ ", false);
  app.input.GuideNumber = 151;
  InputMenuChoice(app);
  const double value = app.input.AnswerValue;
  switch (transfer::MenuChoiceOf(value)) {
    // Choice 1 covers both 1 and 1.1; rounding value*10 tells them apart: 1.1 gives floor(11.5) =
    // 11 for whole lines, and 1 gives 10 for split lines.
    case 1: return ReceiveFieldBook(app, std::floor(value * 10 + 0.5) == 11);
    // There is no opening line, and the closing SUB is one of the end marks KindOfReceivedLine
    // knows.
    case 2: return SendFieldBook(app, "", "\x1a");
    default: return {EntryOf(Routines().RepeatLastCommand)};
  }
}

Jump SdCommMenu(App& app) {
  RtPrintStr("", true);
  RtPrintStr(" 1:ﾃﾞｰﾀ受信  2:ﾃﾞｰﾀ送信  3:座標受信  4:座標送信  5:SDﾌｧｲﾙ ", false);
  app.input.GuideNumber = 276;
  InputMenuChoice(app);
  switch (transfer::MenuChoiceOf(app.input.AnswerValue)) {
    case 1: return ReceiveFieldBook(app, true);
    case 2: return SendFieldBook(app, "\x02", "\x03");
    case 3: return ReceiveE30Points(app);
    case 4: return SendE30Points(app);
    case 5:
      // The extension is set to ".SD" for the file menu and is not restored here, and the command
      // comes back to this menu.
      app.job.FileExtension = ".SD";
      FieldBookFileMenuWithExtension(app);
      return {SdCommMenu};
    default: return {EntryOf(Routines().RepeatLastCommand)};
  }
}
