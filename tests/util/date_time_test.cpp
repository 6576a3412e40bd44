// Calendar arithmetic and picture formatting of dates and times.
#include "util/date_time.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

// Checks the calendar as a day count from 1 January 1600 and the clock as seconds since midnight,
// then the pictures that turn both into text. Dates are converted both ways over the whole range,
// so the formatting tests can use day numbers directly. Values outside the range take one common
// path: zero fields, weekday 7 and blanks in the picture. The last tests call the two helpers that
// fill and blank picture fields on their own.
TEST(DateFromDMY, EndsOfTheRangeLeapRulesAndShortYears) {
  struct Case {
    int16_t day, month, year;
    int32_t date;
  } cases[] = {
      {1, 1, 1600, 0},        {31, 1, 1600, 30},       {1, 2, 1600, 31},
      {29, 2, 1600, 59},      {1, 3, 1600, 60},        {1, 1, 1900, 109573},
      {15, 4, 1991, 142914},  {15, 4, 91, 142914},     {31, 12, 3999, kLastDate},
      {1, 1, 4000, kNoDate},  {31, 12, 1599, kNoDate}, {29, 2, 1900, kNoDate},
      {29, 2, 2000, 146156},  {28, 2, 1900, 109631},   {29, 2, 2004, 147617},
      {29, 2, 2003, kNoDate}, {0, 1, 1991, kNoDate},   {1, 0, 1991, kNoDate},
      {1, 13, 1991, kNoDate}, {31, 4, 1991, kNoDate},  {32, 1, 1991, kNoDate},
      {1, 1, 0, 109573},      {31, 12, 99, 146096},    {1, 1, 100, kNoDate},
      {-1, 1, 1991, kNoDate}, {1, 1, -5, kNoDate},
  };
  // Years 0 to 99 count from 1900, so 91 and 1991 give the same day, while 100 is taken as it
  // stands and falls before the range. 1900 is no leap year but 2000 is, so 29 February exists
  // only in the latter.
  for (const Case& c : cases) {
    EXPECT_EQ(DateFromDMY(c.day, c.month, c.year), c.date)
        << c.day << "." << c.month << "." << c.year;
  }
}

TEST(DMYFromDate, EveryValidDayComesBackAndTheWeekdaysRunOn) {
  // 1 January 1600 was a Saturday, 15 April 1991 a Monday.
  EXPECT_EQ(WeekdayOf(0), 6);
  // Weekdays run from 0 for Sunday to 6 for Saturday; 7 is kept for dates that are not valid.
  EXPECT_EQ(WeekdayOf(142914), 1);
  EXPECT_EQ(WeekdayOf(DateFromDMY(1, 1, 2000)), 6);
  EXPECT_EQ(WeekdayOf(kNoDate), 7);
  // The day before the range begins, so that date 0 passes the year-change check below like any
  // other 1 January.
  DMY previous{31, 12, 1599};
  for (int32_t date = 0; date <= kLastDate; ++date) {
    DMY dmy = DMYFromDate(date);
    bool next_day =
        dmy.day == previous.day + 1 && dmy.month == previous.month && dmy.year == previous.year;
    bool next_month =
        dmy.day == 1 && ((dmy.month == previous.month + 1 && dmy.year == previous.year) ||
                         (dmy.month == 1 && previous.month == 12 && dmy.year == previous.year + 1));
    ASSERT_TRUE(next_day || next_month) << date;
    // Together with the step check above, this shows that no day is skipped or doubled and that
    // both conversions agree.
    ASSERT_EQ(DateFromDMY(dmy.day, dmy.month, dmy.year), date) << date;
    // Date 0 has no predecessor in the range; the weekday there would be 7 and break the sum.
    if (date > 0) {
      ASSERT_EQ(WeekdayOf(date), (WeekdayOf(date - 1) + 1) % 7) << date;
    }
    previous = dmy;
  }
  EXPECT_EQ(previous.day, 31);
  EXPECT_EQ(previous.month, 12);
  EXPECT_EQ(previous.year, 3999);
  for (int32_t no_date : {kNoDate, kLastDate + 1, INT32_MAX, INT32_MIN}) {
    DMY none = DMYFromDate(no_date);
    EXPECT_EQ(none.day + none.month + none.year, 0) << no_date;
    EXPECT_EQ(WeekdayOf(no_date), 7) << no_date;
    EXPECT_EQ(FormatDate("dd-nnn-yy", no_date), "  -   -  ") << no_date;
  }
}

TEST(Time, SecondsSinceMidnightBothWays) {
  struct Case {
    uint8_t h, m, s;
    int32_t time;
  } cases[] = {{0, 0, 0, 0},      {24, 0, 0, 0},    {23, 59, 59, 86399}, {12, 61, 0, 46860},
               {13, 5, 9, 47109}, {25, 0, 1, 3601}, {23, 60, 0, 0},      {0, 0, 255, 255}};
  // Parts are not checked against their usual limits; the total wraps at 86400. 25:00:01 is 90001
  // seconds and comes back as 3601, and 12:61:00 simply counts as 13:01:00.
  for (const Case& c : cases) EXPECT_EQ(TimeFromHMS(c.h, c.m, c.s), c.time) << int(c.h);
  HMS hms = HMSFromTime(47109);
  EXPECT_EQ(hms.hours, 13);
  EXPECT_EQ(hms.minutes, 5);
  EXPECT_EQ(hms.seconds, 9);
  // Times out of range give the same three zeros as midnight, so the result alone cannot tell them
  // apart.
  for (int32_t no_time : {kNoTime, kLastTime + 1, INT32_MIN}) {
    hms = HMSFromTime(no_time);
    EXPECT_EQ(hms.hours + hms.minutes + hms.seconds, 0) << no_time;
  }
}

