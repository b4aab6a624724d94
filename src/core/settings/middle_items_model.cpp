/*
 * Edits the 19 middle names of one major item at a time. It writes them to the master file when
 * the list leaves a major after typing, and on OK. names_ holds the shown major's copy; typing
 * sets changed_, and ShowMajor clears it. StoreAndWrite asks AskToRenameLines whether lines
 * carrying old names should follow. pending_ holds the gathered lines only between that question
 * and the commit.
 */
#include "settings/middle_items_model.h"

#include <memory>
#include <utility>
#include <vector>

#include "session/dialogs.h"
#include "session/master_write.h"
#include "session/session.h"
#include "session/undo.h"
#include "settings/category_rename.h"
#include "settings/major_items_model.h"
#include "storage/master_file.h"
#include "storage/text_helpers.h"

namespace mirubo {

MiddleItemsModel::MiddleItemsModel(Session& session, Dialogs& dialogs)
    : session_(session), dialogs_(dialogs) {
  for (int i = 0; i < kMajorCount; ++i) majorList_.push_back(session_.master.majorNames[i]);
  ShowMajor(0);
}

void MiddleItemsModel::SetName(int item, const std::string& text) {
  names_.at(item) = FitCategoryName(text);
  changed_ = true;
}

Status MiddleItemsModel::SelectMajor(int major) {
  if (major < 0 || major >= kMajorCount) return Status::InvalidArgument("no such major item");
  Status status;
  // Without typing nothing is written. A failed write still lets the list move on, and its status
  // is returned.
  if (changed_) status = StoreAndWrite();
  ShowMajor(major);
  return status;
}

Status MiddleItemsModel::Ok() { return StoreAndWrite(); }

Status MiddleItemsModel::StoreAndWrite() {
  // This must run before the names go into the record, since it compares the record's old names
  // with names_.
  const bool renameLines = AskToRenameLines();
  for (int j = 0; j < kMiddleCount; ++j) session_.master.middleNames[shownMajor_][j] = names_[j];
  // Names only: WriteMasterNow writes the master file at once.
  if (!renameLines) return WriteMasterNow(session_, dialogs_);
  // The lines and the master file change together, all or nothing.
  LinesToRename& found = *pending_;
  // Only the shown major's row is copied into found.master, which keeps the automatic debits
  // renamed by the search.
  found.master.middleNames[shownMajor_] = session_.master.middleNames[shownMajor_];
  found.change.WriteAt(kMasterFileName, 0, EncodeMasterRecord(found.master));
  bool written = false;
  Status status =
      CommitSessionStep(session_, found.change, "中項目の設定", &written, &session_.master);
  if (written) {
    session_.master = std::move(found.master);
    session_.clipboard = found.clipboard;
  } else {
    // As a failed write of the names alone: they stay in memory for shut-down to write.
    dialogs_.Message(std::string(kRenameFailedMessage) + "\n" + status.message(), "",
                     Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
  // The gathered lines are dropped whether or not the commit was written, so a later store
  // searches afresh.
  pending_.reset();
  return status;
}

bool MiddleItemsModel::AskToRenameLines() {
  pending_.reset();
  const std::string& major = session_.master.majorNames[shownMajor_];
  std::vector<ItemRename> renames;
  for (int j = 0; j < kMiddleCount; ++j) {
    const std::string& before = session_.master.middleNames[shownMajor_][j];
    // An item under a blank major name, or with a blank old or new name, is never searched for.
    if (TrimRight(major).empty() || TrimRight(before).empty() || TrimRight(names_[j]).empty() ||
        SameName(before, names_[j], kCategoryNameBytes) == 1) {
      continue;
    }
    renames.push_back({shownMajor_, before, names_[j], j, major});
  }
  if (renames.empty()) return false;
  auto found = std::make_unique<LinesToRename>(session_.dataDir);
  // A search that fails or finds no line falls back silently to storing the names alone.
  if (!FindLinesToRename(session_, renames, found.get()).ok() || found->total == 0) return false;
  const std::string text =
      "「" + TrimRight(major) + "」の中項目\n" + RenamedLinesText(renames, *found) + "\n" +
      kOldNameLinesMessage + "\n";
  // A ledger screen keeps its lines in memory and would write the old names back over the files.
  if (session_.CurrentScreen != ScreenId::kNone) {
    // With a ledger screen open the user is only told. The names are then stored without the
    // lines.
    dialogs_.Message(text + kCloseScreenFirstMessage, kMiddleItemsCaption, Dialogs::Buttons::kOk,
                     Dialogs::Icon::kInformation);
    return false;
  }
  // Cancel here means names only, as the question says, not staying in the dialog.
  if (dialogs_.Message(text + kRenameMiddleLinesQuestion, kMiddleItemsCaption,
                       Dialogs::Buttons::kOkCancel,
                       Dialogs::Icon::kQuestion) != Dialogs::Answer::kOk) {
    return false;
  }
  pending_ = std::move(found);
  return true;
}

void MiddleItemsModel::ShowMajor(int major) {
  // Switching majors discards nothing already stored, because the names were written before this
  // runs.
  for (int j = 0; j < kMiddleCount; ++j) names_[j] = session_.master.middleNames[major][j];
  shownMajor_ = major;
  changed_ = false;
}

}  // namespace mirubo
