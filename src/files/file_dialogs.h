// The file dialogs and the job path. Every file of the current job is
// JobFolder + ZA + an extension (app.shell.JobFolder, app.settings.ZA,
// app.job.FileExtension); the dialogs choose the file and set all three, and
// the current folder, from the chosen path.
//
// A save runs: set FileExtension, ShowSaveFileDialog, back to the own menu when
// ChosenFilePath is "", else OpenOutputFileFresh, write to file 1, close file 1.
// A read runs: set FileExtension, ShowOpenFileDialog, back when ChosenFilePath
// is "", else open JobFolder + ZA + FileExtension itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "files/state.h"

struct App;

// The save dialog ("ﾌｧｲﾙ書込"), proposing ZA + FileExtension, or no name when
// the job has none (ZA empty or blanks), or the file just refused
// (files::ReportRefusedFile) where it asks again. Cancelled: ChosenFilePath is
// "" and nothing else changes. Otherwise a name without "." gets
// FileExtension; a file that stands at the name is asked about before it is
// taken at a terminal, and on the desktop where the chooser did not ask about
// it (RtSaveChooserAskedAbout: a name so completed, or a file spelt otherwise
// than the name typed), Cancel showing the same dialog again; a file that
// cannot be saved (a name that is only an extension or blanks, a read-only
// file, a folder that takes no new file, a file that cannot be made, a folder
// another program is saving into) is refused with a message and the dialog is
// shown again, proposing that file; a missing file is created empty (an
// existing one is left as it is); then SplitFilePath. The save is in hand
// from then on (files::DropUnlandedSave).
void ShowSaveFileDialog(App& app);

// The open dialog ("ﾌｧｲﾙ読込") for an existing file, proposing ZA +
// FileExtension. Cancelled: ChosenFilePath is "" and nothing else changes.
// Otherwise the file is opened for input as file 1 and closed (a missing file is
// passed over), then SplitFilePath. A read of the file into the job or the book
// begins before it (files::BeginRead).
void ShowOpenFileDialog(App& app);

// Splits ChosenFilePath (files::SplitJobPath) into JobFolder, ZA and
// FileExtension, then makes JobFolder the current folder. Without a folder
// separator only the current folder is set.
void SplitFilePath(App& app);

// Deletes JobFolder + ZA + FileExtension (a missing file is fine) and opens it
// anew, empty, for writing as file 1.
void OpenOutputFileFresh(App& app);

namespace files {

// The parts of a path; folder + name + extension is the path again.
struct JobPath {
  std::string folder;     // up to and including the last separator; "" without one
  std::string name;       // the file name without its last extension
  std::string extension;  // from the file name's last "." to its end; "" without "."
};

// The one split of a path into job folder, job name and extension, for every
// file the program names after a chosen or given file. The name keeps every
// "." but the last, so "JOB.V2.PRN" is the job "JOB.V2" (its lines "JOB.V2.SEN")
// and never the job "JOB"; a "." in a folder name plays no part. The job file
// JobFolder + ZA + FileExtension is thus exactly the file split.
JobPath SplitJobPath(std::string_view path);

// Whether a job name (a file name without its extension) names anything: not
// empty, nor blanks alone. A save takes no file named by its extension alone.
bool HasFileName(std::string_view name);

// The file name of a path, without its folder: name and extension.
std::string FileNameOf(std::string_view path);
// A file as a question names it: its name alone in the current folder (the
// job's), else its whole path, as a refused file is named, so that a file
// elsewhere is not read as the job's own.
std::string AskedFileName(const std::string& path);

// The job's file with `extension`: JobFolder + ZA + extension.
std::string JobFilePath(const App& app, std::string_view extension);
// The job file in hand: JobFolder + ZA + FileExtension.
std::string JobFilePath(const App& app);

// The type lists of the two dialogs for the extension in hand.
std::string SaveDialogTypeList(std::string_view extension);
std::string OpenDialogTypeList(std::string_view extension);

// Index of the last folder separator of a CP932 path: "/" or "\" where it is a
// character of its own, never the second byte of a double-byte character;
// npos when there is none.
std::size_t LastFolderSeparator(std::string_view path);

// "  " + whichFile + "は読込専用です。名を変更してください": the message that
// refuses a read-only file in the save dialog ("このファイル", or a file's name
// followed by " ").
std::string ReadOnlyMessage(std::string_view whichFile);
// Shows why the chosen file `refused` is refused, in colour 10 after an empty
// line (lines split at "\n"), and gives the user 3 seconds to read it before
// the dialog comes again; the save dialog that comes next shows it too, since
// on the desktop it covers the console, and proposes `refused` again (when it
// has a file name), not the job's own name: the user may wait and take it, or
// change it, and an OK never saves over the job's own file unasked. The job
// keeps its own name and folder until a save lands.
void ReportRefusedFile(App& app, const std::string& refused, const std::string& message);

// The job files whose read was refused (JobFiles::UnreadFiles): a file is
// remembered when its read fails, forgotten when it is read whole or may be
// overwritten; IsUnreadFile tells whether a path names one of them (the same
// file, however the path is written).
void RememberUnreadFile(App& app, const std::string& path);
void ForgetUnreadFile(App& app, const std::string& path);
bool IsUnreadFile(const App& app, const std::string& path);

// The save in hand (JobFiles::PendingSave) is the one record of a save from
// its dialog to its end; every undo of a save is made from it, in one place.
// A save that its command refuses before anything of it landed (a refusal, a
// failed write) is dropped with DropRefusedSave: the job takes back its path
// as it was before the dialog, and the file the dialog made goes when it is
// still empty. A command abandoned (an error, a jump, the end of the program)
// drops it with DropUnlandedSave, which does the same once the dialog's file
// was not replaced, and only ends the save when it was (the save landed).
// Nothing happens when no save is in hand. The save in hand ends with the
// command (EndSaveInHand), and with a cancelled dialog. BeginSave puts in hand
// a save to `path` named without the dialog (the file the job was last saved
// to or read from), `path` split into the job's path as the dialog does.
void BeginSave(App& app, const std::string& path);
void DropRefusedSave(App& app);
void DropUnlandedSave(App& app);
void EndSaveInHand(App& app);

// The read of a file into the job or the book, from before its file is named
// (the open dialog, the command line) to its end. BeginRead keeps the job's
// path as it stands (a read still in hand gives its path back first). A read
// that takes the file calls LandRead: the job keeps the file's name, folder and
// extension. Every other end is DropUnlandedRead, which puts the path back as
// it was: a refusal, and a command left before its read took the file (a jump,
// an error, the next menu, the result menu). Nothing happens when no read is in
// hand. EndRead is LandRead for a file `taken`, DropUnlandedRead otherwise.
void BeginRead(App& app);
void LandRead(App& app);
void DropUnlandedRead(App& app);
void EndRead(App& app, bool taken);
// The open dialog of a read (BeginRead, then ShowOpenFileDialog); false, and no
// read in hand, when it was cancelled.
bool ChooseFileToRead(App& app);

}  // namespace files
