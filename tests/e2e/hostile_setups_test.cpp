// Hostile set-ups, each checked with `tarvik --check` and then run: the check never waits and
// opens nothing that is not a file, and it names every set-up the run fails on with the run's
// own failure. Both run as the door's user, and as root where the rule depends on who runs.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/bbs_fixture.h"
#include "support/door_user.h"
#include "support/run_process.h"
#include "support/zmodem_caller.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

constexpr int kNoHang = 30;  // seconds: far more than any of these takes

// A pseudo-terminal whose slave a board file is made to lead to: nothing may reach it.
class Terminal {
 public:
  Terminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slave_ = ptsname(master_);
  }
  ~Terminal() {
    if (master_ >= 0) close(master_);
  }
  const std::string& slave() const { return slave_; }
  // True when the terminal was opened and written to, or its line was set going.
  bool Touched() const {
    pollfd p{master_, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
  }

 private:
  int master_ = -1;
  std::string slave_;
};

struct Outcome {
  int exit_code;
  const char* tag;  // the step Errors.Dat names, or nullptr for none
};

struct HostileSetup {
  const char* name;
  std::function<void(BbsFixture&)> make;
  // What the check says: its verdict and a piece of the item's text, and a piece of what it
  // says a run does; and what the run then does.
  const char* verdict;
  const char* item;
  const char* run_said;
  Outcome run;
};

// A download from FILES and an upload, booked by the simulator.
void TransferBoth(BbsFixture& board) {
  board.dir.Write("FILES/DOC.TXT", std::string(1024, 'd'));
  board.WriteScenario(
      "file|C:\\UP\\NEW.ZIP|2048\n"
      "record|R| |15|4|1991|13|5|9|C:\\UP\\NEW.ZIP|New game\n"
      "record|S| |15|4|1991|13|5|10|C:\\FILES\\DOC.TXT|\n");
}

void MakeFifo(const BbsFixture& board, const std::string& rel) {
  fs::remove(board.Host(rel));
  ASSERT_EQ(mkfifo(board.Host(rel).c_str(), 0666), 0);
}

ProcessResult RunWithin(BbsFixture& board, const std::vector<std::string>& params,
                        const std::vector<std::string>& as) {
  ProcessOptions options;
  options.timeout_seconds = kNoHang;
  return board.RunDoor(params, options, as);
}

void ExpectCheckThenRun(const HostileSetup& s, const std::vector<std::string>& as) {
  BbsFixture board;
  TransferBoth(board);
  OpenToEveryone(board.dir.path());
  s.make(board);
  ProcessResult check = RunWithin(board, {"--check"}, as);
  ASSERT_NE(check.exit_code, -1) << "the check did not end:\n" << check.output;
  std::string line = std::string(s.verdict) + "  ";
  std::size_t at = check.output.find(s.item);
  ASSERT_NE(at, std::string::npos) << check.output;
  std::size_t line_start = check.output.rfind('\n', at) + 1;
  EXPECT_EQ(check.output.compare(line_start, line.size(), line), 0)
      << check.output.substr(line_start, check.output.find('\n', at) - line_start);
  if (s.run_said != nullptr) {
    EXPECT_NE(check.output.find(s.run_said, at), std::string::npos) << check.output;
  }
  ProcessResult run = RunWithin(board, {}, as);
  ASSERT_NE(run.exit_code, -1) << "the run did not end:\n" << run.output;
  EXPECT_EQ(run.exit_code, s.run.exit_code) << run.output;
  std::string errors = board.dir.Read("Errors.Dat");
  if (s.run.tag == nullptr) {
    EXPECT_EQ(errors, "");
  } else {
    EXPECT_NE(errors.find(std::string(s.run.tag) + "\r\n"), std::string::npos) << errors;
  }
  EXPECT_FALSE(board.dir.Exists("FILES/Files.New"));
}

