// The end of the program with changes that no file holds: the question that
// command 11 and the main window's close request ask, the save it offers, and
// what is said when nobody can answer.
#include <cstdio>
#include <string>
#include <string_view>

#include "core/app.h"
#include "files/coordinate_file_menu.h"
#include "files/file_dialogs.h"
#include "files/sima_file.h"
#include "files/unsaved.h"
#include "runtime/dialogs.h"
#include "runtime/errors.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/termination.h"
#include "runtime/text.h"
#include "shell/program.h"

namespace {

constexpr std::string_view kCaption = "測量ケルノ君";

int Ask(const std::string& text, int icon) {
  return RtMessageBox(text, kCaption, kButtonsOkCancel, icon, RtWindowId::Main);
}

std::string FileNameOf(const std::string& path) {
  const files::JobPath parts = files::SplitJobPath(path);
  return parts.name + parts.extension;
}

// The whole job to the file it was last saved to or read from, as a SIMA file
// (with the parcels) or a point list, both with the connection-line file; a job
// that no file holds yet goes to a file chosen in the save dialog. False when
// nothing was saved: the dialog was cancelled, or the save was refused and told.
bool SaveJob(App& app) {
  files::JobFiles& job = app.job;
  const std::string target = job.SavedJobFile;
  const files::KeptJobPath before(app);
  job.FileMenuChoice = 1;
  job.SubmenuChoice = 1;
  job.FirstPointToSave = 1;
  job.FirstVertexToSave = 1;
  try {
    if (target.empty()) {
      job.FileExtension = ".PRN";
      if (!files::ChoosePointFileToSave(app, before)) return false;
      return files::WriteJobPointFiles(app, before);
    }
    job.ChosenFilePath = target;
    SplitFilePath(app);
    return files::IsSimaJobFile(target) ? files::WriteSimaJob(app, before)
                                         : files::WriteJobPointFiles(app, before);
  } catch (const RtError& error) {
    RtMessageBox("保存できませんでした (エラー " + RtNumText(error.number()) + ")\n終了を取りやめます",
                 kCaption, kButtonsOk, kIconWarning, RtWindowId::Main);
    return false;
  }
}

}  // namespace

bool MayEndProgram(App& app) {
  const files::UnsavedChanges unsaved = files::FindUnsavedChanges(app);
  if (!unsaved.Any()) return true;
  if (rt::InputHasEnded()) {
    const std::string note = "krn: the input ended; " + files::DroppedChangesNote(unsaved) + "\n";
    std::fputs(note.c_str(), stderr);
    return true;
  }
  if (Ask(files::UnsavedQuestionText(unsaved), kIconWarning) == 0) return true;
  // Only the job can be saved from here; parcels and the field book need their
  // own files, which the user goes back to write.
  if (!unsaved.job) return false;
  const std::string& file = app.job.SavedJobFile;
  const std::string question =
      files::SaveJobQuestionText(file.empty() ? "" : FileNameOf(file), files::IsSimaJobFile(file));
  if (Ask(question, kIconQuestion) != 0) return false;
  return SaveJob(app);
}

int RunProgram(App& app) {
  struct ForgetWorkFiles {
    App& app;
    ~ForgetWorkFiles() {
      for (int slot : app.shell.WorkFileSlots) rt::ForgetTemporary(slot);
      app.shell.WorkFileSlots.clear();
    }
  } forget{app};
  try {
    return RunTrampoline(app, ProgramStart);
  } catch (...) {
    // The end comes some other way than through the end's question: what
    // it drops is said, and the work files go as at a normal end.
    try {
      const std::string note = files::DroppedChangesNote(files::FindUnsavedChanges(app));
      if (!note.empty()) std::fprintf(stderr, "krn: the program ended; %s\n", note.c_str());
    } catch (...) {
      // Nothing more can be said.
    }
    try {
      RtCloseAll();
    } catch (...) {
      // A file that cannot be put in place keeps what it held.
    }
    RemoveWorkFiles(app);
    throw;
  }
}

void UpdateTerminationNote(const App& app) {
  const std::string note = files::DroppedChangesNote(files::FindUnsavedChanges(app));
  rt::SetTerminationNote(note.empty() ? "" : "krn: " + note + "\n");
}
