// A numbered file that two places share is named once, in core/constants.h:
// two declarations of one name with one number are one file written twice, and
// a change to one of them would part the places that must agree on it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/u8.h"

namespace {

namespace fs = std::filesystem;

// "name = number: file, file" for every file-number constant (a constant whose
// name ends in "File") declared with the same number in more than one source
// file below `sourceRoot`.
std::vector<std::string> FileNumbersDeclaredTwice(const fs::path& sourceRoot) {
  static const std::regex declaration(R"(constexpr\s+int\s+(k\w*File)\s*=\s*(\d+)\s*;)");
  std::map<std::string, std::set<std::string>> places;
  for (const fs::directory_entry& file : fs::recursive_directory_iterator(sourceRoot)) {
    const std::string extension = file.path().extension().string();
    if (!file.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::ifstream in(file.path());
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
      if (line.find("File") == std::string::npos || !std::regex_search(line, m, declaration)) continue;
      places[m[1].str() + " = " + m[2].str()].insert(fs::relative(file.path(), sourceRoot).string());
    }
  }
  std::vector<std::string> twice;
  for (const auto& [constant, files] : places) {
    if (files.size() < 2) continue;
    std::string line = constant + ":";
    for (const std::string& f : files) line += " " + f;
    twice.push_back(line);
  }
  return twice;
}

TEST(FileNumbers, ASharedNumberedFileIsDeclaredOnce) {
  // Read outside the assertion, which writes its argument as a plain literal.
  const std::string sourceRoot = U8(KRN_SOURCE_ROOT);
  EXPECT_THAT(FileNumbersDeclaredTwice(sourceRoot), ::testing::IsEmpty());
}

}  // namespace
