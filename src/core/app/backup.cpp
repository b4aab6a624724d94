#include "app/backup.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <vector>

#include "app/new_installation.h"
#include "storage/slot_file.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

bool IsDayBackupName(const std::string& name) {
  if (name.size() != 10 || name[4] != '-' || name[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

// The regular data files of a folder, sorted by name.
Status DataFilesOf(const fs::path& dir, std::vector<std::string>* names) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code type_ec;
    if (IsDataFileName(name) && it->is_regular_file(type_ec)) names->push_back(name);
  }
  if (ec) return Status::IoError(dir.string() + ": " + ec.message());
  std::sort(names->begin(), names->end());
  return Status::Ok();
}

// The day backups, oldest first.
std::vector<std::string> DayBackups(const fs::path& backups) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(backups, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsDayBackupName(name) && it->is_directory(ec)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

Status CopyInto(const fs::path& from, const fs::path& to_dir, const fs::path& previous) {
  std::vector<uint8_t> bytes;
  const size_t limit = DataFileSizeLimit(from.filename().string());
  if (Status s = ReadWholeFile(from, &bytes, limit); !s.ok()) return s;
  const fs::path to = to_dir / from.filename();
  if (!previous.empty()) {
    std::vector<uint8_t> before;
    if (ReadWholeFile(previous / from.filename(), &before, limit).ok() && before == bytes &&
        ::link((previous / from.filename()).c_str(), to.c_str()) == 0) {
      return Status::Ok();
    }
  }
  return ReplaceFile(to, bytes);
}

// Copies the data files of `from` into a new folder `to`, made whole under a temporary name first.
Status CopyDataSet(const fs::path& from, const fs::path& to, const fs::path& previous) {
  std::vector<std::string> names;
  if (Status s = DataFilesOf(from, &names); !s.ok()) return s;
  fs::path temp = to;
  temp += ".partial";
  std::error_code ec;
  fs::remove_all(temp, ec);
  fs::create_directories(temp, ec);
  if (ec) return Status::IoError(temp.string() + ": " + ec.message());
  for (const std::string& name : names) {
    if (Status s = CopyInto(from / name, temp, previous); !s.ok()) {
      fs::remove_all(temp, ec);
      return s;
    }
  }
  fs::rename(temp, to, ec);
  if (ec) {
    const Status s = Status::IoError(to.string() + ": " + ec.message());
    fs::remove_all(temp, ec);
    return s;
  }
  return Status::Ok();
}

}  // namespace

std::string BackupName(const Date& day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

Status BackUpDataDir(const fs::path& dir, const Date& today) {
  const fs::path backups = dir / kBackupFolderName;
  const fs::path target = backups / BackupName(today);
  std::error_code ec;
  if (fs::exists(target, ec)) return Status::Ok();
  const std::vector<std::string> earlier = DayBackups(backups);
  const fs::path previous = earlier.empty() ? fs::path() : backups / earlier.back();
  if (Status s = CopyDataSet(dir, target, previous); !s.ok()) {
    return s.Prefixed("バックアップを作れません: ");
  }
  std::vector<std::string> all = DayBackups(backups);
  for (size_t i = 0; i + kBackupsKept < all.size(); ++i) fs::remove_all(backups / all[i], ec);
  return Status::Ok();
}

Status RestoreBackup(const fs::path& dir, const std::string& name, const Date& today,
                     std::string* keptAs) {
  const fs::path backups = dir / kBackupFolderName;
  const fs::path source = backups / name;
  std::error_code ec;
  if (!IsDayBackupName(name) || !fs::is_directory(source, ec)) {
    return Status::NotFound("バックアップ " + name + " がありません");
  }
  std::string kept = BackupName(today) + "-before-restore";
  for (int n = 2; fs::exists(backups / kept, ec); ++n) {
    kept = BackupName(today) + "-before-restore-" + std::to_string(n);
  }
  if (Status s = CopyDataSet(dir, backups / kept, fs::path()); !s.ok()) {
    return s.Prefixed("今のデータを保管できないため、何も戻していません: ");
  }
  *keptAs = kept;

  std::vector<std::string> now, restored;
  Status s = DataFilesOf(dir, &now);
  if (s.ok()) s = DataFilesOf(source, &restored);
  for (size_t i = 0; s.ok() && i < restored.size(); ++i) {
    std::vector<uint8_t> bytes;
    s = ReadWholeFile(source / restored[i], &bytes, DataFileSizeLimit(restored[i]));
    if (s.ok()) s = ReplaceFile(dir / restored[i], bytes);
  }
  for (size_t i = 0; s.ok() && i < now.size(); ++i) {
    if (std::binary_search(restored.begin(), restored.end(), now[i]) ||
        ::unlink((dir / now[i]).c_str()) == 0) {
      continue;
    }
    s = Status::IoError(now[i] + " を削除できません");
  }
  if (!s.ok()) {
    return s.Prefixed("途中で失敗しました。元のデータは backup/" + kept + " にあります: ");
  }
  return Status::Ok();
}

}  // namespace mirubo
