#include "files/unsaved.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/app.h"
#include "files/coordinate_file_menu.h"
#include "files/file_dialogs.h"
#include "files/sima_file.h"
#include "runtime/temp_folder.h"

namespace {

using files::Fingerprints;
using files::UnsavedChanges;

TEST(UnsavedOf, SomethingNotEmptyThatDiffersFromItsSave) {
  struct Case {
    Fingerprints now, saved;
    bool job, parcels, fieldBook;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, false, false, false},     // a fresh program
      {{7, 0, 0}, {0, 0, 0}, true, false, false},      // a point typed into a new job
      {{7, 8, 9}, {7, 8, 9}, false, false, false},     // everything as saved
      {{7, 8, 9}, {6, 8, 5}, true, false, true},       // each is told on its own
      {{0, 0, 0}, {7, 8, 9}, false, false, false},     // emptied: nothing left to keep
      {{7, 8, 9}, {9, 7, 8}, true, true, true},        // a save of the other kind counts for nothing
  };
  for (const Case& c : cases) {
    const UnsavedChanges u = files::UnsavedOf(c.now, c.saved);
    EXPECT_EQ(u.job, c.job);
    EXPECT_EQ(u.parcels, c.parcels);
    EXPECT_EQ(u.fieldBook, c.fieldBook);
    EXPECT_EQ(u.Any(), c.job || c.parcels || c.fieldBook);
  }
}

TEST(UnsavedTexts, NameWhatIsLostAndWhereParcelsAndTheFieldBookAreKept) {
  EXPECT_EQ(files::UnsavedQuestionText({true, false, false}),
            "保存していない変更があります：座標・結線\n保存せずに終了しますか");
  EXPECT_EQ(files::UnsavedQuestionText({true, true, true}),
            "保存していない変更があります：座標・結線、画地、野帳\n"
            "画地はSIMAファイル(座標管理 5)にだけ保存されます\n"
            "野帳は野帳ファイル(電子野帳 6)にだけ保存されます\n保存せずに終了しますか");
  EXPECT_EQ(files::UnsavedQuestionText({false, false, true}),
            "保存していない変更があります：野帳\n"
            "野帳は野帳ファイル(電子野帳 6)にだけ保存されます\n保存せずに終了しますか");

  EXPECT_EQ(files::DroppedChangesNote({}), "");
  EXPECT_EQ(files::DroppedChangesNote({false, true, true}),
            "unsaved changes dropped: the parcels, the field book");
  EXPECT_EQ(files::DroppedChangesNote({true, false, false}),
            "unsaved changes dropped: the job's points and lines");
}

