// Saving and loading a full job: 9999 points with names, marks and codes in the
// point-list file, and 19998 connection-line vertices in the file beside it;
// through the file menu's paths, each beside its floor (the same bytes written
// with a sync and renamed, or read and split, by a plain loop), and the
// point-list file alone. Started with `--gate` under callgrind, it counts the
// instructions of the save's and the load's paths and their references instead
// (speed_gate.h).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/app.h"
#include "files/coordinate_file_menu.h"
#include "files/file_dialogs.h"
#include "files/line_file.h"
#include "files/point_list.h"
#include "full_job.h"
#include "runtime/files.h"
#include "speed_gate.h"

namespace {

// A folder of its own for the job's files, removed at the end.
struct JobFolder {
  JobFolder() : path(MakeBenchFolder("bench_job_files")) {}
  ~JobFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

void PointJobAt(App& app, const JobFolder& folder) {
  app.shell.JobFolder = folder.path + "/";
  app.shell.DataFolder = folder.path + "/";
  app.settings.ZA = "FULL";
  app.job.FileExtension = ".PRN";
}

std::vector<std::string> JobFilePaths(const JobFolder& folder) {
  return {folder.path + "/FULL.PRN", folder.path + "/FULL.SEN"};
}

// The full job saved by the menu into `folder`, and its files as they lie.
std::vector<std::pair<std::string, std::string>> SavedJobFiles(App& app, const JobFolder& folder) {
  PointJobAt(app, folder);
  FillJob(app);
  SaveJob(app);
  return FilesAsTheyLie(JobFilePaths(folder));
}

// The full job's files, as the menu's save left them, written again and
// again by `write`.
void WriteJobFilesAgain(benchmark::State& state,
                        void (*write)(const std::vector<std::pair<std::string, std::string>>&)) {
  App app;
  JobFolder folder;
  const auto files = SavedJobFiles(app, folder);
  TimeWarm(state, [&] { write(files); });
}

void CountJob(benchmark::State& state, const App& app) {
  state.counters["points"] = app.points.PointCount();
  state.counters["vertices"] = app.lines.LineVertexCount;
}

void BM_SaveThroughMenu(benchmark::State& state) {
  App app;
  JobFolder folder;
  PointJobAt(app, folder);
  FillJob(app);
  TimeWarm(state, [&] { SaveJob(app); });
  CountJob(state, app);
}
BENCHMARK(BM_SaveThroughMenu)->Unit(benchmark::kMillisecond);

// The same bytes as the menu's save writes, by a plain loop.
void BM_SaveFloor(benchmark::State& state) { WriteJobFilesAgain(state, WriteSyncAndRename); }
BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMillisecond);

// The same bytes through the save's commit alone: the part of the save that
// is not making its text.
void BM_SaveCommit(benchmark::State& state) { WriteJobFilesAgain(state, CommitAsAGroup); }
BENCHMARK(BM_SaveCommit)->Unit(benchmark::kMillisecond);

// The menu's save taken in turns with its commit of the same bytes and with
// those bytes made by a plain loop: the making of its text in CPU time
// (TimeWriteInTurns), which CI holds in instructions (Gate).
void BM_SaveInTurns(benchmark::State& state) { TimeWriteInTurns<JobFolder>(state, SavedJobFiles, SaveJob); }
BENCHMARK(BM_SaveInTurns)->Unit(benchmark::kMillisecond);

void BM_LoadThroughMenu(benchmark::State& state) {
  App app;
  JobFolder folder;
  SavedJobFiles(app, folder);
  TimeWarm(state, [&] { LoadJob(app); });
  CountJob(state, app);
}
BENCHMARK(BM_LoadThroughMenu)->Unit(benchmark::kMillisecond);

// The same bytes as the menu's load reads, read and split into fields.
void BM_LoadFloor(benchmark::State& state) {
  App app;
  JobFolder folder;
  SavedJobFiles(app, folder);
  TimeWarm(state, [&] { ReadFloorOf(folder); });
}
BENCHMARK(BM_LoadFloor)->Unit(benchmark::kMillisecond);

// The point-list file alone, both ways.
void BM_WritePointList(benchmark::State& state) {
  App app;
  JobFolder folder;
  PointJobAt(app, folder);
  FillJob(app);
  app.job.SubmenuChoice = 1;
  for (auto _ : state) {
    ChoosePointsAndOpenOutput(app);
    WriteSelectedPoints(app);
    RtCommit(1);
  }
}
BENCHMARK(BM_WritePointList)->Unit(benchmark::kMillisecond);

void BM_ReadPointList(benchmark::State& state) {
  App app;
  JobFolder folder;
  PointJobAt(app, folder);
  FillJob(app);
  SaveJob(app);
  app.job.SubmenuChoice = 1;
  app.job.ConnectionFileFound = 1;
  for (auto _ : state) {
    RtOpen(1, folder.path + "/FULL.PRN", RtFileMode::Input);
    app.job.ListPointNumber = 1;
    ReadPointList(app);
  }
}
BENCHMARK(BM_ReadPointList)->Unit(benchmark::kMillisecond);

// The save's text and the load, each beside its references, counted for the
// speed gate.
void Gate() { CountWriteAndRead<JobFolder>("save", SavedJobFiles, SaveJob, "load", LoadJob); }

}  // namespace

int main(int argc, char** argv) { return BenchmarksOrGate(argc, argv, Gate); }
