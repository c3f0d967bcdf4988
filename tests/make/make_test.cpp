// The commands a new user types at the top of the source tree, or from
// another folder with -f: `make deps` waits while another install of packages
// runs instead of failing, `make run` builds the program alone, not the tests
// and benchmarks, checks the packages and configures only on a tree not yet
// built, refreshes the shipped files in build/run without touching the user's
// sample job and names build/run in CP932 or says why it cannot, and `make
// install` refuses a folder that begins with "~"; CI's speed gate holds each
// path against its floor, once its pin check counts as recorded. The test
// programs build and run from a checkout anywhere (tests/make/tree_paths).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/temp_folder.h"
#include "runtime/text.h"
#include "support/source_tree.h"
#include "support/u8.h"

namespace {

// Standard output and error of a shell command, with "exit=N" added.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>&1; echo \"exit=$?\"").c_str(), "r")) {
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of `make -n TARGET` that build with CMake.
std::vector<std::string> BuildCommands(const std::string& target) {
  std::vector<std::string> builds;
  for (const std::string& line : Lines(Shell("make -n -C '" + SourceTree() + "' " + target))) {
    if (line.starts_with("cmake --build ")) builds.push_back(line);
  }
  return builds;
}

TEST(Makefile, RunBuildsTheProgramAloneAndBuildEverything) {
  const std::vector<std::string> run = BuildCommands("run");
  ASSERT_EQ(run.size(), 1u);
  EXPECT_TRUE(run[0].starts_with("cmake --build build/release ")) << run[0];
  EXPECT_TRUE(run[0].ends_with(" --target krn")) << run[0];
  for (const char* target : {"build", "bench"}) {
    const std::vector<std::string> all = BuildCommands(target);
    ASSERT_EQ(all.size(), 1u) << target;
    EXPECT_EQ(all[0].find("--target"), std::string::npos) << target << ": " << all[0];
  }
}

// `make test` installs Xvfb, so there a desktop test without a display server
// fails rather than being skipped.
TEST(Makefile, TestRequiresTheDisplayServerItInstalls) {
  std::vector<std::string> runs;
  for (const std::string& line : Lines(Shell("make -n -C '" + SourceTree() + "' test"))) {
    if (line.find("ctest ") != std::string::npos) runs.push_back(line);
  }
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].starts_with("KRN_REQUIRE_DISPLAY=1 ctest ")) << runs[0];
}

// A folder named as a person names one, with blanks and Japanese letters
// ("作業 場所/krn", the folders a Japanese desktop makes), inside a fresh
// temporary folder.
class NamedFolder {
 public:
  explicit NamedFolder(const std::string& name) : path_(outer_ / name) { std::filesystem::create_directories(path_); }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Another folder's path beside it, inside the same temporary folder.
  std::string Beside(const std::string& name) const { return outer_ / name; }

 private:
  TempFolder outer_;
  std::string path_;
};

// A copy of this Makefile in a folder named as a person names one.
class MakefileCopy : public NamedFolder {
 public:
  MakefileCopy() : NamedFolder(U8(u8"ダウンロード/krn 2")) {
    std::filesystem::copy_file(SourceTree() + "/Makefile", *this / "Makefile");
  }
};

// One copy for the whole test program.
const MakefileCopy& TheMakefileCopy() {
  static const MakefileCopy copy;
  return copy;
}

// `make -n TARGET` run with the copy of this Makefile (-f) in `folder`.
std::string DryRunIn(const NamedFolder& folder, const std::string& target) {
  return Shell("make -n -f '" + TheMakefileCopy() / "Makefile" + "' -C '" + folder.path() + "' " + target);
}

TEST(Makefile, RunOnABuiltTreeNeitherChecksPackagesNorConfigures) {
  const NamedFolder fresh(U8(u8"作業 場所"));
  const std::string first = DryRunIn(fresh, "run");
  EXPECT_NE(first.find("dpkg-query"), std::string::npos) << first;
  // The source tree is the Makefile's own folder.
  EXPECT_NE(first.find("cmake -S '" + TheMakefileCopy().path() + "/' "), std::string::npos) << first;

  const NamedFolder built(U8(u8"作業 場所"));
  Shell("mkdir -p '" + built / "build/release" + "' && touch '" + built / "build/.packages-checked" + "' '" +
        built / "build/release/build.ninja" + "'");
  const std::string again = DryRunIn(built, "run");
  EXPECT_EQ(again.find("dpkg-query"), std::string::npos) << again;
  EXPECT_EQ(again.find("cmake -S "), std::string::npos) << again;
  EXPECT_NE(again.find("cmake --build build/release "), std::string::npos) << again;
}

