/*
 * Edits the major-item names and income flags of the session's master record. On OK it also
 * handles lines already entered under a renamed item. The constructor copies names and parsed
 * flags into the dialog's own arrays, and SetName and SetIncome change only those copies. Ok
 * compares the copies with the record and counts the lines that still carry an old name. Then,
 * through Dialogs, it either stores the names into the record alone or commits one file change
 * that rewrites those lines and the master file together.
 */
#include "settings/major_items_model.h"

#include <cctype>
#include <utility>
#include <vector>

#include "session/dialogs.h"
#include "session/session.h"
#include "session/undo.h"
#include "settings/category_rename.h"
#include "storage/master_file.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {

std::string FitCategoryName(const std::string& text) {
  return CutToCp932Width(text, kCategoryNameBytes);
}

bool IncomeFlagSet(const std::string& flag) {
  // Leading blanks and one '+' are skipped before the digits are read.
  size_t i = 0;
  while (i < flag.size() && flag[i] == ' ') ++i;
  if (i < flag.size() && flag[i] == '+') ++i;
  long value = 0;
  bool any_digit = false;
  // The value < 10 test stops reading once a second significant digit is in. So "10" reads as 10,
  // which is not 1; "01" reads 0 then 1 and is true; "1x" stops at 'x' and is true.
  for (; i < flag.size() && std::isdigit(static_cast<unsigned char>(flag[i])) && value < 10; ++i) {
    value = value * 10 + (flag[i] - '0');
    any_digit = true;
  }
  return any_digit && value == 1;
}

MajorItemsModel::MajorItemsModel(Session& session, Dialogs& dialogs)
    : session_(session), dialogs_(dialogs), record_(session.master) {
  for (int i = 0; i < kMajorCount; ++i) {
    names_[i] = record_.majorNames[i];
    income_[i] = IncomeFlagSet(record_.incomeFlags[i]);
  }
}

void MajorItemsModel::SetName(int item, const std::string& text) {
  names_.at(item) = FitCategoryName(text);
}

void MajorItemsModel::SetIncome(int item, bool income) { income_.at(item) = income; }

void MajorItemsModel::StoreNames(MasterRecord* record) const {
  for (int i = 0; i < kMajorCount; ++i) {
    record->majorNames[i] = names_[i];
    record->incomeFlags[i].assign(1, income_[i] ? '1' : '0');
  }
}

bool MajorItemsModel::Ok() {
  std::vector<ItemRename> renames;
  for (int i = 0; i < kMajorCount; ++i) {
    const std::string& before = record_.majorNames[i];
    // A blank old or new name is never a rename, so filling or clearing a slot is stored without
    // searching any lines.
    if (TrimRight(before).empty() || TrimRight(names_[i]).empty()) continue;
    // SameName returning 1 means the names match over the 12-byte field, so items left unchanged
    // are skipped.
    if (SameName(before, names_[i], kCategoryNameBytes) == 1) continue;
    renames.push_back({i, before, names_[i], -1, ""});
  }
  LinesToRename found(session_.dataDir);
  Status status = renames.empty() ? Status::Ok() : FindLinesToRename(session_, renames, &found);
  // With no rename, or a search that found no line, only the record changes and the dialog closes.
  if (renames.empty() || (status.ok() && found.total == 0)) {
    StoreNames(&record_);
    return true;
  }

  // After a failed search the per-rename counts are dropped, so the text lists none of them.
  if (!status.ok()) found.lines.clear();
  std::string text = RenamedLinesText(renames, found);
  // A ledger screen keeps its lines in memory and would write the old names back over the files.
  const bool screenOpen = session_.CurrentScreen != ScreenId::kNone;
  if (!status.ok()) {
    text += "\n明細を読めなかったため、古い名前の明細を数えられませんでした。\n" + status.message();
  } else {
    text += std::string("\n") + kOldNameLinesMessage + "\n" +
            (screenOpen ? kCloseScreenFirstMessage : "明細の名前も変えますか？");
  }
  // If the lines could not be counted or a ledger screen is open, only the names-only OK/Cancel
  // question is offered.
  if (!status.ok() || screenOpen) {
    // Only the names can change now: OK renames the items alone, Cancel goes back to the dialog.
    if (dialogs_.Message(text + "\n\n" + kRenameNamesOnlyQuestion, kMajorItemsCaption,
                         Dialogs::Buttons::kOkCancelSafe,
                         Dialogs::Icon::kQuestion) != Dialogs::Answer::kOk) {
      return false;
    }
    StoreNames(&record_);
    return true;
  }
  const int answer = dialogs_.ThreeButtonPrompt(kMajorItemsCaption, text, kRenameLinesButton,
                                                kRenameNameOnlyButton, kRenameCancelButton);
  // Answer 1 is the second button, which renames the items alone. Any answer other than 0 or 1
  // keeps the dialog open.
  if (answer == 1) {
    StoreNames(&record_);
    return true;
  }
  if (answer != 0) return false;

  // The new names go into found.master, which already holds the renamed automatic debits. That
  // record is encoded into the change at offset 0 of the master file, so the lines and the master
  // commit as one step.
  StoreNames(&found.master);
  found.change.WriteAt(kMasterFileName, 0, EncodeMasterRecord(found.master));
  bool written = false;
  status = CommitSessionStep(session_, found.change, "大項目の設定", &written, &session_.master);
  // When nothing was written, neither the files nor the session record changed, and the dialog
  // stays open.
  if (!written) {
    dialogs_.Message(std::string(kRenameFailedMessage) + "\n" + status.message(), "",
                     Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return false;
  }
  // Only after a successful commit does the session take the gathered master record and clipboard.
  session_.master = std::move(found.master);
  session_.clipboard = found.clipboard;
  return true;
}

}  // namespace mirubo
