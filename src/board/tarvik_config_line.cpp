#include "board/tarvik_config_line.h"

#include "util/strings.h"

namespace tarvik {

namespace {

constexpr std::size_t kLongLine = 255;

bool ReadSwitch(TextReader& cfg) {
  return SwitchIsOn(cfg.ReadLine(kLongLine));
}

}  // namespace

std::string FirstWord(std::string_view line) {
  return WordAt(1, line, SpaceSet());
}

bool SwitchIsOn(std::string_view line) {
  return UpperCase(FirstWord(line)).find("NO") == std::string::npos;
}

char PortDigit(std::string_view port_text) {
  return port_text.size() >= 4 ? port_text[3] : '\0';
}

std::string ConfigFileName(const std::vector<std::string>& params) {
  return params.empty() ? std::string(kDefaultConfigFile) : params.front();
}

TarvikConfig ReadTarvikConfigLines(TextReader& cfg) {
  TarvikConfig c;
  c.port_name = FirstWord(cfg.ReadLine(kLongLine));
  c.path_list_file = FirstWord(cfg.ReadLine(kPathLine));
  c.bimodem_program = FirstWord(cfg.ReadLine(kPathLine));
  c.bimodem_config_file = FirstWord(cfg.ReadLine(kPathLine));
  c.system_log_file = FirstWord(cfg.ReadLine(kPathLine));
  c.update_counters = ReadSwitch(cfg);
  c.text_log_enabled = ReadSwitch(cfg);
  c.private_uploads = ReadSwitch(cfg);
  return c;
}

}  // namespace tarvik
