// Every test program runs the program's routines in its own process, and they
// name the current folder in CP932. A test program started in a folder whose
// path CP932 cannot hold (a checkout at "~/é/krn", where ctest starts it in
// the build tree) moves before main into a fresh folder of its own that they
// can name, removed when it ends; anywhere else it stays where it was started.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/folders.h"

namespace {

class WorkingFolder {
 public:
  WorkingFolder() {
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    if (error || rt::HostPath(RtCurDir()) == here) return;
    std::string folder = ::testing::TempDir() + "krn-tests-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) return;
    folder_ = folder;
  }
  // Only by the process that made it: a child forked by a test that ends
  // with exit() leaves it to its parent.
  ~WorkingFolder() {
    if (folder_.empty() || getpid() != owner_) return;
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::string folder_;
  pid_t owner_ = getpid();
};

const WorkingFolder kWorkingFolder;

}  // namespace
