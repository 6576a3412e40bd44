// The lines of the logs the door and tarvik-zmodem share with the board, byte for byte.
#include "board/log_lines.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

TEST(LogLines, TextLogLinesOfTheDoorAndOfTarvikZmodem) {
  EXPECT_EQ(TextLogLine("15-Apr-91", "13:05:09", "C:\\UP\\GOOD.ZIP", "JOHN DOE", kDoorTextLogEnd),
            "15-Apr-91 13:05:09 C:\\UP\\GOOD.ZIP - JOHN DOE  - BiModem");
  EXPECT_EQ(
      TextLogLine("02-Jan-27", "09:00:01", "C:\\UP\\BIG.ZIP", "upload aborted", kZmodemTextLogEnd),
      "02-Jan-27 09:00:01 C:\\UP\\BIG.ZIP - upload aborted - tarvik-zmodem");
}

TEST(LogLines, SystemLogLines) {
  EXPECT_EQ(SystemLogLine("14:02:11", kSystemLogUpload, "C:\\UP\\STARFALL.ZIP"),
            "> 14:02:11  Upload [Bimodem] C:\\UP\\STARFALL.ZIP");
  EXPECT_EQ(SystemLogLine("14:07:30", kSystemLogDownload, "C:\\FILES\\GAMES\\TETRIS.ZIP"),
            "> 14:07:30  Download [Bimodem] C:\\FILES\\GAMES\\TETRIS.ZIP");
}

}  // namespace
}  // namespace tarvik
