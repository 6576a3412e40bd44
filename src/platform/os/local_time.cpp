/*
 * Reads the local clock, converting tm's zero-based month and its years since 1900.
 */
#include "platform/os/local_time.h"

#include <time.h>

namespace tarvik {

LocalDateTime LocalNow() {
  time_t now = time(nullptr);
  tm t{};
  localtime_r(&now, &t);
  return {t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace tarvik
