// A person at an interactive shell: dash on a pseudo-terminal that is its
// controlling terminal, the program started there as a job in the
// foreground, in a subshell of its own or as the job itself, its standard
// input and standard error the terminal, its standard output in a file or on
// the terminal too. The keys typed reach the program as at a real terminal:
// Ctrl-Z stops it by the terminal's own line discipline (which empties what
// the terminal holds, unless its modes say NOFLSH), and `fg` continues it;
// what it writes on standard error (the terminal's bell too) is read back
// from the terminal, with the echo of the keys typed.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/temp_folder.h"
#include "scripted/pseudo_terminal.h"
#include "scripted/session.h"
#include "support/u8.h"

namespace scripted {

// The fields of /proc/<pid>/stat that follow the command's name: the state
// ('T' stopped), the parent and the process group.
struct ProcessStat {
  char state = 0;
  int parent = 0;
  int group = 0;
};
inline std::optional<ProcessStat> ReadProcessStat(pid_t pid) {
  const std::string stat = ReadHostFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t fields = stat.rfind(") ");
  ProcessStat read;
  if (fields == std::string::npos ||
      std::sscanf(stat.c_str() + fields + 2, "%c %d %d", &read.state, &read.parent, &read.group) != 3) {
    return std::nullopt;
  }
  return read;
}

// How the program is started at the shell.
struct ShellStart {
  std::vector<std::string> environment;  // "NAME=value" for the program alone
  bool outputOnTerminal = false;         // else its standard output goes to a file
  bool inASubshell = true;               // else typed alone, the job itself
};

class ShellSession {
 public:
  // Starts the shell in a fresh data folder holding `dataFiles`, and the
  // program in it with `args` after "--headless".
  explicit ShellSession(const std::vector<std::string>& args, const Files& dataFiles = {},
                        const ShellStart& start = {})
      : outputOnTerminal_(start.outputOnTerminal), inASubshell_(start.inASubshell) {
    for (const auto& [name, bytes] : dataFiles) WriteHostFile(data / name, bytes);
    master_ = OpenPseudoTerminalMaster();
    if (master_ < 0) return;
    const std::string terminal = ptsname(master_);
    std::vector<std::string> env = SessionEnvironment(windows.path());
    std::erase_if(env, [](const std::string& e) { return e.starts_with("PS1=") || e.starts_with("ENV="); });
    env.push_back("PS1=$ ");
    std::vector<std::string> argv = {"dash", "-i"};
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(env);
    shell_ = fork();
    if (shell_ == 0) {
      // A session of its own, whose controlling terminal the pseudo-terminal becomes.
      setsid();
      const int fd = open(terminal.c_str(), O_RDWR);
      if (fd < 0 || ioctl(fd, TIOCSCTTY, 0) != 0 || dup2(fd, 0) < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0 ||
          chdir(data.path().c_str()) != 0) {
        _exit(126);
      }
      TerminationSignalsAtDefault();
      SignalsAtDefault({SIGQUIT, SIGTSTP});
      execve("/bin/dash", argvPointers.data(), envPointers.data());
      _exit(127);
    }
    if (shell_ < 0 || !WaitForTerminal("$ ")) return;
    std::string command;
    for (const std::string& entry : start.environment) {
      const size_t name = entry.find('=') + 1;
      command += entry.substr(0, name) + "'" + entry.substr(name) + "' ";
    }
    command += "'" + U8(KRN_BINARY) + "' --headless";
    for (const std::string& arg : args) command += " '" + arg + "'";
    if (!outputOnTerminal_) command += " > '" + (io / "out") + "'";
    // In a subshell its status is said once the program has ended, not when
    // it stops; typed alone, it is asked for once the job has ended.
    Type(inASubshell_ ? "( " + command + "; " + kSayStatus + " )" : command);
    for (int poll = 0; poll < kPolls && job_ <= 0; ++poll) {
      const pid_t group = tcgetpgrp(master_);
      if (group > 0 && group != shell_) job_ = group;
      usleep(kPollMicroseconds);
    }
  }
  ~ShellSession() {
    if (job_ > 0) kill(-job_, SIGKILL);
    if (shell_ > 0) {
      kill(shell_, SIGKILL);
      waitpid(shell_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  ShellSession(const ShellSession&) = delete;
  ShellSession& operator=(const ShellSession&) = delete;

  bool Started() const { return job_ > 0; }

  // Types `line` and Enter.
  void Type(const std::string& line) { TypeKeys(line + "\n"); }
  // Types `keys` as they are, all at once.
  void TypeKeys(const std::string& keys) {
    EXPECT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Waits until the program's output, after what an earlier wait found, holds `text`.
  bool WaitFor(const std::string& text) { return WaitIn(false, text, searched_); }
  // The same on the terminal: the program's standard error, the shell's words
  // and the echo of what was typed.
  bool WaitForTerminal(const std::string& text) { return WaitIn(true, text, searchedTerminal_); }
  // Where the next wait on the output and on the terminal begins.
  size_t OutputSearched() const { return searched_; }
  size_t TerminalSearched() const { return searchedTerminal_; }

  // The program's standard output so far: on the terminal, all it showed.
  std::string Output() { return outputOnTerminal_ ? Terminal() : ReadHostFile(io / "out"); }
  // Everything the terminal showed so far, its line ends as LF alone.
  const std::string& Terminal() {
    Drain();
    return shown_;
  }

  termios Modes() const {
    termios modes{};
    EXPECT_EQ(tcgetattr(master_, &modes), 0);
    return modes;
  }
  void SetModes(const termios& modes) { EXPECT_EQ(tcsetattr(master_, TCSANOW, &modes), 0); }

  // Ctrl-D at the start of a line, the end of the program's input; its exit
  // status once it has ended, -1 when it did not end in time.
  int EndInputAndFinish() {
    TypeKeys("\x04");
    if (!inASubshell_) {
      // The shell has the terminal back once the job has ended or stopped,
      // and then reads what is typed, not the program.
      if (!WaitUntil([this] { return tcgetpgrp(master_) == shell_; })) return -1;
      Type(kSayStatus);
    }
    if (!WaitForTerminal("krn-status=")) return -1;
    const size_t status = searchedTerminal_;
    if (!WaitForTerminal("\n")) return -1;
    return std::atoi(shown_.substr(status, searchedTerminal_ - 1 - status).c_str());
  }

  // The program's process, while it runs: the job itself where it was typed
  // alone, else the subshell's child in the job; -1 where none is found.
  pid_t Program() const {
    if (!inASubshell_) return job_;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
      const std::string name = entry.path().filename();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      const pid_t pid = std::atoi(name.c_str());
      const std::optional<ProcessStat> stat = ReadProcessStat(pid);
      if (stat && stat->parent == job_ && stat->group == job_) return pid;
    }
    return -1;
  }

  TempFolder data;
  TempFolder windows;
  TempFolder io;

 private:
  // In words that the echo of the command does not hold.
  static constexpr char kSayStatus[] = "printf 'krn\\055status=%s\\n' $?";
  static constexpr int kPollMicroseconds = 10000;
  static constexpr int kPolls = 3000;  // waits give up after 30 seconds

  // Takes what the terminal has shown since the last look.
  void Drain() {
    for (;;) {
      pollfd ready = {master_, POLLIN, 0};
      if (master_ < 0 || poll(&ready, 1, 0) <= 0) return;
      char bytes[4096];
      const ssize_t got = read(master_, bytes, sizeof bytes);
      if (got <= 0) return;
      // The terminal ends each line it shows with CR LF: kept as LF alone.
      for (ssize_t i = 0; i < got; ++i) {
        if (bytes[i] != '\r') shown_ += bytes[i];
      }
    }
  }

  bool WaitIn(bool terminal, const std::string& text, size_t& searched) {
    return WaitForShown([this, terminal] { return terminal ? Terminal() : Output(); }, text, searched);
  }

  bool outputOnTerminal_ = false;
  bool inASubshell_ = true;
  int master_ = -1;
  pid_t shell_ = -1;
  pid_t job_ = -1;  // the program's process group
  std::string shown_;
  size_t searched_ = 0;
  size_t searchedTerminal_ = 0;
};

}  // namespace scripted
