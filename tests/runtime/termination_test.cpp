// A termination signal in the middle of writing files: the program ends at once,
// says why, and leaves neither a temporary file nor a changed target behind.
#include "runtime/termination.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/runtime.h"
#include "runtime/work_folder.h"
#include "support/close_watch.h"
#include "support/default_signals.h"
#include "support/fork_alone.h"
#include "support/fuse_mount.h"
#include "support/small_mount.h"
#include "support/strace.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Ended {
  int status = -1;     // exit status; -1 when the child did not exit
  int signal = 0;      // the signal that killed it, if one did
  std::string errors;  // its standard error
};

// In a child: its standard error into the file `errors`, and the termination
// handlers installed, as the program installs them.
void HandleSignalsAsTheProgram(const std::string& errors) {
  const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(err, STDERR_FILENO);
  TerminationSignalsAtDefault();
  rt::InstallTerminationHandlers();
}

// Runs `prepare` in a child with the termination handlers installed, then,
// once it is done, sends it `signal` from this process and waits for its end.
Ended SignalWhileWriting(const TempFolder& dir, int signal, const std::function<void()>& prepare) {
  int ready[2];
  EXPECT_EQ(pipe(ready), 0);
  const std::string errors = dir / "stderr.txt";
  const pid_t pid = ForkAlone();
  if (pid == 0) {
    close(ready[0]);
    HandleSignalsAsTheProgram(errors);
    Runtime runtime;
    RuntimeScope scope(runtime);
    prepare();
    [[maybe_unused]] const ssize_t n = write(ready[1], "x", 1);
    for (;;) pause();
  }
  close(ready[1]);
  char byte = 0;
  EXPECT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  kill(pid, signal);
  // A child that keeps the signal (started with it ignored or blocked, and
  // not set back to its default) would never end: it fails here, not hangs.
  constexpr int kDeadlineMs = 60'000;
  constexpr int kStepMs = 5;
  int wstatus = 0;
  int waited = 0;
  while (waitpid(pid, &wstatus, WNOHANG) == 0 && waited < kDeadlineMs) {
    usleep(kStepMs * 1000);
    waited += kStepMs;
  }
  if (waited >= kDeadlineMs) {
    ADD_FAILURE() << "the child did not end on signal " << signal;
    kill(pid, SIGKILL);
    waitpid(pid, &wstatus, 0);
  }
  Ended ended;
  if (WIFEXITED(wstatus)) ended.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) ended.signal = WTERMSIG(wstatus);
  ended.errors = ReadHostFile(errors);
  fs::remove(errors);
  return ended;
}

std::vector<std::string> Entries(const TempFolder& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Termination, ASignalRemovesTheFilesBeingWrittenAndSaysWhy) {
  struct Case {
    int signal;
    const char* name;
  };
  for (const Case c : {Case{SIGTERM, "SIGTERM"}, Case{SIGINT, "SIGINT"}, Case{SIGHUP, "SIGHUP"},
                       Case{SIGXFSZ, "SIGXFSZ"}}) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    WriteHostFile(dir / "JOB.PRN", "old points");
    WriteHostFile(dir / "JOB.SEN", "old lines");
    CloseWatch watch({dir.path()});
    // The pair half committed: the point file written and held, the line file
    // still open; a report being written on its own beside them.
    const Ended ended = SignalWhileWriting(dir, c.signal, [&] {
      new RtFileGroup;  // open until the signal comes
      RtOpen(1, dir / "JOB.PRN", RtFileMode::Output);
      RtPrintToFile(1, "new points");
      RtCommit(1);
      RtOpen(1, dir / "JOB.SEN", RtFileMode::Output);
      RtPrintToFile(1, "new lines");
      RtOpen(5, dir / "PRINTR.DAT", RtFileMode::Output);
      RtPrintToFile(5, std::string(100000, 'r'));  // past the buffer: on disk
      // A drawing built beside its target, which it has not reached yet.
      RtOpen(6, RtMakeScratch(dir / "JOB.PRN"), RtFileMode::Append);
      RtPrintToFile(6, "open drawing");
      RtClose(6);
    });
    EXPECT_EQ(ended.signal, 0);
    EXPECT_EQ(ended.status, 128 + c.signal);
    EXPECT_NE(ended.errors.find(std::string("krn: ended by ") + c.name), std::string::npos)
        << ended.errors;
    EXPECT_EQ(ReadHostFile(dir / "JOB.PRN"), "old points");
    EXPECT_EQ(ReadHostFile(dir / "JOB.SEN"), "old lines");
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"JOB.PRN", "JOB.SEN"}));
    // Each closed before its name went, so that no file system brings it back
    // (rclone without its cache of files writes a file to its source at its close).
    const CloseWatch::Seen seen = watch.Take();
    EXPECT_EQ(std::count_if(seen.removed.begin(), seen.removed.end(),
                            [](const std::string& name) { return name.find(".krn-") != std::string::npos; }),
              4);  // the held point file, the open line file, the report and the drawing's scratch file
    EXPECT_EQ(seen.closedAfterRemoval, std::set<std::string>{});
  }
}

