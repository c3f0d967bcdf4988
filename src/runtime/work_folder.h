// The program's own folder for its work files: made inside the data folder
// (not the system's temporary folder, where an editor or a spreadsheet
// program of another user could see it) with mode 0700 and a hidden name, so
// that two programs started on the same data folder never share a work file,
// nobody else can put a file or a link into it, and it shows in no file
// dialog. Only when no folder can be made there (a full disk) is it made in a
// place that only this user can write: $XDG_RUNTIME_DIR, else the temporary
// folder ($TMPDIR, else /tmp). The program holds a lock on the file "krn.lock"
// inside it while it runs; the folder goes at the program's end, and a folder
// that a killed program left (its lock held by nobody) is swept by the next
// program that makes one beside it. Its files are the program's own: opened
// without following a link (files.h, rt::MarkOwnFiles). What a folder made
// elsewhere, or none, means for the rewrites of its files: file_commit.cpp,
// step (12).
#pragma once

#include <string>

namespace rt {

struct WorkFolder {
  std::string path;       // host path ending in "/"; "" when none could be made
  bool elsewhere = false;  // made outside the folder it was asked for (a full disk there)
  // The folder it was asked for takes no append to a closed file that holds
  // bytes (rclone without its file cache), so that the work files, which grow
  // by appends, cannot live there: made elsewhere, or nowhere.
  bool appendsRefused = false;
  int lock = -1;          // the descriptor that holds the lock while the program runs
  int registration = -1;  // its slot with the termination handler
};

// The name the work folders start with: ".krn-work-" and six letters or
// digits; earlier versions' folders, still swept, have it without the dot.
inline constexpr const char* kWorkFolderPrefix = ".krn-work-";
// The lock file inside a work folder.
inline constexpr const char* kWorkFolderLock = "krn.lock";

// Sweeps the stale work folders of `hostParent`, then makes, locks and
// registers a new one there (a termination signal removes it); when none can
// be made there, or its files take no append (asked on a remote or FUSE folder
// only: a file there with a byte, closed, appended to and removed), the same
// in the user's own place (elsewhere). A folder that cannot be made in either
// gives an empty path.
WorkFolder MakeWorkFolder(const std::string& hostParent);

// Lets the folder's lock go, then removes the folder with everything in it
// and its registration, the termination signals held meanwhile. Nothing
// happens for an empty path.
void RemoveWorkFolder(WorkFolder& folder);

// Removes the work folders of `hostParent` whose lock nobody holds, with what
// they hold: those of programs that ended without removing theirs.
void SweepWorkFolders(const std::string& hostParent);

}  // namespace rt
