#include "runtime/dialogs.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "runtime/console.h"
#include "runtime/desktop.h"
#include "runtime/desktop_hooks.h"
#include "runtime/errors.h"
#include "runtime/events.h"
#include "runtime/events_state.h"
#include "runtime/folders.h"
#include "runtime/runtime.h"
#include "runtime/text.h"

namespace {

namespace fs = std::filesystem;
using Answer = rt::ScriptAnswer;

// CP932 text as one transcript line: UTF-8, control characters as blanks.
std::string NoteText(std::string_view cp932) {
  std::string text(cp932);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return rt::Cp932ToUtf8(text);
}

void CheckOwner(RtWindowId owner, const std::source_location& where) {
  if (owner == RtWindowId::Printer) RtRaise(kErrIllegalArgument, where);
}

// A message box's buttons, icon and owner: error 5 for any the box has not.
void CheckBox(int buttons, int icon, RtWindowId owner, const std::source_location& where) {
  CheckOwner(owner, where);
  if (buttons != kButtonsOk && buttons != kButtonsOkCancel && buttons != kButtonsOkCancelCancelDefault) {
    RtRaise(kErrIllegalArgument, where);
  }
  if (icon < kIconNone || icon > kIconWarning) RtRaise(kErrIllegalArgument, where);
}

enum class DialogKind { Open, Save };

// Refuses the answer (rt::RefuseScriptLine): no path comes of it.
std::optional<fs::path> Refuse(const Answer& answer, std::string_view what, const std::string& path,
                               std::string_view why) {
  rt::RefuseScriptLine(answer.line, "the " + std::string(what) + " cannot give \"" + path +
                                        "\": " + std::string(why));
  return std::nullopt;
}

// The entry a dialog's answer names, as the program will read or write it: the
// host name (rt::HostName) of the answer's CP932 form, checked as the dialog
// would; none when the answer is refused. The answer's own fit is judged on the
// text as typed, the folder and the file on the entry, and a refusal quotes
// the text as typed.
std::optional<fs::path> ChosenPath(DialogKind kind, const Answer& answer,
                                   std::string_view proposedName) {
  const std::string_view what = kind == DialogKind::Open ? "open dialog" : "save dialog";
  const bool typed = answer.kind == Answer::Kind::File;
  const std::string written = typed ? answer.path : rt::HostName(proposedName);
  if (written.empty()) return Refuse(answer, what, written, "no file name");
  if (typed) {
    const std::string problem = rt::WholeNameProblem(written, "the name has no Shift-JIS form");
    if (!problem.empty()) return Refuse(answer, what, written, problem);
  }
  // A name is taken from the job's folder, the current one: where that is gone,
  // only a full name can say where the file goes.
  if (!written.starts_with('/') && rt::ReachableCurrentFolder().empty()) {
    return Refuse(answer, what, written,
                  "the job's folder cannot be reached; give the full name, from \"/\"");
  }
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(written), error).lexically_normal();
  if (error || !absolute.has_filename()) return Refuse(answer, what, written, "no file name");
  const fs::path path = rt::HostName(rt::Utf8ToCp932(absolute.string()));
  if (fs::is_directory(path, error)) return Refuse(answer, what, written, "it is a folder");
  if (!fs::is_directory(path.parent_path(), error)) {
    return Refuse(answer, what, written, "no such folder");
  }
  if (kind == DialogKind::Open && !fs::is_regular_file(path, error)) {
    return Refuse(answer, what, written, "no such file");
  }
  // The job's folder itself may hold a letter CP932 lacks.
  const std::string problem = rt::WholeNameProblem(path.string(), "the name has no Shift-JIS form");
  if (!problem.empty()) return Refuse(answer, what, written, problem);
  return path;
}

// The desktop's file chooser in place of the script's answer. The note names
// the entry the program reads or writes.
std::string DesktopChoice(DialogKind kind, std::string_view title, std::string_view proposedName,
                          std::string_view typeList, std::string_view shownNote, RtWindowId owner,
                          const std::string& note) {
  const std::string pick = rt::DesktopCalls().fileDialog(
      kind == DialogKind::Open ? rt::DesktopDialogKind::Open : rt::DesktopDialogKind::Save, title,
      proposedName, typeList, shownNote, owner);
  if (kind == DialogKind::Save) CurrentRuntime().events->savePick = pick;
  if (pick == kDialogCancelled) {
    RtNote(note + "cancel");
    return pick;
  }
  const std::string chosen = rt::Utf8ToCp932(pick);
  RtNote(note + rt::HostName(chosen));
  return chosen;
}

