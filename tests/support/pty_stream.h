// A pseudo-terminal with a peer that streams: once the program has opened the
// port (the device's settings turned raw, and the opening's discard of old
// bytes done, as packet mode shows it), it sends its bytes in one go; a program
// that never discards gets them 5 s after the settings turned raw. Meanwhile
// the peer keeps every byte it receives and the port settings the program left
// on the device.
#pragma once

#include <time.h>

#include <string>
#include <utility>

#include "support/pty_end.h"

class PtyStream : public PtyEnd {
 public:
  explicit PtyStream(std::string stream = {}) : stream_(std::move(stream)) {
    Start([this] { Run(); });
  }
  ~PtyStream() { Stop(); }

  // The device's settings when the program had opened it (waiting for the
  // opening to be seen as for bytes that are due).
  std::optional<termios> SettingsSeen() {
    for (int i = 0; i < kBytesDueMs / 10; ++i) {
      {
        std::lock_guard lock(mutex_);
        if (settings_) return settings_;
      }
      usleep(10000);
    }
    return std::nullopt;
  }

 private:
  void Run() {
    std::optional<double> opened;  // when the settings turned raw, in seconds
    bool discarded = false;
    bool sent = false;
    while (!Stopping()) {
      if (!opened) {
        const std::optional<termios> t = SettingsNow();
        if (t && !(t->c_lflag & ICANON)) {
          std::lock_guard lock(mutex_);
          settings_ = t;
          opened = Now();
        }
      }
      // A program held between its settings and its discard (a loaded
      // machine) would throw away what came before the discard.
      if (opened && !sent && (discarded || Now() - *opened > 5)) {
        if (!stream_.empty()) Send(stream_);
        sent = true;
      }
      const Arrival arrival = ReadSome();
      discarded = discarded || arrival.discarded;
      if (arrival.bytes.empty()) continue;
      std::lock_guard lock(mutex_);
      received_ += arrival.bytes;
    }
  }

  static double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
  }

  std::string stream_;
};
