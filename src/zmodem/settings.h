// tarvik-zmodem's own settings (board/zmodem_settings.h), as the program takes them.
#pragma once

#include <optional>
#include <string>

#include "board/zmodem_settings.h"

namespace tarvik::zmodem {

using Settings = ZmodemSettings;

// Nothing, with *error set, when a setting is malformed.
std::optional<Settings> ReadSettings(std::string* error);

}  // namespace tarvik::zmodem
