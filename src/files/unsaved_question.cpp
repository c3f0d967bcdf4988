#include "files/unsaved_question.h"

#include <string>
#include <string_view>

#include "core/app.h"
#include "core/constants.h"
#include "core/routines.h"
#include "files/coordinate_file_menu.h"
#include "files/file_dialogs.h"
#include "files/sima_file.h"
#include "runtime/dialogs.h"
#include "runtime/errors.h"
#include "runtime/numtext.h"

namespace {

void TellSaveFailed(const RtError& error, files::DroppedBy by) {
  RtMessageBox("保存できませんでした (エラー " + RtNumText(error.number()) + ")\n" + std::string(files::CalledOffText(by)),
               core::kProgramCaption, kButtonsOk, kIconWarning, RtWindowId::Main);
}

// The save in hand of a command that the close box interrupts, set aside while
// the question's own save is in hand and given back after it, to land or be
// dropped with its command.
class SaveSetAside {
 public:
  explicit SaveSetAside(App& app) : app_(app), kept_(app.job.PendingSave) {}
  SaveSetAside(const SaveSetAside&) = delete;
  SaveSetAside& operator=(const SaveSetAside&) = delete;
  ~SaveSetAside() { app_.job.PendingSave = kept_; }

 private:
  App& app_;
  files::SaveInHand kept_;
};

// The whole job to the file it was last saved to or read from, as a SIMA file
// (with the parcels) or a point list, both with the connection-line file; a job
// that no file holds yet goes to a file chosen in the save dialog. False when
// nothing was saved: the dialog was cancelled, or the save was refused and told.
bool SaveJob(App& app, files::DroppedBy by) {
  files::JobFiles& job = app.job;
  const std::string target = job.SavedJobFile;
  const SaveSetAside aside(app);
  job.FileMenuChoice = 1;
  job.SubmenuChoice = 1;
  job.FirstPointToSave = 1;
  job.FirstVertexToSave = 1;
  try {
    if (target.empty()) {
      job.FileExtension = ".PRN";
      return files::ChoosePointFileToSave(app) && files::WriteJobPointFiles(app);
    }
    files::BeginSave(app, target);
    return files::IsSimaJobFile(target) ? files::WriteSimaJob(app) : files::WriteJobPointFiles(app);
  } catch (const RtError& error) {
    TellSaveFailed(error, by);
    return false;
  }
}

// The field book to its own file. False when it could not be written (told).
bool SaveFieldBook(App& app, files::DroppedBy by) {
  try {
    Call(Routines().SaveFieldBookToItsFile, app);
    return true;
  } catch (const RtError& error) {
    TellSaveFailed(error, by);
    return false;
  }
}

// Everything `plan` gives a file to. False when something could not be saved.
bool SaveAsPlanned(App& app, const files::SavePlan& plan, files::DroppedBy by) {
  if (plan.job && !SaveJob(app, by)) return false;
  return plan.fieldBookFile.empty() || SaveFieldBook(app, by);
}

}  // namespace

namespace files {

bool MayDropUnsaved(App& app, const UnsavedChanges& unsaved, DroppedBy by) {
  // Enter on the box must not drop the work: Cancel, which leads to the save, is its default.
  if (RtMessageBox(UnsavedQuestionText(unsaved, by), core::kProgramCaption, kButtonsOkCancelCancelDefault,
                   kIconWarning, RtWindowId::Main) == 0) {
    return true;
  }
  const SavePlan plan = SavePlanOf(unsaved, app.job.SavedJobFile, app.fieldbook.FieldBookFile);
  if (plan.SavesSomething()) {
    if (RtMessageBox(SaveQuestionText(plan, by), core::kProgramCaption, kButtonsOkCancel, kIconQuestion, RtWindowId::Main) != 0) {
      return false;
    }
    if (!SaveAsPlanned(app, plan, by)) return false;
  }
  // What is still unsaved has no file: the user is told where to save it and
  // goes back to do so.
  const UnsavedChanges left = Common(FindUnsavedChanges(app), unsaved);
  if (!left.Any()) return true;
  RtMessageBox(HomelessChangesText(left, by), core::kProgramCaption, kButtonsOk, kIconWarning, RtWindowId::Main);
  return false;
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
