#include "files/changed_files.h"

#include <algorithm>
#include <array>

#include "core/app.h"
#include "core/constants.h"
#include "files/file_dialogs.h"
#include "points/spreadsheet_input.h"
#include "runtime/dialogs.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace {

constexpr std::string_view kCaption = "測量ケルノ君";
constexpr std::array<std::string_view, 6> kJobExtensions = {".PRN", ".SEN", ".SIM", ".CSV", ".Y", ".RSN"};
// The work files whose names a job file could also have.
constexpr std::array<std::string_view, 2> kWorkFileNames = {core::kSurveyCsvName, points::kSpreadsheetFileName};

}  // namespace

namespace files {

std::string ChangedFileQuestionText(std::string_view fileName) {
  return std::string(fileName) + " は読込後に変更されています。上書きしますか";
}

bool IsJobFile(const App& app, std::string_view path) {
  const std::string extension = RtUcase(SplitJobPath(path).extension);
  if (std::find(kJobExtensions.begin(), kJobExtensions.end(), extension) == kJobExtensions.end()) return false;
  for (std::string_view work : kWorkFileNames) {
    if (RtSameFile(path, app.shell.DataFolder + std::string(work))) return false;
  }
  return true;
}

bool MayReplaceChangedFile(const App& app, std::string_view path) {
  if (!IsJobFile(app, path)) return true;
  const JobPath parts = SplitJobPath(path);
  // Enter must not write over what another program saved: Cancel is the default.
  return RtMessageBox(ChangedFileQuestionText(parts.name + parts.extension), kCaption,
                      kButtonsOkCancelCancelDefault, kIconWarning, RtWindowId::Main) == 0;
}

void AskBeforeReplacingChangedFiles(const App& app) {
  RtOnChangedFile([&app](std::string_view path) { return MayReplaceChangedFile(app, path); });
}

}  // namespace files
