/*
 * Builds and measures the benchmark data: a per-process data directory for each Room (master,
 * card, account and month files), timers that record elapsed and processor milliseconds, and the
 * floor that a path is compared with. Pristine makes a directory once and caches it; benchmarks
 * copy it with CopyDir, flush the copies with SettleSetUp, time the path, then diff the result
 * against the pristine files with ChangedRanges. RunFloor replays those diffs after reading the
 * files once, and ReportRatio turns the two timing series into medians and ratios.
 */
#include "bench_data.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "accounts/account_file.h"
#include "app/data_dir_lock.h"
#include "cards/card_file.h"
#include "storage/calendar.h"
#include "storage/ledger_date.h"
#include "storage/master_file.h"
#include "storage/month_file.h"

namespace mirubo::bench {

using Clock = std::chrono::steady_clock;

// Processor time of the whole process, every thread, in milliseconds.
double CpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Both clocks start when the Timer is built, so AddTo measures from construction however late it
// is called.
Timer::Timer() : wall_(Clock::now()), cpu_(CpuMs()) {}

void Timer::AddTo(std::vector<double>* wall_ms, std::vector<double>* cpu_ms) const {
  wall_ms->push_back(MsSince(wall_));
  cpu_ms->push_back(CpuMs() - cpu_);
}

// Takes a copy so that sorting leaves the caller's series in its order; for {3, 1, 2, 4} the
// sorted middle pair 2 and 3 gives 2.5, and an empty series gives 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void ReportRatio(benchmark::State& state, const Times& t) {
  const double path = Median(t.path_ms), floor = Median(t.floor_ms);
  const double path_cpu = Median(t.path_cpu_ms), floor_cpu = Median(t.floor_cpu_ms);
  state.counters["path_ms"] = path;
  state.counters["floor_ms"] = floor;
  // A zero floor median, as with no iterations, reports 0 instead of dividing by zero.
  state.counters["ratio"] = floor > 0 ? path / floor : 0;
  state.counters["cpu_ratio"] = floor_cpu > 0 ? path_cpu / floor_cpu : 0;
}

fs::path MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "mirubo-bench-XXXXXX").string();
  // mkdtemp fills in the XXXXXX of the string's own buffer, so the returned path is the created
  // directory.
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
  // A file that cannot be opened yields an empty vector.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// 999 purchases whose debit dates are spread over fifteen years around the gap, so about two
// thirds of them fall due during the catch-up.
Bytes CardFileBytes(int n) {
  // One slot more than the entries, for the EOF marker after them.
  Bytes bytes((kMaxLedgerEntries + 1) * kCardSlotSize, 0);
  for (int i = 0; i < kMaxLedgerEntries; ++i) {
    // Spreads the entries over 180 months from 1995, shifted by the card number; with 999 entries,
    // i = 500 and n = 3 give month index 93, so a debit date of 2002-10-27 (the day is capped at
    // 28, so every month is valid).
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
  // With zero entries the file holds only the end marker.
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
  // All kMaxDayEntries slots are filled below, but only the first `lines` are counted.
  day.entryCount = static_cast<int16_t>(lines);
  for (int i = 0; i < kMaxDayEntries; ++i) {
    day.entries[i] = CashEntry{"食費", "外食", "弁当" + std::to_string(i), 0, 500 + i};
  }
  // Every slot of the month file gets the same day.
  for (int d = 0; d < kMonthFileSlots; ++d) EncodeDayRecord(day, bytes.data() + d * kDayRecordSize);
  return bytes;
}

// The data directories made once per kind, removed when the benchmarks end.
struct PristineDirs {
  ~PristineDirs() {
    // The static in Pristine is destroyed at program exit, which removes each directory it made.
    for (const auto& [room, dir] : dirs) fs::remove_all(dir);
  }
  std::map<Room, fs::path> dirs;
};

}  // namespace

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
    // Debit months alternate: odd cards get 2 and even cards get 1.
    master.cardDebitMonths[n - 1] = static_cast<int16_t>(1 + n % 2);
  }
  master.cardCount = kCardCount;
  master.debitCount = kDebitSlots;
  for (int i = 0; i < kDebitSlots; ++i) {
    ScheduledDebit& debit = master.debits[i];
    // Parsed as 1 + (i * 3 % 31); for example, i = 11 gives 1 + 2 = 3.
    debit.debitDay = static_cast<int16_t>(1 + i * 3 % 31);
    debit.majorItem = "住居";
    debit.middleItem = "家賃";
    debit.minorItem = "自動";
    debit.amount = 50000 + i;
    // Slots 0 to 7 go to ミルボ, and slots 8 to 19 go to accounts 1 to 12.
    debit.destination = i < 8 ? std::string("ミルボ") : "口座" + std::to_string(i - 7);
    debit.remainingCount = static_cast<int16_t>(i % 4 == 3 ? 24 : 99);
  }
  return master;
}

