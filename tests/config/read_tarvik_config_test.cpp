/*
 * Checks how Tarvik.Cfg, or the file named by the first parameter, fills the run's settings. The
 * tests start with the two rules for a single line, the switch and the first word, and then run
 * ReadTarvikConfig and compare g_run. Meaning comes from a line's position: five values, then
 * three switches. Each line may carry a remark after its value.
 */
#include "config/read_tarvik_config.h"

#include "config/config_steps.h"
#include "config_step_fixture.h"

namespace tarvik::test {
namespace {

// The letters "no" anywhere in the first word, in either case, switch it off, so SNOW is off. "N
// O" is on because its first word is just N, and an empty line is on as well.
TEST(ConfigLines, SwitchIsOffWhenItsFirstWordHoldsNo) {
  struct Case {
    const char* line;
    bool on;
  };
  const Case cases[] = {
      {"NO", false},
      {"No", false},
      {"no", false},
      {"NONE", false},
      {"SNOW", false},
      {"nO", false},
      {"NO keep it on", false},
      {"YES", true},
      {"Y", true},
      {"", true},
      {"YES but NO", true},
      {"   ", true},
      {"N O", true},
      {"   no", false},
      {"\tno", false},  // a tab is part of the word
  };
  for (const Case& c : cases) EXPECT_EQ(SwitchIsOn(c.line), c.on) << '"' << c.line << '"';
}

// Leading spaces are skipped and a space ends the word; a tab does neither and stays in the value.
TEST(ConfigLines, ValueIsTheFirstSpaceDelimitedWord) {
  EXPECT_EQ(FirstWord("C:\\BIMODEM\\BIMODEM.EXE the transfer program"), "C:\\BIMODEM\\BIMODEM.EXE");
  EXPECT_EQ(FirstWord("    C:\\LOGS\\SYSTEM.LOG"), "C:\\LOGS\\SYSTEM.LOG");
  EXPECT_EQ(FirstWord("COM2\tremark"), "COM2\tremark");
  EXPECT_EQ(FirstWord(""), "");
}

class ReadTarvikConfigTest : public ConfigStepTest {
 protected:
  void WriteConfig(const std::vector<std::string>& lines, std::string_view name = "Tarvik.Cfg") {
    dir.Write(name, CrLfLines(lines));
  }
};

TEST_F(ReadTarvikConfigTest, FillsTheEightValuesFromTheWorkingDirectorysFile) {
  WriteConfig({"COM2 the caller's port", "  C:\\PATHS.LST", "C:\\BIMODEM\\BIMODEM.EXE",
               "C:\\BIMODEM\\BIMODEM.CFG", "C:\\LOGS\\SYSTEM.LOG", "no", "YES", "NONE",
               "a ninth line is ignored"});
  // An old value shows that the step clears the speed when no parameter gives one.
  g_run.BaudOverride = "stale";
  ASSERT_TRUE(RunStep(ReadTarvikConfig).returned());
  EXPECT_EQ(g_run.PortName, "COM2");
  EXPECT_EQ(g_run.PathListFile, "C:\\PATHS.LST");
  EXPECT_EQ(g_run.BiModemProgram, "C:\\BIMODEM\\BIMODEM.EXE");
  EXPECT_EQ(g_run.BiModemConfigFile, "C:\\BIMODEM\\BIMODEM.CFG");
  EXPECT_EQ(g_run.SystemLogFile, "C:\\LOGS\\SYSTEM.LOG");
  EXPECT_FALSE(g_run.UpdateCounters);
  EXPECT_TRUE(g_run.TextLogEnabled);
  EXPECT_FALSE(g_run.PrivateUploads);
  EXPECT_EQ(g_run.BaudOverride, "");
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(ReadTarvikConfig)");
  EXPECT_EQ(console.written, "Reading Tarvik.Cfg    ");
}

// Lines past the end of the file read as empty, and an empty switch line means on. The switches
// start as false so that the step itself must set them.
TEST_F(ReadTarvikConfigTest, AFiveLineFileLeavesAllSwitchesOn) {
  WriteConfig({"COM1", "P", "B", "C", "S"});
  g_run.UpdateCounters = g_run.TextLogEnabled = g_run.PrivateUploads = false;
  ASSERT_TRUE(RunStep(ReadTarvikConfig).returned());
  EXPECT_TRUE(g_run.UpdateCounters);
  EXPECT_TRUE(g_run.TextLogEnabled);
  EXPECT_TRUE(g_run.PrivateUploads);
  EXPECT_EQ(g_run.SystemLogFile, "S");
}

// The cut counts leading blanks: with three of them, 79 characters leave 76 of the path. The port
// line is not cut and keeps all 200.
TEST_F(ReadTarvikConfigTest, PathLinesAreCutTo79CharactersBeforeTheWordIsTaken) {
  const std::string long_path = "C:\\" + std::string(90, 'D');
  const std::string port = std::string(200, 'P');
  WriteConfig({port, long_path, "   " + long_path, "B", "S"});
  ASSERT_TRUE(RunStep(ReadTarvikConfig).returned());
  EXPECT_EQ(g_run.PortName, port);
  EXPECT_EQ(g_run.PathListFile, long_path.substr(0, 79));
  EXPECT_EQ(g_run.BiModemProgram, long_path.substr(0, 76));
}

TEST_F(ReadTarvikConfigTest, ParametersNameTheFileAndOnlyExactlyTwoSetTheSpeed) {
  dir.Write("NODES/NODE2.CFG", CrLfLines({"COM3"}));
  struct Case {
    std::vector<std::string> params;
    const char* port;
    const char* baud_override;
  };
  WriteConfig({"COM1"});
  // The order of the cases matters: the last one follows a run that set 19200, so its empty speed
  // shows that a third parameter makes the step drop the second.
  const Case cases[] = {
      {{}, "COM1", ""},
      {{"C:\\NODES\\NODE2.CFG"}, "COM3", ""},
      {{"C:\\NODES\\NODE2.CFG", "19200"}, "COM3", "19200"},
      {{"C:\\NODES\\NODE2.CFG", "19200", "more"}, "COM3", ""},
  };
  for (const Case& c : cases) {
    g_params = c.params;
    ASSERT_TRUE(RunStep(ReadTarvikConfig).returned());
    EXPECT_EQ(g_run.PortName, c.port) << c.params.size() << " parameters";
    EXPECT_EQ(g_run.BaudOverride, c.baud_override) << c.params.size() << " parameters";
  }
}

// The message carries on from the progress text on the same row and does not name the file that
// was looked for.
TEST_F(ReadTarvikConfigTest, MissingFileStopsWithTheMessageOnTheProgressLine) {
  g_params = {"C:\\NOWHERE.CFG"};
  ASSERT_TRUE(RunStep(ReadTarvikConfig).stopped());
  EXPECT_EQ(Row1(), "Reading Tarvik.Cfg    Tarvik Configuration File NOT found!");
  EXPECT_EQ(console.written, "Reading Tarvik.Cfg    Tarvik Configuration File NOT found!\r\n");
}

}  // namespace
}  // namespace tarvik::test
