#include "runtime/termination.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "runtime/temporaries.h"

namespace {

// The registry is read by the signal handler, so it is plain memory of fixed
// size: a slot's path is complete before its flag says it is in use.
constexpr int kSlots = 32;
char gPaths[kSlots][PATH_MAX];
volatile sig_atomic_t gInUse[kSlots];

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGXFSZ};

// The work folders, emptied and removed after the files; and the files kept at
// the end, each moved into its folder under a name of its own.
constexpr int kFolderSlots = 4;
char gFolders[kFolderSlots][PATH_MAX];
volatile sig_atomic_t gFolderInUse[kFolderSlots];

constexpr int kKeptSlots = 8;
char gKept[kKeptSlots][PATH_MAX];
char gKeptFolders[kKeptSlots][PATH_MAX];
// The errno that the test hook makes a link into the kept file's folder
// answer (rt::LinkRefusedIfAsked), read when it was registered; 0 for none.
int gKeptLinkRefused[kKeptSlots];
volatile sig_atomic_t gKeptInUse[kKeptSlots];

// The empty files that saves made to claim their names (the save dialog's new
// files), each with the device and inode it was made with: removed at the end
// while they are still those files and empty.
constexpr int kClaimedSlots = 4;
char gClaimed[kClaimedSlots][PATH_MAX];
struct ClaimedIdentity {
  dev_t device;
  ino_t inode;
};
ClaimedIdentity gClaimedIdentities[kClaimedSlots];
volatile sig_atomic_t gClaimedInUse[kClaimedSlots];

// Set while a hold of the signals ends around a save that landed whole: a
// signal held until then comes once the save was done, not in its midst.
volatile sig_atomic_t gSaveLanded = 0;

// Set from the hold around a save that a failed rename stopped, with what it
// left in gStoppedWords (filled before the flag is set), until the console has
// said the same (rt::StoppedSaveShown): a signal held until the hold ends, or
// one that comes after it before the console's words, says which file was
// saved and which left as it was.
constexpr size_t kStoppedWordsSize = 1024;
char gStoppedWords[kStoppedWordsSize];
volatile sig_atomic_t gSaveStopped = 0;

// The note in two buffers: the program fills the one the handler does not read,
// then switches, so the handler always finds a whole text.
constexpr size_t kNoteSize = 512;
char gNotes[2][kNoteSize];
volatile sig_atomic_t gNoteIndex = 0;

// The terminal that a HeldTerminalModes holds: the modes to put back
// (gTerminalModesSet once they are filled), and those it is held in, set again
// at a continuation while gTerminalHeld says it still is.
int gTerminal = -1;
termios gTerminalModes;
termios gTerminalHeldModes;
volatile sig_atomic_t gTerminalModesSet = 0;
volatile sig_atomic_t gTerminalHeld = 0;
// The terminal's file status flags as the hold found them, and whether a read
// has them set without blocking just now (HeldTerminalModes::ReadKeys): they
// live on the open file that the shell and the job's other programs share.
int gTerminalFileFlags = 0;
volatile sig_atomic_t gTerminalReadWithoutBlocking = 0;

// The set of `signal` alone (async-signal-safe).
sigset_t OnlySignal(int signal) {
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  return only;
}

// Puts the terminal's modes back, also where the program no longer has the
// terminal in the foreground: at a stop, the shell takes it back as soon as
// the rest of the job (a subshell, the other end of a pipe) has stopped, and
// SIGTTOU, which would then stop the program in the midst of the handler,
// out of the shell's sight, is held back for the call.
void PutTerminalModesBack() {
  if (!gTerminalModesSet) return;
  // No end or stop leaves the shell a terminal that does not block.
  if (gTerminalReadWithoutBlocking) fcntl(gTerminal, F_SETFL, gTerminalFileFlags);
  const sigset_t backgroundWrite = OnlySignal(SIGTTOU);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &backgroundWrite, &before);
  tcsetattr(gTerminal, TCSANOW, &gTerminalModes);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

// How the last stop while the terminal was held ended (rt::TerminalStop):
// set once the program has been continued after it.
volatile sig_atomic_t gTerminalStop = 0;

