// tarvik-zmodem on its own, started with the door's command tail, with a scripted caller
// running the real sz and rz: the session's limits, its transfer log and its exit codes.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "board/transfer_log_record.h"
#include "support/bbs_fixture.h"
#include "support/console_terminal.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

class ZmodemSession : public ::testing::Test {
 protected:
  ZmodemSession() {
    board.Write("BIMODEM/BIMODEM.CFG", MakeBiModemCfg("C:\\UP\\", ""));
    board.Write("Tarvik.Cfg", CrLfLines({"COM1", "C:\\PATHS.LST"}));
    board.Write("PATHS.LST", CrLfLines({"C:\\FILES\\"}));
    board.Write("FILES/SIXTY.TXT", std::string(60, 's'));
    board.Write("FILES/SIXTY2.TXT", std::string(60, 't'));
    board.Write("FILES/verylongname.zip", "the door could not book it");
    fs::create_directories(board.path() / "UP");
    caller.Write("a-very-long-file-name.data", "first");
    caller.Write("a-very-long-file-name.date", "second");
  }

  std::vector<std::string> Tail(const std::string& allowance, const std::string& minutes) {
    return {std::string(TARVIK_BUILD_DIR) + "/tarvik-zmodem",
            "/C",
            "C:\\BIMODEM\\BIMODEM.CFG",
            "/\x10",
            "T$R$V$K.TMP",
            "/B",
            "9600",
            "/S",
            allowance,
            "/T",
            minutes,
            "/E0",
            "/F"};
  }

  ProcessResult Run(const std::string& script, const std::vector<std::string>& tail) {
    caller.Write("script.txt", script);
    std::vector<std::string> argv{std::string(TARVIK_BUILD_DIR) + "/tarvik-zcaller",
                                  caller / "script.txt", "--"};
    argv.insert(argv.end(), tail.begin(), tail.end());
    options.cwd = board.str();
    options.env["TARVIK_DRIVE_C"] = board.str();
    if (!options.env.count("TARVIK_ZMODEM_PROTOCOLS")) options.env["TARVIK_ZMODEM_PROTOCOLS"] = "Z";
    return RunProcess(argv, options);
  }

  // The local date and time of the first record, seconds since the epoch.
  std::time_t FirstRecordTime() const {
    std::string bytes = board.Read("T$R$V$K.TMP");
    TransferLogRecord r;
    std::copy_n(bytes.begin(), r.kSize, r.bytes().begin());
    std::tm t{};
    t.tm_mday = r.Day();
    t.tm_mon = r.Month() - 1;
    t.tm_year = r.Year() - 1900;
    t.tm_hour = r.Hours();
    t.tm_min = r.Minutes();
    t.tm_sec = r.Seconds();
    t.tm_isdst = -1;
    return std::mktime(&t);
  }

  // The records of the transfer log as "direction status path".
  std::vector<std::string> Log() const {
    std::string bytes = board.Read("T$R$V$K.TMP");
    EXPECT_EQ(bytes.size() % TransferLogRecord::kSize, 0u);
    std::vector<std::string> out;
    for (std::size_t at = 0; at + TransferLogRecord::kSize <= bytes.size();
         at += TransferLogRecord::kSize) {
      TransferLogRecord r;
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), r.kSize, r.bytes().begin());
      EXPECT_EQ(r.Description(), "");
      out.push_back(std::string(1, r.Direction()) + std::string(1, r.Status()) + r.FileName());
    }
    return out;
  }

  bool ScratchLeft() const {
    return fs::directory_iterator(board.path() / "UP") != fs::directory_iterator();
  }

  TempDir board, caller;
  ProcessOptions options;
};

TEST_F(ZmodemSession, LongNamesThatMeetGetNumberedDosNames) {
  // The sender's mode bits are not the board's: a set-user-ID, world-writable file arrives as
  // a plain file.
  fs::permissions(caller / "a-very-long-file-name.date", static_cast<fs::perms>(04777));
  ProcessResult r = Run("wait Your choice: \nsend U\nwait upload now.\nsz " +
                            (caller / "a-very-long-file-name.data") + " " +
                            (caller / "a-very-long-file-name.date") +
                            "\nwait Your choice: \nsend Q\nwait Goodbye.\n",
                        Tail("1000", "30"));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(board.Read("UP/A-VERY-L.DAT"), "first");
  EXPECT_EQ(board.Read("UP/A-VERY~1.DAT"), "second");
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(board / "UP/A-VERY~1.DAT").permissions()), 0666 & ~mask);
  EXPECT_EQ(Log(), (std::vector<std::string>{"R C:\\UP\\A-VERY-L.DAT", "R C:\\UP\\A-VERY~1.DAT"}));
  // Stamped with the local date and time of the file's end.
  EXPECT_LE(std::abs(std::difftime(std::time(nullptr), FirstRecordTime())), 60.0);
}

