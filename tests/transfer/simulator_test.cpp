// The transfer simulator that stands in for the outside transfer program: what the other
// tests rely on it to write and record.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/transfer_log_record.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tarvik::test {
namespace {

// The switch is a slash and the control byte 0x10, given with its length of two bytes.
const std::string kLogSwitch("/\x10", 2);

std::string BytesOf(const TransferLogRecord& record) {
  return std::string(record.bytes().begin(), record.bytes().end());
}

class SimulatorTest : public ::testing::Test {
 protected:
  // Runs the simulator with its drive C, scenario, argument file and working directory all inside
  // the test's own directory. An empty args means the usual command line, not a launch without
  // arguments. The binary goes in front because RunProcess takes it as the first word.
  ProcessResult Run(const std::string& scenario, std::vector<std::string> args = {}) {
    dir.Write("scenario.txt", scenario);
    if (args.empty()) args = {"/C", "C:\\BIMODEM.CFG", kLogSwitch, "T$R$V$K.TMP", "/B", "2400"};
    args.insert(args.begin(), SimulatorBinary());
    ProcessOptions options;
    options.cwd = dir.str();
    options.env["TARVIK_DRIVE_C"] = dir.str();
    options.env["TARVIK_SIM_SCENARIO"] = dir / "scenario.txt";
    options.env["TARVIK_SIM_ARGS"] = dir / "args.txt";
    return RunProcess(args, options);
  }
  TempDir dir;
};

TEST_F(SimulatorTest, WritesRecordsInTheLogLayout) {
  std::string name79(79, 'N');
  std::string desc80(80, 'd');
  // Comment lines and blank lines produce no record. The description is the last field and runs to
  // the end of the line, so the bar inside "Game | with bar" belongs to it. The second record
  // fills name and description to 79 and 80 characters and has a negative year.
  ProcessResult r =
      Run("# an upload and a download\n"
          "\n"
          "record|R| |15|4|1991|13|5|9|C:\\UP\\FOO.ZIP|Game | with bar\n"
          "record|S|A|1|12|-2|0|0|0|" +
          name79 + "|" + desc80 +
          "\n"
          "exit|0\n");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  std::string log = dir.Read("T$R$V$K.TMP");
  ASSERT_EQ(log.size(), 2u * 236);

  // Byte for byte the records the board's type makes of the same values, every byte no field
  // takes a NUL (tests/board checks the type's layout).
  TransferLogRecord first;
  first.SetDate(15, 4, 1991);
  first.SetTime(13, 5, 9);
  first.SetDirection('R');
  first.SetFileName("C:\\UP\\FOO.ZIP");
  first.SetStatus(' ');
  first.SetDescription("Game | with bar");
  EXPECT_EQ(log.substr(0, 236), BytesOf(first));

  TransferLogRecord second;
  second.SetDate(1, 12, -2);
  second.SetTime(0, 0, 0);
  second.SetDirection('S');
  second.SetFileName(name79);
  second.SetStatus('A');
  second.SetDescription(desc80);
  EXPECT_EQ(log.substr(236), BytesOf(second));
}

TEST_F(SimulatorTest, RecordsArgumentsAndCreatesFiles) {
  std::filesystem::create_directories(dir.path() / "UP");
  ProcessResult r = Run("file|C:\\up\\foo.zip|1536\nexit|42\n");
  EXPECT_EQ(r.exit_code, 42);
  EXPECT_EQ(dir.Read("args.txt"),
            "/C\nC:\\BIMODEM.CFG\n" + kLogSwitch + "\nT$R$V$K.TMP\n/B\n2400\n");
  // The folder is found although the scenario writes it as "up" and the disk has "UP"; the new
  // file keeps the letter case of the scenario.
  EXPECT_EQ(dir.Read("UP/foo.zip"), std::string(1536, 'x'));
  EXPECT_FALSE(dir.Exists("T$R$V$K.TMP"));  // no record, no log
}

TEST_F(SimulatorTest, LogCutsNoLogAndDeath) {
  // One record is 236 bytes, so cutting the log to 100 leaves a partial record for readers to fail
  // on.
  ProcessResult cut = Run("record|R| |1|1|1991|0|0|0|A|B\nlogbytes|100\n");
  EXPECT_EQ(cut.exit_code, 0);
  EXPECT_EQ(dir.Read("T$R$V$K.TMP").size(), 100u);

  std::filesystem::remove(dir.path() / "T$R$V$K.TMP");
  // A length of 0 creates an empty log even with no record, while nolog below leaves no file even
  // with one. The log is removed between runs so that neither result is a leftover.
  EXPECT_EQ(Run("logbytes|0\n").exit_code, 0);
  EXPECT_TRUE(dir.Exists("T$R$V$K.TMP"));
  EXPECT_EQ(dir.Read("T$R$V$K.TMP"), "");

  std::filesystem::remove(dir.path() / "T$R$V$K.TMP");
  EXPECT_EQ(Run("record|R| |1|1|1991|0|0|0|A|B\nnolog\n").exit_code, 0);
  EXPECT_FALSE(dir.Exists("T$R$V$K.TMP"));

  // The signal takes the place of the exit code 3 set before it, and the result then carries -1 as
  // its code.
  ProcessResult killed = Run("exit|3\nkill|15\n");
  EXPECT_EQ(killed.exit_code, -1);
  EXPECT_EQ(killed.signal, 15);
}

TEST_F(SimulatorTest, BadScenarioEndsWithCodeTwo) {
  for (const char* bad : {"record|R| |1|1|1991|0|0|0|A\n", "record|R| |256|1|1991|0|0|0|A|B\n",
                          "exit|x\n", "whatever\n", "file|C:\\X\n"}) {
    ProcessResult r = Run(bad);
    EXPECT_EQ(r.exit_code, 2) << bad;
    EXPECT_NE(r.output.find("scenario line 1"), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace tarvik::test
