// The transfer log reader on real log files in a temporary working directory.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/transfer_log_record.h"
#include "platform/files/file.h"
#include "run/run_state.h"
#include "support/recording_console.h"
#include "support/step_outcome.h"
#include "support/temp_dir.h"
#include "translog/log_entry.h"
#include "translog/transfer_log.h"

namespace tarvik {
namespace {

using test::RunStep;

// The defaults make one complete, valid upload, so a test names only the fields it is about. 'R'
// records end up among the uploads and 'S' records among the downloads.
struct Rec {
  char direction = 'R';
  char status = ' ';
  std::string name = "c:\\up\\foo.zip";
  std::string description = "Game";
  uint8_t day = 15, month = 4;
  int16_t year = 1991;
  uint8_t hours = 13, minutes = 5, seconds = 9;
};

std::string RecordBytes(const Rec& r) {
  TransferLogRecord rec;
  rec.SetDate(r.day, r.month, r.year);
  rec.bytes()[4] = 0xEE;  // the one byte no field takes, which may hold anything
  rec.SetTime(r.hours, r.minutes, r.seconds);
  rec.SetDirection(r.direction);
  rec.SetFileName(r.name);
  rec.SetStatus(r.status);
  rec.SetDescription(r.description);
  // Built from pointer and length, because the record holds NUL bytes that would end a C string
  // early.
  return std::string(reinterpret_cast<const char*>(rec.bytes().data()), rec.bytes().size());
}

std::string LogOf(const std::vector<Rec>& records) {
  std::string out;
  for (const Rec& r : records) out += RecordBytes(r);
  return out;
}

class ReadLogTest : public ::testing::Test {
 protected:
  // g_run is shared by all tests and must start empty, or entries of an earlier test would be
  // counted. The text log is off unless a test turns it on.
  ReadLogTest() {
    g_run = RunState{};
    g_run.TransferLogFile = "T$R$V$K.TMP";
    g_run.TextLogEnabled = false;
  }

  // OpenLogs then ReadLog on a log of these bytes; the outcome of the first that ends early.
  test::StepOutcome Read(const std::string& log_bytes) {
    // When OpenLogs stops or fails, ReadLog is not run and that outcome is returned. The logs are
    // not closed here; a test that needs them closed, or the transfer log deleted, runs CloseLogs
    // itself.
    dir.Write("T$R$V$K.TMP", log_bytes);
    test::StepOutcome open = RunStep(OpenLogs);
    if (!open.returned()) return open;
    return RunStep(ReadLog);
  }

