// The door run as the board starts it, for a caller in local mode.
#include <gtest/gtest.h>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tarvik::test {
namespace {

TEST(LocalMode, StopsBeforeReadingAnyFile) {
  TempDir bbs;
  ProcessOptions opts;
  opts.cwd = bbs.str();
  opts.env["LOCAL"] = "Y";
  opts.env["TARVIK_CONSOLE"] = std::nullopt;
  ProcessResult r = RunProcess({TarvikBinary()}, opts);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.output.find("Operating Locally.  Returning to Board!"), std::string::npos) << r.output;
  EXPECT_FALSE(bbs.Exists("Errors.Dat"));
}

}  // namespace
}  // namespace tarvik::test
