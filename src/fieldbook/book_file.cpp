/*
 * Writes the field book to a text file, reads it back, and runs the file menu and the editor round
 * trip. A write builds every line first, in the ordinary or the radiation layout, and only then
 * opens file 1; ZJ and the book's file change only after the write succeeds. A read loads the
 * whole file with ReadAllLines and checks capacity before the book is cleared or changed.
 * TakeAsTheBooksFile binds the book to a file after a whole write or a replacing read, except for
 * the editor copy and the automatic copies.
 */
#include "fieldbook/book_file.h"

#include <cmath>
#include <string_view>

#include "core/app.h"
#include "core/columns.h"
#include "core/routines.h"
#include "core/sound.h"
#include "core/work_files.h"
#include "fieldbook/book.h"
#include "fieldbook/records.h"
#include "files/coordinate_management.h"
#include "files/file_dialogs.h"
#include "files/unsaved.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/programs.h"
#include "runtime/text.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/navigator.h"

using columns::Columns;

namespace {

constexpr int kBookFile = 1;
constexpr int kGuideFileMenu = 24;
constexpr int kGuideEditor = 251;
// A "'" line's attribute: bytes 45 to 74.
constexpr int kAttributeStart = 45;
constexpr int kAttributeLength = 30;

bool IsEditorCopy(const App& app, const std::string& path) { return path == core::WorkFilePath(app, "T.D"); }

// The field-book input's automatic copy, "krnb.y" or a numbered "krnb-N.y" (in
// any case): the next input pass writes over it, so it keeps the book for no one.
bool IsAutoSaveCopy(const std::string& path) {
  // Only the name after the last '/' is compared, in upper case, so folders and letter case do not
  // matter.
  const size_t slash = path.find_last_of('/');
  const std::string name = RtUcase(slash == std::string::npos ? path : path.substr(slash + 1));
  if (!name.starts_with("KRNB") || !name.ends_with(".Y")) return false;
  // The middle is what lies between "KRNB" and ".Y". "KRNB.Y" leaves it empty (a copy),
  // "KRNB-12.Y" leaves "-12" (a copy), and "KRNB-.Y" or "KRNBX.Y" is not a copy. A name that
  // passes both checks has at least 6 bytes, so the length subtraction cannot wrap.
  const std::string_view middle = std::string_view(name).substr(4, name.size() - 6);
  if (middle.empty()) return true;
  return middle.size() > 1 && middle[0] == '-' &&
         middle.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
}

// After the whole book was written to `path` or read from it: the book is what
// that file holds, and the file is the book's own, unless it is a copy.
void TakeAsTheBooksFile(App& app, const std::string& path) {
  // A copy neither marks the book saved nor becomes FieldBookFile, so a later save at the end
  // still goes to the user's own file.
  if (IsEditorCopy(app, path) || IsAutoSaveCopy(path)) return;
  files::MarkFieldBookSaved(app);
  app.fieldbook.FieldBookFile = path;
}

// The reference number of a radiation record ending in "=": the digits before it.
int ReferenceOf(const std::string& record, size_t& start) {
  // Starts on the "=" and walks back over digits: for "  7=", start ends at 2, the digits "7" give
  // 7, and the caller keeps "  " as the observation text.
  start = record.size() - 1;
  while (start > 0 && rt::IsDigit(record[start - 1])) --start;
  return static_cast<int>(std::lround(RtVal(record.substr(start, record.size() - 1 - start))));
}

[[noreturn]] void RepeatLastCommandJump() { JumpTo(EntryOf(Routines().RepeatLastCommand)); }

void SaveFieldBookAs(App& app) {
  // An empty book stops here, before the dialog, so no file is created and the job keeps its name.
  if (!fieldbook::BookToWrite(app)) return;
  ShowSaveFileDialog(app);
  // A cancelled dialog leaves the path empty and leaves through RepeatLastCommand without
  // returning.
  if (app.job.ChosenFilePath.empty()) RepeatLastCommandJump();
  try {
    WriteFieldBookFile(app);
  } catch (const RtError& error) {
    // Kept by the user (another program saved it since): not a failure to write.
    fieldbook::SayFileRefused(app.job.ChosenFilePath, error.number() == kErrReplaceDeclined
                                                          ? " は保存しませんでした。ファイルはそのままです"
                                                          : " に書けません。ファイルはそのままです");
    // A failed write reports the path and then drops the pending save, so the book is not taken as
    // saved.
    files::DropUnlandedSave(app);
  }
}

void ReadChosenFieldBook(App& app, bool append) {
  if (!files::ChooseFileToRead(app)) RepeatLastCommandJump();
  // EndRead receives whether the read took the file, so a refused read is finished the same way as
  // one that succeeded.
  files::EndRead(app, ReadFieldBookFile(app, append));
}

}  // namespace

void fieldbook::SayFileRefused(const std::string& path, const char* why) {
  RtColor(2);
  RtPrintStr(" " + path + why, true);
  RtColor(7);
}

void fieldbook::SayReadRefused(App& app, const std::string& path, const char* why) {
  // The menu shown next clears the window: the words stay in sight above it.
  KeepInSight(app, " " + path + why, 2);
}

bool fieldbook::BookToWrite(const App& app) {
  if (app.fieldbook.FieldBookCount > 0) return true;
  RtColor(2);
  RtPrintStr(" 野帳にデータがありません。ファイルは書きません", true);
  RtColor(7);
  return false;
}

bool fieldbook::ReadAllLines(App& app, const std::string& path, std::vector<std::string>& lines) {
  if (!RtFileExists(path)) {
    fieldbook::SayReadRefused(app, path, " が見つかりません。野帳はそのままです");
    return false;
  }
  try {
    RtOpen(kBookFile, path, RtFileMode::Input);
    // EOF is tested before each line, so every line up to the end of the file is kept, including
    // empty ones.
    for (std::string line; !RtEof(kBookFile);) {
      RtLineInputVar(kBookFile, line);
      lines.push_back(line);
    }
    RtClose(kBookFile);
  } catch (const RtError&) {
    // File 1 is closed on failure too, so the next open of the same file number does not fail
    // because it is still open.
    RtClose(kBookFile);
    fieldbook::SayReadRefused(app, path, " を読めません。野帳はそのままです");
    return false;
  }
  if (lines.empty()) {
    fieldbook::SayReadRefused(app, path, " は空です。野帳はそのままです");
    return false;
  }
  return true;
}

bool fieldbook::IsTraverseLayout(const std::string& record) {
  const std::string kind = KindOf(record);
  // byte 23 (index 22) must hold the decimal point, which tells the traverse layout apart from a
  // level reading whose point is in byte 22.
  return (kind == "'" || kind == "T") && record.size() >= 28 && record[22] == '.';
}

std::string fieldbook::ToEditorOrder(const std::string& line) {
  // The kind byte stays first and bytes 19-27 (9 bytes) move ahead of bytes 2-18 (17 bytes), so
  // the horizontal reading fills bytes 2-10. FromEditorOrder takes bytes 11-27 and then 2-10,
  // which restores the original order.
  return line.substr(0, 1) + Columns(line, 19, 27) + Columns(line, 2, 18) + RtMid(line, 28);
}

std::string fieldbook::FromEditorOrder(const std::string& line) {
  return line.substr(0, 1) + Columns(line, 11, 27) + Columns(line, 2, 10) + RtMid(line, 28);
}

std::vector<std::string> fieldbook::OrdinaryFileLines(const RtTable<std::string>& records,
                                                      const RtTable<std::string>& attributes, int count,
                                                      bool editorCopy) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(count));
  for (int i = 1; i <= count; ++i) {
    const std::string& record = records(i);
    // A record under 45 bytes is padded and cut to exactly 44 bytes so that its attribute starts
    // at byte 45; a longer record is written without its attribute.
    std::string line = record.size() < 45 ? RtLeft(record + "        ", 44) + attributes(i) : record;
    if (editorCopy && IsTraverseLayout(line)) line = ToEditorOrder(line);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> fieldbook::RadiationFileLines(const RtTable<std::string>& records, int count) {
  std::vector<std::string> lines;
  // Keeps the index of the last record written in full, so that a reference to it does not repeat
  // its heading.
  int lastFull = -1;  // no record written in full yet
  for (int i = 1; i <= count; ++i) {
    const std::string& record = records(i);
    if (record.empty()) continue;
    if (record.ends_with("=")) {
      size_t start = 0;
      const int referred = ReferenceOf(record, start);
      // A reference to 0, to a record beyond count, or to the record just written in full adds no
      // heading line.
      if (referred != lastFull && referred >= 1 && referred <= count) {
        lines.push_back(RtTrim(RtRight(records(referred), 25)));
      }
      lines.push_back(RtTrim(record.substr(0, start)));
      continue;
    }
    lines.push_back(RtTrim(RtRight(record, 25)));
    lines.push_back(RtTrim(RtLeft(record, 43)));
    lastFull = i;
  }
  return lines;
}

fieldbook::BookLine fieldbook::ParseBookLine(const std::string& line, bool editorCopy) {
  const std::string text = editorCopy && IsTraverseLayout(line) ? FromEditorOrder(line) : line;
  if (KindOf(text) != "'") return {text, ""};
  // Neither part ends inside a double-byte character: one that stands across
  // the record's end goes whole to the attribute (the record takes a blank for
  // it), one across the attribute's end is left out.
  constexpr int kRecordLength = kAttributeStart - 1;
  // The record may come back one byte short of 44 when a double-byte character crosses the limit;
  // attributeStart stays at that short length so that the attribute starts with the whole
  // character.
  std::string record = rt::CutBytes(text, kRecordLength);
  const size_t attributeStart = record.size();
  // The blank fills only a record whose line goes on past it; a short line stays short.
  if (text.size() > record.size()) record.resize(static_cast<size_t>(kRecordLength), ' ');
  return {record, rt::CutBytes(std::string_view(text).substr(attributeStart), kAttributeLength)};
}

void WriteFieldBookFile(App& app) {
  fieldbook::State& f = app.fieldbook;
  if (f.FieldBookCount == 0) return;
  const std::string path = app.job.ChosenFilePath;
  const bool editorCopy = IsEditorCopy(app, path);
  const int count = static_cast<int>(f.FieldBookCount);
  // Every line is built before the file is opened, so a failure while building leaves the file on
  // disk untouched.
  const std::vector<std::string> lines =
      f.ZJ != 0 && !editorCopy ? fieldbook::RadiationFileLines(f.FieldBookRecord, count)
                               : fieldbook::OrdinaryFileLines(f.FieldBookRecord, f.FieldBookAttribute, count, editorCopy);
  // The file number is released first, because an open that is still held would make the new open
  // fail.
  RtClose(kBookFile);
  try {
    RtOpen(kBookFile, path, RtFileMode::Output);
    // The empty first line stands in the place of the display line, record 0, which is not
    // written.
    RtPrintToFile(kBookFile, "");
    for (const std::string& line : lines) RtPrintToFile(kBookFile, line);
    RtCommit(kBookFile);
  } catch (const RtError&) {
    RtClose(kBookFile);
    // The error is raised again after closing, so ZJ, FieldBookFile and the sound are left as they
    // were.
    throw;
  }
  f.ZJ = 0;
  TakeAsTheBooksFile(app, path);
  PlaySound(app, "ding.wav");
}

void SaveFieldBookToItsFile(App& app) {
  app.job.ChosenFilePath = app.fieldbook.FieldBookFile;
  WriteFieldBookFile(app);
}

bool ReadFieldBookFile(App& app, bool append) {
  fieldbook::State& f = app.fieldbook;
  const std::string path = app.job.ChosenFilePath;
  std::vector<std::string> lines;
  if (!fieldbook::ReadAllLines(app, path, lines)) return false;
  const double first = append ? f.FieldBookCount : 0;
  // The first line becomes record 0 and is not counted. ReadAllLines never returns an empty list,
  // so lines.size() - 1 cannot wrap.
  if (first + static_cast<double>(lines.size() - 1) > fieldbook::kRecordCapacity) {
    fieldbook::SayReadRefused(app, path, " は野帳に入りきりません (9999件まで)。野帳はそのままです");
    return false;
  }
  // The book is cleared only after every check has passed, so a refused read leaves it whole.
  if (!append) ClearFieldBook(app);
  const bool editorCopy = IsEditorCopy(app, path);
  for (size_t i = 0; i < lines.size(); ++i) {
    RtPrintStr(lines[i], true);
    const fieldbook::BookLine read = fieldbook::ParseBookLine(lines[i], editorCopy);
    const double index = i == 0 ? 0 : first + static_cast<double>(i);
    f.FieldBookRecord(index) = read.record;
    f.FieldBookAttribute(index) = read.attribute;
  }
  f.FieldBookCount = first + static_cast<double>(lines.size() - 1);
  // A book read whole is what its file holds; one appended to is not, and
  // keeps the file it had.
  if (!append) TakeAsTheBooksFile(app, path);
  PlaySound(app, "notify.wav");
  return true;
}

void FieldBookFileMenu(App& app) {
  app.job.FileExtension = ".Y";
  FieldBookFileMenuWithExtension(app);
}

void FieldBookFileMenuWithExtension(App& app) {
  RtPrintStr(" ﾌｧｲﾙ 1:ｶｷｺﾐ  2:ﾖﾐｺﾐ  3:ﾂｲｶ  4:ｴﾃﾞｨﾀ ", false);
  app.input.GuideNumber = kGuideFileMenu;
  InputMenuChoice(app);
  const double choice = std::round(app.input.AnswerValue);
  // The tests run one after another on the same answer, and a cancelled dialog jumps away inside
  // the called routine.
  if (choice == 1) SaveFieldBookAs(app);
  if (choice == 2) ReadChosenFieldBook(app, false);
  if (choice == 3) ReadChosenFieldBook(app, true);
  if (choice == 4) OpenFileInEditor(app);
}

Jump OpenFieldBookFileMenu(App& app) {
  FieldBookFileMenu(app);
  return {FieldBookMenu};
}

Jump TransferFieldBookFile(App& app) {
  FieldBookFileMenu(app);
  return {EntryOf(Routines().TransferMenu)};
}

void EditFieldBookInEditor(App& app) {
  const std::string path = core::WorkFilePath(app, "T.D");
  app.job.ChosenFilePath = path;
  // WriteFieldBookFile writes nothing for an empty book; the read back then finds no file and
  // leaves the book as it was.
  WriteFieldBookFile(app);
  app.input.GuideNumber = kGuideEditor;
  ShowGuideNext(app);
  ReleaseTopmost(app);
  // The editor is waited for before the book is read back, and the topmost state is released
  // around the call so that the editor's window can come to the front.
  RtShell(app.settings.VZ, path, true, 8, rt::ProgramRole::kEditor);
  RestoreTopmost(app);
  ReadFieldBookFile(app, false);
  // The work copy is deleted whether or not the read back took it, and it never becomes
  // FieldBookFile.
  RtKill(path);
}
