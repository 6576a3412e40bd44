// The test-only clock switch must not reach a release build: there a caller's environment
// could shorten the board's time limits.
#include <gtest/gtest.h>

#include <string>

#include "support/run_process.h"

namespace tarvik::test {
namespace {

TEST(TickClock, ReleaseBuildIgnoresTheTestClockRate) {
  ProcessOptions options;
  options.env["TARVIK_TEST_CLOCK_RATE"] = "10000";
  ProcessResult r = RunProcess({std::string(TARVIK_BUILD_DIR) + "/tarvik-release-clock"}, options);
  ASSERT_EQ(r.exit_code, 0) << r.output;
  // 200 ms are about 4 ticks at the real rate and some 36,000 at the test rate.
  EXPECT_LT(std::stoul(r.output), 100u) << r.output;
}

}  // namespace
}  // namespace tarvik::test
