/*
 * Turns command-line option texts into a search query, runs it over every ledger of a data
 * directory, and renders the hits as a tab-separated table or as CSV. SearchDataDir reads the
 * master record and the entry counts first, because ParseQuery needs the master record to resolve
 * a ledger name. Any option that cannot be used stops the run before anything is searched, with
 * one InvalidArgument line.
 */
#include "app/data_search.h"

#include <charconv>
#include <vector>

#include "accounts/ledger_csv.h"
#include "app/data_csv.h"
#include "storage/csv_file.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

// An absent option succeeds and leaves `amount` untouched. from_chars must consume the whole text:
// "1,000" stops at the comma and is refused, "-500" gives -500, and a number beyond int64 is
// refused by its error code.
Status ParseAmount(const char* name, const std::optional<std::string>& text,
                   std::optional<int64_t>* amount) {
  if (!text) return Status::Ok();
  int64_t value = 0;
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, value);
  if (text->empty() || error != std::errc() || stop != end) {
    return Status::InvalidArgument(std::string(name) + " takes a whole number of yen, not \"" +
                                   *text + "\"");
  }
  *amount = value;
  return Status::Ok();
}

// Options are checked one after another and the first failure is returned, so the user gets one
// message. Bounds are checked once both sides are parsed: --from 2007-03-01 with --to 2007-02-01
// is refused.
Status ParseQuery(const SearchOptionTexts& options, const MasterRecord& master,
                  SearchQuery* query) {
  query->text = options.text;
  if (Status s = ParseDateOption("--from", options.from, &query->from); !s.ok()) return s;
  if (Status s = ParseDateOption("--to", options.to, &query->to); !s.ok()) return s;
  if (query->from && query->to && *query->from > *query->to) {
    return Status::InvalidArgument("--from " + *options.from + " lies after --to " + *options.to);
  }
  if (Status s = ParseAmount("--min", options.min, &query->minAmount); !s.ok()) return s;
  if (Status s = ParseAmount("--max", options.max, &query->maxAmount); !s.ok()) return s;
  if (query->minAmount && query->maxAmount && *query->minAmount > *query->maxAmount) {
    return Status::InvalidArgument("--min " + *options.min + " is above --max " + *options.max);
  }
  // Only the first slash splits, and both parts are trimmed. "食費/外食" gives major 食費 and middle 外食.
  // "食費" leaves the middle item unset. "/外食" leaves the major item empty and is refused.
  if (options.major) {
    const size_t slash = options.major->find('/');
    query->majorItem = Trim(options.major->substr(0, slash));
    if (slash != std::string::npos) query->middleItem = Trim(options.major->substr(slash + 1));
    if (query->majorItem.empty()) return Status::InvalidArgument("--major needs an item name");
  }
  if (options.ledger) {
    // Resolved against the master record read from the directory; a name it does not know is
    // refused.
    query->ledger = LedgerNamed(master, *options.ledger);
    if (!query->ledger) {
      return Status::InvalidArgument("--ledger \"" + *options.ledger +
                                     "\" names neither 現金 nor an account or a card");
    }
  }
  // Hits from the command line are always listed by date.
  query->order = SearchOrder::kByDate;
  return Status::Ok();
}

// A hit whose date equals a default Date prints as an empty cell.
std::string HitDate(const SearchHit& hit) {
  return hit.date == Date{} ? std::string() : IsoDateText(hit.date);
}

// A header row, one tab-separated line per hit, then a summary line. The totals go through
// TotalText, which the test shows writing 2500 as "2,500".
std::string TextTable(const SearchResult& result) {
  std::string text = "日付\t口座\t大項目\t中項目\t小項目\t収入\t支出\n";
  for (const SearchHit& hit : result.hits) {
    text += HitDate(hit) + '\t' + result.LedgerName(hit) + '\t' + result.MajorItem(hit) + '\t' +
            result.MiddleItem(hit) + '\t' + result.MinorItem(hit) + '\t' +
            std::to_string(hit.income) + '\t' + std::to_string(hit.expense) + '\n';
  }
  text += std::to_string(result.hits.size()) + "件\t収入 " + TotalText(result.incomeTotal) +
          "\t支出 " + TotalText(result.expenseTotal) + '\n';
  return text;
}

// Columns in the order of LedgerCsvHeader, with income and expense as number cells. The test shows
// a text cell starting with '=' written with a leading apostrophe.
std::string CsvTable(const SearchResult& result) {
  std::vector<CsvRow> rows;
  rows.reserve(result.hits.size() + 1);
  rows.push_back(LedgerCsvHeader());
  for (const SearchHit& hit : result.hits) {
    rows.push_back({CsvCell::Text(HitDate(hit)), CsvCell::Text(result.LedgerName(hit)),
                    CsvCell::Text(result.MajorItem(hit)), CsvCell::Text(result.MiddleItem(hit)),
                    CsvCell::Text(result.MinorItem(hit)), CsvCell::Number(hit.income),
                    CsvCell::Number(hit.expense)});
  }
  return CsvBytes(rows, CsvEncoding::kUtf8Bom);
}

}  // namespace

Status SearchDataDir(const std::filesystem::path& dir, const SearchOptionTexts& options,
                     bool csv, const Date& today, std::string* output) {
  MasterRecord master;
  // `source` points at `master`, which ReadLedgerCounts fills below together with the two empty
  // count fields.
  SearchSource source{dir, &master, {}, {}, today};
  if (Status s = ReadLedgerCounts(dir, &master, &source.accountCounts, &source.cardCounts);
      !s.ok()) {
    return s;
  }
  SearchQuery query;
  if (Status s = ParseQuery(options, master, &query); !s.ok()) return s;
  SearchResult result;
  if (Status s = SearchLedgers(source, query, &result); !s.ok()) return s;
  *output = csv ? CsvTable(result) : TextTable(result);
  return Status::Ok();
}

}  // namespace mirubo
