// The SIMA file: its menu, the writer of points and parcels, and the reader
// that takes a SIMA job (or a section file) back as points and parcels.
#include "files/sima_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app.h"
#include "core/constants.h"
#include "core/point_names.h"
#include "core/routines.h"
#include "core/work_files.h"
#include "files/coordinate_file_menu.h"
#include "files/coordinate_management.h"
#include "files/file_dialogs.h"
#include "files/line_file.h"
#include "files/parcel_records.h"
#include "files/result.h"
#include "files/sima_point_record.h"
#include "files/unsaved.h"
#include "files/unsaved_question.h"
#include "points/selection.h"
#include "runtime/blank_runs.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/folders.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "ui/input.h"

namespace files {
namespace {

constexpr int kKeptParcelBytes = 50;
// An "A01" record with a short name and its line end: what the text of the
// points' records is made room for at once.
constexpr size_t kTypicalPointRecordBytes = 78;

// ---- The section's last record, as the write closes it ----

// Whether a line ended where a writer that closes its records ends it: in the
// comma that closes the record.
bool EndsInClosingComma(std::string_view line) { return rt::TrimmedView(line).ends_with(','); }

// The first point, in number order, whose name without blanks at either end is
// `trimmedName`, or else its normalised form; 0 when none is (a vertex that a
// parcel file names "007" is the point that the job's reading named " 7").
int PointOfVertex(const points::Table& points, std::string_view trimmedName) {
  using Blanks = points::Table::Blanks;
  if (const int number = points.FindByName(trimmedName, 0, Blanks::kTrimmed)) return number;
  return points.FindByName(NormalizedPointName(std::string(trimmedName)), 0, Blanks::kTrimmed);
}

// The rewriting of "K.D" into the parcel section, item by item as the walk of
// the file hands them out.
class ParcelRewriter {
 public:
  explicit ParcelRewriter(const points::Table& points) : points_(points) {}

  SimaParcelSection Rewrite(const std::vector<std::string>& lines) {
    out_.lines.reserve(lines.size());
    area::WalkParcelLines(lines, [&](const area::ParcelItem& item) {
      if (out_.badLine == 0 && !IsPadding(item, lines)) Take(item);
    });
    CloseLastRecord();
    return std::move(out_);
  }

 private:
  enum class Last { Start, Empty, ParcelEnd, Text };

  // Whether the item is a line of NUL padding (IsSimaPadding), between the
  // blocks or inside one: a transfer's, no line of the parcels.
  static bool IsPadding(const area::ParcelItem& item, const std::vector<std::string>& lines) {
    if (item.kind == area::ParcelItemKind::kText) return IsSimaPadding(item.text);
    return item.kind == area::ParcelItemKind::kRecord && IsSimaPadding(lines[item.first.line]);
  }

  void Take(const area::ParcelItem& item) {
    switch (item.kind) {
      case area::ParcelItemKind::kText:
        TextLine(item.text);
        break;
      case area::ParcelItemKind::kBadHead:
        out_.badLine = static_cast<int>(item.first.line + 1);
        break;
      case area::ParcelItemKind::kHead:
        OpenParcel(item.fields);
        break;
      case area::ParcelItemKind::kRecord:
        Record(item.fields);
        break;
      case area::ParcelItemKind::kEnd:
        out_.lines.push_back(OtherRecord(item.fields));
        last_ = Last::ParcelEnd;
        break;
      case area::ParcelItemKind::kCut:
        out_.lines.emplace_back(area::kParcelEndRecord);
        last_ = Last::ParcelEnd;
        break;
    }
  }

  // The section's last line of data closed by its comma when the read judges
  // it for a cut (a title aside): a line between the blocks is written as it
  // stands, and a record of a writer that closes none, or a line that is only
  // a code's beginning ("A"), last in the file written, would read back as cut.
  // A last line of text stays as it is.
  void CloseLastRecord() {
    for (auto line = out_.lines.rbegin(); line != out_.lines.rend(); ++line) {
      if (HoldsNoSimaData(*line)) continue;
      rt::CommaFieldViewsOfLine(*line, views_);
      if (views_.front() == kSimaTitleCode) continue;
      if (IsJudgedForACut(*line) && !EndsInClosingComma(*line)) *line += ',';
      return;
    }
  }

