// A job on a folder mounted through FUSE, as a surveyor keeps jobs on an office
// server through SSH (sshfs), on a cloud drive or NAS through rclone, or on a
// folder bound elsewhere (bindfs). None takes the rename that never replaces,
// so a save's claim of a new name takes it through a link, or, on rclone,
// which refuses links with EIO, by a look then a plain rename; the name may
// then show another inode than the claim's own file (sshfs numbers names,
// rclone paths) or a change time that moves once the kernel's cache of
// attributes expires (bindfs), and rclone settles a file's times when it is
// closed. A new name is saved at once, with no question of a change nobody
// made, also with every sync slowed; the same file saved again asks nothing,
// at once and after that cache expired, and so does the job read, saved over
// itself again and again, also once the kernel forgot the job file's node and
// sshfs numbers it anew, and then the end drops nothing; a change that another
// program makes, through the mount or behind it, is still asked about, also
// one renamed onto the job right after the read opened it; no save opens its
// own file again once it put it in place; and a signal while the claimed
// file is empty removes it where the name shows its own inode, leaves it where
// it cannot be told from another program's file, says which, and never
// removes another program's file. Without rclone's cache of files, which
// brings back a name removed while its file was open, the saves leave nothing
// beside the files; a signal never leaves the hidden second link that learns
// how a folder's names show inodes; another file system mounted at the same
// path is learnt afresh; and on rclone, which refuses links and files made
// for reading alone, the field book's running copy and the spreadsheet's
// refused edits are still kept. Without rclone's cache of files, which takes no
// append to a closed file that holds bytes, a drawing is refused by that cause
// (and written whole with the cache), and a data folder there keeps its work
// files in the user's own place; whether a new work folder takes appends is
// asked on a remote or FUSE folder alone, as the kernel reports a start's file
// calls. A CAD session longer than rclone's write-back delay leaves nothing
// beside the job once the program ended (rclone with its cache of files),
// and the drawing is read once after the CAD program returns. The program
// runs at a terminal, with real time between the saves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/process_fixture.h"
#include "runtime/temporaries.h"
#include "scripted/session.h"
#include "scripted/spoiling_spreadsheet.h"
#include "scripted/terminal_session.h"
#include "support/fuse_mount.h"
#include "support/strace.h"
#include "support/u8.h"

namespace {

namespace fs = std::filesystem;
using scripted::TerminalSession;

const std::string kChangeQuestion = U8(u8" は読込後に変更されています。上書きしますか");
// What a declined change question says, above the coordinate management
// menu that a declined save comes back to.
const std::string kKeepBothWords = U8(u8" 両方を残すには、別の名前で保存してください。");
// The block write's prompt for the next point.
const std::string kNextPoint = "no.?";

struct Kind {
  FuseMount::Kind kind;
  const char* name;
};
constexpr Kind kKinds[] = {
    {FuseMount::Kind::kBindfs, "bindfs"}, {FuseMount::Kind::kSshfs, "sshfs"}, {FuseMount::Kind::kRclone, "rclone"}};

// The names that saves left in `folder`: temporaries, journals, and files
// that a mount hid while they were open (a running program's work folder is
// no leftover).
std::vector<std::string> LeftoversIn(const std::string& folder) {
  return OnceSettled([&folder] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename();
      if (entry.is_directory()) continue;
      if (name.find(".krn-") != std::string::npos || name.starts_with(".fuse_hidden")) names.push_back(name);
    }
    return names;
  });
}

// The sample job on a folder mounted through FUSE over a folder of the test's
// own (`under`: the server's side of the mount).
class MountedJob {
 public:
  // `options`: the mount program's own, added to those FuseMount gives.
  explicit MountedJob(FuseMount::Kind kind, const std::vector<std::string>& options = {}) {
    fs::create_directories(under);
    fs::create_directories(data);
    for (const auto& [name, bytes] : scripted::SampleJob()) WriteHostFile(under + "/" + name, bytes);
    mount.emplace(under, data, kind, options);
    if (kind == FuseMount::Kind::kRclone) stored = data;
    // Named by its full path from a local folder, whose work folder takes appends.
    jobByFullPath = kind == FuseMount::Kind::kRcloneUncached;
  }

  // The program on the job `file` of the mount, at a terminal, as `a`; with
  // `variable` set to `value` (a test hook; the mount where none is given)
  // where one is given. It starts in the mount, or, where the job is named by
  // its full path, in a local folder of its own, and then works in the job's
  // folder.
  void Launch(std::unique_ptr<TerminalSession>& a, const char* variable = nullptr, std::string value = "",
              const std::string& file = "SAMPLE.PRN") const {
    ASSERT_TRUE(mount->Mounted()) << "could not mount " << data << " through FUSE";
    if (variable != nullptr) setenv(variable, value.empty() ? data.c_str() : value.c_str(), 1);
    a = std::make_unique<TerminalSession>(std::vector<std::string>{jobByFullPath ? data + "/" + file : file},
                                          scripted::Files{}, scripted::Files{}, std::vector<std::string>{},
                                          jobByFullPath ? "" : data);
    if (variable != nullptr) unsetenv(variable);
  }

  // The same, once its main menu asks.
  void Start(std::unique_ptr<TerminalSession>& a, const char* variable = nullptr) const {
    ASSERT_NO_FATAL_FAILURE(Launch(a, variable));
    ASSERT_TRUE(a->WaitFor(scripted::kMainMenu)) << a->Output() << a->Errors();
  }

  // The names that saves left where they are stored: temporaries, journals,
  // and files that the mount hid while they were open (the running
  // program's work folder is no leftover).
  std::vector<std::string> Leftovers() const { return LeftoversIn(stored); }

  TempFolder base;
  const std::string under = base / "under";
  const std::string data = base / "data";
  std::optional<FuseMount> mount;
  // Where the test reads what the saves stored: the server's side, but for
  // rclone, which writes a closed file back to it only a moment later, the
  // mount.
  std::string stored = under;
  bool jobByFullPath = false;
};

#define SKIP_WITHOUT_FUSE() \
  if (!FuseMount::Available()) GTEST_SKIP() << "no /dev/fuse here: cannot mount a file system through FUSE"

// The program ended by the end of its input, with nothing said on standard error.
void ExpectAQuietEnd(TerminalSession& a) {
  a.EndInput();
  EXPECT_EQ(a.Finish(), 0) << a.Errors();
}

// The same, with nothing said dropped: the job counts as saved.
void ExpectTheEndDropsNothing(TerminalSession& a) {
  ExpectAQuietEnd(a);
  EXPECT_EQ(a.Errors().find("unsaved changes dropped"), std::string::npos) << a.Errors();
}

