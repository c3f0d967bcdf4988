// The route file: an input is JOB.RSN, read as the route file menu reads it,
// then the job's connection-line file, which carries the route tables, saved.
// The tables read are written as the route file menu writes them (W1.RSN), that
// file read into a fresh job and written again (W2.RSN): the same file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/app.h"
#include "files/line_file.h"
#include "fuzz_support.h"
#include "runtime/files.h"

namespace {

constexpr int kRouteFile = 1;

// Writes the route tables of `app` as the route file `name`; the bytes written.
std::string Write(App& app, const std::string& name) {
  const std::string path = fuzz::Scratch::Get() / name;
  fuzz::MustSucceed("the write of a route file that was read", [&] {
    RtOpen(kRouteFile, path, RtFileMode::Output);
    WriteRouteAndProfileRecords(app);
  });
  return fuzz::FileBytes(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    const std::string path = fuzz::Scratch::Get() / "JOB.RSN";
    fuzz::WriteFile(path, data, size);
    App app;
    fuzz::UseScratchJob(app);
    if (!LoadRouteFile(app, path)) return;
    const std::string written = Write(app, "W1.RSN");
    App again;
    fuzz::UseScratchJob(again);
    bool read = false;
    fuzz::MustSucceed("the route file the program wrote", [&] { read = LoadRouteFile(again, fuzz::Scratch::Get() / "W1.RSN"); });
    if (!read) fuzz::Violated("the route file the program wrote was refused");
    fuzz::SameAgain("the route file", written, Write(again, "W2.RSN"));
    app.job.FileMenuChoice = 1;
    SaveConnectionLineFile(app);
  });
  return 0;
}
