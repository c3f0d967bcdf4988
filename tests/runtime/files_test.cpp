#include "runtime/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/errors.h"
#include "runtime/file_layer.h"
#include "runtime/files_state.h"
#include "runtime/folders.h"
#include "runtime/group_journal.h"
#include "runtime/runtime.h"
#include "runtime/temporaries.h"
#include "runtime/text.h"
#include "runtime/work_folder.h"
#include "support/close_watch.h"
#include "support/fork_alone.h"
#include "support/fuse_mount.h"
#include "support/other_user.h"
#include "support/u8.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    return names;
  }

  // Writes a file through the runtime, one RtPrintToFile per line.
  void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    ASSERT_TRUE(RtOpen(1, path, RtFileMode::Output));
    for (const std::string& line : lines) RtPrintToFile(1, line);
    RtCommit(1);
  }

  std::vector<std::string> ReadFields(const std::string& path) {
    std::vector<std::string> fields;
    EXPECT_TRUE(RtOpen(2, path, RtFileMode::Input));
    while (!RtEof(2)) {
      std::string field;
      RtInputVars(2, field);
      fields.push_back(field);
    }
    EXPECT_EQ(RaisedError([] {
                std::string field;
                RtInputVars(2, field);
              }),
              kErrReadPastEnd);
    RtClose(2);
    return fields;
  }

  TempFolder dir;
  Runtime runtime;
  RuntimeScope scope{runtime};
};

// Runs `body` in a child process and returns its exit status (-1 when it did not
// exit normally). The child never returns into the test program.
int RunInChild(const std::function<int()>& body) {
  pid_t pid = ForkAlone();
  if (pid == 0) {
    int status = 1;
    try {
      status = body();
    } catch (...) {
      status = 2;
    }
    _exit(status);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In a child: files may grow to `bytes` at most, and a larger write fails with
// EFBIG instead of killing the process.
void LimitFileSize(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

// In a child with a fresh runtime: writes `total` bytes of lines to `path` in
// `mode`; returns 0 when the runtime reported error 61 and closed the number.
int WriteUntilDiskFull(const std::string& path, RtFileMode mode, int total) {
  Runtime rt;
  RuntimeScope scope(rt);
  int error = RaisedError([&] {
    RtOpen(1, path, mode);
    for (int written = 0; written < total; written += 100) RtPrintToFile(1, std::string(98, 'x'));
    RtCommit(1);
  });
  if (error != kErrDiskFull) return 10;
  if (RaisedError([] { RtLof(1); }) != kErrFileNotOpen) return 11;
  return 0;
}

TEST_F(FilesTest, JapaneseTextRoundTripsByteForByte) {
  const std::vector<std::string> lines = {
      "測量ケルノ君 ﾃｽﾄ",
      "A01,1,表示\\名,100.000,-20.5,",  // "表" carries the byte 0x5C
      "",
      "ｶﾞｹ　全角空白 \x12\x1A",
  };
  const std::string path = dir / "表示.TXT";  // a CP932 file name
  WriteLines(path, lines);

  std::string expected;
  for (const std::string& line : lines) expected += line + "\r\n";
  const std::string hostPath = dir / reinterpret_cast<const char*>(u8"表示.TXT");
  EXPECT_EQ(ReadHostFile(hostPath), expected);

  ASSERT_TRUE(RtOpen(3, path, RtFileMode::Input));
  EXPECT_EQ(RtLof(3), static_cast<long>(expected.size()));
  for (const std::string& line : lines) {
    std::string read;
    EXPECT_TRUE(RtLineInputVar(3, read));
    EXPECT_EQ(read, line);
  }
  EXPECT_TRUE(RtEof(3));
  RtClose(3);
}

TEST_F(FilesTest, BackslashIsAFolderSeparator) {
  fs::create_directory(dir / "sub");
  WriteLines(dir.path() + "\\sub\\a.txt", {"x"});
  EXPECT_EQ(ReadHostFile(dir / "sub/a.txt"), "x\r\n");
}

TEST_F(FilesTest, OutputReplacesTheOldFileOnlyWhenCommitted) {
  const std::string path = dir / "JOB.PRN";
  WriteHostFile(path, "OLD\r\n");
  chmod(path.c_str(), 0640);

  ASSERT_TRUE(RtOpen(1, path, RtFileMode::Output));
  RtPrintToFile(1, "NEW");
  EXPECT_EQ(ReadHostFile(path), "OLD\r\n");
  EXPECT_EQ(Entries().size(), 2u);  // the old file and the temporary one
  RtCommit(1);

  EXPECT_EQ(ReadHostFile(path), "NEW\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"JOB.PRN"});
  struct stat st {};
  stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);  // the old file's permissions are kept
}

TEST_F(FilesTest, NewFilesGetTheUsualPermissions) {
  const std::string path = dir / "NEW.TXT";
  WriteLines(path, {});
  mode_t mask = umask(0);
  umask(mask);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
  EXPECT_EQ(st.st_size, 0);
}

TEST_F(FilesTest, RewriteThatFailsHalfWayLeavesTheOldFileIntact) {
  const std::string path = dir / "JOB.PRN";
  const std::string old = "OLD CONTENT\r\n";
  WriteHostFile(path, old);
  // 200 000 bytes pass the buffer several times: the failure comes from a write.
  EXPECT_EQ(RunInChild([&] {
              LimitFileSize(4096);
              return WriteUntilDiskFull(path, RtFileMode::Output, 200000);
            }),
            0);
  EXPECT_EQ(ReadHostFile(path), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"JOB.PRN"});  // no temporary left
}

TEST_F(FilesTest, RewriteThatFailsAtCloseLeavesTheOldFileIntact) {
  const std::string path = dir / "JOB.PRN";
  const std::string old = "OLD CONTENT\r\n";
  WriteHostFile(path, old);
  // 8000 bytes stay in the buffer until the close, which then fails.
  EXPECT_EQ(RunInChild([&] {
              LimitFileSize(4096);
              return WriteUntilDiskFull(path, RtFileMode::Output, 8000);
            }),
            0);
  EXPECT_EQ(ReadHostFile(path), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"JOB.PRN"});
}

TEST_F(FilesTest, FailedAppendCutsTheFileBackToWhatItHeld) {
  const std::string path = dir / "K.D";
  const std::string old = "D00,1\r\n";
  WriteHostFile(path, old);
  EXPECT_EQ(RunInChild([&] {
              LimitFileSize(4096);
              return WriteUntilDiskFull(path, RtFileMode::Append, 8000);
            }),
            0);
  EXPECT_EQ(ReadHostFile(path), old);
}

// In a child: starts writing `path` and ends in the middle of it, by _exit (no
// close, no destructors: as a crash) or killed outright. The child's status.
int DieWhileWriting(const std::string& path, bool killed) {
  return RunInChild([&] {
    Runtime rt;
    RuntimeScope scope(rt);
    RtOpen(1, path, RtFileMode::Output);
    for (int i = 0; i < 5000; ++i) RtPrintToFile(1, "half-written line");
    if (killed) kill(getpid(), SIGKILL);
    _exit(0);
    return 1;
  });
}

TEST_F(FilesTest, CrashWhileWritingLeavesTheOldFile) {
  const std::string path = dir / "JOB.PRN";
  WriteHostFile(path, "OLD\r\n");
  EXPECT_EQ(DieWhileWriting(path, false), 0);
  EXPECT_EQ(ReadHostFile(path), "OLD\r\n");
}

// Sets a file's modification time a minute back.
void MakeAMinuteOld(const std::string& path) {
  timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 60;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// A save killed outright leaves its hidden temporary file; the next save of the
// same target sweeps it, and nothing else: not a writer's file still at work
// (locked), not one made just now, not another target's or another program's.
TEST_F(FilesTest, TheNextSaveSweepsTheTemporaryFileOfAKilledSave) {
  const std::string path = dir / "JOB.PRN";
  WriteHostFile(path, "OLD\r\n");
  EXPECT_EQ(DieWhileWriting(path, true), -1);
  std::vector<std::string> left = Entries();
  std::erase(left, "JOB.PRN");
  ASSERT_EQ(left.size(), 1u);
  const std::string killed = left.front();
  EXPECT_TRUE(killed.starts_with(".JOB.PRN.krn-") && killed.size() == 19) << killed;
  MakeAMinuteOld(dir / killed);

  const std::vector<std::string> others = {".JOB.PRN.krn-ab", ".OTHER.PRN.krn-AbCdEf", "JOB.PRN.krn-AbCdEf",
                                           ".JOB.PRN.krn-AbCdEf.bak", ".JOB.PRN.krn-Ab-dEf"};
  for (const std::string& name : others) {
    WriteHostFile(dir / name, "x");
    MakeAMinuteOld(dir / name);
  }
  const std::string fresh = ".JOB.PRN.krn-Fresh1";  // made a moment ago: maybe not locked yet
  WriteHostFile(dir / fresh, "x");
  // A writer of the same target still at work, its file as old as the killed one.
  ASSERT_TRUE(RtOpen(2, path, RtFileMode::Output));
  RtPrintToFile(2, "LATER");
  std::string working;
  for (const std::string& name : Entries()) {
    if (name.starts_with(".JOB.PRN.krn-") && name != killed && name != fresh && name.size() == 19) working = name;
  }
  ASSERT_FALSE(working.empty());
  MakeAMinuteOld(dir / working);

  WriteLines(path, {"NEW"});
  EXPECT_EQ(ReadHostFile(path), "NEW\r\n");
  EXPECT_FALSE(fs::exists(dir / killed));
  for (const std::string& name : others) EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::exists(dir / fresh));
  EXPECT_TRUE(fs::exists(dir / working));
  RtCommit(2);
  EXPECT_EQ(ReadHostFile(path), "LATER\r\n");
}

// However a rewrite is closed (one number, all of them, the end of the run, an
// error or a jump that leaves the command), it replaces its target only with
// what its writer marked complete: a rewrite never marked leaves the old file
// byte for byte and no temporary file. Appending writes in place.
TEST_F(FilesTest, ARewriteReplacesItsTargetOnlyWithWhatWasMarkedComplete) {
  const rt::AbandonedWrites deliberate;  // the closes of unmarked rewrites are the subject here
  struct Case {
    const char* how;
    std::function<void()> close;
  };
  const std::vector<Case> closes = {
      {"RtClose", [] { RtClose(1); }},
      {"RtCloseAll", [] { RtCloseAll(); }},
      {"abandoned, then RtCloseAll", [] {
         rt::AbandonUnfinishedWrites();
         RtCloseAll();
       }},
  };
  for (const Case& c : closes) {
    for (const bool marked : {false, true}) {
      WriteHostFile(dir / "JOB.PRN", "old\r\n");
      RtOpen(1, dir / "JOB.PRN", RtFileMode::Output);
      RtPrintToFile(1, "whole");
      if (marked) RtMarkComplete(1);
      RtPrintToFile(1, "cut short");
      c.close();
      EXPECT_EQ(ReadHostFile(dir / "JOB.PRN"), marked ? "whole\r\n" : "old\r\n") << c.how << " " << marked;
      EXPECT_EQ(Entries(), std::vector<std::string>{"JOB.PRN"}) << c.how << " " << marked;
      EXPECT_EQ(RaisedError([] { RtLof(1); }), kErrFileNotOpen) << c.how;
    }
  }
  // The end of the run: the marked rewrite and the appended file keep what
  // they were given, the unmarked rewrite and the new file never marked leave
  // nothing.
  WriteHostFile(dir / "a", "old a");
  {
    Runtime rt;
    RuntimeScope inner(rt);
    RtOpen(1, dir / "a", RtFileMode::Output);
    RtOpen(2, dir / "b", RtFileMode::OutputNew);
    RtOpen(3, dir / "c", RtFileMode::Output);
    RtOpen(7, dir / "PRINTR.DAT", RtFileMode::Append);
    for (int n : {1, 2, 3, 7}) RtPrintToFile(n, "new");
    RtMarkComplete(3);
    RtPrintToFile(3, "more");
  }
  EXPECT_EQ(ReadHostFile(dir / "a"), "old a");
  EXPECT_FALSE(fs::exists(dir / "b"));
  EXPECT_EQ(ReadHostFile(dir / "c"), "new\r\n");
  EXPECT_EQ(ReadHostFile(dir / "PRINTR.DAT"), "new\r\n");
}

// A rewrite closed without being marked complete loses what was written
// without an error: a writer that forgot RtCommit. The checking build stops
// there, naming the file and the place of the close, so that every test that
// runs such a writer fails. A write abandoned on purpose is no such close: one
// that an error or a jump left (rt::AbandonUnfinishedWrites), one of a group
// that ended without its commit, one given up by rt::AbandonWrite, an empty
// rewrite marked complete, an appended file and one only read.
TEST_F(FilesTest, ARewriteClosedUnmarkedStopsTheCheckingBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "the release build abandons the file as documented";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = dir / "JOB.PRN";
  for (const auto& [how, close] : std::vector<std::pair<const char*, void (*)()>>{
           {"RtClose", [] { RtClose(1); }}, {"RtCloseAll", [] { RtCloseAll(); }}}) {
    EXPECT_DEATH(
        {
          RtOpen(1, path, RtFileMode::Output);
          RtPrintToFile(1, "lost");
          close();
        },
        "files_test.cpp:[0-9]+: .*JOB.PRN was closed before it was marked complete")
        << how;
  }
  const auto write = [&path] {
    RtOpen(1, path, RtFileMode::Output);
    RtPrintToFile(1, "dropped");
  };
  const std::vector<std::pair<const char*, std::function<void()>>> abandons = {
      {"error or jump",
       [&] {
         write();
         rt::AbandonUnfinishedWrites();
       }},
      {"group without commit",
       [&] {
         const RtFileGroup group;
         write();
       }},
      {"on purpose",
       [&] {
         write();
         rt::AbandonWrite(1);
       }},
  };
  for (const auto& [how, abandon] : abandons) {
    abandon();
    RtCloseAll();
    EXPECT_FALSE(fs::exists(path)) << how;
  }
  RtOpen(1, path, RtFileMode::Output);
  RtCommit(1);
  RtOpen(2, dir / "LOG", RtFileMode::Append);
  RtOpen(3, path, RtFileMode::Input);
  RtCloseAll();
  std::vector<std::string> entries = Entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"JOB.PRN", "LOG"}));
}