// Makes the kernel forget the node of the file `name` of an sshfs mount, as
// it does when it drops its caches (under memory pressure), so that sshfs
// numbers the name anew: with the mount keeping no cache of names of its own
// (dir_cache=no) and the kernel looking a name up again at every look
// (entry_timeout=0), a look through the mount while the file is away on the
// server drops its name and node. The file comes back with its bytes, size
// and times, as sshfs shows them (whole seconds, no change time of its own),
// under another inode.
const std::vector<std::string> kSshfsForgetting = {"-o", "dir_cache=no,entry_timeout=0"};
void ForgetNode(const MountedJob& job, const std::string& name) {
  const std::string shown = job.data + "/" + name;
  const std::string away = job.under + "/.away";
  struct stat before {};
  struct stat after {};
  ASSERT_EQ(stat(shown.c_str(), &before), 0);
  ASSERT_EQ(rename((job.under + "/" + name).c_str(), away.c_str()), 0);
  ASSERT_FALSE(fs::exists(shown));
  ASSERT_EQ(rename(away.c_str(), (job.under + "/" + name).c_str()), 0);
  ASSERT_EQ(stat(shown.c_str(), &after), 0);
  ASSERT_NE(after.st_ino, before.st_ino) << "the kernel kept the node of " << shown;
  ASSERT_EQ(after.st_size, before.st_size);
  ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  ASSERT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
  ASSERT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
}

// The opens of the files of a folder, and the files renamed onto names there,
// as inotify tells them, in their order: "open NAME", "placed NAME". Behind a
// bindfs mount each open through the mount opens the file behind it.
class WatchedFolder {
 public:
  explicit WatchedFolder(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_MOVED_TO), 0);
  }
  ~WatchedFolder() { close(fd_); }
  WatchedFolder(const WatchedFolder&) = delete;
  WatchedFolder& operator=(const WatchedFolder&) = delete;

  // What happened since the last call: everything a finished operation
  // through the mount did behind it is told by then.
  std::vector<std::string> Events() {
    std::vector<std::string> events;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0) events.push_back(((event->mask & IN_OPEN) != 0 ? "open " : "placed ") + std::string(event->name));
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return events;
  }

 private:
  int fd_;
};

// The files of `events` (WatchedFolder) opened after they were put in place.
std::vector<std::string> OpenedOncePlaced(const std::vector<std::string>& events) {
  std::vector<std::string> placed;
  std::vector<std::string> opened;
  for (const std::string& event : events) {
    if (event.starts_with("placed ")) placed.push_back(event.substr(7));
    if (event.starts_with("open ") && std::count(placed.begin(), placed.end(), event.substr(5)) > 0) {
      opened.push_back(event.substr(5));
    }
  }
  return opened;
}

// A point list, a SIMA file and a block of points, each to a new name, each
// saved at once: no question, the file there whole, nothing left beside it.
TEST(RemoteFolder, ANewNameIsSavedAtOnceWithoutAQuestion) {
  SKIP_WITHOUT_FUSE();
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const MountedJob job(kind.kind);
    std::unique_ptr<TerminalSession> a;
    ASSERT_NO_FATAL_FAILURE(job.Start(a));
    // The SIMA save comes back to the coordinate management menu, which Enter leaves.
    for (const std::string& save : {std::string("5\n4\n1\n!file NEW.PRN"), std::string("5\n5\n1\n!file NEW.SIM\n"),
                                    std::string("5\n4\n2\n!file PART.PRN\n1\n5\n")}) {
      SCOPED_TRACE(save);
      a->Type(save);
      ASSERT_TRUE(a->WaitFor(scripted::kMainMenu)) << a->Output();
    }
    EXPECT_EQ(a->Output().find(kChangeQuestion), std::string::npos) << a->Output();
    EXPECT_EQ(ReadHostFile(job.stored + "/NEW.PRN"), ReadHostFile(job.stored + "/SAMPLE.PRN"));
    EXPECT_TRUE(ReadHostFile(job.stored + "/NEW.SIM").starts_with("G00,")) << ReadHostFile(job.stored + "/NEW.SIM");
    const std::string part = ReadHostFile(job.stored + "/PART.PRN");
    EXPECT_EQ(std::count(part.begin(), part.end(), '\n'), 3) << part;  // two points and the end line
    EXPECT_EQ(job.Leftovers(), std::vector<std::string>{});
    ExpectAQuietEnd(*a);
  }
}

// A save whose every sync takes 2 s longer (KRN_SLOW_SYNC, as on a slow link)
// checks the claimed name well after the kernel's attributes of it expired:
// the new name is still saved at once.
TEST(RemoteFolder, ANewNameIsSavedAtOnceWithEverySyncSlowed) {
  SKIP_WITHOUT_FUSE();
  const MountedJob job(FuseMount::Kind::kBindfs);
  std::unique_ptr<TerminalSession> a;
  ASSERT_NO_FATAL_FAILURE(job.Start(a, "KRN_SLOW_SYNC"));
  a->Type("5\n4\n1\n!file NEW.PRN");
  ASSERT_TRUE(a->WaitFor(scripted::kMainMenu)) << a->Output();
  EXPECT_EQ(a->Output().find(kChangeQuestion), std::string::npos) << a->Output();
  EXPECT_EQ(ReadHostFile(job.stored + "/NEW.PRN"), ReadHostFile(job.stored + "/SAMPLE.PRN"));
  EXPECT_EQ(job.Leftovers(), std::vector<std::string>{});
  ExpectAQuietEnd(*a);
}

// The file saved to a new name, saved again at once and once the kernel's
// attributes expired, asks nothing; another program's save through the mount
// is asked about, and so is (on bindfs, whose server side is this machine's
// folder) one made behind it a moment after the program last looked. Each
// declined question keeps the other program's file.
TEST(RemoteFolder, TheSameFileSavedAgainAsksNothingAndAnotherProgramsChangeIsAsked) {
  SKIP_WITHOUT_FUSE();
  // The dialog's OK, then OK to its question that the file is there.
  const std::string save = "5\n4\n1\n!ok\n!ok";
  const std::string question = "[message] NEW.PRN" + kChangeQuestion + " -> ";
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const MountedJob job(kind.kind);
    std::unique_ptr<TerminalSession> a;
    ASSERT_NO_FATAL_FAILURE(job.Start(a));
    a->Type("5\n4\n1\n!file NEW.PRN");
    ASSERT_TRUE(a->WaitFor(scripted::kMainMenu)) << a->Output();
    a->Type(save);
    ASSERT_TRUE(a->WaitFor(scripted::kMainMenu)) << a->Output();
    usleep(1'500'000);  // past the kernel's cache of attributes (1 s)
    a->Type(save);
    ASSERT_TRUE(a->WaitFor(scripted::kMainMenu)) << a->Output();
    EXPECT_EQ(a->Output().find(kChangeQuestion), std::string::npos) << a->Output();

    struct Other {
      const char* what;
      std::string path;  // where the other program saves
    };
    std::vector<Other> others = {{"through the mount", job.data + "/NEW.PRN"}};
    if (kind.kind == FuseMount::Kind::kBindfs) others.push_back({"behind the mount", job.under + "/NEW.PRN"});
    for (const Other& other : others) {
      SCOPED_TRACE(other.what);
      const std::string theirs = "OTHER9 " + std::string(other.what) + "\r\n";
      WriteHostFile(other.path, theirs);
      a->Type(save + "\n!cancel");
      ASSERT_TRUE(a->WaitFor(question + "Cancel")) << a->Output();
      ASSERT_TRUE(a->WaitFor(kKeepBothWords)) << a->Output();
      EXPECT_EQ(ReadHostFile(job.stored + "/NEW.PRN"), theirs);
      // From the coordinate management menu, the job saved over theirs, asked and allowed.
      a->Type("4\n1\n!ok\n!ok\n!ok");
      ASSERT_TRUE(a->WaitFor(question + "OK")) << a->Output();
      ASSERT_TRUE(a->WaitFor(scripted::kMainMenu)) << a->Output();
    }
    EXPECT_EQ(job.Leftovers(), std::vector<std::string>{});
    ExpectAQuietEnd(*a);
  }
}

