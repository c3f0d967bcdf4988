#include "files/changed_files.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "core/app.h"
#include "core/constants.h"
#include "files/file_dialogs.h"
#include "points/spreadsheet_input.h"
#include "runtime/dialogs.h"
#include "runtime/folders.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace {

constexpr std::array<std::string_view, 6> kJobExtensions = {".PRN", ".SEN", ".SIM", ".CSV", ".Y", ".RSN"};
// The work files whose names a job file could also have: they are the
// program's when they lie in the data folder or a folder of the program's
// inside it.
constexpr std::array<std::string_view, 2> kWorkFileNames = {core::kSurveyCsvName, points::kSpreadsheetFileName};

namespace fs = std::filesystem;

// The (CP932) folder with its links resolved, ending in "/".
std::string ResolvedFolder(const std::string& folder) {
  std::error_code error;
  std::string resolved = fs::weakly_canonical(rt::HostPath(folder.empty() ? "." : folder), error).string();
  while (!resolved.empty() && resolved.back() == '/') resolved.pop_back();
  return resolved + "/";
}

// The folder is `outer` or lies inside it.
bool IsInside(const std::string& folder, const std::string& outer) {
  return ResolvedFolder(folder).starts_with(ResolvedFolder(outer));
}

}  // namespace

namespace files {

std::string ChangedFileQuestionText(std::string_view fileName) {
  return std::string(fileName) + " は読込後に変更されています。上書きしますか";
}

bool IsJobFile(const App& app, std::string_view path) {
  const JobPath parts = SplitJobPath(path);
  const std::string extension = RtUcase(parts.extension);
  if (std::find(kJobExtensions.begin(), kJobExtensions.end(), extension) == kJobExtensions.end()) return false;
  const bool workName = std::find(kWorkFileNames.begin(), kWorkFileNames.end(), parts.name + parts.extension) !=
                        kWorkFileNames.end();
  return !workName || !IsInside(parts.folder, app.shell.DataFolder);
}

bool MayReplaceChangedFile(const App& app, std::string_view path) {
  if (!IsJobFile(app, path)) return true;
  // Enter must not write over what another program saved: Cancel is the default.
  return RtMessageBox(ChangedFileQuestionText(FileNameOf(path)), core::kProgramCaption,
                      kButtonsOkCancelCancelDefault, kIconWarning, RtWindowId::Main) == 0;
}

void AskBeforeReplacingChangedFiles(const App& app) {
  RtOnChangedFile([&app](std::string_view path) { return MayReplaceChangedFile(app, path); });
}

}  // namespace files
