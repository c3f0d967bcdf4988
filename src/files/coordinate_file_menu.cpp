// The coordinate-file menu: saving the job as a point-list file with its
// connection-line file, and loading a job from them.
#include "core/point_names.h"
#include "files/coordinate_file_menu.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/app.h"
#include "core/constants.h"
#include "core/file_error_texts.h"
#include "core/routines.h"
#include "core/work_files.h"
#include "files/coordinate_management.h"
#include "files/file_dialogs.h"
#include "files/line_file.h"
#include "files/parcel_records.h"
#include "files/point_list.h"
#include "files/result.h"
#include "files/unsaved.h"
#include "files/unsaved_question.h"
#include "points/selection.h"
#include "points/table.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/termination.h"
#include "runtime/text.h"
#include "ui/input.h"

namespace {

using core::kJobFile;
using core::kParcelFile;
constexpr int kGuideFileMenu = 113;

constexpr double kChoiceWrite = 1;
constexpr double kChoiceBlockWrite = 2;
constexpr double kChoiceRead = 3;

}  // namespace

// ---- Loading ----

[[noreturn]] void files::RefuseJobFile(const App& app, std::string_view reason) {
  std::string name = app.settings.ZA + app.job.FileExtension;
  if (name.empty()) name = app.shell.JobFolder;  // a folder named as the file
  RtPrintStr("", true);
  RtColor(10);
  RtPrintStr(" " + name + std::string(reason), true);
  RtPrintStr(" 読込を中止しました。データは元のままです。", true);
  RtColor(7);
  throw files::JobReadRefused{};
}

[[noreturn]] void files::EndRefusedRead(App& app) {
  files::DropUnlandedRead(app);
  WaitBeforeTheMenu(app);
  JumpTo(ShowResultMenu);
}

void files::OpenJobFileToRead(App& app) {
  const std::string path = files::JobFilePath(app);
  if (RtFolderExists(path)) files::RefuseJobFile(app, " はフォルダです。");
  try {
    if (RtOpen(kJobFile, path, RtFileMode::Input)) return;
  } catch (const RtError& error) {
    if (error.number() != kErrAccessDenied) throw;
    const std::string why = core::RefusalWords(path, false);
    files::RefuseJobFile(app, why.empty() ? " を読む権限がありません。" : why);
  }
  files::RefuseJobFile(app, " が見つかりません。");
}

namespace {

using files::OpenJobFileToRead;

// The job loading. The file is read whole, and the parcels of the job in
// memory leave the parcel work file, before anything of the job in memory
// changes: a missing or bad file, or a parcel file that cannot be emptied,
// leaves the points, the lines, the parcel work file and the job's path (as it
// was before the file was named) as they were; only then are the tables
// cleared (when the read replaces the job) and the points stored.
Jump LoadJob(App& app, bool clearFirst, bool emptyParcels) {
  const std::string path = files::JobFilePath(app);
  files::JobFiles& job = app.job;
  const double firstNumber = job.FileMenuChoice == kChoiceRead ? 1 : app.points.PointCount() + 1;
  const double vertexCountBefore = clearFirst ? 0 : app.lines.LineVertexCount;
  files::PointListRead read;
  try {
    OpenJobFileToRead(app);
    try {
      read = files::ReadPointListEntries(app);
      files::CheckPointListFits(app, read, firstNumber, vertexCountBefore,
                                job.ConnectionFileFound == 0);
      if (emptyParcels) files::EmptyParcelWorkFile(app);
    } catch (...) {
      // The job in memory stays, and did not come from this file: a save
      // over the file asks first.
      files::RememberUnreadFile(app, path);
      throw;
    }
  } catch (const files::JobReadRefused&) {
    files::EndRefusedRead(app);
  } catch (const RtError&) {
    files::DropUnlandedRead(app);
    throw;
  }
  files::ForgetUnreadFile(app, path);
  files::LandRead(app);

  if (clearFirst) ClearAllData(app);
  job.ListPointNumber = firstNumber;
  app.shell.ScaleFactor = 1;
  files::StorePointList(app, read);
  ShowLoadingMessage(app);
  LoadConnectionLineFileUnlessAppending(app);
  if (emptyParcels) {
    // A read in place of the job: the job is what the file holds, with the
    // names as the plot after this normalises them.
    NormalizePointNames(app);
    files::MarkJobSaved(app, path);
  }
  return {EntryOf(Routines().NormalizeNamesThenPlot)};
}

// ---- Writing ----

// The save dialog until the chosen point file can be saved with its
// connection-line file: a read-only .SEN beside it, which a full save would
// rewrite too, is refused before either file is written, like a read-only point
// file. False when the dialog was cancelled.
bool ChooseFileToSave(App& app) {
  for (;;) {
    ShowSaveFileDialog(app);
    if (app.job.ChosenFilePath.empty()) return false;
    if (!files::SavesConnectionLineFile(app) || !RtIsReadOnly(files::JobFilePath(app, ".SEN"))) {
      return true;
    }
    const std::string refusal = files::ReadOnlyMessage(app.settings.ZA + ".SEN ");
    const std::string chosen = app.job.ChosenFilePath;
    files::DropRefusedSave(app);  // no empty point file of that name stays
    files::ReportRefusedFile(app, chosen, refusal);
  }
}

// A save about to overwrite a job file whose read was refused says so and asks:
// the job in memory did not come from that file, and what the file holds beyond
// it would be lost. Only "Y" lets the save go on.
bool MayOverwriteUnreadFiles(App& app, const std::vector<std::string>& targets) {
  std::vector<std::string> unread;
  for (const std::string& target : targets) {
    if (files::IsUnreadFile(app, target)) unread.push_back(target);
  }
  if (unread.empty()) return true;
  RtPrintStr("", true);
  RtColor(10);
  for (const std::string& path : unread) {
    RtPrintStr(" " + files::FileNameOf(path) + " は読込のとき読めなかったファイルです。", true);
  }
  RtPrintStr(" いまのデータはそのファイルから読んだものではありません。", true);
  RtPrintStr(" 上書きすると、読めなかった内容は失われます。", true);
  RtColor(7);
  if (AskYesNo(app, "上書きしますか[Y,N] N ", app.input.GuideNumber, false)) return true;
  RtPrintStr(" 保存を中止しました。ファイルは元のままです。", true);
  return false;
}

}  // namespace

