// The numbered channels (files, and later serial ports) of a runtime. The file
// table's members stand by concern, each group under the file that keeps it.
#pragma once

#include <sys/stat.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/files.h"

// A file written whole and synced beside its target, waiting to be renamed over
// it: the temporary file, the target, and the temporary file's registration for
// the termination handler (termination.h).
struct HeldFile {
  std::string temp;
  std::string target;
  int registration = -1;
  // A descriptor that keeps the temporary file's lock (another run's sweep
  // passes over a locked one) until it is renamed or removed; -1 when none.
  int lock = -1;
  // The target as the writer was given it (CP932), for the changed-file question.
  std::string shown;
};

// One open channel behind a file number. The file operations (line and field
// input, printing with its column) are built on these few byte operations, so a
// serial port can be another kind of channel on the same numbers. A failing
// operation raises a run-time error (RtRaise) and never reaches for the current
// runtime, so a channel can be finished while the runtime is going away.
class RtChannel {
 public:
  virtual ~RtChannel() = default;

  // The next byte without taking it, or -1 at the end.
  virtual int Peek() = 0;
  // Takes the next byte, or returns -1 at the end.
  virtual int Get() = 0;
  // True when no byte is left to read (always true for a channel that only writes).
  virtual bool AtEnd() = 0;
  // True when a read can get nothing more, ever: a file at its end. A serial
  // port, whose AtEnd only says that nothing is waiting now, is never exhausted.
  virtual bool Exhausted() { return AtEnd(); }
  virtual void Write(std::string_view bytes) = 0;
  // Length in bytes (of a file: what it holds, what was written included).
  virtual long Length() = 0;
  // What was written so far is complete (a file that replaces its target
  // replaces it with this much when it is closed); nothing for other channels.
  virtual void MarkComplete() {}
  // A file that replaces its target and was never marked complete: closing it
  // abandons it.
  virtual bool Unfinished() const { return false; }
  // The (host) target that a file marked complete replaces when it is closed;
  // null for any other channel.
  virtual const std::string* CompleteTarget() const { return nullptr; }
  // Finishes the channel: a file written in place keeps what was written; a
  // file that replaces its target replaces it with what was marked complete,
  // or is abandoned when nothing was. Called once.
  virtual void Close() = 0;
  // Finishes the channel like Close, except that a file which replaces its
  // target is left beside it, written (whole, or as far as it was marked
  // complete) and synced, and handed back to be renamed later (RtFileGroup).
  // Other channels close as by Close and give nothing.
  virtual std::optional<HeldFile> CloseAndHold() {
    Close();
    return std::nullopt;
  }

  // One comma-separated field (see RtInputVars) and one line (see RtLineInputVar);
  // a channel may read them its own way. The caller has checked AtEnd().
  virtual std::string ReadField();
  virtual std::string ReadLine();
  // ReadLine into `line`, whose room a file reader uses again.
  virtual void ReadLineInto(std::string& line) { line = ReadLine(); }
  // Every byte left, appended to `bytes` as it stands.
  virtual void ReadRestInto(std::string& bytes) {
    for (int c = Get(); c != -1; c = Get()) bytes += static_cast<char>(c);
  }

  // Print column: bytes written since the last line end.
  long column = 0;
  // The file as the program named it (CP932), for the errors of its
  // operations; empty for a serial port.
  std::string path;
  // Opened for writing while a group (RtFileGroup) was open: it belongs to it.
  bool inGroup = false;
  // Opened for reading: its place among the openings for reading (FileTable::
  // readsOpened), the later the greater; 0 for any other channel.
  long readingOrder = 0;
};

// A folder's save lock while this run holds it (FolderLocks::Hold); empty
// where none could be taken (see there).
using FolderLock = std::shared_ptr<const int>;

// The save locks of the folders this run saves into, shared by its writers: a
// lock (flock) on the folder itself, which every run that saves into the
// folder takes from the change check of a save through its last rename
// (file_commit.cpp, steps (1), (8) and (10)), so that the check of a later
// save, in this run or another, sees what the earlier one put in place.
class FolderLocks {
 public:
  // The save lock of the (host, resolved) folder, held while the lock given
  // lives, by this run's writers together. Waited for while another run holds
  // it, for at most kWaitMs: longer, error kErrFolderInUse. A folder this user
  // may not read (no descriptor to lock by), or on a file system without
  // locks, gives none, and its saves go unlocked.
  FolderLock Hold(const std::string& folder);

