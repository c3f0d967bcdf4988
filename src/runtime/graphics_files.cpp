// Writing pictures and printed documents to disk without ever leaving a half
// written or overwritten file behind.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "runtime/errors.h"
#include "runtime/graphics_target.h"
#include "runtime/temporaries.h"
#include "runtime/termination.h"

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A temporary file (".krn-" and six letters, temporaries.h), known to the
// termination handler and locked while it exists: removed when it goes out of
// scope unless it was put in place. A killed run's leftover is swept by the
// next one made in the same folder.
class Temporary {
 public:
  Temporary() = default;
  ~Temporary() {
    if (fd_ >= 0) close(fd_);  // the lock goes with it
    if (path_.empty()) return;
    unlink(path_.c_str());
    rt::ForgetTemporary(registration_);
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  // Makes the file in `folder`; returns its descriptor or -1 (errno set). The
  // descriptor stays the temporary's own.
  int Make(const std::string& folder) {
    rt::SweepStaleTemporaries(folder, rt::TemporaryPrefix(""));
    std::string name = folder + "/" + rt::TemporaryPrefix("") + "XXXXXX";
    {
      const rt::HoldTerminationSignals hold;
      fd_ = mkostemp(name.data(), O_CLOEXEC);
      if (fd_ < 0) return -1;
      path_ = name;
      registration_ = rt::RegisterTemporary(path_);
    }
    flock(fd_, LOCK_EX | LOCK_NB);
    return fd_;
  }
  const std::string& path() const { return path_; }
  // Its descriptor, for a rename that closes it before the temporary's own
  // name goes (rt::RenameWithoutReplacing).
  int* descriptor() { return &fd_; }
  // The file now has its own name: nothing is left to remove.
  void Placed() {
    rt::ForgetTemporary(registration_);
    path_.clear();
  }

 private:
  int fd_ = -1;
  std::string path_;
  int registration_ = -1;
};

// Writes the bytes to a new temporary file in `folder`. Returns 0 or the error
// number. A folder without any write permission bit takes no new file, and one
// that stands for a full disk takes no bytes (temporaries.h).
int WriteTemporary(const std::string& folder, std::string_view bytes, Temporary& temp) {
  struct stat st {};
  if (stat(folder.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return kErrAccessDenied;
  }
  const int fd = temp.Make(folder);
  if (fd < 0) return rt::WriteErrorNumber(errno);
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  if (!bytes.empty() && rt::IsFullFolder(folder)) return kErrDiskFull;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return rt::WriteErrorNumber(errno);
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

namespace rt {

int WriteFileReplacing(const std::string& hostPath, std::string_view bytes) {
  Temporary temp;
  if (const int error = WriteTemporary(FolderOf(hostPath), bytes, temp)) return error;
  if (rename(temp.path().c_str(), hostPath.c_str()) != 0) return rt::WriteErrorNumber(errno);
  temp.Placed();
  return 0;
}

int WriteFileNumbered(const std::string& hostFolder, std::string_view prefix,
                      std::string_view suffix, int& number, std::string_view bytes,
                      std::string& name) {
  Temporary temp;
  if (const int error = WriteTemporary(hostFolder, bytes, temp)) return error;
  constexpr int kMaxTries = 100000;
  for (int n = std::max(number, 1), tries = 0; tries < kMaxTries; ++n, ++tries) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", n);
    const std::string candidate = std::string(prefix) + digits + std::string(suffix);
    const int error = rt::RenameWithoutReplacing(temp.path(), hostFolder + "/" + candidate, temp.descriptor()).error;
    if (error == EEXIST) continue;
    if (error != 0) return rt::WriteErrorNumber(error);
    temp.Placed();
    number = n;
    name = candidate;
    return 0;
  }
  return kErrFileExists;
}

}  // namespace rt
