// Whole runs of the door on copies of the demo board, one for each road a run can take. Every
// file of the board is compared before and after, so any change the road does not explain fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/bbs_fixture.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

using Tree = FileTree;

// A file whose bytes come from the transfer simulator: only its size is ours to check.
constexpr const char* kAnyBytesOfSize = "\x01size:";

Tree Snapshot(const fs::path& root) {
  return SnapshotTree(root);
}

// Two passes are needed: the first finds missing and changed files, the second finds files the run
// added. Failures are recorded without stopping, so one run reports all the differences.
void ExpectSameTree(const Tree& expected, const Tree& actual) {
  for (const auto& [path, bytes] : expected) {
    auto it = actual.find(path);
    if (it == actual.end()) {
      ADD_FAILURE() << "missing after the run: " << path;
    } else if (bytes.rfind(kAnyBytesOfSize, 0) == 0) {
      // The 6 is the length of the marker, one control byte and "size:". For NOTES.TXT this leaves
      // "3300" to compare with the actual size.
      EXPECT_EQ(std::to_string(it->second.size()), bytes.substr(6)) << path;
    } else {
      EXPECT_EQ(it->second, bytes) << path;
    }
  }
  for (const auto& [path, bytes] : actual) {
    if (!expected.count(path)) ADD_FAILURE() << "unexpected file after the run: " << path;
  }
}