const fs::path& Pristine(Room room) {
  static PristineDirs made_dirs;
  // try_emplace reports `made` only on the first call for a room; later calls return the cached
  // path, and map nodes never move, so the reference stays valid.
  auto [it, made] = made_dirs.dirs.try_emplace(room);
  if (!made) return it->second;
  it->second = MakeTempDir();
  const fs::path& dir = it->second;
  WriteFile(dir / kMasterFileName, EncodeMasterRecord(MakeMaster()));
  // One buffer serves every account file, written beside the card with the same number.
  const Bytes account = AccountFileBytes(room == Room::kFull ? kMaxLedgerEntries : 0);
  for (int n = 1; n <= kCardCount; ++n) {
    WriteFile(dir / CardFileName(n), CardFileBytes(n));
    WriteFile(dir / AccountFileName(n), account);
  }
  const Bytes month = MonthFileBytes(room == Room::kFull ? kMaxDayEntries : 20);
  for (int m = 1; m <= 12; ++m) {
    // Ten years of twelve months, the same 120 names that AddMonthFiles lists.
    for (int y = 0; y < 10; ++y) WriteFile(dir / MonthFileName(y, m), month);
  }
  return dir;
}

void CopyDir(const fs::path& from, const fs::path& to) {
  // copy_file with default options throws when the target exists, so `to` must not already hold
  // these names; the benchmarks remove it first.
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), to / entry.path().filename());
  }
}

void SettleSetUp(const fs::path& dir) {
  // syncfs flushes the whole file system that holds `dir`, not just that folder.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::syncfs(fd) != 0) std::abort();
  ::close(fd);
}

namespace {

// The regular files under `dir` (with `deep`, in its folders too), by name relative to it.
std::vector<std::string> FilesUnder(const fs::path& dir, bool deep) {
  std::vector<std::string> names;
  // A missing folder gives no names, so with a missing `before` every file of `after` counts as
  // new.
  if (!fs::is_directory(dir)) return names;
  if (deep) {
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), dir).string());
    }
  } else {
    names = EveryFile(dir);
  }
  return names;
}

}  // namespace

std::vector<FloorWrite> ChangedRanges(const fs::path& before, const fs::path& after, bool deep) {
  // Maps each file of `before` by device and inode, so that a new name in `after` can be found as
  // a second link to it.
  std::map<std::pair<dev_t, ino_t>, std::string> inodes_before;
  if (deep) {
    for (const std::string& name : FilesUnder(before, true)) {
      struct stat st {};
      if (::stat((before / name).c_str(), &st) == 0) inodes_before[{st.st_dev, st.st_ino}] = name;
    }
  }
  std::vector<FloorWrite> writes;
  for (const std::string& name : FilesUnder(after, deep)) {
    // The lock file is not data the path wrote.
    if (fs::path(name).filename() == kLockFileName) continue;
    const fs::path path = after / name;
    struct stat st {};
    // Only a new name whose file has more than one link and whose inode stood in `before` is
    // recorded as a link, with no bytes.
    if (deep && !fs::exists(before / name) && ::stat(path.c_str(), &st) == 0 && st.st_nlink > 1) {
      if (auto it = inodes_before.find({st.st_dev, st.st_ino}); it != inodes_before.end()) {
        writes.push_back(FloorWrite{name, 0, {}, it->second});
        continue;
      }
    }
    const Bytes now = ReadFile(path);
    const Bytes old = fs::exists(before / name) ? ReadFile(before / name) : Bytes{};
    // Example: old "abcdef" and new "abXdef" give first = 2; the backward scan stops at last = 3,
    // so one byte "X" is written at offset 2.
    size_t first = 0;
    while (first < now.size() && first < old.size() && now[first] == old[first]) ++first;
    // Identical contents produce no write.
    if (first == now.size() && now.size() == old.size()) continue;
    size_t last = now.size();
    while (last > first && last <= old.size() && now[last - 1] == old[last - 1]) --last;
    writes.push_back(FloorWrite{name, first, Bytes(now.begin() + static_cast<std::ptrdiff_t>(first),
                                                   now.begin() + static_cast<std::ptrdiff_t>(last)),
                                {}});
  }
  return writes;
}

void RunFloor(const fs::path& dir, const std::vector<std::string>& reads,
              const std::vector<FloorWrite>& writes) {
  // One 64 KiB buffer is reused; what it reads is thrown away.
  std::vector<uint8_t> buffer(1 << 16);
  for (const std::string& name : reads) {
    const int fd = ::open((dir / name).c_str(), O_RDONLY | O_CLOEXEC);
    // A name the path found missing is skipped, as the path did.
    if (fd < 0) continue;
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
  }
  for (const FloorWrite& write : writes) {
    if (!write.linkedFrom.empty()) {
      // The target name must not exist in `dir`, or link fails and the run aborts.
      if (::link((dir / write.linkedFrom).c_str(), (dir / write.name).c_str()) != 0) std::abort();
      continue;
    }
    // There is no O_TRUNC, so pwrite replaces only the changed range and the rest of the file
    // stays as copied; each file is flushed once.
    const int fd = ::open((dir / write.name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::pwrite(fd, write.bytes.data(), write.bytes.size(),
                           static_cast<off_t>(write.offset)) < 0 ||
        ::fsync(fd) != 0) {
      std::abort();
    }
    ::close(fd);
  }
}

// Lets a lambda fill a list of names inside one expression, as the benchmarks call it.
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

std::vector<std::string> EveryFile(const fs::path& dir) {
  std::vector<std::string> names;
  // Only the top level is listed, in the directory's unspecified order.
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  return names;
}

}  // namespace mirubo::bench
