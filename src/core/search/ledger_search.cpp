#include "search/ledger_search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string_view>
#include <tuple>
#include <utility>

#include "accounts/account_file.h"
#include "accounts/ledger_csv.h"
#include "cards/card_file.h"
#include "search/search_text.h"
#include "storage/byte_coding.h"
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

// One condition on an item field, answered from the field's stored bytes: the lines of a
// household repeat their items, so each distinct text is decoded and tested once, and a field
// that repeats the line before it is not even looked up.
class FieldTest {
 public:
  explicit FieldTest(std::function<bool(const std::string&)> test)
      : test_(std::move(test)), slots_(kFirstSlots) {}

  // The field's whole width is the key: what lies beyond its text never changes the answer.
  bool operator()(const uint8_t* record, const TextFieldPlace& place) {
    if (place.width > sizeof(Key)) return test_(DecodeTextField(record + place.offset, place.width));
    Key key{};
    std::memcpy(key.data(), record + place.offset, std::min(place.width, sizeof key));
    if (known_ && key == last_.key) return last_.answer;
    const uint64_t hash = HashOf(key);
    Slot* slot = Find(key, hash);
    if (!slot->used) {
      *slot = {key, hash, test_(DecodeTextField(record + place.offset, place.width)), true};
      if (++used_ * 2 > slots_.size()) Grow();
      slot = Find(key, hash);
    }
    known_ = true;
    last_ = *slot;
    return slot->answer;
  }

 private:
  // Item fields are at most 20 bytes wide; a wider one is tested each time.
  using Key = std::array<uint64_t, 3>;
  struct Slot {
    Key key{};
    uint64_t hash = 0;
    bool answer = false;
    bool used = false;
  };
  static constexpr size_t kFirstSlots = 1024;

  static uint64_t HashOf(const Key& key) {
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15;
    uint64_t hash = 0;
    for (const uint64_t word : key) {
      hash = (hash ^ word) * kMultiplier;
      hash ^= hash >> 29;
    }
    return hash;
  }
  // The slot holding `key`, else the free slot where it belongs (open addressing, linear probes).
  Slot* Find(const Key& key, uint64_t hash) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (!slot.used || (slot.hash == hash && slot.key == key)) return &slot;
    }
  }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.used) *Find(slot.key, slot.hash) = slot;
    }
  }

  std::function<bool(const std::string&)> test_;
  std::vector<Slot> slots_;
  size_t used_ = 0;
  bool known_ = false;
  Slot last_;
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
        texts_{FieldTest(ContainsText()), FieldTest(ContainsText()), FieldTest(ContainsText())} {}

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
  FieldTest major_;
  FieldTest middle_;
  std::array<FieldTest, 3> texts_;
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

// The date of a stored date field: the padded form this program writes is read from its fixed
// places, any other as the ledgers read it; 0-0-0 where it reads no date.
Date StoredDate(const uint8_t* record, const TextFieldPlace& place) {
  const uint8_t* field = record + place.offset;
  if (const std::optional<int32_t> key = PaddedDateKey(field, place.width)) return DateFromKey(*key);
  return ParseLedgerDateField(field, place.width).value_or(Date{});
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
            const CashEntry e = DecodeCashEntry(entry);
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
                  const AccountRecord e = DecodeAccountRecord(slot);
                  add({date, e.majorItem, e.middleItem, e.minorItem, e.income, e.expense});
                });
  }
  for (int n = 1; n <= kCardCount; ++n) {
    const int count = UsableEntryCount(source.cardCounts[n - 1]);
    if (count == 0 || !Wanted(query, LedgerKind::kCard, n)) continue;
    if (Status s = ReadPurchaseSlots(source.dir, n, count, &slots); !s.ok()) return s;
    match_slots({LedgerKind::kCard, n}, kCardSlotSize, CardLineFields(),
                [](const uint8_t* slot, const Date& date, const auto& add) {
                  const CardRecord e = DecodeCardRecord(slot);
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
