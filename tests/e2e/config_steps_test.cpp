// The configuration steps as the board sees them: the real door in a temporary board.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/file_fault.h"
#include "support/bbs_fixture.h"

namespace tarvik::test {
namespace {

bool Has(const std::string& haystack, std::string_view needle) {
  return haystack.find(needle) != std::string::npos;
}

// Each case deletes one file from an otherwise whole board. A missing file is an orderly stop, so
// Errors.Dat is not written, and the checks for the path list and the caller's line show how early
// the door gave up.
TEST(ConfigSteps, EachMissingFileStopsWithItsMessageAndExitCodeZero) {
  struct Case {
    const char* file;  // relative to the board
    const char* shown;
  };
  const Case cases[] = {
      {"Tarvik.Cfg", "Reading Tarvik.Cfg    Tarvik Configuration File NOT found!\n"},
      {"BIMODEM/BIMODEM.CFG", "Reading BiModem.Cfg     C:\\BIMODEM\\BIMODEM.CFG File NOT found!\n"},
      {"ExitInfo.BBS", "Reading ExitInfo.BBS    ExitInfo.BBS File NOT found!\n"},
      {"Files.RA", "Writing: C:\\BIMODEM\\PATHS.LST\nCannot locate Files.RA file!\n"},
  };
  for (const Case& c : cases) {
    BbsFixture bbs;
    std::filesystem::remove(bbs.Host(c.file));
    ProcessResult r = bbs.RunDoor();
    EXPECT_EQ(r.exit_code, 0) << c.file << "\n" << r.output;
    EXPECT_TRUE(Has(r.output, c.shown)) << c.file << "\n" << r.output;
    EXPECT_FALSE(bbs.dir.Exists("Errors.Dat")) << c.file;
    // In the Files.RA case the screen already says that the list is being written when the door
    // stops, yet no list file may remain.
    EXPECT_FALSE(bbs.dir.Exists("BIMODEM/PATHS.LST")) << c.file;
    EXPECT_FALSE(Has(r.output, "Current Caller")) << c.file;
  }
}

TEST(ConfigSteps, TheFirstParameterNamesTheConfigurationFile) {
  BbsFixture bbs;
  bbs.config[1] = "C:\\OTHER.LST  the list for the transfer program";
  bbs.WriteBoardFiles();
  // The rename comes after WriteBoardFiles, which writes Tarvik.Cfg. With no file left under the
  // default name, OTHER.LST can appear only if the door read the configuration named in its
  // parameter.
  std::filesystem::rename(bbs.Host("Tarvik.Cfg"), bbs.Host("NODE2.CFG"));
  // Three parameters: the first still names the file.
  bbs.RunDoor({"C:\\NODE2.CFG", "19200", "extra"});
  EXPECT_EQ(bbs.dir.Read("OTHER.LST"), "C:\\FILES\\\r\n");
}

// With level 50 and flags {3, 0, 0, 0}, Open passes on its level of 10 and Sysop fails on 100.
// Flagged asks for 2, which is contained in 3 (binary 11), so it passes. The area with an empty
// name ends the list: Late would qualify with level 0 and no flags, yet its path must not be
// written.
TEST(ConfigSteps, WritesThePathListForTheCallersLevelAndFlags) {
  BbsFixture bbs;
  bbs.caller.security = 50;
  bbs.caller.flags = {3, 0, 0, 0};
  bbs.areas = {{"Open", "C:\\FILES\\", 10, {}},
               {"Sysop", "C:\\SYSOP\\", 100, {}},
               {"Flagged", "C:\\FLAGGED\\", 10, {2, 0, 0, 0}},
               {"", "C:\\AFTER\\EMPTY\\", 0, {}},
               {"Late", "C:\\LATE\\", 0, {}}};
  bbs.WriteBoardFiles();
  ProcessResult r = bbs.RunDoor();
  EXPECT_EQ(bbs.dir.Read("BIMODEM/PATHS.LST"), CrLfLines({"C:\\FILES\\", "C:\\FLAGGED\\"}))
      << r.output;
  EXPECT_TRUE(Has(r.output, "Reading ExitInfo.BBS    Writing: C:\\BIMODEM\\PATHS.LST\n"))
      << r.output;
}

TEST(ConfigSteps, AShortCallerRecordIsRecordedAsAShortReadOfTheConfigurationStep) {
  BbsFixture bbs;
  std::string record = MakeExitInfo(bbs.caller);
  const std::string secret = "PW-SWORDFISH";
  // Replaces as many bytes as it puts in, so the record keeps its length. The marker fills offsets
  // 300 to 311, inside the 400 bytes that are kept, so the door has it within reach when the read
  // falls short.
  record.replace(300, secret.size(), secret);
  bbs.dir.Write("ExitInfo.BBS", record.substr(0, 400));
  ProcessResult r = bbs.RunDoor();
  EXPECT_EQ(r.exit_code, 100) << r.output;
  std::string errors = bbs.dir.Read("Errors.Dat");
  EXPECT_TRUE(Has(errors, "\r\nError Code Generated: 100 Address: ")) << errors;
  EXPECT_TRUE(Has(errors, "\r\nProcedure(ReadConfig)\r\n")) << errors;
  EXPECT_FALSE(Has(r.output + errors, secret));
  // The board's record is left as the board wrote it.
  EXPECT_EQ(bbs.dir.Read("ExitInfo.BBS"), record.substr(0, 400));
}

TEST(ConfigSteps, NoPartOfTheCallerRecordButTheNameIsShown) {
  BbsFixture bbs;
  std::string record = MakeExitInfo(bbs.caller);
  const std::string secret = "PW-SWORDFISH";
  record.replace(300, secret.size(), secret);
  bbs.dir.Write("ExitInfo.BBS", record);
  ProcessResult r = bbs.RunDoor();
  EXPECT_FALSE(Has(r.output, secret)) << r.output;
  EXPECT_FALSE(Has(bbs.dir.Read("Errors.Dat"), secret));
  EXPECT_FALSE(Has(bbs.dir.Read("BIMODEM/PATHS.LST"), secret));
}

TEST(ConfigSteps, MissingDoorInformationStopsBeforeTheTransfer) {
  BbsFixture bbs;
  std::filesystem::remove(bbs.Host("DorInfo1.Def"));
  bbs.WriteScenario("exit|0\n");
  ProcessResult r = bbs.RunDoor();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "Reading DorInfo1.Def   Dorinfo1.Def file NOT found!\n")) << r.output;
  EXPECT_TRUE(bbs.SimulatorArgs().empty());
  EXPECT_FALSE(bbs.dir.Exists("Errors.Dat"));
}

