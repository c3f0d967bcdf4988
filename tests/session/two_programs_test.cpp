// Two programs at once on one data folder: each works in a folder of its own,
// so that neither's start, work or end touches the other's work files; the
// automatic copy of the field-book input is held by the program that writes
// it; the files the program names for itself are never written through a
// link planted in their place; a save cut off by a power failure never lands
// over a file another program changed since; and a data folder with no room
// for the work folder sends it to the user's own place.
// Compiled alone: its names at file scope repeat another test file's.
#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/process_fixture.h"
#include "runtime/temp_folder.h"
#include "scripted/session.h"
#include "scripted/spoiling_spreadsheet.h"
#include "scripted/terminal_session.h"
#include "support/fuse_mount.h"
#include "support/small_mount.h"
#include "support/u8.h"

namespace {

using scripted::TerminalSession;

const std::string kMenuPrompt = U8(u8"  プログラムＮＯ=?");

// A SIMA job with three points and parcel 101 on them, and its land survey table.
const std::string kJob =
    "G00,1,JOB,\r\nA00,\r\n"
    "A01, 1 ,P1, 100.0 , 200.0 , 0.0 ,\r\nA01, 2 ,P2, 110.0 , 200.0 , 0.0 ,\r\n"
    "A01, 3 ,P3, 110.0 , 210.0 , 0.0 ,\r\nA99,\r\n"
    "D00, 1 ,101,1,\r\nB01, 1 ,P1,\r\nB01, 2 ,P2,\r\nB01, 3 ,P3,\r\nD99,\r\n";
const std::string kTable = "1,101,X,\r\n";

// A second program, headless on `script`, started in the folder `data` with the
// Windows folder `windows` (the same pointer file as the first's).
struct Second {
  int status = -1;
  std::string transcript;
  std::string errors;
};

Second RunSecond(const std::string& data, const std::string& windows, const std::string& script,
                 const std::vector<std::string>& args = {}, const std::vector<std::string>& environment = {}) {
  const TempFolder io;
  WriteHostFile(io / "script", script);
  const int input = open((io / "script").c_str(), O_RDONLY);
  const pid_t pid = scripted::StartHeadless({.program = U8(KRN_BINARY),
                                             .args = args,
                                             .dataFolder = data,
                                             .windowsFolder = windows,
                                             .input = input,
                                             .output = io / "out",
                                             .errors = io / "err",
                                             .environment = environment});
  close(input);
  Second second;
  int wstatus = 0;
  if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) second.status = WEXITSTATUS(wstatus);
  second.transcript = ReadHostFile(io / "out");
  second.errors = scripted::SessionErrors(io / "err");
  return second;
}

int WorkFolderCount(const std::string& data) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    count += entry.path().filename().string().starts_with(".krn-work-");
  }
  return count;
}

