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
#include "ui/input.h"

namespace {

constexpr std::array<std::string_view, 6> kJobExtensions = {".PRN", ".SEN", ".SIM", ".CSV", ".Y", ".RSN"};
// The work files whose names a job file could also have: they are the
// program's when they lie in the data folder, a folder of the program's inside
// it, or the program's work folder wherever it was made.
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

// The file names one after the other: "A.SIM、A.SEN".
std::string NamesOf(const std::vector<std::string>& fileNames) {
  std::string names;
  for (const std::string& name : fileNames) names += (names.empty() ? "" : "、") + name;
  return names;
}

// What Cancel at a change question keeps in sight above the next question:
// what was not written (`notWritten`), whose the file on disk is (`theirs`),
// and how to keep both.
void SayBothCanBeKept(App& app, const std::string& notWritten, const std::string& theirs) {
  KeepInSight(app, notWritten);
  KeepInSight(app, theirs);
  KeepInSight(app, " 両方を残すには、別の名前で保存してください。");
}

}  // namespace

namespace files {

std::string ChangedFileQuestionText(const std::vector<std::string>& fileNames, bool again) {
  return NamesOf(fileNames) + (again ? " は上書きの確認後にも変更されています。上書きしますか"
                                     : " は読込後に変更されています。上書きしますか");
}

std::string ChangedDrawingQuestionText(const std::string& fileName, bool again) {
  return " " + fileName + (again ? " は、上書きの確認後にもほかのプログラムが書き込んでいます。上書きしますか"
                                 : " は、ファイルを選んだ後にほかのプログラムが書き込んでいます。上書きしますか");
}

bool IsJobFile(const App& app, std::string_view path) {
  const JobPath parts = SplitJobPath(path);
  const std::string extension = RtUcase(parts.extension);
  if (std::find(kJobExtensions.begin(), kJobExtensions.end(), extension) == kJobExtensions.end()) return false;
  const bool workName = std::find(kWorkFileNames.begin(), kWorkFileNames.end(), parts.name + parts.extension) !=
                        kWorkFileNames.end();
  if (!workName) return true;
  const std::string& work = app.shell.WorkFolder;
  return !IsInside(parts.folder, app.shell.DataFolder) && (work.empty() || !IsInside(parts.folder, work));
}

bool MayReplaceChangedDrawing(App& app, const std::vector<std::string>& paths, bool again) {
  const std::string& drawing = app.dxf.DrawingPath;
  const auto changed = std::find_if(paths.begin(), paths.end(), [&drawing](const std::string& path) {
    return !drawing.empty() && RtSameFile(path, drawing);
  });
  if (changed == paths.end()) return true;
  const std::string name = AskedFileName(*changed);
  // Enter must not write over what another program wrote: Cancel is the default.
  if (RtMessageBox(ChangedDrawingQuestionText(name, again), core::kProgramCaption, kButtonsOkCancelCancelDefault,
                   kIconWarning, RtWindowId::Main) == 0) {
    return true;
  }
  SayBothCanBeKept(app, " 図面を書き込みませんでした。", " いまの " + name + " はほかのプログラムが書き込んだものです。");
  return false;
}

bool MayReplaceChangedFiles(App& app, const std::vector<std::string>& paths, bool again) {
  if (!MayReplaceChangedDrawing(app, paths, again)) return false;
  // The file the user saved first, then the rest of its group as they were written.
  const std::string saved = JobFilePath(app);
  std::vector<std::string> names;
  for (const std::string& path : paths) {
    if (!IsJobFile(app, path)) continue;
    const auto at = RtSameFile(path, saved) ? names.begin() : names.end();
    names.insert(at, FileNameOf(path));
  }
  if (names.empty()) return true;
  // Enter must not write over what another program saved: Cancel is the default.
  if (RtMessageBox(ChangedFileQuestionText(names, again), core::kProgramCaption, kButtonsOkCancelCancelDefault,
                   kIconWarning, RtWindowId::Main) == 0) {
    return true;
  }
  SayBothCanBeKept(app, " 保存しませんでした。", " いまの " + NamesOf(names) + " はほかのプログラムが保存したものです。");
  return false;
}

void AskBeforeReplacingChangedFiles(App& app) {
  RtOnChangedFile([&app](const std::vector<std::string>& paths, bool again) {
    return MayReplaceChangedFiles(app, paths, again);
  });
}

}  // namespace files
