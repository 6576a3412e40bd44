// The set-up check on copies of the demo board, one mistake at a time: it names the mistake on
// its own line with what to do, ends with 1 only when a run would stop before the transfer,
// and leaves every file as it found it.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "platform/files/file.h"
#include "support/bbs_fixture.h"
#include "support/run_process.h"
#include "support/temp_dir.h"
#include "support/two_mounts.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

// A copy of the demo board with the transfer simulator as its transfer program.
class DemoCopy {
 public:
  // Builds a board the check finds no fault with, so that each test changes only what it is about.
  // An environment entry of nullopt means the variable is absent for the door: LOCAL and
  // TARVIK_CONSOLE are cleared this way so that values in the tester's own shell can't change the
  // result.
  DemoCopy() {
    fs::copy(fs::path(TARVIK_SOURCE_DIR) / "examples" / "demo-bbs", board_,
             fs::copy_options::recursive);
    // create_symlink throws when the name exists, so the demo board must not hold a BIMODEM.EXE of
    // its own. Because this is a link, a test that removes it leaves the simulator itself in
    // place.
    fs::create_symlink(SimulatorBinary(), board_ / "BIMODEM" / "BIMODEM.EXE");
    env_["TARVIK_DRIVE_C"] = board_.string();
    env_["LOCAL"] = std::nullopt;
    env_["TARVIK_CONSOLE"] = std::nullopt;
    env_["TARVIK_FOSSIL_COM1"] = "telnet:250";  // a line the board hands over per call
  }

  // `rel` must be relative: joining an absolute path with `/` would drop board_ and reach outside
  // the copy.
  std::string Board(const std::string& rel) const { return (board_ / rel).string(); }

  // Runs the check and makes sure it changed nothing anywhere in the temporary directory.
  ProcessResult Check(std::vector<std::string> params = {}) {
    // Taken here and not in the constructor, so that changes a test made on purpose count as the
    // starting state and only what the check does can differ.
    FileTree before = SnapshotTree(tmp_.path());
    ProcessOptions opts;
    opts.cwd = board_.string();
    opts.env = env_;
    opts.inherit = inherit_;
    // Both go in front, so a test's own parameters follow --check: {"C:\\NODE2.CFG"} runs the door
    // with --check C:\NODE2.CFG.
    params.insert(params.begin(), {TarvikBinary(), "--check"});
    ProcessResult r = RunProcess(params, opts);
    // EXPECT and not ASSERT: ASSERT returns without a value, which a method returning a
    // ProcessResult can't do. The test goes on and can still examine the output.
    EXPECT_EQ(SnapshotTree(tmp_.path()), before) << "the check changed a file";
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << "escape sequences in a log";
    return r;
  }

  // Must stay declared before board_, whose initializer calls tmp_.path(); members are initialized
  // in the order they are declared. The members are public so that the mistakes in the table below
  // can alter them.
  TempDir tmp_;
  fs::path board_ = tmp_.path() / "board";
  // Handed to the door on each Check, so a test must set its variables before that call; a later
  // change has no effect on a result already returned.
  std::map<std::string, std::optional<std::string>> env_;
  // Descriptors passed on to the door: the number it sees first, then the test's own, as in {7,
  // sv[0]}.
  std::vector<std::pair<int, int>> inherit_;
};

// GoogleTest makes a new fixture object for each TEST_F, so every one of them starts from its own
// unspoiled copy of the board.
class CheckOnDemoBoard : public ::testing::Test, public DemoCopy {};

// The line of the output that carries `verdict` and `text`, or "" when there is none.
std::string LineWith(const std::string& output, const std::string& verdict,
                     const std::string& text) {
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    // The verdict has to open the line, while the text may stand anywhere in it. Only the first
    // match is returned, so a text that fits several lines needs more detail to pick the right
    // one.
    if (line.starts_with(verdict) && line.find(text) != std::string::npos) return line;
  }
  // Searching an empty string finds nothing, so tests that chain find() onto the result fail in
  // the ordinary way when the line is missing.
  return "";
}