// Program A reads a SIMA job with a parcel, has its spreadsheet round trip
// refused and a land survey table; program B starts in the same data folder,
// has its own round trip refused and ends. A's work files are as they were,
// its SIMA save still holds the parcel and the table, and each refused file is
// kept beside the data folder under a name of its own, named.
TEST(TwoPrograms, ASecondProgramInTheSameDataFolderLeavesTheFirstsWorkFilesAlone) {
  const SpoilingSpreadsheet spreadsheet;
  TerminalSession a({"JOB.SIM"}, {{"JOB.SIM", kJob}, {"JOB.csv", kTable}});
  ASSERT_TRUE(a.WaitFor(kMenuPrompt)) << a.Output() << a.Errors();
  const std::string work = scripted::WorkFolderIn(a.data.path());
  ASSERT_NE(work, "");
  for (const char* line : {"5", "1", "11"}) a.Type(line);
  ASSERT_TRUE(a.WaitFor(" " + work + U8(u8"x.csv の5行目"))) << a.Output();
  ASSERT_TRUE(a.WaitFor(U8(u8"メニューに戻ります?"))) << a.Output();
  a.Type("");
  ASSERT_TRUE(a.WaitFor(U8(u8"12:ﾏｳｽ調整 ?"))) << a.Output();
  a.Type("");
  ASSERT_TRUE(a.WaitFor(kMenuPrompt)) << a.Output();
  const std::string parcels = ReadHostFile(work + "K.D");
  const std::string refused = ReadHostFile(work + "x.csv");
  ASSERT_NE(parcels.find("101"), std::string::npos) << parcels;
  ASSERT_EQ(ReadHostFile(work + "K.csv"), kTable);

  const Second b = RunSecond(a.data.path(), a.windows.path(), "5\n1\n11\n\n\n", {"JOB.SIM"});
  EXPECT_EQ(b.status, 0) << b.errors << b.transcript;
  // The refusal says that the edits are kept, and in which folder.
  const std::string bSaid = scripted::Unwrapped(b.transcript);
  EXPECT_NE(bSaid.find(U8(u8" 編集された表は、もう一度表計算で編集する前か終了時に ") + a.data.path() + "/" +
                       U8(u8" へ番号を付けた名前で残します（残した名前と場所はそのときに示します）。")),
            std::string::npos)
      << b.transcript;
  EXPECT_EQ(ReadHostFile(work + "K.D"), parcels);
  EXPECT_EQ(ReadHostFile(work + "K.csv"), kTable);
  EXPECT_EQ(ReadHostFile(work + "x.csv"), refused);
  EXPECT_EQ(WorkFolderCount(a.data.path()), 1);  // B's went at its end
  const std::string first = a.data / "x-1.csv";
  EXPECT_NE(b.errors.find("is kept as " + first), std::string::npos) << b.errors;
  const std::string bRefused = ReadHostFile(first);
  EXPECT_NE(bRefused.find("12abc"), std::string::npos);

  // A's SIMA save holds its parcel and its table.
  for (const char* line : {"5", "5", "1", "!file OUT.SIM"}) a.Type(line);
  ASSERT_TRUE(a.WaitFor(U8(u8"[save] ﾌｧｲﾙ書込 -> "))) << a.Output();
  ASSERT_TRUE(a.WaitFor(U8(u8"12:ﾏｳｽ調整 ?"))) << a.Output();
  a.EndInput();
  EXPECT_EQ(a.Finish(), 0) << a.Errors();
  EXPECT_NE(ReadHostFile(a.data / "OUT.SIM").find("D00, 1 ,101,1,"), std::string::npos)
      << ReadHostFile(a.data / "OUT.SIM");
  EXPECT_EQ(ReadHostFile(a.data / "OUT.csv"), kTable);
  // A's refused file goes beside B's, never over it.
  const std::string second = a.data / "x-2.csv";
  EXPECT_EQ(ReadHostFile(second), refused);
  EXPECT_EQ(ReadHostFile(first), bRefused);
  EXPECT_NE(a.Errors().find("is kept as " + second), std::string::npos) << a.Errors();
  EXPECT_NE(a.Output().find(U8(u8"x-2.csv に残しました")), std::string::npos) << a.Output();
  EXPECT_EQ(WorkFolderCount(a.data.path()), 0);
}

// A termination signal ends the program as its normal end does: the refused
// spreadsheet file is kept beside the data folder, named, and the work folder
// goes with the other work files.
TEST(TwoPrograms, ASignalKeepsTheRefusedFileAndRemovesTheWorkFolder) {
  const SpoilingSpreadsheet spreadsheet;
  TerminalSession a({"JOB.SIM"}, {{"JOB.SIM", kJob}});
  ASSERT_TRUE(a.WaitFor(kMenuPrompt)) << a.Output() << a.Errors();
  const std::string work = scripted::WorkFolderIn(a.data.path());
  for (const char* line : {"5", "1", "11"}) a.Type(line);
  ASSERT_TRUE(a.WaitFor(U8(u8"メニューに戻ります?"))) << a.Output();
  const std::string refused = ReadHostFile(work + "x.csv");
  a.Signal(SIGTERM);
  EXPECT_EQ(a.Finish(), 128 + SIGTERM);
  const std::string kept = a.data / "x-1.csv";
  EXPECT_EQ(ReadHostFile(kept), refused);
  EXPECT_NE(a.Errors().find("is kept as " + kept), std::string::npos) << a.Errors();
  EXPECT_FALSE(std::filesystem::exists(work));
}