// The job read, saved over itself three times, asks nothing: at once, at once
// again, and once rclone wrote the file back to its source and the kernel's
// attributes expired. The point list and its connection-line file are saved
// together each time, and the end drops nothing.
TEST(RemoteFolder, TheJobReadSavedOverItselfAgainAndAgainAsksNothing) {
  SKIP_WITHOUT_FUSE();
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const MountedJob job(kind.kind);
    std::unique_ptr<TerminalSession> a;
    ASSERT_NO_FATAL_FAILURE(job.Start(a));
    for (int save = 1; save <= 3; ++save) {
      SCOPED_TRACE(save);
      if (save == 3) usleep((FuseMount::kRcloneWriteBackSeconds * 1000 + 600) * 1000);
      a->Type("5\n4\n1\n!ok\n!ok");
      ASSERT_TRUE(a->WaitFor(scripted::kMainMenu)) << a->Output();
    }
    EXPECT_EQ(a->Output().find(kChangeQuestion), std::string::npos) << a->Output();
    for (const auto& [name, bytes] : scripted::SampleJob()) {
      if (name == "SAMPLE.PRN") {
        EXPECT_EQ(ReadHostFile(job.stored + "/" + name), bytes);
      }
    }
    EXPECT_EQ(job.Leftovers(), std::vector<std::string>{});
    ExpectTheEndDropsNothing(*a);
  }
}

// A termination signal while the claimed file is empty: at the claim itself
// (KRN_TERM_AT_CLAIM: right after the file took its name), and while the
// block write asks for its points. Where the name shows the claim's own inode
// (bindfs) the empty file goes; where it shows another (sshfs numbers its
// names), the file cannot be told from one another program put there, so it
// stays, and the program's last words say that it was left. On rclone, whose
// names show now the claim's number, now their path's, the words say what was
// done. A file another program put at the name meanwhile stays, empty or
// not: renamed onto the name through the mount, or written into the claimed
// file or renamed onto it behind the mount, a moment and seconds after the
// claim (through sshfs's own cache of attributes, which still shows the claim
// empty).
TEST(RemoteFolder, ASignalWhileTheClaimedFileIsEmptyRemovesItOnlyWhereItIsKnownAndNeverAnotherProgramsFile) {
  SKIP_WITHOUT_FUSE();
  const std::string removedWords = "; files being written were removed, saved files are as they were";
  const std::string leftWords = " at the name claimed for the save was left, saved files are as they were";
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    struct Signalled {
      const char* what;
      const char* hook;       // the test hook set to the mount, or nullptr
      const char* theirs;     // another program's file put at the name, or nullptr
      bool behind;            // put on the server's side of the mount
      bool renamed;           // renamed onto the name, else written into the claimed file
      useconds_t after = 0;   // how long after the claim
    };
    std::vector<Signalled> cases = {
        {"at the claim", "KRN_TERM_AT_CLAIM", nullptr, false, false},
        {"while the points are asked", nullptr, nullptr, false, false},
        {"after another program's empty file took the name", nullptr, "", false, true},
    };
    if (kind.kind != FuseMount::Kind::kRclone) {
      // rclone shows a change behind its back only once its own cache of the folder expires.
      cases.push_back({"their file written into the claim behind the mount", nullptr, "THEIRS1\r\n", true, false, 300'000});
      cases.push_back({"their file renamed onto it behind the mount", nullptr, "THEIRS2\r\n", true, true, 3'000'000});
      cases.push_back({"their empty file renamed onto it behind the mount", nullptr, "", true, true, 300'000});
    }
    for (const Signalled& c : cases) {
      SCOPED_TRACE(c.what);
      const MountedJob job(kind.kind);
      std::unique_ptr<TerminalSession> a;
      ASSERT_NO_FATAL_FAILURE(job.Start(a, c.hook));
      a->Type("5\n4\n2\n!file PART.PRN");
      if (c.hook == nullptr) {
        ASSERT_TRUE(a->WaitFor(kNextPoint)) << a->Output();
        ASSERT_TRUE(fs::is_empty(job.stored + "/PART.PRN"));
        if (c.theirs != nullptr) {
          usleep(c.after);
          const std::string side = c.behind ? job.under : job.data;
          if (c.renamed) {
            WriteHostFile(side + "/.theirs", c.theirs);
            ASSERT_EQ(rename((side + "/.theirs").c_str(), (side + "/PART.PRN").c_str()), 0);
          } else {
            WriteHostFile(side + "/PART.PRN", c.theirs);
          }
        }
        a->Signal(SIGTERM);
      }
      EXPECT_EQ(a->Finish(), 128 + SIGTERM) << a->Output() << a->Errors();
      const bool there = fs::exists(job.stored + "/PART.PRN");
      if (c.theirs != nullptr) {
        EXPECT_TRUE(there);
        if (there) {
          EXPECT_EQ(ReadHostFile(job.stored + "/PART.PRN"), c.theirs);
        }
      } else if (kind.kind == FuseMount::Kind::kBindfs) {
        EXPECT_FALSE(there);
      } else if (kind.kind == FuseMount::Kind::kSshfs) {
        EXPECT_TRUE(there);
      }
      if (c.theirs == nullptr) {
        // The words say what became of the empty claim.
        EXPECT_NE(a->Errors().find(there ? "PART.PRN" + leftWords : removedWords), std::string::npos) << a->Errors();
        if (there) {
          EXPECT_TRUE(fs::is_empty(job.stored + "/PART.PRN"));
        }
      }
      EXPECT_EQ(job.Leftovers(), std::vector<std::string>{});
    }
  }
}

// The job read, then saved over itself twice, on sshfs, each time once the
// kernel forgot the job file's node, so that sshfs numbers it anew: its size
// and times as they were, another inode. No save asks, and the end drops
// nothing: the job counts as saved, the read and each save alike.
TEST(RemoteFolder, TheJobSavedOverItselfStaysSavedOnceTheKernelForgetsItsFile) {
  SKIP_WITHOUT_FUSE();
  const MountedJob job(FuseMount::Kind::kSshfs, kSshfsForgetting);
  std::unique_ptr<TerminalSession> a;
  ASSERT_NO_FATAL_FAILURE(job.Start(a));
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save);
    ASSERT_NO_FATAL_FAILURE(ForgetNode(job, "SAMPLE.PRN"));
    a->Type("5\n4\n1\n!ok\n!ok");
    ASSERT_TRUE(a->WaitFor(scripted::kMainMenu)) << a->Output();
  }
  ASSERT_NO_FATAL_FAILURE(ForgetNode(job, "SAMPLE.PRN"));
  EXPECT_EQ(a->Output().find(kChangeQuestion), std::string::npos) << a->Output();
  ExpectTheEndDropsNothing(*a);
}

// Another program's JOB.SIM, of the same size, renamed onto the name right
// after this program opened the job there to read it (KRN_READ_WAITS holds
// the read there): this program read its own file's bytes, and knows the file
// by them, so its save asks before it replaces theirs, and Cancel keeps it.
TEST(RemoteFolder, AFileRenamedOntoTheJobRightAfterItsReadOpenedItIsAskedAbout) {
  SKIP_WITHOUT_FUSE();
  const std::string ours = "G00,1,JOB,\r\nA00,\r\nA01,    1 ,A1              ,    -100.000000 ,     200.000000 ,"
                           "     10.0000 ,\r\nA99,\r\n";
  std::string theirs = ours;
  theirs.replace(theirs.find("-100."), 5, "-900.");
  const MountedJob job(FuseMount::Kind::kBindfs);
  WriteHostFile(job.under + "/JOB.SIM", ours);
  std::unique_ptr<TerminalSession> a;
  ASSERT_NO_FATAL_FAILURE(job.Launch(a, "KRN_READ_WAITS", job.data + "/JOB.SIM", "JOB.SIM"));
  const std::string mark = job.data + "/.krn-read-waits";
  for (int waited = 0; !fs::exists(mark) && waited < rt::kClaimWaitSeconds * 1000; waited += 5) usleep(5000);
  ASSERT_TRUE(fs::exists(mark)) << a->Output() << a->Errors();
  WriteHostFile(job.data + "/.theirs", theirs);
  ASSERT_EQ(rename((job.data + "/.theirs").c_str(), (job.data + "/JOB.SIM").c_str()), 0);
  fs::remove(mark);
  ASSERT_TRUE(a->WaitFor(scripted::kMainMenu)) << a->Output() << a->Errors();
  a->Type("5\n5\n1\n!ok\n!ok\n!cancel");
  ASSERT_TRUE(a->WaitFor("[message] JOB.SIM" + kChangeQuestion + " -> Cancel")) << a->Output();
  ASSERT_TRUE(a->WaitFor(kKeepBothWords)) << a->Output();
  EXPECT_EQ(ReadHostFile(job.under + "/JOB.SIM"), theirs);
  EXPECT_EQ(job.Leftovers(), std::vector<std::string>{});
  a->EndInput();
  EXPECT_EQ(a->Finish(), 0);
}

// No save opens a file again once it put it in place: it knows the bytes it
// wrote. The point list saved with its connection-line file, a SIMA file
// saved to a new name, and over itself, on bindfs.
TEST(RemoteFolder, NoSaveOpensItsOwnFileAgainOnceItIsInPlace) {
  SKIP_WITHOUT_FUSE();
  const MountedJob job(FuseMount::Kind::kBindfs);
  std::unique_ptr<TerminalSession> a;
  ASSERT_NO_FATAL_FAILURE(job.Start(a));
  WatchedFolder watched(job.under);
  for (const std::string save : {"5\n4\n1\n!ok\n!ok", "5\n5\n1\n!file NEW.SIM\n", "5\n5\n1\n!ok\n!ok\n"}) {
    SCOPED_TRACE(save);
    a->Type(save);
    ASSERT_TRUE(a->WaitFor(scripted::kMainMenu)) << a->Output();
    const std::vector<std::string> events = watched.Events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("placed "); }))
        << testing::PrintToString(events);
    EXPECT_EQ(OpenedOncePlaced(events), std::vector<std::string>{}) << testing::PrintToString(events);
  }
  EXPECT_EQ(a->Output().find(kChangeQuestion), std::string::npos) << a->Output();
  ExpectAQuietEnd(*a);
}

