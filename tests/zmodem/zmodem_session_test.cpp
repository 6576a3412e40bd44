// tarvik-zmodem on its own, started with the door's command tail, with a scripted caller
// running the real sz and rz: the session's limits, its transfer log and its exit codes.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "board/transfer_log_record.h"
#include "support/bbs_fixture.h"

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
// a board where that file does not exist yet.
TEST_F(ZmodemSession, BoardFileNamesAreNeverTaken) {
  board.Write("BIMODEM/BIMODEM.CFG", MakeBiModemCfg("C:\\UP\\", "C:\\UP\\upload.log"));
  std::string files;
  for (const char* name : {"files.bbs", "PFiles.BBS", "files.new", "upload.log"}) {
    caller.Write(name, std::string("forged ") + name);
    files += " " + (caller / name);
  }
  ProcessResult r = Run(
      "wait Your choice: \nsend u\nwait upload now.\nsz" + files + "\nwait Your choice: \nsend q\n",
      Tail("1000", "30"));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(Log(), (std::vector<std::string>{"R C:\\UP\\FILES~1.BBS", "R C:\\UP\\PFILES~1.BBS",
                                             "R C:\\UP\\FILES~1.NEW", "R C:\\UP\\UPLOAD~1.LOG"}));
  EXPECT_EQ(board.Read("UP/FILES~1.BBS"), "forged files.bbs");
  for (const char* board_file :
       {"UP/FILES.BBS", "UP/PFILES.BBS", "UP/FILES.NEW", "UP/UPLOAD.LOG"}) {
    EXPECT_FALSE(board.Exists(board_file)) << board_file;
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
// a download after it would go unbooked, so the session stops there.
TEST_F(ZmodemSession, SessionTakesAtMostSixtyFilesADirection) {
  std::string files;
  for (int i = 1; i <= 61; ++i) {
    std::string name = "f" + std::to_string(i) + ".txt";
    caller.Write(name, "file " + std::to_string(i));
    files += " " + (caller / name);
  }
  ProcessResult r = Run("wait Your choice: \nsend u\nwait upload now.\nsz" + files +
                            "\nwait F61.TXT: one file too many for this session, not kept\n"
                            "wait That is as many files as one session can take.\n",
                        Tail("1000", "30"));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(Log().size(), 60u);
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