// On a file system through FUSE a file removed while it is open stays, hidden,
// until it is closed, and keeps its folder: the work folder, whose lock file is
// open while the program runs, still goes at the program's end, and at a
// termination signal.
TEST(TwoPrograms, AWorkFolderOnAFuseFileSystemGoesAtTheEnd) {
  if (!FuseMount::Available()) GTEST_SKIP() << "no /dev/fuse here: cannot mount a file system through FUSE";
  const TempFolder base;
  const TempFolder windows;
  const std::string data = base / "data";
  ASSERT_EQ(mkdir((base / "under").c_str(), 0777), 0);
  ASSERT_EQ(mkdir(data.c_str(), 0777), 0);
  const FuseMount mount(base / "under", data);
  ASSERT_TRUE(mount.Mounted()) << "bindfs could not mount " << data;
  WriteHostFile(data + "/JOB.SIM", kJob);
  const Second ended = RunSecond(data, windows.path(), "", {"JOB.SIM"});
  EXPECT_EQ(ended.status, 0) << ended.errors << ended.transcript;
  EXPECT_EQ(WorkFolderCount(data), 0);

  TerminalSession running({"JOB.SIM"}, {}, {}, {}, data);
  ASSERT_TRUE(running.WaitFor(kMenuPrompt)) << running.Output() << running.Errors();
  EXPECT_EQ(WorkFolderCount(data), 1);
  running.Signal(SIGTERM);
  EXPECT_EQ(running.Finish(), 128 + SIGTERM) << running.Errors();
  EXPECT_EQ(WorkFolderCount(data), 0);
}

// A work folder that a killed program left is swept at the next start, under
// its hidden name and under the name of earlier versions; one whose program
// still runs (its lock held) is left alone.
TEST(TwoPrograms, AStaleWorkFolderIsSweptAndALockedOneLeftAlone) {
  const TempFolder data;
  const TempFolder windows;
  const std::string stale = data / ".krn-work-STALE1";
  const std::string earlier = data / "krn-work-STALE2";
  const std::string held = data / ".krn-work-HELD01";
  for (const std::string& folder : {stale, earlier, held}) {
    std::filesystem::create_directory(folder);
    WriteHostFile(folder + "/krn.lock", "");
    WriteHostFile(folder + "/K.D", "PARCEL\r\n");
  }
  const int lock = open((held + "/krn.lock").c_str(), O_RDONLY);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  const Second started = RunSecond(data.path(), windows.path(), "");
  EXPECT_EQ(started.status, 0) << started.errors;
  close(lock);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_FALSE(std::filesystem::exists(earlier));
  EXPECT_EQ(ReadHostFile(held + "/K.D"), "PARCEL\r\n");
  EXPECT_EQ(WorkFolderCount(data.path()), 1);
}

// Two programs record a field book in one folder: the first holds "krnb.y";
// the second takes "krnb-2.y" and says so once; neither touches the other's.
TEST(TwoPrograms, TheSecondFieldBookRecordsIntoKrnb2) {
  TerminalSession a;
  ASSERT_TRUE(a.WaitFor(kMenuPrompt)) << a.Output() << a.Errors();
  for (const char* line : {"10", "3", "0", "A", "B", "1.5"}) a.Type(line);
  ASSERT_TRUE(a.WaitFor("Next ")) << a.Output();
  const std::string krnb = a.data / "krnb.y";
  ASSERT_NE(ReadHostFile(krnb).find("*A"), std::string::npos) << ReadHostFile(krnb);
  const std::string recorded = ReadHostFile(krnb);

  const Second b = RunSecond(a.data.path(), a.windows.path(), "10\n3\n0\nC\nD\n1.5\n\n\nQ\n");
  EXPECT_EQ(b.status, 0) << b.errors << b.transcript;
  const std::string said = U8(u8" 自動保存は krnb-2.y に行います");
  const size_t at = b.transcript.find(said + "\n");
  EXPECT_NE(at, std::string::npos) << b.transcript;
  EXPECT_EQ(b.transcript.find(said, at + 1), std::string::npos) << b.transcript;  // once
  EXPECT_NE(ReadHostFile(a.data / "krnb-2.y").find("*C"), std::string::npos);
  EXPECT_EQ(ReadHostFile(krnb), recorded);

  a.EndInput();
  a.Finish();
  EXPECT_EQ(ReadHostFile(krnb), recorded);
}

