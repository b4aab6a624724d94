/*
 * Finds every record that carries a renamed item's old name and prepares its renamed copy without
 * writing anything. FindLinesToRename scans the month files in name order, then the account and
 * card ledgers, then copies of the session's clipboard and master record; each matching record is
 * renamed, counted under the first rename it matches and, for files, re-encoded and queued in
 * found->change as a write at its own slot offset. Budget rows in the copied master record are
 * renamed but not counted. RenamedLinesText turns the counts into the list the dialogs show.
 */
#include "settings/category_rename.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <string_view>
#include <system_error>

#include "accounts/account_file.h"
#include "cards/card_file.h"
#include "storage/ledger_slots.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
#include "storage/slot_file.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

// Name widths passed to SameName: major names compare over 12 bytes, middle names over the widest
// field, 20.
constexpr int kItemNameWidth = 12;
constexpr int kMiddleFieldWidth = 20;  // the widest middle item field (cash lines, accounts)

// "mirubo." and three digits: a cash month file.
bool IsMonthFileName(std::string_view name) {
  constexpr std::string_view kPrefix = "mirubo.";
  // "mirubo.123" passes; "mirubo.12", "mirubo.1234" and "mirubo.12a" do not.
  if (name.size() != kPrefix.size() + 3 || !name.starts_with(kPrefix)) return false;
  return std::all_of(name.begin() + kPrefix.size(), name.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

bool Carries(const ItemRename& rename, const std::string& major, const std::string& middle) {
  // A major rename matches on the major item alone; a middle rename needs both the major item's
  // name and the middle item's old name.
  if (rename.middle < 0) return SameName(major, rename.oldName, kItemNameWidth) == 1;
  return SameName(major, rename.majorName, kItemNameWidth) == 1 &&
         SameName(middle, rename.oldName, kMiddleFieldWidth) == 1;
}

// Renames `line` when it carries an old name, counting it; whether it did.
template <typename Line>
bool Rename(const std::vector<ItemRename>& renames, Line* line, LinesToRename* found) {
  // The first matching rename wins, so a line is counted and renamed at most once even if several
  // renames match it.
  for (size_t r = 0; r < renames.size(); ++r) {
    if (!Carries(renames[r], line->majorItem, line->middleItem)) continue;
    ++found->lines[r];
    ++found->total;
    (renames[r].middle < 0 ? line->majorItem : line->middleItem) = renames[r].newName;
    return true;
  }
  return false;
}

Status RenameInMonthFile(const std::filesystem::path& dir, const std::string& name,
                         const std::vector<ItemRename>& renames, LinesToRename* found) {
  std::vector<uint8_t> bytes;
  if (Status s = ReadWholeFile(dir / name, &bytes, kMonthFileSize); !s.ok()) {
    return s.Prefixed(name + ": ");
  }
  // Only whole day records are read, and never more than the file's slot count; a short trailing
  // piece is skipped.
  const size_t days = std::min<size_t>(bytes.size() / kDayRecordSize, kMonthFileSlots);
  for (size_t d = 0; d < days; ++d) {
    const size_t slot = d * kDayRecordSize;
    DayRecord day = DecodeDayRecord(std::span<const uint8_t>(bytes).subspan(slot, kDayRecordSize));
    for (int i = 0; i < day.entryCount; ++i) {
      CashEntry& entry = day.entries[i];
      if (!Rename(renames, &entry, found)) continue;
      // Only the changed entry is re-encoded, into a zero-filled buffer, and queued at the day's
      // offset plus that entry's offset, so the rest of the day record keeps its bytes.
      std::vector<uint8_t> encoded(kCashEntrySize, 0);
      EncodeCashEntry(entry, encoded.data());
      found->change.WriteAt(name, slot + kDayEntries.At(static_cast<size_t>(i)),
                            std::move(encoded));
    }
  }
  return Status::Ok();
}

Status RenameInMonthFiles(const Session& session, const std::vector<ItemRename>& renames,
                          LinesToRename* found) {
  std::vector<std::string> names;
  // The error_code overloads report a failed listing as a status instead of throwing.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(session.dataDir, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsMonthFileName(name)) names.push_back(name);
  }
  if (ec) return Status::IoError(session.dataDir.string() + ": " + ec.message());
  // Directory order is unspecified; sorting makes the scan, and the order of queued writes, follow
  // the file names.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (Status s = RenameInMonthFile(session.dataDir, name, renames, found); !s.ok()) return s;
  }
  return Status::Ok();
}

