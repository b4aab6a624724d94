#pragma once

#include <filesystem>
#include <string>

#include "storage/date.h"
#include "storage/file_change.h"
#include "storage/formats/memo_format.h"
#include "storage/status.h"

// Reading and writing the memo files, laid out in storage/formats/memo_format.h.
namespace mirubo {

std::string MemoFileName(int year, int month);

// The memo of the date, trailing blanks included (500 bytes worth). Creates the month's memo file
// with blank slots when it is missing or empty.
Status OpenDayMemo(const std::filesystem::path& dir, const Date& date, std::string* text);
// Gathers into `change` the text, cut to 500 bytes without splitting a character, blank-filled;
// a missing or empty memo file of the month is made with blank slots first.
Status SaveDayMemo(FileChange* change, const Date& date, const std::string& text);

}  // namespace mirubo