TEST(Makefile, RunRefreshesTheShippedFilesAndKeepsTheSampleJob) {
  const TempFolder tree;
  Shell("mkdir -p '" + tree / "data" + "' '" + tree / "build/run" + "'");
  const auto put = [&](const std::string& name, const std::string& text, const char* date) {
    WriteHostFile(tree / name, text);
    Shell(std::string("touch -d '") + date + "' '" + tree / name + "'");
  };
  put("build/run/KRN2000.lst", "old guide texts", "2020-01-01");
  put("build/run/SAMPLE.PRN", "the user's points", "2020-01-01");
  put("build/run/krn2000.svg", "picture kept", "2030-01-01");
  put("data/KRN2000.lst", "new guide texts", "2025-01-01");
  put("data/SAMPLE.PRN", "shipped points", "2025-01-01");
  put("data/SAMPLE.SEN", "shipped lines", "2025-01-01");
  put("data/krn2000.svg", "older picture", "2025-01-01");
  std::filesystem::copy_file(SourceTree() + "/Makefile", tree / "Makefile");
  const std::string out = Shell("make -s -C '" + tree.path() + "' run-files");
  ASSERT_NE(out.find("exit=0"), std::string::npos) << out;
  EXPECT_EQ(ReadHostFile(tree / "build/run/KRN2000.lst"), "new guide texts");
  EXPECT_EQ(ReadHostFile(tree / "build/run/krn2000.svg"), "picture kept");
  EXPECT_EQ(ReadHostFile(tree / "build/run/SAMPLE.PRN"), "the user's points");
  EXPECT_EQ(ReadHostFile(tree / "build/run/SAMPLE.SEN"), "shipped lines");
}

// The lines of make's output that are not make's own report of a failed
// command ("make: ***", or "make[1]: ***" when run under make) nor "exit=N".
std::vector<std::string> Said(const std::string& out) {
  std::vector<std::string> said;
  for (const std::string& line : Lines(out)) {
    const bool makes = line.starts_with("make") && line.find(": *** ") != std::string::npos;
    if (!makes && !line.starts_with("exit=")) said.push_back(line);
  }
  return said;
}

