// The data paths in process at maximal data (bench_data.h), each beside its floor measured in the
// same run. Counters: path_ms and floor_ms (elapsed medians over the iterations), ratio =
// path_ms / floor_ms, and cpu_ratio, the same in processor time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "accounts/account_editor_model.h"
#include "accounts/account_file.h"
#include "app/data_check.h"
#include "app/data_dir_lock.h"
#include "app/data_dump.h"
#include "app/startup.h"
#include "bench_data.h"
#include "cards/card_file.h"
#include "cash/cash_editor_model.h"
#include "debits/debit_posting.h"
#include "session/clock.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "storage/calendar.h"
#include "storage/file_change.h"
#include "storage/journal.h"
#include "storage/ledger_date.h"
#include "storage/master_file.h"
#include "storage/month_file.h"

namespace mirubo {
namespace {

using namespace bench;

// ---- the catch-up ----

Session CatchUpSession(const fs::path& dir, Room room, const Date& lastStart, const Date& today) {
  Session session;
  session.dataDir = dir;
  session.master = MakeMaster();
  session.master.lastStartYear = static_cast<int16_t>(lastStart.year);
  session.master.lastStartMonth = static_cast<int16_t>(lastStart.month);
  session.master.lastStartDay = static_cast<int16_t>(lastStart.day);
  session.TodayDate = today;
  for (int n = 1; n <= kAccountCount; ++n) {
    session.cardCounts[n - 1] = kMaxLedgerEntries;
    session.accountCounts[n - 1] = room == Room::kFull ? kMaxLedgerEntries : 0;
  }
  return session;
}

// The whole catch-up of the gap as start-up runs it: gather every posting, commit it.
Status CatchUp(Session* session) {
  FileChange change(session->dataDir);
  bool changed = false;
  Status s = PostDueDebits(session, &change, &changed);
  if (!s.ok() && s.code() != Status::Code::kRefused) return s;
  return CommitFileChange(change);
}

void CatchUpTenYears(benchmark::State& state, Room room) {
  const fs::path work = MakeTempDir();
  Times times;
  int64_t postings = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = work / "path";
    const fs::path floor = work / "floor";
    CopyDir(Pristine(room), dir);
    CopyDir(Pristine(room), floor);
    Session session = CatchUpSession(dir, room, kLastStart, kToday);
    SettleSetUp(work);
    state.ResumeTiming();

    const Timer path_timer;
    const Status s = CatchUp(&session);
    path_timer.AddTo(&times.path_ms, &times.path_cpu_ms);

    state.PauseTiming();
    if (!s.ok()) state.SkipWithError(s.message().c_str());
    postings = 0;
    for (int n = 0; n < kAccountCount; ++n) {
      postings += session.accountCounts[n] - (room == Room::kFull ? kMaxLedgerEntries : 0);
    }
    const std::vector<FloorWrite> writes = ChangedRanges(Pristine(room), dir);
    const Timer floor_timer;
    RunFloor(floor, NamesOf([](auto* names) {
               AddCardFiles(names);
               AddMonthFiles(names);
             }),
             writes);
    floor_timer.AddTo(&times.floor_ms, &times.floor_cpu_ms);
    fs::remove_all(dir);
    fs::remove_all(floor);
    state.ResumeTiming();
  }
  fs::remove_all(work);
  state.counters["account_postings"] = static_cast<double>(postings);
  ReportRatio(state, times);
}

// Every posting refused: the accounts hold 999 entries and every day 30 lines.
void BM_CatchUpTenYearsAllFull(benchmark::State& state) { CatchUpTenYears(state, Room::kFull); }
BENCHMARK(BM_CatchUpTenYearsAllFull)->Unit(benchmark::kMillisecond)->Iterations(5);

// Room everywhere: the accounts start empty and the days hold 20 lines.
void BM_CatchUpTenYearsRoomEverywhere(benchmark::State& state) {
  CatchUpTenYears(state, Room::kEverywhere);
}
BENCHMARK(BM_CatchUpTenYearsRoomEverywhere)->Unit(benchmark::kMillisecond)->Iterations(5);

// The start-up of every day: the data steps of start-up with one day to catch up (the day's
// backup already made), at full data.
void BM_StartUpCatchUpOneDay(benchmark::State& state) {
  const fs::path work = MakeTempDir();
  const fs::path dir = work / "path";
  const fs::path floor = work / "floor";
  CopyDir(Pristine(Room::kFull), dir);
  const Date today{2006, 3, 14};
  MasterRecord master = MakeMaster();
  master.lastStartYear = 2006;
  master.lastStartMonth = 3;
  master.lastStartDay = 13;
  const Bytes master_bytes = EncodeMasterRecord(master);
  // The day's first start keeps its backup; the measured starts are later ones of that day.
  WriteFile(dir / kMasterFileName, master_bytes);
  {
    Session warm;
    if (Status s = StartUpData(dir, FixedClock(today), &warm); !s.ok() && s.code() != Status::Code::kRefused) {
      state.SkipWithError(s.message().c_str());
      return;
    }
  }
  const fs::path before = work / "before";
  Times times;
  for (auto _ : state) {
    state.PauseTiming();
    WriteFile(dir / kMasterFileName, master_bytes);
    fs::remove_all(before);
    CopyDir(dir, before);
    fs::remove_all(floor);
    CopyDir(dir, floor);
    Session session;
    SettleSetUp(work);
    state.ResumeTiming();

    const Timer path_timer;
    const Status s = StartUpData(dir, FixedClock(today), &session);
    path_timer.AddTo(&times.path_ms, &times.path_cpu_ms);

    state.PauseTiming();
    if (!s.ok() && s.code() != Status::Code::kRefused) state.SkipWithError(s.message().c_str());
    const std::vector<FloorWrite> writes = ChangedRanges(before, dir);
    const Timer floor_timer;
    RunFloor(floor, NamesOf([&](auto* names) {
               names->push_back(kMasterFileName);
               names->push_back("clicp.dat");
               names->push_back("money.dat");
               AddAccountFiles(names);
               AddCardFiles(names);
               names->push_back(MonthFileName(today.year, today.month));
             }),
             writes);
    floor_timer.AddTo(&times.floor_ms, &times.floor_cpu_ms);
    state.ResumeTiming();
  }
  fs::remove_all(work);
  ReportRatio(state, times);
}
BENCHMARK(BM_StartUpCatchUpOneDay)->Unit(benchmark::kMillisecond);

// ---- dump and check ----

// `mirubo-data dump` into /dev/null; the floor reads every file once and writes as many bytes.
void BM_Dump(benchmark::State& state) {
  const fs::path& dir = Pristine(Room::kFull);
  std::FILE* sink = std::fopen("/dev/null", "wb");
  Times times;
  size_t written = 0, largest_piece = 0;
  for (auto _ : state) {
    written = 0;
    const Timer path_timer;
    const Status s = WriteDataDirJson(dir, [&](std::string_view piece) {
      written += piece.size();
      largest_piece = std::max(largest_piece, piece.size());
      return std::fwrite(piece.data(), 1, piece.size(), sink) == piece.size();
    });
    path_timer.AddTo(&times.path_ms, &times.path_cpu_ms);

    state.PauseTiming();
    if (!s.ok()) state.SkipWithError(s.message().c_str());
    const Timer floor_timer;
    RunFloor(dir, EveryFile(dir), {});
    static const std::string kBlock(1 << 16, ' ');
    for (size_t left = written; left > 0;) {
      const size_t n = std::min(left, kBlock.size());
      std::fwrite(kBlock.data(), 1, n, sink);
      left -= n;
    }
    floor_timer.AddTo(&times.floor_ms, &times.floor_cpu_ms);
    state.ResumeTiming();
  }
  std::fclose(sink);
  state.counters["json_mb"] = static_cast<double>(written) / 1e6;
  state.counters["largest_piece_mb"] = static_cast<double>(largest_piece) / 1e6;
  ReportRatio(state, times);
}
BENCHMARK(BM_Dump)->Unit(benchmark::kMillisecond);

void BM_Check(benchmark::State& state) {
  const fs::path& dir = Pristine(Room::kFull);
  Times times;
  for (auto _ : state) {
    std::vector<std::string> findings;
    const Timer path_timer;
    const Status s = CheckDataDir(dir, &findings);
    path_timer.AddTo(&times.path_ms, &times.path_cpu_ms);

    state.PauseTiming();
    if (!s.ok()) state.SkipWithError(s.message().c_str());
    const Timer floor_timer;
    RunFloor(dir, EveryFile(dir), {});
    floor_timer.AddTo(&times.floor_ms, &times.floor_cpu_ms);
    state.ResumeTiming();
  }
  ReportRatio(state, times);
}
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond);

