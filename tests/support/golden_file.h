// Golden files: the expected output of a test, kept under tests/data/ and
// compared byte for byte.
//
// With the environment variable KRN_WRITE_GOLDEN set, a test writes the output
// it got as its golden file before reading it back, and so passes. Use it only
// when the output is meant to change, and review every rewritten golden file by
// hand (git diff) before committing it: from then on it says whatever the
// program said, right or wrong.
#pragma once

#include <cstdlib>
#include <string>

#include "runtime/temp_folder.h"
#include "support/u8.h"

namespace golden {

// The golden file at `path` below tests/data/ ("area/heron.txt"); with
// KRN_WRITE_GOLDEN set, `actual` is written there first.
inline std::string File(const std::string& path, const std::string& actual) {
  const std::string file = U8(KRN_TEST_DATA) + "/" + path;
  if (std::getenv("KRN_WRITE_GOLDEN") != nullptr) WriteHostFile(file, actual);
  return ReadHostFile(file);
}

}  // namespace golden
