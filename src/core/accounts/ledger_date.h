#pragma once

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

}  // namespace mirubo
