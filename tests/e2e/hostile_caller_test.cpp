// Whole runs in which the bytes the caller controls (the names in the transfer log, the name in
// the caller record) try to reach places they must not: host files outside the board, the
// structure of the logs, the record's other fields.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/bbs_fixture.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

int CountLines(const std::string& text) {
  int n = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos;
       at = text.find("\r\n", at + 2)) {
    ++n;
  }
  return n;
}

// A directory beside the board, outside every mapped drive, with a short name that survives
// the transfer log's 8.3 names.
class OutsideDir {
 public:
  explicit OutsideDir(const BbsFixture& board)
      : name_("O" + std::to_string(getpid() % 10000000)),
        path_(board.dir.path().parent_path() / name_) {
    fs::create_directories(path_);
  }
  ~OutsideDir() { fs::remove_all(path_); }
  const std::string& name() const { return name_; }
  const fs::path& path() const { return path_; }

 private:
  std::string name_;
  fs::path path_;
};

TEST(TransferLogPaths, NamesOffTheBoardAreFilesThatDoNotExist) {
  BbsFixture board;
  OutsideDir outside(board);
  const std::string listing = "FOO.ZIP       [4] Not the board's\r\n";
  WriteHostFile(outside.path() / "FILES.BBS", listing);
  WriteHostFile(outside.path() / "FOO.ZIP", std::string(4096, 'f'));
  // Links on the board that lead off it: a directory and a file.
  fs::create_symlink(outside.path(), board.dir.path() / "FILES" / "AWAY");
  fs::create_symlink(outside.path() / "FOO.ZIP", board.dir.path() / "UP" / "LINKED.ZIP");
  board.dir.Write("FILES/FILES.BBS", "DOC.TXT       Documentation\r\n");
  std::string up = std::string(12 * 3, '.');
  for (std::size_t i = 2; i < up.size(); i += 3) up[i] = '\\';
  const std::string out = "..\\" + outside.name() + "\\FOO.ZIP";
  const std::string when = "|15|4|1991|13|5|9|";
  board.WriteScenario(
      "file|C:\\UP\\GOOD.ZIP|2048\nfile|C:\\FILES\\DOC.TXT|1024\n"
      "record|R| " +
      when + up +
      "ETC\\PASSWD|Passwords\n"
      "record|R| " +
      when +
      "/etc/passwd|Host path\n"
      "record|R| " +
      when +
      "C:\\UP\\LINKED.ZIP|Linked\n"
      "record|R| " +
      when + out +
      "|Up and out\n"
      "record|R| " +
      when +
      "Z:\\FOO.ZIP|Foreign drive\n"
      "record|R| " +
      when +
      "C:\\UP\\GOOD.ZIP|Good one\n"
      "record|S| " +
      when + out +
      "|\n"
      "record|S| " +
      when +
      "C:\\FILES\\AWAY\\FOO.ZIP|\n"
      "record|S| " +
      when +
      "Z:\\FOO.ZIP|\n"
      "record|S| " +
      when + "C:\\FILES\\DOC.TXT|\n");
  ProcessResult r = board.RunDoor();
  EXPECT_EQ(r.exit_code, 0) << r.output;

  // Only the two files on the board are credited, listed, logged and counted.
  CallerRecord record = CallerRecordOf(board.dir.Read("ExitInfo.BBS"));
  EXPECT_EQ(record.TotalUploadFiles(), 1);
  EXPECT_EQ(record.TotalUploadKB(), 2);
  EXPECT_EQ(record.TotalDownloadFiles(), 1);
  EXPECT_EQ(record.TotalDownloadKB(), 1);
  EXPECT_EQ(board.dir.Read("UP/Files.BBS"), "GOOD.ZIP      Good one\r\n");
  EXPECT_EQ(board.dir.Read("FILES/FILES.BBS"), "DOC.TXT      [1] Documentation\r\n");
  EXPECT_EQ(board.dir.Read("BIMODEM/BIMODEM.LOG"),
            "15-Apr-91 13:05:09 C:\\UP\\GOOD.ZIP - JOHN DOE  - BiModem\r\n"
            "15-Apr-91 13:05:09 C:\\FILES\\DOC.TXT - JOHN DOE  - BiModem\r\n");
  // The board's log still names every transfer, as it does for files that are gone.
  EXPECT_EQ(CountLines(board.dir.Read("LOGS/SYSTEM.LOG")), 10);
  EXPECT_NE(r.output.find("Updating FOO.ZIP"), std::string::npos) << r.output;

  // Nothing outside the board is touched.
  EXPECT_EQ(ReadHostFile(outside.path() / "FILES.BBS"), listing);
  EXPECT_EQ(ReadHostFile(outside.path() / "FOO.ZIP"), std::string(4096, 'f'));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(outside.path())) ++entries;
  EXPECT_EQ(entries, 2u);
}

TEST(CallerName, IsCleanedInTheLogsAndNeverReadPastItsField) {
  BbsFixture board;
  const std::string name = "EVIL\x1A\r\n15-Apr-91 00:00:00 FORGED";
  const std::string secret = "PW-SWORDFISH";
  constexpr std::size_t kField = CallerRecord::kUserNameCapacity;
  ASSERT_LE(name.size(), kField);
  CallerRecord caller = CallerRecordOf(MakeExitInfo(board.caller));
  caller.SetUserName(name + std::string(kField - name.size(), 'X'));
  // A length byte that reaches past the field, as the record's setter never writes one, and
  // the secret in the bytes right after the field.
  constexpr std::size_t kNameAt = CallerRecord::kUserNameAt;
  caller.bytes()[kNameAt] = 255;
  std::copy(secret.begin(), secret.end(), caller.bytes().begin() + kNameAt + 1 + kField);
  const std::string record = RecordBytes(caller);
  board.dir.Write("ExitInfo.BBS", record);
  board.dir.Write("BIMODEM/BIMODEM.LOG", "earlier line\r\n");
  board.WriteScenario(
      "file|C:\\UP\\GAME.ZIP|1024\n"
      "record|R| |15|4|1991|13|5|9|C:\\UP\\GAME.ZIP|A game\n");
  ProcessResult r = board.RunDoor();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(board.dir.Read("BIMODEM/BIMODEM.LOG"),
            "earlier line\r\n"
            "15-Apr-91 13:05:09 C:\\UP\\GAME.ZIP - EVIL   15-Apr-91 00:00:00 FORGED" +
                std::string(35 - name.size(), 'X') + "  - BiModem\r\n");
  EXPECT_EQ(r.output.find(secret), std::string::npos) << r.output;
  // The screen, here its plain lines, gets the name without its line breaks as well.
  const std::string shown = "EVIL   15-Apr-91 00:00:00 FORGED" + std::string(35 - name.size(), 'X');
  EXPECT_NE(r.output.find("\nCurrent Caller: " + shown + "\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\n" + shown + " - Uploaded 1 Files"), std::string::npos) << r.output;
  for (const char* file : {"LOGS/SYSTEM.LOG", "UP/Files.BBS", "BIMODEM/PATHS.LST"}) {
    EXPECT_EQ(board.dir.Read(file).find(secret), std::string::npos) << file;
  }
  // The record itself goes back with every byte as it was, the length byte included.
  EXPECT_EQ(board.dir.Read("ExitInfo.BBS").substr(kNameAt, 60), record.substr(kNameAt, 60));
}

}  // namespace
}  // namespace tarvik::test
