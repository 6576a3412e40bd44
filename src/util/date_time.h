// Calendar arithmetic and picture formatting of dates and times.
// A date is a day number counted from 1 January 1600 (day 0) to 31 December 3999 (day
// 876,581), or -1 for no date. A time is seconds since midnight, 0 to 86,399, or -1.
// Any other value counts as no date or no time, so that no number can push the arithmetic
// past its range. Pictures and their results are texts of at most 40 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik {

inline constexpr int32_t kNoDate = -1;
inline constexpr int32_t kNoTime = -1;
inline constexpr int32_t kLastDate = 876581;
inline constexpr int32_t kLastTime = 86399;
inline constexpr std::size_t kPictureCapacity = 40;

struct DMY {
  int16_t day = 0;
  int16_t month = 0;
  int16_t year = 0;
};

struct HMS {
  uint8_t hours = 0;
  uint8_t minutes = 0;
  uint8_t seconds = 0;
};

bool IsDate(int32_t date);

// Years 0 to 99 stand for 1900 to 1999. An invalid date gives kNoDate.
int32_t DateFromDMY(int16_t day, int16_t month, int16_t year);
// kNoDate gives all zeros.
DMY DMYFromDate(int32_t date);
// 0 = Sunday .. 6 = Saturday; 7 for kNoDate.
uint8_t WeekdayOf(int32_t date);

// Hours are taken mod 24; minutes and seconds carry over. Never kNoTime.
int32_t TimeFromHMS(uint8_t hours, uint8_t minutes, uint8_t seconds);
// kNoTime gives all zeros.
HMS HMSFromTime(int32_t time);

// Picture letters: d m y n w and '/' for dates; h m s t e and ':' for times. A lower-case
// letter pads numbers with '0'; an upper-case one pads with spaces and upper-cases names.
std::string FormatDate(std::string_view picture, int32_t date);
std::string FormatDMY(std::string_view picture, int16_t day, int16_t month, int16_t year);
std::string FormatTime(std::string_view picture, int32_t time);

// Fills the first field of `letter` (given in lower case) with a value or, for 'n' and
// 'w', with the month or day name. Later runs of the letter stay as they are.
void FillPictureField(std::string& picture, char letter, int16_t value);
// Replaces every character whose upper-case form is the letter's by `replacement`.
void BlankPictureLetter(std::string& picture, char letter, char replacement);

}  // namespace tarvik
