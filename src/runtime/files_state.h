// The file state of a runtime (FileTable): the numbered channels (files, and
// serial ports), the group in progress, the program's own files, the stamps
// of the files read and written, the folders' save locks and the serial
// ports' settings, each a small owner under the file that keeps it.
#pragma once

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/files.h"
#include "runtime/serial.h"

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
  // Its bytes were synced (fsync) before it was handed on to be renamed.
  bool synced = false;
  // The digest of the bytes written to it (rt::Digest), taken as they went
  // out, where the run keeps one: on a remote or FUSE folder.
  std::optional<std::uint64_t> digest;
  // How many bytes this run wrote into it, which every later open of it must
  // find there (a scratch file: OwnFiles); -1 where not known.
  long written = -1;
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
  // Opened for reading: its place among the openings for reading
  // (OpenChannels::readsOpened), the later the greater; 0 for any other channel.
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

// The numbered channels (files.cpp): a channel behind each number in use, and
// what the file operations count of them.
class OpenChannels {
 public:
  static constexpr int kMaxNumber = 255;

  std::unique_ptr<RtChannel>& operator[](std::size_t n) { return slots_[n]; }
  auto begin() { return slots_.begin(); }
  auto end() { return slots_.end(); }

  // How many files were opened for reading so far.
  long readsOpened = 0;
  // How many rt::AbandonedWrites live: closes that abandon on purpose.
  int abandoning = 0;

 private:
  std::array<std::unique_ptr<RtChannel>, kMaxNumber + 1> slots_;  // [0] unused
};

// The group of files written together (RtFileGroup) while it is open: the
// files closed meanwhile, each held whole beside its target until the group's
// commit renames them (file_commit.cpp, steps (7) to (10)). Held files exist
// only while a group is open.
class GroupInProgress {
 public:
  GroupInProgress() = default;
  GroupInProgress(const GroupInProgress&) = delete;
  GroupInProgress& operator=(const GroupInProgress&) = delete;
  // A group left open: its files go.
  ~GroupInProgress() { Drop(); }

  bool IsOpen() const { return open_; }
  // Opens the group; false when one is open already (groups do not nest).
  bool Open();
  // Holds a file of the open group.
  void Hold(HeldFile file);
  const std::vector<HeldFile>& Held() const { return held_; }
  // Closes the group and gives its held files to the caller, to be renamed.
  std::vector<HeldFile> TakeHeld();
  // Closes the group and removes every file it holds.
  void Drop();

 private:
  bool open_ = false;
  std::vector<HeldFile> held_;
};

// The files this run keeps locked through every rewrite, and the names of the
// program's own files (file_refusals.cpp; RtMakeScratch in files.cpp).
struct OwnFiles {
  OwnFiles() = default;
  OwnFiles(const OwnFiles&) = delete;
  OwnFiles& operator=(const OwnFiles&) = delete;
  // Removes the scratch files and lets the claimed files go.
  ~OwnFiles();

  // The scratch file or claimed file at the (host) `path`; null for any other.
  HeldFile* Kept(const std::string& path);
  // The scratch file at the (host) `path`; null for any other.
  HeldFile* ScratchAt(const std::string& path);
  // A file `placed` was just renamed over its target: when that target is a
  // scratch file or a claimed file, it keeps its lock on the file now in use
  // (the placed file's lock, which `placed` gives up: one open for reading
  // alone, rt::HoldForReading), and what was written into it.
  void AdoptLock(HeldFile& placed);

  // The scratch files made by RtMakeScratch and not yet dropped (target: the
  // file each was made beside; written: the bytes this run wrote into it, by a
  // writer that replaced it and by appends, which every open of it must
  // find); removed at the end of the run.
  std::vector<HeldFile> scratch;
  // The files claimed for this run (rt::ClaimOwnFile; temp and target: the
  // file), each holding its lock through every rewrite, as a scratch file does.
  std::vector<HeldFile> claimed;
  // The program's own files (rt::MarkOwnFiles), absolute host paths; one
  // ending in "/" stands for every file of that folder.
  std::vector<std::string> paths;
};