// A caller's file must never become a listing or log that the door then appends to, even on
// a board where that file does not exist yet, and whichever way the log's folder is named.
TEST_F(ZmodemSession, BoardFileNamesAreNeverTaken) {
  fs::create_directory_symlink("UP", board / "LINKUP");
  std::string files;
  for (const char* name : {"files.bbs", "PFiles.BBS", "files.new", "upload.log"}) {
    caller.Write(name, std::string("forged ") + name);
    files += " " + (caller / name);
  }
  for (const char* text_log : {"C:\\UP\\upload.log", "C:\\LINKUP\\upload.log"}) {
    board.Write("BIMODEM/BIMODEM.CFG", MakeBiModemCfg("C:\\UP\\", text_log));
    ProcessResult r = Run("wait Your choice: \nsend u\nwait upload now.\nsz" + files +
                              "\nwait Your choice: \nsend q\n",
                          Tail("1000", "30"));
    EXPECT_EQ(r.exit_code, 0) << text_log << ": " << r.output;
    EXPECT_EQ(Log(), (std::vector<std::string>{"R C:\\UP\\FILES~1.BBS", "R C:\\UP\\PFILES~1.BBS",
                                               "R C:\\UP\\FILES~1.NEW", "R C:\\UP\\UPLOAD~1.LOG"}))
        << text_log;
    EXPECT_EQ(board.Read("UP/FILES~1.BBS"), "forged files.bbs");
    EXPECT_FALSE(board.Exists("UP/UPLOAD.LOG")) << text_log;
    for (const char* board_file : {"UP/FILES.BBS", "UP/PFILES.BBS", "UP/FILES.NEW"}) {
      EXPECT_FALSE(board.Exists(board_file)) << board_file;
    }
    for (const auto& e : fs::directory_iterator(board / "UP")) fs::remove(e.path());
  }
}

TEST_F(ZmodemSession, AllowanceCountsEveryFileOfTheBatch) {
  ProcessResult r =
      // The key's own Enter, as a terminal in line mode sends it, is no empty answer.
      Run("wait Your choice: \nsend d\\r\\n\n"
          // CR LF is one Enter on a plain line too.
          "wait File: \nsend sixty.txt\\r\\n\n"
          // A file whose name is not 8.3 could not be found again by the door to book it.
          "wait File: \nsend verylongname.zip\\r\n"
          "wait verylongname.zip: not a file name you may ask for\n"
          "wait File: \nsend sixty2.txt\\r\n"
          "wait sixty2.txt: over your download allowance\n"
          "wait File: \nsend \\r\n"
          "wait download now.\nrz " +
              caller.str() +
              "\n"
              "wait Download allowance: 40 bytes\n"
              "wait Your choice: \nsend q\n",
          Tail("100", "30"));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(caller.Read("SIXTY.TXT"), std::string(60, 's'));
  EXPECT_EQ(Log(), (std::vector<std::string>{"S C:\\FILES\\SIXTY.TXT"}));
}

TEST_F(ZmodemSession, SessionEndsAtItsLimits) {
  struct Case {
    const char* name;
    const char* idle;
    const char* minutes;
    const char* message;
  } cases[] = {
      {"idle caller", "1", "30", "No key for too long: the session ends."},
      {"no minutes left", "60", "0", "Your time is up."},
  };
  for (const Case& c : cases) {
    options.env["TARVIK_ZMODEM_IDLE"] = c.idle;
    ProcessResult r = Run(std::string("wait ") + c.message + "\n", Tail("1000", c.minutes));
    EXPECT_EQ(r.exit_code, 0) << c.name << ": " << r.output;
    EXPECT_EQ(Log(), std::vector<std::string>{}) << c.name;
    EXPECT_TRUE(board.Exists("T$R$V$K.TMP")) << c.name;
  }
}

