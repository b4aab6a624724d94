#include "search/ledger_search.h"

#include <algorithm>
#include <array>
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

// The texts and amounts of one line as its ledger holds them (texts as read, without trailing
// blanks).
struct LineView {
  Date date;  // 0-0-0 where an entry's date cannot be read
  const std::string& majorItem;
  const std::string& middleItem;
  const std::string& minorItem;
  int64_t income;
  int64_t expense;
};

// What a query asks of a line, prepared once: the cheap conditions first, the folded text last.
class LineMatcher {
 public:
  explicit LineMatcher(const SearchQuery& query)
      : query_(query), text_(FoldSearchText(Trim(query.text))) {}

  bool Matches(const LineView& line) {
    if ((query_.from || query_.to) && line.date == Date{}) return false;
    if (query_.from && line.date < *query_.from) return false;
    if (query_.to && line.date > *query_.to) return false;
    const int64_t amount = line.expense != 0 ? line.expense : line.income;
    if (query_.minAmount && amount < *query_.minAmount) return false;
    if (query_.maxAmount && amount > *query_.maxAmount) return false;
    if (!query_.majorItem.empty() && Trim(line.majorItem) != query_.majorItem) return false;
    if (!query_.middleItem.empty() && Trim(line.middleItem) != query_.middleItem) return false;
    if (text_.empty()) return true;
    return Contains(0, line.majorItem) || Contains(1, line.middleItem) ||
           Contains(2, line.minorItem);
  }

 private:
  // Whether item field `field` holds the text. Lines in a row mostly repeat their major and
  // middle items, so each field remembers its last text and answer.
  bool Contains(int field, const std::string& item) {
    Last& last = last_[field];
    if (last.known && last.item == item) return last.found;
    last = {true, item, !item.empty() && folder_.Fold(item).find(text_) != std::string::npos};
    return last.found;
  }

  struct Last {
    bool known = false;
    std::string item;
    bool found = false;
  };
  const SearchQuery& query_;
  const std::string text_;
  SearchTextFolder folder_;
  std::array<Last, 3> last_;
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

SearchHit HitOf(const LineView& line, const LedgerRef& ledger, const std::string& ledgerName,
                int row) {
  return {line.date,          ledger,
          ledgerName,         row,
          Trim(line.majorItem), Trim(line.middleItem),
          Trim(line.minorItem), line.income,
          line.expense};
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

  if (Wanted(query, LedgerKind::kCash, 0)) {
    const LedgerRef cash{LedgerKind::kCash, 0};
    const std::string name = kCashLedgerName;
    const Status s = VisitCashDays(
        source.dir, LedgerRange{query.from, query.to}, source.today,
        [&](const Date& date, const DayRecord& day) {
          for (int i = 0; i < day.entryCount; ++i) {
            const CashEntry& e = day.entries[i];
            const LineView line{date,     e.majorItem, e.middleItem, e.minorItem,
                                e.income, e.expense};
            if (matcher.Matches(line)) hits.push_back(HitOf(line, cash, name, i + 1));
          }
        });
    if (!s.ok()) return s;
  }
  // The entries of one account or card, in file order.
  const auto match_entries = [&](const LedgerRef& ledger, const auto& entries, auto view_of) {
    const std::string name = LedgerNameOf(*source.master, ledger);
    for (size_t i = 0; i < entries.size(); ++i) {
      const LineView line = view_of(entries[i]);
      if (matcher.Matches(line)) hits.push_back(HitOf(line, ledger, name, static_cast<int>(i) + 1));
    }
  };
  for (int n = 1; n <= kAccountCount; ++n) {
    const int count = UsableEntryCount(source.accountCounts[n - 1]);
    if (count == 0 || !Wanted(query, LedgerKind::kAccount, n)) continue;
    AccountLedger ledger;
    if (Status s = LoadAccountLedger(source.dir, n, count, &ledger); !s.ok()) return s;
    match_entries({LedgerKind::kAccount, n}, ledger, [](const AccountRecord& e) {
      return LineView{ParseLedgerDate(e.date).value_or(Date{}), e.majorItem, e.middleItem,
                      e.minorItem, e.income, e.expense};
    });
  }
  for (int n = 1; n <= kCardCount; ++n) {
    const int count = UsableEntryCount(source.cardCounts[n - 1]);
    if (count == 0 || !Wanted(query, LedgerKind::kCard, n)) continue;
    CardPurchases purchases;
    if (Status s = LoadCardPurchases(source.dir, n, count, &purchases); !s.ok()) return s;
    match_entries({LedgerKind::kCard, n}, purchases, [](const CardRecord& e) {
      return LineView{ParseLedgerDate(e.purchaseDate).value_or(Date{}), e.majorItem,
                      e.middleItem, e.minorItem, 0, e.amount};
    });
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
