// The save and open dialogs and the job path they set.
#include "files/file_dialogs.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "core/app.h"
#include "core/constants.h"
#include "core/file_error_texts.h"
#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/desktop.h"
#include "runtime/dialogs.h"
#include "runtime/errors.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/folders.h"
#include "runtime/text.h"

namespace {

using core::kJobFile;
constexpr std::string_view kSaveTitle = "ﾌｧｲﾙ書込";
constexpr std::string_view kOpenTitle = "ﾌｧｲﾙ読込";
// The file types of the system that the open dialog offers after the caller's own.
constexpr std::string_view kOpenDialogTypes =
    ";ケルノ(*.PRN);標準(*.SIM);野帳(*.Y);結線(*.SEN);路線(*.RSN);ﾌﾟﾘﾝﾄ(*.TXT);(*.*);"
    "ソキア(*.SD);(*.CSV);(*.PRT);(*.S3P);(*.DAT);(*.DXF);(*.DD);(*.DEF)";
constexpr int kMessageColour = 10;
constexpr int kNormalColour = 7;
constexpr double kReadOnlyPause = 300;  // 3 seconds, in units of 10 ms

std::string Proposal(const App& app) { return app.settings.ZA + app.job.FileExtension; }

// The save proposes no name for a job that has none: the extension alone
// would name a hidden file, which the next such save replaces unasked.
std::string SaveProposal(const App& app) {
  return files::HasFileName(app.settings.ZA) ? Proposal(app) : std::string();
}

// What the save dialog proposes: where it asks again after a refusal, the
// refused file as the user chose it (its folder too), so that an OK never
// takes the job's own file in place of the name typed; else SaveProposal.
std::string ProposalAfterRefusal(App& app) {
  const std::string refused = std::exchange(app.job.RefusedFilePath, {});
  return files::HasFileName(files::SplitJobPath(refused).name) ? refused : SaveProposal(app);
}

// Creates the chosen file empty when it is new (true then), claimed in
// `claim` (a signal removes it while it is still that empty file); an
// existing file keeps its content until the caller rewrites it.
bool CreateIfMissing(const std::string& path, RtEmptyFileClaim& claim) {
  if (RtFileExists(path)) return false;
  claim = RtClaimNewFile(path);
  return true;
}

// Whether a file that stands at the chosen name is asked about before it is
// taken. At a terminal the typed name is all the person saw of the file
// (another job's file, or the job's own named by a slip). The desktop's
// chooser asks about the name it returns, but not about a file the program
// takes under another name: one the save completed with the job's extension
// after the chooser returned ("DAY" typed, DAY.DXF taken), or one spelt
// otherwise than typed ("DAY〜3.DXF" typed, "DAY～3.DXF" there). Those are asked
// here, and a name the chooser asked about is not asked twice. A script's
// answer stands for the confirmation.
bool AsksBeforeTaking(const std::string& chosen) {
  return rt::TypedAtTerminal() || (rt::DesktopActive() && !RtSaveChooserAskedAbout(chosen));
}

// The question over a file that stands at the chosen name, where one is asked
// (AsksBeforeTaking); Cancel, the default, also the end of the input, keeps
// the file.
bool MayTakeExistingFile(const std::string& chosen) {
  if (!AsksBeforeTaking(chosen) || !RtFileWouldBeTaken(chosen)) return true;
  const std::string question = files::AskedFileName(chosen) + " はすでにあります。上書きしますか";
  return RtMessageBox(question, core::kProgramCaption, kButtonsOkCancelCancelDefault, kIconWarning) == 0;
}

// Why a new name could not be claimed, by the error the claim met (the one
// mapping of a failed write, rt::WriteErrorNumber): a folder that refuses the
// file and a name the file system takes no file by are the user's to change;
// a full disk, a missing folder, a failing device, a name another program
// took meanwhile, another program saving into the folder are said as a save
// says them.
constexpr std::string_view kFolderRefuses = "このフォルダには書き込めません。場所を変更してください";

std::string_view ClaimRefusal(int errorNumber) {
  switch (errorNumber) {
    case kErrAccessDenied:
      return kFolderRefuses;
    case kErrBadFileName:
      return "このファイルは作れません。名か場所を変更してください";
    default:
      return core::RefusedSaveReasonOf(errorNumber);
  }
}

// Takes the chosen file for the save: creates it empty when it is new (and says
// so in `created`, its claim in `claim`). Returns
// why it cannot be saved, or "" when it can: a read-only file, a folder that
// takes no new file, or a file that cannot be made there (ClaimRefusal), a
// name another program took since the dialog looked among them. Checked before the
// dialog returns, so that no save fails on it half-way.
std::string TakeChosenFile(const std::string& chosen, bool& created, RtEmptyFileClaim& claim) {
  created = false;
  if (!files::HasFileName(files::SplitJobPath(chosen).name)) {
    return "  " + chosen + "\n  ファイル名がありません。名を変更してください";
  }
  if (RtIsReadOnly(chosen)) return files::ReadOnlyMessage("このファイル");
  if (RtIsReadOnlyFolder(files::SplitJobPath(chosen).folder)) {
    return "  " + chosen + "\n  " + std::string(kFolderRefuses);
  }
  try {
    created = CreateIfMissing(chosen, claim);
  } catch (const RtError& error) {
    return "  " + chosen + "\n  " + std::string(ClaimRefusal(error.number()));
  }
  return "";
}

}  // namespace

