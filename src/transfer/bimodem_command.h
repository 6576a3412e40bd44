// The pieces of the transfer program's command line and the meaning of its exit codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/dos_error.h"

namespace tarvik {

// The tail never exceeds this; what lies beyond is not passed.
inline constexpr std::size_t kBimodemTailLimit = 79;

// The switch before the transfer log's name: space, slash, the byte 0x10, space.
inline constexpr std::string_view kTransferLogSwitch{" /\x10 ", 4};

struct BimodemValues {
  std::string_view config_file;
  std::string_view transfer_log;
  std::string_view baud;
  std::string_view allowance;
  std::string_view minutes;
};

// Speeds of 9600 and above all count as 9600.
std::string BaudTextFor(uint16_t baud_rate);

// Kilobytes left today with three zeros appended, or "10" when the day's limit is used up.
std::string AllowanceTextFor(int16_t today_download_kb, int16_t daily_limit_kb);

// The command tail, cut to kBimodemTailLimit characters.
std::string BimodemTail(const BimodemValues& v);

// The command as the local screen shows it: whole, without the transfer-log switch.
std::string BimodemScreenLine(std::string_view program, const BimodemValues& v);

// What the run makes of an exit code of 100 or more: the message to show, if any.
std::optional<std::string_view> BimodemFailureMessage(uint8_t exit_code);

// What the run shows when the transfer program was killed by `signal` (0: not known) and the
// run goes on to book what its log records.
std::string KilledProgramMessage(int signal);

// What the run shows when the transfer program named on line 3 is missing, and when it could
// not be started; the set-up check quotes the same words.
std::string NoTransferProgramMessage(std::string_view program);
std::string StartFailureMessage(DosError dos_error);

}  // namespace tarvik