// rclone without its cache of files writes a file to its source when it is
// closed, so a name removed while the file was open comes back there. The
// saves close every file they remove first: the job (named by its full path)
// saved over itself, the point list and its connection-line file together
// with their journal, saved to a new name, and saved over another program's
// change, declined at the question (its files written, then removed), leave
// nothing beside the files, through the mount or on its source.
TEST(RemoteFolder, NothingIsLeftBesideTheFilesOnRcloneWithoutItsCache) {
  SKIP_WITHOUT_FUSE();
  const MountedJob job(FuseMount::Kind::kRcloneUncached);
  std::unique_ptr<TerminalSession> a;
  ASSERT_NO_FATAL_FAILURE(job.Start(a));
  const std::string theirs = "OTHER9 through the mount\r\n";
  struct Save {
    std::string script;
    std::string end;  // what it ends with
    bool theirsFirst = false;
  };
  // Each looked at before the next, whose start in the folder would complete
  // and so remove a journal left behind.
  // Over a file that is there, the terminal's question first: OK.
  for (const Save& save : {Save{"5\n4\n1\n!ok\n!ok", scripted::kMainMenu},
                           Save{"5\n4\n1\n!file NEW.PRN", scripted::kMainMenu},
                           Save{"5\n4\n1\n!ok\n!ok\n!cancel", kKeepBothWords, true}}) {
    SCOPED_TRACE(save.script);
    if (save.theirsFirst) WriteHostFile(job.data + "/NEW.PRN", theirs);
    a->Type(save.script);
    ASSERT_TRUE(a->WaitFor(save.end)) << a->Output();
    EXPECT_EQ(LeftoversIn(job.data), std::vector<std::string>{});
    EXPECT_EQ(LeftoversIn(job.under), std::vector<std::string>{});
  }
  EXPECT_EQ(ReadHostFile(job.under + "/NEW.PRN"), theirs);
  EXPECT_EQ(ReadHostFile(job.under + "/NEW.SEN"), ReadHostFile(job.under + "/SAMPLE.SEN"));
  ExpectAQuietEnd(*a);
}

