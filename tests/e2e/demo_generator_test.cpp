// The demo board's binary files are made by its generator, never edited by hand: the checked-in
// bytes must be exactly what the generator writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tarvik::test {
namespace {

TEST(DemoBoardFiles, CheckedInBinariesAreTheGeneratorsOutput) {
  TempDir out;
  for (const char* d : {"BIMODEM", "FILES/GAMES", "FILES/UTILS"}) {
    std::filesystem::create_directories(out.path() / d);
  }
  ProcessResult r = RunProcess({std::string(TARVIK_BUILD_DIR) + "/tarvik-demo", "generate", out.str()});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const std::string board = std::string(TARVIK_SOURCE_DIR) + "/examples/demo-bbs/";
  for (const char* f : {"ExitInfo.BBS", "Files.RA", "BIMODEM/BIMODEM.CFG", "FILES/GAMES/TETRIS.ZIP",
                        "FILES/UTILS/LISTER.ZIP"}) {
    EXPECT_EQ(out.Read(f), ReadHostFile(board + f)) << f;
  }
}

}  // namespace
}  // namespace tarvik::test
