// tarvik-zmodem's own commands for the operator, run as the real program: help, version, and
// writing the configuration file the door and tarvik-zmodem read.
#include <gtest/gtest.h>

#include <string>

#include "board/bimodem_fields.h"
#include "support/run_process.h"
#include "support/temp_dir.h"
#include "util/record_file.h"

namespace tarvik::test {
namespace {

const std::string kProgram = std::string(TARVIK_BUILD_DIR) + "/tarvik-zmodem";

TEST(ZmodemCommands, HelpAndVersionPrintAndSucceed) {
  ProcessResult help = RunProcess({kProgram, "--help"});
  EXPECT_EQ(help.exit_code, 0) << help.output;
  EXPECT_NE(help.output.find("--write-config FILE UPLOAD-DIR TEXT-LOG"), std::string::npos)
      << help.output;
  ProcessResult version = RunProcess({kProgram, "--version"});
  EXPECT_EQ(version.exit_code, 0) << version.output;
  EXPECT_EQ(version.output, "tarvik-zmodem 2.1\n");
}

class WriteConfig : public ::testing::Test {
 protected:
  ProcessResult Write(const std::string& upload, const std::string& log) {
    ProcessOptions options;
    options.cwd = board.str();
    options.env["TARVIK_DRIVE_C"] = board.str();
    return RunProcess({kProgram, "--write-config", "C:\\BIMODEM\\BIMODEM.CFG", upload, log},
                      options);
  }

  // The two settings through the door's own reader, with the board's drive mapped.
  BiModemSettings DoorReads() {
    ScopedEnv drive("TARVIK_DRIVE_C", board.str());
    RecordFile cfg;
    EXPECT_EQ(RecordFile::Open("C:\\BIMODEM\\BIMODEM.CFG", 1, OpenMode::kRead, &cfg), kDosOk);
    BiModemSettings s = ReadBiModemSettingsFrom(cfg);
    cfg.Close();
    return s;
  }

  TempDir board;
};

TEST_F(WriteConfig, WritesWhatTheDoorReadsAndKeepsTheRestOfAnExistingFile) {
  std::filesystem::create_directories(board.path() / "bimodem");
  ProcessResult r = Write("C:\\UP\\", "C:\\BIMODEM\\BIMODEM.LOG");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output,
            "C:\\BIMODEM\\BIMODEM.CFG: upload directory C:\\UP, text log "
            "C:\\BIMODEM\\BIMODEM.LOG\n");
  BiModemSettings s = DoorReads();
  EXPECT_EQ(s.upload_directory, "C:\\UP");
  EXPECT_EQ(s.text_log_file, "C:\\BIMODEM\\BIMODEM.LOG");

  // The DOS program's own settings elsewhere in the file stay; an empty log turns it off.
  std::string before = board.Read("bimodem/BIMODEM.CFG");
  before.resize(600, 'k');
  board.Write("bimodem/BIMODEM.CFG", before);
  r = Write("D:\\INCOMING", "");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  s = DoorReads();
  EXPECT_EQ(s.upload_directory, "D:\\INCOMING");
  EXPECT_EQ(s.text_log_file, "");
  std::string after = board.Read("bimodem/BIMODEM.CFG");
  ASSERT_EQ(after.size(), 600u);
  EXPECT_EQ(after.substr(0, kUploadDirectoryOffset), before.substr(0, kUploadDirectoryOffset));
  EXPECT_EQ(after.substr(kTextLogOffset + kSettingFieldSize),
            before.substr(kTextLogOffset + kSettingFieldSize));
}

TEST_F(WriteConfig, RefusesValuesTheDoorWouldReadOtherwise) {
  std::filesystem::create_directories(board.path() / "BIMODEM");
  board.Write("BIMODEM/BIMODEM.CFG", std::string(300, 'z'));
  for (const auto& [upload, log] : {std::pair<std::string, std::string>{"C:\\MY UPLOADS", ""},
                                    {"C:\\UP", std::string(80, 'L')},
                                    {"", "C:\\LOG"}}) {
    ProcessResult r = Write(upload, log);
    EXPECT_EQ(r.exit_code, 104) << upload << " " << log;
    EXPECT_NE(r.output.find("tarvik-zmodem: "), std::string::npos) << r.output;
  }
  EXPECT_EQ(board.Read("BIMODEM/BIMODEM.CFG"), std::string(300, 'z'));
}

}  // namespace
}  // namespace tarvik::test