// ---- the editors, through their presentation models ----

Session EditorSession(const fs::path& dir) {
  Session session;
  session.dataDir = dir;
  session.master = MakeMaster();
  for (int n = 0; n < kAccountCount; ++n) {
    session.accountCounts[n] = kMaxLedgerEntries;
    session.cardCounts[n] = kMaxLedgerEntries;
  }
  return session;
}

// Switching between two accounts of 999 entries, neither edited: each switch saves the shown
// ledger and reads the other. The floor reads that file once.
void BM_AccountEditorSwitch(benchmark::State& state) {
  const fs::path work = MakeTempDir();
  CopyDir(Pristine(Room::kFull), work);
  Session session = EditorSession(work);
  ScriptedDialogs dialogs;
  AccountEditorModel model(session, dialogs);
  model.OpenAccountEditor();
  Times times;
  int next = 1;
  for (auto _ : state) {
    const Timer path_timer;
    model.SelectAccount(next);
    path_timer.AddTo(&times.path_ms, &times.path_cpu_ms);

    state.PauseTiming();
    const Timer floor_timer;
    RunFloor(work, {AccountFileName(next + 1)}, {});
    floor_timer.AddTo(&times.floor_ms, &times.floor_cpu_ms);
    next = 1 - next;
    state.ResumeTiming();
  }
  if (!dialogs.messages.empty()) state.SkipWithError(dialogs.messages.front().text.c_str());
  fs::remove_all(work);
  ReportRatio(state, times);
}
BENCHMARK(BM_AccountEditorSwitch)->Unit(benchmark::kMillisecond);

// A day step of the cash editor (closing day 25, so the accounting month spans two month files),
// the day not edited. The floor reads the two month files once.
void BM_CashEditorDayStep(benchmark::State& state) {
  const fs::path work = MakeTempDir();
  CopyDir(Pristine(Room::kFull), work);
  Session session = EditorSession(work);
  session.TodayDate = Date{2006, 3, 10};
  ScriptedDialogs dialogs;
  CashEditorModel model(session, dialogs);
  model.OpenCashEditor();
  Times times;
  int delta = 1;
  for (auto _ : state) {
    const Timer path_timer;
    model.ChangeDay(delta);
    path_timer.AddTo(&times.path_ms, &times.path_cpu_ms);

    state.PauseTiming();
    const Timer floor_timer;
    RunFloor(work, {MonthFileName(2006, 2), MonthFileName(2006, 3)}, {});
    floor_timer.AddTo(&times.floor_ms, &times.floor_cpu_ms);
    delta = -delta;
    state.ResumeTiming();
  }
  if (!dialogs.messages.empty()) state.SkipWithError(dialogs.messages.front().text.c_str());
  fs::remove_all(work);
  ReportRatio(state, times);
}
BENCHMARK(BM_CashEditorDayStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirubo
