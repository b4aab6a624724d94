#include "graphs/ledger_source.h"

#include "accounts/account_file.h"
#include "session/session.h"
#include "storage/ledger_date.h"
#include "storage/ledger_slots.h"

namespace mirubo {

LedgerSource::LedgerSource(const Session& session)
    : dir_(session.dataDir), accountCounts_(session.accountCounts) {}

const std::vector<uint8_t>& LedgerSource::Month(int year, int month) {
  const auto key = std::make_pair(year, month);
  auto it = months_.find(key);
  if (it != months_.end()) return it->second;
  std::vector<uint8_t> bytes;
  if (Status status = ReadMonthFileBytes(dir_, year, month, &bytes); !status.ok()) {
    failures_.push_back(MonthFileName(year, month) + ": " + status.message());
    failedMonths_.push_back(key);
    bytes.assign(kMonthFileSize, 0);
  }
  return months_.emplace(key, std::move(bytes)).first->second;
}

void LedgerSource::StartComputation() {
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
  accountsRead_ = true;
  size_t entries = 0;
  for (const int16_t count : accountCounts_) {
    entries += static_cast<size_t>(UsableEntryCount(count));
  }
  accountLines_.reserve(entries);
  const LineFields& fields = AccountLineFields();
  for (int n = 1; n <= kAccountCount; ++n) {
    std::vector<uint8_t>& slots = accountSlots_[n - 1];
    slots.clear();
    const int count = UsableEntryCount(accountCounts_[n - 1]);
    if (count == 0) continue;
    if (Status status = ReadAccountSlots(dir_, n, count, &slots); !status.ok()) {
      failures_.push_back(AccountFileName(n) + ": " + status.message());
      accountsFailed_ = true;
      slots.clear();
      continue;
    }
    for (size_t i = 0; i < slots.size() / kAccountSlotSize; ++i) {
      const uint8_t* slot = slots.data() + i * kAccountSlotSize;
      const std::optional<Date> date =
          StoredLedgerDate(slot + fields.date.offset, fields.date.width);
      if (!date) continue;
      accountLines_.push_back({DateKey(*date), date->day, {slot, &fields}});
    }
  }
  return accountLines_;
}

}  // namespace mirubo
