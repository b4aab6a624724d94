#include "app/startup.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "accounts/account_file.h"
#include "app/backup.h"
#include "app/data_dir_lock.h"
#include "app/data_dir_open.h"
#include "app/master_upgrade.h"
#include "app/required_files.h"
#include "cards/card_file.h"
#include "debits/debit_posting.h"
#include "session/dialogs.h"
#include "session/undo.h"
#include "storage/calendar.h"
#include "storage/last_amounts_file.h"
#include "storage/ledger_date.h"
#include "storage/master_file.h"
#include "storage/slot_file.h"
#include "storage/text_field.h"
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

// The data files as start-up leaves them, for the session to compare its saves with: the
// manifest, which the start-up check found the files to match; without one (the Windows
// program's folder), the files themselves.
Status LoadSeenFiles(const std::filesystem::path& dir, Session* session) {
  session->seenFiles = std::make_shared<Manifest>();
  Status s = ReadManifest(dir, session->seenFiles.get());
  if (s.code() == Status::Code::kNotFound || s.code() == Status::Code::kCorrupt) {
    s = ScanDataFiles(dir, session->seenFiles.get());
  }
  return s;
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

std::string EarlyLastStartQuestion(const Date& lastStart, const Date& today) {
  return "前回の起動日が " + PlainDateText(lastStart) + " になっています。\nこの日から今日 (" +
         PlainDateText(today) +
         ") までの引落を記帳しますか？\n「キャンセル」を選ぶと何も記帳せず、今日から始めます。";
}

Status StartUpData(const std::filesystem::path& dir, const Clock& clock, Session* session,
                   const StartUpOptions& options) {
  // Everything start-up must open is opened first, so a refusal leaves the directory untouched,
  // and each ledger file is then read once.
  RequiredFiles files;
  Status s = Cp932ConvertersReady();
  if (s.ok()) s = OpenRequiredFiles(dir, &files);
  if (!s.ok()) return s;
  const Date today = clock.Today();
  if (today.year < 1 || today.year > 9999 || today.month < 1 || today.month > 12 || today.day < 1 ||
      today.day > DaysInMonth(today.year, today.month)) {
    return Status::InvalidArgument("今日の日付 " + std::to_string(today.year) + "/" +
                                   std::to_string(today.month) + "/" + std::to_string(today.day) +
                                   " は暦の範囲の外です");
  }
  Session loaded;
  loaded.dataDir = dir;
  loaded.TodayDate = today;
  if (s = LoadMasterRecord(files.master, &loaded.master); !s.ok()) return s;
  // The day's first start keeps a copy of the whole data set before anything is written. A
  // today before the last start (a clock set back) writes nothing, and so makes no backup named
  // for a day that is not today.
  const MasterRecord& master = loaded.master;
  const bool clock_set_back =
      master.lastStartYear > 0 &&
      DateKey(today) < DateKey({master.lastStartYear, master.lastStartMonth, master.lastStartDay});
  bool read_only = !options.readOnlyReason.empty();
  loaded.readOnlyReason = options.readOnlyReason;
  // Without the day's backup nothing is written (a full disk, a folder that takes no new file):
  // the household can still look at everything, and is told why once.
  std::string backup_failure;
  if (!clock_set_back && !read_only) {
    if (s = BackUpDataDir(dir, today); !s.ok()) {
      backup_failure = s.message();
      loaded.readOnlyReason = kNoBackupReason;
      read_only = true;
    }
  }
  if (s = LoadClipboard(dir, &loaded.clipboard); !s.ok()) return s;
  if (s = LoadLastAmounts(dir, &loaded.lastAmounts); !s.ok()) return s;
  const int16_t version = loaded.master.version;
  if (read_only && NeedsUpgrade(loaded.master)) {
    return Status::Refused("データが古い形式のため、読み取り専用では開けません (" +
                           options.readOnlyReason + ")");
  }
  if (s = UpgradeMasterRecord(dir, &loaded.master); !s.ok()) return s;
  // An upgrade rewrites or replaces ledger files: what was opened before is opened again.
  if (loaded.master.version != version) {
    if (s = OpenRequiredFiles(dir, &files); !s.ok()) return s;
  }

  // The entries are counted in one buffer for all thirty files; while a card file is in it, its
  // purchases due in the catch-up are picked out.
  std::vector<uint8_t> scratch;
  for (int n = 1; n <= kAccountCount; ++n) {
    SlotScan scan;
    if (s = ScanAccountCount(files.accounts[n - 1], &scan, &scratch); !s.ok()) return s;
    loaded.accountCounts[n - 1] = static_cast<int16_t>(scan.count);
  }
  DueCardPurchases due_cards(CatchUpDaysFor(loaded.master, today));
  for (int n = 1; n <= kCardCount; ++n) {
    SlotScan scan;
    if (s = ScanCardCount(files.cards[n - 1], &scan, &scratch); !s.ok()) return s;
    loaded.cardCounts[n - 1] = static_cast<int16_t>(scan.count);
    due_cards.AddCard(n, scratch.data(), UsableEntryCount(scan.count));
  }
  due_cards.PutInPostingOrder();
  files = RequiredFiles{};

  EarlyLastStartChoice early = options.early;
  if (const std::optional<Date> last = EarlyLastStart(loaded.master); last && options.dialogs) {
    early = options.dialogs->Message(EarlyLastStartQuestion(*last, today), "",
                                     Dialogs::Buttons::kOkCancel,
                                     Dialogs::Icon::kQuestion) == Dialogs::Answer::kOk
                ? EarlyLastStartChoice::kPostFromIt
                : EarlyLastStartChoice::kStartFromToday;
  }

  // The postings and the new last-start date and remaining counts reach the files together or
  // not at all: a start that is killed or fails part-way never posts a day twice.
  CatchUpReport report;
  if (read_only) {
    // What fell due is posted by the program that may write, at its next start.
    loaded.DisplayDate = loaded.TodayDate;
    RepairWindowSettings(&loaded.master);
    if (options.report) *options.report = std::move(report);
    *session = std::move(loaded);
    if (backup_failure.empty()) return Status::Ok();
    return Status::Refused(std::string(kNoBackupMessage) + "\n" + backup_failure);
  }
  FileChange change(dir);
  bool master_changed = false;
  Status posted = PostDueDebits(&loaded, &change, &master_changed, early, &report, &due_cards);
  // A posting a full account refused does not stop the start; the others are all made.
  if (!posted.ok() && posted.code() != Status::Code::kRefused) return posted;
  // What the start posted is one undo step; a start that only moves the last-start date on is
  // none.
  const bool postedLines = change.FileNames() != std::vector<std::string>{kMasterFileName} &&
                           !change.empty();
  const StepRecorder step(change, DayStepName(today, "起動時の自動引落"), nullptr,
                          UndoStepKind::kStartUpPosting);
  PosixFileWriter disk;
  if (s = CommitFileChange(change, options.writer ? *options.writer : disk); !s.ok()) {
    return s.Prefixed("引落の記帳を書き込めませんでした。");
  }
  if (postedLines) {
    if (const Status kept = step.Record(change); !kept.ok()) {
      // The postings stand; only taking them back is lost, which the start says and goes on.
      posted = Status::Refused((posted.ok() ? "" : posted.message() + "\n") + kept.message());
    }
  }

  report.written = true;
  if (options.report) *options.report = std::move(report);
  if (s = LoadSeenFiles(dir, &loaded); !s.ok()) return s;
  loaded.DisplayDate = loaded.TodayDate;
  RepairWindowSettings(&loaded.master);
  *session = std::move(loaded);
  return posted;
}

Status SaveAllData(const Session& session) {
  if (!session.readOnlyReason.empty()) return Status::Ok();
  FileChange change(session.dataDir);
  change.WriteAt(kMasterFileName, 0, EncodeMasterRecord(session.master));
  // A count that makes no sense leaves its file alone; the rest is still saved, and that file
  // reported.
  const Status accountMarkers = WriteAccountEndMarkers(session.accountCounts, &change);
  const Status cardMarkers = WriteCardEndMarkers(session.cardCounts, &change);
  if (Status s = WriteClipboard(&change, session.clipboard); !s.ok()) return s;
  change.WriteAt(kLastAmountsFileName, 0, EncodeLastAmounts(session.lastAmounts));
  // A file the synchronisation replaced while the program ran keeps the newer contents.
  std::vector<std::string> replaced;
  if (Status s = LeaveOutReplacedFiles(session, &change, &replaced); !s.ok()) return s;
  PosixFileWriter disk;
  if (Status s = CommitFileChange(change, disk); !s.ok()) return s;
  if (!replaced.empty()) {
    return Status::Refused(ReplacedFilesText(session, replaced) +
                           "終了時の保存ではそのままにしました。");
  }
  return accountMarkers.ok() ? cardMarkers : accountMarkers;
}

bool SaveAllOrStay(const Session& session, Dialogs& dialogs) {
  for (;;) {
    const Status status = SaveAllData(session);
    if (status.ok()) return true;
    // The rest is saved and the newer files kept; trying again would change nothing.
    if (status.code() == Status::Code::kRefused) {
      dialogs.Message(status.message(), "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
      return true;
    }
    const Dialogs::Answer answer =
        dialogs.Message(std::string(kSaveAllFailedMessage) + "\n" + status.message() + "\n\n" +
                            kSaveAllRetryQuestion,
                        "", Dialogs::Buttons::kOkCancel, Dialogs::Icon::kCritical);
    if (answer != Dialogs::Answer::kOk) return false;
  }
}

Status CatchUpDataDir(const std::filesystem::path& dir, const Clock& clock,
                      const StartUpOptions& options) {
  DataDirLock lock;
  if (Status s = OpenDataDir(dir, clock.Today(), &lock); !s.ok()) return s;
  Session session;
  const Status started = StartUpData(dir, clock, &session, options);
  if (session.dataDir.empty()) return started;  // start-up did not finish
  if (Status s = SaveAllData(session); !s.ok()) {
    // The postings were written by start-up's own change before this save was tried.
    const int posted = options.report ? options.report->posted : -1;
    if (!options.report || !options.report->written) return s;
    return s.Prefixed(
        (posted == 0 ? std::string("記帳はありませんでした。")
                     : "引落の記帳" + (posted > 0 ? " " + std::to_string(posted) + " 件" : "") +
                           "はすべて書き込み済みです (もう一度入力しないでください)。") +
        "終了時の設定の保存だけができませんでした: ");
  }
  return started;
}

}  // namespace mirubo