// The door reads no record past the 60th of a direction: a 61st upload would lie unlisted and
// a download after it would go unbooked, so the session stops there. The 61st is recorded as
// aborted, noted in the text log and named to the caller.
TEST_F(ZmodemSession, SessionTakesAtMostSixtyFilesADirection) {
  std::string files;
  for (int i = 1; i <= 61; ++i) {
    std::string name = "f" + std::to_string(i) + ".txt";
    caller.Write(name, "file " + std::to_string(i));
    files += " " + (caller / name);
  }
  board.Write("BIMODEM/BIMODEM.CFG", MakeBiModemCfg("C:\\UP\\", "C:\\BIMODEM\\BIMODEM.LOG"));
  ProcessResult r = Run("wait Your choice: \nsend u\nwait upload now.\nsz" + files +
                            "\nwait F61.TXT: one file too many for this session, not kept\n"
                            "wait That is as many files as one session can take.\n",
                        Tail("1000", "30"));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 61u);
  EXPECT_EQ(log[59], "R C:\\UP\\F60.TXT");
  EXPECT_EQ(log[60], "RAC:\\UP\\F61.TXT");
  EXPECT_NE(
      board.Read("BIMODEM/BIMODEM.LOG")
          .find(
              " C:\\UP\\F61.TXT - upload past the session's 60 files not kept - tarvik-zmodem\r\n"),
      std::string::npos);
  EXPECT_EQ(board.Read("UP/F60.TXT"), "file 60");
  EXPECT_FALSE(board.Exists("UP/F61.TXT"));
  EXPECT_EQ(std::distance(fs::directory_iterator(board.path() / "UP"), fs::directory_iterator()),
            60);
}

// rz and sz keep asking a caller whose program never starts; that is no progress, and the
// caller is back at the menu once the idle allowance is over.
TEST_F(ZmodemSession, TransferThatNeverStartsIsStopped) {
  options.env["TARVIK_ZMODEM_IDLE"] = "2";
  ProcessResult r =
      Run("wait Your choice: \nsend u\nwait upload now.\n"
          // An Enter pressed after the key in character mode belongs to the key.
          "wait Your choice: \nsend d\nwait File: \nsend \\r\nsend sixty.txt\\r\n"
          "wait File: \nsend \\r\n"
          "wait download now.\nwait Download allowance: 1000 bytes\n"
          "wait Your choice: \nsend q\n",
          Tail("1000", "30"));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  // Nothing began, so nothing is in the log, and the allowance is whole again.
  EXPECT_EQ(Log(), std::vector<std::string>{});
  EXPECT_FALSE(ScratchLeft());
}

// Only files of the board are offered: a link leading off it, the listings of a download
// directory and the board's logs are refused; a link that stays on the board is followed.
TEST_F(ZmodemSession, DownloadsOfferOnlyTheBoardsOwnFiles) {
  board.Write("Tarvik.Cfg",
              CrLfLines({"COM1", "C:\\PATHS.LST", "-", "-", "C:\\FILES\\SYSTEM.LOG"}));
  board.Write("BIMODEM/BIMODEM.CFG", MakeBiModemCfg("C:\\UP\\", "C:\\FILES\\BIMODEM.LOG"));
  for (const char* name : {"SYSTEM.LOG", "BIMODEM.LOG", "Files.BBS", "PFILES.BBS", "FILES.NEW"}) {
    board.Write(std::string("FILES/") + name, "board's own");
  }
  board.Write("OTHER/REAL.TXT", "on the board");
  fs::create_symlink("/etc/hostname", board / "FILES/HOSTNAME.TXT");
  fs::create_symlink("../OTHER/REAL.TXT", board / "FILES/INSIDE.TXT");
  std::string script = "wait Your choice: \nsend d\n";
  for (const char* name :
       {"hostname.txt", "system.log", "bimodem.log", "files.bbs", "pfiles.bbs", "files.new"}) {
    script += std::string("wait File: \nsend ") + name + "\\r\nwait " + name +
              ": not a file name you may ask for\n";
  }
  script += "wait File: \nsend inside.txt\\r\nwait File: \nsend \\r\nwait download now.\nrz " +
            (caller / "in") + "\nwait Your choice: \nsend q\n";
  fs::create_directories(caller / "in");
  ProcessResult r = Run(script, Tail("100000", "30"));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(caller.Read("in/INSIDE.TXT"), "on the board");
  EXPECT_EQ(Log(), (std::vector<std::string>{"S C:\\FILES\\INSIDE.TXT"}));
}

