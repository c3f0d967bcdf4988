// A save of the point list with its connection-line file cut off by a power
// failure between the two renames: the next program that starts in the folder,
// or opens the job, finds the pair whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scripted/session.h"
#include "support/u8.h"

namespace {

using scripted::Files;
using scripted::Krn;
using scripted::SessionResult;

const std::string kNewPoint = "OTHER9             -35000.0000   -12400.0000       10.0000\r\n";

// The folder as the power failure left it: the new point list in place, the
// new connection-line file still in its temporary file, named by the journal.
Files CutOffSave() {
  const std::string points = scripted::ShippedFile("SAMPLE.PRN");
  const std::string lines = scripted::ShippedFile("SAMPLE.SEN");
  const std::string temp = ".SAMPLE.SEN.krn-Ab12Cd";
  const std::string placed = ".SAMPLE.PRN.krn-Ef34Gh";  // renamed already: gone
  std::string journal = "krn file group\n";
  for (const auto& [from, to] : {std::pair{placed, "SAMPLE.PRN"}, std::pair{temp, "SAMPLE.SEN"}}) {
    journal += from + '\0' + to + '\0';
  }
  return {{"SAMPLE.PRN", points + kNewPoint}, {"SAMPLE.SEN", lines}, {temp, lines + "\r\n"},
          {".krn-group-Ij56Kl", journal + '\0'}};
}

bool NothingLeft(const SessionResult& session) {
  for (const auto& entry : std::filesystem::directory_iterator(session.dataFolder->path())) {
    if (entry.path().filename().string().find(".krn-") != std::string::npos) return false;
  }
  return true;
}

TEST(InterruptedSave, TheNextStartOrOpenPutsTheRestOfTheGroupInPlace) {
  const std::string lines = scripted::ShippedFile("SAMPLE.SEN") + "\r\n";
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"SAMPLE.PRN"}}) {
    const SessionResult session = Krn("11\n!ok\n", args, CutOffSave());
    EXPECT_EQ(session.status, 0) << session.errors;
    EXPECT_EQ(session.File("SAMPLE.SEN"), lines);
    EXPECT_EQ(session.File("SAMPLE.PRN"), scripted::ShippedFile("SAMPLE.PRN") + kNewPoint);
    EXPECT_TRUE(NothingLeft(session));
  }
}

}  // namespace