namespace files {

std::size_t LastFolderSeparator(std::string_view path) {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto c = static_cast<unsigned char>(path[i]);
    if (rt::IsLeadByte(c) && i + 1 < path.size()) {
      ++i;  // the trail byte may be "\" but is no separator
    } else if (c == '/' || c == '\\') {
      last = i;
    }
  }
  return last;
}

JobPath SplitJobPath(std::string_view path) {
  const std::size_t separator = LastFolderSeparator(path);
  const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
  const std::string_view fileName = path.substr(nameStart);
  // No trail byte of a double-byte character is ".", so a plain search is exact.
  const std::size_t dot = fileName.rfind('.');
  const std::size_t nameLength = dot == std::string_view::npos ? fileName.size() : dot;
  return {std::string(path.substr(0, nameStart)), std::string(fileName.substr(0, nameLength)),
          std::string(fileName.substr(nameLength))};
}

bool HasFileName(std::string_view name) { return !RtTrim(name).empty(); }

std::string FileNameOf(std::string_view path) {
  const JobPath parts = SplitJobPath(path);
  return parts.name + parts.extension;
}

std::string AskedFileName(const std::string& path) {
  std::string current = RtCurDir();
  if (!current.ends_with('/')) current += '/';
  return SplitJobPath(path).folder == current ? FileNameOf(path) : path;
}

std::string JobFilePath(const App& app, std::string_view extension) {
  return app.shell.JobFolder + app.settings.ZA + std::string(extension);
}

std::string JobFilePath(const App& app) { return JobFilePath(app, app.job.FileExtension); }

std::string SaveDialogTypeList(std::string_view extension) {
  // The trailing comma leaves an empty pattern, so the entry offers exactly the extension.
  return "(*" + std::string(extension) + ",);(*.TXT)";
}

std::string OpenDialogTypeList(std::string_view extension) {
  return "(*" + std::string(extension) + ")" + std::string(kOpenDialogTypes);
}

std::string ReadOnlyMessage(std::string_view whichFile) {
  return "  " + std::string(whichFile) + "は読込専用です。名を変更してください";
}

void ReportRefusedFile(App& app, const std::string& refused, const std::string& message) {
  app.job.RefusedFileNote = message;
  app.job.RefusedFilePath = refused;
  RtColor(kMessageColour);
  RtPrintStr("", true);
  std::string_view rest = message;
  for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
    RtPrintStr(std::string(rest.substr(0, end)), true);
    rest.remove_prefix(end + 1);
  }
  RtPrintStr(std::string(rest), false);
  RtWait(kReadOnlyPause);
  RtColor(kNormalColour);
  RtPrintStr("", true);
}

bool IsUnreadFile(const App& app, const std::string& path) {
  return std::any_of(app.job.UnreadFiles.begin(), app.job.UnreadFiles.end(),
                     [&path](const std::string& unread) { return RtSameFile(unread, path); });
}

void RememberUnreadFile(App& app, const std::string& path) {
  if (!IsUnreadFile(app, path)) app.job.UnreadFiles.push_back(path);
}

void ForgetUnreadFile(App& app, const std::string& path) {
  std::erase_if(app.job.UnreadFiles,
                [&path](const std::string& unread) { return RtSameFile(unread, path); });
}

KeptJobPath::KeptJobPath(const App& app)
    : folder_(app.shell.JobFolder),
      name_(app.settings.ZA),
      extension_(app.job.FileExtension),
      workingFolder_(RtCurDir()) {}

void KeptJobPath::Restore(App& app) const {
  app.shell.JobFolder = folder_;
  app.settings.ZA = name_;
  app.job.FileExtension = extension_;
  try {
    RtChdir(workingFolder_);
  } catch (const RtError&) {
    // A working folder removed meanwhile: the job's path still names the job.
  }
}

namespace {

// Removes a file the save dialog made when it still holds nothing.
void RemoveIfEmpty(const std::string& path) {
  if (path.empty() || !RtIsEmptyFile(path)) return;
  try {
    RtKill(path);
  } catch (const RtError&) {
    // It holds nothing: left behind, it loses nothing.
  }
}

// The save in hand ends as it stands: what it put in place stays.
void EndSave(SaveInHand& save) {
  save.pending = false;
  save.claim.reset();
}

// The one undo of the save in hand: the file the dialog made goes when it is
// still empty, the save ends, and the job takes back its path.
void UndoSaveInHand(App& app) {
  SaveInHand& save = app.job.PendingSave;
  if (save.created) RemoveIfEmpty(save.chosen);
  EndSave(save);
  app.job.ChosenFileCreated = false;
  save.before.Restore(app);
}

// The save in hand from here: the job's path as it stands, and `chosen`, with
// the claim of the file the dialog made for it (none for a file that was there).
void HoldSave(App& app, const std::string& chosen, bool created, RtEmptyFileClaim claim) {
  app.job.PendingSave = {true, KeptJobPath(app), chosen, created, RtIdentityOf(chosen), std::move(claim)};
}

}  // namespace

