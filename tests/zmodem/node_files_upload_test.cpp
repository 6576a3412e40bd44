// A board whose upload directory is the node's own working directory (reached through a link,
// as some boards lay it out): an upload named like a file the door or tarvik-zmodem reads or
// writes there is kept under a numbered name, so the caller's bytes never become the caller
// record, the ratio rules, the error log or a log the door appends to. The door runs
// tarvik-zmodem, and the caller the real sz.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/listing_line.h"
#include "support/bbs_fixture.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

TEST(NodeFilesAsUploadNames, EachIsKeptUnderANumberedNameAndTheNodesFilesStay) {
  BbsFixture board;
  fs::path exe = board.dir.path() / "BIMODEM" / "BIMODEM.EXE";
  fs::remove(exe);
  fs::create_symlink(std::string(TARVIK_BUILD_DIR) + "/tarvik-zmodem", exe);
  // Everything the door and tarvik-zmodem keep lies in the working directory; the upload
  // directory is that directory by another name. The system log is not there yet.
  fs::create_directory_symlink(".", board.dir.path() / "HERE");
  board.config[1] = "C:\\PATHS.LST";
  board.config[3] = "C:\\BIMODEM.CFG";
  board.config[4] = "C:\\SYSTEM.LOG";
  board.WriteBoardFiles();
  board.dir.Write("BIMODEM.CFG", MakeBiModemCfg("C:\\HERE", "C:\\BIMODEM.LOG"));
  board.dir.Write("Limits.Ctl", "100 0 0 0 0 0 0 0\r\n");
  // The ratio rules under a second name: that name leads to the node's file too.
  ASSERT_EQ(link(board.Host("Limits.Ctl").c_str(), board.Host("RATIOS.CTL").c_str()), 0);
  struct Upload {
    const char* sent;
    const char* kept;  // its name in the upload directory
  };
  const std::vector<Upload> uploads = {
      {"exitinfo.$$$", "EXITIN~1.$$$"}, {"exitinfo.bbs", "EXITIN~1.BBS"},
      {"dorinfo1.def", "DORINF~1.DEF"}, {"limits.ctl", "LIMITS~1.CTL"},
      {"files.ra", "FILES~1.RA"},       {"tarvik.cfg", "TARVIK~1.CFG"},
      {"errors.dat", "ERRORS~1.DAT"},   {"t$r$v$k.tmp", "T$R$V$~1.TMP"},
      {"paths.lst", "PATHS~1.LST"},     {"bimodem.cfg", "BIMODE~1.CFG"},
      {"bimodem.log", "BIMODE~1.LOG"},  {"system.log", "SYSTEM~1.LOG"},
      {"ratios.ctl", "RATIOS~1.CTL"},
  };
  TempDir caller;
  std::string sent;
  for (const Upload& u : uploads) {
    caller.Write(u.sent, std::string("the caller's ") + u.sent);
    sent += " " + (caller / u.sent);
  }
  const std::string exit_info = board.dir.Read("ExitInfo.BBS");
  const std::string files_ra = board.dir.Read("Files.RA");
  const std::string tarvik_cfg = board.dir.Read("Tarvik.Cfg");
  const std::string dor_info = board.dir.Read("DorInfo1.Def");
  caller.Write("script.txt", "wait Your choice: \nsend u\nwait upload now.\nsz" + sent +
                                 "\nwait Your choice: \nsend q\nwait Continue: \nhangup\n");
  ProcessOptions options = board.CallerOptions(20);
  options.timeout_seconds = 120;
  ProcessResult r = RunProcess({std::string(TARVIK_BUILD_DIR) + "/tarvik-zcaller",
                                caller / "script.txt", "--", TarvikBinary()},
                               options);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  std::string listing;
  for (const Upload& u : uploads) {
    SCOPED_TRACE(u.sent);
    EXPECT_EQ(board.dir.Read(u.kept), std::string("the caller's ") + u.sent);
    EXPECT_NE(r.output.find(std::string(u.kept) + ": received"), std::string::npos) << r.output;
    listing += ListingLine(u.kept, "") + "\r\n";  // listed undescribed
  }
  EXPECT_EQ(board.dir.Read("Files.BBS"), listing);
  // The node's files are the board's and the door's, not the caller's.
  EXPECT_EQ(board.dir.Read("ExitInfo.BBS").size(), exit_info.size());
  EXPECT_EQ(static_cast<uint8_t>(board.dir.Read("ExitInfo.BBS")[377]), uploads.size());
  EXPECT_FALSE(board.dir.Exists("ExitInfo.$$$"));
  EXPECT_EQ(board.dir.Read("Limits.Ctl"), "100 0 0 0 0 0 0 0\r\n");
  EXPECT_EQ(board.dir.Read("RATIOS.CTL"), "100 0 0 0 0 0 0 0\r\n");
  EXPECT_EQ(board.dir.Read("Files.RA"), files_ra);
  EXPECT_EQ(board.dir.Read("Tarvik.Cfg"), tarvik_cfg);
  EXPECT_EQ(board.dir.Read("DorInfo1.Def"), dor_info);
  EXPECT_EQ(board.dir.Read("BIMODEM.CFG"), MakeBiModemCfg("C:\\HERE", "C:\\BIMODEM.LOG"));
  EXPECT_EQ(board.dir.Read("PATHS.LST"), "C:\\FILES\\\r\n");
  EXPECT_FALSE(board.dir.Exists("SYSTEM.LOG")) << "the caller's file became the system log";
  EXPECT_FALSE(board.dir.Exists("Errors.Dat"));
  EXPECT_FALSE(board.dir.Exists("T$R$V$K.TMP"));
  EXPECT_EQ(board.dir.Read("BIMODEM.LOG").find("the caller's"), std::string::npos);
}

}  // namespace
}  // namespace tarvik::test