// The allowance the transfer program got, from its recorded arguments.
std::string AllowanceGiven(const BbsFixture& bbs) {
  std::vector<std::string> args = bbs.SimulatorArgs();
  // Adding to i instead of subtracting from size() keeps an empty list from wrapping around, and a
  // final /S with no value after it is passed over.
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "/S") return args[i + 1];
  }
  return "(none)";
}

TEST(ConfigSteps, TheDownloadRatioCanExhaustTheAllowance) {
  struct Case {
    const char* what;
    uint16_t uploads, downloads;
    int16_t today_kb;
    const char* limits;  // empty: no Limits.Ctl
    const char* allowance;
  };
  // 7 / 2 = 3.5 becomes 4, above the limit of 3, so the allowance falls to 10; cutting off the
  // fraction would give 3 and let the caller through. 5 / 2 = 2.5 becomes 2 and stays within the
  // limit. The last case has no transfers counted in either direction, so the 500 KB of today must
  // bring about the 10, not the ratio.
  const Case cases[] = {
      {"7 per 2 uploads rounds to 4, above 3", 2, 7, 0, "100 120 60 0 0 0 0 3\r\n", "10"},
      {"5 per 2 uploads rounds to 2", 2, 5, 0, "100 120 60 0 0 0 0 3\r\n", "500000"},
      {"no limits file", 0, 99, 0, "", "500000"},
      {"daily limit used up", 0, 0, 500, "100 120 60 0 0 0 0 3\r\n", "10"},
  };
  for (const Case& c : cases) {
    BbsFixture bbs;
    bbs.caller.upload_files = c.uploads;
    bbs.caller.download_files = c.downloads;
    bbs.caller.today_download_kb = c.today_kb;
    bbs.WriteBoardFiles();
    if (*c.limits) bbs.dir.Write("LIMITS.CTL", c.limits);
    bbs.WriteScenario("exit|150\n");
    ProcessResult r = bbs.RunDoor();
    EXPECT_EQ(AllowanceGiven(bbs), c.allowance) << c.what << "\n" << r.output;
    // The exact text, trailing spaces and all, is checked at the step itself.
    EXPECT_TRUE(Has(r.output, "Reading Limits.Ctl")) << c.what;
  }
}

TEST(ConfigSteps, ACallerWithoutTransfersGetsTheRecordBackByteForByte) {
  BbsFixture bbs;
  const std::string record = bbs.dir.Read("ExitInfo.BBS");
  bbs.WriteScenario("exit|0\n");
  ProcessResult r = bbs.RunDoor();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(bbs.dir.Read("ExitInfo.BBS"), record);
  // The new record is written under this name first, and the file must not remain once the run is
  // over.
  EXPECT_FALSE(bbs.dir.Exists("ExitInfo.$$$"));
}

TEST(ConfigSteps, AFullDiskWhileWritingTheRecordBackKeepsTheOldRecord) {
  if (!kFaultInjection) GTEST_SKIP() << "built without the file fault switch";
  BbsFixture bbs;
  const std::string record = bbs.dir.Read("ExitInfo.BBS");
  // The completed upload gives the door new totals to store. Without it the old and new records
  // would be equal, and the comparison below could not tell a kept record from a rewritten one.
  bbs.WriteScenario(
      "file|C:\\UP\\GAME.ZIP|204800\n"
      "record|R| |15|4|1991|13|5|9|C:\\UP\\GAME.ZIP|A game\n"
      "exit|0\n");
  ProcessOptions options;
  // The fault hits the temporary file, before it could take the place of ExitInfo.BBS.
  options.env["TARVIK_FAIL_WRITE"] = "ExitInfo.$$$";
  ProcessResult r = bbs.RunDoor({}, options);
  EXPECT_EQ(r.exit_code, 101) << r.output;
  EXPECT_EQ(bbs.dir.Read("ExitInfo.BBS"), record);
  EXPECT_FALSE(bbs.dir.Exists("ExitInfo.$$$"));
  std::string errors = bbs.dir.Read("Errors.Dat");
  EXPECT_TRUE(Has(errors, "Error Code Generated: 101 Address: ")) << errors;
  EXPECT_TRUE(Has(errors, "\r\nProcedure(GetTimeStats)\r\n")) << errors;
}

}  // namespace
}  // namespace tarvik::test
