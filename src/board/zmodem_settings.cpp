#include "board/zmodem_settings.h"

#include <charconv>

#include "board/tarvik_config_line.h"
#include "platform/os/environment.h"
#include "util/text_file.h"

namespace tarvik {

namespace {

// The door's own configuration in the working directory, read as the door reads it.
TarvikConfig DoorConfig() {
  TextReader cfg;
  if (TextReader::Open(kDefaultConfigFile, &cfg) != kDosOk) return {};
  TarvikConfig config = ReadTarvikConfigLines(cfg);
  cfg.Close();
  return config;
}

}  // namespace

ZmodemSettings ReadZmodemSettings(std::vector<std::string>* problems) {
  ZmodemSettings s;
  if (auto port = GetEnv("TARVIK_ZMODEM_PORT")) {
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
    if (ec != std::errc() || end != idle->data() + idle->size() || seconds == 0) {
      problems->push_back("TARVIK_ZMODEM_IDLE must be a number of seconds");
    } else {
      s.idle = std::chrono::seconds(seconds);
    }
  }
  if (auto rz = GetEnv("TARVIK_ZMODEM_RZ")) s.rz = *rz;
  if (auto sz = GetEnv("TARVIK_ZMODEM_SZ")) s.sz = *sz;
  TarvikConfig door = DoorConfig();
  auto paths = GetEnv("TARVIK_ZMODEM_PATHS");
  s.path_list_file = paths ? *paths : door.path_list_file;
  s.system_log_file = door.system_log_file;
  return s;
}

}  // namespace tarvik
