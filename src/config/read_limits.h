// The download-ratio rules of the board's limits file.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "board/caller_record.h"

namespace tarvik {

// The allowance the transfer program gets when the caller may download nothing more.
inline constexpr std::string_view kExhaustedAllowance = "10";

// What one line of the limits file says for a caller.
enum class LimitsVerdict {
  kPassOver,  // the line sets no rule for this caller: look further
  kAllowed,   // the line decides: the allowance stays
  kExhausted  // the line decides: the caller has downloaded too much per upload
};

LimitsVerdict JudgeLimitsLine(std::string_view line, const CallerRecord& caller);

// The downloads-per-upload quotient rounded to the nearest whole number, a half to the even
// neighbour (2.5 gives 2, 3.5 gives 4).
uint32_t RoundedRatio(uint16_t downloads, uint16_t uploads);

}  // namespace tarvik