// A SIGQUIT or SIGTSTP while the terminal is held: its modes put back, then
// the signal's own action (the end with a core, or the stop), as at any
// prompt; at the continuation after a stop the terminal is held again (in
// the background, by `bg`, that stops the program once more, by SIGTTOU, until
// it is brought to the foreground), and
// the stop is noted with what it did to the keys the terminal held: the
// suspend key typed there (the kernel's own signal, not another program's)
// empties them, unless the modes say NOFLSH.
// Async-signal-safe calls only: fcntl, tcsetattr, sigaction, sigprocmask, raise.
void OnQuitOrStop(int signal, siginfo_t* info, void*) {
  const int saved = errno;
  const bool keysDropped = signal == SIGTSTP && info != nullptr && info->si_code == SI_KERNEL &&
                           (gTerminalHeldModes.c_lflag & NOFLSH) == 0;
  PutTerminalModesBack();
  struct sigaction byDefault {};
  struct sigaction ours {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, &ours);
  const sigset_t only = OnlySignal(signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  sigaction(signal, &ours, nullptr);
  if (gTerminalHeld) tcsetattr(gTerminal, TCSANOW, &gTerminalHeldModes);
  if (signal == SIGTSTP && gTerminalStop != static_cast<int>(rt::TerminalStop::kKeysDropped)) {
    gTerminalStop = static_cast<int>(keysDropped ? rt::TerminalStop::kKeysDropped : rt::TerminalStop::kKeysKept);
  }
  errno = saved;
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "SIGXFSZ";
  }
}

void WriteText(const char* text) {
  // Nothing is left to do about a message that cannot be written.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, std::strlen(text));
}

// A SIGXFSZ that the kernel sent for the program's own write. It comes as
// SI_USER with the program's own process id; another process's kill has its own.
bool IsOwnFileSizeSignal(int signal, const siginfo_t* info) {
  return signal == SIGXFSZ && info != nullptr && info->si_code == SI_USER &&
         info->si_pid == getpid();
}

// The steps below use only async-signal-safe calls (the handler runs them):
// plain memory, open, close, fstat, lstat, statx, lseek, getdents64, link,
// rename, read, unlink, unlinkat, rmdir, write, strlen, getpid, pthread_self,
// pthread_equal, pthread_kill and _exit.

