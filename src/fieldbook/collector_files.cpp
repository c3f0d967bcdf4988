#include "fieldbook/collector_files.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/app.h"
#include "core/columns.h"
#include "core/point_names.h"
#include "core/routines.h"
#include "fieldbook/book.h"
#include "fieldbook/book_file.h"
#include "fieldbook/records.h"
#include "fieldbook/running_height.h"
#include "files/file_dialogs.h"
#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/navigator.h"

using columns::Columns;
using columns::PadTo;
using columns::RightAlign;

namespace {

constexpr int kCollectorFile = 1;
constexpr int kGuideMenu = 258;
constexpr int kGuideSdWrite = 274;
constexpr int kGuideSdRead = 275;
constexpr int kGuideConnections = 295;
constexpr int kGuideSdr3pWrite = 259;
constexpr int kGuideSdr3pRead = 256;
// A station record longer than this, trimmed, is of the long form.
constexpr size_t kShortStationLimit = 40;
const std::string kEtx = std::string(1, '\x03') + "00000";

// `text` cut to at most `n` bytes, never inside a double-byte character, and
// never padded.
std::string CutTo(const std::string& text, int n) {
  return PadTo(text, std::min(n, static_cast<int>(text.size())));
}

// The station of a "*" record: the short form's windows as they stand (station
// 9 bytes, back-sight 8, the instrument height 6, completed with blanks when the
// record is short, so that a height such as "15" never reads as "1500"); of the
// long form, its own fields trimmed, the height placed to the right of its 6
// bytes.
struct StationWindows {
  std::string name, backsight, height;
};
StationWindows StationWindowsOf(const std::string& record) {
  if (RtTrim(record).size() > kShortStationLimit)
    return {RtTrim(Columns(record, 2, 17)), RtTrim(Columns(record, 19, 34)),
            RightAlign(RtTrim(Columns(record, 36, 42)), 6)};
  return {PadTo(Columns(record, 2, 10), 9), PadTo(Columns(record, 11, 18), 8), PadTo(Columns(record, 20, 25), 6)};
}

// The windows of a sight record: slope distance 2-10, vertical angle 11-19,
// horizontal angle 20-28, target height 29-34, point name 36-43.
struct SightWindows {
  std::string distance, vertical, horizontal, targetHeight, name;
};
SightWindows SightWindowsOf(const std::string& record) {
  return {PadTo(Columns(record, 2, 10), 9), PadTo(Columns(record, 11, 19), 9), PadTo(Columns(record, 20, 28), 9),
          PadTo(Columns(record, 29, 34), 6), PadTo(Columns(record + std::string(8, ' '), 36, 43), 8)};
}

// The face of a sight: left when the vertical reading passes 180 degrees.
bool LeftFace(const SightWindows& sight) { return RtVal(RtTrim(sight.vertical)) > 180; }

bool IsStation(const std::string& record) { return fieldbook::KindOf(record) == "*"; }
bool IsSight(const std::string& record) { return fieldbook::KindOf(record) == "'"; }

std::string Joined(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
  return line;
}

// The fields of an SD file as one stream: each line split at its commas, a
// line ending in a comma giving one more, empty field; each field trimmed and
// marked with its line (from 1).
struct SdField {
  std::string text;
  int line;
};
std::vector<SdField> SdFields(const std::vector<std::string>& lines) {
  std::vector<SdField> fields;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const int number = static_cast<int>(n) + 1;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
      fields.push_back({RtTrim(line.substr(start, comma - start)), number});
    fields.push_back({RtTrim(line.substr(start)), number});
  }
  return fields;
}

// The codes that begin the lines of an SDR3P file, as its writer writes them
// (the end mark among them).
const std::string_view kSdr3pRecordCodes[] = {"H01", "J01", "J02", "J03", "K01", "K02", "K03", "K04",
                                              "K05", "K06", "K07", "K08", "K09", "D27R", "D27L", "D00", kEtx};