  void TextLine(std::string_view line) {
    if (line.empty()) {
      // Only an empty line between two lines of text is kept.
      if (last_ == Last::Text) out_.lines.emplace_back();
      last_ = Last::Empty;
      return;
    }
    // As a read of the file written will take it: a line of text after a
    // parcel's "D99" on its line may be a boundary or triangle record.
    out_.lines.emplace_back();
    AppendParcelLineWithNormalizedNames(out_.lines.back(), line, views_);
    last_ = Last::Text;
  }

  void OpenParcel(std::span<const std::string_view> fields) {
    // The land number, the kind and what else the head holds, field by field
    // as every reader of "K.D" takes them (a quoted land number whole), cut to
    // the bytes kept with the quotes the cut text needs: a closing quote cut
    // off would take the rest of the line into the field on the way back.
    parcelText_ = "," + area::FieldsRecordWithin(fields, 2, kKeptParcelBytes - 1);
    out_.lines.push_back("D00," + RtNumText(serial_) + parcelText_);
    serial_ += 1;
    vertexCount_ = 0;
    first_.clear();
    previous_.clear();
    beforePrevious_.clear();
    last_ = Last::Text;
  }

  void Warn(std::string_view name) { out_.warnings.push_back({parcelText_, std::string(name)}); }

  // A record inside a parcel, by its code.
  void Record(std::span<const std::string_view> record) {
    const std::string_view code = record.empty() ? std::string_view() : record.front();
    if (code == "B01") {
      Boundary(record.size() > 2 ? record[2] : std::string_view());
    } else if (code == "E01") {
      Triangle(record);
    } else {
      out_.lines.push_back(OtherRecord(record));
    }
  }

  // Any other record as its fields, each followed by a comma; an empty one
  // (a line or a record of no field) gives an empty line. A code that the
  // walk keeps as it stands may open a quote that its line leaves open (`"D00`
  // inside a block): it ends the line as it stands, for a comma behind it
  // would stand inside its quote and read back as part of the field.
  static std::string OtherRecord(std::span<const std::string_view> record) {
    std::string line;
    for (const std::string_view field : record) {
      area::AppendTextField(line, field);
      if (!area::LeavesQuoteOpen(field)) line += ',';
    }
    return line;
  }

  // A boundary vertex, by the name that a read of the file written will keep.
  // One that no point bears is written nowhere and remembered nowhere, so that
  // the vertices the file written holds are dropped or kept the same way when
  // it is read and written again.
  void Boundary(std::string_view field) {
    const std::string name = KeptVertexName(rt::TrimmedView(field));
    const int number = PointOfVertex(points_, name);
    if (number == 0) {
      Warn(name);
      return;
    }
    vertexCount_ += 1;
    if (name == previous_ || name == first_ || name == beforePrevious_) {
      Warn(name);
      return;
    }
    if (vertexCount_ == 1) first_ = name;
    beforePrevious_ = previous_;
    previous_ = name;
    out_.lines.push_back(area::BoundaryPointRecord(number, name));
  }

  void Triangle(std::span<const std::string_view> fields) {
    std::array<area::StoredVertex, 3> corners;
    for (size_t k = 0; k < 3; ++k) {
      const size_t at = 2 + 2 * k;
      const std::string_view name = at < fields.size() ? fields[at] : std::string_view();
      const int number = PointOfVertex(points_, rt::TrimmedView(name));
      if (number == 0) {
        Warn(rt::TrimmedView(name));
        return;
      }
      corners[k] = {double(number), KeptVertexName(name)};
    }
    out_.lines.push_back(area::TriangleRecord(corners));
  }

