#include "files/unsaved.h"

#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/point_names.h"
#include "files/coordinate_file_menu.h"
#include "files/file_dialogs.h"
#include "files/sima_file.h"
#include "files/unsaved_question.h"
#include "runtime/console.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/termination.h"
#include "runtime/temp_folder.h"
#include "support/default_signals.h"
#include "support/fork_alone.h"
#include "support/other_user.h"
#include "support/u8.h"

namespace {

using files::UnsavedChanges;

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
    app.points.SetName(n, name);
    app.points.SetX(n, x);
    app.points.SetY(n, 2);
    app.points.RaisePointCount(n);
  }
  void PutParcels(const std::string& bytes) { WriteHostFile(folder / "K.D", bytes); }

  TempFolder folder;
  App app;
};

// Each case changes a job saved with two points and two vertices; the job is
// unsaved exactly when what a save would write differs from what was saved.
TEST_F(UnsavedTest, TheJobIsUnsavedWhenWhatItHoldsDiffersFromItsSave) {
  const struct {
    const char* what;
    void (*change)(App&);
    bool unsaved;
  } cases[] = {
      {"nothing", [](App&) {}, false},
      {"a coordinate", [](App& a) { a.points.SetX(3, 10.001); }, true},
      {"a coordinate and back", [](App& a) { a.points.SetX(3, 11), a.points.SetX(3, 10); }, false},
      {"an attribute", [](App& a) { a.points.SetAttribute(3, "90"); }, true},
      {"a point in a free number", [](App& a) { a.points.SetX(7, 5); }, true},
      {"a free point's height alone", [](App& a) { a.points.SetZ(7, 5); }, false},
      {"a point freed", [](App& a) { a.points.SetName(4, DefaultPointName(4)), a.points.SetX(4, 0); }, true},
      {"new points undone as the result menu does",
       [](App& a) {
         for (int n = 7; n <= 8; ++n) {
           a.points.SetName(n, "N" + std::to_string(n));
           a.points.SetX(n, n);
           a.points.SetY(n, n);
           a.points.SetAttribute(n, "1");
         }
         files::UpdateTerminationNote(a);  // a question between the two
         for (int n = 7; n <= 8; ++n) {
           a.points.SetName(n, RtStr(n));
           a.points.SetX(n, 0);
           a.points.SetY(n, 0);
           a.points.SetAttribute(n, "");
         }
       },
       false},
      {"vertex 1 made a polyline start", [](App& a) { a.lines.LineType(1) = 9; }, false},
      {"a vertex's layer", [](App& a) { a.lines.LineLayer(2) = 3; }, true},
      {"a vertex above the count", [](App& a) { a.lines.LineLayer(3) = 3; }, false},
      {"a vertex added", [](App& a) { a.lines.LineVertexCount = 3; }, true},
      {"a zero made a negative zero", [](App& a) { a.points.SetZ(3, -0.0); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAllData(app);
    AddPoint(3, "A", 10);
    AddPoint(4, "B", 20);
    app.lines.LineVertexCount = 2;
    app.lines.LinePointName(1) = "A";
    app.lines.LinePointName(2) = "B";
    app.lines.LineType(1) = 0;
    EXPECT_TRUE(files::FindUnsavedChanges(app).job);
    files::MarkJobSaved(app, "");
    files::SettleChanges(app);
    c.change(app);
    EXPECT_EQ(files::FindUnsavedChanges(app).job, c.unsaved);
    files::SettleChanges(app);  // the next step of the program
    EXPECT_EQ(files::FindUnsavedChanges(app).job, c.unsaved);
  }
  ClearAllData(app);
  EXPECT_FALSE(files::FindUnsavedChanges(app).job);  // an empty job holds nothing to keep
}

// A command may read an element, ask a question and only then write it: the
// question's note must not have settled the element for good.
TEST_F(UnsavedTest, AnElementWrittenAfterAQuestionInTheSameStepCounts) {
  AddPoint(3, "A", 10);
  files::MarkJobSaved(app, "");
  const double x = app.points.PointX(3);
  files::UpdateTerminationNote(app);
  EXPECT_FALSE(files::FindUnsavedChanges(app).job);
  app.points.SetX(3, x + 2);
  EXPECT_TRUE(files::FindUnsavedChanges(app).job);
}

// A job saved with two points, two vertices and one field-book record, its
// step ended.
void SaveSmallJob(App& app) {
  for (const int n : {3, 4}) {
    app.points.SetName(n, n == 3 ? "A" : "B");
    app.points.SetX(n, 10.0 * (n - 2));
    app.points.RaisePointCount(n);
  }
  app.lines.LineVertexCount = 2;
  app.lines.LinePointName(1) = "A";
  app.lines.LinePointName(2) = "B";
  app.fieldbook.FieldBookCount = 1;
  app.fieldbook.FieldBookRecord(1) = "'  123.456  90.0000  45.0000 S1";
  files::MarkJobSaved(app, "");
  files::MarkFieldBookSaved(app);
  files::SettleChanges(app);
}

// What a signal would say it drops, as the question before it left it.
std::string NoteAtAQuestion(const App& app) {
  files::UpdateTerminationNote(app);
  return rt::TerminationNote();
}

// Each question takes in only what was handed out since the one before, and
// its note still follows every change, undone or written as it was.
TEST_F(UnsavedTest, TheNoteAtEachQuestionFollowsWhatChangedSinceTheQuestionBefore) {
  const std::string job = "krn: unsaved changes dropped: the job's points and lines\n";
  const std::string book = "krn: unsaved changes dropped: the field book\n";
  const struct {
    const char* what;
    void (*first)(App&);
    std::string firstNote;
    void (*second)(App&);
    std::string secondNote;
  } cases[] = {
      {"a coordinate, then back", [](App& a) { a.points.SetX(3, 11); }, job, [](App& a) { a.points.SetX(3, 10); }, ""},
      {"a coordinate written as it was", [](App& a) { a.points.SetX(3, 10); }, "", [](App&) {}, ""},
      {"nothing, then a coordinate", [](App&) {}, "", [](App& a) { a.points.SetY(4, 1); }, job},
      {"new points, then the result menu's undo",
       [](App& a) {
         a.points.Put(7, {"N7", 7, 7, 0, "1"});
         a.points.RaisePointCount(7);
       },
       job, [](App& a) { a.points.Free(7), a.points.SetPointCount(4); }, ""},
      {"a vertex's layer, then back", [](App& a) { a.lines.LineLayer(2) = 3; }, job,
       [](App& a) { a.lines.LineLayer(2) = 0; }, ""},
      {"a vertex's name written as it was", [](App& a) { a.lines.LinePointName(2) = "B"; }, "",
       [](App& a) { a.lines.LinePointName(1) = "C"; }, job},
      {"a record, then back", [](App& a) { a.fieldbook.FieldBookRecord(1) += "0"; }, book,
       [](App& a) { a.fieldbook.FieldBookRecord(1).pop_back(); }, ""},
      {"an attribute written as it was, then another", [](App& a) { a.fieldbook.FieldBookAttribute(1) = ""; }, "",
       [](App& a) { a.fieldbook.FieldBookAttribute(1) = "98"; }, book},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAllData(app);
    app.fieldbook.FieldBookRecord.Dimension(app.fieldbook.FieldBookRecord.Bound());
    SaveSmallJob(app);
    EXPECT_EQ(NoteAtAQuestion(app), "");
    c.first(app);
    EXPECT_EQ(NoteAtAQuestion(app), c.firstNote);
    const size_t taken = app.job.Changes.elementsTaken;
    c.second(app);
    EXPECT_EQ(NoteAtAQuestion(app), c.secondNote);
    // What the second step handed out, each element of each table once.
    EXPECT_LE(app.job.Changes.elementsTaken - taken, 5u);
  }
}

// A step that hands out the whole job and then asks question after question
// (a walk through a table with Enter): each question goes over what changed
// since the one before, not over all the step handed out.
TEST_F(UnsavedTest, AQuestionCostsNoWorkInProportionToWhatTheStepHandedOutBefore) {
  constexpr int kCount = 2000;
  for (int n = 1; n <= kCount; ++n) AddPoint(n, "P" + std::to_string(n), n);
  for (int v = 1; v <= kCount; ++v) app.lines.LinePointNumber(v) = static_cast<int16_t>(v);
  app.lines.LineVertexCount = kCount;
  files::MarkJobSaved(app, "");
  for (int n = 1; n <= kCount; ++n) app.points.SetY(n, 5);
  for (int v = 1; v <= kCount; ++v) app.lines.LineLayer(v) = 1;
  const size_t& taken = app.job.Changes.elementsTaken;
  EXPECT_EQ(NoteAtAQuestion(app), "krn: unsaved changes dropped: the job's points and lines\n");
  const size_t before = taken;
  for (int question = 0; question < 10; ++question) NoteAtAQuestion(app);
  EXPECT_EQ(taken, before);
  for (int n = 1; n <= kCount; ++n) app.points.SetY(n, 2);  // back as saved
  for (int v = 1; v <= kCount; ++v) app.lines.LineLayer(v) = 0;
  EXPECT_EQ(NoteAtAQuestion(app), "");
  EXPECT_EQ(taken, before + 2u * kCount);
}

// A new job clears its tables whole: a clear is noted once, not element by
// element, and the judgement after it goes over nothing of the old job.
TEST_F(UnsavedTest, ANewJobIsNotedOnceNotElementByElement) {
  AddPoint(3, "A", 10);
  app.lines.LineVertexCount = 1;
  files::MarkJobSaved(app, "");
  ClearAllData(app);
  EXPECT_TRUE(app.lines.LineType.HandedOut().empty());
  EXPECT_TRUE(app.points.XColumn().HandedOut().empty());
  const size_t before = app.job.Changes.elementsTaken;
  files::MarkJobSaved(app, "");  // as a read does when it took its file
  EXPECT_EQ(app.job.Changes.elementsTaken, before);
  EXPECT_FALSE(files::FindUnsavedChanges(app).job);
  AddPoint(5, "E", 1);
  EXPECT_TRUE(files::FindUnsavedChanges(app).job);
}

// No command holds a reference to an element across a question; one that did
// would still be seen where the judgement decides (the end's question) and by
// every question after its step ended.
TEST_F(UnsavedTest, AWriteThroughAReferenceHeldAcrossAQuestionIsSeenByTheEndAndTheNextStep) {
  SaveSmallJob(app);
  std::string& record = app.fieldbook.FieldBookRecord(1);
  int16_t& layer = app.lines.LineLayer(2);
  EXPECT_EQ(NoteAtAQuestion(app), "");
  record = "changed";
  layer = 4;
  const UnsavedChanges atTheEnd = files::FindUnsavedChanges(app);
  EXPECT_TRUE(atTheEnd.fieldBook);
  EXPECT_TRUE(atTheEnd.job);
  files::SettleChanges(app);
  EXPECT_EQ(NoteAtAQuestion(app), "krn: unsaved changes dropped: the job's points and lines, the field book\n");
}

// The counters are exact only while no reference to an element is held across
// a question. The checking build holds them against a comparison of the whole
// job at every question: a command that breaks the convention stops there,
// naming both verdicts, whichever way the counters are wrong.
TEST_F(UnsavedTest, AWriteThroughAReferenceHeldAcrossAQuestionStopsTheCheckingBuildThere) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is the checking build's";
#endif
  const struct {
    const char* what;
    void (*breakConvention)(App&);
    const char* stop;
  } cases[] = {
      {"a vertex changed behind the counters",
       [](App& a) {
         int16_t& layer = a.lines.LineLayer(2);
         NoteAtAQuestion(a);
         layer = 4;
       },
       "counters say the job's points and lines are not changed since the save, a comparison of the whole "
       "tables says changed \\(vertex 2\\)"},
      {"a vertex put back behind the counters",
       [](App& a) {
         int16_t& layer = a.lines.LineLayer(2);
         layer = 4;
         NoteAtAQuestion(a);
         layer = 0;
       },
       "counters say the job's points and lines are changed \\(vertex 2\\) since the save, a comparison of the "
       "whole tables says not changed"},
      {"a record changed behind the counters",
       [](App& a) {
         std::string& record = a.fieldbook.FieldBookRecord(1);
         NoteAtAQuestion(a);
         record = "changed";
       },
       "counters say the field book is not changed since the save, a comparison of the whole tables says "
       "changed \\(record 1\\)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAllData(app);
    SaveSmallJob(app);
    c.breakConvention(app);
    EXPECT_DEATH(NoteAtAQuestion(app), c.stop);
  }
}

TEST_F(UnsavedTest, TheFieldBookIsComparedByItsRecordsAndAttributesUpToItsCount) {
  fieldbook::State& f = app.fieldbook;
  EXPECT_FALSE(files::FindUnsavedChanges(app).fieldBook);
  f.FieldBookCount = 1;
  f.FieldBookRecord(1) = "'  123.456  90.0000  45.0000 S1";
  EXPECT_TRUE(files::FindUnsavedChanges(app).fieldBook);  // never saved
  files::MarkFieldBookSaved(app);
  EXPECT_FALSE(files::FindUnsavedChanges(app).fieldBook);
  f.FieldBookAttribute(1) = "98";
  EXPECT_TRUE(files::FindUnsavedChanges(app).fieldBook);
  f.FieldBookAttribute(1).clear();
  f.FieldBookRecord(0) = "the display line is not the book";
  f.FieldBookRecord(2) = "above the count";
  EXPECT_FALSE(files::FindUnsavedChanges(app).fieldBook);
  f.FieldBookCount = 2;
  EXPECT_TRUE(files::FindUnsavedChanges(app).fieldBook);
  f.FieldBookCount = 0;
  EXPECT_FALSE(files::FindUnsavedChanges(app).fieldBook);
}

TEST_F(UnsavedTest, ParcelsAreWhatTheWorkFileHolds) {
  EXPECT_EQ(files::ParcelWorkFileBytes(app), "");  // no "K.D"
  PutParcels("\r\n");
  EXPECT_EQ(files::ParcelWorkFileBytes(app), "");
  PutParcels("D00, 1 ,A1,1,\r\n");
  EXPECT_EQ(files::ParcelWorkFileBytes(app), "D00, 1 ,A1,1,\r\n");
  files::MarkParcelsSaved(app);
  EXPECT_FALSE(files::FindUnsavedChanges(app).parcels);
  PutParcels("D00, 1 ,A1,1,\r\nB01, 3 ,A,\r\n");
  EXPECT_TRUE(files::FindUnsavedChanges(app).parcels);
  std::filesystem::remove(folder / "K.D");
  std::filesystem::create_directory(folder / "K.D");
  EXPECT_EQ(files::ParcelWorkFileBytes(app), "");
}

TEST_F(UnsavedTest, SavingAndReadingTheWholeJobMarkItAndANewJobForgetsItsFile) {
  AddPoint(1, "P1", 100);
  EXPECT_TRUE(files::FindUnsavedChanges(app).job);
  app.job.FileExtension = ".PRN";
  app.job.FileMenuChoice = 1;
  app.job.SubmenuChoice = 1;
  ASSERT_TRUE(files::WriteJobPointFiles(app));
  EXPECT_FALSE(files::FindUnsavedChanges(app).job);
  EXPECT_EQ(app.job.SavedJobFile, folder / "JOB.PRN");

  ClearAllData(app);
  EXPECT_EQ(app.job.SavedJobFile, "");
  app.points.SetPointCount(0);
  app.job.FileMenuChoice = 3;
  LoadCoordinateFile(app);
  EXPECT_EQ(app.points.PointName(1), "P1");
  EXPECT_FALSE(files::FindUnsavedChanges(app).job);
  EXPECT_EQ(app.job.SavedJobFile, folder / "JOB.PRN");
  AddPoint(2, "P2", 1);
  EXPECT_TRUE(files::FindUnsavedChanges(app).job);
}

// The close box in the middle of a command that chose a file to save: the
// end's save of the job, refused, leaves the command's save in hand, so that
// the command left afterwards still drops the empty file its dialog made and
// gives the job its name back.
TEST_F(UnsavedTest, TheEndsRefusedSaveLeavesTheSaveOfTheCommandItInterruptedInHand) {
  AddPoint(1, "P1", 100);
  app.job.FileExtension = ".PRN";
  app.job.FileMenuChoice = 1;
  app.job.SubmenuChoice = 1;
  ASSERT_TRUE(files::WriteJobPointFiles(app));
  AddPoint(2, "P2", 1);
  // The command's dialog, the end's two boxes (save, then OK), Enter after the refusal.
  rt::LoadScript("!file " + folder.path() + "/NEW\n!cancel\n!ok\n\n");
  ShowSaveFileDialog(app);
  ASSERT_TRUE(std::filesystem::exists(folder / "NEW.PRN"));
  chmod((folder / "JOB.PRN").c_str(), 0444);
  EXPECT_FALSE(files::MayDropUnsaved(app, files::FindUnsavedChanges(app), files::DroppedBy::End));
  EXPECT_EQ(app.settings.ZA, "NEW");
  files::DropUnlandedSave(app);
  EXPECT_EQ(app.settings.ZA, "JOB");
  EXPECT_FALSE(std::filesystem::exists(folder / "NEW.PRN"));
  chmod((folder / "JOB.PRN").c_str(), 0644);
}

TEST_F(UnsavedTest, ASimaSaveKeepsTheParcelsOnlyWhenItWritesThem) {
  AddPoint(1, "A", 100);
  PutParcels("D00, 1 ,A1,1,\r\nB01, 1 ,A,\r\nD99,\r\n");
  app.job.FileExtension = ".SIM";
  for (const double choice : {1.1, 1.0}) {
    app.job.FileMenuChoice = choice;
    app.job.SubmenuChoice = choice;
    ASSERT_TRUE(files::WriteSimaJob(app));
    const UnsavedChanges u = files::FindUnsavedChanges(app);
    EXPECT_FALSE(u.job) << choice;
    EXPECT_EQ(u.parcels, choice == 1.1) << choice;
  }
  EXPECT_EQ(app.job.SavedJobFile, folder / "JOB.SIM");
}

}  // namespace

namespace {

// A SIGTERM that comes during the SIMA save's renames is held until they end:
// by then all three files landed, and the signal's note drops nothing.
TEST_F(UnsavedTest, ASignalDuringTheSavesRenamesDropsNothingTheyLanded) {
  AddPoint(1, "A", 100);
  PutParcels("D00, 1 ,A1,1,\r\nB01, 1 ,A,\r\nD99,\r\n");
  WriteHostFile(folder / "K.csv", "row\r\n");
  app.job.FileExtension = ".SIM";
  app.job.FileMenuChoice = 1;
  app.job.SubmenuChoice = 1;
  files::UpdateTerminationNote(app);
  EXPECT_EXIT(
      {
        TerminationSignalsAtDefault();
        rt::InstallTerminationHandlers();
        setenv("KRN_TERM_IN_GROUP", folder.path().c_str(), 1);
        files::WriteSimaJob(app);
        std::_Exit(0);
      },
      testing::ExitedWithCode(128 + SIGTERM),
      testing::AllOf(testing::HasSubstr("krn: ended by SIGTERM once the save under way had landed\n"),
                     testing::Not(testing::HasSubstr("unsaved changes dropped"))));
  EXPECT_TRUE(std::filesystem::exists(folder / "JOB.csv"));
}

// A termination signal that comes after the save dialog made the new file,
// empty, to claim its name, and before the save wrote it (KRN_TERM_AT_CLAIM),
// removes that file as every other end of the save does: no empty job of that
// name is left to be opened later. The point list and the SIMA file alike.
TEST_F(UnsavedTest, ASignalAfterTheDialogClaimedANewNameLeavesNoEmptyFile) {
  for (const char* extension : {".PRN", ".SIM"}) {
    SCOPED_TRACE(extension);
    app.job.FileExtension = extension;
    const std::string chosen = folder / (std::string("NEW") + extension);
    EXPECT_EXIT(
        {
          TerminationSignalsAtDefault();
          rt::InstallTerminationHandlers();
          setenv("KRN_TERM_AT_CLAIM", folder.path().c_str(), 1);
          rt::LoadScript("!file " + chosen + "\n");
          ShowSaveFileDialog(app);
          std::_Exit(0);
        },
        testing::ExitedWithCode(128 + SIGTERM),
        testing::HasSubstr("krn: ended by SIGTERM; files being written were removed"));
    EXPECT_FALSE(std::filesystem::exists(chosen));
  }
}

// A termination signal that comes while the change question waits ends the
// program there, as anywhere: the save's prepared files go, and the job's files
// stay as the other program left them. The point-list and the SIMA save alike.
TEST_F(UnsavedTest, ASignalAtTheChangeQuestionEndsTheSaveLeavingTheFilesAsTheyAre) {
  AddPoint(1, "A", 100);
  struct Signalled {
    int signal;
    const char* extension;
  };
  for (const Signalled c : {Signalled{SIGTERM, ".PRN"}, Signalled{SIGINT, ".SIM"}, Signalled{SIGHUP, ".PRN"}}) {
    SCOPED_TRACE(c.signal);
    app.job.FileExtension = c.extension;
    app.job.FileMenuChoice = 1;
    app.job.SubmenuChoice = 1;
    const std::string job = folder / (std::string("JOB") + c.extension);
    const std::string lines = folder / "JOB.SEN";
    // As this program read them; then another program saves the job.
    WriteHostFile(job, "ours");
    WriteHostFile(lines, "our lines");
    for (const std::string& path : {job, lines}) {
      ASSERT_TRUE(RtOpen(1, path, RtFileMode::Input));
      RtClose(1);
    }
    WriteHostFile(job, "theirs");
    EXPECT_EXIT(
        {
          // Sent to the program, not ignored as the test program may have
          // been started with it (nohup, a script's background job).
          TerminationSignalsAtDefault();
          rt::InstallTerminationHandlers();
          RtOnChangedFile([&](const std::vector<std::string>&, bool) {
            raise(c.signal);
            return true;
          });
          if (std::string(c.extension) == ".SIM") {
            files::WriteSimaJob(app);
          } else {
            files::WriteJobPointFiles(app);
          }
          std::_Exit(0);
        },
        testing::ExitedWithCode(128 + c.signal), testing::HasSubstr("krn: ended by"));
    EXPECT_EQ(ReadHostFile(job), "theirs");
    EXPECT_EQ(ReadHostFile(lines), "our lines");
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      EXPECT_EQ(entry.path().filename().string().find(".krn-"), std::string::npos) << entry.path();
    }
  }
}

// Whether a row of the console holds `utf8`.
bool ConsoleShows(const std::string& utf8) {
  for (int row = 0; row < rt::kConsoleRows; ++row) {
    if (rt::ConsoleRowText(row).find(utf8) != std::string::npos) return true;
  }
  return false;
}

// The job saved as `points` (AFTER.PRN, a point list, or AFTER.SIM, a SIMA
// file) with its lines, as the save dialog chose it; Enter after the report of
// a save `refused`. Whether it saved.
bool SaveAsAfter(App& app, const std::string& points, bool refused) {
  const bool sima = points.ends_with(".SIM");
  app.job.FileExtension = sima ? ".SIM" : ".PRN";
  app.job.FileMenuChoice = 1;
  app.job.SubmenuChoice = 1;
  RtCls();
  rt::LoadScript("!file " + points + (refused ? "\n\n" : "\n"));
  ShowSaveFileDialog(app);
  return sima ? files::WriteSimaJob(app) : files::WriteJobPointFiles(app);
}

// Whether a file holds a save of the job: written, not the old text.
bool HoldsASave(const std::string& text) { return !text.empty() && text != "old"; }

// A rename of the save's group that fails (KRN_RENAME_FAILS: once, as from a
// failing medium) stops the group there: the files renamed before it stay, the
// rest are as they were, and the words say so, naming the file that failed,
// never that the files are as they were while one of them changed. The job is
// not saved by it; the same save again lands the whole group without asking
// about a file that this run itself put in place. Over files this run read,
// and as new files; and a first rename that fails, which changes nothing.
TEST_F(UnsavedTest, ARenameThatFailsInTheGroupIsSaidAsItLeftTheFilesAndTheSaveAgainLandsThem) {
  // The point list renames AFTER.PRN first, then AFTER.SEN; the SIMA save
  // its AFTER.SEN first, then AFTER.SIM.
  struct Failed {
    const char* what;
    bool existing;
    const char* saved;    // the job's file
    const char* failing;  // the file whose rename fails
    const char* other;    // the other file of the group
    bool first;           // the failing rename is the group's first
  };
  for (const Failed c : {Failed{"over the files, the second rename", true, "AFTER.PRN", "AFTER.SEN", "AFTER.PRN", false},
                         Failed{"as new files, the second rename", false, "AFTER.PRN", "AFTER.SEN", "AFTER.PRN", false},
                         Failed{"over the files, the first rename", true, "AFTER.PRN", "AFTER.PRN", "AFTER.SEN", true},
                         Failed{"a SIMA save over the files, the second rename", true, "AFTER.SIM", "AFTER.SIM",
                                "AFTER.SEN", false}}) {
    SCOPED_TRACE(c.what);
    const TempFolder where;
    const std::string failing = where / c.failing;
    const std::string other = where / c.other;
    AddPoint(1, "A", 100);
    if (c.existing) {
      for (const std::string& path : {failing, other}) {
        WriteHostFile(path, "old");
        ASSERT_TRUE(RtOpen(1, path, RtFileMode::Input));
        RtClose(1);
      }
    }
    int asked = 0;
    RtOnChangedFile([&](const std::vector<std::string>&, bool) { return ++asked, true; });
    setenv("KRN_RENAME_FAILS", failing.c_str(), 1);
    EXPECT_FALSE(SaveAsAfter(app, where / c.saved, true));
    EXPECT_TRUE(ConsoleShows(" " + std::string(c.failing) + U8(u8" を書き込めませんでした。")));
    // An input/output error is the device's, never a full disk.
    EXPECT_TRUE(ConsoleShows(U8(u8" 装置に書き込めませんでした。記録媒体や接続を確かめてください。")));
    EXPECT_EQ(ConsoleShows(U8(u8"ファイルは元のままです。")), c.first);
    EXPECT_EQ(ConsoleShows(" " + std::string(c.other) + U8(u8" は保存しました。")), !c.first);
    EXPECT_EQ(ConsoleShows(" " + std::string(c.failing) + U8(u8" は元のままです。")), !c.first);
    EXPECT_EQ(HoldsASave(ReadHostFile(other)), !c.first);
    EXPECT_EQ(std::filesystem::exists(failing), c.existing);
    if (c.existing) {
      EXPECT_EQ(ReadHostFile(failing), "old");
    }
    for (const auto& entry : std::filesystem::directory_iterator(where.path())) {
      EXPECT_EQ(entry.path().filename().string().find(".krn-"), std::string::npos) << entry.path();
    }
    EXPECT_TRUE(files::FindUnsavedChanges(app).job);

    EXPECT_TRUE(SaveAsAfter(app, where / c.saved, false));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(HoldsASave(ReadHostFile(failing)));
    EXPECT_TRUE(HoldsASave(ReadHostFile(other)));
    EXPECT_FALSE(files::FindUnsavedChanges(app).job);
    unsetenv("KRN_RENAME_FAILS");
    RtOnChangedFile(nullptr);
  }
}

// A rename that the medium refuses for the name it gives (EINVAL or EILSEQ,
// KRN_RENAME_FAILS_WITH: a name that file system takes no file by) is said as
// a name that cannot be used, never as a write that is not permitted.
TEST_F(UnsavedTest, ARenameTheMediumRefusesForItsNameIsSaidAsAName) {
  AddPoint(1, "A", 100);
  for (const char* refused : {"EINVAL", "EILSEQ"}) {
    SCOPED_TRACE(refused);
    const TempFolder where;
    setenv("KRN_RENAME_FAILS", (where / "AFTER.PRN").c_str(), 1);
    setenv("KRN_RENAME_FAILS_WITH", refused, 1);
    EXPECT_FALSE(SaveAsAfter(app, where / "AFTER.PRN", true));
    EXPECT_TRUE(ConsoleShows(U8(u8" AFTER.PRN を書き込めませんでした。")));
    EXPECT_TRUE(ConsoleShows(U8(u8" この名前はファイルの名前に使えません。")));
    EXPECT_FALSE(ConsoleShows(U8(u8"書込みが許されていません。")));
    EXPECT_FALSE(std::filesystem::exists(where / "AFTER.PRN"));
    unsetenv("KRN_RENAME_FAILS");
    unsetenv("KRN_RENAME_FAILS_WITH");
  }
}

// A SIGTERM held through a group's renames, the second of which then fails,
// ends the program saying what the group left, as the console would have: the
// file saved and the one left as it was, never that the files are as they were.
TEST_F(UnsavedTest, ASignalHeldThroughAGroupThatAFailedRenameStoppedSaysWhatItLeft) {
  AddPoint(1, "A", 100);
  const std::string failing = folder / "AFTER.SEN";
  EXPECT_EXIT(
      {
        TerminationSignalsAtDefault();
        rt::InstallTerminationHandlers();
        setenv("KRN_TERM_IN_GROUP", folder.path().c_str(), 1);
        setenv("KRN_RENAME_FAILS", failing.c_str(), 1);
        SaveAsAfter(app, folder / "AFTER.PRN", true);
        std::_Exit(0);
      },
      testing::ExitedWithCode(128 + SIGTERM),
      testing::HasSubstr("krn: ended by SIGTERM; the save under way stopped: AFTER.PRN saved, AFTER.SEN as it was\n"));
  EXPECT_TRUE(HoldsASave(ReadHostFile(folder / "AFTER.PRN")));
  EXPECT_FALSE(std::filesystem::exists(failing));
  // Once the console has said what the save left, a signal is one at rest.
  EXPECT_EXIT(
      {
        TerminationSignalsAtDefault();
        rt::InstallTerminationHandlers();
        setenv("KRN_RENAME_FAILS", (folder / "AGAIN.SEN").c_str(), 1);
        SaveAsAfter(app, folder / "AGAIN.PRN", true);
        if (!ConsoleShows(U8(u8" AGAIN.PRN は保存しました。"))) std::_Exit(1);
        raise(SIGTERM);
        std::_Exit(0);
      },
      testing::ExitedWithCode(128 + SIGTERM),
      testing::HasSubstr("krn: ended by SIGTERM; files being written were removed, saved files are as they were\n"));
}

// The names of the leftovers of saves (".krn-" files) in `folder`.
std::vector<std::string> Leftovers(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".krn-") != std::string::npos) names.push_back(entry.path().filename());
  }
  return names;
}

