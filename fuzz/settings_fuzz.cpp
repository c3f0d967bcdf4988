// The settings files: an input is KRN2000.DEF in the data folder, read as the
// start-up and the settings screen's load read a settings file, the values not
// taken reported as they are there; then the settings screen's rows and the lines a save would write are made from what was
// read, and the mouse calibration rewrites the file as it does after a
// calibration. Before that, the settings read are saved as the settings screen
// saves them, that file read into fresh settings (every value taken) and saved
// again: the same file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "runtime/files.h"
#include "core/app.h"
#include "shell/settings_file.h"
#include "shell/settings_screen.h"

namespace {

constexpr int kSettingsFile = 4;

// Reads the settings file `name` of the scratch folder into `app`; the lines of
// the values not taken.
std::vector<std::string> Read(App& app, const std::string& name) {
  fuzz::UseScratchFolders(app);
  ApplyDefaultSettings(app);
  RtOpen(kSettingsFile, name, RtFileMode::Input);
  std::vector<std::string> refused = ReadSettings(app);
  RtClose(kSettingsFile);
  return refused;
}

// Saves the settings of `app` as `name`; the bytes written.
std::string Save(App& app, const std::string& name) {
  RtOpen(kSettingsFile, name, RtFileMode::Output);
  WriteSettingsLines(app);
  RtCommit(kSettingsFile);
  return fuzz::FileBytes(fuzz::Scratch::Get() / name);
}

void RoundTrip(App& app) {
  const std::string written = Save(app, "W1.DEF");
  App again;
  std::vector<std::string> refused;
  fuzz::MustSucceed("the read of the settings the program saved", [&] { refused = Read(again, "W1.DEF"); });
  if (!refused.empty()) fuzz::Violated("the settings the program saved were not taken: " + refused.front());
  fuzz::SameAgain("the settings file", written, Save(again, "W2.DEF"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    fuzz::WriteFile(fuzz::Scratch::Get() / "KRN2000.DEF", data, size);
    App app;
    ReportRefusedSettings("KRN2000.DEF", Read(app, "KRN2000.DEF"));
    BuildSettingsList(app);
    RoundTrip(app);
    RewriteMouseCalibration(app);
  });
  return 0;
}
