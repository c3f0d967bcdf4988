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
// A group of files renamed together (files.h, RtFileGroup) first writes a
// journal into each folder of its targets: a hidden file ".krn-group-" and six
// letters or digits, naming each temporary file of that folder with the target
// it replaces. It is written, synced, and its folder synced before the first
// rename, held locked by its writer, and removed after the last rename and the
// folders' sync. With each target it names the target's identity as it stood
// then (device, inode, size, the times of its last change of content and of
// state). One that nobody holds (its writer was killed or the power
// failed between two renames) is completed by the next run that starts in its
// folder or opens a file there: every temporary it names that is still there is
// renamed over its target, then the journal goes; but a target that is no
// longer the file the journal names (edited or saved by another program since)
// stays as it is, and the temporary is kept beside it as the first free
// "STEM-N.EXT" of the target's name ("JOB-1.csv"), said on standard error and
// to the program (TakeKeptSaves); so is one whose rename fails. A journal that
// names a temporary that could be neither renamed nor kept stays for the next
// run. A journal of the earlier kind, without identities, is completed as it
// names. A journal cut short (its
// writer stopped before it renamed anything) is removed once it is not fresh.
// Each step of a group, what a cut at it leaves and what the next run does:
// the head of file_commit.cpp.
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

// One rename of a group: the temporary file's name and its target's, in one
// (host) folder.
struct GroupRename {
  std::string folder;
  std::string temp;
  std::string target;
};

// The journals of one group's renames, removed when it goes.
class GroupJournal {
 public:
  GroupJournal() = default;
  ~GroupJournal();
  GroupJournal(const GroupJournal&) = delete;
  GroupJournal& operator=(const GroupJournal&) = delete;

  // Writes and syncs a journal into each folder of `renames` (none for a group
  // of one file). Returns 0, or the errno of a failure, which leaves none.
  int Write(const std::vector<GroupRename>& renames);

 private:
  int WriteOne(const std::string& folder, const std::string& text);
  void RemoveAll();

  struct Journal {
    std::string path;
    int fd = -1;  // holds the lock
    int registration = -1;
  };
  std::vector<Journal> journals_;
};

// Completes the groups whose journals in the (host) folder nobody holds.
void CompleteInterruptedGroups(const std::string& folder);

// A cut-off save of a group kept beside its target, which changed after the
// cut (or could not be replaced): the target's host path and the path the
// save has now.
struct KeptSave {
  std::string target;
  std::string kept;
};
// The saves kept by the completions since the last call, each given once.
std::vector<KeptSave> TakeKeptSaves();

// A test hook: the host folder named by KRN_POWER_CUT (read at every call)
// stands for a power cut in the middle of a group: the first rename of a
// group there is the last thing the process does (it is killed right after).
// KRN_TERM_IN_GROUP likewise: a SIGTERM comes right after that rename, held
// until the group's renames end.
void CutPowerIfAsked(const std::string& folder);

// A test hook: the host folder named by KRN_FULL_DISK (read at every call),
// with the folders inside it, stands for a full disk: every write of bytes into a file there fails as on a
// full disk (ENOSPC), while new empty files can still be made, as on a real one.
bool IsFullFolder(const std::string& folder);

}  // namespace rt
