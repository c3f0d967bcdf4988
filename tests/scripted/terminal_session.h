// A terminal session: the program headless with a pseudo-terminal as its
// standard input (echo off, as if the person's typing went to the terminal
// only) and its output in a file. The program reads each line as it waits for
// it, so a test can type, wait for what the program writes, and look at the
// folders while the program runs.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/temp_folder.h"
#include "scripted/pseudo_terminal.h"
#include "scripted/session.h"
#include "support/u8.h"

namespace scripted {

// The main menu's last words: on the terminal once the menu waits for a choice.
inline const std::string kMainMenu = U8(u8"Ent：結線");
// The DXF menu's choices: on the terminal while a drawing is built.
inline const std::string kDxfMenu = U8(u8" 1:初期設定  2:ﾌﾟﾛｯﾄ追加  3:線追加  4:CAD起動 ");

class TerminalSession {
 public:
  // Starts the program with `args` after "--headless", after putting
  // `dataFiles` into the data folder, `windowsFiles` into the Windows folder and
  // making the folders `windowsSubfolders` there. `otherData`: a data folder
  // the test made elsewhere (a mounted file system), in place of `data`.
  // `portWaits`: the caps of its waits on a port (session.h).
  explicit TerminalSession(const std::vector<std::string>& args = {},
                           const Files& dataFiles = {}, const Files& windowsFiles = {},
                           const std::vector<std::string>& windowsSubfolders = {},
                           const std::string& otherData = "",
                           RtComCap portWaits = AnsweringPeerWaits()) {
    for (const auto& [name, bytes] : dataFiles) WriteHostFile(data / name, bytes);
    for (const auto& [name, bytes] : windowsFiles) WriteHostFile(windows / name, bytes);
    for (const std::string& name : windowsSubfolders) {
      std::filesystem::create_directory(windows / name);
    }
    const int terminal = OpenTerminal();
    if (terminal < 0) return;
    pid_ = StartHeadless({.program = U8(KRN_BINARY),
                          .args = args,
                          .dataFolder = otherData.empty() ? data.path() : otherData,
                          .windowsFolder = windows.path(),
                          .input = terminal,
                          .output = io / "out",
                          .errors = io / "err",
                          .portWaits = portWaits,
                          .asAJob = true});
    close(terminal);
  }
  ~TerminalSession() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  bool Started() const { return pid_ > 0; }
  // The program's process.
  pid_t Pid() const { return pid_; }

  // Waits until the output, after what an earlier wait found, holds `text`.
  bool WaitFor(const std::string& text) { return WaitIn(&TerminalSession::Output, text, searched_); }
  // The same on standard error.
  bool WaitForError(const std::string& text) { return WaitIn(&TerminalSession::Errors, text, searchedErrors_); }

  void Type(const std::string& line) {
    const std::string bytes = line + "\n";
    EXPECT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    lastKey_ = Now();
  }

  // Types `line` and Enter (unless not `enter`) as a person does, a key every
  // `gap` microseconds. Returns the longest time between two keys as they
  // were written, from the last key typed before unless a wait for the
  // program came between, which a busy machine can stretch past the gap
  // asked for.
  double TypeKeyByKey(const std::string& line, useconds_t gap, bool enter = true) {
    double longest = 0;
    for (const char key : enter ? line + "\n" : line) {
      const double now = Now();
      if (lastKey_ > 0) longest = std::max(longest, now - lastKey_);
      lastKey_ = now;
      EXPECT_EQ(write(master_, &key, 1), 1);
      usleep(gap);
    }
    return longest;
  }

  // The terminal's modes, as the program set them last.
  termios Modes() const {
    termios modes{};
    EXPECT_EQ(tcgetattr(master_, &modes), 0);
    return modes;
  }
  void SetModes(const termios& modes) { EXPECT_EQ(tcsetattr(master_, TCSANOW, &modes), 0); }

  // Whether the program has ended or stopped, without waiting; `wstatus`
  // then says how (waitpid's status).
  bool EndedOrStopped(int& wstatus) {
    if (status_ >= 0 || waitpid(pid_, &wstatus, WNOHANG | WUNTRACED) != pid_) return false;
    if (!WIFSTOPPED(wstatus)) status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128;
    return true;
  }

  // Sends the program a signal.
  void Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
  }

  // Ctrl-D at the start of a line: the end of the input.
  void EndInput() {
    EXPECT_EQ(write(master_, "\x04", 1), 1);
    lastKey_ = Now();
  }

  // Waits for the program to end; its exit status, -1 when it did not end in time.
  int Finish() {
    for (int poll = 0; status_ < 0 && poll < kPolls; ++poll) {
      int wstatus = 0;
      if (waitpid(pid_, &wstatus, WNOHANG) == pid_) {
        status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128;
        break;
      }
      usleep(kPollMicroseconds);
    }
    return status_;
  }

  std::string Output() const { return ReadHostFile(io / "out"); }
  std::string Errors() const { return SessionErrors(io / "err"); }

  TempFolder data;
  TempFolder windows;
  TempFolder io;

 private:
  // Waits give up after 30 seconds.
  static constexpr int kPollMicroseconds = 10000;
  static constexpr int kPolls = 3000;

  // Opens the pseudo-terminal: keeps its master side (which the program does
  // not inherit) and returns its terminal side with echo off, -1 on failure.
  int OpenTerminal() {
    master_ = OpenPseudoTerminalMaster();
    if (master_ < 0) return -1;
    const int terminal = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (terminal < 0) return -1;
    termios modes{};
    tcgetattr(terminal, &modes);
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(terminal, TCSANOW, &modes);
    return terminal;
  }

  static double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
  }

  // Waits until what `read` gives, after `searched`, holds `text`; a person
  // waiting for the program starts typing afresh.
  bool WaitIn(std::string (TerminalSession::*read)() const, const std::string& text, size_t& searched) {
    lastKey_ = 0;
    return WaitForShown([this, read] { return (this->*read)(); }, text, searched);
  }

  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  size_t searched_ = 0;
  size_t searchedErrors_ = 0;
  double lastKey_ = 0;  // when the last key was typed (CLOCK_MONOTONIC, s); 0 after a wait
};

}  // namespace scripted
