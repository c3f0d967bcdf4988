// Scripted sessions: runs a program headless ("PROGRAM --headless [ARGS]") on a
// script, in a fresh temporary data folder (its current folder) with a fresh
// Windows folder (KRN_WINDOWS_DIR), a fixed clock (KRN_CLOCK) and capped waits
// on its serial ports (KRN_COM_TIMEOUT_CAP), and collects
// its exit status, its transcript and what it wrote on standard error. The data
// folder lives as long as the result, so that the files written can be checked.
// Also the checks the session tests share on a transcript.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/temp_folder.h"
#include "support/default_signals.h"
#include "support/port_waits.h"
#include "support/sanitizer_report.h"
#include "support/source_tree.h"
#include "support/u8.h"

extern char** environ;

namespace scripted {

// The fixed start time of every session.
inline constexpr const char* kSessionClock = "2026-12-10T09:30:00";

// The longest a session's port waits, in ms, for the quiet after a peer's
// answer, such as the quiet that ends a receive, so that it costs this instead
// of the real time-out; the answer itself (the first byte after the port was
// opened or written to) is waited for as bytes that are due, however late a
// busy machine brings it (support/port_waits.h).
inline constexpr int kSessionPortWaitMs = 1000;

// The caps of a session's port waits (KRN_COM_TIMEOUT_CAP): a peer that
// answers; one that never sends, whose every wait costs kSessionPortWaitMs; the
// real time-outs, for the sessions that wait each of them out.
inline RtComCap AnsweringPeerWaits() { return AnsweringPeerCap(kSessionPortWaitMs); }
inline RtComCap SilentPeerWaits() { return SilentPeerCap(kSessionPortWaitMs); }
inline constexpr RtComCap kRealPortWaits{};

// Files to put into a folder before a session: (name, bytes).
using Files = std::vector<std::pair<std::string, std::string>>;

struct SessionResult {
  int status = -1;          // exit status; -1 when the program did not exit normally
  std::string transcript;   // standard output (UTF-8)
  std::string errors;       // standard error
  std::shared_ptr<TempFolder> dataFolder;
  std::shared_ptr<TempFolder> windowsFolder;

  // The transcript split into lines.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(transcript);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // True when the transcript holds `line` as one of its lines.
  bool HasLine(const std::string& line) const {
    for (const std::string& l : Lines()) {
      if (l == line) return true;
    }
    return false;
  }
  // A file of the data folder (empty when it is missing).
  std::string File(const std::string& name) const { return ReadHostFile(*dataFolder / name); }
};

// The sanitizers' options of a session's program: the symbolizer off
// (support/sanitizer_report.h says why), before the test's own options, which
// win over it (ASAN_OPTIONS=symbolize=1 names the frames in the program itself).
inline std::string SessionSanitizerOptions(const char* testOptions) {
  std::string options = "ASAN_OPTIONS=symbolize=0";
  if (testOptions && *testOptions) options += std::string(":") + testOptions;
  return options;
}

// The environment of the session: ours, with the Windows folder, the clock,
// the cap of the port waits and the sanitizers' options set.
inline std::vector<std::string> SessionEnvironment(const std::string& windowsFolder,
                                                   RtComCap portWaits = AnsweringPeerWaits(),
                                                   const std::string& fullDisk = "") {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.starts_with("KRN_WINDOWS_DIR=") || entry.starts_with("KRN_CLOCK=") ||
        entry.starts_with("KRN_COM_TIMEOUT_CAP=") || entry.starts_with("KRN_FULL_DISK=") ||
        entry.starts_with("ASAN_OPTIONS=")) {
      continue;
    }
    env.push_back(entry);
  }
  env.push_back(SessionSanitizerOptions(getenv("ASAN_OPTIONS")));
  env.push_back("KRN_WINDOWS_DIR=" + windowsFolder);
  env.push_back(std::string("KRN_CLOCK=") + kSessionClock);
  env.push_back("KRN_COM_TIMEOUT_CAP=" + std::to_string(portWaits.answerMs) + "," +
                std::to_string(portWaits.quietMs));
  if (!fullDisk.empty()) env.push_back("KRN_FULL_DISK=" + fullDisk);
  return env;
}

