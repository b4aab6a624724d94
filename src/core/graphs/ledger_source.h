#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "storage/date.h"
#include "storage/records.h"

// The ledger data the charts are computed from, read lazily and at most once while the source
// lives (the graph window keeps one from its opening to its closing, when the ledgers cannot
// change): the cash month files by calendar month (through ReadCashMonth, the one month reader)
// and the entries of all fifteen account files. Reading never creates a file: a missing month
// file reads as a month of empty days. A file that cannot be read reads as empty and is
// remembered, so that the screen can tell the user which data is missing; a new computation
// (StartComputation) reads such a file again and so names it again.
namespace mirubo {

struct Session;

// An account entry with the date its date text gives.
struct DatedAccountEntry {
  int32_t dateKey = 0;  // year * 10000 + month * 100 + day
  int day = 0;
  AccountRecord record;
};

class LedgerSource {
 public:
  using MonthDays = std::array<DayRecord, 31>;  // index d - 1 for day d

  explicit LedgerSource(const Session& session);

  // The entry of day `date` as the month file holds it: entries 1..count, count cut to 0..30.
  // Day numbers beyond the month's last day read as empty days.
  const DayRecord& Day(const Date& date);
  // Entries 1..count of accounts 1 to 15 in file order, the entries whose date text cannot be
  // read left out (they belong to no period); the files are read on first use only.
  const std::vector<DatedAccountEntry>& AccountEntries();

  // "mirubo.703: <reason>" per file that could not be read, in the order met since the
  // computation started.
  const std::vector<std::string>& Failures() const { return failures_; }

  // A new computation: what could not be read is forgotten, to be read (and named) again when
  // asked for; what was read is kept.
  void StartComputation();

 private:
  // The days of calendar month (year, month); the file is read on first use only. Day numbers
  // beyond the month's last day hold empty days.
  const MonthDays& Month(int year, int month);

  std::filesystem::path dir_;
  std::array<int16_t, 15> accountCounts_{};
  std::map<std::pair<int, int>, MonthDays> months_;
  std::vector<std::pair<int, int>> failedMonths_;
  std::vector<DatedAccountEntry> accountEntries_;
  bool accountsRead_ = false;
  bool accountsFailed_ = false;
  std::vector<std::string> failures_;
};

// The usable entry count of a day as read: 0 to 30.
int UsableDayCount(const DayRecord& day);

}  // namespace mirubo
