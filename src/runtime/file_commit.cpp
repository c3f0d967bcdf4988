// The writer that replaces its target, its commit, and the groups of files
// that commit together.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/errors.h"
#include "runtime/file_layer.h"
#include "runtime/files.h"
#include "runtime/files_state.h"
#include "runtime/folders.h"
#include "runtime/runtime.h"
#include "runtime/temporaries.h"
#include "runtime/termination.h"
#include "runtime/text.h"

using rt::Fd;
using rt::FolderOf;
using rt::IsMissing;
using rt::IsReadOnlyFolderHost;
using rt::IsReadOnlyHost;
using rt::kBufferSize;
using rt::NameOf;
using rt::RefuseForeignLink;
using rt::RefuseUnlessRegular;
using rt::Release;

namespace rt {

// The permissions a file created the ordinary way would get (0666 less the
// umask). The umask is read without changing it where the system allows.
mode_t NewFileMode() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0) return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A held temporary file that was renamed or removed: no longer the
// termination handler's, nor locked.
void Release(const HeldFile& file) {
  rt::ForgetTemporary(file.registration);
  if (file.lock >= 0) close(file.lock);
}

}  // namespace rt

namespace {

// A failed write or commit: a full or refusing medium is a full disk; a
// permission problem is access denied.
int WriteErrorNumber(int error) {
  return error == EACCES || error == EPERM || error == EROFS ? kErrAccessDenied : kErrDiskFull;
}

// Writes all of `bytes`; returns 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

using rt::SyncFolder;

// Puts a written and synced temporary file in place of its target. When the
// target is a scratch file of `table`, the scratch's lock moves to the file now
// in use, so that no save of the scratch's target sweeps it as a killed
// writer's leftover. A failed rename removes the temporary and is raised.
void PutInPlace(HeldFile held, FileTable* table) {
  if (rename(held.temp.c_str(), held.target.c_str()) != 0) {
    const int error = errno;
    unlink(held.temp.c_str());
    Release(held);
    RtRaise(WriteErrorNumber(error));
  }
  if (table != nullptr) {
    table->RememberPlaced(held);
    table->AdoptScratchLock(held);
  }
  Release(held);
  SyncFolder(FolderOf(held.target));
}

// A file open for writing. Replacing: the bytes go to a temporary file in the
// target's folder, which replaces the target only with what was marked complete
// (MarkComplete); closed without a mark, it is abandoned and the target stays
// as it was. In place (Append, or a target that is no regular file such as a
// device): the bytes go to the target.
class OutputFile final : public RtChannel {
 public:
  // Replacing writer on the temporary `tempPath` (registered in `registration`)
  // for `targetPath`, of the file table `table` (its scratch files).
  OutputFile(int fd, std::string tempPath, int registration, std::string targetPath, FileTable* table,
             bool full)
      : fd_(fd),
        tempPath_(std::move(tempPath)),
        registration_(registration),
        targetPath_(std::move(targetPath)),
        table_(table),
        full_(full) {}
  // In-place writer; `length` is what the file already holds.
  OutputFile(int fd, long length, bool truncatable, bool full)
      : fd_(fd), committed_(length), truncatable_(truncatable), full_(full) {}

  ~OutputFile() override {
    if (!fd_.valid()) return;
    fd_.Reset();  // not closed: abandon, leaving the target as it was
    if (Replacing()) DropTemporary();
  }

  int Peek() override { RtRaise(kErrReadPastEnd); }  // open for writing
  int Get() override { RtRaise(kErrReadPastEnd); }
  bool AtEnd() override { return true; }
  void Write(std::string_view bytes) override {
    pending_.append(bytes);
    if (pending_.size() >= kBufferSize) Flush();
  }
  long Length() override { return committed_ + static_cast<long>(pending_.size()); }

  void MarkComplete() override { mark_ = Length(); }
  bool Unfinished() const override { return Replacing() && mark_ < 0; }
  const std::string* CompleteTarget() const override {
    return Replacing() && mark_ >= 0 ? &targetPath_ : nullptr;
  }