// A DXF drawing is built by appends: its head, then each plot. rclone without
// its cache of files takes no append to a closed file that holds bytes, so a
// drawing there is refused, try after try, by that cause and the two ways out,
// never as a read-only file or a failed device; nothing of it is published and
// nothing is left beside it. With rclone's cache of files the same drawings
// are written whole.
TEST(RemoteFolder, ADrawingIsRefusedByItsCauseOnRcloneWithoutItsCacheAndWrittenWholeWithIt) {
  SKIP_WITHOUT_FUSE();
  const std::string& menu = scripted::kDxfMenu;
  for (const Kind& kind : {Kind{FuseMount::Kind::kRcloneUncached, "rclone without its cache"},
                           Kind{FuseMount::Kind::kRclone, "rclone"}}) {
    SCOPED_TRACE(kind.name);
    const bool refused = kind.kind == FuseMount::Kind::kRcloneUncached;
    const MountedJob job(kind.kind);
    std::unique_ptr<TerminalSession> a;
    ASSERT_NO_FATAL_FAILURE(job.Start(a));
    std::string first;
    for (const std::string name : {"TRY1.DXF", "TRY2.DXF", "TRY3.DXF"}) {
      SCOPED_TRACE(name);
      for (const std::string& line : {std::string("9"), std::string("6"), "!file " + name}) a->Type(line);
      ASSERT_TRUE(a->WaitFor(menu)) << a->Output();
      a->Type("");  // the menu left: the default plot, then the drawing published
      ASSERT_TRUE(a->WaitFor(U8(u8"マーク内の線を抜く[Y,N]Y?"))) << a->Output();
      a->Type("");
      if (refused) {
        ASSERT_TRUE(a->WaitFor(name + U8(u8" に書き足せません。"))) << a->Output();
        ASSERT_TRUE(a->WaitFor(U8(u8" メインメニューに戻ります"))) << a->Output();
        a->Type("");
      }
      ASSERT_TRUE(a->WaitFor(scripted::kMainMenu)) << a->Output();
      const std::string drawing = job.stored + "/" + name;
      if (refused) {
        EXPECT_FALSE(fs::exists(drawing));
      } else {
        const std::string bytes = ReadHostFile(drawing);
        EXPECT_TRUE(bytes.starts_with("  0\r\nSECTION\r\n  2\r\nHEADER\r\n") && bytes.ends_with("EOF\r\n")) << bytes;
        if (first.empty()) first = bytes;
        EXPECT_EQ(bytes, first);
      }
      EXPECT_EQ(job.Leftovers(), std::vector<std::string>{});
    }
    const std::string output = scripted::Unwrapped(a->Output());
    const std::string why = U8(u8" このフォルダは中身のあるファイルへの書き足しを受け付けません。rclone なら "
                               u8"--vfs-cache-mode writes でマウントし直すか、書き足せるフォルダに書いてください。");
    EXPECT_EQ(output.find(why) != std::string::npos, refused) << output;
    for (const char8_t* wrong : {u8"読込専用", u8"装置に書き込めませんでした"}) {
      EXPECT_EQ(output.find(U8(wrong)), std::string::npos) << output;
    }
    ExpectAQuietEnd(*a);
  }
}

// Every name under `folder`, at any depth ("SUB/NAME"), a file's with its size
// and time of change after a blank: what a change to the folder's tree changes.
std::vector<std::string> TreeOf(const std::string& folder) {
  std::vector<std::string> tree;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    std::string line = fs::relative(entry.path(), folder).string();
    struct stat st {};
    if (lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      line += " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
              std::to_string(st.st_mtim.tv_nsec);
    }
    tree.push_back(line);
  }
  std::sort(tree.begin(), tree.end());
  return tree;
}

// The names of a tree (TreeOf), without sizes and times.
std::vector<std::string> NamesOf(std::vector<std::string> tree) {
  for (std::string& line : tree) line.erase(std::min(line.find(' '), line.size()));
  return tree;
}

// The trees (TreeOf) of `folders` once rclone's uploads to them settled: once
// every one stood unchanged for longer than the write-back delay
// `writeBackSeconds`, within which rclone writes back what was closed last;
// for three minutes at most.
std::vector<std::vector<std::string>> TreesOnceUploadsSettled(const std::vector<std::string>& folders,
                                                              int writeBackSeconds) {
  constexpr int kPollMs = 200;
  constexpr int kBoundMs = 180'000;
  const int quietMs = (writeBackSeconds + 3) * 1000;
  const auto trees = [&folders] {
    std::vector<std::vector<std::string>> all;
    for (const std::string& folder : folders) all.push_back(TreeOf(folder));
    return all;
  };
  std::vector<std::vector<std::string>> seen = trees();
  for (int waited = 0, quiet = 0; quiet < quietMs && waited < kBoundMs; waited += kPollMs) {
    usleep(kPollMs * 1000);
    std::vector<std::vector<std::string>> now = trees();
    quiet = now == seen ? quiet + kPollMs : 0;
    seen = std::move(now);
  }
  return seen;
}

// A CAD session longer than rclone's write-back delay, on rclone mounted as
// the README advises (its cache of written files, its write-back delay of 5 s,
// a directory cache of 10 s): once the program ended, nothing is left beside
// the job and its drawing, through the mount and on the server, also where
// the drawing is made anew (choice 1, every answer by default) after the CAD
// program and the menu is left at once. Three sessions side by side, each
// with a stand-in CAD program that waits 8 s.
TEST(RemoteFolder, ACadSessionLeavesNothingBesideTheJobOnRcloneWithItsCache) {
  SKIP_WITHOUT_FUSE();
  constexpr int kWriteBackSeconds = 5;
  const TempFolder programs;
  const std::string cad = programs / "cad.sh";
  WriteHostFile(cad, "#!/bin/sh\nsleep 8\n");
  ASSERT_EQ(chmod(cad.c_str(), 0700), 0);
  const std::vector<std::string> asAdvised = {"--vfs-write-back", std::to_string(kWriteBackSeconds) + "s",
                                              "--dir-cache-time", "10s"};
  std::vector<std::string> madeAnew(13, "");
  madeAnew.front() = "1";
  const std::vector<std::vector<std::string>> afterTheCadProgram = {{}, {}, madeAnew};
  std::vector<std::unique_ptr<MountedJob>> jobs;
  std::vector<std::unique_ptr<TerminalSession>> sessions(afterTheCadProgram.size());
  for (std::unique_ptr<TerminalSession>& a : sessions) {
    jobs.push_back(std::make_unique<MountedJob>(FuseMount::Kind::kRclone, asAdvised));
    ASSERT_NO_FATAL_FAILURE(jobs.back()->Launch(a, "KRN_CAD", cad));
    ASSERT_TRUE(a->WaitFor(scripted::kMainMenu)) << a->Output() << a->Errors();
    for (const char* line : {"9", "6", "!file KOJI1.DXF"}) a->Type(line);
  }
  for (std::unique_ptr<TerminalSession>& a : sessions) {
    ASSERT_TRUE(a->WaitFor(scripted::kDxfMenu)) << a->Output();
    a->Type("4");
    ASSERT_TRUE(a->WaitFor(U8(u8"マーク内の線を抜く[Y,N]Y?"))) << a->Output();
    a->Type("");
  }
  for (std::size_t k = 0; k < sessions.size(); ++k) {
    TerminalSession& a = *sessions[k];
    ASSERT_TRUE(a.WaitFor(scripted::kDxfMenu)) << a.Output();
    for (const std::string& line : afterTheCadProgram[k]) a.Type(line);
    if (!afterTheCadProgram[k].empty()) {
      ASSERT_TRUE(a.WaitFor(scripted::kDxfMenu)) << a.Output();
    }
    a.Type("");  // the menu left
    ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output();
    ExpectAQuietEnd(a);
  }
  std::vector<std::string> servers;
  for (const std::unique_ptr<MountedJob>& job : jobs) {
    servers.push_back(job->under);
    // The drawing as the program left it on the server first: its last write's upload.
    const std::string drawing = ReadHostFile(job->data + "/KOJI1.DXF");
    for (int waited = 0; ReadHostFile(job->under + "/KOJI1.DXF") != drawing && waited < 180'000; waited += 200) {
      usleep(200'000);
    }
  }
  const std::vector<std::vector<std::string>> stored = TreesOnceUploadsSettled(servers, kWriteBackSeconds);
  const std::vector<std::string> expected = {"KOJI1.DXF", "SAMPLE.PRN", "SAMPLE.SEN"};
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    SCOPED_TRACE("session " + std::to_string(k + 1));
    EXPECT_EQ(NamesOf(stored[k]), expected);
    EXPECT_EQ(NamesOf(TreeOf(jobs[k]->data)), expected);
    EXPECT_EQ(ReadHostFile(jobs[k]->under + "/KOJI1.DXF"), ReadHostFile(jobs[k]->data + "/KOJI1.DXF"));
  }
}

