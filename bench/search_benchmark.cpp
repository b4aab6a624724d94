// The search over maximal data (ten years of month files with 30 lines every day, 15 accounts of
// 999 entries, 15 cards of 999 purchases; item texts in every width and both kana scripts), beside
// its floor measured in the same run: reading every file the search reads once, whole. Counters:
// search_ms and floor_ms (elapsed, medians over the iterations), ratio = search_ms / floor_ms,
// cpu_ratio the same in processor time, and the hits found.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "accounts/balance_overview_model.h"
#include "bench_data.h"
#include "cards/card_file.h"
#include "search/ledger_search.h"
#include "search/search_model.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "storage/calendar.h"
#include "storage/ledger_date.h"
#include "storage/month_file.h"
#include "storage/slot_file.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr Date kToday{2007, 3, 20};
const char* const kShops[8] = {"ｱﾏｿﾞﾝ", "スーパー", "コンビニ", "ＡＭＡＺＯＮ",
                               "弁当",  "本屋",     "ガソリン", "でんき"};

using bench::CpuMs;
double Ms(Clock::time_point since) { return bench::MsSince(since); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

// A minor item of shop `k` with a number, so that a few thousand distinct texts are folded.
std::string Minor(int k, int n) { return std::string(kShops[k % 8]) + std::to_string(n % 400); }

// The data directory, made once for the whole run.
class Data {
 public:
  Data() {
    std::string pattern = (fs::temp_directory_path() / "mirubo-search-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    session_.dataDir = pattern;
    session_.TodayDate = kToday;
    MasterRecord& m = session_.master;
    for (int i = 0; i < kMajorCount; ++i) {
      m.majorNames[i] = "項目" + std::to_string(i);
      for (int k = 0; k < kMiddleCount; ++k) m.middleNames[i][k] = "中" + std::to_string(k);
    }
    m.majorNames[1] = "食費";
    m.middleNames[1][0] = "外食";
    m.cardCount = kCardCount;
    // The 120 months the files hold on kToday: April 1997 to March 2007.
    for (int index = 0; index < 120; ++index) {
      const int year = 1997 + (index + 3) / 12;
      const int month = (index + 3) % 12 + 1;
      std::vector<uint8_t> bytes(kMonthFileSize, 0);
      for (int d = 1; d <= DaysInMonth(year, month); ++d) {
        DayRecord day;
        day.entryCount = kMaxDayEntries;
        for (int i = 0; i < kMaxDayEntries; ++i) {
          day.entries[i] = {i % 3 == 0 ? "食費" : "項目2", "外食", Minor(i + d, index * 31 + d),
                            0, 100 + i * 37};
        }
        EncodeDayRecord(day, bytes.data() + (d - 1) * kDayRecordSize);
      }
      WriteFile(session_.dataDir / MonthFileName(year, month), bytes);
      files_.push_back(MonthFileName(year, month));
    }
    for (int n = 1; n <= kAccountCount; ++n) {
      AccountLedger ledger;
      for (int i = 0; i < kMaxLedgerEntries; ++i) {
        const Date date{1997 + i / 100, i / 9 % 12 + 1, 1 + i % 28};
        ledger.push_back({PaddedDateText(date), "食費", "外食", Minor(i + n, i), 0, 1000 + i, 0});
      }
      if (!SaveAccountLedger(session_.dataDir, n, ledger).ok()) std::abort();
      session_.accountCounts[n - 1] = kMaxLedgerEntries;
      files_.push_back(AccountFileName(n));
    }
    for (int n = 1; n <= kCardCount; ++n) {
      CardPurchases purchases;
      for (int i = 0; i < kMaxLedgerEntries; ++i) {
        const Date date{1997 + i / 100, i / 9 % 12 + 1, 1 + i % 28};
        purchases.push_back({PlainDateText(date), "食費", "外食", Minor(i * n, i), 500 + i,
                             PlainDateText(date)});
      }
      if (!SaveCardPurchases(session_.dataDir, n, purchases).ok()) std::abort();
      session_.cardCounts[n - 1] = kMaxLedgerEntries;
      files_.push_back(CardFileName(n));
    }
  }
  ~Data() {
    std::error_code ec;
    fs::remove_all(session_.dataDir, ec);
  }

  Session& session() { return session_; }
  // Every file the search reads, read once whole.
  void ReadEveryFile() const {
    std::vector<uint8_t> bytes;
    for (const std::string& name : files_) {
      if (!ReadWholeFile(session_.dataDir / name, &bytes).ok()) std::abort();
      benchmark::DoNotOptimize(bytes.data());
    }
  }

 private:
  Session session_;
  std::vector<std::string> files_;
};

Data& TheData() {
  static Data data;
  return data;
}

void Measure(benchmark::State& state, const std::function<size_t()>& run) {
  Data& data = TheData();
  std::vector<double> search_ms;
  std::vector<double> floor_ms;
  std::vector<double> search_cpu_ms;
  std::vector<double> floor_cpu_ms;
  size_t hits = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    double cpu = CpuMs();
    data.ReadEveryFile();
    floor_ms.push_back(Ms(start));
    floor_cpu_ms.push_back(CpuMs() - cpu);
    start = Clock::now();
    cpu = CpuMs();
    hits = run();
    search_ms.push_back(Ms(start));
    search_cpu_ms.push_back(CpuMs() - cpu);
  }
  state.counters["search_ms"] = Median(search_ms);
  state.counters["floor_ms"] = Median(floor_ms);
  state.counters["ratio"] = Median(search_ms) / Median(floor_ms);
  state.counters["cpu_ratio"] = Median(search_cpu_ms) / Median(floor_cpu_ms);
  state.counters["hits"] = static_cast<double>(hits);
}

size_t Search(const SearchQuery& query) {
  SearchResult result;
  if (!SearchLedgers(SearchSourceOf(TheData().session()), query, &result).ok()) std::abort();
  return result.hits.size();
}

// A text in another width and script than most of the lines hold.
void BM_SearchTextTenYearsFull(benchmark::State& state) {
  SearchQuery query;
  query.text = "アマゾン";
  Measure(state, [&] { return Search(query); });
}
BENCHMARK(BM_SearchTextTenYearsFull)->Unit(benchmark::kMillisecond)->Iterations(5);

// No condition: every line is a hit and is sorted.
void BM_SearchEverythingTenYearsFull(benchmark::State& state) {
  Measure(state, [] { return Search(SearchQuery{}); });
}
BENCHMARK(BM_SearchEverythingTenYearsFull)->Unit(benchmark::kMillisecond)->Iterations(5);

// The window's search: the hits' grid texts, the totals and the history written.
void BM_SearchWindowTenYearsFull(benchmark::State& state) {
  ScriptedDialogs dialogs;
  SearchModel model(TheData().session(), dialogs);
  model.Open();
  SearchForm form;
  form.text = "ｱﾏｿﾞﾝ";
  Measure(state, [&] {
    model.Search(form);
    return static_cast<size_t>(model.HitCount());
  });
}
BENCHMARK(BM_SearchWindowTenYearsFull)->Unit(benchmark::kMillisecond)->Iterations(5);

// The balance overview on the same data: the month's figures and the balances carried over
// through today, every month file and account file read once (search_ms is the opening; the floor
// also reads the card files, which the overview does not).
void BM_BalanceOverviewTenYearsFull(benchmark::State& state) {
  ScriptedDialogs dialogs;
  Measure(state, [&] {
    BalanceOverviewModel model(TheData().session(), dialogs);
    model.OpenBalanceOverview();
    benchmark::DoNotOptimize(model.CarriedTotal());
    return size_t{0};
  });
}
BENCHMARK(BM_BalanceOverviewTenYearsFull)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace mirubo