// What the control flow abandons when an error or a jump leaves a command:
// rewrites never marked complete; a marked one, an appended file and a reader
// stay open for the close that follows.
TEST_F(FilesTest, AbandoningUnfinishedWritesLeavesTheOtherNumbersOpen) {
  WriteHostFile(dir / "in", "x");
  RtOpen(1, dir / "unmarked", RtFileMode::Output);
  RtOpen(2, dir / "marked", RtFileMode::Output);
  RtOpen(3, dir / "PRINTR.DAT", RtFileMode::Append);
  RtOpen(4, dir / "in", RtFileMode::Input);
  RtPrintToFile(2, "kept");
  RtMarkComplete(2);
  rt::AbandonUnfinishedWrites();
  EXPECT_EQ(RaisedError([] { RtLof(1); }), kErrFileNotOpen);
  for (int n : {2, 3, 4}) EXPECT_EQ(RaisedError([n] { RtLof(n); }), 0) << n;
  RtCloseAll();
  EXPECT_EQ(ReadHostFile(dir / "marked"), "kept\r\n");
  EXPECT_FALSE(fs::exists(dir / "unmarked"));
}

TEST_F(FilesTest, FileClosedAfterAChangeOfFolderLandsWhereItWasOpened) {
  fs::create_directory(dir / "other");
  RtChdir(dir.path());
  RtOpen(1, "REL.TXT", RtFileMode::Output);
  RtPrintToFile(1, "here");
  RtChdir(dir / "other");
  RtCommit(1);
  EXPECT_EQ(ReadHostFile(dir / "REL.TXT"), "here\r\n");
  EXPECT_FALSE(fs::exists(dir / "other/REL.TXT"));
}

TEST_F(FilesTest, OutputThroughASymbolicLinkReplacesTheFileItPointsTo) {
  WriteHostFile(dir / "real.txt", "old\r\n");
  fs::create_symlink("real.txt", dir / "link.txt");
  WriteLines(dir / "link.txt", {"new"});
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(ReadHostFile(dir / "real.txt"), "new\r\n");
}

// A pipe or a device in place of a file, as it stands or at the end of a link,
// is refused at once (error 75) by every reader and writer, never waited for,
// and nothing is left beside it. A regression would wait for good: each use
// runs in a child that an alarm ends.
TEST_F(FilesTest, APipeOrADeviceInPlaceOfAFileIsRefusedAtOnce) {
  const std::string fifo = dir / "OUT.SEN";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A device of the test's own (the zero device) behind a link: never a link to
  // the system's, which a writer that failed to refuse it would replace, and
  // whose mode the folder's clean-up would change. A pipe stands in where no
  // device can be made.
  const std::string node = dir / "zero";
  if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) {
    ASSERT_EQ(mkfifo(node.c_str(), 0600), 0);
  }
  const std::string device = dir / "K.SEN";
  fs::create_symlink("zero", device);
  WriteHostFile(dir / "A.PRN", "points");
  const auto write = [](const std::string& path, RtFileMode mode) {
    RtOpen(1, path, mode);
    RtPrintToFile(1, "lines");
    RtCommit(1);
  };
  const struct {
    const char* what;
    std::function<void()> use;
  } cases[] = {
      {"a pipe written", [&] { write(fifo, RtFileMode::Output); }},
      {"a pipe appended to", [&] { write(fifo, RtFileMode::Append); }},
      {"a pipe read", [&] { RtOpen(1, fifo, RtFileMode::Input); }},
      {"a pipe copied onto", [&] { RtFileCopy(dir / "A.PRN", fifo); }},
      {"a pipe copied from", [&] { RtFileCopy(fifo, dir / "copy"); }},
      {"a link to a device read", [&] { RtOpen(1, device, RtFileMode::Input); }},
      {"a link to a device written", [&] { write(device, RtFileMode::Output); }},
      {"a pipe written in a group",
       [&] {
         RtFileGroup group;
         write(dir / "A.PRN", RtFileMode::Output);
         write(fifo, RtFileMode::Output);
         group.Commit();
       }},
  };
  for (const auto& c : cases) {
    const int status = RunInChild([&] {
      alarm(10);
      Runtime own;
      RuntimeScope childScope(own);
      return RaisedError(c.use) == kErrAccessDenied ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << c.what;
  }
  EXPECT_EQ(ReadHostFile(dir / "A.PRN"), "points");
  std::vector<std::string> entries = Entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"A.PRN", "K.SEN", "OUT.SEN", "zero"}));
  EXPECT_FALSE(fs::is_regular_file(node));
  EXPECT_EQ(RtRefusalOf(fifo, false).kind, RtRefusal::kNotRegularFile);
  EXPECT_EQ(RtRefusalOf(device, true).kind, RtRefusal::kNotRegularFile);
  EXPECT_EQ(RtRefusalOf(dir / "A.PRN", true).kind, RtRefusal::kNone);
}

// In a folder that other users may write (sticky, or writable by its group or
// by others), a writer follows a link in the file's name only when this user or
// the folder's owner made it, as the kernel does in sticky folders: another
// user's link is refused before anything is written (error 75), whatever
// writes, and a group with such a file replaces none of its files. Elsewhere,
// and for this user's own link, the writer goes through the link as before.
TEST_F(FilesTest, AWriterNeverGoesThroughAnotherUsersLinkInASharedFolder) {
  const std::optional<uid_t> other = OtherUser();
  if (!other) GTEST_SKIP() << "no second user can be made here (it takes root and useradd)";
  fs::create_directory(dir / "victim");
  const std::string precious = dir / "victim/precious.txt";
  const std::string shared = dir / "shared";
  const std::string link = shared + "/OUT.SEN";
  const struct {
    const char* what;
    mode_t folderMode;
    bool othersFolder;
    bool othersLink;
    bool refused;
  } cases[] = {
      {"sticky and anyone's", 01777, false, true, true},
      {"its group writes", 0775, false, true, true},
      {"others write", 0757, false, true, true},
      {"sticky, this user's link", 01777, false, false, false},
      {"sticky, the folder owner's link", 01777, true, true, false},
      {"only its owner writes", 0755, false, true, false},
  };
  const auto writeAll = [&](const std::string& path) {
    RtFileGroup group;
    WriteLines(shared + "/OUT.PRN", {"points"});
    WriteLines(path, {"lines"});
    group.Commit();
  };
  const auto plant = [&](mode_t folderMode, bool othersFolder, bool othersLink) {
    fs::remove_all(shared);
    fs::create_directory(shared);
    ASSERT_EQ(chmod(shared.c_str(), folderMode), 0);
    if (othersFolder) {
      ASSERT_EQ(chown(shared.c_str(), *other, static_cast<gid_t>(-1)), 0);
    }
    WriteHostFile(precious, "precious");
    fs::create_symlink("../victim/precious.txt", link);
    if (othersLink) {
      ASSERT_EQ(lchown(link.c_str(), *other, static_cast<gid_t>(-1)), 0);
    }
  };
  for (const auto& c : cases) {
    plant(c.folderMode, c.othersFolder, c.othersLink);
    const int error = RaisedError([&] { writeAll(link); });
    if (!c.refused) {
      EXPECT_EQ(error, 0) << c.what;
      EXPECT_EQ(ReadHostFile(precious), "lines\r\n") << c.what;
      continue;
    }
    EXPECT_EQ(error, kErrAccessDenied) << c.what;
    EXPECT_EQ(RaisedError([&] { RtOpen(1, link, RtFileMode::Append); }), kErrAccessDenied) << c.what;
    EXPECT_EQ(RaisedError([&] { RtFileCopy(precious, link); }), kErrAccessDenied) << c.what;
    EXPECT_EQ(ReadHostFile(precious), "precious") << c.what;
    EXPECT_TRUE(fs::is_symlink(link)) << c.what;
    EXPECT_FALSE(fs::exists(shared + "/OUT.PRN")) << c.what;
    const RtRefusal refusal = RtRefusalOf(link, true);
    EXPECT_EQ(refusal.kind, RtRefusal::kForeignLink) << c.what;
    EXPECT_EQ(refusal.link, link) << c.what;
    EXPECT_EQ(refusal.owner, "krn-other") << c.what;
    EXPECT_EQ(RtRefusalOf(link, false).kind, RtRefusal::kNone) << c.what;  // a reader is not refused it
  }
  // This user's own link that leads through the other user's: refused too.
  plant(01777, false, true);
  fs::create_symlink(link, dir / "mine.SEN");
  EXPECT_EQ(RaisedError([&] { WriteLines(dir / "mine.SEN", {"lines"}); }), kErrAccessDenied);
  EXPECT_EQ(ReadHostFile(precious), "precious");

  // The other user's link is a folder of the path ("shared/sub" leading to the
  // victim's folder), reached straight or through a link of this user's: the
  // victim's files of those names are never replaced, whatever writes.
  fs::remove(link);
  fs::create_symlink("../victim", shared + "/sub");
  ASSERT_EQ(lchown((shared + "/sub").c_str(), *other, static_cast<gid_t>(-1)), 0);
  fs::create_symlink(shared, dir / "mine");
  WriteHostFile(dir / "victim/OUT.PRN", "victim's points");
  for (const std::string& via : {shared + "/sub", dir / "mine/sub", dir / "mine/../shared/./sub"}) {
    EXPECT_EQ(RaisedError([&] {
                RtFileGroup group;
                WriteLines(via + "/OUT.PRN", {"points"});
                WriteLines(via + "/OUT.SEN", {"lines"});
                group.Commit();
              }),
              kErrAccessDenied)
        << via;
    EXPECT_EQ(RaisedError([&] { WriteLines(via + "/OUT.PRN", {"points"}); }), kErrAccessDenied) << via;
    EXPECT_EQ(RaisedError([&] { RtOpen(1, via + "/OUT.PRN", RtFileMode::Append); }), kErrAccessDenied) << via;
    EXPECT_EQ(RaisedError([&] { RtFileCopy(precious, via + "/OUT.SEN"); }), kErrAccessDenied) << via;
    const RtRefusal refusal = RtRefusalOf(via + "/OUT.SEN", true);
    EXPECT_EQ(refusal.kind, RtRefusal::kForeignLink) << via;
    EXPECT_EQ(refusal.link, shared + "/sub") << via;
    EXPECT_EQ(refusal.owner, "krn-other") << via;
  }
  EXPECT_EQ(ReadHostFile(dir / "victim/OUT.PRN"), "victim's points");
  EXPECT_FALSE(fs::exists(dir / "victim/OUT.SEN"));
  // The folder's owner's link of a folder is followed, as one in the name is.
  ASSERT_EQ(lchown((shared + "/sub").c_str(), geteuid(), static_cast<gid_t>(-1)), 0);
  WriteLines(shared + "/sub/OUT.SEN", {"lines"});
  EXPECT_EQ(ReadHostFile(dir / "victim/OUT.SEN"), "lines\r\n");
}

TEST_F(FilesTest, AppendWritesInPlaceAndCreatesAMissingFile) {
  const std::string path = dir / "K.D";
  ASSERT_TRUE(RtOpen(4, path, RtFileMode::Append));
  RtClose(4);
  EXPECT_TRUE(RtFileExists(path));
  EXPECT_EQ(ReadHostFile(path), "");
  for (const char* text : {"first", "second"}) {
    RtOpen(4, path, RtFileMode::Append);
    RtPrintToFile(4, text);
    EXPECT_EQ(RtLof(4), static_cast<long>(ReadHostFile(path).size() + std::string(text).size() + 2));
    RtClose(4);
  }
  EXPECT_EQ(ReadHostFile(path), "first\r\nsecond\r\n");
}

TEST_F(FilesTest, CommaFieldInput) {
  const std::string path = dir / "K.csv";
  WriteHostFile(path,
                "A01, 12 ,\"a,b\" x, 表示 名 ,\r\n"
                "\r\n"
                " \"unterminated\r\n"
                "x:y,  -1.5D+2,.5,　全角　,\"\"\r\n"
                "last");
  EXPECT_EQ(ReadFields(path), (std::vector<std::string>{"A01", "12", "a,b", "表示 名", "", "", "unterminated",
                                                         "x:y", "-1.5D+2", ".5", "　全角　", "", "last"}));
}

// The fields of a line in memory are those the file reader reads from it.
TEST_F(FilesTest, CommaFieldsOfALineAreThoseReadFromAFile) {
  const std::string lines[] = {"A01, 12 ,\"a,b\" x, 表示 名 ,",
                               "",
                               " \"unterminated",
                               "x:y,  -1.5D+2,.5,　全角　,\"\"",
                               "  ,  ",
                               "\"q\"r\" s,t",
                               "a , b,,"};
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const std::string path = dir / "line.csv";
    WriteHostFile(path, line + "\r\n");
    const std::vector<std::string> read = ReadFields(path);
    EXPECT_EQ(rt::CommaFieldsOfLine(line), read);
    // The views of the line, which the readers of many lines take, are the same.
    std::vector<std::string_view> views{"left from the line before"};
    rt::CommaFieldViewsOfLine(line, views);
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), read);
  }
}

// A text read whole and split in memory gives the lines and the fields that
// the file reader reads from the same bytes, for lines of any bytes (blanks,
// commas, quotes, control bytes, double-byte characters) and line ends of
// every kind; a line taken as plain is one whose only field that is.
TEST_F(FilesTest, ATextSplitInMemoryGivesWhatTheFileReaderReads) {
  // The bytes the scans look for, their neighbours, and double-byte characters.
  const std::string alphabet = std::string(" ,\"a1\t\x01\x03\x1a\x7f\x81@\xe0\x0c\x0e\x1f!#+-~\x80\xff") + '\0';
  const std::string ends[] = {"\r\n", "\n", "\r"};
  uint32_t state = 76;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  std::string bytes;
  for (int i = 0; i < 2000; ++i) {
    // Long runs of letters too.
    const std::string letters(next() % 3 == 0 ? next() % 20 : 0, 'x');
    std::string line(next() % 24, ' ');
    for (char& c : line) c = alphabet[next() % alphabet.size()];
    // Runs of blanks of every length, at every place of a field.
    if (next() % 2 == 0) line.insert(next() % (line.size() + 1), std::string(next() % 20, ' '));
    bytes += letters + line + ends[next() % 3];
  }
  bytes += "last\r\n";  // a comma at the very end of a file ends no field
  const std::string path = dir / "lines.csv";
  WriteHostFile(path, bytes);
  std::vector<std::string> lines;
  ASSERT_TRUE(RtOpen(2, path, RtFileMode::Input));
  for (std::string line; !RtEof(2);) {
    RtLineInputVar(2, line);
    lines.push_back(line);
  }
  RtClose(2);

  std::vector<std::string> splitLines;
  std::vector<std::string> fields;
  std::vector<std::string_view> views;
  for (std::string_view rest = bytes; !rest.empty();) {
    std::string_view plainRest = rest;
    std::string_view plainField = "left from the line before";
    const bool plain = rt::NextPlainLineField(plainRest, plainField);
    // The line split while it is found is the same line with the same fields.
    std::string_view splitRest = rest;
    std::vector<std::string_view> splitViews{"left from the line before"};
    const std::string_view splitLine = rt::NextLineFieldViews(splitRest, splitViews);
    const std::string_view line = rt::NextLine(rest);
    ASSERT_EQ(splitLine.data(), line.data());
    ASSERT_EQ(splitLine.size(), line.size());
    ASSERT_EQ(splitRest.data(), rest.data());
    splitLines.emplace_back(line);
    rt::CommaFieldViewsOfLine(line, views);
    ASSERT_EQ(splitViews, views) << line;
    fields.insert(fields.end(), views.begin(), views.end());
    const bool plainBytes = std::none_of(line.begin(), line.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ',' || c == '"';
    });
    ASSERT_EQ(plain, plainBytes) << line;
    if (plain) {
      EXPECT_EQ(std::vector<std::string_view>{plainField}, views);
      EXPECT_EQ(plainRest.data(), rest.data());  // the same line taken
    } else {
      EXPECT_EQ(plainRest.data(), line.data());  // nothing taken
      EXPECT_EQ(plainField, "left from the line before");
    }
    EXPECT_EQ(rt::CommaFieldsOfLine(line), std::vector<std::string>(views.begin(), views.end()));
  }
  EXPECT_EQ(splitLines, lines);
  EXPECT_EQ(fields, ReadFields(path));
}

