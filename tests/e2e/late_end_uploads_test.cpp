// Uploads are never left unlisted: whatever ends the run once tarvik-zmodem's uploads are
// credited (a stop signal at the prompt, between two answers or while the counters are raised,
// a run-time failure after the caller's record), each upload that has no line yet gets one
// with an empty description. The caller is the real sz and rz through tarvik-zcaller; the door
// runs as the door's user.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "board/listing_line.h"
#include "support/bbs_fixture.h"
#include "support/door_user.h"
#include "support/run_process.h"
#include "support/zmodem_caller.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

constexpr uint16_t kUploadsBefore = 10;

// A caller with two files to send and an empty folder to receive into, on a board open to the
// door's user.
struct ZmodemBoard : ZmodemCallerBoard {
  ZmodemBoard() {
    board.caller.upload_files = kUploadsBefore;
    board.WriteBoardFiles();
    board.dir.Write("FILES/GAME.ZIP", std::string(2048, 'g'));
    board.dir.Write("FILES/FILES.BBS", "GAME.ZIP      A game\r\n");
    caller.Write("one.txt", std::string(3000, '1'));
    caller.Write("two.txt", std::string(5000, '2'));
    fs::create_directories(caller.path() / "in");
    OpenToEveryone(board.dir.path());
    OpenToEveryone(caller.path());
  }

  // Both files up, then, when `download` is set, GAME.ZIP down, then Q; `after` follows.
  std::string Script(bool download, const std::string& after) const {
    std::string s = "wait Your choice: \nsend u\nwait upload now.\nsz " + (caller / "one.txt") +
                    " " + (caller / "two.txt") + "\nwait Your choice: \n";
    if (download) {
      s += "send d\nwait File: \nsend GAME.ZIP\\r\nwait File: \nsend \\r\n"
           "wait download now.\nrz " +
           (caller / "in") + "\nwait Your choice: \n";
    }
    return s + "send q\n" + after;
  }

  uint16_t UploadsCredited() const {
    std::string record = board.dir.Read("ExitInfo.BBS");
    return static_cast<uint16_t>(static_cast<uint8_t>(record[377]) |
                                 static_cast<uint8_t>(record[378]) << 8);
  }
};

std::string Listed(const std::string& name, const std::string& description) {
  return ListingLine(name, description) + "\r\n";
}

// The process that waits for the lock on `host`, as /proc/locks shows it; 0 until there is one.
int LockWaiter(const std::string& host) {
  struct stat st {};
  if (stat(host.c_str(), &st) != 0) return 0;
  std::ifstream locks("/proc/locks");
  std::string line;
  std::string inode = ":" + std::to_string(st.st_ino) + " ";
  while (std::getline(locks, line)) {
    if (line.find("->") == std::string::npos || line.find(inode) == std::string::npos) continue;
    std::istringstream words(line.substr(line.find("->") + 2));
    std::string kind, advisory, mode;
    int pid = 0;
    words >> kind >> advisory >> mode >> pid;
    return pid;
  }
  return 0;
}

std::optional<std::vector<std::string>> DoorUser() {
  std::string why;
  std::optional<std::vector<std::string>> as = DoorUserLauncher(&why);
  if (!as) ADD_FAILURE() << "no door's user: " << why;
  return as;
}