// A data folder on rclone without its cache of files takes no append, so the
// work files, which grow by appends (the print buffer above all), go to the
// user's own place, and the start says so once: a program started in a job's
// folder there, as the install notes lead a new user, and one whose pointer
// file names such a folder (a start without a job wrote it there) with a local
// job named by its full path. Its saves land, no print buffer's words come
// after the commands, and the plan print is printed. Where the user's own place
// takes no append either, the start is refused, says its refusal alone, takes
// no line typed ahead and touches no job file.
TEST(RemoteFolder, AProgramOnRcloneWithoutItsCacheKeepsItsWorkFilesInTheUsersOwnPlace) {
  SKIP_WITHOUT_FUSE();
  const MountedJob job(FuseMount::Kind::kRcloneUncached);
  ASSERT_TRUE(job.mount->Mounted());
  const TempFolder own;
  const TempFolder local;
  for (const auto& [name, bytes] : scripted::SampleJob()) WriteHostFile(local / name, bytes);
  struct Way {
    const char* what;
    std::string jobFolder;  // where the job lies and its saves go
    std::vector<std::string> args;
    scripted::Files windowsFiles;
    std::string startFolder;  // "" for a local one of the session's own
  };
  const Way ways[] = {
      {"started in the job's folder there", job.data, {"SAMPLE.PRN"}, {}, job.data},
      {"its pointer file naming it", local.path(), {local / "SAMPLE.PRN"}, {{"KRN2000.INI", job.data + "\r\n"}}, ""},
  };
  const std::string elsewhere = U8(u8" は中身のあるファイルへの書き足しを受け付けないため、作業ファイルは ");
  const testing_support::ScopedEnv ownPlace("XDG_RUNTIME_DIR", own.path());
  for (const Way& start : ways) {
    SCOPED_TRACE(start.what);
    TerminalSession a(start.args, {}, start.windowsFiles, {}, start.startFolder);
    ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output() << a.Errors();
    for (const char* line : {"5", "4", "1", "!file NEW.PRN"}) a.Type(line);
    ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output();
    for (const char* line : {"5", "5", "1", "!file NEW.SIM", ""}) a.Type(line);
    ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output();
    for (const char* line : {"9", "5", "4", ""}) a.Type(line);  // the plan print
    ASSERT_TRUE(a.WaitFor("[print] print-001.pdf")) << a.Output();
    const std::string output = scripted::Unwrapped(a.Output());
    const std::string said = job.data + "/" + elsewhere + own.path() + "/.krn-work-";
    const std::size_t at = output.find(said);
    EXPECT_NE(at, std::string::npos) << output;
    EXPECT_EQ(output.find(said, at + 1), std::string::npos) << output;  // once
    EXPECT_EQ(output.find("PRINTR.DAT"), std::string::npos) << output;
    EXPECT_EQ(output.find(U8(u8"ｴﾗ-")), std::string::npos) << output;
    EXPECT_EQ(ReadHostFile(start.jobFolder + "/NEW.PRN"), scripted::ShippedFile("SAMPLE.PRN"));
    EXPECT_EQ(ReadHostFile(start.jobFolder + "/NEW.SEN"), scripted::ShippedFile("SAMPLE.SEN"));
    EXPECT_NE(ReadHostFile(start.jobFolder + "/NEW.SIM").find("A01,"), std::string::npos);
    EXPECT_TRUE(ReadHostFile(start.jobFolder + "/print-001.pdf").starts_with("%PDF")) << start.jobFolder;
    ExpectAQuietEnd(a);
    EXPECT_TRUE(fs::is_empty(own.path()));  // the work folder went at the end
  }
  // No place takes them: the user's own place lies on the mount too.
  const std::string temporary = job.data + "/tmp";
  fs::create_directory(temporary);
  const std::vector<std::string> before = {"NEW.PRN", "NEW.SEN", "NEW.SIM", "SAMPLE.PRN", "SAMPLE.SEN", "print-001.pdf",
                                           "tmp"};
  const testing_support::ScopedEnv onTheMount("XDG_RUNTIME_DIR", temporary);
  TerminalSession refused({"SAMPLE.PRN"}, {}, {}, {}, job.data);
  refused.Type("5");  // typed ahead: its refusal's box takes no line
  refused.EndInput();
  EXPECT_EQ(refused.Finish(), 1) << refused.Output() << refused.Errors();
  const std::string refusal = U8(u8" は中身のあるファイルへの書き足しを受け付けないため、作業ファイルを置けません。");
  EXPECT_TRUE(refused.Errors().starts_with("krn: " + job.data + "/" + refusal)) << refused.Errors();
  EXPECT_EQ(refused.Errors().find("\nkrn: "), std::string::npos) << refused.Errors();  // its words alone
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(job.under)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, before);
  EXPECT_EQ(ReadHostFile(job.under + "/SAMPLE.PRN"), scripted::ShippedFile("SAMPLE.PRN"));
  EXPECT_TRUE(fs::is_empty(temporary));
}

// The calls in `trace` (strace -y) that name the append probe of a work
// folder: each as the call's name, with " O_EXCL" or " O_APPEND" after an
// open that made or appended.
std::vector<std::string> AppendProbeCalls(const std::string& trace) {
  std::vector<std::string> calls;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(".krn-work-") == std::string::npos || line.find("/append-probe") == std::string::npos) continue;
    std::string call = line.substr(0, line.find('('));
    for (const char* flag : {"O_EXCL", "O_APPEND"}) {
      if (line.find(flag) != std::string::npos) call += std::string(" ") + flag;
    }
    calls.push_back(call);
  }
  return calls;
}

