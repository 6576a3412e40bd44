// A line of a file listing (Files.BBS, PFiles.BBS): the file's name and extension, its
// description from column 15, and perhaps a download counter. The door's uploads and
// description prompt write such lines, its counter update reads and raises the counters, and
// the board's own tools write and read both kinds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik {

// The listed name fills the first 14 columns, so the description starts in column 15.
inline constexpr std::size_t kListedNameWidth = 14;
// A download counter: "[" in column 14, the count in decimal from column 15, then "]".
inline constexpr std::size_t kCounterBracketAt = 13;
inline constexpr std::size_t kCounterCountAt = 14;

// The listed name padded to 14 columns, then the description. Name and description are
// cleaned here (see CleanLineText), so every writer of listing lines gets the same protection.
std::string ListingLine(std::string_view name_and_ext, std::string_view description);

// The line of a listed name (at most 12 characters) with its download counter at `count`; from 1
// up, what the counter update makes of ListingLine(name_and_ext, description) after `count`
// downloads.
std::string CountedListingLine(std::string_view name_and_ext, int64_t count,
                               std::string_view description);

}  // namespace tarvik
