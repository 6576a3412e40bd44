// Several nodes of one board running the door at the same moment on the shared file areas and
// logs: every line booked once and whole, every counter equal to its downloads, every run
// ending as planned, on a local disk and under an NFS or SMB client's lock rules
// (tests/share_rules); nodes of two machines (two bindfs mounts) taking turns. And two nodes
// taking turns: a door waits for a listing another holds.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/file.h"
#include "platform/files/file_fault.h"
#include "support/bbs_fixture.h"
#include "support/caller_line.h"
#include "support/door_user.h"
#include "support/shared_board.h"
#include "support/two_mounts.h"

namespace tarvik::test {
namespace {

std::string CounterLine(const std::string& name, int count, const std::string& description) {
  std::string line = name + std::string(13 - name.size(), ' ') + "[" + std::to_string(count) + "]";
  return line + " " + description;
}

// Every line of `file` is expected, and every expected line is there exactly once.
void ExpectLines(const SharedBoard& shared, const std::string& file,
                 std::vector<std::string> expected) {
  SCOPED_TRACE(file);
  bool whole = true;
  std::vector<std::string> got = SplitCrLf(shared.board.dir.Read(file), &whole);
  EXPECT_TRUE(whole) << "torn last line";
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> missing, extra;
  std::set_difference(expected.begin(), expected.end(), got.begin(), got.end(),
                      std::back_inserter(missing));
  std::set_difference(got.begin(), got.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
  EXPECT_TRUE(extra.empty()) << extra.size() << " unexpected, first: " << extra.front();
}

// Processor time a running process has used so far, in clock ticks (user and system).
long ProcessorTicks(int pid) {
  std::string stat = ReadHostFile("/proc/" + std::to_string(pid) + "/stat");
  std::size_t at = stat.rfind(')');
  if (at == std::string::npos) return -1;
  std::istringstream fields(stat.substr(at + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;  // fields 3 to 13
  long user = 0, system = 0;
  fields >> user >> system;
  return user + system;
}

// Eight doors at once, round after round, each node's session as SharedBoard describes it.
// `door` and `env` name the program and what its environment adds, `where` the file system.
void SweepEightNodes(int rounds, const std::string& where, const std::string& door,
                     const std::map<std::string, std::string>& env) {
  constexpr int kNodes = 8;
  SharedBoard shared(kNodes);
  shared.board.door = door;
  std::map<std::string, std::vector<std::string>> expected;
  for (const std::string& file : SharedBoard::ShareNames()) {
    expected[file] = shared.StartLines(file);
  }
  std::erase(expected["UP/FILES.BBS"], "COMMON.ZIP    Shared file");
  expected["FILES/FILES.BBS"].clear();
  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int node = 1; node <= kNodes; ++node) shared.PrepareSession(node, round);
    std::vector<StartedProcess> doors;
    for (int node = 1; node <= kNodes; ++node) doors.push_back(shared.StartNode(node, env));
    for (int node = 1; node <= kNodes; ++node) {
      ProcessResult r = FinishProcess(doors[node - 1]);
      EXPECT_EQ(r.exit_code, 0) << "node " << node << ":\n" << r.output;
      EXPECT_FALSE(shared.board.dir.Exists(SharedBoard::NodeDir(node) + "/Errors.Dat"));
      for (const std::string& file : SharedBoard::ShareNames()) {
        for (std::string& line : SharedBoard::SessionLines(file, node, round)) {
          expected[file].push_back(std::move(line));
        }
      }
    }
    int downloads = round * kNodes;
    std::map<std::string, std::vector<std::string>> now = expected;
    now["UP/FILES.BBS"].push_back(CounterLine("COMMON.ZIP", downloads, "Shared file"));
    now["FILES/FILES.BBS"] = {CounterLine("DOC1.TXT", downloads, "Doc one"),
                              CounterLine("DOC2.TXT", 5 + downloads, "Doc two")};
    for (const auto& [file, lines] : now) ExpectLines(shared, file, lines);
    EXPECT_FALSE(shared.board.dir.Exists("UP/Files.New"));
    EXPECT_FALSE(shared.board.dir.Exists("FILES/Files.New"));
    if (testing::Test::HasFailure()) break;
  }
  std::size_t lines = 0;
  for (const auto& [file, expected_lines] : expected) lines += expected_lines.size();
  std::cout << "[many nodes, " << where << "] " << kNodes << " doors at once, " << rounds
            << " rounds: " << kNodes * rounds << " runs, " << lines + 3
            << " lines checked present once and whole, 3 counters at " << kNodes * rounds
            << " downloads each\n";
  // Each caller's record has all of its own sessions' counts.
  for (int node = 1; node <= kNodes; ++node) {
    std::string record = shared.CallerRecordOf(node);
    ASSERT_EQ(record.size(), 476u);
    EXPECT_EQ(CallerRecordOf(record).TotalUploadFiles(), 4 * rounds) << "node " << node;
    EXPECT_EQ(CallerRecordOf(record).TotalDownloadFiles(), 3 * rounds) << "node " << node;
  }
}

TEST(ManyNodes, EightDoorsAtOnceLoseNoLineAndNoCount) {
  SweepEightNodes(20, "local disk", TarvikBinary(), {});
}

// The environment that gives a door the lock rules of an NFS or SMB client (see
// tests/share_rules): `rules` is "nfs" or "smb".
std::map<std::string, std::string> ShareRules(const std::string& rules) {
  // A sanitizer build's door would refuse a library loaded ahead of its runtime.
  const char* asan = getenv("ASAN_OPTIONS");
  std::string asan_options = asan != nullptr ? std::string(asan) + ":" : std::string();
  return {{"LD_PRELOAD", ShareRulesLibrary()},
          {"TARVIK_SHARE_RULES", rules},
          {"ASAN_OPTIONS", asan_options + "verify_asan_link_order=0"}};
}

// Where the share emulates flock with byte-range locks (an exclusive lock only through a
// descriptor open for writing), and on NFS a stat() may answer from the attribute cache
// while a node on another machine renames a new listing in, the nodes still take turns and
// lose nothing.
TEST(ManyNodes, EightDoorsOnAnNfsShareLoseNoLineAndNoCount) {
  SweepEightNodes(8, "NFS lock rules", DynamicTarvikBinary(), ShareRules("nfs"));
}

// On SMB the lock is mandatory besides: every read and write of a locked file goes through
// the descriptor that holds the lock.
TEST(ManyNodes, EightDoorsOnAnSmbShareLoseNoLineAndNoCount) {
  SweepEightNodes(8, "SMB lock rules", DynamicTarvikBinary(), ShareRules("smb"));
}

// A download listing the door's user may only read (the board's other files are all writable
// to it): on a local disk its counter is raised as ever, through a read-only descriptor; where
// the share locks only files opened for writing, the counter step fails with the DOS number
// and the listing stays as it was, after the uploads are booked, and the set-up check warns
// of it. Root may write anything, so a root test runs the door as nobody.
TEST(ManyNodes, AListingTheDoorMayOnlyReadKeepsItsCounterRules) {
  std::string why;
  std::optional<std::vector<std::string>> door_user = DoorUserLauncher(&why);
  if (!door_user) GTEST_SKIP() << why;
  std::vector<std::string> launcher = *door_user;
  for (bool share : {false, true}) {
    SCOPED_TRACE(share ? "NFS lock rules" : "local disk");
    BbsFixture board;
    board.door = share ? DynamicTarvikBinary() : TarvikBinary();
    board.dir.Write("FILES/DOC.TXT", std::string(1024, 'd'));
    board.dir.Write("FILES/FILES.BBS", "DOC.TXT      [4] Documentation\r\n");
    board.WriteScenario(
        "file|C:\\UP\\NEW.ZIP|2048\n"
        "record|R| |15|4|1991|13|5|9|C:\\UP\\NEW.ZIP|New game\n"
        "record|S| |15|4|1991|13|5|10|C:\\FILES\\DOC.TXT|\n");
    OpenToEveryone(board.dir.path());
    std::filesystem::permissions(board.dir / "FILES/FILES.BBS", std::filesystem::perms(0444));
    ProcessOptions options;
    if (share) {
      for (const auto& [name, value] : ShareRules("nfs")) options.env[name] = value;
    }
    ProcessResult r = board.RunDoor({}, options, launcher);
    EXPECT_NE(board.dir.Read("UP/Files.BBS").find("NEW.ZIP       New game"), std::string::npos)
        << r.output;
    if (!share) {
      EXPECT_EQ(r.exit_code, 0) << r.output;
      EXPECT_EQ(board.dir.Read("FILES/FILES.BBS"), "DOC.TXT      [5] Documentation\r\n");
      continue;
    }
    EXPECT_EQ(r.exit_code, kDosInvalidHandle) << r.output;
    EXPECT_NE(board.dir.Read("Errors.Dat").find("Procedure(UpdateCount)"), std::string::npos);
    EXPECT_EQ(board.dir.Read("FILES/FILES.BBS"), "DOC.TXT      [4] Documentation\r\n");
    EXPECT_FALSE(board.dir.Exists("FILES/Files.New"));
    // The set-up check's lock test finds as much beforehand.
    ProcessResult check = board.RunDoor({"--check"}, options, launcher);
    EXPECT_NE(check.output.find("WARN  shared folder C:\\FILES\\ -> "), std::string::npos)
        << check.output;
    EXPECT_NE(check.output.find("no lock on Files.BBS (DOS error 6): this file system locks only "
                                "a file the door may write"),
              std::string::npos)
        << check.output;
  }
}

// Two machines' nodes on one share, taking turns one after the other (locks do not reach
// across the two bindfs mounts): each door sees what the other machine's last run wrote,
// through a mount whose attribute cache still holds the listings and logs as they were
// before, and loses none of it.
TEST(ManyNodes, NodesOnTwoMachinesInTurnLoseNoLineAndNoCount) {
  constexpr int kRounds = 6;
  SharedBoard shared(2);
  TwoMounts mounts(shared.board.dir.str());
  if (!mounts.unavailable().empty()) GTEST_SKIP() << mounts.unavailable();
  std::map<std::string, std::vector<std::string>> expected;
  for (const std::string& file : SharedBoard::ShareNames()) {
    expected[file] = shared.StartLines(file);
  }
  std::erase(expected["UP/FILES.BBS"], "COMMON.ZIP    Shared file");
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int node = 1; node <= 2; ++node) {
      shared.PrepareSession(node, round);
      const std::string mount = node == 1 ? mounts.a() : mounts.b();
      ProcessResult r = shared.RunNode(node, {{"TARVIK_DRIVE_C", mount}});
      EXPECT_EQ(r.exit_code, 0) << "node " << node << ":\n" << r.output;
      for (const std::string& file : SharedBoard::ShareNames()) {
        for (std::string& line : SharedBoard::SessionLines(file, node, round)) {
          expected[file].push_back(std::move(line));
        }
        // The board's programs on the node's machine look at the file afterwards, so its
        // attributes are in that mount's cache when the other machine changes it.
        std::error_code ignored;
        (void)std::filesystem::file_size(mount + "/" + file, ignored);
      }
    }
    int downloads = 2 * round;
    std::map<std::string, std::vector<std::string>> now = expected;
    now["UP/FILES.BBS"].push_back(CounterLine("COMMON.ZIP", downloads, "Shared file"));
    now["FILES/FILES.BBS"] = {CounterLine("DOC1.TXT", downloads, "Doc one"),
                              CounterLine("DOC2.TXT", 5 + downloads, "Doc two")};
    for (const auto& [file, lines] : now) ExpectLines(shared, file, lines);
    if (testing::Test::HasFailure()) break;
  }
}

// Takes a shared file's lock as another node would.
File HoldLock(const std::string& host_path) {
  File held;
  EXPECT_EQ(File::OpenLocked(host_path, OpenMode::kRead, WhenMissing::kFail, &held), kDosOk);
  return held;
}

// Starts node 1 while the download listing is held by *held, and gives it `time` to reach the
// listing and wait there.
StartedProcess StartHeldUpNode(SharedBoard& shared, File* held, std::chrono::milliseconds time) {
  *held = HoldLock(shared.board.dir / "FILES/FILES.BBS");
  StartedProcess door = shared.StartNode(1);
  std::this_thread::sleep_for(time);
  EXPECT_TRUE(StillRunning(door));
  return door;
}

// One node holds the download listing's lock (the test takes it as another program would):
// the door waits for it, does not spin while it waits, and books its count once it is free.
// Held too long, the wait ends as a recorded failure of the counter step, listing unchanged.
TEST(ManyNodes, ADoorWaitsForAListingAnotherNodeHolds) {
  SharedBoard shared(2);
  shared.PrepareSession(1, 1);
  const std::string before = shared.board.dir.Read("FILES/FILES.BBS");
  {
    File held;
    StartedProcess door = StartHeldUpNode(shared, &held, std::chrono::milliseconds(1500));
    // A blocked wait: well under a tenth of the time it waited, which spinning would exceed.
    EXPECT_LT(ProcessorTicks(door.pid), 10);
    EXPECT_EQ(shared.board.dir.Read("FILES/FILES.BBS"), before);
    // Node 1's own upload lines went in before it reached the held listing.
    EXPECT_NE(shared.board.dir.Read("UP/FILES.BBS").find("T01N1A.ZIP"), std::string::npos);
    static_cast<void>(held.Close());  // releases the lock; the door is the one under test
    ProcessResult r = FinishProcess(door);
    EXPECT_EQ(r.exit_code, 0) << r.output;
  }
  EXPECT_EQ(shared.board.dir.Read("FILES/FILES.BBS"),
            CounterLine("DOC1.TXT", 1, "Doc one") + "\r\n" + CounterLine("DOC2.TXT", 6, "Doc two") +
                "\r\n");

  // Without the test switch the wait would take its full 30 seconds.
  if (!kFaultInjection) return;
  shared.PrepareSession(2, 2);
  const std::string counted = shared.board.dir.Read("FILES/FILES.BBS");
  File held = HoldLock(shared.board.dir / "FILES/FILES.BBS");
  auto started = std::chrono::steady_clock::now();
  ProcessResult r = shared.RunNode(2, {{"TARVIK_LOCK_WAIT", "1"}});
  auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(r.exit_code, kDosLockViolation) << r.output;
  EXPECT_GE(waited, std::chrono::milliseconds(900));
  EXPECT_NE(shared.board.dir.Read("NODE2/Errors.Dat").find("Procedure(UpdateCount)"),
            std::string::npos);
  EXPECT_EQ(shared.board.dir.Read("FILES/FILES.BBS"), counted);
  EXPECT_FALSE(shared.board.dir.Exists("FILES/Files.New"));
}

// SIGTERM or SIGHUP ends a door that waits for a lock as promptly as anywhere else: by the
// signal, with nothing recorded and the listing as it was.
TEST(ManyNodes, ATerminationSignalEndsALockWaitPromptly) {
  for (int signo : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signo);
    SharedBoard shared(1);
    shared.PrepareSession(1, 1);
    const std::string before = shared.board.dir.Read("FILES/FILES.BBS");
    File held;
    StartedProcess door = StartHeldUpNode(shared, &held, std::chrono::milliseconds(700));
    auto sent = std::chrono::steady_clock::now();
    kill(door.pid, signo);
    ProcessResult r = FinishProcess(door, 10);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(2));
    EXPECT_EQ(r.signal, signo) << r.output;
    EXPECT_EQ(shared.board.dir.Read("FILES/FILES.BBS"), before);
    EXPECT_FALSE(shared.board.dir.Exists("NODE1/Errors.Dat"));
  }
}