// The program names its folders in CP932, and the pointer file names build/run
// in it: a checkout whose path comes back from CP932 as itself, or with the
// seven letters that come back as their full-width forms, gets its pointer
// file; where the path holds a letter CP932 lacks, or ¥ or ‾, which come back
// as "\" and "~", `make run` stops before it makes anything, with one line
// that says why; a pointer file that cannot be written is said as such.
TEST(Makefile, RunNamesItsFolderInCP932OrStopsWithOneLineThatSaysWhy) {
  struct Case {
    std::string name;        // the checkout's folder
    std::string named = "";  // where the pointer file is written: the folder as CP932 gives it back
    std::string words = "";  // where `make run` stops: what its one line says after "cannot work in PATH: "
    const char* place = "";  // a command run in the checkout first
  };
  const std::string lacks = "its folders' names are Shift-JIS (CP932), which has no letter for some of that path; ";
  const Case cases[] = {
      {U8(u8"作業〜2024/krn"), U8(u8"作業～2024/krn")},
      {U8(u8"〜−‖—¢£¬/krn"), U8(u8"～－∥―￠￡￢/krn")},
      {U8(u8"1¥2/krn"), "",
       U8(u8"its folders' names are Shift-JIS (CP932), which writes ¥ as the backslash and so names another "
          u8"folder; put the checkout in a folder whose path has no ¥")},
      {U8(u8"a‾b/krn"), "", U8(u8"its folders' names are Shift-JIS (CP932), which writes ‾ as a tilde")},
      {U8(u8"é/krn"), "", lacks},
      // A tag letter, which the C library's CP932 drops without a word.
      {U8(u8"a\U000E0041b/krn"), "", lacks},
      // A pointer file that cannot be written: a folder stands at its new copy's name (root is refused too).
      {U8(u8"作業 場所/krn"), "", "", "mkdir -p build/run-windows/KRN2000.INI.new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NamedFolder tree(c.name);
    std::filesystem::create_directories(tree / "data");
    std::filesystem::copy_file(SourceTree() + "/Makefile", tree / "Makefile");
    WriteHostFile(tree / "data/SAMPLE.PRN", "P1 1 2 3\r\n");
    Shell("cd '" + tree.path() + "' && " + (*c.place ? c.place : "true"));
    const std::string ini = tree / "build/run-windows/KRN2000.INI";
    const bool stops = !c.words.empty() || *c.place;
    // Where it goes on, `make run` would build: the pointer file is run-files' alone.
    const std::string out = Shell("make -s -C '" + tree.path() + "' " + (stops ? "run" : "run-files"));
    EXPECT_EQ(out.find("exit=0") == std::string::npos, stops) << out;
    if (!stops) {
      EXPECT_EQ(ReadHostFile(ini), rt::Utf8ToCp932(tree.Beside(c.named) + "/build/run/") + "\r\n");
      EXPECT_EQ(ReadHostFile(tree / "build/run/SAMPLE.PRN"), "P1 1 2 3\r\n");
      continue;
    }
    const std::vector<std::string> said = Said(out);
    ASSERT_EQ(said.size(), 1u) << out;
    if (*c.place) {
      EXPECT_EQ(said[0], "make run: the pointer file " + ini + " cannot be written: Is a directory");
      EXPECT_FALSE(std::filesystem::exists(tree / "build/release"));
    } else {
      EXPECT_TRUE(said[0].starts_with("make run: the program cannot work in " + tree / "build/run: " + c.words)) << out;
      EXPECT_FALSE(std::filesystem::exists(tree / "build"));
    }
    EXPECT_FALSE(std::filesystem::exists(ini));
  }
}

// The package check runs again once the Makefile changed, also given with -f
// by a path that make would read as a pattern ("[old] krn" matches "o krn"):
// the Makefile it holds its stamp against is its own, not a namesake beside it.
TEST(Makefile, RunChecksThePackagesAgainOnceItsOwnMakefileChanged) {
  const NamedFolder tree(U8(u8"[old] 作業/krn"));
  const std::string namesake = tree.Beside(U8(u8"o 作業/krn"));
  const std::string built = tree.Beside("jobs");
  std::filesystem::create_directories(namesake);
  std::filesystem::copy_file(SourceTree() + "/Makefile", namesake + "/Makefile");
  std::filesystem::copy_file(SourceTree() + "/Makefile", tree / "Makefile");
  Shell("mkdir -p '" + built + "/build/release' && touch '" + built + "/build/release/build.ninja' && " +
        "touch -d 2020-01-01 '" + namesake + "/Makefile' && touch -d 2021-01-01 '" + built +
        "/build/.packages-checked'");
  const std::string out = Shell("make -n -f '" + tree / "Makefile" + "' -C '" + built + "' run");
  EXPECT_NE(out.find("dpkg-query"), std::string::npos) << out;
}

// Every command of the Makefile run for real, with stand-ins, from a checkout
// named as a person names a folder, the Makefile found there or given with -f
// from another such folder: each names the tree's files from the Makefile's
// folder and builds in the folder make works in. The stand-in cmake and
// python3 on the PATH refuse a source folder or a script that is not there, as
// the real ones do, and fuzz/run is the tree's; the programs each command
// starts are stand-ins in the build of each folder make works in.
TEST(Makefile, EveryCommandWorksFromAFolderWithBlanksAndJapaneseLetters) {
  const NamedFolder tree(U8(u8"[old] 作業 場所/krn"));
  const NamedFolder elsewhere(U8(u8"ドキュメント/my jobs"));
  const TempFolder bin;
  const auto file = [](const std::string& path, const std::string& script) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteHostFile(path, script.empty() ? "" : "#!/bin/sh\n" + script + "\n");
    if (!script.empty()) chmod(path.c_str(), 0755);
  };
  std::filesystem::copy_file(SourceTree() + "/Makefile", tree / "Makefile");
  for (const char* name : {"CMakeLists.txt", "fuzz/CMakeLists.txt", "bench/speed_gate.py", "data/SAMPLE.PRN"}) {
    file(tree / name, "");
  }
  file(tree / "fuzz/run", "exit 0");
  file(bin / "cmake",
       "[ \"$1\" != -S ] || [ -f \"$2/CMakeLists.txt\" ] || "
       "{ echo \"CMake Error: The source directory \\\"$2\\\" does not appear to contain CMakeLists.txt.\" >&2; exit 1; }");
  file(bin / "ctest", "exit 0");
  file(bin / "python3", "[ -f \"$1\" ] || { echo \"python3: can't open file '$1'\" >&2; exit 2; }");
  for (const NamedFolder* folder : {&tree, &elsewhere}) {
    for (const char* program : {"build/release/krn", "build/release/bench/bench_x", "build/release/tests/session_tests",
                                "build/release/tests/runtime_tests"}) {
      file(*folder / program, "exit 0");
    }
    Shell("touch '" + *folder / "build/.packages-checked" + "' '" + *folder / "build/release/build.ninja" + "'");
  }
  const std::string ways[] = {"-C '" + tree.path() + "'",
                              "-f '" + tree / "Makefile" + "' -C '" + elsewhere.path() + "'"};
  const std::string commands[] = {"run",        "test",      "build", "install PREFIX='/opt/krn tools' DESTDIR='" + bin / "a stage" + "'",
                                  "bench",      "speed-gate", "speed-gate RECORD=1", "ci-release", "fuzz"};
  for (const std::string& command : commands) {
    for (const std::string& way : ways) {
      SCOPED_TRACE(way + " " + command);
      const std::string out =
          Shell("env PATH='" + bin.path() + "':\"$PATH\" make -s " + way + " " + command + " PACKAGES=");
      EXPECT_NE(out.find("exit=0"), std::string::npos) << out;
    }
  }
  EXPECT_TRUE(std::filesystem::exists(elsewhere / "build/run/SAMPLE.PRN"));
}

