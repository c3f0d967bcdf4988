// Writing and reading a full SIMA job: 9999 points and 300 parcels of six
// vertices and two triangles each in the parcel work file; through the SIMA
// menu's paths, each beside its floor (the same bytes written with a sync and
// renamed, or read and split, by a plain loop). Started with `--gate` under
// callgrind, it counts the instructions of the write's and the read's paths and
// their references instead (speed_gate.h).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/app.h"
#include "core/constants.h"
#include "files/sima_file.h"
#include "full_job.h"
#include "runtime/files.h"
#include "speed_gate.h"

namespace {

constexpr int kParcels = 300;

struct JobFolder {
  JobFolder() : path(MakeBenchFolder("bench_sima_file")) {}
  ~JobFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

// The job's points, and parcels over them in "K.D" as the area commands store them.
void SimaJobAt(App& app, const JobFolder& folder) {
  app.shell.JobFolder = folder.path + "/";
  app.shell.DataFolder = folder.path + "/";
  app.settings.ZA = "FULL";
  app.job.FileExtension = ".SIM";
  FillJob(app);
  RtOpen(4, folder.path + "/" + std::string(core::kParcelWorkFileName), RtFileMode::Output);
  for (int k = 0; k < kParcels; ++k) {
    RtPrintToFile(4, "D00, " + std::to_string(k + 1) + " ," + std::to_string(100 + k) + "-1,1,");
    const int base = 1 + k * 30;
    auto vertex = [&](int n) { return " " + std::to_string(n) + " ,T." + std::to_string(n) + ","; };
    for (int v = 0; v < 6; ++v) RtPrintToFile(4, "B01," + vertex(base + v));
    RtPrintToFile(4, "E00,");
    RtPrintToFile(4, "E01," + vertex(base) + vertex(base + 1) + vertex(base + 2));
    RtPrintToFile(4, "E01," + vertex(base) + vertex(base + 2) + vertex(base + 3));
    RtPrintToFile(4, "E99,");
    RtPrintToFile(4, "D99,");
  }
  RtCommit(4);
}

// The SIMA menu's choice 1 after its dialog, as the menu takes it.
void WriteFull(App& app) {
  app.job.FileMenuChoice = 1;
  app.job.SubmenuChoice = 1;
  benchmark::DoNotOptimize(WriteSimaJobFiles(app));
}

std::vector<std::string> JobFilePaths(const JobFolder& folder) {
  return {folder.path + "/FULL.SIM", folder.path + "/FULL.SEN"};
}

// The full job written by the menu into `folder`, and its files as they lie.
std::vector<std::pair<std::string, std::string>> WrittenJobFiles(App& app, const JobFolder& folder) {
  SimaJobAt(app, folder);
  WriteFull(app);
  return FilesAsTheyLie(JobFilePaths(folder));
}

// The full job's files, as the menu's write left them, written again and
// again by `write`.
void WriteJobFilesAgain(benchmark::State& state,
                        void (*write)(const std::vector<std::pair<std::string, std::string>>&)) {
  App app;
  JobFolder folder;
  const auto files = WrittenJobFiles(app, folder);
  TimeWarm(state, [&] { write(files); });
}

void BM_SimaWriteThroughMenu(benchmark::State& state) {
  App app;
  JobFolder folder;
  SimaJobAt(app, folder);
  TimeWarm(state, [&] { WriteFull(app); });
  state.counters["points"] = app.points.PointCount();
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.path + "/FULL.SIM"));
}
BENCHMARK(BM_SimaWriteThroughMenu)->Unit(benchmark::kMillisecond);

// The same bytes as the menu's write, by a plain loop.
void BM_SimaWriteFloor(benchmark::State& state) { WriteJobFilesAgain(state, WriteSyncAndRename); }
BENCHMARK(BM_SimaWriteFloor)->Unit(benchmark::kMillisecond);

// The same bytes through the write's commit alone.
void BM_SimaWriteCommit(benchmark::State& state) { WriteJobFilesAgain(state, CommitAsAGroup); }
BENCHMARK(BM_SimaWriteCommit)->Unit(benchmark::kMillisecond);

// The menu's write taken in turns with its commit of the same bytes and with
// those bytes made by a plain loop: the making of its text in CPU time
// (TimeWriteInTurns), which CI holds in instructions (Gate).
void BM_SimaWriteInTurns(benchmark::State& state) { TimeWriteInTurns<JobFolder>(state, WrittenJobFiles, WriteFull); }
BENCHMARK(BM_SimaWriteInTurns)->Unit(benchmark::kMillisecond);

// The menu's choice 3 without its dialog: the job replaced by the file.
void ReadFull(App& app) {
  app.job.FileMenuChoice = 3;
  benchmark::DoNotOptimize(ReadSimaFile(app));
}

void BM_SimaReadThroughMenu(benchmark::State& state) {
  App app;
  JobFolder folder;
  WrittenJobFiles(app, folder);
  TimeWarm(state, [&] { ReadFull(app); });
  state.counters["points"] = app.points.PointCount();
}
BENCHMARK(BM_SimaReadThroughMenu)->Unit(benchmark::kMillisecond);

// The same bytes as the menu's read, read and split into fields.
void BM_SimaReadFloor(benchmark::State& state) {
  App app;
  JobFolder folder;
  WrittenJobFiles(app, folder);
  TimeWarm(state, [&] { ReadFloorOf(folder); });
}
BENCHMARK(BM_SimaReadFloor)->Unit(benchmark::kMillisecond);

// A file of a few points and a million blank lines, read through the menu's
// choice 3: behind "A99" (every one copied to "K.D") or among the points
// (passed over). Read in one stream, a line costs the same in either place.
constexpr int kBlankLines = 1000000;

void ReadBlankLines(benchmark::State& state, bool behindTheEnd) {
  App app;
  JobFolder folder;
  app.shell.JobFolder = folder.path + "/";
  app.shell.DataFolder = folder.path + "/";
  app.settings.ZA = "BLANK";
  app.job.FileExtension = ".SIM";
  const std::string points = "A01,1,P1,1.0,2.0,3.0,\r\nA01,2,P2,4.0,5.0,6.0,\r\n";
  std::string blanks;
  for (int k = 0; k < kBlankLines; ++k) blanks += "\r\n";
  const std::string text =
      "G00,1,BLANK,\r\nA00,\r\n" + (behindTheEnd ? points + "A99,\r\n" + blanks : blanks + points + "A99,\r\n");
  RtOpen(1, folder.path + "/BLANK.SIM", RtFileMode::Output);
  RtPrintToFile(1, text, false);
  RtCommit(1);
  TimeWarm(state, [&] { ReadFull(app); });
  state.counters["lines"] = kBlankLines;
}

void BM_SimaReadBlankLinesBehindA99(benchmark::State& state) { ReadBlankLines(state, true); }
BENCHMARK(BM_SimaReadBlankLinesBehindA99)->Unit(benchmark::kMillisecond);

void BM_SimaReadBlankLinesAmongThePoints(benchmark::State& state) { ReadBlankLines(state, false); }
BENCHMARK(BM_SimaReadBlankLinesAmongThePoints)->Unit(benchmark::kMillisecond);

// The write's text and the read, each beside its references, counted for the
// speed gate.
void Gate() {
  CountWriteAndRead<JobFolder>("sima_write", WrittenJobFiles, WriteFull, "sima_read", ReadFull);
}

}  // namespace

int main(int argc, char** argv) { return BenchmarksOrGate(argc, argv, Gate); }
