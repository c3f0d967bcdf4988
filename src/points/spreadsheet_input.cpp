// The spreadsheet round trip of the point table through "x.csv".
#include "points/spreadsheet_input.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app.h"
#include "core/numeric.h"
#include "core/constants.h"
#include "core/point_names.h"
#include "core/routines.h"
#include "core/work_files.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/folders.h"
#include "runtime/numtext.h"
#include "runtime/programs.h"
#include "runtime/termination.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/navigator.h"

namespace {

using core::kJobFile;

constexpr int kGuideSpreadsheet = 305;
constexpr int kGuideBackToMenu = 318;

// ---- Reading the saved file ----

// One row of cells and the file line it began on.
struct Row {
  std::vector<std::string> cells;
  int line = 1;
};

// Splits the bytes into rows of cells as a spreadsheet writes CSV: a cell that
// begins with a double quote runs to the closing quote (doubled quotes stand for
// one; commas and line ends inside belong to the cell); CR LF, LF and CR end a
// row outside quotes.
class CsvRows {
 public:
  explicit CsvRows(std::string_view bytes) : bytes_(bytes) {}

  std::optional<Row> Next() {
    if (at_ >= bytes_.size()) return std::nullopt;
    Row row;
    row.line = line_;
    for (;;) {
      row.cells.push_back(Cell());
      if (at_ >= bytes_.size()) return row;
      const char separator = bytes_[at_++];
      if (separator == ',') continue;
      EndLine(separator);
      return row;
    }
  }

 private:
  // A line end just taken: CR LF counts once.
  void EndLine(char taken) {
    if (taken == '\r' && at_ < bytes_.size() && bytes_[at_] == '\n') ++at_;
    ++line_;
  }

  bool AtCellEnd() const {
    return at_ >= bytes_.size() || bytes_[at_] == ',' || bytes_[at_] == '\r' || bytes_[at_] == '\n';
  }

  std::string Cell() {
    std::string cell;
    if (at_ < bytes_.size() && bytes_[at_] == '"') {
      ++at_;
      QuotedText(cell);
    }
    // Text after a closing quote (or a cell without quotes) up to the separator.
    while (!AtCellEnd()) cell += bytes_[at_++];
    return cell;
  }

  void QuotedText(std::string& cell) {
    while (at_ < bytes_.size()) {
      const char c = bytes_[at_++];
      if (c == '"') {
        if (at_ < bytes_.size() && bytes_[at_] == '"') {
          cell += '"';
          ++at_;
          continue;
        }
        return;
      }
      if (c == '\n' || (c == '\r' && !(at_ < bytes_.size() && bytes_[at_] == '\n'))) ++line_;
      cell += c;
    }
  }