// The record codes the SD reader knows wherever they stand in the stream.
constexpr std::string_view kSdRecordCodes[] = {"A00NM", "C00TP", "D00TP", "E00TP"};

bool IsSdRecordCode(std::string_view field) {
  return std::ranges::find(kSdRecordCodes, field) != std::end(kSdRecordCodes);
}

// True when the reader would not give `field` back as one field: a comma or a
// line end splits it, and a record code among the fields it scans starts a
// record there.
bool SplitBySdReader(std::string_view field) {
  return field.find_first_of(",\r\n") != std::string_view::npos || IsSdRecordCode(field);
}

[[noreturn]] void RepeatLastCommandJump() { JumpTo(EntryOf(Routines().RepeatLastCommand)); }

// The dialog of a conversion: the extension and guide set, the dialog shown;
// a cancelled one goes to RepeatLastCommand. A read is in hand from before the
// extension is set: refused, it leaves the job's path as it was.
void ChooseCollectorFile(App& app, const char* extension, int guide, bool save) {
  if (!save) files::BeginRead(app);
  app.job.FileExtension = extension;
  app.input.GuideNumber = guide;
  ShowGuideNext(app);
  if (save)
    ShowSaveFileDialog(app);
  else
    ShowOpenFileDialog(app);
  if (app.job.ChosenFilePath.empty()) RepeatLastCommandJump();
}

// Writes `lines` as the job's file with the chosen extension, in one safe step:
// a file that cannot be written stays as it was.
Jump WriteCollectorFile(App& app, const std::vector<std::string>& lines) {
  const std::string path = files::JobFilePath(app);
  RtClose(kCollectorFile);
  try {
    RtOpen(kCollectorFile, path, RtFileMode::Output);
    for (const std::string& line : lines) RtPrintToFile(kCollectorFile, line);
    RtCommit(kCollectorFile);
  } catch (const RtError&) {
    RtClose(kCollectorFile);
    fieldbook::SayFileRefused(path, " に書けません。ファイルはそのままです");
    files::DropUnlandedSave(app);
  }
  return {FieldBookMenu};
}

fieldbook::CollectorClock ClockNow() { return {RtFormatDate("yy/mm/dd"), RtTime()}; }

}  // namespace

