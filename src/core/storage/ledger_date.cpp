#include "storage/ledger_date.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "storage/calendar.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

constexpr std::string_view kYearMark = "年";
constexpr std::string_view kMonthMark = "月";
constexpr std::string_view kDayMark = "日";

// A decimal number with blanks anywhere around or between its digits ignored, as the padded form
// writes " 3". Nothing when there is no digit, another character, or more digits than a date part
// can hold.
std::optional<int> ReadNumber(std::string_view text) {
  int value = 0;
  int digits = 0;
  for (const char c : text) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return std::nullopt;
    if (++digits > 4) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (digits == 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Date> ParseLedgerDate(std::string_view text) {
  const size_t year_end = text.find(kYearMark);
  if (year_end == std::string_view::npos) return std::nullopt;
  const size_t month_begin = year_end + kYearMark.size();
  const size_t month_end = text.find(kMonthMark, month_begin);
  if (month_end == std::string_view::npos) return std::nullopt;
  const size_t day_begin = month_end + kMonthMark.size();
  const size_t day_end = text.find(kDayMark, day_begin);
  if (day_end == std::string_view::npos) return std::nullopt;

  const std::optional<int> year = ReadNumber(text.substr(0, year_end));
  const std::optional<int> month = ReadNumber(text.substr(month_begin, month_end - month_begin));
  const std::optional<int> day = ReadNumber(text.substr(day_begin, day_end - day_begin));
  if (!year || !month || !day) return std::nullopt;
  // A month or day number no calendar has cannot be a ledger date; keeping it out keeps DateKey
  // unambiguous. A day the month lacks (a debit day 30 in February) is kept: it simply never
  // comes.
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
  return Date{*year, *month, *day};
}

std::optional<Date> ParseLedgerDateField(const uint8_t* field, size_t width) {
  // The marks in CP932. Before each mark only digits and blanks may stand, and no byte of those
  // is part of a double-byte character, so the first other byte must begin the mark.
  static constexpr uint8_t kMarks[3][2] = {{0x94, 0x4E}, {0x8C, 0x8E}, {0x93, 0xFA}};  // 年 月 日
  int parts[3] = {};
  size_t i = 0;
  for (int part = 0; part < 3; ++part) {
    int value = 0;
    int digits = 0;
    for (;; ++i) {
      if (i >= width) return std::nullopt;
      const uint8_t c = field[i];
      if (c == ' ') continue;
      if (c >= '0' && c <= '9') {
        if (++digits > 4) return std::nullopt;
        value = value * 10 + (c - '0');
        continue;
      }
      if (c != kMarks[part][0] || i + 1 >= width || field[i + 1] != kMarks[part][1]) {
        return std::nullopt;
      }
      i += 2;
      break;
    }
    if (digits == 0) return std::nullopt;
    parts[part] = value;
  }
  if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31) return std::nullopt;
  return Date{parts[0], parts[1], parts[2]};
}

namespace {

// The value of a digit byte; above 9 for any other byte.
unsigned DigitValue(uint8_t c) { return static_cast<unsigned>(c) - '0'; }

// A two-character number of the padded form: blank or digit each, at least one digit. -1 when not.
int PaddedPair(const uint8_t* at) {
  int value = 0;
  bool digit = false;
  for (int i = 0; i < 2; ++i) {
    if (at[i] >= '0' && at[i] <= '9') {
      value = value * 10 + (at[i] - '0');
      digit = true;
    } else if (at[i] != ' ') {
      return -1;
    }
  }
  return digit ? value : -1;
}

}  // namespace

std::optional<int32_t> PaddedDateKey(const uint8_t* field, size_t width) {
  if (width < 14) return std::nullopt;
  const std::optional<int> year = LeadingYear(field, width);
  if (!year || field[8] != 0x8C || field[9] != 0x8E || field[12] != 0x93 || field[13] != 0xFA) {
    return std::nullopt;  // 月, 日
  }
  const int month = PaddedPair(field + 6), day = PaddedPair(field + 10);
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return DateKey(Date{*year, month, day});
}

std::optional<Date> StoredLedgerDate(const uint8_t* field, size_t width) {
  if (const std::optional<int32_t> key = PaddedDateKey(field, width)) return DateFromKey(*key);
  return ParseLedgerDateField(field, width);
}

std::optional<int> LeadingYear(const uint8_t* field, size_t width) {
  if (width < 6) return std::nullopt;
  const unsigned digits[4] = {DigitValue(field[0]), DigitValue(field[1]), DigitValue(field[2]),
                              DigitValue(field[3])};
  if ((digits[0] > 9) | (digits[1] > 9) | (digits[2] > 9) | (digits[3] > 9)) return std::nullopt;
  if (field[4] != 0x94 || field[5] != 0x4E) return std::nullopt;  // 年
  return static_cast<int>(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3]);
}

int32_t DateKey(const Date& date) { return date.year * 10000 + date.month * 100 + date.day; }

Date DateFromKey(int32_t key) { return Date{key / 10000, key / 100 % 100, key % 100}; }

std::optional<Date> ParseDateBoxText(std::string_view text) {
  const std::string digits = Trim(text);
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  int32_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  // A day of at most 31 keeps the month and year parts below one half, so the divisions are
  // exact whole parts.
  const Date date{number / 10000, number % 10000 / 100, number % 100};
  if (date.month < 1 || date.month > 12) return std::nullopt;
  if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return std::nullopt;
  return date;
}

std::string PlainDateText(const Date& date) {
  // Made in place: a long catch-up names thousands of days.
  char text[64];
  char* end = text + sizeof text;
  char* put = text;
  for (const auto& [number, mark] :
       {std::pair{date.year, kYearMark}, std::pair{date.month, kMonthMark},
        std::pair{date.day, kDayMark}}) {
    put = std::to_chars(put, end, number).ptr;
    put = std::copy(mark.begin(), mark.end(), put);
  }
  return std::string(text, put);
}

std::string PaddedDateText(const Date& date) {
  char year[16];
  char month[8];
  char day[8];
  std::snprintf(year, sizeof year, "%4d", date.year);
  std::snprintf(month, sizeof month, "%2d", date.month);
  std::snprintf(day, sizeof day, "%2d", date.day);
  return std::string(year) + std::string(kYearMark) + month + std::string(kMonthMark) + day +
         std::string(kDayMark);
}

}  // namespace mirubo
