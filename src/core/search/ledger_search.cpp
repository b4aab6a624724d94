#include "search/ledger_search.h"

#include <algorithm>
#include <tuple>

#include "accounts/account_file.h"
#include "accounts/ledger_csv.h"
#include "cards/card_file.h"
#include "search/search_text.h"
#include "storage/ledger_date.h"
#include "storage/ledger_slots.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

constexpr const char* kCardLedgerPrefix = "カード";

// What a query asks of a line, prepared once: the folded text and the cheap conditions first.
class LineMatcher {
 public:
  explicit LineMatcher(const SearchQuery& query)
      : query_(query), text_(FoldSearchText(Trim(query.text))) {}

  bool Matches(const LedgerLine& line) {
    if ((query_.from || query_.to) && line.date == Date{}) return false;
    if (query_.from && line.date < *query_.from) return false;
    if (query_.to && line.date > *query_.to) return false;
    const int64_t amount = line.expense != 0 ? line.expense : line.income;
    if (query_.minAmount && amount < *query_.minAmount) return false;
    if (query_.maxAmount && amount > *query_.maxAmount) return false;
    if (!query_.majorItem.empty() && line.majorItem != query_.majorItem) return false;
    if (!query_.middleItem.empty() && line.middleItem != query_.middleItem) return false;
    if (text_.empty()) return true;
    return Contains(line.majorItem) || Contains(line.middleItem) || Contains(line.minorItem);
  }

 private:
  bool Contains(const std::string& item) {
    return !item.empty() && folder_.Fold(item).find(text_) != std::string::npos;
  }

  const SearchQuery& query_;
  const std::string text_;
  SearchTextFolder folder_;
};

int KindOrder(LedgerKind kind) {
  switch (kind) {
    case LedgerKind::kCash:
      return 0;
    case LedgerKind::kAccount:
      return 1;
    case LedgerKind::kCard:
      return 2;
  }
  return 3;
}

auto PlaceKey(const SearchHit& hit) {
  return std::make_tuple(KindOrder(hit.ledger.kind), hit.ledger.number, hit.row);
}

void Sort(SearchOrder order, std::vector<SearchHit>* hits) {
  std::sort(hits->begin(), hits->end(), [order](const SearchHit& a, const SearchHit& b) {
    if (a.date != b.date) return order == SearchOrder::kNewestFirst ? a.date > b.date
                                                                     : a.date < b.date;
    return PlaceKey(a) < PlaceKey(b);
  });
}

bool Wanted(const SearchQuery& query, LedgerKind kind, int number) {
  return !query.ledger || (query.ledger->kind == kind && query.ledger->number == number);
}

// The purchases of card n as lines; a purchase date that cannot be read gives 0-0-0.
void CollectCardLines(int card, const std::string& name, const CardPurchases& purchases,
                      std::vector<LedgerLine>* lines) {
  for (size_t i = 0; i < purchases.size(); ++i) {
    const CardRecord& purchase = purchases[i];
    LedgerLine line;
    line.date = ParseLedgerDate(purchase.purchaseDate).value_or(Date{});
    line.ledger = card;
    line.order = i;
    line.ledgerName = name;
    line.majorItem = Trim(purchase.majorItem);
    line.middleItem = Trim(purchase.middleItem);
    line.minorItem = Trim(purchase.minorItem);
    line.expense = purchase.amount;
    lines->push_back(std::move(line));
  }
}

SearchHit HitOf(LedgerLine&& line, LedgerKind kind, int row) {
  SearchHit hit;
  hit.date = line.date;
  hit.ledger = {kind, kind == LedgerKind::kCash ? 0 : line.ledger};
  hit.ledgerName = std::move(line.ledgerName);
  hit.row = row;
  hit.majorItem = std::move(line.majorItem);
  hit.middleItem = std::move(line.middleItem);
  hit.minorItem = std::move(line.minorItem);
  hit.income = line.income;
  hit.expense = line.expense;
  return hit;
}

}  // namespace

