/*
 * Takes the DOSBox wrapper's settings as NAME=value text and stores them in a DosboxSettings.
 * ApplySettingLine trims and splits one line, then hands both halves to ApplySetting, which checks
 * the value. A refused setting returns false and leaves its field unchanged.
 */
#include "dosbox/dosbox_settings.h"

#include <charconv>

#include "util/strings.h"

namespace tarvik {

bool ApplySetting(std::string_view name, std::string_view value, DosboxSettings& settings) {
  if (name == "TARVIK_DOSBOX_PROGRAM") {
    settings.program = std::string(value);
  } else if (name == "TARVIK_DOSBOX_PORT") {
    // "com2" is taken and kept as "COM2"; "COM5" and "COM10" are refused.
    if (value.size() != 4 || UpperCase(value.substr(0, 3)) != "COM" || value[3] < '1' ||
        value[3] > '4') {
      return false;
    }
    settings.port = UpperCase(value);
  } else if (name == "TARVIK_DOSBOX_DOSBOX") {
    if (value.empty()) return false;
    settings.dosbox = std::string(value);
  } else if (name == "TARVIK_DOSBOX_GRACE") {
    int seconds = -1;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // The number must fill the whole value: "30s" parses as 30 but stops before the s.
    if (ec != std::errc() || end != value.data() + value.size() || seconds < 0) return false;
    settings.grace_seconds = seconds;
  } else if (name == "TARVIK_DOSBOX_CONF") {
    settings.extra_conf = std::string(value);
  } else {
    return false;
  }
  return true;
}

bool ApplySettingLine(std::string_view line, DosboxSettings& settings) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
    line.remove_suffix(1);
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  if (line.empty() || line.front() == '#') return true;
  // Only the first '=' splits, so a value may hold more of them.
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  return ApplySetting(line.substr(0, eq), line.substr(eq + 1), settings);
}

}  // namespace tarvik
