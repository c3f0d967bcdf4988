// Every test program runs the program's routines in its own process, and they
// name the current folder in CP932. A test program started in a folder whose
// path CP932 cannot hold (a checkout at "~/é/krn", where ctest starts it in
// the build tree) moves before main into a fresh folder of its own that they
// can name, removed when it ends; anywhere else it stays where it was started.
// One that moves names itself by its full path: its death tests start it again
// by its argv[0] from the new folder, where a relative name ("./runtime_tests",
// or `make ci-release`'s "build/release/tests/runtime_tests") names nothing.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/folders.h"

namespace {

// The folder it moved into, and the process that made it: a child forked by a
// test that ends with exit() leaves the folder to its parent.
std::string& MovedInto() {
  static std::string folder;
  return folder;
}
pid_t mover = 0;

void RemoveMovedInto() {
  if (getpid() != mover) return;
  std::error_code error;
  std::filesystem::remove_all(MovedInto(), error);
}

void MoveWhereTheRoutinesCanNameTheFolder(int, char** argv, char**) {
  std::error_code error;
  const std::string here = std::filesystem::current_path(error).string();
  if (error || rt::HostPath(RtCurDir()) == here) return;
  std::string folder = ::testing::TempDir() + "krn-tests-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return;
  if (argv[0] != nullptr && argv[0][0] != '/') {
    static std::string self;
    self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (!error) argv[0] = self.data();
  }
  if (chdir(folder.c_str()) != 0) {
    rmdir(folder.c_str());
    return;
  }
  MovedInto() = folder;
  mover = getpid();
  std::atexit(RemoveMovedInto);
}

// The C library calls each function of .init_array before main with main's
// own argc, argv and envp, so argv[0] is changed before GoogleTest reads it.
[[gnu::used, gnu::section(".init_array")]] void (*moveAtStart)(int, char**, char**) =
    MoveWhereTheRoutinesCanNameTheFolder;

}  // namespace
