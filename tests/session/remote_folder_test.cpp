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
// itself again and again; a change that another program makes, through the
// mount or behind it, is still asked about; and a signal while the claimed
// file is empty removes it where the name shows its own inode, leaves it where
// it cannot be told from another program's file, says which, and never
// removes another program's file. Without rclone's cache of files, which
// brings back a name removed while its file was open, the saves leave nothing
// beside the files; a signal never leaves the hidden second link that learns
// how a folder's names show inodes; another file system mounted at the same
// path is learnt afresh; and on rclone, which refuses links and files made
// for reading alone, the field book's running copy and the spreadsheet's
// refused edits are still kept. The program runs at a terminal, with real
// time between the saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scripted/session.h"
#include "scripted/spoiling_spreadsheet.h"
#include "scripted/terminal_session.h"
#include "support/fuse_mount.h"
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
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (entry.is_directory()) continue;
    if (name.find(".krn-") != std::string::npos || name.starts_with(".fuse_hidden")) names.push_back(name);
  }
  return names;
}

// The sample job on a folder mounted through FUSE over a folder of the test's
// own (`under`: the server's side of the mount).
class MountedJob {
 public:
  explicit MountedJob(FuseMount::Kind kind) {
    fs::create_directories(under);
    fs::create_directories(data);
    for (const auto& [name, bytes] : scripted::SampleJob()) WriteHostFile(under + "/" + name, bytes);
    mount.emplace(under, data, kind);
    if (kind == FuseMount::Kind::kRclone) stored = data;
    // It takes no append (the print buffer in the program's work folder).
    jobByFullPath = kind == FuseMount::Kind::kRcloneUncached;
  }

  // The program on the job, at a terminal, as `a`, once its main menu asks;
  // with `variable` set to the mount (a test hook) where one is given. It
  // starts in the mount, or, where the job is named by its full path, in a
  // local folder of its own, and then works in the job's folder.
  void Start(std::unique_ptr<TerminalSession>& a, const char* variable = nullptr) const {
    ASSERT_TRUE(mount->Mounted()) << "could not mount " << data << " through FUSE";
    if (variable != nullptr) setenv(variable, data.c_str(), 1);
    a = std::make_unique<TerminalSession>(
        std::vector<std::string>{jobByFullPath ? data + "/SAMPLE.PRN" : "SAMPLE.PRN"}, scripted::Files{},
        scripted::Files{}, std::vector<std::string>{}, jobByFullPath ? "" : data);
    if (variable != nullptr) unsetenv(variable);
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
// together each time.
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
    ExpectAQuietEnd(*a);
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
// round trip refused are still kept beside the job at the end, as the first
// free "x-N.csv", and said.
TEST(RemoteFolder, TheSpreadsheetsRefusedEditsAreKeptBesideTheJobOnRclone) {
  SKIP_WITHOUT_FUSE();
  const SpoilingSpreadsheet spreadsheet;
  const MountedJob job(FuseMount::Kind::kRclone);
  std::unique_ptr<TerminalSession> a;
  ASSERT_NO_FATAL_FAILURE(job.Start(a));
  const std::string work = scripted::WorkFolderIn(job.data);
  ASSERT_NE(work, "");
  for (const char* line : {"5", "1", "11"}) a->Type(line);
  ASSERT_TRUE(a->WaitFor(U8(u8"メニューに戻ります?"))) << a->Output();
  const std::string refused = ReadHostFile(work + "x.csv");
  ASSERT_NE(refused.find("12abc"), std::string::npos) << refused;
  a->Type("");
  ExpectAQuietEnd(*a);
  const std::string kept = job.data + "/x-1.csv";
  EXPECT_EQ(ReadHostFile(kept), refused);
  EXPECT_NE(a->Errors().find("is kept as " + kept), std::string::npos) << a->Errors();
  EXPECT_NE(a->Output().find(U8(u8"x-1.csv に残しました")), std::string::npos) << a->Output();
  EXPECT_EQ(scripted::WorkFolderIn(job.data), "");
}

}  // namespace
