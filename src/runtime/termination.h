// Ending on a termination signal without leaving half-written files behind.
//
// Every temporary file that a writer makes beside its target (files.h,
// graphics_target.h) is registered here while it exists, and so are the
// program's work files and its work folder (emptied and removed), the files
// it keeps at its end (moved beside the work folder), and the empty file a
// save made to claim a new name (removed while it is still that file and
// empty). SIGTERM, SIGINT and SIGHUP, and a SIGXFSZ sent by another process,
// end the program at once: the handler puts back the modes of a terminal
// that the program holds in its own (HeldTerminalModes), removes every
// registered file, says on standard error which signal ended the program (and
// the program's note, SetTerminationNote), and exits with status 128 + the
// signal's number. The targets keep what they held, since only a finished
// file is renamed over one.
// Its words: "krn: ended by SIGTERM; files being written were removed, saved
// files are as they were", or, for a signal held through a save's renames
// until the save landed whole (HoldTerminationSignals::SaveLanded), "krn:
// ended by SIGTERM once the save under way had landed", or, held through
// renames that a failed one stopped (HoldTerminationSignals::SaveStopped),
// or coming after them until the console has said what the save left
// (StoppedSaveShown), what the stopped save left of each file, as the console
// says it: "krn: ended by SIGTERM; the save under way stopped: AFTER.PRN
// saved, AFTER.SEN as it was".
//
// The handler's work is done on the program's thread, the one that installed
// the handlers: a signal sent to the process may reach any thread that leaves
// it open (a library's worker), and is passed on from there to the program's
// thread (pthread_kill). So a signal held there around a group of renames
// (HoldTerminationSignals) takes effect once the group has landed whole,
// whichever thread the kernel gave it to. At the end only the descriptors of
// files and folders are closed: a library's thread that still runs keeps its
// connections, and the program's status stays the signal's.
//
// A SIGXFSZ that the kernel raises for the program's own write (a file past the
// size limit, RLIMIT_FSIZE) ends nothing: that write fails with EFBIG, which the
// writer reports as a full disk (error 61), so the save is refused like any
// other and the job in memory stays.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

// Installs the handlers. SIGINT and SIGHUP stay ignored when the program was
// started with them ignored (in the background, under nohup).
void InstallTerminationHandlers();

// A line the handler writes on standard error after its own when a signal ends
// the program (the program's note of what is lost with it, ending in a line
// end); "" for none. Kept in fixed memory: a longer text is cut.
void SetTerminationNote(std::string_view text);
// The note a signal would write now.
std::string TerminationNote();

// Registers a temporary file by its host path (a relative path is taken from the
// current folder now). Returns its slot, or -1 when the path is too long or every
// slot is taken (the file is then not removed by a signal).
int RegisterTemporary(const std::string& hostPath);
// Registers a work file of the program (host path), which a termination signal
// removes as a normal end does. The same slots as the temporary files.
int RegisterWorkFile(const std::string& hostPath);
// Forgets a registration (a slot of -1 is ignored). Call it once the file was
// renamed into place or removed.
void ForgetTemporary(int slot);

// Registers a work folder of the program (host path): a termination signal
// empties and removes it after the files, with the program's descriptors of
// files and folders closed first (its sockets and pipes stay open). Its slot
// or -1; ForgetWorkFolder once the folder is gone.
int RegisterWorkFolder(const std::string& hostFolder);
void ForgetWorkFolder(int slot);

