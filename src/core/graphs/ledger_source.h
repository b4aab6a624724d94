#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "storage/calendar.h"
#include "storage/date.h"
#include "storage/field_memo.h"
#include "storage/month_file.h"
#include "storage/records.h"

// The ledger data the charts are computed from, read lazily and at most once while the source
// lives (the graph window keeps one from its opening to its closing, when the ledgers cannot
// change): the cash lines by calendar month and day, and the entries of all fifteen account
// files. Each file is read through one buffer and only what the charts total is kept of a line:
// its amounts, and its item texts as numbers, each distinct stored text decoded once (a chart
// over years meets the same few items tens of thousands of times). Reading never creates a file:
// a missing month file reads as a month of empty days. A file that cannot be read reads as empty
// and is remembered, so that the screen can tell the user which data is missing; a new
// computation (StartComputation) reads such a file again and so names it again.
namespace mirubo {

struct Session;

// A ledger line as the charts read it: its amounts, and its major and middle item as the numbers
// of their texts in the source that read it (LedgerSource::ItemText).
struct StoredLine {
  int32_t income = 0;
  int32_t expense = 0;
  uint32_t majorItem = 0;
  uint32_t middleItem = 0;

  int64_t Income() const { return income; }
  int64_t Expense() const { return expense; }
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
  LedgerSource(const LedgerSource&) = delete;
  LedgerSource& operator=(const LedgerSource&) = delete;

  // Calls `visit` with each line of day `date` as the month file holds it: entries 1..count, a
  // damaged count read as none. Day numbers beyond the month's last day read as empty days.
  template <typename Visit>
  void VisitCashLines(const Date& date, Visit visit);
  // Entries 1..count of accounts 1 to 15 in file order, the entries whose date text cannot be
  // read left out (they belong to no period); the files are read on first use only.
  const std::vector<DatedAccountLine>& AccountLines();

  // The text of item number `item` of a line read here, as DecodeTextField reads its field.
  const std::string& ItemText(uint32_t item) const { return itemTexts_[item]; }
  // How many item numbers the lines read so far use (0 to ItemCount() - 1).
  size_t ItemCount() const { return itemTexts_.size(); }

  // "mirubo.703: <reason>" per file that could not be read, in the order met since the
  // computation started.
  const std::vector<std::string>& Failures() const { return failures_; }

  // A new computation: what could not be read is forgotten, to be read (and named) again when
  // asked for; what was read is kept.
  void StartComputation();

 private:
  // The lines of one calendar month: those of day d are lines[dayStart[d - 1]] up to
  // lines[dayStart[d]].
  struct MonthLines {
    std::array<uint32_t, kMonthFileSlots + 1> dayStart{};
    std::vector<StoredLine> lines;
  };
  // A line's major and middle item numbers.
  struct ItemNumbers {
    uint32_t major = 0;
    uint32_t middle = 0;
  };
  // Both item fields of a line are looked up at once (they lie side by side in every ledger
  // format), one memo per format.
  using ItemFieldsMemo = ByteMemo<ItemNumbers, 4>;

  // The lines of calendar month (year, month); the file is read on first use only.
  const MonthLines& Month(int year, int month);
  StoredLine LineOf(const uint8_t* record, const LineFields& fields, ItemFieldsMemo& items);
  // The number of the item text of the field at `place` of `record`, given on its first meeting.
  uint32_t ItemNumber(const uint8_t* record, const TextFieldPlace& place);
  // A buffer of at least `size` bytes for reading a file into; its bytes are not cleared, since
  // every read writes over them.
  uint8_t* ReadBuffer(size_t size);

  std::filesystem::path dir_;
  std::array<int16_t, kAccountCount> accountCounts_{};
  std::map<std::pair<int, int>, MonthLines> months_;
  std::vector<std::pair<int, int>> failedMonths_;
  std::vector<DatedAccountLine> accountLines_;
  bool accountsRead_ = false;
  bool accountsFailed_ = false;
  std::vector<std::string> itemTexts_;
  std::unordered_map<std::string, uint32_t> itemNumbers_;
  ItemFieldsMemo cashItems_;
  ItemFieldsMemo accountItems_;
  std::unique_ptr<uint8_t[]> readBuffer_;
  size_t readBufferSize_ = 0;
  std::vector<std::string> failures_;
};

// An answer per item text of the lines one source reads, asked once per item number.
template <typename Answer>
class ItemMemo {
 public:
  ItemMemo(const LedgerSource& source, std::function<Answer(const std::string&)> answer)
      : source_(source), answer_(std::move(answer)) {}

  // The answer for `item`; the reference holds until the next call.
  const Answer& operator()(uint32_t item) {
    if (item >= answers_.size()) answers_.resize(source_.ItemCount());
    std::optional<Answer>& answer = answers_[item];
    if (!answer) answer = answer_(source_.ItemText(item));
    return *answer;
  }

 private:
  const LedgerSource& source_;
  std::function<Answer(const std::string&)> answer_;
  std::vector<std::optional<Answer>> answers_;
};

template <typename Visit>
void LedgerSource::VisitCashLines(const Date& date, Visit visit) {
  if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return;
  const MonthLines& month = Month(date.year, date.month);
  for (uint32_t i = month.dayStart[date.day - 1]; i < month.dayStart[date.day]; ++i) {
    visit(month.lines[i]);
  }
}

}  // namespace mirubo
