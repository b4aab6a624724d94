#include "app/backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include "app/household_files.h"
#include "app/new_installation.h"
#include "session/undo.h"
#include "storage/journal.h"
#include "storage/master_file.h"
#include "storage/os_error.h"
#include "storage/slot_file.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBeforeRestore = "-before-restore";

bool IsDigits(const std::string& text, size_t from, size_t count) {
  if (text.size() < from + count) return false;
  for (size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

bool IsDayBackupName(const std::string& name) {
  return name.size() == 10 && name[4] == '-' && name[7] == '-' && IsDigits(name, 0, 4) &&
         IsDigits(name, 5, 2) && IsDigits(name, 8, 2);
}

// "YYYY-MM-DD-before-restore" or "YYYY-MM-DD-before-restore-N": what a restore kept.
bool IsKeptBackupName(const std::string& name) {
  if (!IsDayBackupName(name.substr(0, 10))) return false;
  const std::string rest = name.substr(10);
  if (rest.compare(0, kBeforeRestore.size(), kBeforeRestore) != 0) return false;
  const std::string number = rest.substr(kBeforeRestore.size());
  return number.empty() ||
         (number.size() >= 2 && number[0] == '-' && IsDigits(number, 1, number.size() - 1));
}

// The regular data files of a folder, sorted by name; a link or anything else in a data file's
// place is neither copied nor followed.
Status DataFilesOf(const fs::path& dir, std::vector<std::string>* names) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code type_ec;
    if (IsHouseholdFileName(name) && it->symlink_status(type_ec).type() == fs::file_type::regular) {
      names->push_back(name);
    }
  }
  if (ec) return Status::IoError(dir.string() + ": " + ec.message());
  std::sort(names->begin(), names->end());
  return Status::Ok();
}

