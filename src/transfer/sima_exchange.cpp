/*
 * Sends the selected points as a SIMA coordinate block over the transfer link and receives one
 * back, with a byte-level reader that splits a received stream into fields and A01 points. The
 * send builds every record first, so a coordinate too wide raises the overflow error before the
 * port is opened; it then writes G00, A00, the records and A99, counting the names cut to the
 * port's width. The receive asks a start number, feeds each link byte to SimaStreamReader and to
 * an echo, stores each point given with attribute "98", and then drains what the peer still sends.
 */
#include "transfer/sima_exchange.h"

#include <cmath>
#include <vector>

#include "core/app.h"
#include "core/constants.h"
#include "core/routines.h"
#include "files/point_list.h"
#include "runtime/console.h"
#include "runtime/errors.h"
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

// The byte width of the name field in the port's A01 format; a sent name longer than this, once
// its leading blanks are skipped, is counted as cut.
constexpr std::size_t kPortNameBytes = files::kSimaPortPoint.formats[files::kSimaName].size();

// Received fields keep the line end that came before them, so a record's fields are stripped of CR
// and LF before they are parsed.
std::string WithoutLineEnds(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '\r' && c != '\n') out += c;
  }
  return out;
}

}  // namespace

std::string SimaPortPointRecord(int number, std::string_view name, double x, double y, double z) {
  return files::SimaPointRecordOf(files::kSimaPortPoint, number, name, x, y, z);
}

std::string SimaTagOf(std::string_view field, bool firstOfStream) {
  // Example: "\r\nA01" has its last line end at index 1, giving "A01"; a field with no line end is
  // a tag only when it is the stream's first field.
  const std::size_t end = field.find_last_of("\r\n");
  if (end != std::string_view::npos) return std::string(field.substr(end + 1));
  return firstOfStream ? std::string(field) : std::string();
}

SimaStreamReader::Event SimaStreamReader::Feed(char byte) {
  // Half-width blanks are dropped anywhere in the stream, so the bytes "1 2," give the field "12".
  if (byte == ' ') return Event::None;
  if (byte != ',') {
    field_ += byte;
    return Event::None;
  }
  // The buffer is moved out and then cleared, so the next field starts empty whatever the
  // moved-from string holds.
  const std::string field = std::move(field_);
  field_.clear();
  return FieldDone(field);
}

SimaStreamReader::Event SimaStreamReader::FieldDone(const std::string& field) {
  // Only the very first field of the stream may be a tag without a line end before it.
  const bool first = firstOfStream_;
  firstOfStream_ = false;
  if (recordField_ < 0) {
    const std::string tag = SimaTagOf(field, first);
    if (tag == files::kSimaPointTag) recordField_ = 0;
    // Any other tag, an empty one included, leaves the reader looking for the next tag.
    return tag == "A99" ? Event::End : Event::None;
  }
  fields_[static_cast<std::size_t>(recordField_++)] = WithoutLineEnds(field);
  // Fields are collected until there are kSimaPointFields of them; the last one completes the
  // record, and the reader goes back to looking for a tag.
  if (recordField_ < static_cast<int>(files::kSimaPointFields)) return Event::None;
  recordField_ = -1;
  const files::SimaPointTexts texts = files::SimaPointTextsOf(fields_);
  point_ = {};
  point_.name = texts.name;
  // Coordinates are taken only when all three read as numbers; otherwise the point keeps the zeros
  // of its reset.
  point_.numeric = ReadsAsCoordinates(texts.x, texts.y, texts.z);
  if (point_.numeric) {
    point_.x = FieldNumber(texts.x);
    point_.y = FieldNumber(texts.y);
    point_.z = FieldNumber(texts.z);
  }
  return Event::Point;
}

}  // namespace transfer

