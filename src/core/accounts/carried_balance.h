#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "storage/date.h"
#include "storage/month_file.h"
#include "storage/records.h"
#include "storage/status.h"

// The balance carried over from the first entry to a day (累計残高), as a household reads its
// balance: every line up to and including the day, not only those of the accounting month.
namespace mirubo {

// The cash book's carried-over balance. A month file holds its month of ten years, so the files
// are taken as the 120 months that end with the month of today, or with the day's month when that
// is later (as the CSV table and the search take them), and the cash book through a day is every
// day of those months up to it. The files are read in one
// walk and the net of each of their day slots kept; the balance through any day is then added up
// from those nets without reading again, so that moving from day to day costs nothing. The day
// being edited is put in as it stands (SetDay), which keeps the nets right after an edit, a
// deletion or a transfer from the clipboard: the editor is the only writer while it is open.
class CashCarriedBalance {
 public:
  // Reads the month files unless every day slot the balance through `day` needs is held. Only a
  // day that the last walk passed over can be missing: 29 February of a file read as a common
  // year's and now needed for a leap year. A file that cannot be read stops the reading, is
  // returned and leaves nothing held.
  Status Load(const std::filesystem::path& dir, const Date& day, const Date& today);
  // `record` now stands for `day` (the day as the editor holds it).
  void SetDay(const Date& day, const DayRecord& record);
  // Income minus expense of every cash line from the first of the 120 months through `day`,
  // included; call Load first (a slot not held counts as 0).
  int64_t Through(const Date& day, const Date& today) const;

 private:
  static constexpr int kFileCount = 120;  // ten years of twelve month files
  std::array<std::array<std::optional<int64_t>, kMonthFileSlots>, kFileCount> nets_{};

  bool Holds(const Date& day, const Date& today) const;
};

// Income minus expense of every line of the day.
int64_t DayNet(const DayRecord& record);

// Income minus expense of the entries of `ledger` dated `day` or earlier. An entry whose date
// cannot be read has no place in time and is left out.
int64_t AccountBalanceThrough(const AccountLedger& ledger, const Date& day);

}  // namespace mirubo