namespace fieldbook {

namespace {

// One line of an SD file as its fields, and the book record it comes from (0
// for the header and the end).
struct SdLine {
  std::vector<std::string> fields;
  int record = 0;
};

std::vector<SdLine> SdLines(const RtTable<std::string>& records, const RtTable<std::string>& attributes, int count,
                            const std::string& jobName, const CollectorClock& clock) {
  if (count <= 0) return {};
  const std::vector<std::string> stamp = {"G00TS", clock.date, clock.time};
  std::vector<SdLine> lines = {
      {{"A00NM", "1", "SET3000 Ver 01-10", clock.date, clock.time, "11311", std::to_string(count + 100)}},
      {{"B00NM", jobName, "3", "2111", ""}},
      {{"B10NM", "1.00000000", "0"}},
      {stamp},
      {{"B20NM", ":", "SET3000", "022222", "1", "0"}},
  };
  std::string station;
  for (int i = 1; i <= count; ++i) {
    const std::string& record = records(i);
    if (IsStation(record)) {
      const StationWindows s = StationWindowsOf(record);
      station = RtTrim(s.name);
      const std::string backsight = RtTrim(s.backsight);
      for (std::vector<std::string> fields : std::vector<std::vector<std::string>>{
               {"C00TP", station, "0.000", "0.000", "0.000", s.height, ""},
               {"C10NM", "", "", "", "0"},
               {"C20NM", "1", "1", ""},
               stamp,
               stamp,
               {"E10NM", station, backsight, "", "", ""},
               {"D00TP", station, backsight, "0.0000", "0.0000"}})
        lines.push_back({std::move(fields), i});
    } else if (IsSight(record)) {
      const SightWindows s = SightWindowsOf(record);
      lines.push_back({{"E00TP", station, RtTrim(s.name), LeftFace(s) ? "L" : "R", RtTrim(s.horizontal),
                        RtTrim(s.vertical), RtTrim(s.distance), RtTrim(s.targetHeight), RtTrim(attributes(i)), ""},
                       i});
    }
  }
  lines.push_back({{kEtx}});
  return lines;
}

}  // namespace

std::vector<std::string> SdFileLines(const RtTable<std::string>& records, const RtTable<std::string>& attributes,
                                     int count, const std::string& jobName, const CollectorClock& clock) {
  std::vector<std::string> lines;
  for (const SdLine& line : SdLines(records, attributes, count, jobName, clock)) lines.push_back(Joined(line.fields));
  return lines;
}

std::string SdFileFault(const RtTable<std::string>& records, const RtTable<std::string>& attributes, int count,
                        const std::string& jobName) {
  for (const SdLine& line : SdLines(records, attributes, count, jobName, {})) {
    for (size_t k = 1; k < line.fields.size(); ++k) {
      const std::string& field = line.fields[k];
      if (!SplitBySdReader(field)) continue;
      const std::string where = line.record == 0 ? "ジョブ名 " : "記録 " + std::to_string(line.record) + " の ";
      return where + field + " は SD ファイルの項目に書けません (カンマ・改行・記録コード)";
    }
  }
  return "";
}

std::vector<std::string> Sdr3pFileLines(const RtTable<std::string>& records, int count, const std::string& jobName,
                                        const CollectorClock& clock) {
  if (count <= 0) return {};
  const std::string blanks3(3, ' ');
  std::vector<std::string> lines = {
      "H01        SET3000    Ver 01-10  " + clock.date + blanks3 + clock.time + blanks3,
      "J01        " + PadTo(jobName, 11),
      "J02        00                    ",
      "J03                    ",
  };
  const auto sequence = [](int i) {
    const std::string digits = std::to_string(i);
    return std::string(4 - std::min<size_t>(4, digits.size()), '0') + digits;
  };
  for (int i = 1; i <= count; ++i) {
    const std::string& record = records(i);
    if (IsStation(record)) {
      const StationWindows s = StationWindowsOf(record);
      lines.push_back("K01        " + PadTo(s.name, 9) + std::string(7, ' ') + PadTo(s.height, 6) +
                      " B=P=C" + std::string(16, ' '));
      lines.push_back("K02        SET3000    014406     ");
      lines.push_back("K03                  0      0 . 0  0 . 0 . 0          1");
      lines.push_back("K04        " + clock.date + std::string(25, ' '));
      lines.push_back("K05        ﾊﾚ         ﾑﾌｳ               15.0       1013          0");
      lines.push_back("K06        00:00:00   00:00:00   00:00:00   " + clock.time + blanks3);
      lines.push_back("K07        00:00:00   00:00:00   00:00:00   " + clock.time + blanks3);
      lines.push_back("K08                    ");
      lines.push_back("K09                  0          0          0          0          0");
      lines.push_back("D27R" + sequence(i) + blanks3 + PadTo(s.backsight, 8) +
                      "         0.000     0.0000    90.0000      0.000" + std::string(13, ' '));
    } else if (IsSight(record)) {
      const SightWindows s = SightWindowsOf(record);
      lines.push_back((LeftFace(s) ? "D27L" : "D27R") + sequence(i) + blanks3 + s.name + std::string(8, ' ') +
                      s.targetHeight + blanks3 + s.horizontal + "  " + s.vertical + "  " + s.distance +
                      std::string(12, ' '));
    }
    if (i < count && IsStation(records(i + 1))) lines.push_back("D00        000");
  }
  lines.push_back("D00        000");
  lines.push_back(kEtx);
  return lines;
}

namespace {

// The widest name the book's readers take from a station or sight record.
constexpr size_t kSdNameBytes = 8;
// The slope distance's field in a sight record, and the decimals its column keeps.
constexpr size_t kDistanceBytes = 8;
constexpr size_t kDistanceDecimals = 3;

// Why a name of the file cannot enter the book, or "": a name longer than the
// records keep, or one the job's files could not give back once it is a point's.
std::string SdNameFault(const std::string& name) {
  if (name.empty()) return "";
  if (name.size() > kSdNameBytes) return "点名 " + name + " は 8 バイトまでです";
  const std::string fault = PointNameFault(NormalizedPointName(name));
  return fault.empty() ? "" : fault + " (" + name + ")";
}

// A slope distance too long for its field loses the decimals past the third, as
// the distance column of a typed sight does; any other text is left as it is.
std::string DistanceForField(const std::string& text) {
  const size_t point = text.find('.');
  if (text.size() <= kDistanceBytes || point == std::string::npos) return text;
  const size_t kept = std::max(kDistanceBytes, point + 1 + kDistanceDecimals);
  return text.substr(0, std::min(text.size(), kept));
}

// The first value that its window of the record does not give back as the file
// had it (it did not fit its field, or ran into its neighbour's), or "".
std::string MisfitValue(const std::vector<std::pair<std::string, std::string>>& valuesAndWindows) {
  for (const auto& [value, window] : valuesAndWindows) {
    if (RtTrim(window) != value) return value;
  }
  return "";
}

}  // namespace

int ForeignSdr3pLine(const std::vector<std::string>& lines) {
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (std::ranges::none_of(kSdr3pRecordCodes, [&](std::string_view code) { return line.starts_with(code); }))
      return static_cast<int>(n) + 1;
  }
  return 0;
}

