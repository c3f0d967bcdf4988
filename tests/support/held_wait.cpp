// Preloaded into the program (LD_PRELOAD) by the tests of a stop typed between
// the wait for keys and the read after it, a window too narrow to hit by
// hand: a ppoll that says something is there is held at its return while the
// file that KRN_HELD_WAIT names stands there empty. The held wait says so by
// writing its process id into that file, and returns once the test has
// removed it (after 30 seconds at the most). So the test widens the window as
// far as it needs, and knows that it did; a program that waits otherwise
// never writes the file, and the test fails.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

extern "C" int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
  using Ppoll = int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*);
  const auto next = reinterpret_cast<Ppoll>(dlsym(RTLD_NEXT, "ppoll"));
  const int ready = next(fds, count, timeout, mask);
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
