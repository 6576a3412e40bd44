// What an operator can ask the program itself, and that a board's own command lines keep
// their meaning.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tarvik::test {
namespace {

ProcessResult RunIn(const TempDir& dir, const std::vector<std::string>& params) {
  std::vector<std::string> argv{TarvikBinary()};
  argv.insert(argv.end(), params.begin(), params.end());
  ProcessOptions opts;
  opts.cwd = dir.str();
  opts.env["LOCAL"] = std::nullopt;
  opts.env["TARVIK_CONSOLE"] = std::nullopt;
  return RunProcess(argv, opts);
}

TEST(CommandLine, HelpAndVersionAsTheSoleParameter) {
  TempDir dir;
  ProcessResult help = RunIn(dir, {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.output.find("Usage: tarvik [CONFIG-FILE [BAUD]]"), std::string::npos);
  ProcessResult version = RunIn(dir, {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "tarvik 2.1\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CommandLine, HelpWithASecondParameterNamesTheConfigurationFile) {
  TempDir dir;
  ProcessResult r = RunIn(dir, {"--help", "2400"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.output.find("Tarvik Configuration File NOT found!"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("Usage:"), std::string::npos);
}

TEST(CommandLine, InstallPutsProgramManualAndDemoBoardUnderThePrefix) {
  TempDir prefix;
  ProcessResult r = RunProcess(
      {"/usr/bin/env", "cmake", "--install", TARVIK_BUILD_DIR, "--prefix", prefix.str()});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  for (const char* f : {"bin/tarvik", "bin/tarvik-dosbox", "share/man/man1/tarvik.1",
                        "share/tarvik/demo-bbs/Tarvik.Cfg", "share/tarvik/demo-bbs/ExitInfo.BBS",
                        "share/tarvik/demo-bbs/SCENARIO.TXT"}) {
    EXPECT_TRUE(prefix.Exists(f)) << f;
  }
}

}  // namespace
}  // namespace tarvik::test
