// Whole sessions on a board with every protocol tarvik-zmodem offers: the door runs it as its
// transfer program, and the caller runs the real YMODEM, XMODEM and Kermit programs on the
// other end of a socket pair or a telnet connection. What the door books is checked byte for
// byte: the listings, the counters, the caller's record and both logs.
#include <strings.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "board/caller_record.h"
#include "support/bbs_fixture.h"
#include "support/transfer_files.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

// Every byte value, runs of the protocols' own control bytes, then noise.
std::string AllBytes(uint32_t seed, std::size_t noise) {
  // The result is 856 bytes longer than `noise`: 600 for the four runs and 256 for the byte
  // values. AllBytes(7, 70000) thus gives 70856 bytes, the size the script waits for, so a change
  // to a run changes the expected sizes and totals too.
  return EveryByteValue(std::string(300, '\xff') + std::string(100, '\x18') +
                            std::string(100, '\x01') + std::string(100, '/'),
                        seed, noise);
}

// XMODEM's blocks of 128 bytes, the last filled with Ctrl-Z.
std::string Padded(std::string bytes) {
  while (bytes.size() % 128 != 0) bytes.push_back('\x1a');
  // Bytes that already fill their blocks, or none at all, come back unchanged. The 50856 bytes of
  // upload.bin leave 40 in the last block, so 88 are added to reach 50944.
  return bytes;
}

// The caller's side of one protocol: the keys and transfer steps of an upload of `files` and a
// download of `names` into `in`.
struct CallerSide {
  char key;
  std::string upload;    // what follows "upload now." (after the name, for XMODEM)
  std::string download;  // what follows "download now."
};

enum class Line { kSocketPair, kTelnet };

// The parameter pairs a protocol's menu key with the kind of line. googletest builds a new fixture
// for every pair, so counters and logs start afresh and the expected values can be absolute.
class ProtocolBoard : public ::testing::TestWithParam<std::tuple<char, Line>> {
 protected:
  // The door starts its transfer program as BIMODEM.EXE, so a link of that name puts tarvik-zmodem
  // in its place. Whatever stood there is removed first, because create_symlink fails on an
  // existing name.
  ProtocolBoard() {
    fs::path exe = board.dir.path() / "BIMODEM" / "BIMODEM.EXE";
    fs::remove(exe);
    fs::create_symlink(std::string(TARVIK_BUILD_DIR) + "/tarvik-zmodem", exe);
    board.dir.Write("UP/Files.BBS", "OLD.ZIP       An old upload\r\n");
    board.dir.Write("UP/OLD.ZIP", "the old upload");
    board.dir.Write("FILES/ALLBYTES.BIN", AllBytes(7, 70000));
    board.dir.Write("FILES/README.TXT", "Read me first.\r\n");
    // The two counters start at different values, so a download booked on the wrong line or a
    // counter that is reset shows up in the comparison.
    board.dir.Write("FILES/Files.BBS",
                    "ALLBYTES.BIN [0] Every byte value\r\n"
                    "README.TXT   [4] Read me\r\n");
    caller.Write("out/upload.bin", AllBytes(3, 50000));
    // This name does not fit DOS's 8.3 form. The board is expected to keep the first eight
    // characters and three of the extension, in capitals: A-VERY-L.DAT.
    caller.Write("out/a-very-long-file-name.data", "long name\n");
    fs::create_directories(caller.path() / "in");
  }

  char Key() const { return std::get<0>(GetParam()); }

  // Plays one whole session: the script goes to a file, and tarvik-zcaller gets that file and,
  // after "--", the door program to run. "--telnet" has to stand before the script's name. The
  // environment variable lists the protocols on offer, and the scripts answer the "Your protocol:"
  // prompt accordingly.
  ProcessResult Run(const std::string& script) {
    caller.Write("script.txt", script);
    std::vector<std::string> argv{std::string(TARVIK_BUILD_DIR) + "/tarvik-zcaller"};
    if (std::get<1>(GetParam()) == Line::kTelnet) argv.push_back("--telnet");
    argv.insert(argv.end(), {caller / "script.txt", "--", TarvikBinary()});
    ProcessOptions options = board.CallerOptions(20);
    options.env["TARVIK_ZMODEM_PROTOCOLS"] = "ZYXK";
    options.timeout_seconds = 120;
    return RunProcess(argv, options);
  }