TEST_F(FilesTest, FieldInputEndsAtLineEndsOfEveryKind) {
  const std::string path = dir / "ends.txt";
  WriteHostFile(path, "a\rb\nc\r\nd,");
  EXPECT_EQ(ReadFields(path), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(FilesTest, NumericFieldInput) {
  const std::string path = dir / "n.csv";
  WriteHostFile(path, "12, -1.5D+2 ,.5,abc,12abc, 1E3,\"7\",-,1.2.3\r\n 4 ,\r\n");
  ASSERT_TRUE(RtOpen(1, path, RtFileMode::Input));
  std::vector<double> values;
  while (!RtEof(1)) {
    double value = -99;
    RtInputVars(1, value);
    values.push_back(value);
  }
  EXPECT_EQ(values, (std::vector<double>{12, -150, 0.5, 0, 12, 1000, 7, 0, 1.2, 4, 0}));
  RtClose(1);
}

TEST_F(FilesTest, LineInputEndsAtCrDropsTheLfAndKeepsControlBytes) {
  const std::string path = dir / "lines.txt";
  WriteHostFile(path, "a\r\nb\nc\rd\x1A\r\n\r\ne,f");
  ASSERT_TRUE(RtOpen(1, path, RtFileMode::Input));
  std::vector<std::string> lines;
  while (!RtEof(1)) {
    std::string line;
    RtLineInputVar(1, line);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d\x1A", "", "e,f"}));
  std::string kept = "unchanged";
  EXPECT_EQ(RaisedError([&] { RtLineInputVar(1, kept); }), kErrReadPastEnd);
  EXPECT_EQ(kept, "unchanged");
  RtClose(1);
}

TEST_F(FilesTest, AWholeFileIsReadAsLinesOrFieldsAndItsNumberClosedAgain) {
  const std::string path = dir / "whole.txt";
  WriteHostFile(path, "a, b\r\n\r\nc");
  EXPECT_EQ(rt::LinesOfFile(4, path), (std::vector<std::string>{"a, b", "", "c"}));
  EXPECT_EQ(rt::FieldsOfFile(4, path), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_TRUE(rt::LinesOfFile(4, dir / "missing.txt").empty());
  EXPECT_TRUE(rt::FieldsOfFile(4, dir / "missing.txt").empty());
  // Number 4 is free again: a read left it open would make this error 55.
  EXPECT_TRUE(RtOpen(4, path, RtFileMode::Input));
  RtClose(4);
}

TEST_F(FilesTest, CharacterInputTakesBytesAsTheyStand) {
  const std::string path = dir / "raw";
  WriteHostFile(path, "AB\r\n測");
  ASSERT_TRUE(RtOpen(1, path, RtFileMode::Input));
  EXPECT_EQ(RtInputChars(1, 3), "AB\r");
  EXPECT_EQ(RtInputChars(1, 0), "");
  EXPECT_EQ(RtInputChars(1, 3), "\n測");
  EXPECT_TRUE(RtEof(1));
  EXPECT_EQ(RaisedError([] { RtInputChars(1, 1); }), kErrReadPastEnd);
  EXPECT_EQ(RaisedError([] { RtInputChars(1, -1); }), kErrIllegalArgument);
  RtClose(1);
}

TEST_F(FilesTest, PrintZonesOf14Columns) {
  const std::string path = dir / "zones";
  RtOpen(1, path, RtFileMode::Output);
  RtPrintZoneToFile(1);  // at column 0: a whole zone
  RtPrintToFile(1, "AB", false);
  RtPrintZoneToFile(1);
  RtPrintToFile(1, "測量", false);  // four bytes, four columns
  RtPrintZoneToFile(1);
  RtPrintToFile(1, std::string(14, '-'), false);  // ends exactly on a zone
  RtPrintZoneToFile(1);
  RtPrintToFile(1, "x\r\nyz", false);  // a line end inside the text
  RtPrintZoneToFile(1);
  RtPrintToFile(1, "end");
  RtPrintZoneToFile(1);  // a fresh line starts at column 0
  RtPrintToFile(1, "");
  RtCommit(1);
  EXPECT_EQ(ReadHostFile(path), std::string(14, ' ') + "AB" + std::string(12, ' ') + "測量" + std::string(10, ' ') +
                                    std::string(14, '-') + std::string(14, ' ') + "x\r\nyz" +
                                    std::string(12, ' ') + "end\r\n" + std::string(14, ' ') + "\r\n");
}

TEST_F(FilesTest, TabMovesToAColumnOrOnToTheNextLine) {
  const std::string path = dir / "tabs";
  RtOpen(1, path, RtFileMode::Output);
  RtPrintTabToFile(1, 3);  // from the start of a line
  RtPrintToFile(1, "測", false);
  RtPrintTabToFile(1, 5);  // exactly there: nothing
  RtPrintToFile(1, "abc", false);
  RtPrintTabToFile(1, 6);  // past it: a line end first
  RtPrintToFile(1, "x");
  RtCommit(1);
  EXPECT_EQ(ReadHostFile(path), "   測abc\r\n      x\r\n");
  EXPECT_EQ(RaisedError([] { RtPrintTabToFile(1, 0); }), kErrFileNotOpen);
  EXPECT_EQ(RaisedError([] { RtPrintTabToFile(1, -1); }), kErrIllegalArgument);
}

TEST_F(FilesTest, MissingFileToReadIsError63PassedOver) {
  EXPECT_FALSE(RtOpen(1, dir / "MISSING.DEF", RtFileMode::Input));
  EXPECT_EQ(RtErr(), kErrFileNotFound);
  EXPECT_FALSE(RtOpen(1, dir / "nofolder/MISSING.DEF", RtFileMode::Input));
  EXPECT_EQ(RaisedError([] { RtEof(1); }), kErrFileNotOpen);  // nothing was opened
}

TEST_F(FilesTest, ExistingFileForOutputNewIsError64PassedOver) {
  const std::string path = dir / "JOB1.PRN";
  // The save dialog's way to make sure a file exists: create it new, close it.
  EXPECT_TRUE(RtOpen(1, path, RtFileMode::OutputNew));
  RtCommit(1);
  EXPECT_EQ(ReadHostFile(path), "");
  WriteHostFile(path, "kept");
  RtClearError();
  EXPECT_FALSE(RtOpen(1, path, RtFileMode::OutputNew));
  EXPECT_EQ(RtErr(), kErrFileExists);
  RtClose(1);  // closing a number that is not open does nothing
  EXPECT_EQ(ReadHostFile(path), "kept");
}

TEST_F(FilesTest, ANumberThatIsNotOpenIsError57) {
  std::string text;
  double value = 0;
  const std::vector<std::function<void()>> operations = {
      [] { RtEof(3); },
      [&] { RtLineInputVar(3, text); },
      [&] { RtInputVars(3, text); },
      [&] { RtInputVars(3, value); },
      [] { RtInputChars(3, 1); },
      [] { RtPrintToFile(3, "x"); },
      [] { RtPrintZoneToFile(3); },
      [] { RtLof(3); },
  };
  for (const auto& operation : operations) EXPECT_EQ(RaisedError(operation), kErrFileNotOpen);
}

TEST_F(FilesTest, NumbersOutsideTheRangeAreError52) {
  for (int n : {0, -1, 256}) {
    EXPECT_EQ(RaisedError([&] { RtOpen(n, dir / "x", RtFileMode::Output); }), 52) << n;
    EXPECT_EQ(RaisedError([&] { RtEof(n); }), 52) << n;
  }
  EXPECT_EQ(RaisedError([&] { RtOpen(1, "", RtFileMode::Input); }), 52);
}

TEST_F(FilesTest, ANumberAlreadyOpenIsError55) {
  RtOpen(1, dir / "a", RtFileMode::Output);
  EXPECT_EQ(RaisedError([&] { RtOpen(1, dir / "b", RtFileMode::Output); }), kErrFileAlreadyOpen);
  rt::AbandonWrite(1);
  EXPECT_TRUE(RtOpen(1, dir / "b", RtFileMode::Output));
}

TEST_F(FilesTest, WrongDirectionIsError54) {
  WriteHostFile(dir / "in", "data\r\n");
  RtOpen(1, dir / "in", RtFileMode::Input);
  RtOpen(2, dir / "out", RtFileMode::Output);
  std::string text;
  EXPECT_EQ(RaisedError([] { RtPrintToFile(1, "x"); }), kErrReadPastEnd);
  EXPECT_EQ(RaisedError([&] { RtLineInputVar(2, text); }), kErrReadPastEnd);
  EXPECT_EQ(RaisedError([&] { RtInputChars(2, 1); }), kErrReadPastEnd);
  EXPECT_TRUE(RtEof(2));
  RtLineInputVar(1, text);  // both stay usable
  EXPECT_EQ(text, "data");
}

TEST_F(FilesTest, ReadOnlyTargetsAreError75) {
  const std::string path = dir / "RO.PRN";
  WriteHostFile(path, "keep");
  chmod(path.c_str(), 0444);
  EXPECT_TRUE(RtIsReadOnly(path));
  EXPECT_EQ(RaisedError([&] { RtOpen(1, path, RtFileMode::Output); }), kErrAccessDenied);
  EXPECT_EQ(RaisedError([&] { RtOpen(1, path, RtFileMode::Append); }), kErrAccessDenied);
  EXPECT_EQ(RaisedError([&] { RtKill(path); }), kErrAccessDenied);
  EXPECT_EQ(RaisedError([&] { RtFileCopy(path, path); }), kErrAccessDenied);
  EXPECT_TRUE(RtOpen(1, path, RtFileMode::Input));  // reading is fine
  RtClose(1);
  EXPECT_EQ(ReadHostFile(path), "keep");
  EXPECT_FALSE(RtIsReadOnly(dir / "missing"));
  EXPECT_FALSE(RtIsReadOnly(dir.path()));
}

// A folder without any write permission bit takes no new file, as a file
// without them is read-only: even for the administrator, and even for a
// writable file in it, since its new content is made beside it.
TEST_F(FilesTest, AFolderWithoutWriteBitsTakesNoNewFile) {
  fs::create_directory(dir / "ro");
  WriteHostFile(dir / "ro/OLD.PRN", "keep");
  chmod((dir / "ro").c_str(), 0555);
  EXPECT_TRUE(RtIsReadOnlyFolder(dir / "ro"));
  EXPECT_FALSE(RtIsReadOnlyFolder(dir.path()));
  EXPECT_FALSE(RtIsReadOnlyFolder(dir / "missing"));
  for (const RtFileMode mode : {RtFileMode::Output, RtFileMode::OutputNew}) {
    EXPECT_EQ(RaisedError([&] { RtOpen(1, dir / "ro/NEW.PRN", mode); }), kErrAccessDenied);
  }
  EXPECT_EQ(RaisedError([&] { RtOpen(1, dir / "ro/OLD.PRN", RtFileMode::Output); }), kErrAccessDenied);
  // Appending makes a missing file in the folder; a file that is there lets
  // none go either.
  EXPECT_EQ(RaisedError([&] { RtOpen(1, dir / "ro/K.D", RtFileMode::Append); }), kErrAccessDenied);
  EXPECT_EQ(RaisedError([&] { RtKill(dir / "ro/OLD.PRN"); }), kErrAccessDenied);
  EXPECT_EQ(ReadHostFile(dir / "ro/OLD.PRN"), "keep");
  chmod((dir / "ro").c_str(), 0755);
  EXPECT_EQ(fs::directory_entry(dir / "ro/NEW.PRN").exists(), false);
  EXPECT_EQ(fs::directory_entry(dir / "ro/K.D").exists(), false);
}

// The folder KRN_FULL_DISK names stands for a full disk: a rewrite there fails
// and leaves the old file, an append is cut back to what the file held, and a
// new empty file can still be made, as on a real full disk. Other folders
// write as ever.
TEST_F(FilesTest, AFolderThatStandsForAFullDiskTakesNoBytes) {
  fs::create_directory(dir / "full");
  WriteHostFile(dir / "full/JOB.PRN", "old");
  WriteHostFile(dir / "full/K.D", "D00,1\r\n");
  setenv("KRN_FULL_DISK", (dir / "full").c_str(), 1);
  const int rewrite = RaisedError([&] { WriteLines(dir / "full/JOB.PRN", {"new"}); });
  const int append = RaisedError([&] {
    RtOpen(2, dir / "full/K.D", RtFileMode::Append);
    RtPrintToFile(2, "D01,2");
    RtClose(2);
  });
  const int empty = RaisedError([&] {
    RtOpen(3, dir / "full/EMPTY.TXT", RtFileMode::Output);
    RtCommit(3);
  });
  WriteLines(dir / "OTHER.TXT", {"written"});
  unsetenv("KRN_FULL_DISK");
  EXPECT_EQ(rewrite, kErrDiskFull);
  EXPECT_EQ(append, kErrDiskFull);
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(ReadHostFile(dir / "full/JOB.PRN"), "old");
  EXPECT_EQ(ReadHostFile(dir / "full/K.D"), "D00,1\r\n");
  EXPECT_TRUE(RtIsEmptyFile(dir / "full/EMPTY.TXT"));
  EXPECT_EQ(ReadHostFile(dir / "OTHER.TXT"), "written\r\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir / "full")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"EMPTY.TXT", "JOB.PRN", "K.D"}));
}

// Every error of an operation on a file names the file as the program named
// it (a scratch file by its target), so that the report can tell the user.
TEST_F(FilesTest, TheErrorOfAFileNamesTheFile) {
  const auto pathOf = [](const std::function<void()>& action) {
    try {
      action();
    } catch (const RtError& e) {
      return e.path();
    }
    return std::string("(no error)");
  };
  const std::string ro = dir / "RO.PRN";
  WriteHostFile(ro, "keep");
  chmod(ro.c_str(), 0444);
  EXPECT_EQ(pathOf([&] { RtOpen(1, ro, RtFileMode::Output); }), ro);
  EXPECT_EQ(pathOf([&] { RtKill(ro); }), ro);
  EXPECT_EQ(pathOf([&] { RtFileCopy(dir / "RO.PRN", ro); }), ro);
  EXPECT_EQ(pathOf([&] { RtOpen(1, dir / "no/x.txt", RtFileMode::Append); }), dir / "no/x.txt");
  fs::create_directory(dir / "full");
  setenv("KRN_FULL_DISK", (dir / "full").c_str(), 1);
  EXPECT_EQ(pathOf([&] { WriteLines(dir / "full/OUT.Y", {std::string(70000, 'x')}); }), dir / "full/OUT.Y");
  EXPECT_EQ(pathOf([&] { WriteLines(dir / "full/OUT.Y", {"x"}); }), dir / "full/OUT.Y");
  const std::string scratch = RtMakeScratch(dir / "full/D.DXF");
  EXPECT_EQ(pathOf([&] { WriteLines(scratch, {"head"}); }), dir / "full/D.DXF");
  unsetenv("KRN_FULL_DISK");
  RtDropScratch(scratch);
  // An error of a number names no file.
  EXPECT_EQ(pathOf([] { RtLof(9); }), "");
}

// A line longer than memory holds (a file that is no text, read under a memory
// limit) fails its read as error 7 naming the file, as any error of a file
// does, so that the reader keeps the job and the handler names the file.
TEST_F(FilesTest, AReadThatRunsOutOfMemoryIsError7NamingTheFile) {
  struct Endless : RtChannel {
    int Peek() override { return 'A'; }
    int Get() override { return 'A'; }
    bool AtEnd() override { return false; }
    void Write(std::string_view) override {}
    long Length() override { return 0; }
    void Close() override {}
    std::string ReadLine() override { throw std::bad_alloc(); }
  };
  auto channel = std::make_unique<Endless>();
  channel->path = "HUGE.PRN";
  rt::AttachChannel(3, std::move(channel));
  std::string line;
  try {
    RtLineInputVar(3, line);
    ADD_FAILURE() << "no error";
  } catch (const RtError& e) {
    EXPECT_EQ(e.number(), kErrOutOfMemory);
    EXPECT_EQ(e.path(), "HUGE.PRN");
  }
  RtClose(3);
}

// What is parsed after its file was closed (a SIMA file, a drawing, x.csv)
// still names the file when memory runs out over it.
TEST_F(FilesTest, AParseThatRunsOutOfMemoryAfterTheReadNamesTheFile) {
  EXPECT_EQ(rt::ParseOfFile("SMALL.SIM", [] { return 3; }), 3);
  try {
    rt::ParseOfFile("HUGE.SIM", []() -> int { throw std::bad_alloc(); });
    ADD_FAILURE() << "no error";
  } catch (const RtError& e) {
    EXPECT_EQ(e.number(), kErrOutOfMemory);
    EXPECT_EQ(e.path(), "HUGE.SIM");
  }
}

// The lock that keeps other saves of the target from sweeping a scratch file
// stays on the file in use when a writer replaces the scratch file (as the
// drawing's head does): a minute later, a save of the target still leaves it.
TEST_F(FilesTest, AScratchFileReplacedByAWriterKeepsItsLock) {
  const std::string target = dir / "D.DXF";
  const std::string scratch = RtMakeScratch(target);
  const auto expectKeptBySaves = [&](const char* after) {
    MakeAMinuteOld(rt::HostPath(scratch));
    WriteLines(target, {"a save of the drawing"});
    EXPECT_TRUE(fs::exists(rt::HostPath(scratch))) << after;
  };
  WriteLines(scratch, {"head"});
  expectKeptBySaves("a rewrite");
  WriteHostFile(dir / "copy", "copied");
  RtFileCopy(dir / "copy", scratch);
  expectKeptBySaves("a copy");
  {
    RtFileGroup group;
    RtOpen(1, scratch, RtFileMode::Output);
    RtPrintToFile(1, "grouped");
    RtCommit(1);
    group.Commit();
  }
  expectKeptBySaves("a group");
  EXPECT_EQ(ReadHostFile(rt::HostPath(scratch)), "grouped\r\n");
  RtDropScratch(scratch);
  EXPECT_FALSE(fs::exists(rt::HostPath(scratch)));
}

// A scratch file must hold what this run wrote into it, by a writer that
// replaced it and by appends: one that lost bytes meanwhile (rclone without its
// cache wrote the empty file back over its head, or anything else cut it) is
// refused at its next open, to append or to read, naming its target, and stays
// refused; one that holds what was written opens.
TEST_F(FilesTest, AScratchFileThatLostWhatWasWrittenIsRefusedAtItsNextOpen) {
  struct Case {
    const char* what;
    std::string left;  // the bytes it keeps
  };
  for (const Case& c :
       {Case{"emptied", ""}, Case{"cut back to its head", "head\r\n"}, Case{"as written", "head\r\npass\r\n"}}) {
    SCOPED_TRACE(c.what);
    const std::string target = dir / "D.DXF";
    const std::string scratch = RtMakeScratch(target);
    WriteLines(scratch, {"head"});
    ASSERT_TRUE(RtOpen(1, scratch, RtFileMode::Append));
    RtPrintToFile(1, "pass");
    RtClose(1);
    const bool whole = c.left == "head\r\npass\r\n";
    if (!whole) WriteHostFile(rt::HostPath(scratch), c.left);
    for (RtFileMode mode : {RtFileMode::Append, RtFileMode::Input, RtFileMode::Append}) {
      try {
        RtOpen(1, scratch, mode);
        RtClose(1);
        EXPECT_TRUE(whole);
      } catch (const RtError& e) {
        EXPECT_FALSE(whole);
        EXPECT_EQ(e.number(), kErrNotAsWritten);
        EXPECT_EQ(rt::HostPath(e.path()), rt::RealPath(target));
      }
    }
    RtDropScratch(scratch);
    EXPECT_FALSE(fs::exists(rt::HostPath(scratch)));
  }
}

TEST_F(FilesTest, SameFileFollowsLinksFoldersAndNames) {
  WriteHostFile(dir / "A.SEN", "a");
  WriteHostFile(dir / "B.SEN", "a");
  fs::create_directory(dir / "sub");
  fs::create_symlink(dir / "A.SEN", dir / "L.SEN");
  EXPECT_TRUE(RtSameFile(dir / "A.SEN", dir / "sub/../A.SEN"));
  EXPECT_TRUE(RtSameFile(dir / "A.SEN", dir / "L.SEN"));
  EXPECT_FALSE(RtSameFile(dir / "A.SEN", dir / "B.SEN"));
  EXPECT_FALSE(RtSameFile(dir / "A.SEN", dir / "missing"));
  // A file written anew under the same name (an editor's save) is still the same.
  const std::string before = dir / "sub/../B.SEN";
  fs::remove(dir / "B.SEN");
  WriteHostFile(dir / "C.SEN", "c");
  WriteHostFile(dir / "B.SEN", "b");
  EXPECT_TRUE(RtSameFile(before, dir / "B.SEN"));
  EXPECT_TRUE(RtSameFile(dir / "sub/../gone", dir / "gone"));
}

// ---- Files written together ----

// Within an open group: the old pair and table on disk, the new point file
// written and closed, the table copied beside it, the new line file still being
// written as number 1.
void StartNewPair(const TempFolder& dir) {
  WriteHostFile(dir / "JOB.PRN", "old points");
  WriteHostFile(dir / "JOB.SEN", "old lines");
  WriteHostFile(dir / "JOB.csv", "old table");
  WriteHostFile(dir / "K.csv", "new table");
  ASSERT_TRUE(RtOpen(1, dir / "JOB.PRN", RtFileMode::Output));
  RtPrintToFile(1, "new points");
  RtCommit(1);
  ASSERT_TRUE(RtFileCopy(dir / "K.csv", dir / "JOB.csv"));
  ASSERT_TRUE(RtOpen(1, dir / "JOB.SEN", RtFileMode::Output));
  RtPrintToFile(1, "new lines");
}

TEST_F(FilesTest, AGroupReplacesItsTargetsOnlyWhenCommitted) {
  {
    RtFileGroup group;
    StartNewPair(dir);
    RtOpen(2, dir / "PRINTR.DAT", RtFileMode::Append);  // appending is no part of it
    RtPrintToFile(2, "report");
    RtClose(2);
    EXPECT_EQ(ReadHostFile(dir / "JOB.PRN"), "old points");  // closed, yet held back
    EXPECT_EQ(ReadHostFile(dir / "JOB.csv"), "old table");   // copied, yet held back
    EXPECT_EQ(ReadHostFile(dir / "PRINTR.DAT"), "report\r\n");
    group.Commit();  // file 1, still open, is closed first
  }
  EXPECT_EQ(ReadHostFile(dir / "JOB.PRN"), "new points\r\n");
  EXPECT_EQ(ReadHostFile(dir / "JOB.SEN"), "new lines\r\n");
  EXPECT_EQ(ReadHostFile(dir / "JOB.csv"), "new table");
  EXPECT_EQ(RaisedError([] { RtLof(1); }), kErrFileNotOpen);
  EXPECT_EQ(Entries().size(), 5u);  // no temporary left
}

TEST_F(FilesTest, AGroupEndedWithoutCommitLeavesEveryTarget) {
  {
    RtFileGroup group;
    StartNewPair(dir);
    EXPECT_EQ(RaisedError([] { RtFileGroup second; }), kErrIllegalArgument);
  }
  EXPECT_EQ(ReadHostFile(dir / "JOB.PRN"), "old points");
  EXPECT_EQ(ReadHostFile(dir / "JOB.SEN"), "old lines");
  EXPECT_EQ(ReadHostFile(dir / "JOB.csv"), "old table");
  EXPECT_EQ(RaisedError([] { RtLof(1); }), kErrFileNotOpen);  // the open one is gone too
  EXPECT_EQ(Entries().size(), 4u);
  // Afterwards files are committed on their own again.
  WriteLines(dir / "JOB.PRN", {"later"});
  EXPECT_EQ(ReadHostFile(dir / "JOB.PRN"), "later\r\n");
}

// The second file of a pair passes the file size limit: the first, already
// written, is not put in place either.
TEST_F(FilesTest, AFailedWriteInAGroupReplacesNeitherFile) {
  WriteHostFile(dir / "JOB.PRN", "old points");
  WriteHostFile(dir / "JOB.SEN", "old lines");
  EXPECT_EQ(RunInChild([&] {
              LimitFileSize(4096);
              Runtime rt;
              RuntimeScope childScope(rt);
              RtFileGroup group;
              RtOpen(1, dir / "JOB.PRN", RtFileMode::Output);
              RtPrintToFile(1, "new points");
              RtClose(1);
              const int error = RaisedError([&] {
                RtOpen(1, dir / "JOB.SEN", RtFileMode::Output);
                for (int k = 0; k < 2000; ++k) RtPrintToFile(1, std::string(98, 'x'));
                RtClose(1);
                group.Commit();
              });
              return error == kErrDiskFull ? 0 : 10;
            }),
            0);
  EXPECT_EQ(ReadHostFile(dir / "JOB.PRN"), "old points");
  EXPECT_EQ(ReadHostFile(dir / "JOB.SEN"), "old lines");
  EXPECT_EQ(Entries().size(), 2u);
}

// ---- A group cut off between two renames ----

// Names in the folder that are a writer's temporary file or a group's journal.
std::vector<std::string> Leftovers(const std::vector<std::string>& entries) {
  std::vector<std::string> left;
  std::copy_if(entries.begin(), entries.end(), std::back_inserter(left),
               [](const std::string& name) { return name.find(".krn-") != std::string::npos; });
  return left;
}

// In a child: the group of StartNewPair committed in a folder that stands for a
// power cut after the group's first rename (KRN_POWER_CUT). Its status: -1, killed.
int CutGroupAfterItsFirstRename(const TempFolder& dir) {
  return RunInChild([&] {
    setenv("KRN_POWER_CUT", dir.path().c_str(), 1);
    Runtime rt;
    RuntimeScope scope(rt);
    RtFileGroup group;
    StartNewPair(dir);
    group.Commit();
    return 1;
  });
}

// The power fails right after the point file was renamed into place, before
// the table and the line file were: the next start in the folder, or the next
// file opened there, puts the rest of the group in place from the journal.
TEST_F(FilesTest, AGroupCutOffAfterItsFirstRenameLandsWholeAtTheNextStartOrOpen) {
  struct Case {
    const char* next;
    std::function<void()> step;
  };
  const Case cases[] = {
      {"a start in the folder", [&] { RtCompleteInterruptedGroups(dir.path()); }},
      {"a read of a file of the group",
       [&] {
         ASSERT_TRUE(RtOpen(3, dir / "JOB.SEN", RtFileMode::Input));
         RtClose(3);
       }},
      {"a save of another file there", [&] { WriteLines(dir / "OTHER.TXT", {"other"}); }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(CutGroupAfterItsFirstRename(dir), -1) << c.next;
    ASSERT_EQ(ReadHostFile(dir / "JOB.PRN"), "new points\r\n") << c.next;
    ASSERT_EQ(ReadHostFile(dir / "JOB.SEN"), "old lines") << c.next;
    ASSERT_EQ(Leftovers(Entries()).size(), 3u) << c.next;  // the journal, two temporary files
    c.step();
    EXPECT_EQ(ReadHostFile(dir / "JOB.PRN"), "new points\r\n") << c.next;
    EXPECT_EQ(ReadHostFile(dir / "JOB.csv"), "new table") << c.next;
    EXPECT_EQ(ReadHostFile(dir / "JOB.SEN"), "new lines\r\n") << c.next;
    EXPECT_TRUE(Leftovers(Entries()).empty()) << c.next;
  }
}

// A journal: its head, each temporary file and target named, closed by an empty name.
std::string JournalOf(const std::vector<std::pair<std::string, std::string>>& renames, bool whole = true) {
  std::string text = "krn file group\n";
  for (const auto& [temp, target] : renames) text += temp + '\0' + target + '\0';
  return whole ? text + '\0' : text;
}

// Every file the runtime removes is closed before its name goes: a file
// system may bring back at the close a name removed while the file was open
// (rclone without its cache of files writes it to its source then). The
// kernel's report of the closes and removals (inotify) shows the order on a
// local disk: a killed writer's stale temporary swept; the journals that cut
// runs left, one whole (completed), one cut short and one of a stopped group
// (removed with its temporary); a drawing's scratch file dropped after a
// rewrite of it; a group's journal once the group landed; a group abandoned
// before its commit; and a stale work folder swept.
TEST_F(FilesTest, EveryFileTheRuntimeRemovesIsClosedBeforeItsNameGoes) {
  const std::string staleWork = dir / ".krn-work-STALE1";
  fs::create_directory(staleWork);
  WriteHostFile(staleWork + "/krn.lock", "");
  CloseWatch watch({dir.path(), staleWork});
  ASSERT_TRUE(watch.Watching());
  const std::string killed = ".B.PRN.krn-Killed";
  const std::string whole = ".krn-group-Whole1";
  const std::string cut = ".krn-group-CutOff";
  const std::string stoppedTemp = ".C.PRN.krn-Stoppd";
  const std::string stopped = ".krn-group-Stoppd";
  WriteHostFile(dir / killed, "half");
  WriteHostFile(dir / whole, JournalOf({}));
  WriteHostFile(dir / cut, JournalOf({}, false));
  WriteHostFile(dir / stoppedTemp, "left");
  WriteHostFile(dir / stopped, "krn file group 2\n" + stoppedTemp + '\0' + "C.PRN" + '\0' + "-" + '\0' + '\0' + "stopped\n");
  for (const std::string& old : {killed, cut}) MakeAMinuteOld(dir / old);

  WriteLines(dir / "B.PRN", {"points"});  // its start completes the journals and sweeps
  const std::string scratch = RtMakeScratch(dir / "DRAW.DXF");
  WriteLines(scratch, {"drawing"});
  RtDropScratch(scratch);
  {
    RtFileGroup group;
    WriteLines(dir / "A.PRN", {"points"});
    WriteLines(dir / "A.SEN", {"lines"});
    group.Commit();
  }
  {
    RtFileGroup abandoned;
    WriteLines(dir / "D.PRN", {"points"});
    WriteLines(dir / "D.SEN", {"lines"});
  }
  rt::WorkFolder work = rt::MakeWorkFolder(dir.path());  // sweeps the stale one
  rt::RemoveWorkFolder(work);

  const CloseWatch::Seen seen = watch.Take();
  for (const std::string& name : {killed, whole, cut, stoppedTemp, stopped, std::string("krn.lock"),
                                  fs::path(scratch).filename().string()}) {
    EXPECT_TRUE(seen.removed.contains(name)) << name;
  }
  const auto removedOf = [&](const std::string& prefix) {
    return std::count_if(seen.removed.begin(), seen.removed.end(),
                         [&](const std::string& name) { return name.starts_with(prefix); });
  };
  EXPECT_EQ(removedOf(".krn-group-"), 4);  // the group's own and the three left
  EXPECT_EQ(removedOf(".D."), 2);          // the abandoned group's files
  EXPECT_EQ(seen.closedAfterRemoval, std::set<std::string>{});
}

// A group that another run is still putting in place holds its journal: no
// save's sweep removes the temporary files it names, however old. Once nobody
// holds it, the next open completes it. A journal cut short while it was
// written (its group never renamed anything) renames nothing and goes.
TEST_F(FilesTest, NoSweepRemovesATemporaryFileThatAJournalNames) {
  WriteHostFile(dir / "JOB.PRN", "old points");
  WriteHostFile(dir / "JOB.SEN", "old lines");
  const std::string temp = ".JOB.SEN.krn-AbC123";
  WriteHostFile(dir / temp, "new lines");
  MakeAMinuteOld(dir / temp);
  const std::string journal = dir / ".krn-group-Xy12Zw";
  WriteHostFile(journal, JournalOf({{temp, "JOB.SEN"}}));
  MakeAMinuteOld(journal);
  const int held = open(journal.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  WriteLines(dir / "JOB.SEN", {"a save meanwhile"});
  EXPECT_TRUE(fs::exists(dir / temp));
  EXPECT_TRUE(fs::exists(journal));
  close(held);

  const std::string cutTemp = ".JOB.PRN.krn-QqQqQq";
  WriteHostFile(dir / cutTemp, "never put in place");
  MakeAMinuteOld(dir / cutTemp);
  const std::string cut = dir / ".krn-group-Cut123";
  WriteHostFile(cut, JournalOf({{cutTemp, "JOB.PRN"}}, false));
  MakeAMinuteOld(cut);
  ASSERT_TRUE(RtOpen(3, dir / "JOB.PRN", RtFileMode::Input));
  RtClose(3);
  EXPECT_EQ(ReadHostFile(dir / "JOB.SEN"), "new lines");
  EXPECT_EQ(ReadHostFile(dir / "JOB.PRN"), "old points");
  EXPECT_EQ(Leftovers(Entries()), std::vector<std::string>{cutTemp});
  WriteLines(dir / "JOB.PRN", {"new points"});  // its sweep takes the leftover
  EXPECT_TRUE(Leftovers(Entries()).empty());
}

// The power fails after a group's first rename, and another program changes a
// target of the group before the next run: the completion leaves that file as
// the other program left it and keeps the cut-off save beside it as the first
// free "STEM-N.EXT", said with both files; the rest of the group lands.
TEST_F(FilesTest, ACutGroupIsNeverCompletedOverAFileChangedSince) {
  struct Case {
    const char* change;
    std::function<void(const std::string& path)> make;
  };
  const Case cases[] = {
      {"edited in place, its time set back",
       [](const std::string& path) {
         struct stat before {};
         ASSERT_EQ(stat(path.c_str(), &before), 0);
         WriteHostFile(path, "OLD TABLE");  // as long as it was
         const timespec times[2] = {before.st_atim, before.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       }},
      {"replaced by another program's save",
       [&](const std::string& path) {
         WriteHostFile(dir / "elsewhere", "another program's table");
         fs::rename(dir / "elsewhere", path);
       }},
  };
  WriteHostFile(dir / "JOB-1.csv", "kept before");  // taken: the save goes beside it
  for (const Case& c : cases) {
    ASSERT_EQ(CutGroupAfterItsFirstRename(dir), -1) << c.change;
    c.make(dir / "JOB.csv");
    const std::string changed = ReadHostFile(dir / "JOB.csv");
    RtCompleteInterruptedGroups(dir.path());
    EXPECT_EQ(ReadHostFile(dir / "JOB.csv"), changed) << c.change;
    EXPECT_EQ(ReadHostFile(dir / "JOB-2.csv"), "new table") << c.change;
    EXPECT_EQ(ReadHostFile(dir / "JOB-1.csv"), "kept before") << c.change;
    EXPECT_EQ(ReadHostFile(dir / "JOB.SEN"), "new lines\r\n") << c.change;
    EXPECT_EQ(ReadHostFile(dir / "JOB.PRN"), "new points\r\n") << c.change;
    EXPECT_TRUE(Leftovers(Entries()).empty()) << c.change;
    const std::vector<std::pair<std::string, std::string>> said = {{dir / "JOB.csv", dir / "JOB-2.csv"}};
    EXPECT_EQ(RtTakeKeptSaves(), said) << c.change;
    EXPECT_TRUE(RtTakeKeptSaves().empty()) << c.change;  // said once
    fs::remove(dir / "JOB-2.csv");
  }
}

// A cut group's file whose rename over its target fails (a journal of the
// earlier kind, which names no identities, over a target that became a folder
// with files in it) is never lost: it is kept beside the target as the save of
// a changed target is, and said. One that cannot be kept either (no numbered
// name fits beside the target) keeps its journal, so that no
// sweep takes it, and a later completion lands it once the name is free. A
// target whose name is of the longest length keeps the save under a shorter
// stem: only an extension that leaves no room for a number keeps none.
TEST_F(FilesTest, ACutGroupsFileThatCannotBeRenamedIsKeptOrLeftForTheNextRun) {
  const auto cutOverAFolder = [&](const std::string& target) {
    const std::string temp = "." + target.substr(0, 200) + ".krn-AbC123";
    WriteHostFile(dir / temp, "new table");
    WriteHostFile(dir / ".krn-group-Xy12Zw", JournalOf({{temp, target}}));
    fs::create_directory(dir / target);
    WriteHostFile(dir / (target + "/inside"), "a file of the folder");
  };
  cutOverAFolder("JOB.csv");
  RtCompleteInterruptedGroups(dir.path());
  EXPECT_TRUE(fs::is_directory(dir / "JOB.csv"));
  EXPECT_EQ(ReadHostFile(dir / "JOB-1.csv"), "new table");
  EXPECT_TRUE(Leftovers(Entries()).empty());
  const std::vector<std::pair<std::string, std::string>> said = {{dir / "JOB.csv", dir / "JOB-1.csv"}};
  EXPECT_EQ(RtTakeKeptSaves(), said);

  // A name of the longest length a folder takes: kept under a stem cut short
  // (never inside a character), said as any kept save, nothing left behind.
  const struct {
    std::string target;
    std::string kept;
  } longest[] = {
      {std::string(255, 'J'), std::string(253, 'J') + "-1"},
      {std::string(251, 'J') + ".SEN", std::string(249, 'J') + "-1.SEN"},
      {U8(u8"測") + std::string(248, 'J') + ".SEN", U8(u8"測") + std::string(246, 'J') + "-1.SEN"},
      {[] { std::string name; for (int i = 0; i < 84; ++i) name += U8(u8"測"); return name + ".SE"; }(),
       [] { std::string name; for (int i = 0; i < 83; ++i) name += U8(u8"測"); return name + "-1.SE"; }()},
  };
  for (const auto& c : longest) {
    ASSERT_EQ(c.target.size(), 255u);
    cutOverAFolder(c.target);
    RtCompleteInterruptedGroups(dir.path());
    EXPECT_EQ(ReadHostFile(dir / c.kept), "new table") << c.kept;
    EXPECT_TRUE(Leftovers(Entries()).empty()) << c.kept;
    const std::vector<std::pair<std::string, std::string>> keptSaid = {
        {rt::Utf8ToCp932(dir / c.target), rt::Utf8ToCp932(dir / c.kept)}};
    EXPECT_EQ(RtTakeKeptSaves(), keptSaid) << c.kept;
    fs::remove_all(dir / c.target);
    fs::remove(dir / c.kept);
  }

  // An extension that leaves no room for a number: no name fits.
  const std::string noRoom = "J." + std::string(253, 'x');
  cutOverAFolder(noRoom);
  RtCompleteInterruptedGroups(dir.path());
  EXPECT_EQ(Leftovers(Entries()).size(), 2u);  // the journal and its file
  EXPECT_TRUE(RtTakeKeptSaves().empty());
  fs::remove_all(dir / noRoom);
  RtCompleteInterruptedGroups(dir.path());
  EXPECT_EQ(ReadHostFile(dir / noRoom), "new table");
  EXPECT_TRUE(Leftovers(Entries()).empty());
}

// Programs whose groups stop at once, each where its journal refuses the mark
// (KRN_RENAME_FAILS_THEN="medium read-only"), note them in the one
// configuration folder at once and lose none of the notes: the next start in
// each folder lands nothing of its group, removes what it left, and the notes
// go with the journals.
TEST_F(FilesTest, ProgramsThatNoteTheirStoppedGroupsAtOnceLoseNone) {
  const TempFolder config;
  setenv("KRN_WINDOWS_DIR", config.path().c_str(), 1);
  constexpr int kPrograms = 8;
  std::vector<std::unique_ptr<TempFolder>> folders;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> programs;
  for (int k = 0; k < kPrograms; ++k) {
    const TempFolder& folder = *folders.emplace_back(std::make_unique<TempFolder>());
    std::vector<rt::GroupRename> renames;
    for (const std::string target : {"JOB.PRN", "JOB.SEN"}) {
      WriteHostFile(folder / target, "old");
      WriteHostFile(folder / ("." + target + ".krn-AbC123"), "new");
      renames.push_back({folder.path(), "." + target + ".krn-AbC123", target});
    }
    const pid_t pid = ForkAlone();
    if (pid == 0) {
      close(go[1]);
      setenv("KRN_RENAME_FAILS", (folder / "JOB.SEN").c_str(), 1);
      setenv("KRN_RENAME_FAILS_THEN", "medium read-only", 1);
      rt::GroupJournal journal;
      if (journal.Write(renames) != 0) _exit(1);
      char released;
      if (read(go[0], &released, 1) != 0) _exit(2);
      if (rt::RenameFailureIfAsked(folder / "JOB.SEN") == 0) _exit(3);
      // Ended as by a power cut: the journal stays, noted.
      _exit(journal.MarkStopped() ? 0 : 4);
    }
    programs.push_back(pid);
  }
  close(go[0]);
  close(go[1]);  // every program goes on at once
  for (const pid_t pid : programs) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  for (const auto& folder : folders) {
    chmod(folder->path().c_str(), 0700);
    RtCompleteInterruptedGroups(folder->path());
    EXPECT_EQ(ReadHostFile(*folder / "JOB.PRN"), "old");
    EXPECT_EQ(ReadHostFile(*folder / "JOB.SEN"), "old");
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder->path())) entries.push_back(entry.path().filename());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"JOB.PRN", "JOB.SEN"}));
  }
  if (fs::is_directory(config / "krn-stopped-notes")) {
    EXPECT_TRUE(fs::is_empty(config / "krn-stopped-notes"));
  }
  unsetenv("KRN_WINDOWS_DIR");
}

// A stop mark that the medium took otherwise than the run saw it: written
// whole but its sync failed, and the journal then as the medium kept it, back
// at its size and time before the mark (the journal's note as it stood before
// the mark stops it); written only in part (its note as it stands after the
// mark stops it). Either way the next completion lands nothing and removes at
// once what the group left.
TEST_F(FilesTest, AStopMarkTheMediumTookOtherwiseIsStoppedByOneOfItsTwoNotes) {
  const TempFolder config;
  setenv("KRN_WINDOWS_DIR", config.path().c_str(), 1);
  for (const char* medium : {"mark unsynced", "mark cut"}) {
    SCOPED_TRACE(medium);
    const TempFolder folder;
    std::vector<rt::GroupRename> renames;
    for (const std::string target : {"JOB.PRN", "JOB.SEN"}) {
      WriteHostFile(folder / target, "old");
      WriteHostFile(folder / ("." + target + ".krn-AbC123"), "new");
      renames.push_back({folder.path(), "." + target + ".krn-AbC123", target});
    }
    int before[2];
    ASSERT_EQ(pipe(before), 0);
    const pid_t pid = ForkAlone();
    if (pid == 0) {
      setenv("KRN_RENAME_FAILS", (folder / "JOB.SEN").c_str(), 1);
      setenv("KRN_RENAME_FAILS_THEN", medium, 1);
      rt::GroupJournal journal;
      if (journal.Write(renames) != 0) _exit(1);
      // The journal as it stands before the mark, for the medium that keeps it so.
      for (const auto& entry : fs::directory_iterator(folder.path())) {
        struct stat st {};
        if (entry.path().filename().string().starts_with(".krn-group-") && stat(entry.path().c_str(), &st) == 0 &&
            write(before[1], &st, sizeof st) != static_cast<ssize_t>(sizeof st)) {
          _exit(2);
        }
      }
      if (rt::RenameFailureIfAsked(folder / "JOB.SEN") == 0) _exit(3);
      // Ended as by a power cut: the journal stays, noted.
      _exit(journal.MarkStopped() ? 0 : 4);
    }
    close(before[1]);
    struct stat unmarked {};
    EXPECT_EQ(read(before[0], &unmarked, sizeof unmarked), static_cast<ssize_t>(sizeof unmarked));
    close(before[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    chmod(folder.path().c_str(), 0700);
    std::string journal;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      if (entry.path().filename().string().starts_with(".krn-group-")) journal = entry.path();
    }
    ASSERT_FALSE(journal.empty());
    ASSERT_NE(fs::file_size(journal), static_cast<std::uintmax_t>(unmarked.st_size));  // the mark reached it
    if (std::string_view(medium) == "mark unsynced") {
      ASSERT_EQ(truncate(journal.c_str(), unmarked.st_size), 0);
      const timespec times[2] = {{0, UTIME_OMIT}, unmarked.st_mtim};
      ASSERT_EQ(utimensat(AT_FDCWD, journal.c_str(), times, 0), 0);
    }
    RtCompleteInterruptedGroups(folder.path());
    EXPECT_EQ(ReadHostFile(folder / "JOB.PRN"), "old");
    EXPECT_EQ(ReadHostFile(folder / "JOB.SEN"), "old");
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder.path())) entries.push_back(entry.path().filename());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"JOB.PRN", "JOB.SEN"}));
  }
  unsetenv("KRN_WINDOWS_DIR");
}

