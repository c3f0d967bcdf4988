#include "runtime/files.h"

#include "runtime/numtext.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <new>
#include <optional>
#include <vector>

#include "runtime/errors.h"
#include "runtime/files_state.h"
#include "runtime/folders.h"
#include "runtime/runtime.h"
#include "runtime/serial.h"
#include "runtime/temporaries.h"
#include "runtime/termination.h"
#include "runtime/text.h"

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr long kZoneWidth = 14;

// ---------------------------------------------------------------------------
// Host file-system helpers.

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes the descriptor; returns the errno of a failed close, else 0.
  int Reset() {
    int error = 0;
    if (fd_ >= 0 && close(fd_) != 0) error = errno;
    fd_ = -1;
    return error;
  }
  // Gives the descriptor up to the caller, open.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

bool IsMissing(int error) { return error == ENOENT || error == ENOTDIR; }

// A failed write or commit: a full or refusing medium is a full disk; a
// permission problem is access denied.
int WriteErrorNumber(int error) {
  return error == EACCES || error == EPERM || error == EROFS ? kErrAccessDenied : kErrDiskFull;
}

bool HasNoWriteBits(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

bool IsReadOnlyHost(const std::string& host) {
  struct stat st {};
  if (stat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return HasNoWriteBits(st) || access(host.c_str(), W_OK) != 0;
}

// A folder that takes no new files: no write permission bits at all (read-only
// even for the administrator, as a file without them is), or this process may
// not write it.
bool IsReadOnlyFolderHost(const std::string& folder) {
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return HasNoWriteBits(st) || access(folder.c_str(), W_OK | X_OK) != 0;
}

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

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

RtFileStamp StampOf(const struct stat& st) {
  return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
          static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
          static_cast<long long>(st.st_mtim.tv_nsec), static_cast<long long>(st.st_ctim.tv_sec),
          static_cast<long long>(st.st_ctim.tv_nsec)};
}

// A folder that users other than its owner may write: sticky (a shared folder
// such as /tmp), or writable by its group or by others.
bool OthersMayWrite(const struct stat& folder) {
  return (folder.st_mode & (S_ISVTX | S_IWGRP | S_IWOTH)) != 0;
}

// A symbolic link that a writer must not follow: its (host) path and owner.
struct ForeignLink {
  std::string path;
  uid_t owner = 0;
};

// The first link on the way from `path` to its file (the name itself, then each
// link it leads to) that lies in a folder other users may write and was made
// by neither this user nor the folder's owner; none when there is none.
std::optional<ForeignLink> ForeignLinkOf(std::string path) {
  constexpr int kMaxLinks = 40;  // as many as the system follows
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return std::nullopt;
    const std::string folder = FolderOf(path);
    struct stat dir {};
    if (stat(folder.c_str(), &dir) == 0 && OthersMayWrite(dir) && link.st_uid != geteuid() &&
        link.st_uid != dir.st_uid) {
      return ForeignLink{path, link.st_uid};
    }
    std::string to(PATH_MAX, '\0');
    const ssize_t length = readlink(path.c_str(), to.data(), to.size());
    if (length < 0) return std::nullopt;
    to.resize(static_cast<std::size_t>(length));
    path = to.starts_with('/') ? to : folder + "/" + to;
  }
  return std::nullopt;
}

// The user name of `uid`, or its number when it has none.
std::string UserName(uid_t uid) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
  return std::to_string(uid);
}

// A writer never writes through a link of another user's in a shared folder:
// refused before anything is made.
void RefuseForeignLink(const std::string& target) {
  if (ForeignLinkOf(target)) RtRaise(kErrAccessDenied);
}

// A pipe or a device in place of a file is refused at once: a writer that
// opened one would wait for a reader, or write without end.
void RefuseUnlessRegular(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) RtRaise(kErrAccessDenied);
}

// A held temporary file that was renamed or removed: no longer the
// termination handler's, nor locked.
void Release(const HeldFile& file) {
  rt::ForgetTemporary(file.registration);
  if (file.lock >= 0) close(file.lock);
}

// ---------------------------------------------------------------------------
// Channels.

class InputFile final : public RtChannel {
 public:
  explicit InputFile(int fd) : fd_(fd), buffer_(kBufferSize) {}