size_t Length(const char* text) {
  size_t n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

// Appends `text` to `out` (room `size`); false when it does not fit.
bool Append(char* out, size_t size, size_t& used, const char* text, size_t length) {
  if (used + length >= size) return false;
  for (size_t i = 0; i < length; ++i) out[used + i] = text[i];
  used += length;
  out[used] = '\0';
  return true;
}

// The folder of `path` into `folder` (PATH_MAX bytes): what stands before its
// last '/', "/" for a name at the root, "." for a name without a folder.
bool FolderOfPath(char* folder, const char* path) {
  size_t end = Length(path);
  while (end > 0 && path[end - 1] != '/') --end;
  size_t used = 0;
  folder[0] = '\0';
  if (end == 0) return Append(folder, PATH_MAX, used, ".", 1);
  return Append(folder, PATH_MAX, used, path, end > 1 ? end - 1 : 1);
}

// "FOLDER/STEM-N.EXT" for the name "STEM.EXT" of `path` (no extension: "STEM-N"),
// the name itself for the number 0, the stem cut short, never inside a
// character, where the name would be longer than a folder takes (a save of a
// name of the longest length is kept as "STE-1.EXT"); false when not even an
// empty stem would do.
bool NumberedName(char* out, const char* folder, const char* path, int number) {
  const char* name = path;
  for (const char* c = path; *c; ++c) {
    if (*c == '/') name = c + 1;
  }
  const char* dot = nullptr;
  for (const char* c = name; *c; ++c) {
    if (*c == '.') dot = c;
  }
  if (dot == nullptr || dot == name) dot = name + Length(name);
  char digits[12];
  size_t count = 0;
  for (int n = number; n > 0 && count < sizeof digits; n /= 10) digits[count++] = static_cast<char>('0' + n % 10);
  char reversed[12];
  for (size_t i = 0; i < count; ++i) reversed[i] = digits[count - 1 - i];
  const size_t dash = number > 0 ? 1 : 0;
  size_t stem = static_cast<size_t>(dot - name);
  const size_t rest = dash + count + Length(dot);  // "-N.EXT"
  if (rest > NAME_MAX) return false;
  if (stem + rest > NAME_MAX) {
    stem = NAME_MAX - rest;
    while (stem > 0 && (static_cast<unsigned char>(name[stem]) & 0xC0) == 0x80) --stem;  // a UTF-8 trail byte
  }
  size_t used = 0;
  out[0] = '\0';
  const size_t folderLength = Length(folder);
  return Append(out, PATH_MAX, used, folder, folderLength) &&
         (folderLength > 0 && folder[folderLength - 1] == '/' ? true : Append(out, PATH_MAX, used, "/", 1)) &&
         Append(out, PATH_MAX, used, name, stem) && Append(out, PATH_MAX, used, "-", dash) &&
         Append(out, PATH_MAX, used, reversed, count) && Append(out, PATH_MAX, used, dot, Length(dot));
}

// Gives a file the first free name of the folder among "STEM.EXT" (the
// number 0), "STEM-1.EXT", "STEM-2.EXT", ... from `first` on, STEM.EXT the
// name of `named`: `put` (given the name) answers 0 when it took the name,
// EEXIST when something stands there, else the errno of its failure. Fills
// `kept`; 0 or the errno that ended the search.
template <class Put>
int PutAtFreeName(const char* folder, const char* named, int first, char* kept, const Put& put) {
  constexpr int kTries = 9999;
  for (int n = first; n <= kTries; ++n) {
    if (!NumberedName(kept, folder, named, n)) return ENAMETOOLONG;
    const int error = put(kept);
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

// Moves the file `path` to the first free "STEM-N.EXT" of the folder, STEM.EXT
// the name of `named`, never over a file that is there
// (rt::LinkWithoutReplacing; `linkRefused` as there). Fills `kept`; 0, or the
// errno of the failure, the file then where it was (EXDEV: the folder lies on
// another file system).
int MoveToFreeName(const char* path, const char* folder, const char* named, char* kept, int linkRefused) {
  return PutAtFreeName(folder, named, 1, kept, [&](const char* to) {
    return rt::LinkWithoutReplacing(path, to, nullptr, linkRefused).error;
  });
}

// Writes every byte that `from` holds from where it stands into `to`, without
// an append; 0 or the errno of the failure.
int CopyBytes(int from, int to) {
  char buffer[8192];
  for (;;) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(to, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return put < 0 ? errno : EIO;
      done += put;
    }
  }
}

// Makes `to` a new file (never over anything that stands there: EEXIST) that
// holds the bytes of the regular file `from`, with its permissions, written
// whole and closed; a failure at the close counts, since a file system may
// store the file only then (rclone without its cache of files uploads it at
// its close). What a failure made is removed again. 0 or the errno of the
// failure.
int CopyToNewFile(const char* from, const char* to) {
  const int source = open(from, O_RDONLY | O_CLOEXEC);
  if (source < 0) return errno;
  struct stat status;
  if (fstat(source, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(source);
    return EINVAL;
  }
  const int target = open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, status.st_mode & 0777);
  if (target < 0) {
    const int error = errno;
    close(source);
    return error;
  }
  int error = CopyBytes(source, target);
  if (close(target) != 0 && error == 0) error = errno;
  close(source);
  if (error != 0) unlink(to);
  return error;
}

// Copies the file `path` to the first free name of the folder from the number
// `first` on (PutAtFreeName), never over a file. Fills `kept`; 0 or the errno
// of the failure.
int CopyToFirstFreeName(const char* path, const char* folder, const char* named, int first, char* kept) {
  return PutAtFreeName(folder, named, first, kept, [&](const char* to) { return CopyToNewFile(path, to); });
}

// Moves the file `path` into the folder as MoveToFreeName does; where the
// folder lies on another file system, which takes no link or rename from
// there (EXDEV), its bytes go to the first free name there as a new file
// (CopyToNewFile), and then it is removed (`copyTried`: that copy was made).
// 0 or the errno of the failure.
int KeepInFolder(const char* path, const char* folder, const char* named, char* kept, int linkRefused,
                 bool& copyTried) {
  const int moved = MoveToFreeName(path, folder, named, kept, linkRefused);
  copyTried = moved == EXDEV;
  if (!copyTried) return moved;
  const int copied = CopyToFirstFreeName(path, folder, named, 1, kept);
  if (copied == 0) unlink(path);
  return copied;
}

// The entries of a folder read with getdents64 (async-signal-safe, unlike readdir).
struct FolderEntry {
  unsigned long long inode;
  long long offset;
  unsigned short length;
  unsigned char type;
  char name[1];
};

// Calls `each` with the name of every entry of the open folder `fd` but "."
// and "..", from its start.
template <class Each>
void ForEachEntry(int fd, Each each) {
  alignas(8) char buffer[4096];
  lseek(fd, 0, SEEK_SET);
  for (long n; (n = syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0;) {
    for (long at = 0; at < n;) {
      const FolderEntry* entry = reinterpret_cast<const FolderEntry*>(buffer + at);
      at += entry->length;
      const char* name = entry->name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      each(name);
    }
  }
}

// Closes the descriptor when it is a file or a folder.
void CloseIfAFile(int fd) {
  struct stat status;
  if (fstat(fd, &status) == 0 && (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))) close(fd);
}

// Closes every descriptor of a file or a folder but the standard three, as the
// end of the process would: on a file system through FUSE a file removed while
// it is open stays as a hidden ".fuse_hidden…" file, and keeps its folder,
// until it is closed. Sockets and pipes stay open: a library's thread that
// still runs meanwhile (the display connection's, the sound service's) would
// take a descriptor closed under it for a lost connection and end the process
// its own way, before the handler has said why.
void CloseFilesButStandard() {
  constexpr int kFirst = 3;
  constexpr int kHighest = 4095;  // where /proc is not mounted
  const int folder = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    for (int fd = kFirst; fd <= kHighest; ++fd) CloseIfAFile(fd);
    return;
  }
  ForEachEntry(folder, [folder](const char* name) {
    int fd = 0;
    for (const char* c = name; *c >= '0' && *c <= '9'; ++c) fd = fd * 10 + (*c - '0');
    if (fd >= kFirst && fd != folder) CloseIfAFile(fd);
  });
  close(folder);
}

// Removes every entry of the folder (files only: a work folder holds no
// folder), then the folder. A pass that removed something is followed by
// another, a bounded number of times: on a file system through FUSE the
// removal of a file that is still open (by another process) only hides it
// under a new name each time.
void EmptyAndRemove(const char* folder) {
  constexpr int kMostPasses = 100;
  const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    bool removed = true;
    for (int pass = 0; removed && pass < kMostPasses; ++pass) {
      removed = false;
      ForEachEntry(fd, [&](const char* name) {
        if (unlinkat(fd, name, 0) == 0) removed = true;
      });
    }
    close(fd);
  }
  rmdir(folder);
}

