// The writer that replaces its target, its commit, and the groups of files
// that commit together.
//
// What always holds (the checks that keep each cite it by its tag; those
// marked * are asserted in the checking build where they hold):
// [I1] A target is replaced whole, by one rename, or not at all.
// [I2]* A temporary lies in its target's folder, so that its rename is atomic.
// [I3] Nothing is made or written before the refusals and the change check pass.
// [I4]* A save's change check and its last rename lie under its folder's save
//     lock, except for the program's own files (which take none), a folder
//     this user cannot read and a file system without locks (which give none).
//     The question the check may ask lies outside it (1).
// [I5]* A temporary is synced before its rename (asserted); its folder after the rename.
// [I6]* A group renames nothing before all its files are held and its journals written.
// [I7] Each temporary and journal is registered and locked while its writer
//     lives (locked where its file system has locks).
// [I8]* Held files exist only while a group is open.
// [I9]* The change question waits with the termination signals free: a signal
//     ends the program there as anywhere, the save's temporaries removed.
//
// A rewrite never leaves its target half written: the target is replaced
// whole, by a rename, or not at all. Below is what holds at each step of a
// rewrite, what a cut at that step leaves (a SIGKILL, a crash, a power cut),
// and what the next run does with it; the code cites the steps by number.
// "The temporary" is the hidden file ".NAME.krn-XXXXXX" that a writer makes
// beside its target (temporaries.h). A termination signal (SIGTERM, SIGINT,
// SIGHUP) cuts nothing: its handler removes every registered temporary and
// journal (termination.h), so that each target is as it was, or replaced whole
// when its rename came first, and the empty file a save dialog made to claim a
// new name while it is still that file and empty (RtClaimNewFile, known to the
// handler from before its rename: (5)), as every other end of the save
// removes it; between the renames of (10) the signal waits for the last of
// them, and then says that the save landed, or what a failed rename left.
//
// One file (Output, OutputNew; RtFileCopy and RtFileMove outside a group):
//
// (1) At the open (OpenReplacing), before anything is made, the target is
//     refused (error 75) when it is no regular file, when it is read-only,
//     when it is another user's link in a folder others may write, and, for
//     one of the program's own files, when it is a link at all; another
//     user's link is refused in a folder of the path as in its name
//     (file_refusals.cpp). Then the folder's save lock is taken (a flock on
//     the folder, FolderLocks), waited for a short while when another run
//     holds it, else error 70; it is held through the rename of (5), so that
//     no other run's save into that folder falls between this check and
//     that rename. The change check is made under it, each target looked at
//     past any cache of attributes of a remote or FUSE file system
//     (rt::StatNow): a target that stands otherwise than when this run last
//     read it or put it in place, or that is there where this run last found
//     none (file_identity.cpp), is
//     replaced only when the program's question allows it, else error
//     kErrReplaceDeclined; a target missing now is no change (the write makes
//     it anew) and is remembered missing. The question is asked with the lock
//     let go (unless another of this run's writers into that folder holds it
//     too), so that no other run's save waits on a user who leaves it open,
//     and with the termination signals free, so that a signal ends the program
//     there as anywhere (nothing of the save is made yet, or, at a group's
//     commit (8), only its temporaries, which the handler removes);
//     after the answer the lock is taken again and the check made again, and a
//     target that changed or appeared meanwhile is asked about again, in words
//     of its own (the question's `again`). It is made at the open and not
//     again at the rename: a change that a program which takes no lock (an
//     editor) makes while this writer writes is replaced unasked, and the
//     stamp remembered at (5) is then this run's file. The question comes
//     before anything is written, so that a declined save costs nothing.
//     The program's own files take no lock: no other run saves them.
// (2) The temporary is made in the target's folder, never elsewhere, so that
//     the rename of (5) stays inside one folder of one file system, where it
//     is atomic. The target is the file that a user's link leads to (the link
//     stays), in its folder resolved. First the folder's interrupted groups
//     are completed (11) and the target's stale temporaries swept; then the
//     temporary is made and registered with the termination handler while
//     the signals are held, and locked (flock) until it is renamed or
//     removed, so that no other run's sweep takes it. In a folder without
//     locks it stays unlocked, and no sweep there takes anything (a sweep
//     removes only what it could lock). The new file gets the target's
//     owner, where the system lets this user give it, and the target's
//     mode, or the umask's mode for a new target (and for one of the
//     program's own files that another user put there).
//     Cut here: an empty temporary, swept by the next writer of that target
//     in that folder once it is 10 s old and unlocked. The target as it was.
// (3) The bytes go to the temporary only. A failed write removes the
//     temporary and raises its error (rt::WriteErrorNumber: 61 for a full
//     disk or a file past the size limit, 75 when the medium refuses it, 25
//     when it fails, as a stick pulled out). A close before anything was marked complete
//     (RtMarkComplete, RtCommit) removes it without a word (the checking
//     build stops there: a writer that forgot its commit), and so does an
//     error or a jump that leaves the command (rt::AbandonUnfinishedWrites).
//     Cut here: a part-written temporary, swept as in (2). The target as it was.
// (4) At the commit the temporary is cut back to what was marked complete,
//     written out, synced (fsync) and closed; a second descriptor keeps its
//     lock. A failed sync or close removes it (its error, as in (3)).
//     Cut here: a whole, synced temporary, swept as in (2): the save is lost
//     and the target is as it was.
// (5) The temporary is renamed over the target: from here on every process
//     sees the new file, whole; none ever saw a half. A failed rename removes
//     the temporary and is raised, the target as it was. The run remembers
//     how the new file stands, by the descriptor that holds its lock where
//     there is one (so the stamp is of this run's file, whatever took the
//     name meanwhile), and the lock of a scratch or claimed file of that
//     name moves to it: for such a target the temporary was closed at (4)
//     and held for reading alone from then on (rt::HoldForReading), so that
//     no descriptor open for writing stays on a file that a later rewrite
//     replaces. The empty file that claims a new name for a save
//     (RtClaimNewFile) is registered with the termination handler before
//     this rename, by the temporary's device and inode, which the rename
//     keeps (a failed rename forgets it): from the moment the name appears,
//     through the sync of (6), a signal removes it while it is still that
//     file and empty, and never a file that another program put at the name.
//     Its rename never replaces (rt::RenameWithoutReplacing): a file that
//     another program put at the name while the claim was made and synced
//     stays as it is, and the claim is error 64. Where the file system takes
//     no such rename (NFS, a remote or FUSE folder: sshfs, bindfs, rclone) a
//     link gives the name, and the temporary's own name goes after it, its
//     lock's descriptor closed first (so that no file system keeps that name
//     hidden while it is open, to change the file's stamp again when it
//     goes). Where links are refused too, for any cause but a name taken
//     (rclone answers EIO), the name is looked at right before a plain
//     rename, and a file put there between the two is replaced; the rename's
//     own error says the medium's cause. Either way, one look at the name
//     past any cache, once the temporary's name and descriptor went,
//     confirms the claim (ConfirmClaimAsNamed): an empty regular file, with
//     the temporary's inode where the folder's names show it; anything else
//     is another program's file, which stays, and the claim is error 64. The
//     run remembers the claim as that look shows it, which the save that
//     follows finds unchanged. The termination handler keeps knowing the
//     claim by the temporary's identity: where the name shows another
//     (sshfs, rclone), a signal leaves the empty file, and says so.
//     Every other file put in place on a remote or FUSE folder is remembered
//     as its name shows it too, once its descriptors here closed
//     (RememberAsNamed): there a file may be numbered by its new name and
//     have its times settled at that close (rclone), and the change check
//     of (1) takes such a file for unchanged while its bytes are those this
//     run wrote, whose digest the writer took as it wrote them (FileStamps):
//     the file is never opened again for it.
//     Cut here (a power cut): the folder comes back with the old file or the
//     new one under the target's name, each whole, since (4) synced the new
//     one's bytes before the rename.
// (6) The folder is synced, so that the rename outlives a power cut. A
//     failure is not raised: the new file is in place for every process
//     already (SyncFolder says why).
//
// Files written together (RtFileGroup):
//
// (7) While a group is open, the files opened for Output or OutputNew (and
//     copied by RtFileCopy) are its own: opened with the refusals of (1) but
//     without its change check, made as in (2), written as in (3), and
//     finished as in (4) when they are closed: each is held whole (as far as
//     it was marked complete, else all of it), synced, locked and
//     registered, its target untouched. A group that ends without Commit
//     removes every file it holds or still has open.
//     Cut here: temporaries swept as in (2). Every target as it was.
// (8) Commit closes the group's files still open (7), takes the save lock
//     of (1) of each folder of its targets (in the order of their paths),
//     held through the last rename of (10); a lock not had removes every held
//     file (error 70 naming a file of that folder). Then it makes the change
//     check of (1) for all of them at once, after their writes and not at
//     each rename: one question, asked without the locks and without the
//     termination signals held, as in (1), whose refusal removes every held
//     file (error kErrReplaceDeclined naming the first). Nothing is replaced.
// (9) A group of two files or more writes a journal into each folder of its
//     targets (".krn-group-XXXXXX", made, registered and locked as a
//     temporary is; group_journal.h): each temporary of that folder with its
//     target and the identity the target has now (device, inode, size, the
//     times of its last change of content and of state), closed by an empty
//     name; the journal is synced, then its folder (as (6), not raised). A
//     journal that cannot be written removes those written before it and the
//     group's files: nothing is replaced (error 61 or 75). A group of one file
//     has no journal: its one rename is (5).
//     Cut while a journal is written: a journal not closed, which the next
//     completion (11) removes once it is 10 s old; the temporaries are then
//     swept as in (2). Every target as it was.
//     Cut once the journals are written: the group lands whole at the next
//     completion (11), as if this run had renamed it.
//     Cut between the journals of two folders (a group whose targets lie in
//     more than one): the folder whose journal was closed lands its files at
//     its next completion, while the other folder's temporaries, named by no
//     closed journal, are swept. Such a group is split; nothing guards this
//     window, which is as short as the writing of one journal.
// (10) The temporaries are renamed over their targets one right after the
//     other, the termination signals held (from the first rename, not before:
//     the question of (8) waits without the hold), each placed file remembered
//     as in (5), and the caller's `landed` run before the hold ends; a signal
//     held until then ends the program with words that say the save landed
//     (HoldTerminationSignals::SaveLanded). A rename that fails (EIO from a
//     network folder or a medium pulled out; KRN_RENAME_FAILS stands for it)
//     stops the group there: the files renamed before it stay renamed and
//     remembered as placed, the rest are removed, `landed` does not run (the
//     job does not count as saved), and the error (RtError::stoppedGroup)
//     names the file that failed, the files that landed and those left as
//     they were, which the save's report says (the group is split, and says
//     so: never that the files are as they were while one of them changed),
//     and so does a signal held until then (HoldTerminationSignals::
//     SaveStopped), and so does a signal after the hold, until the report
//     has said the same (rt::StoppedSaveShown). Before the removals each
//     journal is marked as stopped,
//     by one write through the descriptor the group holds open, which a
//     folder's mode does not stop (GroupJournal::MarkStopped); where even
//     that write fails (a medium that refuses every write by then), the
//     journal is noted as stopped in the configuration folder, by an empty
//     file of its own there (group_journal.h); where no note can be made
//     either, the error says that a later start may complete the group
//     (RtStoppedGroup::neitherMarkedNorNoted). Then the journals go as
//     after a whole group. Where the folder refuses the removals (a stick
//     remounted read-only after the error, a share whose rights changed),
//     the marked journal and the temporaries stay, and the
//     next completion (11) removes them and lands nothing: this run's next
//     save or read in that folder, its end (RtRemoveStoppedGroups) or a later
//     run; so each file stays as the report said until the user saves again,
//     and the run's next save of the group replaces all of it, asking about
//     none of the files this run put in place. Then each folder is
//     synced once (as (6), not raised), and only then do the journals go, so
//     that a power cut never finds them gone and the renames not on disk.
//     Cut between two renames (a SIGKILL; KRN_POWER_CUT stands for one): the
//     journals and the temporaries not yet renamed stay, and the next
//     completion lands them (11).
//
// The next run (rt::CompleteInterruptedGroups, group_journal.cpp):
//
// (11) A run completes the journals of the folder it starts in, and those of
//     any folder before it opens a file there to read or makes a temporary
//     there (2); an append does not (the target it changes then keeps its
//     change, as below). A journal that a live run holds, or another user's,
//     is left alone. A journal marked as stopped (10), or noted so in the
//     configuration folder (whatever its bytes: a mark written only in part
//     leaves it no whole journal), lands nothing: the temporaries it names that are
//     still there, this user's and unheld, are removed with it at once, and
//     its note once that removal is synced. Of
//     any other closed journal, each temporary still there, this
//     user's and unlocked is renamed over its target when the target is
//     still the file the journal names (a journal of the earlier kind names
//     no identity and lands as it names); one that is gone (renamed before
//     the cut) or is not this user's counts as landed and is left as it is.
//     A target changed since the cut (the user edited it, another program
//     saved it) keeps its change: the temporary is kept beside it as the
//     first free "STEM-N.EXT" of the target's name ("JOB-1.csv"), said on
//     standard error and to the program (RtTakeKeptSaves). A rename that
//     fails here (a journal of the earlier kind, which names no identity,
//     over a target that became a folder) keeps the temporary the same way
//     and says so alike, the target as it is. Then the folder is
//     synced (as (6), not raised) and the journal removed; while a temporary
//     could be neither renamed nor kept, the journal stays, so that no sweep
//     takes it, and the next completion tries again, once (a run neither
//     waits nor loops on it). The temporaries that a journal names are never
//     swept; a folder that no later run opens keeps its journal and them.
//
// Around the steps:
//
// (12) The work files are rewritten the same way, beside their targets in
//     the program's work folder (work_folder.h). When no folder can be made
//     in the data folder (a full disk there), or its files take no append
//     (rclone without its file cache, asked of a remote or FUSE folder only),
//     the work folder is made in the
//     user's own place ($XDG_RUNTIME_DIR or the temporary folder), whose file
//     system a power cut may empty: nothing is lost by it, since the next
//     program sweeps a work folder that a cut run left, with all it holds
//     (work_folder.h). With room nowhere the program does not start, so that
//     a work file is never written under its fixed name in the data folder,
//     where another user's link could wait for it. A data folder that takes
//     no file gets no work folder, and a write of a work file there is
//     refused at (2), before anything is made (error 75).
// (13) Memory that runs out while a file is written is error 7, and leaves
//     the command: what was not marked complete goes as in (3), a file marked
//     complete is still put in place when it is closed. An allocation fails
//     only under a limit of address space (ulimit -v), under strict
//     accounting (vm.overcommit_memory 2), or when it asks for more than the
//     system could ever give. The memory reserve (errors.h) that the error
//     gives back, so that its report can run, is mapped and never touched:
//     giving it back frees address space (and the commit charge that strict
//     accounting counts), not pages of memory, which it never held. When the
//     pages themselves run out, no allocation fails: the kernel kills the
//     program (SIGKILL), which is a cut, and leaves what its step says.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/errors.h"
#include "runtime/file_layer.h"
#include "runtime/files.h"
#include "runtime/files_state.h"
#include "runtime/folders.h"
#include "runtime/runtime.h"
#include "runtime/group_journal.h"
#include "runtime/temporaries.h"
#include "runtime/termination.h"
#include "runtime/text.h"

