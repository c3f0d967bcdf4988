// The connection-line file: an input is JOB.SEN beside a job holding the points
// of the sample job (the names its lines refer to). The file is read as a job
// load reads it, then saved again as the next full save would write it (after
// the main menu's pass, which the program's every save follows); that
// save is read into a fresh job with the same points and saved once more: the
// two saves are the same file.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "files/line_file.h"
#include "files/point_list.h"
#include "fuzz_support.h"
#include "core/app.h"
#include "support/u8.h"

namespace {

// The points of data/SAMPLE.PRN, read once.
const std::vector<files::PointListEntry>& SamplePoints() {
  static const std::vector<files::PointListEntry> points = [] {
    std::vector<files::PointListEntry> read;
    std::ifstream in(U8(KRN_SOURCE_ROOT) + "/data/SAMPLE.PRN", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (files::IsSkippedPointListLine(line)) continue;
      read.push_back(files::ParsePointListLine(line, files::PointListDelimiter::Blanks));
    }
    return read;
  }();
  return points;
}

// A job of the sample points that reads JOB.SEN of the scratch folder.
void LoadWithSamplePoints(App& app) {
  fuzz::UseScratchJob(app);
  int k = 0;
  for (const files::PointListEntry& point : SamplePoints()) {
    ++k;
    app.points.SetName(k, point.name);
    app.points.SetX(k, point.x);
    app.points.SetY(k, point.y);
    app.points.SetZ(k, point.z);
  }
  app.points.SetPointCount(k);
  app.job.FileMenuChoice = 3;
  LoadConnectionLineFileUnlessAppending(app);
}

// Saves JOB.SEN as a full save does, after the main menu's pass that comes
// before every save; the bytes written.
std::string Save(App& app) {
  ResetPassState(app);
  app.job.FileMenuChoice = 1;
  SaveConnectionLineFile(app);
  return fuzz::FileBytes(fuzz::Scratch::Get() / "JOB.SEN");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    fuzz::WriteFile(fuzz::Scratch::Get() / "JOB.SEN", data, size);
    App app;
    LoadWithSamplePoints(app);
    const std::string written = Save(app);
    App again;
    std::string rewritten;
    fuzz::MustSucceed("the connection-line file the program wrote", [&] {
      LoadWithSamplePoints(again);
      if (again.job.ConnectionFileFound == 0) throw 0;
      rewritten = Save(again);
    });
    fuzz::SameAgain("the connection-line file", written, rewritten);
  });
  return 0;
}
