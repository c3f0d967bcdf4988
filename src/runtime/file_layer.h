// Inside the runtime: what the parts of the file layer share. The numbered
// channels are in files.cpp; the writer that replaces its target, its commit
// and the groups that commit together in file_commit.cpp; which file a path
// names and how it stands in file_identity.cpp; the files the runtime refuses,
// the program's own among them, in file_refusals.cpp. Each function is
// described where it is defined.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/files_state.h"

namespace rt {

constexpr std::size_t kBufferSize = 64 * 1024;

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

// A digest of bytes as they pass (64-bit FNV-1a: a change of the bytes, not
// an attack, is what it tells), for the files the run keeps one of
// (FileStamps).
class Digest {
 public:
  void Add(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) value_ = (value_ ^ static_cast<unsigned char>(bytes[i])) * kPrime;
  }
  std::uint64_t Value() const { return value_; }

 private:
  static constexpr std::uint64_t kPrime = 1099511628211ULL;
  std::uint64_t value_ = 14695981039346656037ULL;
};

// files.cpp
bool IsMissing(int error);
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// file_commit.cpp
mode_t NewFileMode();
void Release(const HeldFile& file);
// Removes the (host) file `path` that the run holds open by `fd` (-1: none)
// and registered with the termination handler (`registration`): closed
// before its name goes, forgotten by the handler once it is gone.
void RemoveClosingFirst(int fd, const std::string& path, int registration);
// The same for a held temporary file.
void RemoveHeld(const HeldFile& file);
// A new temporary file in the folder of the (host) target, registered with the
// termination handler: its descriptor and path, and the target with its link
// and folder resolved. The folder must exist and take new files.
struct Temporary {
  int fd = -1;
  std::string path;
  int registration = -1;
  std::string target;
  // The folder's device, as the look whether it takes new files gave it.
  std::optional<dev_t> folderDevice;
};
Temporary MakeTemporaryBeside(std::string target, bool own = false);
std::unique_ptr<RtChannel> OpenReplacing(const std::string& target, FileTable* table, bool own = false,
                                         bool grouped = false);
// An in-place writer that appends to the (host) target, of the file table
// `table`: a scratch file of the table that does not hold what this run wrote
// into it is error kErrNotAsWritten.
std::unique_ptr<RtChannel> OpenAppending(const std::string& target, FileTable* table, bool own = false);
// The error number of an append to the (host) target on `device` that failed
// with `error`: on a remote or FUSE folder (IsRemoteFolder) EPERM and ESPIPE
// are a folder that takes no append to a closed file that holds bytes
// (rclone without its file cache), kErrNoAppend; else WriteErrorNumber's.
int AppendErrorNumber(int error, const std::string& target, dev_t device);
// Makes the (host) target empty, as a writer opened on it and closed at once
// would, as a save's claim of its name: registered with the termination
// handler as such (RegisterClaimedFile) from before its rename. The claim's
// slot, or -1 when the handler has no room for it.
int ClaimNewFile(const std::string& target, FileTable* table, bool own);

// file_refusals.cpp
// The file at the (host) path that the run just made and holds by `writing`,
// a descriptor open for writing (closed here), held from now on by one open
// for reading alone, unlocked (the caller locks it); -1 when the close failed
// or the name no longer holds that file (errno set). Why: its definition.
int HoldForReading(const std::string& host, int writing);
// A new file made exclusively at the (host) path with `mode`, never through a
// link, held for reading alone: made so, or, where the file system refuses
// that (rclone answers EIO), made for writing and held for reading
// (HoldForReading); -1 when it cannot be made (errno set; EEXIST: a file is
// there).
int MakeHeldForReading(const std::string& host, mode_t mode);
bool IsReadOnlyHost(const std::string& host);
bool IsReadOnlyFolderHost(const std::string& folder, std::optional<dev_t>* device = nullptr);
void RefuseForeignLink(const std::string& target);
void RefuseUnlessRegular(const struct stat& st);
// A scratch file of `own` at the (host) path whose size, as `st` gives it, is
// not what this run wrote into it: error kErrNotAsWritten.
void RefuseUnlessAsWritten(OwnFiles& own, const std::string& host, const struct stat& st);
bool IsOwnFile(const std::string& host);

}  // namespace rt

// file_identity.cpp
std::string ResolvedPath(const std::string& host);
