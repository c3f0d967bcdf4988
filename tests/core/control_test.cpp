#include <gtest/gtest.h>

#include "core/app.h"
#include "core/control.h"
#include <filesystem>
#include <new>
#include <string>

#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/temp_folder.h"
#include "support/raised_error.h"

namespace {

// A small program: count passes through a menu, jump out of a nested routine,
// and let the trap turn a run-time error into a jump to the menu.
int g_passes = 0;
Jump Menu(App&);

void NestedRoutine() { JumpTo(Menu); }

Jump Command(App&) {
  NestedRoutine();
  return {};  // never reached
}

Jump FailingCommand(App&) { RtRaise(kErrSubscript); }

Jump Menu(App&) {
  ++g_passes;
  if (g_passes == 1) return {Command};
  if (g_passes == 2) return {FailingCommand};
  if (g_passes < 100000) return {Menu};
  return {};
}

TEST(Trampoline, RunsEntriesJumpsAndTrapsWithoutGrowingTheStack) {
  App app;
  g_passes = 0;
  int trapped = 0;
  RtOnErrorGoto([&](const RtError& e) {
    trapped = e.number();
    JumpTo(Menu);
  });
  EXPECT_EQ(RunTrampoline(app, Menu), 0);
  EXPECT_EQ(g_passes, 100000);
  EXPECT_EQ(trapped, kErrSubscript);
  EXPECT_EQ(RtErr(), kErrSubscript);
  EXPECT_GT(RtErl(), 0);
}

TEST(Trampoline, UntrappedErrorReachesTheCaller) {
  App app;
  EXPECT_THROW(RunTrampoline(app, FailingCommand), RtError);
}

Jump CommandOutOfMemory(App&) { throw std::bad_alloc(); }

TEST(Trampoline, MemoryRunningOutInACommandIsErrorSevenToTheTrap) {
  App app;
  int trapped = 0;
  RtOnErrorGoto([&](const RtError& e) {
    trapped = e.number();
    ExitProgram(0);
  });
  EXPECT_EQ(RunTrampoline(app, CommandOutOfMemory), 0);
  EXPECT_EQ(trapped, kErrOutOfMemory);
  RtOnErrorGoto(nullptr);
  EXPECT_THROW(RunTrampoline(app, CommandOutOfMemory), RtError);
}

TEST(Trampoline, ErrorInsideTheTrapIsNotTrappedAgain) {
  App app;
  int calls = 0;
  RtOnErrorGoto([&](const RtError&) {
    ++calls;
    RtRaise(kErrOverflow);
  });
  EXPECT_THROW(RunTrampoline(app, FailingCommand), RtError);
  EXPECT_EQ(calls, 1);
}

// A command that leaves by a jump, or by an error whose trap jumps, abandons
// the rewrite it had not marked complete before the next entry runs: the old
// file stays and the number is free. A rewrite marked complete stays open for
// the close that follows, and lands.
std::string g_folder;
bool g_unmarkedOpen = true;
Jump AfterTheCommand(App&) {
  g_unmarkedOpen = RaisedError([] { RtLof(1); }) == 0;
  RtCloseAll();
  return {};
}
Jump WritingCommand(App&) {
  RtOpen(1, g_folder + "/JOB.PRN", RtFileMode::Output);
  RtPrintToFile(1, "half");
  RtOpen(2, g_folder + "/DONE.SIM", RtFileMode::Output);
  RtPrintToFile(2, "whole");
  RtMarkComplete(2);
  JumpTo(AfterTheCommand);
}
Jump FailingWritingCommand(App& app) {
  RtOpen(1, g_folder + "/JOB.PRN", RtFileMode::Output);
  RtPrintToFile(1, "half");
  return FailingCommand(app);
}

TEST(Trampoline, ACommandLeftByAJumpOrAnErrorAbandonsWhatItDidNotComplete) {
  const TempFolder folder;
  g_folder = folder.path();
  for (const Entry command : {WritingCommand, FailingWritingCommand}) {
    WriteHostFile(folder / "JOB.PRN", "old");
    App app;
    RtOnErrorGoto([](const RtError&) { JumpTo(AfterTheCommand); });
    g_unmarkedOpen = true;
    EXPECT_EQ(RunTrampoline(app, command), 0);
    EXPECT_FALSE(g_unmarkedOpen);
    EXPECT_EQ(ReadHostFile(folder / "JOB.PRN"), "old");
    RtOnErrorGoto(nullptr);
  }
  EXPECT_EQ(ReadHostFile(folder / "DONE.SIM"), "whole\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(Trampoline, ExitProgramEndsWithItsStatus) {
  App app;
  auto leave = [](App&) -> Jump { ExitProgram(3); };
  EXPECT_EQ(RunTrampoline(app, leave), 3);
}

TEST(Errors, PassedOverErrorsAreRecordedNotThrown) {
  App app;
  EXPECT_FALSE(RtPassOver(kErrFileNotFound));
  EXPECT_EQ(RtErr(), kErrFileNotFound);
  RtClearError();
  EXPECT_EQ(RtErr(), 0);
}

TEST(Errors, DivisionAndRootRaiseThePlatformNumbers) {
  App app;
  EXPECT_DOUBLE_EQ(RtDivide(1, 4), 0.25);
  EXPECT_EQ(RaisedError([] { RtDivide(1, 0); }), kErrDivisionByZero);
  EXPECT_EQ(RaisedError([] { RtDivide(0, 0); }), kErrIllegalArgument);
  EXPECT_EQ(RaisedError([] { RtDivide(1e300, 1e-300); }), kErrOverflow);
  EXPECT_EQ(RaisedError([] { RtSqrt(-1); }), kErrIllegalArgument);
}

}  // namespace
