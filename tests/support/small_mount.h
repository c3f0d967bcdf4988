// A tmpfs mounted over a test's folder, for the tests of full and read-only
// file systems: mounting takes root, so a test skips when it cannot. It is
// unmounted (detached, so that a file still open there does not keep it) when
// the test ends, whatever way it ends.
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

class SmallMount {
 public:
  // `options` as mount(8) takes them for tmpfs ("size=64k,mode=0777").
  SmallMount(std::string folder, std::string options) : folder_(std::move(folder)), options_(std::move(options)) {
    if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, options_.c_str()) == 0) {
      mounted_ = true;
    } else {
      refusal_ = std::strerror(errno);
    }
  }
  ~SmallMount() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallMount(const SmallMount&) = delete;
  SmallMount& operator=(const SmallMount&) = delete;

  bool Mounted() const { return mounted_; }
  // Why it could not be mounted.
  const std::string& Refusal() const { return refusal_; }
  // Every write there EROFS from now on; the error's text, empty when it took.
  std::string MakeReadOnly() const {
    if (mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options_.c_str()) == 0) return "";
    return std::strerror(errno);
  }

 private:
  std::string folder_;
  std::string options_;
  bool mounted_ = false;
  std::string refusal_;
};
