// The local date and time of day, as a transfer log stamps its records.
#pragma once

#include <cstdint>

namespace tarvik {

struct LocalDateTime {
  int day = 1, month = 1, year = 1980;
  int hours = 0, minutes = 0, seconds = 0;
};

LocalDateTime LocalNow();

}  // namespace tarvik
