// The DOS launcher of launcher.asm, assembled: written next to the batch file for each run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

std::span<const uint8_t> LauncherImage();

// The launcher's argument file: the program's DOS path, a NUL, then the tail as DOS keeps it
// in a program's prefix (its length byte, its bytes, a CR), then the DOS path of the file that
// receives DOS's error when the program cannot be started, and a NUL. The tail is cut to 126
// bytes.
std::string LauncherArguments(std::string_view program, std::string_view tail,
                              std::string_view failure_file);

}  // namespace tarvik
