// What an operator can ask the program itself, and that a board's own command lines keep
// their meaning.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tarvik::test {
namespace {

// Runs the program with dir as its current directory and params after its own name. LOCAL and
// TARVIK_CONSOLE get no value, so the result does not depend on how the surrounding shell has them
// set.
ProcessResult RunIn(const TempDir& dir, const std::vector<std::string>& params) {
  std::vector<std::string> argv{TarvikBinary()};
  argv.insert(argv.end(), params.begin(), params.end());
  ProcessOptions opts;
  opts.cwd = dir.str();
  opts.env["LOCAL"] = std::nullopt;
  opts.env["TARVIK_CONSOLE"] = std::nullopt;
  return RunProcess(argv, opts);
}

// The documents a manual page names in its SEE ALSO: each ".md" word after the section's
// heading, its escaped hyphens read as hyphens.
std::vector<std::string> DocumentsNamed(std::string page) {
  for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.erase(at, 1);
  std::vector<std::string> named;
  std::size_t see_also = page.find(".SH SEE ALSO");
  if (see_also == std::string::npos) return named;
  std::istringstream words(page.substr(see_also));
  for (std::string word; words >> word;) {
    std::size_t end = word.find(".md");
    if (end == std::string::npos) continue;
    word.erase(end + 3);
    std::size_t slash = word.rfind('/');
    if (slash != std::string::npos) word.erase(0, slash + 1);
    named.push_back(word);
  }
  return named;
}

TEST(CommandLine, HelpAndVersionAsTheSoleParameter) {
  TempDir dir;
  ProcessResult help = RunIn(dir, {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  // The usage names every form the program takes, as the manual page's synopsis does.
  EXPECT_NE(help.output.find("Usage: tarvik [CONFIG-FILE [BAUD]]\n"
                             "       tarvik --help | --version\n"
                             "       tarvik --check [CONFIG-FILE]\n"),
            std::string::npos)
      << help.output;
  ProcessResult version = RunIn(dir, {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "tarvik 2.1\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Both readings of --help end with exit code 0, so only the text tells them apart: with 2400
// behind it, --help is taken as the name of a configuration file, which the empty directory does
// not have.
TEST(CommandLine, HelpWithASecondParameterNamesTheConfigurationFile) {
  TempDir dir;
  ProcessResult r = RunIn(dir, {"--help", "2400"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.output.find("Tarvik Configuration File NOT found!"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("Usage:"), std::string::npos);
}

// The demo board runs as installed, with the installed tarvik-zmodem as its transfer program,
// and carries nothing that only the source tree's demo needs; every document a manual page
// names is installed where it says.
TEST(CommandLine, InstallPutsProgramManualAndDemoBoardUnderThePrefix) {
  TempDir prefix;
  ProcessResult r = RunProcess(
      {"/usr/bin/env", "cmake", "--install", TARVIK_BUILD_DIR, "--prefix", prefix.str()});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  for (const char* f :
       {"bin/tarvik", "bin/tarvik-dosbox", "bin/tarvik-zmodem", "share/man/man1/tarvik.1",
        "share/man/man1/tarvik-zmodem.1", "share/doc/tarvik/README.md",
        "share/tarvik/demo-bbs/Tarvik.Cfg", "share/tarvik/demo-bbs/ExitInfo.BBS",
        "share/tarvik/demo-bbs/README.md"}) {
    EXPECT_TRUE(prefix.Exists(f)) << f;
  }
  for (const char* f : {"share/tarvik/demo-bbs/SCENARIO.TXT",
                        "share/tarvik/demo-bbs/FILES/MEMBERS/.keep",
                        "share/tarvik/demo-bbs/FILES/SYSOP/.keep"}) {
    EXPECT_FALSE(prefix.Exists(f)) << f;
  }
  for (const char* page : {"share/man/man1/tarvik.1", "share/man/man1/tarvik-zmodem.1"}) {
    std::vector<std::string> named = DocumentsNamed(prefix.Read(page));
    EXPECT_FALSE(named.empty()) << page;
    for (const std::string& document : named) {
      EXPECT_TRUE(prefix.Exists("share/doc/tarvik/" + document)) << page << ": " << document;
    }
  }
  std::filesystem::path board = prefix.path() / "share/tarvik/demo-bbs";
  EXPECT_TRUE(std::filesystem::is_directory(board / "FILES/MEMBERS"));
  std::string config = prefix.Read("share/tarvik/demo-bbs/Tarvik.Cfg");
  EXPECT_NE(config.find("\r\n" + (prefix.path() / "bin/tarvik-zmodem").string() + "   "),
            std::string::npos)
      << config;

  ProcessOptions options;
  options.cwd = board.string();
  options.env["TARVIK_DRIVE_C"] = board.string();
  options.env["TARVIK_FOSSIL_COM1"] = std::nullopt;
  ProcessResult check = RunProcess({(prefix.path() / "bin/tarvik").string(), "--check"}, options);
  EXPECT_EQ(check.exit_code, 0) << check.output;
  EXPECT_NE(check.output.find("ok    transfer program (line 3) " +
                              (prefix.path() / "bin/tarvik-zmodem").string()),
            std::string::npos)
      << check.output;
}

}  // namespace
}  // namespace tarvik::test
