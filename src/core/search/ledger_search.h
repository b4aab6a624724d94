#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "session/session.h"
#include "storage/date.h"
#include "storage/records.h"
#include "storage/status.h"

// The search over every ledger: the cash book as far as its month files reach (the ten years up
// to this month), the fifteen accounts and the fifteen cards' purchases. A line is found when it
// meets every condition of the query that is set.
namespace mirubo {

struct LedgerRef {
  LedgerKind kind = LedgerKind::kCash;
  int number = 0;  // 0 for cash, 1..15 for an account or a card

  friend auto operator<=>(const LedgerRef&, const LedgerRef&) = default;
};

enum class SearchOrder {
  kNewestFirst,  // the latest date first; lines of one date in ledger order
  kByDate,       // the earliest date first
};

struct SearchQuery {
  // Found in any of the major, middle and minor item, compared as FoldSearchText reads them;
  // blanks around it are ignored, and an empty text finds every line.
  std::string text;
  std::optional<Date> from;  // both ends included
  std::optional<Date> to;
  // The line's amount (its income or its expense side), both ends included; an exact amount
  // is a range of one.
  std::optional<int64_t> minAmount;
  std::optional<int64_t> maxAmount;
  std::string majorItem;   // the major item named exactly; empty for any
  std::string middleItem;  // the middle item named exactly; empty for any
  std::optional<LedgerRef> ledger;
  SearchOrder order = SearchOrder::kNewestFirst;

  friend bool operator==(const SearchQuery&, const SearchQuery&) = default;
};

// An item text of a search result, kept once however many hits show it.
using SearchTextId = uint32_t;

struct SearchHit {
  Date date;  // a purchase's date for a card; 0-0-0 where an entry's date cannot be read
  LedgerRef ledger;
  int row = 0;  // the line of the cash day, or the entry of the account or card (1..)
  SearchTextId majorItem = 0;
  SearchTextId middleItem = 0;
  SearchTextId minorItem = 0;
  int64_t income = 0;
  int64_t expense = 0;  // a card purchase's amount
};

struct SearchResult {
  std::vector<SearchHit> hits;  // in the query's order
  int64_t incomeTotal = 0;
  int64_t expenseTotal = 0;
  // The hits' item texts (without blanks around them) and ledger names.
  std::vector<std::string> texts;
  std::array<std::string, 1 + kAccountCount + kCardCount> ledgerNames;

  const std::string& MajorItem(const SearchHit& hit) const { return texts[hit.majorItem]; }
  const std::string& MiddleItem(const SearchHit& hit) const { return texts[hit.middleItem]; }
  const std::string& MinorItem(const SearchHit& hit) const { return texts[hit.minorItem]; }
  // "現金", the account's or the card's name, as LedgerNameOf gives it.
  const std::string& LedgerName(const SearchHit& hit) const;
};

// Where the search reads: the data directory, the names and entry counts the session keeps, and
// today (which ends the ten years of month files).
struct SearchSource {
  std::filesystem::path dir;
  const MasterRecord* master = nullptr;
  std::array<int16_t, kAccountCount> accountCounts{};
  std::array<int16_t, kCardCount> cardCounts{};
  Date today;
};
SearchSource SearchSourceOf(const Session& session);

// Runs `query` over every ledger of `source`. Reads only. A file that cannot be read fails the
// search with its name and reason (nothing is found rather than a part passed off as all).
Status SearchLedgers(const SearchSource& source, const SearchQuery& query, SearchResult* result);

// The ledger column of a ledger: "現金", the account's or the card's name, or "口座" / "カード"
// and the number for one without a name.
std::string LedgerNameOf(const MasterRecord& master, const LedgerRef& ledger);

// The ledger a name stands for: "現金", an account's or a card's name as LedgerNameOf gives it
// (accounts first where one name names both). Nothing for a name of no ledger.
std::optional<LedgerRef> LedgerNamed(const MasterRecord& master, const std::string& name);

}  // namespace mirubo
