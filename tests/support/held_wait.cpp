// Preloaded into the program (LD_PRELOAD) by the tests of a stop at the
// terminal, to widen a window too narrow to hit by hand, in two ways.
//
// The held wait (KRN_HELD_WAIT), for a stop typed between the wait for keys
// and the read after it: a ppoll that says something is there is held at its
// return while the file that KRN_HELD_WAIT names stands there empty. The held
// wait says so by writing its process id into that file, and returns once the
// test has removed it (after 30 seconds at the most). So the test widens the
// window as far as it needs, and knows that it did; a program that waits
// otherwise never writes the file, and the test fails.
//
// The late stop (KRN_LATE_STOP set), for a continuation that comes soon after
// the stop: a wait that would take a stop takes it 0.3 s late, as the program
// does on a loaded machine, where the shell may see the rest of the job stopped
// and continue it first. The wait goes on in short slices with SIGTSTP
// blocked, to the program's own timeout; once a stop is pending it sleeps
// 0.3 s, then waits for the rest of that timeout as the program asked, so
// that a stop still pending is taken then as the program expects, and one
// that a continuation threw away meanwhile is not.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

using Ppoll = int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*);

constexpr long long kSliceNanoseconds = 10'000'000;
constexpr useconds_t kLateMicroseconds = 300'000;

long long Nanoseconds(const timespec& time) { return time.tv_sec * 1'000'000'000LL + time.tv_nsec; }

timespec Timespec(long long nanoseconds) {
  return {static_cast<time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000)};
}

long long Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return Nanoseconds(now);
}

bool StopPending() {
  sigset_t pending;
  return sigpending(&pending) == 0 && sigismember(&pending, SIGTSTP) == 1;
}

// ppoll `next`, with a stop that the wait would take taken 0.3 s late.
int WaitTakingTheStopLate(Ppoll next, pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
  sigset_t stopBlocked;
  if (mask != nullptr) {
    stopBlocked = *mask;
  } else {
    sigprocmask(SIG_SETMASK, nullptr, &stopBlocked);
  }
  if (sigismember(&stopBlocked, SIGTSTP) == 1) return next(fds, count, timeout, mask);
  sigaddset(&stopBlocked, SIGTSTP);
  const long long end = timeout == nullptr ? -1 : Now() + Nanoseconds(*timeout);
  // What is left of the program's timeout, none when it has none.
  const auto left = [end](timespec& rest) -> const timespec* {
    if (end < 0) return nullptr;
    rest = Timespec(std::max(end - Now(), 0LL));
    return &rest;
  };
  for (;;) {
    timespec rest{};
    const timespec* const restOrNone = left(rest);
    const timespec slice =
        Timespec(restOrNone == nullptr ? kSliceNanoseconds : std::min(Nanoseconds(rest), kSliceNanoseconds));
    const int ready = next(fds, count, &slice, &stopBlocked);
    const int saved = errno;
    if (StopPending()) {
      usleep(kLateMicroseconds);
      return next(fds, count, left(rest), mask);
    }
    errno = saved;
    if (ready != 0 || (end >= 0 && Now() >= end)) return ready;
  }
}

}  // namespace

extern "C" int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
  const auto next = reinterpret_cast<Ppoll>(dlsym(RTLD_NEXT, "ppoll"));
  const int ready = getenv("KRN_LATE_STOP") != nullptr ? WaitTakingTheStopLate(next, fds, count, timeout, mask)
                                                       : next(fds, count, timeout, mask);
  const int saved = errno;
  const char* const held = getenv("KRN_HELD_WAIT");
  struct stat armed {};
  if (ready <= 0 || held == nullptr || stat(held, &armed) != 0 || armed.st_size != 0) {
    errno = saved;
    return ready;
  }
  const int file = open(held, O_WRONLY | O_APPEND);
  if (file >= 0) {
    dprintf(file, "%d\n", static_cast<int>(getpid()));
    close(file);
  }
  for (int wait = 0; wait < 3000 && access(held, F_OK) == 0; ++wait) usleep(10000);
  errno = saved;
  return ready;
}