std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Works on a temporary copy of the demo board. A test makes its edits first, then calls Run, which
// records the tree in before_, and only then builds its expected tree, since that starts from
// before_.
class DemoBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(TARVIK_SOURCE_DIR) / "examples" / "demo-bbs", board_,
             fs::copy_options::recursive);
    fs::remove(board_ / "FILES" / "MEMBERS" / ".keep");
    fs::remove(board_ / "FILES" / "SYSOP" / ".keep");
    fs::create_symlink(SimulatorBinary(), board_ / "BIMODEM" / "BIMODEM.EXE");
  }

  void SetScenario(const std::string& scenario) { WriteHostFile(Board("SCENARIO.TXT"), scenario); }
  void SetConfigLine(int line, const std::string& value) {
    std::string cfg = ReadHostFile(Board("Tarvik.Cfg"));
    std::size_t at = 0;
    for (int i = 1; i < line; ++i) at = cfg.find("\r\n", at) + 2;
    cfg.replace(at, cfg.find("\r\n", at) - at, value);
    WriteHostFile(Board("Tarvik.Cfg"), cfg);
  }
  std::string Board(const std::string& rel) const { return (board_ / rel).string(); }

  // Runs the door with the scripted caller of the demo; `pty` puts the caller on a
  // pseudo-terminal opened as the serial device instead of a handed-over socket.
  ProcessResult Run(bool pty = false) {
    // Taken after the test's own edits to scenario and configuration, so that they do not count as
    // changes made by the run.
    before_ = Snapshot(board_);
    ProcessOptions opts;
    opts.cwd = board_.string();
    opts.env["TARVIK_DRIVE_C"] = board_.string();
    opts.env["TARVIK_SIM_SCENARIO"] = Board("SCENARIO.TXT");
    opts.env["TARVIK_SIM_ARGS"] = std::nullopt;
    // The local screen goes to a file of its own, which keeps it apart from the caller's side of
    // the dialogue in the result's output.
    opts.env["TARVIK_CONSOLE"] = screen_file_;
    opts.env["LOCAL"] = std::nullopt;
    std::vector<std::string> argv{std::string(TARVIK_BUILD_DIR) + "/tarvik-demo", "caller"};
    if (pty) argv.push_back("--pty");
    argv.insert(argv.end(), {std::string(TARVIK_SOURCE_DIR) + "/examples/demo-answers.txt", "--",
                             TarvikBinary()});
    return RunProcess(argv, opts);
  }
  std::string Screen() const { return ReadHostFile(screen_file_); }

  // The board after the demo's typical run.
  Tree TypicalRunResult(bool counters) const {
    Tree t = before_;
    t["BIMODEM/PATHS.LST"] = Lines({"C:\\UP", "C:\\FILES\\GAMES", "C:\\FILES\\UTILS"});
    t["UP/STARFALL.ZIP"] = std::string(kAnyBytesOfSize) + "148213";
    t["UP/NOTES.TXT"] = std::string(kAnyBytesOfSize) + "3300";
    t["UP/MYTUNE.MOD"] = std::string(kAnyBytesOfSize) + "20480";
    t["UP/FILES.BBS"] += Lines({"STARFALL.ZIP  Starfall v1.2 - a space shooter for VGA",
                                "NOTES.TXT     Meeting notes from the user group"});
    t["UP/PFiles.BBS"] = Lines({"MYTUNE.MOD    A song for the sysop"});
    t["BIMODEM/BIMODEM.LOG"] +=
        Lines({"20-Dec-26 14:02:11 C:\\UP\\STARFALL.ZIP - ALICE MERCER  - BiModem",
               "20-Dec-26 14:04:40 C:\\UP\\NOTES.TXT - ALICE MERCER  - BiModem",
               "20-Dec-26 14:06:05 C:\\UP\\MYTUNE.MOD - ALICE MERCER  - BiModem",
               "20-Dec-26 14:07:30 C:\\FILES\\GAMES\\TETRIS.ZIP - ALICE MERCER  - BiModem",
               "20-Dec-26 14:08:02 C:\\FILES\\UTILS\\LISTER.ZIP - ALICE MERCER  - BiModem"});
    if (counters) {
      // Both listings are given whole, so damage to the entries of ASTEROID.ZIP and PKTOOLS.ZIP,
      // which were not downloaded, would show too.
      t["FILES/GAMES/FILES.BBS"] = Lines(
          {"TETRIS.ZIP   [8] Falling blocks, the classic", "ASTEROID.ZIP [12] Rocks in space"});
      t["FILES/UTILS/FILES.BBS"] =
          Lines({"LISTER.ZIP   [1] Text file viewer with search", "PKTOOLS.ZIP   Archive tools"});
    }
    t["LOGS/SYSTEM.LOG"] += Lines({"> 14:02:11  Upload [Bimodem] C:\\UP\\STARFALL.ZIP",
                                   "> 14:04:40  Upload [Bimodem] C:\\UP\\NOTES.TXT",
                                   "> 14:06:05  Upload [Bimodem] C:\\UP\\MYTUNE.MOD",
                                   "> 14:07:30  Download [Bimodem] C:\\FILES\\GAMES\\TETRIS.ZIP",
                                   "> 14:08:02  Download [Bimodem] C:\\FILES\\UTILS\\LISTER.ZIP"});
    // 168 KB up (145 + 3 + 20), 74 KB down (60 + 14: 14.5 rounds to even); at 9600 baud the
    // 94 KB surplus earns 94 seconds.
    std::string& caller = t["ExitInfo.BBS"];
    // Starts from the record as it was before the run, so the fields not set below must come back
    // unchanged. Each file's size is rounded to whole KB before adding: 148213 bytes are 144.7 KB,
    // so 145, and 3300 bytes are 3.2 KB, so 3.
    CallerRecord record = CallerRecordOf(caller);
    record.SetTotalUploadFiles(12 + 3);
    record.SetTotalDownloadFiles(30 + 2);
    record.SetTotalUploadKB(2400 + 168);
    record.SetTotalDownloadKB(5100 + 74);
    record.SetTodayDownloadKB(120 + 74);
    record.SetLoginSeconds(36000 + 94);
    // Writes through the reference into the tree; bytes after the first kSize stay as they were.
    caller.replace(0, CallerRecord::kSize, RecordBytes(record));
    return t;
  }

  // Has to be declared before board_ and screen_file_, whose initial values are built from its
  // path.
  TempDir tmp_;
  fs::path board_ = tmp_.path() / "board";
  // Lies beside the board and not in it, so the snapshots leave it out.
  std::string screen_file_ = (tmp_.path() / "local-screen.txt").string();
  Tree before_;
};

