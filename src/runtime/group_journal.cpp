// The journals of file groups (group_journal.h): written before a group's
// first rename, completed by the next run that finds one nobody holds.
#include "runtime/group_journal.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <utility>

#include "runtime/file_layer.h"
#include "runtime/folder_entries.h"
#include "runtime/folders.h"
#include "runtime/temporaries.h"
#include "runtime/termination.h"

namespace {

using rt::EntriesOf;
using rt::FolderEntry;
using rt::IsFresh;
using rt::IsTemporaryOf;
using rt::Join;

// A group's journal: its name's mark, its head (an earlier one, whose
// journals name no target's identity, is still read), and the largest that is read.
constexpr std::string_view kJournalMark = ".krn-group-";
constexpr std::string_view kJournalHead = "krn file group 2\n";
constexpr std::string_view kJournalHeadWithoutIdentities = "krn file group\n";
constexpr std::size_t kLargestJournal = 1 << 20;
// What follows the closing empty name of a group's journal once its group
// stopped at a rename that failed: such a journal is removed with its
// temporaries, never completed. A run of an earlier kind reads it as a journal
// cut short, which it never completes either.
constexpr std::string_view kStoppedMark = "stopped\n";
// The notes of stopped journals whose mark could not be written (a medium
// that refuses every write by then): a folder of this user's alone (0700) in
// the configuration folder, with an empty file per journal named after the
// journal's name and how it stands (StoppedNoteName). A note costs only
// itself: it is made by one exclusive create, found by one look at its name
// and removed with its journal, so nothing else the folder holds, nor another
// program that notes a journal of its own at once, bears on it. The file of
// notes that an earlier kind of run appended to ("krn-stopped-groups") is
// never written; it is read (IsNotedByAnEarlierRun) only for a journal that
// has no note of its own, so that a stop noted there is kept too, and nothing
// at that name makes the read wait.
constexpr char kStoppedNotesFolder[] = "krn-stopped-notes";
constexpr char kEarlierStoppedNotesName[] = "krn-stopped-groups";
// The identity of a target that is not there, and the longest one read.
constexpr std::string_view kNoFile = "-";
constexpr std::size_t kLongestIdentity = 200;

bool IsJournal(std::string_view entry) { return IsTemporaryOf(entry, kJournalMark); }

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
  bool whole = false;    // closed as written, every name one of a group's
  bool stopped = false;  // whole, and marked as a group stopped at a failed rename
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
      text.stopped = bytes == kStoppedMark;
      text.whole = bytes.empty() || text.stopped;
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

// The folders in which this run marked a group as stopped: their leftovers
// are removed at the end, where the folder refused it then.
std::set<std::string> gStoppedFolders;

// How the medium takes a stopped group's mark from then on, as the test hook
// KRN_RENAME_FAILS_THEN stands for it: as it takes any write; not at all
// ("medium read-only": every write refused, the mark's too); only in part
// ("mark cut": the write stops halfway, as on a medium that fails in its
// midst); or whole, but its sync fails ("mark unsynced"), so that the medium
// may keep the journal as it stood before the mark.
enum class MarkOnMedium { kTaken, kRefused, kCut, kUnsynced };
MarkOnMedium gMarkOnMedium = MarkOnMedium::kTaken;

// Writes the stop mark through the journal's descriptor `fd` and syncs it;
// whether the mark is on the medium, whole.
bool WriteStoppedMark(int fd) {
  if (gMarkOnMedium == MarkOnMedium::kRefused) return false;
  const std::string_view mark =
      gMarkOnMedium == MarkOnMedium::kCut ? kStoppedMark.substr(0, kStoppedMark.size() / 2) : kStoppedMark;
  ssize_t written;
  do {
    written = write(fd, mark.data(), mark.size());
  } while (written < 0 && errno == EINTR);
  return written == static_cast<ssize_t>(kStoppedMark.size()) && gMarkOnMedium != MarkOnMedium::kUnsynced &&
         fdatasync(fd) == 0;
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
  const FolderEntry entry(Join(folder, rename.temp));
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

// The note of the journal `name` as it stands (`st`): its name, its size and
// the time of its last change of content, which a medium plugged in again
// keeps (its device and inode numbers it may not). Its folder, which a medium
// mounted elsewhere may change, is not in it: the journal's name is its own.
std::string StoppedNoteName(std::string_view name, const struct stat& st) {
  if (name.starts_with('.')) name.remove_prefix(1);
  return std::string(name) + '-' + std::to_string(st.st_size) + '-' + std::to_string(st.st_mtim.tv_sec);
}

// An entry of this user's of the type `type` (S_IFREG, S_IFDIR).
bool IsOwn(const struct stat& st, mode_t type) { return (st.st_mode & S_IFMT) == type && st.st_uid == geteuid(); }

std::string StoppedNotesPath() { return Join(rt::ConfigurationFolder(), kStoppedNotesFolder); }

// The folder of the notes in the configuration folder `config`, opened
// without following a link: a descriptor, or -1 when there is no folder of
// this user's at its name. With `make`, a missing one is made, and anything
// else at its name that is no folder (a pipe, a link, a file) goes first,
// since its name is the program's own; another user's folder stays, and the
// note is not made. Nothing there is opened but a folder, so nothing waits.
int OpenStoppedNotes(int config, bool make) {
  const char* name = kStoppedNotesFolder;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The new folder's name outlives a power cut, as the note in it does.
    if (make && mkdirat(config, name, 0700) == 0) fsync(config);
    rt::Fd notes(openat(config, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (notes.valid() && fstat(notes.get(), &st) == 0 && IsOwn(st, S_IFDIR)) {
      // Nobody else may take a note out of it.
      if ((st.st_mode & 077) != 0) fchmod(notes.get(), st.st_mode & 0700);
      return notes.Release();
    }
    if (!make || notes.valid() || unlinkat(config, name, 0) != 0) break;
  }
  return -1;
}

// Whether the journal `name`, as it stands (`st`), has its note: by one look
// at it, which must be a file of this user's, in the folder of the notes,
// which must be this user's folder, no link.
bool HasStoppedNote(const std::string& name, const struct stat& st) {
  const std::string notes = StoppedNotesPath();
  struct stat note {};
  struct stat folder {};
  return fstatat(AT_FDCWD, Join(notes, StoppedNoteName(name, st)).c_str(), &note, AT_SYMLINK_NOFOLLOW) == 0 &&
         IsOwn(note, S_IFREG) && lstat(notes.c_str(), &folder) == 0 && IsOwn(folder, S_IFDIR);
}

// Whether the file of notes that an earlier kind of run appended to
// ("krn-stopped-groups": a head, then per journal its folder, name, and size
// and time as "SIZE SECONDS", each closed by a NUL) names the journal `name`
// as it stands (`st`), so that a stop it noted is never completed. Its record
// is looked for wherever it stands, whatever else the file holds (garbage, a
// record cut short, any length); only a regular file of this user's is read,
// opened without following a link or waiting (a pipe there is passed over).
// Asked only of a journal that has no note of its own.
bool IsNotedByAnEarlierRun(const std::string& name, const struct stat& st) {
  const FolderEntry notes(Join(rt::ConfigurationFolder(), kEarlierStoppedNotesName));
  struct stat own {};
  if (!notes.IsOurs(own)) return false;
  const std::string record =
      name + '\0' + std::to_string(st.st_size) + ' ' + std::to_string(st.st_mtim.tv_sec) + '\0';
  std::string window;  // a read's bytes behind what the last read kept of the one before
  char buffer[1 << 16];
  for (ssize_t n; (n = read(notes.fd(), buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    window.append(buffer, static_cast<std::size_t>(n));
    // A record follows the head's line end or the NUL that closes a field.
    for (std::size_t at = window.find(record); at != std::string::npos; at = window.find(record, at + 1)) {
      if (at > 0 && (window[at - 1] == '\0' || window[at - 1] == '\n')) return true;
    }
    // Kept: as much as a record and the byte before it may need.
    if (window.size() > record.size()) window.erase(0, window.size() - record.size());
  }
  return false;
}

// Whether the journal `name`, as it stands (`st`), is noted as stopped.
bool IsNotedStopped(const std::string& name, const struct stat& st) {
  return HasStoppedNote(name, st) || IsNotedByAnEarlierRun(name, st);
}

// Notes the journal `path`, as it stands (`st`), as stopped: its note made in
// the folder of the notes and synced there. A note already there (this
// user's file) counts; a pipe, a link or another user's file at its name,
// which only this user or the administrator could put in this user's folder,
// goes, and the note is made anew. False when no note could be made.
bool NoteStopped(const std::string& path, const struct stat& st) {
  std::error_code ignored;
  std::filesystem::create_directories(rt::ConfigurationFolder(), ignored);
  const rt::Fd config(open(rt::ConfigurationFolder().c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
  if (!config.valid()) return false;
  const rt::Fd notes(OpenStoppedNotes(config.get(), true));
  if (!notes.valid()) return false;
  const std::string note = StoppedNoteName(rt::NameOf(path), st);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const rt::Fd made(openat(notes.get(), note.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (made.valid()) {
      fsync(notes.get());  // as SyncFolder: the note is there for every later run of this boot already
      return true;
    }
    struct stat there {};
    if (errno != EEXIST || fstatat(notes.get(), note.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (IsOwn(there, S_IFREG)) return true;
    if (unlinkat(notes.get(), note.c_str(), S_ISDIR(there.st_mode) ? AT_REMOVEDIR : 0) != 0) return false;
  }
  return false;
}

// Removes the note of the journal `name` as it stood (`st`), once the journal
// is gone.
void DropStoppedNote(const std::string& name, const struct stat& st) {
  const rt::Fd config(open(rt::ConfigurationFolder().c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
  if (!config.valid()) return;
  const rt::Fd notes(OpenStoppedNotes(config.get(), false));
  if (notes.valid()) unlinkat(notes.get(), StoppedNoteName(name, st).c_str(), 0);
}

// Removes what the journal of a group stopped at a failed rename names: each
// temporary still there, this user's and unheld, then the journal. Lands
// nothing: the files the group left stay as its error said.
void RemoveStoppedGroup(const std::string& folder, FolderEntry& journal, const struct stat& st,
                        const JournalText& text) {
  for (const JournalRename& rename : text.renames) {
    FolderEntry entry(Join(folder, rename.temp));
    struct stat temp {};
    if (entry.IsOurs(temp) && entry.TakeLock(temp)) entry.Remove();
  }
  if (!journal.Remove()) return;
  // Its note goes only once the journal's removal is on disk: a power cut
  // never brings the journal back without it.
  const std::string name = rt::NameOf(journal.path());
  if (!HasStoppedNote(name, st)) return;
  rt::SyncFolder(folder);
  DropStoppedNote(name, st);
}

// Completes the group of a journal that no run holds, then removes it; one
// cut short goes once it is not fresh (file_commit.cpp, steps (9) and (11)),
// and one of a group stopped at a failed rename at once, with its temporaries,
// landing nothing (step (10)). A journal stays while a file of its group could
// be neither renamed nor kept, so that no sweep takes that file.
void CompleteJournal(const std::string& folder, const std::string& name) {
  FolderEntry journal(Join(folder, name));
  struct stat st {};
  if (!journal.IsOurs(st) || !journal.TakeLock(st)) return;
  const JournalText text = ParseJournal(journal.Bytes(kLargestJournal));
  // A journal noted as stopped is stopped whatever its bytes: its mark may
  // have reached it only in part, which leaves it no whole journal.
  if (text.stopped || IsNotedStopped(name, st)) {
    RemoveStoppedGroup(folder, journal, st, text);
    return;
  }
  if (!text.whole) {
    if (!IsFresh(st)) journal.Remove();
    return;
  }
  bool landed = true;
  for (const JournalRename& rename : text.renames) landed = LandIfLeft(folder, rename) && landed;
  // Step (11) of file_commit.cpp. Not raised (SyncFolder): the renames are
  // done; should a power cut undo them after the journal's removal is on disk,
  // their temporaries are swept and the targets stay as they were (the cut
  // saves lost).
  rt::SyncFolder(folder);
  if (landed) journal.Remove();
}

// A thread that leaves the termination signals open, as a library's worker
// may: the kernel hands it a signal sent to the process while the program's
// thread holds them. Started once, it waits for signals for good.
void StartAThreadThatLeavesTheSignalsOpen() {
  static std::once_flag started;
  std::call_once(started, [] {
    std::atomic<bool> open = false;
    std::thread waiter([&open] {
      sigset_t signals;
      sigemptyset(&signals);
      for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, signal);
      pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
      open = true;
      for (;;) pause();
    });
    while (!open) std::this_thread::yield();
    waiter.detach();
  });
}

}  // namespace

namespace rt {

std::set<std::string> NamedByJournals(const std::string& folder) {
  std::set<std::string> named;
  for (const std::string& journal : EntriesOf(folder, IsJournal)) {
    const FolderEntry entry(Join(folder, journal));
    if (entry.fd() < 0) continue;
    for (const JournalRename& rename : ParseJournal(entry.Bytes(kLargestJournal)).renames) named.insert(rename.temp);
  }
  return named;
}

GroupJournal::~GroupJournal() { RemoveAll(); }

namespace {

std::vector<std::string> FoldersOf(const std::vector<GroupRename>& renames) {
  std::vector<std::string> folders;
  for (const GroupRename& rename : renames) {
    if (std::find(folders.begin(), folders.end(), rename.folder) == folders.end()) folders.push_back(rename.folder);
  }
  return folders;
}

}  // namespace

bool GroupJournal::Covers(const std::vector<GroupRename>& renames) const {
  return renames.size() < 2 || journals_.size() == FoldersOf(renames).size();
}

int GroupJournal::Write(const std::vector<GroupRename>& renames) {
  if (renames.size() < 2) return 0;
  for (const std::string& folder : FoldersOf(renames)) {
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

bool GroupJournal::MarkStopped() {
  bool recorded = true;
  for (const Journal& journal : journals_) {
    gStoppedFolders.insert(FolderOf(journal.path));
    struct stat before {};
    const bool known = fstat(journal.fd, &before) == 0;
    if (WriteStoppedMark(journal.fd)) continue;
    // A mark that failed may have reached the journal as this run sees it and
    // not the medium: the journal is noted as it stood before the mark and,
    // where that differs, as it stands now, so that the note is found
    // whichever of the two the medium keeps.
    struct stat after {};
    if (!known || fstat(journal.fd, &after) != 0) {
      recorded = false;
      continue;
    }
    bool noted = NoteStopped(journal.path, before);
    if (StoppedNoteName("", after) != StoppedNoteName("", before)) noted = NoteStopped(journal.path, after) && noted;
    recorded = noted && recorded;
  }
  return recorded;
}

int GroupJournal::WriteOne(const std::string& folder, const std::string& text) {
  Journal journal{Join(folder, kJournalMark) + "XXXXXX"};
  {
    // A signal between the two would leave the file unknown to its handler
    // (file_commit.cpp, [I7]).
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
  SlowSyncIfAsked(folder);
  if (fsync(journal.fd) != 0) return errno;
  // Step (9) of file_commit.cpp. Not raised (SyncFolder): should the journal's
  // name not outlive a power cut that comes after a rename is on disk, that
  // group is split; refusing instead would refuse every group where no folder
  // can be synced.
  SyncFolder(folder);
  return 0;
}

void GroupJournal::RemoveAll() {
  // Closed before its name goes, as every file the program removes (a file
  // system may bring back at the close a name removed while the file was
  // open: rclone without its file cache uploads it then). A run that finds it
  // unheld meanwhile lands nothing: the temporaries it names were renamed, or
  // removed after its stop mark, or are still held by this run's locks.
  for (const Journal& journal : journals_) RemoveClosingFirst(journal.fd, journal.path, journal.registration);
  journals_.clear();
}

void CompleteInterruptedGroups(const std::string& folder) {
  for (const std::string& name : EntriesOf(folder, IsJournal)) CompleteJournal(folder, name);
}

const std::set<std::string>& FoldersOfStoppedGroups() { return gStoppedFolders; }

std::vector<KeptSave> TakeKeptSaves() { return std::exchange(gKeptSaves, {}); }

void TerminateAtClaimIfAsked(const std::string& folder) {
  if (HookNamesFolder("KRN_TERM_AT_CLAIM", folder)) kill(getpid(), SIGTERM);
}

int RenameFailureIfAsked(const std::string& target) {
  static std::set<std::string> failed;
  if (!HookNamesFile("KRN_RENAME_FAILS", target) || !failed.insert(target).second) return 0;
  const char* then = std::getenv("KRN_RENAME_FAILS_THEN");
  if (then != nullptr && *then != '\0') {
    const std::string folder = FolderOf(target);
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0) chmod(folder.c_str(), st.st_mode & ~mode_t{0222});
    const std::string_view medium = then;
    gMarkOnMedium = medium == "medium read-only" ? MarkOnMedium::kRefused
                    : medium == "mark cut"       ? MarkOnMedium::kCut
                    : medium == "mark unsynced"  ? MarkOnMedium::kUnsynced
                                                 : MarkOnMedium::kTaken;
  }
  return HookErrno("KRN_RENAME_FAILS_WITH", EIO);
}

void CutPowerIfAsked(const std::string& folder) {
  if (HookNamesFolder("KRN_POWER_CUT", folder)) kill(getpid(), SIGKILL);
  if (HookNamesFolder("KRN_TERM_IN_GROUP", folder)) {
    StartAThreadThatLeavesTheSignalsOpen();
    kill(getpid(), SIGTERM);
    // The group goes on late, as on a busy machine: a handler that ran on the
    // other thread would have ended the program by then.
    constexpr useconds_t kLate = 100'000;
    usleep(kLate);
  }
}

}  // namespace rt
