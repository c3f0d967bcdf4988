// The save and open dialogs answered by the script, and the split of the chosen
// path into the job folder, the job name and the extension.
#include "files/file_dialogs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/app.h"
#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/folders.h"
#include "runtime/temporaries.h"
#include "runtime/temp_folder.h"
#include "runtime/text.h"
#include "support/raised_error.h"
#include "support/small_mount.h"
#include "support/u8.h"

namespace {

// CP932 text (as the program holds it) from a UTF-8 literal.
std::string Sj(const char8_t* utf8) { return rt::Utf8ToCp932(U8(utf8)); }

// Makes an empty file where the file system has room for one; whether it did.
bool WriteHostFileIfRoom(const std::string& hostPath) {
  const int fd = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  return true;
}

class FileDialogTest : public ::testing::Test {
 protected:
  FileDialogTest() {
    base = folder.path() + "/";
    RtChdir(base);
    app.shell.JobFolder = base;
    app.settings.ZA = "JOB";
    app.job.FileExtension = ".PRN";
  }

  // A folder below the temporary one, made on disk; its CP932 path with "/".
  std::string MakeFolder(const std::string& cp932Name) {
    std::filesystem::create_directories(rt::HostPath(base + cp932Name));
    return base + cp932Name + "/";
  }

  struct JobState {
    std::string folder, name, extension, current;
    bool operator==(const JobState&) const = default;
  };
  JobState State() const {
    return {app.shell.JobFolder, app.settings.ZA, app.job.FileExtension, RtCurDir()};
  }

  static bool Shows(const std::string& utf8) {
    for (int row = 0; row < rt::kConsoleRows; ++row) {
      if (rt::ConsoleRowText(row).find(utf8) != std::string::npos) return true;
    }
    return false;
  }

