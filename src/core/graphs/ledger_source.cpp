/*
 * Reads the cash month files and the account files into compact line lists for the chart code.
 * Each month is cached under (year, month), and the accounts as one list. Item texts become dense
 * numbers through itemNumbers_ and itemTexts_, with one byte memo per file format so that repeated
 * raw item fields skip decoding. A failed read leaves an empty result and a message in failures_.
 * StartComputation drops those results so the next request reads the file again.
 */
#include "graphs/ledger_source.h"

#include <span>

#include "accounts/account_file.h"
#include "session/session.h"
#include "storage/byte_coding.h"
#include "storage/ledger_date.h"
#include "storage/ledger_slots.h"

namespace mirubo {

LedgerSource::LedgerSource(const Session& session)
    : dir_(session.dataDir), accountCounts_(session.accountCounts) {}

uint8_t* LedgerSource::ReadBuffer(size_t size) {
  // The buffer only grows: after a 1000-byte request, a 500-byte one reuses it, and its earlier
  // contents are not kept.
  if (size > readBufferSize_) {
    readBuffer_ = std::make_unique_for_overwrite<uint8_t[]>(size);
    readBufferSize_ = size;
  }
  return readBuffer_.get();
}

uint32_t LedgerSource::ItemNumber(const uint8_t* record, const TextFieldPlace& place) {
  // A new text gets the next number, the current count of texts, so numbers run 0, 1, 2 … and
  // itemTexts_[n] is the text of number n.
  auto [it, made] = itemNumbers_.try_emplace(DecodeTextField(record + place.offset, place.width),
                                              static_cast<uint32_t>(itemTexts_.size()));
  if (made) itemTexts_.push_back(it->first);
  return it->second;
}

StoredLine LedgerSource::LineOf(const uint8_t* record, const LineFields& fields,
                                ItemFieldsMemo& items) {
  const auto numbers = [&](const uint8_t*) {
    return ItemNumbers{ItemNumber(record, fields.majorItem), ItemNumber(record, fields.middleItem)};
  };
  // The memo is used only when the middle field starts at or after the major one (checked before
  // end - start, so the unsigned subtraction cannot wrap) and the byte run over both fields fits
  // its width limit. Otherwise both texts are decoded each time.
  const size_t start = fields.majorItem.offset;
  const size_t end = fields.middleItem.offset + fields.middleItem.width;
  const ItemNumbers& item =
      fields.middleItem.offset >= start && end - start <= ItemFieldsMemo::kMaxWidth
          ? items(record + start, end - start, numbers)
          : numbers(record);
  // Amounts are read as 32-bit little-endian integers at the fields' offsets.
  return {DecodeI32LE(record + fields.income), DecodeI32LE(record + fields.expense), item.major,
          item.middle};
}

const LedgerSource::MonthLines& LedgerSource::Month(int year, int month) {
  const auto key = std::make_pair(year, month);
  // A cached month returns at once without reading, including one that failed and is still listed
  // in failedMonths_.
  auto [it, made] = months_.try_emplace(key);
  MonthLines& lines = it->second;
  if (!made) return lines;
  // The span points into the shared read buffer, so its bytes hold only until the next file is
  // read.
  const std::span<uint8_t, kMonthFileSize> bytes(ReadBuffer(kMonthFileSize), kMonthFileSize);
  if (Status status = ReadMonthFileBytes(dir_, year, month, bytes); !status.ok()) {
    failures_.push_back(MonthFileName(year, month) + ": " + status.message());
    failedMonths_.push_back(key);
    // A failed month keeps all-zero dayStart, so every day of it visits no lines.
    return lines;
  }
  // Days beyond the month's last day are never visited and are left empty.
  const int days = DaysInMonth(year, month);
  // Counting first lets lines reserve exactly once before the entries are decoded.
  size_t count = 0;
  for (int d = 1; d <= days; ++d) {
    count += static_cast<size_t>(DayEntryCount(bytes.data() + (d - 1) * kDayRecordSize));
  }
  lines.lines.reserve(count);
  const LineFields& fields = CashEntryFields();
  for (int d = 1; d <= kMonthFileSlots; ++d) {
    // Each slot marks where its day begins; days past the month's end start and end at the same
    // place, as 29 to 31 do in February 2023.
    lines.dayStart[d - 1] = static_cast<uint32_t>(lines.lines.size());
    if (d > days) continue;
    const uint8_t* day = bytes.data() + static_cast<size_t>(d - 1) * kDayRecordSize;
    const int entries = DayEntryCount(day);
    const uint8_t* entry = DayEntries(day);
    for (int i = 0; i < entries; ++i, entry += kCashEntrySize) {
      lines.lines.push_back(LineOf(entry, fields, cashItems_));
    }
  }
  // The last mark closes the final day's range.
  lines.dayStart[kMonthFileSlots] = static_cast<uint32_t>(lines.lines.size());
  return lines;
}

void LedgerSource::StartComputation() {
  // Only failed results are discarded; months and accounts that were read whole stay cached.
  for (const auto& key : failedMonths_) months_.erase(key);
  failedMonths_.clear();
  if (accountsFailed_) {
    accountLines_.clear();
    accountsRead_ = false;
    accountsFailed_ = false;
  }
  failures_.clear();
}

const std::vector<DatedAccountLine>& LedgerSource::AccountLines() {
  if (accountsRead_) return accountLines_;
  // Marked read before reading, so within one computation a failed account file is not read again.
  accountsRead_ = true;
  size_t most = 0;
  size_t all = 0;
  for (const int16_t count : accountCounts_) {
    // most sizes the single buffer for the largest file; all is the total for the list.
    most = std::max(most, static_cast<size_t>(UsableEntryCount(count)));
    all += static_cast<size_t>(UsableEntryCount(count));
  }
  // Sized for every entry at once and cut to those kept at the end: the entries are written in
  // place, with no check for room per entry.
  accountLines_.resize(all);
  size_t kept = 0;
  const std::span<uint8_t> buffer(ReadBuffer(most * kAccountSlotSize), most * kAccountSlotSize);
  const LineFields& fields = AccountLineFields();
  for (int n = 1; n <= kAccountCount; ++n) {
    const size_t count = static_cast<size_t>(UsableEntryCount(accountCounts_[n - 1]));
    if (count == 0) continue;
    size_t entries = 0;
    if (Status status = ReadAccountSlots(dir_, n, buffer.first(count * kAccountSlotSize), &entries);
        !status.ok()) {
      failures_.push_back(AccountFileName(n) + ": " + status.message());
      accountsFailed_ = true;
      // The other account files are still read; this one contributes no lines.
      continue;
    }
    for (size_t i = 0; i < entries; ++i) {
      const uint8_t* slot = buffer.data() + i * kAccountSlotSize;
      const uint8_t* date = slot + fields.date.offset;
      // Nearly every entry holds the padded form, read from its fixed places.
      if (const std::optional<int32_t> key = PaddedDateKey(date, fields.date.width)) {
        // The key's last two digits are the day: 20240315 gives day 15.
        accountLines_[kept++] = {*key, *key % 100, LineOf(slot, fields, accountItems_)};
      } else if (const std::optional<Date> parsed = ParseLedgerDateField(date, fields.date.width)) {
        accountLines_[kept++] = {DateKey(*parsed), parsed->day, LineOf(slot, fields, accountItems_)};
      }
    }
  }
  accountLines_.resize(kept);
  return accountLines_;
}

}  // namespace mirubo
