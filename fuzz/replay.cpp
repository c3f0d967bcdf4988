// fuzz_replay TARGET PATH...: feeds every input of the PATHs (files, and the
// files of folders, in name order) once to the fuzz target TARGET, as libFuzzer
// runs its seeds: the empty input first, then each file in a buffer of exactly
// its size, so that the sanitizers see a read past its end.
//
// The checking build (make test) links every target into this one program with
// the program's own libraries, sanitizers on: each target's entry point is
// compiled under a name of its own (replay_targets.h, written by
// fuzz/checks.cmake). Each input is named on standard error before it runs, so
// that a crash, a sanitizer report or a hang names the input that caused it.
// The status is 0 when every input ran, 2 for a wrong command line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "replay_targets.h"

namespace {

namespace fs = std::filesystem;

using Target = int (*)(const uint8_t*, size_t);

Target FindTarget(std::string_view name) {
  if (name.ends_with("_fuzz")) name.remove_suffix(5);
  for (const ReplayTarget& target : kReplayTargets) {
    if (name == target.name) return target.run;
  }
  return nullptr;
}

// The files of `path` in name order (a file is its own list); false when it is missing.
bool CollectInputs(const fs::path& path, std::vector<fs::path>& inputs) {
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {
    inputs.push_back(path);
    return true;
  }
  if (!fs::is_directory(path, ec)) return false;
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(path, ec)) {
    if (entry.is_regular_file(ec)) found.push_back(entry.path());
  }
  if (ec) return false;
  std::sort(found.begin(), found.end());
  inputs.insert(inputs.end(), found.begin(), found.end());
  return true;
}

bool ReadInput(const fs::path& path, std::vector<char>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  bytes.assign(text.begin(), text.end());
  return !in.bad();
}

void Run(Target target, const std::string& label, const std::vector<char>& bytes) {
  std::fprintf(stderr, "input %s (%zu bytes)\n", label.c_str(), bytes.size());
  std::fflush(stderr);
  // A buffer of exactly the input's size, as libFuzzer gives: reading past it is a finding.
  std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
  std::copy(bytes.begin(), bytes.end(), data.get());
  target(data.get(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fuzz_replay TARGET PATH...\n");
    return 2;
  }
  const Target target = FindTarget(argv[1]);
  if (!target) {
    std::fprintf(stderr, "fuzz_replay: no fuzz target %s\n", argv[1]);
    return 2;
  }
  std::vector<fs::path> inputs;
  for (int i = 2; i < argc; ++i) {
    if (!CollectInputs(argv[i], inputs)) {
      std::fprintf(stderr, "fuzz_replay: %s is neither a file nor a readable folder\n", argv[i]);
      return 2;
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "fuzz_replay: no inputs for %s in the paths given\n", argv[1]);
    return 2;
  }
  Run(target, "(empty)", {});
  std::vector<char> bytes;
  for (const fs::path& input : inputs) {
    if (!ReadInput(input, bytes)) {
      std::fprintf(stderr, "fuzz_replay: cannot read %s\n", input.c_str());
      return 2;
    }
    Run(target, input.string(), bytes);
  }
  std::fprintf(stderr, "%s: %zu inputs and the empty one, nothing found\n", argv[1], inputs.size());
  return 0;
}