// A test program configured and built in a checkout at a path with blanks and
// Japanese letters, with brackets, which CMake would read as a pattern, or with
// a letter the program's CP932 lacks, finds its sources, its data and a
// program of its build, with CP932 in force for its plain literals
// (tests/make/tree_paths).
TEST(TreePaths, ATestProgramFindsItsFilesAndProgramsFromAFolderNamedAsAPersonNamesOne) {
  for (const std::string& name : {U8(u8"作業 場所/krn"), U8(u8"[old] krn"), U8(u8"é/krn")}) {
    SCOPED_TRACE(name);
    const NamedFolder tree(name);
    std::filesystem::create_directories(tree / "tests/data");
    for (const char* file : {"CMakeLists.txt", "tree_paths.cpp"}) {
      std::filesystem::copy_file(SourceTree() + "/tests/make/tree_paths/" + file, tree / "tests/" + file);
    }
    WriteHostFile(tree / "tests/data/points.txt", "P1 1 2 3");
    const std::string log = tree / "build.log";
    const std::string out =
        Shell("{ cmake -S '" + tree / "tests" + "' -B '" + tree / "build" + "' -G Ninja -DKRN_TESTS='" + SourceTree() +
              "/tests' && cmake --build '" + tree / "build" + "'; } > '" + log + "' 2>&1 && '" + tree / "build/tree_paths" +
              "'");
    EXPECT_EQ(out, "read: P1 1 2 3\nstarted as itself\na literal: 93 5f\nexit=0\n") << ReadHostFile(log);
  }
}

// Every folder of the tree that the build searches is searched by krn_glob,
// which takes the checkout's path as it is written: file(GLOB) alone would
// read brackets in it as a pattern and find nothing there.
TEST(TreePaths, EveryBuildSearchesTheTreeByItsPathAsWritten) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceTree())) {
    const std::string path = entry.path().string();
    const std::string name = entry.path().filename().string();
    if (path.starts_with(SourceTree() + "/build/") || path.find("/.git/") != std::string::npos) continue;
    if (name != "CMakeLists.txt" && !name.ends_with(".cmake")) continue;
    if (path == SourceTree() + "/tests/support/tree_paths.cmake") continue;  // krn_glob itself
    int number = 0;
    for (const std::string& line : Lines(ReadHostFile(path))) {
      ++number;
      EXPECT_EQ(line.find("file(GLOB"), std::string::npos) << path << ":" << number << ": " << line;
    }
  }
}

// The case the next test starts this program for: a death test, which
// GoogleTest's "threadsafe" style runs in this program started again by its
// argv[0].
TEST(TestProgramDeathTest, StartsThisProgramAgain) { EXPECT_EXIT(_exit(3), ::testing::ExitedWithCode(3), ""); }

// A test program started by a relative name in a folder whose path CP932
// cannot hold moves into a folder of its own (tests/support/working_folder.cpp)
// and still starts itself for its death tests, as `make ci-release` does with
// "build/release/tests/runtime_tests" in a checkout at "…/é/krn".
TEST(TreePaths, ATestProgramStartedByARelativeNameRunsItsDeathTestsFromAFolderCP932CannotName) {
  const NamedFolder folder(U8(u8"é"));
  std::filesystem::create_symlink(std::filesystem::read_symlink("/proc/self/exe"), folder / "make_tests");
  const std::string out = Shell("cd '" + folder.path() + "' && env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX " +
                                "./make_tests --gtest_filter=TestProgramDeathTest.* --gtest_death_test_style=threadsafe");
  EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
  EXPECT_NE(out.find("exit=0"), std::string::npos) << out;
}

class MakeDepsTest : public ::testing::Test {
 protected:
  // A stand-in apt-get on the PATH: it logs its arguments, and an update fails
  // as when another install holds the package lists until it has been tried
  // `busyUpdates` times.
  void FakeAptGet(int busyUpdates) {
    const std::string script =
        "#!/bin/sh\n"
        "echo \"$*\" >> '" + bin / "log" + "'\n"
        "case \" $* \" in *\" update \"*)\n"
        "  [ \"$(grep -c ' update' '" + bin / "log" + "')\" -gt " + std::to_string(busyUpdates) +
        " ] || { echo 'E: Could not get lock /var/lib/apt/lists/lock.' >&2; exit 100; };;\n"
        "esac\n";
    WriteHostFile(bin / "apt-get", script);
    chmod((bin / "apt-get").c_str(), 0755);
    // The waits between the tries are logged, not slept: the test needs their
    // number and length, not the time.
    WriteHostFile(bin / "sleep", "#!/bin/sh\necho \"$*\" >> '" + bin / "sleeps" + "'\n");
    chmod((bin / "sleep").c_str(), 0755);
  }

  // `make deps` for a package that is not installed, with the stand-in.
  std::string Deps(const std::string& variables) {
    return Shell("env PATH='" + bin.path() + "':\"$PATH\" make -s -C '" + SourceTree() +
               "' deps PACKAGES=krn-no-such-package SUDO= APT_RETRY=1 " + variables);
  }

  std::vector<std::string> AptCalls() const { return Lines(ReadHostFile(bin / "log")); }
  std::vector<std::string> Sleeps() const { return Lines(ReadHostFile(bin / "sleeps")); }

  TempFolder bin;
};

TEST_F(MakeDepsTest, WaitsForThePackageListsAndTheDpkgLock) {
  FakeAptGet(2);
  const std::string out = Deps("");
  EXPECT_NE(out.find("exit=0"), std::string::npos) << out;
  const std::string update = "-o DPkg::Lock::Timeout=600 update -qq";
  EXPECT_EQ(AptCalls(),
            (std::vector<std::string>{update, update, update,
                                      "-o DPkg::Lock::Timeout=600 install -y -qq "
                                      "--no-install-recommends krn-no-such-package"}))
      << out;
  EXPECT_EQ(Sleeps(), (std::vector<std::string>{"1", "1"}));
}

