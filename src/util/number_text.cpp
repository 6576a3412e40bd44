/*
 * Parses in one left-to-right pass whose index also gives the failure position. Digits accumulate
 * below zero, and the sign is applied only at the end.
 */
#include "util/number_text.h"

#include <optional>

namespace tarvik {

namespace {

std::optional<int> DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (base == 16 && c >= 'A' && c <= 'F') v = c - 'A' + 10;
  if (base == 16 && c >= 'a' && c <= 'f') v = c - 'a' + 10;
  if (v < 0) return std::nullopt;
  return v;
}

NumberText Bad(std::size_t index, bool out_of_range = false) {
  NumberText result;
  result.bad_position = static_cast<int>(index) + 1;
  result.out_of_range = out_of_range;
  return result;
}

}  // namespace

NumberText TextToNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Empty text, spaces alone and a bare sign or '$' stop here; "-" gives position 2.
  if (i == text.size()) return Bad(i);
  // Accumulated as a negative magnitude so that the most negative 64-bit value fits.
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    std::optional<int> digit = DigitValue(text[i], base);
    if (!digit) return Bad(i);
    // Tested before the multiplication, which would otherwise overflow. Division rounds toward
    // zero: in decimal, a digit 8 still fits onto -922337203685477580, a 9 does not.
    if (magnitude < (kMin + *digit) / base) return Bad(i, true);
    magnitude = magnitude * base - *digit;
  }
  NumberText result;
  if (negative) {
    result.value = magnitude;
  } else if (magnitude == kMin) {
    // 9223372036854775808 fits only with a minus; without one its last digit is reported.
    return Bad(text.size() - 1, true);
  } else {
    result.value = -magnitude;
  }
  return result;
}

}  // namespace tarvik
