#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/date.h"

// The date texts of account entries and card purchases: year "年" month "月" day "日", either
// padded by the account editor ("1997年 3月 5日") or plain from postings ("1997年3月5日").
namespace mirubo {

// Reads both forms; nothing when a marker is missing or a number cannot be read.
std::optional<Date> ParseLedgerDate(std::string_view text);

// The same reading of a date field as stored (`width` CP932 bytes), without decoding it: the
// result equals ParseLedgerDate(DecodeTextField(field, width)) for every field.
std::optional<Date> ParseLedgerDateField(const uint8_t* field, size_t width);

// The DateKey of a date field in the padded form this program writes ("1997年 3月 5日": four
// digits, then month and day two characters each, blank or digit), read from its fixed places;
// nothing for a field in any other form or no real month and day. Where it reads a key, it is
// what ParseLedgerDateField reads.
std::optional<int32_t> PaddedDateKey(const uint8_t* field, size_t width);

// What ParseLedgerDateField reads, the padded form read from its fixed places first: the way to
// read the dates of many stored lines, nearly all of them padded.
std::optional<Date> StoredLedgerDate(const uint8_t* field, size_t width);

// The year of a date field that begins with four digits and "年", or nothing: what
// ParseLedgerDateField would read as the year, when it reads a date at all.
std::optional<int> LeadingYear(const uint8_t* field, size_t width);

// year * 10000 + month * 100 + day
int32_t DateKey(const Date& date);
Date DateFromKey(int32_t key);

// The date box text of the account editor and of the export range boxes: eight digits,
// year * 10000 + month * 100 + day, of a calendar day (year 0 to 9999). Blanks around the digits
// are ignored; anything else is refused (nothing).
std::optional<Date> ParseDateBoxText(std::string_view text);

// The refusals of the export range boxes ("出力範囲入力").
inline constexpr const char* kRangeStartErrorMessage = "開始年月日入力エラー！！";
inline constexpr const char* kRangeEndErrorMessage = "終了年月日入力エラー！！";

std::string PlainDateText(const Date& date);   // "1997年3月5日"
std::string PaddedDateText(const Date& date);  // "1997年 3月 5日"

// Where an entry dated `date` goes in a ledger of `size` entries whose dates dateAt(i) gives
// (0-based): after every entry of an earlier or the same date of its month, scanning from the
// end, so that entries of one date stay in the order they were entered.
template <typename DateAt>
size_t LedgerInsertionIndex(size_t size, const Date& date, DateAt dateAt) {
  for (size_t i = size; i >= 1; --i) {
    const Date at = dateAt(i - 1);
    if (at.year == date.year && at.month == date.month) {
      for (size_t j = i; j >= 1; --j) {
        const Date earlier = dateAt(j - 1);
        if (earlier.year != date.year || earlier.month != date.month || earlier.day <= date.day) {
          return j;
        }
      }
    } else if (at.year < date.year || (at.year == date.year && at.month < date.month)) {
      return i;
    }
  }
  return 0;
}

}  // namespace mirubo
