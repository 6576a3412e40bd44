// Whole sessions on a board: the door runs tarvik-zmodem as its transfer program, and a caller
// runs the real sz and rz on the other end of the line (a socket pair, or a telnet connection
// whose client doubles 0xFF). What the door books is checked file by file.
#include <strings.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/caller_record.h"
#include "support/bbs_fixture.h"
#include "support/transfer_files.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

// Every byte value, runs of the protocols' own control bytes, then noise.
std::string AllBytes(uint32_t seed, std::size_t noise) {
  return EveryByteValue(
      std::string(300, '\xff') + std::string(100, '\x18') + std::string(100, '\x11'), seed, noise);
}

// The caller's line: a socket pair, a telnet connection, or a pseudo-terminal that the door and
// tarvik-zmodem open as the serial device.
enum class Line { kSocketPair, kTelnet, kPty };

class ZmodemBoard : public ::testing::TestWithParam<Line> {
 protected:
  ZmodemBoard() {
    fs::path exe = board.dir.path() / "BIMODEM" / "BIMODEM.EXE";
    // The fixture's own program has to go first, since create_symlink fails on an existing path.
    // The door then starts tarvik-zmodem under the name BIMODEM.EXE.
    fs::remove(exe);
    fs::create_symlink(std::string(TARVIK_BUILD_DIR) + "/tarvik-zmodem", exe);
    // Already present, so that the caller's old.zip meets it as a duplicate. The two contents
    // differ, which shows which one was kept.
    board.dir.Write("UP/OLD.ZIP", "the old upload");
    board.dir.Write("UP/Files.BBS", "OLD.ZIP       An old upload\r\n");
    board.dir.Write("FILES/ALLBYTES.BIN", AllBytes(7, 70000));
    board.dir.Write("FILES/README.TXT", "Read me first.\r\n");
    board.dir.Write("FILES/BIG.ZIP", std::string(600000, 'b'));
    board.dir.Write("FILES/LARGE.BIN", AllBytes(9, 300000));
    // The number in brackets counts downloads: a delivered file's goes up by one, the others must
    // stay as they are here.
    board.dir.Write("FILES/Files.BBS",
                    "ALLBYTES.BIN [0] Every byte value\r\n"
                    "README.TXT   [4] Read me\r\n"
                    "LARGE.BIN    [2] Large\r\n");
    board.dir.Write("OUTSIDE.TXT", "not in any area");
    caller.Write("out/upload.bin", AllBytes(3, 50000));
    caller.Write("out/a-very-long-file-name.data", "long name\n");
    caller.Write("out/old.zip", "a newer copy");
    // At 400,756 bytes it is long enough for the line to drop in the middle of it.
    caller.Write("out/large-upload.bin", AllBytes(5, 400000));
    fs::create_directories(caller.path() / "in");
  }

  ProcessResult Run(const std::string& script) {
    caller.Write("script.txt", script);
    std::vector<std::string> argv{std::string(TARVIK_BUILD_DIR) + "/tarvik-zcaller"};
    if (GetParam() == Line::kTelnet) argv.push_back("--telnet");
    if (GetParam() == Line::kPty) argv.push_back("--pty");
    // Options for tarvik-zcaller come before the script; what follows "--" is the program it
    // starts, here the door itself. A socket pair needs no option.
    argv.insert(argv.end(), {caller / "script.txt", "--", TarvikBinary()});
    ProcessOptions options = board.CallerOptions(20);
    options.timeout_seconds = 120;
    return RunProcess(argv, options);
  }

  // Reads the caller's record as the door left it, so call it after Run. The copy is as long as
  // the file, which therefore must not exceed the record.
  CallerRecord Caller() const {
    CallerRecord r;
    std::string bytes = board.dir.Read("ExitInfo.BBS");
    std::copy(bytes.begin(), bytes.end(), r.bytes().begin());
    return r;
  }

  // A scratch directory, not the holding folder of cut-off parts.
  bool ScratchLeft() const {
    for (const auto& e : fs::directory_iterator(board.dir.path() / "UP")) {
      std::string name = e.path().filename().string();
      if (name.front() == '.' && name != ".tarvik-held") return true;
    }
    return false;
  }

  std::string Out(const std::string& name) const { return caller / ("out/" + name); }

  BbsFixture board;
  TempDir caller;
};