SdRead ParseSdFile(const std::vector<std::string>& lines, const std::string& path, bool withConnections) {
  const std::vector<SdField> fields = SdFields(lines);
  SdRead read{{""}, {""}, "", 0, {}};
  std::string stationName, height;
  size_t openStation = 0;  // the record of a station block awaiting its "D00TP"
  const auto newRecord = [&](const std::string& record, const std::string& attribute) {
    read.records.push_back(record);
    read.attributes.push_back(attribute);
    return read.records.size() - 1;
  };
  const auto stationRecord = [&](const std::string& backsight) {
    return "*" + PadTo(stationName, 9) + CutTo(backsight + std::string(9, ' '), 10) + PadTo(height, 7);
  };
  const auto refuse = [&](int line, const std::string& why) {
    read.refusal = " の " + std::to_string(line) + " 行目: " + why + "。野帳はそのままです";
    return read;
  };
  bool recordFound = false;
  for (size_t i = 0; i < fields.size();) {
    const std::string& code = fields[i].text;
    const int line = fields[i++].line;
    recordFound = recordFound || IsSdRecordCode(code);
    const size_t needed = code == "C00TP" ? 5 : code == "D00TP" ? 2 : code == "E00TP" ? 8 : 0;
    if (i + needed > fields.size()) {
      read.refusal = " の " + code + " が途中で切れています。野帳はそのままです";
      return read;
    }
    const auto field = [&](size_t k) -> const std::string& { return fields[i + k].text; };
    if (code == "A00NM") {
      read.records[0] = path;
    } else if (code == "C00TP") {
      stationName = field(0);
      height = field(4);
      if (std::string fault = SdNameFault(stationName); !fault.empty()) return refuse(line, fault);
      const std::string record = stationRecord("");
      if (const std::string misfit = MisfitValue({{height, StationWindowsOf(record).height}}); !misfit.empty())
        return refuse(line, "器械高 " + misfit + " が長すぎます");
      openStation = newRecord(record, "");
    } else if (code == "D00TP" && openStation == 0) {
      ++read.dropped;  // no station block to close
    } else if (code == "D00TP") {
      if (std::string fault = SdNameFault(field(1)); !fault.empty()) return refuse(line, fault);
      const std::string record = stationRecord(field(1));
      if (const std::string misfit = MisfitValue({{height, StationWindowsOf(record).height}}); !misfit.empty())
        return refuse(line, "器械高 " + misfit + " が長すぎます");
      read.records[openStation] = record;
      openStation = 0;
    } else if (code == "E00TP" && RtVal(field(5)) == 0) {
      ++read.dropped;  // no slope distance
    } else if (code == "E00TP") {
      const std::string& name = field(1);
      if (std::string fault = SdNameFault(name); !fault.empty()) return refuse(line, fault);
      const std::string distance = DistanceForField(field(5));
      const std::string record = "'" + RightAlign(distance, 8) + RightAlign(field(4), 9) + RightAlign(field(3), 9) +
                                 RightAlign(field(6), 7) + " " + CutTo(name + std::string(8, ' '), 9);
      const SightWindows sight = SightWindowsOf(record);
      // From the right: a value that overfills its field is found by its own
      // window before the neighbour's that it runs into.
      const std::string misfit = MisfitValue({{field(6), sight.targetHeight},
                                              {field(3), sight.horizontal},
                                              {field(4), sight.vertical},
                                              {distance, sight.distance}});
      if (!misfit.empty()) return refuse(line, "値 " + misfit + " が項目に入りません");
      if (distance != field(5))
        read.notes.push_back(" " + std::to_string(line) + " 行目の斜距離 " + field(5) + " は " + distance + " にしました");
      newRecord(record, withConnections ? field(7) : "9" + field(7));
    }
    i += needed;
    if (read.records.size() - 1 > static_cast<size_t>(kRecordCapacity)) {
      read.refusal = " は野帳に入りきりません (9999件まで)。野帳はそのままです";
      return read;
    }
  }
  // A file of another layout holds none of the records: it is no SD file, and
  // taken as one it would leave an empty book.
  if (!recordFound) read.refusal = " には SD ファイルの記録(A00NM,C00TP,D00TP,E00TP)がありません。野帳はそのままです";
  return read;
}

}  // namespace fieldbook