TEST_F(DemoBoard, TypicalRunOverAHandedOverSocket) {
  ProcessResult r = Run();
  EXPECT_EQ(r.exit_code, 0) << r.output << Screen();
  ExpectSameTree(TypicalRunResult(/*counters=*/true), Snapshot(board_));
  EXPECT_NE(r.output.find("NOTES.TXT      Meeting notes from the user group"), std::string::npos)
      << r.output;
  std::string screen = Screen();
  EXPECT_NE(screen.find("ALICE MERCER - Uploaded 3 Files  - 168 KBytes"), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("ALICE MERCER - Downloaded 2 Files  - 74 KBytes"), std::string::npos);
}

// The expected tree is the same as over the socket: how the caller is connected must not affect
// what the door books.
TEST_F(DemoBoard, TypicalRunOverAPseudoTerminalAsSerialDevice) {
  ProcessResult r = Run(/*pty=*/true);
  EXPECT_EQ(r.exit_code, 0) << r.output << Screen();
  ExpectSameTree(TypicalRunResult(/*counters=*/true), Snapshot(board_));
}

TEST_F(DemoBoard, CountersOffLeavesTheDownloadListingsAlone) {
  SetConfigLine(6, "NO");
  ProcessResult r = Run();
  EXPECT_EQ(r.exit_code, 0) << r.output << Screen();
  ExpectSameTree(TypicalRunResult(/*counters=*/false), Snapshot(board_));
  EXPECT_EQ(Screen().find("Updating"), std::string::npos);
}

// The scenario's one record has the status A, so the door reports the upload as aborted and books
// nothing. The path list is the single change left on the board; the transfer program's log must
// be gone, unlike after a failed transfer.
TEST_F(DemoBoard, NothingTransferredRewritesTheCallerRecordUnchanged) {
  SetScenario("record|R|A|20|12|2026|14|2|11|c:\\up\\starfall.zip|Starfall\nexit|0\n");
  ProcessResult r = Run();
  EXPECT_EQ(r.exit_code, 0) << r.output << Screen();
  Tree expected = before_;
  expected["BIMODEM/PATHS.LST"] = Lines({"C:\\UP", "C:\\FILES\\GAMES", "C:\\FILES\\UTILS"});
  ExpectSameTree(expected, Snapshot(board_));
  EXPECT_NE(Screen().find("C:\\UP\\STARFALL.ZIP was Aborted!"), std::string::npos) << Screen();
}

// The transfer program ends with 101; the door shows a message for it but itself still ends with
// 0. Listings, logs and the caller's record must be untouched.
TEST_F(DemoBoard, FailedTransferBooksNothing) {
  SetScenario(
      "file|C:\\UP\\STARFALL.ZIP|148213\n"
      "record|R| |20|12|2026|14|2|11|c:\\up\\starfall.zip|Starfall\n"
      "exit|101\n");
  ProcessResult r = Run();
  EXPECT_EQ(r.exit_code, 0) << r.output << Screen();
  EXPECT_NE(Screen().find("Remote is altered version of Bimodem!"), std::string::npos) << Screen();
  Tree expected = before_;
  expected["BIMODEM/PATHS.LST"] = Lines({"C:\\UP", "C:\\FILES\\GAMES", "C:\\FILES\\UTILS"});
  // The uploaded file stays on the disk, although the run adds no listing entry for it.
  expected["UP/STARFALL.ZIP"] = std::string(kAnyBytesOfSize) + "148213";
  // The transfer program's log stays where it left it: one record.
  expected["T$R$V$K.TMP"] = std::string(kAnyBytesOfSize) + "236";
  ExpectSameTree(expected, Snapshot(board_));
}

}  // namespace
}  // namespace tarvik::test
