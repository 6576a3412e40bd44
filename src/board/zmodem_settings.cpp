/*
 * Builds the settings from their defaults, replacing each one whose environment variable is set
 * and well formed. A malformed port, idle time, protocol list or hold limit adds a line to
 * `problems` and reading goes on, so one call reports them all. The door's configuration is read
 * last, for the two file names taken from it.
 */
#include "board/zmodem_settings.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "board/tarvik_config_line.h"
#include "platform/os/environment.h"
#include "util/text_file.h"

namespace tarvik {

namespace {

// The door's own configuration in the working directory, read as the door reads it.
TarvikConfig DoorConfig() {
  TextReader cfg;
  // A configuration that cannot be opened gives empty file names and is not reported as a problem.
  if (TextReader::Open(kDefaultConfigFile, &cfg) != kDosOk) return {};
  TarvikConfig config = ReadTarvikConfigLines(cfg);
  cfg.Close();
  return config;
}

// A whole positive number of at most `most`; nothing otherwise.
std::optional<uint64_t> PositiveNumber(const std::string& text, uint64_t most) {
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "7d" parses as 7 and is refused
  // only because `end` falls short of the text's end.
  if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > most) {
    return std::nullopt;
  }
  return value;
}

// Letters of Z, Y, X and K in either case, each once, at least one.
std::optional<std::string> ProtocolLetters(const std::string& text) {
  std::string letters;
  for (char c : text) {
    char up = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (std::string_view("ZYXK").find(up) == std::string_view::npos) return std::nullopt;
    // Repeats are judged after the change to upper case, so "zZ" is refused.
    if (letters.find(up) != std::string::npos) return std::nullopt;
    letters.push_back(up);
  }
  if (letters.empty()) return std::nullopt;
  return letters;
}

}  // namespace

ZmodemSettings ReadZmodemSettings(std::vector<std::string>* problems) {
  ZmodemSettings s;
  if (auto port = GetEnv("TARVIK_ZMODEM_PORT")) {
    // The length is tested first, so that index 3 exists when it is read; "com1" in lower case is
    // refused.
    if (port->size() != 4 || (*port)[3] < '1' || (*port)[3] > '4' ||
        (*port).compare(0, 3, "COM") != 0) {
      problems->push_back("TARVIK_ZMODEM_PORT must be COM1, COM2, COM3 or COM4");
    } else {
      s.port = (*port)[3] - '0';
    }
  }
  if (auto idle = GetEnv("TARVIK_ZMODEM_IDLE")) {
    unsigned seconds = 0;
    auto [end, ec] = std::from_chars(idle->data(), idle->data() + idle->size(), seconds);
    // A number too large for `unsigned` sets `ec` and is refused, not wrapped.
    if (ec != std::errc() || end != idle->data() + idle->size() || seconds == 0) {
      problems->push_back("TARVIK_ZMODEM_IDLE must be a number of seconds");
    } else {
      s.idle = std::chrono::seconds(seconds);
    }
  }
  const std::pair<const char*, std::string*> programs[] = {
      {"TARVIK_ZMODEM_RZ", &s.rz},        {"TARVIK_ZMODEM_SZ", &s.sz}, {"TARVIK_ZMODEM_RB", &s.rb},
      {"TARVIK_ZMODEM_SB", &s.sb},        {"TARVIK_ZMODEM_RX", &s.rx}, {"TARVIK_ZMODEM_SX", &s.sx},
      {"TARVIK_ZMODEM_KERMIT", &s.kermit}};
  // Program paths are taken as they stand; whether they can be run is judged in OfferedProtocols.
  for (const auto& [variable, program] : programs) {
    if (auto value = GetEnv(variable)) *program = *value;
  }
  if (auto letters = GetEnv("TARVIK_ZMODEM_PROTOCOLS")) {
    if (auto offered = ProtocolLetters(*letters)) {
      s.protocols = *offered;
    } else {
      problems->push_back("TARVIK_ZMODEM_PROTOCOLS must be letters of Z, Y, X and K, each once");
    }
  }
  if (auto days = GetEnv("TARVIK_ZMODEM_HOLD_DAYS")) {
    if (auto n = PositiveNumber(*days, 3650)) {
      s.hold_days = static_cast<int>(*n);
    } else {
      problems->push_back("TARVIK_ZMODEM_HOLD_DAYS must be a number of days, 1 to 3650");
    }
  }
  if (auto mb = GetEnv("TARVIK_ZMODEM_HOLD_MB")) {
    if (auto n = PositiveNumber(*mb, 1000000)) {
      // A megabyte is 1,000,000 bytes here, as in the default; the largest value, 1000000, gives
      // 10^12, which needs the 64-bit type.
      s.hold_bytes = *n * 1000 * 1000;
    } else {
      problems->push_back("TARVIK_ZMODEM_HOLD_MB must be a number of megabytes, 1 to 1000000");
    }
  }
  TarvikConfig door = DoorConfig();
  auto paths = GetEnv("TARVIK_ZMODEM_PATHS");
  s.path_list_file = paths ? *paths : door.path_list_file;
  s.system_log_file = door.system_log_file;
  return s;
}

}  // namespace tarvik