  std::string_view bytes_;
  size_t at_ = 0;
  int line_ = 1;
};

std::string CellOf(const Row& row, size_t k) { return k < row.cells.size() ? row.cells[k] : ""; }

// The cells of a point row: name, X, Y, Z and attribute, the named columns of
// the header. A last row with fewer was cut as the file was saved.
constexpr size_t kPointColumns = 5;

bool IsHeader(const Row& row) { return RtTrim(CellOf(row, 0)) == "点名"; }

bool IsBlank(const Row& row) {
  for (const std::string& cell : row.cells) {
    if (!RtTrim(cell).empty()) return false;
  }
  return true;
}

bool IsPassedOver(const Row& row) {
  if (IsHeader(row)) return true;
  const std::string& first = row.cells.front();
  if (!first.empty() && static_cast<unsigned char>(first[0]) < 32) return true;
  return IsBlank(row);
}

// A coordinate cell: blanks around it and the overflow mark "%" of a field too
// wide for its template are passed over; empty is 0. Anything but a number is
// refused, and so is a number that no save of the job could write
// (PointListHolds): the error, or "" for a coordinate.
std::string CoordinateOf(const std::string& cell, double& value) {
  std::string text = RtTrim(cell);
  if (!text.empty() && text[0] == '%') text.erase(0, 1);
  value = 0;
  if (text.empty()) return "";
  try {
    const rt::NumberScan scan = rt::ScanNumber(text, true);
    if (!scan.found || scan.end != text.size()) return "の座標が数値ではありません。";
    value = scan.value;
  } catch (const RtError&) {
    return "の座標が大きすぎます。";  // beyond the range of a double
  }
  return PointListHolds(value) ? "" : "の座標が大きすぎます。";
}

// The writer puts an apostrophe before the attribute so that the spreadsheet
// keeps it as text; what follows it is the attribute, whole.
std::string AttributeOf(const std::string& cell) {
  std::string attribute = RtTrim(cell);
  if (!attribute.empty() && attribute[0] == '\'') attribute.erase(0, 1);
  return attribute;
}

// ---- Writing the file ----

std::string SpreadsheetPath(const App& app) {
  return core::WorkFilePath(app, points::kSpreadsheetFileName);
}

void WriteSpreadsheetFile(App& app, const std::string& path) {
  const points::Store& p = app.points;
  RtClose(kJobFile);
  // The new file replaces an old one only once it is whole.
  RtOpen(kJobFile, path, RtFileMode::Output);
  RtPrintToFile(kJobFile, points::SpreadsheetHeaderLine());
  for (int i = 1; i <= p.PointCount(); ++i) {
    RtPrintToFile(kJobFile, points::SpreadsheetPointLine(p.PointName(i), p.PointX(i), p.PointY(i),
                                                         p.PointZ(i), p.PointAttribute(i)));
  }
  RtCommit(kJobFile);
}

void RunSpreadsheet(App& app, const std::string& path) {
  ReleaseTopmost(app);
  app.input.GuideNumber = kGuideSpreadsheet;
  ShowGuideNext(app);
  RtShell("EXCEL.EXE", path, true, 8, rt::ProgramRole::kSpreadsheet);
  RestoreTopmost(app);
}

// The whole file, or nothing when it is gone.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  RtClose(kJobFile);
  if (!RtOpen(kJobFile, path, RtFileMode::Input)) return std::nullopt;
  std::string bytes = RtInputChars(kJobFile, static_cast<int>(RtLof(kJobFile)));
  RtClose(kJobFile);
  return bytes;
}

// Back to the menu once the words above were read: a wait for Enter.
Jump BackToTheMenu(App& app) {
  RtColor(7);
  RtPrintStr(" メニューに戻ります", false);
  app.input.GuideNumber = kGuideBackToMenu;
  InputPointName(app);  // waits for Enter; the answer is ignored
  return {EntryOf(Routines().RepeatLastCommand)};
}

// The refused round trip: the file by its full path and why, that nothing
// changed, and a wait for Enter. The file holds the user's edits: the next
// round trip keeps them before it writes the table there (KeepRefusedEdits),
// and in the work folder, which goes at the end, they are kept at the end
// too. Kept in the data folder, at the first free numbered name (never over a
// file), which is said then, as is another place where the data folder takes
// them not; here the folder alone is said.
Jump RefuseRoundTrip(App& app, const std::string& path, const std::string& why) {
  points::Store& p = app.points;
  if (RtFileExists(path)) {
    p.SpreadsheetHoldsRefusedEdits = true;
    // Without a work folder the file is the data folder's own, which the end
    // leaves where it is.
    if (!app.shell.WorkFolder.empty()) {
      p.KeptSpreadsheetSlot = rt::RegisterKeptFile(rt::HostPath(path), rt::HostPath(app.shell.DataFolder));
    }
  }
  RtPrintStr("", true);
  RtColor(10);
  RtPrintStr(" " + path + " " + why, true);
  RtPrintStr(" 読込を中止しました。データは元のままです。", true);
  if (p.SpreadsheetHoldsRefusedEdits) {
    const std::string when =
        p.KeptSpreadsheetSlot >= 0 ? "もう一度表計算で編集する前か終了時" : "もう一度表計算で編集する前";
    RtPrintStr(" 編集された表は、" + when + "に " + app.shell.DataFolder +
                   " へ番号を付けた名前で残します（残した名前と場所はそのときに示します）。",
               true);
  }
  return BackToTheMenu(app);
}

