#include "files/changed_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app.h"
#include "runtime/events.h"
#include "runtime/folders.h"
#include "runtime/temp_folder.h"
#include "support/u8.h"

namespace {

TEST(ChangedFiles, TheQuestionNamesTheFiles) {
  EXPECT_EQ(files::ChangedFileQuestionText({"SAMPLE.PRN"}), "SAMPLE.PRN は読込後に変更されています。上書きしますか");
  EXPECT_EQ(files::ChangedFileQuestionText({"山田邸.SIM", "山田邸.SEN"}),
            "山田邸.SIM、山田邸.SEN は読込後に変更されています。上書きしますか");
  // Asked again after a yes: a newer save than the one just allowed.
  EXPECT_EQ(files::ChangedFileQuestionText({"SAMPLE.PRN"}, true),
            "SAMPLE.PRN は上書きの確認後にも変更されています。上書きしますか");
}

class ChangedFilesTest : public ::testing::Test {
 protected:
  ChangedFilesTest() { app.shell.DataFolder = data.path() + "/"; }

  TempFolder data;
  App app;
};

// The files of a job in any folder, in any case; not the program's work files
// in the data folder or a folder of its own there, nor in its work folder made
// elsewhere (a full data folder), whose names a job's table could also have.
TEST_F(ChangedFilesTest, OnlyTheFilesOfAJobAreAskedAbout) {
  const TempFolder work;
  app.shell.WorkFolder = work.path() + "/";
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
      {work / "K.csv", false},          {work / "x.csv", false},  // the work folder made elsewhere
  };
  for (const auto& c : cases) EXPECT_EQ(files::IsJobFile(app, c.path), c.job) << c.path;
}

// One question for the changed files of a save, the file the user saved first
// (the job's file in hand), the group's others after it, the program's work
// files left out. Cancel says, and keeps in sight above the next question, that
// nothing was saved, whose the files on disk are, and how to keep both.
TEST_F(ChangedFilesTest, OneQuestionNamesTheSavedFileFirstAndCancelSaysWhatItDid) {
  app.shell.JobFolder = "/job/";
  app.settings.ZA = "山田邸";
  app.job.FileExtension = ".SIM";
  rt::LoadScript("!cancel\n!ok\n");
  EXPECT_FALSE(files::MayReplaceChangedFiles(
      app, {"/job/山田邸.SEN", "/job/山田邸.SIM", data / "K.csv", "/job/山田邸.csv"}));
  const std::vector<std::string> kept = {
      " 保存しませんでした。",
      " いまの 山田邸.SIM、山田邸.SEN、山田邸.csv はほかのプログラムが保存したものです。",
      " 両方を残すには、別の名前で保存してください。"};
  ASSERT_EQ(app.input.NotesKeptInSight.size(), kept.size());
  for (std::size_t k = 0; k < kept.size(); ++k) EXPECT_EQ(app.input.NotesKeptInSight[k].line, kept[k]);
  EXPECT_TRUE(files::MayReplaceChangedFiles(app, {"/job/SAMPLE.SEN"}));
  // Work files alone are replaced unasked: the ended script would have cancelled a box.
  EXPECT_TRUE(files::MayReplaceChangedFiles(app, {data / "K.csv"}));
  const std::vector<std::string> expected = {
      U8(u8"[message] 山田邸.SIM、山田邸.SEN、山田邸.csv は読込後に変更されています。上書きしますか -> Cancel"),
      U8(u8"[message] SAMPLE.SEN は読込後に変更されています。上書きしますか -> OK")};
  EXPECT_EQ(app.rt.notes, expected);
}

// The DXF menu's drawing, never read, is asked about in its own words, first,
// by its name alone in the current folder, else by its whole path; after a
// yes in words that say so. Cancel keeps in sight that it was not written,
// whose the file is and how to keep both, as a save's Cancel does. A
// drawing that is not the one in hand is no job file: it is not asked about.
TEST_F(ChangedFilesTest, TheDrawingInHandIsAskedAboutInItsOwnWords) {
  std::string here = RtCurDir();
  if (!here.ends_with('/')) here += '/';
  rt::LoadScript("!cancel\n!ok\n!ok\n");
  app.dxf.DrawingPath = here + "KOJI1.DXF";
  EXPECT_FALSE(files::MayReplaceChangedFiles(app, {here + "KOJI1.DXF"}));
  const std::vector<std::string> kept = {" 図面を書き込みませんでした。",
                                         " いまの KOJI1.DXF はほかのプログラムが書き込んだものです。",
                                         " 両方を残すには、別の名前で保存してください。"};
  ASSERT_EQ(app.input.NotesKeptInSight.size(), kept.size());
  for (std::size_t k = 0; k < kept.size(); ++k) EXPECT_EQ(app.input.NotesKeptInSight[k].line, kept[k]);
  EXPECT_TRUE(files::MayReplaceChangedFiles(app, {here + "KOJI1.DXF"}, true));
  EXPECT_TRUE(files::MayReplaceChangedFiles(app, {here + "OTHER.DXF"}));
  app.dxf.DrawingPath = "/elsewhere/KOJI1.DXF";
  EXPECT_TRUE(files::MayReplaceChangedFiles(app, {"/elsewhere/KOJI1.DXF"}));
  const std::vector<std::string> expected = {
      U8(u8"[message]  KOJI1.DXF は、ファイルを選んだ後にほかのプログラムが書き込んでいます。上書きしますか -> Cancel"),
      U8(u8"[message]  KOJI1.DXF は、上書きの確認後にもほかのプログラムが書き込んでいます。上書きしますか -> OK"),
      U8(u8"[message]  /elsewhere/KOJI1.DXF は、ファイルを選んだ後にほかのプログラムが書き込んでいます。上書きしますか -> OK")};
  EXPECT_EQ(app.rt.notes, expected);
}

}  // namespace
