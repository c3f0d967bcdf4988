#include "runtime/temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "runtime/termination.h"

namespace {

constexpr std::string_view kTemporaryMark = ".krn-";
constexpr std::size_t kTemporaryLetters = 6;
constexpr std::size_t kLongestNamePart = 200;
constexpr time_t kFreshTemporarySeconds = 10;
// A group's journal: its name's mark, its head (an earlier one, whose
// journals name no target's identity, is still read), and the largest that is read.
constexpr std::string_view kJournalMark = ".krn-group-";
constexpr std::string_view kJournalHead = "krn file group 2\n";
constexpr std::string_view kJournalHeadWithoutIdentities = "krn file group\n";
constexpr std::size_t kLargestJournal = 1 << 20;
// The identity of a target that is not there, and the longest one read.
constexpr std::string_view kNoFile = "-";
constexpr std::size_t kLongestIdentity = 200;

bool IsTemporaryOf(std::string_view entry, std::string_view prefix) {
  if (entry.size() != prefix.size() + kTemporaryLetters || !entry.starts_with(prefix)) return false;
  for (char c : entry.substr(prefix.size())) {
    const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit) return false;
  }
  return true;
}

bool IsJournal(std::string_view entry) { return IsTemporaryOf(entry, kJournalMark); }

std::string Join(const std::string& folder, std::string_view name) {
  return (folder == "/" ? "" : folder) + "/" + std::string(name);
}

// The names of the folder's entries that `wanted` takes.
template <class Wanted>
std::vector<std::string> EntriesOf(const std::string& folder, Wanted wanted) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    if (wanted(std::string_view(entry->d_name))) names.emplace_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

// An entry of a folder opened without following a link, closed when it goes.
class Entry {
 public:
  explicit Entry(const std::string& path)
      : path_(path), fd_(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) {}
  ~Entry() {
    if (fd_ >= 0) close(fd_);
  }
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

  const std::string& path() const { return path_; }
  int fd() const { return fd_; }

