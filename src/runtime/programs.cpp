/*
 * Runs outside programs for the program's shell calls. RtShell resolves a program to a role
 * (kByName roles come from the file name), takes the command from the role's KRN_ variable or a
 * default, records the call and a transcript line, and spawns the process with posix_spawnp.
 * Processes not waited for stay in ProgramState.running; unwatched ones are reaped at the next
 * shell call. Ones marked by WatchLastProgram stay until CollectEndedPrograms reads their exit
 * status and reports failures. WatchLastProgram must come right after the RtShell that started the
 * process, since every RtShell call resets lastStarted first.
 */
#include "runtime/programs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "runtime/errors.h"
#include "runtime/folders.h"
#include "runtime/programs_state.h"
#include "runtime/runtime.h"
#include "runtime/sound_state.h"
#include "runtime/text.h"

// Passed to posix_spawnp, so each child gets this process's whole environment, KRN_ variables
// included.
extern char** environ;

namespace {

using rt::ProgramRole;

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The words of a command line, split at blanks and tabs.
std::vector<std::string> Words(std::string_view text) {
  // There is no quoting, so a word never holds a blank. Empty or blank-only text gives no words.
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = text.find_first_not_of(" \t", pos);
    if (start == std::string_view::npos) break;
    // When no blank follows, find_first_of gives npos, and the minimum clamps the word's end to
    // the end of the text.
    const size_t end = std::min(text.find_first_of(" \t", start), text.size());
    words.emplace_back(text.substr(start, end - start));
    pos = end;
  }
  return words;
}

std::vector<std::string> EnvironmentCommand(const char* name) {
  const char* value = std::getenv(name);
  return value ? Words(value) : std::vector<std::string>{};
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool IsHostProgram(const std::string& hostProgram) {
  if (hostProgram.empty()) return false;
  // A name with a slash must be an executable regular file at that path; a bare name must be found
  // on PATH.
  if (hostProgram.find('/') != std::string::npos) return IsExecutableFile(hostProgram);
  return !rt::FindOnPath(hostProgram).empty();
}

std::vector<std::string> EditorCommand(const std::string& hostProgram) {
  if (IsHostProgram(hostProgram)) return {hostProgram};
  for (const char* name : {"VISUAL", "EDITOR"}) {
    if (auto command = EnvironmentCommand(name); !command.empty()) return command;
  }
  return {"xdg-open"};
}

std::vector<std::string> DefaultCommand(const std::string& hostProgram, ProgramRole role) {
  switch (role) {
    case ProgramRole::kEditor:
      return EditorCommand(hostProgram);
    case ProgramRole::kSpreadsheet:
      return {"libreoffice", "--calc"};
    case ProgramRole::kFileViewer:
      return {"xdg-open"};
    default:
      // kCad and kDatumConverter run the program itself. An empty host name gives no command,
      // which RtShell raises as kErrProgramNotFound.
      if (hostProgram.empty()) return {};
      return {hostProgram};
  }
}

// Removes the leading Windows switches of the file explorer ("/n,", "/e,",
// "/select,", "/root,").
std::string_view WithoutExplorerSwitches(std::string_view parameter) {
  static constexpr std::string_view kSwitches[] = {"/N,", "/E,", "/SELECT,", "/ROOT,"};
  // Repeats until a full pass strips nothing, so switches come off in any order and any case.
  // Example "/select,/e,x": the first pass drops "/select,", the second drops "/e,", the third
  // finds none, leaving "x".
  for (bool dropped = true; dropped;) {
    dropped = false;
    for (std::string_view sw : kSwitches) {
      if (parameter.size() >= sw.size() && Upper(parameter.substr(0, sw.size())) == sw) {
        parameter.remove_prefix(sw.size());
        dropped = true;
      }
    }
  }
  return parameter;
}

std::string TranscriptLine(std::string_view program, std::string_view parameter) {
  std::string line = "[program] " + rt::Cp932ToUtf8(program);
  if (!parameter.empty()) line += " " + rt::Cp932ToUtf8(parameter);
  return line;
}

// The line of a program that a KRN_ variable replaced: the command that runs,
// with its parameter as the command gets it.
std::string ReplacedTranscriptLine(const std::vector<std::string>& command) {
  std::string line = "[program]";
  for (const std::string& word : command) line += " " + word;
  return line;
}

}  // namespace

