// Numbered files 1 to 255 and file-system operations. Paths are CP932 text ("\"
// counts as a folder separator); contents are bytes as they stand (CP932 text
// with CR LF line ends as the program writes them).
//
// Errors: a number outside 1-255, an empty path or one that ends in a separator
// is error 52; a number already open for RtOpen error 55; one that is not open
// error 57; reading a file open for writing, or writing one open for reading,
// error 54; a write that fails removes what it could not finish (see below),
// raises error 61 and closes the number. A missing file to read, copy or delete is error 63 and an existing file for
// OutputNew error 64: both are passed over (recorded, not thrown) and the
// operation returns false. A missing folder is error 76, a read-only or
// forbidden target error 75, a failed write (disk full, file too large) error 61.
//
// Output and OutputNew write to a temporary file in the target's folder, which
// replaces the target only when the code that writes says that its content is
// complete (RtCommit, or RtMarkComplete and a close later), after everything
// reached the disk. A file closed without that (RtClose, RtCloseAll, the end of
// the run), one whose write failed, and one that an error or a jump left
// unfinished (rt::AbandonUnfinishedWrites) are abandoned: the temporary file is
// removed and the old file stays byte for byte (a close of an unmarked file by
// RtClose or RtCloseAll stops the checking build: rt::AbandonedWrites says
// why). Append writes in place; an append that a remote or FUSE folder
// refuses with EPERM or ESPIPE is a folder that takes no append to a closed
// file that holds bytes (rclone without its file cache), kErrNoAppend. A
// folder without any write permission bit takes no new file and lets none go
// (error 75), as a file without them is read-only. Files that belong together
// are renamed together (RtFileGroup). Each step of a rewrite, what a cut at it
// leaves and what the next run does: the head of file_commit.cpp.
//
// Errors of an operation on a file name the file (RtError::path).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class RtChannel;
struct FileTable;

enum class RtFileMode { Input, Output, Append, OutputNew };

bool RtOpen(int n, std::string_view path, RtFileMode mode,
            std::source_location where = std::source_location::current());
// Closes number n; nothing happens when it is not open. A file that replaces
// its target replaces it with what was marked complete, or is abandoned when
// nothing was (in a group: held for the group's Commit).
void RtClose(int n, std::source_location where = std::source_location::current());
// What was written to number n is complete: marks it so and closes it, so that
// a file that replaces its target replaces it now (in a group: at the group's
// Commit). Any other channel is closed as by RtClose.
void RtCommit(int n, std::source_location where = std::source_location::current());
// What was written to number n so far is complete; the number stays open for
// more. However the file is closed later (RtClose, RtCloseAll, the end of the
// run), it replaces its target with this much; what is written after the mark
// goes with it only when marked again. A failed write still abandons the file.
void RtMarkComplete(int n, std::source_location where = std::source_location::current());
// Closes every number as RtClose does. When a file cannot be put in place, the
// others are still closed and the first error is raised afterwards.
void RtCloseAll(std::source_location where = std::source_location::current());

// True when nothing is left to read.
bool RtEof(int n, std::source_location where = std::source_location::current());

// One line: the bytes up to CR, which is dropped with an LF after it. An LF alone
// also ends a line. Error 54 when the file is at its end. Returns true.
bool RtLineInputVar(int n, std::string& line,
                    std::source_location where = std::source_location::current());

// One comma-separated field. Blanks before the field are skipped; the field ends
// at a comma or at the line end, which are taken, and its trailing blanks are
// dropped. A colon is an ordinary character. A field that begins with a double
// quote is the text up to the next double quote (commas and blanks included);
// what follows the closing quote up to the next comma or line end is dropped. An
// empty line, and the end of a line after a comma, give an empty field. Error 54
// when the file is at its end. Returns true.
bool RtInputVars(int n, std::string& field,
                 std::source_location where = std::source_location::current());
// A field read as above, as the number it begins with (0 when it begins with no
// number). An exponent written with "E" or "D" is understood.
bool RtInputVars(int n, double& value,
                 std::source_location where = std::source_location::current());

// The next `count` bytes as they stand, CR and LF included. Error 54 when fewer
// are left, error 5 for a negative count. A serial port that sends nothing within
// its time-out passes error 78 over and gives "" (what came before it is lost).
std::string RtInputChars(int n, int count,
                         std::source_location where = std::source_location::current());

