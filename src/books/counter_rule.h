// The download counter of one listing line (board/listing_line.h): "[" in column 14, the count
// in decimal from column 15, then "]". A line without a counter gets "[1]" at column 14.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

// The count of the line's counter as a download reads it (its text converted, any other text
// counting 0), or nothing when column 14 holds no "[", where a download inserts "[1]".
std::optional<int64_t> ListedCount(std::string_view line);

// The line after one more download of its file. Lines of any length are handled whole.
std::string RaiseCounter(std::string_view line);

}  // namespace tarvik
