#include "storage/calendar.h"

#include <charconv>

namespace mirubo {
namespace {

constexpr const char* kWeekdayNames[7] = {"日", "月", "火", "水", "木", "金", "土"};

// A closing day outside 1 to 30 cannot split a month; such a value (31, or a damaged record)
// means the calendar month.
bool IsMonthEnd(int closingDay) { return closingDay < 1 || closingDay > 30; }

Date MonthBefore(int year, int month) {
  return month <= 1 ? Date{year - 1, 12, 1} : Date{year, month - 1, 1};
}

Date MonthAfter(int year, int month) {
  return month >= 12 ? Date{year + 1, 1, 1} : Date{year, month + 1, 1};
}

// A date-box text: digits only, blanks around them allowed. Numbers too long to matter read as
// a large value that fails every range check.
bool ParseNumber(const std::string& text, long long* value) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  if (begin == end) return false;
  for (size_t i = begin; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const auto result = std::from_chars(text.data() + begin, text.data() + end, *value);
  if (result.ec == std::errc::result_out_of_range) *value = 1LL << 40;
  return true;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return IsLeapYear(year) ? 29 : 28;
    default:
      return 0;
  }
}

// Start and end keep the day numbers c + 1 and c even where a month is too short for them
// (closing day 30 in February): readers iterate from the start day to the month's length and
// compare date keys against them, which gives exactly the days of the accounting month.
LedgerMonth LedgerMonthOf(const Date& date, int closingDay) {
  if (IsMonthEnd(closingDay)) {
    return {Date{date.year, date.month, 1},
            Date{date.year, date.month, DaysInMonth(date.year, date.month)}};
  }
  if (date.day <= closingDay) return LedgerMonthLabelled(date.year, date.month, closingDay);
  const Date next = MonthAfter(date.year, date.month);
  return LedgerMonthLabelled(next.year, next.month, closingDay);
}

LedgerMonth LedgerMonthLabelled(int year, int month, int closingDay) {
  if (IsMonthEnd(closingDay)) {
    return {Date{year, month, 1}, Date{year, month, DaysInMonth(year, month)}};
  }
  const Date before = MonthBefore(year, month);
  return {Date{before.year, before.month, closingDay + 1}, Date{year, month, closingDay}};
}

std::vector<Date> LedgerMonthDays(const LedgerMonth& month, int closingDay) {
  std::vector<Date> days;
  const int start_length = DaysInMonth(month.start.year, month.start.month);
  if (IsMonthEnd(closingDay)) {
    for (int d = 1; d <= start_length; ++d)
      days.push_back({month.start.year, month.start.month, d});
    return days;
  }
  for (int d = closingDay + 1; d <= start_length; ++d) {
    days.push_back({month.start.year, month.start.month, d});
  }
  for (int d = 1; d <= closingDay; ++d) days.push_back({month.end.year, month.end.month, d});
  return days;
}

int DayOfWeek(const Date& date) {
  // Sakamoto's method on the proleptic Gregorian calendar; 0 = Sunday.
  static constexpr int kMonthOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  const int month = date.month < 1 || date.month > 12 ? 1 : date.month;
  long long y = date.year;
  if (month < 3) --y;
  const auto floor_div = [](long long a, long long b) { return a / b - (a % b < 0 ? 1 : 0); };
  long long w = y + floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400) +
                kMonthOffsets[month - 1] + date.day;
  w %= 7;
  if (w < 0) w += 7;
  return static_cast<int>(w) + 1;
}

const char* DayOfWeekName(const Date& date) { return kWeekdayNames[DayOfWeek(date) - 1]; }

const char* WeekdayName(int number) {
  return number >= 1 && number <= 7 ? kWeekdayNames[number - 1] : "";
}

int WeekdayNumber(std::string_view name) {
  for (int number = 1; number <= 7; ++number) {
    if (name == kWeekdayNames[number - 1]) return number;
  }
  return 0;
}

Date NextDay(const Date& date) {
  Date next{date.year, date.month, date.day + 1};
  if (next.day > DaysInMonth(next.year, next.month)) {
    next.day = 1;
    ++next.month;
    if (next.month > 12) {
      next.month = 1;
      ++next.year;
    }
  }
  return next;
}

Date PreviousDay(const Date& date) {
  Date previous{date.year, date.month, date.day - 1};
  if (previous.day < 1) {
    --previous.month;
    if (previous.month < 1) {
      previous.month = 12;
      --previous.year;
    }
    previous.day = DaysInMonth(previous.year, previous.month);
  }
  return previous;
}

bool IsValidDate(const std::string& year, const std::string& month, const std::string& day) {
  long long y = 0, m = 0, d = 0;
  if (!ParseNumber(year, &y) || !ParseNumber(month, &m) || !ParseNumber(day, &d)) return false;
  // The year box is checked as text, so "0" to "000" fall below "0000".
  if (year < "0000" || year > "9999") return false;
  if (m < 1 || m > 12 || y > 1000000) return false;
  return d >= 1 && d <= DaysInMonth(static_cast<int>(y), static_cast<int>(m));
}

std::string DateLabelText(const Date& date) {
  return std::to_string(date.year) + "年" + std::to_string(date.month) + "月" +
         std::to_string(date.day) + "日(" + DayOfWeekName(date) + ")";
}

std::string BalanceCaptionText(const Date& date) {
  return std::to_string(date.month) + "月" + std::to_string(date.day) + "日までの残高";
}

}  // namespace mirubo
