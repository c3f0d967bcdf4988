#include "core/work_files.h"

#include "core/app.h"

std::string core::WorkFilePath(const App& app, std::string_view name) {
  const std::string& folder = app.shell.WorkFolder.empty() ? app.shell.DataFolder : app.shell.WorkFolder;
  return folder + std::string(name);
}
