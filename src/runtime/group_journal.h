// Inside the runtime: the journals of groups of files renamed together
// (files.h, RtFileGroup) and their completion by the next run.
//
// A group of files renamed together (files.h, RtFileGroup) first writes a
// journal into each folder of its targets: a hidden file ".krn-group-" and six
// letters or digits, naming each temporary file of that folder with the target
// it replaces. It is written, synced, and its folder synced before the first
// rename, held locked by its writer, and removed after the last rename and the
// folders' sync; after a rename that failed too, with the temporaries not yet
// renamed: that group stays split, its error names what landed and what was
// left (file_commit.cpp, step (10)), and no later run completes it: where
// the folder refuses the removals, the journal is marked as stopped first
// (MarkStopped), and the next completion removes what it names at once. With each
// target it names the target's identity as it stood then (device, inode,
// size, the times of its last change of content and of state). One that
// nobody holds (its writer was killed or the power failed between two renames)
// is completed by the next run that starts in its folder or opens a file
// there: every temporary it names that is still there is renamed over its
// target, then the journal goes; but a target that is no longer the file the
// journal names (edited or saved by another program since) stays as it is,
// and the temporary is kept beside it as the first free "STEM-N.EXT" of the
// target's name ("JOB-1.csv"), said on standard error and to the program
// (TakeKeptSaves); so is one whose rename fails. A journal that names a
// temporary that could be neither renamed nor kept stays for the next run. A
// journal of the earlier kind, without identities, is completed as it names.
// A journal cut short (its writer stopped before it renamed anything) is
// removed once it is not fresh. Each step of a group, what a cut at it leaves
// and what the next run does: the head of file_commit.cpp.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace rt {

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
  // True when every folder of `renames` has its journal written whole (a
  // group of one file needs none): [I6] of file_commit.cpp.
  bool Covers(const std::vector<GroupRename>& renames) const;
  // The group stopped at a rename that failed: each journal is marked so, by
  // one write through the descriptor it holds open (which a folder's mode
  // does not stop), so that no completion, of this run or a later one, lands
  // what it names: it removes the temporaries that are still there and the
  // journal, at once. A journal whose mark cannot be written either (a medium
  // that refuses every write by then) is noted as stopped in the
  // configuration folder (rt::ConfigurationFolder): an empty file of its own
  // in the folder "krn-stopped-notes", named after the journal's name, size
  // and time of its last change of content, which every completion looks for
  // before it lands a journal and removes once the journal is gone. A note
  // is found whatever else that folder holds and however many notes it
  // holds; two programs that note at once each make their own; a pipe, a link
  // or another user's file at a name there makes nothing wait and goes. Its
  // limits: a run of an earlier kind, which looks for no such note, completes
  // a journal that is noted and not marked; a note is in one configuration
  // folder, so a run with another one (another user, another
  // KRN_WINDOWS_DIR) does not see it; a copy of the journal's folder that
  // changes the journal's time loses its note; and a note whose journal
  // another program removed stays, an empty file. A journal whose mark
  // failed is noted both as it stood before the mark and as it stands after,
  // so that the stop holds whichever the medium keeps: the journal without
  // its mark (a mark whose sync failed) or with part of it (a noted journal
  // is stopped whatever its bytes); the note of the other state stays, an
  // empty file. The file of notes that an earlier kind of run kept
  // there ("krn-stopped-groups") is never written, and read only for a
  // journal without a note of its own, wherever its record stands in it.
  // False when a journal could be neither marked nor noted: a later start
  // may then complete the group.
  [[nodiscard]] bool MarkStopped();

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
// The (host) folders in which this run marked a group as stopped (MarkStopped).
const std::set<std::string>& FoldersOfStoppedGroups();

// The temporary files that the journals of the (host) folder name, whole or
// not: none of them is a leftover to sweep.
std::set<std::string> NamedByJournals(const std::string& folder);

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
// KRN_TERM_IN_GROUP likewise: a SIGTERM sent to the process comes right after
// that rename, while a thread of the hook's own leaves the signals open, so
// that the kernel may hand it there; it is held until the group's renames end,
// which go on a moment late.
void CutPowerIfAsked(const std::string& folder);
// A test hook: in the (host) folder named by KRN_TERM_AT_CLAIM (read at every
// call), a SIGTERM sent to the process comes while a save's claim of a new
// name there (RtClaimNewFile) syncs the folder, right after the file's rename
// into place, and ends the program there.
void TerminateAtClaimIfAsked(const std::string& folder);
// A test hook: the (host) file named by KRN_RENAME_FAILS (read at every call)
// stands for a target on a medium that fails: the first rename of a group's
// file over it in the run fails with EIO, as from a network folder or a stick
// pulled out; later ones go through. With KRN_RENAME_FAILS_THEN set, the
// failure also takes the write permission off the target's folder, as from a
// medium remounted read-only after an error or a share whose rights changed
// (which binds a user other than root); with it "medium read-only", a write
// to a file already open there fails too (a journal's mark); "mark cut", the
// mark's write stops halfway; "mark unsynced", the mark is written whole and
// its sync fails. The errno to fail `target`'s rename with (EIO, or the one
// KRN_RENAME_FAILS_WITH names, as a medium that refuses the name: EINVAL,
// EILSEQ), or 0.
int RenameFailureIfAsked(const std::string& target);

}  // namespace rt