// Edits a read refused are never written over unkept: before the round trip
// writes the table, they are kept by the end's own move (rt::KeepRegisteredFile:
// the first free numbered name in the data folder, else the end's other
// place), said with the path they have now, and no longer the end's to keep.
// A file the user removed meanwhile leaves nothing to keep. True when the
// round trip may go on; false, said, where nothing took the edits: they stay
// where they are, the next round trip tries again.
bool KeepRefusedEdits(App& app, const std::string& path) {
  points::Store& p = app.points;
  if (!p.SpreadsheetHoldsRefusedEdits) return true;
  rt::KeptFile edits{rt::HostPath(path), "", rt::HostPath(app.shell.DataFolder)};
  // Looked at past the kernel's cache: a file removed on the server behind a
  // mount a moment ago is gone.
  struct stat status;
  const bool gone = !rt::StatPastCache(edits.from.c_str(), AT_SYMLINK_NOFOLLOW, status) &&
                    (errno == ENOENT || errno == ENOTDIR);
  if (gone) {
    rt::ForgetKeptFile(p.KeptSpreadsheetSlot);
  } else {
    // Registered for this move alone where the end would not keep them.
    const bool forThisMove = p.KeptSpreadsheetSlot < 0;
    if (forThisMove) p.KeptSpreadsheetSlot = rt::RegisterKeptFile(edits.from, edits.folder);
    if (p.KeptSpreadsheetSlot >= 0) edits = rt::KeepRegisteredFile(p.KeptSpreadsheetSlot);
    if (edits.to.empty()) {
      if (forThisMove) {
        rt::ForgetKeptFile(p.KeptSpreadsheetSlot);
        p.KeptSpreadsheetSlot = -1;
      }
      RtPrintStr("", true);
      RtColor(10);
      RtPrintStr(" " + core::KeptFileWords(edits), true);
      RtPrintStr(" 編集された表を書き直さないよう、表計算での編集を中止しました。データは元のままです。", true);
      return false;
    }
    KeepInSight(app, " " + core::KeptFileWords(edits));  // the move forgot them
  }
  p.KeptSpreadsheetSlot = -1;
  p.SpreadsheetHoldsRefusedEdits = false;
  return true;
}

// The five point columns anew, every number with its default name, then the
// points read.
void ReplacePoints(App& app, const std::vector<points::SpreadsheetPoint>& read) {
  points::Store& p = app.points;
  const int capacity = static_cast<int>(p.PointCapacity);
  p.Reset(capacity);
  int n = 0;
  for (const points::SpreadsheetPoint& point : read) {
    ++n;
    const std::string name = point.name.empty() ? p.PointName(n) : point.name;
    p.Put(n, {name, point.x, point.y, point.z, point.attribute});
  }
  p.SetPointCount(n);
}

// A vertex whose number no longer carries its name takes the first point that
// does, so lines stay with their points when rows were deleted or moved.
void ReattachLineVertices(App& app) {
  const points::Store& p = app.points;
  cad::Lines& lines = app.lines;
  for (int k = 1; k <= lines.LineVertexCount; ++k) {
    const double number = lines.LinePointNumber(k);
    const std::string& name = lines.LinePointName(k);
    if (number >= 1 && number <= p.PointCapacity && p.PointName(number) == name) continue;
    for (int i = 1; i <= p.PointCount(); ++i) {
      if (p.PointName(i) == name) {
        lines.LinePointNumber(k) = i;
        break;
      }
    }
  }
}

}  // namespace

