/*
 * Takes the configuration by line position: each line is cut to its capacity, then its first word
 * is kept as text or judged as a switch.
 */
#include "board/tarvik_config_line.h"

#include "util/strings.h"

namespace tarvik {

namespace {

constexpr std::size_t kLongLine = 255;

// Line `line` of the configuration, as much of it as is read.
std::string ReadConfigLine(TextReader& cfg, int line) {
  return cfg.ReadLine(ConfigLineCapacity(line));
}

}  // namespace

std::size_t ConfigLineCapacity(int line) {
  return line >= 2 && line <= 5 ? kPathLine : kLongLine;
}

std::string FirstWord(std::string_view line) {
  return WordAt(1, line, SpaceSet());
}

bool SwitchIsOn(std::string_view line) {
  // Only the first word counts: "Yes NO" leaves the switch on.
  return UpperCase(FirstWord(line)).find("NO") == std::string::npos;
}

char PortDigit(std::string_view port_text) {
  // "COM2" gives '2', and so does "COM25", as nothing after the fourth character is looked at.
  return port_text.size() >= 4 ? port_text[3] : '\0';
}

std::string ConfigFileName(const std::vector<std::string>& params) {
  return params.empty() ? std::string(kDefaultConfigFile) : params.front();
}

TarvikConfig ReadTarvikConfigLines(TextReader& cfg) {
  TarvikConfig c;
  // Each read moves the reader on one line, and the number passed only picks the capacity, so
  // these must stay in file order.
  c.port_name = FirstWord(ReadConfigLine(cfg, 1));
  c.path_list_file = FirstWord(ReadConfigLine(cfg, 2));
  c.bimodem_program = FirstWord(ReadConfigLine(cfg, 3));
  c.bimodem_config_file = FirstWord(ReadConfigLine(cfg, 4));
  c.system_log_file = FirstWord(ReadConfigLine(cfg, 5));
  c.update_counters = SwitchIsOn(ReadConfigLine(cfg, 6));
  c.text_log_enabled = SwitchIsOn(ReadConfigLine(cfg, 7));
  c.private_uploads = SwitchIsOn(ReadConfigLine(cfg, 8));
  return c;
}

}  // namespace tarvik