  // Reads the record from disk at each call, so it shows what the door had saved by then; call it
  // after Run.
  CallerRecord Caller() const {
    CallerRecord r;
    std::string bytes = board.dir.Read("ExitInfo.BBS");
    std::copy(bytes.begin(), bytes.end(), r.bytes().begin());
    return r;
  }

  std::string Out(const std::string& name) const { return caller / ("out/" + name); }

  BbsFixture board;
  TempDir caller;
};

TEST_P(ProtocolBoard, UploadsAndDownloadsAreBookedByTheDoor) {
  const std::string in = caller / "in";
  const std::string both = Out("upload.bin") + " " + Out("a-very-long-file-name.data");
  // XMODEM sends neither a file name nor more than one file in a transfer. The script and the
  // expected bookings therefore branch on this flag throughout.
  bool xmodem = Key() == 'X';
  std::string upload, download;
  switch (Key()) {
    case 'Y':
      upload = "sb " + both;
      download = "rb " + in;
      break;
    case 'X':
      upload = "sx " + Out("upload.bin");
      // The receiving side has to be told the name here, since the protocol does not carry it.
      download = "rx " + in + " README.TXT";
      break;
    case 'K':
      upload = "kermit-send " + both;
      download = "kermit-receive " + in;
      break;
  }
  // Adding 32 turns the ASCII capital into its small letter, 'Y' into 'y'. The upload picks its
  // protocol with the small letter and the download with the capital, so both forms are tried.
  std::string script = "wait Your choice: \nsend u\nwait Your protocol: \nsend " +
                       std::string(1, static_cast<char>(Key() + 32)) + "\n";
  // The door side must ask for the name XMODEM cannot send. A name with a path is refused and the
  // prompt comes back, so the second answer is the one that counts.
  if (xmodem) {
    script +=
        "wait File name: \nsend ../x\\r\nwait not a file name you may send\n"
        "wait File name: \nsend upload.bin\\r\nwait the padding stays in the upload.\n";
  }
  script += "wait upload now.\n" + upload +
            "\nwait Your choice: \nsend D\nwait Your protocol: \nsend " + std::string(1, Key()) +
            "\n";
  if (!xmodem) script += "wait File: \nsend allbytes.bin\\r\nwait ALLBYTES.BIN: 70856 bytes\n";
  // At 2400 bps with ten bits to a byte, 240 bytes pass in a second. Times are rounded up: 16
  // bytes count as 0:01, and 70872 bytes take 295.3 seconds, shown as 4:56.
  script += "wait File: \nsend README.TXT\\r\nwait README.TXT: 16 bytes, 0:01 at 2400 bps\n";
  // An empty answer ends the list of files. With XMODEM the list is complete after one name, so no
  // further prompt is waited for.
  if (!xmodem) script += "wait File: \nsend \\r\n";
  // Both allowances start from 500000 bytes: less 16 that leaves 499984, less 70872 it leaves
  // 429128. The descriptions are asked for after the caller quits, in the order the files were
  // uploaded.
  script += std::string("wait Total: ") +
            (xmodem ? "1 file, 16 bytes, 0:01 at 2400 bps; allowance left after it: 499984"
                    : "2 files, 70872 bytes, 4:56 at 2400 bps; allowance left after it: 429128") +
            " bytes\nwait download now.\n" + download +
            "\nwait Your choice: \nsend q\nwait Continue: \nsend \\r\nwait UPLOAD.BIN\n"
            "send Every byte value\\r\n";
  if (!xmodem) script += "wait A-VERY-L.DAT\nsend A file with a long name\\r\n";
  ProcessResult r = Run(script);
  // Stops here if the session failed, since the comparisons below would then only repeat that
  // failure.
  ASSERT_EQ(r.exit_code, 0) << r.output;

  std::string sent = caller.Read("out/upload.bin");
  // The board cannot tell XMODEM's filling from data, so the stored file keeps it. The same holds
  // for the caller's copy of README.TXT, which grows from 16 bytes to 128.
  EXPECT_EQ(board.dir.Read("UP/UPLOAD.BIN"), xmodem ? Padded(sent) : sent);
  EXPECT_EQ(ReadIgnoringCase(in, "README.TXT"),
            xmodem ? Padded("Read me first.\r\n") : "Read me first.\r\n");
  if (!xmodem) {
    EXPECT_EQ(board.dir.Read("UP/A-VERY-L.DAT"), "long name\n");
    EXPECT_EQ(ReadIgnoringCase(in, "ALLBYTES.BIN"), board.dir.Read("FILES/ALLBYTES.BIN"));
  }
  // New lines follow the old one, with the name padded to 14 columns before the description.
  EXPECT_EQ(board.dir.Read("UP/Files.BBS"),
            std::string("OLD.ZIP       An old upload\r\n"
                        "UPLOAD.BIN    Every byte value\r\n") +
                (xmodem ? "" : "A-VERY-L.DAT  A file with a long name\r\n"));
  EXPECT_EQ(board.dir.Read("FILES/Files.BBS"),
            std::string(xmodem ? "ALLBYTES.BIN [0] Every byte value\r\n"
                               : "ALLBYTES.BIN [1] Every byte value\r\n") +
                "README.TXT   [5] Read me\r\n");
  CallerRecord after = Caller();
  EXPECT_EQ(after.TotalUploadFiles(), xmodem ? 1 : 2);
  EXPECT_EQ(after.TotalDownloadFiles(), xmodem ? 1 : 2);
  // Whole kilobytes of 1024 bytes are counted: 70872 bytes give 69, and 16 bytes alone give 0.
  EXPECT_EQ(after.TotalDownloadKB(), xmodem ? 0 : 69);
  std::string uploads = std::string("C:\\UP\\UPLOAD.BIN - JOHN DOE  - BiModem\n") +
                        (xmodem ? "" : "C:\\UP\\A-VERY-L.DAT - JOHN DOE  - BiModem\n");
  std::string downloads =
      std::string(xmodem ? "" : "C:\\FILES\\ALLBYTES.BIN - JOHN DOE  - BiModem\n") +
      "C:\\FILES\\README.TXT - JOHN DOE  - BiModem\n";
  // Stamps differ from run to run, so they are taken off before comparing; the second argument is
  // 19 for this log and 12 for the system log. What remains must match in order, uploads before
  // downloads.
  EXPECT_EQ(WithoutStamps(board.dir.Read("BIMODEM/BIMODEM.LOG"), 19), uploads + downloads);
  EXPECT_EQ(WithoutStamps(board.dir.Read("LOGS/SYSTEM.LOG"), 12),
            std::string("Upload [Bimodem] C:\\UP\\UPLOAD.BIN\n") +
                (xmodem ? "" : "Upload [Bimodem] C:\\UP\\A-VERY-L.DAT\n") +
                (xmodem ? "" : "Download [Bimodem] C:\\FILES\\ALLBYTES.BIN\n") +
                "Download [Bimodem] C:\\FILES\\README.TXT\n");
  EXPECT_FALSE(board.dir.Exists("T$R$V$K.TMP"));
}

// Builds the suffix of the test's name, such as YmodemTelnet. googletest accepts only letters,
// digits and underscores there and needs every suffix to be different, so a new protocol or line
// needs its own word here; a new key would otherwise be called Kermit.
std::string Name(const ::testing::TestParamInfo<std::tuple<char, Line>>& info) {
  const char* protocol = std::get<0>(info.param) == 'Y'   ? "Ymodem"
                         : std::get<0>(info.param) == 'X' ? "Xmodem"
                                                          : "Kermit";
  return std::string(protocol) +
         (std::get<1>(info.param) == Line::kTelnet ? "Telnet" : "SocketPair");
}

// Three protocols on two kinds of line make six sessions.
INSTANTIATE_TEST_SUITE_P(Protocols, ProtocolBoard,
                         ::testing::Combine(::testing::Values('Y', 'X', 'K'),
                                            ::testing::Values(Line::kSocketPair, Line::kTelnet)),
                         Name);

}  // namespace
}  // namespace tarvik::test