// Links planted where the program's own files lie: its work files (by the
// spreadsheet program, in the folder where the program writes them, while it
// runs) and a printed document's name beside the job. Each is refused, by
// name, and no link's target changes.
TEST(TwoPrograms, LinksPlantedForTheProgramsOwnFilesAreNeverFollowed) {
  const TempFolder targets;
  const std::vector<std::string> names = {"K.D", "PRINTR.DAT", "K.csv", "x.csv"};
  std::string plant = "w=$(dirname \"$1\")\n[ -e '" + (targets / "planted") + "' ] && exit 0\n: > '" +
                      (targets / "planted") + "'\n";
  for (const std::string& name : names) {
    WriteHostFile(targets / name, "mine\r\n");
    plant += "rm -f \"$w/" + name + "\"; ln -s '" + (targets / name) + "' \"$w/" + name + "\"\n";
  }
  WriteHostFile(targets / "plant.sh", plant);
  WriteHostFile(targets / "print.pdf", "mine\r\n");
  setenv("KRN_SPREADSHEET", ("sh " + (targets / "plant.sh")).c_str(), 1);
  const TempFolder data;
  WriteHostFile(data / "JOB.SIM", kJob);
  WriteHostFile(data / "JOB.csv", kTable);
  std::filesystem::create_symlink(targets / "print.pdf", data / "print-001.pdf");
  const TempFolder windows;
  // Two round trips (the first plants the links), the job read again, the land
  // survey table, a printed plan; Enter after each refusal.
  const Second run = RunSecond(data.path(), windows.path(),
                               "5\n1\n11\n\n\n5\n1\n11\n\n\n5\n5\n3\n!ok\n!file JOB.SIM\n\n\n6\n9\n1\n\n\n\n9\n5\n4\n\n\n",
                               {"JOB.SIM"});
  unsetenv("KRN_SPREADSHEET");
  EXPECT_NE(run.status, -1) << run.errors;
  for (const std::string& name : names) EXPECT_EQ(ReadHostFile(targets / name), "mine\r\n") << name;
  EXPECT_EQ(ReadHostFile(targets / "print.pdf"), "mine\r\n");
  EXPECT_NE(run.transcript.find(U8(u8"/x.csv を使えません。")), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find(U8(u8"/PRINTR.DAT を使えません")), std::string::npos) << run.transcript;
  EXPECT_TRUE(std::filesystem::is_symlink(data / "print-001.pdf"));
  EXPECT_EQ(run.errors.find("run-time error"), std::string::npos) << run.errors;
}

// The power fails right after the first file of a save was put in place, and
// another program writes a file under the name of the save's other file before
// the next start: that
// start leaves the other program's file as it is, keeps the cut-off save
// beside it as the first free "OUT-N.SEN", and says so naming both.
TEST(TwoPrograms, ASaveCutOffByAPowerFailureNeverLandsOverAFileChangedSince) {
  const TempFolder data;
  const TempFolder windows;
  WriteHostFile(data / "SAMPLE.PRN", scripted::ShippedFile("SAMPLE.PRN"));
  WriteHostFile(data / "SAMPLE.SEN", scripted::ShippedFile("SAMPLE.SEN"));
  setenv("KRN_POWER_CUT", data.path().c_str(), 1);
  const Second cut = RunSecond(data.path(), windows.path(), "5\n4\n1\n!file OUT.PRN\n", {"SAMPLE.PRN"});
  unsetenv("KRN_POWER_CUT");
  ASSERT_EQ(cut.status, -1) << cut.errors << cut.transcript;
  ASSERT_FALSE(std::filesystem::exists(data / "OUT.SEN"));
  const std::string other = "another program's lines\r\n";
  WriteHostFile(data / "OUT.SEN", other);

  const Second next = RunSecond(data.path(), windows.path(), "");
  EXPECT_EQ(next.status, 0) << next.errors << next.transcript;
  EXPECT_EQ(ReadHostFile(data / "OUT.SEN"), other);
  EXPECT_NE(ReadHostFile(data / "OUT-1.SEN").find(scripted::ShippedFile("SAMPLE.SEN").substr(0, 20)), std::string::npos)
      << ReadHostFile(data / "OUT-1.SEN");
  const std::string said = " " + (data / "OUT.SEN") + U8(u8" は保存が中断された後に変更されていたので、中断された保存は ") +
                           (data / "OUT-1.SEN") + U8(u8" に残しました");
  EXPECT_NE(scripted::Unwrapped(next.transcript).find(said), std::string::npos) << next.transcript;
  EXPECT_NE(next.errors.find("kept as " + (data / "OUT-1.SEN")), std::string::npos) << next.errors;
}