  void Close() override {
    if (!Replacing()) {
      Flush();
      if (int error = fd_.Reset()) RtRaise(WriteErrorNumber(error));
      return;
    }
    if (mark_ < 0) {
      Abandon();
      return;
    }
    PutInPlace(Finish(), table_);
  }

  std::optional<HeldFile> CloseAndHold() override {
    if (!Replacing()) {
      Close();
      return std::nullopt;
    }
    // In a group the group's Commit is the commit: the file is held whole,
    // or as far as it was marked complete.
    if (mark_ < 0) mark_ = Length();
    return Finish();
  }

 private:
  bool Replacing() const { return !tempPath_.empty(); }

  void Abandon() {
    fd_.Reset();
    DropTemporary();
    tempPath_.clear();
    pending_.clear();
  }

  // Drops what was written after the mark.
  void CutToMark() {
    if (mark_ >= committed_) {
      pending_.resize(static_cast<std::size_t>(mark_ - committed_));
      return;
    }
    pending_.clear();
    if (ftruncate(fd_.get(), mark_) != 0) Fail(errno);
    committed_ = mark_;
  }

  // Writes out and syncs the temporary file, as far as it was marked complete,
  // and closes it; from then on it is the caller's to rename or remove.
  HeldFile Finish() {
    CutToMark();
    Flush();
    if (fsync(fd_.get()) != 0) Fail(errno);
    // A second descriptor of the same open file keeps its lock once it is closed.
    const int lock = fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0);
    if (int error = fd_.Reset()) {
      if (lock >= 0) close(lock);
      Fail(error);
    }
    HeldFile held{std::move(tempPath_), std::move(targetPath_), registration_, lock, {}};
    tempPath_.clear();
    registration_ = -1;
    return held;
  }

  void DropTemporary() {
    unlink(tempPath_.c_str());
    rt::ForgetTemporary(registration_);
    registration_ = -1;
  }

  void Flush() {
    if (pending_.empty()) return;
    if (full_) Fail(ENOSPC);
    if (int error = WriteAll(fd_.get(), pending_)) Fail(error);
    committed_ += static_cast<long>(pending_.size());
    pending_.clear();
  }

  // Undoes what cannot be completed and raises the error: a replacing writer
  // drops its temporary file (marked or not), an in-place writer cuts the file
  // back to what it held before the failed write.
  [[noreturn]] void Fail(int error) {
    if (Replacing()) {
      Abandon();
    } else {
      if (truncatable_) {
        // Should even this fail, the error raised below still reports the failure.
        [[maybe_unused]] int ignored = ftruncate(fd_.get(), committed_);
      }
      fd_.Reset();
    }
    pending_.clear();
    RtRaise(WriteErrorNumber(error));
  }

  Fd fd_;
  std::string tempPath_;
  int registration_ = -1;
  std::string targetPath_;
  FileTable* table_ = nullptr;
  std::string pending_;
  long committed_ = 0;
  long mark_ = -1;  // the length marked complete; -1 while nothing is
  bool truncatable_ = false;
  bool full_ = false;  // a folder that stands for a full disk (temporaries.h)
};

}  // namespace

// ---------------------------------------------------------------------------
// Opening.