// Registers the empty file (host path) that a save makes to claim its name, as
// it is made (`device`, `inode`: those of the temporary file that its rename
// puts there, registered before the rename so that no moment after it goes
// unguarded): a termination signal removes it while the path names that
// regular file and it is still empty, as every other end of the save removes
// it; before the rename, or once a save or another program put another file
// in its place, or anything was written into it, nothing is removed. The
// handler looks at the name past the kernel's cache of attributes
// (StatPastCache: a file written on the server behind a mount a moment ago
// shows its size), but not past a cache the file system keeps of its own:
// where sshfs's still shows size 0 for another program's file written on the
// server, the words name the empty claim, and that file stays (a name there
// never shows the claim's identity, below). The file is known by that
// identity only: where the name shows another (sshfs gives each name an
// inode of its own, rclone numbers files by their path), the identity seen
// there is the name's, which another program's file put at the name would
// have too, so a signal leaves the empty file, and the handler's words say so
// ("the empty file PATH at the name claimed for the save was left"), as they
// say it of any empty file that it finds at a claimed name and does not
// remove, never that the files being written were removed. Its slot
// or -1; ForgetClaimedFile when the save ends (or the rename failed).
int RegisterClaimedFile(const std::string& hostPath, dev_t device, ino_t inode);
void ForgetClaimedFile(int slot);

// How the (host) path stands now, past the kernel's cache of attributes of a
// remote or FUSE file system (statx with AT_STATX_FORCE_SYNC; `flags` may add
// AT_SYMLINK_NOFOLLOW), so that a file another program changed on the server
// behind the mount a moment ago is seen as it stands; a cache that the file
// system keeps of its own (sshfs's, 20 s unless mounted otherwise; rclone's
// directory cache) it does not pass. Where statx itself is refused (ENOSYS: a
// kernel without it; EPERM: a sandbox's filter that predates it; EINVAL or
// EOPNOTSUPP: a library that emulates it without the sync), stat or lstat.
// False, with errno set, when the path cannot be looked at. System calls
// only, so the termination handler looks with it too. Test hook:
// KRN_STATX_REFUSED (EPERM, ENOSYS, EINVAL or EOPNOTSUPP; read at every call,
// by the handler too) makes statx itself answer that errno.
bool StatPastCache(const char* path, int flags, struct stat& st);

// The errno that the test hook `variable` names ("EPERM", "EOPNOTSUPP",
// "ENOSYS", "EINVAL", "EILSEQ", "EIO"); `otherwise` when it is unset or names
// another. Read from the environment as it stands, without the C library's
// getenv, so that the termination handler may read it too.
int HookErrno(const char* variable, int otherwise);

// Registers a file to be kept at the end, however the program ends: it is moved
// into `hostFolder` as "STEM-N.EXT" (its name "STEM.EXT", N the first number
// whose name is free: never over another file), and named on standard error,
// by the handler at a signal, by KeepRegisteredFiles at the end ("krn: PATH is
// kept as KEPT"), or earlier by KeepRegisteredFile. Before the work folders go.
// Where `hostFolder` lies on another file system than the file (a work folder
// in the user's own place), which no link or rename crosses, its bytes are
// written there as a new file at that free name (made exclusively, written
// whole, an error at its close a failure), then the file is removed; the
// words are the same. Where that write fails too (part-way, or at its close:
// what it wrote is removed, so no part of the file stays there), the file
// leaves its own folder (the work folder) for that folder's parent, as the
// first free "STEM-N.EXT" there, on its own file system, where no sweep of
// stale work folders takes it: "krn: PATH could not be kept in FOLDER; it is
// kept as KEPT". One that cannot be moved at all (`hostFolder` gone) stays
// where it is, and so does the work folder that holds it, which neither the
// handler nor RemoveWorkFolder removes then (HoldsFileLeftToKeep): the words
// say "krn: PATH could not be kept in FOLDER; it stays where it is". Its slot or
// -1; ForgetKeptFile when it is no longer to be kept.
int RegisterKeptFile(const std::string& hostPath, const std::string& hostFolder);
void ForgetKeptFile(int slot);
// A file registered to be kept, as the end's move left it: `to`, the path it
// has now, "" when it could not be moved and stays at `from`; `outOfFolder`:
// it could not reach `folder` and `to` lies beside its own folder.
struct KeptFile {
  std::string from;
  std::string to;
  std::string folder;
  bool outOfFolder = false;
};
// The end's move of the file registered in `slot`, made now: said on
// standard error in the handler's words, with the termination signals held
// from the move through those words (a signal then comes once the file is
// whole where they say); forgotten once moved, still registered where it
// stays. An empty KeptFile for a slot that holds no file.
KeptFile KeepRegisteredFile(int slot);
// KeepRegisteredFile for every file registered to be kept.
std::vector<KeptFile> KeepRegisteredFiles();
// Whether a file registered to be kept that the end could not move lies in
// the (host) folder.
bool HoldsFileLeftToKeep(const std::string& hostFolder);

