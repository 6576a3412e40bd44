// What the check says a run will do, next to what the run does: a system log the door's user
// may read but not write ends a run that booked files with run-time error 5.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/bbs_fixture.h"
#include "support/door_user.h"
#include "support/run_process.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

TEST(CheckAgreesWithRun, AReadOnlySystemLogEndsARunThatBookedFilesWithError5) {
  BbsFixture board;
  board.WriteScenario(
      "file|C:\\UP\\GAME.ZIP|100\n"
      "record|R| |15|4|1991|13|5|9|C:\\UP\\GAME.ZIP|A game\n");
  // The tests may run as root, who may write anything: the door's user is then another one.
  std::string why;
  std::optional<std::vector<std::string>> launcher = DoorUserLauncher(&why);
  if (!launcher) GTEST_SKIP() << why;
  std::vector<std::string> as = *launcher;
  if (!as.empty()) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(board.dir.path())) {
      if (!e.is_symlink()) fs::permissions(e.path(), fs::perms::others_all, fs::perm_options::add);
    }
    fs::permissions(board.dir.path(), fs::perms::others_all, fs::perm_options::add);
  }
  fs::permissions(board.Host("LOGS/SYSTEM.LOG"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ProcessResult check = board.RunDoor({"--check"}, {}, as);
  EXPECT_NE(check.output.find("WARN  system log (line 5) C:\\LOGS\\SYSTEM.LOG"), std::string::npos)
      << check.output;
  EXPECT_NE(check.output.find("run-time error 5 (Procedure(WriteSysLog))"), std::string::npos)
      << check.output;
  ProcessResult run = board.RunDoor({}, {}, as);
  EXPECT_EQ(run.exit_code, 5) << run.output;
  EXPECT_NE(board.dir.Read("Errors.Dat").find("Procedure(WriteSysLog)"), std::string::npos);
  EXPECT_NE(board.dir.Read("UP/Files.BBS").find("GAME.ZIP"), std::string::npos);
}

}  // namespace
}  // namespace tarvik::test
