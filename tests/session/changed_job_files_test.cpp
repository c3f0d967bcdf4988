// Two programs on one job: a save over a job file that another program saved
// since this program read or wrote it asks first, naming the file; Cancel
// keeps the other program's file byte for byte and says so above the next
// prompt. The file menu's save and the save the end offers ask alike, once for
// the pair, the file saved first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "scripted/session.h"
#include "scripted/terminal_session.h"
#include "support/u8.h"

namespace {

using scripted::SampleJob;
using scripted::TerminalSession;

// The main menu's last line: the program has read its job and waits.
const std::string kKept = U8(u8" 保存を中止しました。ファイルは元のままです。");
// What Cancel at the question says, kept in sight above the next prompt.
const std::string kKeepBoth = U8(u8" 両方を残すには、別の名前で保存してください。");
// The coordinate-file menu's save of the whole job (4, 1) under its own name:
// the dialog's OK, then OK to its question that the file is there.
const std::string kSave = "4\n1\n!ok\n!ok";

std::string Question(const std::string& file, const char* answer) {
  return "[message] " + file + U8(u8" は読込後に変更されています。上書きしますか -> ") + answer;
}

// The question asked again in the same save, after its OK, about a file
// changed (or made) since.
std::string QuestionAgain(const std::string& file, const char* answer) {
  return "[message] " + file + U8(u8" は上書きの確認後にも変更されています。上書きしますか -> ") + answer;
}

// Another program's save of a file of the job: what it held and `more`.
std::string SaveByAnother(const TempFolder& data, const std::string& name, const std::string& more) {
  const std::string bytes = ReadHostFile(data / name) + more;
  WriteHostFile(data / name, bytes);
  return bytes;
}


// No hidden temporary file nor journal is left in the folder (the running
// program's work folder is no leftover).
bool NothingLeft(const TempFolder& data) {
  for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
    if (!entry.is_directory() && entry.path().filename().string().find(".krn-") != std::string::npos) return false;
  }
  return true;
}

TEST(ChangedJobFiles, ASaveOverAJobFileAnotherProgramSavedAsksFirst) {
  TerminalSession a({"SAMPLE.PRN"}, SampleJob());
  ASSERT_TRUE(a.Started());
  ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output();
  const std::string theirs =
      SaveByAnother(a.data, "SAMPLE.PRN", "OTHER9             -35000.0000   -12400.0000       10.0000\r\n");

  // The file menu's save: Cancel keeps the other program's points.
  a.Type("5\n" + kSave + "\n!cancel");
  ASSERT_TRUE(a.WaitFor(Question("SAMPLE.PRN", "Cancel"))) << a.Output();
  ASSERT_TRUE(a.WaitFor(U8(u8" いまの SAMPLE.PRN はほかのプログラムが保存したものです。"))) << a.Output();
  ASSERT_TRUE(a.WaitFor(kKept)) << a.Output();
  // The menu that follows clears the window: the note stands above its prompt.
  ASSERT_TRUE(a.WaitFor(kKeepBoth)) << a.Output();
  EXPECT_EQ(ReadHostFile(a.data / "SAMPLE.PRN"), theirs);
  EXPECT_TRUE(NothingLeft(a.data));
  // Asked again, OK replaces them with this program's job.
  a.Type(kSave + "\n!ok");
  ASSERT_TRUE(a.WaitFor(Question("SAMPLE.PRN", "OK"))) << a.Output();
  ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output();
  EXPECT_EQ(ReadHostFile(a.data / "SAMPLE.PRN").find("OTHER9 "), std::string::npos);

  // The save the end offers asks once about both files of the pair, the job's
  // file first: Cancel saves neither, and the program goes on.
  const std::string theirLines = SaveByAnother(a.data, "SAMPLE.SEN", "\r\n");
  const std::string theirPoints = SaveByAnother(a.data, "SAMPLE.PRN", "\r\n");
  a.Type("11\n!ok\n!cancel\n!ok\n!cancel");
  ASSERT_TRUE(a.WaitFor(Question(U8(u8"SAMPLE.PRN、SAMPLE.SEN"), "Cancel"))) << a.Output();
  ASSERT_TRUE(a.WaitFor(kKeepBoth)) << a.Output();
  ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output();
  EXPECT_EQ(ReadHostFile(a.data / "SAMPLE.PRN"), theirPoints);
  EXPECT_EQ(ReadHostFile(a.data / "SAMPLE.SEN"), theirLines);
  EXPECT_TRUE(NothingLeft(a.data));
  a.Type("11\n!ok\n!cancel\n!ok\n!ok");
  ASSERT_TRUE(a.WaitFor(Question(U8(u8"SAMPLE.PRN、SAMPLE.SEN"), "OK"))) << a.Output();
  EXPECT_EQ(a.Finish(), 0) << a.Errors();
  EXPECT_NE(ReadHostFile(a.data / "SAMPLE.PRN"), theirPoints);
  EXPECT_NE(ReadHostFile(a.data / "SAMPLE.SEN"), theirLines);
}