using rt::Fd;
using rt::FolderOf;
using rt::IsMissing;
using rt::IsReadOnlyFolderHost;
using rt::IsReadOnlyHost;
using rt::kBufferSize;
using rt::NameOf;
using rt::RefuseForeignLink;
using rt::RefuseUnlessAsWritten;
using rt::RefuseUnlessRegular;
using rt::Release;
using rt::WriteErrorNumber;

namespace rt {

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

int WriteErrorNumber(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrAccessDenied;
    case ENOENT:
    case ENOTDIR:
      return kErrPathNotFound;
    case EEXIST:
      return kErrFileExists;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return kErrBadFileName;
    default:
      return kErrDeviceFault;
  }
}

// A held temporary file that was renamed or removed: no longer the
// termination handler's, nor locked.
void Release(const HeldFile& file) {
  rt::ForgetTemporary(file.registration);
  if (file.lock >= 0) close(file.lock);
}

// Closed first, since a file system may bring back at the close a name
// removed while the file was open (rclone without its file cache uploads an
// open file when it is closed; FUSE keeps it hidden as ".fuse_hidden" until
// then); the termination handler forgets it only once it is gone.
void RemoveClosingFirst(int fd, const std::string& path, int registration) {
  if (fd >= 0) close(fd);
  unlink(path.c_str());
  rt::ForgetTemporary(registration);
}

