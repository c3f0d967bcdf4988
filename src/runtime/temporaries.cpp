// The hidden temporary files of the writers, and the sweep of a killed run's
// (temporaries.h).
#include "runtime/temporaries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string_view>
#include <utility>

#include "runtime/file_layer.h"
#include "runtime/folder_entries.h"
#include "runtime/group_journal.h"

namespace {

constexpr std::string_view kTemporaryMark = ".krn-";
constexpr std::size_t kTemporaryLetters = 6;
constexpr std::size_t kLongestNamePart = 200;
constexpr time_t kFreshTemporarySeconds = 10;

// The stale temporary `path` is removed when nobody holds it and it is still
// the file that was opened.
void RemoveIfStale(const std::string& path) {
  const rt::FolderEntry entry(path);
  struct stat st {};
  // A fresh one may be a writer's that has not yet taken its lock.
  if (!entry.IsOurs(st) || rt::IsFresh(st) || !entry.TakeLock(st)) return;
  unlink(path.c_str());
}

}  // namespace

namespace rt {

bool IsTemporaryOf(std::string_view entry, std::string_view prefix) {
  if (entry.size() != prefix.size() + kTemporaryLetters || !entry.starts_with(prefix)) return false;
  for (char c : entry.substr(prefix.size())) {
    const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit) return false;
  }
  return true;
}

bool IsFresh(const struct stat& st) { return time(nullptr) - st.st_mtime < kFreshTemporarySeconds; }

std::string TemporaryPrefix(const std::string& targetName) {
  if (targetName.empty()) return std::string(kTemporaryMark);
  return "." + targetName.substr(0, kLongestNamePart) + std::string(kTemporaryMark);
}

void SweepStaleTemporaries(const std::string& folder, const std::string& prefix) {
  const std::vector<std::string> found =
      EntriesOf(folder, [&prefix](std::string_view entry) { return IsTemporaryOf(entry, prefix); });
  if (found.empty()) return;
  // A journal's temporary file is a group's, to be put in place, not a leftover.
  const std::set<std::string> named = NamedByJournals(folder);
  for (const std::string& name : found) {
    if (!named.contains(name)) RemoveIfStale(Join(folder, name));
  }
}

std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string resolved = real;
  std::free(real);
  return resolved;
}

// Neither a folder that cannot be opened nor a failed sync is reported. Each
// caller syncs after what it made, renamed or removed there has taken effect
// for every process; the sync only makes that outlive a power cut. Raised, it
// would call a save failed whose new file is in place (and whose old one is
// gone), which no retry could mend, and it would refuse every save in a folder
// that may be written but not read (mode 0300: no descriptor to sync by) or on
// a file system that syncs no folders (EINVAL). What it costs there: a power
// cut soon after may bring back the folder as it stood before (file_commit.cpp
// says, at each step, what that leaves).
void SyncFolder(const std::string& folder) {
  SlowSyncIfAsked(folder);
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  fsync(dir);
  close(dir);
}

namespace {

// The rename that never replaces: 0 or its errno; refused as a file system
// without it refuses it where the test hook KRN_NO_REPLACE_REFUSED names the
// folder.
int RenameNoReplace(const std::string& temp, const std::string& target) {
  if (HookNamesFolder("KRN_NO_REPLACE_REFUSED", FolderOf(target))) return EINVAL;
  return renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}

// A link to `temp` named `target`: 0 or its errno; where the test hook
// KRN_NO_REPLACE_REFUSED names the folder, refused as KRN_LINKS_REFUSED says
// when it is set.
int LinkAs(const std::string& temp, const std::string& target) {
  if (const int refused = HookErrno("KRN_LINKS_REFUSED", 0);
      refused != 0 && HookNamesFolder("KRN_NO_REPLACE_REFUSED", FolderOf(target))) {
    return refused;
  }
  return link(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

}  // namespace

NameTaken RenameWithoutReplacing(const std::string& temp, const std::string& target, int* heldOpen) {
  const int refused = RenameNoReplace(temp, target);
  if (refused != EINVAL && refused != ENOSYS) return {refused};
  const int linked = LinkAs(temp, target);
  if (linked == 0) {
    if (heldOpen != nullptr && *heldOpen >= 0) {
      close(*heldOpen);
      *heldOpen = -1;
    }
    unlink(temp.c_str());
    return {0, true};
  }
  if (linked != EPERM && linked != EOPNOTSUPP && linked != ENOSYS) return {linked};
  struct stat st {};
  if (lstat(target.c_str(), &st) == 0) return {EEXIST};
  return {rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno};
}

bool StatNow(const std::string& path, struct stat& st) {
  struct statx now {};
  if (statx(AT_FDCWD, path.c_str(), AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &now) != 0) {
    // A system without statx: the look that every system has.
    return errno == ENOSYS && stat(path.c_str(), &st) == 0;
  }
  st = {};
  st.st_dev = makedev(now.stx_dev_major, now.stx_dev_minor);
  st.st_rdev = makedev(now.stx_rdev_major, now.stx_rdev_minor);
  st.st_ino = now.stx_ino;
  st.st_mode = now.stx_mode;
  st.st_nlink = now.stx_nlink;
  st.st_uid = now.stx_uid;
  st.st_gid = now.stx_gid;
  st.st_size = static_cast<off_t>(now.stx_size);
  st.st_blksize = now.stx_blksize;
  st.st_blocks = static_cast<blkcnt_t>(now.stx_blocks);
  st.st_atim = {now.stx_atime.tv_sec, now.stx_atime.tv_nsec};
  st.st_mtim = {now.stx_mtime.tv_sec, now.stx_mtime.tv_nsec};
  st.st_ctim = {now.stx_ctime.tv_sec, now.stx_ctime.tv_nsec};
  return true;
}

bool HookNamesFolder(const char* variable, const std::string& folder) {
  const char* named = std::getenv(variable);
  return named != nullptr && *named != '\0' && RealPath(named) == RealPath(folder);
}

int HookErrno(const char* variable, int otherwise) {
  const char* named = std::getenv(variable);
  if (named == nullptr) return otherwise;
  static constexpr std::pair<std::string_view, int> kNames[] = {
      {"EPERM", EPERM}, {"EOPNOTSUPP", EOPNOTSUPP}, {"ENOSYS", ENOSYS},
      {"EINVAL", EINVAL}, {"EILSEQ", EILSEQ},        {"EIO", EIO},
  };
  for (const auto& [name, number] : kNames) {
    if (name == named) return number;
  }
  return otherwise;
}

void WaitAtClaimIfAsked(const std::string& folder) {
  if (!HookNamesFolder("KRN_CLAIM_WAITS", folder)) return;
  const std::string mark = Join(folder, ".krn-claim-waits");
  const int fd = open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
  constexpr int kStepMs = 10;
  struct stat st {};
  for (int waited = 0; waited < kClaimWaitSeconds * 1000 && lstat(mark.c_str(), &st) == 0; waited += kStepMs) {
    usleep(kStepMs * 1000);
  }
}

void SlowSyncIfAsked(const std::string& folder) {
  if (HookNamesFolder("KRN_SLOW_SYNC", folder)) sleep(kSlowSyncSeconds);
}

bool IsFullFolder(const std::string& folder) {
  const char* full = std::getenv("KRN_FULL_DISK");
  if (full == nullptr || *full == '\0') return false;
  // Its subfolders lie on the same full disk.
  const std::string disk = rt::RealPath(full);
  const std::string resolved = rt::RealPath(folder);
  return resolved == disk || resolved.starts_with(disk == "/" ? disk : disk + "/");
}

}  // namespace rt