// ---- The program's own files ----

// The permissions a new file gets from the umask.
mode_t UmaskMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Another user's file in a shared folder is never claimed as the program's
// own: not by root, who could write it, nor by a plain user in a root-owned
// sticky folder, who could not; the next name is claimed instead, made this
// user's with the umask's mode. A claimed file that another user replaced
// meanwhile is written as a file of this user's, never with the other's owner
// and mode.
TEST_F(FilesTest, AFileOfAnotherUserIsNeverClaimed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give files to another user and to become one";
  constexpr uid_t kOther = 65534;
  ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);
  const std::string planted = dir / "krnb.y";
  WriteHostFile(planted, "the other user's\r\n");
  ASSERT_EQ(chown(planted.c_str(), kOther, kOther), 0);
  ASSERT_EQ(chmod(planted.c_str(), 0666), 0);
  EXPECT_FALSE(rt::ClaimOwnFile(planted));
  const std::string next = dir / "krnb-2.y";
  ASSERT_TRUE(rt::ClaimOwnFile(next));
  struct stat st {};
  ASSERT_EQ(stat(next.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, geteuid());
  EXPECT_EQ(st.st_mode & 07777, UmaskMode());
  WriteHostFile(dir / "elsewhere", "put in its place\r\n");
  ASSERT_EQ(chown((dir / "elsewhere").c_str(), kOther, kOther), 0);
  ASSERT_EQ(chmod((dir / "elsewhere").c_str(), 0666), 0);
  fs::rename(dir / "elsewhere", next);
  WriteLines(next, {"observations"});
  ASSERT_EQ(stat(next.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, geteuid());
  EXPECT_EQ(st.st_mode & 07777, UmaskMode());
  EXPECT_EQ(ReadHostFile(planted), "the other user's\r\n");

  ASSERT_EQ(chown(planted.c_str(), 0, 0), 0);
  ASSERT_EQ(chmod(planted.c_str(), 0644), 0);
  fs::remove(next);
  EXPECT_EQ(RunInChild([&] {
              if (setgid(kOther) != 0 || setuid(kOther) != 0) return 10;
              Runtime rt;
              RuntimeScope childScope(rt);
              if (rt::ClaimOwnFile(planted)) return 11;
              if (!rt::ClaimOwnFile(next)) return 12;
              RtOpen(1, next, RtFileMode::Output);
              RtPrintToFile(1, "observations");
              RtCommit(1);
              return 0;
            }),
            0);
  EXPECT_EQ(ReadHostFile(next), "observations\r\n");
  EXPECT_EQ(ReadHostFile(planted), "the other user's\r\n");
}

// ---- Files changed behind the run's back ----

// Another program's change in place that keeps the file's size and puts its
// times back (cp -p, touch -r, rsync --inplace -t).
void ChangeKeepingSizeAndTimes(const std::string& host, const std::string& bytes) {
  struct stat before {};
  ASSERT_EQ(stat(host.c_str(), &before), 0);
  ASSERT_EQ(static_cast<std::size_t>(before.st_size), bytes.size());
  const int fd = open(host.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(futimens(fd, times), 0);
  close(fd);
}

// Another program saves a file between this run's last read or write of it and
// this run's next write: the writer asks before it replaces the file, with the
// file as it was named; kept, the file stays byte for byte and the write is
// refused before anything was written. A file this run never read nor wrote, or
// one that stands as this run left it, is replaced unasked, and so is every file
// while no question is set. The same holds where statx, the look past a file
// system's cache, is refused (KRN_STATX_REFUSED: a sandbox's filter that
// predates it, a kernel without it, a library that emulates it without the
// sync): the look is stat's.
TEST_F(FilesTest, AWriterAsksBeforeReplacingAFileChangedSinceThisRunReadOrWroteIt) {
  std::vector<std::string> asked;
  bool replace = false;
  RtOnChangedFile([&](const std::vector<std::string>& paths, bool) {
    asked.insert(asked.end(), paths.begin(), paths.end());
    return replace;
  });
  const auto read = [](const std::string& path) {
    ASSERT_TRUE(RtOpen(2, path, RtFileMode::Input));
    RtClose(2);
  };
  const auto renamedOver = [this](const std::string& path, const std::string& bytes) {
    WriteHostFile(dir / "elsewhere", bytes);
    fs::rename(dir / "elsewhere", rt::HostPath(path));
  };
  struct Case {
    const char* what;
    std::string name;  // CP932
    std::function<void(const std::string& path)> lastUse;  // this run's, then another program's
    bool asks;
  };
  const Case cases[] = {
      {"read, then saved in place", "表示.PRN",
       [&](const std::string& path) {
         read(path);
         WriteHostFile(rt::HostPath(path), "another program's save");
       },
       true},
      {"written, then replaced by a file of the same size", "W.SEN",
       [&](const std::string& path) {
         WriteLines(path, {"ours"});
         renamedOver(path, "XY\r\n");
       },
       true},
      {"read, then changed in place with its size and times put back", "T.SEN",
       [&](const std::string& path) {
         read(path);
         ChangeKeepingSizeAndTimes(rt::HostPath(path), "AS FOUND");
       },
       true},
      {"copied from, then saved", "C.csv",
       [&](const std::string& path) {
         RtFileCopy(path, dir / "copy");
         WriteHostFile(rt::HostPath(path), "another program's table");
       },
       true},
      {"read and left alone", "R.PRN", read, false},
      {"read, then written by this run", "RW.PRN",
       [&](const std::string& path) {
         read(path);
         WriteLines(path, {"ours"});
       },
       false},
      {"never read nor written", "N.SIM", [](const std::string&) {}, false},
  };
  for (const char* refused : {"", "EPERM", "ENOSYS", "EINVAL", "EOPNOTSUPP"}) {
    SCOPED_TRACE(std::string("statx refused with ") + refused);
    setenv("KRN_STATX_REFUSED", refused, 1);
    for (const Case& c : cases) {
      const std::string path = dir / (std::string(refused) + c.name);  // a file of its own each pass
      WriteHostFile(rt::HostPath(path), "as found");
      c.lastUse(path);
      const std::string before = ReadHostFile(rt::HostPath(path));
      asked.clear();
      replace = false;
      const int error = RaisedError([&] { WriteLines(path, {"this run's save"}); });
      if (c.asks) {
        EXPECT_EQ(error, kErrReplaceDeclined) << c.what;
        EXPECT_EQ(ReadHostFile(rt::HostPath(path)), before) << c.what;
        EXPECT_EQ(asked, std::vector<std::string>{path}) << c.what;
        EXPECT_TRUE(Leftovers(Entries()).empty()) << c.what;
        replace = true;
        WriteLines(path, {"this run's save"});
        EXPECT_EQ(asked.size(), 2u) << c.what;
      } else {
        EXPECT_EQ(error, 0) << c.what;
        EXPECT_TRUE(asked.empty()) << c.what;
      }
      EXPECT_EQ(ReadHostFile(rt::HostPath(path)), "this run's save\r\n") << c.what;
      // Its own save is how the run knows the file now.
      asked.clear();
      WriteLines(path, {"again"});
      EXPECT_TRUE(asked.empty()) << c.what;
    }
  }
  unsetenv("KRN_STATX_REFUSED");
  RtOnChangedFile(nullptr);
  const std::string path = dir / "R.PRN";
  WriteHostFile(path, "another program's save");
  WriteLines(path, {"unasked"});
  EXPECT_EQ(ReadHostFile(path), "unasked\r\n");
}

// True when the folder's save lock is free: a lock (flock) on the folder
// itself that another program could take now.
bool SaveLockIsFree(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (fd >= 0) close(fd);
  return free;
}

// Two programs save into one folder: each save holds the folder's lock (flock
// on the folder) from its change check through its last rename, so that the
// later save's check sees what the earlier one put in place and asks. The
// question itself goes without it, for one file and for a group, unless
// another of this run's writers holds it (they share it); and while another
// program holds it, a save waits a short while and is then refused with error
// 70, asking nothing and writing nothing.
TEST_F(FilesTest, ASaveHoldsItsFoldersLockFromItsChangeCheckThroughItsLastRename) {
  const std::string prn = dir / "JOB.PRN";
  const std::string sen = dir / "JOB.SEN";
  std::vector<bool> freeWhenAsked;
  RtOnChangedFile([&](const std::vector<std::string>&, bool) {
    freeWhenAsked.push_back(SaveLockIsFree(dir.path()));
    return true;
  });
  const auto saveJob = [&] {
    RtFileGroup group;
    WriteLines(prn, {"points"});
    WriteLines(sen, {"lines"});
    group.Commit();
  };
  WriteLines(prn, {"ours"});
  WriteLines(sen, {"ours"});
  WriteHostFile(prn, "another program's points");
  WriteLines(prn, {"points"});
  WriteHostFile(prn, "another program's points");
  WriteHostFile(sen, "another program's lines");
  ASSERT_TRUE(RtOpen(3, dir / "OTHER.TXT", RtFileMode::Output));  // holds the lock, shared by the group
  saveJob();
  RtCommit(3);
  EXPECT_EQ(freeWhenAsked, (std::vector<bool>{true, false}));
  EXPECT_TRUE(SaveLockIsFree(dir.path()));

  // Another program in the middle of its save holds the lock.
  int held[2];
  int release[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t other = ForkAlone();
  if (other == 0) {
    const int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    char byte = flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    if (write(held[1], &byte, 1) != 1 || read(release[0], &byte, 1) != 1) _exit(1);
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(held[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  WriteHostFile(prn, "another program's points");
  freeWhenAsked.clear();
  for (const auto& save : std::vector<std::function<void()>>{[&] { WriteLines(prn, {"mine"}); }, saveJob}) {
    EXPECT_EQ(RaisedError(save), kErrFolderInUse);
  }
  EXPECT_TRUE(freeWhenAsked.empty());
  EXPECT_EQ(ReadHostFile(prn), "another program's points");
  EXPECT_EQ(ReadHostFile(sen), "lines\r\n");
  EXPECT_TRUE(Leftovers(Entries()).empty());
  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  saveJob();
  EXPECT_EQ(freeWhenAsked, (std::vector<bool>{true}));
  EXPECT_EQ(ReadHostFile(prn), "points\r\n");
  for (int fd : {held[0], held[1], release[0], release[1]}) close(fd);
  RtOnChangedFile(nullptr);
}

// While the question about a changed file is open, the folder's lock is free:
// another program saves into the folder meanwhile (a child process, which
// takes the lock without waiting). After the answer the save takes the lock
// again and checks again: the file that other save changed is asked about
// once more, as changed again, and that answer holds, for one file and for a
// group alike.
TEST_F(FilesTest, TheChangeQuestionLeavesTheFoldersLockFreeAndAsksAgainAboutAChangeMadeMeanwhile) {
  const std::string prn = dir / "JOB.PRN";
  const std::string sen = dir / "JOB.SEN";
  const auto saveOne = [&] { WriteLines(prn, {"mine"}); };
  const auto saveJob = [&] {
    RtFileGroup group;
    WriteLines(prn, {"mine"});
    WriteLines(sen, {"my lines"});
    group.Commit();
  };
  struct Case {
    const char* what;
    std::function<void()> save;
    bool secondAnswer;
  };
  const Case cases[] = {
      {"one file, replaced", saveOne, true},
      {"one file, kept", saveOne, false},
      {"a group, replaced", saveJob, true},
      {"a group, kept", saveJob, false},
  };
  for (const Case& c : cases) {
    WriteLines(prn, {"ours"});
    WriteLines(sen, {"our lines"});
    WriteHostFile(prn, "another program's points");
    std::vector<std::vector<std::string>> asked;
    std::vector<bool> again;
    int otherSave = -1;
    RtOnChangedFile([&](const std::vector<std::string>& paths, bool asAgain) {
      asked.push_back(paths);
      again.push_back(asAgain);
      if (asked.size() > 1) return c.secondAnswer;
      // Another program saves the file while the question is open: 0 when it had the lock.
      otherSave = RunInChild([&] {
        const int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) return 1;
        WriteHostFile(dir / "elsewhere", "a third program's points");
        fs::rename(dir / "elsewhere", prn);
        return 0;
      });
      return true;
    });
    const int error = RaisedError(c.save);
    RtOnChangedFile(nullptr);
    EXPECT_EQ(otherSave, 0) << c.what;
    EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{prn}, {prn}})) << c.what;
    EXPECT_EQ(again, (std::vector<bool>{false, true})) << c.what;
    EXPECT_EQ(error, c.secondAnswer ? 0 : kErrReplaceDeclined) << c.what;
    EXPECT_EQ(ReadHostFile(prn), c.secondAnswer ? "mine\r\n" : "a third program's points") << c.what;
    EXPECT_TRUE(Leftovers(Entries()).empty()) << c.what;
    EXPECT_TRUE(SaveLockIsFree(dir.path())) << c.what;
  }
}

// A file that another program made where this run found none, when it looked
// for it to read it or at a save's change check, is a change like a replaced
// one: asked about before the save replaces it, for one file and for each file
// of a group, and once more after a yes (as changed again) when it appears
// while the question is open. A file missing then and now is no change, nor is
// one removed since this run read it: the save makes it anew, and nothing
// another program wrote is lost by that.
TEST_F(FilesTest, AFileThatAppearedWhereThisRunFoundNoneIsAskedAbout) {
  using Asked = std::pair<std::vector<std::string>, bool>;  // the files, and whether asked again
  const auto lookFor = [](const std::string& path) { EXPECT_FALSE(RtOpen(2, path, RtFileMode::Input)); };
  const auto read = [](const std::string& path) {
    ASSERT_TRUE(RtOpen(2, path, RtFileMode::Input));
    RtClose(2);
  };
  struct Case {
    const char* what;
    bool group;  // the points with their lines, else the lines alone
    // This run's look at the files, then what another program does before the save.
    std::function<void(const std::string& prn, const std::string& sen)> before;
    // What another program does while the first question is open.
    std::function<void(const std::string& sen)> meanwhile;
    std::vector<bool> answers;
    std::vector<Asked> asked;
  };
  const auto theirLines = [](const std::string& sen) { WriteHostFile(sen, "their lines"); };
  // The points read, then saved by another program; the lines never looked at.
  const auto theirPoints = [&](const std::string& prn, const std::string&) {
    WriteHostFile(prn, "found");
    read(prn);
    WriteHostFile(prn, "their points");
  };
  const Case cases[] = {
      {"looked for, then made by another program", false,
       [&](const std::string&, const std::string& sen) {
         lookFor(sen);
         theirLines(sen);
       },
       nullptr, {false}, {{{"SEN"}, false}}},
      {"looked for, missing still", false, [&](const std::string&, const std::string& sen) { lookFor(sen); }, nullptr,
       {}, {}},
      {"read, then removed by another program", false,
       [&](const std::string&, const std::string& sen) {
         WriteHostFile(sen, "found");
         read(sen);
         std::filesystem::remove(sen);
       },
       nullptr, {}, {}},
      {"a group: the lines looked for, then made by another program", true,
       [&](const std::string& prn, const std::string& sen) {
         WriteHostFile(prn, "found");
         read(prn);
         lookFor(sen);
         theirLines(sen);
       },
       nullptr, {false}, {{{"SEN"}, false}}},
      {"a group: the lines made while the question about the points is open, kept", true, theirPoints, theirLines,
       {true, false}, {{{"PRN"}, false}, {{"SEN"}, true}}},
      {"a group: the lines made while the question about the points is open, replaced", true, theirPoints,
       theirLines, {true, true}, {{{"PRN"}, false}, {{"SEN"}, true}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Files of their own: what this run remembers of one case is not another's.
    const std::string stem = dir / ("J" + std::to_string(++n));
    const std::string prn = stem + ".PRN";
    const std::string sen = stem + ".SEN";
    c.before(prn, sen);
    std::vector<Asked> asked;
    RtOnChangedFile([&](const std::vector<std::string>& paths, bool again) {
      Asked one{{}, again};
      for (const std::string& path : paths) one.first.push_back(path.substr(path.size() - 3));
      asked.push_back(one);
      if (asked.size() == 1 && c.meanwhile) c.meanwhile(sen);
      return asked.size() <= c.answers.size() && c.answers[asked.size() - 1];
    });
    const std::string points = ReadHostFile(prn);
    const int error = RaisedError([&] {
      if (!c.group) return WriteLines(sen, {"my lines"});
      RtFileGroup together;
      WriteLines(prn, {"my points"});
      WriteLines(sen, {"my lines"});
      together.Commit();
    });
    RtOnChangedFile(nullptr);
    EXPECT_EQ(asked, c.asked) << c.what;
    const bool replaced = c.answers.empty() || c.answers.back();
    EXPECT_EQ(error, replaced ? 0 : kErrReplaceDeclined) << c.what;
    EXPECT_EQ(ReadHostFile(sen), replaced ? "my lines\r\n" : "their lines") << c.what;
    if (c.group) {
      EXPECT_EQ(ReadHostFile(prn), replaced ? "my points\r\n" : points) << c.what;
    }
    EXPECT_TRUE(Leftovers(Entries()).empty()) << c.what;
  }
}

// Only a file that this run left, standing as it was left and holding the
// same bytes, is one that writing those bytes again would not change.
TEST_F(FilesTest, AFileHoldsWhatItHeldAsLeftOnlyWhenThisRunLeftItAndNobodyTouchedIt) {
  const auto read = [](const std::string& path) {
    ASSERT_TRUE(RtOpen(2, path, RtFileMode::Input));
    RtClose(2);
  };
  const std::string parcel = "D00, 1,\r\n";
  const std::string big(200000, 'x');  // more than one block of the comparison
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    std::string bytes;
    bool asLeft;
  };
  const Case cases[] = {
      {"put in place empty", [&](const std::string& path) { WriteLines(path, {}); }, "", true},
      {"put in place with a line", [&](const std::string& path) { WriteLines(path, {"D00, 1,"}); }, parcel, true},
      {"put in place big", [&](const std::string& path) { WriteLines(path, {big}); }, big + "\r\n", true},
      {"found and read", [&](const std::string& path) {
         WriteHostFile(path, parcel);
         read(path);
       }, parcel, true},
      {"put in place with other bytes of the same size",
       [&](const std::string& path) { WriteLines(path, {"D00, 2,"}); }, parcel, false},
      {"put in place big, with another last byte",
       [&](const std::string& path) { WriteLines(path, {big}); }, big + "\rX", false},
      {"put in place empty, asked for a line", [&](const std::string& path) { WriteLines(path, {}); }, parcel, false},
      {"found, never read", [&](const std::string& path) { WriteHostFile(path, ""); }, "", false},
      {"put in place empty, then written by another program",
       [&](const std::string& path) {
         WriteLines(path, {});
         WriteHostFile(path, parcel);
       },
       parcel, false},
      {"put in place, then replaced by another program's file of the same bytes",
       [&](const std::string& path) {
         WriteLines(path, {"D00, 1,"});
         WriteHostFile(dir / "elsewhere", parcel);
         fs::rename(dir / "elsewhere", path);
       },
       parcel, false},
      {"a link to a file this run put in place",
       [&](const std::string& path) {
         WriteLines(dir / "target", {});
         fs::create_symlink(dir / "target", path);
       },
       "", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = dir / ("K" + std::to_string(++n) + ".D");
    c.make(path);
    EXPECT_EQ(RtHoldsAsLeft(path, c.bytes), c.asLeft) << c.what;
  }
  EXPECT_FALSE(RtHoldsAsLeft(dir / "MISSING.D", ""));
  // Another user's file is replaced by one of this user's whatever it holds.
  if (geteuid() == 0) {  // giving a file to another user takes root
    const std::string path = dir / "OTHER.D";
    WriteHostFile(path, parcel);
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    read(path);
    EXPECT_FALSE(RtHoldsAsLeft(path, parcel));
  }
}

// The changed files of a group are asked about once, together, in the order
// they were written, before any of them is replaced: kept, none of the group
// replaces its file.
TEST_F(FilesTest, AKeptFileOfAGroupReplacesNoneOfIt) {
  std::vector<std::vector<std::string>> asked;
  RtOnChangedFile([&](const std::vector<std::string>& paths, bool) {
    asked.push_back(paths);
    return false;
  });
  WriteHostFile(dir / "JOB.PRN", "old points");
  WriteHostFile(dir / "JOB.SEN", "old lines");
  for (const char* name : {"JOB.PRN", "JOB.SEN"}) {
    ASSERT_TRUE(RtOpen(1, dir / name, RtFileMode::Input));
    RtClose(1);
  }
  WriteHostFile(dir / "JOB.SEN", "another program's lines");
  WriteHostFile(dir / "JOB.PRN", "another program's points");
  const int error = RaisedError([&] {
    RtFileGroup group;
    RtOpen(1, dir / "JOB.PRN", RtFileMode::Output);
    RtPrintToFile(1, "new points");
    RtCommit(1);
    RtOpen(1, dir / "JOB.SEN", RtFileMode::Output);
    RtPrintToFile(1, "new lines");
    RtCommit(1);
    group.Commit();
  });
  EXPECT_EQ(error, kErrReplaceDeclined);
  EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{dir / "JOB.PRN", dir / "JOB.SEN"}}));
  EXPECT_EQ(ReadHostFile(dir / "JOB.PRN"), "another program's points");
  EXPECT_EQ(ReadHostFile(dir / "JOB.SEN"), "another program's lines");
  EXPECT_TRUE(Leftovers(Entries()).empty());
}

TEST_F(FilesTest, MissingFolderForWritingIsError76AndAFolderIsNoFile) {
  EXPECT_EQ(RaisedError([&] { RtOpen(1, dir / "no/x.txt", RtFileMode::Output); }), kErrPathNotFound);
  EXPECT_EQ(RaisedError([&] { RtOpen(1, dir / "no/x.txt", RtFileMode::Append); }), kErrPathNotFound);
  fs::create_directory(dir / "folder");
  EXPECT_EQ(RaisedError([&] { RtOpen(1, dir / "folder", RtFileMode::Output); }), kErrAccessDenied);
  EXPECT_EQ(RaisedError([&] { RtOpen(1, dir / "folder", RtFileMode::Input); }), kErrAccessDenied);
  EXPECT_EQ(RaisedError([&] { RtKill(dir / "folder"); }), kErrAccessDenied);
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

TEST_F(FilesTest, LengthOfFilesBeingReadAndWritten) {
  WriteHostFile(dir / "in", "12345");
  RtOpen(1, dir / "in", RtFileMode::Input);
  EXPECT_EQ(RtLof(1), 5);
  RtOpen(2, dir / "out", RtFileMode::Output);
  EXPECT_EQ(RtLof(2), 0);
  RtPrintToFile(2, std::string(99, ' '));
  EXPECT_EQ(RtLof(2), 101);
}

TEST_F(FilesTest, KillDeletesAndPassesOverAMissingFile) {
  const std::string path = dir / "K.csv";
  WriteHostFile(path, "x");
  EXPECT_TRUE(RtKill(path));
  EXPECT_FALSE(RtFileExists(path));
  RtClearError();
  EXPECT_FALSE(RtKill(path));
  EXPECT_EQ(RtErr(), kErrFileNotFound);
}

TEST_F(FilesTest, FileCopyReplacesTheTargetAndPassesOverAMissingSource) {
  const std::string from = dir / "$kl$";
  const std::string to = dir / "KRN2000.DEF";
  WriteHostFile(from, "新しい設定\r\n");
  WriteHostFile(to, "old settings that are longer\r\n");
  EXPECT_TRUE(RtFileCopy(from, to));
  EXPECT_EQ(ReadHostFile(to), "新しい設定\r\n");
  EXPECT_EQ(ReadHostFile(from), "新しい設定\r\n");
  EXPECT_EQ(Entries().size(), 2u);

  RtClearError();
  EXPECT_FALSE(RtFileCopy(dir / "missing", to));
  EXPECT_EQ(RtErr(), kErrFileNotFound);
  EXPECT_EQ(ReadHostFile(to), "新しい設定\r\n");
  EXPECT_EQ(RaisedError([&] { RtFileCopy(from, dir / "no/x"); }), kErrPathNotFound);
}

// A file written only to be moved never stays behind: moved, or gone with the
// error of a copy that failed, the target then as it was.
TEST_F(FilesTest, FileMoveLeavesNoSourceWhetherTheCopyLandsOrFails) {
  const std::string from = dir / "$kl$";
  const std::string to = dir / "KRN2000.DEF";
  WriteHostFile(from, "new\r\n");
  WriteHostFile(to, "old\r\n");
  EXPECT_TRUE(RtFileMove(from, to));
  EXPECT_EQ(ReadHostFile(to), "new\r\n");
  EXPECT_FALSE(fs::exists(from));
  EXPECT_FALSE(RtFileMove(from, to));

  WriteHostFile(from, "new\r\n");
  EXPECT_EQ(RaisedError([&] { RtFileMove(from, dir / "no/x"); }), kErrPathNotFound);
  EXPECT_FALSE(fs::exists(from));
  EXPECT_EQ(Entries().size(), 1u);
}

// A file built in steps beside its target, which stays as it was; the scratch
// goes when dropped or when the run ends.
TEST_F(FilesTest, AScratchFileIsBuiltBesideItsTargetAndGoesWhenDroppedOrAtTheEnd) {
  const std::string target = dir / "図面.DXF";  // the program's own text
  WriteHostFile(rt::HostPath(target), "the drawing of before");
  const std::string scratch = RtMakeScratch(target);
  EXPECT_EQ(fs::path(rt::HostPath(scratch)).parent_path(), fs::path(dir.path()));
  EXPECT_TRUE(fs::path(rt::HostPath(scratch)).filename().string().starts_with(rt::HostPath(".図面.DXF.")));
  EXPECT_EQ(ReadHostFile(rt::HostPath(scratch)), "");
  WriteLines(scratch, {"head"});
  ASSERT_TRUE(RtOpen(1, scratch, RtFileMode::Append));
  RtPrintToFile(1, "entities");
  RtClose(1);
  EXPECT_EQ(ReadHostFile(rt::HostPath(scratch)), "head\r\nentities\r\n");
  EXPECT_EQ(ReadHostFile(rt::HostPath(target)), "the drawing of before");
  RtDropScratch(scratch);
  RtDropScratch(scratch);  // dropped already
  RtDropScratch(target);   // no scratch file
  EXPECT_EQ(Entries(), std::vector<std::string>{rt::HostPath("図面.DXF")});

  std::string left;
  {
    Runtime rt;
    RuntimeScope inner(rt);
    left = rt::HostPath(RtMakeScratch(target));
    EXPECT_TRUE(fs::exists(left));
  }
  EXPECT_FALSE(fs::exists(left));
  EXPECT_EQ(RaisedError([&] { RtMakeScratch(dir / "no/x"); }), kErrPathNotFound);
}

TEST_F(FilesTest, ExistenceTests) {
  WriteHostFile(dir / "f", "");
  EXPECT_TRUE(RtFileExists(dir / "f"));
  EXPECT_FALSE(RtFolderExists(dir / "f"));
  EXPECT_FALSE(RtFileExists(dir.path()));
  EXPECT_TRUE(RtFolderExists(dir.path()));
  EXPECT_TRUE(RtFolderExists(dir.path() + "\\"));
  EXPECT_FALSE(RtFileExists(dir / "g"));
  EXPECT_FALSE(RtFolderExists(dir / "g"));
}

// Every failed write, sync, rename or file made is said by its errno's cause:
// the one mapping the writers, the claim of a new name, the append and the
// picture writer share.
TEST(WriteErrors, EachFailureIsSaidByItsCause) {
  const struct {
    int error;
    int number;
  } cases[] = {
      {ENOSPC, kErrDiskFull},       {EDQUOT, kErrDiskFull},         {EFBIG, kErrDiskFull},
      {EACCES, kErrAccessDenied},   {EPERM, kErrAccessDenied},      {EROFS, kErrAccessDenied},
      {ENOENT, kErrPathNotFound},   {ENOTDIR, kErrPathNotFound},    {EEXIST, kErrFileExists},
      {ENAMETOOLONG, kErrBadFileName}, {EINVAL, kErrBadFileName}, {EILSEQ, kErrBadFileName},
      {EIO, kErrDeviceFault},       {ENXIO, kErrDeviceFault},       {ESTALE, kErrDeviceFault},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::WriteErrorNumber(c.error), c.number) << std::strerror(c.error);
}

// A temporary given a new name never replaces what stands there, whichever
// way the file system lets it take the name: the rename that refuses to
// replace (a local disk), a link where that rename is refused
// (KRN_NO_REPLACE_REFUSED on a local disk; bindfs and sshfs through FUSE), and
// a look at the name then a plain rename where links are refused too, for any
// cause but a name taken (KRN_LINKS_REFUSED; rclone, which answers a link with
// EIO). The name free, the temporary takes it; the link's and the look's ways
// say that the caller must look at the name, and whether the folder's names
// show a file's own inode, the descriptor still held on the temporary closed
// before its name went: on a FUSE folder no ".fuse_hidden" name stays for it
// (OnceSettled: the FUSE library may show one for the moment it handles that
// close after the removal). Nothing of the way's own stays beside the file.
TEST_F(FilesTest, ARenameWithoutReplacingLeavesWhatStandsAtTheName) {
  struct Way {
    const char* what;
    std::string folder;
    const char* linksRefused;  // KRN_LINKS_REFUSED; nullptr: KRN_NO_REPLACE_REFUSED unset too
    bool looked;
    bool inodeShown;
    std::string under;  // the folder behind a FUSE mount
  };
  std::vector<Way> ways = {
      {"a local disk", dir / "local", nullptr, false, false, ""},
      {"the rename refused: a link", dir / "linked", "", true, true, ""},
      {"links refused (EPERM): the look", dir / "looked", "EPERM", true, false, ""},
      {"links refused (EOPNOTSUPP): the look", dir / "looked", "EOPNOTSUPP", true, false, ""},
      {"links unknown (ENOSYS): the look", dir / "looked", "ENOSYS", true, false, ""},
      {"links failing (EIO): the look", dir / "looked", "EIO", true, false, ""},
  };
  std::vector<std::unique_ptr<FuseMount>> mounts;
  if (FuseMount::Available()) {
    struct Mounted {
      FuseMount::Kind kind;
      const char* name;
      bool inodeShown;
    };
    for (const Mounted m : {Mounted{FuseMount::Kind::kBindfs, "bindfs", true}, Mounted{FuseMount::Kind::kSshfs, "sshfs", false},
                            Mounted{FuseMount::Kind::kRclone, "rclone", false}}) {
      const std::string under = dir / (std::string(m.name) + "-under");
      fs::create_directories(under);
      fs::create_directories(dir / m.name);
      mounts.push_back(std::make_unique<FuseMount>(under, dir / m.name, m.kind));
      EXPECT_TRUE(mounts.back()->Mounted()) << m.name;
      if (mounts.back()->Mounted()) ways.push_back({m.name, dir / m.name, nullptr, true, m.inodeShown, under});
    }
  }
  const auto hidden = [](const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename().string().starts_with(".fuse_hidden")) names.push_back(entry.path().filename());
    }
    return names;
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    const std::string& folder = way.folder;
    fs::create_directories(folder);
    if (way.linksRefused != nullptr) {
      setenv("KRN_NO_REPLACE_REFUSED", folder.c_str(), 1);
      setenv("KRN_LINKS_REFUSED", way.linksRefused, 1);
    }
    WriteHostFile(folder + "/.krn-temp00", "ours");
    WriteHostFile(folder + "/TAKEN", "theirs");
    EXPECT_EQ(rt::RenameWithoutReplacing(folder + "/.krn-temp00", folder + "/TAKEN").error, EEXIST);
    EXPECT_EQ(ReadHostFile(folder + "/TAKEN"), "theirs");
    EXPECT_EQ(ReadHostFile(folder + "/.krn-temp00"), "ours");
    int held = open((folder + "/.krn-temp00").c_str(), O_RDONLY | O_CLOEXEC);
    const int heldBefore = held;
    const rt::NameTaken taken = rt::RenameWithoutReplacing(folder + "/.krn-temp00", folder + "/FREE", &held);
    if (!way.under.empty()) {
      EXPECT_EQ(OnceSettled([&] { return hidden(way.under); }), std::vector<std::string>{});
    }
    EXPECT_EQ(taken.error, 0);
    EXPECT_EQ(taken.looked, way.looked);
    EXPECT_EQ(taken.inodeShown, way.inodeShown);
    EXPECT_EQ(held < 0, way.looked);
    EXPECT_EQ(fcntl(heldBefore, F_GETFD) < 0, way.looked);  // closed, not only forgotten
    if (held >= 0) close(held);
    EXPECT_EQ(ReadHostFile(folder + "/FREE"), "ours");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"FREE", "TAKEN"}));
    fs::remove(folder + "/FREE");
    fs::remove(folder + "/TAKEN");
    unsetenv("KRN_NO_REPLACE_REFUSED");
    unsetenv("KRN_LINKS_REFUSED");
  }
}

