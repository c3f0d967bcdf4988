// The top of the source tree, as every test program finds it: KRN_TEST_DATA,
// which the build compiles in as <top>/tests/data (tree_paths.cmake).
#pragma once

#include <string>

#include "support/u8.h"

inline std::string SourceTree() {
  const std::string testData = U8(KRN_TEST_DATA);
  return testData.substr(0, testData.rfind("/tests/"));
}
