// The data paths at maximal data (15 accounts of 999 entries, 15 cards of 999 purchases, 20
// automatic debits, ten years of month files with 30 lines a day), each beside its floor measured
// in the same run: a plain reader that reads the files the path needs once and makes exactly the
// writes the path made (the changed bytes of each changed file, one flush per file). Counters:
// path_ms and floor_ms (elapsed, medians over the iterations, so that a first run that builds
// the process's tables or meets cold caches does not stand for the rest), ratio = path_ms /
// floor_ms, and cpu_ratio, the same in processor time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "accounts/account_editor_model.h"
#include "accounts/account_file.h"
#include "app/data_check.h"
#include "app/data_dir_lock.h"
#include "app/data_dump.h"
#include "app/startup.h"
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

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr Date kLastStart{1997, 1, 1};
constexpr Date kToday{2007, 1, 1};

// Elapsed and processor time of one run of a path or of its floor. Elapsed time holds the
// flushes; processor time is what a loaded machine measures more steadily.
class Timer {
 public:
  Timer() : wall_(Clock::now()), cpu_(CpuMs()) {}
  void AddTo(std::vector<double>* wall_ms, std::vector<double>* cpu_ms) const {
    wall_ms->push_back(std::chrono::duration<double, std::milli>(Clock::now() - wall_).count());
    cpu_ms->push_back(CpuMs() - cpu_);
  }

 private:
  static double CpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }
  Clock::time_point wall_;
  double cpu_;
};

// The path's and the floor's times, one per iteration.
struct Times {
  std::vector<double> path_ms, path_cpu_ms, floor_ms, floor_cpu_ms;
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

fs::path MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "mirubo-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- the maximal data set ----

enum class Room { kFull, kEverywhere };

// 999 purchases whose debit dates are spread over fifteen years around the gap, so about two
// thirds of them fall due during the catch-up.
Bytes CardFileBytes(int n) {
  Bytes bytes((kMaxLedgerEntries + 1) * kCardSlotSize, 0);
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

Bytes AccountFileBytes(int entries) {
  Bytes bytes(static_cast<size_t>(entries + 1) * kAccountSlotSize, 0);
  for (int i = 0; i < entries; ++i) {
    const AccountRecord record{"1997年 3月 5日", "食費", "外食", "店" + std::to_string(i), i, 0, 0};
    EncodeAccountRecord(record, bytes.data() + static_cast<size_t>(i) * kAccountSlotSize);
  }
  EncodeAccountRecord(EndMarkerRecord(), bytes.data() + static_cast<size_t>(entries) * kAccountSlotSize);
  return bytes;
}

// Every day holds `lines` lines.
Bytes MonthFileBytes(int lines) {
  Bytes bytes(kMonthFileSlots * kDayRecordSize, 0);
  DayRecord day;
  day.entryCount = static_cast<int16_t>(lines);
  for (int i = 0; i < kMaxDayEntries; ++i) {
    day.entries[i] = CashEntry{"食費", "外食", "弁当" + std::to_string(i), 0, 500 + i};
  }
  for (int d = 0; d < kMonthFileSlots; ++d) EncodeDayRecord(day, bytes.data() + d * kDayRecordSize);
  return bytes;
}

// Twenty automatic debits (eight to cash, twelve to accounts, most unlimited) and fifteen cards,
// each paying from its own account; the last start kLastStart.
MasterRecord MakeMaster() {
  MasterRecord master;
  master.version = 1080;
  master.closingDay = 25;
  master.lastStartYear = static_cast<int16_t>(kLastStart.year);
  master.lastStartMonth = static_cast<int16_t>(kLastStart.month);
  master.lastStartDay = static_cast<int16_t>(kLastStart.day);
  for (int n = 1; n <= kAccountCount; ++n) {
    master.accountNames[n - 1] = "口座" + std::to_string(n);
    master.cards[n - 1] = {"カード" + std::to_string(n), static_cast<int16_t>(1 + n * 2),
                           "口座" + std::to_string(n)};
    master.cardDebitMonths[n - 1] = static_cast<int16_t>(1 + n % 2);
  }
  master.cardCount = kCardCount;
  master.debitCount = kDebitSlots;
  for (int i = 0; i < kDebitSlots; ++i) {
    ScheduledDebit& debit = master.debits[i];
    debit.debitDay = static_cast<int16_t>(1 + i * 3 % 31);
    debit.majorItem = "住居";
    debit.middleItem = "家賃";
    debit.minorItem = "自動";
    debit.amount = 50000 + i;
    debit.destination = i < 8 ? std::string("ミルボ") : "口座" + std::to_string(i - 7);
    debit.remainingCount = static_cast<int16_t>(i % 4 == 3 ? 24 : 99);
  }
  return master;
}

// The data directories made once per kind, removed when the benchmarks end.
struct PristineDirs {
  ~PristineDirs() {
    for (const auto& [room, dir] : dirs) fs::remove_all(dir);
  }
  std::map<Room, fs::path> dirs;
};

// A data directory made once per kind and copied for every iteration that changes it.
const fs::path& Pristine(Room room) {
  static PristineDirs made_dirs;
  auto [it, made] = made_dirs.dirs.try_emplace(room);
  if (!made) return it->second;
  it->second = MakeTempDir();
  const fs::path& dir = it->second;
  WriteFile(dir / kMasterFileName, EncodeMasterRecord(MakeMaster()));
  const Bytes account = AccountFileBytes(room == Room::kFull ? kMaxLedgerEntries : 0);
  for (int n = 1; n <= kCardCount; ++n) {
    WriteFile(dir / CardFileName(n), CardFileBytes(n));
    WriteFile(dir / AccountFileName(n), account);
  }
  const Bytes month = MonthFileBytes(room == Room::kFull ? kMaxDayEntries : 20);
  for (int m = 1; m <= 12; ++m) {
    for (int y = 0; y < 10; ++y) WriteFile(dir / MonthFileName(y, m), month);
  }
  return dir;
}

void CopyDir(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), to / entry.path().filename());
  }
}