  const points::Table& points_;
  SimaParcelSection out_;
  Last last_ = Last::Start;
  double serial_ = 1;
  std::string parcelText_;
  int vertexCount_ = 0;
  std::string first_, previous_, beforePrevious_;
  std::vector<std::string_view> views_;  // of a line of text, used again
};

}  // namespace

std::string SimaJobRecord(std::string_view jobName) { return "G00,1," + std::string(jobName) + ","; }

std::string SimaPointRecord(int sequence, std::string_view name, double x, double y, double z) {
  return SimaPointRecordOf(kSimaFilePoint, sequence, name, x, y, z);
}

SimaParcelSection SimaParcelSectionOf(const std::vector<std::string>& parcelFileLines, const points::Table& points) {
  return ParcelRewriter(points).Rewrite(parcelFileLines);
}

std::string KeptVertexName(std::string_view name) {
  return RtTrim(NormalizedPointName(std::string(name)));
}

namespace {

// Whether the line's first comma field may be the code of a boundary or a
// triangle record (blanks and a quote before it): a line that cannot be one
// is kept without being split.
bool MayBeVertexRecord(std::string_view line) {
  std::string_view head = rt::HalfWidthBlanksSkipped(line);
  if (head.starts_with('"')) head.remove_prefix(1);
  return head.starts_with("B01") || head.starts_with("E01");
}

}  // namespace

void AppendParcelLineWithNormalizedNames(std::string& out, std::string_view line,
                                         std::vector<std::string_view>& views) {
  if (!MayBeVertexRecord(line)) {
    out += line;
    return;
  }
  rt::CommaFieldViewsOfLine(line, views);
  const bool boundary = views.front() == "B01";
  if (!boundary && views.front() != "E01") {
    out += line;
    return;
  }
  std::vector<std::string> fields;  // made only when a name changes
  const size_t lastName = boundary ? 2 : 6;
  for (size_t k = 2; k <= lastName && k < views.size(); k += 2) {
    std::string name = KeptVertexName(views[k]);
    if (fields.empty() && name == views[k]) continue;
    if (fields.empty()) fields.assign(views.begin(), views.end());
    fields[k] = std::move(name);
  }
  // A line whose names stay is kept byte for byte.
  if (fields.empty()) {
    out += line;
  } else {
    out += area::FieldsRecord(fields);
  }
}

std::string ParcelLineWithNormalizedNames(std::string_view line) {
  std::string normalized;
  std::vector<std::string_view> views;
  AppendParcelLineWithNormalizedNames(normalized, line, views);
  return normalized;
}

}  // namespace files

// ---- The menu, the writer and the reader ----

namespace {

using core::kJobFile;
using core::kParcelFile;
constexpr int kGuideSimaMenu = 114;

std::string DataFile(const App& app, std::string_view name) {
  return core::WorkFilePath(app, name);
}

// Every file closed, the print buffer open again for the next command's report.
void CloseAllAndReopenPrintBuffer(const App& app) {
  RtCloseAll();
  RtOpen(core::kPrintBuffer, PrintBufferPath(app), RtFileMode::Append);
}

void ReportDroppedVertices(const std::vector<files::SimaVertexWarning>& warnings) {
  for (const files::SimaVertexWarning& w : warnings) {
    RtColor(7);
    RtPrintStr(w.parcelText + " " + w.name, true);
    RtColor(5);
    RtPrintStr(" 不具合あり修正します", true);
  }
}

// Says which line of "K.D" stopped the write; the files stay as they were.
void RefuseParcelFile(App& app, int lineNumber) {
  RtPrintStr("", true);
  RtColor(10);
  RtPrintStr(" " + std::string(core::kParcelWorkFileName) + " の" + RtNumText(lineNumber) +
                 "行目: 画地の行(D00)が読めません",
             true);
  RtPrintStr(" 保存を中止しました。ファイルは元のままです。", true);
  RtColor(7);
  RtPrintStr(" メニューに戻ります", false);
  InputPointName(app);  // waits for Enter
}

// Names the point whose coordinate does not fit the record; nothing is written.
void RefusePoint(App& app, double number) {
  const points::Store& p = app.points;
  RtPrintStr("", true);
  RtColor(10);
  RtPrintStr(" 点 " + RtTrim(p.PointName(number)) + " の座標がSIMAの桁に入りません", true);
  RtPrintStr(" 保存を中止しました。ファイルは元のままです。", true);
  RtColor(7);
  RtPrintStr(" メニューに戻ります", false);
  InputPointName(app);
}

// Every point 1 to PointCount, or the block chosen for choice 2 (nothing chosen
// goes to the result menu). The old SIMA file stays until the new one is whole.
void ChoosePoints(App& app) {
  if (app.job.SubmenuChoice != 2) {
    SelectAllPoints(app);
    return;
  }
  SelectPoints(app);
  if (app.points.SelectionLast == -1) JumpTo(ShowResultMenu);
}

bool IsCoordinatesOnly(double choice) { return std::floor(choice * 10 + 0.5) == 11; }

// After the SIMA save of `choice` landed: the whole job went into the file (a
// block is not the job), with the parcels unless the choice left them out, and
// the land survey table beside it whatever the choice.
void MarkSimaJobSaved(App& app, double choice, bool withParcels) {
  if (choice != 2) files::MarkJobSaved(app, files::JobFilePath(app));
  if (withParcels) files::MarkParcelsSaved(app);
  files::MarkSurveyTableSaved(app);
}

}  // namespace

