/*
 * Keeps recent searches as a tab-separated text file, one query a line in nine fields: text, from,
 * to, least and most amount, major and middle item, ledger and order. SearchHistoryText writes
 * what ParseSearchHistory reads back, so the two must keep the same field order and spellings.
 * LoadSearchHistory reads the file in the data directory, RememberSearch puts a query first, and
 * SearchHistoryChange hands the new text to a FileChange instead of writing it here. SearchCaption
 * builds a short label from the conditions a query sets.
 */
#include "search/search_history.h"

#include <algorithm>
#include <charconv>

#include "accounts/ledger_csv.h"
#include "storage/slot_file.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

// The fields SearchHistoryText writes on each line; a line with any other count is skipped.
constexpr size_t kFields = 9;
// A history longer than this is not one this program wrote.
constexpr size_t kHistoryFileLimit = 64 * 1024;

// Keeps empty parts so empty fields hold their places: "a\t\tb" gives three parts, and an empty
// text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Tabs and line ends would break the line apart: they are kept as blanks.
std::string Field(std::string_view text) {
  std::string field(text);
  // Each tab, LF or CR becomes one blank, so the stored field keeps its length.
  std::replace_if(field.begin(), field.end(),
                  [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return field;
}

bool ParseDate(std::string_view text, std::optional<Date>* date) {
  // An empty field leaves the date unset and succeeds; a non-empty field that ParseIsoDate rejects
  // fails the whole line.
  if (text.empty()) return true;
  *date = ParseIsoDate(text);
  return date->has_value();
}

bool ParseAmount(std::string_view text, std::optional<int64_t>* amount) {
  if (text.empty()) return true;
  int64_t value = 0;
  // The whole field must be read: "12a" stops early and fails, and a value beyond int64_t gives an
  // error instead of wrapping.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  *amount = value;
  return true;
}

bool ParseLedger(std::string_view text, std::optional<LedgerRef>* ledger) {
  if (text.empty()) return true;
  if (text == "cash") {
    *ledger = LedgerRef{LedgerKind::kCash, 0};
    return true;
  }
  // Besides "cash", a ledger is a kind word, one blank and a number from 1 to kAccountCount, as in
  // "card 3".
  const std::vector<std::string_view> parts = Split(text, ' ');
  if (parts.size() != 2) return false;
  const std::optional<int> number = ParseNumberInRange(parts[1], 1, kAccountCount);
  if (!number) return false;
  if (parts[0] == "account") *ledger = LedgerRef{LedgerKind::kAccount, *number};
  if (parts[0] == "card") *ledger = LedgerRef{LedgerKind::kCard, *number};
  // An unknown kind word leaves the ledger unset, which fails the line.
  return ledger->has_value();
}

std::string LedgerField(const std::optional<LedgerRef>& ledger) {
  if (!ledger) return {};
  switch (ledger->kind) {
    case LedgerKind::kCash:
      return "cash";
    case LedgerKind::kAccount:
      return "account " + std::to_string(ledger->number);
    case LedgerKind::kCard:
      return "card " + std::to_string(ledger->number);
  }
  return {};
}

}  // namespace

// A line with the wrong field count or an unreadable field is skipped alone, so damage costs only
// that line; reading stops once kSearchHistoryLimit queries are kept, the first ones of the file.
std::vector<SearchQuery> ParseSearchHistory(std::string_view text) {
  std::vector<SearchQuery> history;
  for (std::string_view line : Split(text, '\n')) {
    // A CR left by CRLF line ends is dropped before the split, so the last field still reads
    // "newest" or "date".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> f = Split(line, '\t');
    if (f.size() != kFields) continue;
    SearchQuery query;
    query.text = f[0];
    query.majorItem = f[5];
    query.middleItem = f[6];
    if (!ParseDate(f[1], &query.from) || !ParseDate(f[2], &query.to) ||
        !ParseAmount(f[3], &query.minAmount) || !ParseAmount(f[4], &query.maxAmount) ||
        !ParseLedger(f[7], &query.ledger) || (f[8] != "newest" && f[8] != "date")) {
      continue;
    }
    query.order = f[8] == "date" ? SearchOrder::kByDate : SearchOrder::kNewestFirst;
    history.push_back(std::move(query));
    if (history.size() == kSearchHistoryLimit) break;
  }
  return history;
}

std::string SearchHistoryText(const std::vector<SearchQuery>& history) {
  std::string text;
  // An unset date or amount is written as an empty field, which the parser reads back as unset.
  const auto date = [](const std::optional<Date>& d) { return d ? IsoDateText(*d) : ""; };
  const auto amount = [](const std::optional<int64_t>& a) {
    return a ? std::to_string(*a) : std::string();
  };
  for (const SearchQuery& q : history) {
    // Only the text and item fields pass through Field; the other fields are written in forms that
    // hold no tab or line end.
    text += Field(q.text) + '\t' + date(q.from) + '\t' + date(q.to) + '\t' +
            amount(q.minAmount) + '\t' + amount(q.maxAmount) + '\t' + Field(q.majorItem) + '\t' +
            Field(q.middleItem) + '\t' + LedgerField(q.ledger) + '\t' +
            (q.order == SearchOrder::kByDate ? "date" : "newest") + '\n';
  }
  return text;
}

Status LoadSearchHistory(const std::filesystem::path& dir, std::vector<SearchQuery>* history) {
  history->clear();
  std::vector<uint8_t> bytes;
  // A missing file is an empty history rather than an error; any other failure is returned with
  // the history left empty.
  const Status s = ReadWholeFile(dir / kSearchHistoryFileName, &bytes, kHistoryFileLimit);
  if (s.code() == Status::Code::kNotFound) return Status::Ok();
  if (!s.ok()) return s;
  *history = ParseSearchHistory(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                 bytes.size()));
  return Status::Ok();
}

