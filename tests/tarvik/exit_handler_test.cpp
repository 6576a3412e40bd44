// The exit handler's record of run-time failures in Errors.Dat, for the board's operator.
#include "tarvik/exit_handler.h"

#include <gtest/gtest.h>

#include "platform/files/file_fault.h"
#include "run/current_procedure.h"
#include "run/run_state.h"
#include "support/bbs_fixture.h"
#include "support/recording_console.h"
#include "support/temp_dir.h"

namespace tarvik {
namespace {

using test::TempDir;

// Expected once, at the top of the log. Tests compare whole files, so the CR LF ends and the blank
// line count.
const std::string kHeader =
    "The following Error Codes and Addresses were generated!\r\n"
    "Please notify the Tarvik project of these errors.\r\n"
    "\r\n";

// Values are padded with zeros to four digits and carry no prefix, from the lowest to the highest
// 16-bit number.
TEST(HexWord, FourUpperCaseDigits) {
  EXPECT_EQ(HexWord(0), "0000");
  EXPECT_EQ(HexWord(255), "00FF");
  EXPECT_EQ(HexWord(0xABCD), "ABCD");
  EXPECT_EQ(HexWord(65535), "FFFF");
}

// Each test runs with a fresh temporary directory as its working directory, which is where the
// handler puts Errors.Dat, and with a console that records what is shown.
class ErrorLog : public ::testing::Test {
 protected:
  ErrorLog() : here_(dir.path()) {}

  // Plays the end of a failed run: the handler takes the procedure from the global run state and
  // the code and address from the ending. It changes the ending in place, so the changed one is
  // returned for checking.
  RunEnding Failure(int code, uint16_t segment, uint16_t offset, const char* tag) {
    g_run.CurrentProcedure = tag;
    RunEnding ending{code, FailureAddress{segment, offset}};
    ExitHandler(ending);
    return ending;
  }

  TempDir dir;
  test::RecordingConsole console;

 private:
  // Declared after dir, so it is built once the directory exists and destroyed first, leaving the
  // directory before that is removed.
  test::ScopedChdir here_;
};

TEST_F(ErrorLog, FirstFailureWritesTheHeaderLaterOnesTwoLines) {
  // A zero segment alone does not make the address zero: 0 and 255 are recorded as 0000:00FF.
  RunEnding first = Failure(201, 0, 255, tags::kReadLog);
  EXPECT_EQ(first.exit_code, 201);
  EXPECT_TRUE(first.address.IsZero());  // recorded: nothing more is shown
  EXPECT_EQ(dir.Read("Errors.Dat"),
            kHeader + "Error Code Generated: 201 Address: 0000:00FF\r\nProcedure(ReadLog)\r\n");
  // This tag is expected with a space before its bracket, unlike ReadLog's, and the header must
  // not come again.
  Failure(101, 0x1A2B, 0x0042, tags::kPromptForDescription);
  EXPECT_EQ(dir.Read("Errors.Dat"), kHeader +
                                        "Error Code Generated: 201 Address: 0000:00FF\r\n"
                                        "Procedure(ReadLog)\r\n"
                                        "Error Code Generated: 101 Address: 1A2B:0042\r\n"
                                        "Procedure (PromptForDescription)\r\n");
  EXPECT_EQ(console.written, "");
}

// The exit code does not decide whether a record is written: 255 with an empty address leaves no
// log, and an existing log keeps its bytes.
TEST_F(ErrorLog, EndsWithoutAFailureWriteNothing) {
  RunEnding normal{0, {}};
  ExitHandler(normal);
  EXPECT_FALSE(dir.Exists("Errors.Dat"));
  RunEnding ctrl_break{255, {}};
  ExitHandler(ctrl_break);
  EXPECT_EQ(ctrl_break.exit_code, 255);
  EXPECT_FALSE(dir.Exists("Errors.Dat"));
  dir.Write("Errors.Dat", "earlier\r\n");
  ExitHandler(normal);
  EXPECT_EQ(dir.Read("Errors.Dat"), "earlier\r\n");
}

// 1A is the DOS end-of-file mark. The record must replace it, since DOS programs reading text stop
// there, and the header already present is not repeated.
TEST_F(ErrorLog, AppendsAfterAnEndMark) {
  dir.Write("Errors.Dat", kHeader + "\x1A");
  Failure(2, 1, 2, tags::kReadConfig);
  EXPECT_EQ(dir.Read("Errors.Dat"),
            kHeader + "Error Code Generated: 2 Address: 0001:0002\r\nProcedure(ReadConfig)\r\n");
}

TEST_F(ErrorLog, LogThatCannotBeWrittenBecomesTheFailureAndIsShown) {
  // A directory of the same name makes opening the log fail even for root.
  std::filesystem::create_directory(dir.path() / "Errors.Dat");
  RunEnding ending = Failure(101, 1, 2, tags::kUploads);
  // The log's own failure, 5, takes the place of the 101 that was to be recorded, and the address
  // stays set so that the message is shown.
  EXPECT_EQ(ending.exit_code, 5);
  EXPECT_FALSE(ending.address.IsZero());
  // Compares only the start of the text, as the address after it is not fixed.
  EXPECT_EQ(console.written.rfind("Runtime error 5 at ", 0), 0u) << console.written;
}

// A zero address means there is nothing to report, so a failure mapped to zero would go unseen.
TEST(FailureAddress, NeverZeroForARealFailure) {
  EXPECT_FALSE(FailureAddress::From(std::source_location::current()).IsZero());
}

// Whole runs of the door in which a write fails: the exit code is the failure number and
// the log names the step in progress.
TEST(ErrorLogOfARun, FailuresAreTracedToTheirSteps) {
  // Without the switch no write would fail and the runs below would prove nothing.
  if (!kFaultInjection) GTEST_SKIP() << "built without the file fault switch";
  struct Case {
    const char* failing_file;
    const char* tag;
  };
  const Case cases[] = {
      {"PATHS.LST", "Procedure(ReadConfig)"},       // written by WritePathList
      {"EXITINFO.$$$", "Procedure(GetTimeStats)"},  // the caller record, written anew
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing_file);
    test::BbsFixture board;
    board.WriteScenario(
        "record|R| |15|4|1991|13|5|20|C:\\UP\\HAS.ZIP|Came with one\n"
        "file|C:\\UP\\HAS.ZIP|100\nexit|0\n");
    test::ProcessOptions options;
    options.env["TARVIK_FAIL_WRITE"] = c.failing_file;
    // The first run creates the log with its header, and the second on the same board must only
    // append to it.
    for (int run = 1; run <= 2; ++run) {
      test::ProcessResult r = board.RunDoor({}, options);
      EXPECT_EQ(r.exit_code, 101) << r.output;
    }
    std::string log = board.dir.Read("Errors.Dat");
    std::size_t header = log.find(kHeader);
    EXPECT_EQ(header, 0u) << log;
    // Searching from position 1 passes over the header at 0 and would find a second copy.
    EXPECT_EQ(log.find(kHeader, 1), std::string::npos) << "one header only";
    // The line ends on both sides make the tag match as a whole line only.
    std::string record = std::string("\r\n") + c.tag + "\r\n";
    std::size_t first = log.find(record);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(record, first + 1), std::string::npos) << log;
    EXPECT_NE(log.find("Error Code Generated: 101 Address: "), std::string::npos);
    EXPECT_EQ(log.find("Address: 0000:0000"), std::string::npos);
  }
}

}  // namespace
}  // namespace tarvik