bool files::IsRefusedSave(int errorNumber) {
  return errorNumber == kErrDiskFull || errorNumber == kErrDeviceFault || errorNumber == kErrAccessDenied ||
         errorNumber == kErrPathNotFound || errorNumber == kErrBadFileName ||
         errorNumber == kErrOverflow || errorNumber == kErrReplaceDeclined || errorNumber == kErrFolderInUse;
}

namespace {

std::string WriteFailureReason(int errorNumber, const std::string& path) {
  if (const std::string why = core::RefusalWords(path, true); !why.empty()) return files::FileNameOf(path) + why;
  return std::string(core::RefusedSaveReasonOf(errorNumber));
}

// The files of `names` by their names alone, "、" between them.
std::string FileNamesOf(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : "、") + files::FileNameOf(name);
  return joined;
}

}  // namespace

void files::SayWhatTheStoppedSaveLeft(const RtError& error, std::string_view stopped) {
  const RtStoppedGroup* group = error.stoppedGroup();
  if (group == nullptr || group->landed.empty()) {
    RtPrintStr(" " + std::string(stopped) + "ファイルは元のままです。", true);
  } else {
    // The group is split: what landed stays, and the words say which.
    RtPrintStr(" " + std::string(stopped), true);
    RtPrintStr(" " + FileNamesOf(group->landed) + " は保存しました。", true);
    RtPrintStr(" " + FileNamesOf(group->left) + " は元のままです。", true);
  }
  // The stop is neither marked nor noted (the medium and the configuration
  // folder refused every write): the next start may land the rest.
  if (group != nullptr && group->neitherMarkedNorNoted) {
    RtPrintStr(" 中止した保存は、次に起動したときに完了することがあります。", true);
  }
  // Said: a signal from here on ends the program with the words of rest.
  rt::StoppedSaveShown();
}

void files::ReportRefusedSave(App& app, const RtError& error, const std::string& writing, const std::string& saved) {
  const int errorNumber = error.number();
  const std::string& path = error.stoppedGroup() ? error.path() : errorNumber == kErrFolderInUse ? saved : writing;
  RtPrintStr("", true);
  RtColor(10);
  const bool declined = errorNumber == kErrReplaceDeclined;
  if (errorNumber != kErrOverflow && !declined) {
    RtPrintStr(" " + files::FileNameOf(path) + " を書き込めませんでした。", true);
    RtPrintStr(" " + WriteFailureReason(errorNumber, path), true);
  }
  SayWhatTheStoppedSaveLeft(error, "保存を中止しました。");
  RtColor(7);
  // The user has just said so: nothing more to read before the menu.
  if (declined) return;
  RtPrintStr(" メニューに戻ります", false);
  InputPointName(app);  // waits for Enter; the answer is ignored
}

namespace {

Jump DispatchFileMenu(double choice) {
  switch (RtWhole(choice)) {
    case 1:
    case 2:
      return {WriteCoordinateFile};
    case 3:
      return {OpenCoordinateFile};
    case 4:
      return {AppendCoordinateFile};
    case 5:
      return {EditFileWithEditor};
    default:
      return {CoordinateManagementMenu};
  }
}

}  // namespace