// Takes every inode of the small file system `folder` lies on with empty
// files: no folder or file can be made there afterwards.
void TakeEveryInode(const std::string& folder) {
  for (int i = 0;; ++i) {
    const int fd = open((folder + "/fill-" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) break;
    close(fd);
  }
}

// A data folder on a small file system of its own that holds the job, and
// `before` (given its path) puts there what else it is to hold, and then
// takes nothing more: every inode taken. Mounted only for root.
struct FullDataFolder {
  explicit FullDataFolder(const std::function<void(const std::string&)>& before = {})
      : mount((mkdir(path.c_str(), 0777), path), "size=1m,nr_inodes=32,mode=0777") {
    if (!mount.Mounted()) return;
    WriteHostFile(path + "/JOB.SIM", kJob);
    if (before) before(path);
    TakeEveryInode(path);
  }
  const TempFolder base;
  const std::string path = base / "full";
  const SmallMount mount;
};

// The data folder takes no new folder (its file system is full): the work
// folder goes to the user's own place ($XDG_RUNTIME_DIR), said once, and no
// work file takes its fixed name in the data folder, where a link planted as
// "K.D" would lead the job's parcels into another file.
TEST(TwoPrograms, AFullDataFolderPutsTheWorkFolderInTheUsersOwnPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to mount a small file system";
  const TempFolder windows;
  const TempFolder own;
  const TempFolder targets;
  WriteHostFile(targets / "victim.txt", "mine\r\n");
  const FullDataFolder full([&targets](const std::string& data) {
    EXPECT_EQ(symlink((targets / "victim.txt").c_str(), (data + "/K.D").c_str()), 0);
  });
  if (!full.mount.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << full.mount.Refusal();
  const std::string& data = full.path;
  ASSERT_NE(mkdir((data + "/probe").c_str(), 0700), 0);
  const Second run = RunSecond(data, windows.path(), "", {"JOB.SIM"}, {"XDG_RUNTIME_DIR=" + own.path()});
  EXPECT_EQ(run.status, 0) << run.errors << run.transcript;
  EXPECT_EQ(ReadHostFile(targets / "victim.txt"), "mine\r\n");
  const std::string said = " " + data + "/" + U8(u8" に作業フォルダを作れないため、作業ファイルは ") + own.path() + "/.krn-work-";
  const std::string unwrapped = scripted::Unwrapped(run.transcript);
  const size_t at = unwrapped.find(said);
  EXPECT_NE(at, std::string::npos) << run.transcript;
  EXPECT_EQ(unwrapped.find(said, at + 1), std::string::npos) << run.transcript;  // once
  EXPECT_TRUE(std::filesystem::is_empty(own.path()));  // the work folder went at the end
  EXPECT_EQ(run.errors.find("run-time error"), std::string::npos) << run.errors;

  // No room anywhere: the user's own place is no private folder and the
  // temporary folder is the full one. The program does not start rather than
  // take the work files' fixed names in the data folder, and says its refusal
  // alone, with status 1, whatever the script holds: a day's script from a
  // pipe is not read, neither by the refusal's box nor by anything after it,
  // and the job it never read is not said dropped.
  const std::string refusal = "krn: " + data + "/" + U8(u8" にも一時フォルダにも作業フォルダを作れません。\r\n"
                                                       u8"ディスクに空きを作ってから起動してください。\n");
  const std::string box = "[message] " + data + "/" +
                          U8(u8" にも一時フォルダにも作業フォルダを作れません。  ディスクに空きを作ってから起動してください。 -> OK\n");
  const auto names = [&data] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(data)) found.push_back(entry.path().filename());
    std::sort(found.begin(), found.end());
    return found;
  };
  const std::vector<std::string> before = names();
  for (const std::string script : {"", "5\n4\n1\n!file NEW.PRN\n5\n5\n1\n!file JOB.SIM\n!ok\n11\n"}) {
    SCOPED_TRACE(script);
    const Second refused =
        RunSecond(data, windows.path(), script, {"JOB.SIM"}, {"XDG_RUNTIME_DIR=" + data, "TMPDIR=" + data});
    EXPECT_EQ(refused.status, 1) << refused.errors << refused.transcript;
    EXPECT_EQ(refused.errors, refusal);
    EXPECT_EQ(refused.transcript, box);
    EXPECT_EQ(ReadHostFile(data + "/JOB.SIM"), kJob);
    EXPECT_EQ(names(), before);
    EXPECT_EQ(ReadHostFile(targets / "victim.txt"), "mine\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(data + "/K.D"));
  }
}

// The data folder is full, so the work folder lies in the user's own place, on
// another file system, and a spreadsheet edit the round trip refused cannot
// be written into the data folder either: it leaves the work folder for the
// user's own place, as the first free "x-N.csv" there, at the end as at a
// termination signal, said with that path; the next start, which sweeps the
// stale work folders there, keeps it.
TEST(TwoPrograms, RefusedEditsAFullDataFolderTakesNotAreKeptBesideTheWorkFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to mount a small file system";
  const SpoilingSpreadsheet spreadsheet;
  for (const bool signalled : {false, true}) {
    SCOPED_TRACE(signalled ? "at a signal" : "at the end");
    const TempFolder own;
    const FullDataFolder full;
    if (!full.mount.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << full.mount.Refusal();
    const std::string& data = full.path;
    const testing_support::ScopedEnv ownPlace("XDG_RUNTIME_DIR", own.path());
    TerminalSession a({"JOB.SIM"}, {}, {}, {}, data);
    ASSERT_TRUE(a.WaitFor(kMenuPrompt)) << a.Output() << a.Errors();
    const std::string work = scripted::WorkFolderIn(own.path());
    ASSERT_NE(work, "");
    for (const char* line : {"5", "1", "11"}) a.Type(line);
    ASSERT_TRUE(a.WaitFor(U8(u8"メニューに戻ります?"))) << a.Output();
    const std::string refused = ReadHostFile(work + "x.csv");
    ASSERT_NE(refused.find("12abc"), std::string::npos) << refused;
    const std::string kept = own / "x-1.csv";
    if (signalled) {
      a.Signal(SIGTERM);
      EXPECT_EQ(a.Finish(), 128 + SIGTERM) << a.Errors();
    } else {
      a.Type("");
      a.EndInput();
      EXPECT_EQ(a.Finish(), 0) << a.Errors();
      EXPECT_NE(scripted::Unwrapped(a.Output())
                    .find(work + U8(u8"x.csv は ") + data + "/" + U8(u8" に移せないため、") + kept + U8(u8" に残しました")),
                std::string::npos)
          << a.Output();
    }
    EXPECT_EQ(ReadHostFile(kept), refused);
    EXPECT_NE(a.Errors().find("krn: " + work + "x.csv could not be kept in " + data + "/; it is kept as " + kept + "\n"),
              std::string::npos)
        << a.Errors();
    EXPECT_EQ(a.Errors().find("it stays where it is"), std::string::npos) << a.Errors();
    EXPECT_EQ(scripted::WorkFolderIn(own.path()), "");
    TerminalSession b({"JOB.SIM"}, {}, {}, {}, data);
    ASSERT_TRUE(b.WaitFor(kMenuPrompt)) << b.Output() << b.Errors();
    b.EndInput();
    EXPECT_EQ(b.Finish(), 0) << b.Errors();
    EXPECT_EQ(ReadHostFile(kept), refused);
  }
}

// The data folder is full, so the work folder lies in the user's own place:
// refused, refused again, then saved as given. Each round trip keeps the edits
// refused before it, before it writes the table there, where the end keeps
// them: beside the work folder, as the first free "x-N.csv", said with that
// path on the console and on standard error. The end has nothing left to keep.
TEST(TwoPrograms, RefusedEditsAFullDataFolderTakesNotAreKeptBesideTheWorkFolderAtTheNextRoundTrip) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to mount a small file system";
  const TempFolder own;
  const TempFolder spreadsheet;
  const FullDataFolder full;
  if (!full.mount.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << full.mount.Refusal();
  const std::string& data = full.path;
  // Spoils its first two tables, each its own way, and saves the third as given.
  WriteHostFile(spreadsheet / "spoil.sh", "cd '" + spreadsheet.path() + "' || exit 1\n"
                "n=$(cat runs 2>/dev/null || echo 0); n=$((n+1)); echo $n > runs\n"
                "case $n in 1) printf 'P1,12abc,3,4\\r\\n' >> \"$1\";; 2) printf 'P2,x9,3,4\\r\\n' >> \"$1\";; esac\n");
  const testing_support::ScopedEnv spreadsheetCommand("KRN_SPREADSHEET", "sh " + (spreadsheet / "spoil.sh"));
  const testing_support::ScopedEnv ownPlace("XDG_RUNTIME_DIR", own.path());
  TerminalSession a({"JOB.SIM"}, {}, {}, {}, data);
  ASSERT_TRUE(a.WaitFor(kMenuPrompt)) << a.Output() << a.Errors();
  const std::string work = scripted::WorkFolderIn(own.path());
  ASSERT_NE(work, "");
  const auto keptAs = [&](const std::string& kept) {
    EXPECT_NE(scripted::Unwrapped(a.Output())
                  .find(work + U8(u8"x.csv は ") + data + "/" + U8(u8" に移せないため、") + kept + U8(u8" に残しました")),
              std::string::npos)
        << a.Output();
    EXPECT_NE(a.Errors().find("krn: " + work + "x.csv could not be kept in " + data + "/; it is kept as " + kept + "\n"),
              std::string::npos)
        << a.Errors();
  };
  for (const char* line : {"5", "1", "11"}) a.Type(line);
  ASSERT_TRUE(a.WaitFor(U8(u8"メニューに戻ります?"))) << a.Output();
  const std::string first = ReadHostFile(work + "x.csv");
  ASSERT_NE(first.find("12abc"), std::string::npos) << first;
  a.Type("");
  ASSERT_TRUE(a.WaitFor(U8(u8"12:ﾏｳｽ調整 ?"))) << a.Output();
  for (const char* line : {"1", "11"}) a.Type(line);
  ASSERT_TRUE(a.WaitFor(U8(u8"メニューに戻ります?"))) << a.Output();
  EXPECT_EQ(ReadHostFile(own / "x-1.csv"), first);
  keptAs(own / "x-1.csv");
  const std::string second = ReadHostFile(work + "x.csv");
  ASSERT_NE(second.find("x9"), std::string::npos) << second;
  a.Type("");
  ASSERT_TRUE(a.WaitFor(U8(u8"12:ﾏｳｽ調整 ?"))) << a.Output();
  for (const char* line : {"1", "11"}) a.Type(line);
  ASSERT_TRUE(a.WaitFor(kMenuPrompt)) << a.Output();
  EXPECT_EQ(ReadHostFile(own / "x-2.csv"), second);
  keptAs(own / "x-2.csv");
  EXPECT_EQ(ReadHostFile(spreadsheet / "runs"), "3\n");
  a.EndInput();
  EXPECT_EQ(a.Finish(), 0) << a.Errors();
  EXPECT_EQ(ReadHostFile(own / "x-1.csv"), first);
  EXPECT_FALSE(std::filesystem::exists(own / "x-3.csv"));
  EXPECT_EQ(a.Errors().find("kept", a.Errors().find(own / "x-2.csv")), std::string::npos) << a.Errors();
  EXPECT_EQ(scripted::WorkFolderIn(own.path()), "");
  EXPECT_EQ(a.Output().find(U8(u8"番号.csv")), std::string::npos) << a.Output();
}


}  // namespace
