// How the check's findings are printed: colours only for a terminal, never a byte from the
// board's files that could steer one, and the closing line that matches the exit code.
#include <gtest/gtest.h>

#include "check/check_report.h"

namespace tarvik {
namespace {

TEST(CheckReport, PlainLinesCarryNoEscapeSequences) {
  CheckReport report;
  report.Add(Verdict::kOk, "drive C: fine");
  report.Add(Verdict::kFail, "caller \"EVIL\x1b[2J\"", "fix\x07 it");
  std::string plain = report.Render(false);
  EXPECT_EQ(plain,
            "ok    drive C: fine\n"
            "FAIL  caller \"EVIL?[2J\" -- fix? it\n"
            "A run stops before the transfer: 1 problem.\n");
  EXPECT_FALSE(report.ReachesTransfer());
  std::string coloured = report.Render(true);
  EXPECT_NE(coloured.find("\x1b[32mok  \x1b[0m  drive C: fine"), std::string::npos) << coloured;
  // Only the verdicts are coloured: the board's bytes stay defused on a terminal too.
  EXPECT_NE(coloured.find("EVIL?[2J"), std::string::npos);
}

TEST(CheckReport, WarningsAndNotesStillReachTheTransfer) {
  CheckReport report;
  report.Add(Verdict::kWarn, "upload directory missing", "create it");
  report.Add(Verdict::kNote, "line not open now");
  report.AddFirst(Verdict::kOk, "drive C:");
  EXPECT_TRUE(report.ReachesTransfer());
  EXPECT_EQ(report.items().front().text, "drive C:");
  EXPECT_NE(report.Render(false).find("A run reaches the transfer.\n"), std::string::npos);
}

}  // namespace
}  // namespace tarvik
