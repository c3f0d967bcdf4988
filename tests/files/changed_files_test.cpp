#include "files/changed_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app.h"
#include "runtime/events.h"
#include "runtime/temp_folder.h"
#include "support/u8.h"

namespace {

TEST(ChangedFiles, TheQuestionNamesTheFile) {
  EXPECT_EQ(files::ChangedFileQuestionText("SAMPLE.PRN"), "SAMPLE.PRN は読込後に変更されています。上書きしますか");
}

class ChangedFilesTest : public ::testing::Test {
 protected:
  ChangedFilesTest() { app.shell.DataFolder = data.path() + "/"; }

  TempFolder data;
  App app;
};

// The files of a job in any folder, in any case; not the program's work files
// in the data folder or a folder of its own there, whose names a job's table
// could also have.
TEST_F(ChangedFilesTest, OnlyTheFilesOfAJobAreAskedAbout) {
  const struct {
    std::string path;
    bool job;
  } cases[] = {
      {"/job/SAMPLE.PRN", true}, {"/job/sample.sen", true}, {"/job/SITE.SIM", true},
      {"/job/SITE.csv", true},   {"/job/DAY.Y", true},      {"/job/ROAD.RSN", true},
      {"/job/A.V2.PRN", true},   {"/job/K.csv", true},      {"/job/SAMPLE.TXT", false},
      {"/job/PLAN.DXF", false},  {"/job/PRN", false},       {data / "K.csv", false},
      {data / "x.csv", false},   {data / "K.D", false},     {data / "PRINTR.DAT", false},
      {data / "krn-own/K.csv", false},  // a folder of the program's own inside the data folder
  };
  for (const auto& c : cases) EXPECT_EQ(files::IsJobFile(app, c.path), c.job) << c.path;
}

TEST_F(ChangedFilesTest, CancelKeepsTheFileAndOkReplacesIt) {
  rt::LoadScript("!cancel\n!ok\n");
  EXPECT_FALSE(files::MayReplaceChangedFile(app, "/job/SAMPLE.PRN"));
  EXPECT_TRUE(files::MayReplaceChangedFile(app, "/job/SAMPLE.SEN"));
  // A work file is replaced unasked: the ended script would have cancelled a box.
  EXPECT_TRUE(files::MayReplaceChangedFile(app, data / "K.csv"));
  const std::vector<std::string> expected = {
      U8(u8"[message] SAMPLE.PRN は読込後に変更されています。上書きしますか -> Cancel"),
      U8(u8"[message] SAMPLE.SEN は読込後に変更されています。上書きしますか -> OK")};
  EXPECT_EQ(app.rt.notes, expected);
}

}  // namespace