Jump FieldBookConversionMenu(App& app) {
  RtPrintStr("", true);
  RtPrintStr(" 1:Yﾃﾞｰﾀ-->SDﾌｧｲﾙ     2:SDﾌｧｲﾙ-->Yﾃﾞｰﾀ  3:SDﾌｧｲﾙ", true);
  RtPrintStr(" 4:Yﾃﾞｰﾀ-->SDR3Pﾌｧｲﾙ  5:SDR3Pﾌｧｲﾙ計算 ", false);
  app.input.GuideNumber = kGuideMenu;
  InputMenuChoice(app);
  const double choice = app.input.Answer.empty() ? 0 : std::round(app.input.AnswerValue);
  if (choice == 1) return {WriteSdFile};
  if (choice == 2) return {ReadSdFile};
  if (choice == 3) {
    app.job.FileExtension = ".SD";
    FieldBookFileMenuWithExtension(app);
    return {FieldBookConversionMenu};
  }
  if (choice == 4) return {WriteSdr3pFile};
  if (choice == 5) return {ReadS3pFile};
  return {EntryOf(Routines().RepeatLastCommand)};
}

Jump WriteSdFile(App& app) {
  if (!fieldbook::BookToWrite(app)) return {FieldBookMenu};
  ChooseCollectorFile(app, ".SD", kGuideSdWrite, true);
  const fieldbook::State& f = app.fieldbook;
  const int count = static_cast<int>(f.FieldBookCount);
  if (const std::string fault = fieldbook::SdFileFault(f.FieldBookRecord, f.FieldBookAttribute, count, app.settings.ZA);
      !fault.empty()) {
    fieldbook::SayFileRefused(files::JobFilePath(app), (" に書きません: " + fault).c_str());
    files::DropUnlandedSave(app);
    return {FieldBookMenu};
  }
  return WriteCollectorFile(
      app, fieldbook::SdFileLines(f.FieldBookRecord, f.FieldBookAttribute, count, app.settings.ZA, ClockNow()));
}