Jump SimaFileMenu(App& app) {
  files::JobFiles& job = app.job;
  job.FileExtension = ".SIM";
  job.FirstPointToSave = 1;
  job.FirstVertexToSave = 1;
  RtPrintStr(" 1:座標+画地ｶｷｺﾐ  1.1:座標ｶｷｺﾐ  2:1ﾌﾞｶｷｺﾐ  3:ﾖﾐｺﾐ  4:ﾂｲｶﾖﾐｺﾐ", true);
  RtPrintStr(" 5:ｴﾃﾞｨﾀ ", false);
  app.input.GuideNumber = kGuideSimaMenu;
  InputMenuChoice(app);
  job.FileMenuChoice = app.input.AnswerValue;
  job.SubmenuChoice = app.input.AnswerValue;
  if (app.input.Answer.empty()) return {CoordinateManagementMenu};
  switch (RtWhole(job.FileMenuChoice)) {
    case 1:
    case 2:
      return {WriteSimaFile};
    case 3:
    case 4:
      return {ChooseAndReadSimaFile};
    case 5:
      return {EditFileWithEditor};
    default:
      return {CoordinateManagementMenu};
  }
}

bool files::WriteSimaJob(App& app) {
  const double choice = app.job.SubmenuChoice;
  const bool withParcels = !IsCoordinatesOnly(choice) && choice != 2;
  const points::Store& p = app.points;

  // The parcels are rewritten before anything is written: a "K.D" that cannot
  // be read leaves every file as it was.
  files::SimaParcelSection parcels;
  if (withParcels) {
    parcels = files::SimaParcelSectionOf(area::ReadParcelFileLines(app), p);
    if (parcels.badLine != 0) {
      files::DropRefusedSave(app);
      RefuseParcelFile(app, parcels.badLine);
      return false;
    }
  }

  // The file being written, and the file the user saved, for the report of a refused save.
  std::string writing = files::JobFilePath(app, ".SEN");
  const std::string saved = files::JobFilePath(app);
  try {
    // The SIMA file and its connection-line file replace the old ones together.
    RtFileGroup together;
    SaveConnectionLineFile(app);
    writing = files::JobFilePath(app);
    ChoosePoints(app);
    // A name the job could not be read back with stops the save as a coordinate too wide does.
    files::CheckPointNamesToWrite(app);
    const int last = RtWhole(p.SelectionLast);
    // The lines of the points, each record built in place behind the last.
    std::string records = files::SimaJobRecord(app.settings.ZA);
    records.reserve(static_cast<size_t>(last + 1) * kTypicalPointRecordBytes);
    records += rt::kLineEnd;
    records += "A00,";
    records += rt::kLineEnd;
    const files::SimaPointWriter writer(files::kSimaFilePoint);
    for (int k = 0; k <= last; ++k) {
      const double n = p.SelectionList(k);
      if (!writer.AppendTo(records, k + 1, p.PointName(n), p.PointX(n), p.PointY(n), p.PointZ(n))) {
        files::DropRefusedSave(app);
        RefusePoint(app, n);  // the group drops the .SEN
        return false;
      }
      records += rt::kLineEnd;
    }
    records += "A99,";
    records += rt::kLineEnd;
    // The parcel section behind the points, in the one write.
    for (const std::string& line : parcels.lines) {
      records += line;
      records += rt::kLineEnd;
    }
    // Written beside the old file, which it replaces at the commit.
    RtOpen(kJobFile, files::JobFilePath(app), RtFileMode::Output);
    RtPrintToFile(kJobFile, records, false);
    RtCommit(kJobFile);
    // The land survey table beside it, with them (a missing table is passed over).
    writing = files::JobFilePath(app, ".csv");
    RtFileCopy(DataFile(app, core::kSurveyCsvName), writing);
    // A signal during the renames comes when the files have landed and are
    // marked so: it drops only what they do not hold.
    together.Commit([&] { MarkSimaJobSaved(app, choice, withParcels); });
  } catch (const RtError& error) {
    // The job is not saved: it keeps its name and no new file stays behind.
    // A group stopped at a failed rename keeps what it landed, which the
    // report names.
    files::DropRefusedSave(app);
    if (!files::IsRefusedSave(error.number())) throw;
    CloseAllAndReopenPrintBuffer(app);
    files::ReportRefusedSave(app, error, writing, saved);
    return false;
  }
  ReportDroppedVertices(parcels.warnings);
  RtCloseAll();
  files::ForgetUnreadFile(app, files::JobFilePath(app));
  CloseAllAndReopenPrintBuffer(app);
  return true;
}

