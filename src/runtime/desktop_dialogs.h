// Message boxes and file dialogs of the desktop backend: GTK message dialogs and
// file choosers, modal, over the window that owns them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/desktop_module.h"
#include "runtime/window_id.h"

namespace rt {

// One entry of a dialog's type list: its label as written (UTF-8) and the glob
// patterns of its files, matching the letters in either case.
struct DesktopFileType {
  std::string label;
  std::vector<std::string> patterns;
};

// The entries of a type list ("entry;entry", each entry's patterns
// comma-separated between its parentheses; CP932). An empty pattern offers
// nothing, and "*.*" offers every file, as on the system the lists were made for.
std::vector<DesktopFileType> ParseTypeList(std::string_view typeList);

// A glob that matches `pattern` with its ASCII letters in either case.
std::string CaseInsensitiveGlob(std::string_view pattern);

// What the save dialog's name field holds once the user typed over its
// proposal. GTK selects only the proposal's stem ("SAMPLE" of "SAMPLE.SIM"), so
// a name typed with the proposal's extension stands before it a second time
// ("DAY.SIM.SIM", in either case): it keeps the one typed ("DAY.SIM"). Any other
// name or path comes back as it is. UTF-8.
std::string WithOneProposedExtension(std::string_view chosen, std::string_view proposedName);

// RtMessageBox on the desktop (arguments already checked): 0 OK, 1 Cancel.
int DesktopMessageBox(std::string_view text, std::string_view caption, int buttons, int icon,
                      RtWindowId owner);

// RtFileOpenDialog / RtFileSaveDialog on the desktop: the chosen path as the
// chooser names it (UTF-8, the name it asked about before replacing a file)
// or kDialogCancelled. A name without a Shift-JIS form, or one that holds
// "\", which the program takes for a folder separator, is refused with a
// message and the dialog is shown again. A save's name field keeps one
// extension as it is typed (WithOneProposedExtension), so it shows the name
// that is saved, and the dialog asks before it replaces a file of that name. `note` (CP932, lines
// split at "\n"; empty for none) stands in a warning bar above the files.
std::string DesktopFileDialog(DesktopDialogKind kind, std::string_view title,
                              std::string_view proposedName, std::string_view typeList,
                              std::string_view note, RtWindowId owner);

}  // namespace rt
