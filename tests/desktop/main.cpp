// The desktop tests' own main: a run in which every test that ran was skipped
// (no display server or tool to be had) ends with kSkippedStatus, which ctest
// shows as skipped rather than passed. ctest runs these tests one to a shard.
#include <gtest/gtest.h>

#include "test_display.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
  if (status == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0) {
    return testing_support::kSkippedStatus;
  }
  return status;
}
