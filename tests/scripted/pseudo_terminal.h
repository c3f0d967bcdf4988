// What the terminal sessions share: a pseudo-terminal's master side, and the
// wait for what the program shows.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace scripted {

// A new pseudo-terminal's master side, which no program started inherits; -1
// on failure. ptsname names its terminal side.
inline int OpenPseudoTerminalMaster() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0 && fcntl(master, F_SETFD, FD_CLOEXEC) == 0) {
    return master;
  }
  if (master >= 0) close(master);
  return -1;
}

// Waits until `holds()`; false after 30 seconds.
template <class Holds>
bool WaitUntil(Holds holds) {
  constexpr int kPollMicroseconds = 10000;
  constexpr int kPolls = 3000;
  for (int poll = 0; poll < kPolls; ++poll) {
    if (holds()) return true;
    usleep(kPollMicroseconds);
  }
  return false;
}

// Waits until `shown()`, after `searched`, holds `text`, and moves `searched`
// past it; false after 30 seconds.
template <class Shown>
bool WaitForShown(Shown shown, const std::string& text, size_t& searched) {
  return WaitUntil([&] {
    const size_t at = shown().find(text, searched);
    if (at != std::string::npos) searched = at + text.size();
    return at != std::string::npos;
  });
}

}  // namespace scripted
