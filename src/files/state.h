// The print buffer, the result menu and the job's file path.
#pragma once

#include <algorithm>
#include <any>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "runtime/files.h"

struct App;

namespace files {

// The job path as it stands before a dialog (JobFolder, ZA, FileExtension and
// the working folder), put back when the save or the read of the chosen file is
// refused: the job keeps its name, so its next save goes to its own files and
// never over the file that was refused.
class KeptJobPath {
 public:
  KeptJobPath() = default;
  explicit KeptJobPath(const App& app);
  // The path as it was (a working folder removed meanwhile is passed over).
  void Restore(App& app) const;

 private:
  std::string folder_;
  std::string name_;
  std::string extension_;
  std::string workingFolder_;
};

// A save whose file was chosen in the save dialog (or named by files::BeginSave)
// and that has not landed yet: the job's path as it was before, and the chosen
// file as the dialog left it. The one record of a save in hand: a save that is
// refused or abandoned is undone from it (files::DropRefusedSave,
// files::DropUnlandedSave).
struct SaveInHand {
  bool pending = false;
  KeptJobPath before;
  std::string chosen;
  bool created = false;  // the dialog made the chosen file, empty
  RtFileIdentity identity;
  // The file the dialog made, which a termination signal removes while it is
  // still that file and empty, as every other end of the save removes it; held
  // while the save is in hand (a save set aside keeps it).
  RtEmptyFileClaim claim;
};

// A read whose file was named (the open dialog, the command line) and that has
// not taken it yet (files::LandRead): the job's path as it was before. A read
// that is refused, or a command left before its read took the file, gives the
// job that path back (files::DropUnlandedRead), so that no save takes the name
// of a file that the job did not come from.
struct ReadInHand {
  bool pending = false;
  KeptJobPath before;
};

struct Output {
  double ResultMenuShown = 0;
  // 1 while the result menu closes the files and looks at the print buffer:
  // an error there goes on to the main menu, never into that step again.
  double ResultMenuSettingUp = 0;
  double ResultsPlaced = 0;
  double InstrumentListFormat = 0;

  // Paged printing of the print buffer.
  std::string ReportTitle;
  std::string ReportDate;
  double SeparatorPageBreak = 0;
  std::string PrintFontName = "ＭＳ 明朝";
  double PrintFontSize = 11;
  std::string ReportHeaderLine;
  double PageHeightMm = 0;
  bool Landscape = false;
  double LinesPerPage = 0;
  double PageNumber = 1;
  double PageLineCount = 0;
  std::string LastPrintedLine;
};

// A work file as the unsaved-changes note last saw it: what it holds worth
// keeping ("" for nothing: a missing file, one of line ends alone), good while
// the file stands as it stood (`stamp`) and this run has put no file in place
// since (`placed`, RtFilesPlaced).
struct WorkFileSeen {
  bool known = false;
  RtFileStamp stamp;
  unsigned long placed = 0;
  std::string bytes;
};

// Which elements one take of the unsaved-changes judgement went over already:
// each table of a kind (the point columns, the line tables, the field book's)
// hands out the same element, to be judged once. Kept from take to take for
// its room.
class ElementsVisited {
 public:
  void NextTake() {
    if (++take_ != 0) return;
    std::fill(marks_.begin(), marks_.end(), 0);  // the count went round
    take_ = 1;
  }
  // True the first time element i is met in this take.
  bool First(int i) {
    const size_t k = static_cast<size_t>(i);
    if (k >= marks_.size()) marks_.resize(k + 1, 0);
    if (marks_[k] == take_) return false;
    marks_[k] = take_;
    return true;
  }