TEST_F(MakeDepsTest, GivesUpWhenTheListsStayBusy) {
  FakeAptGet(1000);
  const std::string out = Deps("APT_WAIT=2");
  EXPECT_EQ(out.find("exit=0"), std::string::npos) << out;
  EXPECT_EQ(AptCalls().size(), 3u) << out;  // at 0, 1 and 2 seconds; no install
  EXPECT_EQ(Sleeps(), (std::vector<std::string>{"1", "1"}));
}

// A built tree with a copy of this Makefile, in a folder named as a person
// names one, with stand-ins: cmake on the PATH logs its arguments (and
// DESTDIR) instead of building, and the built program logs how it was started.
class BuiltTreeTest : public ::testing::Test {
 protected:
  BuiltTreeTest() {
    std::filesystem::copy_file(SourceTree() + "/Makefile", tree / "Makefile");
    Shell("mkdir -p '" + tree / "data" + "' '" + tree / "build/release" + "' '" + bin / "x" +
          "' && touch '" + tree / "build/.packages-checked" + "' '" +
          tree / "build/release/build.ninja" + "'");
    WriteHostFile(tree / "data/SAMPLE.PRN", "P1 1 2 3\r\n");
    Script(bin / "cmake", "printf '%s\\n' \"$*\" \"DESTDIR=$DESTDIR\" >> '" + bin / "cmake.log" + "'");
    Script(tree / "build/release/krn",
           "{ pwd; echo \"$KRN_WINDOWS_DIR\"; echo $#; printf '%s\\n' \"$@\"; } > '" +
               bin / "krn.log" + "'");
  }

  static void Script(const std::string& path, const std::string& body) {
    WriteHostFile(path, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), 0755);
  }

  // `make TARGET VARIABLES` in the tree, with the stand-ins.
  std::string Make(const std::string& targetAndVariables) {
    return Shell("env PATH='" + bin.path() + "':\"$PATH\" make -s -C '" + tree.path() + "' " + targetAndVariables);
  }

  void CountingStandIn(const std::string& savePath, const std::string& library, const std::string& memchr);

  NamedFolder tree{U8(u8"作業 場所/krn")};
  TempFolder bin;
};

TEST_F(BuiltTreeTest, RunHandsTheProgramAnyPathAsOneArgumentWithItsOwnPointerFile) {
  struct Case {
    std::string args;      // ARGS on the make command line; empty: none
    std::string expected;  // the one argument the program gets
  };
  const Case cases[] = {
      {"", tree / "build/run/SAMPLE.PRN"},
      {U8(u8" ARGS='現場 A/site B.SIM'"), tree / U8(u8"現場 A/site B.SIM")},
      {U8(u8" ARGS='/tmp/現場 A.SIM'"), U8(u8"/tmp/現場 A.SIM")},
      {" ARGS=build/run/DAY.PRN", tree / "build/run/DAY.PRN"},
  };
  for (const Case& c : cases) {
    const std::string out = Make("run" + c.args);
    ASSERT_NE(out.find("exit=0"), std::string::npos) << c.args << "\n" << out;
    EXPECT_EQ(Lines(ReadHostFile(bin / "krn.log")),
              (std::vector<std::string>{tree / "build/run", tree / "build/run-windows", "1",
                                        c.expected}))
        << c.args;
  }
  // The pointer file of its Windows folder names build/run (CP932, CR LF).
  EXPECT_EQ(ReadHostFile(tree / "build/run-windows/KRN2000.INI"), rt::Utf8ToCp932(tree / "build/run/") + "\r\n");
}

TEST_F(BuiltTreeTest, InstallPutsTheBuildUnderThePrefixAndTheStagingFolder) {
  const std::string out = Make("install PREFIX='/opt/krn tools' DESTDIR='" + tree / "stage" + "'");
  ASSERT_NE(out.find("exit=0"), std::string::npos) << out;
  const std::vector<std::string> calls = Lines(ReadHostFile(bin / "cmake.log"));
  ASSERT_EQ(calls.size(), 4u) << out;
  EXPECT_TRUE(calls[0].starts_with("--build build/release ")) << calls[0];
  EXPECT_TRUE(calls[0].ends_with(" --target krn")) << calls[0];
  EXPECT_EQ(calls[2], "--install build/release --prefix /opt/krn tools");
  EXPECT_EQ(calls[3], "DESTDIR=" + tree / "stage");
}

