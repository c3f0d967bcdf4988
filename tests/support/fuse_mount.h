// A folder mounted through FUSE, for the tests of what such a file system does
// differently: bindfs of another folder (a file removed while it is open stays
// there, hidden as ".fuse_hidden…", until it is closed; the kernel keeps its
// attributes for a second), or sshfs of another folder through an SFTP server
// of this machine's, reached by a pipe rather than a network (each name gets
// an inode number of sshfs's own). Neither takes a rename that refuses to
// replace. It is unmounted (detached, so that a file still open there does not
// keep it) when the test ends, whatever way it ends. Without /dev/fuse a test
// skips.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/fork_alone.h"

class FuseMount {
 public:
  enum class Kind { kBindfs, kSshfs };

  // True when this machine can mount a FUSE file system at all.
  static bool Available() { return access("/dev/fuse", R_OK | W_OK) == 0; }

  // The SFTP server that sshfs talks to, from the package openssh-sftp-server.
  static constexpr const char* kSftpServer = "/usr/lib/openssh/sftp-server";

  // Mounts `source` over `folder` (both existing folders).
  FuseMount(const std::string& source, std::string folder, Kind kind = Kind::kBindfs)
      : folder_(std::move(folder)) {
    if (kind == Kind::kBindfs) {
      mounted_ = Run({"bindfs", source, folder_}) == 0;
      return;
    }
    // sshfs starts its "ssh" with words of its own; the server takes none.
    server_ = folder_ + ".sftp";
    const std::string script = std::string("#!/bin/sh\nexec ") + kSftpServer + " 2>/dev/null\n";
    const int fd = open(server_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0700);
    if (fd < 0) return;
    const bool written = write(fd, script.data(), script.size()) == static_cast<ssize_t>(script.size());
    close(fd);
    mounted_ = written && Run({"sshfs", "-o", "ssh_command=" + server_, "this-machine:" + source, folder_}) == 0;
  }
  ~FuseMount() {
    if (mounted_ && umount2(folder_.c_str(), MNT_DETACH) != 0) Run({"fusermount", "-u", "-z", folder_});
    if (!server_.empty()) unlink(server_.c_str());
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
  std::string server_;  // the script that starts the SFTP server, for sshfs
  bool mounted_ = false;
};
