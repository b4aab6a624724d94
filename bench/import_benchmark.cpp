// The statement import: a 2,000-row bank statement (CP932, quoted grouped amounts, half-width
// katakana) into the cash book of a household with two years of history (20 lines a day), 3
// accounts of 999 entries and 3 cards of 999 purchases. Counters:
//  - preview_ms: reading the file and making the preview (every ledger read once for the history,
//    items proposed, duplicates looked for), the median over the iterations, and preview_cpu_ms
//    the same in processor time (steadier on a loaded machine);
//  - import_ms: the import written as one change (journal, files, flushes);
//  - floor_ms: writing the same bytes once, as plain writes into each changed file with one flush
//    per file, without a journal; ratio = import_ms / floor_ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "cards/card_file.h"
#include "import/statement_import.h"
#include "session/session.h"
#include "storage/calendar.h"
#include "storage/journal.h"
#include "storage/ledger_date.h"
#include "storage/month_file.h"
#include "storage/text_field.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr Date kToday{2026, 12, 14};
constexpr int kStatementRows = 2000;
const char* const kShops[8] = {"ｱﾏｿﾞﾝ", "スーパー", "コンビニ", "ＡＭＡＺＯＮ",
                               "弁当",  "本屋",     "ガソリン", "でんき"};

double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double CpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

std::string Shop(int n) { return std::string(kShops[n % 8]) + " " + std::to_string(n % 300); }