// A PREFIX or DESTDIR that begins with "~" reaches make as typed from every
// shell but bash: `make install` refuses it with one line that says why, before
// it builds or makes anything, instead of installing into a folder named "~"
// in the folder make works in.
TEST_F(BuiltTreeTest, InstallRefusesAFolderThatBeginsWithATilde) {
  struct Case {
    const char* variables;
    const char* named;  // how the refusal names the variable
  };
  const Case cases[] = {
      {"PREFIX='~/.local'", "PREFIX=~/.local"},
      {"PREFIX='~'", "PREFIX=~"},
      {"PREFIX=/opt/krn DESTDIR='~/stage'", "DESTDIR=~/stage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variables);
    const std::string out = Make(std::string("install ") + c.variables);
    const std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), 2u) << out;  // the refusal and "exit=N"
    EXPECT_NE(lines[0].find(std::string("*** make install: ") + c.named + " begins with \"~\", "), std::string::npos)
        << out;
    EXPECT_EQ(out.find("exit=0"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(tree / "~"));
    EXPECT_FALSE(std::filesystem::exists(bin / "cmake.log"));
  }
}

// The speed gate's words where its pin check does not count as recorded.
const std::string kPinNotHeld = "the pin check does not count as recorded in bench/speed_gate_pin.txt:";
const std::string kPinWhy =
    "Either the pin of the C library's routines to their baseline (GLIBC_TUNABLES) did not hold, so that no "
    "ratio can be compared with its limit";
const std::string kRecordAgain = "record the counts again with `make speed-gate RECORD=1`";
const std::string kFolderNames =
    "a point typed and its save in a folder named with letters CP932 takes one way among 10,000 entries, against "
    "the same with ASCII names";

// The lines of the gate's output that judge a ratio, without their limits.
std::vector<std::string> Ratios(const std::string& out) {
  std::vector<std::string> ratios;
  for (const std::string& line : Lines(out)) {
    if (line.find(": ratio ") != std::string::npos) ratios.push_back(line.substr(0, line.find(" (limit ")));
  }
  return ratios;
}

// A copy of the speed gate in the tree, with valgrind standing in for it,
// dumping counts: each floor 1e8 instructions, each commit half that, and each
// path its floor's (plus its commit) but the save's, `savePath`; the pin
// check's library and its one routine, memchr, as given.
void BuiltTreeTest::CountingStandIn(const std::string& savePath, const std::string& library,
                                    const std::string& memchr) {
  Shell("mkdir -p '" + tree / "bench" + "' && cp '" + SourceTree() + "/bench/speed_gate.py' '" + tree / "bench" + "'");
  Script(bin / "valgrind",
         "for a; do case $a in --callgrind-out-file=*) out=${a#*=};; esac; done\n"
         // How the program was started: its folder, its arguments, its environment.
         "name=${out%.%p}; { pwd; for a; do case $a in --callgrind-out-file=*) ;; *) echo \"$a\";; esac; done; "
         "env | LC_ALL=C sort; } > '" + bin / "started." + "'${name##*/}\n"
         "out=${out%.%p}.$$; n=0\n"
         "printf 'desc: Trigger: Program termination\\ntotals: 0\\n' > $out\n"
         "dump() { n=$((n+1)); printf 'desc: Trigger: Client Request: %s\\ntotals: %s\\n' $1 $2 > $out.$n; }\n"
         "case $out in\n"
         "*/speed_gate_pin.*) echo 'glibc " + library + "'; dump pin:memchr " + memchr + ";;\n"
         "*/bench_job_files.*) dump save:path " + savePath +
             "; dump save:commit 50000000; dump save:floor 100000000\n"
             "  dump load:path 100000000; dump load:floor 100000000;;\n"
             "*/bench_folder_names.*) dump folder_names:path 100000000; dump folder_names:floor 100000000;;\n"
             "*) dump sima_write:path 150000000; dump sima_write:commit 50000000; dump sima_write:floor 100000000\n"
             "  dump sima_read:path 100000000; dump sima_read:floor 100000000;;\n"
             "esac");
}

