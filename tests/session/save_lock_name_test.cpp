// A save to a new name that the folder's save lock refuses (another program is
// saving into the folder): the save dialog that asks again proposes the name
// typed, not the job's own, so that its OK, once the other program's save is
// done, saves the new file and leaves the job's own file as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "scripted/session.h"
#include "scripted/terminal_session.h"
#include "support/u8.h"

namespace {

TEST(SaveLockName, TheDialogAfterTheLocksRefusalProposesTheNameTyped) {
  scripted::TerminalSession a({"SAMPLE.PRN"}, scripted::SampleJob());
  ASSERT_TRUE(a.Started());
  ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output();
  const std::string jobs = ReadHostFile(a.data / "SAMPLE.PRN");
  const auto inode = [&](const char* name) {
    struct stat st {};
    return stat((a.data / name).c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const ino_t jobsFile = inode("SAMPLE.PRN");

  // Another program holds the folder's save lock while the new name is typed.
  const int folder = open(a.data.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(folder, LOCK_EX | LOCK_NB), 0);
  a.Type("5\n4\n1\n!file NEU.PRN");
  ASSERT_TRUE(a.WaitFor("  " + a.data / "NEU.PRN")) << a.Output();
  ASSERT_TRUE(a.WaitFor(U8(u8"  ほかのプログラムがこのフォルダに保存中です。"))) << a.Output();
  close(folder);  // its save is done

  // OK at the dialog that asks again takes the name typed.
  a.Type("!ok");
  ASSERT_TRUE(a.WaitFor(U8(u8"[save] ﾌｧｲﾙ書込 -> ") + a.data / "NEU.PRN")) << a.Output();
  ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output();
  EXPECT_EQ(ReadHostFile(a.data / "NEU.PRN"), jobs);
  EXPECT_EQ(inode("SAMPLE.PRN"), jobsFile);  // not saved over
  EXPECT_TRUE(std::filesystem::exists(a.data / "NEU.SEN"));
  a.EndInput();
  EXPECT_EQ(a.Finish(), 0) << a.Errors();
}

}  // namespace