// The entries of the ledger files, accounts or cards alike: `Format` names the file, loads its
// records up to the count and encodes one record (its bytes at the start of the slot).
template <typename Records, typename Format>
Status RenameInLedgers(const std::filesystem::path& dir, std::span<const int16_t> counts,
                       const std::vector<ItemRename>& renames, const Format& format,
                       LinesToRename* found) {
  // Ledgers are numbered from 1; counts[n - 1] is how many records ledger n holds.
  for (int n = 1; n <= static_cast<int>(counts.size()); ++n) {
    Records records;
    const Status s = format.load(dir, n, counts[n - 1], &records);
    // A ledger with no file is skipped rather than failing the search.
    if (s.code() == Status::Code::kNotFound) continue;
    if (!s.ok()) return s.Prefixed(format.fileName(n) + ": ");
    for (size_t i = 0; i < records.size(); ++i) {
      if (!Rename(renames, &records[i], found)) continue;
      std::vector<uint8_t> encoded(format.recordSize, 0);
      format.encode(records[i], encoded.data());
      // The record is written at the start of its slot, i * slotSize bytes in; any slot bytes past
      // recordSize stay.
      found->change.WriteAt(format.fileName(n), i * format.slotSize, std::move(encoded));
    }
  }
  return Status::Ok();
}

template <typename Record, typename Records>
struct LedgerFormat {
  std::string (*fileName)(int);
  Status (*load)(const std::filesystem::path&, int, int, Records*);
  void (*encode)(const Record&, uint8_t*);
  size_t recordSize;
  size_t slotSize;
};

}  // namespace

std::string RenamedLinesText(const std::vector<ItemRename>& renames, const LinesToRename& found) {
  const bool counted = found.lines.size() == renames.size();
  std::string text;
  for (size_t r = 0; r < renames.size(); ++r) {
    if (counted && found.lines[r] == 0) continue;
    text += "「" + TrimRight(renames[r].oldName) + "」→「" + TrimRight(renames[r].newName) + "」";
    if (counted) text += "　" + std::to_string(found.lines[r]) + " 件";
    text += "\n";
  }
  return text;
}

Status FindLinesToRename(const Session& session, const std::vector<ItemRename>& renames,
                         LinesToRename* found) {
  // Counts start at zero for each rename; the clipboard and master record are copies, so the
  // session itself is not changed here.
  found->lines.assign(renames.size(), 0);
  found->total = 0;
  found->clipboard = session.clipboard;
  found->master = session.master;
  // A failure returns at once, leaving found partly filled.
  if (Status s = RenameInMonthFiles(session, renames, found); !s.ok()) return s;
  const LedgerFormat<AccountRecord, AccountLedger> accounts{
      AccountFileName, LoadAccountLedger, EncodeAccountRecord, kAccountRecordSize,
      kAccountSlotSize};
  if (Status s = RenameInLedgers<AccountLedger>(session.dataDir, session.accountCounts, renames,
                                                accounts, found);
      !s.ok()) {
    return s;
  }
  const LedgerFormat<CardRecord, CardPurchases> cards{CardFileName, LoadCardPurchases,
                                                      EncodeCardRecord, kCardSlotSize,
                                                      kCardSlotSize};
  if (Status s = RenameInLedgers<CardPurchases>(session.dataDir, session.cardCounts, renames,
                                                cards, found);
      !s.ok()) {
    return s;
  }
  // Counts are clamped to the array sizes, so a damaged count cannot index past them.
  const int clipped = std::clamp<int>(found->clipboard.clipCount, 0, kClipboardCapacity);
  for (int i = 0; i < clipped; ++i) Rename(renames, &found->clipboard.clipEntries[i], found);
  const int debits = std::clamp<int>(found->master.debitCount, 0, kDebitSlots);
  for (int i = 0; i < debits; ++i) Rename(renames, &found->master.debits[i], found);
  // A budget row follows its major item's name (a setting, not a line: not counted).
  const int budgetRows = ClampedBudgetRowCount(found->master);
  // Only major renames touch budget rows; the first match renames a row, and it is not added to
  // any count.
  for (BudgetRow& row : std::span(found->master.budgetRows).first(budgetRows)) {
    for (const ItemRename& rename : renames) {
      if (rename.middle < 0 && Carries(rename, row.majorItem, {})) {
        row.majorItem = rename.newName;
        break;
      }
    }
  }
  return Status::Ok();
}

}  // namespace mirubo
