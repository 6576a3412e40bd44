// The door killed with SIGKILL at every file operation of a typical session: every shared
// file and the caller record are whole afterwards (old, new or a whole state between), and
// the next run on the same board books its session normally, whatever the killed run left.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>

#include "platform/files/file_fault.h"
#include "support/board_state.h"

namespace tarvik::test {
namespace {

constexpr const char* kKinds[] = {"open", "read", "write", "sync", "rename", "delete"};

TEST(KillSweep, AKilledRunLeavesTheBoardWholeAndTheNextRunWorks) {
  if (!kFaultInjection) GTEST_SKIP() << "built without the file fault switch";
  CountedSession session = CountTypicalSession();
  ASSERT_EQ(session.exit_code, 0);
  int killed = 0, strays = 0, booked = 0;
  for (const char* kind : kKinds) {
    for (int n = 1; n <= session.operations[kind]; ++n) {
      std::string fault = std::string(kind) + ":" + std::to_string(n) + ":KILL";
      SCOPED_TRACE(fault);
      SharedBoard shared(1);
      shared.PrepareSession(1, 1);
      ProcessResult r = shared.RunNode(1, {{"TARVIK_FAIL_OP", fault}});
      EXPECT_EQ(r.signal, 9) << r.output;
      killed += r.signal == 9;
      EXPECT_EQ(WholeStateBetween(session.old_state, session.new_state, CaptureState(shared, 1)),
                "");
      strays += shared.board.dir.Exists("FILES/Files.New") ||
                shared.board.dir.Exists("UP/Files.New") ||
                shared.board.dir.Exists("NODE1/ExitInfo.$$$");
      shared.PrepareSession(1, 2);
      ProcessResult next = shared.RunNode(1);
      EXPECT_EQ(next.exit_code, 0) << next.output;
      EXPECT_FALSE(shared.board.dir.Exists("NODE1/Errors.Dat"));
      std::string wrong = SessionBooked(shared, 1, 2);
      EXPECT_EQ(wrong, "");
      booked += next.exit_code == 0 && wrong.empty();
      EXPECT_EQ(shared.CallerRecordOf(1).size(), 476u);
    }
  }
  std::cout << "[kill sweep] killed at " << killed << " file operations;";
  for (const char* kind : kKinds)
    std::cout << " " << kind << " " << session.operations[kind] << ";";
  std::cout << " " << strays << " left a stray Files.New or ExitInfo.$$$; " << booked
            << " next runs booked their session whole\n";
}

}  // namespace
}  // namespace tarvik::test