  int Peek() override { return Fill() ? static_cast<unsigned char>(buffer_[pos_]) : -1; }
  int Get() override { return Fill() ? static_cast<unsigned char>(buffer_[pos_++]) : -1; }
  bool AtEnd() override { return !Fill(); }
  void Write(std::string_view) override { RtRaise(kErrReadPastEnd); }  // open for reading
  long Length() override {
    struct stat st {};
    return fstat(fd_.get(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
  }
  void Close() override { fd_.Reset(); }

  std::string ReadLine() override {
    std::string line;
    ReadLineInto(line);
    return line;
  }

  // As RtChannel::ReadLine, the line end looked for in the buffer.
  void ReadLineInto(std::string& line) override {
    line.clear();
    while (Fill()) {
      const char* begin = buffer_.data() + pos_;
      const char* end = buffer_.data() + length_;
      const char* stop = begin;
      while (stop != end && *stop != '\r' && *stop != '\n') ++stop;
      line.append(begin, stop);
      pos_ += static_cast<std::size_t>(stop - begin);
      if (stop == end) continue;
      const bool cr = *stop == '\r';
      ++pos_;
      if (cr && Peek() == '\n') ++pos_;
      break;
    }
  }

 private:
  // True when a byte is waiting at pos_.
  bool Fill() {
    if (pos_ < length_) return true;
    if (ended_) return false;
    ssize_t n;
    do {
      n = read(fd_.get(), buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) RtRaise(kErrAccessDenied);
    pos_ = 0;
    length_ = static_cast<std::size_t>(n);
    ended_ = n == 0;
    return !ended_;
  }

  Fd fd_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t length_ = 0;
  bool ended_ = false;
};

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

// ---------------------------------------------------------------------------
// Opening.

// A new temporary file in the folder of the (host) target, registered with the
// termination handler: its descriptor and path, and the target with its link
// and folder resolved. The folder must exist and take new files.
struct Temporary {
  int fd = -1;
  std::string path;
  int registration = -1;
  std::string target;
};

Temporary MakeTemporaryBeside(std::string target, bool own = false) {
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
std::unique_ptr<RtChannel> OpenReplacing(const std::string& target, FileTable* table, bool own = false,
                                         bool grouped = false) {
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

std::unique_ptr<RtChannel> OpenAppending(const std::string& target, bool own = false) {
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

// A reader, or nullptr when the file is missing; one of the program's own
// files (`own`) that is a link is refused. How the file stood is remembered
// in `table` as read by this run.
std::unique_ptr<RtChannel> OpenReading(const std::string& target, FileTable& table, bool own = false) {
  rt::CompleteInterruptedGroups(FolderOf(target));
  // Opened without waiting: a pipe opened to read waits for a writer otherwise.
  int fd = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (own ? O_NOFOLLOW : 0));
  if (fd < 0) {
    if (IsMissing(errno)) return nullptr;
    RtRaise(kErrAccessDenied);
  }
  auto channel = std::make_unique<InputFile>(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0) RtRaise(kErrAccessDenied);
  RefuseUnlessRegular(st);
  fcntl(fd, F_SETFL, O_RDONLY);
  table.RememberStamp(target, st);
  return channel;
}

// The path made absolute from the current folder.
std::string AbsoluteHost(const std::string& host) {
  if (host.starts_with('/')) return host;
  char folder[PATH_MAX];
  if (getcwd(folder, sizeof folder) == nullptr) return host;
  return std::string(folder) + "/" + host;
}

// One of the files the program names for itself (rt::MarkOwnFiles).
bool IsOwnFile(const std::string& host) {
  const std::string path = AbsoluteHost(host);
  for (const std::string& own : CurrentRuntime().files->ownPaths) {
    if (path == own) return true;
    if (own.ends_with('/') && path.starts_with(own) && path.find('/', own.size()) == std::string::npos) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The numbers.

void CheckNumber(int n, const std::source_location& where) {
  if (n < 1 || n > FileTable::kMaxNumber) RtRaise(kErrBadFileName, where);
}

std::unique_ptr<RtChannel>& Slot(int n, const std::source_location& where) {
  CheckNumber(n, where);
  return CurrentRuntime().files->channels[static_cast<std::size_t>(n)];
}

// Runs `operation` on the channel open as number n (error 57 when there is none).
// A channel's error is raised again at the caller's place, with the channel's
// file; after a failed write the number is closed, since the channel has
// already given up its file.
template <typename Operation>
auto OnChannel(int n, const std::source_location& where, Operation operation) {
  std::unique_ptr<RtChannel>& slot = Slot(n, where);
  if (!slot) RtRaise(kErrFileNotOpen, where);
  try {
    return operation(*slot);
  } catch (const RtError& e) {
    const std::string path = slot->path;
    if (e.number() == kErrDiskFull) slot.reset();
    throw RtError(e.number(), where, path);
  } catch (const std::bad_alloc&) {
    // A line or field longer than memory holds (a file that is no text of the
    // program's, under a memory limit): the read fails naming its file.
    throw RtError(kErrOutOfMemory, where, slot->path);
  }
}

// Raises an error of an operation on the file `path` again at the caller's
// place, naming the file.
template <typename Operation>
auto AtCaller(const std::source_location& where, std::string_view path, Operation operation) {
  try {
    return operation();
  } catch (const RtError& e) {
    throw RtError(e.number(), where, std::string(path));
  }
}

void CloseChannel(std::unique_ptr<RtChannel> channel) {
  if (channel) channel->Close();
}

// Closes a channel of the current runtime: while a group is open, a file that
// replaces its target is held back for the group's commit.
// A replacing writer closed before anything marked its content complete
// loses what was written without an error: a writer that forgot RtCommit. The
// checking build (assertions on) stops there with the place of the close, so
// that any test which runs such a writer fails; the release build abandons the
// file as documented. What an error, a jump or a refusal leaves unfinished is
// abandoned without a close (rt::AbandonUnfinishedWrites, RtFileGroup, a
// failed write) or inside an rt::AbandonedWrites.
void CheckMarkedComplete([[maybe_unused]] const RtChannel& channel,
                         [[maybe_unused]] const std::source_location& where) {
#ifndef NDEBUG
  if (!channel.Unfinished() || CurrentRuntime().files->abandoning > 0) return;
  std::fprintf(stderr,
               "%s:%u: %s was closed before it was marked complete (RtCommit, RtMarkComplete):"
               " what was written to it is lost\n",
               where.file_name(), static_cast<unsigned>(where.line()), channel.path.c_str());
  std::abort();
#endif
}

void FinishChannel(std::unique_ptr<RtChannel> channel, const std::source_location& where) {
  if (!channel) return;
  FileTable& table = *CurrentRuntime().files;
  if (!table.grouping || !channel->inGroup) {
    CheckMarkedComplete(*channel, where);
    channel->Close();
    return;
  }
  if (std::optional<HeldFile> held = channel->CloseAndHold()) {
    held->shown = channel->path;
    table.held.push_back(std::move(*held));
  }
}

}  // namespace

// ---------------------------------------------------------------------------

std::string RtChannel::ReadLine() {
  std::string line;
  for (int c = Get(); c != -1 && c != '\n'; c = Get()) {
    if (c == '\r') {
      if (Peek() == '\n') Get();
      break;
    }
    line += static_cast<char>(c);
  }
  return line;
}

namespace {

// The bytes of a file as the comma-field reader takes them: Peek and Get give
// -1 at the end, TakeUntil appends to a field the bytes before the first that
// `stops` it.
struct ChannelBytes {
  RtChannel& channel;
  int Peek() { return channel.Peek(); }
  int Get() { return channel.Get(); }
  template <class Stop>
  void TakeUntil(std::string& field, Stop stops) {
    while (!stops(Peek())) field += static_cast<char>(Get());
  }
};

// The bytes of one line in memory, taken a run at a time: a reader of many
// lines (a SIMA job, some 60,000) takes each field as a view of its line.
struct LineBytes {
  std::string_view line;
  size_t pos = 0;
  int At(size_t at) const { return at < line.size() ? static_cast<unsigned char>(line[at]) : -1; }
  int Peek() const { return At(pos); }
  int Get() { return pos < line.size() ? At(pos++) : -1; }
  // The line's end stops every field as -1 would.
  template <class Stop>
  void TakeUntil(std::string_view& field, Stop stops) {
    const char* const first = line.data() + pos;
    const char* const last = line.data() + line.size();
    const char* end = first;
    while (end != last && !stops(static_cast<unsigned char>(*end))) ++end;
    field = std::string_view(first, static_cast<size_t>(end - first));
    pos += field.size();
  }
  template <class Stop>
  void TakeUntil(std::string& field, Stop stops) {
    std::string_view run;
    TakeUntil(run, stops);
    field.append(run);
  }
};

void DropTrailingBlanks(std::string& field) { field.erase(field.find_last_not_of(' ') + 1); }
void DropTrailingBlanks(std::string_view& field) { field = field.substr(0, field.find_last_not_of(' ') + 1); }

// One comma field from `bytes`, as RtInputVars reads it, into `field` (a
// string, its room used again, or a view of the line); true when a comma ended
// it.
template <class Bytes, class Field>
bool ReadCommaFieldFrom(Bytes& bytes, Field& field) {
  while (bytes.Peek() == ' ') bytes.Get();
  auto endsField = [](int c, bool quoted) {
    return c == -1 || c == '\r' || c == '\n' || (quoted ? c == '"' : c == ',');
  };
  const bool quoted = bytes.Peek() == '"';
  if (quoted) bytes.Get();
  field = Field();
  bytes.TakeUntil(field, [&](int c) { return endsField(c, quoted); });
  if (quoted) {
    if (bytes.Peek() == '"') bytes.Get();
    while (!endsField(bytes.Peek(), false)) bytes.Get();  // what follows the closing quote
  } else {
    DropTrailingBlanks(field);
  }
  const int end = bytes.Get();  // the comma or the line end
  if (end == '\r' && bytes.Peek() == '\n') bytes.Get();
  return end == ',';
}

}  // namespace

std::string RtChannel::ReadField() {
  ChannelBytes bytes{*this};
  std::string field;
  ReadCommaFieldFrom(bytes, field);
  return field;
}

namespace rt {

void CommaFieldViewsOfLine(std::string_view line, std::vector<std::string_view>& fields) {
  LineBytes bytes{line};
  fields.clear();
  for (bool comma = true; comma;) comma = ReadCommaFieldFrom(bytes, fields.emplace_back());
}

// The fields into the strings of the previous line where there are some, so
// that a reader of many lines allocates for few of them.
void CommaFieldsOfLine(std::string_view line, std::vector<std::string>& fields) {
  LineBytes bytes{line};
  size_t count = 0;
  for (bool comma = true; comma; ++count) {
    if (count == fields.size()) fields.emplace_back();
    comma = ReadCommaFieldFrom(bytes, fields[count]);
  }
  fields.resize(count);
}

std::vector<std::string> CommaFieldsOfLine(std::string_view line) {
  std::vector<std::string> fields;
  CommaFieldsOfLine(line, fields);
  return fields;
}

}  // namespace rt

FileTable::~FileTable() {
  for (std::unique_ptr<RtChannel>& channel : channels) {
    try {
      CloseChannel(std::move(channel));
    } catch (...) {
      // The file keeps what it held before it was opened; nobody is left to tell.
    }
  }
  DropHeld();
  for (const HeldFile& file : scratch) {
    unlink(file.temp.c_str());
    Release(file);
  }
  for (const HeldFile& file : claimed) Release(file);
}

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

void FileTable::RememberStamp(const std::string& host, const struct stat& st) {
  if (S_ISREG(st.st_mode)) stamps[rt::RealPath(host)] = StampOf(st);
}

void FileTable::RememberPlaced(const HeldFile& placed) {
  ++placedCount;
  // The placed file's lock is a descriptor of the very file now in place.
  struct stat st {};
  if (placed.lock >= 0 ? fstat(placed.lock, &st) == 0 : stat(placed.target.c_str(), &st) == 0) {
    RememberStamp(placed.target, st);
  }
}

bool FileTable::Changed(const std::string& host, const struct stat& st) const {
  const auto known = stamps.find(rt::RealPath(host));
  return known != stamps.end() && known->second != StampOf(st);
}

std::vector<std::string> FileTable::ChangedHeldTargets() const {
  std::vector<std::string> changed;
  for (const HeldFile& file : held) {
    struct stat st {};
    if (stat(file.target.c_str(), &st) == 0 && Changed(file.target, st)) changed.push_back(file.shown);
  }
  return changed;
}

bool FileTable::MayReplace(const std::vector<std::string>& changed) const {
  return changed.empty() || !changedFileQuestion || changedFileQuestion(changed);
}

void FileTable::DropHeld() {
  for (const HeldFile& file : held) {
    unlink(file.temp.c_str());
    Release(file);
  }
  held.clear();
}

namespace {

// The file a path names as the user knows it: a scratch file's target stands
// for the scratch file.
std::string ShownPath(std::string_view path, const std::string& host) {
  for (const HeldFile& file : CurrentRuntime().files->scratch) {
    if (file.temp == host) return rt::Utf8ToCp932(file.target);
  }
  return std::string(path);
}

// Closes number n of the current table as RtClose does; `complete` marks its
// content complete first.
void CloseNumber(int n, bool complete, const std::source_location& where) {
  std::unique_ptr<RtChannel> channel = std::move(Slot(n, where));
  if (!channel) return;
  const std::string path = channel->path;
  AtCaller(where, path, [&] {
    if (complete) channel->MarkComplete();
    FinishChannel(std::move(channel), where);
  });
}

}  // namespace

bool RtOpen(int n, std::string_view path, RtFileMode mode, std::source_location where) {
  if (rt::IsComName(path)) return rt::OpenCom(n, path, where);
  std::unique_ptr<RtChannel>& slot = Slot(n, where);
  if (slot) RtRaise(kErrFileAlreadyOpen, where);
  const std::string host = rt::HostPath(path);
  if (host.empty() || host.back() == '/') RtRaiseOnFile(kErrBadFileName, path, where);
  const std::string shown = ShownPath(path, host);
  FileTable* table = CurrentRuntime().files.get();
  const bool own = IsOwnFile(host);
  std::unique_ptr<RtChannel> channel;
  switch (mode) {
    case RtFileMode::Input:
      channel = AtCaller(where, shown, [&] { return OpenReading(host, *table, own); });
      if (!channel) return RtPassOver(kErrFileNotFound, where);
      channel->readingOrder = ++table->readsOpened;
      break;
    case RtFileMode::OutputNew: {
      struct stat st {};
      if (stat(host.c_str(), &st) == 0) return RtPassOver(kErrFileExists, where);
      channel = AtCaller(where, shown, [&] { return OpenReplacing(host, table, own, table->grouping); });
      break;
    }
    case RtFileMode::Output:
      channel = AtCaller(where, shown, [&] { return OpenReplacing(host, table, own, table->grouping); });
      break;
    case RtFileMode::Append:
      channel = AtCaller(where, shown, [&] { return OpenAppending(host, own); });
      break;
  }
  channel->inGroup = table->grouping && (mode == RtFileMode::Output || mode == RtFileMode::OutputNew);
  channel->path = shown;
  slot = std::move(channel);
  return true;
}

void RtClose(int n, std::source_location where) { CloseNumber(n, false, where); }

void RtCommit(int n, std::source_location where) { CloseNumber(n, true, where); }

void RtMarkComplete(int n, std::source_location where) {
  OnChannel(n, where, [](RtChannel& c) { c.MarkComplete(); });
}

void RtCloseAll(std::source_location where) {
  std::optional<RtError> first;
  for (std::unique_ptr<RtChannel>& slot : CurrentRuntime().files->channels) {
    if (!slot) continue;
    const std::string path = slot->path;
    try {
      FinishChannel(std::move(slot), where);
    } catch (const RtError& e) {
      if (!first) first = RtError(e.number(), where, path);
    }
  }
  if (first) throw *first;
}

namespace rt {

void AbandonUnfinishedWrites() noexcept {
  for (std::unique_ptr<RtChannel>& slot : CurrentRuntime().files->channels) {
    if (slot && slot->Unfinished()) slot.reset();  // a writer dropped unclosed removes its file
  }
}

std::string FileBeingRead() {
  const RtChannel* latest = nullptr;
  for (const std::unique_ptr<RtChannel>& slot : CurrentRuntime().files->channels) {
    if (slot && slot->readingOrder > (latest ? latest->readingOrder : 0)) latest = slot.get();
  }
  return latest ? latest->path : "";
}

void RaiseOutOfMemoryReading(std::string_view path, std::source_location where) {
  throw RtError(kErrOutOfMemory, where, std::string(path));
}

AbandonedWrites::AbandonedWrites() : table_(CurrentRuntime().files.get()) { ++table_->abandoning; }

AbandonedWrites::~AbandonedWrites() { --table_->abandoning; }

void AbandonWrite(int n, std::source_location where) {
  const AbandonedWrites deliberate;
  RtClose(n, where);
}

bool HasCompleteWrite(std::string_view path) {
  struct stat wanted {};
  if (stat(rt::HostPath(path).c_str(), &wanted) != 0) return false;
  for (const std::unique_ptr<RtChannel>& slot : CurrentRuntime().files->channels) {
    const std::string* target = slot ? slot->CompleteTarget() : nullptr;
    struct stat st {};
    if (target && stat(target->c_str(), &st) == 0 && st.st_dev == wanted.st_dev && st.st_ino == wanted.st_ino) {
      return true;
    }
  }
  return false;
}

}  // namespace rt

bool RtEof(int n, std::source_location where) {
  return OnChannel(n, where, [](RtChannel& c) { return c.AtEnd(); });
}

namespace {

// A line or a field read by `read` into `text`; reading past the end is an error.
template <typename Read>
bool ReadText(int n, std::string& text, std::source_location where, Read read) {
  try {
    OnChannel(n, where, [&read, &text](RtChannel& c) {
      if (c.Exhausted()) RtRaise(kErrReadPastEnd);
      read(c, text);
    });
  } catch (const RtError& e) {
    // A serial port that stays silent: the caller goes on, the text unchanged.
    if (e.number() == kErrCommTimeout) return RtPassOver(kErrCommTimeout, where);
    throw;
  }
  return true;
}

}  // namespace

bool RtLineInputVar(int n, std::string& line, std::source_location where) {
  return ReadText(n, line, where, [](RtChannel& c, std::string& text) { c.ReadLineInto(text); });
}

bool RtInputVars(int n, std::string& field, std::source_location where) {
  return ReadText(n, field, where, [](RtChannel& c, std::string& text) { text = c.ReadField(); });
}

namespace {

// Every text `read` gives from the file at `path` to its end.
std::vector<std::string> TextsOfFile(int n, const std::string& path, std::source_location where,
                                     bool (*read)(int, std::string&, std::source_location)) {
  std::vector<std::string> texts;
  if (!RtFileExists(path)) return texts;
  RtOpen(n, path, RtFileMode::Input, where);
  std::string text;
  while (!RtEof(n, where)) {
    read(n, text, where);
    texts.push_back(text);
  }
  RtClose(n, where);
  return texts;
}

}  // namespace

namespace rt {

std::vector<std::string> LinesOfFile(int n, const std::string& path, std::source_location where) {
  return TextsOfFile(n, path, where, RtLineInputVar);
}

std::vector<std::string> FieldsOfFile(int n, const std::string& path, std::source_location where) {
  return TextsOfFile(n, path, where, RtInputVars);
}

}  // namespace rt

bool RtInputVars(int n, double& value, std::source_location where) {
  std::string field;
  if (!RtInputVars(n, field, where)) return false;
  // The number a field begins with, an exponent allowed: what the writer writes
  // in the exponent form reads back.
  value = rt::ScanNumber(field, true, where).value;
  return true;
}

std::string RtInputChars(int n, int count, std::source_location where) {
  if (count < 0) RtRaise(kErrIllegalArgument, where);
  try {
    return OnChannel(n, where, [count](RtChannel& c) {
      std::string bytes;
      for (int i = 0; i < count; ++i) {
        int b = c.Get();
        if (b == -1) RtRaise(kErrReadPastEnd);
        bytes += static_cast<char>(b);
      }
      return bytes;
    });
  } catch (const RtError& e) {
    // A serial port that stays silent: the caller goes on with nothing read.
    if (e.number() != kErrCommTimeout) throw;
    RtPassOver(kErrCommTimeout, where);
    return {};
  }
}

void RtPrintToFile(int n, std::string_view text, bool newline, std::source_location where) {
  OnChannel(n, where, [&](RtChannel& c) {
    c.Write(text);
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] != '\r' && text[end - 1] != '\n') --end;
    c.column = end == 0 ? c.column + static_cast<long>(text.size())
                        : static_cast<long>(text.size() - end);
    if (newline) {
      c.Write("\r\n");
      c.column = 0;
    }
  });
}

void RtPrintZoneToFile(int n, std::source_location where) {
  OnChannel(n, where, [](RtChannel& c) {
    long blanks = kZoneWidth - c.column % kZoneWidth;
    c.Write(std::string(static_cast<std::size_t>(blanks), ' '));
    c.column += blanks;
  });
}

void RtPrintTabToFile(int n, int column, std::source_location where) {
  if (column < 0) RtRaise(kErrIllegalArgument, where);
  OnChannel(n, where, [column](RtChannel& c) {
    if (c.column > column) {
      c.Write("\r\n");
      c.column = 0;
    }
    c.Write(std::string(static_cast<std::size_t>(column - c.column), ' '));
    c.column = column;
  });
}

long RtLof(int n, std::source_location where) {
  return OnChannel(n, where, [](RtChannel& c) { return c.Length(); });
}

bool RtKill(std::string_view path, std::source_location where) {
  const std::string host = rt::HostPath(path);
  struct stat st {};
  if (lstat(host.c_str(), &st) != 0) {
    if (IsMissing(errno)) return RtPassOver(kErrFileNotFound, where);
    RtRaiseOnFile(kErrAccessDenied, path, where);
  }
  // A folder that takes no new file lets none go either.
  if (S_ISDIR(st.st_mode) || IsReadOnlyHost(host) || IsReadOnlyFolderHost(FolderOf(host))) {
    RtRaiseOnFile(kErrAccessDenied, path, where);
  }
  if (unlink(host.c_str()) != 0) {
    if (IsMissing(errno)) return RtPassOver(kErrFileNotFound, where);
    RtRaiseOnFile(kErrAccessDenied, path, where);
  }
  return true;
}

namespace {

// The copy of RtFileCopy; `joinGroup`: an open group holds it for its commit.
bool CopyFile(std::string_view from, std::string_view to, std::source_location where, bool joinGroup) {
  const std::string source = rt::HostPath(from);
  const std::string target = rt::HostPath(to);
  if (target.empty() || target.back() == '/') RtRaiseOnFile(kErrBadFileName, to, where);
  FileTable* table = CurrentRuntime().files.get();
  std::unique_ptr<RtChannel> reader =
      AtCaller(where, from, [&] { return OpenReading(source, *table, IsOwnFile(source)); });
  if (!reader) return RtPassOver(kErrFileNotFound, where);
  const bool grouped = joinGroup && table->grouping;
  std::unique_ptr<RtChannel> writer =
      AtCaller(where, to, [&] { return OpenReplacing(target, table, IsOwnFile(target), grouped); });
  writer->path = std::string(to);
  std::string chunk;
  const auto copy = [&] {
    for (int c = reader->Get(); c != -1; c = reader->Get()) {
      chunk += static_cast<char>(c);
      if (chunk.size() == kBufferSize) {
        AtCaller(where, to, [&] { writer->Write(chunk); });
        chunk.clear();
      }
    }
  };
  AtCaller(where, from, copy);
  AtCaller(where, to, [&] {
    writer->Write(chunk);
    writer->MarkComplete();
    writer->inGroup = grouped;
    FinishChannel(std::move(writer), where);
  });
  reader->Close();
  return true;
}

}  // namespace

bool RtFileCopy(std::string_view from, std::string_view to, std::source_location where) {
  return CopyFile(from, to, where, true);
}

bool RtFileMove(std::string_view from, std::string_view to, std::source_location where) {
  try {
    if (!CopyFile(from, to, where, false)) return false;
  } catch (const RtError&) {
    unlink(rt::HostPath(from).c_str());  // its error is the copy's, raised below
    throw;
  }
  RtKill(from, where);
  return true;
}

std::string RtMakeScratch(std::string_view target, std::source_location where) {
  const std::string host = rt::HostPath(target);
  if (host.empty() || host.back() == '/') RtRaiseOnFile(kErrBadFileName, target, where);
  Temporary t = AtCaller(where, target, [&] { return MakeTemporaryBeside(host); });
  // Its descriptor keeps the lock while the drawing is built in it, so that a
  // save of the target does not sweep it as a killed writer's leftover.
  CurrentRuntime().files->scratch.push_back({t.path, t.target, t.registration, t.fd, {}});
  return rt::Utf8ToCp932(t.path);
}

void RtDropScratch(std::string_view path) {
  const std::string host = rt::HostPath(path);
  std::vector<HeldFile>& scratch = CurrentRuntime().files->scratch;
  const auto it = std::find_if(scratch.begin(), scratch.end(), [&](const HeldFile& f) { return f.temp == host; });
  if (it == scratch.end()) return;
  unlink(it->temp.c_str());
  Release(*it);
  scratch.erase(it);
}

bool RtFileExists(std::string_view path) {
  struct stat st {};
  return stat(rt::HostPath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool RtIsEmptyFile(std::string_view path) {
  struct stat st {};
  return stat(rt::HostPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

bool RtFolderExists(std::string_view path) {
  struct stat st {};
  return stat(rt::HostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

RtFileIdentity RtIdentityOf(std::string_view path) {
  struct stat st {};
  if (stat(rt::HostPath(path).c_str(), &st) != 0) return {};
  return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

unsigned long RtFilesPlaced() { return CurrentRuntime().files->placedCount; }

RtFileStamp RtStampOf(std::string_view path) {
  struct stat st {};
  if (path.empty() || stat(rt::HostPath(path).c_str(), &st) != 0) return {};
  return StampOf(st);
}

void RtOnChangedFile(RtChangedFileQuestion question) {
  CurrentRuntime().files->changedFileQuestion = std::move(question);
}

RtRefusal RtRefusalOf(std::string_view path, bool writing) {
  const std::string host = rt::HostPath(path);
  if (writing && !IsOwnFile(host)) {
    if (const std::optional<ForeignLink> link = ForeignLinkOf(host)) {
      return {RtRefusal::kForeignLink, rt::Utf8ToCp932(link->path), rt::Utf8ToCp932(UserName(link->owner))};
    }
  }
  struct stat st {};
  if (stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    return {RtRefusal::kNotRegularFile, {}, {}};
  }
  return {};
}

bool RtIsReadOnly(std::string_view path) { return IsReadOnlyHost(rt::HostPath(path)); }

bool RtIsReadOnlyFolder(std::string_view path) {
  const std::string host = rt::HostPath(path);
  return IsReadOnlyFolderHost(host.empty() ? "." : host);
}

// The path with its folder resolved (links, "..", a relative start), or the
// path as it stands when its folder cannot be resolved.
std::string ResolvedPath(const std::string& host) {
  char* folder = realpath(FolderOf(host).c_str(), nullptr);
  if (!folder) return host;
  const std::string resolved = std::string(folder) + "/" + NameOf(host);
  std::free(folder);
  return resolved;
}

bool RtSameFile(std::string_view a, std::string_view b) {
  const std::string first = rt::HostPath(a);
  const std::string second = rt::HostPath(b);
  struct stat one {};
  struct stat other {};
  if (stat(first.c_str(), &one) == 0 && stat(second.c_str(), &other) == 0 &&
      one.st_dev == other.st_dev && one.st_ino == other.st_ino) {
    return true;
  }
  return ResolvedPath(first) == ResolvedPath(second);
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

namespace rt {

void MarkOwnFiles(std::string_view path) {
  std::vector<std::string>& own = CurrentRuntime().files->ownPaths;
  std::string host = AbsoluteHost(rt::HostPath(path));
  if (std::find(own.begin(), own.end(), host) == own.end()) own.push_back(std::move(host));
}

void UnmarkOwnFiles(std::string_view path) {
  std::vector<std::string>& own = CurrentRuntime().files->ownPaths;
  std::erase(own, AbsoluteHost(rt::HostPath(path)));
}

namespace {

// A new file made exclusively, or the file there opened without following a
// link; -1 when neither.
int OpenOrMakeOwn(const std::string& host) {
  const int made = open(host.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NewFileMode());
  if (made >= 0 || errno != EEXIST) return made;
  return open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

bool ClaimOwnFile(std::string_view path) {
  const std::string host = AbsoluteHost(rt::HostPath(path));
  const std::string target = ResolvedPath(host);  // as a writer's temporary names its target
  FileTable& table = *CurrentRuntime().files;
  for (const HeldFile& file : table.claimed) {
    if (file.target == target) return true;
  }
  const int fd = OpenOrMakeOwn(target);
  if (fd < 0) return false;
  struct stat st {};
  // Another user's file of that name is none of this run's, however it may be written.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  table.claimed.push_back({target, target, -1, fd, {}});
  table.ownPaths.push_back(host);
  table.ownPaths.push_back(target);
  return true;
}

void AttachChannel(int n, std::unique_ptr<RtChannel> channel, std::source_location where) {
  std::unique_ptr<RtChannel>& slot = Slot(n, where);
  if (slot) RtRaise(kErrFileAlreadyOpen, where);
  slot = std::move(channel);
}

}  // namespace rt
