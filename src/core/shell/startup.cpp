#include "shell/startup.h"

#include "shell/dialogs.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "accounts/account_file.h"
#include "cards/card_file.h"
#include "debits/debit_posting.h"
#include "shell/data_dir_lock.h"
#include "shell/data_dir_open.h"
#include "storage/last_amounts_file.h"
#include "storage/master_file.h"
#include "storage/master_upgrade.h"
#include "tools/clipboard_file.h"

namespace mirubo {
namespace {

std::optional<std::string> NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::filesystem::path HomeDir() {
  if (auto home = NonEmptyEnv("HOME")) return *home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) {
    return entry->pw_dir;
  }
  return ".";
}

// A ledger file start-up must be able to open for reading.
Status CheckLedgerFile(const std::filesystem::path& dir, const std::string& name) {
  const std::filesystem::path path = dir / name;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    return Status::NotFound("データファイル " + name + " がありません (" + dir.string() + ")");
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status::IoError("データファイル " + name + " を開けません");
  ::close(fd);
  return Status::Ok();
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::optional<std::string>& commandLineDir) {
  if (commandLineDir && !commandLineDir->empty()) return *commandLineDir;
  if (auto dir = NonEmptyEnv("MIRUBO_DATA_DIR")) return *dir;
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
  if (auto xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg) / "mirubo";
  }
  return HomeDir() / ".local" / "share" / "mirubo";
}

Status CheckRequiredFiles(const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    return Status::NotFound("データフォルダ " + dir.string() + " がありません");
  }
  Status s = CheckLedgerFile(dir, kMasterFileName);
  if (!s.ok()) return s;
  const auto size = std::filesystem::file_size(dir / kMasterFileName, ec);
  if (ec || size < kMasterRecordSize) {
    return Status::Corrupt(std::string("データファイル ") + kMasterFileName + " が短すぎます (" +
                           std::to_string(ec ? 0 : size) + " バイト)");
  }
  for (int n = 1; n <= kAccountCount; ++n) {
    s = CheckLedgerFile(dir, AccountFileName(n));
    if (!s.ok()) return s;
  }
  for (int n = 1; n <= kCardCount; ++n) {
    s = CheckLedgerFile(dir, CardFileName(n));
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

Status StartUpData(const std::filesystem::path& dir, const Clock& clock, Session* session) {
  // Everything start-up must open is checked first, so a refusal leaves the directory untouched.
  Status s = CheckRequiredFiles(dir);
  if (!s.ok()) return s;

  Session loaded;
  loaded.dataDir = dir;
  if (s = LoadMasterRecord(dir, &loaded.master); !s.ok()) return s;
  if (s = LoadClipboard(dir, &loaded.clipboard); !s.ok()) return s;
  if (s = LoadLastAmounts(dir, &loaded.lastAmounts); !s.ok()) return s;
  if (s = UpgradeMasterRecord(dir, &loaded.master); !s.ok()) return s;

  for (int n = 1; n <= kAccountCount; ++n) {
    SlotScan scan;
    if (s = ScanAccountCount(dir, n, &scan); !s.ok()) return s;
    loaded.accountCounts[n - 1] = static_cast<int16_t>(scan.count);
  }
  for (int n = 1; n <= kCardCount; ++n) {
    SlotScan scan;
    if (s = ScanCardCount(dir, n, &scan); !s.ok()) return s;
    loaded.cardCounts[n - 1] = static_cast<int16_t>(scan.count);
  }

  loaded.TodayDate = clock.Today();

  // The posted days and the new last-start date reach the file at once: a start that ends
  // without shut-down must not post the same days again next time.
  bool master_changed = false;
  Status posted = PostDueDebits(&loaded, &master_changed);
  if (master_changed) {
    if (s = SaveMasterRecord(dir, loaded.master); !s.ok()) return s;
  }
  // A posting a full account refused does not stop the start; the others are all made.
  if (!posted.ok() && posted.code() != Status::Code::kRefused) return posted;

  loaded.DisplayDate = loaded.TodayDate;
  RepairWindowSettings(&loaded.master);
  *session = std::move(loaded);
  return posted;
}

Status SaveAllData(const Session& session) {
  // Every step runs even when an earlier one failed, so as much as possible is kept; the first
  // failure is reported.
  Status first;
  const auto keep = [&first](Status s) {
    if (first.ok() && !s.ok()) first = std::move(s);
  };
  keep(SaveMasterRecord(session.dataDir, session.master));
  keep(WriteEndMarkers(session));
  keep(SaveClipboard(session.dataDir, session.clipboard));
  keep(SaveLastAmounts(session.dataDir, session.lastAmounts));
  return first;
}

bool SaveAllOrStay(const Session& session, Dialogs& dialogs) {
  for (;;) {
    const Status status = SaveAllData(session);
    if (status.ok()) return true;
    const Dialogs::Answer answer = dialogs.Message(std::string(kSaveAllFailedMessage) + "\n" +
                                                       status.message() + "\n\n" +
                                                       kSaveAllRetryQuestion,
                                                   "", Dialogs::Buttons::kOkCancel,
                                                   Dialogs::Icon::kCritical);
    if (answer != Dialogs::Answer::kOk) return false;
  }
}

Status CatchUpDataDir(const std::filesystem::path& dir, const Clock& clock) {
  DataDirLock lock;
  if (Status s = OpenDataDir(dir, clock.Today(), &lock); !s.ok()) return s;
  Session session;
  const Status started = StartUpData(dir, clock, &session);
  if (session.dataDir.empty()) return started;  // start-up did not finish
  if (Status s = SaveAllData(session); !s.ok()) return s;
  return started;
}

}  // namespace mirubo
