// Two programs on one job: a save over a job file that another program saved
// since this program read or wrote it asks first, naming the file; Cancel
// keeps the other program's file byte for byte and says so above the next
// prompt. The file menu's save and the save the end offers ask alike, once for
// the pair, the file saved first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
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
// The coordinate-file menu's save of the whole job (4, 1) under its own name.
const std::string kSave = "4\n1\n!ok";

std::string Question(const std::string& file, const char* answer) {
  return "[message] " + file + U8(u8" は読込後に変更されています。上書きしますか -> ") + answer;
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
// both; Cancel keeps the other program's save.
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
  ASSERT_TRUE(a.WaitFor(Question(U8(u8"SAMPLE.PRN、SAMPLE.SEN"), "Cancel"))) << a.Output();
  ASSERT_TRUE(a.WaitFor(kKept)) << a.Output();
  EXPECT_EQ(ReadHostFile(a.data / "SAMPLE.PRN"), theirs);
  EXPECT_TRUE(NothingLeft(a.data));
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
