// Inside the runtime: the hidden temporary files that writers make beside their
// targets (files.h, graphics_target.h), and the sweep of those a killed run left.
//
// A temporary file is named by a prefix and six letters or digits (what mkstemp
// puts for "XXXXXX"): "." + the target's name + ".krn-" for a file that
// replaces a named target, ".krn-" alone for a printed document or picture
// whose name is chosen only when it is put in place. Its writer holds an
// exclusive lock on it (flock) until it is renamed or removed. One that a killed
// run left behind (SIGKILL, a power cut) is swept by the next writer of the same
// prefix in the same folder: it is one of ours, this user's, not locked (the
// writer that made it is gone), and not made within the last seconds (a writer
// locks its file just after making it), nor named by a journal.
//
// The journals of groups of files renamed together: group_journal.h. Each step
// of a rewrite, what a cut at it leaves and what the next run does: the head
// of file_commit.cpp.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

namespace rt {

// The prefix of the temporary files of the target named `targetName` (a name
// without folder); "" gives the prefix of the unnamed ones.
std::string TemporaryPrefix(const std::string& targetName);

// Removes the stale temporary files of `prefix` in the (host) folder.
void SweepStaleTemporaries(const std::string& folder, const std::string& prefix);

// The (host) path with its links, "." and ".." resolved; as it stands when it
// cannot be resolved (nothing there).
std::string RealPath(const std::string& path);

// Syncs the (host) folder's entries to the disk, so that a file made, renamed
// or removed there stays so after a power cut. A failure is not reported (the
// definition says why).
void SyncFolder(const std::string& folder);

// How RenameWithoutReplacing went: 0, EEXIST when something stands at the
// name, or the errno of the failure (the temporary then keeps its own name).
// `looked`: the name was given otherwise than by the rename that refuses to
// replace (a link, or a look then a plain rename), so that the file may show
// there another identity than the temporary's (sshfs gives each name an inode
// of its own, rclone numbers files by their path, bindfs shows the link's
// change time until its cache of attributes expires): a caller that must know
// the file as the name shows it, or must know that it is still its own file,
// looks at the name afterwards. `inodeShown`: the folder's names show a
// file's own inode (known by a link of the temporary's own, made once a run
// in each folder that takes links, by its device and path, with the
// termination signals held while it stands; a folder that takes none cannot
// tell and counts as one that numbers its files by name).
struct NameTaken {
  int error = 0;
  bool looked = false;
  bool inodeShown = false;
};

// Gives the (host) temporary file `temp` the name `target` in its folder,
// never over anything that stands there. A file system that takes no rename
// which refuses to replace (EINVAL or ENOSYS: NFS, a FUSE folder without it,
// sshfs, bindfs, rclone) gets a link to the temporary under the new name,
// which no link ever replaces, and the temporary's own name removed. Where
// links are refused too, for any cause but a name taken (EPERM, EOPNOTSUPP,
// ENOSYS, and EIO, as rclone answers), the name is looked at first and the
// temporary renamed when nothing stands there (both ways are
// rt::LinkWithoutReplacing): a file that another program
// puts at the name between the look and the rename is then replaced, the one
// gap left, as narrow as two calls; the rename's own error says the medium's
// cause. On either way `heldOpen`, a descriptor of the temporary that the
// caller still holds (its lock), is closed (and set to -1) before this
// returns: on the link's way before the temporary's own name goes, so that no
// file system keeps the removed name hidden while it is open (FUSE's
// ".fuse_hidden", NFS's ".nfs") and changes the file's stamp once more when it
// finally goes; on the look's way right after the rename, which takes that
// name with it (the lock held until the name is taken). Either way a file
// system that settles a file's times when its last descriptor closes (rclone)
// learns of that close before the caller looks, though it may settle them a
// moment later still (FileStamps keeps the bytes' digest for that). Test hooks: KRN_NO_REPLACE_REFUSED names a
// (host) folder where the rename that never replaces answers EINVAL, as on
// such a file system; with KRN_LINKS_REFUSED set as well (EPERM, EOPNOTSUPP,
// ENOSYS or EIO), links there answer that errno (both read at every call),
// the keeping moves' links too (rt::LinkRefusedIfAsked).
NameTaken RenameWithoutReplacing(const std::string& temp, const std::string& target, int* heldOpen = nullptr);

// The errno that links into the (host) folder answer by the test hooks of
// RenameWithoutReplacing (KRN_LINKS_REFUSED where KRN_NO_REPLACE_REFUSED
// names the folder), 0 for none.
int LinkRefusedIfAsked(const std::string& folder);

// Whether the (host) folder lies on a remote or FUSE file system (NFS, SMB,
// 9P, Ceph, AFS, anything through FUSE), where the inode that a name shows is
// the file system's own numbering, which may change under a file that nobody
// touched (rclone numbers files by their path, sshfs by its names as long as
// the kernel keeps them), and where a file's times may settle once its last
// descriptor closes. `device`: the folder's device, or that of a file in it,
// as the caller's own look gave it. One look at the folder (statfs) per
// folder and device a run: another file system mounted at its path later in
// the run is looked at afresh. A folder that cannot be looked at counts as a
// local one.
bool IsRemoteFolder(const std::string& folder, dev_t device);

// How the (host) path stands now, following a link as stat does, past the
// kernel's cache of attributes of a remote or FUSE file system, with stat
// where statx is refused: rt::StatPastCache, where the test hook
// KRN_STATX_REFUSED makes statx refuse.
bool StatNow(const std::string& path, struct stat& st);

// Whether the test hook `variable` (read at every call) names the (host)
// folder, by its path resolved.
bool HookNamesFolder(const char* variable, const std::string& folder);
// Whether it names the (host) file `target`, by its folder resolved and its name.
bool HookNamesFile(const char* variable, const std::string& target);

// A test hook: in the (host) folder named by KRN_CLAIM_WAITS (read at every
// call), a save's claim of a new name, its empty temporary synced, waits
// before it takes the name, as on a medium whose sync takes long: it makes
// the file ".krn-claim-waits" there and waits until another process removes
// it (kClaimWaitSeconds at most), so that the test may put a file at the name
// meanwhile.
void WaitAtClaimIfAsked(const std::string& folder);
inline constexpr int kClaimWaitSeconds = 20;
// The same where KRN_CLAIM_TAKEN_WAITS names the folder, with the file
// ".krn-claim-taken-waits": once the claim took its name by a link or a look
// (NameTaken::looked) and before it looks at the name, so that the test may
// put a file at the name right after the link.
void WaitOnceClaimedIfAsked(const std::string& folder);
// The same where KRN_PROBE_WAITS names the folder, with the file
// ".krn-probe-waits": while the hidden second link that learns whether the
// folder's names show a file's own inode stands (RenameWithoutReplacing), so
// that the test may send a signal then.
void WaitWhileProbeStandsIfAsked(const std::string& folder);
// The same where KRN_READ_WAITS names the (host) file, with the file
// ".krn-read-waits" in its folder: once a read of it opened it and before the
// run remembers how it stands, so that the test may put another file at the
// name right after the open.
void WaitOnceOpenedIfAsked(const std::string& file);

// A test hook: in the (host) folder named by KRN_SLOW_SYNC, each sync of a
// save (of a file written there, of a journal, of the folder itself) takes
// kSlowSyncSeconds longer, as on a slow stick or a slow link, so that what
// follows it comes well after a remote or FUSE file system's attributes
// expire.
void SlowSyncIfAsked(const std::string& folder);
inline constexpr int kSlowSyncSeconds = 2;

// A test hook: the host folder named by KRN_FULL_DISK (read at every call),
// with the folders inside it, stands for a full disk: every write of bytes into a file there fails as on a
// full disk (ENOSPC), while new empty files can still be made, as on a real one.
bool IsFullFolder(const std::string& folder);

}  // namespace rt
