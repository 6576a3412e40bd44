// A whole run of the door on a board, with the transfer simulator in the transfer program's
// place: every file the bookkeeping writes is compared byte for byte with what the board's
// operator must find afterwards.
#include <gtest/gtest.h>

#include <string>

#include "support/bbs_fixture.h"

namespace tarvik::test {
namespace {

TEST(BooksFullRun, BooksUploadsDownloadsCountersAndLogsByteForByte) {
  BbsFixture board;
  board.caller.upload_files = 3;
  board.caller.upload_kb = 10;
  board.caller.download_files = 4;
  board.caller.download_kb = 20;
  board.caller.today_download_kb = 5;
  board.caller.login_seconds = 3600;
  board.WriteBoardFiles();
  board.dir.Write("UP/FILES.BBS", "OLD.ZIP       Old upload\r\n\x1A");
  board.dir.Write("FILES/FILES.BBS",
                  "DOC.TXT      [12] Documentation\r\n"
                  "GONE.ZIP      Gone since\r\n"
                  "doc.txt       lower case stays\r\n");
  board.dir.Write("BIMODEM/BIMODEM.LOG", "earlier line\r\n");
  board.dir.Write("LOGS/SYSTEM.LOG", "+ 13:00:00  JOHN DOE on line\r\n");
  board.WriteScenario(
      "file|C:\\UP\\GAME.ZIP|2048\n"
      "file|C:\\UP\\SECRET.ARC|5120\n"
      "file|C:\\FILES\\DOC.TXT|3072\n"
      "record|S| |15|4|1991|13|7|11|C:\\FILES\\DOC.TXT|\n"
      "record|R| |15|4|1991|13|5|9|c:\\up\\game.zip|A game   \n"
      "record|R|A|15|4|1991|13|5|30|c:\\up\\broken.zip|Broken\n"
      "record|R| |15|4|1991|13|6|10|C:\\UP\\SECRET.ARC|/Secret stuff\n"
      "record|S| |15|4|1991|13|8|12|C:\\FILES\\GONE.ZIP|\n");

  ProcessResult r = board.RunDoor();
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_FALSE(board.dir.Exists("Errors.Dat")) << r.output;
  EXPECT_FALSE(board.dir.Exists("T$R$V$K.TMP"));

  EXPECT_EQ(board.dir.Read("UP/FILES.BBS"),
            "OLD.ZIP       Old upload\r\n"
            "GAME.ZIP      A game\r\n");
  EXPECT_EQ(board.dir.Read("UP/PFiles.BBS"), "SECRET.ARC    Secret stuff\r\n");
  EXPECT_EQ(board.dir.Read("FILES/FILES.BBS"),
            "DOC.TXT      [13] Documentation\r\n"
            "GONE.ZIP     [1] Gone since\r\n"
            "doc.txt       lower case stays\r\n");
  EXPECT_FALSE(board.dir.Exists("FILES/Files.New"));
  // The file no longer on disk is neither charged nor in the text log.
  EXPECT_EQ(board.dir.Read("BIMODEM/BIMODEM.LOG"),
            "earlier line\r\n"
            "15-Apr-91 13:05:09 C:\\UP\\GAME.ZIP - JOHN DOE  - BiModem\r\n"
            "15-Apr-91 13:06:10 C:\\UP\\SECRET.ARC - JOHN DOE  - BiModem\r\n"
            "15-Apr-91 13:07:11 C:\\FILES\\DOC.TXT - JOHN DOE  - BiModem\r\n");
  // Every entry is in the system log, uploads first.
  EXPECT_EQ(board.dir.Read("LOGS/SYSTEM.LOG"),
            "+ 13:00:00  JOHN DOE on line\r\n"
            "> 13:05:09  Upload [Bimodem] C:\\UP\\GAME.ZIP\r\n"
            "> 13:06:10  Upload [Bimodem] C:\\UP\\SECRET.ARC\r\n"
            "> 13:07:11  Download [Bimodem] C:\\FILES\\DOC.TXT\r\n"
            "> 13:08:12  Download [Bimodem] C:\\FILES\\GONE.ZIP\r\n");

  // Uploads 2 + 5 KB, downloads 3 KB; at 2400 the credit is (7 - 3) * 4 seconds.
  CallerSpec after = board.caller;
  after.upload_files = 5;
  after.upload_kb = 17;
  after.download_files = 5;
  after.download_kb = 23;
  after.today_download_kb = 8;
  after.login_seconds = 3616;
  EXPECT_EQ(board.dir.Read("ExitInfo.BBS"), MakeExitInfo(after));

  EXPECT_NE(r.output.find("C:\\UP\\BROKEN.ZIP was Aborted!"), std::string::npos) << r.output;
  std::size_t up = r.output.find("JOHN DOE - Uploaded 2 Files  - 7 KBytes");
  std::size_t down = r.output.find("JOHN DOE - Downloaded 2 Files  - 3 KBytes");
  std::size_t counters = r.output.find("Updating Download Counters....");
  EXPECT_NE(up, std::string::npos) << r.output;
  EXPECT_NE(down, std::string::npos) << r.output;
  EXPECT_LT(up, down);
  EXPECT_LT(down, counters);
  EXPECT_NE(r.output.find("Updating GONE.ZIP"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace tarvik::test