  TempFolder folder;  // removed after the app has put the current folder back
  App app;
  std::string base;
};

// ---- The split ----

TEST(FileDialogPaths, TheJobNameIsTheFileNameWithoutItsLastExtension) {
  struct Case {
    std::string path;  // CP932
    std::string folder, name, extension;
  };
  const std::vector<Case> cases = {
      {"/d/README", "/d/", "README", ""},  // no dot: no extension
      {"/d/JOB.PRN", "/d/", "JOB", ".PRN"},
      {"/d/JOB.V2.PRN", "/d/", "JOB.V2", ".PRN"},
      {"/d/A.B.C.TXT", "/d/", "A.B.C", ".TXT"},
      {"/MY.DIR/JOB.PRN", "/MY.DIR/", "JOB", ".PRN"},  // a dot in a folder name
      {"/MY.DIR/README", "/MY.DIR/", "README", ""},
      {"/web/X.HTML", "/web/", "X", ".HTML"},  // the whole extension
      {"/y/A.Y", "/y/", "A", ".Y"},
      {"/h/.PRN", "/h/", "", ".PRN"},  // a hidden file: no job name
      {"/h/.krn.PRN", "/h/", ".krn", ".PRN"},
      {"/d/JOB.", "/d/", "JOB", "."},
      {"C:\\DATA\\JOB.V2.PRN", "C:\\DATA\\", "JOB.V2", ".PRN"},  // "\\" separates folders too
      {"JOB.V2.PRN", "", "JOB.V2", ".PRN"},  // no folder
      {Sj(u8"/測量/現場１.PRN"), Sj(u8"/測量/"), Sj(u8"現場１"), ".PRN"},
      {Sj(u8"/測量/現場.第２版.PRN"), Sj(u8"/測量/"), Sj(u8"現場.第２版"), ".PRN"},
      {Sj(u8"/測.量/現場"), Sj(u8"/測.量/"), Sj(u8"現場"), ""},
      // 表 and ソ end in the byte of "\\", which must not split them.
      {Sj(u8"/表示/ソ表.V2.SEN"), Sj(u8"/表示/"), Sj(u8"ソ表.V2"), ".SEN"},
      {Sj(u8"/ext/A.表示"), Sj(u8"/ext/"), "A", Sj(u8".表示")},
  };
  for (const Case& c : cases) {
    const files::JobPath split = files::SplitJobPath(c.path);
    EXPECT_EQ(split.folder, c.folder) << c.path;
    EXPECT_EQ(split.name, c.name) << c.path;
    EXPECT_EQ(split.extension, c.extension) << c.path;
    // The job file is exactly the file split.
    EXPECT_EQ(split.folder + split.name + split.extension, c.path);
  }
}

TEST_F(FileDialogTest, SplitSetsTheJobPathAndGoesToTheFolder) {
  const std::string data = MakeFolder("MY.DIR");
  app.job.ChosenFilePath = data + "JOB.V2.PRN";
  SplitFilePath(app);
  EXPECT_EQ(State(), (JobState{data, "JOB.V2", ".PRN", data.substr(0, data.size() - 1)}));
  // A name without "." is the job name, with no extension.
  app.job.ChosenFilePath = base + "README";
  SplitFilePath(app);
  EXPECT_EQ(State(), (JobState{base, "README", "", folder.path()}));
  EXPECT_EQ(files::JobFilePath(app), base + "README");
  EXPECT_EQ(files::JobFilePath(app, ".SEN"), base + "README.SEN");
}

TEST_F(FileDialogTest, APathWithoutSeparatorOnlyGoesToTheJobFolder) {
  const std::string other = MakeFolder("other");
  RtChdir(other);
  app.job.ChosenFilePath = "NEW.SEN";
  SplitFilePath(app);
  EXPECT_EQ(State(), (JobState{base, "JOB", ".PRN", folder.path()}));
}

TEST(FileDialogPaths, TheLastSeparatorIsNeverTheSecondByteOfACharacter) {
  EXPECT_EQ(files::LastFolderSeparator("C:\\DATA\\JOB.PRN"), 7u);
  EXPECT_EQ(files::LastFolderSeparator("/a\\b/c"), 4u);
  EXPECT_EQ(files::LastFolderSeparator(Sj(u8"/表")), 0u);
  EXPECT_EQ(files::LastFolderSeparator(Sj(u8"ソ表")), std::string::npos);
}

TEST(FileDialogPaths, TypeLists) {
  EXPECT_EQ(files::SaveDialogTypeList(".SEN"), "(*.SEN,);(*.TXT)");
  const std::string open = files::OpenDialogTypeList(".Y");
  EXPECT_EQ(open.substr(0, open.find(';')), "(*.Y)");
  EXPECT_EQ(std::count(open.begin(), open.end(), ';') + 1, 16);
  EXPECT_TRUE(files::OpenDialogTypeList("").starts_with("(*);"));
  EXPECT_TRUE(open.ends_with(";(*.DD);(*.DEF)"));
}

// ---- The save dialog ----

TEST_F(FileDialogTest, SavingANewNameAddsTheExtensionAndCreatesTheFileEmpty) {
  rt::LoadScript("!file JOB1\n");
  ShowSaveFileDialog(app);
  EXPECT_EQ(app.job.ChosenFilePath, base + "JOB1.PRN");
  EXPECT_EQ(State(), (JobState{base, "JOB1", ".PRN", folder.path()}));
  ASSERT_TRUE(std::filesystem::exists(folder / "JOB1.PRN"));
  EXPECT_EQ(ReadHostFile(folder / "JOB1.PRN"), "");
  EXPECT_FALSE(std::filesystem::exists(folder / "JOB1"));
}

TEST_F(FileDialogTest, OkTakesTheProposalOfJobNameAndExtension) {
  app.job.FileExtension = ".SEN";
  rt::LoadScript("!ok\n");
  ShowSaveFileDialog(app);
  EXPECT_EQ(app.job.ChosenFilePath, base + "JOB.SEN");
  EXPECT_TRUE(std::filesystem::exists(folder / "JOB.SEN"));
}

TEST_F(FileDialogTest, SavingInAnotherFolderMakesItTheJobFolder) {
  const std::string hidden = MakeFolder(".jobs/" + Sj(u8"表示"));
  rt::LoadScript(U8(u8"!file .jobs/表示/現場ソ\n"));
  ShowSaveFileDialog(app);
  // A folder name with "." does not count as the file's extension.
  EXPECT_EQ(State(), (JobState{hidden, Sj(u8"現場ソ"), ".PRN", hidden.substr(0, hidden.size() - 1)}));
  EXPECT_EQ(ReadHostFile(folder / U8(u8".jobs/表示/現場ソ.PRN")), "");
  EXPECT_TRUE(std::filesystem::exists(folder / U8(u8".jobs/表示/現場ソ.PRN")));
}

TEST_F(FileDialogTest, AnExistingFileKeepsItsContent) {
  WriteHostFile(folder / "OLD.PRN", "P1 1 2 3\r\n");
  rt::LoadScript("!file OLD.PRN\n");
  ShowSaveFileDialog(app);
  EXPECT_EQ(app.settings.ZA, "OLD");
  EXPECT_EQ(ReadHostFile(folder / "OLD.PRN"), "P1 1 2 3\r\n");
}

TEST_F(FileDialogTest, CancellingEitherDialogChangesNothing) {
  const std::string other = MakeFolder("other");
  app.shell.JobFolder = other;
  app.job.ChosenFilePath = base + "EARLIER.PRN";
  const JobState before = State();
  for (auto* dialog : {ShowSaveFileDialog, ShowOpenFileDialog}) {
    for (const char* script : {"!cancel\n", ""}) {  // an ended script cancels too
      rt::LoadScript(script);
      dialog(app);
      EXPECT_EQ(app.job.ChosenFilePath, "");
      EXPECT_EQ(State(), before);
      app.job.ChosenFilePath = "x";
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() + "/other"));
  EXPECT_FALSE(std::filesystem::exists(folder / "JOB.PRN"));
}

TEST_F(FileDialogTest, AReadOnlyFileIsRefusedUntilAnotherIsChosen) {
  WriteHostFile(folder / "RO.PRN", "kept");
  chmod((folder / "RO.PRN").c_str(), 0444);
  const int before = RtTimerMs();
  rt::LoadScript("!file RO.PRN\n!file RO\n!file FREE\n");
  ShowSaveFileDialog(app);
  EXPECT_EQ(app.job.ChosenFilePath, base + "FREE.PRN");
  EXPECT_EQ(app.settings.ZA, "FREE");
  EXPECT_TRUE(Shows(U8(u8"  このファイルは読込専用です。名を変更してください")));
  EXPECT_GE(RtTimerMs() - before, 2 * 3000);  // three seconds for each refusal
  EXPECT_EQ(ReadHostFile(folder / "RO.PRN"), "kept");
}

TEST_F(FileDialogTest, AReadOnlyFileThenCancelChangesNothing) {
  WriteHostFile(folder / "RO.PRN", "kept");
  chmod((folder / "RO.PRN").c_str(), 0444);
  const JobState before = State();
  rt::LoadScript("!file RO.PRN\n!cancel\n");
  ShowSaveFileDialog(app);
  EXPECT_EQ(app.job.ChosenFilePath, "");
  EXPECT_EQ(State(), before);
}

// The dialog that asks again after a refusal proposes the file refused, with
// its folder, not the job's own file: OK takes the name typed (here refused
// once more), never the job's file in its place; a typed name of the
// extension alone gives the job's name back. The job keeps its own path
// until a file is taken.
TEST_F(FileDialogTest, TheDialogThatAsksAgainProposesTheRefusedFileNotTheJobs) {
  WriteHostFile(folder / "JOB.PRN", "the job's own");
  WriteHostFile(folder / "RO.PRN", "kept");
  chmod((folder / "RO.PRN").c_str(), 0444);
  MakeFolder("ro");
  chmod((folder / "ro").c_str(), 0555);
  struct Case {
    std::string typed, proposedAgain;
  };
  const Case cases[] = {
      {"RO.PRN", base + "RO.PRN"},
      {"ro/NEW", base + "ro/NEW.PRN"},
      {".PRN", base + "JOB.PRN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    app.rt.notes.clear();
    const JobState before = State();
    rt::LoadScript("!file " + c.typed + "\n!ok\n!cancel\n");
    ShowSaveFileDialog(app);
    std::vector<std::string> answers;
    for (const std::string& note : app.rt.notes) {
      if (note.starts_with("[save] ")) answers.push_back(note.substr(note.find(" -> ") + 4));
    }
    ASSERT_GE(answers.size(), 2u);
    EXPECT_EQ(answers[1], c.proposedAgain);
    if (answers.size() == 3) {
      EXPECT_EQ(State(), before);  // refused again, then cancelled
    }
  }
  chmod((folder / "ro").c_str(), 0755);
  EXPECT_EQ(ReadHostFile(folder / "JOB.PRN"), "the job's own");
  EXPECT_FALSE(std::filesystem::exists(folder / "ro/NEW.PRN"));
}

// A folder that takes no new file is refused like a read-only file, before the
// dialog returns: no save fails on it later, and no file is made there.
TEST_F(FileDialogTest, AFolderThatTakesNoFileIsRefusedUntilAnotherIsChosen) {
  MakeFolder("ro");
  WriteHostFile(folder / "ro/OLD.PRN", "kept");  // writable itself, in a folder that is not
  chmod((folder / "ro").c_str(), 0555);
  rt::LoadScript("!file ro/NEW.PRN\n!file ro/OLD.PRN\n!file FREE\n");
  ShowSaveFileDialog(app);
  EXPECT_EQ(app.job.ChosenFilePath, base + "FREE.PRN");
  EXPECT_TRUE(Shows(U8(u8"  ") + base + "ro/NEW.PRN"));
  EXPECT_TRUE(Shows(U8(u8"  このフォルダには書き込めません。場所を変更してください")));
  chmod((folder / "ro").c_str(), 0755);
  EXPECT_FALSE(std::filesystem::exists(folder / "ro/NEW.PRN"));
  EXPECT_EQ(ReadHostFile(folder / "ro/OLD.PRN"), "kept");
}

// A job without a name proposes none: the extension alone would name a hidden
// file that the next such save replaces unasked. Such a name, typed, is refused
// like any other that cannot be saved, and the dialog asks again.
TEST_F(FileDialogTest, AJobWithoutANameIsProposedNoName) {
  for (const char* name : {"", "   "}) {
    app.settings.ZA = name;
    app.job.FileExtension = ".SIM";
    rt::LoadScript("!ok\n");
    EXPECT_THROW(ShowSaveFileDialog(app), rt::ScriptError) << "[" << name << "]";
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  // The open dialog still proposes and opens one, so that an earlier such save can be read.
  app.settings.ZA = "";
  WriteHostFile(folder / ".SIM", "A00,\r\n");
  rt::LoadScript("!ok\n");
  ShowOpenFileDialog(app);
  EXPECT_EQ(app.job.ChosenFilePath, base + ".SIM");
}

TEST_F(FileDialogTest, ANameOfAnExtensionOrBlanksAloneIsRefusedUntilAnotherIsChosen) {
  app.settings.ZA = "";
  app.job.FileExtension = ".SIM";
  rt::LoadScript("!file .SIM\n!file .PRN\n!file ./  .SIM\n!file DAY\n");
  ShowSaveFileDialog(app);
  EXPECT_EQ(app.job.ChosenFilePath, base + "DAY.SIM");
  EXPECT_EQ(State(), (JobState{base, "DAY", ".SIM", folder.path()}));
  EXPECT_TRUE(Shows(U8(u8"  ファイル名がありません。名を変更してください")));
  EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(folder.path()), {}),
            std::vector<std::filesystem::path>{folder / "DAY.SIM"});
}

// A folder on a read-only file system (a read-only mount: every write there
// is EROFS) is said to be a folder that cannot be written, as one without
// write permission is, for a file that is there as for a new one: the file
// itself is not read-only.
TEST_F(FileDialogTest, AFolderOnAReadOnlyFileSystemIsSaidToBeOneThatCannotBeWritten) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to mount a read-only file system";
  const std::string mounted = MakeFolder("ro");
  const SmallMount mount(mounted, "size=64k,mode=0777");
  if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << mount.Refusal();
  WriteHostFile(mounted + "OLD.PRN", "kept");
  ASSERT_EQ(mount.MakeReadOnly(), "");
  for (const char* name : {"ro/OLD.PRN", "ro/NEW.PRN"}) {
    RtCls();
    rt::LoadScript(std::string("!file ") + name + "\n!file FREE\n");
    ShowSaveFileDialog(app);
    EXPECT_EQ(app.job.ChosenFilePath, base + "FREE.PRN") << name;
    EXPECT_TRUE(Shows(U8(u8"  このフォルダには書き込めません。場所を変更してください"))) << name;
    EXPECT_FALSE(Shows(U8(u8"読込専用"))) << name;
  }
  EXPECT_EQ(ReadHostFile(mounted + "OLD.PRN"), "kept");
}

