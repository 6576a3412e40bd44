#include "transfer/bimodem_command.h"

#include "util/text.h"

namespace tarvik {

std::string BaudTextFor(uint16_t baud_rate) {
  if (baud_rate >= 9600) return "9600";
  return std::to_string(baud_rate);
}

std::string AllowanceTextFor(int16_t today_download_kb, int16_t daily_limit_kb) {
  if (today_download_kb <= 0) return std::to_string(daily_limit_kb) + "000";
  if (today_download_kb >= daily_limit_kb) return "10";
  // Both are 16-bit and today is above 0, so the difference stays within 16 bits.
  return std::to_string(daily_limit_kb - today_download_kb) + "000";
}

std::string BimodemTail(const BimodemValues& v) {
  Text<kBimodemTailLimit> tail;
  tail += " /C ";
  tail += v.config_file;
  tail += kTransferLogSwitch;
  tail += v.transfer_log;
  tail += " /B ";
  tail += v.baud;
  tail += " /S ";
  tail += v.allowance;
  tail += " /T ";
  tail += v.minutes;
  tail += " /E0 /F";
  return tail.str();
}

std::string BimodemScreenLine(std::string_view program, const BimodemValues& v) {
  std::string line = "\xFE ";
  line += program;
  line += " /C ";
  line += v.config_file;
  line += " /B ";
  line += v.baud;
  line += " /S ";
  line += v.allowance;
  line += " /T ";
  line += v.minutes;
  line += " /E0 /F";
  return line;
}

std::optional<std::string_view> BimodemFailureMessage(uint8_t exit_code) {
  switch (exit_code) {
    case 100:
      return "Loss of Carrier!";
    case 101:
      return "Remote is altered version of Bimodem!";
    case 102:
      return "CTS was initially OFF!";
    case 103:
      return "Can NOT Establish Connection!";
    default:
      return std::nullopt;
  }
}

}  // namespace tarvik
