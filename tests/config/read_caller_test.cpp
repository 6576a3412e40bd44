/*
 * Runs ReadConfig on caller records built by MakeExitInfo and checks what lands in g_run. A test
 * writes its own ExitInfo.BBS, or none, beside the BiModem configuration the fixture lays down,
 * then looks at the stored bytes, the decoded fields or how the step ended. A missing record stops
 * the run with a message, while a truncated one fails with a code.
 */
#include "config/config_steps.h"
#include "config_step_fixture.h"
#include "util/strings.h"

namespace tarvik::test {
namespace {

class ReadCallerTest : public ConfigStepTest {
 protected:
  ReadCallerTest() {
    g_run.BiModemConfigFile = "C:\\BIMODEM.CFG";
    dir.Write("BIMODEM.CFG", MakeBiModemCfg("C:\\UP", ""));
  }
};

TEST_F(ReadCallerTest, KeepsTheWholeRecordAndTakesTheName) {
  CallerSpec spec;
  spec.name = "MARY SMITH";
  spec.security = 0x1234;
  // Negative values prove the fields are read as signed: -1 must not come back as 4294967295.
  spec.today_download_kb = -5;
  spec.login_seconds = -1;
  const std::string record = MakeExitInfo(spec);
  dir.Write("exitinfo.bbs", record);
  ASSERT_TRUE(RunStep(ReadConfig).returned());
  const auto& bytes = g_run.Caller.bytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), record);
  EXPECT_EQ(g_run.CallerName, "MARY SMITH");
  EXPECT_EQ(g_run.Caller.SecurityLevel(), 0x1234);
  EXPECT_EQ(g_run.Caller.TodayDownloadKB(), -5);
  EXPECT_EQ(g_run.Caller.LoginSeconds(), -1);
  EXPECT_EQ(g_run.Caller.BaudRate(), 2400);
  EXPECT_EQ(Row1(), "Reading ExitInfo.BBS");
}

TEST_F(ReadCallerTest, ANameLengthPastTheFieldTakesOnlyTheFieldsBytes) {
  std::string record = MakeExitInfo(CallerSpec{});
  for (int length : {36, 255}) {
    SCOPED_TRACE(length);
    // The length byte sits just before the text, hence the + 1 below; 255 is stored as 0xFF and
    // must count as a long length, not as -1.
    record[CallerRecord::kUserNameAt] = static_cast<char>(length);
    dir.Write("ExitInfo.BBS", record);
    ASSERT_TRUE(RunStep(ReadConfig).returned());
    const std::string field =
        record.substr(CallerRecord::kUserNameAt + 1, CallerRecord::kUserNameCapacity);
    EXPECT_EQ(g_run.Caller.UserName(), field);
    EXPECT_EQ(g_run.CallerName, CleanLineText(field));
  }
}

TEST_F(ReadCallerTest, AShortRecordIsAShortReadFailure) {
  // One byte short of the full 476.
  dir.Write("ExitInfo.BBS", MakeExitInfo(CallerSpec{}).substr(0, 475));
  StepOutcome out = RunStep(ReadConfig);
  ASSERT_TRUE(out.failed());
  EXPECT_EQ(out.failure_code, 100);
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(ReadConfig)");
}

TEST_F(ReadCallerTest, MissingRecordStopsWithItsMessage) {
  ASSERT_TRUE(RunStep(ReadConfig).stopped());
  EXPECT_EQ(Row1(), "Reading ExitInfo.BBS    ExitInfo.BBS File NOT found!");
}

}  // namespace
}  // namespace tarvik::test