void BeginSave(App& app, const std::string& path) {
  HoldSave(app, path, false, nullptr);
  app.job.ChosenFilePath = path;
  SplitFilePath(app);
}

void DropRefusedSave(App& app) {
  if (app.job.PendingSave.pending) UndoSaveInHand(app);
}

void DropUnlandedSave(App& app) {
  const SaveInHand& save = app.job.PendingSave;
  if (!save.pending) return;
  // A file put in place is a new file: the save landed, and the job is that
  // file's; so too a file marked complete, which lands when it is closed.
  if (RtIdentityOf(save.chosen) != save.identity || rt::HasCompleteWrite(save.chosen)) {
    EndSave(app.job.PendingSave);
    return;
  }
  UndoSaveInHand(app);
}

void EndSaveInHand(App& app) { EndSave(app.job.PendingSave); }

void BeginRead(App& app) {
  DropUnlandedRead(app);
  app.job.PendingRead = {true, KeptJobPath(app)};
}

void LandRead(App& app) { app.job.PendingRead.pending = false; }

void EndRead(App& app, bool taken) {
  if (taken)
    LandRead(app);
  else
    DropUnlandedRead(app);
}

bool ChooseFileToRead(App& app) {
  BeginRead(app);
  ShowOpenFileDialog(app);
  if (!app.job.ChosenFilePath.empty()) return true;
  DropUnlandedRead(app);
  return false;
}

void DropUnlandedRead(App& app) {
  ReadInHand& read = app.job.PendingRead;
  if (!read.pending) return;
  read.pending = false;
  read.before.Restore(app);
}

}  // namespace files

void ShowSaveFileDialog(App& app) {
  const std::string types = files::SaveDialogTypeList(app.job.FileExtension);
  std::string chosen;
  RtEmptyFileClaim claim;
  app.job.ChosenFileCreated = false;
  // A refusal just said stands in the dialog that asks again, which covers the console.
  std::string proposal = ProposalAfterRefusal(app);
  std::string note = std::exchange(app.job.RefusedFileNote, {});
  for (;;) {
    chosen = RtFileSaveDialog(kSaveTitle, proposal, types, note);
    if (chosen == kDialogCancelled) {
      app.job.ChosenFilePath = "";
      files::EndSaveInHand(app);
      return;
    }
    const bool completed = files::SplitJobPath(chosen).extension.empty() && !app.job.FileExtension.empty();
    if (completed) chosen += app.job.FileExtension;
    // Declined: the same dialog, with the same proposal, asks again.
    if (!MayTakeExistingFile(chosen)) continue;
    const std::string refusal = TakeChosenFile(chosen, app.job.ChosenFileCreated, claim);
    if (refusal.empty()) break;
    files::ReportRefusedFile(app, chosen, refusal);
    proposal = ProposalAfterRefusal(app);
    note = std::exchange(app.job.RefusedFileNote, {});
  }
  app.job.ChosenFilePath = chosen;
  files::HoldSave(app, chosen, app.job.ChosenFileCreated, std::move(claim));
  // The path is the save's from here: a read still in hand has none to give back.
  app.job.PendingRead.pending = false;
  SplitFilePath(app);
}

void ShowOpenFileDialog(App& app) {
  const std::string chosen = RtFileOpenDialog(kOpenTitle, Proposal(app),
                                              files::OpenDialogTypeList(app.job.FileExtension));
  if (chosen == kDialogCancelled) {
    app.job.ChosenFilePath = "";
    return;
  }
  app.job.ChosenFilePath = chosen;
  // A file that cannot be found is passed over here; the caller's own read reports it.
  RtOpen(kJobFile, chosen, RtFileMode::Input);
  RtClose(kJobFile);
  SplitFilePath(app);
}

void SplitFilePath(App& app) {
  files::JobPath path = files::SplitJobPath(app.job.ChosenFilePath);
  if (!path.folder.empty()) {
    app.shell.JobFolder = std::move(path.folder);
    app.settings.ZA = std::move(path.name);
    app.job.FileExtension = std::move(path.extension);
  }
  RtChdir(app.shell.JobFolder);
}

void OpenOutputFileFresh(App& app) {
  RtClose(kJobFile);
  // Output mode writes into a new file that replaces the old one only when file 1
  // is closed complete: the old job survives a write that fails half-way.
  RtOpen(kJobFile, files::JobFilePath(app), RtFileMode::Output);
}
