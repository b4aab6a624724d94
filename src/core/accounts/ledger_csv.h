#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/csv_file.h"
#include "storage/date.h"
#include "storage/records.h"
#include "storage/status.h"

// The CSV table of the ledgers: every line of the cash ledger and of the account ledgers within a
// range of dates, one row each, sorted by date, then cash before accounts 1 to 15, then the order
// of the lines in their ledger.
//
//   日付,口座,大分類,中分類,小分類,収入,支出
//   1997-03-05,現金,食費,外食,"ランチ, 2人",0,1500
namespace mirubo {

inline constexpr int kCashLedger = 0;  // the ledger number of cash; accounts are 1 to 15
inline constexpr const char* kCashLedgerName = "現金";

// Both ends included; a missing end leaves that side open.
struct LedgerRange {
  std::optional<Date> from;
  std::optional<Date> to;
};

// One line of any ledger.
struct LedgerLine {
  Date date;               // an account entry whose date text cannot be read has 0-0-0
  std::string dateText;    // "1997-03-05", or that unreadable date text as stored
  int ledger = kCashLedger;
  size_t order = 0;        // place in its ledger: stored order of the days and their lines
  std::string ledgerName;  // "現金" or the account's name
  std::string majorItem;
  std::string middleItem;
  std::string minorItem;
  int64_t income = 0;
  int64_t expense = 0;
};

// Calls `visit` for every cash day of the range in date order, with the day as its month file
// holds it, over the months LedgerCsvWriter reads (never creating a file). A month file that
// cannot be read stops the walk and is returned.
Status VisitCashDays(const std::filesystem::path& dir, const LedgerRange& range, const Date& today,
                     const std::function<void(const Date&, const DayRecord&)>& visit);
// The same walk with each day's record as stored (kDayRecordSize bytes), for readers that decode
// only the lines they keep.
Status VisitCashDayBytes(const std::filesystem::path& dir, const LedgerRange& range,
                         const Date& today,
                         const std::function<void(const Date&, const uint8_t*)>& visit);

// Appends the entries of one account ledger (account 1..15) within the range. Without a start,
// an entry whose date cannot be read is kept (first, with its date text as stored).
void CollectAccountLines(int account, const std::string& accountName,
                         const AccountLedger& ledger, const LedgerRange& range,
                         std::vector<LedgerLine>* lines);

// The table of the cash ledger and the 15 accounts of a data directory, written as it is made:
// the cash days are read month by month over the months a cash month file holds (the 120 months
// that end with the month of `today`, or with the month of the range's end when that is later;
// without an end the range ends with this month), the account entries in the range are ordered by
// a small key each and read back a window of slots at a time, and each row goes out as soon as it
// is made, never the whole table at once. Without a start, an account entry whose date cannot be
// read is kept, first, with its date text as stored. Nothing is created.
class LedgerCsvWriter {
 public:
  LedgerCsvWriter();
  ~LedgerCsvWriter();

  // Reads the account files (account n with entry count accountCounts[n - 1], named as `master`
  // names it) and opens every month file the table reads: a file that cannot be read fails
  // here, before anything is written.
  Status Prepare(const std::filesystem::path& dir, const MasterRecord& master,
                 const std::array<int16_t, kAccountCount>& accountCounts,
                 const LedgerRange& range, const Date& today);
  // Writes the header row and the rows into `out` and finishes it. A month file that cannot be
  // read after all stops the table where it was.
  Status Write(CsvPieceWriter* out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The ledger column of account n: its name, or "口座" and n when it has none.
std::string AccountLedgerName(int account, const std::string& accountName);

// The file name the save dialog offers: "<name>_YYYYMMDD-YYYYMMDD.csv", or "<name>.csv" for a
// range open at both ends (an open end is left empty).
std::string CsvFileName(const std::string& name, const LedgerRange& range);

// The header row: 日付,口座,大分類,中分類,小分類,収入,支出
CsvRow LedgerCsvHeader();

// The header row and one row per line, sorted as above.
std::vector<CsvRow> LedgerCsvTable(std::vector<LedgerLine> lines);

// "1997-03-05"
std::string IsoDateText(const Date& date);
// "YYYY-MM-DD" of a real calendar date (year 1 to 9999); nothing otherwise.
std::optional<Date> ParseIsoDate(std::string_view text);

}  // namespace mirubo
