// The maximal data set the benchmarks share (15 accounts of 999 entries, 15 cards of 999
// purchases, 20 automatic debits, ten years of month files with 30 lines a day), and the floor
// each path is measured beside: a plain reader that reads the files the path needs once and makes
// exactly the writes the path made (the changed bytes of each changed file, one flush per file).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "storage/date.h"
#include "storage/records.h"

namespace mirubo::bench {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The last start of the maximal data, and the day ten years later that the catch-ups reach.
inline constexpr Date kLastStart{1997, 1, 1};
inline constexpr Date kToday{2007, 1, 1};

// Elapsed and processor time of one run of a path or of its floor. Elapsed time holds the
// flushes; processor time is what a loaded machine measures more steadily.
double CpuMs();
double MsSince(std::chrono::steady_clock::time_point start);

class Timer {
 public:
  Timer();
  void AddTo(std::vector<double>* wall_ms, std::vector<double>* cpu_ms) const;

 private:
  std::chrono::steady_clock::time_point wall_;
  double cpu_;
};

// The path's and the floor's times, one per iteration.
struct Times {
  std::vector<double> path_ms, path_cpu_ms, floor_ms, floor_cpu_ms;
};

double Median(std::vector<double> values);

// Counters path_ms and floor_ms (elapsed medians, so that a first run that builds the process's
// tables or meets cold caches does not stand for the rest), ratio = path_ms / floor_ms, and
// cpu_ratio, the same in processor time.
void ReportRatio(benchmark::State& state, const Times& t);

fs::path MakeTempDir();
void WriteFile(const fs::path& path, const Bytes& bytes);
Bytes ReadFile(const fs::path& path);

// kFull: every account holds 999 entries and every day 30 lines, so every posting is refused.
// kEverywhere: the accounts start empty and the days hold 20 lines.
enum class Room { kFull, kEverywhere };

// Twenty automatic debits (eight to cash, twelve to accounts, most unlimited) and fifteen cards,
// each paying from its own account; the last start kLastStart.
MasterRecord MakeMaster();

// The data directory of a kind, made once and removed when the program ends; an iteration that
// changes data works on a copy.
const fs::path& Pristine(Room room);

// Copies the regular files of `from` (not its folders) into `to`, made when missing.
void CopyDir(const fs::path& from, const fs::path& to);

// Puts the set-up's own writes on disk before a measured run, so that neither the path nor its
// floor pays for flushing the copies an iteration starts from.
void SettleSetUp(const fs::path& dir);

// What a path made to one file: the bytes from its first to its last changed byte, or (for a new
// name that is a second name of a file that stood before) a link.
struct FloorWrite {
  std::string name;  // relative to the folder compared
  uint64_t offset = 0;
  Bytes bytes;
  std::string linkedFrom;  // set for a link: the name it shares its file with
};

// Compares the files of `after` with those of `before`: the folder itself, or with `deep` its
// folders too (a new file that shares its inode with a file of `before` is a link there).
std::vector<FloorWrite> ChangedRanges(const fs::path& before, const fs::path& after,
                                      bool deep = false);

// Reads each named file once, whole, then makes the writes, one flush per file written.
void RunFloor(const fs::path& dir, const std::vector<std::string>& reads,
              const std::vector<FloorWrite>& writes);

std::vector<std::string> NamesOf(const std::function<void(std::vector<std::string>*)>& add);
void AddCardFiles(std::vector<std::string>* names);
void AddAccountFiles(std::vector<std::string>* names);
void AddMonthFiles(std::vector<std::string>* names);
// Every regular file of `dir`, not of its folders.
std::vector<std::string> EveryFile(const fs::path& dir);

}  // namespace mirubo::bench
