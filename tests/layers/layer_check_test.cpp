#include "layer_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/temp_folder.h"
#include "support/u8.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::vector<std::string> kOrder = layers::SplitOrder(KRN_LAYERS);
// Read outside the assertions: a macro's argument is expanded before GoogleTest
// writes it as text, a plain literal the character set cannot always hold.
const std::string kSourceRoot = U8(KRN_SOURCE_ROOT);
const std::string kArchitectureNotes = U8(KRN_ARCHITECTURE_NOTES);

TEST(LayerCheck, TheProgramKeepsItsLayers) {
  // Each fault names the file and line of the include.
  EXPECT_THAT(layers::CheckLayers(kSourceRoot, kOrder), IsEmpty());
}

TEST(LayerCheck, TheNotesIncludeTableIsWhatTheFoldersInclude) {
  // Each fault names the folder and what its row gets wrong.
  EXPECT_THAT(layers::IncludeTableFaults(layers::ReadIncludeTable(kArchitectureNotes),
                                         layers::FolderIncludes(kSourceRoot)),
              IsEmpty());
}

// The point table is written only through its owner: its columns and its
// numbering are private to points::Table (the compiler then refuses a direct
// write from anywhere), and this keeps a public data member from coming back.
TEST(LayerCheck, ThePointTableHasNoPublicDataMember) {
  EXPECT_THAT(layers::PublicDataMembers(fs::path(kSourceRoot) / "points" / "point_table.h", "Table"), IsEmpty());
}

// The notes are a map to read, not a log: a line of a table or a paragraph
// that runs on past this is to be split or moved to a file of its own.
constexpr std::size_t kLongestNotesLine = 700;

TEST(LayerCheck, NoLineOfTheNotesIsLongerThanAMapsLine) {
  EXPECT_THAT(layers::LinesLongerThan(kArchitectureNotes, kLongestNotesLine), IsEmpty());
}

