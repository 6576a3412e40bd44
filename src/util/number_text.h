// The run's text-to-number conversion: leading spaces, then an optional '+' or '-' and
// decimal digits, or '$' and hexadecimal digits. Nothing else may follow.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace tarvik {

struct NumberText {
  // The number the text names; 0 whenever bad_position is not 0.
  int64_t value = 0;
  // 1-based position of the first character that is not part of a number (one past the
  // end when a digit is missing at the end, so an empty text gives 1); 0 when the whole
  // text is a number.
  int bad_position = 0;
  // The digits name a number beyond 64 bits: value is 0 and bad_position points at the
  // digit that did not fit. Numbers that merely exceed a caller's narrower field are
  // reported exactly in value; the caller checks them with Fits<T>().
  bool out_of_range = false;

  // True when the text was a number and its value fits the integer type T.
  template <typename T>
  bool Fits() const {
    if (bad_position != 0) return false;
    if (value < 0) return value >= static_cast<int64_t>(std::numeric_limits<T>::min());
    return static_cast<uint64_t>(value) <= static_cast<uint64_t>(std::numeric_limits<T>::max());
  }

  explicit operator int64_t() const { return value; }
};

NumberText TextToNumber(std::string_view text);

}  // namespace tarvik
