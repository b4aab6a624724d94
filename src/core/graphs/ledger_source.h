#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "storage/byte_coding.h"
#include "storage/calendar.h"
#include "storage/date.h"
#include "storage/month_file.h"
#include "storage/records.h"
#include "storage/text_field.h"

// The ledger data the charts are computed from, read lazily and at most once while the source
// lives (the graph window keeps one from its opening to its closing, when the ledgers cannot
// change): the cash month files by calendar month and the entries of all fifteen account files,
// each kept as its file stores it. The charts read the amounts from their places and look at the
// item texts through ItemMatcher, which decodes each distinct text once: a chart over years meets
// the same few items tens of thousands of times. Reading never creates a file: a missing month
// file reads as a month of empty days. A file that cannot be read reads as empty and is
// remembered, so that the screen can tell the user which data is missing; a new computation
// (StartComputation) reads such a file again and so names it again.
namespace mirubo {

struct Session;

// A ledger line as its file stores it: the record and where the record keeps its fields.
struct StoredLine {
  const uint8_t* record = nullptr;
  const LineFields* fields = nullptr;

  int64_t Income() const { return DecodeI32LE(record + fields->income); }
  int64_t Expense() const { return DecodeI32LE(record + fields->expense); }
};

// An account entry with the date its date text gives.
struct DatedAccountLine {
  int32_t dateKey = 0;  // year * 10000 + month * 100 + day
  int day = 0;
  StoredLine line;
};

class LedgerSource {
 public:
  explicit LedgerSource(const Session& session);

  // Calls `visit` with each line of day `date` as the month file holds it: entries 1..count, a
  // damaged count read as none. Day numbers beyond the month's last day read as empty days.
  template <typename Visit>
  void VisitCashLines(const Date& date, Visit visit);
  // Entries 1..count of accounts 1 to 15 in file order, the entries whose date text cannot be
  // read left out (they belong to no period); the files are read on first use only.
  const std::vector<DatedAccountLine>& AccountLines();

  // "mirubo.703: <reason>" per file that could not be read, in the order met since the
  // computation started.
  const std::vector<std::string>& Failures() const { return failures_; }

  // A new computation: what could not be read is forgotten, to be read (and named) again when
  // asked for; what was read is kept.
  void StartComputation();

 private:
  // The stored day records of calendar month (year, month), kMonthFileSize bytes; the file is
  // read on first use only.
  const std::vector<uint8_t>& Month(int year, int month);

  std::filesystem::path dir_;
  std::array<int16_t, kAccountCount> accountCounts_{};
  std::map<std::pair<int, int>, std::vector<uint8_t>> months_;
  std::vector<std::pair<int, int>> failedMonths_;
  std::array<std::vector<uint8_t>, kAccountCount> accountSlots_;
  std::vector<DatedAccountLine> accountLines_;
  bool accountsRead_ = false;
  bool accountsFailed_ = false;
  std::vector<std::string> failures_;
};

template <typename Visit>
void LedgerSource::VisitCashLines(const Date& date, Visit visit) {
  if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return;
  const uint8_t* day =
      Month(date.year, date.month).data() + static_cast<size_t>(date.day - 1) * kDayRecordSize;
  const int count = DayEntryCount(day);
  const uint8_t* entries = DayEntries(day);
  const LineFields* fields = &CashEntryFields();
  for (int i = 0; i < count; ++i) {
    visit(StoredLine{entries + static_cast<size_t>(i) * kCashEntrySize, fields});
  }
}

}  // namespace mirubo
