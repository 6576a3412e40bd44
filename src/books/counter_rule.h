// The download counter of one listing line (board/listing_line.h): "[" in column 14, the count
// in decimal from column 15, then "]". A line without a counter gets "[1]" at column 14.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

// The line after one more download of its file. Lines of any length are handled whole.
std::string RaiseCounter(std::string_view line);

}  // namespace tarvik
