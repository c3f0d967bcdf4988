// The parts of the desktop backend that need no display: what the keys mean to
// the program and how a dialog's type list becomes file filters.
#include <fnmatch.h>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/desktop.h"
#include "runtime/desktop_dialogs.h"
#include "runtime/desktop_internal.h"
#include "runtime/desktop_keys.h"
#include "runtime/events.h"
#include "runtime/temp_folder.h"
#include "support/printed_pages.h"
#include "support/u8.h"
#include "test_display.h"

namespace {

using rt::DesktopKey;
using Kind = rt::DesktopKey::Kind;

struct KeyCase {
  unsigned keyval;
  bool shift;
  Kind kind;
  int value;
};

TEST(DesktopKeys, SpecialKeysGiveTheirCodesAndFunctionKeysAreEvents) {
  const KeyCase cases[] = {
      {GDK_KEY_Return, false, Kind::Code, kKeyEnter},
      {GDK_KEY_KP_Enter, false, Kind::Code, kKeyEnter},
      {GDK_KEY_BackSpace, false, Kind::Code, kKeyBackspace},
      {GDK_KEY_Tab, false, Kind::Code, kKeyTab},
      {GDK_KEY_ISO_Left_Tab, true, Kind::Code, kKeyTab},
      {GDK_KEY_Escape, false, Kind::Code, kKeyEscape},
      {GDK_KEY_Home, false, Kind::Code, kKeyHome},
      {GDK_KEY_Home, true, Kind::Code, kKeyClear},
      {GDK_KEY_KP_Home, true, Kind::Code, kKeyClear},
      {GDK_KEY_Clear, false, Kind::Code, kKeyClear},
      {GDK_KEY_Insert, false, Kind::Code, kKeyInsert},
      {GDK_KEY_Page_Up, false, Kind::Code, kKeyPageUp},
      {GDK_KEY_Page_Down, false, Kind::Code, kKeyPageDown},
      {GDK_KEY_End, false, Kind::Code, kKeyEnd},
      {GDK_KEY_Right, false, Kind::Code, kKeyRight},
      {GDK_KEY_Left, false, Kind::Code, kKeyLeft},
      {GDK_KEY_Up, false, Kind::Code, kKeyUp},
      {GDK_KEY_KP_Down, false, Kind::Code, kKeyDown},
      {GDK_KEY_Delete, false, Kind::Code, kKeyDelete},
      {GDK_KEY_KP_Delete, false, Kind::Code, kKeyDelete},
      {GDK_KEY_F1, false, Kind::FunctionKey, 1},
      {GDK_KEY_F3, true, Kind::FunctionKey, 3},
      {GDK_KEY_F12, false, Kind::FunctionKey, 12},
      // Typed text comes through the input method, not as a key of its own.
      {GDK_KEY_a, false, Kind::Text, 0},
      {GDK_KEY_5, false, Kind::Text, 0},
      {GDK_KEY_F13, false, Kind::Text, 0},
      {GDK_KEY_Shift_L, false, Kind::Text, 0},
  };
  for (const KeyCase& c : cases) {
    const DesktopKey key = rt::DesktopKeyFor(c.keyval, c.shift);
    EXPECT_EQ(key.kind, c.kind) << "keyval " << std::hex << c.keyval;
    EXPECT_EQ(key.value, c.value) << "keyval " << std::hex << c.keyval;
  }
}

bool Matches(const std::vector<std::string>& patterns, const char* name) {
  for (const std::string& p : patterns) {
    if (fnmatch(p.c_str(), name, 0) == 0) return true;
  }
  return false;
}

TEST(DesktopTypeList, TheSaveListOffersExactlyTheExtensionAndTexts) {
  const auto types = rt::ParseTypeList("(*.PRN,);(*.TXT)");
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[0].label, "(*.PRN,)");
  // The empty pattern after the comma offers nothing.
  ASSERT_EQ(types[0].patterns.size(), 1u);
  EXPECT_TRUE(Matches(types[0].patterns, "JOB.PRN"));
  EXPECT_TRUE(Matches(types[0].patterns, "job.prn"));
  EXPECT_FALSE(Matches(types[0].patterns, "job.prt"));
  EXPECT_FALSE(Matches(types[0].patterns, "JOB"));
  EXPECT_TRUE(Matches(types[1].patterns, "Report.Txt"));
}

TEST(DesktopTypeList, TheOpenListKeepsItsLabelsAndAllFilesMeansAll) {
  const auto types = rt::ParseTypeList(
      "(*.SIM);ケルノ(*.PRN);標準(*.SIM);(*.*);(*.CSV);(*.DEF)");
  ASSERT_EQ(types.size(), 6u);
  EXPECT_EQ(types[1].label, U8(u8"ケルノ(*.PRN)"));
  EXPECT_EQ(types[2].label, U8(u8"標準(*.SIM)"));
  EXPECT_TRUE(Matches(types[1].patterns, "site.PRN"));
  EXPECT_TRUE(Matches(types[3].patterns, "README"));  // no dot: still "all files"
  EXPECT_TRUE(Matches(types[3].patterns, "a.b"));
  EXPECT_FALSE(Matches(types[4].patterns, "a.csv.bak"));
}

