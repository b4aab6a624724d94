#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/program_name.h"
#include "debits/debit_posting.h"
#include "session/clock.h"
#include "session/session.h"
#include "storage/journal.h"
#include "storage/status.h"

namespace mirubo {

class Dialogs;

// The data directory: `--data-dir DIR`, else MIRUBO_DATA_DIR, else ~/.local/share/mirubo
// (XDG_DATA_HOME when set).
std::filesystem::path ResolveDataDir(const std::optional<std::string>& commandLineDir);

// How start-up settles what it cannot decide alone.
struct StartUpOptions {
  // A last start before 1980: with `dialogs` the user is asked; without, `early` decides.
  Dialogs* dialogs = nullptr;
  EarlyLastStartChoice early = EarlyLastStartChoice::kRefuse;
  // The file-system calls of the posting's write; the disk when not set.
  FileWriter* writer = nullptr;
  // When set, receives what the catch-up posted and what was refused.
  CatchUpReport* report = nullptr;
  // Why the folder opens read-only (OpenDataDir), else empty. Read-only, start-up writes
  // nothing: no backup, no posting, no last-start date; the session keeps the reason.
  std::string readOnlyReason;
};

// A start whose day's backup cannot be made (too little space, a folder that takes no new file)
// opens read-only: the title says kNoBackupReason, the message kNoBackupMessage and the cause.
inline constexpr const char* kNoBackupReason = "バックアップを作れません";
inline constexpr const char* kNoBackupMessage =
    "今日のバックアップを作れないため、読み取り専用で開きます。空き容量を増やしてから開き直すと、"
    "記入できます。";

// The question asked about a last start before 1980; OK posts from it, Cancel starts from today.
std::string EarlyLastStartQuestion(const Date& lastStart, const Date& today);

// The data steps of start-up, in order: the day's backup (BackUpDataDir); load the master record, the clipboard and the last
// amounts; upgrade; count the account and card files; read today from `clock`; post what fell
// due together with the new master record, all or nothing (CommitFileChange); set the display
// date; repair the window settings. A failure leaves the ledger files as they were found and
// *session untouched. Refused means start-up finished and *session is filled and usable, but
// postings to a full account were skipped, or today lies before the last start and nothing was
// posted, or the day's backup could not be made and the session is read-only (kNoBackupReason):
// the message is for the user. A today that is no date of the calendar (years 1 to
// 9999) is InvalidArgument.
Status StartUpData(const std::filesystem::path& dir, const Clock& clock, Session* session,
                   const StartUpOptions& options = {});

// The data steps of shut-down: master record, end markers, clipboard, last amounts, written
// together all or nothing; what did not change is not written, and nothing read-only. Files
// replaced while the program ran (Session::seenFiles) are left as they are, and the answer is then
// Refused naming them.
Status SaveAllData(const Session& session);

inline constexpr const char* kSaveAllFailedMessage = "データを保存できませんでした。";
inline constexpr const char* kSaveAllRetryQuestion =
    "OKでもう一度保存します。キャンセルで終了せずに戻ります。";

// Shut-down's save: SaveAllData until it succeeds (true) or the user, told of each failure,
// chooses to stay in the program rather than try again (false): the changes that wait for
// shut-down are then still in memory, never lost by quitting. Files left as they were because
// they were replaced are named once, and the program ends (true).
bool SaveAllOrStay(const Session& session, Dialogs& dialogs);

// Start-up and shut-down without a window (`mirubo-data catch-up`): OpenDataDir, StartUpData,
// SaveAllData, the lock held throughout. Refused from StartUpData still saves and is passed on.
Status CatchUpDataDir(const std::filesystem::path& dir, const Clock& clock,
                      const StartUpOptions& options = {});

}  // namespace mirubo
