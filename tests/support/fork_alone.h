// fork() for tests whose child runs code before it execs, if it execs at all.
//
// A child inherits every lock as it stood at the fork, held or not, but only the
// thread that forked. A lock that another thread held then (the sanitizers'
// allocator lock while a library thread allocates or ends) is never let go in
// the child, and its first allocation waits forever. Library threads start and
// end on their own: the font configuration's loader, which the text drawing
// starts, runs for a while after the test that started it, longer on a loaded
// machine. So the fork waits until the caller's thread is the only one.
#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>

namespace fork_alone_detail {

// The number of threads of this process, from /proc; 0 when it cannot be read.
inline int ThreadsOfThisProcess() {
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return 0;
  int count = 0;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(tasks);
  return count;
}

}  // namespace fork_alone_detail

// fork(), once this process has no thread but the caller's, or after a minute:
// a thread that lives on (none is known) is told on stderr, and the fork goes
// ahead as before.
inline pid_t ForkAlone() {
  constexpr int kStepUs = 2'000;
  constexpr int kSteps = 60'000'000 / kStepUs;
  int step = 0;
  while (fork_alone_detail::ThreadsOfThisProcess() > 1 && ++step < kSteps) usleep(kStepUs);
  if (step == kSteps) std::fprintf(stderr, "ForkAlone: forking beside other threads\n");
  std::fflush(nullptr);
  return fork();
}