TEST(DesktopTypeList, OddListsGiveNoBrokenEntries) {
  EXPECT_TRUE(rt::ParseTypeList("").empty());
  EXPECT_TRUE(rt::ParseTypeList(";;").empty());
  const auto types = rt::ParseTypeList("(*);no patterns;(*.A, *.B)");
  ASSERT_EQ(types.size(), 3u);
  EXPECT_TRUE(Matches(types[0].patterns, "anything"));  // "(*)": an empty extension
  EXPECT_TRUE(types[1].patterns.empty());
  EXPECT_TRUE(Matches(types[2].patterns, "x.b"));
}

TEST(DesktopSaveDialog, ANameTypedWithTheProposedExtensionKeepsOne) {
  const struct {
    std::string chosen;
    const char* proposed;
    std::string kept;
  } cases[] = {
      // "DAY.SIM" typed over the selected stem of "SAMPLE.SIM".
      {"/job/DAY.SIM.SIM", "SAMPLE.SIM", "/job/DAY.SIM"},
      {"/job/DAY.sim.SIM", "SAMPLE.SIM", "/job/DAY.sim"},
      {"/job/DAY.Y.Y", "SAMPLE.Y", "/job/DAY.Y"},
      {"/job/DAY.PRN.PRN", "sample.prn", "/job/DAY.PRN"},
      {U8(u8"/現場 A/日報.SIM.SIM"), "SAMPLE.SIM", U8(u8"/現場 A/日報.SIM")},
      // Everything else as it came.
      {"/job/DAY.SIM", "SAMPLE.SIM", "/job/DAY.SIM"},
      {"/job/DAY.PRN.SIM", "SAMPLE.SIM", "/job/DAY.PRN.SIM"},
      {"/job/.SIM.SIM", "SAMPLE.SIM", "/job/.SIM.SIM"},
      {"/job.SIM/DAY.SIM", "SAMPLE.SIM", "/job.SIM/DAY.SIM"},
      {"/job/DAY.SIM.SIM", "SAMPLE", "/job/DAY.SIM.SIM"},
      {"/job/DAYSIM.SIM", "SAMPLE.SIM", "/job/DAYSIM.SIM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::WithOneProposedExtension(c.chosen, c.proposed), c.kept) << c.chosen;
  }
}

// The module's routines call back into the program through the table the
// program hands over when it loads the module: the tests load it as krn does.
class ModuleLoaded : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(rt::LoadDesktopModule()); }
};
const auto* const kModuleLoaded = ::testing::AddGlobalTestEnvironment(new ModuleLoaded);

TEST(DesktopBackend, IsNotActiveHeadless) {
  EXPECT_FALSE(rt::DesktopActive());
  EXPECT_EQ(rt::DesktopMainWindow(), nullptr);
  rt::DesktopPumpEvents();  // does nothing
}

// A display is named but no window can open: the program says why on standard
// error and runs without windows on its terminal (here an empty one, which ends
// it at once). The module is looked for beside the program's file, so krn
// linked into a folder of its own has none.
TEST(DesktopStart, WithoutTheModuleOrTheDisplayTheProgramSaysWhyAndRunsWithoutWindows) {
  TempFolder folder;
  const std::string alone = folder / "krn";
  std::error_code linked;
  std::filesystem::create_hard_link(U8(KRN_BINARY), alone, linked);
  if (linked) std::filesystem::copy_file(U8(KRN_BINARY), alone);
  const struct {
    std::string program;
    std::string said;
  } cases[] = {
      {U8(KRN_BINARY), "krn: the display cannot be opened; running without windows\n"},
      {alone, "krn: the desktop module cannot be loaded (" + (folder / "libkrn_desktop.so") +
                  " is missing); running without windows\n"},
  };
  for (const auto& c : cases) {
    const std::string status = CommandOutput(
        "cd '" + folder.path() + "' && DISPLAY=:65000 WAYLAND_DISPLAY= KRN_WINDOWS_DIR='" +
        folder.path() + "' '" + c.program + "' </dev/null >/dev/null 2>said.txt; echo $?");
    EXPECT_EQ(status, "0\n") << c.program;
    EXPECT_EQ(ReadHostFile(folder / "said.txt"), c.said) << c.program;
  }
}

// Where no display server can be started (no Xvfb on the PATH, no DISPLAY), a
// test that needs one is skipped and its program ends with the status ctest
// reads as skipped; with KRN_REQUIRE_DISPLAY set, as `make test` sets it, the
// test fails instead.
TEST(DesktopTests, WithoutADisplayServerATestIsSkippedOrFailsWhereRequired) {
  const TempFolder emptyPath;
  const std::string environment =
      "unset GTEST_TOTAL_SHARDS GTEST_SHARD_INDEX DISPLAY WAYLAND_DISPLAY KRN_REQUIRE_DISPLAY; PATH='" +
      emptyPath.path() + "' ";
  const std::string self = "'" + std::filesystem::canonical("/proc/self/exe").string() +
                           "' --gtest_filter='DesktopPrintTest.*' >/dev/null 2>&1; echo $?";
  EXPECT_EQ(CommandOutput(environment + self), std::to_string(testing_support::kSkippedStatus) + "\n");
  EXPECT_EQ(CommandOutput(environment + "KRN_REQUIRE_DISPLAY=1 " + self), "1\n");
}

}  // namespace