TEST(FormatDate, Pictures) {
  const int32_t sep5 = DateFromDMY(5, 9, 1991);
  // Lower-case letters pad numbers with zeros and upper-case ones with blanks. A field too narrow
  // keeps the last digits of a number but the first letters of a name, so 2003 in y gives 3 and
  // Saturday in w gives S. Without a valid date the picture's date letters are blanked in either
  // case, so the Www that keeps its capital for a real date disappears.
  struct Case {
    const char* picture;
    int32_t date;
    const char* out;
  } cases[] = {
      {"dd-nnn-yy", 142914, "15-Apr-91"},
      {"dd-nnn-yy", sep5, "05-Sep-91"},
      {"DD-NNN-YYYY", sep5, " 5-SEP-1991"},
      {"dD-nNN-yY", sep5, "05-SEP-91"},  // each character's own case decides
      {"Dd-Nnn-yy", sep5, "D5-NSe-91"},  // a field begins at the first lower-case letter
      {"dD/mM/yy", sep5, "05/09/91"},
      {"nnnnnnnnnnn|", sep5, "September  |"},
      {"NNNNNNNNNNN|", sep5, "SEPTEMBER  |"},
      {"www Www", sep5, "Thu Www"},  // only the first run of a letter is filled
      {"WWWWWWWWWWWWWWW!", sep5, "THURSDAY       !"},
      {"dd dd", sep5, "05 dd"},
      {"yy", DateFromDMY(1, 1, 2003), "03"},
      {"yyyyy", DateFromDMY(1, 1, 2003), "02003"},
      {"YYYYY", DateFromDMY(1, 1, 2003), " 2003"},
      {"y", DateFromDMY(1, 1, 2003), "3"},
      {"mm/dd/yyyy X", kLastDate, "12/31/3999 X"},
      {"w", 0, "S"},
      {"dd-nnn-yy", kNoDate, "  -   -  "},
      {"Www, DD/MM/yy ok", kNoDate, "   ,   /  /   ok"},
      {"", 142914, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDate(c.picture, c.date), c.out) << c.picture;
}

TEST(FormatDate, PictureIsCutToFortyCharacters) {
  // The 42 characters are cut to 40 before filling, which leaves a field of two. Filling first
  // would give 0015, and the cut would then leave 00.
  std::string picture = std::string(38, '.') + "dddd";
  EXPECT_EQ(FormatDate(picture, 142914), std::string(38, '.') + "15");
}

TEST(FormatDMY, InvalidDatesStillFillTheirNumbers) {
  // 31 February has no weekday, so www turns blank, while day, month, year and month name come
  // straight from the numbers. Month 13 has no name and leaves blanks.
  EXPECT_EQ(FormatDMY("dd/mm/yy www nnn", 31, 2, 91), "31/02/91     Feb");
  EXPECT_EQ(FormatDMY("dd nnn", 1, 13, 1991), "01    ");
  // The short year is completed before it is printed, so 5 shows as 1905 and not 0005.
  EXPECT_EQ(FormatDMY("yyyy", 1, 1, 5), "1905");
}

TEST(FormatTime, Pictures) {
  // A t turns the hours to the 12-hour clock and becomes a or p; an e becomes m only when there is
  // a t. Hour 0 and hour 12 both show as 12, so 43199 is 11:59 am and 43200 is 12:00 pm. A missing
  // time blanks the digits but still shows am.
  struct Case {
    const char* picture;
    int32_t time;
    const char* out;
  } cases[] = {
      {"hh:mm:ss", 47109, "13:05:09"},
      {"hh:mm te", 47109, "01:05 pm"},
      {"HH:mm:ss", 0, " 0:00:00"},
      {"hh:mm te", 0, "12:00 am"},
      {"hh:mm te", 43200, "12:00 pm"},
      {"hh:mm te", 43199, "11:59 am"},
      {"hh:mm te", 46800, "01:00 pm"},
      {"hh:mm tt", 46800, "01:00 pt"},
      {"hh:mm Te", 46800, "13:00 Te"},  // only lower-case t and e are marks
      {"hh:mm ee", 46800, "13:00 ee"},  // e without t stays
      {"HH:MM:SS", 3725, " 1: 2: 5"},
      {"hh:mm:ss", kNoTime, "  :  :  "},
      {"hh:mm:ss", kLastTime + 1, "  :  :  "},
      {"hh:mm te", kNoTime, "  :   am"},
      {"mm", 3725, "02"},
      {"h", 86399, "3"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTime(c.picture, c.time), c.out) << c.picture;
}

TEST(PictureFields, FillAndBlankDirectly) {
  std::string picture = "[ddd] [DDD]";
  // The minus sign is treated like a digit: -7 takes two places and the third is filled with a
  // zero in front of it. The upper-case group stays because only one field is filled.
  FillPictureField(picture, 'd', -7);
  EXPECT_EQ(picture, "[0-7] [DDD]");
  picture = "no field";
  FillPictureField(picture, 'q', 5);
  EXPECT_EQ(picture, "no field");
  picture = "ddDD";
  // Once a field has begun it runs on over the same letter in either case, so ddDD is four wide.
  FillPictureField(picture, 'd', 12345);  // the last digits stay
  EXPECT_EQ(picture, "2345");
  picture = "dD-mm-Dd";
  // Unlike filling, blanking reaches every place the letter occurs, in both cases. It also works
  // on a character that is no letter, such as the slash below.
  BlankPictureLetter(picture, 'd', '*');
  EXPECT_EQ(picture, "**-mm-**");
  picture = "ab/c/";
  BlankPictureLetter(picture, '/', '.');
  EXPECT_EQ(picture, "ab.c.");
}

}  // namespace
}  // namespace tarvik
