/*
 * Maps card purchases to and from fixed-size slots in the card files, and gathers writes to those
 * files into a FileChange. One table, kCardMembers, ties each CardRecord member to its field, and
 * both encoding and decoding walk it, so a slot's layout is set in one place. Readers take slots
 * from the start of the file. Writers either replace a whole file with its purchases plus an end
 * marker, overwrite one slot, or stamp a marker after each card's count. The marker is a purchase
 * whose major item is "EOF", so scans look at the major-item offset. ComputeDebitDate derives a
 * debit date from the card's settings in the master record.
 */
#include "cards/card_file.h"

#include <algorithm>

#include "storage/calendar.h"
#include "storage/formats/field_table.h"
#include "storage/journal.h"
#include "storage/ledger_date.h"
#include "storage/slot_file.h"

namespace mirubo {
namespace {

// The scans look for the end marker at the major item's offset, and SlotDebitDateWithin reads the
// debit date straight from slot bytes, so both fields are named once here.
constexpr FieldSpec kMajor = FieldNamed(kCardEntryFields, "majorItem");
constexpr FieldSpec kDebitDate = FieldNamed(kCardEntryFields, "debitDate");
constexpr MemberField<CardRecord> kCardMembers[] = {
    {FieldNamed(kCardEntryFields, "purchaseDate"), &CardRecord::purchaseDate},
    {kMajor, &CardRecord::majorItem},
    {FieldNamed(kCardEntryFields, "middleItem"), &CardRecord::middleItem},
    {FieldNamed(kCardEntryFields, "minorItem"), &CardRecord::minorItem},
    {FieldNamed(kCardEntryFields, "amount"), &CardRecord::amount},
    {kDebitDate, &CardRecord::debitDate},
};
// Fails the build when this table and kCardEntryFields differ in length.
static_assert(std::size(kCardMembers) == kCardEntryFields.size());

// Card numbers are 1-based, 1..kCardCount; each function below that takes one checks it before
// building a path.
bool ValidCard(int n) { return n >= 1 && n <= kCardCount; }

Status BadCard(int n) { return Status::InvalidArgument("カード番号 " + std::to_string(n)); }

std::filesystem::path CardPath(const std::filesystem::path& dir, int n) {
  return dir / CardFileName(n);
}

}  // namespace

void EncodeCardRecord(const CardRecord& record, uint8_t* out) {
  EncodeFields<CardRecord>(kCardMembers, record, out);
}

CardRecord DecodeCardRecord(std::span<const uint8_t> in, const RecordPlace& place) {
  FieldReader r(in, kCardSlotSize, place);
  CardRecord record;
  DecodeFields<CardRecord>(kCardMembers, r, &record);
  return record;
}

std::string CardFileName(int n) { return "card" + std::to_string(n) + ".dat"; }

Status ScanCardCount(const std::filesystem::path& dir, int n, SlotScan* scan,
                     std::vector<uint8_t>* scratch) {
  if (!ValidCard(n)) return BadCard(n);
  return ScanLedgerFile(CardPath(dir, n), kCardSlotSize, kMajor.offset, scan, scratch);
}

Status ScanCardCount(const ReadableFile& file, SlotScan* scan, std::vector<uint8_t>* scratch) {
  return ScanLedgerFile(file, kCardSlotSize, kMajor.offset, scan, scratch);
}

Status ReadPurchaseSlots(const std::filesystem::path& dir, int n, int count,
                         std::vector<uint8_t>* slots) {
  if (!ValidCard(n)) return BadCard(n);
  size_t got = 0;
  // UsableEntryCount decides how many slots a count yields, and the read may not pass
  // LedgerFileLimit for this slot size.
  return ReadAt(CardPath(dir, n), 0, static_cast<size_t>(UsableEntryCount(count)) * kCardSlotSize,
                slots, &got, LedgerFileLimit(kCardSlotSize));
}

const LineFields& CardLineFields() {
  static constexpr LineFields kFields{FieldNamed(kCardEntryFields, "purchaseDate").place(),
                                      kMajor.place(),
                                      FieldNamed(kCardEntryFields, "middleItem").place(),
                                      FieldNamed(kCardEntryFields, "minorItem").place(),
                                      LineFields::kNone,
                                      FieldNamed(kCardEntryFields, "amount").offset};
  return kFields;
}

Status LoadCardPurchases(const std::filesystem::path& dir, int n, int count,
                         CardPurchases* purchases) {
  std::vector<uint8_t> bytes;
  if (Status s = ReadPurchaseSlots(dir, n, count, &bytes); !s.ok()) return s;
  // Only whole slots of what was read are decoded; a partial trailing slot is dropped by the
  // division.
  const size_t usable = bytes.size() / kCardSlotSize;
  purchases->clear();
  purchases->reserve(usable);
  for (size_t i = 0; i < usable; ++i) {
    purchases->push_back(DecodeCardRecord(
        std::span<const uint8_t>(bytes).subspan(i * kCardSlotSize, kCardSlotSize)));
  }
  return Status::Ok();
}

std::optional<Date> SlotDebitDateWithin(const uint8_t* slot, const Date& first, const Date& last) {
  const uint8_t* field = slot + kDebitDate.offset;
  // Dates this program wrote are read from their fixed places.
  if (const std::optional<int32_t> key = PaddedDateKey(field, kDebitDate.size)) {
    if (*key < DateKey(first) || *key > DateKey(last)) return std::nullopt;
    return DateFromKey(*key);
  }
  // Other forms: most purchases fall due in other years, and four digits and "年" tell it
  // without reading on.
  if (const std::optional<int> year = LeadingYear(field, kDebitDate.size);
      year && (*year < first.year || *year > last.year)) {
    return std::nullopt;
  }
  // Any other text goes through the full ledger-date parser, and a field it cannot read counts as
  // outside the range.
  const std::optional<Date> date = ParseLedgerDateField(field, kDebitDate.size);
  if (!date || DateKey(*date) < DateKey(first) || DateKey(*date) > DateKey(last)) {
    return std::nullopt;
  }
  return date;
}

Status SaveCardPurchases(FileChange* change, int n, const CardPurchases& purchases) {
  if (!ValidCard(n)) return BadCard(n);
  // The marker needs a slot of its own, so a save holds at most kMaxLedgerEntries purchases plus
  // that one slot.
  if (purchases.size() > static_cast<size_t>(kMaxLedgerEntries)) {
    return Status::Refused(CardFileName(n) + ": 999件を超えて保存できません");
  }
  // The end marker goes right after the last purchase, so a crash before shut-down never brings
  // deleted purchases back.
  std::vector<uint8_t> bytes((purchases.size() + 1) * kCardSlotSize, 0);
  for (size_t i = 0; i < purchases.size(); ++i) {
    EncodeCardRecord(purchases[i], bytes.data() + i * kCardSlotSize);
  }
  CardRecord marker;
  marker.majorItem = "EOF";
  EncodeCardRecord(marker, bytes.data() + purchases.size() * kCardSlotSize);
  // Replace swaps in the whole file, so slots left from an earlier, longer save are gone: saving 5
  // and then 2 purchases leaves 3 slots.
  change->Replace(CardFileName(n), std::move(bytes));
  return Status::Ok();
}

Status SaveCardPurchases(const std::filesystem::path& dir, int n, const CardPurchases& purchases) {
  return CommitGathered(dir, [&](FileChange* change) {
    return SaveCardPurchases(change, n, purchases);
  });
}

Status WriteCardRecord(FileChange* change, int n, int slot, const CardRecord& record) {
  if (!ValidCard(n)) return BadCard(n);
  // Slot k starts at (k - 1) × kCardSlotSize, so writing slot 2 of a new file leaves slot 1 as
  // zero bytes.
  if (slot < 1) return Status::InvalidArgument("スロット " + std::to_string(slot));
  if (slot > kMaxLedgerEntries) {
    return Status::Refused(CardFileName(n) + ": 999件を超えて書き込めません");
  }
  std::vector<uint8_t> bytes(kCardSlotSize, 0);
  EncodeCardRecord(record, bytes.data());
  change->WriteAt(CardFileName(n), static_cast<uint64_t>(slot - 1) * kCardSlotSize,
                  std::move(bytes));
  return Status::Ok();
}

Status WriteCardEndMarkers(const std::array<int16_t, kCardCount>& counts, FileChange* change) {
  // Only the first bad count's error is kept; the loop still goes on to gather the other files'
  // markers.
  Status first;
  CardRecord end;
  end.majorItem = "EOF";
  std::vector<uint8_t> marker(kCardSlotSize, 0);
  EncodeCardRecord(end, marker.data());
  // A full file of 1000 purchases has no slot for a marker: nothing is written over purchase 1000.
  for (int n = 1; n <= kCardCount; ++n) {
    const int count = counts[n - 1];
    if (count == kScanSlotLimit) continue;
    if (count < 0 || count > kMaxLedgerEntries) {
      if (first.ok()) first = Status::Corrupt(CardFileName(n) + ": 件数 " + std::to_string(count));
      continue;
    }
    // The marker goes into slot count + 1: a count of 0 puts it in slot 1, and a count of 999 in
    // slot 1000.
    change->WriteAt(CardFileName(n), static_cast<uint64_t>(count) * kCardSlotSize, marker);
  }
  return first;
}

Date ComputeDebitDate(const Date& purchase, const MasterRecord& master, int cardIndex) {
  if (cardIndex < 0 || cardIndex >= kCardCount) return Date{};
  // Any setting other than 1 counts as two months, so 0 or an unset value debits two months on.
  const int months = master.cardDebitMonths[cardIndex] == 1 ? 1 : 2;
  // Months counted from year 0 so that December plus two lands in February of the next year.
  const int index = purchase.year * 12 + (purchase.month - 1) + months;
  // Floor division keeps the month 0..11 even for negative indices; for December 1997 plus 2,
  // index = 23964 + 11 + 2 = 23977, which gives year 1998 and month 2.
  const int year = index >= 0 ? index / 12 : (index - 11) / 12;
  const int month = index - year * 12 + 1;
  // A debit day the debit month does not have (29, 30 or 31) falls on that month's last day, so
  // the purchase is always debited; a day below 1 is taken as the 1st.
  const int last = DaysInMonth(year, month);
  const int day = std::clamp<int>(master.cards[cardIndex].debitDay, 1, last);
  return Date{year, month, day};
}

}  // namespace mirubo