void RemoveHeld(const HeldFile& file) { RemoveClosingFirst(file.lock, file.temp, file.registration); }

}  // namespace rt

namespace {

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

// [I4], for the checking build: `lock` is the save lock of `folder`, or the
// folder takes none (it cannot be read, or its file system has no locks). A
// descriptor of the folder's own probes its lock: one that is free is held by
// nobody, so not by this run.
[[maybe_unused]] bool UnderSaveLock(const FolderLock& lock, const std::string& folder) {
  const Fd probe(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!probe.valid()) return true;
  if (flock(probe.get(), LOCK_EX | LOCK_NB) == 0) return false;
  if (errno != EWOULDBLOCK) return true;
  struct stat held {};
  struct stat named {};
  return lock && fstat(*lock, &held) == 0 && fstat(probe.get(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// A folder whose save lock a save takes, and the file a refusal of the lock names.
struct FolderToLock {
  std::string folder;
  std::string shown;
};

// The save locks of `folders`, in their order (FolderLocks::Hold); a lock not
// had is raised naming its file.
std::vector<FolderLock> HoldAll(FolderLocks& locks, const std::vector<FolderToLock>& folders) {
  std::vector<FolderLock> held;
  for (const FolderToLock& folder : folders) {
    try {
      held.push_back(locks.Hold(folder.folder));
    } catch (const RtError& e) {
      RtRaiseOnFile(e.number(), folder.shown);
    }
    assert(UnderSaveLock(held.back(), folder.folder) && "[I4] the change check lies under the save lock");
  }
  return held;
}

// The change check of (1) and (8): under the save locks of `folders` (none for
// the program's own files), the targets that changed since this run last read
// or wrote them, or that appeared where this run found none, are asked about.
// The question goes without the locks, so that no other program's save waits
// for a user who leaves it open, and without the termination signals held, so
// that a signal ends the program there as anywhere. Once it allows the
// replacement the locks are taken again and the targets checked again, and a
// target that changed or appeared meanwhile (another program saved it while
// the question was open) is asked about again, as such. Gives the locks, held
// through the last rename. A declined question is error kErrReplaceDeclined
// naming the first file asked about; nothing is made or written before it [I3].
std::vector<FolderLock> CheckUnderLocks(FileTable& table, const std::vector<FolderToLock>& folders,
                                        const std::vector<FileStamps::Target>& targets) {
  FileStamps::Allowed allowed;
  for (bool again = false;; again = true) {
    std::vector<FolderLock> locks = HoldAll(table.folderLocks, folders);
    const std::vector<FileStamps::Change> changed = table.stamps.ChangedTargets(targets, allowed);
    if (changed.empty()) return locks;
    locks.clear();  // this run's other writers into the folder may still hold it
    std::vector<std::string> asked;
    for (const FileStamps::Change& change : changed) asked.push_back(change.target->shown);
    assert(!rt::TerminationSignalsHeld() && "[I9] the change question waits with the signals free");
    if (!table.stamps.MayReplace(asked, again)) RtRaiseOnFile(kErrReplaceDeclined, asked.front());
    for (const FileStamps::Change& change : changed) allowed[change.target->host] = change.now;
  }
}

// Registers the file that the rename of `held` is about to put in place as a
// save's claim of its name (rt::RegisterClaimedFile), by the temporary's own
// device and inode, which the rename keeps: from the moment the name appears,
// a signal removes it while it is still that file and empty, and never a file
// that stands at the name before the rename or replaces it after. Its slot, or
// -1 when the handler has no room (or the temporary cannot be looked at).
// The temporary's identity is left in `st` (all zero when it cannot be looked at).
int ClaimBeforeRename(const HeldFile& held, struct stat& st) {
  if ((held.lock >= 0 ? fstat(held.lock, &st) : lstat(held.temp.c_str(), &st)) != 0) {
    st = {};
    return -1;
  }
  return rt::RegisterClaimedFile(held.target, st.st_dev, st.st_ino);
}

// Where the claim took its name by a link or by a look then a plain rename
// (rt::RenameWithoutReplacing's `looked`: a remote or FUSE folder that takes
// no rename which refuses to replace), one look at the name past any cache
// (rt::StatNow), once the temporary's own name and descriptor went, confirms
// that the name still holds the claim: an empty regular file with the
// temporary's own identity (`own`) where the folder's names show it, and any
// empty regular file where they do not (sshfs, rclone), an instant's window in
// which another program's empty file put at the name is taken for the claim.
// The run then remembers how it stands there, so that no later save takes for
// another program's change what the link, the rename and the removal of the
// temporary's name did to its inode number or times. The termination handler
// keeps knowing the claim by the temporary's identity: where the name shows
// another, that identity is the name's, which another program's file put there
// would have too, so a signal leaves the empty file there. Anything else at
// the name is another program's file, which stays: the claim is error 64.
// A name that cannot be looked at is remembered as the descriptor gave it.
void ConfirmClaimAsNamed(const HeldFile& held, const rt::NameTaken& taken, const struct stat& own, int claimed,
                         FileTable* table) {
  rt::WaitOnceClaimedIfAsked(FolderOf(held.target));
  struct stat named {};
  if (!rt::StatNow(held.target, named)) {
    if (table != nullptr && !table->stamps.RememberPlaced(held)) table->stamps.CountPlaced();
    return;
  }
  const bool sameFile = named.st_dev == own.st_dev && named.st_ino == own.st_ino;
  const bool claimStands = S_ISREG(named.st_mode) && named.st_size == 0 && (sameFile || !taken.inodeShown);
  if (!claimStands) {
    rt::ForgetClaimedFile(claimed);
    Release(held);
    RtRaise(kErrFileExists);
  }
  if (table != nullptr) table->stamps.RememberPlacedAs(held.target, named, held.digest);
}

// One look at the (host) target of `placed` past any cache, remembered as the
// file this run put in place, with the digest of the bytes written; one that
// cannot be looked at counts as placed.
void RememberAsNamed(FileStamps& stamps, const HeldFile& placed) {
  struct stat named {};
  if (rt::StatNow(placed.target, named)) {
    stamps.RememberPlacedAs(placed.target, named, placed.digest);
  } else {
    stamps.CountPlaced();
  }
}

// Puts a written and synced temporary file in place of its target. When the
// target is a scratch file of `table`, the scratch's lock moves to the file now
// in use, so that no save of the scratch's target sweeps it as a killed
// writer's leftover. A failed rename removes the temporary and is raised.
// `claim`: the file is a save's claim of a new name (ClaimBeforeRename), whose
// slot is given; else -1. Steps (5) and (6); [I1], [I5].
int PutInPlace(HeldFile held, FileTable* table, bool claim = false) {
  assert(held.synced && "[I5] a temporary is synced before its rename");
  assert(FolderOf(held.temp) == FolderOf(held.target) && "[I2] a temporary lies in its target's folder");
  if (claim) rt::WaitAtClaimIfAsked(FolderOf(held.target));
  struct stat own {};
  const int claimed = claim ? ClaimBeforeRename(held, own) : -1;
  // A claim takes a new name and never replaces: a file that another program
  // put there since the name was looked at stays, and the claim is error 64.
  rt::NameTaken taken;
  if (claim) {
    taken = rt::RenameWithoutReplacing(held.temp, held.target, &held.lock);
  } else if (rename(held.temp.c_str(), held.target.c_str()) != 0) {
    taken.error = errno;
  }
  if (taken.error != 0) {
    rt::ForgetClaimedFile(claimed);
    rt::RemoveHeld(held);
    RtRaise(WriteErrorNumber(taken.error));
  }
  bool asNamed = false;  // remembered once its descriptors here closed (FileStamps::RememberPlaced)
  if (taken.looked) {
    ConfirmClaimAsNamed(held, taken, own, claimed, table);
  } else if (table != nullptr) {
    asNamed = !table->stamps.RememberPlaced(held);
  }
  if (table != nullptr) table->own.AdoptLock(held);
  Release(held);
  if (asNamed) RememberAsNamed(table->stamps, held);
  if (claim) rt::TerminateAtClaimIfAsked(FolderOf(held.target));
  // (6) The file is in place already; a failed sync is not raised (SyncFolder).
  SyncFolder(FolderOf(held.target));
  return claimed;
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
  // `lock`: the folder's save lock, held until the rename (1); none for one of
  // the program's own files (`own`).
  OutputFile(int fd, std::string tempPath, int registration, std::string targetPath, FileTable* table,
             bool full, FolderLock lock, bool own)
      : fd_(fd),
        tempPath_(std::move(tempPath)),
        registration_(registration),
        targetPath_(std::move(targetPath)),
        table_(table),
        full_(full),
        own_(own),
        lock_(std::move(lock)) {}
  // In-place writer appending to the (host) `appended` on `device`, of the
  // file table `table` (its scratch files); `length` is what the file already
  // holds.
  OutputFile(int fd, long length, bool truncatable, bool full, std::string appended, dev_t device, FileTable* table)
      : fd_(fd),
        targetPath_(std::move(appended)),
        table_(table),
        committed_(length),
        truncatable_(truncatable),
        full_(full),
        device_(device) {}

  ~OutputFile() override {
    if (!fd_.valid()) return;
    fd_.Reset();  // not closed: abandon, leaving the target as it was
    if (Replacing()) DropTemporary();
  }

  int Peek() override { RtRaise(kErrReadPastEnd); }  // open for writing
  int Get() override { RtRaise(kErrReadPastEnd); }
  bool AtEnd() override { return true; }
  void Write(std::string_view bytes) override {
    // A whole file's text printed at once goes out as it stands, not copied first.
    if (pending_.empty() && bytes.size() >= kBufferSize) {
      WriteOut(bytes);
      return;
    }
    pending_.append(bytes);
    if (pending_.size() >= kBufferSize) Flush();
  }
  long Length() override { return committed_ + static_cast<long>(pending_.size()); }

  void MarkComplete() override {
    mark_ = Length();
    if (!digest_) return;
    markDigest_ = *digest_;
    markDigest_->Add(pending_.data(), pending_.size());
  }

  // Takes the digest of the bytes written, for the run to keep once the file
  // is in place (HeldFile::digest): on a remote or FUSE folder.
  void DigestWhatIsWritten() { digest_.emplace(); }
  bool Unfinished() const override { return Replacing() && mark_ < 0; }
  const std::string* CompleteTarget() const override {
    return Replacing() && mark_ >= 0 ? &targetPath_ : nullptr;
  }

  void Close() override {
    if (!Replacing()) {
      Flush();
      if (int error = fd_.Reset()) RtRaise(rt::AppendErrorNumber(error, targetPath_, device_));
      // A scratch file holds from now on what was appended too.
      if (HeldFile* scratch = table_ != nullptr ? table_->own.ScratchAt(targetPath_) : nullptr) {
        scratch->written = committed_;
      }
      return;
    }
    if (mark_ < 0) {
      Abandon();
      return;
    }
    assert((own_ || UnderSaveLock(lock_, FolderOf(targetPath_))) && "[I4] the last rename lies under the save lock");
    PutInPlace(Finish(), table_);
    lock_.reset();
  }

  // Close for a file marked complete, put in place as a save's claim of its
  // name (PutInPlace): the claim's slot, or -1.
  int CloseClaiming() {
    assert(Replacing() && mark_ >= 0 && "a claim is a replacing writer marked complete");
    assert((own_ || UnderSaveLock(lock_, FolderOf(targetPath_))) && "[I4] the last rename lies under the save lock");
    const int claimed = PutInPlace(Finish(), table_, true);
    lock_.reset();
    return claimed;
  }

  std::optional<HeldFile> CloseAndHold() override {
    if (!Replacing()) {
      Close();
      return std::nullopt;
    }
    // In a group the group's Commit is the commit: the file is held whole,
    // or as far as it was marked complete (7).
    if (mark_ < 0) MarkComplete();
    return Finish();
  }

 private:
  bool Replacing() const { return !tempPath_.empty(); }

  void Abandon() {
    fd_.Reset();
    DropTemporary();
    tempPath_.clear();
    pending_.clear();
    lock_.reset();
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
  // and closes it; from then on it is the caller's to rename or remove (4), [I5].
  HeldFile Finish() {
    CutToMark();
    Flush();
    rt::SlowSyncIfAsked(FolderOf(tempPath_));
    if (fsync(fd_.get()) != 0) Fail(errno);
    const int lock = KeptOnlyForItsName() ? HeldForItsName() : LockOnceClosed();
    HeldFile held{std::move(tempPath_), std::move(targetPath_), registration_, lock, {}, true, std::nullopt, committed_};
    if (markDigest_) held.digest = markDigest_->Value();
    tempPath_.clear();
    registration_ = -1;
    return held;
  }

  // Whether the target is a file that the run holds only to keep its name
  // (a scratch or claimed file, OwnFiles), which this file replaces.
  bool KeptOnlyForItsName() const { return table_ != nullptr && table_->own.Kept(targetPath_) != nullptr; }

  // Closes the temporary; a second descriptor of the same open file keeps its
  // lock once it is closed.
  int LockOnceClosed() {
    const int lock = fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0);
    if (int error = fd_.Reset()) {
      if (lock >= 0) close(lock);
      Fail(error);
    }
    return lock;
  }

  // Closes the temporary and holds it for reading alone, locked: the lock
  // that its target's holder adopts once it is in place (OwnFiles::AdoptLock),
  // so that no descriptor open for writing stays on a file that a later
  // rewrite replaces (rt::HoldForReading).
  int HeldForItsName() {
    const int lock = rt::HoldForReading(tempPath_, fd_.Release());
    if (lock < 0) Fail(errno);
    flock(lock, LOCK_EX | LOCK_NB);
    return lock;
  }

  void DropTemporary() {
    unlink(tempPath_.c_str());
    rt::ForgetTemporary(registration_);
    registration_ = -1;
  }

  void Flush() {
    if (pending_.empty()) return;
    WriteOut(pending_);
    pending_.clear();
  }

  void WriteOut(std::string_view bytes) {
    if (full_) Fail(ENOSPC);
    if (int error = WriteAll(fd_.get(), bytes)) Fail(error);
    if (digest_) digest_->Add(bytes.data(), bytes.size());
    committed_ += static_cast<long>(bytes.size());
  }

  // Undoes what cannot be completed and raises the error: a replacing writer
  // drops its temporary file (marked or not), an in-place writer cuts the file
  // back to what it held before the failed write: steps (3) and (4).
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
    RtRaise(Replacing() ? WriteErrorNumber(error) : rt::AppendErrorNumber(error, targetPath_, device_));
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
  dev_t device_ = 0;   // an in-place writer's: the device of the file it appends to
  bool own_ = false;   // one of the program's own files, which takes no save lock
  FolderLock lock_;
  // Where one is kept: the digest of the bytes written out, and of those
  // marked complete (what replaces the target).
  std::optional<rt::Digest> digest_;
  std::optional<rt::Digest> markDigest_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Opening.

namespace rt {

// The file that a write of the (host) `target` replaces: the file a symbolic
// link leads to, so that it is replaced and not the link (the program's own
// files are never reached through one), in its folder resolved. A folder that
// is not there is error 76.
std::string ReplacedFile(std::string target, bool own) {
  if (char* real = own ? nullptr : realpath(target.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  char* folder = realpath(FolderOf(target).c_str(), nullptr);
  if (!folder) RtRaise(IsMissing(errno) ? kErrPathNotFound : kErrAccessDenied);
  const std::string folderPath = folder;
  std::free(folder);
  return (folderPath == "/" ? "" : folderPath) + "/" + NameOf(target);
}

// Step (2); what it gives is described in file_layer.h.
Temporary MakeTemporaryBeside(std::string target, bool own) {
  Temporary t;
  t.target = ReplacedFile(std::move(target), own);
  const std::string folderPath = FolderOf(t.target);
  // The new file is made in the folder, so a folder that takes none refuses it [I2].
  if (IsReadOnlyFolderHost(folderPath, &t.folderDevice)) RtRaise(kErrAccessDenied);
  const std::string name = NameOf(t.target);
  rt::CompleteInterruptedGroups(folderPath);
  rt::SweepStaleTemporaries(folderPath, rt::TemporaryPrefix(name));
  t.path = (folderPath == "/" ? "" : folderPath) + "/" + rt::TemporaryPrefix(name) + "XXXXXX";
  {
    // A signal between the two would leave the file unknown to its handler [I7].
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

namespace {

// Whether the (host) target of a writer is there, as `st`; one that is no
// regular file, or is read-only, is refused (error 75). One of the program's
// own files is taken as it stands, not through a link.
bool StatReplaced(const std::string& target, bool own, struct stat& st) {
  const bool exists = (own ? lstat(target.c_str(), &st) : stat(target.c_str(), &st)) == 0;
  if (exists) RefuseUnlessRegular(st);
  if (exists && IsReadOnlyHost(target)) RtRaise(kErrAccessDenied);
  return exists;
}

}  // namespace

// A writer that replaces the (host) target once its content is marked
// complete, in the file table `table`. The target must be a regular file that
// is not read-only, or none; its folder must exist. One of the program's own
// files (`own`) that is a link is refused, and so is another user's link in a
// shared folder (RtRefusalOf). A file that joins a group (`grouped`) is asked
// about at the group's commit, not here, should it have changed.
// (the writer as it is, for this file's own use)
static std::unique_ptr<OutputFile> OpenReplacingFile(const std::string& target, FileTable* table, bool own,
                                                     bool grouped, bool claim = false) {
  if (!own) RefuseForeignLink(target);
  struct stat st {};
  bool exists = StatReplaced(target, own, st);
  // (1): the folder's save lock, held until the rename, then the check under
  // it, before anything is made [I3], [I4]; a group's files take both at its
  // commit (8). A claim of a new name asks nothing: whatever stands at the
  // name is another's, error 64.
  FolderLock lock;
  if (!grouped) {
    const std::string shown = rt::Utf8ToCp932(target);
    std::vector<FolderToLock> folders;
    if (!own) folders.push_back({FolderOf(ReplacedFile(target, own)), shown});
    std::vector<FileStamps::Target> checked;
    if (!claim) checked.push_back({target, shown});
    std::vector<FolderLock> locks = CheckUnderLocks(*table, folders, checked);
    if (!locks.empty()) lock = std::move(locks.front());
    if (claim && lstat(target.c_str(), &st) == 0) RtRaise(kErrFileExists);
    // The question may have been open for long: the target as it stands now.
    exists = StatReplaced(target, own, st);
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
  // The digest of the bytes written, taken only where the run keeps it, on a
  // remote or FUSE folder (FileStamps): told by the device of the target where
  // it is there, else of its folder, as the looks above gave them, through the
  // answer kept by device and folder that the file put in place is remembered
  // by, so that a local disk makes no look more. A folder whose device is
  // unknown takes it.
  const std::optional<dev_t> device = exists ? std::optional<dev_t>(st.st_dev) : t.folderDevice;
  const bool digested = !device || rt::IsRemoteFolder(FolderOf(t.target), *device);
  auto file = std::make_unique<OutputFile>(t.fd, std::move(t.path), t.registration, std::move(t.target), table,
                                           full, std::move(lock), own);
  if (digested) file->DigestWhatIsWritten();
  return file;
}

std::unique_ptr<RtChannel> OpenReplacing(const std::string& target, FileTable* table, bool own, bool grouped) {
  return OpenReplacingFile(target, table, own, grouped);
}

int ClaimNewFile(const std::string& target, FileTable* table, bool own) {
  std::unique_ptr<OutputFile> file = OpenReplacingFile(target, table, own, false, true);
  file->MarkComplete();
  return file->CloseClaiming();
}

int AppendErrorNumber(int error, const std::string& target, dev_t device) {
  if ((error == EPERM || error == ESPIPE) && rt::IsRemoteFolder(FolderOf(target), device)) return kErrNoAppend;
  return WriteErrorNumber(error);
}

std::unique_ptr<RtChannel> OpenAppending(const std::string& target, FileTable* table, bool own) {
  if (IsReadOnlyHost(target)) RtRaise(kErrAccessDenied);
  // A file that is made here must be made in its folder: one that takes no new
  // file refuses it, as it refuses a writer's temporary file.
  struct stat existing {};
  const bool exists = stat(target.c_str(), &existing) == 0;
  if (!exists && IsReadOnlyFolderHost(FolderOf(target))) RtRaise(kErrAccessDenied);
  if (!own) RefuseForeignLink(target);
  // Opened without waiting: a pipe without a reader fails at once (ENXIO).
  int fd = open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | (own ? O_NOFOLLOW : 0),
                0666);
  // A link, a folder and a pipe with no reader are files that take no append:
  // refused as such; a file there that its folder takes no append to as such
  // (AppendErrorNumber); every other failure is said as any write's.
  if (fd < 0) {
    if (errno == ELOOP || errno == EISDIR || errno == ENXIO) RtRaise(kErrAccessDenied);
    RtRaise(exists ? AppendErrorNumber(errno, target, existing.st_dev) : WriteErrorNumber(errno));
  }
  Fd file(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0) RtRaise(kErrAccessDenied);
  RefuseUnlessRegular(st);
  if (table != nullptr) RefuseUnlessAsWritten(table->own, target, st);
  fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
  return std::make_unique<OutputFile>(file.Release(), static_cast<long>(st.st_size), true,
                                      rt::IsFullFolder(FolderOf(target)), target, st.st_dev, table);
}

}  // namespace rt

bool GroupInProgress::Open() {
  if (open_) return false;
  open_ = true;
  return true;
}

void GroupInProgress::Hold(HeldFile file) {
  assert(open_ && "a file is held only by an open group");  // [I8]
  held_.push_back(std::move(file));
}

std::vector<HeldFile> GroupInProgress::TakeHeld() {
  assert(open_ && "only an open group gives its files");  // [I8]
  open_ = false;
  return std::exchange(held_, {});
}

void GroupInProgress::Drop() {
  for (const HeldFile& file : held_) rt::RemoveHeld(file);
  held_.clear();
  open_ = false;
}

FolderLock FolderLocks::Hold(const std::string& folder) {
  constexpr int kPollMs = 20;
  std::weak_ptr<const int>& slot = held_[folder];
  if (FolderLock held = slot.lock()) return held;
  Fd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return nullptr;
  for (int waited = 0; flock(fd.get(), LOCK_EX | LOCK_NB) != 0; waited += kPollMs) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return nullptr;  // a file system without locks
    if (waited >= kWaitMs) RtRaise(kErrFolderInUse);
    usleep(kPollMs * 1000);
  }
  FolderLock lock(new int(fd.Release()), [](const int* descriptor) {
    close(*descriptor);
    delete descriptor;
  });
  slot = lock;
  return lock;
}

// ---------------------------------------------------------------------------
// Groups.

RtFileGroup::RtFileGroup(std::source_location where) : table_(CurrentRuntime().files.get()) {
  if (!table_->group.Open()) RtRaise(kErrIllegalArgument, where);
}

RtFileGroup::~RtFileGroup() {
  if (!table_->group.IsOpen()) return;
  // Abandoned: every file of the group, held or still open, goes.
  for (std::unique_ptr<RtChannel>& slot : table_->channels) {
    if (slot && slot->inGroup) slot.reset();  // a writer dropped unclosed removes its file
  }
  table_->group.Drop();
}

namespace {

// The folders of `files`, each with its first file, by folder: the order in
// which their folders' locks are taken, the same in every run.
std::vector<FolderToLock> FoldersToLock(const std::vector<HeldFile>& files) {
  std::vector<FolderToLock> folders;
  for (const HeldFile& file : files) {
    const auto same = [&](const FolderToLock& taken) { return taken.folder == FolderOf(file.target); };
    if (std::none_of(folders.begin(), folders.end(), same)) folders.push_back({FolderOf(file.target), file.shown});
  }
  std::sort(folders.begin(), folders.end(),
            [](const FolderToLock& a, const FolderToLock& b) { return a.folder < b.folder; });
  return folders;
}

std::vector<FileStamps::Target> TargetsOf(const std::vector<HeldFile>& files) {
  std::vector<FileStamps::Target> targets;
  for (const HeldFile& file : files) targets.push_back({file.target, file.shown});
  return targets;
}

std::vector<rt::GroupRename> RenamesOf(const std::vector<HeldFile>& files) {
  std::vector<rt::GroupRename> renames;
  for (const HeldFile& file : files) renames.push_back({FolderOf(file.target), NameOf(file.temp), NameOf(file.target)});
  return renames;
}

// The rename of a group's held file over its target (10): 0, or the errno of
// its failure (one asked for by the test hook, or the medium's).
int RenameOver(const HeldFile& file) {
  if (const int failure = rt::RenameFailureIfAsked(file.target)) return failure;
  return rename(file.temp.c_str(), file.target.c_str()) == 0 ? 0 : errno;
}

// The group stopped at the rename of files[failed]: the files before it
// landed, it and the rest were left as they were; each by its `name` (as the
// program named it, or its host path).
RtStoppedGroup StoppedAt(const std::vector<HeldFile>& files, std::size_t failed, std::string HeldFile::*name) {
  RtStoppedGroup stopped;
  for (std::size_t k = 0; k < files.size(); ++k) (k < failed ? stopped.landed : stopped.left).push_back(files[k].*name);
  return stopped;
}

}  // namespace

void RtFileGroup::Commit(const std::function<void()>& landed, std::source_location where) {
  // Files of the group still open are finished first; a failure there abandons all.
  for (int n = 1; n <= OpenChannels::kMaxNumber; ++n) {
    const std::unique_ptr<RtChannel>& slot = table_->channels[static_cast<std::size_t>(n)];
    if (slot && slot->inGroup) RtClose(n, where);
  }
  // (8) The save locks of the group's folders, held through the last rename
  // (10), then one question for the whole group, before any of it replaces
  // its target [I4]. A lock not had, or a question declined, leaves the group
  // to its end (no Commit), which removes every file it holds.
  const std::vector<FolderToLock> folders = FoldersToLock(table_->group.Held());
  std::vector<FolderLock> locks;
  try {
    locks = CheckUnderLocks(*table_, folders, TargetsOf(table_->group.Held()));
  } catch (const RtError& e) {
    RtRaiseOnFile(e.number(), e.path(), where);
  }
  // (9) Named in a journal before the first rename [I6], the group lands whole even
  // when the run is cut off between two renames. The journal goes when this
  // returns or raises, after the folders' syncs below (10).
  rt::GroupJournal journal;
  const std::vector<rt::GroupRename> renames = RenamesOf(table_->group.Held());
  if (const int error = journal.Write(renames)) RtRaise(WriteErrorNumber(error), where);
  assert(journal.Covers(renames) && "[I6] a group renames nothing before its journals are written");
  assert(std::none_of(table_->channels.begin(), table_->channels.end(),
                      [](const std::unique_ptr<RtChannel>& slot) { return slot && slot->inGroup; }) &&
         "[I6] a group renames nothing before all its files are held");
  for (std::size_t n = 0; n < folders.size(); ++n) {
    assert(UnderSaveLock(locks[n], folders[n].folder) && "[I4] the last rename lies under the save lock");
  }
  std::vector<HeldFile> files = table_->group.TakeHeld();
  std::vector<bool> asNamed(files.size());  // as in PutInPlace
  int error = 0;
  std::size_t failed = files.size();  // the file whose rename failed
  bool recorded = true;               // its stop marked or noted (10)
  {
    // (10) All of them or, should a rename fail, as few as can be helped: a
    // signal never comes in between, nor between the last and what `landed`
    // marks. Held from here only: the question of (8) waits without it.
    rt::HoldTerminationSignals hold;
    for (std::size_t k = 0; k < files.size(); ++k) {
      HeldFile& file = files[k];
      assert(file.synced && "[I5] a temporary is synced before its rename");
      assert(FolderOf(file.temp) == FolderOf(file.target) && "[I2] a temporary lies in its target's folder");
      if (error == 0 && (error = RenameOver(file)) != 0) {
        failed = k;
        recorded = journal.MarkStopped();  // before the removals, which the folder may refuse
      }
      if (error != 0) {
        rt::RemoveHeld(file);
      } else {
        asNamed[k] = !table_->stamps.RememberPlaced(file);
        table_->own.AdoptLock(file);
        rt::CutPowerIfAsked(FolderOf(file.target));
        Release(file);
      }
    }
    // On a remote or FUSE folder, as the names show the files once their
    // descriptors here closed.
    for (std::size_t k = 0; k < failed; ++k) {
      if (asNamed[k]) RememberAsNamed(table_->stamps, files[k]);
    }
    if (error == 0) {
      if (landed) landed();
      hold.SaveLanded();
    } else {
      const RtStoppedGroup stopped = StoppedAt(files, failed, &HeldFile::target);
      hold.SaveStopped(stopped.landed, stopped.left, !recorded);
    }
  }
  // Each folder once: one sync keeps every rename made in it. Not raised
  // (SyncFolder): the files are in place, and a failed rename is raised below,
  // naming what landed and what was left.
  for (const FolderToLock& folder : folders) SyncFolder(folder.folder);
  if (error != 0) {
    RtStoppedGroup stopped = StoppedAt(files, failed, &HeldFile::shown);
    stopped.neitherMarkedNorNoted = !recorded;
    throw RtError(WriteErrorNumber(error), where, std::move(stopped));
  }
}

void RtCompleteInterruptedGroups(std::string_view folder) {
  const std::string host = rt::HostPath(folder);
  rt::CompleteInterruptedGroups(host.empty() ? "." : host);
}

void RtRemoveStoppedGroups() {
  for (const std::string& folder : rt::FoldersOfStoppedGroups()) rt::CompleteInterruptedGroups(folder);
}

std::vector<std::pair<std::string, std::string>> RtTakeKeptSaves() {
  std::vector<std::pair<std::string, std::string>> saves;
  for (const rt::KeptSave& save : rt::TakeKeptSaves()) {
    saves.emplace_back(rt::Utf8ToCp932(save.target), rt::Utf8ToCp932(save.kept));
  }
  return saves;
}