// Another program, on a thread of its own: once the claim made the file
// `mark` and waits for it to go (a test hook, rt::WaitAtClaimIfAsked), it
// does `act` and lets the claim go on.
std::thread OnceTheClaimWaits(const std::string& mark, std::function<void()> act) {
  return std::thread([mark, act = std::move(act)] {
    for (int waited = 0; !std::filesystem::exists(mark) && waited < rt::kClaimWaitSeconds * 1000; waited += 5) {
      usleep(5000);
    }
    act();
    std::filesystem::remove(mark);
  });
}

// A name that another program takes while the dialog's claim of it is made
// (its sync slow, as on a stick: KRN_CLAIM_WAITS holds the claim right before
// it takes the name) stays that program's file, byte for byte, whichever way
// the claim takes the name: the rename that never replaces, the link where
// that rename is refused (KRN_NO_REPLACE_REFUSED, as on a remote or FUSE
// folder), and the look at the name where links are refused too
// (KRN_LINKS_REFUSED, for any cause: EIO as rclone answers). The dialog says
// the name is taken and asks again; the same name chosen again is a file that
// exists, which the dialog takes as any other (its save asks before it
// replaces it).
TEST_F(FileDialogTest, ANameAnotherProgramTakesWhileTheClaimIsMadeIsNeverReplaced) {
  const std::string taken = folder / "NEW.PRN";
  const std::string waiting = folder / ".krn-claim-waits";
  struct Way {
    const char* what;
    const char* linksRefused;  // KRN_LINKS_REFUSED; nullptr: the rename is not refused
  };
  for (const Way way : {Way{"the rename that never replaces", nullptr}, Way{"a link", ""},
                        Way{"the look, links refused", "EPERM"}, Way{"the look, links unknown", "ENOSYS"},
                        Way{"the look, links failing", "EIO"}}) {
    SCOPED_TRACE(way.what);
    RtCls();
    if (way.linksRefused != nullptr) {
      setenv("KRN_NO_REPLACE_REFUSED", folder.path().c_str(), 1);
      setenv("KRN_LINKS_REFUSED", way.linksRefused, 1);
    }
    setenv("KRN_CLAIM_WAITS", folder.path().c_str(), 1);
    std::thread other = OnceTheClaimWaits(waiting, [&] { WriteHostFile(taken, "their points"); });
    rt::LoadScript("!file NEW\n!file NEW\n");
    ShowSaveFileDialog(app);
    other.join();
    unsetenv("KRN_CLAIM_WAITS");
    EXPECT_EQ(ReadHostFile(taken), "their points");
    EXPECT_TRUE(Shows(U8(u8"  このファイルはすでにあります。名を変更してください")));
    EXPECT_EQ(app.job.ChosenFilePath, base + "NEW.PRN");
    EXPECT_FALSE(app.job.ChosenFileCreated);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      EXPECT_EQ(entry.path().filename().string().find(".krn-"), std::string::npos) << entry.path();
    }

    // A name nobody takes is claimed, empty, the same way.
    rt::LoadScript("!file FREE\n");
    ShowSaveFileDialog(app);
    EXPECT_EQ(app.job.ChosenFilePath, base + "FREE.PRN");
    EXPECT_TRUE(app.job.ChosenFileCreated);
    EXPECT_TRUE(RtIsEmptyFile(base + "FREE.PRN"));
    files::DropRefusedSave(app);
    EXPECT_FALSE(std::filesystem::exists(folder / "FREE.PRN"));
    std::filesystem::remove(taken);
    unsetenv("KRN_NO_REPLACE_REFUSED");
    unsetenv("KRN_LINKS_REFUSED");
  }
}

