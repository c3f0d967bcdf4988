#include "core/control.h"

#include <new>

#include "core/routines.h"
#include "runtime/errors.h"
#include "runtime/files.h"

void JumpTo(Entry target) { throw JumpException{target}; }

void ReturnFromSubroutine(App&) { throw SubroutineReturn{}; }

void ExitProgram(int status) { throw ProgramExit{status}; }

namespace {

// The command is left: what it was writing and never marked complete goes
// before the error is reported, the old files stay. False when no trap took it.
bool AbandonAndDeliver(const RtError& error) {
  rt::AbandonUnfinishedWrites();
  return RtDeliverError(error);
}

}  // namespace

int RunTrampoline(App& app, Entry first) {
  Entry entry = first;
  while (entry) {
    try {
      try {
        // Between two steps no reference into the job's tables is held: what
        // the step before handed out of them for writing is settled here.
        if (Routines().SettleChanges) Routines().SettleChanges(app);
        entry = entry(app).next;
      } catch (const RtError& error) {
        if (!AbandonAndDeliver(error)) throw;
        // A trap that returns means "go on": with no step to go back into, the
        // program would fall off its entry, so that ends it like the platform does.
        entry = nullptr;
      } catch (const std::bad_alloc&) {
        // Memory ran out inside a command (a file or an answer far beyond what
        // the tables hold, under a memory limit): the command is refused as
        // error 7 and the job stays, as with any other run-time error. The
        // reserve lets the report and the menus after it run; the file a
        // reader holds open is the one that did not fit.
        rt::ReleaseMemoryReserve();
        const RtError error(kErrOutOfMemory, std::source_location::current(), rt::FileBeingRead());
        if (!AbandonAndDeliver(error)) throw error;
        entry = nullptr;
      }
    } catch (const JumpException& jump) {
      rt::AbandonUnfinishedWrites();
      // Left before its file was written, a save leaves no empty file and
      // the job keeps its name, as after an error.
      if (Routines().DropUnlandedSave) Routines().DropUnlandedSave(app);
      // Left before it took its file, a read leaves the job its own name.
      if (Routines().DropUnlandedRead) Routines().DropUnlandedRead(app);
      entry = jump.target;
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
  }
  return 0;
}
