// The commands as a user runs them: each benchmark starts mirubo-data as a whole process (start,
// the folder's opening, the report, the shut-down save) on the maximal data of bench_data.h, and
// in the same iteration starts mirubo-floor, which only reads the same files once and makes the
// same writes, each written file flushed. Counters: path_ms and floor_ms (elapsed medians),
// ratio = path_ms / floor_ms, cpu_ratio the same in processor time (the child's user and system
// time), and for export-csv peak_kb, its largest resident size beyond that of the same command
// on a folder holding only the master record.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "app/backup.h"
#include "bench_data.h"
#include "storage/last_amounts_file.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
#include "tools/clipboard_file.h"

extern char** environ;

namespace mirubo {
namespace {

using namespace bench;

// One run of a program: elapsed and processor time, its exit code.
struct ProcessRun {
  double ms = 0;
  double cpu_ms = 0;
  int exit_code = -1;
};

double Ms(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// Runs `args` (the program first) with standard output into `out` and standard error into
// `err` (both made anew).
ProcessRun RunProcess(const std::vector<std::string>& args, const fs::path& out,
                      const fs::path& err) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ProcessRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) std::abort();
  run.ms = MsSince(start);
  posix_spawn_file_actions_destroy(&actions);
  run.cpu_ms = Ms(usage.ru_utime) + Ms(usage.ru_stime);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

uint64_t SizeOf(const fs::path& path) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

// The floor's command line: read `reads` (inside `dir`), make `writes` there, and write
// `output` bytes to standard output.
std::vector<std::string> FloorArgs(const fs::path& dir, const std::vector<std::string>& reads,
                                   const std::vector<FloorWrite>& writes, uint64_t output) {
  std::vector<std::string> args{MIRUBO_FLOOR_PROGRAM};
  for (const std::string& name : reads) {
    args.insert(args.end(), {"-r", (dir / name).string()});
  }
  for (const FloorWrite& write : writes) {
    if (!write.linkedFrom.empty()) {
      args.insert(args.end(), {"-l", (dir / write.linkedFrom).string(), (dir / write.name).string()});
    } else {
      args.insert(args.end(), {"-w", (dir / write.name).string(), std::to_string(write.offset),
                               std::to_string(write.bytes.size())});
    }
  }
  if (output > 0) args.insert(args.end(), {"-o", std::to_string(output)});
  return args;
}

// Makes the folders the writes go into (a new backup's), as the command made them.
void MakeFolders(const fs::path& dir, const std::vector<FloorWrite>& writes) {
  for (const FloorWrite& write : writes) fs::create_directories((dir / write.name).parent_path());
}

// The largest resident size of `args` run through mirubo-floor -m, in KiB.
long PeakKb(std::vector<std::string> args, const fs::path& work) {
  args.insert(args.begin(), {MIRUBO_FLOOR_PROGRAM, "-m"});
  RunProcess(args, work / "peak.out", work / "peak.err");
  long kb = 0;
  int code = -1;
  if (std::FILE* in = std::fopen((work / "peak.err").c_str(), "r")) {
    if (std::fscanf(in, "%ld %d", &kb, &code) != 2) kb = 0;
    std::fclose(in);
  }
  return code == 0 ? kb : 0;
}

// The same on a folder that holds only the master record: what the program itself takes (its
// code, the converters' tables) without the data.
long EmptyFolderPeakKb(std::vector<std::string> args, const fs::path& dir, const fs::path& work) {
  const fs::path empty = work / "empty";
  fs::create_directories(empty);
  fs::copy_file(dir / kMasterFileName, empty / kMasterFileName);
  std::replace(args.begin(), args.end(), dir.string(), empty.string());
  const long peak = PeakKb(args, work);
  fs::remove_all(empty);
  return peak;
}

void AddTimes(const ProcessRun& path, const ProcessRun& floor, Times* times) {
  times->path_ms.push_back(path.ms);
  times->path_cpu_ms.push_back(path.cpu_ms);
  times->floor_ms.push_back(floor.ms);
  times->floor_cpu_ms.push_back(floor.cpu_ms);
}

void CheckExit(benchmark::State& state, const ProcessRun& run, std::initializer_list<int> codes) {
  if (std::find(codes.begin(), codes.end(), run.exit_code) == codes.end()) {
    state.SkipWithError(("mirubo-data exited " + std::to_string(run.exit_code)).c_str());
  }
}

// The files every start reads: master, clipboard, last amounts, accounts and cards.
void AddStartFiles(std::vector<std::string>* names) {
  names->push_back(kMasterFileName);
  names->push_back(kClipboardFileName);
  names->push_back(kLastAmountsFileName);
  AddAccountFiles(names);
  AddCardFiles(names);
}

// ---- export-csv ----

// Arguments: 0 UTF-8 / 1 CP932; 0 to standard output / 1 --output FILE.
void BM_ProcessExportCsv(benchmark::State& state) {
  const bool cp932 = state.range(0) == 1;
  const bool to_file = state.range(1) == 1;
  const fs::path& dir = Pristine(Room::kFull);
  const fs::path work = MakeTempDir();
  std::vector<std::string> args{MIRUBO_DATA_PROGRAM, "export-csv", dir.string()};
  if (cp932) args.insert(args.end(), {"--encoding", "cp932"});
  const fs::path table = work / "table.csv";
  if (to_file) args.insert(args.end(), {"--output", table.string()});
  const std::vector<std::string> reads = NamesOf([](auto* names) {
    names->push_back(kMasterFileName);
    AddAccountFiles(names);
    AddMonthFiles(names);
  });
  const long idle_kb = EmptyFolderPeakKb(args, dir, work);
  Times times;
  uint64_t bytes = 0;
  for (auto _ : state) {
    fs::remove(table);
    const ProcessRun path = RunProcess(args, work / "path.out", work / "path.err");
    CheckExit(state, path, {0});
    bytes = to_file ? SizeOf(table) : SizeOf(work / "path.out");
    fs::remove(work / "floor.csv");
    std::vector<std::string> floor_args = FloorArgs(dir, reads, {}, to_file ? 0 : bytes);
    if (to_file) {
      floor_args.insert(floor_args.end(), {"-w", (work / "floor.csv").string(), "0",
                                           std::to_string(bytes)});
    }
    const ProcessRun floor_run = RunProcess(floor_args, work / "floor.out", work / "floor.err");
    AddTimes(path, floor_run, &times);
  }
  const long peak_kb = PeakKb(args, work);
  fs::remove_all(work);
  ReportRatio(state, times);
  state.counters["csv_mb"] = static_cast<double>(bytes) / 1e6;
  state.counters["peak_kb"] = static_cast<double>(peak_kb - idle_kb);
  state.counters["largest_file_kb"] =
      static_cast<double>(SizeOf(dir / AccountFileName(1))) / 1024;
}
BENCHMARK(BM_ProcessExportCsv)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"cp932", "output"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// ---- catch-up over ten years ----

// `catch-up --today 2007-01-01` after a last start on 1997-01-01, the day's backup already made
// (the backup is measured by BM_ProcessFirstStartOfDay).
void BM_ProcessCatchUpTenYears(benchmark::State& state) {
  const Room room = state.range(0) == 0 ? Room::kFull : Room::kEverywhere;
  const fs::path work = MakeTempDir();
  const fs::path dir = work / "data", floor = work / "floor";
  const std::string backup = std::string(kBackupFolderName) + "/" + BackupName(kToday);
  const std::vector<std::string> reads = NamesOf([](auto* names) {
    AddStartFiles(names);
    AddMonthFiles(names);
  });
  Times times;
  for (auto _ : state) {
    for (const fs::path& to : {dir, floor}) {
      fs::remove_all(to);
      CopyDir(Pristine(room), to);
      fs::create_directories(to / backup);
    }
    SettleSetUp(work);
    const ProcessRun path =
        RunProcess({MIRUBO_DATA_PROGRAM, "catch-up", dir.string(), "--today", "2007-01-01"},
                   work / "path.out", work / "path.err");
    CheckExit(state, path, {0, 3});
    // The steps the undo history keeps are writes too.
    const std::vector<FloorWrite> writes = ChangedRanges(Pristine(room), dir, true);
    MakeFolders(floor, writes);
    const ProcessRun floor_run =
        RunProcess(FloorArgs(floor, reads, writes,
                             SizeOf(work / "path.out") + SizeOf(work / "path.err")),
                   work / "floor.out", work / "floor.err");
    AddTimes(path, floor_run, &times);
  }
  fs::remove_all(work);
  ReportRatio(state, times);
}
BENCHMARK(BM_ProcessCatchUpTenYears)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("room")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// ---- the first start of a day, a later start, restore ----

constexpr Date kYesterday{2006, 3, 13};
constexpr const char* kYesterdayText = "2006-03-13";
constexpr const char* kTodayText = "2006-03-14";

// The full data as yesterday's start left it: yesterday's backup made, yesterday posted.
const fs::path& StartedYesterday() {
  // Removed when the benchmarks end.
  struct Made {
    ~Made() { fs::remove_all(dir); }
    fs::path dir;
  };
  static const Made made{[] {
    const fs::path dir = MakeTempDir();
    CopyDir(Pristine(Room::kFull), dir);
    MasterRecord master = MakeMaster();
    master.lastStartYear = static_cast<int16_t>(kYesterday.year);
    master.lastStartMonth = static_cast<int16_t>(kYesterday.month);
    master.lastStartDay = static_cast<int16_t>(kYesterday.day - 1);
    WriteFile(dir / kMasterFileName, EncodeMasterRecord(master));
    const ProcessRun run =
        RunProcess({MIRUBO_DATA_PROGRAM, "catch-up", dir.string(), "--today", kYesterdayText},
                   "/dev/null", "/dev/null");
    if (run.exit_code != 0 && run.exit_code != 3) std::abort();
    return dir;
  }()};
  return made.dir;
}

void CopyTree(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive);
}

// The day's first start (its backup, one day's catch-up) beside the floor and beside a later
// start of the same day. first_vs_later = first_ms / later_ms.
void BM_ProcessFirstStartOfDay(benchmark::State& state) {
  const fs::path work = MakeTempDir();
  const fs::path dir = work / "data", floor = work / "floor", before = work / "before";
  const std::vector<std::string> reads = NamesOf([](auto* names) {
    AddStartFiles(names);
    names->push_back(MonthFileName(2006, 3));
  });
  const std::vector<std::string> args{MIRUBO_DATA_PROGRAM, "catch-up", dir.string(), "--today",
                                      kTodayText};
  Times first, later;
  for (auto _ : state) {
    for (const fs::path& to : {dir, floor, before}) CopyTree(StartedYesterday(), to);
    SettleSetUp(work);
    const ProcessRun first_run = RunProcess(args, work / "path.out", work / "path.err");
    CheckExit(state, first_run, {0, 3});
    std::vector<FloorWrite> writes = ChangedRanges(before, dir, true);
    // The floor reads every data file once, as the backup must.
    std::vector<std::string> first_reads = EveryFile(before);
    MakeFolders(floor, writes);
    const ProcessRun first_floor =
        RunProcess(FloorArgs(floor, first_reads, writes, SizeOf(work / "path.out")),
                   work / "floor.out", work / "floor.err");
    AddTimes(first_run, first_floor, &first);

    CopyTree(dir, before);
    CopyTree(dir, floor);
    SettleSetUp(work);
    const ProcessRun later_run = RunProcess(args, work / "path.out", work / "path.err");
    CheckExit(state, later_run, {0, 3});
    writes = ChangedRanges(before, dir, true);
    const ProcessRun later_floor =
        RunProcess(FloorArgs(floor, reads, writes, SizeOf(work / "path.out")), work / "floor.out",
                   work / "floor.err");
    AddTimes(later_run, later_floor, &later);
  }
  fs::remove_all(work);
  ReportRatio(state, first);
  state.counters["later_ms"] = Median(later.path_ms);
  state.counters["later_ratio"] = Median(later.path_ms) / Median(later.floor_ms);
  state.counters["first_vs_later"] = Median(first.path_ms) / Median(later.path_ms);
  state.counters["first_vs_later_cpu"] = Median(first.path_cpu_ms) / Median(later.path_cpu_ms);
}
BENCHMARK(BM_ProcessFirstStartOfDay)->Unit(benchmark::kMillisecond)->Iterations(5);

// `restore 2006-03-13 --yes` on the data as yesterday's start left it plus this morning's start:
// every data file goes back. The floor reads the data and the backup once and makes the same
// writes, each written file flushed once.
void BM_ProcessRestore(benchmark::State& state) {
  const fs::path work = MakeTempDir();
  const fs::path dir = work / "data", floor = work / "floor", before = work / "before";
  const fs::path started = work / "started";
  CopyTree(StartedYesterday(), started);
  if (RunProcess({MIRUBO_DATA_PROGRAM, "catch-up", started.string(), "--today", kTodayText},
                 "/dev/null", "/dev/null")
          .exit_code > 3) {
    std::abort();
  }
  const std::string backup = std::string(kBackupFolderName) + "/" + kYesterdayText;
  Times times;
  for (auto _ : state) {
    for (const fs::path& to : {dir, floor, before}) CopyTree(started, to);
    SettleSetUp(work);
    const ProcessRun path =
        RunProcess({MIRUBO_DATA_PROGRAM, "restore", dir.string(), kYesterdayText, "--yes"},
                   work / "path.out", work / "path.err");
    CheckExit(state, path, {0});
    const std::vector<FloorWrite> writes = ChangedRanges(before, dir, true);
    std::vector<std::string> reads = EveryFile(before);
    for (const std::string& name : EveryFile(before / backup)) reads.push_back(backup + "/" + name);
    MakeFolders(floor, writes);
    const ProcessRun floor_run = RunProcess(FloorArgs(floor, reads, writes, SizeOf(work / "path.out")),
                                            work / "floor.out", work / "floor.err");
    AddTimes(path, floor_run, &times);
  }
  fs::remove_all(work);
  ReportRatio(state, times);
}
BENCHMARK(BM_ProcessRestore)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace mirubo