TEST_P(ZmodemBoard, UploadsAndDownloadsAreBookedByTheDoor) {
  // On a telnet line a window-size report in the middle of a name must vanish.
  std::string noise =
      GetParam() == Line::kTelnet ? "raw \\xff\\xfa\\x1f\\x00\\x50\\x00\\x18\\xff\\xf0\n" : "";
  ProcessResult r =
      Run("wait Your choice: \n"
          "send u\n"
          "wait upload now.\n"
          "sz " +
          Out("upload.bin") + " " + Out("a-very-long-file-name.data") + " " + Out("old.zip") +
          "\n"
          "wait Your choice: \n"
          "send D\n"
          "wait File: \n"
          "send ..\\\\OUTSIDE.TXT\\r\n"
          "wait not a file name you may ask for\n"
          "wait File: \n"
          "send ../UP/OLD.ZIP\\r\n"
          "wait not a file name you may ask for\n"
          "wait File: \n"
          "send outside.txt\\r\n"
          "wait outside.txt: not found\n"
          "wait File: \n"
          "send big.zip\\r\n"
          "wait big.zip: over your download allowance\n"
          "wait File: \n"
          "send allby\n" +
          noise +
          "send tes.bin\\r\n"
          "wait File: \n"
          "send README.TXT\\r\n"
          "wait File: \n"
          "send \\r\n"
          "wait download now.\n"
          "rz " +
          (caller / "in") +
          "\n"
          "wait Your choice: \n"
          "send q\n"
          "wait Continue: \n"
          "send \\r\n"
          "wait UPLOAD.BIN\n"
          "send Every byte value\\r\n"
          "wait A-VERY-L.DAT\n"
          "send A file with a long name\\r\n");
  EXPECT_EQ(r.exit_code, 0) << r.output;

  EXPECT_EQ(board.dir.Read("UP/UPLOAD.BIN"), caller.Read("out/upload.bin"));
  EXPECT_EQ(board.dir.Read("UP/A-VERY-L.DAT"), "long name\n");
  EXPECT_EQ(board.dir.Read("UP/OLD.ZIP"), "the old upload");
  EXPECT_FALSE(ScratchLeft());
  EXPECT_EQ(board.dir.Read("UP/Files.BBS"),
            "OLD.ZIP       An old upload\r\n"
            "UPLOAD.BIN    Every byte value\r\n"
            "A-VERY-L.DAT  A file with a long name\r\n");
  EXPECT_NE(r.output.find("C:\\UP\\OLD.ZIP was a Duplicate!"), std::string::npos) << r.output;

  EXPECT_EQ(ReadIgnoringCase(caller.path() / "in", "ALLBYTES.BIN"),
            board.dir.Read("FILES/ALLBYTES.BIN"));
  EXPECT_EQ(ReadIgnoringCase(caller.path() / "in", "README.TXT"), "Read me first.\r\n");
  EXPECT_EQ(board.dir.Read("FILES/Files.BBS"),
            "ALLBYTES.BIN [1] Every byte value\r\n"
            "README.TXT   [5] Read me\r\n"
            "LARGE.BIN    [2] Large\r\n");

  CallerRecord after = Caller();
  EXPECT_EQ(after.TotalUploadFiles(), 2);
  EXPECT_EQ(after.TotalDownloadFiles(), 2);
  EXPECT_EQ(after.TotalDownloadKB(), 69);  // 70,756 and 16 bytes
  // tarvik-zmodem's own line for the file it did not keep, then the door's for what it booked.
  EXPECT_EQ(WithoutStamps(board.dir.Read("BIMODEM/BIMODEM.LOG"), 19),
            "C:\\UP\\OLD.ZIP - duplicate upload not kept - tarvik-zmodem\n"
            "C:\\UP\\UPLOAD.BIN - JOHN DOE  - BiModem\n"
            "C:\\UP\\A-VERY-L.DAT - JOHN DOE  - BiModem\n"
            "C:\\FILES\\ALLBYTES.BIN - JOHN DOE  - BiModem\n"
            "C:\\FILES\\README.TXT - JOHN DOE  - BiModem\n");
  EXPECT_EQ(WithoutStamps(board.dir.Read("LOGS/SYSTEM.LOG"), 12),
            "Upload [Bimodem] C:\\UP\\UPLOAD.BIN\n"
            "Upload [Bimodem] C:\\UP\\A-VERY-L.DAT\n"
            "Download [Bimodem] C:\\FILES\\ALLBYTES.BIN\n"
            "Download [Bimodem] C:\\FILES\\README.TXT\n");
  EXPECT_FALSE(board.dir.Exists("T$R$V$K.TMP"));
}

// A ZMODEM upload cut off by a lost line keeps what arrived, held for this caller only, and
// the caller's next upload of that name with crash recovery goes on from there.
TEST_P(ZmodemBoard, InterruptedUploadIsHeldAndResumedOnTheNextCall) {
  ProcessResult r =
      Run("wait Your choice: \n"
          "send U\n"
          "wait upload now.\n"
          "drop-after 150000\n"
          "sz " +
          Out("a-very-long-file-name.data") + " " + Out("large-upload.bin") + "\n");
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(board.dir.Read("UP/A-VERY-L.DAT"), "long name\n");
  EXPECT_FALSE(board.dir.Exists("UP/LARGE-UP.BIN"));
  EXPECT_FALSE(ScratchLeft());
  EXPECT_NE(r.output.find("C:\\UP\\LARGE-UP.BIN was Aborted!"), std::string::npos) << r.output;
  // The line is gone, so nobody is asked for a description; the upload is credited and
  // listed without one.
  EXPECT_EQ(board.dir.Read("UP/Files.BBS"), "OLD.ZIP       An old upload\r\nA-VERY-L.DAT  \r\n");
  EXPECT_EQ(Caller().TotalUploadFiles(), 1);
  EXPECT_EQ(WithoutStamps(board.dir.Read("BIMODEM/BIMODEM.LOG"), 19),
            "C:\\UP\\LARGE-UP.BIN - upload cut off, part held for the caller - tarvik-zmodem\n"
            "C:\\UP\\A-VERY-L.DAT - JOHN DOE  - BiModem\n");
  EXPECT_EQ(WithoutStamps(board.dir.Read("LOGS/SYSTEM.LOG"), 12),
            "Upload [Bimodem] C:\\UP\\A-VERY-L.DAT\n");
  // Held under the caller's name in hexadecimal ("JOHN DOE"), a prefix of what was sent.
  fs::path part = board.dir.path() / "UP/.tarvik-held/4a4f484e20444f45/large-upload.bin";
  std::string held = ReadHostFile(part);
  std::string whole = caller.Read("out/large-upload.bin");
  ASSERT_GT(held.size(), 0u);
  std::size_t same = 0;
  while (same < held.size() && same < whole.size() && held[same] == whole[same]) ++same;
  EXPECT_EQ(same, held.size()) << "the part differs from what was sent at byte " << same << " of "
                               << held.size();

  ProcessResult resumed =
      Run("wait Your choice: \nsend U\nwait upload now.\nsz -r " + Out("large-upload.bin") +
          "\nwait Your choice: \nsend q\nwait Continue: \nsend \\r\n"
          "wait LARGE-UP.BIN\nsend Resumed\\r\n");
  EXPECT_EQ(resumed.exit_code, 0) << resumed.output;
  EXPECT_EQ(board.dir.Read("UP/LARGE-UP.BIN"), whole);
  EXPECT_FALSE(fs::exists(part));
  EXPECT_EQ(board.dir.Read("UP/Files.BBS"),
            "OLD.ZIP       An old upload\r\nA-VERY-L.DAT  \r\nLARGE-UP.BIN  Resumed\r\n");
  EXPECT_EQ(Caller().TotalUploadFiles(), 2);
  EXPECT_EQ(WithoutStamps(board.dir.Read("LOGS/SYSTEM.LOG"), 12),
            "Upload [Bimodem] C:\\UP\\A-VERY-L.DAT\n"
            "Upload [Bimodem] C:\\UP\\LARGE-UP.BIN\n");
}