class Data {
 public:
  Data() {
    std::string pattern = (fs::temp_directory_path() / "mirubo-import-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    base_ = pattern;
    MasterRecord& m = master_;
    for (int i = 0; i < kMajorCount; ++i) {
      m.majorNames[i] = "項目" + std::to_string(i);
      for (int k = 0; k < kMiddleCount; ++k) m.middleNames[i][k] = "中" + std::to_string(k);
    }
    for (int n = 1; n <= 3; ++n) {
      m.accountNames[n - 1] = "口座" + std::to_string(n);
      m.cards[n - 1] = {"カード" + std::to_string(n), 10, "口座1"};
    }
    m.cardCount = 3;
    // Two years of cash, 20 lines a day, up to the end of 2026.
    for (int year = 2025; year <= 2026; ++year) {
      for (int month = 1; month <= 12; ++month) {
        std::array<DayRecord, kMonthFileSlots> days{};
        for (int d = 1; d <= DaysInMonth(year, month); ++d) {
          if (Date{year, month, d} > kToday) continue;
          days[d - 1].entryCount = 20;
          for (int i = 0; i < 20; ++i) {
            days[d - 1].entries[i] = {"項目" + std::to_string(i % 5), "中1", Shop(d * 20 + i), 0,
                                      100 + i};
          }
        }
        FileChange change(base_);
        for (int d = 1; d <= kMonthFileSlots; ++d) {
          if (!WriteDayRecord(&change, {year, month, d}, days[d - 1]).ok()) std::abort();
        }
        if (!CommitFileChange(change).ok()) std::abort();
      }
    }
    for (int n = 1; n <= 3; ++n) {
      AccountLedger ledger;
      CardPurchases purchases;
      for (int i = 0; i < kMaxLedgerEntries; ++i) {
        const Date date{2024 + i / 400, i / 31 % 12 + 1, 1 + i % 28};
        ledger.push_back({PlainDateText(date), "項目1", "中2", Shop(i), 0, 1000 + i, 0});
        purchases.push_back({PlainDateText(date), "項目3", "中1", Shop(i + 7), 500 + i,
                             PlainDateText(date)});
      }
      if (!SaveAccountLedger(base_, n, ledger).ok()) std::abort();
      if (!SaveCardPurchases(base_, n, purchases).ok()) std::abort();
      accountCounts_[n - 1] = kMaxLedgerEntries;
      cardCounts_[n - 1] = kMaxLedgerEntries;
    }
    // The statement: 20 rows a day over 100 days of 2027, amounts quoted and grouped.
    std::string text = "取引日,入出金(円),残高(円),入出金先内容\r\n";
    for (int r = 0; r < kStatementRows; ++r) {
      const int day_index = r / 20;
      const Date date{2027, day_index / 28 + 1, day_index % 28 + 1};
      char line[128];
      std::snprintf(line, sizeof line, "%04d%02d%02d,\"-%d,%03d\",\"1,000\",", date.year,
                    date.month, date.day, 1 + r % 9, r % 1000);
      text += line + Shop(r) + "\r\n";
    }
    statement_ = EncodeCp932(text);
  }
  ~Data() {
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  // A fresh copy of the household in `dir`, and a session on it.
  Session CopyTo(const fs::path& dir) const {
    fs::remove_all(dir);
    fs::copy(base_, dir);
    Session session;
    session.dataDir = dir;
    session.master = master_;
    session.TodayDate = kToday;
    session.accountCounts = accountCounts_;
    session.cardCounts = cardCounts_;
    return session;
  }
  const std::string& statement() const { return statement_; }
  const fs::path& base() const { return base_; }

 private:
  fs::path base_;
  MasterRecord master_;
  std::array<int16_t, kAccountCount> accountCounts_{};
  std::array<int16_t, kCardCount> cardCounts_{};
  std::string statement_;
};

Data& TheData() {
  static Data data;
  return data;
}

ImportPreview MakePreview(const Session& session) {
  Statement statement;
  if (!ReadStatement(TheData().statement(), ShippedImportPresets(), "", &statement).ok()) {
    std::abort();
  }
  ImportPreview preview;
  if (!BuildImportPreview(SearchSourceOf(session), statement, {LedgerKind::kCash, 0}, &preview)
           .ok()) {
    std::abort();
  }
  return preview;
}

// The change's bytes written into its files as plain writes, one flush per file.
void WriteOnce(const FileChange& change) {
  const FileChange coalesced = change.Coalesced();
  for (const auto& writes : coalesced.WritesByFile()) {
    const int fd = ::open((change.dir() / writes.front()->name).c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0) std::abort();
    for (const FileChange::Write* write : writes) {
      if (::pwrite(fd, write->bytes.data(), write->bytes.size(),
                   static_cast<off_t>(write->offset)) != static_cast<ssize_t>(write->bytes.size())) {
        std::abort();
      }
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) std::abort();
  }
}

void BM_ImportTwoThousandRowsIntoCash(benchmark::State& state) {
  const fs::path work = TheData().base().string() + "-work";
  std::vector<double> preview_ms, preview_cpu_ms, import_ms, floor_ms;
  int imported = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Session session = TheData().CopyTo(work);
    state.ResumeTiming();
    Clock::time_point start = Clock::now();
    const double cpu = CpuMs();
    const ImportPreview preview = MakePreview(session);
    preview_ms.push_back(Ms(start));
    preview_cpu_ms.push_back(CpuMs() - cpu);

    start = Clock::now();
    ImportOutcome outcome;
    if (!CommitImport(&session, preview, &outcome).ok()) std::abort();
    import_ms.push_back(Ms(start));
    imported = outcome.imported;

    state.PauseTiming();
    Session again = TheData().CopyTo(work);
    FileChange change(work);
    if (!PlanImport(SearchSourceOf(again), preview, &change, &outcome).ok()) std::abort();
    state.ResumeTiming();
    start = Clock::now();
    WriteOnce(change);
    floor_ms.push_back(Ms(start));
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  state.counters["preview_ms"] = Median(preview_ms);
  state.counters["preview_cpu_ms"] = Median(preview_cpu_ms);
  state.counters["import_ms"] = Median(import_ms);
  state.counters["floor_ms"] = Median(floor_ms);
  state.counters["ratio"] = Median(import_ms) / Median(floor_ms);
  state.counters["imported"] = imported;
}
BENCHMARK(BM_ImportTwoThousandRowsIntoCash)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace mirubo