// How each file stood when this run last read it or put it in place, and the
// question before one that changed since is replaced (file_identity.cpp).
//
// On a remote or FUSE folder (rt::IsRemoteFolder) the file system numbers its
// files itself and may give the same untouched file another inode later
// (rclone numbers files by their path, and a file renamed there shows first
// its old number, then its new one; sshfs numbers a name anew once the kernel
// forgot it), so that a file stands as it was when its size and times do.
// Such a file system may also move an untouched file's times (rclone settles
// them when the file's last descriptor closes, which the system tells it only
// after the close returned), so there the digest of the bytes this run read
// or wrote is kept too, taken from those very bytes as they passed (by the
// reader, through the descriptor whose stamp is remembered; by the writer, as
// it wrote them), and a file whose times alone moved but whose bytes are still
// those is no change: it is read once, by its name, for each move of its
// times. On a local disk no digest is taken and nothing more is read.
class FileStamps {
 public:
  // Where a reader hands the digest of the bytes it read (KeepDigest): the
  // file as it is kept here, and its stamp as it was remembered.
  struct DigestDue {
    std::string key;
    RtFileStamp stamp;
  };
  // Remembers how the (host) file stands, as `st` gives it, as read or
  // written by this run, with the digest of the bytes it wrote (`digest`,
  // kept on a remote or FUSE folder only). Gives, for a file there whose
  // digest is not known yet (one being read), where it goes once known.
  std::optional<DigestDue> Remember(const std::string& host, const struct stat& st,
                                    std::optional<std::uint64_t> digest = std::nullopt);
  // The digest of the bytes a reader read, for the file as `due` remembered
  // it: kept while the run still knows the file so.
  void KeepDigest(const DigestDue& due, std::uint64_t digest);
  // Remembers that the (host) file was not there when this run looked for it
  // (to read it, or at a save's change check): a file there later is one that
  // another program made, a change like any other.
  void RememberMissing(const std::string& host);
  // A file was just put in place: remembers how its target stands now, as
  // the descriptor that holds its lock gives it (else its name). On a remote
  // or FUSE folder (rt::IsRemoteFolder, by the device that look gives), which
  // may number the file by its new name and settle its times when its last
  // descriptor closes (rclone), nothing is remembered, and false says that
  // the caller remembers the file as its name shows it once its descriptors
  // here closed (RememberPlacedAs).
  [[nodiscard]] bool RememberPlaced(const HeldFile& placed);
  // A file was just put in place at the (host) `target`, which stands as `st`
  // gives it, with the digest of the bytes written (HeldFile::digest).
  void RememberPlacedAs(const std::string& target, const struct stat& st, std::optional<std::uint64_t> digest);
  // A file was just put in place whose stamp cannot be known.
  void CountPlaced() { ++placed_; }
  // True when the (host) file, as `st` gives it, stands exactly as this run
  // last read or wrote it, by its stamp alone; false when this run never did.
  bool StandsAsLeft(const std::string& host, const struct stat& st) const;
  // How the (host) file, as `st` gives it, stands (RtStandingOf): on a file
  // system where this run remembered a file as lying on a remote or FUSE
  // folder, with the digest that this run keeps of it while it stands as
  // this run left it; any other file system counts as a local disk, with no
  // look more.
  RtFileStanding StandingOf(const std::string& host, const struct stat& st);
  // Whether the (host) file, of stamp `now`, still stands as `was` holds it
  // (RtStillStands): by the one rule of the change check, its bytes read at
  // most once for each move of its times, for `was` and this run's own
  // knowledge of the file alike.
  bool StillStands(const std::string& host, RtFileStanding& was, const RtFileStamp& now);
  // A file a writer is about to replace: its (host) target and the target as
  // the writer was given it (CP932).
  struct Target {
    std::string host;
    std::string shown;
  };
  // How files stood when the question last allowed their replacement, by
  // their (host) targets.
  using Allowed = std::unordered_map<std::string, RtFileStamp>;
  // A target that Changed, and how it stands now.
  struct Change {
    const Target* target;
    RtFileStamp now;
  };
  // The targets among `targets` that stand otherwise than when this run last
  // read or wrote them, or were missing when this run last looked for them,
  // and that stand otherwise than `allowed` holds them, in their order. On a
  // remote or FUSE folder a file whose times moved but whose bytes are those
  // this run read or wrote is no change, and is known as it stands now. A
  // target missing now is no change (the save makes it anew, and nothing
  // another program wrote is lost by that) and is remembered as missing
  // (RememberMissing), so that one that appears before the save lands is
  // asked about.
  std::vector<Change> ChangedTargets(const std::vector<Target>& targets, const Allowed& allowed);
  // True when the changed files `changed` (CP932) may be replaced: there are
  // none, no question is set, or the question allows it. `again`: the save
  // asked before and was allowed, and has found files changed since.
  bool MayReplace(const std::vector<std::string>& changed, bool again) const;
  // Sets the question (RtOnChangedFile).
  void Ask(RtChangedFileQuestion question) { question_ = std::move(question); }
  // How many files this run has put in place (RtFilesPlaced).
  unsigned long Placed() const { return placed_; }

 private:
  unsigned long placed_ = 0;
  // By the file's path with links and folder resolved (rt::RealPath); a file
  // remembered as missing, by its path with its folder resolved, has the empty
  // stamp, which no file there has.
  std::unordered_map<std::string, RtFileStanding> stamps_;
  // Whether each file system (by device) on which this run remembered a file
  // lies on a remote or FUSE folder, so that StandingOf tells it without a
  // look at the folder.
  std::unordered_map<dev_t, bool> renumbered_;
  // None: not asked.
  RtChangedFileQuestion question_;
};

// The settings of the serial ports (serial.cpp).
struct SerialSettings {
  // The speed of each serial port for its next opening (RtComSpeed); 0 = 1200.
  std::array<int, 10> comSpeed{};
  // The caps of the waits of the ports opened from now on (RtComTimeoutCap,
  // else KRN_COM_TIMEOUT_CAP, read at the first opening); none: not read yet.
  std::optional<RtComCap> comTimeoutCap;
};

// The file state of a runtime, one small owner per concern.
struct FileTable {
  FileTable() = default;
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;
  // Closes every channel still open (RtCloseAll: what was marked complete
  // replaces its target, the rest is abandoned); a failure leaves that file as
  // it was before it was opened. Then the owners below let go of their files.
  ~FileTable();

  OpenChannels channels;
  GroupInProgress group;
  OwnFiles own;
  FileStamps stamps;
  FolderLocks folderLocks;
  SerialSettings serial;
};
