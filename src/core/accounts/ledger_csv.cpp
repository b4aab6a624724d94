#include "accounts/ledger_csv.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>
#include <tuple>

#include "accounts/account_file.h"
#include "storage/byte_coding.h"
#include "storage/calendar.h"
#include "storage/ledger_date.h"
#include "storage/ledger_slots.h"
#include "storage/month_file.h"
#include "storage/slot_file.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

constexpr int kMonthsInFiles = 120;  // ten years of month files before their names repeat

int MonthIndex(const Date& date) { return date.year * 12 + date.month - 1; }

bool InRange(const Date& date, const LedgerRange& range) {
  return (!range.from || date >= *range.from) && (!range.to || date <= *range.to);
}

struct MonthSpan {
  Date first;  // day 1 of the first month read
  Date last;   // the last day read
};

MonthSpan CashMonthSpan(const LedgerRange& range, const Date& today) {
  MonthSpan span;
  span.last = range.to ? *range.to
                       : Date{today.year, today.month, DaysInMonth(today.year, today.month)};
  // The files hold the ten years up to this month, or up to a later end the user asks for.
  const int newest_month = std::max(MonthIndex(today), MonthIndex(span.last));
  int first_month =
      std::max(newest_month - (kMonthsInFiles - 1), MonthIndex(Date{1, 1, 1}));
  if (range.from) first_month = std::max(first_month, MonthIndex(*range.from));
  span.first = Date{first_month / 12, first_month % 12 + 1, 1};
  return span;
}

// Opens every month file VisitCashDays will read, so that one that cannot be read (a folder in
// its place, a file without read permission) fails before anything is written.
Status CheckCashMonthFiles(const std::filesystem::path& dir, const LedgerRange& range,
                           const Date& today) {
  const MonthSpan span = CashMonthSpan(range, today);
  for (int month = MonthIndex(span.first); month <= MonthIndex(span.last); ++month) {
    ReadableFile file;
    const Status s = file.Open(dir / MonthFileName(month / 12, month % 12 + 1));
    if (!s.ok() && s.code() != Status::Code::kNotFound) return s;
  }
  return Status::Ok();
}

}  // namespace

