/*
 * Pins the exact text of transfer times and cost lines, including the forms that leave the time
 * out when the speed is zero.
 */
#include "zmodem/download_cost.h"

#include <gtest/gtest.h>

namespace tarvik::zmodem {
namespace {

TEST(DownloadCost, TimeAtTheLineSpeedRoundedUp) {
  // The expected times count ten bits to a byte: 70872 bytes at 2400 bps take 295.3 seconds,
  // rounded up to 296, which is 4:56.
  struct Case {
    uint64_t bytes;
    uint32_t bps;
    const char* time;
  } cases[] = {{0, 2400, "0:00"},           {1, 2400, "0:01"},          {70872, 2400, "4:56"},
               {3600000, 10000, "1:00:00"}, {5000000, 300, "46:17:47"}, {1000, 0, ""}};
  for (const Case& c : cases) EXPECT_EQ(TransferTime(c.bytes, c.bps), c.time) << c.bytes;
  EXPECT_EQ(ChoiceCostText("README.TXT", 16, 9600), "README.TXT: 16 bytes, 0:01 at 9600 bps");
  EXPECT_EQ(ChoiceCostText("README.TXT", 16, 0), "README.TXT: 16 bytes");
  EXPECT_EQ(BatchCostText(1, 16, 0, 84),
            "Total: 1 file, 16 bytes; allowance left after it: 84 bytes");
}

}  // namespace
}  // namespace tarvik::zmodem