// Where the end's save puts each change, and what it cannot place.
TEST(SavePlan, EachChangeGoesToTheFileThatKeepsItOrIsNamedAsHavingNone) {
  const UnsavedChanges everything{true, true, true, true};
  const struct {
    const char* what;
    UnsavedChanges unsaved;
    std::string jobFile, bookFile;
    std::string question;  // "" when nothing can be saved
    UnsavedChanges homeless;
  } cases[] = {
      {"a point list and a book with a file", {true, false, true, false}, "/d/C.PRN", "/e/DAY.Y",
       "座標・結線を C.PRN に、野帳を DAY.Y に保存して終了しますか", {}},
      {"a SIMA job keeps the parcels and the table", everything, "/d/S.SIM", "/e/DAY.Y",
       "座標・結線・画地を S.SIM に、土地調査表を S.csv に、野帳を DAY.Y に保存して終了しますか", {}},
      {"only the parcels of a SIMA job", {false, true, false, false}, "/d/S.sim", "",
       "座標・結線・画地を S.sim に保存して終了しますか", {}},
      {"a point list cannot keep parcels nor a table", everything, "/d/C.PRN", "",
       "座標・結線を C.PRN に保存しますか\n保存先のない変更があるため終了しません", {false, true, true, true}},
      {"a new job goes to a file chosen in the dialog", {true, false, false, false}, "", "",
       "座標・結線を ファイルに保存して終了しますか（ファイル名を指定します）", {}},
      {"a new job and a book never saved", {true, false, true, false}, "", "",
       "座標・結線を ファイルに保存しますか（ファイル名を指定します）\n保存先のない変更があるため終了しません",
       {false, false, true, false}},
      {"a book never saved alone", {false, false, true, false}, "/d/C.PRN", "", "", {false, false, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const files::SavePlan plan = files::SavePlanOf(c.unsaved, c.jobFile, c.bookFile);
    EXPECT_EQ(plan.SavesSomething(), !c.question.empty());
    if (plan.SavesSomething()) {
      EXPECT_EQ(files::SaveQuestionText(plan), c.question);
    }
    EXPECT_EQ(plan.homeless.job, c.homeless.job);
    EXPECT_EQ(plan.homeless.parcels, c.homeless.parcels);
    EXPECT_EQ(plan.homeless.fieldBook, c.homeless.fieldBook);
    EXPECT_EQ(plan.homeless.surveyTable, c.homeless.surveyTable);
  }
  EXPECT_EQ(files::SaveQuestionText(files::SavePlanOf({true, false, false, false}, "/d/C.PRN", ""),
                                    files::DroppedBy::Read),
            "座標・結線を C.PRN に保存して読み込みますか");
  EXPECT_EQ(files::HomelessChangesText({false, true, true, false}),
            "保存先のない変更があります：画地、野帳\n画地はSIMAファイル(座標管理 5)に保存してください\n"
            "野帳は野帳ファイル(電子野帳 6)に保存してください\n終了を取りやめます");
  EXPECT_EQ(files::HomelessChangesText({false, false, false, true}, files::DroppedBy::Read),
            "保存先のない変更があります：土地調査表\n土地調査表はSIMAファイル(座標管理 5)に保存してください\n"
            "読込を取りやめます");
}

TEST(IsSimaJobFile, TheExtensionInAnyCase) {
  EXPECT_TRUE(files::IsSimaJobFile("/data/SITE.SIM"));
  EXPECT_TRUE(files::IsSimaJobFile("site.sim"));
  EXPECT_FALSE(files::IsSimaJobFile("/data/SITE.PRN"));
  EXPECT_FALSE(files::IsSimaJobFile(""));
}

class UnsavedTest : public ::testing::Test {
 protected:
  UnsavedTest() {
    app.shell.DataFolder = folder.path() + "/";
    app.shell.JobFolder = folder.path() + "/";
    app.settings.ZA = "JOB";
    ClearAllData(app);  // every point free, with its default name
  }

  void AddPoint(int n, const std::string& name, double x) {
    app.points.PointName(n) = name;
    app.points.PointX(n) = x;
    app.points.PointY(n) = 2;
    app.points.PointCount = std::max(app.points.PointCount, static_cast<double>(n));
  }
  void PutParcels(const std::string& bytes) { WriteHostFile(folder / "K.D", bytes); }

  TempFolder folder;
  App app;
};

TEST_F(UnsavedTest, TheJobsFingerprintFollowsItsPointsAndLines) {
  EXPECT_EQ(files::JobFingerprint(app), 0u);
  AddPoint(3, "A", 10);
  const uint64_t one = files::JobFingerprint(app);
  EXPECT_NE(one, 0u);
  app.points.PointX(3) = 10.001;
  const uint64_t moved = files::JobFingerprint(app);
  EXPECT_NE(moved, one);
  app.points.PointAttribute(3) = "90";
  EXPECT_NE(files::JobFingerprint(app), moved);

  cad::Lines& l = app.lines;
  l.LineVertexCount = 2;
  l.LinePointName(1) = "A";
  l.LinePointName(2) = "B";
  l.LineType(1) = 0;
  const uint64_t lines = files::JobFingerprint(app);
  // The main menu makes vertex 1 a polyline start: no change of the job.
  l.LineType(1) = 9;
  EXPECT_EQ(files::JobFingerprint(app), lines);
  l.LineLayer(2) = 3;
  EXPECT_NE(files::JobFingerprint(app), lines);
}

TEST_F(UnsavedTest, ParcelsAreWhatTheWorkFileHolds) {
  EXPECT_EQ(files::ParcelFingerprint(app), 0u);  // no "K.D"
  PutParcels("\r\n");
  EXPECT_EQ(files::ParcelFingerprint(app), 0u);
  PutParcels("D00, 1 ,A1,1,\r\n");
  const uint64_t started = files::ParcelFingerprint(app);
  EXPECT_NE(started, 0u);
  files::MarkParcelsSaved(app);
  EXPECT_FALSE(files::FindUnsavedChanges(app).parcels);
  PutParcels("D00, 1 ,A1,1,\r\nB01, 3 ,A,\r\n");
  EXPECT_TRUE(files::FindUnsavedChanges(app).parcels);
  std::filesystem::remove(folder / "K.D");
  std::filesystem::create_directory(folder / "K.D");
  EXPECT_EQ(files::ParcelFingerprint(app), 0u);
}

TEST_F(UnsavedTest, TheFieldBookCountsItsRecordsAndAttributes) {
  fieldbook::State& f = app.fieldbook;
  EXPECT_EQ(files::FieldBookFingerprint(app), 0u);
  f.FieldBookCount = 1;
  f.FieldBookRecord(1) = "'  123.456  90.0000  45.0000 S1";
  const uint64_t one = files::FieldBookFingerprint(app);
  EXPECT_NE(one, 0u);
  f.FieldBookAttribute(1) = "98";
  EXPECT_NE(files::FieldBookFingerprint(app), one);
  f.FieldBookRecord(0) = "the display line is not the book";
  f.FieldBookAttribute(1).clear();
  EXPECT_EQ(files::FieldBookFingerprint(app), one);
}

TEST_F(UnsavedTest, SavingAndReadingTheWholeJobMarkItAndANewJobForgetsItsFile) {
  AddPoint(1, "P1", 100);
  EXPECT_TRUE(files::FindUnsavedChanges(app).job);
  app.job.FileExtension = ".PRN";
  app.job.FileMenuChoice = 1;
  app.job.SubmenuChoice = 1;
  ASSERT_TRUE(files::WriteJobPointFiles(app, files::KeptJobPath(app)));
  EXPECT_FALSE(files::FindUnsavedChanges(app).job);
  EXPECT_EQ(app.job.SavedJobFile, folder / "JOB.PRN");

  ClearAllData(app);
  EXPECT_EQ(app.job.SavedJobFile, "");
  app.points.PointCount = 0;
  app.job.FileMenuChoice = 3;
  LoadCoordinateFile(app);
  EXPECT_EQ(app.points.PointName(1), "P1");
  EXPECT_FALSE(files::FindUnsavedChanges(app).job);
  EXPECT_EQ(app.job.SavedJobFile, folder / "JOB.PRN");
  AddPoint(2, "P2", 1);
  EXPECT_TRUE(files::FindUnsavedChanges(app).job);
}

TEST_F(UnsavedTest, ASimaSaveKeepsTheParcelsOnlyWhenItWritesThem) {
  AddPoint(1, "A", 100);
  PutParcels("D00, 1 ,A1,1,\r\nB01, 1 ,A,\r\nD99,\r\n");
  app.job.FileExtension = ".SIM";
  for (const double choice : {1.1, 1.0}) {
    app.job.FileMenuChoice = choice;
    app.job.SubmenuChoice = choice;
    ASSERT_TRUE(files::WriteSimaJob(app, files::KeptJobPath(app)));
    const UnsavedChanges u = files::FindUnsavedChanges(app);
    EXPECT_FALSE(u.job) << choice;
    EXPECT_EQ(u.parcels, choice == 1.1) << choice;
  }
  EXPECT_EQ(app.job.SavedJobFile, folder / "JOB.SIM");
}

}  // namespace