// Removes a claimed file that is still the one its save made (the same
// device and inode, a regular file) and still empty: a file that a save put in
// its place, or anything written into it, stays. True when an empty file
// stays at the name that may be the claim: a file system that shows it there
// by another inode (sshfs, rclone) cannot tell it from another program's.
bool RemoveIfStillEmpty(const char* path, const ClaimedIdentity& made) {
  struct stat status;
  if (!rt::StatPastCache(path, AT_SYMLINK_NOFOLLOW, status) || !S_ISREG(status.st_mode) || status.st_size != 0) {
    return false;
  }
  if (status.st_dev == made.device && status.st_ino == made.inode) {
    unlink(path);
    return false;
  }
  return true;
}

void SayKept(const char* from, const char* to) {
  WriteText("krn: ");
  WriteText(from);
  WriteText(" is kept as ");
  WriteText(to);
  WriteText("\n");
}

void SayNotKept(const char* from, const char* folder) {
  WriteText("krn: ");
  WriteText(from);
  WriteText(" could not be kept in ");
  WriteText(folder);
  WriteText("; it stays where it is\n");
}

void SayKeptAside(const char* from, const char* folder, const char* to) {
  WriteText("krn: ");
  WriteText(from);
  WriteText(" could not be kept in ");
  WriteText(folder);
  WriteText("; it is kept as ");
  WriteText(to);
  WriteText("\n");
}

// Moves the file `path` out of its own folder (a work folder) into that
// folder's parent, as the first free "STEM-N.EXT" of its name there: on its
// own file system, where a link or a rename takes it, and where no sweep of
// stale work folders, which takes only those folders, removes it. Fills
// `kept`; false when it stays where it is.
bool MoveOutOfItsFolder(const char* path, char* kept) {
  char own[PATH_MAX];
  char parent[PATH_MAX];
  if (!FolderOfPath(own, path) || !FolderOfPath(parent, own)) return false;
  if (parent[0] != '/' || parent[1] == '\0') return false;  // no folder above the file's own
  return MoveToFreeName(path, parent, path, kept, 0) == 0;
}

// Where the end's move of a file to keep left it.
enum class KeptWhere { kInFolder, kOutOfItsFolder, kStays };

// The end's move of the file registered to be kept in slot `i`, at a signal as
// at the program's end: into its folder (KeepInFolder), or, where the copy
// that crosses file systems fails too, out of its own folder on its own file
// system (MoveOutOfItsFolder); a file that cannot be moved at all (its folder
// gone) stays where it is. Fills `kept` with the path it has now.
KeptWhere KeepRegistered(int i, char* kept) {
  bool copyTried = false;
  if (KeepInFolder(gKept[i], gKeptFolders[i], gKept[i], kept, gKeptLinkRefused[i], copyTried) == 0) {
    return KeptWhere::kInFolder;
  }
  return copyTried && MoveOutOfItsFolder(gKept[i], kept) ? KeptWhere::kOutOfItsFolder : KeptWhere::kStays;
}

// Says on standard error where the end's move left the file of slot `i`
// (`kept`: the path it has now).
void SayWhereKept(int i, KeptWhere where, const char* kept) {
  switch (where) {
    case KeptWhere::kInFolder: SayKept(gKept[i], kept); break;
    case KeptWhere::kOutOfItsFolder: SayKeptAside(gKept[i], gKeptFolders[i], kept); break;
    case KeptWhere::kStays: SayNotKept(gKept[i], gKeptFolders[i]); break;
  }
}

// Whether the path lies inside the folder.
bool LiesIn(const char* path, const char* folder) {
  const size_t length = Length(folder);
  for (size_t i = 0; i < length; ++i) {
    if (path[i] != folder[i]) return false;
  }
  return path[length] == '/' || (length > 0 && folder[length - 1] == '/');
}