TEST_P(ZmodemBoard, LineDroppedMidDownloadCountsWhatWasSent) {
  ProcessResult r =
      Run("wait Your choice: \n"
          "send d\n"
          "wait File: \n"
          "send allbytes.bin\\r\n"
          "wait File: \n"
          "send large.bin\\r\n"
          "wait File: \n"
          "send \\r\n"
          "wait download now.\n"
          "drop-after 160000\n"
          "rz " +
          (caller / "in") + "\n");
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(ReadIgnoringCase(caller.path() / "in", "ALLBYTES.BIN"),
            board.dir.Read("FILES/ALLBYTES.BIN"));
  EXPECT_NE(r.output.find("C:\\FILES\\LARGE.BIN was Aborted!"), std::string::npos) << r.output;
  EXPECT_EQ(board.dir.Read("FILES/Files.BBS"),
            "ALLBYTES.BIN [1] Every byte value\r\n"
            "README.TXT   [4] Read me\r\n"
            "LARGE.BIN    [2] Large\r\n");
  EXPECT_EQ(Caller().TotalDownloadFiles(), 1);
  EXPECT_EQ(WithoutStamps(board.dir.Read("BIMODEM/BIMODEM.LOG"), 19),
            "C:\\FILES\\LARGE.BIN - download aborted - tarvik-zmodem\n"
            "C:\\FILES\\ALLBYTES.BIN - JOHN DOE  - BiModem\n");

  // The caller's program kept its part and asks for crash recovery: it gets the rest, and the
  // download is booked and charged as the whole file.
  std::string part = ReadIgnoringCase(caller.path() / "in", "LARGE.BIN");
  ASSERT_GT(part.size(), 0u);
  ASSERT_LT(part.size(), board.dir.Read("FILES/LARGE.BIN").size());
  // rz stopped mid-file may leave a tail of its write buffer that is not the file's (the board
  // cuts a held upload back for that); the caller's program here resumes from a sound part.
  for (const auto& e : fs::directory_iterator(caller.path() / "in")) {
    if (strcasecmp(e.path().filename().c_str(), "LARGE.BIN") == 0) {
      WriteHostFile(e.path(), board.dir.Read("FILES/LARGE.BIN").substr(0, 40000));
    }
  }
  uint16_t kb_before = Caller().TotalDownloadKB();
  ProcessResult resumed =
      Run("wait Your choice: \nsend d\nwait File: \nsend large.bin\\r\n"
          "wait File: \nsend \\r\nwait download now.\nrz -r " +
          (caller / "in") + "\nwait Your choice: \nsend q\n");
  EXPECT_EQ(resumed.exit_code, 0) << resumed.output;
  EXPECT_TRUE(ReadIgnoringCase(caller.path() / "in", "LARGE.BIN") ==
              board.dir.Read("FILES/LARGE.BIN"));
  EXPECT_EQ(board.dir.Read("FILES/Files.BBS"),
            "ALLBYTES.BIN [1] Every byte value\r\n"
            "README.TXT   [4] Read me\r\n"
            "LARGE.BIN    [3] Large\r\n");
  EXPECT_EQ(Caller().TotalDownloadFiles(), 2);
  EXPECT_EQ(Caller().TotalDownloadKB(), kb_before + 294);  // 300,756 bytes, as the door counts
}

// tarvik-zmodem killed in the middle of a batch (out of memory, an operator's kill -9): the door
// books what its transfer log says was done, the files that arrived and those the caller got
// whole, and says so on its screen.
TEST_P(ZmodemBoard, KilledTransferProgramIsStillBooked) {
  caller.Write("out/small.txt", "small upload");
  ProcessResult up =
      Run("wait Your choice: \nsend u\nwait upload now.\n"
          "kill-child-after 120000 9\ndrop-after 130000\nsz " +
          Out("small.txt") + " " + Out("large-upload.bin") + "\n");
  EXPECT_EQ(up.exit_code, 0) << up.output;
  EXPECT_NE(up.output.find("Transfer program killed by signal 9: booking what its log records."),
            std::string::npos)
      << up.output;
  EXPECT_EQ(board.dir.Read("UP/SMALL.TXT"), "small upload");
  EXPECT_EQ(board.dir.Read("UP/Files.BBS"), "OLD.ZIP       An old upload\r\nSMALL.TXT     \r\n");
  EXPECT_EQ(Caller().TotalUploadFiles(), 1);
  EXPECT_EQ(WithoutStamps(board.dir.Read("LOGS/SYSTEM.LOG"), 12),
            "Upload [Bimodem] C:\\UP\\SMALL.TXT\n");
  EXPECT_EQ(WithoutStamps(board.dir.Read("BIMODEM/BIMODEM.LOG"), 19),
            "C:\\UP\\SMALL.TXT - JOHN DOE  - BiModem\n");

  ProcessResult down =
      Run("wait Your choice: \nsend d\nwait File: \nsend readme.txt\\r\n"
          "wait File: \nsend allbytes.bin\\r\nwait File: \nsend large.bin\\r\n"
          "wait File: \nsend \\r\nwait download now.\n"
          "kill-child-after 200000 9\ndrop-after 210000\nrz " +
          (caller / "in") + "\n");
  EXPECT_EQ(down.exit_code, 0) << down.output;
  EXPECT_NE(down.output.find("Transfer program killed by signal 9"), std::string::npos)
      << down.output;
  EXPECT_EQ(ReadIgnoringCase(caller.path() / "in", "README.TXT"), "Read me first.\r\n");
  EXPECT_EQ(board.dir.Read("FILES/Files.BBS"),
            "ALLBYTES.BIN [1] Every byte value\r\n"
            "README.TXT   [5] Read me\r\n"
            "LARGE.BIN    [2] Large\r\n");
  EXPECT_EQ(Caller().TotalDownloadFiles(), 2);
  EXPECT_EQ(WithoutStamps(board.dir.Read("LOGS/SYSTEM.LOG"), 12),
            "Upload [Bimodem] C:\\UP\\SMALL.TXT\n"
            "Download [Bimodem] C:\\FILES\\README.TXT\n"
            "Download [Bimodem] C:\\FILES\\ALLBYTES.BIN\n");
}

