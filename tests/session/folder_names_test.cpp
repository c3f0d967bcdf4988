// Folders and files named with a letter that Shift-JIS (CP932), the program's
// character set, takes one way: 〜 (as a Japanese desktop types the wave dash)
// is held as the code that comes back as ～, and likewise − as －, — as ―,
// ‖ as ∥, ¢ £ ¬ as their full-width forms. Such a job is found, read and
// saved under its own name; no twin spelt with the other letter is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/temp_folder.h"
#include "scripted/session.h"
#include "support/u8.h"

namespace {

using scripted::Files;
using scripted::HasLineContaining;
using scripted::HasLineStartingWith;
using scripted::Krn;
using scripted::SessionResult;

// The letters CP932 gives back in place of the seven it takes one way.
const std::vector<std::string> kGivenBack = {U8(u8"～"), U8(u8"－"), U8(u8"―"), U8(u8"∥"),
                                             U8(u8"￠"), U8(u8"￡"), U8(u8"￢")};

// Every entry below `folder` spelt with a letter CP932 gives back: a twin the
// program made beside the name it was given.
std::vector<std::string> Twins(const std::string& folder) {
  std::vector<std::string> twins;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    for (const std::string& letter : kGivenBack) {
      if (name.find(letter) != std::string::npos) twins.push_back(entry.path().string());
    }
  }
  return twins;
}

// A point typed in at the end of the job, then the job saved over its own
// files (5, 1: the point input; 4, 1 and !ok: the point list saved as itself).
const std::string kTypeAPointAndSave = "5\n1\n0\n\nZ9\n123.456\n654.321\n\nQ\n4\n1\n!ok\n";

TEST(FolderNamesSession, AJobNamedWithALetterCp932TakesOneWayIsOpenedAndSavedUnderItsOwnName) {
  struct Case {
    std::string folder;  // the start folder, in the data folder; "" the data folder
    std::string job;     // the job's name, without its extension
  };
  const std::vector<Case> cases = {
      {U8(u8"R6〜R7 現場"), "SAMPLE"},
      {"", U8(u8"1〜10")},
      {U8(u8"No−5"), U8(u8"A—B")},
      {U8(u8"工区‖2/¢£¬"), "SAMPLE"},
  };
  for (const Case& c : cases) {
    const std::string at = c.folder.empty() ? "" : c.folder + "/";
    const Files job = {{at + c.job + ".PRN", scripted::ShippedFile("SAMPLE.PRN")},
                       {at + c.job + ".SEN", scripted::ShippedFile("SAMPLE.SEN")}};
    scripted::SessionOptions options;
    options.startFolder = c.folder;
    const SessionResult session = Krn(kTypeAPointAndSave, {c.job + ".PRN"}, job, options);
    const std::string shown = c.folder + " " + c.job + "\n" + session.transcript;
    EXPECT_EQ(session.status, 0) << session.errors << shown;
    EXPECT_FALSE(HasLineContaining(session, U8(u8"が見つかりません"))) << shown;
    EXPECT_FALSE(HasLineContaining(session, U8(u8"には書き込めません"))) << shown;
    const std::string saved = session.File(at + c.job + ".PRN");
    EXPECT_NE(saved.find("Z9 "), std::string::npos) << shown;
    EXPECT_FALSE(session.File(at + c.job + ".SEN").empty()) << shown;
    EXPECT_EQ(Twins(session.dataFolder->path()), std::vector<std::string>{}) << shown;
  }
}

TEST(FolderNamesSession, ASimaFileNamedWithAWaveDashIsRead) {
  const std::string sima = "G00,1,SITE,\r\nA00,\r\nA01,    1 ,1               ,     100.000000 ,"
                           "     200.000000 ,     10.0000 ,\r\nA99,\r\n";
  scripted::SessionOptions options;
  options.startFolder = U8(u8"R6〜R7 現場");
  const SessionResult session =
      Krn("", {U8(u8"1〜10.SIM")}, {{options.startFolder + U8(u8"/1〜10.SIM"), sima}}, options);
  EXPECT_EQ(session.status, 0) << session.errors;
  // The console shows the name as CP932 gives it back.
  EXPECT_TRUE(HasLineStartingWith(session, U8(u8"仕事名 =1～10 "))) << session.transcript;
  EXPECT_TRUE(HasLineContaining(session, "(1/9999)")) << session.transcript;
  EXPECT_FALSE(HasLineContaining(session, U8(u8"が見つかりません"))) << session.transcript;
}

}  // namespace