// Writes `text`, then CR LF when `newline`.
void RtPrintToFile(int n, std::string_view text, bool newline = true,
                   std::source_location where = std::source_location::current());

namespace rt {
// Every byte left to read on number n, as it stands: a reader that takes a
// whole file at once and splits it into lines itself (NextLine). Memory that
// runs out is error 7 naming the file.
std::string RestOfFile(int n, std::source_location where = std::source_location::current());
// The first line of `rest` as RtLineInputVar reads it (the bytes up to CR,
// which is dropped with an LF after it, or up to an LF alone); `rest` becomes
// what follows. Asked of an empty `rest`, an empty line: the caller stops
// when nothing is left, as a reader stops at RtEof.
std::string_view NextLine(std::string_view& rest);
// True, with the one comma field of the first line of `rest` in `field` (as
// CommaFieldViewsOfLine gives it: the line without the blanks around it),
// when that line is plain: no control byte (a TAB too, or 0x7F), comma or
// double quote stands before its end. `rest` then loses the line as NextLine
// takes it. False for any other line, and `rest` and `field` stay as they
// were. A reader whose lines are mostly single fields takes them in one pass.
// (The field comes back through a reference: an optional view, stored in two
// halves and read back whole, stalls the caller on every line.)
bool NextPlainLineField(std::string_view& rest, std::string_view& field);

// The line end RtPrintToFile writes after a line: a writer of many lines may
// build them in one text, each ended with it, and print that text once without
// a line end of its own.
inline constexpr std::string_view kLineEnd = "\r\n";
}  // namespace rt

// Moves to the next print zone (columns 0, 14, 28, ...) with blanks, at least one.
void RtPrintZoneToFile(int n, std::source_location where = std::source_location::current());
// Moves to `column` (counted from 0) of the line with blanks; when the line
// already extends past it, a line end is written first. A negative column is
// error 5.
void RtPrintTabToFile(int n, int column,
                      std::source_location where = std::source_location::current());

// The file's length in bytes (for a file being written: what was written so far).
long RtLof(int n, std::source_location where = std::source_location::current());

// Deletes a file. Returns true when it was deleted.
bool RtKill(std::string_view path, std::source_location where = std::source_location::current());
// Copies a file onto `to`, replacing it (safely, as Output does); inside a
// group (RtFileGroup) the copy replaces `to` with the group's other files.
// Returns true when the copy was made.
bool RtFileCopy(std::string_view from, std::string_view to,
                std::source_location where = std::source_location::current());
// Puts the file `from` in place of `to` as RtFileCopy does outside a group
// (at once, also inside one: `from` goes right after), then deletes
// `from`; a copy that fails deletes it too before its error is raised, so that
// an intermediate file written only to be moved never stays behind. Returns
// true when `to` was replaced (false: `from` is missing).
bool RtFileMove(std::string_view from, std::string_view to,
                std::source_location where = std::source_location::current());

// Files written together: while a group is open, closing a file opened for
// Output or OutputNew (RtClose, RtCloseAll) writes it out and syncs it but leaves
// its target as it is. Commit then renames every such file over its target, one
// right after the other with the termination signals held back (only then: a
// signal while its change question waits ends the program there, the targets
// untouched), so that no target is replaced before all of them are written,
// and runs `landed` before it lets them go, so that what that marks (the job
// saved) is marked before a signal that came meanwhile ends the program; a
// failed rename is raised (error 61 or 75) and the files not yet renamed are
// removed. A group that ends without Commit (an error on the way) removes
// every file of the group, held or still open: all targets keep what they held. One group at a time (a second is
// error 5); numbers opened for input, and Append, are not part of it. Neither a
// kill nor a power cut between two renames splits a group: a journal beside the
// targets names its files before the first rename, and the next run that starts
// in that folder or opens a file there completes the renames (group_journal.h).
class RtFileGroup {
 public:
  explicit RtFileGroup(std::source_location where = std::source_location::current());
  ~RtFileGroup();
  RtFileGroup(const RtFileGroup&) = delete;
  RtFileGroup& operator=(const RtFileGroup&) = delete;

  // Closes the group's files still open, then renames every file over its
  // target and runs `landed` (none: nothing) once all of them are in place.
  void Commit(const std::function<void()>& landed = nullptr,
              std::source_location where = std::source_location::current());

 private:
  FileTable* table_;
};

