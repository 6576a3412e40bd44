// tarvik --show on real board files in a temporary directory: each kind of file shown as the
// door reads it, a damaged one named as such with exit code 1, anything but a regular file
// refused unopened, and nothing written or locked.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "board/area_record.h"
#include "board/bimodem_fields.h"
#include "board/caller_record.h"
#include "board/transfer_log_record.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

// Copies through the iterators, so zero bytes inside a record survive. Going through a C string
// would cut the copy at the first zero, and the builders below rely on whole records that can be
// joined with +.
template <typename Bytes>
std::string AsText(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The last line gets its CR LF too, and an empty list gives an empty string. The two extra bytes
// count in expected offsets: "TETRIS.ZIP   [7] Falling blocks" is 31 characters, so what follows
// it starts at byte 33.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// Every byte no field covers spells a secret, as a board's password would lie among them.
CallerRecord Caller() {
  CallerRecord caller;
  // A string_view leaves out the terminator, so the pattern repeats every 7 bytes without zeros
  // between.
  constexpr std::string_view kSecret = "SECRET!";
  // The fill must come before the setters, or it would overwrite their fields. A stray byte range
  // may begin in the middle of the word, which is why the first case also looks for "ECRET" and
  // "CRET!".
  for (std::size_t i = 0; i < CallerRecord::kSize; ++i) {
    caller.bytes()[i] = static_cast<uint8_t>(kSecret[i % kSecret.size()]);
  }
  caller.SetBaudRate(2400);
  caller.SetUserName("ANNA LIND");
  caller.SetUserFlags({3, 0, 1, 0});
  caller.SetSecurityLevel(20);
  caller.SetTotalUploadFiles(4);
  caller.SetTotalDownloadFiles(9);
  caller.SetTotalUploadKB(300);
  caller.SetTotalDownloadKB(700);
  // Works together with the daily limit set below: 500 KB less the 120 KB already taken leaves
  // 380, the figure behind the expected /S 380000.
  caller.SetTodayDownloadKB(120);
  caller.SetLoginSeconds(3600);
  caller.SetDailyDownloadLimitKB(500);
  return caller;
}

// Returns one record's bytes, so a whole area file is made by joining calls in list order. Flags
// left out are four zeros, shown as "flag bytes 0 0 0 0".
std::string Area(std::string_view name, std::string_view path, uint16_t level,
                 std::array<uint8_t, 4> flags = {0, 0, 0, 0}) {
  AreaRecord area;
  area.SetAreaName(name);
  area.SetAreaPath(path);
  area.SetAreaSecurity(level);
  area.SetAreaFlags(flags);
  return AsText(area.bytes());
}

// The size is a parameter so that a case can cut the file short: the default 400 reaches past byte
// 281, where the two fields end, and 150 does not. Bytes outside the two settings stay zero.
std::string Settings(std::string_view upload_directory, std::string_view text_log,
                     std::size_t size = 400) {
  std::vector<uint8_t> bytes(size, 0);
  PutSettingField(bytes, kUploadDirectoryOffset, upload_directory);
  PutSettingField(bytes, kTextLogOffset, text_log);
  return AsText(bytes);
}

// Date and time are fixed, so each record is expected as "15-Apr-91 13:05:09" and cases differ
// only in direction, status, name and description. Leaving out the description gives the upload
// for which the door would ask the caller.
std::string LogRecord(char direction, char status, std::string_view name,
                      std::string_view description = "") {
  TransferLogRecord record;
  record.SetDate(15, 4, 1991);
  record.SetTime(13, 5, 9);
  record.SetDirection(direction);
  record.SetStatus(status);
  record.SetFileName(name);
  record.SetDescription(description);
  return AsText(record.bytes());
}

std::string DorInfo(std::size_t lines) {
  std::vector<std::string> text = {"THE DEMO BOARD",
                                   "SYSOP",
                                   "NAME",
                                   "COM1",
                                   "2400 BAUD,N,8,1",
                                   "0",
                                   "JOHN",
                                   "DOE",
                                   "SOMEWHERE",
                                   "1",
                                   "100",
                                   "45",
                                   "-1"};
  text.resize(lines);
  return Lines(text);
}

// Takes the list by value because the program and its option are put in front of the names. An
// empty list is allowed and runs a bare --show, which the usage check relies on.
ProcessResult Show(const TempDir& dir, std::vector<std::string> files) {
  files.insert(files.begin(), {TarvikBinary(), "--show"});
  ProcessOptions options;
  // Plain file names resolve against the working directory, so they reach the test's own files.
  options.cwd = dir.str();
  // Maps drive C: onto the same directory, so "C:\files\files.bbs" can lead to FILES/FILES.BBS in
  // it.
  options.env["TARVIK_DRIVE_C"] = dir.str();
  // Bounds a run that would otherwise block on a pipe or a held lock.
  options.timeout_seconds = 20;
  return RunProcess(files, options);
}

// One row of the table: the bytes are stored under the file name, the command is run on it, and
// its exit code and output are compared.
struct ShowCase {
  const char* what;
  std::string file;  // its name says what it is
  std::string bytes;
  int exit_code;
  // Pieces that must each occur somewhere in the output. Their order is not checked, so a row
  // can't prove which line came first.
  std::vector<std::string> shown;
  // Pieces that must not occur anywhere in the output. An empty list checks nothing.
  std::vector<std::string> never;
};

// Builds the table afresh on each call. Each row that expects exit code 1 also expects a "PROBLEM"
// line, so a new kind of damage needs both. In the ratio rules the first usable line at or above a
// level decides: 10 covers 0 to 10, 20 is passed over for its zero ratio, 5 comes too late, and 30
// takes 11 to 30.
std::vector<ShowCase> Cases() {
  CallerRecord caller = Caller();
  std::string record = AsText(caller.bytes());
  std::string long_name = record;
  // The name field starts with its length byte, so this one change claims 200 characters in a
  // field of 35 and leaves the rest of the record intact.
  long_name[CallerRecord::kUserNameAt] = static_cast<char>(200);
  std::string areas =
      Area("Uploads", "C:\\UP", 10) + Area("Games", "C:\\FILES\\GAMES", 20, {1, 0, 0, 0});
  // A full record of zeros, so its name's length byte is 0. It has to be exactly one record long,
  // or the area placed after it would not line up as record 4.
  std::string empty_area(AreaRecord::kSize, '\0');
  std::string sixty_one;
  // All of these are received files and so fill the upload list, which holds 60. Reading stops
  // before number 61, so the 100 stray bytes after it are not reported and the exit code stays 0,
  // whereas the same bytes after a single download give 1.
  for (int i = 0; i < 61; ++i) sixty_one += LogRecord('R', ' ', "c:\\up\\f.zip", "A file");
  // The listing rows expect exact byte positions, so editing a line's text moves them. With CR LF
  // the six lines of the counter listing take 33, 31, 29, 29, 44 and 38 bytes, which puts the end
  // mark at 204. In the row after it, 33 bytes, the mark and 200 more make the 234 where an
  // upload's line would go. The mark is a literal of its own because "\x1a" directly followed by
  // "after" would take the letters a and f as further hex digits.
  return {
      {"a caller record: each field at its offset, no other byte",
       "ExitInfo.BBS",
       record,
       0,
       {"offset   0  speed                 2400: the transfer program's /B 2400; upload credit 4 s "
        "per KB",
        "offset 241  name                  \"ANNA LIND\"",
        "offset 361  flag bytes            3 0 1 0", "offset 373  security level        20",
        "offset 379  files downloaded      9",
        "offset 437  login time            3600 s (01:00:00)",
        "offset 451  daily download limit  500: the transfer program's /S 380000",
        "nothing follows byte 476"},
       {"SECRET", "ECRET", "CRET!"}},
      {"a longer record: only how many bytes it keeps past 476",
       "exitinfo.bbs",
       record + "SECRET!SECRET!",
       0,
       {"14 bytes follow byte 476: the door keeps them and writes them back unchanged"},
       {"SECRET"}},
      {"a short record: a run fails with 100",
       "ExitInfo.BBS",
       record.substr(0, 300),
       1,
       {"PROBLEM: only 300 bytes, where a caller record has 476: a run fails with run-time "
        "error 100"},
       {"offset"}},
      {"a name whose length byte reaches past its field",
       "EXITINFO.BBS",
       long_name,
       1,
       {"PROBLEM: the name's length byte is 200, past the field's 35 characters: the door takes "
        "the first 35"},
       {}},
      {"the file areas up to the first empty record",
       "Files.RA",
       areas + empty_area + Area("Never", "C:\\NEVER", 0),
       0,
       {"area 1: directory \"C:\\UP\", level 10, flag bytes 0 0 0 0, name \"Uploads\"",
        "area 2: directory \"C:\\FILES\\GAMES\", level 20, flag bytes 1 0 0 0, name \"Games\"",
        "record 3 is empty (its name's length byte is 0): it ends the list",
        "record 4 after it: the door never reads them"},
       {"NEVER"}},
      {"file areas that end in part of a record",
       "FILES.RA",
       areas + std::string(50, 'x'),
       1,
       {"area 2:", "PROBLEM: the last 50 bytes are no whole record: the door ends the list there"},
       {}},
      {"the transfer program's two settings",
       "BIMODEM.CFG",
       Settings("C:\\UP\\", "C:\\BIMODEM\\BIMODEM.LOG"),
       0,
       {"offset 121  upload directory  \"C:\\UP\"",
        "the field holds \"C:\\UP\\\": trailing blanks and one trailing \\ are dropped",
        "offset 201  text log          \"C:\\BIMODEM\\BIMODEM.LOG\""},
       {"PROBLEM"}},
      {"another name for the settings, with the text log off",
       "zmodem.cfg",
       Settings("C:\\IN", ""),
       0,
       {"upload directory  \"C:\\IN\"", "text log          none: the text log is off"},
       {}},
      {"settings that end inside the text log's field",
       "BiModem.Cfg",
       Settings("C:\\UP", "C:\\LOGFILE", 150),
       1,
       {"text log          none", "PROBLEM: only 150 bytes, where the two fields end at byte 281"},
       {}},
      {"the transfer log's records as the log reader takes them",
       "T$R$V$K.TMP",
       LogRecord('R', ' ', "c:\\incoming\\verylongname.text", "/For the sysop") +
           LogRecord('R', ' ', "c:\\up\\bare.zip") + LogRecord('S', ' ', "c:\\files\\game.zip") +
           LogRecord('S', 'A', "c:\\up\\demo.zip") + LogRecord('R', 'D', "c:\\up\\again.zip") +
           LogRecord('X', ' ', "c:\\up\\odd.zip") + LogRecord('R', ' ', ""),
       0,
       {"record 1: 15-Apr-91 13:05:09, received (R), name \"c:\\incoming\\verylongname.text\"",
        "an upload of \"C:\\INCOMING\\VERYLONG.TEX\"", "description \"/For the sysop\"",
        "private: with private uploads on, listed in PFiles.BBS without its first character",
        "no description: the door asks the caller for one", "a download of \"C:\\FILES\\GAME.ZIP\"",
        "aborted: the local screen shows \"C:\\UP\\DEMO.ZIP was Aborted!\"; nothing is booked",
        "a duplicate: the local screen shows \"C:\\UP\\AGAIN.ZIP was a Duplicate!\"",
        "record 6: 15-Apr-91 13:05:09, direction \"X\"", "neither R nor S: passed over",
        "no file name: passed over without a word"},
       {"PROBLEM"}},
      {"a transfer log that ends in part of a record",
       "t$r$v$k.tmp",
       LogRecord('S', ' ', "c:\\files\\game.zip") + std::string(100, '\0'),
       1,
       {"a download of",
        "PROBLEM: the last 100 bytes are no whole record: a run fails with "
        "run-time error 100"},
       {}},
      {"a transfer log whose upload list fills before its partial record",
       "T$R$V$K.TMP",
       sixty_one + std::string(100, '\0'),
       0,
       {"record 60:", "the upload list is full (60 files): the door reads nothing after record 60"},
       {"record 61:", "PROBLEM"}},
      {"the ratio rules and whom each line decides for",
       "Limits.Ctl",
       Lines({"10 a b c d e f 5", "20 a b c d e f 0", "5 a b c d e f 2", "30 a b c d e f 3",
              "99999 a b c d e f 3", "40 a b"}),
       0,
       {"level 10, ratio 5: decides for levels 0 to 10",
        "level 20, ratio 0: sets no rule, passed over",
        "level 5, ratio 2: decides for no one, as line 1 decides first for every level up to 10",
        "level 30, ratio 3: decides for levels 11 to 30",
        "level \"99999\", outside 0 to 65535, ratio 3: sets no rule",
        "level 40, ratio none (0): sets no rule",
        "callers above level 30: no line decides, and the allowance stays"},
       {}},
      {"the door information's minutes on line 12",
       "DorInfo1.Def",
       DorInfo(13),
       0,
       {"line 11  \"100\"  the board's, not read", "line 12  \"45\"",
        "minutes left: the transfer program gets /T 45 as it stands"},
       {"PROBLEM"}},
      {"door information without a line 12",
       "DORINFO1.DEF",
       DorInfo(5),
       1,
       {"PROBLEM: only 5 lines: with no line 12 the transfer program gets an empty /T"},
       {}},
      {"the door's configuration: first words and switches",
       "Tarvik.Cfg",
       Lines({"COM2", "  C:\\PATHS.LST   the path list", "C:\\BIMODEM\\BIMODEM.EXE",
              "C:\\BIMODEM\\BIMODEM.CFG", "C:\\LOGS\\SYSTEM.LOG", "SNOW", "YES NO", "none",
              "a ninth line"}),
       0,
       {"the port for the description prompt: \"COM2\"", "the path list file: \"C:\\PATHS.LST\"",
        "download counters: off (\"SNOW\" holds the letters NO)",
        "the transfer program's text log: on",
        "private uploads: off (\"none\" holds the letters NO)",
        "and 1 line after line 8, which the door does not read"},
       {"PROBLEM"}},
      {"a configuration of five lines, the fourth cut at 79 characters",
       "TARVIK.CFG",
       Lines({"COM1", "C:\\PATHS.LST", "C:\\BIMODEM\\BIMODEM.EXE",
              "C:\\" + std::string(90, 'D') + "\\BIMODEM.CFG", "C:\\LOGS\\SYSTEM.LOG"}),
       1,
       {"PROBLEM: line 4 is longer than 79 characters: the door reads the first 79, which cuts "
        "its value",
        "line 6 is missing: download counters on", "line 8 is missing: private uploads on"},
       {}},
      {"a listing's counters as the counter update reads them",
       "FILES.BBS",
       Lines({"TETRIS.ZIP   [7] Falling blocks", "UNZIP.EXE     [3] An unzipper",
              "LISTER.ZIP    A file lister", "readme.txt    Small letters",
              "                 a second description line",
              "EVIL.ZIP      \x1b[2J\x1b]0;owned\x07 cleared"}) +
           "\x1a" + "after the mark",
       0,
       {"name \"TETRIS.ZIP\", counter 7, description \"Falling blocks\"",
        "a download of it makes the line \"TETRIS.ZIP   [8] Falling blocks\"",
        "no \"[\" in column 14 (column 14 holds \" \", and a \"[\" in column 15 is no counter): a "
        "download inserts [1] there, making the line \"UNZIP.EXE    [1] [3] An unzipper\"",
        "making the line \"LISTER.ZIP   [1] A file lister\"",
        "the name has small letters: a download is booked in capitals, so none matches this line",
        "a line that begins with a space or is empty matches no download",
        "description \"\\x1B[2J\\x1B]0;owned\\x07 cleared\"",
        "an end mark (0x1A) at byte 204 ends the lines; 14 bytes follow it, which a download's "
        "rewrite of the listing keeps as they are",
        "an upload's line goes in the place of the mark"},
       {"PROBLEM"}},
      {"a listing whose end mark lies more than 128 bytes before its end",
       "Files.BBS",
       Lines({"TETRIS.ZIP   [7] Falling blocks"}) + "\x1a" + std::string(200, 'x'),
       1,
       {"PROBLEM: more than 128 bytes follow the end mark: an upload's line is written at byte "
        "234, past the mark"},
       {}},
      {"the private uploads' listing, which no download touches",
       "PFiles.BBS",
       Lines({"MYTUNE.MOD    A song for the sysop"}),
       0,
       {"the listing of private uploads: the door appends lines to it and never raises a counter",
        "name \"MYTUNE.MOD\", description \"A song for the sysop\""},
       {"counter 1", "[1]"}},
  };
}

TEST(ShowBoardFile, EachKindAsTheDoorReadsIt) {
  for (const ShowCase& c : Cases()) {
    // Rows share the same checks, so a failure message needs the row's description to tell which
    // one failed.
    SCOPED_TRACE(c.what);
    // A new directory for each row: some names differ only in letter case, and a file left by an
    // earlier row could be found in place of this one.
    TempDir dir;
    dir.Write(c.file, c.bytes);
    ProcessResult r = Show(dir, {c.file});
    EXPECT_EQ(r.exit_code, c.exit_code) << r.output;
    // Nothing may come before the heading, and the heading repeats the name in the spelling it was
    // given.
    EXPECT_TRUE(r.output.starts_with("== " + c.file + "\n")) << r.output;
    for (const std::string& text : c.shown)
      EXPECT_NE(r.output.find(text), std::string::npos) << text << "\n" << r.output;
    for (const std::string& text : c.never)
      EXPECT_EQ(r.output.find(text), std::string::npos) << text << "\n" << r.output;
    // Plain lines only: no byte of the file can steer the terminal.
    EXPECT_TRUE(std::all_of(r.output.begin(), r.output.end(), [](char ch) {
      // Carriage returns, tabs and escape bytes fail here. So do bytes from 0x80 up, whether char
      // is signed (they are negative, below ' ') or unsigned (they are above 0x7F).
      return ch == '\n' || (ch >= ' ' && ch < 0x7F);
    })) << r.output;
  }
}

// Combines a sound file, a damaged one, a missing one and a sound one in a single call. The last
// must still be shown, so neither kind of failure may end the run early.
TEST(ShowBoardFile, SeveralFilesAreEachShownAndAnyDamageFailsTheCall) {
  TempDir dir;
  dir.Write("ExitInfo.BBS", AsText(Caller().bytes()));
  dir.Write("DorInfo1.Def", DorInfo(3));
  dir.Write("FILES/FILES.BBS", Lines({"TETRIS.ZIP   [7] Falling blocks"}));
  ProcessResult r =
      Show(dir, {"ExitInfo.BBS", "DorInfo1.Def", "Limits.Ctl", "C:\\files\\files.bbs"});
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_NE(r.output.find("== ExitInfo.BBS\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("== DorInfo1.Def\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("PROBLEM: only 3 lines"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("tarvik --show: Limits.Ctl: missing"), std::string::npos) << r.output;
  // A DOS path on a mapped drive, in any letter case, as the door finds its files.
  EXPECT_NE(r.output.find("== C:\\files\\files.bbs\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("counter 7"), std::string::npos) << r.output;

  // The two sound files alone give 0, which ties the 1 above to the damaged and missing ones.
  ProcessResult whole = Show(dir, {"ExitInfo.BBS", "C:\\FILES\\FILES.BBS"});
  EXPECT_EQ(whole.exit_code, 0) << whole.output;
  ProcessResult none = Show(dir, {});
  // A call without files has its own code, 2, distinct from the 1 for damaged or missing files.
  EXPECT_EQ(none.exit_code, 2) << none.output;
  EXPECT_NE(none.output.find("usage: tarvik --show FILE..."), std::string::npos) << none.output;
}

TEST(ShowBoardFile, OnlyARegularFileIsOpened) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "Files.BBS").c_str(), 0600), 0);
  // The name is right for a caller record and the link itself is harmless to look at, so the
  // refusal as "a character device" shows that the type is taken from the link's target.
  fs::create_symlink("/dev/zero", dir / "ExitInfo.BBS");
  fs::create_directory(dir / "Files.RA");
  // A regular file, refused for its name alone: the name decides how the bytes are to be read.
  dir.Write("NOTES.TXT", "not a board file");
  // A pipe would wait for a writer and the endless device never end: both are refused unread.
  ProcessResult r = Show(dir, {"Files.BBS", "ExitInfo.BBS", "Files.RA", "NOTES.TXT"});
  EXPECT_EQ(r.exit_code, 1) << r.output;
  // One run must give all four refusals, so refusing a file may not stop the ones after it.
  for (const char* refusal :
       {"Files.BBS: a named pipe, not a regular file",
        "ExitInfo.BBS: a character device, not a regular file",
        "Files.RA: a directory, not a regular file",
        "NOTES.TXT: not a board file known by name (any letter case): ExitInfo.BBS, Files.RA"}) {
    EXPECT_NE(r.output.find(refusal), std::string::npos) << refusal << "\n" << r.output;
  }
}

TEST(ShowBoardFile, WritesNothingAndWaitsForNoLock) {
  TempDir dir;
  dir.Write("UP/FILES.BBS", Lines({"TETRIS.ZIP   [7] Falling blocks"}) + "\x1a");
  dir.Write("ExitInfo.BBS", AsText(Caller().bytes()));
  // Without write permission, an ordinary user's attempt to open the record for writing would
  // fail, so the exit code 0 below also speaks for read-only access.
  chmod((dir / "ExitInfo.BBS").c_str(), 0444);
  // Taken after the last setup step, so that a difference can come only from what happens during
  // the run.
  FileTree before = SnapshotTree(dir.path());
  // Another node holds the listing's lock meanwhile, as during its counter update.
  int held = open((dir / "UP/FILES.BBS").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  // The lock belongs to this open descriptor, so another process that opens the file and asks for
  // the lock would wait. The test keeps it until the command has finished, and a waiting command
  // would run into the 20-second limit.
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  ProcessResult r = Show(dir, {"UP/FILES.BBS", "ExitInfo.BBS"});
  // Closing releases the lock. Doing it before the run would leave the command nothing to wait
  // for, and the test would prove nothing about locks.
  close(held);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("counter 7"), std::string::npos) << r.output;
  // Compares the whole tree and not just the two files, so a temporary or lock file left behind is
  // noticed as well.
  EXPECT_EQ(SnapshotTree(dir.path()), before) << "a file changed, or one was made";
}

}  // namespace
}  // namespace tarvik::test