  // A regular file of this user's; `st` gets how it stands.
  bool IsOurs(struct stat& st) const {
    return fd_ >= 0 && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
  }
  // Takes its lock while it is open: false when a run holds it (or the folder
  // has no locks), or when its path names another file by now.
  bool TakeLock(const struct stat& st) const {
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) return false;
    struct stat now {};
    return lstat(path_.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
  }
  // Its bytes, up to a journal's largest size.
  std::string Bytes() const {
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; bytes.size() < kLargestJournal && (n = read(fd_, buffer, sizeof buffer)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
  }

 private:
  std::string path_;
  int fd_;
};

bool IsFresh(const struct stat& st) { return time(nullptr) - st.st_mtime < kFreshTemporarySeconds; }

// The stale temporary `path` is removed when nobody holds it and it is still
// the file that was opened.
void RemoveIfStale(const std::string& path) {
  const Entry entry(path);
  struct stat st {};
  // A fresh one may be a writer's that has not yet taken its lock.
  if (!entry.IsOurs(st) || IsFresh(st) || !entry.TakeLock(st)) return;
  unlink(path.c_str());
}

// A journal's text: its head, then for each rename the temporary file's name,
// the target's, and the target's identity as it stood before the first rename
// (IdentityOf), each closed by a NUL, then an empty name that closes the
// journal. A journal of the earlier head names no identities.
struct JournalRename {
  std::string temp;
  std::string target;
  std::optional<std::string> identity;  // none in a journal of the earlier head
};
struct JournalText {
  std::vector<JournalRename> renames;
  bool whole = false;  // closed as written, every name one of a group's
};

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// Which file the (host) path names and how it stands: device, inode, size and
// the times of its last change of content and of state, as digits; kNoFile
// when nothing is there. A file put in its place, or changed in any way
// (even with its modification time set back), has another.
std::string IdentityOf(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return std::string(kNoFile);
  std::string identity;
  using Number = unsigned long long;
  for (const Number number : {Number(st.st_dev), Number(st.st_ino), Number(st.st_size), Number(st.st_mtim.tv_sec),
                              Number(st.st_mtim.tv_nsec), Number(st.st_ctim.tv_sec), Number(st.st_ctim.tv_nsec)}) {
    identity += (identity.empty() ? "" : " ") + std::to_string(number);
  }
  return identity;
}

bool IsIdentity(std::string_view text) {
  return text == kNoFile || (!text.empty() && text.size() <= kLongestIdentity &&
                             text.find_first_not_of("0123456789 ") == std::string_view::npos);
}

std::string JournalTextOf(const std::vector<rt::GroupRename>& renames) {
  std::string text(kJournalHead);
  for (const rt::GroupRename& rename : renames) {
    text += rename.temp + '\0' + rename.target + '\0' + IdentityOf(Join(rename.folder, rename.target)) + '\0';
  }
  return text + '\0';
}

// The renames of a journal's bytes, as far as they go.
JournalText ParseJournal(std::string_view bytes) {
  JournalText text;
  const bool identities = bytes.starts_with(kJournalHead);
  if (!identities && !bytes.starts_with(kJournalHeadWithoutIdentities)) return text;
  bytes.remove_prefix(identities ? kJournalHead.size() : kJournalHeadWithoutIdentities.size());
  const auto take = [&bytes](std::string_view& name) {
    const std::size_t end = bytes.find('\0');
    if (end == std::string_view::npos) return false;
    name = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    return true;
  };
  for (std::string_view temp, target, identity; take(temp);) {
    if (temp.empty()) {
      text.whole = bytes.empty();
      return text;
    }
    // A rename of anything but a temporary file over its own target is no group's.
    if (!take(target) || !IsPlainName(target) || !IsTemporaryOf(temp, rt::TemporaryPrefix(std::string(target)))) {
      return text;
    }
    if (identities && (!take(identity) || !IsIdentity(identity))) return text;
    text.renames.push_back({std::string(temp), std::string(target),
                            identities ? std::optional<std::string>(identity) : std::nullopt});
  }
  return text;
}

// The temporary files that the journals of the folder name, whole or not.
std::set<std::string> NamedByJournals(const std::string& folder) {
  std::set<std::string> named;
  for (const std::string& journal : EntriesOf(folder, IsJournal)) {
    const Entry entry(Join(folder, journal));
    if (entry.fd() < 0) continue;
    for (const JournalRename& rename : ParseJournal(entry.Bytes()).renames) named.insert(rename.temp);
  }
  return named;
}

// The saves kept beside a target that changed after they were cut off (or
// could not be replaced), not yet taken (rt::TakeKeptSaves).
std::vector<rt::KeptSave> gKeptSaves;

// A save kept beside its changed target: said on standard error at once, and
// to the program when it next takes the kept saves.
void SayKept(const rt::KeptSave& kept) {
  std::fprintf(stderr, "krn: %s was changed after a save to it was cut off; that save is kept as %s\n",
               kept.target.c_str(), kept.kept.c_str());
  gKeptSaves.push_back(kept);
}

// Renames a temporary file that a journal names over its target, when it is
// still there and no run holds it. When its target is no longer the file the
// journal names (another program saved it since), or the rename fails, the
// target stays as it is and the temporary file is kept beside it as the first
// free "STEM-N.EXT" of the target's name. False when such a file could not be
// kept (file_commit.cpp, step (11)).
bool LandIfLeft(const std::string& folder, const JournalRename& rename) {
  const Entry entry(Join(folder, rename.temp));
  struct stat st {};
  if (!entry.IsOurs(st) || !entry.TakeLock(st)) return true;
  const std::string target = Join(folder, rename.target);
  const bool unchanged = !rename.identity || *rename.identity == IdentityOf(target);
  if (unchanged && ::rename(entry.path().c_str(), target.c_str()) == 0) return true;
  const std::string kept = rt::MoveToFreeNumberedName(entry.path(), folder, rename.target);
  if (kept.empty()) return false;
  const std::string where = rt::RealPath(folder);  // said by full paths
  SayKept({Join(where, rename.target), Join(where, kept.substr(kept.rfind('/') + 1))});
  return true;
}

// Completes the group of a journal that no run holds, then removes it; one
// cut short goes once it is not fresh (file_commit.cpp, steps (9) and (11)). A journal stays while a file of its
// group could be neither renamed nor kept, so that no sweep takes that file.
void CompleteJournal(const std::string& folder, const std::string& name) {
  const Entry journal(Join(folder, name));
  struct stat st {};
  if (!journal.IsOurs(st) || !journal.TakeLock(st)) return;
  const JournalText text = ParseJournal(journal.Bytes());
  if (!text.whole) {
    if (!IsFresh(st)) unlink(journal.path().c_str());
    return;
  }
  bool landed = true;
  for (const JournalRename& rename : text.renames) landed = LandIfLeft(folder, rename) && landed;
  // Step (11) of file_commit.cpp. Not raised (SyncFolder): the renames are
  // done; should a power cut undo them after the journal's removal is on disk,
  // their temporaries are swept and the targets stay as they were (the cut
  // saves lost).
  rt::SyncFolder(folder);
  if (landed) unlink(journal.path().c_str());
}

// The test hook of `variable` names the (host) folder.
bool HookNames(const char* variable, const std::string& folder) {
  const char* named = std::getenv(variable);
  if (named == nullptr || *named == '\0') return false;
  return rt::RealPath(named) == rt::RealPath(folder);
}

}  // namespace