// sz leaves out a file that is gone when the batch starts: the rest are booked by their names.
TEST_F(ZmodemSession, DownloadsAreBookedByNameWhenAFileIsGone) {
  board.Write("FILES/GONE.ZIP", std::string(100, 'g'));
  board.Write("FILES/FOO.ZIP", std::string(20, 'f'));
  board.Write("FILES/BAR.ZIP", std::string(30, 'b'));
  fs::create_directories(caller / "in");
  ProcessResult r =
      Run("wait Your choice: \nsend d\n"
          "wait File: \nsend gone.zip\\r\nwait File: \nsend foo.zip\\r\n"
          "wait File: \nsend bar.zip\\r\nwait File: \n"
          "remove " +
              (board / "FILES/GONE.ZIP") +
              "\nsend \\r\n"
              "wait download now.\nrz " +
              (caller / "in") +
              "\n"
              "wait GONE.ZIP: not found\nwait Download allowance: 950 bytes\n"
              "wait Your choice: \nsend q\n",
          Tail("1000", "30"));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("FOO.ZIP: sent\nBAR.ZIP: sent\n"), std::string::npos) << r.output;
  EXPECT_EQ(caller.Read("in/FOO.ZIP"), std::string(20, 'f'));
  EXPECT_EQ(caller.Read("in/BAR.ZIP"), std::string(30, 'b'));
  EXPECT_EQ(Log(), (std::vector<std::string>{"S C:\\FILES\\FOO.ZIP", "S C:\\FILES\\BAR.ZIP"}));
}

TEST_F(ZmodemSession, ListOfDownloadsEndsAtSixtyNames) {
  std::string script = "wait Your choice: \nsend d\n";
  for (int i = 1; i <= 60; ++i) {
    std::string name = "N" + std::to_string(i) + ".TXT";
    board.Write("FILES/" + name, "n");
    script += "wait File: \nsend " + name + "\\r\n";
  }
  fs::create_directories(caller / "in");
  script += "wait The list is full\nwait download now.\nrz " + (caller / "in") +
            "\nwait That is as many files as one session can take.\n";
  ProcessResult r = Run(script, Tail("1000", "30"));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(Log().size(), 60u);
  EXPECT_EQ(caller.Read("in/N60.TXT"), "n");
}

// A session killed in the middle of a batch has booked every file done before; the scratch
// directory it leaves is cleared by the next session and nothing in it is booked.
TEST_F(ZmodemSession, KilledSessionHasBookedWhatWasDone) {
  caller.Write("small.txt", "twenty-three bytes long");
  caller.Write("big.bin", std::string(3000000, 'x'));
  ProcessResult up = Run("wait Your choice: \nsend u\nwait upload now.\nkill-after 500000 9\nsz " +
                             (caller / "small.txt") + " " + (caller / "big.bin") + "\n",
                         Tail("1000", "30"));
  EXPECT_EQ(up.exit_code, 128 + 9) << up.output;
  EXPECT_EQ(Log(), (std::vector<std::string>{"R C:\\UP\\SMALL.TXT"}));
  EXPECT_EQ(board.Read("UP/SMALL.TXT"), "twenty-three bytes long");
  EXPECT_EQ(std::distance(fs::directory_iterator(board / "UP"), fs::directory_iterator()), 2);

  ProcessResult next = Run("wait Your choice: \nsend q\nwait Goodbye.\n", Tail("1000", "30"));
  EXPECT_EQ(next.exit_code, 0) << next.output;
  EXPECT_EQ(Log(), std::vector<std::string>{});
  EXPECT_EQ(std::distance(fs::directory_iterator(board / "UP"), fs::directory_iterator()), 1);

  board.Write("FILES/BIG.BIN", std::string(3000000, 'y'));
  fs::create_directories(caller / "in");
  ProcessResult down =
      Run("wait Your choice: \nsend d\nwait File: \nsend sixty.txt\\r\nwait File: \n"
          "send sixty2.txt\\r\nwait File: \nsend big.bin\\r\nwait File: \nsend \\r\n"
          "wait download now.\nkill-after 1000000 9\nrz " +
              (caller / "in") + "\n",
          Tail("10000000", "30"));
  EXPECT_EQ(down.exit_code, 128 + 9) << down.output;
  EXPECT_EQ(Log(), (std::vector<std::string>{"S C:\\FILES\\SIXTY.TXT", "S C:\\FILES\\SIXTY2.TXT"}));
}