Jump CoordinateFileMenu(App& app) {
  files::JobFiles& job = app.job;
  job.FirstVertexToSave = 1;
  job.FirstPointToSave = 1;
  job.FileExtension = ".PRN";
  RtPrintStr(" ﾌｧｲﾙ 1:ｶｷｺﾐ  2:1ﾌﾞｶｷｺﾐ  3:ﾖﾐｺﾐ  4:ﾂｲｶﾖﾐｺﾐ  5:ｴﾃﾞｨﾀ ", false);
  app.input.GuideNumber = kGuideFileMenu;
  InputMenuChoice(app);
  job.FileMenuChoice = app.input.AnswerValue;
  job.SubmenuChoice = app.input.AnswerValue;
  return DispatchFileMenu(job.FileMenuChoice);
}

Jump WriteCoordinateFile(App& app) {
  if (!ChooseFileToSave(app)) return {CoordinateManagementMenu};
  return files::WriteJobPointFiles(app) ? Jump{ShowResultMenu} : Jump{CoordinateManagementMenu};
}

bool files::ChoosePointFileToSave(App& app) { return ChooseFileToSave(app); }

bool files::WriteJobPointFiles(App& app) {
  std::vector<std::string> targets = {files::JobFilePath(app)};
  const bool whole = files::SavesConnectionLineFile(app);
  if (whole) targets.push_back(files::JobFilePath(app, ".SEN"));
  if (!MayOverwriteUnreadFiles(app, targets)) {
    files::DropRefusedSave(app);
    return false;
  }
  std::string writing = targets.front();
  try {
    // The point file and its connection-line file replace the old ones together,
    // once both are written: never a new point file beside old lines.
    RtFileGroup together;
    ChoosePointsAndOpenOutput(app);
    WriteSelectedPoints(app);
    RtCommit(kJobFile);
    writing = targets.back();
    SaveConnectionLineFile(app);
    // A signal during the renames comes once the job is marked saved.
    together.Commit([&] {
      // A block is not the job; the whole write is, lines included.
      if (whole) files::MarkJobSaved(app, targets.front());
    });
  } catch (const RtError& error) {
    // The job is not saved: it keeps its name and no new file stays behind.
    // A group stopped at a failed rename keeps what it landed, which the
    // report names.
    files::DropRefusedSave(app);
    if (!files::IsRefusedSave(error.number())) throw;
    files::ReportRefusedSave(app, error, writing, targets.front());
    return false;
  }
  for (const std::string& target : targets) files::ForgetUnreadFile(app, target);
  return true;
}

void ChoosePointsAndOpenOutput(App& app) {
  if (app.job.SubmenuChoice == kChoiceBlockWrite) {
    SelectBlockAndOpenOutput(app);
    return;
  }
  SelectAllPoints(app);
  OpenOutputFileFresh(app);
}

void SelectBlockAndOpenOutput(App& app) {
  SelectPoints(app);
  if (app.points.SelectionLast == -1) JumpTo(ShowResultMenu);
  OpenOutputFileFresh(app);
}

Jump OpenCoordinateFile(App& app) {
  // The read drops the job and its parcels: what is unsaved there is asked about first.
  if (!files::MayReplaceJob(app, false)) return {CoordinateManagementMenu};
  if (!files::ChooseFileToRead(app)) return {CoordinateManagementMenu};
  return LoadJob(app, true, true);
}

Jump AppendCoordinateFile(App& app) {
  if (!files::ChooseFileToRead(app)) return {CoordinateManagementMenu};
  return LoadJob(app, false, false);
}

Jump LoadCoordinateFile(App& app) { return LoadJob(app, false, true); }

void ClearAllData(App& app) {
  // A new job: no file holds it yet (a read that follows marks its own file),
  // so the tables keep nothing of the old one to compare with.
  files::ForgetJobFile(app);
  points::Store& p = app.points;
  const int capacity = RtWhole(p.PointCapacity);
  p.Reset(capacity);
  cad::Lines& lines = app.lines;
  lines.LinePointName.Dimension(2 * capacity);
  lines.LinePointNumber.Dimension(2 * capacity);
  lines.LineType.Dimension(2 * capacity);
  lines.LineLayer.Dimension(2 * capacity);
  lines.LineArc.Dimension(2 * capacity);
  app.route.RouteValue.Dimension(999);
  app.route.VerticalTable.Dimension(999);
  lines.LineVertexCount = 0;
  // The next job's lines are all new: the writer's duplicate check compares
  // only vertices above the ones that came from the line file.
  lines.LoadedVertexCount = 0;
}

namespace files {

void EmptyParcelWorkFile(App& app) {
  // An empty file put in place of the old one: a file that cannot be replaced
  // keeps its parcels.
  area::WriteParcelFile(app, {}, area::ParcelFileWrite::kReplace);
}

}  // namespace files
