// A folder mounted through FUSE (bindfs of another folder), for the tests of
// what such a file system does differently: a file removed while it is open
// stays there, hidden as ".fuse_hidden…", until it is closed. It is unmounted
// (detached, so that a file still open there does not keep it) when the test
// ends, whatever way it ends. Without /dev/fuse a test skips.
#pragma once

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/fork_alone.h"

class FuseMount {
 public:
  // True when this machine can mount a FUSE file system at all.
  static bool Available() { return access("/dev/fuse", R_OK | W_OK) == 0; }

  // Mounts `source` over `folder` (both existing folders).
  FuseMount(const std::string& source, std::string folder) : folder_(std::move(folder)) {
    mounted_ = Run({"bindfs", source, folder_}) == 0;
  }
  ~FuseMount() {
    if (mounted_ && umount2(folder_.c_str(), MNT_DETACH) != 0) Run({"fusermount", "-u", "-z", folder_});
  }
  FuseMount(const FuseMount&) = delete;
  FuseMount& operator=(const FuseMount&) = delete;

  bool Mounted() const { return mounted_; }

 private:
  // Runs a program and gives its exit status (127 when it could not start).
  static int Run(const std::vector<std::string>& command) {
    const pid_t pid = ForkAlone();
    if (pid == 0) {
      std::vector<char*> argv;
      for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  std::string folder_;
  bool mounted_ = false;
};
