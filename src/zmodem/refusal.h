// How tarvik-zmodem refuses to go on: the reason on standard error, and the exit code after
// which the door books nothing.
#pragma once

#include <string_view>

namespace tarvik::zmodem {

// Writes "tarvik-zmodem: WHY" on standard error and gives transfer_exit::kRefused.
int Refuse(std::string_view why);

}  // namespace tarvik::zmodem