inline std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& w : words) pointers.push_back(w.data());
  pointers.push_back(nullptr);
  return pointers;
}

// How to start a program headless: its words after "--headless", its folders,
// and where its standard streams go.
struct Launch {
  std::string program;
  std::vector<std::string> args;
  bool headless = true;       // "--headless" before args; false: args alone
  std::string dataFolder;     // its current folder
  std::string windowsFolder;  // KRN_WINDOWS_DIR
  int input = -1;             // becomes its standard input
  std::string output;         // file for its standard output
  std::string errors;         // file for its standard error
  long fileSizeLimit = -1;    // its largest file in bytes (RLIMIT_FSIZE); -1 none
  long addressSpaceLimit = -1;  // its address space in bytes (RLIMIT_AS, ulimit -v); -1 none
  RtComCap portWaits = AnsweringPeerWaits();  // KRN_COM_TIMEOUT_CAP
  std::string fullDisk{};     // KRN_FULL_DISK: a folder that stands for a full disk; "" none
  std::vector<std::string> environment{};  // "NAME=value" in place of the test's own NAME
  int outputPipe = -1;        // when set, its standard output instead of `output`
  // Started as a shell starts a job at a terminal: in a process group of its
  // own, which a stop signal stops whatever group the test program runs in,
  // and with SIGQUIT and SIGTSTP at their default, so that a test may send
  // them as the terminal sends them for Ctrl-\ and Ctrl-Z.
  bool asAJob = false;
};

// What a session's data folder and process get besides their files.
struct SessionOptions {
  // Folders made in the data folder (relative names) before its files are put there.
  std::vector<std::string> folders;
  // Files and folders of the data folder (relative names) that lose every
  // write permission bit before the program starts: read-only even for root.
  std::vector<std::string> readOnly;
  // The largest file the program may write, in bytes; -1 for no limit. The
  // transcript then comes through a pipe, which the limit does not bind.
  long fileSizeLimit = -1;
  // Its address space in bytes (ulimit -v); -1 for no limit.
  long addressSpaceLimit = -1;
  // A folder of the data folder (relative name) that stands for a full disk
  // (KRN_FULL_DISK); "" for none.
  std::string fullDisk;
  // The caps of the waits on a port (AnsweringPeerWaits, SilentPeerWaits or
  // kRealPortWaits).
  RtComCap portWaits = AnsweringPeerWaits();
  // Files to put into the Windows folder (the pointer file KRN2000.INI, say).
  Files windowsFiles;
  // "NAME=value" in place of the test's own NAME (XDG_CACHE_HOME, say).
  std::vector<std::string> environment{};
  // A folder of the data folder (relative name, made with its parents) that
  // the program starts in; "" for the data folder itself.
  std::string startFolder{};
};

// The options of a session that waits out a port's real time-outs.
inline SessionOptions WithRealPortWaits() {
  SessionOptions options;
  options.portWaits = kRealPortWaits;
  return options;
}

// What a session's program wrote on standard error, a sanitizer's report in
// it with its frames named.
inline std::string SessionErrors(const std::string& errorsFile) {
  return sanitizer_report::Symbolized(ReadHostFile(errorsFile));
}