// Moves the file `hostPath` into `hostFolder` as the first free "STEM-N.EXT"
// of the name `name` ("STEM.EXT"), as a kept file is moved: never over another
// file, and across file systems by a copy. The path it has now, or "" when it
// stays where it is.
std::string MoveToFreeNumberedName(const std::string& hostPath, const std::string& hostFolder,
                                   const std::string& name);

// Copies the file `hostPath` beside `hostTarget`, "FOLDER/STEM.EXT", under
// the first free name of "STEM.EXT" itself, "STEM-1.EXT", "STEM-2.EXT", ...,
// the rule of the kept files' names: a new file made exclusively at the name,
// so that nothing that stands there, or that another program puts there
// meanwhile, is ever replaced, written whole and closed (an error at the close
// a failure), with `hostPath`'s permissions; what a failure made is removed
// again. The path of the copy, or "" with errno set. The copy itself is the
// one the end makes of a kept file, made by system calls alone, and the path
// is split in plain memory; only the strings it takes and gives allocate, so
// the handler never calls it.
std::string CopyToFreeName(const std::string& hostPath, const std::string& hostTarget);

// How LinkWithoutReplacing went: 0, EEXIST when something stands at the new
// name, or the errno of the failure (the file then keeps its own name);
// `linked`: the name was given by a link, else by a look and a plain rename.
struct NewName {
  int error = 0;
  bool linked = false;
};
// Gives the (host) file `from` the name `to`, never over anything that stands
// there, by a link, which no link ever replaces, and then `from`'s own name
// removed; `heldOpen`, a descriptor of the file that the caller still holds
// (its lock), is closed (and set to -1) before that name goes, so that no
// file system keeps the removed name hidden while it is open (FUSE's
// ".fuse_hidden", NFS's ".nfs"). Where links are refused for any cause but a
// name taken (EPERM, EOPNOTSUPP, ENOSYS, and EIO, as rclone answers),
// the name is looked at and the file renamed when nothing stands there, and
// `heldOpen` closed after the rename: a file that another program puts at
// the name between the look and the rename is then replaced, the one gap
// left, as narrow as two calls; the rename's own error says the medium's
// cause. `linkRefused`: an errno that the link answers in place of the file
// system (a test hook, rt::LinkRefusedIfAsked), 0 for none. The one way the
// program keeps or claims a name where a rename that refuses to replace is
// not to be had: the claim of a new name (rt::RenameWithoutReplacing) and
// the moves of files to be kept. System calls only, so the handler moves
// with it too.
NewName LinkWithoutReplacing(const char* from, const char* to, int* heldOpen = nullptr, int linkRefused = 0);

// Holds the termination signals back for its lifetime, on the program's
// thread (the one that installed the handlers); one that came meanwhile, to
// any thread of the process, is handled when it ends. Around the few steps
// that must not be cut in two: making a temporary file and registering it,
// renaming files that belong together; never around a wait for the user (a
// question), which a signal must end as it ends the program anywhere else.
class HoldTerminationSignals {
 public:
  HoldTerminationSignals();
  ~HoldTerminationSignals();
  HoldTerminationSignals(const HoldTerminationSignals&) = delete;
  HoldTerminationSignals& operator=(const HoldTerminationSignals&) = delete;