TEST(HostileSetups, TheCheckNamesWhatTheRunFailsOnAndNeitherWaitsOrOpensADevice) {
  std::string why;
  std::optional<std::vector<std::string>> door_user = DoorUserLauncher(&why);
  if (!door_user) GTEST_SKIP() << why;
  Terminal terminal;
  ASSERT_FALSE(terminal.slave().empty());
  const char* counters_fail = "run-time error 5 (Procedure(UpdateCount))";
  const std::vector<HostileSetup> setups = {
      {"download listing is a FIFO",
       [](BbsFixture& b) { MakeFifo(b, "FILES/FILES.BBS"); },
       "FAIL",
       "download listing C:\\FILES\\Files.BBS",
       "a FIFO, not a file",
       {5, "Procedure(UpdateCount)"}},
      {"the same FIFO, readable only",
       [](BbsFixture& b) {
         MakeFifo(b, "FILES/FILES.BBS");
         fs::permissions(b.Host("FILES/FILES.BBS"), fs::perms(0444));
       },
       "FAIL",
       "download listing C:\\FILES\\Files.BBS",
       counters_fail,
       {5, "Procedure(UpdateCount)"}},
      {"download listing is a link to a terminal",
       [&terminal](BbsFixture& b) {
         fs::create_symlink(terminal.slave(), b.Host("FILES/FILES.BBS"));
       },
       "FAIL",
       "download listing C:\\FILES\\Files.BBS",
       "a terminal, not a file",
       {5, "Procedure(UpdateCount)"}},
      {"download listing far larger than any real one",
       [](BbsFixture& b) {
         b.dir.Write("FILES/FILES.BBS", "DOC.TXT      [4] Documentation\r\n");
         fs::resize_file(b.Host("FILES/FILES.BBS"), uint64_t{40} << 20);
       },
       "WARN",
       "download listing C:\\FILES\\Files.BBS",
       "40 MB, larger than any real listing",
       {0, nullptr}},
      {"upload listing is a FIFO",
       [](BbsFixture& b) { MakeFifo(b, "UP/Files.BBS"); },
       "FAIL",
       "upload listing C:\\UP\\Files.BBS",
       "run-time error 5 (Procedure(Uploads))",
       {5, "Procedure(Uploads)"}},
      {"text log is a FIFO",
       [](BbsFixture& b) { MakeFifo(b, "BIMODEM/BIMODEM.LOG"); },
       "FAIL",
       "text log C:\\BIMODEM\\BIMODEM.LOG",
       "run-time error 5 (Procedure(OpenLogs))",
       {5, "Procedure(OpenLogs)"}},
      {"system log is a FIFO",
       [](BbsFixture& b) { MakeFifo(b, "LOGS/SYSTEM.LOG"); },
       "FAIL",
       "system log (line 5) C:\\LOGS\\SYSTEM.LOG",
       "a run adds no lines to it",
       {0, nullptr}},
      {"a download area's path loops through links",
       [](BbsFixture& b) {
         fs::create_symlink(b.Host("LOOP2"), b.Host("LOOP1"));
         fs::create_symlink(b.Host("LOOP1"), b.Host("LOOP2"));
         b.areas.push_back({"Looping", "C:\\LOOP1\\", 10, {0, 0, 0, 0}});
         b.WriteBoardFiles();
         OpenToEveryone(b.dir.path());
       },
       "WARN",
       "download area C:\\LOOP1\\",
       "leads round through symbolic links",
       {0, nullptr}},
  };
  for (const HostileSetup& s : setups) {
    SCOPED_TRACE(s.name);
    ExpectCheckThenRun(s, *door_user);
  }
  EXPECT_FALSE(terminal.Touched());
}

// A download area the door's user may read but not write: the counter update cannot make its
// copy there. Root may write anything, so as root both the check and the run find it fine.
TEST(HostileSetups, AReadOnlyDownloadAreaIsNamedForTheDoorsUserAndFineForRoot) {
  std::string why;
  std::optional<std::vector<std::string>> door_user = DoorUserLauncher(&why);
  if (!door_user) GTEST_SKIP() << why;
  auto read_only = [](BbsFixture& b) {
    b.dir.Write("FILES/FILES.BBS", "DOC.TXT      [4] Documentation\r\n");
    fs::permissions(b.Host("FILES/FILES.BBS"), fs::perms(0666));
    fs::permissions(b.Host("FILES"), fs::perms(0555));
  };
  {
    SCOPED_TRACE("the door's user");
    ExpectCheckThenRun({"read-only area",
                        read_only,
                        "WARN",
                        "download listing C:\\FILES\\Files.BBS",
                        "its directory is not writable -- a run that sent a file from this area "
                        "fails with run-time error 5 (Procedure(UpdateCount))",
                        {5, "Procedure(UpdateCount)"}},
                       *door_user);
  }
  if (geteuid() == 0) {
    SCOPED_TRACE("root");
    ExpectCheckThenRun({"read-only area",
                        read_only,
                        "ok",
                        "download areas: 1 directory found",
                        nullptr,
                        {0, nullptr}},
                       {});
  }
}