// Whether a file registered to be kept and still where it was lies in the folder.
bool HoldsAFileToKeep(const char* folder) {
  for (int i = 0; i < kKeptSlots; ++i) {
    if (gKeptInUse[i] && LiesIn(gKept[i], folder)) return true;
  }
  return false;
}

// The thread that installed the handlers: the program's own, which makes and
// renames its files and holds the signals around a group of renames.
pthread_t gProgramThread;
volatile sig_atomic_t gProgramThreadKnown = 0;

void OnTerminationSignal(int signal, siginfo_t* info, void*) {
  if (IsOwnFileSizeSignal(signal, info)) return;  // the write fails with EFBIG
  // A signal sent to the process goes to any thread that leaves it open, a
  // library's worker among them, even while the program's thread holds it
  // around a group of renames. It is passed on to the program's thread, which
  // ends the program at once or, holding it, once the group has landed whole.
  if (gProgramThreadKnown && !pthread_equal(pthread_self(), gProgramThread)) {
    pthread_kill(gProgramThread, signal);
    return;
  }
  // A terminal held without its line editing and echo gets them back first.
  PutTerminalModesBack();
  char kept[PATH_MAX];
  for (int i = 0; i < kKeptSlots; ++i) {
    if (!gKeptInUse[i]) continue;
    const KeptWhere where = KeepRegistered(i, kept);
    SayWhereKept(i, where, kept);
    if (where != KeptWhere::kStays) gKeptInUse[i] = 0;
  }
  // Every file goes closed, so that nothing of it stays: a file system may
  // bring back at the close a name removed while the file was open (rclone
  // without its file cache uploads it then; FUSE hides it until then).
  CloseFilesButStandard();
  for (int i = 0; i < kSlots; ++i) {
    if (gInUse[i]) unlink(gPaths[i]);
  }
  const char* left = nullptr;  // an empty file left where a claim was made
  for (int i = 0; i < kClaimedSlots; ++i) {
    if (gClaimedInUse[i] && RemoveIfStillEmpty(gClaimed[i], gClaimedIdentities[i])) left = gClaimed[i];
  }
  // A folder that holds a file that could not be kept stays whole.
  for (int i = 0; i < kFolderSlots; ++i) {
    if (gFolderInUse[i] && !HoldsAFileToKeep(gFolders[i])) EmptyAndRemove(gFolders[i]);
  }
  WriteText("krn: ended by ");
  WriteText(SignalName(signal));
  if (gSaveStopped) {
    WriteText(gStoppedWords);
  } else if (gSaveLanded) {
    WriteText(" once the save under way had landed\n");
  } else if (left != nullptr) {
    WriteText("; the empty file ");
    WriteText(left);
    WriteText(" at the name claimed for the save was left, saved files are as they were\n");
  } else {
    WriteText("; files being written were removed, saved files are as they were\n");
  }
  WriteText(gNotes[gNoteIndex]);
  _exit(128 + signal);
}

