// The rules for the lines of the program's own configuration file, which the transfer
// program reads too.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

// The value of a configuration line: its first run of characters other than the space
// (a tab is an ordinary character here), so a remark may follow the value.
std::string FirstWord(std::string_view line);

// A switch is off when its first word holds the letters NO in any case, anywhere in it
// (NO, none, even SNOW); any other word, and an empty line, leaves it on.
bool SwitchIsOn(std::string_view line);

}  // namespace tarvik
