#include <filesystem>

#include "config/config_steps.h"
#include "config_step_fixture.h"
#include "util/record_file.h"

namespace tarvik::test {
namespace {

class UpdateUserTest : public ConfigStepTest {
 protected:
  // The caller as the run read him, with the run's transfer values.
  void ReadCaller(const std::string& record) {
    std::copy(record.begin(), record.end(), g_run.Caller.bytes().begin());
    g_run.UploadKB = 0;
    g_run.DownloadKB = 0;
    g_run.BaudText = "2400";
  }
  std::vector<std::string> DirNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(e.path().filename().string());
    }
    return names;
  }
};

TEST_F(UpdateUserTest, CallerWithoutTransfersGetsTheRecordBackByteForByte) {
  const std::string record = MakeExitInfo(CallerSpec{});
  dir.Write("ExitInfo.BBS", record);
  ReadCaller(record);
  ASSERT_TRUE(RunStep(UpdateUser).returned());
  EXPECT_EQ(dir.Read("ExitInfo.BBS"), record);
  EXPECT_EQ(DirNames(), std::vector<std::string>{"ExitInfo.BBS"});
}

TEST_F(UpdateUserTest, WritesTheCreditAndLeavesOneRecordWhateverTheFileHeld) {
  CallerSpec caller;
  caller.login_seconds = 3600;
  const std::string record = MakeExitInfo(caller);
  // The board's file in another letter case, with stray bytes after the record.
  dir.Write("EXITINFO.BBS", record + std::string(100, 'x'));
  ReadCaller(record);
  g_run.UploadKB = 200;
  g_run.DownloadKB = 50;
  ASSERT_TRUE(RunStep(UpdateUser).returned());
  EXPECT_EQ(DirNames(), std::vector<std::string>{"EXITINFO.BBS"});
  caller.login_seconds = 4200;
  EXPECT_EQ(dir.Read("EXITINFO.BBS"), MakeExitInfo(caller));
}

TEST_F(UpdateUserTest, AFullDiskLeavesTheOldRecordAndIsAFailureOfTheCreditStep) {
  const std::string old_record = MakeExitInfo(CallerSpec{});
  dir.Write("ExitInfo.BBS", old_record);
  ReadCaller(old_record);
  g_run.UploadKB = 200;
  ScopedEnv full_disk("TARVIK_FAIL_WRITE", "ExitInfo.$$$");
  StepOutcome out = RunStep(UpdateUser);
  ASSERT_TRUE(out.failed());
  EXPECT_EQ(out.failure_code, kShortWrite);
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(GetTimeStats)");
  EXPECT_EQ(dir.Read("ExitInfo.BBS"), old_record);
  EXPECT_EQ(DirNames(), std::vector<std::string>{"ExitInfo.BBS"});
}

}  // namespace
}  // namespace tarvik::test
