// Ctrl+Z beside the save it takes back: a cash day of a full month (30 lines every day) written as
// the editor writes it (the step kept in the undo history), then taken back. Beside them the
// floor, the same write without the history. Counters (elapsed, medians over the runs): save_ms,
// undo_ms, floor_ms; undo_over_save = undo_ms / save_ms (the goal: at most 2) and
// save_over_floor = save_ms / floor_ms, what keeping the step adds to a save.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/new_installation.h"
#include "app/startup.h"
#include "app/undo_actions.h"
#include "session/clock.h"
#include "session/undo.h"
#include "storage/journal.h"
#include "storage/month_file.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr Date kToday{2026, 12, 14};

double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

DayRecord FullDay(int day, int amount) {
  DayRecord record;
  record.entryCount = kMaxDayEntries;
  for (int k = 0; k < kMaxDayEntries; ++k) {
    record.entries[k] = {"食費", "主食", "店" + std::to_string(day * 100 + k), 0, amount + k};
  }
  return record;
}

void BM_UndoBesideItsSave(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "mirubo-undo-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  const fs::path dir = pattern;
  Session session;
  if (!CreateNewInstallation(dir, kToday).ok() ||
      !StartUpData(dir, FixedClock(kToday), &session).ok()) {
    std::abort();
  }
  FileChange month(dir);
  bool ok = EnsureMonthFile(&month, 2026, 12).ok();
  for (int day = 1; day <= 31 && ok; ++day) {
    ok = WriteDayRecord(&month, Date{2026, 12, day}, FullDay(day, 100)).ok();
  }
  bool month_written = false;
  if (!ok || !CommitSessionChange(session, month, &month_written).ok()) std::abort();

  std::vector<double> save, undo, floor;
  int run = 0;
  for (auto _ : state) {
    const Date date{2026, 12, 1 + run % 28};
    ++run;
    bool written = false;
    FileChange plain(dir);
    if (!WriteDayRecord(&plain, date, FullDay(date.day, 1000 + run)).ok()) std::abort();
    Clock::time_point t = Clock::now();
    if (!CommitSessionChange(session, plain, &written).ok()) std::abort();
    floor.push_back(Ms(t));

    FileChange change(dir);
    if (!WriteDayRecord(&change, date, FullDay(date.day, 5000 + run)).ok()) std::abort();
    t = Clock::now();
    if (!CommitSessionStep(session, change, DayStepName(date, "現金の記入"), &written).ok()) {
      std::abort();
    }
    save.push_back(Ms(t));

    std::string name;
    t = Clock::now();
    if (!StepThroughHistory(&session, UndoDirection::kUndo, &name).ok()) std::abort();
    undo.push_back(Ms(t));
  }
  state.counters["save_ms"] = Median(save);
  state.counters["undo_ms"] = Median(undo);
  state.counters["floor_ms"] = Median(floor);
  state.counters["undo_over_save"] = Median(undo) / Median(save);
  state.counters["save_over_floor"] = Median(save) / Median(floor);
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_UndoBesideItsSave)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirubo
