// A save over a job file that changed on disk since this program last read or
// wrote it (another program saved the job meanwhile) asks first, naming the
// file; Cancel, the default, keeps the file and the save is dropped. So does
// the drawing of the DXF menu, in its own words, over a file that is not the
// one its save dialog saw. The runtime's writer remembers how each file stood
// and asks this question (RtOnChangedFile) before it replaces one that
// changed, whichever command writes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct App;

namespace files {

// "SAMPLE.PRN は読込後に変更されています。上書きしますか" for the file
// `fileNames` names; several are named one after the other ("A.SIM、A.SEN は…").
// `again`: asked once more in the same save, after a yes, about files changed
// (or made) since: "SAMPLE.PRN は上書きの確認後にも変更されています。上書きしますか",
// so that the user sees that this is a newer save than the one just allowed.
std::string ChangedFileQuestionText(const std::vector<std::string>& fileNames, bool again = false);

// " KOJI1.DXF は、ファイルを選んだ後にほかのプログラムが書き込んでいます。上書きしますか":
// the drawing of the DXF menu, never read, is not the file its save dialog saw
// (another program wrote its name since); `fileName` as the question names it
// (AskedFileName). `again` as ChangedFileQuestionText takes it:
// " KOJI1.DXF は、上書きの確認後にもほかのプログラムが書き込んでいます。上書きしますか".
std::string ChangedDrawingQuestionText(const std::string& fileName, bool again = false);

// A file of a job (a point list, connection-line, SIMA, land survey table,
// field-book or alignment file: .PRN .SEN .SIM .csv .Y .RSN in any case), not
// one of the program's work files ("K.csv", "x.csv") in the data folder, a
// folder of the program's own inside it, or its work folder wherever it lies.
bool IsJobFile(const App& app, std::string_view path);

// The question before a writer replaces the changed files `paths` (one save,
// a group's files together): asked once, about the job files among them only,
// naming the job's file in hand first (the file the user saved), with Cancel as
// its default button; `again` as ChangedFileQuestionText takes it. True when
// they may be replaced. Cancel says, and keeps in sight above the next
// question, that nothing was saved, that the files on disk are the other
// program's, and how to keep both.
bool MayReplaceChangedFiles(App& app, const std::vector<std::string>& paths, bool again = false);

// The question before the drawing in hand (dxf::State::DrawingPath), when it
// is among the changed files `paths`, is replaced: asked in the drawing's own
// words (ChangedDrawingQuestionText), Cancel the default. True when it may be
// replaced, or is not among them. Cancel says, and keeps in sight above the
// next question, that the drawing was not written, that the file at its name
// is the other program's, and how to keep both, as a save's Cancel says it.
// MayReplaceChangedFiles asks it first.
bool MayReplaceChangedDrawing(App& app, const std::vector<std::string>& paths, bool again = false);

// Asks MayReplaceChangedFiles from now on, for every writer of this run.
void AskBeforeReplacingChangedFiles(App& app);

}  // namespace files
