#include "files/unsaved_question.h"

#include <string>
#include <string_view>

#include "core/app.h"
#include "files/coordinate_file_menu.h"
#include "files/file_dialogs.h"
#include "files/sima_file.h"
#include "runtime/dialogs.h"
#include "runtime/errors.h"
#include "runtime/numtext.h"

namespace {

constexpr std::string_view kCaption = "測量ケルノ君";

std::string FileNameOf(const std::string& path) {
  const files::JobPath parts = files::SplitJobPath(path);
  return parts.name + parts.extension;
}

// The whole job to the file it was last saved to or read from, as a SIMA file
// (with the parcels) or a point list, both with the connection-line file; a job
// that no file holds yet goes to a file chosen in the save dialog. False when
// nothing was saved: the dialog was cancelled, or the save was refused and told.
bool SaveJob(App& app, files::DroppedBy by) {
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
    const std::string_view stop = by == files::DroppedBy::End ? "終了を取りやめます" : "読込を取りやめます";
    RtMessageBox("保存できませんでした (エラー " + RtNumText(error.number()) + ")\n" + std::string(stop),
                 kCaption, kButtonsOk, kIconWarning, RtWindowId::Main);
    return false;
  }
}

}  // namespace

namespace files {

bool MayDropUnsaved(App& app, const UnsavedChanges& unsaved, DroppedBy by) {
  // Enter on the box must not drop the work: Cancel, which leads to the save, is its default.
  if (RtMessageBox(UnsavedQuestionText(unsaved, by), kCaption, kButtonsOkCancelCancelDefault,
                   kIconWarning, RtWindowId::Main) == 0) {
    return true;
  }
  if (!unsaved.job) return false;
  const std::string& file = app.job.SavedJobFile;
  const std::string question =
      SaveJobQuestionText(file.empty() ? "" : FileNameOf(file), IsSimaJobFile(file), by);
  if (RtMessageBox(question, kCaption, kButtonsOkCancel, kIconQuestion, RtWindowId::Main) != 0) return false;
  return SaveJob(app, by);
}

bool MayReplaceJob(App& app, bool tableToo) {
  UnsavedChanges unsaved = FindUnsavedChanges(app);
  unsaved.fieldBook = false;  // no read of a job touches the field book
  if (!tableToo) unsaved.surveyTable = false;
  if (!unsaved.Any()) return true;
  // The save offered sets the file menu's choices for itself; the read goes on with its own.
  const JobFiles kept = app.job;
  const bool goOn = MayDropUnsaved(app, unsaved, DroppedBy::Read);
  JobFiles& job = app.job;
  job.FileMenuChoice = kept.FileMenuChoice;
  job.SubmenuChoice = kept.SubmenuChoice;
  job.FileExtension = kept.FileExtension;
  job.FirstPointToSave = kept.FirstPointToSave;
  job.FirstVertexToSave = kept.FirstVertexToSave;
  return goOn;
}

}  // namespace files