// Puts the set-up's own writes on disk before a measured run, so that neither the path nor its
// floor pays for flushing the copies an iteration starts from.
void SettleSetUp(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::syncfs(fd) != 0) std::abort();
  ::close(fd);
}

// ---- the floor ----

// What a path made: per file, the byte range from its first to its last changed byte.
struct FloorWrite {
  std::string name;
  uint64_t offset = 0;
  Bytes bytes;
};

std::vector<FloorWrite> ChangedRanges(const fs::path& before, const fs::path& after) {
  std::vector<FloorWrite> writes;
  for (const auto& entry : fs::directory_iterator(after)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    if (name == kLockFileName) continue;
    const Bytes now = ReadFile(entry.path());
    const Bytes old = fs::exists(before / name) ? ReadFile(before / name) : Bytes{};
    size_t first = 0;
    while (first < now.size() && first < old.size() && now[first] == old[first]) ++first;
    if (first == now.size() && now.size() == old.size()) continue;
    size_t last = now.size();
    while (last > first && last <= old.size() && now[last - 1] == old[last - 1]) --last;
    writes.push_back(FloorWrite{name, first, Bytes(now.begin() + static_cast<std::ptrdiff_t>(first),
                                                   now.begin() + static_cast<std::ptrdiff_t>(last))});
  }
  return writes;
}

// Reads each named file once, whole, then makes the writes, one flush per file written.
void RunFloor(const fs::path& dir, const std::vector<std::string>& reads,
              const std::vector<FloorWrite>& writes) {
  std::vector<uint8_t> buffer(1 << 16);
  for (const std::string& name : reads) {
    const int fd = ::open((dir / name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
  }
  for (const FloorWrite& write : writes) {
    const int fd = ::open((dir / write.name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::pwrite(fd, write.bytes.data(), write.bytes.size(),
                           static_cast<off_t>(write.offset)) < 0 ||
        ::fsync(fd) != 0) {
      std::abort();
    }
    ::close(fd);
  }
}

std::vector<std::string> NamesOf(const std::function<void(std::vector<std::string>*)>& add) {
  std::vector<std::string> names;
  add(&names);
  return names;
}

void AddCardFiles(std::vector<std::string>* names) {
  for (int n = 1; n <= kCardCount; ++n) names->push_back(CardFileName(n));
}
void AddAccountFiles(std::vector<std::string>* names) {
  for (int n = 1; n <= kAccountCount; ++n) names->push_back(AccountFileName(n));
}
void AddMonthFiles(std::vector<std::string>* names) {
  for (int m = 1; m <= 12; ++m) {
    for (int y = 0; y < 10; ++y) names->push_back(MonthFileName(y, m));
  }
}

void ReportRatio(benchmark::State& state, const Times& t) {
  const double path = Median(t.path_ms), floor = Median(t.floor_ms);
  const double path_cpu = Median(t.path_cpu_ms), floor_cpu = Median(t.floor_cpu_ms);
  state.counters["path_ms"] = path;
  state.counters["floor_ms"] = floor;
  state.counters["ratio"] = floor > 0 ? path / floor : 0;
  state.counters["cpu_ratio"] = floor_cpu > 0 ? path_cpu / floor_cpu : 0;
}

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

std::vector<std::string> EveryFile(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  return names;
}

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
