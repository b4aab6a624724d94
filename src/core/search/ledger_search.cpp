#include "search/ledger_search.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <tuple>
#include <utility>

#include "accounts/account_file.h"
#include "accounts/ledger_csv.h"
#include "cards/card_file.h"
#include "search/search_text.h"
#include "storage/byte_coding.h"
#include "storage/field_memo.h"
#include "storage/ledger_date.h"
#include "storage/ledger_slots.h"
#include "storage/month_file.h"
#include "storage/text_field.h"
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

// What a query asks of a stored line, prepared once: the cheap conditions first, the folded text
// last.
class LineMatcher {
 public:
  explicit LineMatcher(const SearchQuery& query)
      : query_(query),
        text_(FoldSearchText(Trim(query.text))),
        major_([this](const std::string& item) { return Trim(item) == query_.majorItem; }),
        middle_([this](const std::string& item) { return Trim(item) == query_.middleItem; }),
        texts_{FieldMemo<bool>(ContainsText()), FieldMemo<bool>(ContainsText()),
               FieldMemo<bool>(ContainsText())} {}

  // Whether the line stored at `record`, laid out as `fields`, dated `date` (0-0-0 where its date
  // cannot be read), answers the query.
  bool Matches(const uint8_t* record, const LineFields& fields, const Date& date) {
    if ((query_.from || query_.to) && date == Date{}) return false;
    if (query_.from && date < *query_.from) return false;
    if (query_.to && date > *query_.to) return false;
    if (query_.minAmount || query_.maxAmount) {
      const int64_t expense = Amount(record, fields.expense);
      const int64_t amount = expense != 0 ? expense : Amount(record, fields.income);
      if (query_.minAmount && amount < *query_.minAmount) return false;
      if (query_.maxAmount && amount > *query_.maxAmount) return false;
    }
    if (!query_.majorItem.empty() && !major_(record, fields.majorItem)) return false;
    if (!query_.middleItem.empty() && !middle_(record, fields.middleItem)) return false;
    if (text_.empty()) return true;
    return texts_[0](record, fields.majorItem) || texts_[1](record, fields.middleItem) ||
           texts_[2](record, fields.minorItem);
  }

 private:
  static int64_t Amount(const uint8_t* record, size_t offset) {
    return offset == LineFields::kNone ? 0 : DecodeI32LE(record + offset);
  }
  std::function<bool(const std::string&)> ContainsText() {
    return [this](const std::string& item) {
      return !item.empty() && FoldSearchText(item).find(text_) != std::string::npos;
    };
  }

  const SearchQuery& query_;
  const std::string text_;
  // One condition on an item field each, answered once per distinct stored text.
  FieldMemo<bool> major_;
  FieldMemo<bool> middle_;
  std::array<FieldMemo<bool>, 3> texts_;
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

// Orders the hits by date (then by ledger and line) through small keys, moving each hit once.
void Sort(SearchOrder order, std::vector<SearchHit>* hits) {
  struct Key {
    int32_t date;
    uint32_t place;  // ledger kind, number and row
    uint32_t index;
  };
  std::vector<Key> keys;
  keys.reserve(hits->size());
  for (size_t i = 0; i < hits->size(); ++i) {
    const SearchHit& hit = (*hits)[i];
    const int32_t date = DateKey(hit.date);
    keys.push_back({order == SearchOrder::kNewestFirst ? -date : date,
                    static_cast<uint32_t>(KindOrder(hit.ledger.kind)) << 24 |
                        static_cast<uint32_t>(hit.ledger.number) << 16 |
                        static_cast<uint32_t>(hit.row),
                    static_cast<uint32_t>(i)});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    return std::tie(a.date, a.place) < std::tie(b.date, b.place);
  });
  std::vector<SearchHit> sorted;
  sorted.reserve(hits->size());
  for (const Key& key : keys) sorted.push_back(std::move((*hits)[key.index]));
  *hits = std::move(sorted);
}

// The date of a stored date field; 0-0-0 where it reads no date.
Date StoredDate(const uint8_t* record, const TextFieldPlace& place) {
  return StoredLedgerDate(record + place.offset, place.width).value_or(Date{});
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
    const LineFields& fields = CashEntryFields();
    const Status s = VisitCashDayBytes(
        source.dir, LedgerRange{query.from, query.to}, source.today,
        [&](const Date& date, const uint8_t* day) {
          const int count = DayEntryCount(day);
          for (int i = 0; i < count; ++i) {
            const uint8_t* entry = DayEntries(day) + static_cast<size_t>(i) * kCashEntrySize;
            if (!matcher.Matches(entry, fields, date)) continue;
            const CashEntry e = DecodeCashEntry(std::span<const uint8_t>(entry, kCashEntrySize));
            hits.push_back(HitOf({date, e.majorItem, e.middleItem, e.minorItem, e.income,
                                  e.expense},
                                 cash, name, i + 1));
          }
        });
    if (!s.ok()) return s;
  }
  // The slots of one account or card, in file order, decoding only the lines found.
  std::vector<uint8_t> slots;
  const auto match_slots = [&](const LedgerRef& ledger, size_t slotSize, const LineFields& fields,
                               auto line_of) {
    const std::string name = LedgerNameOf(*source.master, ledger);
    for (size_t i = 0; i < slots.size() / slotSize; ++i) {
      const uint8_t* slot = slots.data() + i * slotSize;
      const Date date = StoredDate(slot, fields.date);
      if (!matcher.Matches(slot, fields, date)) continue;
      line_of(slot, date, [&](const LineView& line) {
        hits.push_back(HitOf(line, ledger, name, static_cast<int>(i) + 1));
      });
    }
  };
  for (int n = 1; n <= kAccountCount; ++n) {
    const int count = UsableEntryCount(source.accountCounts[n - 1]);
    if (count == 0 || !Wanted(query, LedgerKind::kAccount, n)) continue;
    if (Status s = ReadAccountSlots(source.dir, n, count, &slots); !s.ok()) return s;
    match_slots({LedgerKind::kAccount, n}, kAccountSlotSize, AccountLineFields(),
                [](const uint8_t* slot, const Date& date, const auto& add) {
                  const AccountRecord e =
                      DecodeAccountRecord(std::span<const uint8_t>(slot, kAccountSlotSize));
                  add({date, e.majorItem, e.middleItem, e.minorItem, e.income, e.expense});
                });
  }
  for (int n = 1; n <= kCardCount; ++n) {
    const int count = UsableEntryCount(source.cardCounts[n - 1]);
    if (count == 0 || !Wanted(query, LedgerKind::kCard, n)) continue;
    if (Status s = ReadPurchaseSlots(source.dir, n, count, &slots); !s.ok()) return s;
    match_slots({LedgerKind::kCard, n}, kCardSlotSize, CardLineFields(),
                [](const uint8_t* slot, const Date& date, const auto& add) {
                  const CardRecord e = DecodeCardRecord(std::span<const uint8_t>(slot, kCardSlotSize));
                  add({date, e.majorItem, e.middleItem, e.minorItem, 0, e.amount});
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