// A link in a download directory that leads off the board is refused, and a file gone when the
// batch starts shifts nothing: the door books exactly the files the caller received.
TEST_P(ZmodemBoard, DoorBooksTheFilesTheCallerReceived) {
  fs::create_symlink("/etc/hostname", board.dir.path() / "FILES/HOSTNAME.TXT");
  board.dir.Write("FILES/GONE.ZIP", "soon gone");
  ProcessResult r = Run("wait Your choice: \n"
                        "send d\n"
                        "wait File: \n"
                        "send hostname.txt\\r\n"
                        "wait hostname.txt: not a file name you may ask for\n"
                        "wait File: \n"
                        "send gone.zip\\r\n"
                        "wait File: \n"
                        "send readme.txt\\r\n"
                        "wait File: \n"
                        "send allbytes.bin\\r\n"
                        "wait File: \n"
                        "remove " +
                        (board.dir.path() / "FILES/GONE.ZIP").string() +
                        "\n"
                        "send \\r\n"
                        "wait download now.\n"
                        "rz " +
                        (caller / "in") +
                        "\n"
                        "wait GONE.ZIP: not found\n"
                        "wait Your choice: \n"
                        "send q\n");
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(ReadIgnoringCase(caller.path() / "in", "HOSTNAME.TXT"), "(missing)");
  EXPECT_EQ(ReadIgnoringCase(caller.path() / "in", "README.TXT"), "Read me first.\r\n");
  EXPECT_EQ(board.dir.Read("FILES/Files.BBS"),
            "ALLBYTES.BIN [1] Every byte value\r\n"
            "README.TXT   [5] Read me\r\n"
            "LARGE.BIN    [2] Large\r\n");
  EXPECT_EQ(Caller().TotalDownloadFiles(), 2);
  EXPECT_EQ(WithoutStamps(board.dir.Read("LOGS/SYSTEM.LOG"), 12),
            "Download [Bimodem] C:\\FILES\\README.TXT\n"
            "Download [Bimodem] C:\\FILES\\ALLBYTES.BIN\n");
}

// Gives the suffix of each test's name. GoogleTest wants these unique and made of letters, digits
// or underscores, so a new Line value needs its own case: the empty string at the end is no valid
// name.
std::string LineName(const ::testing::TestParamInfo<Line>& info) {
  switch (info.param) {
    case Line::kSocketPair:
      return "SocketPair";
    case Line::kTelnet:
      return "Telnet";
    case Line::kPty:
      return "PseudoTerminal";
  }
  return "";
}

// Runs every ZmodemBoard test on all three lines, as in Lines/ZmodemBoard.<test>/Telnet.
INSTANTIATE_TEST_SUITE_P(Lines, ZmodemBoard,
                         ::testing::Values(Line::kSocketPair, Line::kTelnet, Line::kPty), LineName);

}  // namespace
}  // namespace tarvik::test
