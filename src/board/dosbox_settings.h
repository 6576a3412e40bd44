// The wrapper's settings: environment variables, or the same names as NAME=value lines in the
// file TARVIK_DOSBOX_SETTINGS names (the environment wins).
//   TARVIK_DOSBOX_PROGRAM  the DOS transfer program, a DOS path on a mapped drive (required)
//   TARVIK_DOSBOX_PORT     the door's port whose line becomes the emulated COM1 (COM1)
//   TARVIK_DOSBOX_DOSBOX   the emulator (dosbox, searched in PATH)
//   TARVIK_DOSBOX_GRACE    seconds past the session's minutes before the program counts as
//                          hung (120)
//   TARVIK_DOSBOX_CONF     an extra DOSBox configuration file read after the wrapper's own
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

struct DosboxSettings {
  std::string program;
  std::string port = "COM1";
  std::string dosbox = "dosbox";
  int grace_seconds = 120;
  std::string extra_conf;
};

// Applies one "NAME=value" line of a settings file; blank lines and lines starting with '#'
// are skipped. False for a line that is neither nor a known name with a usable value.
bool ApplySettingLine(std::string_view line, DosboxSettings& settings);

// The settings from the settings file and the environment; nothing, with the reason in
// `problem`, when they are unusable or name no DOS program that exists on the board's drives.
std::optional<DosboxSettings> ReadDosboxSettings(std::string* problem);

// Applies a value; false when the name is unknown or the value unusable.
bool ApplySetting(std::string_view name, std::string_view value, DosboxSettings& settings);

}  // namespace tarvik
