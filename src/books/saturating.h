// Kilobyte sums and file counts stop at the largest value of their field instead of wrapping:
// a caller's totals must never jump from large to small.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tarvik {

template <typename T>
T SaturatingAdd(T sum, int64_t amount) {
  int64_t result = static_cast<int64_t>(sum) + amount;
  result =
      std::clamp<int64_t>(result, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  return static_cast<T>(result);
}

}  // namespace tarvik
