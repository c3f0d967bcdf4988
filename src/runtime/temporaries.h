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

// Gives the (host) temporary file `temp` the name `target` in its folder,
// never over anything that stands there: 0, EEXIST when something does, or
// the errno of the failure (the temporary then keeps its own name). A file
// system that takes no rename which refuses to replace (EINVAL or ENOSYS: NFS,
// a FUSE folder without it) gets a link to the temporary under the new name,
// which no link ever replaces, and the temporary's own name removed. Only
// where it takes no link either (EPERM, EOPNOTSUPP) is the name looked at
// first and the temporary renamed when nothing stands there: a file that
// another program puts at the name between the look and the rename is then
// replaced, the one gap left, as narrow as two calls.
int RenameWithoutReplacing(const std::string& temp, const std::string& target);

// A test hook: in the (host) folder named by KRN_CLAIM_WAITS (read at every
// call), a save's claim of a new name, its empty temporary synced, waits
// before it takes the name, as on a medium whose sync takes long: it makes
// the file ".krn-claim-waits" there and waits until another process removes
// it (kClaimWaitSeconds at most), so that the test may put a file at the name
// meanwhile.
void WaitAtClaimIfAsked(const std::string& folder);
inline constexpr int kClaimWaitSeconds = 20;

// A test hook: the host folder named by KRN_FULL_DISK (read at every call),
// with the folders inside it, stands for a full disk: every write of bytes into a file there fails as on a
// full disk (ENOSPC), while new empty files can still be made, as on a real one.
bool IsFullFolder(const std::string& folder);

}  // namespace rt
