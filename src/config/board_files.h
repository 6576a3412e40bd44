// The parts of the readers of the board's files in the working directory that do no more than
// read: the run's steps and the set-up check both go through them. The files' names are the
// board's (board/file_names.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "board/caller_record.h"
#include "util/text_file.h"

namespace tarvik {

// The door information's line that holds the caller's minutes left, and how much of a line is
// read.
inline constexpr std::size_t kMinutesLineNumber = 12;
inline constexpr std::size_t kDorInfoLineCapacity = 255;

// Line 12 of the open door information file.
std::string ReadMinutesLine(TextReader& dor);

// The allowance after the ratio rules of the open limits file: the first line that decides
// for the caller keeps it or makes it the exhausted allowance.
std::string AllowanceAfterLimits(TextReader& limits, std::string_view allowance,
                                 const CallerRecord& caller);

}  // namespace tarvik