bool SameText(const char* a, const char* b) {
  for (; *a != '\0' && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

// The value of the environment variable `name` as the environment stands, or
// null: read without getenv, which a signal handler may not call.
const char* EnvironmentValue(const char* name) {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const char* text = *entry;
    const char* wanted = name;
    for (; *wanted != '\0' && *text == *wanted; ++text, ++wanted) {
    }
    if (*wanted == '\0' && *text == '=') return text + 1;
  }
  return nullptr;
}

// statx, or, where the test hook KRN_STATX_REFUSED names an errno, statx
// refused with it: -1 and errno, as statx itself answers.
int StatxOrRefused(const char* path, int flags, struct statx& now) {
  if (const int refused = rt::HookErrno("KRN_STATX_REFUSED", 0); refused != 0) {
    errno = refused;
    return -1;
  }
  return statx(AT_FDCWD, path, flags, STATX_BASIC_STATS, &now);
}

bool StartedIgnored(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

namespace rt {

int HookErrno(const char* variable, int otherwise) {
  static constexpr struct {
    const char* name;
    int number;
  } kNames[] = {
      {"EPERM", EPERM}, {"EOPNOTSUPP", EOPNOTSUPP}, {"ENOSYS", ENOSYS},
      {"EINVAL", EINVAL}, {"EILSEQ", EILSEQ},        {"EIO", EIO},
  };
  const char* value = EnvironmentValue(variable);
  if (value == nullptr) return otherwise;
  for (const auto& [name, number] : kNames) {
    if (SameText(name, value)) return number;
  }
  return otherwise;
}

bool StatPastCache(const char* path, int flags, struct stat& st) {
  struct statx now;
  if (StatxOrRefused(path, flags | AT_STATX_FORCE_SYNC, now) != 0) {
    // statx itself refused, not the path: the look that every system has.
    if (errno != ENOSYS && errno != EPERM && errno != EINVAL && errno != EOPNOTSUPP) return false;
    return ((flags & AT_SYMLINK_NOFOLLOW) != 0 ? lstat(path, &st) : stat(path, &st)) == 0;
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

void InstallTerminationHandlers() {
  gProgramThread = pthread_self();
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gProgramThreadKnown = 1;
  struct sigaction action {};
  action.sa_sigaction = OnTerminationSignal;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
  for (int signal : kSignals) {
    if ((signal == SIGINT || signal == SIGHUP) && StartedIgnored(signal)) continue;
    sigaction(signal, &action, nullptr);
  }
}

void SetTerminationNote(std::string_view text) {
  const sig_atomic_t next = 1 - gNoteIndex;
  const size_t length = std::min(text.size(), kNoteSize - 1);
  std::memcpy(gNotes[next], text.data(), length);
  gNotes[next][length] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gNoteIndex = next;
}

std::string TerminationNote() { return gNotes[gNoteIndex]; }

namespace {

// The path made absolute from the current folder; "" when it cannot be or is too long.
std::string Absolute(const std::string& hostPath) {
  std::string path = hostPath;
  if (!path.starts_with('/')) {
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof folder) == nullptr) return "";
    path = std::string(folder) + "/" + path;
  }
  return path.size() < PATH_MAX ? path : "";
}

// Takes a free slot of `inUse`, filled by `fill` (given its number) before
// its flag says it is in use; its number or -1.
template <size_t N, class Fill>
int TakeFreeSlot(volatile sig_atomic_t (&inUse)[N], const Fill& fill) {
  for (size_t i = 0; i < N; ++i) {
    if (inUse[i]) continue;
    fill(i);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    inUse[i] = 1;
    return static_cast<int>(i);
  }
  return -1;
}

// Takes a free slot of `inUse` for the text `a` (into `texts`); its number or -1.
template <size_t N>
int TakeSlot(volatile sig_atomic_t (&inUse)[N], char (*texts)[PATH_MAX], const std::string& a) {
  if (a.empty()) return -1;
  return TakeFreeSlot(inUse, [&](size_t i) { std::memcpy(texts[i], a.c_str(), a.size() + 1); });
}

}  // namespace

int RegisterTemporary(const std::string& hostPath) { return TakeSlot(gInUse, gPaths, Absolute(hostPath)); }

int RegisterWorkFile(const std::string& hostPath) { return RegisterTemporary(hostPath); }

void ForgetTemporary(int slot) {
  if (slot >= 0 && slot < kSlots) gInUse[slot] = 0;
}

int RegisterWorkFolder(const std::string& hostFolder) {
  return TakeSlot(gFolderInUse, gFolders, Absolute(hostFolder));
}

void ForgetWorkFolder(int slot) {
  if (slot >= 0 && slot < kFolderSlots) gFolderInUse[slot] = 0;
}

int RegisterKeptFile(const std::string& hostPath, const std::string& hostFolder) {
  const std::string path = Absolute(hostPath);
  const std::string folder = Absolute(hostFolder);
  if (path.empty() || folder.empty()) return -1;
  const int linkRefused = LinkRefusedIfAsked(folder);
  return TakeFreeSlot(gKeptInUse, [&](size_t i) {
    std::memcpy(gKept[i], path.c_str(), path.size() + 1);
    std::memcpy(gKeptFolders[i], folder.c_str(), folder.size() + 1);
    gKeptLinkRefused[i] = linkRefused;
  });
}

void ForgetKeptFile(int slot) {
  if (slot >= 0 && slot < kKeptSlots) gKeptInUse[slot] = 0;
}

int RegisterClaimedFile(const std::string& hostPath, dev_t device, ino_t inode) {
  const std::string path = Absolute(hostPath);
  if (path.empty()) return -1;
  return TakeFreeSlot(gClaimedInUse, [&](size_t i) {
    gClaimedIdentities[i] = {device, inode};
    std::memcpy(gClaimed[i], path.c_str(), path.size() + 1);
  });
}

void ForgetClaimedFile(int slot) {
  if (slot >= 0 && slot < kClaimedSlots) gClaimedInUse[slot] = 0;
}

KeptFile KeepRegisteredFile(int slot) {
  if (slot < 0 || slot >= kKeptSlots || !gKeptInUse[slot]) return {};
  // A signal waits until the file is whole where the words say it is: one
  // that cut a copy short would have the handler copy it again, whole, to
  // the next free name, and leave the part beside it.
  const HoldTerminationSignals hold;
  char kept[PATH_MAX];
  const KeptWhere where = KeepRegistered(slot, kept);
  SayWhereKept(slot, where, kept);
  KeptFile file{gKept[slot], where == KeptWhere::kStays ? "" : kept, gKeptFolders[slot],
                where == KeptWhere::kOutOfItsFolder};
  if (where != KeptWhere::kStays) gKeptInUse[slot] = 0;
  return file;
}

std::vector<KeptFile> KeepRegisteredFiles() {
  std::vector<KeptFile> files;
  for (int i = 0; i < kKeptSlots; ++i) {
    if (gKeptInUse[i]) files.push_back(KeepRegisteredFile(i));
  }
  return files;
}

bool HoldsFileLeftToKeep(const std::string& hostFolder) {
  const std::string folder = Absolute(hostFolder);
  return !folder.empty() && HoldsAFileToKeep(folder.c_str());
}

std::string MoveToFreeNumberedName(const std::string& hostPath, const std::string& hostFolder,
                                   const std::string& name) {
  char kept[PATH_MAX];
  bool copyTried = false;
  return KeepInFolder(hostPath.c_str(), hostFolder.c_str(), name.c_str(), kept, LinkRefusedIfAsked(hostFolder),
                      copyTried) == 0
             ? kept
             : "";
}

std::string CopyToFreeName(const std::string& hostPath, const std::string& hostTarget) {
  char folder[PATH_MAX];
  char kept[PATH_MAX];
  const int error = FolderOfPath(folder, hostTarget.c_str())
                        ? CopyToFirstFreeName(hostPath.c_str(), folder, hostTarget.c_str(), 0, kept)
                        : ENAMETOOLONG;
  errno = error;
  return error == 0 ? kept : "";
}

namespace {

// Closes the caller's descriptor of the file, when it holds one.
void CloseHeld(int* heldOpen) {
  if (heldOpen == nullptr || *heldOpen < 0) return;
  close(*heldOpen);
  *heldOpen = -1;
}

}  // namespace

NewName LinkWithoutReplacing(const char* from, const char* to, int* heldOpen, int linkRefused) {
  const int linked = linkRefused != 0 ? linkRefused : link(from, to) == 0 ? 0 : errno;
  if (linked == EEXIST) return {EEXIST};
  if (linked == 0) {
    CloseHeld(heldOpen);
    unlink(from);
    return {0, true};
  }
  // Links refused, whatever the cause: the look, then a plain rename.
  struct stat st;
  if (lstat(to, &st) == 0) return {EEXIST};
  if (rename(from, to) != 0) return {errno};
  CloseHeld(heldOpen);
  return {0, false};
}

bool TerminationSignalsHeld() {
  sigset_t current;
  sigemptyset(&current);
  sigprocmask(SIG_BLOCK, nullptr, &current);
  return sigismember(&current, SIGTERM) == 1;
}

HoldTerminationSignals::HoldTerminationSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : kSignals) sigaddset(&held, signal);
  sigprocmask(SIG_BLOCK, &held, &before_);
}

HoldTerminationSignals::~HoldTerminationSignals() {
  sigprocmask(SIG_SETMASK, &before_, nullptr);
  if (landed_) gSaveLanded = 0;
  // A stopped save that changed no file leaves the words of rest true.
  if (stoppedUnchanged_) gSaveStopped = 0;
}

void HoldTerminationSignals::SaveLanded() {
  landed_ = true;
  gSaveStopped = 0;  // a stopped save before it was said and saved again since
  gSaveLanded = 1;
}

void StoppedSaveShown() { gSaveStopped = 0; }

HeldTerminalModes::HeldTerminalModes(int fd, const termios& modes, const termios& held) {
  gTerminal = fd;
  gTerminalModes = modes;
  gTerminalHeldModes = held;
  gTerminalStop = static_cast<int>(TerminalStop::kNone);
  gTerminalFileFlags = std::max(fcntl(fd, F_GETFL), 0);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gTerminalModesSet = 1;
  gTerminalHeld = 1;
  struct sigaction action {};
  action.sa_sigaction = OnQuitOrStop;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (auto [signal, before] : {std::pair{SIGQUIT, &quitBefore_}, std::pair{SIGTSTP, &stopBefore_}}) {
    sigaction(signal, nullptr, before);
    if (before->sa_handler == SIG_DFL) sigaction(signal, &action, nullptr);
  }
  // A stop is taken inside WaitForKeys only, so that the wait learns of it.
  pthread_sigmask(SIG_SETMASK, nullptr, &maskBefore_);
  waitMask_ = maskBefore_;
  if (stopBefore_.sa_handler == SIG_DFL) {
    const sigset_t stop = OnlySignal(SIGTSTP);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    sigdelset(&waitMask_, SIGTSTP);
  }
  tcsetattr(fd, TCSANOW, &held);
}

HeldTerminalModes::~HeldTerminalModes() {
  gTerminalHeld = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tcsetattr(gTerminal, TCSANOW, &gTerminalModes);
  // A stop that came after the last wait is taken now, by the handler.
  pthread_sigmask(SIG_SETMASK, &maskBefore_, nullptr);
  sigaction(SIGQUIT, &quitBefore_, nullptr);
  sigaction(SIGTSTP, &stopBefore_, nullptr);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gTerminalModesSet = 0;
}

int HeldTerminalModes::WaitForKeys(int milliseconds, short& revents) const {
  pollfd terminal = {gTerminal, POLLIN, 0};
  const timespec timeout = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  const int ready = ppoll(&terminal, 1, milliseconds < 0 ? nullptr : &timeout, &waitMask_);
  revents = terminal.revents;
  return ready;
}

ssize_t HeldTerminalModes::ReadKeys(void* keys, size_t size) const {
  // Nor does it wait for the terminal: where the shell has taken it back
  // since the wait (the job's other programs stopped at the suspend key),
  // the read, SIGTTIN held back, fails at once in place of stopping the
  // program, a stop then held back still until the continuation throws it away.
  const sigset_t backgroundRead = OnlySignal(SIGTTIN);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &backgroundRead, &before);
  gTerminalReadWithoutBlocking = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  fcntl(gTerminal, F_SETFL, gTerminalFileFlags | O_NONBLOCK);
  ssize_t got = read(gTerminal, keys, size);
  int error = errno;
  fcntl(gTerminal, F_SETFL, gTerminalFileFlags);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gTerminalReadWithoutBlocking = 0;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (got < 0 && error == EIO) {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGTSTP) == 1) {
      error = EAGAIN;  // the wait takes the stop
    } else {
      // In the background for another cause (no stop pending): read as any
      // program does there, SIGTTIN stopping it until it is brought back.
      got = read(gTerminal, keys, size);
      error = errno;
    }
  }
  errno = error;
  return got;
}