Jump WriteSdr3pFile(App& app) {
  if (!fieldbook::BookToWrite(app)) return {FieldBookMenu};
  ChooseCollectorFile(app, ".S3P", kGuideSdr3pWrite, true);
  const fieldbook::State& f = app.fieldbook;
  return WriteCollectorFile(
      app, fieldbook::Sdr3pFileLines(f.FieldBookRecord, static_cast<int>(f.FieldBookCount), app.settings.ZA,
                                     ClockNow()));
}

Jump ReadSdFile(App& app) {
  ChooseCollectorFile(app, ".SD", kGuideSdRead, false);
  const std::string path = app.job.ChosenFilePath;
  RtPrintStr(" 0:結線データ無し  1:結線データ有り  0", false);
  app.input.GuideNumber = kGuideConnections;
  ShowGuideNext(app);
  InputMenuChoice(app);
  const bool withConnections = !app.input.Answer.empty() && app.input.AnswerValue != 0;
  std::vector<std::string> lines;
  if (!fieldbook::ReadAllLines(app, path, lines)) RepeatLastCommandJump();
  const fieldbook::SdRead read = fieldbook::ParseSdFile(lines, path, withConnections);
  if (!read.refusal.empty()) {
    fieldbook::SayReadRefused(app, path, read.refusal.c_str());
    RepeatLastCommandJump();
  }
  files::LandRead(app);
  for (const SdField& field : SdFields(lines)) RtPrintStr(field.text, true);
  for (const std::string& note : read.notes) RtPrintStr(note, true);
  if (read.dropped > 0) RtPrintStr(" 読み込まなかった記録 " + std::to_string(read.dropped) + " 件", true);
  ClearFieldBook(app);
  fieldbook::State& f = app.fieldbook;
  for (size_t i = 0; i < read.records.size(); ++i) {
    f.FieldBookRecord(static_cast<double>(i)) = read.records[i];
    f.FieldBookAttribute(static_cast<double>(i)) = read.attributes[i];
  }
  f.FieldBookCount = static_cast<double>(read.records.size() - 1);
  RepeatLastCommandJump();
}

Jump ReadS3pFile(App& app) {
  ChooseCollectorFile(app, ".S3P", kGuideSdr3pRead, false);
  const std::string path = app.job.ChosenFilePath;
  std::vector<std::string> lines;
  if (!fieldbook::ReadAllLines(app, path, lines)) RepeatLastCommandJump();
  if (const int foreign = fieldbook::ForeignSdr3pLine(lines); foreign != 0) {
    const std::string why = " の " + std::to_string(foreign) + " 行目: SDR3P ファイルの記録ではありません。野帳はそのままです";
    fieldbook::SayReadRefused(app, path, why.c_str());
    RepeatLastCommandJump();
  }
  if (lines.size() - 1 > static_cast<size_t>(fieldbook::kRecordCapacity)) {
    fieldbook::SayReadRefused(app, path, " は野帳に入りきりません (9999件まで)。野帳はそのままです");
    RepeatLastCommandJump();
  }
  files::LandRead(app);
  ClearFieldBook(app);
  fieldbook::State& f = app.fieldbook;
  for (size_t i = 0; i < lines.size(); ++i) {
    f.FieldBookRecord(static_cast<double>(i)) = lines[i];
    RtPrintStr(lines[i], true);
  }
  f.FieldBookCount = static_cast<double>(lines.size() - 1);
  ComputeLevelRunningHeight(app);
  return {FieldBookMenu};
}
