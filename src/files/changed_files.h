// A save over a job file that changed on disk since this program last read or
// wrote it (another program saved the job meanwhile) asks first, naming the
// file; Cancel, the default, keeps the file and the save is dropped. The
// runtime's writer remembers how each file stood and asks this question
// (RtOnChangedFile) before it replaces one that changed, whichever command
// writes it.
#pragma once

#include <string>
#include <string_view>

struct App;

namespace files {

// "SAMPLE.PRN は読込後に変更されています。上書きしますか" for the file `fileName`.
std::string ChangedFileQuestionText(std::string_view fileName);

// A file of a job (a point list, connection-line, SIMA, land survey table,
// field-book or alignment file: .PRN .SEN .SIM .csv .Y .RSN in any case), not
// one of the program's work files ("K.csv", "x.csv") in the data folder or a
// folder of the program's own inside it.
bool IsJobFile(const App& app, std::string_view path);

// The question before a writer replaces the changed file `path`: asked for a
// job file only, with Cancel as its default button. True when it may be replaced.
bool MayReplaceChangedFile(const App& app, std::string_view path);

// Asks MayReplaceChangedFile from now on, for every writer of this run.
void AskBeforeReplacingChangedFiles(const App& app);

}  // namespace files
