// A folder mounted through FUSE, for the tests of what such a file system does
// differently: bindfs of another folder (a file removed while it is open stays
// there, hidden as ".fuse_hidden…", until it is closed; the kernel keeps its
// attributes for a second), or sshfs of another folder through an SFTP server
// of this machine's, reached by a pipe rather than a network (each name gets
// an inode number of sshfs's own), or rclone's mount of another folder, as
// offices reach a cloud drive or a NAS (it refuses links with EIO, numbers
// files by their path, settles a file's times when its last descriptor
// closes, and writes a file back to its source kRcloneWriteBackSeconds after
// that), or rclone without its cache of files (its default: it writes a file
// to its source as it is written and when it is closed, and so brings back a
// name removed while the file was open). None takes a rename that refuses to
// replace. It is unmounted (detached, so that a file still open there does not
// keep it) when the test ends, whatever way it ends. Without /dev/fuse a test
// skips.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "support/fork_alone.h"

class FuseMount {
 public:
  enum class Kind { kBindfs, kSshfs, kRclone, kRcloneUncached };

  // True when this machine can mount a FUSE file system at all.
  static bool Available() { return access("/dev/fuse", R_OK | W_OK) == 0; }

  // The SFTP server that sshfs talks to, from the package openssh-sftp-server.
  static constexpr const char* kSftpServer = "/usr/lib/openssh/sftp-server";
  // rclone's delay before it writes a closed file back to its source.
  static constexpr int kRcloneWriteBackSeconds = 1;

  // Mounts `source` over `folder` (both existing folders), with the mount
  // program's `options` added to its own (sshfs: "-o", "entry_timeout=0").
  FuseMount(const std::string& source, std::string folder, Kind kind = Kind::kBindfs,
            const std::vector<std::string>& options = {})
      : folder_(std::move(folder)) {
    if (kind == Kind::kBindfs) {
      mounted_ = Run(With({"bindfs", source, folder_}, options)) == 0;
      return;
    }
    if (kind == Kind::kRclone || kind == Kind::kRcloneUncached) {
      // A source given as a path is a local folder; no configuration is read.
      // It returns once the mount is there.
      std::vector<std::string> command = {"rclone", "mount", source, folder_, "--config", "/dev/null",
                                          "--log-level", "ERROR", "--daemon"};
      if (kind == Kind::kRclone) {
        cache_ = folder_ + ".rclone-cache";
        command.insert(command.end(), {"--vfs-cache-mode", "writes", "--vfs-write-back",
                                       std::to_string(kRcloneWriteBackSeconds) + "s", "--cache-dir", cache_});
      } else {
        command.insert(command.end(), {"--vfs-cache-mode", "off"});
      }
      mounted_ = Run(With(command, options)) == 0;
      return;
    }
    // sshfs starts its "ssh" with words of its own; the server takes none.
    server_ = folder_ + ".sftp";
    const std::string script = std::string("#!/bin/sh\nexec ") + kSftpServer + " 2>/dev/null\n";
    const int fd = open(server_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0700);
    if (fd < 0) return;
    const bool written = write(fd, script.data(), script.size()) == static_cast<ssize_t>(script.size());
    close(fd);
    mounted_ = written &&
               Run(With({"sshfs", "-o", "ssh_command=" + server_, "this-machine:" + source, folder_}, options)) == 0;
  }
  ~FuseMount() {
    if (mounted_ && umount2(folder_.c_str(), MNT_DETACH) != 0) Run({"fusermount", "-u", "-z", folder_});
    if (!server_.empty()) unlink(server_.c_str());
    std::error_code ignored;
    if (!cache_.empty()) std::filesystem::remove_all(cache_, ignored);
  }
  FuseMount(const FuseMount&) = delete;
  FuseMount& operator=(const FuseMount&) = delete;

  bool Mounted() const { return mounted_; }

 private:
  static std::vector<std::string> With(std::vector<std::string> command, const std::vector<std::string>& options) {
    command.insert(command.end(), options.begin(), options.end());
    return command;
  }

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
  std::string cache_;   // rclone's cache of the files open for writing
  bool mounted_ = false;
};

// What `names` gives (the names of files that should not be there) once it
// settled: asked again until it gives none, for a minute at most. A FUSE
// file system hears of a close after close() returned and handles it on a
// thread of its own, so a name removed right after its file's last close may
// stand for that moment as ".fuse_hidden…", which goes once the close is
// handled; a name still there after the minute stays for good.
template <typename Names>
std::vector<std::string> OnceSettled(const Names& names) {
  constexpr int kSettleMs = 60'000;
  constexpr int kPollMs = 10;
  std::vector<std::string> found = names();
  for (int waited = 0; !found.empty() && waited < kSettleMs; waited += kPollMs) {
    usleep(kPollMs * 1000);
    found = names();
  }
  return found;
}