// Starts the program of `launch`; its process id, or -1 when it could not be
// forked. A child that cannot set itself up exits with 126, one that cannot
// run the program with 127. The program starts with the termination signals
// at their default (support/default_signals.h).
inline pid_t StartHeadless(const Launch& launch) {
  std::vector<std::string> argv = {launch.program};
  if (launch.headless) argv.push_back("--headless");
  argv.insert(argv.end(), launch.args.begin(), launch.args.end());
  std::vector<std::string> env = SessionEnvironment(launch.windowsFolder, launch.portWaits, launch.fullDisk);
  for (const std::string& entry : launch.environment) {
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(env, [&name](const std::string& e) { return e.starts_with(name); });
    env.push_back(entry);
  }
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envPointers = Pointers(env);

  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int outFd =
      launch.outputPipe >= 0 ? launch.outputPipe : open(launch.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errFd = open(launch.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (launch.input < 0 || outFd < 0 || errFd < 0 || chdir(launch.dataFolder.c_str()) != 0 ||
      dup2(launch.input, 0) < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) {
    _exit(126);
  }
  if (launch.fileSizeLimit >= 0) {
    const rlimit limit{static_cast<rlim_t>(launch.fileSizeLimit),
                       static_cast<rlim_t>(launch.fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
  if (launch.addressSpaceLimit >= 0) {
    const rlimit limit{static_cast<rlim_t>(launch.addressSpaceLimit),
                       static_cast<rlim_t>(launch.addressSpaceLimit)};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
  }
  // The sessions send the program SIGTERM, SIGINT and SIGHUP: none may stay
  // ignored from the test program's own start.
  TerminationSignalsAtDefault();
  if (launch.asAJob) {
    if (setpgid(0, 0) != 0) _exit(126);
    SignalsAtDefault({SIGQUIT, SIGTSTP});
  }
  execve(argvPointers[0], argvPointers.data(), envPointers.data());
  _exit(127);
}

// Runs `program` headless on `script` (UTF-8) with `args` after "--headless",
// after putting `dataFiles` into the data folder. Without `headless`, the
// program gets `args` alone.
inline SessionResult RunSession(const std::string& program, const std::string& script,
                                const std::vector<std::string>& args = {},
                                const Files& dataFiles = {}, bool headless = true,
                                const SessionOptions& options = {}) {
  SessionResult result;
  result.dataFolder = std::make_shared<TempFolder>();
  result.windowsFolder = std::make_shared<TempFolder>();
  const TempFolder io;
  for (const std::string& name : options.folders) mkdir((*result.dataFolder / name).c_str(), 0700);
  const std::string startFolder =
      options.startFolder.empty() ? result.dataFolder->path() : *result.dataFolder / options.startFolder;
  std::filesystem::create_directories(startFolder);
  for (const auto& [name, bytes] : dataFiles) WriteHostFile(*result.dataFolder / name, bytes);
  for (const auto& [name, bytes] : options.windowsFiles) {
    WriteHostFile(*result.windowsFolder / name, bytes);
  }
  for (const std::string& name : options.readOnly) {
    const std::string path = *result.dataFolder / name;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) chmod(path.c_str(), st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
  }
  WriteHostFile(io / "script", script);

  const int scriptFd = open((io / "script").c_str(), O_RDONLY);
  // Under a file size limit the transcript comes through a pipe, which the
  // limit does not bind.
  int transcriptPipe[2] = {-1, -1};
  if (options.fileSizeLimit >= 0 && pipe(transcriptPipe) != 0) transcriptPipe[0] = transcriptPipe[1] = -1;
  const pid_t pid = StartHeadless({.program = program,
                                   .args = args,
                                   .headless = headless,
                                   .dataFolder = startFolder,
                                   .windowsFolder = result.windowsFolder->path(),
                                   .input = scriptFd,
                                   .output = io / "out",
                                   .errors = io / "err",
                                   .fileSizeLimit = options.fileSizeLimit,
                                   .addressSpaceLimit = options.addressSpaceLimit,
                                   .portWaits = options.portWaits,
                                   .fullDisk = options.fullDisk.empty() ? "" : *result.dataFolder / options.fullDisk,
                                   .environment = options.environment,
                                   .outputPipe = transcriptPipe[1]});
  if (scriptFd >= 0) close(scriptFd);
  if (transcriptPipe[1] >= 0) {
    close(transcriptPipe[1]);
    char buffer[65536];
    for (ssize_t n; (n = read(transcriptPipe[0], buffer, sizeof buffer)) > 0;) {
      result.transcript.append(buffer, static_cast<size_t>(n));
    }
    close(transcriptPipe[0]);
  }
  int wstatus = 0;
  if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) {
    result.status = WEXITSTATUS(wstatus);
  }
  if (transcriptPipe[1] < 0) result.transcript = ReadHostFile(io / "out");
  result.errors = SessionErrors(io / "err");
  return result;
}

// The work folder (".krn-work-" and six letters) that a program running in the
// data folder `dataFolder` made there, as a path ending in "/"; "" when there
// is none (a program that ended, or has not made it yet).
inline std::string WorkFolderIn(const std::string& dataFolder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".krn-work-") && entry.is_directory()) return entry.path().string() + "/";
  }
  return "";
}

// The program itself (not a stand-in) headless on `script`; every test program
// is built knowing where it is (KRN_BINARY).
inline SessionResult Krn(const std::string& script, const std::vector<std::string>& args = {},
                         const Files& dataFiles = {}, const SessionOptions& options = {}) {
  return RunSession(U8(KRN_BINARY), script, args, dataFiles, true, options);
}

// The program itself started with exactly `args` (no "--headless" added), on an
// empty standard input: for what its command line alone decides.
inline SessionResult KrnCommand(const std::vector<std::string>& args) {
  return RunSession(U8(KRN_BINARY), "", args, {}, false);
}

// A file of the repository (the folder above tests/), as "README.md".
inline std::string RepositoryFile(const std::string& name) { return ReadHostFile(SourceTree() + "/" + name); }

// The contents of a file the program ships (data/ at the top of the source tree).
inline std::string ShippedFile(const std::string& name) { return RepositoryFile("data/" + name); }

// The n-th fenced block (from 0) after the line `heading` in `markdown`, with
// its last line end; "" when there is none.
inline std::string FencedBlockAfter(const std::string& markdown, const std::string& heading, int n = 0) {
  size_t at = markdown.find("\n" + heading + "\n");
  if (at == std::string::npos) return {};
  for (;;) {
    const size_t open = markdown.find("```", at);
    if (open == std::string::npos) return {};
    const size_t start = markdown.find('\n', open) + 1;
    const size_t close = markdown.find("\n```", start);
    if (close == std::string::npos) return {};
    if (n-- == 0) return markdown.substr(start, close - start + 1);
    at = close + 4;
  }
}

// The sample job's files, as copies for a session's data folder.
inline Files SampleJob() {
  return {{"SAMPLE.PRN", ShippedFile("SAMPLE.PRN")}, {"SAMPLE.SEN", ShippedFile("SAMPLE.SEN")}};
}

// ---- Checks on a transcript ----

// The expected lines appear in the transcript in this order (others may lie between).
inline ::testing::AssertionResult InOrder(const SessionResult& session,
                                          const std::vector<std::string>& expected) {
  const std::vector<std::string> lines = session.Lines();
  size_t at = 0;
  for (const std::string& line : expected) {
    while (at < lines.size() && lines[at] != line) ++at;
    if (at == lines.size()) {
      return ::testing::AssertionFailure()
             << "missing or out of order: \"" << line << "\"\ntranscript:\n"
             << session.transcript << "\nerrors:\n" << session.errors;
    }
    ++at;
  }
  return ::testing::AssertionSuccess();
}

// The transcript without its line ends: a long line as it was said, whatever
// rows the console broke it into.
inline std::string Unwrapped(std::string transcript) {
  std::erase(transcript, '\n');
  return transcript;
}

// True when a line of the transcript contains `part`.
inline bool HasLineContaining(const SessionResult& session, const std::string& part) {
  for (const std::string& line : session.Lines()) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

// True when a line of the transcript starts with `start`.
inline bool HasLineStartingWith(const SessionResult& session, const std::string& start) {
  for (const std::string& line : session.Lines()) {
    if (line.starts_with(start)) return true;
  }
  return false;
}

}  // namespace scripted
