// A point typed into the sample job and the job saved over its own files by
// the menu, in a folder whose parent holds 10,000 other entries: named with
// letters CP932 takes one way ("R6〜R7/No−1/現場A", a wave dash and a minus
// sign, which the runtime finds again under their own spelling), against the
// same with ASCII names ("R6-R7/No-1/現場A"). Started with `--gate` under
// callgrind, it counts the instructions of both instead (speed_gate.h).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/app.h"
#include "full_job.h"
#include "points/coordinate_input.h"
#include "runtime/folders.h"
#include "runtime/text.h"
#include "speed_gate.h"
#include "support/script_run.h"
#include "support/u8.h"

namespace {

constexpr int kOtherEntries = 10000;

// The names of the job's folder and of the two above it.
struct FolderNames {
  const char8_t* crowded;  // the one that holds the other entries
  const char8_t* lower;
  const char8_t* job;
};
constexpr FolderNames kOneWay = {u8"R6〜R7", u8"No−1", u8"現場A"};
constexpr FolderNames kAscii = {u8"R6-R7", u8"No-1", u8"現場A"};

// The tree's data folder, where the sample job is, found from this program's
// own folder by the relative path the build compiles in: a full path would
// differ from one checkout to another, and move the layout of the program's
// data and with it the gate's counts.
std::string DataFolder() { return rt::ProgramFileFolder() + U8(KRN_DATA_FROM_PROGRAM) + "/"; }

// The program opened on a copy of the sample job in a folder named `names`, in
// a folder of its own (removed at the end) that holds the program's data
// folder beside them; the folder `names.crowded` holds 10,000 empty files
// besides the job's. A fixture that cannot be made ends the program.
struct OpenedJob {
  explicit OpenedJob(const FolderNames& names) : root(MakeBenchFolder("bench_folder_names")) {
    const std::string crowded = root + "/" + U8(names.crowded);
    const std::string job = crowded + "/" + U8(names.lower) + "/" + U8(names.job) + "/";
    std::error_code error;
    std::filesystem::create_directories(job, error);
    std::filesystem::create_directory(root + "/data", error);
    for (const char* file : {"SAMPLE.PRN", "SAMPLE.SEN"}) {
      if (!error) std::filesystem::copy_file(DataFolder() + file, job + file, error);
    }
    for (int i = 0; i < kOtherEntries && !error; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "/%05d.PRN", i);
      const int fd = open((crowded + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) {
        error = std::error_code(errno, std::generic_category());
      } else {
        close(fd);
      }
    }
    if (error) {
      std::fprintf(stderr, "the job in %s cannot be made: %s\n", job.c_str(), error.message().c_str());
      std::exit(1);
    }
    app.shell.DataFolder = rt::Utf8ToCp932(root + "/data/");
    app.shell.JobFolder = rt::Utf8ToCp932(job);
    app.settings.ZA = "SAMPLE";
    app.job.FileExtension = ".PRN";
    LoadJob(app);
  }
  ~OpenedJob() { std::filesystem::remove_all(root); }

  std::string root;
  App app;
};

// Point 44, one past the sample job's last, typed in by the coordinate input
// (mode 0: its name, X and Y), then the job saved over its own files by the
// menu. The same point each time, so that every run does the same work.
void TypeAPointAndSave(App& app) {
  script_run::RunUntilScriptEnds(app, CoordinateInputMenu, "0\n44\nZ9\n123.456\n654.321\n");
  SaveJob(app);
}

void BM_TypedPointAndSave(benchmark::State& state, const FolderNames& names) {
  OpenedJob job(names);
  TimeWarm(state, [&] { TypeAPointAndSave(job.app); });
  state.counters["entries"] = kOtherEntries;
}
BENCHMARK_CAPTURE(BM_TypedPointAndSave, one_way_names, kOneWay)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypedPointAndSave, ascii_names, kAscii)->Unit(benchmark::kMillisecond);

// The typed point and its save in the folder named with letters CP932 takes
// one way against the same with ASCII names, counted for the speed gate. The
// ASCII side first: its count is small, and run after the other it would
// start from a heap that the other side's work left, which moves what the
// allocator counts from one run to the next by more.
void Gate() {
  OpenedJob oneWay(kOneWay);
  OpenedJob ascii(kAscii);
  CountRuns("folder_names:floor", [&] { TypeAPointAndSave(ascii.app); });
  CountRuns("folder_names:path", [&] { TypeAPointAndSave(oneWay.app); });
}

}  // namespace

int main(int argc, char** argv) { return BenchmarksOrGate(argc, argv, Gate); }
