// The full job the benchmarks work on: every point of the table in use, with the
// names, marks, codes and heights of a field job, and every line vertex in use.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cad/state.h"
#include "core/app.h"
#include "points/state.h"
#include "runtime/files.h"

// Runs `step` once before the timed iterations, then once in each. The first
// run of a path makes its first allocations and finds the caches cold; on a
// machine busy with other work that one run can take five times the minimum
// time in real time, and the benchmark then reports it alone, as if it were
// the path's steady cost.
template <class Step>
void TimeWarm(benchmark::State& state, Step step) {
  step();
  for (auto _ : state) step();
}

// A job spread over a square kilometre of a survey zone far from its origin.
inline void FillJob(App& app) {
  points::Store& p = app.points;
  const int capacity = core::kPointCapacity;
  for (int i = 1; i <= capacity; ++i) {
    p.SetX(i, -35000 + (i % 100) * 10.0 + (i % 7) * 0.37);
    p.SetY(i, 12000 + (i / 100) * 10.0 + (i % 11) * 0.41);
    p.SetZ(i, 30 + (i % 50) * 0.125);
    p.SetName(i, "T." + std::to_string(i));
    p.SetAttribute(i, std::to_string(i % 10) + std::to_string((i / 10) % 10) +
                          (i % 3 == 0 ? "境界杭" : (i % 3 == 1 ? "BL-" + std::to_string(i % 40) : "")));
  }
  p.SetPointCount(capacity);
  cad::Lines& l = app.lines;
  const int vertices = cad::kLineCapacity;
  // Lines along the rows of points, then along their columns.
  for (int k = 1; k <= vertices; ++k) {
    const int m = k - 1;
    const int number = m < capacity ? m + 1 : ((m - capacity) * 100) % capacity + 1;
    l.LinePointNumber(k) = static_cast<int16_t>(number);
    l.LinePointName(k) = p.PointName(number);
    l.LineLayer(k) = static_cast<int16_t>(k % 15 + 1);
    l.LineType(k) = static_cast<int16_t>(k % 10);
  }
  l.LineVertexCount = vertices;
}

// The job's square kilometre on an A1 sheet at 1:2000.
inline void PutJobOnSheet(App& app) {
  app.lines.PaperWidth = 0.841;
  app.lines.PaperHeight = 0.594;
  app.lines.ScaleDenominator = 2000;
  app.view.PlotOriginX = -35010;
  app.view.PlotOriginY = 11990;
}

// The size of a written file; 0 when it is missing.
inline long FileBytes(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

// What a file holds, read whole by one read; "" when it is missing.
inline std::string FileText(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  struct stat st {};
  std::string bytes;
  if (fstat(fd, &st) == 0) bytes.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  bytes.resize(done);
  return bytes;
}

// Each file with what it holds now: what a floor writes again.
inline std::vector<std::pair<std::string, std::string>> FilesAsTheyLie(const std::vector<std::string>& paths) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& path : paths) files.emplace_back(path, FileText(path));
  return files;
}

// The I/O floor of a save: each file's bytes written to a temporary file
// beside it, synced and renamed over it, by a plain loop.
inline void WriteSyncAndRename(const std::vector<std::pair<std::string, std::string>>& files) {
  for (const auto& [path, bytes] : files) {
    const std::string temp = path + ".floor";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return;
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    fsync(fd);
    close(fd);
    std::rename(temp.c_str(), path.c_str());
  }
}

// What a save costs beyond making its text: the same bytes committed as the
// menus commit a job's files, as one group of temporaries written and synced,
// named in the group's journal, renamed over their targets, the folder synced.
inline void CommitAsAGroup(const std::vector<std::pair<std::string, std::string>>& files) {
  RtFileGroup together;
  int n = 0;
  for (const auto& [path, bytes] : files) {
    RtOpen(++n, path, RtFileMode::Output);
    RtPrintToFile(n, bytes, false);
    RtCommit(n);
  }
  together.Commit();
}

// The floor of a read: each file's bytes read and split into lines, and the
// lines into fields at blanks and commas; the count of fields.
inline long ReadAndSplit(const std::vector<std::string>& paths) {
  long fields = 0;
  std::vector<std::string_view> parts;
  for (const std::string& path : paths) {
    const std::string text = FileText(path);
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string_view row(text.data() + start, end - start);
      parts.clear();
      size_t from = 0;
      for (size_t i = 0; i <= row.size(); ++i) {
        if (i == row.size() || row[i] == ',' || row[i] == ' ' || row[i] == '\r') {
          if (i > from) parts.push_back(row.substr(from, i - from));
          from = i + 1;
        }
      }
      fields += static_cast<long>(parts.size());
      start = end + 1;
    }
  }
  return fields;
}
