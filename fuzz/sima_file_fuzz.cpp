// The SIMA file: an input is JOB.SIM, read as the SIMA menu's read in place of
// the job reads it (its parcel lines go to the parcel work file), then written
// again with its parcels as the menu's full write would write it. That file is
// read into a fresh job and written once more: the job read back holds the
// points read first (names up to 115 bytes, X and Y to the file's 6 decimals, Z
// to 4), and the two writes are the same file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/app.h"
#include "files/file_dialogs.h"
#include "files/sima_file.h"
#include "fuzz_support.h"

namespace {

// The longest name the file holds: its field of 16 bytes and 99 behind it.
constexpr int kLongestName = 115;

// Reads JOB.SIM of the scratch folder in place of the job.
void Read(App& app) {
  fuzz::UseScratchJob(app);
  app.job.FileExtension = ".SIM";
  app.job.FileMenuChoice = 3;
  ReadSimaFile(app);
}

// Writes the points and parcels as JOB.SIM; the bytes written, or nothing when
// the write was refused (a parcel line that cannot be cut).
std::string Write(App& app) {
  app.job.FileMenuChoice = 1;
  app.job.SubmenuChoice = 1;
  if (!files::WriteSimaJob(app)) return {};
  return fuzz::FileBytes(fuzz::Scratch::Get() / "JOB.SIM");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    fuzz::WriteFile(fuzz::Scratch::Get() / "JOB.SIM", data, size);
    App app;
    Read(app);
    const std::string written = Write(app);
    if (written.empty()) return;
    App again;
    std::string rewritten;
    fuzz::MustSucceed("the SIMA file the program wrote", [&] { Read(again); });
    fuzz::SamePointsAgain("the SIMA file", app, again, kLongestName, 6, 4);
    fuzz::MustSucceed("the write of a SIMA file the program wrote", [&] {
      rewritten = Write(again);
      if (rewritten.empty()) throw 0;
    });
    fuzz::SameAgain("the SIMA file", written, rewritten);
  });
  return 0;
}
