// Start-up: the program started as a person starts it in a fresh folder that
// holds the files it ships (so the navigator draws its menu picture), until it
// waits at the main menu's first prompt. The script is empty, so the program
// ends right there: the time is that of the whole run, start-up and the
// program's end, as a new process (loading the libraries included).
//
// The end at once: the same run ended by choice 11 and OK, whose sound
// ("tada.wav") plays for two seconds in a player of its own. The program does
// not wait for it, so the run takes about as long as the start-up alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/u8.h"

extern char** environ;

namespace {

constexpr int kSoundSeconds = 2;

// A folder of its own with a copy of the shipped files and a Windows folder,
// removed at the end.
struct StartFolder {
  StartFolder() {
    char name[] = "/tmp/bench_startup.XXXXXX";
    path = mkdtemp(name);
    std::filesystem::copy(U8(KRN_DATA), path, std::filesystem::copy_options::recursive);
    std::filesystem::create_directory(path + "/windows");
  }
  ~StartFolder() { std::filesystem::remove_all(path); }
  // Writes `text` into the file `name` of the folder.
  void Write(const std::string& name, const std::string& text, std::filesystem::perms perms = {}) const {
    std::ofstream(path + "/" + name, std::ios::binary) << text;
    if (perms != std::filesystem::perms{}) std::filesystem::permissions(path + "/" + name, perms);
  }
  std::string path;
};

// Runs `krn --headless` in the folder on `script` (a file of the folder; none:
// an empty script), with `pathFirst` before the PATH when given; its exit status.
int RunProgram(const StartFolder& folder, const std::string& script = {}, const std::string& pathFirst = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string input = script.empty() ? "/dev/null" : folder.path + "/" + script;
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.path.c_str());
  std::vector<std::string> variables = {"KRN_WINDOWS_DIR=" + folder.path + "/windows",
                                        "KRN_CLOCK=2026-12-10T09:30:00"};
  for (char** e = environ; *e; ++e) {
    const std::string_view v(*e);
    if (v.starts_with("PATH=") && !pathFirst.empty()) {
      variables.push_back("PATH=" + pathFirst + ":" + std::string(v.substr(5)));
    } else if (!v.starts_with("KRN_") && !v.starts_with("DISPLAY=") && !v.starts_with("WAYLAND_DISPLAY=")) {
      variables.emplace_back(v);
    }
  }
  std::vector<char*> env;
  for (std::string& v : variables) env.push_back(v.data());
  env.push_back(nullptr);
  std::string program = U8(KRN_PROGRAM);
  char headless[] = "--headless";
  char* argv[] = {program.data(), headless, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartUpToFirstPrompt(benchmark::State& state) {
  StartFolder folder;
  for (auto _ : state) {
    if (RunProgram(folder) != 0) state.SkipWithError("the program did not end cleanly");
  }
}
BENCHMARK(BM_StartUpToFirstPrompt)->UseRealTime()->Unit(benchmark::kMillisecond);

// The end's sound is a wave of the Windows folder's media folder; the player
// the program finds first on the PATH plays it for kSoundSeconds.
void BM_StartUpAndTheEndWhileItsSoundPlays(benchmark::State& state) {
  StartFolder folder;
  std::filesystem::create_directories(folder.path + "/windows/media");
  std::filesystem::create_directory(folder.path + "/player");
  folder.Write("windows/media/tada.wav", "RIFF");
  folder.Write("player/paplay", "#!/bin/sh\nsleep " + std::to_string(kSoundSeconds) + "\n",
               std::filesystem::perms::owner_all);
  folder.Write("end.txt", "11\n!ok\n");
  for (auto _ : state) {
    if (RunProgram(folder, "end.txt", folder.path + "/player") != 0) {
      state.SkipWithError("the program did not end cleanly");
    }
  }
}
BENCHMARK(BM_StartUpAndTheEndWhileItsSoundPlays)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
