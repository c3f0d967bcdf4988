// What every fuzz target shares: a scratch folder of its own for the files an
// input becomes, emptied after each input and removed when the target ends, the
// outcomes a reader is allowed, and the round trip of a reader that has a writer.
//
// The scratch folder lies in $TMPDIR (else /tmp); fuzz/run gives each target a
// TMPDIR that it removes afterwards, so nothing is left behind even when a
// target dies on a finding. The Windows folder of the program (KRN_WINDOWS_DIR)
// is a folder inside it, and the scratch folder is the current folder while an
// input runs; libFuzzer's own folder is current again between inputs.
#pragma once

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/app.h"
#include "runtime/errors.h"
#include "runtime/events.h"
#include "runtime/text.h"
#include "shell/program.h"

namespace fuzz {

// The routine table is filled once, before the first App, as the program's main does.
inline const bool kProgramRoutinesInstalled = (InstallProgramRoutines(), true);

class Scratch {
 public:
  // Never destroyed: it is removed at exit, after the statics are gone.
  static Scratch& Get() {
    static Scratch* scratch = new Scratch;
    return *scratch;
  }

  // The folder in host form (ASCII, so also its CP932 form), without a "/" at its end.
  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Empties the scratch folder but for an empty Windows folder and makes it current.
  void Enter() const {
    std::error_code ec;
    std::filesystem::current_path(path_, ec);
    if (ec) Die("cannot enter the scratch folder " + path_);
    RemoveEntries(path_, "windows");
    RemoveEntries(path_ + "/windows", "");
    std::filesystem::create_directory(path_ + "/windows", ec);
  }

  // Empties the scratch folder and makes the folder current that was at the start.
  void Leave() const {
    Enter();
    std::error_code ec;
    std::filesystem::current_path(start_, ec);
  }

  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

 private:
  Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/krn-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) Die("cannot make a scratch folder in " + pattern);
    start_ = std::filesystem::current_path().string();
    path_ = std::filesystem::canonical(pattern).string();
    setenv("KRN_WINDOWS_DIR", (path_ + "/windows").c_str(), 1);
    std::atexit([] { Get().Remove(); });
    // Each input builds a fresh App, whose tables and window pictures are large
    // blocks: kept in the heap rather than mapped and unmapped every time, they
    // cost no page faults, which makes the fast targets about three times faster.
    // (AddressSanitizer's allocator ignores this.)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
  }

  static void RemoveEntries(const std::string& folder, std::string_view keep) {
    std::error_code ec;
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      if (entry.path().filename() != keep) entries.push_back(entry.path());
    }
    for (const auto& entry : entries) std::filesystem::remove_all(entry, ec);
  }

  void Remove() const {
    std::error_code ec;
    std::filesystem::current_path(start_, ec);
    std::filesystem::remove_all(path_, ec);
  }

  [[noreturn]] static void Die(const std::string& message) {
    std::fprintf(stderr, "fuzz: %s\n", message.c_str());
    std::abort();
  }

  std::string path_;
  std::string start_;
};

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The scratch folder as the job folder and the data folder.
inline void UseScratchFolders(App& app) {
  app.shell.JobFolder = Scratch::Get().path() + "/";
  app.shell.DataFolder = app.shell.JobFolder;
}

// The job JOB.PRN in the scratch folder, with its connection-line file JOB.SEN.
inline void UseScratchJob(App& app) {
  UseScratchFolders(app);
  app.settings.ZA = "JOB";
  app.job.FileExtension = ".PRN";
}

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The whole file at `path`; empty when there is none.
inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A property of a reader that does not hold: said on standard error, then the
// target stops as on a crash, so that libFuzzer keeps the input as a finding
// and the replay of the seeds fails.
[[noreturn]] inline void Violated(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// Runs `work` on a file the program wrote itself, which must read (or write)
// without a refusal, a run-time error or a question.
template <class Work>
void MustSucceed(const std::string& what, Work&& work) {
  try {
    work();
  } catch (...) {
    Violated(what + " was refused");
  }
}

// The line of `text` around byte `at`, control and non-ASCII bytes as \xNN.
inline std::string LineAround(const std::string& text, size_t at) {
  const size_t start = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;  // npos + 1 is 0
  const size_t end = std::min(text.find('\n', at), text.size());
  std::string shown;
  for (size_t i = start; i < end && i < start + 120; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, c < 32 || c > 126 ? "\\x%02X" : "%c", c);
    shown += escaped;
  }
  return "\"" + shown + "\"";
}