// The program headless under strace (its options `options`), started in
// `dataFolder` with `args` on the script `script`, `environment` added: in
// `calls`, the calls strace wrote, once the program ended with status 0.
void TracedRun(const std::string& dataFolder, std::vector<std::string> options, const std::string& script,
               const std::vector<std::string>& args, std::string& calls,
               const std::vector<std::string>& environment = {}) {
  const TempFolder io;
  const TempFolder windows;
  WriteHostFile(io / "script", script);
  options.insert(options.end(), {"-qq", "-o", io / "trace", U8(KRN_BINARY), "--headless"});
  options.insert(options.end(), args.begin(), args.end());
  std::vector<std::string> variables = {strace::kSanitizerOptions};
  variables.insert(variables.end(), environment.begin(), environment.end());
  const int input = open((io / "script").c_str(), O_RDONLY | O_CLOEXEC);
  const pid_t pid = scripted::StartHeadless({.program = strace::kProgram,
                                             .args = options,
                                             .headless = false,
                                             .dataFolder = dataFolder,
                                             .windowsFolder = windows.path(),
                                             .input = input,
                                             .output = io / "out",
                                             .errors = io / "err",
                                             .environment = variables});
  close(input);
  int status = -1;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadHostFile(io / "err");
  calls = ReadHostFile(io / "trace");
}

// Whether a new work folder takes appends is asked of a remote or FUSE folder
// alone, as the kernel reports the start's file calls: on bindfs the one-byte
// probe is made, appended to and removed; a start on a local disk makes no
// call for it (its work folder is in the trace, so the trace covers it).
TEST(RemoteFolder, OnlyARemoteOrFuseStartAsksWhetherItsWorkFolderTakesAppends) {
  if (access(strace::kProgram, X_OK) != 0) GTEST_SKIP() << "no strace";
  const TempFolder base;
  const std::string local = base / "local";
  const std::string under = base / "under";
  const std::string mounted = base / "mounted";
  for (const std::string& folder : {local, under, mounted}) fs::create_directories(folder);
  std::optional<FuseMount> mount;
  if (FuseMount::Available()) mount.emplace(under, mounted);
  struct Traced {
    const char* what;
    const std::string& dataFolder;  // where it starts, its data folder
    std::vector<std::string> probeCalls;
  };
  for (const Traced& start : {Traced{"a local disk", local, {}},
                              Traced{"bindfs", mounted, {"openat O_EXCL", "close", "openat O_APPEND", "close", "unlink"}}}) {
    SCOPED_TRACE(start.what);
    if (start.dataFolder == mounted && !(mount && mount->Mounted())) continue;  // no FUSE here: the local start alone
    std::string calls;
    ASSERT_NO_FATAL_FAILURE(
        TracedRun(start.dataFolder, {"-y", "-e", "trace=open,openat,creat,close,unlink,unlinkat"}, "", {}, calls));
    EXPECT_NE(calls.find(start.dataFolder + "/.krn-work-"), std::string::npos) << calls;
    EXPECT_EQ(AppendProbeCalls(calls), start.probeCalls) << calls;
  }
}

// How many times the program itself (the first process of `trace`, strace
// -f) opened the drawing KOJI1.DXF for reading after it started the CAD
// program on it, up to the drawing open again for more passes (its scratch
// file opened to append); -1 when no CAD program was started.
int DrawingReadsAfterTheCadProgram(const std::string& trace) {
  std::istringstream lines(trace);
  std::string program;
  bool started = false;
  int reads = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::string process = line.substr(0, line.find(' '));
    if (program.empty()) program = process;
    const bool drawing = line.find("/KOJI1.DXF\"") != std::string::npos;
    if (process != program) {
      started |= drawing && line.find("execve(") != std::string::npos;
      continue;
    }
    if (!started) continue;
    if (line.find("/.KOJI1.DXF.krn-") != std::string::npos && line.find("O_APPEND") != std::string::npos) break;
    if (drawing && line.find("openat(") != std::string::npos && line.find("O_RDONLY") != std::string::npos) ++reads;
  }
  return started ? reads : -1;
}

// After the CAD program returns, the drawing on a remote or FUSE folder is
// read once, as the kernel reports the program's opens: the look at its name
// takes how it stands, the read that follows takes its bytes.
TEST(RemoteFolder, TheDrawingIsReadOnceAfterTheCadProgramReturns) {
  if (access(strace::kProgram, X_OK) != 0) GTEST_SKIP() << "no strace";
  SKIP_WITHOUT_FUSE();
  const MountedJob job(FuseMount::Kind::kBindfs);
  ASSERT_TRUE(job.mount->Mounted());
  std::string calls;
  ASSERT_NO_FATAL_FAILURE(TracedRun(job.data, {"-f", "-s", "4096", "-e", "trace=openat,execve"},
                                    "9\n6\n!file KOJI1.DXF\n4\n\n\n", {"SAMPLE.PRN"}, calls, {"KRN_CAD=true"}));
  EXPECT_EQ(DrawingReadsAfterTheCadProgram(calls), 1) << calls;
  EXPECT_TRUE(ReadHostFile(job.under + "/KOJI1.DXF").ends_with("EOF\r\n"));
}

// The hidden second link that learns whether a folder's names show a file's
// own inode (".NAME.krn-XXXXXA", beside the claim's temporary) is made with
// the termination signals held: a SIGTERM while it stands (KRN_PROBE_WAITS
// holds it there) ends the program once it went, and nothing of the claim is
// left.
TEST(RemoteFolder, ASignalWhileTheHiddenSecondLinkStandsLeavesNothingOfIt) {
  SKIP_WITHOUT_FUSE();
  const MountedJob job(FuseMount::Kind::kBindfs);
  std::unique_ptr<TerminalSession> a;
  ASSERT_NO_FATAL_FAILURE(job.Start(a, "KRN_PROBE_WAITS"));
  const std::string mark = job.data + "/.krn-probe-waits";
  a->Type("5\n4\n1\n!file NEW.PRN");
  for (int waited = 0; !fs::exists(mark) && waited < 20'000; waited += 10) usleep(10'000);
  ASSERT_TRUE(fs::exists(mark)) << a->Output() << a->Errors();
  a->Signal(SIGTERM);
  fs::remove(mark);
  EXPECT_EQ(a->Finish(), 128 + SIGTERM) << a->Errors();
  EXPECT_NE(a->Errors().find("krn: ended by SIGTERM; files being written were removed"), std::string::npos)
      << a->Errors();
  EXPECT_FALSE(fs::exists(job.under + "/NEW.PRN"));
  EXPECT_EQ(job.Leftovers(), std::vector<std::string>{});
}

