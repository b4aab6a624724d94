#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/screen_id.h"
#include "storage/date.h"
#include "storage/file_change.h"
#include "storage/manifest.h"
#include "storage/records.h"
#include "storage/status.h"

namespace mirubo {

class FileWriter;

// The ledgers a line can belong to: the cash book, an account (1..15) or a card's purchases
// (1..15).
enum class LedgerKind { kCash, kAccount, kCard };

// A line of a ledger that the next ledger editor to open shows and stands on (a search hit): the
// cash editor opens on `date` with the cursor on line `row` of the day; the account and card
// editors open on ledger `number` with the cursor on entry `row`.
struct LedgerPlace {
  LedgerKind kind = LedgerKind::kCash;
  int number = 0;
  Date date;
  int row = 1;
};

// What the screens share from start-up to shut-down. One object, made by start-up and handed to
// every model that needs it; ledger data itself is read from the files when a screen needs it.
struct Session {
  std::filesystem::path dataDir;
  MasterRecord master;
  LastAmounts lastAmounts;
  ClipboardRecord clipboard;
  std::array<int16_t, kAccountCount> accountCounts{};  // account n at index n - 1
  std::array<int16_t, kCardCount> cardCounts{};        // card n at index n - 1
  Date TodayDate;
  Date DisplayDate;
  ScreenId CurrentScreen = ScreenId::kNone;
  bool EntrySequenceActive = false;
  bool OpenedFromViewer = false;
  // The account the account editor shows (1..15); kept for the run so that the editor reopens on
  // the account last shown.
  int shownAccount = 1;
  // The card the card purchase screen shows (1..15), kept for the run in the same way.
  int shownCard = 1;
  // Set by a screen that hands over to an editor on a line; the editor takes it as it opens.
  std::optional<LedgerPlace> placeToOpen;
  // The automatic debit (1..20) 自動引落の設定 is to stand on as it next opens, set by the lists
  // of debits.
  std::optional<int> debitToOpen;
  // The file-system calls under the changes that touch several files; the disk when not set.
  FileWriter* writer = nullptr;
  // Why the data folder is open read-only (another computer uses it, ...); empty when it may be
  // written. Read-only, nothing is written: CommitSessionChange refuses every change that would
  // alter a file.
  std::string readOnlyReason;
  // The data files as this program last read or wrote them (start-up fills it, every commit
  // notes what it wrote). A change that would write over a file that stands otherwise on the
  // disk (a synchronisation tool put the other computer's copy in its place) is refused.
  // Not set, nothing is compared.
  std::shared_ptr<Manifest> seenFiles;
};

// The main window's title says so while the folder is open read-only.
inline constexpr const char* kReadOnlyTitle = "読み取り専用";

// "読み取り専用で開いているため保存できません (REASON)": the answer to a change of a read-only
// session.
std::string ReadOnlyRefusal(const Session& session);

// The place a ledger editor of `kind` is to open on, taken out of the session: a place left for
// another kind of editor is dropped, so that it never reaches a later opening.
std::optional<LedgerPlace> TakePlaceToOpen(Session& session, LedgerKind kind);

// "… はミルボが読み込んだ後に、ほかで書き換えられています": a save refused over a file replaced
// under the running program begins so, after the file in the household's words.
inline constexpr const char* kReplacedFileText =
    " は、このミルボが読み込んだ後にほかで書き換えられています (同期ツールなど)。";

// The data files of `change` that were replaced since the session last read or wrote them
// (FilesChangedSince) are taken out of it, their names put in *replaced: for the shut-down save,
// which then writes the rest and keeps the newer files.
Status LeaveOutReplacedFiles(const Session& session, FileChange* change,
                             std::vector<std::string>* replaced);

// "普通預金 (kouza3.dat) は、このミルボが読み込んだ後にほかで書き換えられています …": what a
// save says of the files it did not write over.
std::string ReplacedFilesText(const Session& session, const std::vector<std::string>& replaced);

// Writes `change` all or nothing (CommitFileChange) through the session's writer. Refused,
// writing nothing, when a data file it would alter is not as the session last read or wrote it
// (seenFiles), naming the files in the household's words. A failure's
// message begins with the files the change was to write; *written tells whether the files hold
// the change (or will once the next start finishes it) rather than being as they were.
Status CommitSessionChange(const Session& session, const FileChange& change, bool* written);

}  // namespace mirubo