// `text` without the blanks at the ends of its lines.
inline std::string WithoutBlanksAtLineEnds(const std::string& text) {
  std::string out;
  size_t blanks = 0;
  for (char c : text) {
    if (c == ' ') {
      ++blanks;
      continue;
    }
    if (c != '\r' && c != '\n') out.append(blanks, ' ');
    blanks = 0;
    out += c;
  }
  return out;
}

// The round trip of a reader with a writer: what was read, written (`written`),
// read again and written again (`again`) is the same file, byte for byte, or
// with `blanksAtLineEnds` but for the blanks at the ends of lines.
inline void SameAgain(const std::string& what, std::string written, std::string again,
                      bool blanksAtLineEnds = false) {
  if (blanksAtLineEnds) {
    written = WithoutBlanksAtLineEnds(written);
    again = WithoutBlanksAtLineEnds(again);
  }
  if (written == again) return;
  const auto differ = std::mismatch(written.begin(), written.end(), again.begin(), again.end());
  const auto at = static_cast<size_t>(differ.first - written.begin());
  Violated(what + " read back and written again differs from the first writing at byte " +
           std::to_string(at) + ":\n  first " + LineAround(written, at) + "\n  again " +
           LineAround(again, at));
}

// Runs one input's work in a fresh scratch folder. A reader may refuse a file
// with a run-time error, and the program may end because the (empty) script
// ran out when something asked for input; anything else that escapes is a finding.
template <class Work>
void RunInput(Work&& work) {
  Scratch::Get().Enter();
  try {
    work();
  } catch (const RtError&) {
  } catch (const RtScriptEnded&) {
  }
  Scratch::Get().Leave();
}

// Whether `again` is `first` as a file that writes it with `decimals` places
// holds it: off by at most half its last place (and the 1e-7 that the
// roundings add to a half), or by what a double can tell at that size.
inline bool SameToDecimals(double first, double again, int decimals) {
  const double halfPlace = 0.5 * std::pow(10.0, -decimals);
  return std::fabs(again - first) <= halfPlace + 2e-7 + 4e-16 * std::fabs(first);
}

// Point `i` of `p` for a message: name, X, Y, Z and attribute.
inline std::string PointText(const points::Store& p, int i) {
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, " %.10g %.10g %.10g ", p.PointX(i), p.PointY(i), p.PointZ(i));
  return LineAround(p.PointName(i) + numbers + p.PointAttribute(i), 0);
}

// The points of two jobs, the second read back from what the first wrote, are
// the same as far as the file holds them: as many, names (cut to `nameBytes`)
// and attributes alike, X and Y to `xyDecimals` places and Z to `zDecimals`.
inline void SamePointsAgain(const std::string& what, const App& first, const App& again, int nameBytes,
                            int xyDecimals, int zDecimals) {
  const points::Store& a = first.points;
  const points::Store& b = again.points;
  if (a.PointCount() != b.PointCount()) {
    Violated(what + ": " + std::to_string(static_cast<int>(a.PointCount())) + " points read, " +
             std::to_string(static_cast<int>(b.PointCount())) + " read back");
  }
  for (int i = 1; i <= static_cast<int>(a.PointCount()); ++i) {
    const std::string name = rt::CutBytes(a.PointName(i), nameBytes);
    const bool same = b.PointName(i) == name && b.PointAttribute(i) == a.PointAttribute(i) &&
                      SameToDecimals(a.PointX(i), b.PointX(i), xyDecimals) &&
                      SameToDecimals(a.PointY(i), b.PointY(i), xyDecimals) &&
                      SameToDecimals(a.PointZ(i), b.PointZ(i), zDecimals);
    if (!same) {
      Violated(what + ": point " + std::to_string(i) + " read back differs: " + PointText(a, i) + " became " +
               PointText(b, i));
    }
  }
}

}  // namespace fuzz
