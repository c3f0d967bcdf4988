// The counted runs of CI's speed gate (`make speed-gate`, bench/speed_gate.py):
// a benchmark program started with `--gate` under callgrind makes its fixtures
// uncounted, then runs each path and its references a fixed number of times
// with callgrind counting their instructions alone, each count dumped under its
// name. Instructions, unlike time, come out the same on every run (but for what
// a save's allocations take, speed_gate.py), however busy the machine, on
// x86-64 machines with this C library (its routines pinned by the gate, which
// checks first that the pin held: speed_gate_pin.cpp), and from any checkout of
// one commit, whatever the environment the gate is run with, since the build
// maps the checkout's root out of the names the program holds and the gate
// starts the program in a folder and an environment of its own (speed_gate.py).
#pragma once

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "full_job.h"

// How many times each counted step runs after its first, uncounted run. The
// counts repeat to within about ten thousand instructions a save (a temporary
// file's random name, and the inode numbers and times a group's journal
// writes, move what the allocator does), which more runs would not take away.
constexpr int kGateRuns = 3;

// `step` run once uncounted (its first allocations, the work files it makes
// the first time), then kGateRuns times counted; the count is dumped
// under `name`, "<path>:<side>", where the side is "path", "commit" or "floor"
// (the gate holds path less commit against floor).
template <class Step>
void CountRuns(const char* name, Step step) {
  step();
  CALLGRIND_TOGGLE_COLLECT;
  for (int i = 0; i < kGateRuns; ++i) step();
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT(name);
}

// A full job's write and read, each beside its references, counted: the
// write's path, its commit and its text's floor (WriteBesideReferences) as
// "<write>:path", "<write>:commit" and "<write>:floor", then the read of the
// files the write leaves (`read`) and its floor (ReadFloorOf) as "<read>:path"
// and "<read>:floor". A recipe that does not give its file back byte for byte ends
// the program: its floor would make other bytes.
template <class Folder>
void CountWriteAndRead(const std::string& writeName,
                       std::vector<std::pair<std::string, std::string>> (*written)(App&, const Folder&),
                       void (*write)(App&), const std::string& readName, void (*read)(App&)) {
  {
    WriteBesideReferences<Folder> job(written, write);
    if (!job.problem.empty()) {
      std::fprintf(stderr, "the plain loop does not make the bytes of %s\n", job.problem.c_str());
      std::exit(1);
    }
    CountRuns((writeName + ":path").c_str(), [&] { job.Path(); });
    CountRuns((writeName + ":commit").c_str(), [&] { job.Commit(); });
    CountRuns((writeName + ":floor").c_str(), [&] { job.TextFloor(); });
  }
  App app;
  const Folder folder;
  written(app, folder);
  CountRuns((readName + ":path").c_str(), [&] { read(app); });
  CountRuns((readName + ":floor").c_str(), [&] { ReadFloorOf(folder); });
}

// The main of a benchmark program that has a gate: `--gate` alone runs `gate`,
// which counts only under callgrind; anything else runs the benchmarks.
inline int BenchmarksOrGate(int argc, char** argv, void (*gate)()) {
  if (argc == 2 && std::string_view(argv[1]) == "--gate") {
    if (RUNNING_ON_VALGRIND == 0) {
      std::fprintf(stderr, "%s --gate counts instructions under callgrind: run `make speed-gate`\n", argv[0]);
      return 2;
    }
    gate();
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
