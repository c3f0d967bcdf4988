/*
 * Composes work-file paths under the work folder, or under the data folder when none is set, and
 * words the CP932 console sentence about a file the runtime's move kept.
 */
#include "core/work_files.h"

#include "core/app.h"
#include "runtime/text.h"

std::string core::WorkFilePath(const App& app, std::string_view name) {
  const std::string& folder = app.shell.WorkFolder.empty() ? app.shell.DataFolder : app.shell.WorkFolder;
  return folder + std::string(name);
}

std::string core::KeptFileWords(const rt::KeptFile& file) {
  const std::string from = rt::Utf8ToCp932(file.from);
  // An empty destination means the file never moved and stays at its old place.
  if (file.to.empty()) return from + " は " + rt::Utf8ToCp932(file.folder) + " に移せないため、その場所に残しました";
  if (file.outOfFolder) {
    return from + " は " + rt::Utf8ToCp932(file.folder) + " に移せないため、" + rt::Utf8ToCp932(file.to) + " に残しました";
  }
  return from + " は " + rt::Utf8ToCp932(file.to) + " に残しました";
}
