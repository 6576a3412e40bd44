// A typical session is run once to count its file operations, then once for each operation
// with that one failing. Each run must end as planned or as a failure recorded in Errors.Dat
// under its exit code, and leave every shared file and the caller record whole: exactly old,
// exactly new, or a whole state between.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/files/file_fault.h"
#include "support/board_state.h"

namespace tarvik::test {
namespace {

struct Kind {
  const char* name;
  const char* error;
};
// Each kind fails with the errors it meets in practice.
constexpr Kind kKinds[] = {{"open", "EIO"},      {"open", "EACCES"},   {"read", "EIO"},
                           {"write", "ENOSPC"},  {"write", "EIO"},     {"sync", "EIO"},
                           {"sync", "ENOSPC"},   {"rename", "EACCES"}, {"rename", "EIO"},
                           {"delete", "EACCES"}, {"delete", "EIO"}};

std::string Label(const Kind& kind) {
  return std::string(kind.name) + " (" + kind.error + ")";
}

TEST(FaultSweep, EveryFailedFileOperationLeavesTheBoardWhole) {
  if (!kFaultInjection) GTEST_SKIP() << "built without the file fault switch";
  CountedSession session = CountTypicalSession();
  ASSERT_EQ(session.exit_code, 0);
  std::map<std::string, std::map<std::string, int>> outcomes;
  for (const Kind& kind : kKinds) {
    for (int n = 1; n <= session.operations[kind.name]; ++n) {
      std::string fault = std::string(kind.name) + ":" + std::to_string(n) + ":" + kind.error;
      SCOPED_TRACE(fault);
      SharedBoard shared(1);
      shared.PrepareSession(1, 1);
      ProcessResult r = shared.RunNode(1, {{"TARVIK_FAIL_OP", fault}});
      std::string errors = shared.board.dir.Read("NODE1/Errors.Dat");
      BoardState now = CaptureState(shared, 1);
      EXPECT_EQ(WholeStateBetween(session.old_state, session.new_state, now), "") << r.output;
      std::string outcome;
      if (r.exit_code == 0) {
        EXPECT_EQ(errors, "") << r.output;
        bool complete = now.files == session.new_state.files &&
                        now.caller_record == session.new_state.caller_record;
        outcome = complete ? "completed" : "planned stop";
      } else {
        EXPECT_EQ(LastRecordedFailure(errors), r.exit_code) << r.output;
        outcome = "recorded failure";
      }
      ++outcomes[Label(kind)][outcome];
    }
  }
  for (const Kind& kind : kKinds) {
    std::cout << "[fault sweep] " << Label(kind) << ": " << session.operations[kind.name]
              << " operations;";
    for (const auto& [outcome, count] : outcomes[Label(kind)]) {
      std::cout << " " << outcome << " " << count << ";";
    }
    std::cout << "\n";
  }
}

// A failure whose record cannot be written either: Errors.Dat is left exactly as it was, or
// not there at all when this run would have created it, so the next failure still finds a
// whole log with its header.
TEST(FaultSweep, AnErrorLogThatCannotBeWrittenIsLeftAsItWas) {
  if (!kFaultInjection) GTEST_SKIP() << "built without the file fault switch";
  for (const std::string before :
       {"", "The following Error Codes and Addresses were generated!\r\n"}) {
    SCOPED_TRACE(before.empty() ? "no log yet" : "a log already");
    SharedBoard shared(1);
    shared.PrepareSession(1, 1);
    if (!before.empty()) shared.board.dir.Write("NODE1/Errors.Dat", before);
    // The first write (the path list) fails, then the second (the failure's record).
    ProcessResult r = shared.RunNode(
        1, {{"TARVIK_FAIL_WRITE", "PATHS.LST"}, {"TARVIK_FAIL_OP", "write:2:ENOSPC"}});
    EXPECT_EQ(r.exit_code, 101) << r.output;
    EXPECT_NE(r.output.find("Runtime error 101"), std::string::npos) << r.output;
    EXPECT_EQ(shared.board.dir.Exists("NODE1/Errors.Dat"), !before.empty());
    EXPECT_EQ(shared.board.dir.Read("NODE1/Errors.Dat"), before);
    r = shared.RunNode(1, {{"TARVIK_FAIL_WRITE", "PATHS.LST"}});
    EXPECT_EQ(r.exit_code, 101) << r.output;
    std::string log = shared.board.dir.Read("NODE1/Errors.Dat");
    EXPECT_EQ(log.find("The following Error Codes and Addresses were generated!"), 0u) << log;
    EXPECT_EQ(LastRecordedFailure(log), 101) << log;
  }
}

}  // namespace
}  // namespace tarvik::test