// The backups of one kind (day backups, or the copies restores kept), oldest first.
std::vector<std::string> Backups(const fs::path& backups, bool (*kind)(const std::string&)) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(backups, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code type_ec;
    if (kind(name) && it->symlink_status(type_ec).type() == fs::file_type::directory) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The folder of backups inside the data folder, made private when missing. A link or a file in
// its place is refused: nothing is written through it.
Status BackupFolder(const fs::path& dir, fs::path* backups) {
  *backups = dir / kBackupFolderName;
  struct stat st {};
  if (::lstat(backups->c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Status::Ok();
    return Status::IoError(std::string(kBackupFolderName) + " はフォルダではありません (" +
                           FileKindText(st.st_mode) + ")。バックアップを作りません");
  }
  if (::mkdir(backups->c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
    return OsError(FileOperation::kCreate, *backups);
  }
  return Status::Ok();
}

// Writes `bytes` into the new file `path`, not flushed: the new copies are flushed together once
// all are written (FlushFiles), so that the file system writes them out in one go rather than one
// by one.
Status WriteNewFile(const fs::path& path, const std::vector<uint8_t>& bytes, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) return OsError(FileOperation::kCreate, path);
  size_t done = 0;
  Status s;
  while (s.ok() && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      s = OsError(FileOperation::kWrite, path);
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (s.ok() && ::fchmod(fd, mode) != 0) s = OsError(FileOperation::kWrite, path);
  if (::close(fd) != 0 && s.ok()) s = OsError(FileOperation::kWrite, path);
  return s;
}

// Flushes the data of each file; the first that fails is named.
Status FlushFiles(const std::vector<fs::path>& paths) {
  for (const fs::path& path : paths) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return OsError(FileOperation::kOpen, path);
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    if (!flushed) return OsError(FileOperation::kSync, path);
  }
  return Status::Ok();
}

// Whether the previous backup's copy of a file holds `bytes`: read (into *before) only when its
// size is theirs.
bool SameAsPrevious(const fs::path& copy, const std::vector<uint8_t>& bytes, size_t limit,
                    std::vector<uint8_t>* before) {
  struct stat st {};
  if (::lstat(copy.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<uint64_t>(st.st_size) != bytes.size()) {
    return false;
  }
  return ReadWholeFile(copy, before, limit).ok() && *before == bytes;
}

// Copies one data file into `to_dir`, as a hard link to the previous backup's copy when that holds
// the same bytes. The copy keeps the original's mode. Not flushed: a new file is added to
// *unflushed. The two buffers are the caller's, kept from file to file.
Status CopyInto(const fs::path& from, const fs::path& to_dir, const fs::path& previous,
                std::vector<fs::path>* unflushed, std::vector<uint8_t>* buffer,
                std::vector<uint8_t>* previous_buffer) {
  std::vector<uint8_t>& bytes = *buffer;
  const size_t limit = DataFileSizeLimit(from.filename().string());
  if (Status s = ReadWholeFile(from, &bytes, limit); !s.ok()) return s;
  const fs::path to = to_dir / from.filename();
  if (!previous.empty() &&
      SameAsPrevious(previous / from.filename(), bytes, limit, previous_buffer) &&
      ::link((previous / from.filename()).c_str(), to.c_str()) == 0) {
    return Status::Ok();
  }
  struct stat st {};
  const mode_t mode =
      ::lstat(from.c_str(), &st) == 0 ? (st.st_mode & 0666) : mode_t{kPrivateFileMode};
  if (Status s = WriteNewFile(to, bytes, mode); !s.ok()) return s;
  unflushed->push_back(to);
  return Status::Ok();
}

// Flushes `folder`'s entries.
Status FlushFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
  if (fd < 0) return OsError(FileOperation::kOpen, folder);
  Status s;
  if (::fsync(fd) != 0) s = OsError(FileOperation::kSync, folder);
  ::close(fd);
  return s;
}

// Copies the data files of `from` into a new private folder `to`, made whole under a temporary
// name and flushed before it takes its name, so a backup folder is always a whole snapshot: the
// new copies together once all are written (a file shared with the previous backup is on the disk
// already), then each of the two folders once.
Status CopyDataSet(const fs::path& from, const fs::path& to, const fs::path& previous) {
  std::vector<std::string> names;
  if (Status s = DataFilesOf(from, &names); !s.ok()) return s;
  fs::path temp = to;
  temp += ".partial";
  std::error_code ec;
  fs::remove_all(temp, ec);
  if (::mkdir(temp.c_str(), kPrivateFolderMode) != 0) {
    return OsError(FileOperation::kCreate, temp);
  }
  Status s;
  std::vector<fs::path> unflushed;
  std::vector<uint8_t> buffer, previous_buffer;
  for (size_t i = 0; s.ok() && i < names.size(); ++i) {
    s = CopyInto(from / names[i], temp, previous, &unflushed, &buffer, &previous_buffer);
  }
  if (s.ok()) s = FlushFiles(unflushed);
  if (s.ok()) s = FlushFolder(temp);
  if (s.ok() && ::rename(temp.c_str(), to.c_str()) != 0) s = OsError(FileOperation::kRename, to);
  if (s.ok()) s = FlushFolder(to.parent_path());
  if (!s.ok()) fs::remove_all(temp, ec);
  return s;
}

// Removes all but the newest kBackupsKept backups of one kind.
void Prune(const fs::path& backups, bool (*kind)(const std::string&)) {
  const std::vector<std::string> all = Backups(backups, kind);
  std::error_code ec;
  for (size_t i = 0; i + kBackupsKept < all.size(); ++i) fs::remove_all(backups / all[i], ec);
}

// The backups of both kinds, in name order: a day's backup, then the copies a restore kept that
// day.
std::vector<std::string> AllBackups(const fs::path& backups) {
  std::vector<std::string> all = Backups(backups, IsDayBackupName);
  for (const std::string& kept : Backups(backups, IsKeptBackupName)) all.push_back(kept);
  std::sort(all.begin(), all.end());
  return all;
}

// The newest backup of either kind: the one a new copy shares its unchanged files with.
fs::path NewestBackup(const fs::path& backups) {
  const std::vector<std::string> all = AllBackups(backups);
  return all.empty() ? fs::path() : backups / all.back();
}

}  // namespace

std::string BackupName(const Date& day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

bool IsBackupName(const std::string& name) {
  return IsDayBackupName(name) || IsKeptBackupName(name);
}

Status BackUpDataDir(const fs::path& dir, const Date& today) {
  fs::path backups;
  const fs::path target = dir / kBackupFolderName / BackupName(today);
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) return Status::Ok();
  Status s = BackupFolder(dir, &backups);
  if (s.ok()) s = CopyDataSet(dir, target, NewestBackup(backups));
  if (!s.ok()) return s.Prefixed("バックアップを作れません: ");
  Prune(backups, IsDayBackupName);
  return Status::Ok();
}

std::optional<Date> BackupLastStart(const fs::path& dir, const std::string& name) {
  MasterRecord master;
  if (!LoadMasterRecord(dir / kBackupFolderName / name, &master).ok()) return std::nullopt;
  const Date last{master.lastStartYear, master.lastStartMonth, master.lastStartDay};
  if (last.year < 1 || last.month < 1 || last.month > 12 || last.day < 1 || last.day > 31) {
    return std::nullopt;
  }
  return last;
}

std::vector<std::string> ListBackups(const fs::path& dir) {
  return AllBackups(dir / kBackupFolderName);
}

Status RestoreBackup(const fs::path& dir, const std::string& name, const Date& today,
                     std::string* keptAs, JournalRecovery* pending, FileWriter* writer) {
  JournalRecovery recovered = JournalRecovery::kNone;
  if (pending == nullptr) pending = &recovered;
  *pending = JournalRecovery::kNone;
  PosixFileWriter disk;
  FileWriter& files = writer ? *writer : disk;
  const fs::path source = dir / kBackupFolderName / name;
  struct stat st {};
  if (!IsBackupName(name) || ::lstat(source.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return Status::NotFound("バックアップ " + name + " がありません");
  }
  // A change a stopped program left half written is dealt with first: finished when whole,
  // dropped when not. It is never applied later over the restored files.
  if (Status s = RecoverJournal(dir, files, pending); !s.ok()) {
    return s.Prefixed("前回の書きかけの変更を片付けられないため、何も戻していません: ");
  }
  fs::path backups;
  if (Status s = BackupFolder(dir, &backups); !s.ok()) {
    return s.Prefixed("今のデータを保管できないため、何も戻していません: ");
  }
  std::string kept = BackupName(today) + std::string(kBeforeRestore);
  for (int n = 2; ::lstat((backups / kept).c_str(), &st) == 0; ++n) {
    kept = BackupName(today) + std::string(kBeforeRestore) + "-" + std::to_string(n);
  }
  if (Status s = CopyDataSet(dir, backups / kept, NewestBackup(backups)); !s.ok()) {
    return s.Prefixed("今のデータを保管できないため、何も戻していません: ");
  }
  *keptAs = kept;

  // The backup goes back as one change: a stop at any moment leaves the data as it was or as
  // the backup has it, never a mix.
  std::vector<std::string> now, restored;
  Status s = DataFilesOf(dir, &now);
  if (s.ok()) s = DataFilesOf(source, &restored);
  FileChange change(dir);
  for (size_t i = 0; s.ok() && i < restored.size(); ++i) {
    std::vector<uint8_t> bytes;
    s = ReadWholeFile(source / restored[i], &bytes, DataFileSizeLimit(restored[i]));
    if (s.ok()) change.Replace(restored[i], std::move(bytes));
  }
  for (const std::string& file : now) {
    if (!std::binary_search(restored.begin(), restored.end(), file)) change.Remove(file);
  }
  bool written = false;
  // A restore is one step the user can take back like any other change.
  const StepRecorder step(change, "バックアップ " + name + " からの復元");
  if (s.ok()) s = CommitFileChange(change, files, &written);
  if (!s.ok()) {
    return s.Prefixed(std::string(written ? "戻す変更は書き込み済みです" : "何も戻していません") +
                      "。今のデータは backup/" + kept + " にあります: ");
  }
  Prune(backups, IsKeptBackupName);
  return step.Record(change);
}

}  // namespace mirubo