namespace rt {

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
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  fsync(dir);
  close(dir);
}

GroupJournal::~GroupJournal() { RemoveAll(); }

int GroupJournal::Write(const std::vector<GroupRename>& renames) {
  if (renames.size() < 2) return 0;
  std::vector<std::string> folders;
  for (const GroupRename& rename : renames) {
    if (std::find(folders.begin(), folders.end(), rename.folder) == folders.end()) folders.push_back(rename.folder);
  }
  for (const std::string& folder : folders) {
    std::vector<GroupRename> here;
    std::copy_if(renames.begin(), renames.end(), std::back_inserter(here),
                 [&folder](const GroupRename& rename) { return rename.folder == folder; });
    if (const int error = WriteOne(folder, JournalTextOf(here))) {
      RemoveAll();
      return error;
    }
  }
  return 0;
}

int GroupJournal::WriteOne(const std::string& folder, const std::string& text) {
  Journal journal{Join(folder, kJournalMark) + "XXXXXX"};
  {
    // A signal between the two would leave the file unknown to its handler.
    const HoldTerminationSignals hold;
    journal.fd = mkostemp(journal.path.data(), O_CLOEXEC);
    if (journal.fd < 0) return errno;
    journal.registration = RegisterTemporary(journal.path);
  }
  journals_.push_back(journal);
  // Waited for: a run that looks at it meanwhile lets go at once.
  flock(journal.fd, LOCK_EX);
  ssize_t written;
  do {
    written = write(journal.fd, text.data(), text.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) return errno;
  if (static_cast<std::size_t>(written) != text.size()) return ENOSPC;
  if (fsync(journal.fd) != 0) return errno;
  // Step (9) of file_commit.cpp. Not raised (SyncFolder): should the journal's
  // name not outlive a power cut that comes after a rename is on disk, that
  // group is split; refusing instead would refuse every group where no folder
  // can be synced.
  SyncFolder(folder);
  return 0;
}

void GroupJournal::RemoveAll() {
  // Removed before its lock goes: no run finds it unheld.
  for (const Journal& journal : journals_) {
    unlink(journal.path.c_str());
    ForgetTemporary(journal.registration);
    close(journal.fd);
  }
  journals_.clear();
}

void CompleteInterruptedGroups(const std::string& folder) {
  for (const std::string& name : EntriesOf(folder, IsJournal)) CompleteJournal(folder, name);
}

std::vector<KeptSave> TakeKeptSaves() { return std::exchange(gKeptSaves, {}); }

void CutPowerIfAsked(const std::string& folder) {
  if (HookNames("KRN_POWER_CUT", folder)) kill(getpid(), SIGKILL);
  if (HookNames("KRN_TERM_IN_GROUP", folder)) raise(SIGTERM);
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