namespace {

// The whole SIMA file in hand, read and checked before anything of the job
// changes; a file that cannot be taken is told (JobReadRefused).
files::SimaRead ReadWholeSimaFile(App& app, bool appending, double firstNumber) {
  files::OpenJobFileToRead(app);
  const std::string bytes = rt::RestOfFile(kJobFile);
  RtClose(kJobFile);
  const std::string path = files::JobFilePath(app);
  files::SimaRead read = rt::ParseOfFile(path, [&] { return files::ParseSimaText(bytes); });
  try {
    if (read.badLine != 0) files::RaiseBadJobFileLine(app, read.badLine, read.badError, read.badReason);
    // Read as the job (from the menu in place of it, or at start), a file
    // without points would leave none, under the name of a file that holds no job.
    if (!appending && read.points.points.empty()) {
      files::RefuseJobFile(app, " には点のレコード(A01,H01,I02)がありません。");
    }
    files::CheckPointListFits(app, read.points, firstNumber, 0, false);
  } catch (const files::JobReadRefused&) {
    files::RememberUnreadFile(app, path);
    throw;
  }
  files::ForgetUnreadFile(app, path);
  return read;
}

// The parcels read, written to the parcel work file "K.D" opened in `mode`.
// The points' names are normalised after the read: the parcels name them so too.
void WriteParcels(App& app, const files::SimaRead& read, area::ParcelFileWrite how) {
  std::string text;
  text.reserve(read.parcelText.size());
  std::vector<std::string_view> views;
  for (std::string_view rest = read.parcelText; !rest.empty();) {
    files::AppendParcelLineWithNormalizedNames(text, rt::NextLine(rest), views);
    text += rt::kLineEnd;
  }
  area::WriteParcelFileText(app, text, how);
}

// The file's parcels into "K.D" and the land survey table saved beside the
// file into "K.csv". A fresh read replaces both together: the table by the one
// beside the file (none there: the old one goes), "K.D" by the file's parcels,
// so that a table that cannot be replaced leaves both as they were. Any other
// read appends the parcels to "K.D" last (a failed append cuts it back); a
// plain read takes the table beside the file too, which lands only once the
// append has. An appending read keeps the job's own table: the one beside the file
// read belongs to another job (or is an older save of this one) and would
// replace the rows of the job's own parcels.
void PutParcelsAndTableInPlace(App& app, const files::SimaRead& read, bool fresh, bool appending) {
  const std::string tablePath = DataFile(app, core::kSurveyCsvName);
  RtClose(kParcelFile);
  RtFileGroup parcels;
  if (fresh) WriteParcels(app, read, area::ParcelFileWrite::kReplace);
  if (!appending && !RtFileCopy(files::JobFilePath(app, ".csv"), tablePath) && fresh) RtKill(tablePath);
  if (!fresh) WriteParcels(app, read, area::ParcelFileWrite::kAppend);
  parcels.Commit();
}

Jump ReadSimaJob(App& app) {
  files::JobFiles& job = app.job;
  // The rounded choice: 3.2 reads like 3, so no menu answer reaches the plain
  // read with a ListPointNumber left from some earlier read.
  const double choice = std::isfinite(job.FileMenuChoice) ? std::round(job.FileMenuChoice) : 0;
  const bool fresh = choice == 3;
  const bool appending = choice == 4;
  if (fresh || appending) job.FileMenuChoice = choice;  // the connection-line read agrees
  const double firstNumber = fresh ? 1 : appending ? app.points.PointCount() + 1 : job.ListPointNumber;

  // The whole file first: nothing of the job, its name included, changes before
  // it is read.
  files::SimaRead read;
  try {
    read = ReadWholeSimaFile(app, appending, firstNumber);
  } catch (const files::JobReadRefused&) {
    files::EndRefusedRead(app);
  } catch (const RtError&) {
    files::DropUnlandedRead(app);
    throw;
  }

  ShowLoadingMessage(app);
  // The work files take the file's parcels and table before anything of the
  // job in memory changes: a work file that cannot be written refuses the
  // read, and the job stays as it was.
  try {
    PutParcelsAndTableInPlace(app, read, fresh, appending);
  } catch (const RtError&) {
    files::RememberUnreadFile(app, files::JobFilePath(app));
    files::DropUnlandedRead(app);
    throw;
  }
  files::LandRead(app);
  if (!read.missingEnds.empty()) {
    const std::string file = " " + files::FileNameOf(files::JobFilePath(app));
    for (const std::string& end : read.missingEnds) {
      KeepInSight(app, file + " には終わりのレコード(" + end + ")がありません。");
    }
    // A DC2 ended the data before the file's end: the lines behind it were not read.
    KeepInSight(app, read.endOfDataLine != 0
                         ? file + " の" + RtNumText(read.endOfDataLine) + "行目: データの終わり(DC2)まで読みました。"
                         : std::string(" ファイルの終わりまで読みました。"));
  }
  if (fresh) {
    ClearAllData(app);
    app.area.LabelCount = 0;
  }
  if (appending) app.settings.ZA = job.KeptJobName;

  job.ListPointNumber = firstNumber;
  files::StorePointList(app, read.points);
  app.shell.ScaleFactor = 1;
  CloseAllAndReopenPrintBuffer(app);
  LoadConnectionLineFileUnlessAppending(app);
  if (!appending) {
    // The job and the parcels are what the file holds, the names as the plot
    // after this normalises them.
    NormalizePointNames(app);
    files::MarkJobSaved(app, files::JobFilePath(app));
    files::MarkParcelsSaved(app);
    files::MarkSurveyTableSaved(app);
  }
  return {EntryOf(Routines().NormalizeNamesThenPlot)};
}

}  // namespace

Jump WriteSimaJobFiles(App& app) {
  files::WriteSimaJob(app);
  return {CoordinateManagementMenu};
}

Jump WriteSimaFile(App& app) {
  ShowSaveFileDialog(app);
  if (app.job.ChosenFilePath.empty()) return {CoordinateManagementMenu};
  files::WriteSimaJob(app);
  return {CoordinateManagementMenu};
}

Jump ChooseAndReadSimaFile(App& app) {
  files::JobFiles& job = app.job;
  // A read in place of the job drops it, its parcels and its land survey table:
  // what is unsaved there is asked about first.
  if (RtWhole(job.FileMenuChoice) == 3 && !files::MayReplaceJob(app, true)) return {CoordinateManagementMenu};
  const std::string jobName = app.settings.ZA;
  if (!files::ChooseFileToRead(app)) return {CoordinateManagementMenu};
  // An appending read keeps the job's name: its later saves go to its own files.
  if (RtWhole(job.FileMenuChoice) == 4) job.KeptJobName = jobName;
  return ReadSimaJob(app);
}

Jump ReadSimaFile(App& app) { return ReadSimaJob(app); }