void RememberSearch(const SearchQuery& query, std::vector<SearchQuery>* history) {
  // An equal query, compared on every field including order, is removed first, so repeating a
  // search moves it to the front instead of listing it twice; the oldest fall off past
  // kSearchHistoryLimit.
  std::erase(*history, query);
  history->insert(history->begin(), query);
  if (history->size() > kSearchHistoryLimit) history->resize(kSearchHistoryLimit);
}

FileChange SearchHistoryChange(const std::filesystem::path& dir,
                               const std::vector<SearchQuery>& history) {
  FileChange change(dir);
  const std::string text = SearchHistoryText(history);
  change.Replace(kSearchHistoryFileName, std::vector<uint8_t>(text.begin(), text.end()));
  return change;
}

std::string SearchCaption(const SearchQuery& query, const MasterRecord& master) {
  std::vector<std::string> words;
  // Conditions appear in a fixed order: quoted text, dates, amount, items, ledger; an open end of
  // a range is left blank beside 〜, and a query with none set reads すべて.
  if (!Trim(query.text).empty()) words.push_back("「" + Trim(query.text) + "」");
  if (query.from || query.to) {
    words.push_back((query.from ? IsoDateText(*query.from) : "") + "〜" +
                    (query.to ? IsoDateText(*query.to) : ""));
  }
  if (query.minAmount || query.maxAmount) {
    // Equality here means both ends are set, since one is set at least; with both at 2000 the
    // caption shows one amount followed by 円.
    if (query.minAmount == query.maxAmount) {
      words.push_back(TotalText(*query.minAmount) + "円");
    } else {
      words.push_back((query.minAmount ? TotalText(*query.minAmount) : "") + "〜" +
                      (query.maxAmount ? TotalText(*query.maxAmount) : "") + "円");
    }
  }
  // A middle item is shown only after a major item, so one set without a major item is left out of
  // the caption.
  if (!query.majorItem.empty()) {
    words.push_back(query.majorItem + (query.middleItem.empty() ? "" : "/" + query.middleItem));
  }
  if (query.ledger) words.push_back(LedgerNameOf(master, *query.ledger));
  if (words.empty()) return "すべて";
  std::string caption;
  for (const std::string& word : words) caption += (caption.empty() ? "" : " ") + word;
  return caption;
}

}  // namespace mirubo
