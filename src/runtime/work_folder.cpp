#include "runtime/work_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "runtime/file_layer.h"
#include "runtime/files.h"
#include "runtime/temporaries.h"
#include "runtime/termination.h"
#include "runtime/text.h"

namespace {

constexpr std::size_t kLetters = 6;
// A folder without its lock file is one being made right now, unless it is
// older than this: then its maker was killed before it could lock it.
constexpr time_t kUnlockedGraceSeconds = 60;
// Tries to make a folder that is not swept away while it is made.
constexpr int kTries = 5;
// The file that asks a new work folder whether it takes appends (TakesAppends).
constexpr std::string_view kAppendProbe = "append-probe";

bool IsWorkFolderName(std::string_view name) {
  const std::string_view prefix = rt::kWorkFolderPrefix;
  if (name.starts_with('.')) name.remove_prefix(1);  // the name of earlier versions has no dot
  return name.size() + 1 == prefix.size() + kLetters && name.starts_with(prefix.substr(1));
}

std::string Joined(const std::string& folder, std::string_view name) {
  return folder + (folder.ends_with('/') ? "" : "/") + std::string(name);
}

void RemoveTree(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// The work folder `path` goes when it is this user's and its lock is held by
// nobody (the program that made it is gone; no program takes up another's
// work folder). The lock file is closed before it is removed, as every file
// the program removes: a file system may bring back at the close a name
// removed while the file was open, and keep its folder meanwhile (FUSE).
void SweepIfStale(const std::string& path) {
  struct stat folder {};
  if (lstat(path.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) || folder.st_uid != geteuid()) return;
  const std::string lockPath = Joined(path, rt::kWorkFolderLock);
  const int fd = open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (time(nullptr) - folder.st_mtime >= kUnlockedGraceSeconds) RemoveTree(path);
    return;
  }
  const bool stale = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  if (stale) RemoveTree(path);
}

// The lock file made and locked in the new folder `path`, held for reading
// alone as every file the run holds only to keep its name (rt::HoldForReading):
// its descriptor, or -1 when a sweep took the folder meanwhile (the lock file
// is then not the one at its name). `device`: the folder's device.
int LockNewFolder(const std::string& path, dev_t& device) {
  const std::string lockPath = Joined(path, rt::kWorkFolderLock);
  const int fd = rt::MakeHeldForReading(lockPath, 0600);
  if (fd < 0) return -1;
  struct stat locked {};
  struct stat named {};
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &locked) != 0 || lstat(lockPath.c_str(), &named) != 0 ||
      locked.st_ino != named.st_ino || locked.st_dev != named.st_dev) {
    close(fd);
    return -1;
  }
  device = locked.st_dev;
  return fd;
}

// Whether files of the new work folder `path` on `device` take an append once
// they hold bytes, as the print buffer must. Only a remote or FUSE folder is
// asked (rt::IsRemoteFolder; a local disk makes no call for it): a file made
// there with a byte and closed, since rclone takes an append to a file the
// process still holds open, then appended to, closed and removed. rclone
// without its file cache refuses the append (ESPIPE at the write, EPERM at
// the close).
bool TakesAppends(const std::string& path, dev_t device) {
  if (!rt::IsRemoteFolder(path, device)) return true;
  const std::string probe = Joined(path, kAppendProbe);
  const auto appended = [&probe](int flags) {
    const int fd = open(probe.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | flags, 0600);
    if (fd < 0) return false;
    const bool written = write(fd, "k", 1) == 1;
    return close(fd) == 0 && written;
  };
  const bool takes = appended(O_CREAT | O_EXCL) && appended(O_APPEND);
  unlink(probe.c_str());
  return takes;
}

}  // namespace

namespace rt {

void SweepWorkFolders(const std::string& hostParent) {
  DIR* dir = opendir(hostParent.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    if (IsWorkFolderName(entry->d_name)) SweepIfStale(Joined(hostParent, entry->d_name));
  }
  closedir(dir);
}

namespace {

// A work folder made, locked and registered in `hostParent` after its sweep;
// an empty path when none can be made there, or when its files take no
// append (appendsRefused, the folder made removed again).
WorkFolder MakeWorkFolderIn(const std::string& hostParent) {
  SweepWorkFolders(hostParent);
  WorkFolder made;
  dev_t device = 0;
  for (int attempt = 0; attempt < kTries && made.path.empty(); ++attempt) {
    std::string path = Joined(hostParent, std::string(kWorkFolderPrefix) + "XXXXXX");
    const HoldTerminationSignals hold;  // no signal between making and registering it
    if (mkdtemp(path.data()) == nullptr) return made;
    const int lock = LockNewFolder(path, device);
    if (lock < 0) continue;  // swept meanwhile: its leftovers are the sweep's
    made.path = path + "/";
    made.lock = lock;
    made.registration = RegisterWorkFolder(path);
  }
  if (made.path.empty() || TakesAppends(made.path.substr(0, made.path.size() - 1), device)) return made;
  RemoveWorkFolder(made);
  made.appendsRefused = true;
  return made;
}

// A folder that only this user can write: $XDG_RUNTIME_DIR when it is one,
// else the temporary folder, where the work folder's own mode keeps others out.
std::string UsersOwnPlace() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (runtime != nullptr && *runtime == '/' && lstat(runtime, &st) == 0 && S_ISDIR(st.st_mode) &&
      st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0) {
    return runtime;
  }
  const char* temporary = std::getenv("TMPDIR");
  return temporary != nullptr && *temporary == '/' ? temporary : "/tmp";
}

}  // namespace

WorkFolder MakeWorkFolder(const std::string& hostParent) {
  WorkFolder made = MakeWorkFolderIn(hostParent);
  if (made.path.empty()) {
    const bool appendsRefused = made.appendsRefused;
    made = MakeWorkFolderIn(UsersOwnPlace());
    made.elsewhere = !made.path.empty();
    made.appendsRefused = appendsRefused;
  }
  if (!made.path.empty()) MarkOwnFiles(Utf8ToCp932(made.path));
  return made;
}

void RemoveWorkFolder(WorkFolder& folder) {
  if (folder.path.empty()) return;
  UnmarkOwnFiles(Utf8ToCp932(folder.path));
  {
    // A signal meanwhile waits: the handler finds nothing of the folder to remove.
    const HoldTerminationSignals hold;
    // The lock goes first: a file that is still open when it is removed stays
    // on a file system through FUSE as a hidden ".fuse_hidden…" file until it
    // is closed, and keeps its folder from being removed.
    if (folder.lock >= 0) close(folder.lock);
    // A file to be kept that could not leave it stays, with the folder.
    if (!HoldsFileLeftToKeep(folder.path)) RemoveTree(folder.path);
    ForgetWorkFolder(folder.registration);
  }
  folder = WorkFolder{};
}

}  // namespace rt
