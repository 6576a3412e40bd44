// The upload time credit: a caller who sent more than he received gets back, on his time of
// day, about the time the surplus kilobytes took at his speed.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvik {

// Seconds credited per kilobyte, by the first character of the speed text; 0 for no credit.
int TimeCreditFactor(std::string_view baud_text);

// The login time after the credit for uploads of `upload_kb` against downloads of
// `download_kb`; a time that goes past a whole day wraps back once.
int32_t CreditedLoginSeconds(int32_t login_seconds, int16_t upload_kb, int16_t download_kb,
                             std::string_view baud_text);

void GetTimeStats();

}  // namespace tarvik
