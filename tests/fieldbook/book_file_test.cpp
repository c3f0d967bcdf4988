// The field-book file: its lines, written and read back, appended, through the
// editor copy, in the radiation format, and refused without harm.
#include "fieldbook/book_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/app.h"
#include "fieldbook/book.h"
#include "fieldbook/records.h"
#include "files/unsaved.h"
#include "runtime/console.h"
#include "runtime/events.h"
#include "runtime/temp_folder.h"
#include "support/u8.h"

namespace {

const std::string kSight = "' 123.456  90.1234  45.0000  1.500 A1";  // 37 columns
const std::string kLevel = "'P2         25.300  1.2000";              // 26 columns

struct Book {
  std::unique_ptr<App> app = std::make_unique<App>();
  TempFolder folder;
  Book() { app->shell.DataFolder = folder.path() + "/"; }
  fieldbook::State& f() { return app->fieldbook; }
  void Add(const std::string& record, const std::string& attribute = "") {
    f().FieldBookCount += 1;
    f().FieldBookRecord(f().FieldBookCount) = record;
    f().FieldBookAttribute(f().FieldBookCount) = attribute;
  }
  void Write(const std::string& name) {
    app->job.ChosenFilePath = folder / name;
    WriteFieldBookFile(*app);
  }
  bool Read(const std::string& name, bool append) {
    app->job.ChosenFilePath = folder / name;
    return ReadFieldBookFile(*app, append);
  }
};

TEST(FieldBookFile, WritesPaddedLinesAndReadsThemBack) {
  Book b;
  b.Add("*A                B                 1.500 ");
  b.Add(kSight, "98");
  b.Add(kLevel, "12A(X)");
  b.Add(fieldbook::TurningRecord(kSight, 1.45), "LOST");
  b.Write("JOB.Y");
  const std::string written = ReadHostFile(b.folder / "JOB.Y");
  EXPECT_EQ(written,
            "\r\n"
            "*A                B                 1.500   \r\n" +
                kSight + "       98\r\n" + kLevel + "        12A(X)\r\n" + fieldbook::TurningRecord(kSight, 1.45) +
                "\r\n");

  Book r;
  r.app->job.ChosenFilePath = b.folder / "JOB.Y";
  ASSERT_TRUE(ReadFieldBookFile(*r.app, false));
  EXPECT_EQ(r.f().FieldBookCount, 4);
  EXPECT_EQ(r.f().FieldBookRecord(0), "");
  EXPECT_EQ(r.f().FieldBookRecord(2), kSight + "       ");
  EXPECT_EQ(r.f().FieldBookAttribute(2), "98");
  EXPECT_EQ(r.f().FieldBookRecord(3), kLevel + "        12A(X)");
  EXPECT_EQ(r.f().FieldBookAttribute(3), "");
  EXPECT_EQ(r.f().FieldBookRecord(4), fieldbook::TurningRecord(kSight, 1.45));
}

// The book's own file is the one the end's save writes it to: the last file
// it was written to or read from whole, never a copy the program makes for
// itself (the input's automatic copy, which the next input pass writes over,
// or the editor copy), nor a file only appended from.
TEST(FieldBookFile, ABookWrittenOrReadWholeIsKeptButNotThroughACopy) {
  Book b;
  const auto unsaved = [&b] { return files::FindUnsavedChanges(*b.app).fieldBook; };
  const std::string& file = b.f().FieldBookFile;
  b.Add(kSight, "98");
  EXPECT_TRUE(unsaved());
  for (const char* copy : {"krnb.y", "KRNB-2.Y"}) {
    b.Write(copy);
    EXPECT_TRUE(unsaved()) << copy;
    ASSERT_TRUE(b.Read(copy, false)) << copy;
    EXPECT_TRUE(unsaved()) << copy;
    EXPECT_EQ(file, "") << copy;
  }
  b.Add(kLevel);
  b.app->job.ChosenFilePath = b.app->shell.DataFolder + "T.D";
  WriteFieldBookFile(*b.app);
  ASSERT_TRUE(ReadFieldBookFile(*b.app, false));
  EXPECT_TRUE(unsaved());
  EXPECT_EQ(file, "");
  b.Write("JOB.Y");
  EXPECT_FALSE(unsaved());
  EXPECT_EQ(file, b.folder / "JOB.Y");
  WriteHostFile(b.folder / "MORE.Y", "\r\nN more\r\n");
  ASSERT_TRUE(b.Read("MORE.Y", true));  // appended: in no one file, and JOB.Y stays its file
  EXPECT_TRUE(unsaved());
  EXPECT_EQ(file, b.folder / "JOB.Y");
  b.Write("krnb-10.y");
  EXPECT_EQ(file, b.folder / "JOB.Y");
  ASSERT_TRUE(b.Read("JOB.Y", false));
  EXPECT_FALSE(unsaved());
  b.Write("krnbx.y");  // a file of the user's own
  EXPECT_EQ(file, b.folder / "krnbx.y");
  // A cleared book is a new one: the old one's file is no place for it.
  ClearFieldBook(*b.app);
  EXPECT_EQ(file, "");
}

TEST(FieldBookFile, AppendKeepsTheBookAndABadFileChangesNothing) {
  Book b;
  for (int i = 1; i <= 5; ++i) b.Add("N note " + std::to_string(i));
  WriteHostFile(b.folder / "TWO.Y", "\r\nN first\r\nN second\r\n");
  ASSERT_TRUE(b.Read("TWO.Y", true));
  EXPECT_EQ(b.f().FieldBookCount, 7);
  EXPECT_EQ(b.f().FieldBookRecord(5), "N note 5");
  EXPECT_EQ(b.f().FieldBookRecord(7), "N second");

  WriteHostFile(b.folder / "EMPTY.Y", "");
  EXPECT_FALSE(b.Read("EMPTY.Y", false));
  EXPECT_FALSE(b.Read("MISSING.Y", false));
  EXPECT_EQ(b.f().FieldBookCount, 7);
  EXPECT_EQ(b.f().FieldBookRecord(1), "N note 1");

  // A file that would carry the book past record 9999 is refused whole.
  std::string big = "\r\n";
  for (int i = 0; i < 9993; ++i) big += "N x\r\n";
  WriteHostFile(b.folder / "BIG.Y", big);
  EXPECT_FALSE(b.Read("BIG.Y", true));
  EXPECT_EQ(b.f().FieldBookCount, 7);
  EXPECT_TRUE(b.Read("BIG.Y", false));
  EXPECT_EQ(b.f().FieldBookCount, 9993);
}

TEST(FieldBookFile, EmptyBookWritesNothing) {
  Book b;
  WriteHostFile(b.folder / "OLD.Y", "old");
  b.Write("OLD.Y");
  EXPECT_EQ(ReadHostFile(b.folder / "OLD.Y"), "old");
}

// The file menu's write of an empty book says so before any dialog: no file is
// made (not even an empty one) and the job keeps its name.
TEST(FieldBookFile, SavingAnEmptyBookSaysSoAndMakesNoFile) {
  Book b;
  b.app->settings.ZA = "JOB";
  rt::LoadScript("1\n!file " + (b.folder / "NEW.Y") + "\n");
  FieldBookFileMenu(*b.app);
  EXPECT_FALSE(std::filesystem::exists(b.folder / "NEW.Y"));
  EXPECT_EQ(b.app->settings.ZA, "JOB");
  bool said = false;
  for (int row = 0; row < rt::kConsoleRows; ++row)
    said = said || rt::ConsoleRowText(row).find(U8(u8"野帳にデータがありません")) != std::string::npos;
  EXPECT_TRUE(said);
}

// A double-byte character is never cut in half: an attribute whose last
// character stands across its 30 bytes comes back without it, and one across
// the record's end goes whole to the attribute.
TEST(FieldBookFile, ADoubleByteCharacterAcrossAFieldsEndIsNeverCutInHalf) {
  const std::string kanji = "\x8A\xBF\x8E\x9A";  // two double-byte characters
  Book b;
  b.Add(kSight, std::string(29, 'x') + kanji);
  b.Write("JOB.Y");
  ASSERT_TRUE(b.Read("JOB.Y", false));
  EXPECT_EQ(b.f().FieldBookAttribute(1), std::string(29, 'x'));
  b.Write("AGAIN.Y");
  EXPECT_EQ(ReadHostFile(b.folder / "AGAIN.Y"), ReadHostFile(b.folder / "JOB.Y").substr(0, 2 + 44 + 29) + "\r\n");

  const std::string across = kLevel + std::string(8, ' ') + "ABCDEFGHI" + kanji + "Z";  // 漢 in bytes 44-45
  const fieldbook::BookLine line = fieldbook::ParseBookLine(across, false);
  EXPECT_EQ(line.record, kLevel + std::string(8, ' ') + "ABCDEFGHI ");
  EXPECT_EQ(line.attribute, kanji + "Z");
}

TEST(FieldBookFile, EditorCopyPutsTheHorizontalReadingFirstAndLeavesLevelReadingsIntact) {
  Book b;
  b.Add(kSight, "98");
  b.Add(kLevel);
  b.Add(fieldbook::TurningRecord(kSight, 1.45));
  b.f().ZJ = 1;  // the editor copy is always written in the ordinary format
  b.Write("T.D");
  EXPECT_EQ(b.f().ZJ, 0);
  const std::string copy = ReadHostFile(b.folder / "T.D");
  EXPECT_NE(copy.find("\r\n'  45.0000 123.456  90.1234  1.500 A1       98\r\n"), std::string::npos) << copy;
  EXPECT_NE(copy.find("\r\n" + kLevel + "        \r\n"), std::string::npos) << copy;
  const std::string sight = b.f().FieldBookRecord(1);
  const std::string turning = b.f().FieldBookRecord(3);
  ASSERT_TRUE(b.Read("T.D", false));
  EXPECT_EQ(b.f().FieldBookRecord(1), sight + "       ");
  EXPECT_EQ(b.f().FieldBookAttribute(1), "98");
  EXPECT_EQ(b.f().FieldBookRecord(2), kLevel + "        ");
  EXPECT_EQ(b.f().FieldBookRecord(3), turning);
}

TEST(FieldBookFile, RadiationFormatWritesHeadingsAndObservations) {
  Book b;
  const std::string observation = "' 123.456  90.1234  45.0000  1.500 P7       ";
  const std::string heading = "*S1       B1        1.500";
  b.f().FieldBookCount = 8;  // records 1 to 6 are the empty gaps of the log
  b.f().FieldBookRecord(7) = observation + heading;
  b.f().FieldBookRecord(8) = "'  50.000  90.0000  10.0000  1.500 P8       (0.5/0)  7=";
  b.f().ZJ = 1;
  b.Write("RAD.Y");
  EXPECT_EQ(ReadHostFile(b.folder / "RAD.Y"),
            "\r\n" + heading + "\r\n' 123.456  90.1234  45.0000  1.500 P7\r\n"
            "'  50.000  90.0000  10.0000  1.500 P8       (0.5/0)\r\n");
  EXPECT_EQ(b.f().ZJ, 0);
}

}  // namespace
