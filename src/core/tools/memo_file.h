#pragma once

#include <filesystem>
#include <string>

#include "storage/date.h"
#include "storage/file_change.h"
#include "storage/status.h"

// Memo files "memo." + last digit of the year + two-digit month: 31 slots of 500 bytes, the
// day's memo in CP932, blank-filled; a new file is 15500 blanks.
namespace mirubo {

inline constexpr size_t kMemoSlotSize = 500;
inline constexpr size_t kMemoFileSize = 31 * kMemoSlotSize;  // a larger memo file is damaged

std::string MemoFileName(int year, int month);

// The memo of the date, trailing blanks included (500 bytes worth). Creates the month's memo file
// with blank slots when it is missing or empty.
Status OpenDayMemo(const std::filesystem::path& dir, const Date& date, std::string* text);
// Gathers into `change` the text, cut to 500 bytes without splitting a character, blank-filled;
// a missing or empty memo file of the month is made with blank slots first.
Status SaveDayMemo(FileChange* change, const Date& date, const std::string& text);

}  // namespace mirubo
