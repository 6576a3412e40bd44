#include "config/time_stats.h"

#include "run/current_procedure.h"
#include "run/run_state.h"

namespace tarvik {

namespace {
constexpr int64_t kSecondsPerDay = 86400;
}  // namespace

// About the seconds one kilobyte takes at 1200, 2400, 300 and 9600 bits per second.
int TimeCreditFactor(std::string_view baud_text) {
  if (baud_text.empty()) return 0;
  switch (baud_text.front()) {
    case '1':
      return 8;
    case '2':
      return 4;
    case '3':
      return 34;
    case '9':
      return 1;
    default:
      return 0;
  }
}

int32_t CreditedLoginSeconds(int32_t login_seconds, int16_t upload_kb, int16_t download_kb,
                             std::string_view baud_text) {
  if (upload_kb <= download_kb) return login_seconds;
  int factor = TimeCreditFactor(baud_text);
  if (factor == 0) return login_seconds;
  int64_t seconds = int64_t{login_seconds} + (int64_t{upload_kb} - download_kb) * factor;
  // Exactly one day stays as it is; only a time past it wraps.
  if (seconds > kSecondsPerDay) seconds -= kSecondsPerDay;
  // A nonsense time from the board wraps as the record's 32-bit field does.
  return static_cast<int32_t>(static_cast<uint32_t>(seconds));
}

void GetTimeStats() {
  g_run.CurrentProcedure = tags::kGetTimeStats;
  CallerRecord& caller = g_run.Caller;
  caller.SetLoginSeconds(CreditedLoginSeconds(caller.LoginSeconds(), g_run.UploadKB,
                                              g_run.DownloadKB, g_run.BaudText));
}

}  // namespace tarvik
