/*
 * Checks how the upload directory and the text log path are taken from the BiModem configuration
 * file. The first tests feed bytes and texts straight to the field functions; the later ones run
 * ReadConfig on a file and look at g_run. ReadConfig also reads the caller's ExitInfo.BBS, so that
 * record has to be present for the step to return.
 */
#include "config/bimodem_settings.h"

#include "config/config_steps.h"
#include "config_step_fixture.h"

namespace tarvik::test {
namespace {

// Takes a view with its length, so NUL bytes inside the text are carried over.
std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

TEST(SettingField, EndsAtSpaceOrNulAndKeepsAtMost79Characters) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  // The lengths 9 and 7 are given because a string built from a plain literal would end at its
  // first NUL.
  const Case cases[] = {
      {"ended by NUL", std::string("C:\\UP\\\0\0\0", 9), "C:\\UP\\"},
      {"cut at a space", "C:\\MY UP\\", "C:\\MY"},
      {"starts with NUL", std::string("\0C:\\LOG", 7), ""},
      {"80 characters, no end", std::string(80, 'A'), std::string(79, 'A')},
      {"bytes after the 80th are not looked at", std::string(90, 'A'), std::string(79, 'A')},
      {"a file that ends early ends the text", "C:\\U", "C:\\U"},
      {"control bytes other than NUL are characters", "C:\\UP\t", "C:\\UP\t"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SettingFieldText(Bytes(c.bytes)), c.text) << c.what;
  }
}

// The order matters: in "C:\UP\" followed by a tab and CR, the blanks must go first or they would
// hide the backslash. One backslash is removed, so a doubled one leaves one behind, and the log
// path keeps its own.
TEST(SettingField, UploadDirectoryLosesBlanksThenOneBackslash) {
  EXPECT_EQ(UploadDirectoryFrom("C:\\UP\\"), "C:\\UP");
  EXPECT_EQ(UploadDirectoryFrom("C:\\UP"), "C:\\UP");
  EXPECT_EQ(UploadDirectoryFrom("C:\\UP\\\\"), "C:\\UP\\");
  EXPECT_EQ(UploadDirectoryFrom("C:\\UP\\\t\r"), "C:\\UP");
  EXPECT_EQ(UploadDirectoryFrom(""), "");
  EXPECT_EQ(TextLogFileFrom("C:\\LOGS\\\t"), "C:\\LOGS\\");
}

class ReadConfigTest : public ConfigStepTest {
 protected:
  ReadConfigTest() {
    g_run.BiModemConfigFile = "C:\\BIMODEM\\SETUP.BIN";
    dir.Write("ExitInfo.BBS", MakeExitInfo(CallerSpec{}));
  }
};

TEST_F(ReadConfigTest, ReadsBothSettingsFromTheConfiguredFile) {
  dir.Write("BIMODEM/SETUP.BIN", MakeBiModemCfg("C:\\UP\\", "C:\\BIMODEM\\BIMODEM.LOG"));
  ASSERT_TRUE(RunStep(ReadConfig).returned());
  EXPECT_EQ(g_run.UploadDirectory, "C:\\UP");
  EXPECT_EQ(g_run.TextLogFile, "C:\\BIMODEM\\BIMODEM.LOG");
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(ReadConfig)");
}

TEST_F(ReadConfigTest, AFileTooShortForTheFieldsEndsTheirTextsQuietly) {
  // The log path is cut by the file's end; the upload field lies wholly inside it.
  dir.Write("BIMODEM/SETUP.BIN", MakeBiModemCfg("C:\\UP", "C:\\BIMODEM\\BIMODEM.LOG", 207));
  ASSERT_TRUE(RunStep(ReadConfig).returned());
  EXPECT_EQ(g_run.UploadDirectory, "C:\\UP");
  EXPECT_EQ(g_run.TextLogFile, "C:\\BIM");

  // Four bytes end before either field begins. Both texts come out empty and replace the values of
  // the previous run instead of keeping them.
  dir.Write("BIMODEM/SETUP.BIN", "tiny");
  ASSERT_TRUE(RunStep(ReadConfig).returned());
  EXPECT_EQ(g_run.UploadDirectory, "");
  EXPECT_EQ(g_run.TextLogFile, "");
}

// The message shows the path from the settings, while the progress text before it has a fixed
// name.
TEST_F(ReadConfigTest, MissingFileNamesTheConfiguredPathAfterTheProgressText) {
  ASSERT_TRUE(RunStep(ReadConfig).stopped());
  EXPECT_EQ(Row1(), "Reading BiModem.Cfg     C:\\BIMODEM\\SETUP.BIN File NOT found!");
  EXPECT_EQ(console.written.substr(console.written.size() - 2), "\r\n");
}

}  // namespace
}  // namespace tarvik::test
