/*
 * Checks the login-time credit a caller earns for sending more than he receives, first as plain
 * arithmetic through CreditedLoginSeconds, then through GetTimeStats, which takes its inputs from
 * g_run and writes the result into the caller record.
 */
#include "config/time_stats.h"

#include <gtest/gtest.h>

#include "run/run_state.h"

namespace tarvik {
namespace {

struct CreditCase {
  const char* what;
  int32_t login;
  int16_t up, down;
  const char* baud;
  int32_t expected;
};

TEST(TimeCredit, AddsSecondsPerSurplusKilobyteBySpeed) {
  // The surplus is up minus down, times the seconds per KB for the speed: (200 - 50) * 4 = 600, so
  // 3600 becomes 4200. Only a sum above 86400 wraps: 86000 + 800 = 86800 gives 400, while 85600 +
  // 800 stays 86400.
  const CreditCase cases[] = {
      {"2400: 150 KB surplus at 4 s", 3600, 200, 50, "2400", 4200},
      {"1200: 8 s per KB", 0, 5000, 0, "1200", 40000},
      {"300: 34 s per KB", 100, 10, 0, "300", 440},
      {"9600 and above: 1 s per KB", 100, 10, 0, "9600", 110},
      {"4800 gives no credit", 3600, 200, 50, "4800", 3600},
      {"0 gives no credit", 3600, 200, 50, "0", 3600},
      {"no speed text gives no credit", 3600, 200, 50, "", 3600},
      {"equal transfers give no credit", 3600, 50, 50, "2400", 3600},
      {"more received than sent gives no credit", 3600, 10, 50, "2400", 3600},
      {"past a whole day wraps once", 86000, 200, 0, "2400", 400},
      {"exactly a whole day stays", 85600, 200, 0, "2400", 86400},
  };
  for (const CreditCase& c : cases) {
    EXPECT_EQ(CreditedLoginSeconds(c.login, c.up, c.down, c.baud), c.expected) << c.what;
  }
}

TEST(TimeCredit, StepChangesOnlyTheLoginTimeAndTagsItself) {
  g_run = RunState{};
  // Neighbouring bytes differ, so a stray or shifted write shows up in the comparison below.
  for (std::size_t i = 0; i < CallerRecord::kSize; ++i) g_run.Caller.bytes()[i] = uint8_t(i);
  g_run.Caller.SetLoginSeconds(3600);
  auto before = g_run.Caller.bytes();
  g_run.UploadKB = 200;
  g_run.DownloadKB = 50;
  g_run.BaudText = "2400";
  GetTimeStats();
  EXPECT_EQ(g_run.CurrentProcedure, "Procedure(GetTimeStats)");
  EXPECT_EQ(g_run.Caller.LoginSeconds(), 4200);
  auto after = g_run.Caller.bytes();
  for (std::size_t i = 0; i < CallerRecord::kSize; ++i) {
    // The four bytes of the login time are the only ones allowed to change.
    if (i >= CallerRecord::kLoginSecondsAt && i < CallerRecord::kLoginSecondsAt + 4) continue;
    EXPECT_EQ(after[i], before[i]) << "byte " << i;
  }
}

}  // namespace
}  // namespace tarvik
