// Numbered run-time errors. An error is an exception carrying its number and the
// place in the source where it was raised; the trampoline hands it to the trap
// armed with RtOnErrorGoto. Errors 63 (file not found) and 64 (file already exists)
// are mostly not thrown: the operation that meets them does nothing and records
// them, which is what the program's handler would do with them anyway; a claim
// of a new name (RtClaimNewFile) that finds the name taken raises 64.
#pragma once

#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Error numbers the program relies on.
enum RtErrorNumber : int {
  kErrIllegalArgument = 5,
  kErrOverflow = 6,
  kErrOutOfMemory = 7,  // more than the program can hold, refused before it was tried
  kErrSubscript = 9,
  kErrDivisionByZero = 11,
  kErrTypeMismatch = 13,
  kErrDeviceFault = 25,  // a device failed: a medium's input/output error, a printer that refused or did not answer
  kErrInternal = 51,     // the program reached a routine that was never installed
  kErrBadFileName = 52,  // bad file name or number
  kErrProgramNotFound = 53,
  kErrReadPastEnd = 54,
  kErrFileAlreadyOpen = 55,
  kErrFileNotOpen = 57,
  kErrPortNotOpened = 60,
  kErrDiskFull = 61,
  kErrFileNotFound = 63,
  kErrFileExists = 64,
  kErrDeviceUnavailable = 68,  // a serial port that cannot be opened
  kErrFolderInUse = 70,        // another program saves into the folder: its save lock was not had in time
  kErrAccessDenied = 75,
  kErrPathNotFound = 76,
  kErrCommTimeout = 78,
  // Not the platform's: the user kept a file that changed since this run last
  // read or wrote it, when a writer was about to replace it (RtOnChangedFile).
  // Raised as a refused write is, so that the command undoes what it began.
  kErrReplaceDeclined = 1000,
  // Not the platform's: the folder takes no append to a closed file that
  // holds bytes (rclone without its file cache answers the append with EPERM
  // or ESPIPE), rather than the file being read-only or the device failing.
  kErrNoAppend = 1001,
  // Not the platform's: a file that this run writes in steps (a scratch file)
  // does not hold what the run wrote into it, as the next step's open finds
  // it: something outside the program cut or changed it meanwhile.
  kErrNotAsWritten = 1002,
};

// A group of files (RtFileGroup) whose commit stopped at a rename that failed:
// the files it had put in place before it, and those it left as they were,
// the one that failed first; in the group's order, CP932 as the program named
// them.
struct RtStoppedGroup {
  std::vector<std::string> landed;
  std::vector<std::string> left;
  // Its stop could be neither marked in its journals nor noted in the
  // configuration folder: a later start may complete the group.
  bool neitherMarkedNorNoted = false;
};

class RtError : public std::runtime_error {
 public:
  // `path`: the file an operation on a file failed on (CP932, as the program
  // named it); empty for every other error.
  RtError(int number, std::source_location where, std::string path = {});
  // A rename of the group `stopped` that failed: `path` is its first file left.
  RtError(int number, std::source_location where, RtStoppedGroup stopped);
  int number() const { return number_; }
  const std::source_location& where() const { return where_; }
  const std::string& path() const { return path_; }
  // The group whose commit this error stopped at a rename; null for every other error.
  const RtStoppedGroup* stoppedGroup() const { return stopped_.left.empty() ? nullptr : &stopped_; }

 private:
  int number_;
  std::source_location where_;
  std::string path_;
  RtStoppedGroup stopped_;
};

// Raises run-time error `number` at the caller's place.
[[noreturn]] void RtRaise(int number, std::source_location where = std::source_location::current());
// Raises run-time error `number` of an operation on the file `path`.
[[noreturn]] void RtRaiseOnFile(int number, std::string_view path,
                                std::source_location where = std::source_location::current());

// Records an error that is passed over (63, 64, and 78 on a serial read): the
// caller goes on with its next step. Always returns false, so an operation can
// `return RtPassOver(...)`.
bool RtPassOver(int number, std::source_location where = std::source_location::current());

// Number and source line of the last error raised or passed over (0 when none).
int RtErr();
int RtErl();
// The full place of the last error, for reports that can show more than a line number.
std::source_location RtErrorWhere();
// Forgets the last error (RtErr() becomes 0).
void RtClearError();

