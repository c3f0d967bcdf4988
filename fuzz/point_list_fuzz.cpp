// The point-list file: an input is the job file JOB.PRN, loaded as the command
// line loads a job (every point from number 1 on, line vertices from the
// attributes, no connection-line file beside it). A job that loads is saved as
// the point file of a save without its lines (W1.PRN), that file loaded into a
// fresh job and saved again (W2.PRN): the job read back holds the points read
// first, as far as the file holds them (names up to 115 bytes, coordinates to 4
// decimals), and the two saves are the same file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/app.h"
#include "files/coordinate_file_menu.h"
#include "files/file_dialogs.h"
#include "fuzz_support.h"

namespace {

// The longest name the file holds.
constexpr int kLongestName = 115;

// Loads the job file `name`.PRN of the scratch folder into `app`.
void Load(App& app, const std::string& name) {
  fuzz::UseScratchJob(app);
  app.settings.ZA = name;
  app.job.FileMenuChoice = 0;
  LoadCoordinateFile(app);
}

// Saves every point of `app` as `name`.PRN (no connection-line file); the bytes
// written.
std::string Save(App& app, const std::string& name) {
  app.settings.ZA = name;
  app.job.FileMenuChoice = 0;
  app.job.SubmenuChoice = 0;
  fuzz::MustSucceed("the save of a job that was read", [&] {
    if (!files::WriteJobPointFiles(app)) throw 0;
  });
  return fuzz::FileBytes(fuzz::Scratch::Get() / (name + ".PRN"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    fuzz::WriteFile(fuzz::Scratch::Get() / "JOB.PRN", data, size);
    App app;
    Load(app, "JOB");
    const std::string written = Save(app, "W1");
    App again;
    fuzz::MustSucceed("the point list the program wrote", [&] { Load(again, "W1"); });
    fuzz::SamePointsAgain("the point list", app, again, kLongestName, 4, 4);
    fuzz::SameAgain("the point list", written, Save(again, "W2"));
  });
  return 0;
}
