/*
 * Runs WritePathList, which goes through the areas in Files.RA and writes the paths open to the
 * caller, one per line, to the file named by g_run.PathListFile. A test sets the caller's level
 * and flags, writes an area file, runs the step and compares the resulting list. The outcomes
 * differ by cause: a missing area file stops the run before the old list is touched, whereas a
 * list that cannot be written is a failure with a code.
 */
#include "config/config_steps.h"
#include "config_step_fixture.h"
#include "platform/files/file_fault.h"

namespace tarvik::test {
namespace {

class WritePathListTest : public ConfigStepTest {
 protected:
  WritePathListTest() {
    g_run.PathListFile = "C:\\BIMODEM\\PATHS.LST";
    // The list's directory has to exist before the step runs, since some tests have no old list
    // there to begin with.
    std::filesystem::create_directories(dir.path() / "BIMODEM");
  }

  // Goes through a complete record, so the step reads level and flags from the same bytes it would
  // find after a real read.
  void SetCaller(uint16_t security, std::array<uint8_t, 4> flags) {
    CallerSpec spec;
    spec.security = security;
    spec.flags = flags;
    std::string record = MakeExitInfo(spec);
    std::copy(record.begin(), record.end(), g_run.Caller.bytes().begin());
  }
  std::string PathList() const { return dir.Read("BIMODEM/PATHS.LST"); }
};

TEST_F(WritePathListTest, ListsTheAreasTheCallersLevelAndFlagsReach) {
  // Level 100 admits areas asking 100 or less, so 101 is left out. The two flag areas ask only
  // level 10, which leaves the flags to decide: the caller's 3 meets a 2 but not a 4.
  SetCaller(100, {3, 0, 0, 0});
  dir.Write("Files.RA", MakeFilesRa({
                            {"Equal level", "C:\\FILES\\SAME\\", 100, {0, 0, 0, 0}},
                            {"Higher level", "C:\\FILES\\HIGH\\", 101, {0, 0, 0, 0}},
                            {"Flag level met", "C:\\FILES\\FLAG\\", 10, {2, 0, 0, 0}},
                            {"Flag too high", "C:\\FILES\\NOFLAG\\", 10, {4, 0, 0, 0}},
                            {"Low level", "D:\\LOW", 0, {0, 0, 0, 0}},
                        }));
  ASSERT_TRUE(RunStep(WritePathList).returned());
  // Paths come out in file order and exactly as stored, with or without a closing backslash.
  EXPECT_EQ(PathList(), CrLfLines({"C:\\FILES\\SAME\\", "C:\\FILES\\FLAG\\", "D:\\LOW"}));
  // No tag of its own: a failure here belongs to the configuration reading.
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(Before)");
}

TEST_F(WritePathListTest, AnEmptyRecordEndsTheList) {
  SetCaller(100, {0, 0, 0, 0});
  dir.Write("Files.RA", MakeFilesRa({{"One", "C:\\ONE", 10, {}},
                                     {"", "C:\\EMPTY", 10, {}},
                                     {"Three", "C:\\THREE", 10, {}}}));
  ASSERT_TRUE(RunStep(WritePathList).returned());
  EXPECT_EQ(PathList(), CrLfLines({"C:\\ONE"}));
}

TEST_F(WritePathListTest, APartialLastRecordEndsTheListQuietly) {
  SetCaller(100, {0, 0, 0, 0});
  std::string two = MakeFilesRa({{"One", "C:\\ONE", 10, {}}, {"Two", "C:\\TWO", 10, {}}});
  // A record takes 126 bytes, so this keeps the first whole and cuts the second after 60.
  dir.Write("Files.RA", two.substr(0, 126 + 60));
  ASSERT_TRUE(RunStep(WritePathList).returned());
  EXPECT_EQ(PathList(), CrLfLines({"C:\\ONE"}));
}

TEST_F(WritePathListTest, NoQualifyingAreaGivesAnEmptyFileInPlaceOfTheOldOne) {
  SetCaller(5, {0, 0, 0, 0});
  dir.Write("BIMODEM/PATHS.LST", "old list\r\n");
  dir.Write("Files.RA", MakeFilesRa({{"Files", "C:\\FILES", 10, {}}}));
  ASSERT_TRUE(RunStep(WritePathList).returned());
  // Checked separately so that an empty result means an empty file, not a missing one.
  EXPECT_TRUE(dir.Exists("BIMODEM/PATHS.LST"));
  EXPECT_EQ(PathList(), "");
}

// The list is written over the old one in place: an old list longer than the new one leaves
// none of its tail, and one shorter is simply overwritten.
TEST_F(WritePathListTest, TheNewListReplacesAnOldOneOfAnyLength) {
  SetCaller(100, {0, 0, 0, 0});
  dir.Write("Files.RA", MakeFilesRa({{"One", "C:\\ONE", 10, {}}}));
  // The new list is 8 bytes long, so these cover an old file that is longer, shorter and empty.
  for (const char* old : {"C:\\A\r\nC:\\MUCH\\LONGER\\THAN\\THE\\NEW\\ONE\r\n", "X", ""}) {
    SCOPED_TRACE(old);
    dir.Write("BIMODEM/PATHS.LST", old);
    ASSERT_TRUE(RunStep(WritePathList).returned());
    EXPECT_EQ(PathList(), CrLfLines({"C:\\ONE"}));
  }
}

TEST_F(WritePathListTest, WritingFollowsTheLastProgressTextOnRowOne) {
  SetCaller(100, {0, 0, 0, 0});
  dir.Write("Files.RA", MakeFilesRa({}));
  // Leaves the cursor just behind the text, where the step must carry on without placing it or
  // clearing the row.
  ConsoleGotoXY(1, 1);
  ConsoleWrite("Reading ExitInfo.BBS    ");
  ASSERT_TRUE(RunStep(WritePathList).returned());
  EXPECT_EQ(Row1(), "Reading ExitInfo.BBS    Writing: C:\\BIMODEM\\PATHS.LST");
  EXPECT_EQ(console.written.substr(console.written.size() - 2), "\r\n");
}

TEST_F(WritePathListTest, MissingAreaFileStopsAndLeavesTheOldList) {
  SetCaller(100, {0, 0, 0, 0});
  dir.Write("BIMODEM/PATHS.LST", "old list\r\n");
  ASSERT_TRUE(RunStep(WritePathList).stopped());
  EXPECT_NE(console.written.find("Cannot locate Files.RA file!\r\n"), std::string::npos);
  // Holds only while the area file is opened before the list is; the other order would empty the
  // old list first.
  EXPECT_EQ(PathList(), "old list\r\n");
}

TEST_F(WritePathListTest, AListThatCannotBeWrittenIsARunTimeFailure) {
  if (!kFaultInjection) GTEST_SKIP() << "built without the file fault switch";
  SetCaller(100, {0, 0, 0, 0});
  dir.Write("Files.RA", MakeFilesRa({{"Files", "C:\\FILES", 10, {}}}));
  // The fault is matched by file name, so reading Files.RA still works and the failure comes from
  // the list alone.
  ScopedEnv full_disk("TARVIK_FAIL_WRITE", "PATHS.LST");
  StepOutcome out = RunStep(WritePathList);
  ASSERT_TRUE(out.failed());
  EXPECT_EQ(out.failure_code, kShortWrite);
}

}  // namespace
}  // namespace tarvik::test
