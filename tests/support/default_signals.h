// The termination signals at their default in a child the test will signal,
// whatever the test program was started with.
//
// A test program started with SIGINT or SIGHUP ignored (a script's background
// job, nohup) hands that to every child, and an ignored disposition survives
// exec; krn then keeps the signal ignored, as it must for a user's background
// run, so a child the test sends it to never ends. A blocked signal is
// inherited the same way. A child that is to be sent one of these signals calls
// this between fork and exec (only async-signal-safe calls here), or before it
// installs handlers of its own.
//
// A test that checks what the program does with a signal it was started with
// ignored sets that disposition itself, after this.
#pragma once

#include <signal.h>

#include <initializer_list>

// The signals `which` at their default and not blocked.
inline void SignalsAtDefault(std::initializer_list<int> which) {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : which) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigaddset(&signals, signal);
  }
  sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

inline void TerminationSignalsAtDefault() { SignalsAtDefault({SIGTERM, SIGINT, SIGHUP}); }