void RtShell(std::string_view program, std::string_view parameter, bool wait, int showCommand,
             rt::ProgramRole role, std::source_location where) {
  if (parameter.size() > rt::kMaxShellParameter) RtRaise(kErrIllegalArgument, where);
  Runtime& runtime = CurrentRuntime();
  ProgramState& state = *runtime.programs;
  // A watched program that has ended waits for the next question to be said.
  std::vector<pid_t> unwatched;
  // Watched pids stay in running untouched: reaping them here would lose the exit status
  // CollectEndedPrograms reports. Unwatched pids still running after CollectEnded are put back.
  std::erase_if(state.running, [&](pid_t pid) {
    if (state.watched.contains(pid)) return false;
    unwatched.push_back(pid);
    return true;
  });
  rt::CollectEnded(unwatched);
  state.running.insert(state.running.end(), unwatched.begin(), unwatched.end());
  // Reset before anything can raise, so WatchLastProgram never picks up a process from an earlier
  // call.
  state.lastStarted = -1;
  const ProgramRole resolved = rt::RoleOf(program, role);
  state.calls.push_back({std::string(program), std::string(parameter), wait, showCommand, {}});
  const bool configured = rt::IsConfigured(resolved);
  if (!configured) RtNote(TranscriptLine(program, parameter));
  // Headless, an unconfigured role ends with the call recorded and its transcript line noted;
  // nothing is started.
  if (runtime.headless && !configured) return;

  std::vector<std::string> command = rt::HostCommandFor(program, resolved);
  if (command.empty()) RtRaise(kErrProgramNotFound, where);
  if (std::string hostParameter = rt::HostParameter(parameter, resolved); !hostParameter.empty()) {
    command.push_back(std::move(hostParameter));
  }
  if (configured) RtNote(ReplacedTranscriptLine(command));
  const pid_t pid = rt::StartProcess(command, false);
  if (pid < 0) RtRaise(kErrProgramNotFound, where);
  // Set only after a successful spawn. A call that raised keeps an empty hostCommand, but it also
  // leaves lastStarted at -1.
  state.calls.back().hostCommand = command;
  if (wait) {
    rt::WaitForProcess(pid);
  } else {
    state.running.push_back(pid);
    state.lastStarted = pid;
  }
}

