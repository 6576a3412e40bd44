/*
 * Converts between calendar dates and day numbers and between clock times and seconds, and writes
 * either into a picture text. The day-number formulas count years from March, so that a leap day
 * falls at the end of a year. The Format functions replace letters in place in a copy of the
 * picture, so the result is as long as that copy. The order of the fields matters, because letters
 * already written can look like picture letters.
 */
#include "util/date_time.h"

#include <algorithm>
#include <array>

#include "util/strings.h"

namespace tarvik {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

constexpr int kPivotYear = 1900;
constexpr int kFirstYear = 1600;
constexpr int kLastYear = 3999;
constexpr char kDateSeparator = '/';
constexpr char kTimeSeparator = ':';
constexpr char kMorningLetter = 'a';
constexpr char kAfternoonLetter = 'p';
constexpr bool kUpperCaseMark = false;
constexpr std::size_t kNumberWidth = 40;

int FullYear(int year) {
  if (year < 0 || year > 99) return year;
  year += 1900;
  if (year < kPivotYear) year += 100;
  return year;
}

bool IsLeap(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int MonthLength(int month, int year) {
  static constexpr std::array<int, 12> kLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeap(year)) return 29;
  return kLengths[month - 1];
}

// The month is tested before MonthLength uses it as an array index.
bool IsValid(int day, int month, int year) {
  return day >= 1 && year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 &&
         day <= MonthLength(month, year);
}

std::string CopyPicture(std::string_view picture) {
  return std::string(picture.substr(0, kPictureCapacity));
}

bool SameLetter(char a, char b) {
  return UpCaseChar(a) == UpCaseChar(b);
}

// The text a field is filled from: a name cut or padded to the field's width, or the
// number right-aligned in 40 characters.
std::string FieldText(char letter, int16_t value, std::size_t width) {
  std::string_view name;
  if (letter == 'w' || letter == 'n') {
    if (letter == 'w' && value >= 0 && value <= 6) name = kDayNames[value];
    if (letter == 'n' && value >= 1 && value <= 12) name = kMonthNames[value - 1];
    std::string text(name.substr(0, width));
    text.resize(width, ' ');
    return text;
  }
  std::string digits = std::to_string(value);
  return std::string(kNumberWidth - std::min(kNumberWidth, digits.size()), ' ') + digits;
}

}  // namespace

int32_t DateFromDMY(int16_t day_in, int16_t month_in, int16_t year_in) {
  int32_t day = day_in;
  int32_t month = month_in;
  int32_t year = FullYear(year_in);
  if (!IsValid(day, month, year)) return kNoDate;
  // The general formula would make the year -1 here, and division truncating toward zero would
  // number 1 January 1600 as day 1 instead of 0.
  if (year == kFirstYear && month == 1) return day - 1;
  if (year == kFirstYear && month == 2) return day + 30;
  if (month > 2) {
    month -= 3;
  } else {
    month += 9;
    year -= 1;
  }
  year -= kFirstYear;
  // Months now run from March = 0 to February = 11, and (153 * month + 2) / 5 gives the days
  // before each. For 1 January 1900 the year is 299 and the month 10: 36159 + 73048 + 306 + 1 + 59
  // = 109573.
  return (year % 100) * 1461 / 4 + (year / 100) * 146097 / 4 + (153 * month + 2) / 5 + day + 59;
}

bool IsDate(int32_t date) {
  return date >= 0 && date <= kLastDate;
}

DMY DMYFromDate(int32_t date) {
  if (!IsDate(date)) return {};
  if (date <= 30) return {static_cast<int16_t>(date + 1), 1, kFirstYear};
  if (date <= 59) return {static_cast<int16_t>(date - 30), 2, kFirstYear};
  // Undoes DateFromDMY in quarter days, 146097 to a century and 1461 to a year. For 109573, t is
  // 438055, which gives 200 years and d = 145863, hence year 299; k is 1532, so month 10 and day
  // 1, which the last step turns into January 1900.
  int32_t t = 4 * (date - 59) - 1;
  int32_t year = 100 * (t / 146097);
  int32_t d = (t % 146097) / 4 * 4 + 3;
  year += d / 1461;
  int32_t k = ((d % 1461) + 4) / 4 * 5 - 3;
  int32_t month = k / 153;
  int32_t day = (k % 153 + 5) / 5;
  if (month < 10) {
    month += 3;
  } else {
    month -= 9;
    year += 1;
  }
  year += kFirstYear;
  return {static_cast<int16_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year)};
}

uint8_t WeekdayOf(int32_t date) {
  if (!IsDate(date)) return 7;
  // Day 0, 1 January 1600, was a Saturday, so 0 gives 6 and day 1 gives 0 for Sunday.
  return static_cast<uint8_t>((date + 6) % 7);
}