// What the program learnt of a folder is learnt again when another file
// system is mounted at its path in the same run: a new name saved on a bindfs
// mount (whose names show a file's own inode), then on sshfs mounted in its
// place (which numbers its names) over the same server folder, is saved
// there too, asking nothing, and nothing stays beside it.
TEST(RemoteFolder, ANewNameIsSavedOnAnotherFileSystemMountedAtTheSamePath) {
  SKIP_WITHOUT_FUSE();
  const TempFolder base;
  const std::string under = base / "under";
  const std::string shared = base / "shared";
  fs::create_directories(under);
  fs::create_directories(shared);
  TerminalSession a({"SAMPLE.PRN"}, scripted::SampleJob());
  ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output() << a.Errors();
  std::optional<FuseMount> mount;
  for (const Kind& kind : {kKinds[0], kKinds[1]}) {
    SCOPED_TRACE(kind.name);
    mount.reset();
    mount.emplace(under, shared, kind.kind);
    ASSERT_TRUE(mount->Mounted()) << "could not mount " << shared;
    const std::string name = std::string(kind.name) + ".PRN";
    a.Type("5\n4\n1\n!file " + shared + "/" + name);
    ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output();
    EXPECT_EQ(ReadHostFile(under + "/" + name), scripted::ShippedFile("SAMPLE.PRN"));
    EXPECT_EQ(LeftoversIn(under), std::vector<std::string>{});
  }
  EXPECT_EQ(a.Output().find(kChangeQuestion), std::string::npos) << a.Output();
  ExpectAQuietEnd(a);
}

// On rclone, which refuses to make a file opened for reading alone (EIO), the
// field book's running copy "krnb.y" is still reserved and kept, record by
// record, with rclone's cache of files and without it.
TEST(RemoteFolder, TheFieldBooksRunningCopyIsKeptOnRclone) {
  SKIP_WITHOUT_FUSE();
  for (const Kind& kind : {Kind{FuseMount::Kind::kRclone, "rclone"},
                           Kind{FuseMount::Kind::kRcloneUncached, "rclone without its cache"}}) {
    SCOPED_TRACE(kind.name);
    const MountedJob job(kind.kind);
    std::unique_ptr<TerminalSession> a;
    ASSERT_NO_FATAL_FAILURE(job.Start(a));
    // A new traverse book: station A, back-sight B, height 1.5; then a sight to A1.
    for (const char* line : {"10", "3", "0", "A", "B", "1.5"}) a->Type(line);
    ASSERT_TRUE(a->WaitFor("Next ")) << a->Output();
    EXPECT_NE(ReadHostFile(job.data + "/krnb.y").find("*A"), std::string::npos) << ReadHostFile(job.data + "/krnb.y");
    for (const char* line : {"123.4567", "90.1234", "45", "", "A1"}) a->Type(line);
    ASSERT_TRUE(a->WaitFor("Next ")) << a->Output();
    const std::string recorded = ReadHostFile(job.data + "/krnb.y");
    EXPECT_NE(recorded.find("*A"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(" A1"), std::string::npos) << recorded;
    EXPECT_EQ(a->Output().find(U8(u8"に保存できません")), std::string::npos) << a->Output();
    a->EndInput();
    a->Finish();
    EXPECT_EQ(ReadHostFile(job.data + "/krnb.y"), recorded);
  }
}

// On rclone, which answers a link with EIO, the spreadsheet's edits that the
// round trip refused are still kept in the data folder, as the first free
// "x-N.csv", and said, at the next round trip, at the end and at a
// termination signal: with rclone's cache of files, where the work folder
// lies in the data folder, and without it, where the work folder lies in the
// user's own place, on another file system, which no link or rename crosses:
// the edits are copied there byte for byte. A second start in that folder
// keeps them.
TEST(RemoteFolder, TheSpreadsheetsRefusedEditsAreKeptInTheDataFolderOnRclone) {
  SKIP_WITHOUT_FUSE();
  const SpoilingSpreadsheet spreadsheet;
  for (const Kind& kind : {Kind{FuseMount::Kind::kRclone, "rclone"},
                           Kind{FuseMount::Kind::kRcloneUncached, "rclone without its cache"}}) {
    for (const bool signalled : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (signalled ? ", at a signal" : ", at the end"));
      const MountedJob job(kind.kind);
      ASSERT_TRUE(job.mount->Mounted());
      const TempFolder own;
      const testing_support::ScopedEnv ownPlace("XDG_RUNTIME_DIR", own.path());
      const std::string workParent = kind.kind == FuseMount::Kind::kRclone ? job.data : own.path();
      const auto start = [&job] { return std::make_unique<TerminalSession>(std::vector<std::string>{"SAMPLE.PRN"}, scripted::Files{}, scripted::Files{}, std::vector<std::string>{}, job.data); };
      std::unique_ptr<TerminalSession> a = start();
      ASSERT_TRUE(a->WaitFor(scripted::kMainMenu)) << a->Output() << a->Errors();
      const std::string work = scripted::WorkFolderIn(workParent);
      ASSERT_NE(work, "");
      for (const char* line : {"5", "1", "11"}) a->Type(line);
      ASSERT_TRUE(a->WaitFor(U8(u8"メニューに戻ります?"))) << a->Output();
      const std::string refused = ReadHostFile(work + "x.csv");
      ASSERT_NE(refused.find("12abc"), std::string::npos) << refused;
      if (signalled) {
        a->Signal(SIGTERM);
        EXPECT_EQ(a->Finish(), 128 + SIGTERM) << a->Errors();
      } else {
        // A second round trip, refused too: the first edits are kept before
        // it, the second at the end.
        a->Type("");
        ASSERT_TRUE(a->WaitFor(U8(u8"12:ﾏｳｽ調整 ?"))) << a->Output();
        for (const char* line : {"1", "11"}) a->Type(line);
        ASSERT_TRUE(a->WaitFor(U8(u8"x-1.csv に残しました"))) << a->Output();
        ASSERT_TRUE(a->WaitFor(U8(u8"メニューに戻ります?"))) << a->Output();
        EXPECT_EQ(ReadHostFile(job.data + "/x-1.csv"), refused);
        a->Type("");
        ExpectAQuietEnd(*a);
        EXPECT_NE(a->Output().find(U8(u8"x-2.csv に残しました")), std::string::npos) << a->Output();
        EXPECT_EQ(ReadHostFile(job.data + "/x-2.csv"), refused);
      }
      const std::string kept = job.data + "/x-1.csv";
      EXPECT_EQ(ReadHostFile(kept), refused);
      EXPECT_NE(a->Errors().find("krn: " + work + "x.csv is kept as " + kept + "\n"), std::string::npos)
          << a->Errors();
      EXPECT_EQ(scripted::WorkFolderIn(workParent), "");
      std::unique_ptr<TerminalSession> b = start();
      ASSERT_TRUE(b->WaitFor(scripted::kMainMenu)) << b->Output() << b->Errors();
      ExpectAQuietEnd(*b);
      EXPECT_EQ(ReadHostFile(kept), refused);
    }
  }
}

}  // namespace