// Completes the groups that a run cut off between two renames left in the
// folder ("" the current one), as opening a file there does.
void RtCompleteInterruptedGroups(std::string_view folder);
// Removes what the groups that this run stopped at a failed rename left where
// their folders refused the removal then (RtFileGroup::Commit), in every such
// folder that takes it now: at the end of the run, as its next save or read
// in that folder would.
void RtRemoveStoppedGroups();
// The saves of cut-off groups that such a completion kept beside their targets
// since the last call, because the target was changed after the cut (or could
// not be replaced): each as (target, where the save is now), full paths in
// CP932, given once.
std::vector<std::pair<std::string, std::string>> RtTakeKeptSaves();

// A scratch file: a new empty file beside `target` (in its folder, under a
// hidden name of its own) for a file built in steps, opened and closed again and
// again in any mode, whose content goes to the target only once it is complete.
// It is locked while it lives, so that no save of the target sweeps it, and the
// lock stays on the file in use when a writer replaces the scratch file, held
// for reading alone (no descriptor open for writing stays on a file that a
// writer's rename replaces). Each open of it, to append or to read, must find
// there as many bytes as this run wrote into it (by a writer that replaced it
// and by appends): one that lost bytes meanwhile is error kErrNotAsWritten,
// named by its target.
// A termination signal removes it, as it removes the temporary file of a writer
// (termination.h), so the target keeps what it held; RtDropScratch removes it,
// and so does the end of the run. Returns its path. A folder that takes no new
// file is error 75, a missing one error 76.
std::string RtMakeScratch(std::string_view target,
                          std::source_location where = std::source_location::current());
// Removes a scratch file of RtMakeScratch; any other path, or one dropped
// already, is passed over.
void RtDropScratch(std::string_view path);

// A file (anything but a folder) of that path exists.
bool RtFileExists(std::string_view path);
bool RtFolderExists(std::string_view path);
// A regular file of that path exists and holds no byte.
bool RtIsEmptyFile(std::string_view path);
// A save to that path would take a file that stands there (anything but a
// folder): not this run's own empty file, as this run left it (the empty claim
// of a save that was refused). One look at the name.
bool RtFileWouldBeTaken(std::string_view path);
// A regular file of this user's at that path, no link, stands exactly as this
// run last read it or put it in place (the same file, size and times: nobody
// changed it since) and holds `bytes`: writing them again would change
// nothing but its times.
bool RtHoldsAsLeft(std::string_view path, std::string_view bytes);
// A file of that path exists and may not be written: it has no write permission
// bits at all (the read-only attribute), or this process may not write it.
bool RtIsReadOnly(std::string_view path);
// A folder of that path exists and takes no new file: it has no write permission
// bits at all, or this process may not write it. "" is the current folder.
bool RtIsReadOnlyFolder(std::string_view path);
// The identity of the file a path names (its device and inode), or all zero
// when there is none: a file that a writer replaced has a new identity.
struct RtFileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool operator==(const RtFileIdentity&) const = default;
};
RtFileIdentity RtIdentityOf(std::string_view path);
// Makes the new file `path` empty to claim its name for a save (the save
// dialog's new file), as a writer of it closed at once would (its refusals,
// the save lock), but never over a file: one there already, or one that
// another program puts at the name while it is made, is error 64, and stays
// as it is (no change question is asked). It
// is known to the termination handler from the moment its name appears (its
// rename into place) while a copy of what this gives lives: a signal then
// removes it, as it removes the files being written, while the path still
// names that very file and it is still empty (termination.h). Null when the
// handler has no room for it; the file is made all the same.
using RtEmptyFileClaim = std::shared_ptr<const int>;
RtEmptyFileClaim RtClaimNewFile(std::string_view path, std::source_location where = std::source_location::current());
// How the file a path names stands: which file it is (device, inode), its size,
// the time of its last change of content (which a tool may set back) and of its
// last change of any kind (the status change time, which no tool sets back);
// all zero when nothing is there. A rewrite of the file, in place or by a file
// put in its place, changes it.
struct RtFileStamp {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  long long size = 0;
  long long seconds = 0;
  long long nanoseconds = 0;
  long long changeSeconds = 0;
  long long changeNanoseconds = 0;
  bool operator==(const RtFileStamp&) const = default;
};
RtFileStamp RtStampOf(std::string_view path);
// How a file stands, to be compared later by the rule of the change check
// (RtOnChangedFile): its stamp; whether it lies on a remote or FUSE folder,
// where the file system numbers its files itself, so that its size and times
// count and not the inode it shows; and there the digest of its bytes, where
// they are those this run last read or wrote. All zero when nothing is there.
struct RtFileStanding {
  RtFileStamp stamp;
  bool renumbered = false;
  std::optional<std::uint64_t> digest;
  bool operator==(const RtFileStanding&) const = default;
};
// How the file a path names stands now (one stat; on a remote or FUSE folder
// where this run read or wrote it, what it knows of its bytes).
RtFileStanding RtStandingOf(std::string_view path);
// True when the file a path names still stands as `was` holds it (one stat):
// the same stamp; on a remote or FUSE folder the same size and times, or,
// where its times alone moved, the bytes `was` knows (the file read once for
// each move of its times, shared with the change check; `was` then holds it
// as it stands now). A file missing then and now stands too.
bool RtStillStands(std::string_view path, RtFileStanding& was);
// What RtLookAfresh takes of a file on a remote or FUSE folder.
enum class RtLook {
  // The digest of its bytes too, read once.
  kWithBytes,
  // How it stands alone: the program reads it whole right after, and that
  // read takes the digest.
  kBeforeARead,
};
// Looks at the file a path names afresh, past a remote or FUSE folder's
// cache, and remembers how it stands now, or that none is there, as this
// run's own knowledge of it (as a read of it would remember it; on a remote
// or FUSE folder with the digest of its bytes, read once, unless `look` says
// a read follows): a writer about to replace it later asks the change
// question (RtOnChangedFile) when it stands otherwise then. For a file the
// program writes without reading it (a drawing's name as its save dialog saw
// it), and once another program it started has had it (the CAD program).
void RtLookAfresh(std::string_view path, RtLook look = RtLook::kWithBytes);
// How many files this run has put in place of their targets (a writer's
// temporary file renamed over its target); a file written in place (appended
// to) or by another program does not count, but changes its stamp.
unsigned long RtFilesPlaced();