void HeldTerminalModes::HoldIn(const termios& held) {
  // The handler reads these modes only at a stop, which waits for WaitForKeys.
  gTerminalHeldModes = held;
  tcsetattr(gTerminal, TCSANOW, &held);
}

TerminalStop HeldTerminalModes::TakeStop() {
  const auto stop = static_cast<TerminalStop>(static_cast<int>(gTerminalStop));
  gTerminalStop = static_cast<int>(TerminalStop::kNone);
  return stop;
}

namespace {

// The name of the host path `path`, cut to at most `room` bytes, never inside a
// UTF-8 character.
std::string_view NameCutTo(std::string_view path, size_t room) {
  std::string_view name = path.substr(path.rfind('/') + 1);
  if (name.size() <= room) return name;
  size_t end = room;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// "; the save under way stopped: A saved, B as it was\n" of the files `landed`
// and `left`, within `size` bytes and its NUL: a name cut to what is left after
// the words each file still needs, the files that find no room at all "...";
// `unguarded`: "; a later start may complete it" behind them.
std::string StoppedWords(const std::vector<std::string>& landed, const std::vector<std::string>& left,
                         bool unguarded, size_t size) {
  constexpr std::string_view kHead = "; the save under way stopped:";
  constexpr std::string_view kMore = " ...";
  constexpr std::string_view kUnguarded = "; a later start may complete it";
  constexpr size_t kSeparator = sizeof(", ") - 1;
  constexpr size_t kLongestTail = sizeof(" as it was") - 1;  // the longest words behind a name
  constexpr size_t kShortestName = 8;
  const std::string end = std::string(unguarded ? kUnguarded : "") + "\n";
  std::string words(kHead);
  size_t said = 0;
  const size_t files = landed.size() + left.size();
  for (size_t k = 0; k < files; ++k) {
    const bool saved = k < landed.size();
    const std::string_view tail = saved ? " saved" : " as it was";
    // Room kept for what follows this file: its own words, and the closing ones.
    const size_t reserved = words.size() + kSeparator + kLongestTail + kMore.size() + end.size() + 1;
    if (reserved + kShortestName > size) break;
    const std::string_view name = NameCutTo(saved ? landed[k] : left[k - landed.size()], size - reserved);
    words += (k == 0 ? " " : ", ") + std::string(name) + std::string(tail);
    ++said;
  }
  return words + (said < files ? std::string(kMore) : "") + end;
}

}  // namespace

void HoldTerminationSignals::SaveStopped(const std::vector<std::string>& landed,
                                         const std::vector<std::string>& left, bool unguarded) {
  // Filled while the signals are held, and with the flag down, so no handler
  // reads it half-written.
  gSaveStopped = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::string words = StoppedWords(landed, left, unguarded, kStoppedWordsSize);
  const size_t length = std::min(words.size(), kStoppedWordsSize - 1);
  std::memcpy(gStoppedWords, words.data(), length);
  gStoppedWords[length] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  stoppedUnchanged_ = landed.empty();
  gSaveStopped = 1;
}

}  // namespace rt
