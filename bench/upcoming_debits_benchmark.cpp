// 引落予定 opening over maximal data (bench_data.h: ten years of full month files, fifteen full
// accounts, fifteen cards of 999 purchases), on a day the catch-up has reached: the window's model
// works out the rest of this accounting month and the next (the catch-up run ahead, unwritten)
// and the balance after each debit. Beside it in the same run its floor: reading once, whole,
// every file it reads (the card files, the month files, the accounts). Goal: 100 ms.
// Counters: path_ms and floor_ms (elapsed medians), ratio, cpu_ratio and the rows listed.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_data.h"
#include "debits/debit_list_model.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"

namespace mirubo {
namespace {

using namespace bench;

constexpr Date kPreviewToday{2006, 12, 20};

void OpenUpcomingDebits(benchmark::State& state, Room room) {
  Session session;
  session.dataDir = Pristine(room);
  session.master = MakeMaster();
  session.master.lastStartYear = static_cast<int16_t>(kPreviewToday.year);
  session.master.lastStartMonth = static_cast<int16_t>(kPreviewToday.month);
  session.master.lastStartDay = static_cast<int16_t>(kPreviewToday.day);
  session.TodayDate = kPreviewToday;
  for (int n = 1; n <= kAccountCount; ++n) {
    session.cardCounts[n - 1] = kMaxLedgerEntries;
    session.accountCounts[n - 1] = room == Room::kFull ? kMaxLedgerEntries : 0;
  }
  const std::vector<std::string> reads = NamesOf([](auto* names) {
    AddCardFiles(names);
    AddMonthFiles(names);
    AddAccountFiles(names);
  });
  Times times;
  int rows = 0;
  for (auto _ : state) {
    ScriptedDialogs dialogs;
    const Timer path_timer;
    DebitListModel model(session, dialogs, DebitListModel::Kind::kUpcoming);
    model.OpenUpcoming();
    path_timer.AddTo(&times.path_ms, &times.path_cpu_ms);
    if (!dialogs.messages.empty()) state.SkipWithError(dialogs.messages.front().text.c_str());
    rows = model.RowCount();
    state.PauseTiming();
    const Timer floor_timer;
    RunFloor(session.dataDir, reads, {});
    floor_timer.AddTo(&times.floor_ms, &times.floor_cpu_ms);
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
  ReportRatio(state, times);
  std::printf("引落予定 (%s): %.1f ms to open, goal 100 ms\n",
              room == Room::kFull ? "all refused" : "room everywhere", Median(times.path_ms));
}

// Every posting refused: no balance to work out.
void BM_UpcomingDebitsAllFull(benchmark::State& state) {
  OpenUpcomingDebits(state, Room::kFull);
}
BENCHMARK(BM_UpcomingDebitsAllFull)->Unit(benchmark::kMillisecond)->Iterations(10);

// Room everywhere: every debit is made, and the cash book's and the accounts' balances are read.
void BM_UpcomingDebitsRoomEverywhere(benchmark::State& state) {
  OpenUpcomingDebits(state, Room::kEverywhere);
}
BENCHMARK(BM_UpcomingDebitsRoomEverywhere)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace mirubo