// Files changed behind the program's back. The runtime remembers how each file
// stood when this run last read it (opened it for input or copied from it) or
// put it in place, and that it was missing when this run looked for it to read
// it or to replace it and found none. A writer about to replace a file that
// stands otherwise now (another program saved over it, or made it where there
// was none) first asks `question` with the file as the writer was given it
// (CP932): false keeps the file, and the writer is refused as error
// kErrReplaceDeclined naming it, before it wrote anything. The files of a group
// (RtFileGroup) are asked about once, together, at its Commit, before any of
// them replaces its target, in the order they were written: false keeps all of
// them (error kErrReplaceDeclined naming the first). The question is asked
// again, `again` true, about the files that changed (or appeared) while it was
// open, once it allowed the replacement. A file missing now is no change: the
// writer makes it anew. A file this run never read nor wrote, and every file
// while no question is set, is replaced unasked. The question belongs to the
// current runtime.
using RtChangedFileQuestion = std::function<bool(const std::vector<std::string>& paths, bool again)>;
void RtOnChangedFile(RtChangedFileQuestion question);

// Why the runtime refuses a file (error 75) whatever its permissions: it is no
// regular file (a pipe, a device, also at the end of a link), which a reader or
// a writer opens without waiting and refuses at once; or, to a writer, its
// name is a symbolic link (or leads through one) in a folder that other users
// may write (sticky, or writable by its group or by others) whose owner is
// neither this user nor the folder's owner, the rule the kernel applies to
// such folders (protected_symlinks): the link is never followed, and nothing
// is written. A link of this user's is followed, as anywhere else.
struct RtRefusal {
  enum Kind { kNone, kNotRegularFile, kForeignLink };
  Kind kind = kNone;
  std::string link;   // kForeignLink: the link refused (CP932)
  std::string owner;  // kForeignLink: the user name of its owner (its number when it has none)
};
RtRefusal RtRefusalOf(std::string_view path, bool writing);

// Both paths name the same file: the same existing file on the same device, or
// the same name in the same folder (which still holds when the file was
// replaced by another, or is missing), however each path is written.
bool RtSameFile(std::string_view a, std::string_view b);