// A file that another program renames onto the name right after the claim
// took it by a link or a look (KRN_CLAIM_TAKEN_WAITS holds the claim there,
// before its look at the name) is never taken for the claim: it stays that
// program's, byte for byte, and the dialog says the name is taken. Where the
// folder's names show a file's own inode (a link on a local disk), even an
// empty file of theirs is told from the claim.
TEST_F(FileDialogTest, AFileRenamedOntoTheNameRightAfterTheClaimTookItStaysTheOtherPrograms) {
  const std::string taken = folder / "NEW.PRN";
  const std::string waiting = folder / ".krn-claim-taken-waits";
  struct Case {
    const char* what;
    const char* linksRefused;  // KRN_LINKS_REFUSED
    std::string theirs;
  };
  for (const Case& c : {Case{"a link", "", "their points"}, Case{"a link, their file empty", "", ""},
                        Case{"the look, links refused", "EPERM", "their points"},
                        Case{"the look, links failing", "EIO", "their points"}}) {
    SCOPED_TRACE(c.what);
    RtCls();
    setenv("KRN_NO_REPLACE_REFUSED", folder.path().c_str(), 1);
    setenv("KRN_LINKS_REFUSED", c.linksRefused, 1);
    setenv("KRN_CLAIM_TAKEN_WAITS", folder.path().c_str(), 1);
    std::thread other = OnceTheClaimWaits(waiting, [&] {
      WriteHostFile(folder / ".theirs", c.theirs);
      std::filesystem::rename(folder / ".theirs", taken);
    });
    rt::LoadScript("!file NEW\n!cancel\n");
    ShowSaveFileDialog(app);
    other.join();
    unsetenv("KRN_CLAIM_TAKEN_WAITS");
    unsetenv("KRN_NO_REPLACE_REFUSED");
    unsetenv("KRN_LINKS_REFUSED");
    EXPECT_EQ(ReadHostFile(taken), c.theirs);
    EXPECT_TRUE(Shows(U8(u8"  このファイルはすでにあります。名を変更してください")));
    EXPECT_FALSE(app.job.ChosenFileCreated);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      EXPECT_EQ(entry.path().filename().string().find(".krn-"), std::string::npos) << entry.path();
    }
    std::filesystem::remove(taken);
  }
}