TEST(LateEndUploads, AStopSignalAtThePromptOrBetweenAnswersListsWhatIsLeftUndescribed) {
  struct Case {
    const char* name;
    const char* after_quit;
    int signo;
    std::string listing;
  };
  const std::vector<Case> cases = {
      {"SIGHUP at Press [Enter]", "wait Press [Enter] to Continue: \nsignal 1\n", SIGHUP,
       Listed("ONE.TXT", "") + Listed("TWO.TXT", "")},
      {"SIGTERM between two answers",
       "wait Press [Enter] to Continue: \nsend \\r\nwait ONE.TXT\nsend First\\r\n"
       "wait TWO.TXT\nsignal 15\n",
       SIGTERM, Listed("ONE.TXT", "First") + Listed("TWO.TXT", "")},
  };
  std::optional<std::vector<std::string>> as = DoorUser();
  if (!as) return;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZmodemBoard z;
    StartedProcess caller = z.Start(z.Script(false, c.after_quit), *as);
    ProcessResult r = FinishProcess(caller, 120);
    EXPECT_EQ(r.exit_code, 128 + c.signo) << r.output;
    EXPECT_EQ(z.board.dir.Read("UP/ONE.TXT"), std::string(3000, '1'));
    EXPECT_EQ(z.UploadsCredited(), kUploadsBefore + 2);
    EXPECT_EQ(z.board.dir.Read("UP/Files.BBS"), c.listing) << r.output;
    EXPECT_FALSE(z.board.dir.Exists("Errors.Dat"));
  }
}

// The door waits for another program's lock on the download's listing when SIGTERM comes: the
// listing stays as it was, and the uploads get their lines all the same.
TEST(LateEndUploads, ASigtermWhileTheCountersAreRaisedListsTheUploads) {
  std::optional<std::vector<std::string>> as = DoorUser();
  if (!as) return;
  ZmodemBoard z;
  std::string listing = z.board.Host("FILES/FILES.BBS");
  int held = open(listing.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  StartedProcess caller = z.Start(z.Script(true, ""), *as);
  int door = 0;
  for (auto until = steady_clock::now() + std::chrono::seconds(60);
       door == 0 && steady_clock::now() < until && StillRunning(caller);) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    door = LockWaiter(listing);
  }
  ASSERT_NE(door, 0) << "the door never waited for the listing's lock";
  kill(door, SIGTERM);
  ProcessResult r = FinishProcess(caller, 120);
  close(held);
  EXPECT_EQ(r.exit_code, 128 + SIGTERM) << r.output;
  EXPECT_EQ(ReadHostFile(z.caller / "in/GAME.ZIP"), std::string(2048, 'g'));
  EXPECT_EQ(z.board.dir.Read("FILES/FILES.BBS"), "GAME.ZIP      A game\r\n");
  EXPECT_FALSE(z.board.dir.Exists("FILES/FILES.NEW"));
  EXPECT_EQ(z.board.dir.Read("UP/Files.BBS"), Listed("ONE.TXT", "") + Listed("TWO.TXT", ""))
      << r.output;
  EXPECT_EQ(z.UploadsCredited(), kUploadsBefore + 2);
}

// A system log the door's user may read but not write fails the run after the caller's record
// (5 in WriteSysLog): the uploads it credited are listed before the door ends.
TEST(LateEndUploads, ARunTimeFailureAfterTheCreditListsTheUploads) {
  std::optional<std::vector<std::string>> as = DoorUser();
  if (!as) return;
  ZmodemBoard z;
  fs::permissions(z.board.Host("LOGS/SYSTEM.LOG"), fs::perms(0444));
  StartedProcess caller = z.Start(z.Script(false, ""), *as);
  ProcessResult r = FinishProcess(caller, 120);
  EXPECT_EQ(r.exit_code, 5) << r.output;
  EXPECT_EQ(r.output.find("Press [Enter]"), std::string::npos) << "asked for descriptions";
  EXPECT_EQ(z.UploadsCredited(), kUploadsBefore + 2);
  EXPECT_EQ(z.board.dir.Read("UP/Files.BBS"), Listed("ONE.TXT", "") + Listed("TWO.TXT", ""))
      << r.output;
  std::string errors = z.board.dir.Read("Errors.Dat");
  EXPECT_NE(errors.find("Error Code Generated: 5 "), std::string::npos) << errors;
  EXPECT_NE(errors.find("Procedure(WriteSysLog)"), std::string::npos) << errors;
}

}  // namespace
}  // namespace tarvik::test