namespace rt {

// Abandons every file being written that replaces a target and was never
// marked complete: its temporary file goes, its target stays as it was. The
// other numbers stay open. For the control flow, when an error or a jump leaves
// the command that wrote them.
void AbandonUnfinishedWrites() noexcept;
// The file still open for reading that was opened last (as the program named
// it); "" when none is. Memory that runs out while a reader holds its file
// open ran out over what that file brings in: the error names it.
std::string FileBeingRead();

// Error 7 naming the file `path`: memory ran out over what it brought in.
[[noreturn]] void RaiseOutOfMemoryReading(std::string_view path, std::source_location where);

// Runs `parse` over what was read of the file `path` once its number is
// closed: memory that runs out in it is error 7 naming that file, as it is
// while the file is still open (FileBeingRead).
template <typename Parse>
auto ParseOfFile(std::string_view path, Parse parse, std::source_location where = std::source_location::current()) {
  try {
    return parse();
  } catch (const std::bad_alloc&) {
    RaiseOutOfMemoryReading(path, where);
  }
}

// While one lives, closing a file that replaces its target and was never
// marked complete abandons it on purpose (a write given up on a refusal, a
// test of the abandon itself). Elsewhere such a close is a writer that forgot
// RtCommit: the checking build stops the program there, naming the file and
// the place of the close.
class AbandonedWrites {
 public:
  AbandonedWrites();
  ~AbandonedWrites();
  AbandonedWrites(const AbandonedWrites&) = delete;
  AbandonedWrites& operator=(const AbandonedWrites&) = delete;

 private:
  FileTable* table_;
};
// Closes number n as RtClose does, giving up on purpose what a rewrite wrote
// without marking it complete (a write refused half-way): within an
// AbandonedWrites.
void AbandonWrite(int n, std::source_location where = std::source_location::current());
// True when a file still open replaces the file `path` and was marked
// complete: it is put in place when it is closed, whatever leaves the command.
bool HasCompleteWrite(std::string_view path);

// The comma fields of one line (without its line end), each as RtInputVars reads
// it from a file: blanks before and after removed, a quoted field without its
// quotes. A comma at the end gives a last, empty field; an empty line one empty
// field.
std::vector<std::string> CommaFieldsOfLine(std::string_view line);
// The same into `fields`, whose strings are used again (a reader of many lines).
void CommaFieldsOfLine(std::string_view line, std::vector<std::string>& fields);
// The same as views of `line`, which they must not outlive: every field is
// a run of the line's bytes. Nothing is copied.
void CommaFieldViewsOfLine(std::string_view line, std::vector<std::string_view>& fields);
// The first line of `rest` as NextLine takes it (`rest` loses it), its fields
// in `fields` as CommaFieldViewsOfLine gives them: split in the one pass that
// finds the line's end.
std::string_view NextLineFieldViews(std::string_view& rest, std::vector<std::string_view>& fields);

// Every line (RtLineInputVar) or every field (RtInputVars) of the file at
// `path`, read through number n, which is closed again; none when the file is
// not there.
std::vector<std::string> LinesOfFile(int n, const std::string& path,
                                     std::source_location where = std::source_location::current());
std::vector<std::string> FieldsOfFile(int n, const std::string& path,
                                      std::source_location where = std::source_location::current());

// The files the program names for itself (its work files, its automatic
// copies, the files it hands to another program): `path` (CP932; one ending in
// a separator stands for every file of that folder) is marked, or no longer
// marked, as one of them. Such a file is never reached through a symbolic link:
// reading, writing, appending to or copying a link of that name is refused
// (error 75), and a writer replaces the name itself, so the link's target stays
// as it was; a file of that name that another user owns is replaced by one of
// this user's, with the mode the umask gives, never with the other's owner and
// mode. A job file the user chose is no such file: written through its
// link, the link stays (unless RtRefusalOf refuses the link).
void MarkOwnFiles(std::string_view path);
void UnmarkOwnFiles(std::string_view path);
// Claims the file `path` for this run as one of the program's own (marked so):
// made exclusively when it is new (this user's, with the mode the umask
// gives), never through a link, and locked until the run ends, through every
// rewrite. True when it is this run's now (or was already); false when another
// running program holds it, or another user owns it, or it is a link or
// anything but a file, or cannot be made.
bool ClaimOwnFile(std::string_view path);

// Puts a channel of another kind (a serial port) on number n: error 52 for a bad
// number, 55 when the number is already open.
void AttachChannel(int n, std::unique_ptr<RtChannel> channel,
                   std::source_location where = std::source_location::current());

}  // namespace rt
