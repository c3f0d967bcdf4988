// A job in a folder other users share: a pipe planted in place of one of the
// job's files is refused at once, at the start that reads the job and at a
// save, never waited for; another user's link in place of the file a save
// writes beside the job is refused before anything is written. The message
// names the file and why, and the empty file the save dialog made goes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "scripted/session.h"
#include "scripted/terminal_session.h"
#include "support/other_user.h"
#include "support/u8.h"

namespace {

namespace fs = std::filesystem;
using scripted::TerminalSession;

// The coordinate management menu, where a refused save comes back to.
const std::string kManagementMenu = U8(u8"12:ﾏｳｽ調整 ?");

TEST(SharedFolder, PlantedPipesAndAnotherUsersLinkAreRefusedAtOnce) {
  TempFolder job;
  WriteHostFile(job / "K.PRN", scripted::ShippedFile("SAMPLE.PRN"));
  ASSERT_EQ(mkfifo((job / "K.SEN").c_str(), 0600), 0);
  TerminalSession a({job / "K.PRN"});
  ASSERT_TRUE(a.Started());
  ASSERT_TRUE(a.WaitFor(U8(u8" K.SEN は通常のファイルではありません。"))) << a.Output();
  ASSERT_TRUE(a.WaitFor(scripted::kMainMenu)) << a.Output();

  // The file menu's save of the whole job to OUT.PRN, whose lines go to OUT.SEN.
  const std::string save = "4\n1\n!file " + job / "OUT.PRN";
  ASSERT_EQ(mkfifo((job / "OUT.SEN").c_str(), 0600), 0);
  a.Type("5\n" + save);
  ASSERT_TRUE(a.WaitFor(U8(u8" OUT.SEN は通常のファイルではありません。"))) << a.Output();
  a.Type("");
  ASSERT_TRUE(a.WaitFor(kManagementMenu)) << a.Output();
  EXPECT_FALSE(fs::exists(job / "OUT.PRN"));
  EXPECT_TRUE(fs::is_fifo(job / "OUT.SEN"));

  const std::optional<uid_t> other = OtherUser();
  if (other) {
    // The job's folder shared as /tmp is; the other user's link leads to a
    // file of someone else's.
    fs::remove(job / "OUT.SEN");
    ASSERT_EQ(chmod(job.path().c_str(), 01777), 0);
    TempFolder victim;
    WriteHostFile(victim / "precious.txt", "precious");
    fs::create_symlink(victim / "precious.txt", job / "OUT.SEN");
    ASSERT_EQ(lchown((job / "OUT.SEN").c_str(), *other, static_cast<gid_t>(-1)), 0);
    a.Type(save);
    ASSERT_TRUE(a.WaitFor(U8(u8" OUT.SEN は、ほかのユーザー(krn-other)のリンク "))) << a.Output();
    a.Type("");
    ASSERT_TRUE(a.WaitFor(kManagementMenu)) << a.Output();
    EXPECT_EQ(ReadHostFile(victim / "precious.txt"), "precious");
    EXPECT_FALSE(fs::exists(job / "OUT.PRN"));
  }
  a.EndInput();
  EXPECT_EQ(a.Finish(), 0) << a.Errors();
  if (!other) GTEST_SKIP() << "the link of another user was not tried: no second user can be made here";
}

}  // namespace
