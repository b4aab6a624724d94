#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "storage/date.h"
#include "storage/file_change.h"
#include "storage/records.h"
#include "storage/status.h"

// The closing day (締め日) of each card, kept in a file of its own beside the card files so that
// the card files and the master record stay as the old program reads them. One line per card
// that has one: "card3=15", or "card3=末" for the month's end. A card without a line keeps the
// old rule (debited a set number of months after the purchase's month).
namespace mirubo {

inline constexpr const char* kCardClosingDaysFileName = "card_closing_days.txt";
inline constexpr int kMonthEndClosingDay = 31;  // 31 closes every month on its last day

// closing[n - 1] for card n: 0 for none, else 1..31.
using CardClosingDays = std::array<int, kCardCount>;

// Reads the file as `files` leaves it; a missing file gives no closing day. Corrupt names the
// line that cannot be read.
Status ReadCardClosingDays(const FileChange& files, CardClosingDays* closing);

// The same, read from the data folder `dir` as it stands.
Status ReadCardClosingDays(const std::filesystem::path& dir, CardClosingDays* closing);

// Gathers the file holding `closing` into `change` (removed when no card has a closing day).
void WriteCardClosingDays(FileChange* change, const CardClosingDays& closing);

// The debit date of a purchase on card `cardIndex` (0..14) closing on `closingDay` (0 for none):
// a purchase after the closing day of its month is debited one month later than one on or
// before it; without a closing day, as ComputeDebitDate. This is the one rule every purchase's
// debit date comes from: the card purchase screen, the statement import and the preview of
// debits to come. The start-up posting debits each purchase on the date stored with it.
Date ComputeClosingDebitDate(const Date& purchase, const MasterRecord& master, int cardIndex,
                             int closingDay);

}  // namespace mirubo