TEST(Termination, TheProgramsNoteOfUnsavedChangesFollowsTheSignalsLine) {
  TempFolder dir;
  const Ended noted = SignalWhileWriting(dir, SIGTERM, [] {
    rt::SetTerminationNote("an older note\n");
    rt::SetTerminationNote("krn: unsaved changes dropped: the field book\n");
  });
  EXPECT_EQ(noted.status, 128 + SIGTERM);
  EXPECT_EQ(noted.errors,
            "krn: ended by SIGTERM; files being written were removed, saved files are as they were\n"
            "krn: unsaved changes dropped: the field book\n");
  // Everything saved again: nothing more is said.
  const Ended cleared = SignalWhileWriting(dir, SIGTERM, [] {
    rt::SetTerminationNote("krn: unsaved changes dropped: the field book\n");
    rt::SetTerminationNote("");
  });
  EXPECT_EQ(cleared.errors.find("unsaved"), std::string::npos) << cleared.errors;
}

// The kernel's SIGXFSZ for the program's own write past the file size limit
// ends nothing: the write fails as on a full disk, and the program goes on.
TEST(Termination, TheProgramsOwnWritePastTheSizeLimitOnlyFailsThatWrite) {
  TempFolder dir;
  WriteHostFile(dir / "JOB.PRN", "old points");
  const pid_t pid = ForkAlone();
  if (pid == 0) {
    rt::InstallTerminationHandlers();
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    Runtime runtime;
    RuntimeScope scope(runtime);
    const int error = RaisedError([&] {
      RtOpen(1, dir / "JOB.PRN", RtFileMode::Output);
      for (int k = 0; k < 1000; ++k) RtPrintToFile(1, std::string(98, 'x'));
      RtCommit(1);
    });
    // Still running, and a small file can still be written.
    RtOpen(1, dir / "SMALL.TXT", RtFileMode::Output);
    RtPrintToFile(1, "small");
    RtCommit(1);
    _exit(error == kErrDiskFull ? 0 : 10);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  ASSERT_TRUE(WIFEXITED(wstatus));
  EXPECT_EQ(WEXITSTATUS(wstatus), 0);
  EXPECT_EQ(ReadHostFile(dir / "JOB.PRN"), "old points");
  EXPECT_EQ(ReadHostFile(dir / "SMALL.TXT"), "small\r\n");
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"JOB.PRN", "SMALL.TXT"}));
}

// The empty file that a save made to claim its name goes with a signal, as
// the files being written go, while its path still names that very file and
// it is still empty; a file written into, put in its place by a save, or
// another program's empty file put at the name, stays. The same where statx,
// the handler's look past a file system's cache, is refused
// (KRN_STATX_REFUSED): the handler looks with lstat.
TEST(Termination, ASignalRemovesTheEmptyFileASaveClaimedWhileItIsStillThatFile) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> after;
    bool removed;
  };
  const Case cases[] = {
      {"still empty", [](const std::string&) {}, true},
      {"written into", [](const std::string& path) { WriteHostFile(path, "points"); }, false},
      {"replaced by a save",
       [](const std::string& path) {
         RtOpen(1, path, RtFileMode::Output);
         RtPrintToFile(1, "");
         RtCommit(1);
       },
       false},
      {"another program's empty file put at the name",
       [](const std::string& path) {
         WriteHostFile(path + ".theirs", "");
         fs::rename(path + ".theirs", path);
       },
       false},
  };
  for (const char* refused : {"", "EPERM", "ENOSYS"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (*refused != '\0' ? std::string(", statx refused with ") + refused : ""));
      TempFolder dir;
      const std::string path = dir / "NEW.PRN";
      const Ended ended = SignalWhileWriting(dir, SIGTERM, [&] {
        setenv("KRN_STATX_REFUSED", refused, 1);  // in the child alone
        new RtEmptyFileClaim(RtClaimNewFile(path));  // held until the signal
        c.after(path);
      });
      EXPECT_EQ(ended.status, 128 + SIGTERM);
      EXPECT_EQ(fs::exists(path), !c.removed);
    }
  }
}

