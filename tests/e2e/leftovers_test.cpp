// What the door must carry through untouched: the bytes of a longer caller record than it
// interprets, and what a killed run left behind (a stray Files.New or ExitInfo.$$$).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/bbs_fixture.h"

namespace tarvik::test {
namespace {

constexpr const char* kSession =
    "file|C:\\UP\\GAME.ZIP|2048\n"
    "file|C:\\FILES\\DOC.TXT|1024\n"
    "record|R| |15|4|1991|13|5|9|C:\\UP\\GAME.ZIP|A game\n"
    "record|S| |15|4|1991|13|6|9|C:\\FILES\\DOC.TXT|\n";

// The caller after kSession: 2 KB up, 1 KB down, at 2400 a credit of (2 - 1) * 4 seconds.
CallerSpec AfterSession(CallerSpec caller) {
  caller.upload_files += 1;
  caller.upload_kb += 2;
  caller.download_files += 1;
  caller.download_kb += 1;
  caller.today_download_kb += 1;
  caller.login_seconds += 4;
  return caller;
}

TEST(Leftovers, ALongerCallerRecordComesBackAtItsLengthWithItsTailUnchanged) {
  for (std::size_t length : {903u, 1493u, 2363u}) {
    SCOPED_TRACE(length);
    BbsFixture board;
    std::string tail;
    for (std::size_t i = 476; i < length; ++i) tail.push_back(static_cast<char>(i * 13 + 5));
    board.dir.Write("ExitInfo.BBS", MakeExitInfo(board.caller) + tail);
    board.dir.Write("FILES/FILES.BBS", "DOC.TXT       Documentation\r\n");
    board.WriteScenario(kSession);
    ProcessResult r = board.RunDoor();
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(board.dir.Read("ExitInfo.BBS"), MakeExitInfo(AfterSession(board.caller)) + tail);
  }
}

TEST(Leftovers, StrayTemporariesOfAKilledRunDoNoHarm) {
  BbsFixture board;
  const std::string listing = "DOC.TXT      [7] Documentation\r\n";
  board.dir.Write("FILES/FILES.BBS", listing);
  // Read-only, so that nothing may simply write over them.
  for (const char* stray : {"FILES/Files.New", "ExitInfo.$$$"}) {
    board.dir.Write(stray, "left by a killed run");
    std::filesystem::permissions(board.dir / stray, std::filesystem::perms::owner_read);
  }
  board.WriteScenario(kSession);
  ProcessResult r = board.RunDoor();
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(board.dir.Read("FILES/FILES.BBS"), "DOC.TXT      [8] Documentation\r\n");
  EXPECT_EQ(board.dir.Read("ExitInfo.BBS"), MakeExitInfo(AfterSession(board.caller)));
  EXPECT_FALSE(board.dir.Exists("FILES/Files.New"));
  EXPECT_FALSE(board.dir.Exists("ExitInfo.$$$"));
  EXPECT_FALSE(board.dir.Exists("Errors.Dat"));
}

}  // namespace
}  // namespace tarvik::test
