#include "shell/startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/app.h"
#include "files/result.h"
#include "runtime/console.h"
#include "runtime/console_state.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/temp_folder.h"
#include "shell/program.h"
#include "support/script_run.h"
#include "support/u8.h"

namespace shell {

void PrintTo(const ScreenSizeChoice& c, std::ostream* os) {
  *os << "{font " << c.navigatorFont << ", scale " << c.navigatorScale << ", view font "
      << c.viewFont << ", label " << c.labelSize << "}";
}

}  // namespace shell

namespace {

using shell::ApplyScreenSizeRules;
using shell::ScreenSizeChoice;

// What start-up has set before the rules: navigator font 9, scale 1, view font
// 7, label size 7.
const ScreenSizeChoice kBefore{};

struct Case {
  const char* what;
  double width;
  double height;
  ScreenSizeChoice expected;
};

TEST(ScreenSizeRules, TableOfScreens) {
  const std::vector<Case> cases = {
      // Rules 1 to 7 apply, 9 does not, 10 does (1.444).
      {"worked example 1300 x 900", 1300, 900, {10, 1300.0 / 1050, 8, 8}},
      // Rule 14 decides every width below 1216.
      {"narrow and low", 1000, 700, {10, double(1.18f), 8, 8}},
      {"narrow and high", 1215, 1000, {10, double(1.18f), 8, 8}},
      {"very narrow and very high", 800, 2000, {10, double(1.18f), 8, 8}},
      // The ratio limit in single precision: 1.4 passes rule 10.
      {"ratio exactly 1.4", 1400, 1000, {10, 1400.0 / 1050, 8, 8}},
      {"ratio 1.8", 1800, 1000, {10, 1800.0 / 1050, 8, 8}},
      // Rule 9 without rule 10 (the headless screen's navigator).
      {"high, ratio below 1.4", 1333, 1040, {8, 1333.0 / 1317, 6, 6}},
      // Below 1273 rule 10 never applies.
      {"ratio 1.59 but narrower than 1273", 1272, 800, {-6, 1272.0 / 3525, -8, -8}},
      {"rule 1 only", 1230, 900, {12, 1230.0 / 650, 10, 10}},
      // Rules 1 and 9: 1233 is not reached, the height of narrow screens does not count.
      {"rules 1 and 9", 1220, 2000, {8, 1220.0 / 1317, 6, 6}},
      // Rule 5 is the last that applies.
      {"rule 5 last", 1245, 900, {7, 1245.0 / 1500, 5, 5}},
      // Rule 7 is the last that changes the sizes.
      {"rule 7 last", 1250, 900, {5, 1250.0 / 1875, 3, 3}},
      // Rule 7 gives sizes of 0 and below from 1255 and 1259 on.
      {"sizes at 0 and below", 1260, 900, {0, 1260.0 / 2625, -2, -2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyScreenSizeRules(c.width, c.height, kBefore), c.expected) << c.what;
  }
}

// ProgramStart in this process, in a fresh data folder (the current folder) and
// a fresh Windows folder; it returns where it goes on instead of going there.
class ProgramStartTest : public ::testing::Test {
 protected:
  ProgramStartTest() : before_(std::filesystem::current_path()) {
    setenv("KRN_WINDOWS_DIR", windows.path().c_str(), 1);
    std::filesystem::current_path(data.path());
  }
  ~ProgramStartTest() override {
    std::filesystem::current_path(before_);
    unsetenv("KRN_WINDOWS_DIR");
  }

  Entry Start(App& app) { return ProgramStart(app).next; }

  TempFolder data;
  TempFolder windows;

 private:
  std::filesystem::path before_;
};

TEST_F(ProgramStartTest, TitleTablesAndDefaults) {
  App app;
  EXPECT_EQ(Start(app), ShowResultMenu);
  const ConsoleState& console = *app.rt.console;
  EXPECT_EQ(console.at(13, 3).foreground, 4);
  EXPECT_EQ(console.at(12, 3).byte, ' ');
  EXPECT_NE(console.at(13, 3).byte, ' ');
  EXPECT_EQ(console.at(20, 4).foreground, 7);
  EXPECT_EQ(app.points.PointName(0), "");
  EXPECT_EQ(app.points.PointName(1), " 1");
  EXPECT_EQ(app.points.PointName(9999), " 9999");
  EXPECT_EQ(app.shell.PointNamePrefix, "T.");
  EXPECT_EQ(app.lines.LayerVisible(14), 1);
  EXPECT_EQ(app.lines.LayerVisible(15), 0);
  EXPECT_EQ(app.view.ViewScale, double(0.7f));
  EXPECT_EQ(app.shell.DataFolder, data.path() + "/");
  EXPECT_EQ(app.shell.JobFolder, data.path() + "/");
  EXPECT_EQ(app.shell.PlaySoundPrefix, " play " + windows.path() + "/media/");
  // The work files, empty, in the program's own hidden folder inside the data folder.
  EXPECT_TRUE(app.shell.WorkFolder.starts_with(data.path() + "/.krn-work-")) << app.shell.WorkFolder;
  for (const char* name : {"PRINTR.DAT", "K.D"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(app.shell.WorkFolder + name)) << name;
    EXPECT_EQ(ReadHostFile(app.shell.WorkFolder + name), "") << name;
  }
}

// On every screen a click lands where the view draws: the rules leave the
// mouse ratio at 1 (rule 9 here), only the user's calibration changes it.
TEST_F(ProgramStartTest, TheMouseRatioIsOneUnlessCalibrated) {
  WriteHostFile(data / "KRN2000.lst", "/2\r\nmenu\r\n");
  App app;
  Start(app);
  EXPECT_EQ(app.navigator.NavigatorMaxHeight, 1040);
  EXPECT_EQ(app.view.ViewFontSize, 6);  // rule 9 applied
  EXPECT_EQ(app.view.MouseScaleRatio, 1);
}

TEST_F(ProgramStartTest, ScreenSizeRulesAndMouseRatioWithTheNavigator) {
  WriteHostFile(data / "KRN2000.lst", "/2\r\nmenu\r\n");
  WriteHostFile(data / "KRN2000.DEF", "MOX= 1.0625 \r\n");
  App app;
  Start(app);
  EXPECT_EQ(app.navigator.NavigatorOff, 0);
  // The headless screen: the maximised navigator is 1333 x 1040 (rule 9).
  const double width = app.navigator.NavigatorMaxWidth;
  EXPECT_EQ(app.navigator.NavigatorMaxHeight, 1040);
  EXPECT_EQ(width, 1333);
  EXPECT_EQ(app.navigator.NavigatorScale, width / 1317);
  EXPECT_EQ(app.view.ViewFontSize, 6);
  EXPECT_EQ(app.view.MouseScaleRatio, 1.0625);
  // The settings said layout 0; start-up shows the next one.
  EXPECT_EQ(app.settings.GAMEN, 1);
}

TEST_F(ProgramStartTest, WithoutNavigatorTheMouseRatioStaysOne) {
  WriteHostFile(data / "KRN2000.DEF", "MOX= 1.0625 \r\nGAMEN= 2 \r\n");
  App app;
  Start(app);
  EXPECT_EQ(app.navigator.NavigatorOff, 1);
  EXPECT_EQ(app.navigator.NavigatorScale, 1);
  EXPECT_EQ(app.view.MouseScaleRatio, 1);
  EXPECT_EQ(app.view.ViewFontSize, 7);
  EXPECT_EQ(app.settings.GAMEN, 0);
}

TEST_F(ProgramStartTest, AStepThatFailsIsReportedAndStartUpGoesOn) {
  // The work files cannot be made in a work folder made without any write
  // permission bit (the umask takes them all; read-only even for root): the
  // error is reported, Enter goes on, and start-up still names the points, lays
  // out the windows and sets the view, and ends where it always ends.
  App app;
  std::vector<std::string> transcript;
  rt::SetTranscriptSink([&](std::string_view line) { transcript.emplace_back(line); });
  rt::LoadScript("\n");
  const mode_t before = umask(0222);
  EXPECT_EQ(Start(app), ShowResultMenu);
  umask(before);
  rt::FlushTranscript();
  // The report names the file it could not make (its full stop may fall on the next row).
  const std::string named = " " + app.shell.WorkFolder + U8(u8"PRINTR.DAT を使えません");
  EXPECT_NE(std::find_if(transcript.begin(), transcript.end(),
                         [&](const std::string& l) { return l.starts_with(named); }),
            transcript.end());
  EXPECT_EQ(app.points.PointName(9999), " 9999");
  EXPECT_EQ(app.settings.GAMEN, 1);  // the first layout was applied
  EXPECT_EQ(app.view.ViewScale, double(0.7f));
  // No file is left open for the reader of the command-line file.
  EXPECT_NO_THROW(RtOpen(1, data / "SITE.PRN", RtFileMode::OutputNew));
  rt::AbandonWrite(1);
  chmod(app.shell.WorkFolder.c_str(), 0700);
}

// A file named on the command line and refused is said with its name, and the
// program goes on without a job's name, folder or extension of it: no save
// proposes or takes the refused file's name, the surveyor's file stays. A SIMA
// file without points is refused like one read from the menu. A file read
// names the job.
TEST_F(ProgramStartTest, AFileRefusedAtStartLeavesTheProgramWithoutAJobName) {
  struct FileAtStart {
    const char* name;
    std::string bytes;
    const char8_t* said;
  };
  const char8_t* noPoints = u8" IN.SIM には点のレコード(A01,H01,I02)がありません。";
  const FileAtStart cases[] = {
      {"IN.SIM", "A01,1,P1,1.0,2.0,3.0,\r\nA01,2,PX,abc,2.0,3.0,\r\nA01,3,P2,1.0,2.0,3.0,\r\n",
       u8" IN.SIM の 2 行目: 座標が数値ではありません"},
      {"IN.SIM", "", noPoints},
      {"IN.SIM", "\x1a", noPoints},
      {"IN.SIM", "G00,01,IN,\r\nZ00,\r\nA00,\r\nA99,\r\nD00,1,1-1,1,\r\nB01,1,P1,\r\nD99,\r\n", noPoints},
      {"IN.PRN", "P1 1 2 3\r\nP2 abc 5 6\r\n", u8" IN.PRN の 2 行目: 座標が数値ではありません"},
  };
  for (const FileAtStart& c : cases) {
    SCOPED_TRACE(c.name + (" " + c.bytes));
    WriteHostFile(data / c.name, c.bytes);
    App app;
    app.shell.CommandLine = data / c.name;
    std::vector<std::string> transcript;
    rt::SetTranscriptSink([&](std::string_view line) { transcript.emplace_back(line); });
    script_run::RunUntilScriptEnds(app, Start(app), "\n");
    rt::FlushTranscript();
    rt::SetTranscriptSink(nullptr);
    EXPECT_EQ(std::ranges::count(transcript, U8(c.said)), 1) << ::testing::PrintToString(transcript);
    EXPECT_EQ(app.settings.ZA, "");
    EXPECT_EQ(app.job.FileExtension, "");
    EXPECT_EQ(app.shell.JobFolder, data.path() + "/");
    EXPECT_EQ(ReadHostFile(data / c.name), c.bytes);
  }
  WriteHostFile(data / "IN.SIM", "A01,1,P1,1.0,2.0,3.0,\r\n");
  App app;
  app.shell.CommandLine = data / "IN.SIM";
  script_run::RunUntilScriptEnds(app, Start(app), "");
  EXPECT_EQ(app.points.PointName(1), "P1");
  EXPECT_EQ(app.settings.ZA, "IN");
  EXPECT_EQ(app.job.FileExtension, ".SIM");
}

}  // namespace
