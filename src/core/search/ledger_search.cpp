#include "search/ledger_search.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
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

// What the query makes of one stored item text: where the result keeps it, and which of the
// query's conditions on an item it meets.
struct ItemAnswer {
  SearchTextId text = 0;
  bool containsText = false;
  bool isMajorItem = false;   // the major item the query names
  bool isMiddleItem = false;  // the middle item the query names
};

// What a query asks of a stored line, prepared once: the cheap conditions first, the folded text
// last. Each item field is answered once per distinct stored text, which is decoded then and
// kept in the result's texts.
class LineMatcher {
 public:
  LineMatcher(const SearchQuery& query, std::vector<std::string>* texts)
      : query_(query),
        text_(FoldSearchText(Trim(query.text))),
        texts_(texts),
        major_(Answerer()),
        middle_(Answerer()),
        minor_(Answerer()) {}

  // Whether a line's date is asked about: otherwise only the lines found need theirs.
  bool AsksDate() const { return query_.from || query_.to; }

  // Whether the line stored at `record`, laid out as `fields`, dated `date` (0-0-0 where its date
  // cannot be read; any date when AsksDate is false), answers the query.
  [[gnu::always_inline]] bool Matches(const uint8_t* record, const LineFields& fields,
                                      const Date& date) {
    if (AsksDate() && date == Date{}) return false;
    if (query_.from && date < *query_.from) return false;
    if (query_.to && date > *query_.to) return false;
    if (query_.minAmount || query_.maxAmount) {
      const int64_t expense = Amount(record, fields.expense);
      const int64_t amount = expense != 0 ? expense : Amount(record, fields.income);
      if (query_.minAmount && amount < *query_.minAmount) return false;
      if (query_.maxAmount && amount > *query_.maxAmount) return false;
    }
    if (!query_.majorItem.empty() && !major_(record, fields.majorItem).isMajorItem) return false;
    if (!query_.middleItem.empty() && !middle_(record, fields.middleItem).isMiddleItem) {
      return false;
    }
    if (text_.empty()) return true;
    return major_(record, fields.majorItem).containsText ||
           middle_(record, fields.middleItem).containsText ||
           minor_(record, fields.minorItem).containsText;
  }

  // The hit of a line found: its items and amounts.
  SearchHit HitOf(const uint8_t* record, const LineFields& fields, const Date& date,
                  const LedgerRef& ledger, int row) {
    SearchHit hit{date, ledger, row};
    hit.majorItem = major_(record, fields.majorItem).text;
    hit.middleItem = middle_(record, fields.middleItem).text;
    hit.minorItem = minor_(record, fields.minorItem).text;
    hit.income = Amount(record, fields.income);
    hit.expense = Amount(record, fields.expense);
    return hit;
  }

 private:
  static int64_t Amount(const uint8_t* record, size_t offset) {
    return offset == LineFields::kNone ? 0 : DecodeI32LE(record + offset);
  }
  std::function<ItemAnswer(const std::string&)> Answerer() {
    return [this](const std::string& item) {
      ItemAnswer answer;
      answer.text = static_cast<SearchTextId>(texts_->size());
      const std::string& text = texts_->emplace_back(Trim(item));
      answer.containsText =
          !text_.empty() && !item.empty() && FoldSearchText(item).find(text_) != std::string::npos;
      answer.isMajorItem = text == query_.majorItem;
      answer.isMiddleItem = text == query_.middleItem;
      return answer;
    };
  }

