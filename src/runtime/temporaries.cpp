// The hidden temporary files of the writers, and the sweep of a killed run's
// (temporaries.h).
#include "runtime/temporaries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "runtime/file_layer.h"
#include "runtime/folder_entries.h"
#include "runtime/group_journal.h"
#include "runtime/termination.h"

namespace {

constexpr std::string_view kTemporaryMark = ".krn-";
constexpr std::size_t kTemporaryLetters = 6;
constexpr std::size_t kLongestNamePart = 200;
constexpr time_t kFreshTemporarySeconds = 10;

// The stale temporary `path` is removed when nobody holds it and it is still
// the file that was opened.
void RemoveIfStale(const std::string& path) {
  rt::FolderEntry entry(path);
  struct stat st {};
  // A fresh one may be a writer's that has not yet taken its lock.
  if (!entry.IsOurs(st) || rt::IsFresh(st) || !entry.TakeLock(st)) return;
  entry.Remove();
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

// The identity of the temporary: by the caller's descriptor where it holds
// one, else by its name. False when neither can be looked at.
bool IdentityOf(const std::string& temp, const int* heldOpen, struct stat& st) {
  return (heldOpen != nullptr && *heldOpen >= 0 ? fstat(*heldOpen, &st) : lstat(temp.c_str(), &st)) == 0;
}

// A folder as the answers kept about it know it: its device and its path, so
// that another file system mounted at the same path later in the run is asked
// afresh.
using FolderKey = std::pair<dev_t, std::string>;

// Whether the folder's names show a file's own inode, as learnt once a run in
// each folder whose claims take their names by a link.
std::map<FolderKey, bool>& InodesShown() {
  static std::map<FolderKey, bool> shown;
  return shown;
}

// Whether the names of the temporary's folder show its own inode (`own`): a
// second link to the temporary, of a hidden name of the temporary's family
// (which a sweep takes, should the run be cut before it goes), looked at and
// removed, once a run in each folder; a folder where that link cannot be made
// counts as one that numbers its files by name. Nobody else has that name,
// so the answer is the file system's and no other program's. The termination
// signals are held while it stands, so that a signal never leaves it: the
// handler knows the temporary only by its own name.
bool NamesShowInode(const std::string& temp, const struct stat& own, int linkRefused) {
  const std::string folder = FolderOf(temp);
  const FolderKey key{own.st_dev, folder};
  const auto known = InodesShown().find(key);
  if (known != InodesShown().end()) return known->second;
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  bool shown = false;
  for (char letter : kLetters) {
    std::string probe = temp;
    probe.back() = letter;
    if (probe == temp) continue;
    const HoldTerminationSignals hold;
    if (linkRefused != 0 || link(temp.c_str(), probe.c_str()) != 0) {
      if (linkRefused == 0 && errno == EEXIST) continue;
      InodesShown()[key] = false;
      break;
    }
    WaitWhileProbeStandsIfAsked(folder);
    struct stat st {};
    shown = lstat(probe.c_str(), &st) == 0 && st.st_dev == own.st_dev && st.st_ino == own.st_ino;
    unlink(probe.c_str());
    InodesShown()[key] = shown;
    break;
  }
  return shown;
}

}  // namespace

NameTaken RenameWithoutReplacing(const std::string& temp, const std::string& target, int* heldOpen) {
  const int refused = RenameNoReplace(temp, target);
  if (refused != EINVAL && refused != ENOSYS) return {refused};
  const int linkRefused = LinkRefusedIfAsked(FolderOf(target));
  struct stat own {};
  const bool inodeShown = IdentityOf(temp, heldOpen, own) && NamesShowInode(temp, own, linkRefused);
  const NewName named = LinkWithoutReplacing(temp.c_str(), target.c_str(), heldOpen, linkRefused);
  if (named.error != 0) return {named.error};
  return {0, true, named.linked && inodeShown};
}

int LinkRefusedIfAsked(const std::string& folder) {
  const int refused = HookErrno("KRN_LINKS_REFUSED", 0);
  return refused != 0 && HookNamesFolder("KRN_NO_REPLACE_REFUSED", folder) ? refused : 0;
}

bool IsRemoteFolder(const std::string& folder, dev_t device) {
  static std::map<FolderKey, bool> kinds;
  const FolderKey key{device, folder};
  const auto known = kinds.find(key);
  if (known != kinds.end()) return known->second;
  // The file systems whose files live elsewhere or in a program of their own.
  static constexpr unsigned long kRemote[] = {
      0x65735546,  // FUSE
      0x6969,      // NFS
      0x517B,      // SMB
      0xFF534D42,  // CIFS
      0xFE534D42,  // SMB2
      0x01021997,  // 9P
      0x00C36400,  // Ceph
      0x5346414F,  // AFS
      0x6B414653,  // kAFS
      0x73757245,  // Coda
      0x0BD00BD0,  // Lustre
      0x786F4256,  // VirtualBox shared folders
  };
  struct statfs fs {};
  const bool remote = statfs(folder.c_str(), &fs) == 0 &&
                      std::find(std::begin(kRemote), std::end(kRemote), static_cast<unsigned long>(fs.f_type)) !=
                          std::end(kRemote);
  kinds[key] = remote;
  return remote;
}

bool StatNow(const std::string& path, struct stat& st) { return StatPastCache(path.c_str(), 0, st); }

bool HookNamesFolder(const char* variable, const std::string& folder) {
  const char* named = std::getenv(variable);
  return named != nullptr && *named != '\0' && RealPath(named) == RealPath(folder);
}

bool HookNamesFile(const char* variable, const std::string& target) {
  const char* named = std::getenv(variable);
  if (named == nullptr || *named == '\0') return false;
  return NameOf(named) == NameOf(target) && RealPath(FolderOf(named)) == RealPath(FolderOf(target));
}

namespace {

// Makes the file `markName` in the folder and waits until another process
// removes it (kClaimWaitSeconds at most).
void WaitForMark(const std::string& folder, const char* markName) {
  const std::string mark = Join(folder, markName);
  const int fd = open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
  constexpr int kStepMs = 10;
  struct stat st {};
  for (int waited = 0; waited < kClaimWaitSeconds * 1000 && lstat(mark.c_str(), &st) == 0; waited += kStepMs) {
    usleep(kStepMs * 1000);
  }
}

}  // namespace

void WaitAtClaimIfAsked(const std::string& folder) {
  if (HookNamesFolder("KRN_CLAIM_WAITS", folder)) WaitForMark(folder, ".krn-claim-waits");
}

void WaitOnceClaimedIfAsked(const std::string& folder) {
  if (HookNamesFolder("KRN_CLAIM_TAKEN_WAITS", folder)) WaitForMark(folder, ".krn-claim-taken-waits");
}

void WaitOnceOpenedIfAsked(const std::string& file) {
  if (HookNamesFile("KRN_READ_WAITS", file)) WaitForMark(FolderOf(file), ".krn-read-waits");
}

void WaitWhileProbeStandsIfAsked(const std::string& folder) {
  if (HookNamesFolder("KRN_PROBE_WAITS", folder)) WaitForMark(folder, ".krn-probe-waits");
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