namespace rt {

ProgramRole RoleOf(std::string_view program, ProgramRole role) {
  if (role != ProgramRole::kByName) return role;
  std::string name = Upper(std::filesystem::path(HostPath(program)).filename().string());
  // Example: "notepad.exe" gives "NOTEPAD.EXE", then "NOTEPAD" and kEditor. A name of exactly
  // ".EXE" keeps its suffix.
  if (name.size() > 4 && name.ends_with(".EXE")) name.resize(name.size() - 4);
  if (name == "NOTEPAD") return ProgramRole::kEditor;
  if (name == "EXCEL") return ProgramRole::kSpreadsheet;
  if (name == "EXPLORER") return ProgramRole::kFileViewer;
  if (name == "TKY2JGD") return ProgramRole::kDatumConverter;
  return ProgramRole::kCad;
}

const char* RoleVariable(ProgramRole role) {
  switch (role) {
    case ProgramRole::kEditor:
      return "KRN_EDITOR";
    case ProgramRole::kSpreadsheet:
      return "KRN_SPREADSHEET";
    case ProgramRole::kFileViewer:
      return "KRN_FILE_VIEWER";
    case ProgramRole::kDatumConverter:
      return "KRN_DATUM_CONVERTER";
    case ProgramRole::kCad:
    case ProgramRole::kByName:
      break;
  }
  // kCad, kByName and any role not listed all share KRN_CAD.
  return "KRN_CAD";
}

bool IsConfigured(ProgramRole role) {
  const char* value = std::getenv(RoleVariable(role));
  // A variable holding only blanks and tabs counts as unset.
  return value && !Words(value).empty();
}

std::vector<std::string> HostCommandFor(std::string_view program, ProgramRole role) {
  // Resolved again here, so callers may pass kByName.
  role = RoleOf(program, role);
  if (auto configured = EnvironmentCommand(RoleVariable(role)); !configured.empty()) {
    return configured;
  }
  return DefaultCommand(HostPath(program), role);
}

std::string HostParameter(std::string_view parameter, ProgramRole role) {
  if (role == ProgramRole::kFileViewer) parameter = WithoutExplorerSwitches(parameter);
  return parameter.empty() ? std::string() : HostPath(parameter);
}

std::string FindOnPath(std::string_view name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string_view::npos) {
    std::string path(name);
    return IsExecutableFile(path) ? path : std::string();
  }
  const char* searchPath = std::getenv("PATH");
  const std::string_view folders = searchPath ? searchPath : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  // `<=` also visits the empty entry after a trailing colon. Example "/bin:": "/bin" is tried,
  // then start equals the length, the entry is empty and "." is tried.
  while (start <= folders.size()) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::string_view folder = folders.substr(start, end - start);
    std::string candidate = std::string(folder.empty() ? "." : folder) + "/" + std::string(name);
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

pid_t StartProcess(const std::vector<std::string>& argv, bool quiet) {
  if (argv.empty() || argv.front().empty()) return -1;
  std::vector<char*> args;
  // posix_spawnp takes non-const pointers. The strings in argv outlive the call, and the array
  // must end in a null pointer.
  for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The program gets none of our open files (job files, serial ports) beyond the
  // standard three.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // Quiet children get /dev/null for input and output, so they neither read from nor write to this
  // process's terminal.
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  // The child starts with no blocked signals, whatever this thread blocks.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, args.front(), &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // Any nonzero result from posix_spawnp gives -1, which callers treat as a program not found.
  return failed ? -1 : pid;
}

void WaitForProcess(pid_t pid) {
  int status = 0;
  // Retried only when a signal interrupts the wait. Any other error ends the wait, and the exit
  // status is dropped.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

void CollectEnded(std::vector<pid_t>& processes) {
  std::erase_if(processes, [](pid_t pid) {
    int status = 0;
    const pid_t result = waitpid(pid, &status, WNOHANG);
    // Drops pids that were reaped, and pids waitpid refuses for a reason other than EINTR (no
    // longer a child). Pids still running (result 0) are kept.
    return result == pid || (result < 0 && errno != EINTR);
  });
}

void WatchLastProgram(std::string failureNote) {
  ProgramState& state = *CurrentRuntime().programs;
  if (state.lastStarted <= 0) return;
  // lastStarted > 0 means the last call spawned without waiting, so its hostCommand is set and has
  // a first word.
  state.watched[state.lastStarted] = {std::move(failureNote), state.calls.back().hostCommand.front()};
}

std::vector<FailedProgram> CollectEndedPrograms() {
  Runtime& runtime = CurrentRuntime();
  ProgramState& state = *runtime.programs;
  std::vector<FailedProgram> failed;
  std::erase_if(state.running, [&](pid_t pid) {
    int status = 0;
    const pid_t result = waitpid(pid, &status, WNOHANG);
    if (result == 0 || (result < 0 && errno == EINTR)) return false;  // still running
    const auto watched = state.watched.find(pid);
    if (watched == state.watched.end()) return true;
    // A waitpid error other than EINTR leaves the status unknown, and the program counts as
    // succeeded.
    const bool succeeded = result != pid || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (!succeeded) {
      // A program killed by a signal reports 128 plus the signal number. Example: SIGTERM (15)
      // gives 143.
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      failed.push_back({watched->second.note, watched->second.command, code});
    }
    state.watched.erase(watched);
    return true;
  });
  // Sound players' processes are reaped on the same occasion, with no status kept.
  CollectEnded(runtime.sound->players);
  return failed;
}

}  // namespace rt
