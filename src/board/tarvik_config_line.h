// The rules for the lines of the program's own configuration file, as plain rules over an
// open file: the door, its set-up check and the transfer program read it the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "util/text_file.h"

namespace tarvik {

inline constexpr std::string_view kDefaultConfigFile = "Tarvik.Cfg";

// A line that names a DOS path (here, and in the path list) is read for at most this many
// characters, a DOS path's longest; the rest of the line is skipped.
inline constexpr std::size_t kPathLine = 79;

// The value of a configuration line: its first run of characters other than the space
// (a tab is an ordinary character here), so a remark may follow the value.
std::string FirstWord(std::string_view line);

// A switch is off when its first word holds the letters NO in any case, anywhere in it
// (NO, none, even SNOW); any other word, and an empty line, leaves it on.
bool SwitchIsOn(std::string_view line);

// The port digit of a port text such as "COM1": its fourth character. A text too short to have
// one gives '\0', taken like a fourth character that is no port digit.
char PortDigit(std::string_view port_text);

// The configuration file a command line names: its first parameter, else Tarvik.Cfg in the
// working directory.
std::string ConfigFileName(const std::vector<std::string>& params);

// The configuration's lines; later ones are not read.
inline constexpr int kConfigLines = 8;
// How many characters of line `line` (1 to 8) are read before its first word is taken: the
// path lines 2 to 5 keep 79, the others 255.
std::size_t ConfigLineCapacity(int line);

struct TarvikConfig {
  std::string port_name;
  std::string path_list_file;
  std::string bimodem_program;
  std::string bimodem_config_file;
  std::string system_log_file;
  bool update_counters = true;
  bool text_log_enabled = true;
  bool private_uploads = true;
};

// The eight lines of an open configuration file.
TarvikConfig ReadTarvikConfigLines(TextReader& cfg);

}  // namespace tarvik