// CI's speed gate holds each path less its commit against its floor, by the
// counts of instructions its programs dump, and fails on a path grown past its
// limit; before any ratio it holds its pin check's counts and the C library's
// version to the ones `make speed-gate RECORD=1` recorded, and fails where they
// differ.
TEST_F(BuiltTreeTest, SpeedGateHoldsEachPathLessItsCommitAgainstItsFloor) {
  CountingStandIn("150000000", "2.36", "1000");
  const std::string recorded = Make("speed-gate RECORD=1");
  ASSERT_NE(recorded.find("exit=0"), std::string::npos) << recorded;
  EXPECT_TRUE(ReadHostFile(tree / "bench/speed_gate_pin.txt").ends_with("\nglibc 2.36\nmemchr 1000\n")) << recorded;
  EXPECT_TRUE(Ratios(recorded).empty()) << recorded;

  struct Case {
    const char* savePath;  // instructions
    const char* library;   // the C library's version the pin check prints
    const char* memchr;    // the instructions of the pin check's one routine
    bool pinHeld;          // the pin check counts as recorded
    bool passes;
    const char* words;  // what the gate says where it fails
  };
  const std::string save = "the menu's save, its text against the same bytes made by a plain loop";
  const Case cases[] = {
      {"150000000", "2.36", "1000", true, true, ""},
      {"250000000", "2.36", "1000", true, false, "grown against their floor: the menu's save"},
      {"150000000", "2.37", "1001", false, false,
       "\n  the C library: glibc 2.37, recorded glibc 2.36\n  memchr: 1001 instructions, recorded 1000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.savePath) + " " + c.library + " " + c.memchr);
    CountingStandIn(c.savePath, c.library, c.memchr);
    const std::string out = Make("speed-gate");
    EXPECT_EQ(out.find("exit=0") != std::string::npos, c.passes) << out;
    EXPECT_NE(out.find("counting with " + bin / "valgrind\n"), std::string::npos) << out;
    EXPECT_NE(out.find(c.words), std::string::npos) << out;
    EXPECT_EQ(out.find(kPinNotHeld) == std::string::npos, c.pinHeld) << out;
    EXPECT_EQ(out.find(kRecordAgain) == std::string::npos, c.pinHeld) << out;
    if (!c.pinHeld) {
      EXPECT_TRUE(Ratios(out).empty()) << out;
      continue;
    }
    const std::string made = " against the same bytes made by a plain loop: ratio ";
    const std::string read = " through the menu against the same bytes read and split by a plain loop: ratio ";
    EXPECT_EQ(Ratios(out), (std::vector<std::string>{"the menu's save, its text" + made + (c.passes ? "1.000" : "2.000"),
                                                     "the SIMA write, its text" + made + "1.000",
                                                     "the load" + read + "1.000", "the SIMA read" + read + "1.000",
                                                     kFolderNames + ": ratio 1.000"}))
        << out;
    EXPECT_EQ(out.find("grown against their floor: " + save) != std::string::npos, !c.passes) << out;
  }
}

// The gate starts each counted program in a folder of its own whose path is as
// long on every run, with an environment of its own: the caller's environment
// and the folder it works in, which lie on a program's stack and move what a
// string routine counts there, reach no count.
TEST_F(BuiltTreeTest, SpeedGateStartsItsProgramsAlikeWhateverTheCallersEnvironment) {
  CountingStandIn("150000000", "2.36", "1000");
  ASSERT_NE(Make("speed-gate RECORD=1").find("exit=0"), std::string::npos);
  // The gate's folder, with its random letters as such.
  const std::regex gateFolder("speed-gate\\.[A-Za-z0-9_]{8}");
  // Each program's start as the stand-in logged it, one after the other.
  const auto started = [&] {
    std::string all;
    for (const char* program : {"speed_gate_pin", "bench_job_files", "bench_sima_file", "bench_folder_names"}) {
      all += ReadHostFile(bin / (std::string("started.") + program)) + "\n";
    }
    return std::regex_replace(all, gateFolder, "speed-gate.XXXXXXXX");
  };
  const std::string first = Make("speed-gate");
  ASSERT_NE(first.find("exit=0"), std::string::npos) << first;
  const std::string plain = started();
  // Another TMPDIR, a long variable, and a variable on make's command line (in MAKEFLAGS).
  const std::string out = Shell("env TMPDIR='" + bin / "x" + "' KRN_CALLER=" + std::string(300, 'x') + " PATH='" +
                                bin.path() + "':\"$PATH\" make -s -C '" + tree.path() + "' speed-gate KRN_FLAG=1");
  ASSERT_NE(out.find("exit=0"), std::string::npos) << out;
  const std::string other = started();
  // The lines of one start that the other lacks, rather than both whole.
  std::string differing;
  for (const std::string& line : Lines(other)) {
    if (plain.find(line + "\n") == std::string::npos) differing += line + "\n";
  }
  EXPECT_TRUE(other == plain) << "differing in the second start:\n" << differing;
  for (const char* caller : {"KRN_CALLER", "KRN_FLAG", "MAKE"}) EXPECT_EQ(other.find(caller), std::string::npos);
}

// A pin record that holds nothing but its heading, or that the gate cannot
// read (edited by hand, cut short, not text, not a file), ends it before any
// ratio with words that name the record and the command that writes it anew,
// never with Python's own report; so does a record that cannot be written.
TEST_F(BuiltTreeTest, SpeedGateNamesAnEmptyOrBrokenPinRecordAndHowToRecordItAgain) {
  CountingStandIn("150000000", "2.36", "1000");
  const std::string heading = "# The speed gate's pin check, written by `make speed-gate RECORD=1`\n";
  const std::string nothing = "nothing is recorded in bench/speed_gate_pin.txt: ";
  const std::string broken = "bench/speed_gate_pin.txt is not a record of the pin check (";
  const std::string unread = "bench/speed_gate_pin.txt cannot be read (";
  const std::string unwritten = "bench/speed_gate_pin.txt cannot be written (";
  struct Case {
    const char* name;
    std::string record;
    std::string words;
    std::string place = "";  // where not empty: what stands at the record's name instead, made by this command
    bool recording = false;  // RECORD=1
  };
  // Under a regular file: no one, root neither, reads or writes there.
  const std::string underAFile = "touch file && ln -s ../file/speed_gate_pin.txt bench/speed_gate_pin.txt";
  const Case cases[] = {
      {"empty", "", nothing},
      {"its heading alone", heading, nothing},
      {"no C library's version", heading + "memchr 1000\n", broken + "it starts with 'memchr 1000'"},
      {"a routine without its count", heading + "glibc 2.36\nmemchr\n", broken + "'memchr' is not"},
      {"a count that is no number", heading + "glibc 2.36\nmemchr x\n", broken + "'memchr x' is not"},
      {"two counts", heading + "glibc 2.36\nmemchr 1000\nmemcpy 1 2\n", broken + "'memcpy 1 2' is not"},
      {"bytes that are not UTF-8", heading + "glibc 2.36\nmemchr 1000\xff\n", broken + "it is not UTF-8 text"},
      {"a folder in its place", "", unread + "Is a directory)", "mkdir bench/speed_gate_pin.txt"},
      {"its place under a regular file", "", unread + "Not a directory)", underAFile},
      {"recorded onto a folder", "", unwritten + "Is a directory)", "mkdir bench/speed_gate_pin.txt", true},
      {"recorded under a regular file", "", unwritten + "Not a directory)", underAFile, true},
      {"recorded onto a full disk", "", unwritten + "No space left on device)",
       "ln -s /dev/full bench/speed_gate_pin.txt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shell("cd '" + tree.path() + "' && rm -rf file bench/speed_gate_pin.txt");
    if (c.place.empty()) {
      WriteHostFile(tree / "bench/speed_gate_pin.txt", c.record);
    } else {
      Shell("cd '" + tree.path() + "' && " + c.place);
    }
    const std::string out = Make(c.recording ? "speed-gate RECORD=1" : "speed-gate");
    EXPECT_EQ(out.find("exit=0"), std::string::npos) << out;
    EXPECT_NE(out.find(c.words), std::string::npos) << out;
    EXPECT_NE(out.find(" with `make speed-gate RECORD=1`"), std::string::npos) << out;
    EXPECT_EQ(out.find("Traceback"), std::string::npos) << out;
    EXPECT_TRUE(Ratios(out).empty()) << out;
  }
}

// The gate's pin check with the real valgrind and C library: a valgrind first
// on the PATH that drops the gate's pin (GLIBC_TUNABLES), or that misspells its
// names as a C library that ignores names it does not know would take them,
// makes the gate fail with its words before it judges a ratio. Where the
// processor's own choice of the library's routines is their baseline, the
// pin's absence cannot be seen, and the test is skipped.
TEST_F(BuiltTreeTest, SpeedGateFailsWhereItsPinDoesNotHold) {
  const std::string found = Shell("command -v valgrind");
  const std::string valgrind = found.substr(0, found.find('\n'));
  ASSERT_TRUE(valgrind.starts_with("/")) << "valgrind is not installed (make deps)";
  Shell("mkdir -p '" + tree / "bench" + "' '" + tree / "build/release/bench" + "' && cp '" + SourceTree() +
        "/bench/speed_gate.py' '" + tree / "bench" + "' && ln -s '" + U8(KRN_SPEED_GATE_PIN) + "' '" +
        tree / "build/release/bench/speed_gate_pin" + "'");
  const std::string recorded = Make("speed-gate RECORD=1");
  ASSERT_NE(recorded.find("exit=0"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("counting with " + valgrind + "\n"), std::string::npos) << recorded;
  const std::string record = ReadHostFile(tree / "bench/speed_gate_pin.txt");

  struct Case {
    const char* name;
    const char* change;  // what the valgrind on the PATH does to the environment
  };
  const Case cases[] = {
      {"without its pin", "unset GLIBC_TUNABLES"},
      {"with its names misspelled",
       "export GLIBC_TUNABLES=\"$(printf %s \"$GLIBC_TUNABLES\" | sed 's/glibc[.]cpu[.]/glibc.cpu_/g')\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // It logs the pin the gate gave it, changes it and runs the real one.
    Script(bin / "valgrind", "printf '%s\\n' \"$GLIBC_TUNABLES\" > '" + bin / "pin" + "'\n" + c.change +
                                 "\nexec '" + valgrind + "' \"$@\"");
    const std::string out = Make("speed-gate");
    EXPECT_TRUE(ReadHostFile(bin / "pin").starts_with("glibc.cpu.hwcaps=-")) << ReadHostFile(bin / "pin");
    EXPECT_TRUE(Ratios(out).empty()) << out;
    if (out.find(kPinNotHeld) == std::string::npos) {
      // Right only where the pin check, counted so, counts as with the pin.
      ASSERT_NE(Make("speed-gate RECORD=1").find("exit=0"), std::string::npos);
      ASSERT_EQ(ReadHostFile(tree / "bench/speed_gate_pin.txt"), record) << "the gate went on:\n" << out;
      GTEST_SKIP() << "the C library's own choice of its routines on this processor is their baseline: a gate "
                      "without its pin counts the same here";
    }
    EXPECT_EQ(out.find("exit=0"), std::string::npos) << out;
    EXPECT_NE(out.find(kPinWhy), std::string::npos) << out;
    EXPECT_NE(out.find(kRecordAgain), std::string::npos) << out;
  }
}

}  // namespace