  const SearchQuery& query_;
  const std::string text_;
  std::vector<std::string>* texts_;
  FieldMemo<ItemAnswer> major_;
  FieldMemo<ItemAnswer> middle_;
  FieldMemo<ItemAnswer> minor_;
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

// Orders the hits by date (then by ledger and line) through small keys. The first `cashCount`
// hits are the cash book's, found in order of date and line: only the others are sorted, and the
// two runs are merged.
void Sort(SearchOrder order, size_t cashCount, std::vector<SearchHit>* hits) {
  struct Key {
    uint64_t order;  // the date (its complement for the newest first), then ledger and row
    uint32_t index;
  };
  const auto before = [](const Key& a, const Key& b) { return a.order < b.order; };
  std::vector<Key> keys;
  keys.reserve(hits->size());
  for (size_t i = 0; i < hits->size(); ++i) {
    const SearchHit& hit = (*hits)[i];
    const auto date = static_cast<uint32_t>(DateKey(hit.date));
    const uint32_t place = static_cast<uint32_t>(KindOrder(hit.ledger.kind)) << 24 |
                           static_cast<uint32_t>(hit.ledger.number) << 16 |
                           static_cast<uint32_t>(hit.row);
    keys.push_back({uint64_t{order == SearchOrder::kNewestFirst ? ~date : date} << 32 | place,
                    static_cast<uint32_t>(i)});
  }
  const auto cash_end = keys.begin() + static_cast<std::ptrdiff_t>(cashCount);
  if (order == SearchOrder::kNewestFirst) {
    // The days from the last, the lines of each day still from the first.
    std::reverse(keys.begin(), cash_end);
    for (auto day = keys.begin(); day != cash_end;) {
      const auto next = std::find_if(day, cash_end, [&](const Key& k) {
        return k.order >> 32 != day->order >> 32;
      });
      std::reverse(day, next);
      day = next;
    }
  }
  std::sort(cash_end, keys.end(), before);
  std::inplace_merge(keys.begin(), cash_end, keys.end(), before);
  std::vector<SearchHit> sorted;
  sorted.reserve(hits->size());
  for (const Key& key : keys) sorted.push_back((*hits)[key.index]);
  *hits = std::move(sorted);
}

// The date of a stored date field; 0-0-0 where it reads no date.
Date StoredDate(const uint8_t* record, const TextFieldPlace& place) {
  return StoredLedgerDate(record + place.offset, place.width).value_or(Date{});
}

bool Wanted(const SearchQuery& query, LedgerKind kind, int number) {
  return !query.ledger || (query.ledger->kind == kind && query.ledger->number == number);
}

// Where the result keeps the name of `ledger`.
size_t LedgerNameIndex(const LedgerRef& ledger) {
  switch (ledger.kind) {
    case LedgerKind::kCash:
      return 0;
    case LedgerKind::kAccount:
      return static_cast<size_t>(ledger.number);
    case LedgerKind::kCard:
      return static_cast<size_t>(kAccountCount + ledger.number);
  }
  return 0;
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

const std::string& SearchResult::LedgerName(const SearchHit& hit) const {
  return ledgerNames[LedgerNameIndex(hit.ledger)];
}

Status SearchLedgers(const SearchSource& source, const SearchQuery& query, SearchResult* result) {
  *result = SearchResult{};
  result->ledgerNames[0] = kCashLedgerName;
  for (int n = 1; n <= kAccountCount; ++n) {
    for (const LedgerKind kind : {LedgerKind::kAccount, LedgerKind::kCard}) {
      result->ledgerNames[LedgerNameIndex({kind, n})] = LedgerNameOf(*source.master, {kind, n});
    }
  }
  LineMatcher matcher(query, &result->texts);
  std::vector<SearchHit> hits;

  if (Wanted(query, LedgerKind::kCash, 0)) {
    const LedgerRef cash{LedgerKind::kCash, 0};
    const LineFields& fields = CashEntryFields();
    const Status s = VisitCashDayBytes(
        source.dir, LedgerRange{query.from, query.to}, source.today,
        [&](const Date& date, const uint8_t* day) {
          const int count = DayEntryCount(day);
          for (int i = 0; i < count; ++i) {
            const uint8_t* entry = DayEntries(day) + static_cast<size_t>(i) * kCashEntrySize;
            if (matcher.Matches(entry, fields, date)) {
              hits.push_back(matcher.HitOf(entry, fields, date, cash, i + 1));
            }
          }
        });
    if (!s.ok()) return s;
  }
  const size_t cash_hits = hits.size();
  // The slots of one account or card, in file order; a date is read where the query asks it or
  // the line is found.
  std::vector<uint8_t> slots;
  const auto match_slots = [&](const LedgerRef& ledger, size_t slotSize, const LineFields& fields) {
    for (size_t i = 0; i < slots.size() / slotSize; ++i) {
      const uint8_t* slot = slots.data() + i * slotSize;
      const Date date = matcher.AsksDate() ? StoredDate(slot, fields.date) : Date{};
      if (!matcher.Matches(slot, fields, date)) continue;
      hits.push_back(matcher.HitOf(slot, fields,
                                   matcher.AsksDate() ? date : StoredDate(slot, fields.date),
                                   ledger, static_cast<int>(i) + 1));
    }
  };
  for (int n = 1; n <= kAccountCount; ++n) {
    const int count = UsableEntryCount(source.accountCounts[n - 1]);
    if (count == 0 || !Wanted(query, LedgerKind::kAccount, n)) continue;
    if (Status s = ReadAccountSlots(source.dir, n, count, &slots); !s.ok()) return s;
    match_slots({LedgerKind::kAccount, n}, kAccountSlotSize, AccountLineFields());
  }
  for (int n = 1; n <= kCardCount; ++n) {
    const int count = UsableEntryCount(source.cardCounts[n - 1]);
    if (count == 0 || !Wanted(query, LedgerKind::kCard, n)) continue;
    if (Status s = ReadPurchaseSlots(source.dir, n, count, &slots); !s.ok()) return s;
    match_slots({LedgerKind::kCard, n}, kCardSlotSize, CardLineFields());
  }
  Sort(query.order, cash_hits, &hits);
  for (const SearchHit& hit : hits) {
    result->incomeTotal += hit.income;
    result->expenseTotal += hit.expense;
  }
  result->hits = std::move(hits);
  return Status::Ok();
}

}  // namespace mirubo