// The same upload listing with tarvik-zmodem and the caller's real sz: the check and the run
// agree, and the file the caller sent is on disk for the operator to list.
TEST(HostileSetups, AnUploadListingThatIsAFifoFailsTheUploadsAsTheCheckSaid) {
  std::string why;
  std::optional<std::vector<std::string>> door_user = DoorUserLauncher(&why);
  if (!door_user) GTEST_SKIP() << why;
  ZmodemCallerBoard z;
  z.caller.Write("new.zip", std::string(3000, 'n'));
  OpenToEveryone(z.board.dir.path());
  OpenToEveryone(z.caller.path());
  MakeFifo(z.board, "UP/Files.BBS");
  ProcessResult check = RunWithin(z.board, {"--check"}, *door_user);
  EXPECT_NE(check.output.find("FAIL  upload listing C:\\UP\\Files.BBS"), std::string::npos)
      << check.output;
  EXPECT_NE(check.output.find("run-time error 5 (Procedure(Uploads))"), std::string::npos);
  ProcessResult r = z.Run("wait Your choice: \nsend u\nwait upload now.\nsz " +
                              (z.caller / "new.zip") + "\nwait Your choice: \nsend q\n",
                          *door_user);
  EXPECT_EQ(r.exit_code, 5) << r.output;
  EXPECT_NE(z.board.dir.Read("Errors.Dat").find("Procedure(Uploads)\r\n"), std::string::npos);
  EXPECT_EQ(z.board.dir.Read("UP/NEW.ZIP"), std::string(3000, 'n'));
}

// An area whose directory holds a line break would give the caller a second directory of
// the path list, one the area's level never allowed him: the check names the area, the run
// leaves it out, and the caller asking tarvik-zmodem for a file of the other area is told it is
// not found.
TEST(HostileSetups, AnAreaPathWithALineBreakIsLeftOutOfThePathList) {
  BbsFixture board;
  fs::path exe = board.dir.path() / "BIMODEM" / "BIMODEM.EXE";
  fs::remove(exe);
  fs::create_symlink(std::string(TARVIK_BUILD_DIR) + "/tarvik-zmodem", exe);
  board.areas = {{"Files", "C:\\FILES\\", 10, {0, 0, 0, 0}},
                 {"Trick", "C:\\FILES\\\r\nC:\\SECRET\\", 10, {0, 0, 0, 0}},
                 {"Sysop", "C:\\SECRET\\", 255, {0, 0, 0, 0}}};
  board.WriteBoardFiles();
  board.dir.Write("SECRET/SECRET.ZIP", "for the sysop only");
  ProcessResult check = RunWithin(board, {"--check"}, {});
  EXPECT_NE(
      check.output.find("WARN  file area 2: its directory \"C:\\FILES\\\\x0d\\x0aC:\\SECRET\\\" "
                        "holds a control character -- a run leaves the area out of the path "
                        "list"),
      std::string::npos)
      << check.output;
  TempDir caller;
  fs::create_directories(caller.path() / "in");
  caller.Write("script.txt",
               "wait Your choice: \nsend d\nwait File: \nsend SECRET.ZIP\\r\n"
               "wait SECRET.ZIP: not found\nwait File: \nsend \\r\nwait Your choice: \nsend q\n");
  ProcessOptions options = board.CallerOptions(20);
  options.timeout_seconds = 60;
  ProcessResult r = RunProcess({std::string(TARVIK_BUILD_DIR) + "/tarvik-zcaller",
                                caller / "script.txt", "--", TarvikBinary()},
                               options);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(board.dir.Read("BIMODEM/PATHS.LST"), "C:\\FILES\\\r\n");
  EXPECT_FALSE(fs::exists(caller.path() / "in" / "SECRET.ZIP"));
}

// A listing of one line far longer than memory allows to hold (a sparse file): the counter
// update copies it in a few blocks' worth of memory, raises the counter of the line before it,
// and leaves no Files.New. The sanitizers' shadow memory needs more address space than that.
#if !defined(__SANITIZE_ADDRESS__)
TEST(HostileSetups, AListingLargerThanTheDoorsMemoryIsCopiedInBoundedMemory) {
  constexpr uint64_t kListing = uint64_t{512} << 20;
  constexpr uint64_t kAddressSpace = uint64_t{256} << 20;
  BbsFixture board;
  TransferBoth(board);
  const std::string first = "DOC.TXT      [4] Documentation\r\n";
  board.dir.Write("FILES/FILES.BBS", first);
  fs::resize_file(board.Host("FILES/FILES.BBS"), kListing);
  ProcessOptions options;
  options.timeout_seconds = 120;
  ProcessResult r = board.RunDoor(
      {}, options, {"/usr/bin/prlimit", "--as=" + std::to_string(kAddressSpace), "--"});
  EXPECT_EQ(r.exit_code, 0) << r.output << board.dir.Read("Errors.Dat");
  // The long line gets its line end, as every line the copy writes.
  EXPECT_EQ(fs::file_size(board.Host("FILES/FILES.BBS")), kListing + 2);
  std::string head(64, '\0');
  int fd = open(board.Host("FILES/FILES.BBS").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(read(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  close(fd);
  EXPECT_EQ(head.substr(0, first.size() + 1),
            "DOC.TXT      [5] Documentation\r\n" + std::string(1, '\0'));
  EXPECT_FALSE(board.dir.Exists("FILES/Files.New"));
}
#endif

}  // namespace
}  // namespace tarvik::test