// A file registered to be kept (the spreadsheet's refused edits in the work
// folder) goes beside the job as the first free "x-N.csv", never over another
// file, at a signal as at the run's end, and is named: by a link, or where
// links are refused (KRN_LINKS_REFUSED, for any cause: EIO as rclone answers)
// by a look then a rename, or where the job lies on another file system than
// the work folder (a tmpfs mounted over it) by a copy of its bytes. Where
// that copy fails too (that file system read-only, too small for the file, or
// a cloud drive whose server is full, which rclone without its cache of files
// says at the copy's close), nothing of it stays there, and the file leaves
// the work folder for the folder above it, where no sweep of stale work
// folders takes it, and the words name that path. One that cannot go anywhere
// (the job's folder is gone) stays where it is, with the work folder, and the
// words say so and where.
TEST(Termination, AFileToKeepGoesBesideTheJobOrIsSaidWhereItStays) {
  enum class Job {
    kSameFileSystem,
    kOtherFileSystem,
    kOtherFileSystemReadOnly,
    kOtherFileSystemTooSmall,
    kCloudDriveServerFull,
    kGone
  };
  struct Case {
    const char* what;
    const char* linksRefused;  // KRN_LINKS_REFUSED; nullptr: KRN_NO_REPLACE_REFUSED unset too
    Job job;
  };
  // More than one buffer of the copy, more than a small file system takes.
  const std::string edits = "edits\r\n" + std::string(100'000, 'e');
  const auto holdsTheEdits = [&edits](const std::string& path) { return ReadHostFile(path) == edits; };
  for (const Case& c : {Case{"by a link", nullptr, Job::kSameFileSystem},
                        Case{"links refused: the look", "EIO", Job::kSameFileSystem},
                        Case{"on another file system: a copy", nullptr, Job::kOtherFileSystem},
                        Case{"on another file system, links refused", "EIO", Job::kOtherFileSystem},
                        Case{"on another, read-only file system", nullptr, Job::kOtherFileSystemReadOnly},
                        Case{"on another file system, full part-way", nullptr, Job::kOtherFileSystemTooSmall},
                        Case{"the job's folder gone", nullptr, Job::kGone},
                        Case{"on a cloud drive whose server is full: the close fails", nullptr,
                             Job::kCloudDriveServerFull}}) {
    for (const bool signalled : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (signalled ? ", at a signal" : ", at the end"));
      TempFolder dir;
      const std::string job = dir / "job";
      fs::create_directory(job);
      std::optional<SmallMount> mounted;
      std::optional<FuseMount> drive;
      switch (c.job) {
        case Job::kOtherFileSystem:
        case Job::kOtherFileSystemReadOnly: mounted.emplace(job, "size=1m,mode=0700"); break;
        case Job::kOtherFileSystemTooSmall: mounted.emplace(job, "size=64k,mode=0700"); break;
        case Job::kCloudDriveServerFull:
          if (!FuseMount::Available()) GTEST_SKIP() << "no /dev/fuse here: cannot mount a cloud drive";
          fs::create_directory(dir / "server");
          mounted.emplace(dir / "server", "size=64k,mode=0700");
          break;
        default: break;
      }
      if (mounted && !mounted->Mounted()) GTEST_SKIP() << "no tmpfs could be mounted: " << mounted->Refusal();
      if (c.job == Job::kCloudDriveServerFull) {
        drive.emplace(dir / "server", job, FuseMount::Kind::kRcloneUncached);
        ASSERT_TRUE(drive->Mounted()) << "rclone could not mount " << job;
      }
      WriteHostFile(job + "/x-1.csv", "another file");
      if (c.job == Job::kOtherFileSystemReadOnly) {
        ASSERT_EQ(mounted->MakeReadOnly(), "");
      }
      WriteHostFile(dir / "x-1.csv", "a file of the folder above");
      if (c.linksRefused != nullptr) {
        setenv("KRN_NO_REPLACE_REFUSED", job.c_str(), 1);
        setenv("KRN_LINKS_REFUSED", c.linksRefused, 1);
      }
      int slot = -1;
      rt::WorkFolder work;
      const auto keep = [&] {
        work = rt::MakeWorkFolder(dir.path());
        WriteHostFile(dir / "work", work.path);  // for the test, should the folder go
        WriteHostFile(work.path + "x.csv", edits);
        slot = rt::RegisterKeptFile(work.path + "x.csv", job);
        if (c.job == Job::kGone) fs::remove_all(job);
      };
      std::string words;
      if (signalled) {
        const Ended ended = SignalWhileWriting(dir, SIGTERM, keep);
        EXPECT_EQ(ended.status, 128 + SIGTERM);
        words = ended.errors;
      } else {
        Runtime runtime;
        RuntimeScope scope(runtime);
        keep();
        testing::internal::CaptureStderr();
        const std::vector<rt::KeptFile> kept = rt::KeepRegisteredFiles();
        words = testing::internal::GetCapturedStderr();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].from, work.path + "x.csv");
        EXPECT_EQ(kept[0].folder, job);
        EXPECT_EQ(kept[0].to.empty(), c.job == Job::kGone);
        if (!kept[0].to.empty()) {
          EXPECT_THAT(words, testing::HasSubstr(" " + kept[0].to + "\n"));
        }
        rt::RemoveWorkFolder(work);
        rt::ForgetKeptFile(slot);
      }
      unsetenv("KRN_NO_REPLACE_REFUSED");
      unsetenv("KRN_LINKS_REFUSED");
      const std::string from = ReadHostFile(dir / "work") + "x.csv";  // where the edits were
      switch (c.job) {
        case Job::kGone:
          EXPECT_TRUE(holdsTheEdits(from));
          EXPECT_THAT(words, testing::HasSubstr("krn: " + from + " could not be kept in " + job +
                                                "; it stays where it is\n"));
          break;
        case Job::kOtherFileSystemReadOnly:
        case Job::kOtherFileSystemTooSmall:
        case Job::kCloudDriveServerFull:
          EXPECT_TRUE(holdsTheEdits(dir / "x-2.csv"));
          EXPECT_EQ(ReadHostFile(dir / "x-1.csv"), "a file of the folder above");
          EXPECT_EQ(ReadHostFile(job + "/x-1.csv"), "another file");
          EXPECT_FALSE(fs::exists(job + "/x-2.csv"));  // no part of the copy stays
          EXPECT_THAT(words, testing::HasSubstr("krn: " + from + " could not be kept in " + job +
                                                "; it is kept as " + (dir / "x-2.csv") + "\n"));
          EXPECT_FALSE(fs::exists(ReadHostFile(dir / "work")));
          // The next start beside it sweeps stale work folders, never it.
          rt::SweepWorkFolders(dir.path());
          EXPECT_TRUE(holdsTheEdits(dir / "x-2.csv"));
          break;
        default:
          EXPECT_TRUE(holdsTheEdits(job + "/x-2.csv"));
          EXPECT_EQ(ReadHostFile(job + "/x-1.csv"), "another file");
          EXPECT_THAT(words, testing::HasSubstr("krn: " + from + " is kept as " + job + "/x-2.csv\n"));
          EXPECT_FALSE(fs::exists(ReadHostFile(dir / "work")));
          EXPECT_FALSE(fs::exists(dir / "x-2.csv"));
      }
      if (c.job != Job::kGone) {
        EXPECT_EQ(words.find("it stays where it is"), std::string::npos) << words;
      }
    }
  }
}

