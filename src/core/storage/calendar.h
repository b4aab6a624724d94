#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "storage/date.h"

// The accounting calendar: accounting months (月度) bounded by the closing day, day stepping,
// weekday names and the date texts of the cash screens.
namespace mirubo {

struct LedgerMonth {
  Date start;
  Date end;
  int labelYear() const { return end.year; }
  int labelMonth() const { return end.month; }
};

int DaysInMonth(int year, int month);  // 0 for a month outside 1 to 12
bool IsLeapYear(int year);

// The accounting month containing the date under closing day `closingDay` (31 = month end).
LedgerMonth LedgerMonthOf(const Date& date, int closingDay);

// The accounting month with the given label (end year and month).
LedgerMonth LedgerMonthLabelled(int year, int month, int closingDay);

// The days of an accounting month in order, as readers iterate them over the two month files:
// days after the closing day of the start month, then days 1 to the closing day of the end
// month. A day number the end month lacks is included (it reads as an empty day).
std::vector<Date> LedgerMonthDays(const LedgerMonth& month, int closingDay);

const char* DayOfWeekName(const Date& date);  // "日" to "土"
int DayOfWeek(const Date& date);              // 1 Sunday to 7 Saturday
// The name of weekday `number`, 1 (Sunday, "日") to 7 (Saturday, "土"); "" outside that range.
const char* WeekdayName(int number);
// 1 to 7 for a text equal to one of the seven weekday names, else 0.
int WeekdayNumber(std::string_view name);

Date NextDay(const Date& date);
Date PreviousDay(const Date& date);

// The check of the display-date dialog on three texts.
bool IsValidDate(const std::string& year, const std::string& month, const std::string& day);

// "1997年3月1日(土)"
std::string DateLabelText(const Date& date);
// "3月1日までの残高"
std::string BalanceCaptionText(const Date& date);

}  // namespace mirubo