int32_t TimeFromHMS(uint8_t hours, uint8_t minutes, uint8_t seconds) {
  int32_t h = hours % 24;
  return (h * 3600 + minutes * 60 + seconds) % 86400;
}

HMS HMSFromTime(int32_t time) {
  if (time < 0 || time > kLastTime) return {};
  int32_t hours = time / 3600;
  int32_t minutes = (time - hours * 3600) / 60;
  int32_t seconds = time - hours * 3600 - minutes * 60;
  return {static_cast<uint8_t>(hours), static_cast<uint8_t>(minutes),
          static_cast<uint8_t>(seconds)};
}

void BlankPictureLetter(std::string& picture, char letter, char replacement) {
  char upper = UpCaseChar(letter);
  if (picture.find(letter) == std::string::npos && picture.find(upper) == std::string::npos) {
    return;
  }
  for (char& c : picture) {
    if (UpCaseChar(c) == upper) c = replacement;
  }
}

void FillPictureField(std::string& picture, char letter, int16_t value) {
  std::size_t start = picture.find(letter);
  if (start == std::string::npos) start = picture.find(UpCaseChar(letter));
  if (start == std::string::npos) return;
  std::size_t end = start;
  while (end < picture.size() && SameLetter(picture[end], letter)) ++end;
  std::string text = FieldText(letter, value, end - start);
  bool is_name = letter == 'w' || letter == 'n';
  std::size_t from = text.size();
  // Filled from the right, so a field narrower than its number keeps the last digits: yy with 1985
  // becomes 85. Names were already cut to the field's width.
  for (std::size_t i = end; i > start && from > 0;) {
    char& slot = picture[--i];
    char c = text[--from];
    bool upper = slot != letter;
    if (is_name) {
      slot = upper ? UpCaseChar(c) : c;
    } else {
      // With the value 5, dd becomes 05 and DD becomes a space and 5.
      slot = c != ' ' ? c : (upper ? ' ' : '0');
    }
  }
}

std::string FormatDMY(std::string_view picture, int16_t day, int16_t month, int16_t year) {
  std::string out = CopyPicture(picture);
  auto full_year = static_cast<int16_t>(FullYear(year));
  auto weekday = static_cast<int16_t>(WeekdayOf(DateFromDMY(day, month, full_year)));
  // Numbers go in before names, since a name such as Monday holds d and y, which would be taken
  // for fields. The month name precedes the weekday for the same reason: weekday names contain n,
  // but no month name contains w.
  FillPictureField(out, 'm', month);
  FillPictureField(out, 'd', day);
  FillPictureField(out, 'y', full_year);
  FillPictureField(out, 'n', month);
  FillPictureField(out, 'w', weekday);
  BlankPictureLetter(out, '/', kDateSeparator);
  return out;
}

std::string FormatDate(std::string_view picture, int32_t date) {
  if (IsDate(date)) {
    DMY dmy = DMYFromDate(date);
    return FormatDMY(picture, dmy.day, dmy.month, dmy.year);
  }
  std::string out = CopyPicture(picture);
  for (char letter : {'m', 'n', 'd', 'y', 'w'}) BlankPictureLetter(out, letter, ' ');
  BlankPictureLetter(out, '/', kDateSeparator);
  return out;
}

std::string FormatTime(std::string_view picture, int32_t time) {
  std::string out = CopyPicture(picture);
  HMS hms = HMSFromTime(time);
  int16_t hours = hms.hours;
  std::size_t mark = std::string::npos;
  std::size_t half_day = out.find('t');
  if (half_day != std::string::npos) {
    char letter = hours < 12 ? kMorningLetter : kAfternoonLetter;
    out[half_day] = kUpperCaseMark ? UpCaseChar(letter) : letter;
    mark = out.find('e');
    // Only a picture with a t uses the twelve-hour clock: 0 becomes 12 and 13 becomes 1, while 12
    // stays.
    if (hours == 0) {
      hours = 12;
    } else if (hours > 12) {
      hours = static_cast<int16_t>(hours - 12);
    }
  }
  if (time < 0 || time > kLastTime) {
    for (char letter : {'h', 'm', 's'}) BlankPictureLetter(out, letter, ' ');
  } else {
    FillPictureField(out, 'h', hours);
    FillPictureField(out, 'm', hms.minutes);
    FillPictureField(out, 's', hms.seconds);
  }
  BlankPictureLetter(out, ':', kTimeSeparator);
  // Written last, because an m placed earlier could be taken for a minutes field, or blanked along
  // with the minutes of an invalid time.
  if (mark != std::string::npos) out[mark] = kUpperCaseMark ? 'M' : 'm';
  return out;
}

}  // namespace tarvik