// Runs `run` in a child process as a user whom a folder's mode binds: the
// tests' other user, owner of `folders` and what they hold but `others` (left
// to the user that has them), when the tests run as root; else this one. Its
// exit status (101 for an exception); -1 where no such user can be had.
int AsAUserModesBind(const std::vector<std::string>& folders, const std::function<int()>& run,
                     const std::vector<std::string>& others = {}) {
  uid_t user = geteuid();
  gid_t group = getegid();
  if (user == 0) {
    const std::optional<uid_t> other = OtherUser();
    const passwd* entry = other ? getpwuid(*other) : nullptr;
    if (entry == nullptr) return -1;
    user = entry->pw_uid;
    group = entry->pw_gid;
  }
  // Only what is not the user's yet: a change of owner is a change of state,
  // which the journal of a group would see.
  const auto own = [&](const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && (st.st_uid == user || lchown(path.c_str(), user, group) == 0);
  };
  for (const std::string& folder : folders) {
    if (!own(folder)) return -1;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (std::find(others.begin(), others.end(), entry.path()) == others.end() && !own(entry.path())) return -1;
    }
  }
  const pid_t pid = ForkAlone();
  if (pid == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(group, group, group) != 0 ||
                           setresuid(user, user, user) != 0)) {
      std::_Exit(100);
    }
    try {
      std::_Exit(run());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "failed: %s\n", e.what());
      std::_Exit(101);
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// The checks of a child process: each failure said on standard error and counted.
struct ChildChecks {
  int failed = 0;
  void operator()(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "failed: %s\n", what.c_str());
    ++failed;
  }
};

