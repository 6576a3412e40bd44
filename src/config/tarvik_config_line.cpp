/*
 * Takes the value or switch from a configuration line; SwitchIsOn judges only FirstWord's result.
 */
#include "config/tarvik_config_line.h"

#include "util/strings.h"

namespace tarvik {

std::string FirstWord(std::string_view line) {
  return WordAt(1, line, SpaceSet());
}

bool SwitchIsOn(std::string_view line) {
  return UpperCase(FirstWord(line)).find("NO") == std::string::npos;
}

}  // namespace tarvik