// A program left waiting at the question holds up no other program's save
// into its folder: the other program saves the job at once. The save of the
// first, allowed, then finds the files changed again and asks again about
// both, saying that they changed after the first answer; Cancel keeps the
// other program's save.
TEST(ChangedJobFiles, AProgramWaitingAtTheQuestionHoldsUpNoOtherSaveAndAsksAgainAfterIt) {
  TerminalSession a({"SAMPLE.PRN"}, SampleJob());
  ASSERT_TRUE(a.Started());
  ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output();
  SaveByAnother(a.data, "SAMPLE.PRN", "OTHER9             -35000.0000   -12400.0000       10.0000\r\n");
  a.Type("5\n" + kSave);
  ASSERT_TRUE(a.WaitFor(U8(u8"[message] SAMPLE.PRN は読込後に変更されています。上書きしますか"))) << a.Output();

  // Another program reads the job from that folder and saves it: its file takes the name.
  const auto inode = [&] {
    struct stat st {};
    return stat((a.data / "SAMPLE.PRN").c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const ino_t before = inode();
  const scripted::SessionResult b = scripted::Krn("5\n" + kSave + "\n", {a.data / "SAMPLE.PRN"});
  EXPECT_EQ(b.transcript.find(U8(u8"保存中")), std::string::npos) << b.transcript;
  EXPECT_EQ(b.transcript.find(U8(u8"書き込めませんでした")), std::string::npos) << b.transcript;
  EXPECT_NE(inode(), before);
  const std::string theirs = ReadHostFile(a.data / "SAMPLE.PRN");
  EXPECT_NE(theirs.find("OTHER9 "), std::string::npos);

  a.Type("!ok\n!cancel");
  ASSERT_TRUE(a.WaitFor(Question("SAMPLE.PRN", "OK"))) << a.Output();
  ASSERT_TRUE(a.WaitFor(QuestionAgain(U8(u8"SAMPLE.PRN、SAMPLE.SEN"), "Cancel"))) << a.Output();
  ASSERT_TRUE(a.WaitFor(kKept)) << a.Output();
  EXPECT_EQ(ReadHostFile(a.data / "SAMPLE.PRN"), theirs);
  EXPECT_TRUE(NothingLeft(a.data));
}

// A SIMA job of two points, read from the command line ("./JOB.SIM").
const std::string kSimaJob = "G00,1,JOB,\r\nA00,\r\nA01,    1 ,A1              ,    -100.000000 ,     200.000000 ,"
                             "     10.0000 ,\r\nA01,    2 ,A2              ,    -110.000000 ,     210.000000 ,"
                             "     10.0000 ,\r\nA99,\r\n";
// The SIMA file menu's save of the whole job (coordinate management 5, SIMA 5,
// 1), with OK to the question that the file is there.
const std::string kSaveSima = "5\n5\n1\n!ok\n!ok";

// A connection-line file that another program made beside the job after this
// program read it, where there was none, is a change: the save asks about it
// in the first question's words, the point-list and the SIMA save alike, and
// Cancel keeps it. Made while the question about the job's own file is open,
// it is asked about after the OK, as changed since.
TEST(ChangedJobFiles, AFileAnotherProgramMadeBesideTheJobIsAskedAbout) {
  const std::string theirLines = "their lines\r\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    scripted::Files files;
    std::string saved;     // the job's own file
    std::string lines;     // its connection-line file, missing at the read
    std::string save;      // the keys of the save
    bool whileAsked;       // the lines are made while the question about the saved file is open
  };
  const Case cases[] = {
      {"a point list", {"SAMPLE.PRN"}, {SampleJob().front()}, "SAMPLE.PRN", "SAMPLE.SEN", "5\n" + kSave, false},
      {"a SIMA file", {"./JOB.SIM"}, {{"JOB.SIM", kSimaJob}}, "JOB.SIM", "JOB.SEN", kSaveSima, false},
      {"a point list, the lines made at its question", {"SAMPLE.PRN"}, {SampleJob().front()}, "SAMPLE.PRN",
       "SAMPLE.SEN", "5\n" + kSave, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalSession a(c.args, c.files);
    ASSERT_TRUE(a.Started());
    ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output();
    ASSERT_FALSE(std::filesystem::exists(a.data / c.lines));
    if (c.whileAsked) {
      const std::string theirs = SaveByAnother(a.data, c.saved, "\r\n");
      a.Type(c.save);
      ASSERT_TRUE(a.WaitFor("[message] " + c.saved + U8(u8" は読込後に変更されています"))) << a.Output();
      WriteHostFile(a.data / c.lines, theirLines);
      a.Type("!ok\n!cancel");
      ASSERT_TRUE(a.WaitFor(QuestionAgain(c.lines, "Cancel"))) << a.Output();
      EXPECT_EQ(ReadHostFile(a.data / c.saved), theirs);
    } else {
      const std::string ours = ReadHostFile(a.data / c.saved);
      WriteHostFile(a.data / c.lines, theirLines);
      a.Type(c.save + "\n!cancel");
      ASSERT_TRUE(a.WaitFor(Question(c.lines, "Cancel"))) << a.Output();
      EXPECT_EQ(ReadHostFile(a.data / c.saved), ours);
    }
    ASSERT_TRUE(a.WaitFor(kKeepBoth)) << a.Output();
    EXPECT_EQ(ReadHostFile(a.data / c.lines), theirLines);
    EXPECT_TRUE(NothingLeft(a.data));
  }
}

// A termination signal ends a program waiting at the question as it ends it
// anywhere else: at once, with status 128 + the signal and its line on
// standard error, the save's prepared files removed and the job's files as the
// other program left them. The file menu's save, the SIMA save and the end's
// save alike.
TEST(ChangedJobFiles, ASignalEndsAProgramWaitingAtTheQuestion) {
  struct Case {
    int signal;
    const char* name;
    std::vector<std::string> args;
    scripted::Files files;
    std::string saved;  // the file another program saves meanwhile
    std::string save;   // the keys up to the question
  };
  const Case cases[] = {
      {SIGTERM, "SIGTERM", {"SAMPLE.PRN"}, SampleJob(), "SAMPLE.PRN", "5\n" + kSave},
      {SIGINT, "SIGINT", {"./JOB.SIM"}, {{"JOB.SIM", kSimaJob}}, "JOB.SIM", kSaveSima},
      // The end (11, OK), not without saving (Cancel), but saved (OK).
      {SIGHUP, "SIGHUP", {"SAMPLE.PRN"}, SampleJob(), "SAMPLE.PRN", "11\n!ok\n!cancel\n!ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession a(c.args, c.files);
    ASSERT_TRUE(a.Started());
    ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output();
    const std::string theirs = SaveByAnother(a.data, c.saved, "\r\n");
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& entry : std::filesystem::directory_iterator(a.data.path())) {
      if (entry.is_regular_file()) before.emplace_back(entry.path().filename(), ReadHostFile(entry.path()));
    }
    a.Type(c.save);
    ASSERT_TRUE(a.WaitFor("[message] " + c.saved + U8(u8" は読込後に変更されています"))) << a.Output();
    ASSERT_FALSE(NothingLeft(a.data)) << "the save's files are prepared beside the job's";
    a.Signal(c.signal);
    EXPECT_EQ(a.Finish(), 128 + c.signal) << a.Output();
    EXPECT_NE(a.Errors().find(std::string("krn: ended by ") + c.name + ";"), std::string::npos) << a.Errors();
    EXPECT_TRUE(NothingLeft(a.data));
    EXPECT_EQ(ReadHostFile(a.data / c.saved), theirs);
    for (const auto& [name, bytes] : before) EXPECT_EQ(ReadHostFile(a.data / name), bytes) << name;
  }
}

// While another program holds the folder's save lock (in the middle of its
// save), a save of the job is refused naming the file the user saved, not its
// connection-line file, and the save dialog refuses a new name there with the
// same words rather than as a file that cannot be made.
TEST(ChangedJobFiles, AFolderAnotherProgramIsSavingIntoIsSaidSoNamingTheSavedFile) {
  TerminalSession a({"SAMPLE.PRN"}, SampleJob());
  ASSERT_TRUE(a.Started());
  ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output();
  const int folder = open(a.data.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(folder, LOCK_EX | LOCK_NB), 0);
  const std::string inUse = U8(u8"ほかのプログラムがこのフォルダに保存中です。");  // the rest wraps
  a.Type("5\n" + kSave);
  ASSERT_TRUE(a.WaitFor(U8(u8" SAMPLE.PRN を書き込めませんでした。"))) << a.Output();
  ASSERT_TRUE(a.WaitFor(" " + inUse)) << a.Output();
  ASSERT_TRUE(a.WaitFor(kKept)) << a.Output();
  EXPECT_EQ(a.Output().find(U8(u8"SAMPLE.SEN を書き込めませんでした")), std::string::npos) << a.Output();
  // Enter, then the coordinate menu's save under a new name.
  a.Type("\n4\n1\n!file " + a.data / "NEW.PRN" + "\n!cancel");
  ASSERT_TRUE(a.WaitFor("  " + a.data / "NEW.PRN")) << a.Output();
  ASSERT_TRUE(a.WaitFor("  " + inUse)) << a.Output();
  ASSERT_TRUE(a.WaitFor(U8(u8"[save] ﾌｧｲﾙ書込 -> cancel"))) << a.Output();
  EXPECT_EQ(a.Output().find(U8(u8"このファイルは作れません")), std::string::npos) << a.Output();
  close(folder);
  EXPECT_FALSE(std::filesystem::exists(a.data / "NEW.PRN"));
}

}  // namespace
