#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/statement_reader.h"
#include "search/ledger_search.h"
#include "session/session.h"
#include "storage/date.h"
#include "storage/file_change.h"
#include "storage/records.h"
#include "storage/status.h"

// A read statement made into ledger lines: the preview (items proposed from the household's own
// history, rows already in the ledger marked), then the import as one change.
namespace mirubo {

// The imported rows' IDs (the file's own row IDs, where a format has them), one line each:
// target, date key and ID separated by tabs; an ID seen before marks its row as a duplicate.
inline constexpr const char* kImportedIdsFileName = "import_ids.txt";
// How far apart the dates of a row and a ledger line may be for the row to be that line.
inline constexpr int kDuplicateDays = 3;

struct ImportTarget {
  LedgerKind kind = LedgerKind::kCash;
  int number = 0;  // 1..15 for an account or a card

  friend bool operator==(const ImportTarget&, const ImportTarget&) = default;
};

// "cash", "kouzaN" or "cardN" (N 1..15); nothing for anything else.
std::optional<ImportTarget> ParseImportTarget(std::string_view text);
// The same words back ("cash", "kouza3", "card2").
std::string ImportTargetWord(const ImportTarget& target);

enum class ItemSource {
  kNone,       // no proposal: the user picks the items
  kFile,       // the file's own items (an export of another ledger), where this household has them
  kSameStore,  // the items last used for the same store text
  kSameWords,  // the items last used for a text sharing a word
  kChosen,     // chosen by the user in the preview
};

struct ImportRow {
  int fileRow = 0;
  Date date;
  std::string text;    // the statement's text (NFKC)
  int64_t amount = 0;  // positive: money in; negative: money out (a purchase on a card)
  std::string id;
  std::string majorItem;
  std::string middleItem;
  std::string minorItem;  // the text cut to the target's minor-item field
  ItemSource source = ItemSource::kNone;
  bool duplicate = false;  // already in the ledger: comes unticked
  bool ticked = true;
  Date debitDate;  // a card purchase's debit date by the card's rule
  // The debit date the statement gives where it differs from debitDate.
  std::optional<Date> statementDebitDate;
};

struct ImportPreview {
  ImportTarget target;
  std::string targetName;  // "現金", the account's or the card's name
  std::string presetName;
  std::vector<ImportRow> rows;
  std::optional<int64_t> statementTotalOut;
  std::optional<int64_t> statementTotalIn;
  std::vector<std::string> unreadable;
  // Whether card purchases take the statement's debit date where it gives one that differs.
  bool useStatementDebitDates = false;
};

// What the preview reads of the data folder is what the search reads: its files, the names and
// entry counts the session keeps, and today (the end of the cash book's ten years).
using ImportSource = SearchSource;

// The preview of `statement` into `target`. Reads every ledger once for the history. Refused
// for an account or a card that has no name (the household does not keep it); a file that
// cannot be read fails with its name.
Status BuildImportPreview(const ImportSource& source, const Statement& statement,
                          const ImportTarget& target, ImportPreview* preview);

// The ticked rows' sums: money in and money out.
struct ImportTotals {
  int rows = 0;
  int64_t in = 0;
  int64_t out = 0;
};
ImportTotals TickedTotals(const ImportPreview& preview);

struct ImportOutcome {
  int imported = 0;
  // Ticked rows that do not fit, by row: "12行目: ...".
  std::vector<std::string> refused;
  std::array<int16_t, kAccountCount> accountCounts{};
  std::array<int16_t, kCardCount> cardCounts{};
  bool written = false;
};

// Gathers the ticked rows into `change`: cash lines on their days (30 a day at most), account
// entries or card purchases after the last (999 a file at most), and their IDs. Rows that do not
// fit are listed in outcome->refused and left out; every other row is gathered.
Status PlanImport(const ImportSource& source, const ImportPreview& preview, FileChange* change,
                  ImportOutcome* outcome);

// Plans the import and writes it as one change, kept as one undo step ("明細の取り込み 現金 12件");
// the session's entry counts follow when it is written. Nothing is written when no row fits.
Status CommitImport(Session* session, const ImportPreview& preview, ImportOutcome* outcome);

// The preview as text: one row a line (row, date, text, amount, items, marks), then the totals.
std::string ImportPreviewText(const ImportPreview& preview);

}  // namespace mirubo