class LayerFixture : public ::testing::Test {
 protected:
  void Write(const std::string& path, const std::string& text) {
    const fs::path file = std::filesystem::path(folder_.path()) / "src" / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  std::vector<std::string> Check() {
    return layers::CheckLayers(std::filesystem::path(folder_.path()) / "src", layers::SplitOrder("runtime core ui points shell"));
  }
  TempFolder folder_;
};

TEST_F(LayerFixture, AnUpwardIncludeIsNamedWithItsFileAndLine) {
  Write("ui/view.cpp", "#include \"ui/view.h\"\n#include \"core/app.h\"\n#include \"points/table.h\"\n");
  Write("points/table.cpp", "#include \"ui/view.h\"\n#include \"runtime/files.h\"\n");
  Write("shell/main.cpp", "#include \"points/table.h\"\n#include \"ui/view.h\"\n");
  const std::vector<std::string> faults = Check();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_THAT(faults[0], HasSubstr("ui/view.cpp:3: ui/ includes points/table.h"));
}

TEST_F(LayerFixture, StateHeadersAreReadFromAnywhereAndIncludeOnlyTheBase) {
  Write("ui/view.cpp", "#include \"shell/state.h\"\n");
  Write("core/app.h", "#include \"points/state.h\"\n#include \"shell/state.h\"\n");
  Write("points/state.h", "#include \"core/constants.h\"\n#include \"runtime/table.h\"\n");
  Write("shell/state.h", "#include \"ui/view.h\"\n");
  EXPECT_THAT(Check(), ElementsAre(HasSubstr("shell/state.h:1: a state header includes ui/view.h")));
}

TEST_F(LayerFixture, TheIncludeTableIsReadAgainstTheIncludes) {
  Write("ui/view.cpp", "#include \"core/app.h\"\n#include \"runtime/files.h\"\n#include \"ui/view.h\"\n");
  Write("points/table.cpp", "#include \"core/app.h\"\n#include \"shell/state.h\"\n");
  Write("shell/main.cpp", "#include \"points/table.h\"\n#include \"ui/view.h\"\n");
  Write("core/app.h", "#include \"points/state.h\"\n");
  const auto faultsOf = [&](const std::string& rows) {
    const fs::path notes = fs::path(folder_.path()) / "NOTES.md";
    std::ofstream(notes) << "Text.\n\n| Folder | Includes code headers of |\n|---|---|\n" << rows << "\nAfter.\n";
    return layers::IncludeTableFaults(layers::ReadIncludeTable(notes),
                                      layers::FolderIncludes(fs::path(folder_.path()) / "src"));
  };
  const std::string core = "| `core` | " + std::string(layers::kNoFolder) + " (the state headers, for `App`) |\n";
  const std::string ui = "| `ui` | `core` |\n";
  // The runtime, a folder's own headers and state headers are not rows' business.
  EXPECT_THAT(faultsOf(core + ui + "| `points` | `core` |\n| `shell` | `ui`, `points` |"), IsEmpty());
  EXPECT_THAT(faultsOf(core + ui + "| `points` | `core` |\n| `shell` | `points` |"),
              ElementsAre("shell includes ui, which its row omits"));
  EXPECT_THAT(faultsOf(core + ui + "| `points` | `core`, `ui` |\n| `shell` | `ui`, `points` |"),
              ElementsAre("points's row names ui, which it does not include"));
  EXPECT_THAT(faultsOf(core + "| `points` | `core` |\n| `shell` | `ui`, `points` |\n| `route` | " + layers::kNoFolder + " |"),
              ElementsAre("ui has no row", "the row route names no folder of the sources"));
  EXPECT_THAT(faultsOf(core + ui + "| `points` | core |\n| `shell` | `ui`, `points` |"),
              ElementsAre(HasSubstr("row points: \" core \" is no `folder`"), "points includes core, which its row omits"));
}

TEST_F(LayerFixture, LongLinesAreCountedInCharactersAndNamed) {
  const fs::path notes = fs::path(folder_.path()) / "NOTES.md";
  const std::string kana = "\xE3\x81\x82";  // one character, three bytes
  std::string atLimit;
  for (int i = 0; i < 10; ++i) atLimit += kana;
  std::ofstream(notes) << "short\n" << atLimit << "\n" << atLimit + "x" << "\n" << std::string(11, '-') << "\n";
  EXPECT_THAT(layers::LinesLongerThan(notes, 10), ElementsAre("line 3: 11 characters", "line 4: 11 characters"));
  EXPECT_THAT(layers::LinesLongerThan(fs::path(folder_.path()) / "MISSING.md", 10),
              ElementsAre(HasSubstr("MISSING.md cannot be read")));
}

TEST_F(LayerFixture, APublicDataMemberIsNamedWithItsLine) {
  const fs::path header = fs::path(folder_.path()) / "table.h";
  std::ofstream(header) << R"(struct Other { int open = 0; };
class Table {
 public:
  using Where = int;  // a type: double fake;
  Table() = default;
  static constexpr int kLimit = 3;
  template <typename I>
  double Read(I i, Where w = 0) const { return values_[i] + w; }
  void Write(int i, double v);
  const char* Text() const { return "};{ int x;"; }
  double count = 0;
  int Bound() const { if (x_) { return 1; } return 2; }
  std::vector<double>
      spread{1, 2};
  static int shared;
 private:
  double values_[4]{};
  int x_ = 0;
 public:
  struct Row { int a; };
};
struct Later { int after = 0; };
)";
  EXPECT_THAT(layers::PublicDataMembers(header, "Table"),
              ElementsAre(HasSubstr("table.h:11: a public data member: double count = 0"),
                          HasSubstr("table.h:13: a public data member: std::vector<double> spread"),
                          HasSubstr("table.h:15: a public data member: static int shared")));
  EXPECT_THAT(layers::PublicDataMembers(header, "Other"), ElementsAre(HasSubstr(":1: a public data member: int open = 0")));
  EXPECT_THAT(layers::PublicDataMembers(header, "Missing"), ElementsAre(HasSubstr("no class Missing")));
}

TEST_F(LayerFixture, AFolderOutsideTheOrderIsRefused) {
  Write("extra/thing.cpp", "#include \"core/app.h\"\n");
  EXPECT_THAT(Check(), ElementsAre(HasSubstr("has no place in the layer order")));
}

}  // namespace
