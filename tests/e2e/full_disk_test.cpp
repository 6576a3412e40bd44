// A typical session on a disk that fills up at many points: a size-limited tmpfs mounted over
// the board where the test may mount one, otherwise a limit on the size of each file. No
// line is torn, Errors.Dat records the failure or is left as it was, and once there is room
// again the next run books its session normally.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "support/board_state.h"
#include "support/tmpfs_over.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

// Shared files that end just short of a block boundary, so that their appends need new room
// as well as the files the run creates.
void PadSharedFiles(SharedBoard& shared) {
  auto pad = [&](const std::string& file, const std::string& line_prefix) {
    std::string bytes = shared.board.dir.Read(file);
    for (int i = 0; bytes.size() < 4096 - 60; ++i) {
      bytes += line_prefix + std::to_string(1000 + i) + "\r\n";
    }
    shared.board.dir.Write(file, bytes);
  };
  pad("UP/FILES.BBS", "OLD.ZIP       Old upload ");
  pad("BIMODEM/BIMODEM.LOG", "earlier line ");
  pad("LOGS/SYSTEM.LOG", "+ 12:00:00  board event ");
}

// Runs node 1 with each file it writes limited to `bytes` (a file over the limit is as a
// full disk to the writer).
ProcessResult RunWithFileSizeLimit(SharedBoard& shared, rlim_t bytes) {
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit limited = old;
  limited.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limited);
  StartedProcess door = shared.StartNode(1);
  setrlimit(RLIMIT_FSIZE, &old);
  return FinishProcess(door);
}

struct Judged {
  std::map<std::string, int> outcomes;
};

// One run on a full disk, judged, then a run with room that must book its session.
void JudgeRun(SharedBoard& shared, const BoardState& old_state, const BoardState& new_state,
              const std::function<ProcessResult()>& run_full,
              const std::function<void()>& make_room, Judged* judged) {
  std::string errors_before = shared.board.dir.Read("NODE1/Errors.Dat");
  ProcessResult r = run_full();
  std::string errors = shared.board.dir.Read("NODE1/Errors.Dat");
  EXPECT_EQ(WholeStateBetween(old_state, new_state, CaptureState(shared, 1)), "") << r.output;
  std::string outcome;
  if (r.exit_code == 0) {
    EXPECT_EQ(errors, errors_before);
    outcome = CaptureState(shared, 1).files == new_state.files ? "completed" : "planned stop";
  } else if (errors != errors_before) {
    EXPECT_EQ(LastRecordedFailure(errors), r.exit_code) << r.output;
    EXPECT_EQ(errors.substr(0, errors_before.size()), errors_before);
    outcome = "recorded failure";
  } else {
    // Not even the failure's record fitted: the log is as it was, the screen tells.
    EXPECT_NE(r.output.find("Runtime error " + std::to_string(r.exit_code)), std::string::npos)
        << r.output;
    outcome = "failure shown, Errors.Dat unchanged";
  }
  ++judged->outcomes[outcome];
  make_room();
  shared.PrepareSession(1, 2);
  ProcessResult next = shared.RunNode(1);
  EXPECT_EQ(next.exit_code, 0) << next.output;
  EXPECT_EQ(SessionBooked(shared, 1, 2), "");
}

void Print(const char* how, int points, const Judged& judged) {
  std::cout << "[full disk] " << how << ", " << points << " points:";
  for (const auto& [outcome, count] : judged.outcomes)
    std::cout << " " << outcome << " " << count << ";";
  std::cout << "\n";
}

constexpr const char* kEarlierErrors =
    "The following Error Codes and Addresses were generated!\r\n"
    "Please notify the Tarvik project of these errors.\r\n\r\n"
    "Error Code Generated: 2 Address: 1234:0042\r\nProcedure(ReadConfig)\r\n";

// The board before and after a whole session with room, padded as the full-disk runs are;
// with `earlier_errors` the node has an Errors.Dat already, which the failure's lines fit
// in without new room.
void Prepare(SharedBoard& shared, bool earlier_errors) {
  PadSharedFiles(shared);
  if (earlier_errors) shared.board.dir.Write("NODE1/Errors.Dat", kEarlierErrors);
  shared.PrepareSession(1, 1);
  shared.PlaceSessionFiles(1, 1);
}

TEST(FullDisk, NoTornLineAndTheNextRunWithRoomBooks) {
  BoardState old_state, new_state;
  {
    SharedBoard shared(1);
    Prepare(shared, false);
    old_state = CaptureState(shared, 1);
    ASSERT_EQ(shared.RunNode(1).exit_code, 0);
    new_state = CaptureState(shared, 1);
  }
  Judged judged;
  int points = 0;
  bool mounted = false;
  for (int point = 0; point < 2 * 12; ++point) {
    unsigned long free_blocks = static_cast<unsigned long>(point % 12);
    bool earlier_errors = point >= 12;
    SCOPED_TRACE("blocks free: " + std::to_string(free_blocks) +
                 (earlier_errors ? ", Errors.Dat there" : ""));
    SharedBoard shared(1);
    Prepare(shared, earlier_errors);
    TmpfsOver tmpfs(shared.board.dir.path());
    if (!tmpfs.mounted()) break;
    mounted = true;
    fs::path filler = tmpfs.LeaveFree(free_blocks);
    JudgeRun(
        shared, old_state, new_state, [&] { return shared.RunNode(1); },
        [&] { fs::remove(filler); }, &judged);
    ++points;
    if (testing::Test::HasFailure()) break;
  }
  if (mounted) {
    Print("tmpfs, 0 to 11 blocks free, with and without an Errors.Dat", points, judged);
    return;
  }
  // No mount allowed here: every file the door writes is limited in size instead.
  // Below 3000 bytes the transfer program's own files do not fit, which ends the run early.
  for (rlim_t limit = 3000; limit <= 5000; limit += 50) {
    SCOPED_TRACE("file size limit: " + std::to_string(limit));
    SharedBoard shared(1);
    Prepare(shared, limit % 100 == 0);
    JudgeRun(
        shared, old_state, new_state, [&] { return RunWithFileSizeLimit(shared, limit); }, [] {},
        &judged);
    ++points;
    if (testing::Test::HasFailure()) break;
  }
  Print("file size limit, 3000 to 5000 bytes", points, judged);
}

}  // namespace
}  // namespace tarvik::test
