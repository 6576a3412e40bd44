/*
 * Runs UpdateUser, which credits the caller's login time and writes his record back to the board's
 * file. The tests set g_run as an earlier read would have left it, run the step, then check both
 * the file's bytes and the directory's listing. The new record goes to ExitInfo.$$$ first and
 * takes the old one's place only once written, so a failed write costs the board nothing.
 */
#include <filesystem>

#include "config/config_steps.h"
#include "config_step_fixture.h"
#include "platform/files/file_fault.h"
#include "util/record_file.h"

namespace tarvik::test {
namespace {

class UpdateUserTest : public ConfigStepTest {
 protected:
  // The caller as the run read him, with the run's transfer values.
  void ReadCaller(const std::string& record) {
    // Copies the fixed record only; a test with a longer file must fill the tail itself.
    std::copy(record.begin(), record.end(), g_run.Caller.bytes().begin());
    g_run.UploadKB = 0;
    g_run.DownloadKB = 0;
    g_run.BaudText = "2400";
  }
  // Comparing the whole listing also shows that no ExitInfo.$$$ stays behind and that the file's
  // letter case is kept. Directory order is unspecified, so a test expecting several names would
  // have to sort them.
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

// Boards that write a longer record get it back at its length, the bytes past 476 as read.
TEST_F(UpdateUserTest, WritesTheCreditAndKeepsTheBytesPastTheRecord) {
  CallerSpec caller;
  caller.login_seconds = 3600;
  const std::string record = MakeExitInfo(caller);
  const std::string tail(903 - 476, 't');
  // The board's file in another letter case.
  dir.Write("EXITINFO.BBS", record + tail);
  ReadCaller(record);
  // These 427 bytes come back from g_run, not from the old file, so they must be set here as the
  // read would have set them.
  g_run.Caller.tail().assign(tail.begin(), tail.end());
  g_run.UploadKB = 200;
  g_run.DownloadKB = 50;
  ASSERT_TRUE(RunStep(UpdateUser).returned());
  EXPECT_EQ(DirNames(), std::vector<std::string>{"EXITINFO.BBS"});
  // The surplus of 150 KB at 2400 earns 600 seconds; building the expected record from the same
  // spec shows that nothing else changed.
  caller.login_seconds = 4200;
  EXPECT_EQ(dir.Read("EXITINFO.BBS"), MakeExitInfo(caller) + tail);
}

// A new record left behind by a killed run, even a read-only one, is no obstacle.
TEST_F(UpdateUserTest, AStrayNewRecordIsReplaced) {
  const std::string record = MakeExitInfo(CallerSpec{});
  dir.Write("ExitInfo.BBS", record);
  dir.Write("ExitInfo.$$$", "half a rec");
  std::filesystem::permissions(dir.path() / "ExitInfo.$$$", std::filesystem::perms::owner_read);
  ReadCaller(record);
  ASSERT_TRUE(RunStep(UpdateUser).returned());
  EXPECT_EQ(dir.Read("ExitInfo.BBS"), record);
  EXPECT_EQ(DirNames(), std::vector<std::string>{"ExitInfo.BBS"});
}

TEST_F(UpdateUserTest, AFullDiskLeavesTheOldRecordAndIsAFailureOfTheCreditStep) {
  if (!kFaultInjection) GTEST_SKIP() << "built without the file fault switch";
  const std::string old_record = MakeExitInfo(CallerSpec{});
  dir.Write("ExitInfo.BBS", old_record);
  ReadCaller(old_record);
  g_run.UploadKB = 200;
  // Only writes to the new record fail, so the fault strikes before the old one is replaced.
  ScopedEnv full_disk("TARVIK_FAIL_WRITE", "ExitInfo.$$$");
  StepOutcome out = RunStep(UpdateUser);
  ASSERT_TRUE(out.failed());
  EXPECT_EQ(out.failure_code, kShortWrite);
  // The tag set while crediting is still in force when the write fails, so the failure is reported
  // under that name.
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(GetTimeStats)");
  EXPECT_EQ(dir.Read("ExitInfo.BBS"), old_record);
  EXPECT_EQ(DirNames(), std::vector<std::string>{"ExitInfo.BBS"});
}

}  // namespace
}  // namespace tarvik::test