SearchSource SearchSourceOf(const Session& session) {
  return {session.dataDir, &session.master, session.accountCounts, session.cardCounts,
          session.TodayDate};
}

std::string LedgerNameOf(const MasterRecord& master, const LedgerRef& ledger) {
  switch (ledger.kind) {
    case LedgerKind::kCash:
      return kCashLedgerName;
    case LedgerKind::kAccount:
      return AccountLedgerName(ledger.number, master.accountNames[ledger.number - 1]);
    case LedgerKind::kCard: {
      std::string name = Trim(master.cards[ledger.number - 1].name);
      return name.empty() ? kCardLedgerPrefix + std::to_string(ledger.number) : name;
    }
  }
  return {};
}

std::optional<LedgerRef> LedgerNamed(const MasterRecord& master, const std::string& name) {
  const std::string wanted = Trim(name);
  if (wanted == kCashLedgerName) return LedgerRef{LedgerKind::kCash, 0};
  for (const LedgerKind kind : {LedgerKind::kAccount, LedgerKind::kCard}) {
    for (int n = 1; n <= kAccountCount; ++n) {
      if (LedgerNameOf(master, {kind, n}) == wanted) return LedgerRef{kind, n};
    }
  }
  return std::nullopt;
}

Status SearchLedgers(const SearchSource& source, const SearchQuery& query, SearchResult* result) {
  *result = SearchResult{};
  LineMatcher matcher(query);
  std::vector<SearchHit> hits;
  const LedgerRange range{query.from, query.to};

  if (Wanted(query, LedgerKind::kCash, 0)) {
    std::vector<LedgerLine> lines;
    if (Status s = CollectCashLines(source.dir, range, source.today, &lines); !s.ok()) return s;
    // The lines of one day follow one another in their order: the row counts along them.
    Date day;
    int row = 0;
    for (LedgerLine& line : lines) {
      row = line.date == day ? row + 1 : 1;
      day = line.date;
      if (matcher.Matches(line)) hits.push_back(HitOf(std::move(line), LedgerKind::kCash, row));
    }
  }
  std::vector<LedgerLine> lines;
  for (int n = 1; n <= kAccountCount; ++n) {
    const int count = UsableEntryCount(source.accountCounts[n - 1]);
    if (count == 0 || !Wanted(query, LedgerKind::kAccount, n)) continue;
    AccountLedger ledger;
    if (Status s = LoadAccountLedger(source.dir, n, count, &ledger); !s.ok()) return s;
    lines.clear();
    CollectAccountLines(n, source.master->accountNames[n - 1], ledger, LedgerRange{}, &lines);
    for (LedgerLine& line : lines) {
      const int row = static_cast<int>(line.order) + 1;
      if (matcher.Matches(line)) hits.push_back(HitOf(std::move(line), LedgerKind::kAccount, row));
    }
  }
  for (int n = 1; n <= kCardCount; ++n) {
    const int count = UsableEntryCount(source.cardCounts[n - 1]);
    if (count == 0 || !Wanted(query, LedgerKind::kCard, n)) continue;
    CardPurchases purchases;
    if (Status s = LoadCardPurchases(source.dir, n, count, &purchases); !s.ok()) return s;
    lines.clear();
    CollectCardLines(n, LedgerNameOf(*source.master, {LedgerKind::kCard, n}), purchases, &lines);
    for (LedgerLine& line : lines) {
      const int row = static_cast<int>(line.order) + 1;
      if (matcher.Matches(line)) hits.push_back(HitOf(std::move(line), LedgerKind::kCard, row));
    }
  }
  Sort(query.order, &hits);
  for (const SearchHit& hit : hits) {
    result->incomeTotal += hit.income;
    result->expenseTotal += hit.expense;
  }
  result->hits = std::move(hits);
  return Status::Ok();
}

}  // namespace mirubo