// A group stopped at a failed rename where the folder then refuses every
// removal (a stick remounted read-only after the error, a share whose rights
// changed) is never completed: not by the next start once the folder takes
// files again, nor by this run's own next read or save there, which remove
// its leftovers and land nothing, so that each file stays as the console said.
// So too where even the journal refuses the mark of a stopped group (the
// medium refuses every write): its note in the configuration folder stands in.
TEST_F(UnsavedTest, AGroupStoppedAtAFailedRenameIsNeverCompletedWhereTheFolderRefusesItsCleanUp) {
  struct Stopped {
    const char* what;
    const char* failing;  // the file whose rename fails: AFTER.PRN first, AFTER.SEN second
    const char* then;     // KRN_RENAME_FAILS_THEN
    // What comes once the folder takes files again: the next start; in the
    // same run a read, then the same save again; or the end of the run.
    enum { kNextStart, kSameRun, kEnd } after;
  };
  for (const Stopped c :
       {Stopped{"the first rename", "AFTER.PRN", "folder read-only", Stopped::kNextStart},
        Stopped{"the second rename", "AFTER.SEN", "folder read-only", Stopped::kNextStart},
        Stopped{"the second rename, the mark refused", "AFTER.SEN", "medium read-only", Stopped::kNextStart},
        Stopped{"the second rename, then again in the run", "AFTER.SEN", "folder read-only", Stopped::kSameRun},
        Stopped{"the mark refused, then again in the run", "AFTER.SEN", "medium read-only", Stopped::kSameRun},
        Stopped{"the second rename, then the end", "AFTER.SEN", "folder read-only", Stopped::kEnd},
        Stopped{"the mark refused, then the end", "AFTER.SEN", "medium read-only", Stopped::kEnd}}) {
    SCOPED_TRACE(c.what);
    const TempFolder where;
    const TempFolder config;
    const bool first = std::string(c.failing) == "AFTER.PRN";
    for (const char* name : {"AFTER.PRN", "AFTER.SEN"}) WriteHostFile(where / name, "old");
    const int stopped = AsAUserModesBind({folder.path(), where.path(), config.path()}, [&] {
      ChildChecks check;
      setenv("KRN_WINDOWS_DIR", config.path().c_str(), 1);
      setenv("KRN_RENAME_FAILS", (where / c.failing).c_str(), 1);
      setenv("KRN_RENAME_FAILS_THEN", c.then, 1);
      AddPoint(1, "A", 100);
      for (const char* name : {"AFTER.PRN", "AFTER.SEN"}) {
        RtOpen(1, where / name, RtFileMode::Input);
        RtClose(1);
      }
      int asked = 0;
      RtOnChangedFile([&](const std::vector<std::string>&, bool) { return ++asked, true; });
      check(!SaveAsAfter(app, where / "AFTER.PRN", true), "the save stopped");
      check(ConsoleShows(" " + std::string(c.failing) + U8(u8" を書き込めませんでした。")), "the file that failed named");
      check(ConsoleShows(U8(u8"ファイルは元のままです。")) == first, "the words of a group of which nothing landed");
      check(ConsoleShows(U8(u8" AFTER.PRN は保存しました。")) == !first, "the file saved named");
      check(!Leftovers(where.path()).empty(), "the folder refused the clean-up");
      if (c.after == Stopped::kNextStart) return check.failed;
      unsetenv("KRN_RENAME_FAILS_THEN");
      chmod(where.path().c_str(), 0700);
      if (c.after == Stopped::kEnd) {
        RtRemoveStoppedGroups();
        check(ReadHostFile(where / "AFTER.SEN") == "old", "the end completes nothing");
        check(Leftovers(where.path()).empty(), "the end removes the stopped group's leftovers");
        return check.failed;
      }
      RtOpen(1, where / "AFTER.SEN", RtFileMode::Input);
      RtClose(1);
      check(ReadHostFile(where / "AFTER.SEN") == "old", "a read completes nothing");
      check(Leftovers(where.path()).empty(), "a read removes the stopped group's leftovers");
      check(SaveAsAfter(app, where / "AFTER.PRN", false), "the same save again lands");
      check(asked == 0, "nothing asked of a file only this run changed");
      check(HoldsASave(ReadHostFile(where / "AFTER.SEN")), "the same save again saved AFTER.SEN");
      return check.failed;
    });
    if (stopped == -1) GTEST_SKIP() << "no user whom a folder's mode binds";
    ASSERT_EQ(stopped, 0);
    if (c.after != Stopped::kNextStart) continue;
    EXPECT_EQ(HoldsASave(ReadHostFile(where / "AFTER.PRN")), !first);
    EXPECT_EQ(ReadHostFile(where / "AFTER.SEN"), "old");
    // The next start, once the folder takes files again.
    chmod(where.path().c_str(), 0700);
    const std::string before = ReadHostFile(where / "AFTER.PRN");
    const int next = AsAUserModesBind({where.path(), config.path()}, [&] {
      setenv("KRN_WINDOWS_DIR", config.path().c_str(), 1);
      RtCompleteInterruptedGroups(where.path());
      return 0;
    });
    ASSERT_EQ(next, 0);
    EXPECT_EQ(ReadHostFile(where / "AFTER.PRN"), before);
    EXPECT_EQ(ReadHostFile(where / "AFTER.SEN"), "old");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(where.path())) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"AFTER.PRN", "AFTER.SEN"}));
  }
}