// A new name that cannot be made is said by what refused it, as a save over a
// file says it: a medium with room for no more files is full, not a bad name;
// a name longer than the file system takes is one to change.
TEST_F(FileDialogTest, ANewNameThatCannotBeMadeIsSaidByItsCause) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to mount a file system with room for no more files";
  const std::string mounted = MakeFolder("stick");
  const SmallMount mount(mounted, "size=64k,nr_inodes=8,mode=0777");
  if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << mount.Refusal();
  for (int n = 0; WriteHostFileIfRoom(mounted + "F" + std::to_string(n)); ++n) {
  }
  struct Case {
    const char* what;
    std::string name;
    const char8_t* words;
  };
  const Case cases[] = {
      {"no room for one more file", "stick/NEW.PRN", u8"  ディスクがいっぱいか、ファイルの大きさの上限を超えました。"},
      {"a name too long", std::string(256, 'N') + ".PRN", u8"  このファイルは作れません。名か場所を変更してください"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RtCls();
    rt::LoadScript("!file " + c.name + "\n!file FREE\n");
    ShowSaveFileDialog(app);
    EXPECT_EQ(app.job.ChosenFilePath, base + "FREE.PRN");
    EXPECT_TRUE(Shows(U8(c.words)));
    std::error_code unnamed;  // a name too long to look at is not there either
    EXPECT_FALSE(std::filesystem::exists(rt::HostPath(base + c.name), unnamed));
    std::filesystem::remove(folder / "FREE.PRN");
  }
}

