// The start-up catch-up over a ten-year gap, beside the cost of reading every account and card
// file once: the catch-up should cost little more than that read plus its own postings.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "cards/card_file.h"
#include "debits/debit_posting.h"
#include "session/session.h"
#include "storage/file_change.h"
#include "storage/journal.h"
#include "storage/ledger_date.h"
#include "storage/slot_file.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

constexpr Date kLastStart{1997, 1, 1};
constexpr Date kToday{2007, 1, 1};

fs::path MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "mirubo-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// 999 purchases whose debit dates are spread over fifteen years around the gap, so about two
// thirds of them fall due during the catch-up.
std::vector<uint8_t> CardFileBytes(int n) {
  std::vector<uint8_t> bytes((kMaxLedgerEntries + 1) * kCardSlotSize, 0);
  for (int i = 0; i < kMaxLedgerEntries; ++i) {
    const int month_index = (i * 180 / kMaxLedgerEntries + n) % 180;
    const Date debit{1995 + month_index / 12, month_index % 12 + 1, 1 + (i + n) % 28};
    CardRecord purchase;
    purchase.purchaseDate = PlainDateText(debit);
    purchase.majorItem = "食費";
    purchase.middleItem = "外食";
    purchase.minorItem = "店" + std::to_string(i);
    purchase.amount = 1000 + i;
    purchase.debitDate = PlainDateText(debit);
    EncodeCardRecord(purchase, bytes.data() + static_cast<size_t>(i) * kCardSlotSize);
  }
  CardRecord marker;
  marker.majorItem = "EOF";
  EncodeCardRecord(marker, bytes.data() + kMaxLedgerEntries * kCardSlotSize);
  return bytes;
}

std::vector<uint8_t> FullAccountBytes() {
  AccountLedger ledger(kMaxLedgerEntries);
  for (int i = 0; i < kMaxLedgerEntries; ++i) {
    ledger[i] = AccountRecord{"1997年 3月 5日", "食費", "外食", "店", i, 0, 0};
  }
  std::vector<uint8_t> bytes((kMaxLedgerEntries + 1) * kAccountSlotSize, 0);
  for (int i = 0; i < kMaxLedgerEntries; ++i) {
    EncodeAccountRecord(ledger[i], bytes.data() + static_cast<size_t>(i) * kAccountSlotSize);
  }
  EncodeAccountRecord(EndMarkerRecord(), bytes.data() + kMaxLedgerEntries * kAccountSlotSize);
  return bytes;
}

const std::vector<std::vector<uint8_t>>& CardFiles() {
  static const std::vector<std::vector<uint8_t>> files = [] {
    std::vector<std::vector<uint8_t>> all;
    for (int n = 1; n <= kCardCount; ++n) all.push_back(CardFileBytes(n));
    return all;
  }();
  return files;
}

// Twenty automatic debits (eight to cash, twelve to accounts, most unlimited) and fifteen cards,
// each paying from its own account.
Session MakeSession(const fs::path& dir) {
  Session session;
  session.dataDir = dir;
  session.TodayDate = kToday;
  session.master.lastStartYear = static_cast<int16_t>(kLastStart.year);
  session.master.lastStartMonth = static_cast<int16_t>(kLastStart.month);
  session.master.lastStartDay = static_cast<int16_t>(kLastStart.day);
  for (int n = 1; n <= kAccountCount; ++n) {
    session.master.accountNames[n - 1] = "口座" + std::to_string(n);
    session.master.cards[n - 1] = {"カード" + std::to_string(n), static_cast<int16_t>(1 + n * 2),
                                   "口座" + std::to_string(n)};
    session.master.cardDebitMonths[n - 1] = static_cast<int16_t>(1 + n % 2);
    session.cardCounts[n - 1] = kMaxLedgerEntries;
  }
  session.master.debitCount = kDebitSlots;
  for (int i = 0; i < kDebitSlots; ++i) {
    ScheduledDebit& debit = session.master.debits[i];
    debit.debitDay = static_cast<int16_t>(1 + i * 3 % 31);
    debit.majorItem = "住居";
    debit.middleItem = "家賃";
    debit.minorItem = "自動";
    debit.amount = 50000 + i;
    debit.destination = i < 8 ? std::string("ミルボ") : "口座" + std::to_string(i - 7);
    debit.remainingCount = static_cast<int16_t>(i % 4 == 3 ? 24 : 99);
  }
  return session;
}

void WriteDataFiles(const fs::path& dir, const std::vector<uint8_t>& accountBytes) {
  for (int n = 1; n <= kCardCount; ++n) {
    if (!ReplaceFile(dir / CardFileName(n), CardFiles()[n - 1]).ok()) std::abort();
    if (!ReplaceFile(dir / AccountFileName(n), accountBytes).ok()) std::abort();
  }
}

void BM_CatchUpTenYears(benchmark::State& state) {
  int64_t postings = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = MakeTempDir();
    WriteDataFiles(dir, {});
    Session session = MakeSession(dir);
    state.ResumeTiming();

    // The whole catch-up: gather every posting, then commit it through the journal.
    FileChange change(dir);
    bool changed = false;
    Status s = PostDueDebits(&session, &change, &changed);
    if (s.ok()) s = CommitFileChange(change);

    state.PauseTiming();
    if (!s.ok()) state.SkipWithError(s.message().c_str());
    postings = 0;
    for (int16_t count : session.accountCounts) postings += count;
    fs::remove_all(dir);
    state.ResumeTiming();
  }
  state.counters["account_postings"] = static_cast<double>(postings);
}
BENCHMARK(BM_CatchUpTenYears)->Unit(benchmark::kMillisecond);

void BM_ReadEveryLedgerFileOnce(benchmark::State& state) {
  const fs::path dir = MakeTempDir();
  WriteDataFiles(dir, FullAccountBytes());
  for (auto _ : state) {
    for (int n = 1; n <= kAccountCount; ++n) {
      SlotScan scan;
      AccountLedger ledger;
      if (!ScanAccountCount(dir, n, &scan).ok()) state.SkipWithError("scan");
      if (!LoadAccountLedger(dir, n, scan.count, &ledger).ok()) state.SkipWithError("load");
      benchmark::DoNotOptimize(ledger.data());
    }
    for (int n = 1; n <= kCardCount; ++n) {
      SlotScan scan;
      CardPurchases purchases;
      if (!ScanCardCount(dir, n, &scan).ok()) state.SkipWithError("scan");
      if (!LoadCardPurchases(dir, n, scan.count, &purchases).ok()) state.SkipWithError("load");
      benchmark::DoNotOptimize(purchases.data());
    }
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_ReadEveryLedgerFileOnce)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirubo
