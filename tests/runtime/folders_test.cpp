#include "runtime/folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/runtime.h"
#include "runtime/text.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Sets (or with nullopt removes) an environment variable for its lifetime.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvironmentVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

class FoldersTest : public ::testing::Test {
 protected:
  TempFolder dir;
  Runtime runtime;
  RuntimeScope scope{runtime};
};

TEST(HostPath, BackslashesBecomeSlashesButTrailBytesStay) {
  EXPECT_EQ(rt::HostPath("C:\\DATA\\SITE.SIM"), "C:/DATA/SITE.SIM");
  // "表" and "ソ" end in the byte 0x5C.
  EXPECT_EQ(rt::HostPath("\\work\\表\\ソ.PRN"), Utf8(u8"/work/表/ソ.PRN"));
  EXPECT_EQ(rt::HostPath("/already/host"), "/already/host");
  EXPECT_EQ(rt::HostPath(""), "");
}

// Folders and files named with a letter CP932 takes one way are met under
// their own names; a part that is not there keeps the spelling CP932 gives.
TEST_F(FoldersTest, ANameWithALetterTakenOneWayIsFoundUnderItsOwnSpelling) {
  for (const char8_t* made : {u8"R6〜R7 現場/1〜10.PRN", u8"No−5/A—B/‖¢£¬.SIM", u8"both〜/x",
                              u8"both～/x", u8"Aé〜", u8"two〜〜/f", u8"two〜～/f"}) {
    fs::create_directories(fs::path(dir / Utf8(made)).parent_path());
    std::ofstream(dir / Utf8(made)) << "x";
  }
  struct Case {
    std::string cp932;  // what the program holds, relative to dir
    std::string host;   // what the system is handed
  };
  const std::vector<Case> cases = {
      {"R6～R7 現場/1～10.PRN", Utf8(u8"R6〜R7 現場/1〜10.PRN")},
      {"R6～R7 現場\\1～10.PRN", Utf8(u8"R6〜R7 現場/1〜10.PRN")},
      // A file being made: its folder found, its own name as CP932 gives it.
      {"R6～R7 現場/1～10.SEN", Utf8(u8"R6〜R7 現場/1～10.SEN")},
      {"R6～R7 現場/", Utf8(u8"R6〜R7 現場/")},
      {"No－5/A―B/∥￠￡￢.SIM", Utf8(u8"No−5/A—B/‖¢£¬.SIM")},
      // Where both spellings are there, the one CP932 gives back.
      {"both～/x", Utf8(u8"both～/x")},
      // Several entries of one CP932 name: the first by its bytes.
      {"two～～/f", Utf8(u8"two〜〜/f")},
      // No folder of that name: every part keeps CP932's spelling.
      {"gone～/R6～R7 現場/x", Utf8(u8"gone～/R6～R7 現場/x")},
      // "?" is no stand-in for a letter CP932 lacks.
      {"A?～", Utf8(u8"A?～")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::HostPath(dir.path() + "/" + c.cp932), dir / c.host) << c.host;
  }
  // Relative to the current folder, and through ".." on the way.
  ASSERT_TRUE(RtChdir(dir.path() + "/No－5"));
  EXPECT_EQ(rt::HostPath("A―B/∥￠￡￢.SIM"), Utf8(u8"A—B/‖¢£¬.SIM"));
  EXPECT_EQ(rt::HostPath("../R6～R7 現場/1～10.PRN"), Utf8(u8"../R6〜R7 現場/1〜10.PRN"));
  // A folder found is looked for again once it is gone: renamed to CP932's
  // spelling, it is met so.
  fs::rename(dir / Utf8(u8"R6〜R7 現場"), dir / Utf8(u8"R6～R7 現場"));
  EXPECT_EQ(rt::HostPath("../R6～R7 現場/1～10.PRN"), Utf8(u8"../R6～R7 現場/1〜10.PRN"));
}

// What a look-up found stands while it is there: a twin made later, which the
// folder would give first, draws nothing away, until the entry found is gone.
TEST_F(FoldersTest, WhatALookUpFoundStandsWhileItIsThere) {
  const auto make = [&](const char8_t* name) {
    fs::create_directories(dir / Utf8(name));
    std::ofstream(dir / (Utf8(name) + "/JOB.PRN")) << "x";
  };
  make(u8"R6〜R7");
  make(u8"B～−");
  const std::string job = dir.path() + "/R6～R7/JOB.PRN";
  const std::string other = dir.path() + "/B～－/JOB.PRN";
  ASSERT_EQ(rt::HostPath(job), dir / Utf8(u8"R6〜R7/JOB.PRN"));
  ASSERT_EQ(rt::HostPath(other), dir / Utf8(u8"B～−/JOB.PRN"));
  // CP932's own spelling, which wins where nothing was found before.
  make(u8"R6～R7");
  EXPECT_EQ(rt::HostPath(job), dir / Utf8(u8"R6〜R7/JOB.PRN"));
  // An entry the folder lists first: a second look-up lists no folder.
  make(u8"B〜−");
  EXPECT_EQ(rt::HostPath(other), dir / Utf8(u8"B～−/JOB.PRN"));
  // Removed or renamed: looked for again.
  fs::remove_all(dir / Utf8(u8"B～−"));
  EXPECT_EQ(rt::HostPath(other), dir / Utf8(u8"B〜−/JOB.PRN"));
  fs::rename(dir / Utf8(u8"R6〜R7"), dir / Utf8(u8"R6〜R7 old"));
  EXPECT_EQ(rt::HostPath(job), dir / Utf8(u8"R6～R7/JOB.PRN"));
  // Another runtime looks for itself.
  make(u8"C〜");
  const std::string third = dir.path() + "/C～/JOB.PRN";
  ASSERT_EQ(rt::HostPath(third), dir / Utf8(u8"C〜/JOB.PRN"));
  make(u8"C～");
  {
    Runtime another;
    RuntimeScope in(another);
    EXPECT_EQ(rt::HostPath(third), dir / Utf8(u8"C～/JOB.PRN"));
  }
  EXPECT_EQ(rt::HostPath(third), dir / Utf8(u8"C〜/JOB.PRN"));
  // Found from the current folder, it holds there alone.
  ASSERT_TRUE(RtChdir(dir.path()));
  fs::create_directories(dir / ("elsewhere/" + Utf8(u8"D〜")));
  fs::create_directories(dir / ("elsewhere/" + Utf8(u8"D～")));
  fs::create_directories(dir / Utf8(u8"D〜"));
  EXPECT_EQ(rt::HostPath("D～"), Utf8(u8"D〜"));
  ASSERT_TRUE(RtChdir(dir.path() + "/elsewhere"));
  EXPECT_EQ(rt::HostPath("D～"), Utf8(u8"D～"));
}

TEST_F(FoldersTest, WindowsFolderFromTheProgramsOwnVariable) {
  const std::string wanted = dir / Utf8(u8"設定/win");
  EnvironmentVariable own("KRN_WINDOWS_DIR", wanted + "/");
  EnvironmentVariable xdg("XDG_CONFIG_HOME", dir / "xdg");
  EXPECT_EQ(RtWindowsFolder(), rt::Utf8ToCp932(wanted) + "/");
  EXPECT_TRUE(fs::is_directory(wanted));
  EXPECT_FALSE(fs::exists(dir / "xdg"));
}

TEST_F(FoldersTest, WindowsFolderUnderXdgConfigHomeOrHome) {
  EnvironmentVariable own("KRN_WINDOWS_DIR", std::nullopt);
  EnvironmentVariable home("HOME", dir / "home");
  {
    EnvironmentVariable xdg("XDG_CONFIG_HOME", dir / "xdg");
    EXPECT_EQ(RtWindowsFolder(), dir / "xdg/krn/");
    EXPECT_TRUE(fs::is_directory(dir / "xdg/krn"));
  }
  {
    EnvironmentVariable xdg("XDG_CONFIG_HOME", "relative/is/ignored");
    EXPECT_EQ(RtWindowsFolder(), dir / "home/.config/krn/");
  }
  EnvironmentVariable xdg("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(RtWindowsFolder(), dir / "home/.config/krn/");
  EXPECT_TRUE(fs::is_directory(dir / "home/.config/krn"));
}

TEST_F(FoldersTest, RelativeWindowsFolderIsMadeAbsolute) {
  RtChdir(dir.path());
  EnvironmentVariable own("KRN_WINDOWS_DIR", "conf");
  EXPECT_EQ(RtWindowsFolder(), dir / "conf/");
}

TEST_F(FoldersTest, WindowsFolderThatCannotBeMadeIsError76) {
  WriteHostFile(dir / "file", "");
  EnvironmentVariable own("KRN_WINDOWS_DIR", dir / "file/win");
  EXPECT_EQ(RaisedError([] { RtWindowsFolder(); }), kErrPathNotFound);
}

TEST_F(FoldersTest, ChangeTheCurrentFolderToAJapaneseName) {
  const std::string name = "測量";  // CP932
  EXPECT_TRUE(RtMkDir(dir.path() + "\\" + name));
  EXPECT_TRUE(RtChdir(dir.path() + "\\" + name + "\\"));
  EXPECT_EQ(RtCurDir(), dir.path() + "/" + name);
  EXPECT_EQ(fs::current_path().string(), dir / Utf8(u8"測量"));
  EXPECT_TRUE(RtChdir(".."));
  EXPECT_EQ(RtCurDir(), dir.path());
}

TEST_F(FoldersTest, RootFolderKeepsItsSlash) {
  RtChdir("/");
  EXPECT_EQ(RtCurDir(), "/");
}

TEST_F(FoldersTest, MissingFolderIsError76) {
  const std::string before = RtCurDir();
  EXPECT_EQ(RaisedError([&] { RtChdir(dir / "missing"); }), kErrPathNotFound);
  WriteHostFile(dir / "file", "");
  EXPECT_EQ(RaisedError([&] { RtChdir(dir / "file"); }), kErrPathNotFound);
  EXPECT_EQ(RtCurDir(), before);
}

TEST_F(FoldersTest, TheFolderIsRestoredWhenTheRuntimeEnds) {
  const fs::path before = fs::current_path();
  {
    Runtime inner;
    RuntimeScope installed(inner);
    RtChdir(dir.path());
    EXPECT_EQ(fs::current_path(), fs::path(dir.path()));
  }
  EXPECT_EQ(fs::current_path(), before);
}

TEST_F(FoldersTest, MakeFolder) {
  EXPECT_TRUE(RtMkDir(dir / "new"));
  EXPECT_TRUE(fs::is_directory(dir / "new"));
  EXPECT_FALSE(RtMkDir(dir / "new"));  // already there
  EXPECT_EQ(RaisedError([&] { RtMkDir(dir / "no/such"); }), kErrPathNotFound);
  WriteHostFile(dir / "file", "");
  EXPECT_EQ(RaisedError([&] { RtMkDir(dir / "file"); }), kErrAccessDenied);
}

}  // namespace