// Whether a folder is remote or FUSE is known by its device as well as its
// path: a FUSE file system mounted later at the path of a local folder that
// was asked about is asked about afresh.
TEST_F(FilesTest, AFolderIsAskedAboutAfreshWhenAnotherFileSystemIsMountedAtItsPath) {
  if (!FuseMount::Available()) GTEST_SKIP() << "no /dev/fuse here: cannot mount a file system through FUSE";
  const std::string under = dir / "under";
  const std::string folder = dir / "folder";
  fs::create_directories(under);
  fs::create_directories(folder);
  const auto device = [&] {
    struct stat st {};
    EXPECT_EQ(stat(folder.c_str(), &st), 0);
    return st.st_dev;
  };
  EXPECT_FALSE(rt::IsRemoteFolder(folder, device()));
  const FuseMount mount(under, folder);
  ASSERT_TRUE(mount.Mounted());
  EXPECT_TRUE(rt::IsRemoteFolder(folder, device()));
}

// The writer takes the digest of the bytes it writes only where the run keeps
// one, on a remote or FUSE folder, for a new file and one that is there alike:
// on a local disk it would be a pass over every byte a save writes, thrown
// away once the file is in place. The writer's held file shows what it took.
TEST_F(FilesTest, TheWriterDigestsItsBytesOnlyOnARemoteOrFuseFolder) {
  const std::string local = dir / "local";
  const std::string under = dir / "under";
  const std::string mounted = dir / "mounted";
  for (const std::string& folder : {local, under, mounted}) fs::create_directories(folder);
  std::optional<FuseMount> mount;
  if (FuseMount::Available()) mount.emplace(under, mounted);
  rt::Digest written;
  written.Add("ours", 4);
  struct Case {
    const std::string& folder;
    bool there;
    bool digested;
  };
  for (const Case& c : {Case{local, false, false}, Case{local, true, false}, Case{mounted, false, true},
                        Case{mounted, true, true}}) {
    if (c.digested && !(mount && mount->Mounted())) continue;  // no FUSE here: the local rows alone
    const std::string target = c.folder + (c.there ? "/THERE.PRN" : "/NEW.PRN");
    SCOPED_TRACE(target);
    if (c.there) WriteHostFile(target, "theirs");
    std::unique_ptr<RtChannel> writer = rt::OpenReplacing(target, CurrentRuntime().files.get(), false, true);
    writer->Write("ours");
    const std::optional<HeldFile> held = writer->CloseAndHold();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->digest, c.digested ? std::optional<std::uint64_t>(written.Value()) : std::nullopt);
    rt::RemoveHeld(*held);
  }
}