namespace rt {

Temporary MakeTemporaryBeside(std::string target, bool own) {
  // Resolve a symbolic link so that the file it points to is replaced, not the
  // link; the program's own files are never reached through one.
  if (char* real = own ? nullptr : realpath(target.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  char* folder = realpath(FolderOf(target).c_str(), nullptr);
  if (!folder) RtRaise(IsMissing(errno) ? kErrPathNotFound : kErrAccessDenied);
  std::string folderPath = folder;
  std::free(folder);
  // The new file is made in the folder, so a folder that takes none refuses it.
  if (IsReadOnlyFolderHost(folderPath)) RtRaise(kErrAccessDenied);
  const std::string name = NameOf(target);
  Temporary t;
  t.target = (folderPath == "/" ? "" : folderPath) + "/" + name;
  rt::CompleteInterruptedGroups(folderPath);
  rt::SweepStaleTemporaries(folderPath, rt::TemporaryPrefix(name));
  t.path = (folderPath == "/" ? "" : folderPath) + "/" + rt::TemporaryPrefix(name) + "XXXXXX";
  {
    // A signal between the two would leave the file unknown to its handler.
    const rt::HoldTerminationSignals hold;
    t.fd = mkostemp(t.path.data(), O_CLOEXEC);
    if (t.fd >= 0) t.registration = rt::RegisterTemporary(t.path);
  }
  // Held while it is written and until it is renamed or dropped: no other
  // run sweeps it.
  if (t.fd >= 0) flock(t.fd, LOCK_EX | LOCK_NB);
  if (t.fd < 0) RtRaise(WriteErrorNumber(errno));
  return t;
}

// A writer that replaces the (host) target once its content is marked
// complete, in the file table `table`. The target must be a regular file that
// is not read-only, or none; its folder must exist. One of the program's own
// files (`own`) that is a link is refused, and so is another user's link in a
// shared folder (RtRefusalOf). A file that joins a group (`grouped`) is asked
// about at the group's commit, not here, should it have changed.
std::unique_ptr<RtChannel> OpenReplacing(const std::string& target, FileTable* table, bool own,
                                         bool grouped) {
  if (!own) RefuseForeignLink(target);
  struct stat st {};
  bool exists = (own ? lstat(target.c_str(), &st) : stat(target.c_str(), &st)) == 0;
  if (exists) RefuseUnlessRegular(st);
  if (exists && IsReadOnlyHost(target)) RtRaise(kErrAccessDenied);
  if (exists && !grouped && table->Changed(target, st) && !table->MayReplace({rt::Utf8ToCp932(target)})) {
    RtRaise(kErrReplaceDeclined);
  }
  Temporary t = MakeTemporaryBeside(target, own);
  // The new file takes the old one's place with its owner and permissions,
  // unless it is one of the program's own that another user put there.
  if (exists && (!own || st.st_uid == geteuid())) {
    [[maybe_unused]] int ignored = fchown(t.fd, st.st_uid, st.st_gid);
    fchmod(t.fd, st.st_mode & 07777);
  } else {
    fchmod(t.fd, NewFileMode());
  }
  const bool full = rt::IsFullFolder(FolderOf(t.target));
  return std::make_unique<OutputFile>(t.fd, std::move(t.path), t.registration, std::move(t.target), table,
                                      full);
}

std::unique_ptr<RtChannel> OpenAppending(const std::string& target, bool own) {
  if (IsReadOnlyHost(target)) RtRaise(kErrAccessDenied);
  // A file that is made here must be made in its folder: one that takes no new
  // file refuses it, as it refuses a writer's temporary file.
  struct stat existing {};
  if (stat(target.c_str(), &existing) != 0 && IsReadOnlyFolderHost(FolderOf(target))) {
    RtRaise(kErrAccessDenied);
  }
  if (!own) RefuseForeignLink(target);
  // Opened without waiting: a pipe without a reader fails at once (ENXIO).
  int fd = open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | (own ? O_NOFOLLOW : 0),
                0666);
  if (fd < 0) RtRaise(IsMissing(errno) ? kErrPathNotFound : errno == ENOSPC ? kErrDiskFull : kErrAccessDenied);
  Fd file(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0) RtRaise(kErrAccessDenied);
  RefuseUnlessRegular(st);
  fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
  return std::make_unique<OutputFile>(file.Release(), static_cast<long>(st.st_size), true,
                                      rt::IsFullFolder(FolderOf(target)));
}

}  // namespace rt

void FileTable::AdoptScratchLock(HeldFile& placed) {
  for (std::vector<HeldFile>* files : {&scratch, &claimed}) {
    for (HeldFile& file : *files) {
      if (file.temp != placed.target) continue;
      if (file.lock >= 0) close(file.lock);
      file.lock = placed.lock;
      placed.lock = -1;
      return;
    }
  }
}

void FileTable::DropHeld() {
  for (const HeldFile& file : held) {
    unlink(file.temp.c_str());
    Release(file);
  }
  held.clear();
}

// ---------------------------------------------------------------------------
// Groups.

RtFileGroup::RtFileGroup(std::source_location where) : table_(CurrentRuntime().files.get()) {
  if (table_->grouping) RtRaise(kErrIllegalArgument, where);
  table_->grouping = true;
}

RtFileGroup::~RtFileGroup() {
  if (!table_->grouping) return;
  // Abandoned: every file of the group, held or still open, goes.
  for (std::unique_ptr<RtChannel>& slot : table_->channels) {
    if (slot && slot->inGroup) slot.reset();  // a writer dropped unclosed removes its file
  }
  table_->DropHeld();
  table_->grouping = false;
}

namespace {

std::vector<rt::GroupRename> RenamesOf(const std::vector<HeldFile>& files) {
  std::vector<rt::GroupRename> renames;
  for (const HeldFile& file : files) renames.push_back({FolderOf(file.target), NameOf(file.temp), NameOf(file.target)});
  return renames;
}

}  // namespace

void RtFileGroup::Commit(std::source_location where) {
  // Files of the group still open are finished first; a failure there abandons all.
  for (int n = 1; n <= FileTable::kMaxNumber; ++n) {
    const std::unique_ptr<RtChannel>& slot = table_->channels[static_cast<std::size_t>(n)];
    if (slot && slot->inGroup) RtClose(n, where);
  }
  // Asked about once for the whole group, before any of it replaces its target.
  const std::vector<std::string> changed = table_->ChangedHeldTargets();
  if (!table_->MayReplace(changed)) {
    table_->DropHeld();
    table_->grouping = false;
    RtRaiseOnFile(kErrReplaceDeclined, changed.front(), where);
  }
  // Named in a journal before the first rename, the group lands whole even
  // when the run is cut off between two renames.
  rt::GroupJournal journal;
  if (const int error = journal.Write(RenamesOf(table_->held))) RtRaise(WriteErrorNumber(error), where);
  std::vector<HeldFile> files = std::move(table_->held);
  table_->held.clear();
  table_->grouping = false;
  int error = 0;
  std::string failed;
  {
    // All of them or, should a rename fail, as few as can be helped: a signal
    // never comes in between.
    const rt::HoldTerminationSignals hold;
    for (HeldFile& file : files) {
      if (error == 0 && rename(file.temp.c_str(), file.target.c_str()) != 0) {
        error = errno;
        failed = rt::Utf8ToCp932(file.target);
      }
      if (error != 0) {
        unlink(file.temp.c_str());
      } else {
        table_->RememberPlaced(file);
        table_->AdoptScratchLock(file);
        rt::CutPowerIfAsked(FolderOf(file.target));
      }
      Release(file);
    }
  }
  // Each folder once: one sync keeps every rename made in it.
  std::vector<std::string> folders;
  for (const HeldFile& file : files) {
    std::string folder = FolderOf(file.target);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
  }
  for (const std::string& folder : folders) SyncFolder(folder);
  if (error != 0) RtRaiseOnFile(WriteErrorNumber(error), failed, where);
}

void RtCompleteInterruptedGroups(std::string_view folder) {
  const std::string host = rt::HostPath(folder);
  rt::CompleteInterruptedGroups(host.empty() ? "." : host);
}

std::vector<std::pair<std::string, std::string>> RtTakeKeptSaves() {
  std::vector<std::pair<std::string, std::string>> saves;
  for (const rt::KeptSave& save : rt::TakeKeptSaves()) {
    saves.emplace_back(rt::Utf8ToCp932(save.target), rt::Utf8ToCp932(save.kept));
  }
  return saves;
}
