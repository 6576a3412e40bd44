/*
 * Builds the wrapper's settings in layers: the defaults of DosboxSettings, then the lines of an
 * optional settings file, then the environment variables. Both sources end in ApplySetting, so a
 * value is judged by the same rules wherever it comes from, and the first unusable one stops the
 * reading with a reason. Whether a program is named and exists is tested only once the layers are
 * merged.
 */
#include "board/dosbox_settings.h"

#include <charconv>
#include <sstream>

#include "board/tarvik_config_line.h"
#include "platform/files/file.h"
#include "platform/host/regular_file.h"
#include "platform/os/environment.h"

#include "util/strings.h"

namespace tarvik {

bool ApplySetting(std::string_view name, std::string_view value, DosboxSettings& settings) {
  if (name == "TARVIK_DOSBOX_PROGRAM") {
    settings.program = std::string(value);
  } else if (name == "TARVIK_DOSBOX_PORT") {
    // The length is tested first, so the later tests have four characters to look at. "com2"
    // passes and is stored as "COM2"; "COM5" is refused.
    if (value.size() != 4 || UpperCase(value.substr(0, 3)) != "COM" || PortDigit(value) < '1' ||
        PortDigit(value) > '4') {
      return false;
    }
    settings.port = UpperCase(value);
  } else if (name == "TARVIK_DOSBOX_DOSBOX") {
    if (value.empty()) return false;
    settings.dosbox = std::string(value);
  } else if (name == "TARVIK_DOSBOX_GRACE") {
    int seconds = -1;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // The whole value has to be a number: "120s" stops before its end and is refused, as are an
    // empty value, a negative one and one too large for an int.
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
  // The first '=' splits the line, so a value may hold more of them. Blanks beside it stay: "NAME
  // = x" looks up a name ending in a space and fails.
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  return ApplySetting(line.substr(0, eq), line.substr(eq + 1), settings);
}

std::optional<DosboxSettings> ReadDosboxSettings(std::string* problem) {
  DosboxSettings settings;
  if (std::optional<std::string> file = GetEnv("TARVIK_DOSBOX_SETTINGS")) {
    // A FIFO or a device in its place must not keep the wrapper, or the check, waiting.
    std::optional<std::string> text = ReadRegularFile(*file);
    if (!text) {
      *problem = "cannot read the settings file " + *file;
      return std::nullopt;
    }
    std::istringstream in(*text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (!ApplySettingLine(line, settings)) {
        *problem = *file + " line " + std::to_string(number) + ": not a usable setting";
        return std::nullopt;
      }
    }
  }
  // Runs after the file, so that a variable replaces the file's value.
  for (const char* name : {"TARVIK_DOSBOX_PROGRAM", "TARVIK_DOSBOX_PORT", "TARVIK_DOSBOX_DOSBOX",
                           "TARVIK_DOSBOX_GRACE", "TARVIK_DOSBOX_CONF"}) {
    std::optional<std::string> value = GetEnv(name);
    if (value && !ApplySetting(name, *value, settings)) {
      *problem = std::string(name) + "=" + *value + " is not a usable setting";
      return std::nullopt;
    }
  }
  if (settings.program.empty()) {
    *problem = "TARVIK_DOSBOX_PROGRAM names no DOS program";
    return std::nullopt;
  }
  if (!LookupFile(settings.program)) {
    *problem = "TARVIK_DOSBOX_PROGRAM=" + settings.program + ": no such file on the board's drives";
    return std::nullopt;
  }
  return settings;
}

}  // namespace tarvik