// A group stopped where its journal refuses the mark and its folder the
// clean-up is noted in the configuration folder whatever that folder holds:
// the notes file of the earlier kind of run whole, with garbage, with a record
// cut short, or with more than 1 MiB of notes; a pipe, a link or another user's
// file at that name or at the notes' own. The save never waits on it, and the
// next start completes nothing and removes what the group left. Where no note
// can be made either, the console says that a later start may complete the
// save, and one does.
TEST_F(UnsavedTest, AStoppedGroupsNoteIsFoundWhateverElseTheConfigurationFolderHolds) {
  const std::string earlier = "krn-stopped-groups";  // the notes file of the earlier kind of run
  const std::string notes = "krn-stopped-notes";
  const std::string head = "krn stopped groups\n";
  // A note of the earlier kind: a journal's folder, name, size and time.
  const std::string record = std::string("/media/stick/JOB") + '\0' + ".krn-group-Ab12Cd" + '\0' + "220 1765700000" + '\0';
  std::string overAMebibyte = head;
  while (overAMebibyte.size() <= (1u << 20)) overAMebibyte += record;
  struct Seeded {
    const char* what;
    std::string others;  // a name in the configuration folder left to the user that made it
    bool noted;          // a note can be made
    std::function<void(const std::string& config)> seed;
  };
  const Seeded cases[] = {
      {"the earlier notes, whole", "", true,
       [&](const std::string& config) { WriteHostFile(config + "/" + earlier, head + record); }},
      {"the earlier notes, garbage", "", true,
       [&](const std::string& config) { WriteHostFile(config + "/" + earlier, "#!\x89 no head\n"); }},
      {"the earlier notes, a record cut short", "", true,
       [&](const std::string& config) { WriteHostFile(config + "/" + earlier, head + record + record.substr(0, 20)); }},
      {"the earlier notes, over 1 MiB", "", true,
       [&](const std::string& config) { WriteHostFile(config + "/" + earlier, overAMebibyte); }},
      {"a pipe at the earlier notes", "", true,
       [&](const std::string& config) { mkfifo((config + "/" + earlier).c_str(), 0600); }},
      {"a link at the earlier notes", "", true,
       [&](const std::string& config) {
         WriteHostFile(config + "/elsewhere", head);
         std::filesystem::create_symlink("elsewhere", config + "/" + earlier);
       }},
      {"another user's file at the earlier notes", earlier, true,
       [&](const std::string& config) { WriteHostFile(config + "/" + earlier, head + record); }},
      {"a pipe at the notes", "", true,
       [&](const std::string& config) { mkfifo((config + "/" + notes).c_str(), 0600); }},
      {"a link at the notes", "", true,
       [&](const std::string& config) {
         std::filesystem::create_directory(config + "/elsewhere");
         std::filesystem::create_directory_symlink("elsewhere", config + "/" + notes);
       }},
      {"another user's file at the notes", notes, true,
       [&](const std::string& config) { WriteHostFile(config + "/" + notes, ""); }},
      {"another user's folder at the notes", notes, false,
       [&](const std::string& config) { std::filesystem::create_directory(config + "/" + notes); }},
      {"the configuration folder read-only", "", false,
       [&](const std::string& config) { chmod(config.c_str(), 0500); }},
  };
  const std::string mayComplete = U8(u8" 中止した保存は、次に起動したときに完了することがあります。");
  for (const Seeded& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder where;
    const TempFolder config;
    for (const char* name : {"AFTER.PRN", "AFTER.SEN"}) WriteHostFile(where / name, "old");
    c.seed(config.path());
    const std::vector<std::string> others = c.others.empty() ? std::vector<std::string>{} : std::vector{config / c.others};
    const int stopped = AsAUserModesBind(
        {folder.path(), where.path(), config.path()},
        [&] {
          // A save that waits on what the configuration folder holds ends here.
          alarm(60);
          ChildChecks check;
          setenv("KRN_WINDOWS_DIR", config.path().c_str(), 1);
          setenv("KRN_RENAME_FAILS", (where / "AFTER.SEN").c_str(), 1);
          setenv("KRN_RENAME_FAILS_THEN", "medium read-only", 1);
          AddPoint(1, "A", 100);
          for (const char* name : {"AFTER.PRN", "AFTER.SEN"}) {
            RtOpen(1, where / name, RtFileMode::Input);
            RtClose(1);
          }
          RtOnChangedFile([&](const std::vector<std::string>&, bool) { return true; });
          check(!SaveAsAfter(app, where / "AFTER.PRN", true), "the save stopped");
          check(ConsoleShows(U8(u8" AFTER.PRN は保存しました。")), "the file saved named");
          check(ConsoleShows(mayComplete) == !c.noted, "said whether a later start may complete the save");
          check(!Leftovers(where.path()).empty(), "the folder refused the clean-up");
          // The end of the run, the folder refusing still: the note stays with the journal.
          RtRemoveStoppedGroups();
          check(!Leftovers(where.path()).empty(), "the folder refused the clean-up at the end");
          return check.failed;
        },
        others);
    if (stopped == -1) GTEST_SKIP() << "no user whom a folder's mode binds";
    EXPECT_EQ(stopped, 0);  // 200: killed, as by the deadline
    if (stopped != 0) continue;
    EXPECT_TRUE(HoldsASave(ReadHostFile(where / "AFTER.PRN")));
    EXPECT_EQ(ReadHostFile(where / "AFTER.SEN"), "old");
    // The next start, once the folders take files again.
    chmod(where.path().c_str(), 0700);
    chmod(config.path().c_str(), 0700);
    const int next = AsAUserModesBind(
        {where.path(), config.path()},
        [&] {
          setenv("KRN_WINDOWS_DIR", config.path().c_str(), 1);
          RtCompleteInterruptedGroups(where.path());
          return 0;
        },
        others);
    ASSERT_EQ(next, 0);
    EXPECT_EQ(HoldsASave(ReadHostFile(where / "AFTER.SEN")), !c.noted);
    EXPECT_TRUE(Leftovers(where.path()).empty());
    // The note went with its journal; what stood elsewhere is as it was.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(config / notes))) {
      EXPECT_TRUE(std::filesystem::is_empty(config / notes));
    }
    if (std::filesystem::is_directory(config / "elsewhere")) {
      EXPECT_TRUE(std::filesystem::is_empty(config / "elsewhere"));
    } else if (std::filesystem::exists(config / "elsewhere")) {
      EXPECT_EQ(ReadHostFile(config / "elsewhere"), head);
    }
  }
}

