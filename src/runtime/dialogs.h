// Modal message boxes and the open and save dialogs.
//
// On the desktop they are GTK dialogs (the type list gives the file filters).
// Headless use answers each from the script: the next line must be !ok, !cancel
// or (for a dialog) !file PATH. A script that has ended cancels a dialog and a
// message box, except that the close question of its final close request is
// answered OK (events.h), and so is any box after it but one whose default is
// Cancel (kButtonsOkCancelCancelDefault), which is cancelled. Each writes one line into the transcript:
//   [message] 　終了してもいいですか -> OK
//   [open] ﾌｧｲﾙ読込 -> /home/user/job/A.PRN
//   [save] ﾌｧｲﾙ書込 -> cancel
#pragma once

#include <source_location>
#include <string>
#include <string_view>

#include "runtime/window_id.h"

enum RtMessageButtons : int {
  kButtonsOk = 0,        // OK alone
  kButtonsOkCancel = 1,  // OK and Cancel, OK the default (Enter)
  // OK and Cancel, Cancel the default: for a question whose OK drops work.
  kButtonsOkCancelCancelDefault = 2,
};

enum RtMessageIcon : int {
  kIconNone = 0,
  kIconQuestion = 1,
  kIconInformation = 2,
  kIconWarning = 3,
};

// Shows `text` (CP932) in a message box captioned `caption`, owned by `owner`,
// and returns the button pressed: 0 OK, 1 Cancel. A box with OK alone always
// gives 0. The default button only matters on the desktop; a script answers
// !ok or !cancel whichever it is (a !file there is refused, rt::RefuseScriptLine).
// Unknown buttons or icon, and the printer as owner, are error 5.
int RtMessageBox(std::string_view text, std::string_view caption, int buttons, int icon,
                 RtWindowId owner = RtWindowId::Main,
                 std::source_location where = std::source_location::current());

// The box with OK alone that says why the program ends, shown just before it
// ends. On the desktop it waits for its OK as RtMessageBox does. Headless it
// takes no answer: what a script or a person typed ahead was meant for a
// program that runs, and no answer changes the end; its transcript line reads
// as a box answered OK.
void RtMessageBoxBeforeEnd(std::string_view text, std::string_view caption, int icon,
                           RtWindowId owner = RtWindowId::Main,
                           std::source_location where = std::source_location::current());

// The open dialog (an existing file only) and the save dialog (any file name in
// an existing folder; taking an existing file is confirmed): a title, the
// proposed file name and the type list ("entry;entry", each entry's patterns
// comma-separated between its parentheses), in the current folder; a proposed
// path ("/" before its name) proposes its name in its folder. Return the
// full path chosen (CP932, "/" between folders), or the one character 27 when
// cancelled. The printer as owner is error 5.
//
// The save dialog's `note` (CP932, lines split at "\n"; empty for none) is
// shown in the dialog above its files: why the name chosen before was refused,
// which the dialog asking again would otherwise hide. Headless it is not shown:
// the console, which the script's answers do not cover, holds it.
//
// Headless: !file PATH chooses PATH (relative to the current folder), !ok the
// proposed name in the current folder (a proposed path as it stands). A path the dialog could not give (a
// missing file to open, a missing folder, a folder, a name that has no Shift-JIS
// form, no proposed name to take, a name without its folder where the current
// folder cannot be reached) is refused (rt::RefuseScriptLine): a person at a
// terminal is told why and the dialog waits for the next answer; a script from
// a file or a pipe stops with an error.
//
// On the desktop a proposed name without a folder opens the chooser in the
// current folder, or, where that cannot be reached, in the home folder, which
// the console says.
std::string RtFileOpenDialog(std::string_view title, std::string_view proposedName,
                             std::string_view typeList, RtWindowId owner = RtWindowId::Main,
                             std::source_location where = std::source_location::current());
std::string RtFileSaveDialog(std::string_view title, std::string_view proposedName,
                             std::string_view typeList, std::string_view note = {},
                             RtWindowId owner = RtWindowId::Main,
                             std::source_location where = std::source_location::current());

// Whether the desktop's save chooser asked about the file at `cp932Path`
// before it gave it back: only where the entry the program writes there
// (rt::HostPath) is the name the chooser gave back. A name the program
// completed after the chooser returned, or one whose entry is spelt otherwise
// (a name typed with 〜 where the file is spelt with ～), was not asked about.
bool RtSaveChooserAskedAbout(std::string_view cp932Path);

// What a dialog returns when cancelled.
inline constexpr std::string_view kDialogCancelled = "\x1b";
