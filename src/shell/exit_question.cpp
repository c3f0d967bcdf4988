// The end of the program with changes that no file holds: the question that
// command 11 and the main window's close request ask, the save it offers, and
// what is said when nobody can answer.
#include <cstdio>
#include <string>
#include <string_view>

#include "core/app.h"
#include "files/unsaved.h"
#include "files/unsaved_question.h"
#include "runtime/errors.h"
#include "runtime/events.h"
#include "runtime/termination.h"
#include "shell/program.h"

bool MayEndProgram(App& app) {
  const files::UnsavedChanges unsaved = files::FindUnsavedChanges(app);
  if (!unsaved.Any()) return true;
  if (rt::InputHasEnded()) {
    const std::string note = "krn: the input ended; " + files::DroppedChangesNote(unsaved) + "\n";
    std::fputs(note.c_str(), stderr);
    return true;
  }
  return files::MayDropUnsaved(app, unsaved, files::DroppedBy::End);
}

int RunProgram(App& app) {
  struct ForgetWorkFiles {
    App& app;
    ~ForgetWorkFiles() {
      for (int slot : app.shell.WorkFileSlots) rt::ForgetTemporary(slot);
      app.shell.WorkFileSlots.clear();
    }
  } forget{app};
  try {
    rt::TakeMemoryReserve();
    return RunTrampoline(app, ProgramStart);
  } catch (...) {
    // The end comes some other way than through the end's question: what
    // it drops is said, and the work files go as at a normal end.
    try {
      const std::string note = files::DroppedChangesNote(files::FindUnsavedChanges(app));
      if (!note.empty()) std::fprintf(stderr, "krn: the program ended; %s\n", note.c_str());
    } catch (...) {
      // Nothing more can be said.
    }
    try {
      RtCloseAll();
    } catch (...) {
      // A file that cannot be put in place keeps what it held.
    }
    RemoveWorkFiles(app);
    throw;
  }
}