  // The directory is declared first because the two members after it use its path, and they are
  // destroyed before it.
  test::TempDir dir;
  test::ScopedChdir cwd{dir.path()};
  test::ScopedEnv drive{"TARVIK_DRIVE_C", dir.str()};
  test::RecordingConsole console;
};

TEST_F(ReadLogTest, StoresTransferredFilesInTheirListsInLogOrder) {
  // Uploads and downloads are mixed so that each list shows its own log order. Of the
  // descriptions, blanks at the end are dropped and blanks at the start are kept.
  ASSERT_TRUE(Read(LogOf({
                       {.name = "c:\\up\\foo.zip", .description = "A game   "},
                       {.direction = 'S', .name = "c:\\files\\bar.arc"},
                       {.name = "c:\\up\\second.txt", .description = "  lead kept"},
                   }))
                  .returned());
  ASSERT_EQ(g_run.UploadCount, 2);
  ASSERT_EQ(g_run.DownloadCount, 1);
  EXPECT_EQ(g_run.Uploads[0].Path, "C:\\UP\\FOO.ZIP");
  EXPECT_EQ(g_run.Uploads[0].Description, "A game");
  EXPECT_EQ(g_run.Uploads[1].Path, "C:\\UP\\SECOND.TXT");
  EXPECT_EQ(g_run.Uploads[1].Description, "  lead kept");
  EXPECT_EQ(g_run.Downloads[0].Path, "C:\\FILES\\BAR.ARC");
  EXPECT_EQ(g_run.UploadKB, 0);
  EXPECT_EQ(g_run.DownloadKB, 0);
  // The slot after the last counted upload is untouched.
  EXPECT_TRUE(g_run.Uploads[2].Path.empty());
  EXPECT_EQ(console.written, "");
}

// Each name is judged once, as it is read: on the board it keeps the host path it was judged
// by, and its file is looked up there later; off the board it is a file that is not there.
TEST_F(ReadLogTest, EachEntryIsLookedUpWhereItWasJudgedToBe) {
  dir.Write("up/foo.zip", std::string(2048, 'z'));
  // The second name climbs out of the working directory, so its entry is kept but marked as off
  // the board and has no host path.
  ASSERT_TRUE(Read(LogOf({{.name = "c:\\up\\foo.zip"},
                          {.direction = 'S', .name = "..\\outside.zip"},
                          {.direction = 'S', .name = "c:\\up\\foo.zip"}}))
                  .returned());
  ASSERT_EQ(g_run.DownloadCount, 2);
  EXPECT_EQ(g_run.Uploads[0].Host, (dir / "up/foo.zip"));
  EXPECT_FALSE(g_run.Downloads[0].OnBoard);
  EXPECT_TRUE(g_run.Downloads[0].Host.empty());
  // Starts at -1 so that the 0 checked below can only have been written by the failing call.
  int16_t kb = -1;
  EXPECT_FALSE(EntryFileSizeKB(g_run.Downloads[0], kb));
  EXPECT_EQ(kb, 0);
  // The judged file is the one looked up, whatever the DOS name would resolve to by then.
  dir.Write("elsewhere.zip", std::string(5120, 'e'));
  // Points the entry at another file while its DOS name still means foo.zip. The sizes tell the
  // two apart: foo.zip has 2048 bytes, 2 KB, and elsewhere.zip has 5120, 5 KB. A result of 5
  // therefore proves that the lookup goes by Host and does not resolve the name again.
  g_run.Downloads[1].Host = dir / "elsewhere.zip";
  EXPECT_TRUE(EntryFileSizeKB(g_run.Uploads[0], kb));
  EXPECT_EQ(kb, 2);
  EXPECT_TRUE(EntryFileSizeKB(g_run.Downloads[1], kb));
  EXPECT_EQ(kb, 5);
}

TEST_F(ReadLogTest, DateAndTimeComeFromTheRecordBytes) {
  // The same moment is logged for an upload and a download, so both lists are shown to take date
  // and time from the record.
  ASSERT_TRUE(
      Read(LogOf({{.day = 15, .month = 4, .year = 1991, .hours = 13, .minutes = 5, .seconds = 9},
                  {.direction = 'S',
                   .day = 15,
                   .month = 4,
                   .year = 1991,
                   .hours = 13,
                   .minutes = 5,
                   .seconds = 9}}))
          .returned());
  EXPECT_EQ(g_run.Uploads[0].Date, "15-Apr-91");
  EXPECT_EQ(g_run.Uploads[0].Time, "13:05:09");
  EXPECT_EQ(g_run.Downloads[0].Date, "15-Apr-91");
  EXPECT_EQ(g_run.Downloads[0].Time, "13:05:09");
}

TEST_F(ReadLogTest, AnInvalidDateIsStoredWithItsDateBlanked) {
  // 31 February does not reject the record; the entry is counted, and only its date text becomes
  // blanks with the dashes in place.
  ASSERT_TRUE(Read(LogOf({{.day = 31, .month = 2, .year = 1991}})).returned());
  ASSERT_EQ(g_run.UploadCount, 1);
  EXPECT_EQ(g_run.Uploads[0].Date, "  -   -  ");
}

TEST_F(ReadLogTest, TheRecordBytesAreReadAtTheirOffsets) {
  // Bytes 15, 4, 199, 7 (1991), any, 9, 5, 13.
  std::string log = RecordBytes({});
  // The year is stored low byte first: 199 + 7 * 256 = 1991. The time runs backwards, as seconds,
  // minutes, hours, so 9, 5, 13 reads as 13:05:09. The fifth byte belongs to no field and must not
  // change the result. Writing raw bytes here checks the layout without relying on the setters
  // that built the record.
  const uint8_t head[] = {15, 4, 199, 7, 0x5A, 9, 5, 13};
  for (int i = 0; i < 8; ++i) log[i] = static_cast<char>(head[i]);
  ASSERT_TRUE(Read(log).returned());
  EXPECT_EQ(g_run.Uploads[0].Date, "15-Apr-91");
  EXPECT_EQ(g_run.Uploads[0].Time, "13:05:09");
}

TEST_F(ReadLogTest, NamesAreShortenedToEightThreeAndUpperCased) {
  std::string name79(79, 'A');
  // Replaces the first seven letters with a folder of equal length, so the name stays at 79
  // characters and its last part is 72 letters, cut to eight.
  name79.replace(0, 7, "C:\\DIR\\");
  ASSERT_TRUE(
      Read(LogOf({{.name = "c:\\incoming\\verylongname.text"}, {.status = ' ', .name = name79}}))
          .returned());
  EXPECT_EQ(g_run.Uploads[0].Path, "C:\\INCOMING\\VERYLONG.TEX");
  // 79 characters with no NUL: the status byte after it is not part of the name.
  EXPECT_EQ(g_run.Uploads[1].Path, "C:\\DIR\\AAAAAAAA");
}

TEST_F(ReadLogTest, SeventyNineCharacterNameIsTakenWhole) {
  // A name already in 8.3 form all the way, exactly 79 characters.
  std::string name = "C:\\";
  // 3 characters for the drive, 4 * 13 = 52 for the folders and 24 for the last stretch make 79.
  // As every part already fits 8.3, a lost last character could not be put down to shortening.
  for (int i = 0; i < 4; ++i) name += "ABCDEFGH.ABC\\";
  name += "ABCDEFGH\\ABCDEFGH\\ABCDEF";
  ASSERT_EQ(name.size(), 79u);
  ASSERT_TRUE(Read(LogOf({{.status = ' ', .name = name}})).returned());
  EXPECT_EQ(g_run.Uploads[0].Path, name);
}

TEST_F(ReadLogTest, DescriptionsAreTrimmedThenCutTo45) {
  struct Case {
    std::string raw, stored;
  };
  // The third case fixes the order of the two steps. Its text ends in "w", so trimming finds
  // nothing, and the cut to 45 then leaves 44 letters and one blank. Cutting first and trimming
  // after would lose that blank.
  const Case cases[] = {
      {std::string(80, 'x'), std::string(45, 'x')},
      {std::string(46, 'y') + std::string(34, ' '), std::string(45, 'y')},
      {std::string(44, 'z') + "  w", std::string(44, 'z') + " "},  // a 45th blank stays
      {std::string(80, ' '), ""},
      {"Mixed Case stays", "Mixed Case stays"},
  };
  std::vector<Rec> recs;
  for (const Case& c : cases) recs.push_back({.description = c.raw});
  ASSERT_TRUE(Read(LogOf(recs)).returned());
  // Entry i belongs to case i because uploads are stored in log order, and these five stay well
  // under the 60 a list holds.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(g_run.Uploads[i].Description, cases[i].stored) << i;
  }
}

TEST_F(ReadLogTest, AbortedAndDuplicateTransfersAreReportedNotStored) {
  // Status 'A' and 'D' are reported for both directions, even when the name is empty, which gives
  // the bare " was Aborted!". An unknown status, an unknown direction and an empty name on a
  // finished transfer are passed over without a word. None of the eight is stored.
  ASSERT_TRUE(Read(LogOf({
                       {.direction = 'R', .status = 'A', .name = "c:\\up\\demo.zip"},
                       {.direction = 'S', .status = 'D', .name = "c:\\files\\dup.zip"},
                       {.direction = 'S', .status = 'A', .name = "c:\\files\\sent.zip"},
                       {.direction = 'R', .status = 'D', .name = "c:\\up\\again.zip"},
                       {.direction = 'R', .status = 'X', .name = "c:\\up\\odd.zip"},
                       {.direction = 'R', .status = 'A', .name = ""},
                       {.direction = 'Q', .status = ' ', .name = "c:\\up\\other.zip"},
                       {.direction = 'R', .status = ' ', .name = ""},
                   }))
                  .returned());
  EXPECT_EQ(g_run.UploadCount, 0);
  EXPECT_EQ(g_run.DownloadCount, 0);
  EXPECT_EQ(console.written,
            "C:\\UP\\DEMO.ZIP was Aborted!\r\n"
            "C:\\FILES\\DUP.ZIP was a Duplicate!\r\n"
            "C:\\FILES\\SENT.ZIP was Aborted!\r\n"
            "C:\\UP\\AGAIN.ZIP was a Duplicate!\r\n"
            " was Aborted!\r\n");
}

TEST_F(ReadLogTest, AFullListStopsTheWholeLog) {
  for (char full : {'R', 'S'}) {
    std::vector<Rec> recs(61, Rec{.direction = full, .name = "c:\\x\\f.zip"});
    // The log becomes 60 records one way, one the other way, then a 61st of the first kind. If a
    // full list only skipped its own kind, the late record would be stored and the other count
    // would be 1.
    recs.insert(recs.begin() + 60,
                Rec{.direction = full == 'R' ? 'S' : 'R', .name = "c:\\x\\late.zip"});
    // The counts of the first pass must not carry into the second, which fills the other list.
    g_run = RunState{};
    g_run.TransferLogFile = "T$R$V$K.TMP";
    ASSERT_TRUE(Read(LogOf(recs)).returned());
    const int16_t filled = full == 'R' ? g_run.UploadCount : g_run.DownloadCount;
    const int16_t other = full == 'R' ? g_run.DownloadCount : g_run.UploadCount;
    EXPECT_EQ(filled, 60) << full;
    EXPECT_EQ(other, 0) << full;  // the record after the 60th is not read
    // Closes the logs before the next pass writes and opens a new one under the same name.
    ASSERT_TRUE(RunStep(CloseLogs).returned());
  }
}

TEST_F(ReadLogTest, TwoRecordsForOneFileGiveTwoEntries) {
  // Both records use the default name; they are neither merged nor reported as duplicates, since
  // only the status byte decides that.
  ASSERT_TRUE(Read(LogOf({{.description = "one"}, {.description = "two"}})).returned());
  ASSERT_EQ(g_run.UploadCount, 2);
  EXPECT_EQ(g_run.Uploads[0].Path, g_run.Uploads[1].Path);
  EXPECT_EQ(g_run.Uploads[1].Description, "two");
}

TEST_F(ReadLogTest, APartialRecordIsAReadFailureAfterTheWholeOnes) {
  // 100 bytes are less than one 236-byte record. The failure code is also 100 but has nothing to
  // do with that length: the 10 stray bytes further down give the same code.
  test::StepOutcome partial = Read(std::string(100, 'x'));
  ASSERT_TRUE(partial.failed());
  EXPECT_EQ(partial.failure_code, 100);
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(ReadLog)");

  g_run = RunState{};
  g_run.TransferLogFile = "T$R$V$K.TMP";
  // The whole record is stored before the read of the rest fails, so the failure does not take
  // back entries already made.
  test::StepOutcome tail = Read(LogOf({{}}) + std::string(10, 'x'));
  ASSERT_TRUE(tail.failed());
  EXPECT_EQ(tail.failure_code, 100);
  EXPECT_EQ(g_run.UploadCount, 1);
}

TEST_F(ReadLogTest, MissingLogStopsWithItsMessage) {
  // No log was written to the directory, so OpenLogs is run directly instead of through Read,
  // which would create one.
  test::StepOutcome open = RunStep(OpenLogs);
  EXPECT_TRUE(open.stopped());
  EXPECT_EQ(console.written, "Bimodem's Internal Log File NOT found!\r\n");
}

TEST_F(ReadLogTest, EmptyLogIsDeletedSilently) {
  // An empty log ends the run in OpenLogs as a stop, not a failure, and the file is removed there
  // without CloseLogs being run.
  EXPECT_TRUE(Read("").stopped());
  EXPECT_FALSE(dir.Exists("T$R$V$K.TMP"));
  EXPECT_EQ(console.written, "");
}

TEST_F(ReadLogTest, LogFoundInAnyLetterCaseAndDeletedAtClose) {
  // The file is on disk in lower case while g_run names it in upper case; opening and deleting
  // must both find it. The inner braces give one record made of the defaults.
  dir.Write("t$r$v$k.tmp", LogOf({{}}));
  ASSERT_TRUE(RunStep(OpenLogs).returned());
  ASSERT_TRUE(RunStep(ReadLog).returned());
  ASSERT_TRUE(RunStep(CloseLogs).returned());
  EXPECT_FALSE(dir.Exists("t$r$v$k.tmp"));
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(CloseLogs)");
}

TEST_F(ReadLogTest, TextLogIsOpenedOnlyWhenEnabledAndNamed) {
  // Written only so that the BIMODEM folder exists; otherwise the text log could not be created in
  // it.
  dir.Write("BIMODEM/x", "");
  // Enabled without a name: switched off for the rest of the run, nothing created.
  g_run.TextLogEnabled = true;
  g_run.TextLogFile = "";
  ASSERT_TRUE(Read(LogOf({{}})).returned());
  EXPECT_FALSE(g_run.TextLogEnabled);
  ASSERT_TRUE(RunStep(CloseLogs).returned());

  // Named but not enabled: not created.
  g_run.TextLogEnabled = false;
  g_run.TextLogFile = "C:\\BIMODEM\\BIMODEM.LOG";
  ASSERT_TRUE(Read(LogOf({{}})).returned());
  ASSERT_TRUE(RunStep(CloseLogs).returned());
  EXPECT_FALSE(dir.Exists("BIMODEM/BIMODEM.LOG"));

  // Enabled and named: created when missing; opened in place of its end mark when present.
  g_run.TextLogEnabled = true;
  ASSERT_TRUE(Read(LogOf({{}})).returned());
  // Lines go in through OpenTextLog, between OpenLogs and CloseLogs of the same round.
  OpenTextLog().WriteLine("first");
  ASSERT_TRUE(RunStep(CloseLogs).returned());
  // Puts the end mark 0x1A after the first line. The second line must replace it, so the final
  // text has both lines and no 0x1A between them.
  dir.Write("BIMODEM/BIMODEM.LOG", dir.Read("BIMODEM/BIMODEM.LOG") + "\x1A");
  ASSERT_TRUE(Read(LogOf({{}})).returned());
  OpenTextLog().WriteLine("second");
  ASSERT_TRUE(RunStep(CloseLogs).returned());
  EXPECT_EQ(dir.Read("BIMODEM/BIMODEM.LOG"), "first\r\nsecond\r\n");
}

TEST_F(ReadLogTest, TextLogThatCannotBeCreatedIsARunFailure) {
  g_run.TextLogEnabled = true;
  // The folder does not exist, so the file cannot be created. OpenLogs fails before ReadLog is
  // reached, and the transfer log stays on disk with its records.
  g_run.TextLogFile = "C:\\NODIR\\BIMODEM.LOG";
  test::StepOutcome open = Read(LogOf({{}}));
  EXPECT_TRUE(open.failed());
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(OpenLogs)");
  EXPECT_TRUE(dir.Exists("T$R$V$K.TMP"));
}

}  // namespace
}  // namespace tarvik
