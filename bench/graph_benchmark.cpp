// The graph data at full data (15 accounts of 999 entries, 41 months of full days), each beside
// the cost of reading the same files once: a month's totals and chart should cost little more
// than reading its month files and the account files, and a 41-month range chart likewise.
// BM_GraphWindowTenYears opens the graph window on the maximal data of bench_data.h and draws
// every chart once, beside the floor of reading each file it needs once, in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "accounts/account_file.h"
#include "bench_data.h"
#include "graphs/graph_window_model.h"
#include "graphs/ledger_source.h"
#include "graphs/month_charts.h"
#include "graphs/month_totals.h"
#include "graphs/range_charts.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "storage/calendar.h"
#include "storage/ledger_date.h"
#include "storage/master_file.h"
#include "storage/month_file.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstYear = 1995;
constexpr int kFirstMonth = 1;
constexpr int kMonths = 41;
constexpr int kClosingDay = 24;

const char* const kMajors[5] = {"食費", "住居費", "光熱費", "趣味", "資金移動"};
const char* const kMiddles[4] = {"外食", "食材", "電気", "本"};

class Data {
 public:
  Data() {
    std::string pattern = (fs::temp_directory_path() / "mirubo-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    session_.dataDir = pattern;
    MasterRecord& m = session_.master;
    m.closingDay = kClosingDay;
    for (int i = 0; i < kMajorCount; ++i) {
      m.majorNames[i] = i < 5 ? kMajors[i] : "項目" + std::to_string(i);
      m.incomeFlags[i] = "0";
      m.rangeShareShown[i] = "1";
      for (int k = 0; k < kMiddleCount; ++k) {
        m.middleNames[i][k] = k < 4 ? kMiddles[k] : "中" + std::to_string(k);
      }
    }
    m.budgetRowCount = 4;
    for (int i = 0; i < 4; ++i) m.budgetRows[i] = {kMajors[i], 50000};
    m.rangeStartYear = kFirstYear;
    m.rangeStartMonth = kFirstMonth;
    m.rangeEndYear = kFirstYear + (kFirstMonth - 1 + kMonths - 1) / 12;
    m.rangeEndMonth = (kFirstMonth - 1 + kMonths - 1) % 12 + 1;
    // Every day of the range's calendar months (one more before it) holds 30 lines.
    for (int k = -1; k < kMonths; ++k) {
      const int index = kFirstMonth - 1 + k + 12;
      const int year = kFirstYear - 1 + index / 12;
      const int month = index % 12 + 1;
      for (int d = 1; d <= DaysInMonth(year, month); ++d) {
        DayRecord day;
        day.entryCount = kMaxDayEntries;
        for (int i = 0; i < kMaxDayEntries; ++i) {
          day.entries[i] = {kMajors[i % 5], kMiddles[i % 4], "品", 0, 100 + i};
        }
        if (!WriteDayRecord(dir(), {year, month, d}, day).ok()) std::abort();
      }
    }
    for (int n = 1; n <= kAccountCount; ++n) {
      AccountLedger ledger;
      for (int i = 0; i < kMaxLedgerEntries; ++i) {
        const int day_index = i * (kMonths * 30) / kMaxLedgerEntries;
        const int index = kFirstMonth - 1 + day_index / 30;
        const Date date{kFirstYear + index / 12, index % 12 + 1, 1 + day_index % 28};
        ledger.push_back(
            {PaddedDateText(date), kMajors[i % 5], kMiddles[i % 4], "", i % 7, 1000 + i, 0});
      }
      if (!SaveAccountLedger(dir(), n, ledger).ok()) std::abort();
      session_.accountCounts[n - 1] = kMaxLedgerEntries;
    }
  }
  ~Data() {
    std::error_code ec;
    fs::remove_all(dir(), ec);
  }

  const fs::path& dir() const { return session_.dataDir; }
  Session& session() { return session_; }

 private:
  Session session_;
};

Data& Shared() {
  static Data data;
  return data;
}

// The middle of the range: shown month and the month before it touch three calendar months.
constexpr int kShownYear = 1996;
constexpr int kShownMonth = 8;

void ReadAccounts(const fs::path& dir, benchmark::State& state) {
  for (int n = 1; n <= kAccountCount; ++n) {
    AccountLedger ledger;
    if (!LoadAccountLedger(dir, n, kMaxLedgerEntries, &ledger).ok()) state.SkipWithError("load");
    benchmark::DoNotOptimize(ledger);
  }
}

void BM_ReadMonthFilesOnce(benchmark::State& state) {
  Data& data = Shared();
  for (auto _ : state) {
    std::array<DayRecord, kMonthFileSlots> days;
    for (int month : {kShownMonth - 2, kShownMonth - 1, kShownMonth}) {
      if (!ReadMonthFile(data.dir(), kShownYear, month, &days).ok()) state.SkipWithError("read");
      benchmark::DoNotOptimize(days);
    }
    ReadAccounts(data.dir(), state);
  }
}
BENCHMARK(BM_ReadMonthFilesOnce)->Unit(benchmark::kMillisecond);

void BM_MonthTotalsAndChart(benchmark::State& state) {
  Data& data = Shared();
  const int kind = static_cast<int>(state.range(0));
  for (auto _ : state) {
    LedgerSource source(data.session());
    const MonthExpenseTotals totals =
        ComputeMonthTotals(source, data.session().master, kShownYear, kShownMonth);
    const ChartSpec chartSpec = BuildMonthChart(
        kind, {data.session().master, totals, {1997, 1, 1}, kShownYear, kShownMonth, 0}, source);
    benchmark::DoNotOptimize(chartSpec);
  }
}
BENCHMARK(BM_MonthTotalsAndChart)
    ->Arg(kIncomeExpenseGraph)
    ->Arg(kMajorShareGraph)
    ->Arg(kBudgetGraph)
    ->Unit(benchmark::kMillisecond);

void BM_ReadRangeFilesOnce(benchmark::State& state) {
  Data& data = Shared();
  for (auto _ : state) {
    std::array<DayRecord, kMonthFileSlots> days;
    for (int k = -1; k < kMonths; ++k) {
      const int index = kFirstMonth - 1 + k + 12;
      if (!ReadMonthFile(data.dir(), kFirstYear - 1 + index / 12, index % 12 + 1, &days).ok()) {
        state.SkipWithError("read");
      }
      benchmark::DoNotOptimize(days);
    }
    ReadAccounts(data.dir(), state);
  }
}
BENCHMARK(BM_ReadRangeFilesOnce)->Unit(benchmark::kMillisecond);

void BM_RangeChart(benchmark::State& state) {
  Data& data = Shared();
  const int kind = static_cast<int>(state.range(0));
  for (auto _ : state) {
    LedgerSource source(data.session());
    const ChartSpec chartSpec = BuildRangeChart(kind, data.session().master, source);
    benchmark::DoNotOptimize(chartSpec);
  }
}
BENCHMARK(BM_RangeChart)
    ->Arg(kRangeIncomeExpenseGraph)
    ->Arg(kRangeStackedGraph)
    ->Unit(benchmark::kMillisecond);

// The graph window as a user meets it, on ten years of full month files and fifteen full
// accounts: opened on this month (its totals and the first chart), then every other month chart
// and the three range charts over the longest range (41 months), each drawn once. The floor reads
// each file the window needs once: the month files from the range's first calendar month (the one
// before it too, where an accounting month starts) to this month, and the account files.
void BM_GraphWindowTenYears(benchmark::State& state) {
  const fs::path& dir = bench::Pristine(bench::Room::kFull);
  Session session;
  session.dataDir = dir;
  if (!LoadMasterRecord(dir, &session.master).ok()) state.SkipWithError("master");
  session.accountCounts.fill(kMaxLedgerEntries);
  session.TodayDate = {bench::kToday.year - 1, 12, 15};
  MasterRecord& master = session.master;
  const int last = session.TodayDate.year * 12 + session.TodayDate.month - 1;
  const int first = last - (kMaxRangeMonths - 1);
  master.rangeStartYear = static_cast<int16_t>(first / 12);
  master.rangeStartMonth = static_cast<int16_t>(first % 12 + 1);
  master.rangeEndYear = static_cast<int16_t>(last / 12);
  master.rangeEndMonth = static_cast<int16_t>(last % 12 + 1);
  for (int m = 0; m < kMajorCount; ++m) master.rangeShareShown[m] = "1";
  std::vector<std::string> reads;
  for (int month = first - 1; month <= last; ++month) {
    reads.push_back(MonthFileName(month / 12, month % 12 + 1));
  }
  bench::AddAccountFiles(&reads);
  bench::Times times;
  for (auto _ : state) {
    const bench::Timer path_timer;
    ScriptedDialogs dialogs;
    GraphWindowModel model(session, dialogs);
    model.Open();
    for (const int kind : {kMajorShareGraph, kMajorComparisonGraph, kBudgetGraph}) {
      model.ChooseGraph(kind);
    }
    for (int index = 0; index < 3; ++index) model.ChooseRangeGraph(index);
    benchmark::DoNotOptimize(model.Chart());
    model.Close();
    path_timer.AddTo(&times.path_ms, &times.path_cpu_ms);

    const bench::Timer floor_timer;
    bench::RunFloor(dir, reads, {});
    floor_timer.AddTo(&times.floor_ms, &times.floor_cpu_ms);
  }
  bench::ReportRatio(state, times);
}
BENCHMARK(BM_GraphWindowTenYears)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
}  // namespace mirubo