  // The save it holds them around landed whole: a signal held until the hold
  // ends says so, in place of the words of an end that cut a save short.
  void SaveLanded();
  // The save it holds them around stopped at a rename that failed: the files
  // named `landed` (host paths) were put in place, those named `left` are as
  // they were. A signal held until the hold ends names each so, by its name
  // (cut to fit a fixed room, never past it; the files that find no room
  // said as "..."), in place of the words of an end that cut a save short;
  // `unguarded`: the stop could be neither marked nor noted (group_journal.h),
  // and the words add that a later start may complete the save.
  // Where a file landed, those words outlive the hold: a signal after it,
  // before the console has said what the save left (the folders' sync, the
  // report's first lines), says them too, until StoppedSaveShown. Where none
  // did, the words of rest are true again once the hold ends.
  void SaveStopped(const std::vector<std::string>& landed, const std::vector<std::string>& left,
                   bool unguarded = false);

 private:
  sigset_t before_;
  bool landed_ = false;
  bool stoppedUnchanged_ = false;
};

// How the program came back from a stop (Ctrl-Z) while a HeldTerminalModes
// held the terminal: none came; the terminal kept what was typed (its modes
// say NOFLSH, or another program sent the stop); or the suspend key, typed
// there, emptied it.
enum class TerminalStop { kNone, kKeysKept, kKeysDropped };

// Holds the terminal `fd` in the modes `held` for its lifetime (key by key
// and without echo, say, or the modes it has, `modes`, while the program
// waits for a line itself), where the program itself reads what is typed, and
// puts `modes`, those it had, back at its end, and first of all when a signal
// ends or stops the program meanwhile: a termination signal, whose handler
// then acts as anywhere else; SIGQUIT (Ctrl-\), which then ends the program
// as at any prompt; SIGTSTP (Ctrl-Z), which then stops it as at any prompt,
// the terminal held in `held` again at its continuation. A SIGQUIT or
// SIGTSTP that is ignored or handled otherwise is left so. One at a time.
// The stop is taken only inside WaitForKeys (SIGTSTP is blocked around it),
// so that a wait never misses the continuation: no read is cut short by it;
// and the read after a wait never waits itself (ReadKeys), so that a stop
// that comes between the two is taken at the next wait.
class HeldTerminalModes {
 public:
  HeldTerminalModes(int fd, const termios& modes, const termios& held);
  ~HeldTerminalModes();
  HeldTerminalModes(const HeldTerminalModes&) = delete;
  HeldTerminalModes& operator=(const HeldTerminalModes&) = delete;

  // Waits up to `milliseconds` (-1: without end) for something to read on
  // the terminal, as poll does: 1 with `revents` filled, 0 when nothing came,
  // -1 with errno; EINTR after a signal, a continuation after a stop among
  // them (TakeStop says).
  int WaitForKeys(int milliseconds, short& revents) const;
  // Reads what the terminal holds for the program now, never waiting for
  // it: a stop typed after WaitForKeys said keys were there may have emptied
  // the terminal, and a read that waited would wait, the stop held back, for
  // keys that are gone. As read does; -1 with EAGAIN when nothing is there,
  // to wait for again, and where the shell took the terminal back at such a
  // stop. Only a program in the background with no stop pending (continued
  // there by another program) reads as before, stopped by SIGTTIN until it
  // is brought back. The terminal blocks again once it returns, and at any
  // signal that ends the program meanwhile.
  ssize_t ReadKeys(void* keys, size_t size) const;
  // How the last stop since the last call ended; kNone when none came.
  TerminalStop TakeStop();
  // Holds the terminal in `held` from now on, at a continuation too: the
  // same hold goes on from one wait to the next without a moment unwatched.
  void HoldIn(const termios& held);

 private:
  struct sigaction quitBefore_ {};
  struct sigaction stopBefore_ {};
  sigset_t maskBefore_{};
  sigset_t waitMask_{};
};

// The console has said what the stopped save left (HoldTerminationSignals::
// SaveStopped): a signal from now on says the words of an end at rest.
void StoppedSaveShown();

// True while the termination signals are held back (a HoldTerminationSignals
// lives, or they were held otherwise).
bool TerminationSignalsHeld();

}  // namespace rt
