// The full job the benchmarks work on: every point of the table in use, with the
// names, marks, codes and heights of a field job, and every line vertex in use.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cad/state.h"
#include "core/app.h"
#include "files/coordinate_file_menu.h"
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

// A new folder for a benchmark's files, named after `program`, in the folder
// of temporary files (TMPDIR, else /tmp). A folder that cannot be made ends
// the program: the benchmarks would write their files elsewhere.
inline std::string MakeBenchFolder(const std::string& program) {
  const char* temp = std::getenv("TMPDIR");
  std::string name = std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/" + program + ".XXXXXX";
  if (mkdtemp(name.data()) == nullptr) {
    std::perror(name.c_str());
    std::exit(1);
  }
  return name;
}

// The file menu's choice 1 after its dialog, as the menu takes it: the stamp
// check, the group's journal, the point-list file and its connection-line file
// synced and renamed, the folder synced.
inline void SaveJob(App& app) {
  app.job.FileMenuChoice = 1;
  app.job.SubmenuChoice = 1;
  app.job.FirstPointToSave = 1;
  app.job.FirstVertexToSave = 1;
  benchmark::DoNotOptimize(files::WriteJobPointFiles(app));
}

// The file menu's choice 3 without its dialog: the job cleared and read anew.
inline void LoadJob(App& app) {
  app.job.FileMenuChoice = 3;
  ClearAllData(app);
  benchmark::DoNotOptimize(LoadCoordinateFile(app));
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

// A file's text as a writer makes it: each number as its value and the
// decimals it is written with, and the bytes between the numbers as they stand.
// A field (bytes between commas, blanks and line ends) is a number when
// WriteFixed gives it back exactly from its value and its own decimals.
struct TextRecipe {
  struct Piece {
    double value = 0;
    int decimals = -1;  // -1: the bytes of `text` from `from`, `length` of them
    size_t from = 0;
    size_t length = 0;
  };
  std::string text;
  std::vector<Piece> pieces;
  size_t bytes = 0;
};

inline bool IsFieldEnd(char c) { return c == ',' || c == ' ' || c == '\r' || c == '\n'; }

// `value` written with `decimals` decimals, as a fast writer writes it: the
// value scaled to a whole number, its digits written as an integer's; from
// `to`, which has room for 64 bytes, to the end returned.
inline char* WriteFixed(char* to, double value, int decimals) {
  static constexpr uint64_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  constexpr int kMost = static_cast<int>(sizeof kScale / sizeof kScale[0]) - 1;
  if (decimals > kMost || !(value > -1e12 && value < 1e12)) {
    return std::to_chars(to, to + 64, value, std::chars_format::fixed, decimals).ptr;
  }
  const double size = value < 0 ? -value : value;
  const auto scaled = static_cast<uint64_t>(size * static_cast<double>(kScale[decimals]) + 0.5);
  if (value < 0 && scaled != 0) *to++ = '-';
  to = std::to_chars(to, to + 32, scaled / kScale[decimals]).ptr;
  if (decimals == 0) return to;
  *to++ = '.';
  uint64_t fraction = scaled % kScale[decimals];
  for (int i = decimals; i-- > 0; fraction /= 10) to[i] = static_cast<char>('0' + fraction % 10);
  return to + decimals;
}

// The decimals `field` is written with when it is a number that WriteFixed
// gives back exactly (an optional minus, digits, a point and digits), else -1.
inline int DecimalsOfPlainNumber(std::string_view field, double& value) {
  const size_t point = field.find('.');
  const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(field.size() - point - 1);
  if (std::from_chars(field.data(), field.data() + field.size(), value).ptr != field.data() + field.size()) return -1;
  char made[64];
  return std::string_view(made, static_cast<size_t>(WriteFixed(made, value, decimals) - made)) == field ? decimals
                                                                                                      : -1;
}

inline TextRecipe RecipeOf(std::string_view bytes) {
  TextRecipe recipe;
  recipe.bytes = bytes.size();
  auto literal = [&](std::string_view part) {
    if (part.empty()) return;
    if (recipe.pieces.empty() || recipe.pieces.back().decimals >= 0) {
      recipe.pieces.push_back({0, -1, recipe.text.size(), 0});
    }
    recipe.text += part;
    recipe.pieces.back().length += part.size();
  };
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = start;
    while (end < bytes.size() && !IsFieldEnd(bytes[end])) ++end;
    const std::string_view field = bytes.substr(start, end - start);
    double value = 0;
    const int decimals = field.empty() ? -1 : DecimalsOfPlainNumber(field, value);
    if (decimals >= 0) {
      recipe.pieces.push_back({value, decimals, 0, 0});
    } else {
      literal(field);
    }
    if (end < bytes.size()) literal(bytes.substr(end, 1));
    start = end + 1;
  }
  return recipe;
}