// A stop that an earlier kind of run noted in its file of notes
// ("krn-stopped-groups", appended to record by record) is kept too: its record
// is found wherever it stands in that file, and the group is never completed.
TEST_F(UnsavedTest, AStopNotedInTheEarlierFileOfNotesIsNeverCompleted) {
  const std::string head = "krn stopped groups\n";
  const std::string other = std::string("/media/stick/JOB") + '\0' + ".krn-group-Ab12Cd" + '\0' + "220 1765700000" + '\0';
  std::string overAMebibyte;
  while (overAMebibyte.size() <= (1u << 20)) overAMebibyte += other;
  struct Earlier {
    const char* what;
    std::function<std::string(const std::string& record)> notes;
  };
  const Earlier cases[] = {
      {"whole", [&](const std::string& record) { return head + other + record; }},
      {"behind garbage", [&](const std::string& record) { return "#!\x89 no head\n" + other.substr(3) + record; }},
      {"behind a record cut short", [&](const std::string& record) { return head + other.substr(0, 20) + '\0' + record; }},
      {"behind over 1 MiB of notes", [&](const std::string& record) { return head + overAMebibyte + record; }},
  };
  for (const Earlier& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder where;
    const TempFolder config;
    for (const char* name : {"AFTER.PRN", "AFTER.SEN"}) WriteHostFile(where / name, "old");
    chmod(config.path().c_str(), 0500);  // this run can note nothing there
    const int stopped = AsAUserModesBind({folder.path(), where.path(), config.path()}, [&] {
      setenv("KRN_WINDOWS_DIR", config.path().c_str(), 1);
      setenv("KRN_RENAME_FAILS", (where / "AFTER.SEN").c_str(), 1);
      setenv("KRN_RENAME_FAILS_THEN", "medium read-only", 1);
      AddPoint(1, "A", 100);
      return SaveAsAfter(app, where / "AFTER.PRN", true) ? 1 : 0;
    });
    if (stopped == -1) GTEST_SKIP() << "no user whom a folder's mode binds";
    ASSERT_EQ(stopped, 0);
    chmod(where.path().c_str(), 0700);
    chmod(config.path().c_str(), 0700);
    // The earlier kind of run's note of the journal, as it stands.
    std::string journal;
    for (const std::string& name : Leftovers(where.path())) {
      if (name.starts_with(".krn-group-")) journal = name;
    }
    ASSERT_FALSE(journal.empty());
    struct stat st {};
    ASSERT_EQ(lstat((where / journal).c_str(), &st), 0);
    const std::string record = where.path() + '\0' + journal + '\0' + std::to_string(st.st_size) + ' ' +
                               std::to_string(st.st_mtim.tv_sec) + '\0';
    WriteHostFile(config / "krn-stopped-groups", c.notes(record));
    const int next = AsAUserModesBind({where.path(), config.path()}, [&] {
      setenv("KRN_WINDOWS_DIR", config.path().c_str(), 1);
      RtCompleteInterruptedGroups(where.path());
      return 0;
    });
    ASSERT_EQ(next, 0);
    EXPECT_EQ(ReadHostFile(where / "AFTER.SEN"), "old");
    EXPECT_TRUE(Leftovers(where.path()).empty());
  }
}

}  // namespace
