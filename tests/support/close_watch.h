// The order in which the files of a folder are closed and removed, as the
// kernel reports it (inotify): whether each file removed was closed before
// its name went. Where a file is removed while it is open, a file system may
// bring its name back when it is closed (rclone without its cache of files
// writes it to its source then) or keep it hidden until then (FUSE); a local
// disk shows the order alone.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

class CloseWatch {
 public:
  // Watches the folders (their files, not what lies deeper).
  explicit CloseWatch(const std::vector<std::string>& folders) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    for (const std::string& folder : folders) inotify_add_watch(fd_, folder.c_str(), IN_CLOSE | IN_DELETE);
  }
  ~CloseWatch() {
    if (fd_ >= 0) close(fd_);
  }
  CloseWatch(const CloseWatch&) = delete;
  CloseWatch& operator=(const CloseWatch&) = delete;

  bool Watching() const { return fd_ >= 0; }

  // What was seen since the watch began: the names removed, and those of
  // them closed again after their name went (by any process).
  struct Seen {
    std::set<std::string> removed;
    std::set<std::string> closedAfterRemoval;
  };
  Seen Take() {
    alignas(inotify_event) char buffer[1 << 16];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->len == 0) continue;
        const std::string name = event->name;
        if ((event->mask & IN_DELETE) != 0) seen_.removed.insert(name);
        if ((event->mask & IN_CLOSE) != 0 && seen_.removed.contains(name)) seen_.closedAfterRemoval.insert(name);
      }
    }
    return seen_;
  }

 private:
  int fd_;
  Seen seen_;
};