// The floor of making a file's text: its numbers formatted and the bytes
// between them appended, one after the other, by a plain loop.
inline std::string MakeText(const TextRecipe& recipe) {
  std::string out;
  out.reserve(recipe.bytes);
  char number[64];
  for (const TextRecipe::Piece& piece : recipe.pieces) {
    if (piece.decimals < 0) {
      out.append(recipe.text, piece.from, piece.length);
    } else {
      out.append(number, WriteFixed(number, piece.value, piece.decimals));
    }
  }
  return out;
}

// The CPU time this thread has taken, in seconds (the system's time in its
// calls included).
inline double ThreadCpuSeconds() {
  timespec now {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The CPU time `step` takes, in seconds.
template <class Step>
double CpuSecondsOf(Step step) {
  const double start = ThreadCpuSeconds();
  step();
  return ThreadCpuSeconds() - start;
}

// Each file's path moved into `folder`, with what it holds.
inline std::vector<std::pair<std::string, std::string>> FilesMovedTo(
    const std::vector<std::pair<std::string, std::string>>& files, const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> moved;
  for (const auto& [path, bytes] : files) moved.emplace_back(folder + path.substr(path.rfind('/')), bytes);
  return moved;
}

// A write of a full job beside its references: the job written once into a
// folder of its own (`written`, which gives its files as they lie); then the
// path (`write`), the same bytes committed as a group in another folder
// (CommitAsAGroup), and the same bytes made by a plain loop (MakeText). What
// the path takes beyond its commit is the making of its text. `problem` names
// a file whose recipe does not give it back byte for byte ("" when none).
template <class Folder>
struct WriteBesideReferences {
  WriteBesideReferences(std::vector<std::pair<std::string, std::string>> (*written)(App&, const Folder&),
                        void (*writeJob)(App&))
      : write(writeJob) {
    const auto files = written(app, folder);
    for (const auto& [path, bytes] : files) {
      recipes.push_back(RecipeOf(bytes));
      if (problem.empty() && (bytes.empty() || MakeText(recipes.back()) != bytes)) problem = path;
    }
    copies = FilesMovedTo(files, commitFolder.path);
  }
  void Path() { write(app); }
  void Commit() const { CommitAsAGroup(copies); }
  void TextFloor() const {
    for (const TextRecipe& recipe : recipes) benchmark::DoNotOptimize(MakeText(recipe));
  }

  void (*write)(App&);
  App app;
  const Folder folder;
  const Folder commitFolder;
  std::vector<TextRecipe> recipes;
  std::vector<std::pair<std::string, std::string>> copies;
  std::string problem;
};

// The write taken in turns with its references (WriteBesideReferences), so
// that a slow phase of a shared machine, however short, falls on all three
// alike: in each iteration the path, its commit and its text's floor, each
// once untimed first (as by TimeWarm). Their CPU times an iteration are the
// counters "path", "commit" and "text_floor", in milliseconds. A recipe that
// does not give its file back byte for byte fails the benchmark.
template <class Folder>
void TimeWriteInTurns(benchmark::State& state,
                      std::vector<std::pair<std::string, std::string>> (*written)(App&, const Folder&),
                      void (*write)(App&)) {
  WriteBesideReferences<Folder> job(written, write);
  if (!job.problem.empty()) {
    state.SkipWithError(("the plain loop does not make the bytes of " + job.problem).c_str());
    return;
  }
  // Each once untimed first, as TimeWarm runs a step.
  job.Path();
  job.Commit();
  job.TextFloor();
  double path = 0;
  double commit = 0;
  double textFloor = 0;
  for (auto _ : state) {
    path += CpuSecondsOf([&] { job.Path(); });
    commit += CpuSecondsOf([&] { job.Commit(); });
    textFloor += CpuSecondsOf([&] { job.TextFloor(); });
  }
  const auto perIteration = benchmark::Counter::kAvgIterations;
  state.counters["path"] = benchmark::Counter(path * 1e3, perIteration);
  state.counters["commit"] = benchmark::Counter(commit * 1e3, perIteration);
  state.counters["text_floor"] = benchmark::Counter(textFloor * 1e3, perIteration);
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

// The floor of a read of the job's files in `folder` (each program's own
// JobFilePaths): the same bytes read and split by a plain loop.
template <class Folder>
void ReadFloorOf(const Folder& folder) {
  benchmark::DoNotOptimize(ReadAndSplit(JobFilePaths(folder)));
}
