// Two programs on one job: a save over a job file that another program saved
// since this program read or wrote it asks first, naming the file; Cancel
// keeps the other program's file byte for byte and says so above the next
// prompt. The file menu's save and the save the end offers ask alike, once for
// the pair, the file saved first.
#include <gtest/gtest.h>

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

}  // namespace