 private:
  std::vector<uint32_t> marks_;
  uint32_t take_ = 0;
};

// The checking build's copy of every element of the job's and the field
// book's tables as last saved or read whole, so that what the counters say can
// be held against a comparison of the whole job at every question: each
// table's values (a std::vector of its element type) under the table's
// address. Empty in a release build.
struct WholeSave {
  std::vector<std::pair<const void*, std::any>> tables;
  std::vector<char> pointInUse;  // each point in use at the job's save
  // The default names of points 0 to the table's bound, made once: a free point bears its own.
  std::vector<std::string> defaultNames;
};

// What the unsaved-changes note knows of the job and the field book since
// their last save or read, kept from the elements their tables handed out for
// writing (RtWatchedTable), never by going over the tables: which points are
// in use, which differ from that save (points in use then or now), which line
// vertices and field-book records differ, and the counts and table shapes at
// that save. `jobSaved` and `bookSaved`: a save or read to compare with.
struct ChangesSinceSave {
  std::vector<char> pointInUse;
  int pointsInUse = 0;
  unsigned pointShape = 0;  // the tables' shapes pointInUse was made for
  bool jobSaved = false;
  unsigned jobShapes = 0;
  std::set<int> pointsChanged;
  std::set<int> verticesChanged;
  double savedVertexCount = 0;
  bool bookSaved = false;
  unsigned bookShapes = 0;
  std::set<int> recordsChanged;
  double savedRecordCount = 0;
  WorkFileSeen parcels;
  WorkFileSeen surveyTable;
  // How many handed-out elements the takes went over, all told: the work the
  // judgement does, which the tests hold to what changed.
  size_t elementsTaken = 0;
  ElementsVisited pointsVisited;
  ElementsVisited verticesVisited;
  ElementsVisited recordsVisited;
  WholeSave whole;
};

// The file in hand: every file of the job is JobFolder + ZA + an extension.
struct JobFiles {
  std::string FileExtension;
  std::string ChosenFilePath;
  // The save dialog made the chosen file (empty) because it was new: a caller
  // that ends up writing nothing removes it again.
  bool ChosenFileCreated = false;
  // Why the file chosen last in the save dialog was refused, for the dialog
  // that asks again to show (files::ReportRefusedFile); empty when none.
  std::string RefusedFileNote;
  // That file's path, which the dialog that asks again proposes in place of
  // the job's own name (files::ReportRefusedFile); empty when none.
  std::string RefusedFilePath;
  // The save of the last save dialog (or files::BeginSave), from the dialog to
  // the end of the command or to the save's refusal.
  SaveInHand PendingSave;
  // The read of the last open dialog or of the command line, from the naming
  // of its file until it takes the file or is refused.
  ReadInHand PendingRead;
  double FileMenuChoice = 0;
  // The answer of the last submenu, fraction included.
  double SubmenuChoice = 0;
  // The point-list file: the number the reader stores its next point under, how
  // its lines are separated (0 undecided, 1 blanks, 2 commas and TABs), and the
  // names the port layout cut in one write.
  double ListPointNumber = 1;
  double PointListDelimiterMode = 0;
  double TruncatedNameCount = 0;
  // The job's name while an appending SIMA read chooses the file to append.
  std::string KeptJobName;
  double ConnectionFileFound = 0;
  // The first point and line-table entry a save writes to the connection-line file.
  double FirstPointToSave = 1;
  double FirstVertexToSave = 1;
  // Job files whose read was refused (a bad line): what the job holds did not
  // come from them, so a save asks before it overwrites one. A file leaves the
  // list when it is read whole or the user lets a save overwrite it.
  std::vector<std::string> UnreadFiles;

  // What was last written to a file or read whole from one, so that the end
  // of the program can tell which changes live only in memory or in the work
  // files (files/unsaved.h): the job's points and lines with the job file that
  // holds them ("" when no file does: a new job) and how that file and the
  // connection-line file beside it stood then (RtStandingOf; compared by
  // RtStillStands, which moves them on to how they stand where their times
  // alone moved and their bytes did not, also for a judgement of a const
  // job), the parcel work file "K.D" as a SIMA file holds it and the land
  // survey table "K.csv" (what each held worth keeping, as WorkFileSeen; ""
  // before any). The job's tables and the field book's note their own
  // changes since (ChangesSinceSave).
  std::string SavedJobFile;
  mutable std::array<RtFileStanding, 2> SavedJobStanding;
  std::string SavedParcels;
  std::string SavedSurveyTable;
  mutable ChangesSinceSave Changes;
};

}  // namespace files