// ---- The open dialog ----

TEST_F(FileDialogTest, OpeningSetsTheJobPathAndLeavesFileOneClosed) {
  const std::string data = MakeFolder(Sj(u8"測量"));
  WriteHostFile(folder / U8(u8"測量/現場.SIM"), "A00,\r\n");
  rt::LoadScript(U8(u8"!file 測量/現場.SIM\n"));
  ShowOpenFileDialog(app);
  EXPECT_EQ(app.job.ChosenFilePath, data + Sj(u8"現場.SIM"));
  EXPECT_EQ(State(), (JobState{data, Sj(u8"現場"), ".SIM", data.substr(0, data.size() - 1)}));
  EXPECT_EQ(RaisedError([] { RtOpen(1, "x.tmp", RtFileMode::Output); }), 0);  // 1 was free
  rt::AbandonWrite(1);
}

TEST_F(FileDialogTest, OpeningAFileWithoutDotTakesItsWholeName) {
  const std::string data = MakeFolder("data");
  WriteHostFile(folder / "data/README", "");
  rt::LoadScript("!file data/README\n");
  ShowOpenFileDialog(app);
  EXPECT_EQ(State(), (JobState{data, "README", "", data.substr(0, data.size() - 1)}));
}

// ---- The undo of a save ----

// However a save is given up before its file was written (refused by the
// command, or dropped when the command is left), the file the dialog made
// goes, an old file chosen stays, the job takes back its path, and the save in
// hand ends, so that a later drop changes nothing more.
TEST_F(FileDialogTest, EveryUndoOfASaveLeavesNoNewFileAndTheJobItsPath) {
  using Undo = void (*)(App&);
  const std::vector<std::pair<const char*, Undo>> ways = {
      {"refused", files::DropRefusedSave},
      {"dropped", files::DropUnlandedSave},
  };
  MakeFolder("other");
  WriteHostFile(folder / "other/OLD.PRN", "kept\r\n");
  const JobState before = State();
  for (const auto& [way, undo] : ways) {
    for (const std::string name : {"NEW", "OLD"}) {
      SCOPED_TRACE(std::string(way) + " " + name);
      rt::LoadScript("!file other/" + name + "\n");
      ShowSaveFileDialog(app);
      ASSERT_EQ(app.settings.ZA, name);
      undo(app);
      EXPECT_EQ(State(), before);
      EXPECT_EQ(std::filesystem::exists(folder / "other/NEW.PRN"), false);
      EXPECT_EQ(ReadHostFile(folder / "other/OLD.PRN"), "kept\r\n");
      EXPECT_FALSE(app.job.PendingSave.pending);
      EXPECT_FALSE(app.job.ChosenFileCreated);
      app.settings.ZA = "LATER";
      files::DropUnlandedSave(app);  // nothing is left to undo
      EXPECT_EQ(app.settings.ZA, "LATER");
      app.settings.ZA = "JOB";
    }
  }
  // A save whose file was written landed: the job is that file's.
  rt::LoadScript("!file other/NEW\n");
  ShowSaveFileDialog(app);
  OpenOutputFileFresh(app);
  RtPrintToFile(1, "P");
  RtCommit(1);
  files::DropUnlandedSave(app);
  EXPECT_EQ(app.settings.ZA, "NEW");
  EXPECT_EQ(ReadHostFile(folder / "other/NEW.PRN"), "P\r\n");
}