std::string IsoDateText(const Date& date) {
  // Every ledger date has four digits of year: written digit by digit, as the table writes one a
  // row.
  if (date.year >= 0 && date.year <= 9999 && date.month >= 0 && date.month <= 99 && date.day >= 0 &&
      date.day <= 99) {
    std::string text(10, '-');
    const auto put = [&text](size_t at, int value, int digits) {
      for (int k = digits - 1; k >= 0; --k, value /= 10) {
        text[at + static_cast<size_t>(k)] = static_cast<char>('0' + value % 10);
      }
    };
    put(0, date.year, 4);
    put(5, date.month, 2);
    put(8, date.day, 2);
    return text;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::optional<Date> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto number = [&](size_t from, size_t length) {
    int value = 0;
    for (size_t i = from; i < from + length; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const Date date{number(0, 4), number(5, 2), number(8, 2)};
  if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > DaysInMonth(date.year, date.month)) {
    return std::nullopt;
  }
  return date;
}

Status VisitCashDayBytes(const std::filesystem::path& dir, const LedgerRange& range,
                         const Date& today,
                         const std::function<void(const Date&, const uint8_t*)>& visit) {
  const MonthSpan span = CashMonthSpan(range, today);
  std::vector<uint8_t> bytes;
  for (int month = MonthIndex(span.first); month <= MonthIndex(span.last); ++month) {
    const int year = month / 12;
    const int calendar_month = month % 12 + 1;
    if (Status s = ReadMonthFileBytes(dir, year, calendar_month, &bytes); !s.ok()) return s;
    for (int day = 1; day <= DaysInMonth(year, calendar_month); ++day) {
      const Date date{year, calendar_month, day};
      if (!InRange(date, range) || date > span.last) continue;
      visit(date, bytes.data() + static_cast<size_t>(day - 1) * kDayRecordSize);
    }
  }
  return Status::Ok();
}

Status VisitCashDays(const std::filesystem::path& dir, const LedgerRange& range, const Date& today,
                     const std::function<void(const Date&, const DayRecord&)>& visit) {
  return VisitCashDayBytes(dir, range, today, [&](const Date& date, const uint8_t* day) {
    visit(date, DecodeDayRecord(std::span<const uint8_t>(day, kDayRecordSize)));
  });
}

void CollectAccountLines(int account, const std::string& accountName,
                         const AccountLedger& ledger, const LedgerRange& range,
                         std::vector<LedgerLine>* lines) {
  const std::string name = AccountLedgerName(account, accountName);
  for (size_t i = 0; i < ledger.size(); ++i) {
    const AccountRecord& entry = ledger[i];
    const std::optional<Date> date = ParseLedgerDate(entry.date);
    if (date ? !InRange(*date, range) : range.from.has_value()) continue;
    lines->push_back({date.value_or(Date{}), date ? IsoDateText(*date) : Trim(entry.date),
                      account, i, name, Trim(entry.majorItem), Trim(entry.middleItem),
                      Trim(entry.minorItem), entry.income, entry.expense});
  }
}

namespace {

// Where an account entry of the table stands: by date (0 for a date that cannot be read), then
// account, then its place in the account's file, packed into one number that sorts so.
class AccountLineKey {
 public:
  AccountLineKey(int32_t dateKey, int account, int order)
      : packed_(static_cast<uint64_t>(static_cast<uint32_t>(dateKey)) << 32 |
                static_cast<uint64_t>(account) << 16 | static_cast<uint64_t>(order)) {}

  int32_t dateKey() const { return static_cast<int32_t>(packed_ >> 32); }
  int account() const { return static_cast<int>(packed_ >> 16 & 0xFFFF); }
  size_t order() const { return static_cast<size_t>(packed_ & 0xFFFF); }
  bool operator<(const AccountLineKey& other) const { return packed_ < other.packed_; }

 private:
  uint64_t packed_;
};

// An account file held open, read a window of slots at a time: the entries of one date or one
// month mostly stand together in the file.
class AccountSlotWindow {
 public:
  static constexpr size_t kSlots = 64;

  ReadableFile& file() { return file_; }

  // The slot at `index` (from 0); slots beyond the file's end read as zero bytes.
  Status Slot(size_t index, const uint8_t** slot) {
    if (index < first_ || index >= first_ + kSlots || bytes_.empty()) {
      size_t got = 0;
      if (Status s = file_.ReadAt(index * kAccountSlotSize, kSlots * kAccountSlotSize, &bytes_,
                                  &got, LedgerFileLimit(kAccountSlotSize));
          !s.ok()) {
        return s;
      }
      first_ = index;
    }
    *slot = bytes_.data() + (index - first_) * kAccountSlotSize;
    return Status::Ok();
  }

 private:
  ReadableFile file_;
  std::vector<uint8_t> bytes_;
  size_t first_ = 0;
};

// The row of the line stored at `record`, laid out as `fields`, after its date cell: only the
// texts written are decoded, straight into the table.
void WriteStoredLine(CsvPieceWriter* out, std::string_view ledger, const uint8_t* record,
                     const LineFields& fields) {
  out->Text(ledger);
  for (const TextFieldPlace& item : {fields.majorItem, fields.middleItem, fields.minorItem}) {
    out->StoredText(record + item.offset, item.width);
  }
  out->Number(DecodeI32LE(record + fields.income));
  out->Number(DecodeI32LE(record + fields.expense));
}

}  // namespace

struct LedgerCsvWriter::State {
  std::filesystem::path dir;
  LedgerRange range;
  Date today;
  std::array<AccountSlotWindow, kAccountCount> accounts;
  std::array<std::string, kAccountCount> names;
  std::vector<AccountLineKey> keys;
};

LedgerCsvWriter::LedgerCsvWriter() : state_(std::make_unique<State>()) {}
LedgerCsvWriter::~LedgerCsvWriter() = default;

Status LedgerCsvWriter::Prepare(const std::filesystem::path& dir, const MasterRecord& master,
                                const std::array<int16_t, kAccountCount>& accountCounts,
                                const LedgerRange& range, const Date& today) {
  state_ = std::make_unique<State>();
  State& state = *state_;
  state.dir = dir;
  state.range = range;
  state.today = today;
  // Every account file is opened and its entries of the range keyed, one file in memory at a time.
  std::vector<uint8_t> slots;
  for (int n = 1; n <= kAccountCount; ++n) {
    const int usable = UsableEntryCount(accountCounts[n - 1]);
    if (usable == 0) continue;  // nothing to read
    ReadableFile& file = state.accounts[n - 1].file();
    if (Status s = file.Open(dir / AccountFileName(n)); !s.ok()) return s;
    size_t got = 0;
    if (Status s = file.ReadAt(0, static_cast<size_t>(usable) * kAccountSlotSize, &slots, &got,
                               LedgerFileLimit(kAccountSlotSize));
        !s.ok()) {
      return s;
    }
    state.names[n - 1] = AccountLedgerName(n, master.accountNames[n - 1]);
    for (int i = 0; i < usable; ++i) {
      const uint8_t* slot = slots.data() + static_cast<size_t>(i) * kAccountSlotSize;
      // A count that runs past the file's end marker stops at the marker.
      if (IsEndMarkerSlot(slot)) break;
      const std::optional<Date> date = AccountSlotDate(slot);
      if (date ? !InRange(*date, range) : range.from.has_value()) continue;
      state.keys.emplace_back(date ? DateKey(*date) : 0, n, i);
    }
  }
  std::sort(state.keys.begin(), state.keys.end());
  return CheckCashMonthFiles(dir, range, today);
}

Status LedgerCsvWriter::Write(CsvPieceWriter* out) {
  State& state = *state_;
  for (const CsvCell& cell : LedgerCsvHeader()) out->Cell(cell);
  Status failure = out->EndRow();
  size_t next = 0;
  // The account entries dated before `end_key`, after those already written.
  const LineFields& account_fields = AccountLineFields();
  const auto write_accounts_before = [&](int32_t end_key) {
    for (; failure.ok() && next < state.keys.size() && state.keys[next].dateKey() < end_key;
         ++next) {
      const AccountLineKey& key = state.keys[next];
      const uint8_t* slot = nullptr;
      failure = state.accounts[key.account() - 1].Slot(key.order(), &slot);
      if (!failure.ok()) return;
      if (key.dateKey() != 0) {
        out->Text(IsoDateText(DateFromKey(key.dateKey())));
      } else {
        out->StoredText(slot + account_fields.date.offset, account_fields.date.width);
      }
      WriteStoredLine(out, state.names[key.account() - 1], slot, account_fields);
      failure = out->EndRow();
    }
  };
  const LineFields& cash_fields = CashEntryFields();
  const Status walked = VisitCashDayBytes(
      state.dir, state.range, state.today, [&](const Date& date, const uint8_t* day) {
        const int32_t key = DateKey(date);
        write_accounts_before(key);
        const std::string date_text = IsoDateText(date);
        const int count = DayEntryCount(day);
        for (int i = 0; failure.ok() && i < count; ++i) {
          out->Text(date_text);
          WriteStoredLine(out, kCashLedgerName,
                          DayEntries(day) + static_cast<size_t>(i) * kCashEntrySize, cash_fields);
          failure = out->EndRow();
        }
        write_accounts_before(key + 1);
      });
  if (!walked.ok()) return walked;
  write_accounts_before(std::numeric_limits<int32_t>::max());
  if (!failure.ok()) return failure;
  return out->Finish();
}

std::string AccountLedgerName(int account, const std::string& accountName) {
  std::string name = Trim(accountName);
  if (name.empty()) name = "口座" + std::to_string(account);
  return name;
}

std::string CsvFileName(const std::string& name, const LedgerRange& range) {
  if (!range.from && !range.to) return name + ".csv";
  const auto digits = [](const std::optional<Date>& date) {
    return date ? std::to_string(DateKey(*date)) : std::string();
  };
  return name + "_" + digits(range.from) + "-" + digits(range.to) + ".csv";
}

CsvRow LedgerCsvHeader() {
  return {CsvCell::Text("日付"), CsvCell::Text("口座"), CsvCell::Text("大分類"),
          CsvCell::Text("中分類"), CsvCell::Text("小分類"), CsvCell::Text("収入"),
          CsvCell::Text("支出")};
}

std::vector<CsvRow> LedgerCsvTable(std::vector<LedgerLine> lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const LedgerLine& a, const LedgerLine& b) {
    return std::tie(a.date, a.ledger, a.order) < std::tie(b.date, b.ledger, b.order);
  });
  std::vector<CsvRow> rows;
  rows.reserve(lines.size() + 1);
  rows.push_back(LedgerCsvHeader());
  for (LedgerLine& line : lines) {
    rows.push_back({CsvCell::Text(std::move(line.dateText)),
                    CsvCell::Text(std::move(line.ledgerName)),
                    CsvCell::Text(std::move(line.majorItem)),
                    CsvCell::Text(std::move(line.middleItem)),
                    CsvCell::Text(std::move(line.minorItem)), CsvCell::Number(line.income),
                    CsvCell::Number(line.expense)});
  }
  return rows;
}

}  // namespace mirubo