namespace {

// The records of the selected points, made before anything is sent: a
// coordinate too wide for its field is named and the send refused (error 6).
std::vector<std::string> PointRecords(App& app) {
  points::Store& p = app.points;
  std::vector<std::string> records;
  // SelectionList is read from index 0 up to and including SelectionLast.
  for (int i = 0; i <= static_cast<int>(p.SelectionLast); ++i) {
    const int n = static_cast<int>(p.SelectionList(i));
    records.push_back(
        transfer::SimaPortPointRecord(n, p.PointName(n), p.PointX(n), p.PointY(n), p.PointZ(n)));
    // An empty record means a coordinate overflowed its field; RtRaise ends the send here, before
    // the port is opened.
    if (!records.back().empty()) continue;
    RtPrintStr("", true);
    RtColor(10);
    RtPrintStr(" 点 " + p.PointName(n) + " の座標は SIMA の桁数に入りません。", true);
    RtColor(7);
    RtRaise(kErrOverflow);
  }
  return records;
}

Jump SendSima(App& app) {
  Call(Routines().SelectPoints, app);
  const std::vector<std::string> records = PointRecords(app);
  OpenTransferPort(app);
  constexpr int port = transfer::kTransferPort;
  RtPrintToFile(port, "G00,1," + app.settings.ZA + ",");
  RtPrintToFile(port, "A00,");
  app.job.TruncatedNameCount = 0;
  points::Store& p = app.points;
  for (std::size_t i = 0; i < records.size(); ++i) {
    RtPrintToFile(port, records[i]);
    // The cut count uses the name without leading blanks, the same text the record carries.
    const std::string_view bare =
        rt::LeadingBlanksSkipped(p.PointName(p.SelectionList(static_cast<double>(i))));
    if (bare.size() > transfer::kPortNameBytes) {
      app.job.TruncatedNameCount += 1;
      files::ReportCutPortName(static_cast<int>(i) + 1, std::string(bare), false);
    }
  }
  RtPrintToFile(port, "A99,");
  if (app.job.TruncatedNameCount > 0) files::AnnounceCutPortNames(app);
  RtClose(port);
  return {EntryOf(Routines().RepeatLastCommand)};
}

// Echoes the received bytes line by line.
class Echo {
 public:
  void Add(const std::string& bytes) {
    for (char c : bytes) {
      if (c == '\n') {
        RtPrintStr(line_, true);
        line_.clear();
      } else if (c != '\r') {
        line_ += c;
      }
    }
  }
  void Flush() {
    if (!line_.empty()) RtPrintStr(line_, true);
    line_.clear();
  }

 private:
  std::string line_;
};

// One byte from the link; a read that timed out is reported by CheckCommFailure.
std::string ReadLinkByte(App& app) {
  std::string byte = RtInputChars(transfer::kTransferPort, 1);
  if (byte.empty()) app.shell.CommFailureFlag = 1;
  CheckCommFailure(app);
  return byte;
}

Jump ReceiveSima(App& app) {
  AskRegistrationStartNumber(app);
  OpenTransferPort(app);
  AnnounceReceive(app, "ｼﾞｭﾝﾋﾞ OK");
  PointReceiver receiver(app);
  transfer::SimaStreamReader reader;
  Echo echo;
  for (;;) {
    const std::string byte = ReadLinkByte(app);
    echo.Add(byte);
    const auto event = reader.Feed(byte[0]);
    if (event == transfer::SimaStreamReader::Event::End) break;
    if (event != transfer::SimaStreamReader::Event::Point) continue;
    // With no room left, reading of the block stops; the drain below still takes up what follows.
    if (!receiver.Room()) break;
    ReceivedPoint point = reader.point();
    // Every received point gets attribute "98", because the reader sets none.
    point.attribute = "98";
    receiver.Store(point);
  }
  // After the block: what the peer still sends up to its CHR$(26), or until
  // it falls quiet.
  while (LinkHasMore(false)) {
    const std::string byte = RtInputChars(transfer::kTransferPort, 1);
    echo.Add(byte);
    // An empty read or the CHR$(26) byte ends the drain; that byte has already been echoed.
    if (byte.empty() || byte[0] == '\x1a') break;
  }
  // The last line is shown even when it has no trailing line end.
  echo.Flush();
  receiver.Finish();
}

}  // namespace

Jump SimaCommMenu(App& app) {
  return transfer::SendOrReceiveMenu(app, " 1:SIMAｿｳｼﾝ  2:SIMAｼﾞｭｼﾝ ", SendSima, ReceiveSima);
}