// A termination signal that comes while the end copies a kept file to
// another file system (strace sends it at the copy's second write) waits
// until the copy is whole and said: the handler, which would copy the file
// again to the next free name, finds nothing left to keep, and no part of a
// copy stays beside the whole one.
TEST(Termination, ASignalDuringTheEndsCopyOfAKeptFileWaitsUntilItIsWhole) {
  if (access(strace::kProgram, X_OK) != 0) GTEST_SKIP() << "no strace";
  TempFolder dir;
  const std::string job = dir / "job";
  fs::create_directory(job);
  const SmallMount mounted(job, "size=1m,mode=0700");
  if (!mounted.Mounted()) GTEST_SKIP() << "no tmpfs could be mounted: " << mounted.Refusal();
  const std::string folder = fs::canonical(job).string();  // as strace names the copy
  const std::string copy = folder + "/x-1.csv";
  // Made by the child once strace traces it: strace refuses it then.
  const std::string traced = fs::canonical(dir.path()).string() + "/traced";
  const std::string edits(100'000, 'e');
  const std::string errors = dir / "stderr.txt";
  const pid_t pid = ForkAlone();
  if (pid == 0) {
    HandleSignalsAsTheProgram(errors);
    Runtime runtime;
    RuntimeScope scope(runtime);
    const rt::WorkFolder work = rt::MakeWorkFolder(dir.path());
    WriteHostFile(work.path + "x.csv", edits);
    rt::RegisterKeptFile(work.path + "x.csv", folder);
    while (mkdir(traced.c_str(), 0700) == 0 || errno != EPERM) {
      rmdir(traced.c_str());
      usleep(1000);
    }
    rt::KeepRegisteredFiles();
    _exit(0);
  }
  const pid_t tracer = ForkAlone();
  if (tracer == 0) {
    const std::string child = std::to_string(pid);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDERR_FILENO);
    execl(strace::kProgram, strace::kProgram, "-o", "/dev/null", "-p", child.c_str(), "-P", copy.c_str(), "-P",
          traced.c_str(), "-e", "trace=write,mkdir", "-e", "inject=write:signal=SIGTERM:when=2", "-e",
          "inject=mkdir:error=EPERM", static_cast<char*>(nullptr));
    _exit(127);
  }
  int wstatus = 0;
  int traceStatus = 0;
  bool tracing = true;
  constexpr int kDeadlineMs = 60'000;
  constexpr int kStepMs = 5;
  int waited = 0;
  while (waitpid(pid, &wstatus, WNOHANG) == 0) {
    if (tracing && waitpid(tracer, &traceStatus, WNOHANG) == tracer) tracing = false;
    if (!tracing || waited >= kDeadlineMs) {
      ADD_FAILURE() << (tracing ? "the child did not end" : "strace ended before the child");
      kill(pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      break;
    }
    usleep(kStepMs * 1000);
    waited += kStepMs;
  }
  if (tracing) waitpid(tracer, &traceStatus, 0);
  ASSERT_TRUE(WIFEXITED(wstatus));
  EXPECT_EQ(WEXITSTATUS(wstatus), 128 + SIGTERM);
  EXPECT_TRUE(ReadHostFile(copy) == edits) << ReadHostFile(copy).size() << " bytes of " << edits.size();
  EXPECT_FALSE(fs::exists(folder + "/x-2.csv"));
  const std::string words = ReadHostFile(errors);
  EXPECT_THAT(words, testing::HasSubstr(" is kept as " + copy + "\n")) << words;
  EXPECT_THAT(words, testing::HasSubstr("krn: ended by SIGTERM")) << words;
}

// A signal held through a save's renames until the save landed whole says
// so; one held where no save landed says what every end that may cut a save
// short says.
// A signal held through renames that a failed one stopped says what each file
// of the group became, by its name: names too long for the handler's fixed
// room are cut there, and the files that find no room at all said as "...".
TEST(Termination, ASignalHeldUntilASaveLandedSaysSo) {
  const std::string longName = std::string(300, 'L') + ".PRN";
  const std::vector<std::string> many(60, "/job/MANY.SEN");
  struct Case {
    const char* what;
    std::function<void(rt::HoldTerminationSignals&)> save;
    testing::Matcher<const std::string&> words;
  };
  const Case cases[] = {
      {"landed", [](rt::HoldTerminationSignals& hold) { hold.SaveLanded(); },
       testing::StartsWith("krn: ended by SIGTERM once the save under way had landed\n")},
      {"none landed", [](rt::HoldTerminationSignals&) {},
       testing::StartsWith("krn: ended by SIGTERM; files being written were removed, saved files are as they were\n")},
      {"stopped after its first file",
       [](rt::HoldTerminationSignals& hold) { hold.SaveStopped({"/job/AFTER.PRN"}, {"/job/AFTER.SEN"}); },
       testing::StartsWith("krn: ended by SIGTERM; the save under way stopped: AFTER.PRN saved, AFTER.SEN as it was\n")},
      {"stopped, its stop neither marked nor noted",
       [](rt::HoldTerminationSignals& hold) { hold.SaveStopped({"/job/AFTER.PRN"}, {"/job/AFTER.SEN"}, true); },
       testing::StartsWith("krn: ended by SIGTERM; the save under way stopped: AFTER.PRN saved, AFTER.SEN as it was; "
                           "a later start may complete it\n")},
      {"stopped at its first file",
       [](rt::HoldTerminationSignals& hold) { hold.SaveStopped({}, {"/job/AFTER.SEN", "/job/AFTER.SIM"}); },
       testing::StartsWith("krn: ended by SIGTERM; the save under way stopped: AFTER.SEN as it was, AFTER.SIM as it was\n")},
      {"stopped, with names past the room",
       [&](rt::HoldTerminationSignals& hold) {
         std::vector<std::string> left = {"/job/" + longName};
         left.insert(left.end(), many.begin(), many.end());
         hold.SaveStopped({"/job/" + longName}, left);
       },
       testing::AllOf(testing::StartsWith("krn: ended by SIGTERM; the save under way stopped: " + longName +
                                          " saved, " + longName + " as it was, MANY.SEN as it was"),
                      testing::EndsWith(", MANY.SEN as it was ...\n"),
                      testing::SizeIs(testing::Lt(sizeof("krn: ended by SIGTERM") + 1024)))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          TerminationSignalsAtDefault();
          rt::InstallTerminationHandlers();
          {
            rt::HoldTerminationSignals hold;
            raise(SIGTERM);
            c.save(hold);
          }
          std::_Exit(0);
        },
        testing::ExitedWithCode(128 + SIGTERM), c.words);
  }
}