// rz removes a file the sender cancels; it is still recorded as aborted, noted in the text
// log, and the caller is told it was not kept.
TEST_F(ZmodemSession, CancelledUploadIsRecordedAsAborted) {
  board.Write("BIMODEM/BIMODEM.CFG", MakeBiModemCfg("C:\\UP\\", "C:\\BIMODEM\\BIMODEM.LOG"));
  caller.Write("big.bin", std::string(3000000, 'x'));
  ProcessResult r = Run("wait Your choice: \nsend u\nwait upload now.\ncancel-after 300000\nsz " +
                            (caller / "big.bin") +
                            "\nwait BIG.BIN: incomplete, not kept\nwait Your choice: \nsend q\n",
                        Tail("1000", "30"));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(Log(), (std::vector<std::string>{"RAC:\\UP\\BIG.BIN"}));
  EXPECT_NE(
      board.Read("BIMODEM/BIMODEM.LOG").find(" C:\\UP\\BIG.BIN - upload aborted - tarvik-zmodem"),
      std::string::npos);
  EXPECT_FALSE(ScratchLeft());
}

// The operator's screen, where the door's console goes: the choices and each file's result as
// lines, and on a terminal the file in progress on one status line rewritten in place.
TEST_F(ZmodemSession, OperatorSeesTheSession) {
  fs::create_directories(caller / "in");
  std::string script = "wait Your choice: \nsend u\nwait upload now.\nsz " +
                       (caller / "a-very-long-file-name.data") +
                       "\nwait Your choice: \nsend d\nwait File: \nsend sixty.txt\\r\n"
                       "wait File: \nsend \\r\nwait download now.\nrz " +
                       (caller / "in") + "\nwait Your choice: \nsend q\nwait Goodbye.\n";
  auto fresh = [&] {
    fs::remove(board / "UP/A-VERY-L.DAT");
    fs::remove(caller / "in/SIXTY.TXT");
  };
  const std::string lines =
      "tarvik-zmodem: the caller chose upload\n"
      "tarvik-zmodem: A-VERY-L.DAT: received\n"
      "tarvik-zmodem: the caller chose download\n"
      "tarvik-zmodem: SIXTY.TXT: sent\n"
      "tarvik-zmodem: the caller chose quit\n";

  options.env["TARVIK_CONSOLE"] = board / "console.txt";
  ProcessResult plain = Run(script, Tail("1000", "30"));
  EXPECT_EQ(plain.exit_code, 0) << plain.output;
  EXPECT_EQ(board.Read("console.txt"), lines);

  fresh();
  ConsoleTerminal terminal;
  options.env["TARVIK_CONSOLE"] = terminal.device();
  ProcessResult drawn = Run(script, Tail("1000", "30"));
  EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
  terminal.ReadFor(std::chrono::milliseconds(300));
  const std::string& screen = terminal.drawn();
  EXPECT_NE(screen.find("\rReceiving A-VERY-L.DAT: "), std::string::npos) << screen;
  EXPECT_NE(screen.find("\rSending SIXTY.TXT: "), std::string::npos) << screen;
  EXPECT_NE(screen.find("\x1b[K"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\r\x1b[Ktarvik-zmodem: SIXTY.TXT: sent\r"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("SIXTY.TXT: 60 bytes"), std::string::npos) << "a finished file stays";

  fresh();
  options.env["TARVIK_CONSOLE"] = "none";
  ProcessResult quiet = Run(script, Tail("1000", "30"));
  EXPECT_EQ(quiet.exit_code, 0) << quiet.output;
  EXPECT_EQ(quiet.output.find("tarvik-zmodem: the caller chose"), std::string::npos)
      << quiet.output;
}

// The protocols in the setting's order, one whose program is missing left out; Enter takes the
// first, and a key's own line end is no answer.
TEST_F(ZmodemSession, CallerChoosesAmongTheOfferedProtocols) {
  options.env["TARVIK_ZMODEM_PROTOCOLS"] = "kyz";
  options.env["TARVIK_ZMODEM_SB"] = board / "no-such-sb";
  fs::create_directories(caller / "in");
  ProcessResult r =
      Run("wait file transfers (Kermit, ZMODEM)\nwait Your choice: \nsend d\\r\\n\n"
          "wait Protocol:  K) Kermit  Z) ZMODEM   (Enter: Kermit)\\r\\nYour protocol: \n"
          "send y\nsend \\r\nwait Kermit\\r\\n\nwait File: \nsend sixty.txt\\r\n"
          "wait File: \nsend \\r\nwait Start your Kermit download now.\nkermit-receive " +
              (caller / "in") +
              "\nwait Your choice: \nsend U\nwait Your protocol: \nsend z\\r\\n\n"
              "wait Start your ZMODEM upload now.\nsz " +
              (caller / "a-very-long-file-name.data") + "\nwait Your choice: \nsend q\n",
          Tail("1000", "30"));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(caller.Read("in/sixty.txt"), std::string(60, 's'));
  EXPECT_EQ(Log(), (std::vector<std::string>{"S C:\\FILES\\SIXTY.TXT", "R C:\\UP\\A-VERY-L.DAT"}));
}

// A caller's program that asks for YMODEM-G gets the batch streamed, with no answer to any
// block, and each file is booked as sent.
TEST_F(ZmodemSession, YmodemDownloadStreamsAsYmodemGWhenAsked) {
  options.env["TARVIK_ZMODEM_PROTOCOLS"] = "Y";
  fs::create_directories(caller / "in");
  ProcessResult r =
      Run("wait Your choice: \nsend d\nwait File: \nsend sixty.txt\\r\n"
          "wait File: \nsend sixty2.txt\\r\nwait File: \nsend \\r\n"
          "wait download now.\nymodem-g " +
              (caller / "in") + "\nwait Your choice: \nsend q\nwait Goodbye.\n",
          Tail("1000", "30"));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(caller.Read("in/SIXTY.TXT"), std::string(60, 's'));
  EXPECT_EQ(caller.Read("in/SIXTY2.TXT"), std::string(60, 't'));
  EXPECT_EQ(Log(), (std::vector<std::string>{"S C:\\FILES\\SIXTY.TXT", "S C:\\FILES\\SIXTY2.TXT"}));
}

// A held part is the one caller's, and only crash recovery reaches it: another caller's upload
// of the name, or the caller's own without recovery, is received whole as ever. So is a file no
// longer than the part (rz would start over on the part and leave its tail behind).
TEST_F(ZmodemSession, HeldPartIsTheCallersAndOnlyResumedOnRequest) {
  const std::string held_dir = "UP/.tarvik-held/4a4f484e20444f45/";  // "JOHN DOE"
  const std::string whole(60000, 'w');
  caller.Write("big.bin", whole);
  struct Case {
    const char* who;
    bool recover;
    std::size_t part_bytes;
    bool resumed;
  } cases[] = {{"JANE ROE", true, 20000, false},
               {"JOHN DOE", false, 20000, false},
               {"JOHN DOE", true, 70000, false},
               {"JOHN DOE", true, 20000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.who) + (c.recover ? " with" : " without") + " recovery, part " +
                 std::to_string(c.part_bytes));
    const std::string part(c.part_bytes, 'p');
    board.Write(held_dir + "big.bin", part);
    CallerSpec spec;
    spec.name = c.who;
    board.Write("ExitInfo.BBS", MakeExitInfo(spec));
    fs::remove(board / "UP/BIG.BIN");
    ProcessResult r = Run(std::string("wait Your choice: \nsend u\nwait upload now.\nsz ") +
                              (c.recover ? "-r " : "") + (caller / "big.bin") +
                              "\nwait Your choice: \nsend q\nwait Goodbye.\n",
                          Tail("1000", "30"));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(Log(), std::vector<std::string>{"R C:\\UP\\BIG.BIN"});
    // Resumed from the part as far as its last whole kilobyte, then the sender's file.
    std::size_t kept = part.size() / 1024 * 1024;
    std::string expected = c.resumed ? part.substr(0, kept) + whole.substr(kept) : whole;
    EXPECT_TRUE(board.Read("UP/BIG.BIN") == expected) << r.output;
    EXPECT_EQ(board.Exists(held_dir + "big.bin"), !c.resumed);
  }
}

// A part older than the holding days goes at the next session, whoever calls, and so do the
// oldest parts beyond the holding folder's size.
TEST_F(ZmodemSession, HeldPartsAreTidiedByAgeAndTotalSize) {
  options.env["TARVIK_ZMODEM_HOLD_DAYS"] = "2";
  options.env["TARVIK_ZMODEM_HOLD_MB"] = "1";
  auto now = fs::file_time_type::clock::now();
  struct Part {
    const char* path;
    std::size_t bytes;
    int hours_old;
    bool kept;
  } parts[] = {
      {"UP/.tarvik-held/41/old.bin", 10, 49, false},       // past two days
      {"UP/.tarvik-held/41/first.bin", 600000, 5, false},  // the oldest of two over 1 MB
      {"UP/.tarvik-held/42/second.bin", 600000, 1, true},
      {"UP/.tarvik-held/42/fresh.bin", 10, 0, true},
  };
  for (const Part& p : parts) {
    board.Write(p.path, std::string(p.bytes, 'x'));
    fs::last_write_time(board / p.path, now - std::chrono::hours(p.hours_old));
  }
  ProcessResult r = Run("wait Your choice: \nsend q\nwait Goodbye.\n", Tail("1000", "30"));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  for (const Part& p : parts) EXPECT_EQ(board.Exists(p.path), p.kept) << p.path;
}

// What rz says of a batch is one result per file: the second file of a name that rz skipped,
// and a name holding CR and LF, which rz's report cuts short.
TEST_F(ZmodemSession, EachFileOfABatchHasOneResult) {
  board.Write("BIMODEM/BIMODEM.CFG", MakeBiModemCfg("C:\\UP\\", "C:\\BIMODEM\\BIMODEM.LOG"));
  caller.Write("a/same.txt", "first");
  caller.Write("b/same.txt", "second");
  caller.Write("CR\rNL\n.TXT", "line breaks");
  ProcessResult r =
      Run("wait Your choice: \nsend u\nwait upload now.\nsz " + (caller / "a/same.txt") + " " +
              (caller / "b/same.txt") + " " + caller.str() +
              "/CR\\rNL\\n.TXT\nwait Your choice: \nsend q\nwait Goodbye.\n",
          Tail("1000", "30"));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(Log(), (std::vector<std::string>{"R C:\\UP\\SAME.TXT", "RDC:\\UP\\SAME.TXT",
                                             "R C:\\UP\\CR_NL_.TXT"}));
  EXPECT_EQ(board.Read("UP/SAME.TXT"), "first");
  EXPECT_EQ(board.Read("UP/CR_NL_.TXT"), "line breaks");
  EXPECT_NE(r.output.find("SAME.TXT: sent twice in this batch; the second copy was not kept"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("CR: incomplete"), std::string::npos) << r.output;
  std::string log = board.Read("BIMODEM/BIMODEM.LOG");
  EXPECT_EQ(log.size(),
            19 + std::string("C:\\UP\\SAME.TXT - second upload of the name in one batch not "
                             "kept - tarvik-zmodem\r\n")
                     .size())
      << log;
  EXPECT_NE(log.find(" C:\\UP\\SAME.TXT - second upload of the name in one batch not kept - "
                     "tarvik-zmodem\r\n"),
            std::string::npos)
      << log;
}

// A sender that gives no size, or an impossible one (sz reading a pipe says 0): the operator's
// status line shows the bytes so far, with no total and no time left.
TEST_F(ZmodemSession, UnknownSizeShowsNoTotalAndNoTimeLeft) {
  std::string fifo = caller / "piped.bin";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    std::ofstream out(fifo, std::ios::binary);
    out << std::string(300000, 'f');
  });
  ConsoleTerminal terminal;
  options.env["TARVIK_CONSOLE"] = terminal.device();
  ProcessResult r = Run("wait Your choice: \nsend u\nwait upload now.\nsz " + fifo +
                            "\nwait Your choice: \nsend q\nwait Goodbye.\n",
                        Tail("1000", "30"));
  writer.join();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(board.Read("UP/PIPED.BIN"), std::string(300000, 'f'));
  terminal.ReadFor(std::chrono::milliseconds(300));
  const std::string& screen = terminal.drawn();
  EXPECT_NE(screen.find("\rReceiving PIPED.BIN: "), std::string::npos) << screen;
  EXPECT_EQ(screen.find(" of "), std::string::npos) << screen;
  EXPECT_EQ(screen.find(" left"), std::string::npos) << screen;
}

// gkermit stores a file under the name the sender gives, path and all: a name with a path never
// reaches it, and nothing is written outside the upload directory.
TEST_F(ZmodemSession, KermitNameWithAPathIsNotTaken) {
  options.env["TARVIK_ZMODEM_PROTOCOLS"] = "K";
  caller.Write("evil.txt", "planted");
  ProcessResult r =
      Run("wait Your choice: \nsend u\nwait upload now.\nkermit-send " + (caller / "evil.txt") +
              " -a ../../EVIL.TXT\nwait A file name with a path is not taken\n"
              "wait Your choice: \nsend q\nwait Goodbye.\n",
          Tail("1000", "30"));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_FALSE(board.Exists("EVIL.TXT"));
  EXPECT_FALSE(fs::exists(board.path().parent_path() / "EVIL.TXT"));
  EXPECT_EQ(Log(), std::vector<std::string>{});
  EXPECT_FALSE(ScratchLeft());
}

// rz refuses a dot file and ends the whole batch there: the refused file is named to the caller
// and recorded as aborted; the files after it never come.
TEST_F(ZmodemSession, DotFileEndsTheBatch) {
  caller.Write("first.txt", "first");
  caller.Write(".hidden", "hidden");
  caller.Write("after.txt", "after");
  ProcessResult r =
      Run("wait Your choice: \nsend u\nwait upload now.\nsz " + (caller / "first.txt") + " " +
              (caller / ".hidden") + " " + (caller / "after.txt") +
              "\nwait HIDDEN: incomplete, not kept\nwait Your choice: \nsend q\n",
          Tail("1000", "30"));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(Log(), (std::vector<std::string>{"R C:\\UP\\FIRST.TXT", "RAC:\\UP\\HIDDEN"}));
  EXPECT_FALSE(board.Exists("UP/AFTER.TXT"));
  EXPECT_EQ(r.output.find("AFTER.TXT"), std::string::npos) << r.output;
}

TEST_F(ZmodemSession, ExitCodesTellTheDoorWhatHappened) {
  ProcessResult lost = Run("wait Your choice: \nhangup\n", Tail("1000", "30"));
  EXPECT_EQ(lost.exit_code, 1) << lost.output;

  // The board or the operator stops the program: the session ends as planned, with its log.
  ProcessResult stopped =
      Run("wait Your choice: \nsend u\nwait upload now.\nsz " +
              (caller / "a-very-long-file-name.data") + "\nwait Your choice: \nsignal 15\n",
          Tail("1000", "30"));
  EXPECT_EQ(stopped.exit_code, 1) << stopped.output;
  EXPECT_EQ(Log(), std::vector<std::string>{"R C:\\UP\\A-VERY-L.DAT"});

  // No lent line that works, and no device: as the door would, it finds no line at all.
  options.env["TARVIK_COM1"] = board / "no-such-device";
  options.cwd = board.str();
  for (std::optional<std::string> lent : {std::optional<std::string>(), {"987"}, {"telnet:x"}}) {
    options.env["TARVIK_FOSSIL_COM1"] = lent;
    ProcessResult no_line = RunProcess(Tail("1000", "30"), options);
    EXPECT_EQ(no_line.exit_code, 103) << lent.value_or("unset") << ": " << no_line.output;
  }

  std::vector<std::string> no_log = Tail("1000", "30");
  no_log.resize(3);
  ProcessResult bad = RunProcess(no_log, options);
  EXPECT_EQ(bad.exit_code, 104) << bad.output;
  EXPECT_NE(bad.output.find("no transfer log named"), std::string::npos) << bad.output;
}

}  // namespace
}  // namespace tarvik::test
