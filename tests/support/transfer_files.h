// What the transfer tests send and how they read what arrived: files of every byte value,
// files looked up as the door's names are (in any letter case), and logs without their stamps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarvik::test {

// Every byte value once, then `runs` (the protocols' own control bytes, many times over, which
// a relay or a line must carry unchanged), then `noise` bytes of a fixed pseudo-random series.
std::string EveryByteValue(std::string_view runs, uint32_t seed, std::size_t noise);

// The bytes of the file `name` in `dir` in whatever letter case it lies there, "(missing)"
// when there is none.
std::string ReadIgnoringCase(const std::filesystem::path& dir, const std::string& name);

// The lines of a CR LF log, each without its first `stamp` characters (a date and time), one
// LF after each.
std::string WithoutStamps(const std::string& log, std::size_t stamp);

}  // namespace tarvik::test
