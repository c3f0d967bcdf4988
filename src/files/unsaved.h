// What of the job would be lost if the program ended now. Four things live
// where an end of the program drops them: the job's points and lines (in
// memory, kept by the job file), the parcels (in the work file "K.D", which the
// end removes; kept only by a SIMA file), the land survey table (the work file
// "K.csv", which the end removes too; kept beside a SIMA file) and the field
// book (in memory; kept only by a field-book file). Each is compared with what
// was last written to or read whole from its file: the job and the field book
// by the elements their tables handed out for writing since, the work files by
// their bytes, read again only when a file's stamp changed; the job's file must
// also still be the file it was then.
#pragma once

#include <string>
#include <string_view>

struct App;

namespace files {

struct UnsavedChanges {
  bool job = false;
  bool parcels = false;
  bool fieldBook = false;
  bool surveyTable = false;
  bool Any() const { return job || parcels || fieldBook || surveyTable; }
};

// What is in both.
UnsavedChanges Common(const UnsavedChanges& a, const UnsavedChanges& b);

// What the work files hold worth keeping: "" for nothing (a missing file, one
// that is no regular file, or one of line ends alone), otherwise their bytes,
// read through the runtime. A file is read again only when it changed since it
// was last read (its stamp, or a file this run put in place since).
const std::string& ParcelWorkFileBytes(const App& app);
const std::string& SurveyTableWorkFileBytes(const App& app);
// What is unsaved now: something not empty that differs from what was last
// saved or read. The job's points are those in use (1 to the highest), its
// lines the vertices 1 to LineVertexCount (vertex 1 counts as a polyline start
// whatever its type, as the main menu makes it), the field book its records 1
// to FieldBookCount: each compared, element by element, among those that its
// tables handed out for writing since. The job also counts as unsaved when its
// file (or the connection-line file beside it) no longer stands as it did
// when the job was last saved to it or read from it (a block or another
// program wrote over it), by the rule of the runtime's change check
// (RtStillStands: on a remote or FUSE folder its size and times, or its bytes
// where its times alone moved, whatever inode the file system shows). Costs
// no work in proportion to the job.
UnsavedChanges FindUnsavedChanges(const App& app);
// Ends a round of the job's and the field book's tables (RtWatchedTable): at a
// moment no reference to an element can be held (between two steps of the
// program), so that what a later round hands out is all that is compared.
// It and FindUnsavedChanges go over the round's whole list once more, so that
// a write through a reference held across a question is seen there too.
void SettleChanges(App& app);

// After the job's points and lines were written whole to `jobFile` (a point
// list or a SIMA file) or read whole from it; the files must be in place.
void MarkJobSaved(App& app, const std::string& jobFile);
// The job in memory no longer comes from any file (a new job).
void ForgetJobFile(App& app);
// After "K.D" was written to a SIMA file or read from one.
void MarkParcelsSaved(App& app);
// After the whole field book was written to a file or read from one.
void MarkFieldBookSaved(App& app);
// After "K.csv" was copied beside a SIMA file or taken from one, or made anew
// as the empty form, which holds nothing to lose.
void MarkSurveyTableSaved(App& app);

// What the unsaved changes would be dropped by: the end of the program, or a
// read of another job in place of this one.
enum class DroppedBy { End, Read };

// The question (CP932): what is not saved, where parcels, the land survey table
// and the field book are kept, and whether to end (or read) without saving.
std::string UnsavedQuestionText(const UnsavedChanges& unsaved, DroppedBy by = DroppedBy::End);
// Where the save that the question offers puts each unsaved change, and what
// no file takes. The job's file takes the points and lines; a SIMA job file
// also the parcels, and the land survey table beside it (".csv"); the field
// book's own file (the one it was last written to or read from whole) the
// field book. A job without a file goes to one chosen in the save dialog, as a
// point list.
struct SavePlan {
  bool job = false;  // the job is saved to `jobFile` ("": chosen in the dialog)
  std::string jobFile;
  bool sima = false;         // as a SIMA file, with the parcels
  bool surveyTable = false;  // the unsaved table goes beside it
  std::string fieldBookFile;  // "" when the field book is not saved
  UnsavedChanges homeless;    // what no file takes
  bool SavesSomething() const { return job || !fieldBookFile.empty(); }
};
SavePlan SavePlanOf(const UnsavedChanges& unsaved, const std::string& jobFile, const std::string& fieldBookFile);

// The second question: save as `plan` says, naming each file it writes, and
// end (or read); when something has no file, save and stay.
std::string SaveQuestionText(const SavePlan& plan, DroppedBy by = DroppedBy::End);
// What no file takes, each with where the user saves it, and that the end (or
// read) is called off.
// What the end (or the read) says when it does not go on: "終了を取りやめます".
std::string_view CalledOffText(DroppedBy by);

std::string HomelessChangesText(const UnsavedChanges& homeless, DroppedBy by = DroppedBy::End);
// The unsaved changes as one line for the console, "保存していない変更があります：
// 座標・結線、画地"; "" when there are none.
std::string UnsavedChangesLine(const UnsavedChanges& unsaved);
// One line for standard error (ASCII, without "krn: " and the line end): which
// changes an end that nobody could answer has dropped; "" when none.
std::string DroppedChangesNote(const UnsavedChanges& unsaved);
// Gives the termination-signal handler the line that names what a signal
// would drop now. Kept current where what is unsaved changes its standing:
// after every mark below, and before every question (the input routine). It
// goes over what the tables handed out since the last question or mark alone:
// no command holds a reference to a table's element across a question, so
// every write since came through a hand-out since. The checking build (make
// test's) holds that against a comparison of the whole job and field book with
// a whole copy of their save, and stops the program, naming both verdicts, when
// the two differ: a command that held a reference across a question.
void UpdateTerminationNote(const App& app);

// The job file is a SIMA file (".SIM" in any case).
bool IsSimaJobFile(std::string_view path);

}  // namespace files