// A save to the job's own file, named without the dialog, takes the file's path
// and is in hand as a dialog's save is: refused, it gives the job its path back
// and leaves the file; written, it landed.
TEST_F(FileDialogTest, ASaveNamedWithoutTheDialogIsUndoneAsADialogsSave) {
  const std::string other = MakeFolder("other");
  WriteHostFile(folder / "other/OLD.SIM", "kept\r\n");
  const JobState before = State();
  files::BeginSave(app, other + "OLD.SIM");
  EXPECT_EQ(app.job.ChosenFilePath, other + "OLD.SIM");
  EXPECT_EQ(State(), (JobState{other, "OLD", ".SIM", other.substr(0, other.size() - 1)}));
  files::DropRefusedSave(app);
  EXPECT_EQ(State(), before);
  EXPECT_EQ(ReadHostFile(folder / "other/OLD.SIM"), "kept\r\n");
  EXPECT_FALSE(app.job.PendingSave.pending);

  files::BeginSave(app, other + "OLD.SIM");
  OpenOutputFileFresh(app);
  RtPrintToFile(1, "new");
  RtCommit(1);
  files::DropUnlandedSave(app);
  EXPECT_EQ(app.settings.ZA, "OLD");
  EXPECT_FALSE(app.job.PendingSave.pending);
}

// ---- The job file opened fresh ----

TEST_F(FileDialogTest, OpenOutputFileFreshCreatesOrReplacesTheJobFile) {
  for (const bool existed : {false, true}) {
    if (existed) WriteHostFile(folder / "JOB.PRN", "old content that is longer\r\n");
    OpenOutputFileFresh(app);
    RtPrintToFile(1, "new");
    RtCommit(1);
    EXPECT_EQ(ReadHostFile(folder / "JOB.PRN"), "new\r\n") << existed;
  }
  // File 1 left open by an earlier step is closed first.
  RtOpen(1, base + "OTHER.TXT", RtFileMode::Output);
  {
    const rt::AbandonedWrites leftUnfinished;
    OpenOutputFileFresh(app);
  }
  RtCommit(1);
  EXPECT_EQ(ReadHostFile(folder / "JOB.PRN"), "");
}

TEST_F(FileDialogTest, JobFilePathJoinsFolderNameAndExtension) {
  EXPECT_EQ(files::JobFilePath(app), base + "JOB.PRN");
  EXPECT_EQ(files::JobFilePath(app, ".SEN"), base + "JOB.SEN");
}

}  // namespace