// The proposal the desktop's chooser opens with. A name alone opens in the
// current folder, the job's; where that is gone (removed, or behind a mount
// whose server went away) the chooser would open on the root folder, so it
// opens in the home folder, and the console says why.
std::string DesktopProposal(std::string_view proposedName) {
  if (rt::Cp932ToUtf8(proposedName).find('/') != std::string::npos ||
      !rt::ReachableCurrentFolder().empty()) {
    return std::string(proposedName);
  }
  const std::string home = rt::Utf8ToCp932(rt::HomeFolder());
  if (RtPos() > 0) RtPrintStr("", true);
  RtPrintStr(" 仕事のフォルダに届きません（消されたか、接続が切れています）。", true);
  RtPrintStr(" ホームフォルダ " + home + " で開きます。", true);
  return home + (home.ends_with('/') ? "" : "/") + std::string(proposedName);
}

std::string FileDialog(DialogKind kind, std::string_view title, std::string_view proposedName,
                       std::string_view typeList, std::string_view shownNote, RtWindowId owner,
                       const std::source_location& where) {
  CheckOwner(owner, where);
  const bool open = kind == DialogKind::Open;
  const std::string note = std::string(open ? "[open] " : "[save] ") + NoteText(title) + " -> ";
  if (rt::DesktopActive()) {
    return DesktopChoice(kind, title, DesktopProposal(proposedName), typeList, shownNote, owner,
                         note);
  }
  const std::string shown = std::string(open ? "[open] " : "[save] ") + NoteText(title);
  for (;;) {
    const Answer answer = rt::TakeScriptAnswer(open ? "an open dialog" : "a save dialog", shown);
    if (answer.kind == Answer::Kind::Cancel || answer.kind == Answer::Kind::Ended) {
      RtNote(note + "cancel");
      return std::string(kDialogCancelled);
    }
    // A refused answer leaves the dialog open for the next one.
    if (const std::optional<fs::path> path = ChosenPath(kind, answer, proposedName)) {
      const std::string chosen = path->string();
      RtNote(note + chosen);
      return rt::Utf8ToCp932(chosen);
    }
  }
}

}  // namespace

int RtMessageBox(std::string_view text, std::string_view caption, int buttons, int icon,
                 RtWindowId owner, std::source_location where) {
  CheckBox(buttons, icon, owner, where);
  bool cancel = false;
  if (rt::DesktopActive()) {
    cancel = rt::DesktopCalls().messageBox(text, caption, buttons, icon, owner) == 1;
  } else {
    Answer answer = rt::TakeScriptAnswer("a message box", "[message] " + NoteText(text));
    while (answer.kind == Answer::Kind::File) {
      rt::RefuseScriptLine(answer.line, "!file, but a message box is open: \"" + NoteText(text) + "\"");
      answer = rt::TakeScriptAnswer("a message box", "[message] " + NoteText(text));
    }
    // After the final close request nobody answers either: a box whose
    // default is Cancel (one that guards another program's file) keeps it.
    const bool ended = answer.kind == Answer::Kind::Ended &&
                       (!answer.finalClose || buttons == kButtonsOkCancelCancelDefault);
    cancel = (answer.kind == Answer::Kind::Cancel || ended) && buttons != kButtonsOk;
  }
  RtNote("[message] " + NoteText(text) + (cancel ? " -> Cancel" : " -> OK"));
  return cancel ? 1 : 0;
}

void RtMessageBoxBeforeEnd(std::string_view text, std::string_view caption, int icon, RtWindowId owner,
                           std::source_location where) {
  CheckBox(kButtonsOk, icon, owner, where);
  if (rt::DesktopActive()) rt::DesktopCalls().messageBox(text, caption, kButtonsOk, icon, owner);
  RtNote("[message] " + NoteText(text) + " -> OK");
}

std::string RtFileOpenDialog(std::string_view title, std::string_view proposedName,
                             std::string_view typeList, RtWindowId owner,
                             std::source_location where) {
  return FileDialog(DialogKind::Open, title, proposedName, typeList, {}, owner, where);
}

bool RtSaveChooserAskedAbout(std::string_view cp932Path) {
  const std::string& pick = CurrentRuntime().events->savePick;
  return rt::DesktopActive() && pick != kDialogCancelled && pick == rt::HostPath(cp932Path);
}

std::string RtFileSaveDialog(std::string_view title, std::string_view proposedName,
                             std::string_view typeList, std::string_view note, RtWindowId owner,
                             std::source_location where) {
  return FileDialog(DialogKind::Save, title, proposedName, typeList, note, owner, where);
}