// On a remote or FUSE folder, whose file system may move the times of a file
// nobody touched (rclone settles them when its last descriptor closes), a
// file this run read or wrote whose times moved but whose bytes did not is no
// change, and is replaced unasked; one rewritten with other bytes of the same
// size is asked about. The times are moved, and the bytes rewritten, behind a
// bindfs mount. The bytes are those the run wrote (marked complete, whatever
// it wrote past its mark) or read (the rest read at the close, should the
// reader stop short).
TEST_F(FilesTest, OnAFuseFolderAFileWhoseTimesMovedButNotItsBytesIsNoChange) {
  if (!FuseMount::Available()) GTEST_SKIP() << "no /dev/fuse here: cannot mount a file system through FUSE";
  const std::string under = dir / "under";
  const std::string mounted = dir / "mounted";
  fs::create_directories(under);
  fs::create_directories(mounted);
  const FuseMount mount(under, mounted);
  ASSERT_TRUE(mount.Mounted());
  std::vector<std::string> asked;
  RtOnChangedFile([&](const std::vector<std::string>& paths, bool) {
    asked.insert(asked.end(), paths.begin(), paths.end());
    return false;
  });
  const auto timesMoved = [&](const std::string& name) {
    const timespec later[2] = {{time(nullptr) + 5, 0}, {time(nullptr) + 5, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (under + "/" + name).c_str(), later, 0), 0);
  };
  struct Case {
    const char* what;
    std::function<void(const std::string& name)> lastUse;  // this run's
  };
  for (const Case& c : {Case{"written", [&](const std::string& name) { WriteLines(mounted + "/" + name, {"ours"}); }},
                        Case{"written past its mark",
                             [&](const std::string& name) {
                               ASSERT_TRUE(RtOpen(2, mounted + "/" + name, RtFileMode::Output));
                               RtPrintToFile(2, "ours");
                               RtMarkComplete(2);
                               RtPrintToFile(2, std::string(200'000, 'x'));  // written out, then cut at the mark
                               RtClose(2);
                             }},
                        Case{"read", [&](const std::string& name) {
                               WriteHostFile(under + "/" + name, "ours\r\n");
                               ASSERT_TRUE(RtOpen(2, mounted + "/" + name, RtFileMode::Input));
                               RtClose(2);
                             }}}) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string(c.what) + ".PRN";
    c.lastUse(name);
    timesMoved(name);
    asked.clear();
    WriteLines(mounted + "/" + name, {"ours"});
    EXPECT_EQ(asked, std::vector<std::string>{});
    // The same size, other bytes.
    WriteHostFile(under + "/" + name, "THEM\r\n");
    timesMoved(name);
    EXPECT_EQ(RaisedError([&] { WriteLines(mounted + "/" + name, {"ours"}); }), kErrReplaceDeclined);
    EXPECT_EQ(asked, std::vector<std::string>{mounted + "/" + name});
    EXPECT_EQ(ReadHostFile(under + "/" + name), "THEM\r\n");
  }
  RtOnChangedFile(nullptr);
}

// Sets (chattr +i) or clears the immutable attribute of the file `path`;
// false where the file system or the process's rights refuse it.
bool SetImmutable(const std::string& path, bool immutable) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  int attributes = 0;
  bool set = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &attributes) == 0;
  if (set) {
    attributes = immutable ? attributes | FS_IMMUTABLE_FL : attributes & ~FS_IMMUTABLE_FL;
    set = ioctl(fd, FS_IOC_SETFLAGS, &attributes) == 0;
  }
  if (fd >= 0) close(fd);
  return set;
}

