/*
 * Turns the caller's values into the transfer program's parameters and its outcome into messages.
 * RunBimodem first gets the speed and allowance texts, puts them in a BimodemValues, then builds
 * both the real command tail and the screen line from it through Switches, so the two keep the
 * same order.
 */
#include "transfer/bimodem_command.h"

#include "board/transfer_exit.h"
#include "config/read_limits.h"
#include "util/text.h"

namespace tarvik {

std::string BaudTextFor(uint16_t baud_rate) {
  if (baud_rate >= 9600) return "9600";
  return std::to_string(baud_rate);
}

std::string AllowanceTextFor(int16_t today_download_kb, int16_t daily_limit_kb) {
  // Nothing downloaded, or a negative count, leaves the whole limit. With a limit of 500, a count
  // of 200 gives "300000", and 500 or more gives the exhausted text.
  if (today_download_kb <= 0) return std::to_string(daily_limit_kb) + "000";
  if (today_download_kb >= daily_limit_kb) return std::string(kExhaustedAllowance);
  // Both are 16-bit and today is above 0, so the difference stays within 16 bits.
  return std::to_string(daily_limit_kb - today_download_kb) + "000";
}

namespace {

// The switches and their values in command-line order; the transfer-log switch is the one
// piece the screen leaves out.
std::string Switches(const BimodemValues& v, bool with_transfer_log) {
  // The leading space matters: the program's name is put directly in front of this text.
  std::string s = " /C ";
  s += v.config_file;
  if (with_transfer_log) {
    s += kTransferLogSwitch;
    s += v.transfer_log;
  }
  s += " /B ";
  s += v.baud;
  s += " /S ";
  s += v.allowance;
  s += " /T ";
  s += v.minutes;
  s += " /E0 /F";
  return s;
}

}  // namespace

std::string BimodemTail(const BimodemValues& v) {
  // The switches alone take 27 characters, which leaves 52 for the five values together. The cut
  // falls at the end, so the closing switches are lost first.
  return Text<kBimodemTailLimit>(Switches(v, /*with_transfer_log=*/true)).str();
}

std::string BimodemScreenLine(std::string_view program, const BimodemValues& v) {
  return "\xFE " + std::string(program) + Switches(v, /*with_transfer_log=*/false);
}

std::optional<std::string_view> BimodemFailureMessage(uint8_t exit_code) {
  switch (exit_code) {
    case transfer_exit::kLossOfCarrier:
      return "Loss of Carrier!";
    case transfer_exit::kAlteredRemote:
      return "Remote is altered version of Bimodem!";
    case transfer_exit::kCtsOff:
      return "CTS was initially OFF!";
    case transfer_exit::kNoConnection:
      return "Can NOT Establish Connection!";
    default:
      // No message does not mean success: for a code of 100 or more, LaunchAndJudge still ends the
      // run, silently.
      return std::nullopt;
  }
}

std::string KilledProgramMessage(int signal) {
  std::string by = signal > 0 ? " by signal " + std::to_string(signal) : "";
  return "Transfer program killed" + by + ": booking what its log records.";
}

std::string NoTransferProgramMessage(std::string_view program) {
  return std::string(program) + " NOT found!";
}

std::string StartFailureMessage(DosError dos_error) {
  return "DOS Error #" + std::to_string(dos_error);
}

}  // namespace tarvik
