/*
 * Reads a statement file, matches it to an import preset, previews its rows against one ledger of
 * a data directory and, unless the run is dry, commits them. The steps keep a fixed order. The
 * file is read first. The directory is locked and any half-written earlier change is recovered
 * before any ledger is read, so the preview sees finished data. Each step returns its Status at
 * once, with no later step run.
 */
#include "app/data_import.h"

#include "app/data_csv.h"
#include "app/data_dir_lock.h"
#include "import/statement_import.h"
#include "storage/journal.h"

namespace mirubo {

Status ImportIntoDataDir(const std::filesystem::path& dir, const ImportCommand& command,
                         const Date& today, ImportCommandResult* result) {
  *result = ImportCommandResult{};
  std::string bytes;
  if (Status s = ReadStatementFile(command.file, &bytes); !s.ok()) return s;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    return Status::NotFound("データフォルダ " + dir.string() + " がありません");
  }
  // Declared outside the branch, so a taken lock is held until the function returns, through the
  // commit.
  DataDirLock lock;
  // A dry run takes no lock and recovers no journal; it only reads.
  if (!command.dryRun) {
    if (Status s = lock.Acquire(dir); !s.ok()) return s;
    PosixFileWriter disk;
    JournalRecovery recovered = JournalRecovery::kNone;
    if (Status s = RecoverJournal(dir, disk, &recovered); !s.ok()) {
      return s.Prefixed("前回の書きかけの変更を書き終えられません: ");
    }
  }
  std::vector<ImportPreset> presets;
  if (Status s = LoadImportPresets(dir, &presets); !s.ok()) return s;
  Statement statement;
  if (Status s = ReadStatement(bytes, presets, command.preset, &statement); !s.ok()) return s;
  // An explicit --into wins; otherwise the target comes from the statement. For example, an empty
  // --into with a statement naming "card2" imports into card2.
  const std::string into = command.into.empty() ? statement.into : command.into;
  if (into.empty()) {
    return Status::InvalidArgument("取り込み先を --into cash, kouzaN, cardN で指定してください");
  }
  const std::optional<ImportTarget> target = ParseImportTarget(into);
  if (!target) {
    return Status::InvalidArgument("取り込み先 \"" + into +
                                   "\" は cash, kouza1〜kouza15, card1〜card15 のどれでもありません");
  }
  Session session;
  session.dataDir = dir;
  session.TodayDate = today;
  if (Status s = ReadLedgerCounts(dir, &session.master, &session.accountCounts,
                                  &session.cardCounts);
      !s.ok()) {
    return s;
  }
  ImportPreview preview;
  if (Status s = BuildImportPreview(SearchSourceOf(session), statement, *target, &preview);
      !s.ok()) {
    return s;
  }
  // Set on the already-built preview, so both the preview text and the commit see it.
  preview.useStatementDebitDates = command.statementDebitDates;
  result->preview = ImportPreviewText(preview);
  if (command.dryRun) return Status::Ok();
  ImportOutcome outcome;
  const Status s = CommitImport(&session, preview, &outcome);
  // Refused rows are handed back before the status is checked, so they reach the caller even when
  // the commit fails; `imported` is set only on success.
  result->refused = outcome.refused;
  if (!s.ok()) return s;
  result->imported = outcome.imported;
  return Status::Ok();
}

}  // namespace mirubo
