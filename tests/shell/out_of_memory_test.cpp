// Memory that runs out ends nothing: the command is refused as error 7, the
// report and the menus after it still run, and a reader that runs out names its
// file. The memory limit is played by the allocation functions of this test
// program (a real address-space limit does not bind the sanitizers' allocator).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/control.h"
#include "fieldbook/book_file.h"
#include "files/coordinate_file_menu.h"
#include "files/result.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/events.h"
#include "runtime/printer.h"
#include "runtime/temp_folder.h"
#include "shell/program.h"
#include "support/u8.h"

namespace {

// How allocations fare.
enum class Limit {
  kNone,
  // Any block of kLargeBlock bytes or more fails: a table that outgrows memory.
  kLargeBlocks,
  // Every allocation fails while the program holds its memory reserve; once it
  // gave the reserve back, allocations succeed up to the reserve's size in all
  // (frees not counted back); once it takes the reserve again, memory is back.
  kExhausted,
};
Limit g_limit = Limit::kNone;
size_t g_spentFromTheReserve = 0;
bool g_reserveGivenBack = false;
constexpr size_t kLargeBlock = size_t{512} << 10;

bool Refused(size_t bytes) {
  switch (g_limit) {
    case Limit::kNone:
      return false;
    case Limit::kLargeBlocks:
      return bytes >= kLargeBlock;
    case Limit::kExhausted:
      if (rt::HoldsMemoryReserve()) {
        if (!g_reserveGivenBack) return true;
        g_limit = Limit::kNone;  // taken again: memory is back
        return false;
      }
      g_reserveGivenBack = true;
      if (g_spentFromTheReserve + bytes > rt::kMemoryReserveBytes) return true;
      g_spentFromTheReserve += bytes;
      return false;
  }
  return false;
}

void* Allocate(size_t bytes) {
  if (Refused(bytes)) throw std::bad_alloc();
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (!block) throw std::bad_alloc();
  return block;
}

}  // namespace

void* operator new(size_t bytes) { return Allocate(bytes); }
void* operator new[](size_t bytes) { return Allocate(bytes); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }

namespace {

struct LimitScope {
  explicit LimitScope(Limit limit) {
    g_spentFromTheReserve = 0;
    g_reserveGivenBack = false;
    g_limit = limit;
  }
  ~LimitScope() { g_limit = Limit::kNone; }
};

// A command that runs out of memory and leaves the program with none: only the
// reserve, given back, lets anything run until the program takes it again.
Jump CommandThatExhaustsMemory(App&) {
  g_spentFromTheReserve = 0;
  g_reserveGivenBack = false;
  g_limit = Limit::kExhausted;
  throw std::bad_alloc();
}

TEST(OutOfMemory, TheReportAndTheResultMenuRunOnTheReserveAndTheProgramGoesOn) {
  TempFolder folder;
  App app;
  app.shell.DataFolder = folder.path() + "/";
  rt::SetPrinterFolder(folder.path());
  std::vector<std::string> transcript;
  transcript.reserve(4096);
  rt::SetTranscriptSink([&](std::string_view line) {
    if (transcript.size() < transcript.capacity()) transcript.emplace_back(line);
  });
  rt::TakeMemoryReserve();
  ASSERT_TRUE(rt::HoldsMemoryReserve());
  ArmMainErrorHandler(app);
  rt::LoadScript("\n");  // Enter at the report
  bool reachedTheMenu = false;
  {
    const LimitScope limit(Limit::kExhausted);
    try {
      RunTrampoline(app, CommandThatExhaustsMemory);
    } catch (const RtScriptEnded&) {
      reachedTheMenu = true;  // the script ran out at the main menu's question
    } catch (const std::bad_alloc&) {
      ADD_FAILURE() << "memory running out ended the program";
    }
  }
  RtOnErrorGoto(nullptr);
  rt::FlushTranscript();
  rt::SetTranscriptSink(nullptr);
  EXPECT_TRUE(reachedTheMenu);
  const auto shows = [&](const std::string& part) {
    for (const std::string& line : transcript) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(shows(U8(u8"行でエラー 7")));
  EXPECT_TRUE(shows(U8(u8"プログラムＮＯ=")));
  // Back at the menu, the program kept memory back again for the next time.
  EXPECT_TRUE(rt::HoldsMemoryReserve());
}

// Each reader, reading a file whose lines outgrow memory, runs out while it
// holds the file open: the error names the file, whichever reader it is.
TEST(OutOfMemory, AReaderWhoseTableOutgrowsMemoryNamesItsFile) {
  TempFolder folder;
  std::string shortLines = "\r\n";
  for (int i = 0; i < 40000; ++i) shortLines += "N " + std::to_string(i) + "\r\n";
  std::string pointLines;
  for (int i = 1; i <= 20000; ++i) pointLines += "P" + std::to_string(i) + " 1 2 3\r\n";
  WriteHostFile(folder / "JOB.PRN", pointLines);
  WriteHostFile(folder / "DAY.Y", shortLines);
  WriteHostFile(folder / "DAY.SD", shortLines);
  static std::string path;  // the file each entry reads
  const struct {
    const char* what;
    std::string file;
    Entry read;
  } cases[] = {
      {"the point list, read in place of the job", "JOB.PRN",
       [](App& app) -> Jump {
         app.job.FileMenuChoice = 3;
         LoadCoordinateFile(app);
         return {nullptr};
       }},
      {"the field book", "DAY.Y",
       [](App& app) -> Jump {
         app.job.ChosenFilePath = path;
         ReadFieldBookFile(app, false);
         return {nullptr};
       }},
      {"a collector file", "DAY.SD",
       [](App& app) -> Jump {
         std::vector<std::string> lines;
         fieldbook::ReadAllLines(app, path, lines);
         return {nullptr};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    App app;
    app.shell.DataFolder = folder.path() + "/";
    app.shell.JobFolder = folder.path() + "/";
    app.settings.ZA = "JOB";
    app.job.FileExtension = ".PRN";
    path = folder / c.file;
    RtError trapped(0, std::source_location::current());
    RtOnErrorGoto([&](const RtError& error) {
      trapped = error;
      ExitProgram(0);
    });
    {
      const LimitScope limit(Limit::kLargeBlocks);
      RunTrampoline(app, c.read);
    }
    RtOnErrorGoto(nullptr);
    RtCloseAll();
    EXPECT_EQ(trapped.number(), kErrOutOfMemory);
    EXPECT_EQ(trapped.path(), path);
  }
}

}  // namespace
