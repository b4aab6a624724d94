#include "accounts/ledger_csv.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <tuple>

#include "accounts/account_file.h"
#include "storage/calendar.h"
#include "storage/ledger_date.h"
#include "storage/month_file.h"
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

}  // namespace

std::string IsoDateText(const Date& date) {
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

Status VisitCashDays(const std::filesystem::path& dir, const LedgerRange& range, const Date& today,
                     const std::function<void(const Date&, const DayRecord&)>& visit) {
  const MonthSpan span = CashMonthSpan(range, today);
  auto days = std::make_unique<std::array<DayRecord, kMonthFileSlots>>();
  for (int month = MonthIndex(span.first); month <= MonthIndex(span.last); ++month) {
    const int year = month / 12;
    const int calendar_month = month % 12 + 1;
    if (Status s = ReadMonthFile(dir, year, calendar_month, days.get()); !s.ok()) return s;
    for (int day = 1; day <= DaysInMonth(year, calendar_month); ++day) {
      const Date date{year, calendar_month, day};
      if (!InRange(date, range) || date > span.last) continue;
      visit(date, (*days)[day - 1]);
    }
  }
  return Status::Ok();
}

Status CollectCashLines(const std::filesystem::path& dir, const LedgerRange& range,
                        const Date& today, std::vector<LedgerLine>* lines) {
  std::vector<LedgerLine> cash;
  size_t order = 0;
  const Status s = VisitCashDays(dir, range, today, [&](const Date& date, const DayRecord& record) {
    for (int i = 0; i < record.entryCount; ++i) {
      const CashEntry& entry = record.entries[i];
      cash.push_back({date, IsoDateText(date), kCashLedger, order++, kCashLedgerName,
                      Trim(entry.majorItem), Trim(entry.middleItem), Trim(entry.minorItem),
                      entry.income, entry.expense});
    }
  });
  if (!s.ok()) return s;
  lines->insert(lines->end(), std::make_move_iterator(cash.begin()),
                std::make_move_iterator(cash.end()));
  return Status::Ok();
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

Status CollectAllLedgerLines(const std::filesystem::path& dir, const MasterRecord& master,
                             const std::array<int16_t, kAccountCount>& accountCounts,
                             const LedgerRange& range, const Date& today,
                             std::vector<LedgerLine>* lines) {
  std::vector<LedgerLine> collected;
  if (Status s = CollectCashLines(dir, range, today, &collected); !s.ok()) return s;
  for (int n = 1; n <= kAccountCount; ++n) {
    if (UsableEntryCount(accountCounts[n - 1]) == 0) continue;  // nothing to read
    AccountLedger ledger;
    if (Status s = LoadAccountLedger(dir, n, accountCounts[n - 1], &ledger); !s.ok()) return s;
    CollectAccountLines(n, master.accountNames[n - 1], ledger, range, &collected);
  }
  lines->insert(lines->end(), collected.begin(), collected.end());
  return Status::Ok();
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