TEST_F(CheckOnDemoBoard, ACorrectBoardReachesTheTransfer) {
  ProcessResult r = Check();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  // Searches the whole output and not just line starts, so these words may not turn up inside any
  // other message either.
  EXPECT_EQ(r.output.find("FAIL"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("WARN"), std::string::npos) << r.output;
  // Neighbouring literals without a comma between them join into one expected text. The values,
  // such as 38 minutes and 3 of 5 areas, belong to the demo board's files and have to follow when
  // those change.
  for (const char* expected :
       {"drive C: TARVIK_DRIVE_C=", "configuration Tarvik.Cfg -> ",
        "BIMODEM.CFG: found; upload "
        "directory \"C:\\UP\", text log \"C:\\BIMODEM\\BIMODEM.LOG\"",
        "ExitInfo.BBS -> ", "found, 476 bytes; caller \"ALICE MERCER\"",
        "minutes left on line 12: \"38\"", "Files.RA: found, 5 area records",
        "may download from 3 of 5 areas", "transfer program (line 3) C:\\BIMODEM\\BIMODEM.EXE -> ",
        "a host program", "system log (line 5) C:\\LOGS\\SYSTEM.LOG", "upload directory C:\\UP",
        "path list (line 2) C:\\BIMODEM\\PATHS.LST",
        "Limits.Ctl: found; the caller's download allowance (/S) ",
        "console: standard output, not a terminal (plain lines)", "A run reaches the transfer."}) {
    EXPECT_NE(r.output.find(expected), std::string::npos) << expected << "\n" << r.output;
  }
  // The constructor names descriptor 250 but nothing is passed on under that number, so the line
  // is reported as not open. That is a note, which leaves the exit code at 0.
  EXPECT_NE(LineWith(r.output, "note", "descriptor 250, telnet, not open now"), "") << r.output;
}

// A plain TEST, since a fixture would give one board for the whole table and each case needs its
// own.
TEST(CheckOnDemoBoardCopies, EachMistakeHasItsOwnLine) {
  struct Case {
    const char* name;
    // Runs on a finished, correct board, so the case differs from a good one by this change alone.
    std::function<void(DemoCopy&)> make_mistake;
    // Goes with the verdict throughout the table: 1 for FAIL, 0 for WARN, note and ok.
    int exit_code;
    const char* verdict;
    // A part of the expected line, not all of it; host paths that vary from run to run are left
    // out.
    const char* line;
  };
  const std::vector<Case> cases = {
      {"drive unmapped", [](auto& t) { t.env_["TARVIK_DRIVE_C"] = std::nullopt; }, 1, "FAIL",
       "drive C: not mapped, used by line 2 (the path list), line 3 (the transfer program)"},
      {"drive directory missing", [](auto& t) { t.env_["TARVIK_DRIVE_C"] = t.Board("NOSUCH"); }, 1,
       "FAIL", "NOSUCH: no such directory, used by line 2"},
      {"configuration missing", [](auto& t) { fs::remove(t.Board("Tarvik.Cfg")); }, 1, "FAIL",
       "configuration Tarvik.Cfg -> "},
      {"transfer settings missing", [](auto& t) { fs::remove(t.Board("BIMODEM/BIMODEM.CFG")); }, 1,
       "FAIL", "transfer program's configuration (line 4) C:\\BIMODEM\\BIMODEM.CFG -> "},
      {"caller record missing", [](auto& t) { fs::remove(t.Board("ExitInfo.BBS")); }, 1, "FAIL",
       "caller record ExitInfo.BBS -> "},
      {"caller record cut short", [](auto& t) { fs::resize_file(t.Board("ExitInfo.BBS"), 100); }, 1,
       "FAIL", "100 bytes, shorter than a caller record (476)"},
      {"door information missing", [](auto& t) { fs::remove(t.Board("DorInfo1.Def")); }, 1, "FAIL",
       "door information DorInfo1.Def -> "},
      {"minutes line missing",
       [](auto& t) { WriteHostFile(t.Board("DorInfo1.Def"), "ONE LINE\r\n"); }, 0, "WARN",
       "line 12 (the caller's minutes left) is empty"},
      {"areas missing", [](auto& t) { fs::remove(t.Board("Files.RA")); }, 1, "FAIL",
       "file areas Files.RA -> "},
      {"no area for the caller",
       [](auto& t) {
         // One area closed to this caller replaces the demo's five, which gives "0 of 1".
         WriteHostFile(t.Board("Files.RA"), MakeFilesRa({{"Sysop", "C:\\FILES\\SYSOP\\", 255}}));
       },
       0, "WARN", "may download from 0 of 1 areas"},
      {"program missing", [](auto& t) { fs::remove(t.Board("BIMODEM/BIMODEM.EXE")); }, 1, "FAIL",
       "C:\\BIMODEM\\BIMODEM.EXE NOT found!"},
      {"program not executable",
       [](auto& t) {
         // The name is a link to the simulator; without removing it first, the write could go
         // through the link into the built binary.
         fs::remove(t.Board("BIMODEM/BIMODEM.EXE"));
         WriteHostFile(t.Board("BIMODEM/BIMODEM.EXE"), "#!/bin/sh\nexit 0\n");
       },
       1, "FAIL", "not executable"},
      {"program for DOS",
       [](auto& t) {
         fs::remove(t.Board("BIMODEM/BIMODEM.EXE"));
         // The length is needed because the text holds a zero byte: without it the string would
         // end after three bytes. MZ is the signature that opens a DOS executable.
         WriteHostFile(t.Board("BIMODEM/BIMODEM.EXE"), std::string("MZ\x90\x00", 4));
       },
       1, "FAIL", "a DOS program, which cannot run here -- name tarvik-dosbox on line 3"},
      {"path list directory missing",
       [](auto& t) {
         WriteHostFile(t.Board("Tarvik.Cfg"),
                       CrLfLines({"COM1", "C:\\NOSUCH\\PATHS.LST", "C:\\BIMODEM\\BIMODEM.EXE",
                                  "C:\\BIMODEM\\BIMODEM.CFG", "C:\\LOGS\\SYSTEM.LOG"}));
       },
       1, "FAIL", "path list (line 2) C:\\NOSUCH\\PATHS.LST"},
      {"upload directory on an unmapped drive",
       [](auto& t) {
         WriteHostFile(t.Board("BIMODEM/BIMODEM.CFG"),
                       MakeBiModemCfg("D:\\UP", "C:\\BIMODEM\\BIMODEM.LOG"));
       },
       0, "WARN", "drive D: not mapped, used by the upload directory"},
      {"upload directory missing", [](auto& t) { fs::remove_all(t.Board("UP")); }, 0, "WARN",
       "upload directory C:\\UP -> "},
      {"system log missing", [](auto& t) { fs::remove(t.Board("LOGS/SYSTEM.LOG")); }, 0, "note",
       "SYSTEM.LOG: missing, so no lines are added"},
      {"local caller", [](auto& t) { t.env_["LOCAL"] = "Y"; }, 1, "FAIL", "LOCAL=Y is set"},
      {"line not a descriptor", [](auto& t) { t.env_["TARVIK_FOSSIL_COM1"] = "socket"; }, 0, "WARN",
       "TARVIK_FOSSIL_COM1=socket is not a descriptor"},
      {"console file still to be made",
       [](auto& t) { t.env_["TARVIK_CONSOLE"] = t.Board("screen.txt"); }, 0, "ok",
       "screen.txt, a file to be created (plain lines)"},
      {"console path unusable",
       [](auto& t) { t.env_["TARVIK_CONSOLE"] = t.Board("NOSUCH/screen.txt"); }, 0, "WARN",
       "cannot be opened -- the door falls back to standard output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made inside the loop so that one case's mistake is gone before the next begins.
    DemoCopy board;
    c.make_mistake(board);
    ProcessResult r = board.Check();
    EXPECT_EQ(r.exit_code, c.exit_code) << r.output;
    std::string line = LineWith(r.output, c.verdict, c.line);
    EXPECT_NE(line, "") << c.line << "\n" << r.output;
    // The std::string makes this a comparison of text; two const char* would compare addresses.
    // The test for an empty line avoids a second, misleading failure when the line was not found
    // at all.
    if (c.verdict == std::string("FAIL") && !line.empty()) {
      EXPECT_NE(line.find(" -- "), std::string::npos) << "no advice: " << line;
    }
  }
}

// tarvik-zmodem on line 3, through a link of another name: the programs it runs, the path list
// it reads and each of its settings.
TEST_F(CheckOnDemoBoard, ZmodemTransferProgramIsChecked) {
  fs::remove(Board("BIMODEM/BIMODEM.EXE"));
  fs::create_symlink(std::string(TARVIK_BUILD_DIR) + "/tarvik-zmodem",
                     Board("BIMODEM/BIMODEM.EXE"));
  // This half passes only on a machine with /usr/bin/rz and /usr/bin/sz installed, as the expected
  // lines name both.
  ProcessResult good = Check();
  EXPECT_EQ(good.exit_code, 0) << good.output;
  for (const char* line : {"tarvik-zmodem, on the line of COM1, idle limit 180 s",
                           "tarvik-zmodem's receiving program /usr/bin/rz, executable",
                           "tarvik-zmodem's sending program /usr/bin/sz, executable",
                           "tarvik-zmodem reads the path list C:\\BIMODEM\\PATHS.LST -> ",
                           "tarvik-zmodem offers ZMODEM, YMODEM, XMODEM, Kermit"}) {
    EXPECT_NE(LineWith(good.output, "ok", line), "") << line << "\n" << good.output;
  }

  // All settings are spoiled at once, so the check has to go on past the first mistake and report
  // each. The port and the idle limit are the FAIL lines behind exit code 1; the unusable programs
  // only warn.
  env_["TARVIK_ZMODEM_IDLE"] = "soon";
  env_["TARVIK_ZMODEM_PORT"] = "COM9";
  env_["TARVIK_ZMODEM_SZ"] = Board("NOSUCH/sz");
  env_["TARVIK_ZMODEM_RZ"] = "rz";
  env_["TARVIK_ZMODEM_PATHS"] = "C:\\NODE2.LST";
  env_["TARVIK_ZMODEM_KERMIT"] = Board("NOSUCH/gkermit");
  // Traced through the expected lines: k drops out because gkermit is missing, z because rz is not
  // a host path, and x remains. With one protocol left there is nothing to ask the caller.
  env_["TARVIK_ZMODEM_PROTOCOLS"] = "kzx";
  ProcessResult bad = Check();
  EXPECT_EQ(bad.exit_code, 1) << bad.output;
  struct Expected {
    const char* verdict;
    std::string line;
  } expected[] = {
      {"FAIL", "tarvik-zmodem, but TARVIK_ZMODEM_PORT must be COM1, COM2, COM3 or COM4"},
      {"FAIL", "tarvik-zmodem, but TARVIK_ZMODEM_IDLE must be a number of seconds"},
      {"WARN", "receiving program rz (TARVIK_ZMODEM_RZ) is not a host path"},
      {"WARN", "sending program " + Board("NOSUCH/sz") + " (TARVIK_ZMODEM_SZ) is missing"},
      {"ok", "reads the path list C:\\NODE2.LST -> "},
      // The protocols in the setting's order, each left out with the program it lacks.
      {"ok", "tarvik-zmodem offers XMODEM, without asking the caller"},
      {"WARN", "tarvik-zmodem leaves Kermit out: " + Board("NOSUCH/gkermit") +
                   " (TARVIK_ZMODEM_KERMIT) is missing"},
      {"WARN", "tarvik-zmodem leaves ZMODEM out: rz (TARVIK_ZMODEM_RZ) is not a host path"},
  };
  for (const Expected& e : expected) {
    EXPECT_NE(LineWith(bad.output, e.verdict, e.line), "") << e.line << "\n" << bad.output;
  }
}

TEST_F(CheckOnDemoBoard, ALineHandedOverNowIsDescribed) {
  int sv[2];
  // ASSERT, because the lines below would otherwise use descriptors that were never set.
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  inherit_.push_back({7, sv[0]});
  // No "telnet:" prefix this time, which is why the line is described as plain.
  env_["TARVIK_FOSSIL_COM1"] = "7";
  ProcessResult r = Check();
  // Closed only after the check has run, since the door is given sv[0] when it starts.
  close(sv[0]);
  close(sv[1]);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(LineWith(r.output, "ok",
                     "caller's line COM1: TARVIK_FOSSIL_COM1=7: descriptor 7, "
                     "plain, open now (a socket)"),
            "")
      << r.output;
}

TEST_F(CheckOnDemoBoard, ANamedConfigurationFileIsChecked) {
  // Renamed and not copied, so the default name is gone: a check that ignored its parameter would
  // fail on the missing Tarvik.Cfg.
  fs::rename(Board("Tarvik.Cfg"), Board("NODE2.CFG"));
  ProcessResult r = Check({"C:\\NODE2.CFG"});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(LineWith(r.output, "ok", "configuration C:\\NODE2.CFG -> "), "") << r.output;
}

// Each folder the nodes share gets a line with its file system and a lock tried on its shared
// file; a lock another program holds is no fault.
TEST_F(CheckOnDemoBoard, EachSharedFolderNamesItsFileSystemAndALockTest) {
  // Has to stay in scope until Check returns, so that the lock is still held while the door tries
  // it.
  File held;
  ASSERT_EQ(File::OpenLocked(Board("LOGS/SYSTEM.LOG"), OpenMode::kRead, WhenMissing::kFail, &held),
            kDosOk);
  ProcessResult r = Check();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  // C:\UP serves two purposes and must appear as one line naming both, not as two lines.
  const std::pair<const char*, const char*> folders[] = {
      {"shared folder C:\\UP -> ", "(upload directory, download area): "},
      {"shared folder C:\\FILES\\GAMES -> ", "(download area): "},
      {"shared folder C:\\BIMODEM\\ -> ", "(text log): "},
      {"shared folder C:\\LOGS\\ -> ", "(system log): "},
  };
  for (const auto& [folder, uses] : folders) {
    std::string line = LineWith(r.output, "ok", folder);
    EXPECT_NE(line.find(uses), std::string::npos) << folder << "\n" << r.output;
    // Holds only while the temporary directory lies on a local file system.
    EXPECT_NE(line.find(", not a network share; "), std::string::npos) << line;
  }
  EXPECT_NE(LineWith(r.output, "ok", "C:\\FILES\\GAMES -> ").find("lock on Files.BBS taken"),
            std::string::npos);
  EXPECT_NE(LineWith(r.output, "ok", "C:\\LOGS\\ -> ")
                .find("SYSTEM.LOG locked by another program just now"),
            std::string::npos)
      << r.output;
}

// Seen through a FUSE mount, whose locks stay on this machine, each folder is a note.
TEST_F(CheckOnDemoBoard, AFolderWhoseLocksStayOnThisMachineIsANote) {
  TwoMounts mounts(board_.string());
  if (!mounts.unavailable().empty()) GTEST_SKIP() << mounts.unavailable();
  // The door reaches the board through the mount, while Check still compares the files in the
  // directory beneath it. `mounts` must outlive that call.
  env_["TARVIK_DRIVE_C"] = mounts.a();
  ProcessResult r = Check();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  std::string line = LineWith(r.output, "note", "shared folder C:\\FILES\\GAMES -> ");
  EXPECT_NE(line.find("fuse, whose locks stay on this machine; lock on Files.BBS taken -- only "
                      "one machine's nodes are safe on it"),
            std::string::npos)
      << r.output;
  // The folders must stay notes; a warning here would make a sound one-machine board look faulty.
  EXPECT_EQ(r.output.find("WARN"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace tarvik::test