// The words of a save split by a failed rename outlive the hold around its
// renames: a signal that comes after it (the folders' sync, the report's first
// lines) says what the save left until the console has said it too; from then
// on, and once a later save landed, a signal says the words of its own moment.
// A save stopped at its first rename changed nothing: the words of rest hold.
TEST(Termination, AStoppedSavesWordsHoldUntilTheConsoleSaidThem) {
  const auto stop = [] {
    rt::HoldTerminationSignals hold;
    hold.SaveStopped({"/job/AFTER.PRN"}, {"/job/AFTER.SEN"});
  };
  struct Case {
    const char* what;
    std::function<void()> after;
    const char* words;
  };
  const Case cases[] = {
      {"stopped at its first rename",
       [] {
         rt::StoppedSaveShown();
         rt::HoldTerminationSignals hold;
         hold.SaveStopped({}, {"/job/AFTER.PRN", "/job/AFTER.SEN"});
       },
       "krn: ended by SIGTERM; files being written were removed, saved files are as they were\n"},
      {"before the console said them", [] {},
       "krn: ended by SIGTERM; the save under way stopped: AFTER.PRN saved, AFTER.SEN as it was\n"},
      {"once the console said them", [] { rt::StoppedSaveShown(); },
       "krn: ended by SIGTERM; files being written were removed, saved files are as they were\n"},
      {"held through a later save that landed",
       [] {
         rt::HoldTerminationSignals hold;
         raise(SIGTERM);
         hold.SaveLanded();
       },
       "krn: ended by SIGTERM once the save under way had landed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          TerminationSignalsAtDefault();
          rt::InstallTerminationHandlers();
          stop();
          c.after();
          raise(SIGTERM);
          std::_Exit(0);
        },
        testing::ExitedWithCode(128 + SIGTERM), testing::StartsWith(c.words));
  }
}

}  // namespace