// Whether the file system of `path` refuses with EPERM a write through a
// descriptor opened before the file was made unchangeable (ext4 does, tmpfs
// does not). `path` is made, and goes.
bool WriteToAFileMadeUnchangeableIsRefused(const std::string& path) {
  WriteHostFile(path, "");
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  bool refused = false;
  if (fd >= 0 && SetImmutable(path, true)) {
    refused = write(fd, "x", 1) < 0 && errno == EPERM;
    SetImmutable(path, false);
  }
  if (fd >= 0) close(fd);
  unlink(path.c_str());
  return refused;
}

// An append is said as any write is, but for what takes no append at all: a
// link, a folder and a pipe without a reader are refused as such (75).
TEST_F(FilesTest, AnAppendThatCannotOpenIsSaidByItsCause) {
  fs::create_directories(dir / "folder");
  EXPECT_EQ(RaisedError([&] { RtOpen(1, dir / "folder", RtFileMode::Append); }), kErrAccessDenied);
  EXPECT_EQ(RaisedError([&] { RtOpen(1, dir / (std::string(300, 'N') + ".LOG"), RtFileMode::Append); }),
            kErrBadFileName);
  // A local file that cannot be changed (immutable: EPERM) keeps its words,
  // never those of a folder that takes no append. The look at whether the
  // file may be written (IsReadOnlyHost: access() answers EPERM) refuses it
  // before the append's open; ALocalFileMadeUnchangeableWhileAppendedToKeepsItsWords
  // reaches the append's own guard.
  const std::string fixed = dir / "FIXED.LOG";
  WriteHostFile(fixed, "kept\r\n");
  if (SetImmutable(fixed, true)) {
    EXPECT_EQ(RaisedError([&] { RtOpen(1, fixed, RtFileMode::Append); }), kErrAccessDenied);
    SetImmutable(fixed, false);
  }
}

// A local file that another program (or the administrator, chattr +i) makes
// unchangeable while the append holds it open passes every look at the open,
// and meets EPERM at the write of what was appended (as ext4 answers): said as
// a file that may not be written, never as a folder that takes no append
// (error 1001, which only a remote or FUSE folder's EPERM or ESPIPE is), and
// the file keeps what it held.
TEST_F(FilesTest, ALocalFileMadeUnchangeableWhileAppendedToKeepsItsWords) {
  if (!WriteToAFileMadeUnchangeableIsRefused(dir / "probe")) {
    GTEST_SKIP() << "this file system or process cannot make an open file unchangeable";
  }
  const std::string fixed = dir / "FIXED.LOG";
  WriteHostFile(fixed, "kept\r\n");
  ASSERT_TRUE(RtOpen(1, fixed, RtFileMode::Append));
  RtPrintToFile(1, "more");
  ASSERT_TRUE(SetImmutable(fixed, true));
  EXPECT_EQ(RaisedError([&] { RtClose(1); }), kErrAccessDenied);
  SetImmutable(fixed, false);
  EXPECT_EQ(ReadHostFile(fixed), "kept\r\n");
}

}  // namespace