// The trap that receives thrown errors. It is called by the trampoline (never from
// inside the failing operation) and decides where the program goes on, usually by
// throwing the shell's jump. An empty trap disarms it.
using RtErrorTrap = std::function<void(const RtError&)>;
void RtOnErrorGoto(RtErrorTrap trap);

// Hands an error to the armed trap. Records it first (RtErr/RtErl). The trap is
// disarmed while it runs, so an error inside it is not trapped again. Returns false
// when no trap is armed: the caller then treats the error as fatal.
bool RtDeliverError(const RtError& error);

namespace rt {

// The run-time error of a write, sync, rename or file made that failed with
// the errno `error`: a full disk or a file past its size limit is error 61, a
// medium or folder that refuses it error 75, a folder that is gone error 76,
// a name that stands already error 64, a name the file system takes no file
// by (too long, or with a character it refuses) error 52, and every other
// failure (an input/output error of a stick pulled out or of a network folder
// gone) error 25, the device's. Defined with the writer (file_commit.cpp).
int WriteErrorNumber(int error);

// The source file of a place as the program shows it: from its subsystem folder
// on ("files/point_list.cpp"), never the folder the program was built in.
std::string_view SourceFileOf(const std::source_location& where);

// Memory kept back for the report of memory that ran out: the command that ran
// out is abandoned, its memory given back, but the program may stand at the
// edge of what it may have; the reserve, given back when memory runs out, lets
// the error's report and the result menu run. Take it again once the program
// is back at its menu (nothing happens when the reserve cannot be had, or is
// held already). Process-wide.
// The thread that takes the reserve is the program's. An allocation of the
// drawing libraries that fails (malloc, calloc, realloc) gets the reserve too:
// one in a thread of theirs, or in the program's thread while it is inside a
// LibraryAllocations scope; the allocation is then tried again. The libraries
// do not survive a failed allocation (fontconfig, glib), the program does.
void TakeMemoryReserve() noexcept;
void ReleaseMemoryReserve() noexcept;
bool HoldsMemoryReserve() noexcept;
inline constexpr size_t kMemoryReserveBytes = size_t{8} << 20;

// Everything the program sets for the whole process's allocator, in one place,
// called first in main (and by every Runtime, for the programs that have no
// krn main: tests, benchmarks); the allocator's entries that give the reserve
// (malloc, calloc, realloc) are in memory_reserve.cpp with it. One arena for
// every thread: each further arena holds 64 MB of address space (128 MB while
// it is made), which under an address-space limit (ulimit -v) the libraries'
// threads would take from the program. A read or a save of a full job takes
// some megabytes for a moment, again at every read: the heap keeps them (up to
// 32 MB) rather than giving them back and taking them anew page by page, fixed,
// not left to the allocator's own adjustment. Under the sanitizers their own
// allocator ignores these settings and the entries are left out.
// The threads the libraries start (the font library sorts its fonts in threads
// of its own, started in the middle of a drawing) get a stack of 2 MB, and the
// first call starts and joins kKeptThreadStacks of them at once: the C library
// keeps those stacks for the threads started later. A library cannot survive a
// thread it could not start, which at the memory limit it could not have when
// its stack had to be mapped anew.
void ConfigureAllocator() noexcept;
inline constexpr int kKeptThreadStacks = 8;

// While it lives, the program's thread is inside the drawing libraries.
class LibraryAllocations {
 public:
  LibraryAllocations() noexcept;
  ~LibraryAllocations();
  LibraryAllocations(const LibraryAllocations&) = delete;
  LibraryAllocations& operator=(const LibraryAllocations&) = delete;
};
// Memory ran out in a library, which the reserve saved: std::bad_alloc, so
// that the command is refused with error 7 and its memory freed, as when the
// program's own allocation fails. Nothing when the reserve went to no library.
void RefuseIfALibraryTookTheReserve();
}  // namespace rt

// Checked arithmetic the way the program's platform reports it.
double RtDivide(double a, double b, std::source_location where = std::source_location::current());
double RtSqrt(double x, std::source_location where = std::source_location::current());
