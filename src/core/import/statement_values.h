#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/date.h"

// The dates, amounts and texts of a bank or card statement as banks write them: full-width
// digits, Japanese era years, yen signs, grouped digits and several marks for a negative amount.
namespace mirubo {

// `utf8` in NFKC: full-width digits and letters become ASCII, half-width katakana full-width.
// Bytes that are not UTF-8 are read as U+FFFD.
std::string NfkcText(std::string_view utf8);

// A statement's date: "2026/12/14", "2026/1/5", "2026-12-14", "2026.12.14", "20261214",
// "2026年12月14日", and era years "R8.12.14", "R8/12/14", "令和8年12月14日", "令和元年5月1日"
// (明治 to 令和, by name or by letter), in full-width digits too. Nothing for any other text or
// for a day the month does not have.
std::optional<Date> ParseStatementDate(std::string_view text);

// The same from three cells holding the year (Western or "令和8"), the month and the day.
std::optional<Date> ParseStatementDateParts(std::string_view year, std::string_view month,
                                            std::string_view day);

// A statement's amount in whole yen: digits grouped or not ("1,234", "１，２３４"), with a yen
// sign ("￥", "¥", "\") before or "円" after, negative with "-", "−", "△", "▲" or in
// parentheses. Nothing for an empty cell or anything else (a fraction of a yen included).
std::optional<int64_t> ParseStatementAmount(std::string_view text);

}  // namespace mirubo