// A node whose caller is slow to answer the description prompt holds no lock meanwhile:
// another node books its whole session at once, and the answer is listed afterwards at the
// listing's end as it is then.
TEST(ManyNodes, ACallerAtTheDescriptionPromptHoldsUpNoOtherNode) {
  SharedBoard shared(2);
  shared.board.dir.Write("NODE1/SCENARIO.TXT",
                         "file|C:\\UP\\SLOW.ZIP|1024\n"
                         "record|R| |15|4|1991|9|1|0|C:\\UP\\SLOW.ZIP|\n");
  shared.PrepareSession(2, 2);
  CallerLine line(CallerLine::kSocketPair);
  StartedProcess slow = shared.StartNode(1, {{"TARVIK_FOSSIL_COM1", "5"}}, {{5, line.door_fd()}});
  line.CloseDoorEnd();
  // Waiting for Enter, then for the answer: another node gets through both times.
  ASSERT_TRUE(line.ReadUntil("Continue: ", std::chrono::seconds(30)));
  ProcessResult other = shared.RunNode(2, {{"TARVIK_LOCK_WAIT", "2"}});
  EXPECT_EQ(other.exit_code, 0) << other.output;
  line.Send("\r");
  ASSERT_TRUE(line.ReadUntil("SLOW.ZIP       "));
  shared.PrepareSession(2, 3);
  other = shared.RunNode(2, {{"TARVIK_LOCK_WAIT", "2"}});
  EXPECT_EQ(other.exit_code, 0) << other.output;
  line.Send("Slow answer\r");
  ProcessResult r = FinishProcess(slow);
  line.HangUp();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  std::string listing = shared.board.dir.Read("UP/FILES.BBS");
  for (int tag : {2, 3}) {
    for (const std::string& l : SharedBoard::SessionLines("UP/FILES.BBS", 2, tag)) {
      EXPECT_NE(listing.find(l + "\r\n"), std::string::npos) << l;
    }
  }
  EXPECT_TRUE(listing.ends_with("SLOW.ZIP      Slow answer\r\n")) << listing;
}

}  // namespace
}  // namespace tarvik::test