  static constexpr int kWaitMs = 2000;

 private:
  std::unordered_map<std::string, std::weak_ptr<const int>> held_;
};

struct FileTable {
  static constexpr int kMaxNumber = 255;

  FileTable() = default;
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;
  // Closes every channel still open (RtCloseAll: what was marked complete
  // replaces its target, the rest is abandoned); a failure leaves that file as
  // it was before it was opened. Files held by an unfinished group are removed.
  ~FileTable();

  // Replace on commit, groups and scratch files (file_commit.cpp).
  // Removes the files a group holds and forgets them.
  void DropHeld();
  // A file `placed` was just renamed over its target: when that target is a
  // scratch file or a claimed file, it keeps its lock on the file now in use
  // (the placed file's lock, which `placed` gives up).
  void AdoptScratchLock(HeldFile& placed);

  // Identity and stamps (file_identity.cpp).
  // Remembers how the (host) file stands, as `st` gives it, as read or
  // written by this run.
  void RememberStamp(const std::string& host, const struct stat& st);
  // A file was just put in place: remembers how its target stands now.
  void RememberPlaced(const HeldFile& placed);
  // True when the (host) file, as `st` gives it, stands otherwise than when this
  // run last read or wrote it; false when this run never did.
  bool Changed(const std::string& host, const struct stat& st) const;
  // True when the (host) file, as `st` gives it, stands exactly as this run
  // last read or wrote it; false when this run never did.
  bool StandsAsLeft(const std::string& host, const struct stat& st) const;
  // The held files whose targets Changed, as their writers were given them.
  std::vector<std::string> ChangedHeldTargets() const;
  // True when the changed files `changed` (CP932) may be replaced: there are
  // none, no question is set, or the question allows it.
  bool MayReplace(const std::vector<std::string>& changed) const;

  // The numbered channels (files.cpp).
  std::array<std::unique_ptr<RtChannel>, kMaxNumber + 1> channels;  // [0] unused
  // How many files were opened for reading so far.
  long readsOpened = 0;
  // How many rt::AbandonedWrites live: closes that abandon on purpose.
  int abandoning = 0;

  // Replace on commit: groups and scratch files (file_commit.cpp, RtMakeScratch
  // in files.cpp).
  // While a group (RtFileGroup) is open: the files closed meanwhile, waiting to
  // be renamed.
  bool grouping = false;
  std::vector<HeldFile> held;
  // The scratch files made by RtMakeScratch and not yet dropped (target: the
  // file each was made beside); removed at the end of the run.
  std::vector<HeldFile> scratch;

  // The program's own files (file_refusals.cpp).
  // The files claimed for this run (rt::ClaimOwnFile; temp and target: the
  // file), each holding its lock through every rewrite, as a scratch file does.
  std::vector<HeldFile> claimed;
  // The program's own files (rt::MarkOwnFiles), absolute host paths; one
  // ending in "/" stands for every file of that folder.
  std::vector<std::string> ownPaths;

  // Identity and stamps (file_identity.cpp).
  // How many files this run has put in place (RtFilesPlaced).
  unsigned long placedCount = 0;
  // How each file stood when this run last read it or put it in place, by its
  // path with links and folder resolved (rt::RealPath; RtOnChangedFile).
  std::unordered_map<std::string, RtFileStamp> stamps;
  // Asked before a file that changed since is replaced; none: not asked.
  RtChangedFileQuestion changedFileQuestion;
  // The save locks held (file_commit.cpp).
  FolderLocks folderLocks;

  // The serial ports (serial.cpp).
  // The speed of each serial port for its next opening (RtComSpeed); 0 = 1200.
  std::array<int, 10> comSpeed{};
  // Upper bound of a port's waits in ms (RtComTimeoutCap, else KRN_COM_TIMEOUT_CAP,
  // read at the first wait); 0 = none, -1 = not read yet.
  int comTimeoutCapMs = -1;
};
