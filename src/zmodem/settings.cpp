#include "zmodem/settings.h"

#include <charconv>

#include "board/tarvik_config_line.h"
#include "platform/environment.h"
#include "util/text_file.h"

namespace tarvik::zmodem {

namespace {

// The path list the door writes: line 2 of its configuration file in the working directory.
std::string DoorPathListFile() {
  TextReader cfg;
  if (TextReader::Open(kDefaultConfigFile, &cfg) != kDosOk) return {};
  std::string path = ReadTarvikConfigLines(cfg).path_list_file;
  cfg.Close();
  return path;
}

}  // namespace

std::optional<Settings> ReadSettings(std::string* error) {
  Settings s;
  if (auto port = GetEnv("TARVIK_ZMODEM_PORT")) {
    if (port->size() != 4 || (*port)[3] < '1' || (*port)[3] > '4' ||
        (*port).compare(0, 3, "COM") != 0) {
      *error = "TARVIK_ZMODEM_PORT must be COM1, COM2, COM3 or COM4";
      return std::nullopt;
    }
    s.port = (*port)[3] - '0';
  }
  if (auto idle = GetEnv("TARVIK_ZMODEM_IDLE")) {
    unsigned seconds = 0;
    auto [end, ec] = std::from_chars(idle->data(), idle->data() + idle->size(), seconds);
    if (ec != std::errc() || end != idle->data() + idle->size() || seconds == 0) {
      *error = "TARVIK_ZMODEM_IDLE must be a number of seconds";
      return std::nullopt;
    }
    s.idle = std::chrono::seconds(seconds);
  }
  if (auto rz = GetEnv("TARVIK_ZMODEM_RZ")) s.rz = *rz;
  if (auto sz = GetEnv("TARVIK_ZMODEM_SZ")) s.sz = *sz;
  auto paths = GetEnv("TARVIK_ZMODEM_PATHS");
  s.path_list_file = paths ? *paths : DoorPathListFile();
  return s;
}

}  // namespace tarvik::zmodem