namespace points {

std::string SpreadsheetHeaderLine() {
  return "  点名,   X,   Y,   Z,  属性,,※ 終了は必ず[X][はい][保存][はい][はい]";
}

std::string SpreadsheetPointLine(const std::string& name, double x, double y, double z,
                                 const std::string& attribute) {
  const std::string numbers = RtFormatUsing("@, #######.##### , #######.##### , #####.####", {name, x, y, z});
  const std::string cell = "'" + attribute;
  if (cell.find(',') == std::string::npos) return numbers + " , " + cell;
  // A comma would end the cell: the cell goes in double quotes, its own
  // doubled, right after its comma (a quote after a blank opens no quoted cell).
  std::string quoted = "\"";
  for (const char c : cell) quoted += c == '"' ? std::string(2, c) : std::string(1, c);
  return numbers + " ," + quoted + "\"";
}

SpreadsheetRead ReadSpreadsheetPoints(std::string_view bytes, int capacity) {
  SpreadsheetRead read;
  auto refuseWhole = [&read](int line, const std::string& why) {
    read.points.clear();
    read.error = why;
    read.errorLine = line;
    return read;
  };
  auto refuse = [&](int line, const std::string& why) {
    return refuseWhole(line, "の" + rt::Digits(line) + "行目" + why);
  };
  CsvRows rows(bytes);
  // The header comes first: a file without it (emptied, or cut before it was
  // written whole) is not the one the round trip wrote.
  std::optional<Row> row = rows.Next();
  while (row && IsBlank(*row)) row = rows.Next();
  if (!row || !IsHeader(*row)) return refuse(row ? row->line : 1, "に見出しの行がありません。");
  int lastLine = 0;
  size_t lastCells = kPointColumns;
  while ((row = rows.Next())) {
    if (IsPassedOver(*row)) continue;
    if (static_cast<int>(read.points.size()) >= capacity) {
      return refuseWhole(row->line, "の行が多すぎます。" + rt::Digits(capacity) + " 点までです。");
    }
    SpreadsheetPoint point;
    point.name = TrimTrailingBlanks(CellOf(*row, 0));
    // An empty cell keeps the number's default name; any other name must be
    // one the job's file can give back.
    if (!RtTrim(point.name).empty()) {
      const std::string fault = PointNameFault(point.name);
      if (!fault.empty()) return refuse(row->line, "の点名(" + point.name + "): " + fault + "。");
    }
    for (const auto& [cell, value] : {std::pair{1, &point.x}, {2, &point.y}, {3, &point.z}}) {
      const std::string why = CoordinateOf(CellOf(*row, cell), *value);
      if (!why.empty()) return refuse(row->line, why);
    }
    point.attribute = AttributeOf(CellOf(*row, 4));
    // A line break a spreadsheet cell may hold: no file of the job keeps one in
    // an attribute (its next line would be read as a point).
    if (point.attribute.find_first_of("\r\n") != std::string::npos) {
      return refuse(row->line, "の属性に改行があります。");
    }
    // Kept as the job's point-list file keeps it (one that begins with a blank
    // or an apostrophe to 50 bytes): no attribute changes at a reopen.
    point.attribute = AttributeAsSaved(point.attribute);
    read.points.push_back(std::move(point));
    lastLine = row->line;
    lastCells = row->cells.size();
  }
  // A last row with fewer cells than a point has: the file ends in the middle
  // of it, and the rest of the table is missing too.
  if (lastCells < kPointColumns) return refuse(lastLine, "が途中で切れています。");
  return read;
}

}  // namespace points

Jump InputPointsBySpreadsheet(App& app) {
  const std::string path = SpreadsheetPath(app);
  if (!KeepRefusedEdits(app, path)) return BackToTheMenu(app);
  WriteSpreadsheetFile(app, path);
  RunSpreadsheet(app, path);
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return RefuseRoundTrip(app, path, "が見つかりません。");
  const points::SpreadsheetRead read = rt::ParseOfFile(path, [&] {
    return points::ReadSpreadsheetPoints(*bytes, static_cast<int>(app.points.PointCapacity));
  });
  if (!read.error.empty()) return RefuseRoundTrip(app, path, read.error);
  // Every row gone from a table that had points: taken as a file emptied by
  // mistake (points are deleted by the block deletion), not as an empty job.
  if (read.points.empty() && app.points.PointCount() > 0) {
    return RefuseRoundTrip(app, path, "に点の行がありません。");
  }
  ReplacePoints(app, read.points);
  ReattachLineVertices(app);
  try {
    RtKill(path);
  } catch (const RtError&) {
    // A file the spreadsheet left read-only stays; the points were taken.
  }
  return {EntryOf(Routines().NormalizeNamesThenPlot)};
}
