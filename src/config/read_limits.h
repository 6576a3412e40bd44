// The download-ratio rules of the board's limits file.
#pragma once

#include <cstddef>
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

// The two words of a line the rule reads (words are separated by spaces).
inline constexpr int kLevelWord = 1;
inline constexpr int kRatioWord = 8;
// The words' numbers: a word that is no number counts 0; a number outside 0..65535 is no 16-bit
// field and gives nothing, and such a line sets no rule.
struct LimitsWords {
  std::optional<uint16_t> level;
  std::optional<uint16_t> ratio;
};
LimitsWords ReadLimitsWords(std::string_view line);

// The highest security level a line decides for (it decides for every level up to it), or
// nothing when it sets no rule: no ratio, a ratio of 0, or a word that is no 16-bit number.
std::optional<uint16_t> LimitsLineReach(const LimitsWords& words);

// Lines are read as texts of at most this many characters.
inline constexpr std::size_t kLimitsLineCapacity = 255;

LimitsVerdict JudgeLimitsLine(std::string_view line, const CallerRecord& caller);

// The downloads-per-upload quotient rounded to the nearest whole number, a half to the even
// neighbour (2.5 gives 2, 3.5 gives 4).
uint32_t RoundedRatio(uint16_t downloads, uint16_t uploads);

}  // namespace tarvik
