/*
 * Keeps a working copy of one major item's middle names. SelectMajor and Ok copy it back into the
 * session's master record and write the file; ShowMajor then reloads the copy and clears the
 * changed flag.
 */
#include "shell/middle_items_model.h"

#include "session/master_write.h"
#include "session/session.h"
#include "shell/major_items_model.h"

namespace mirubo {

MiddleItemsModel::MiddleItemsModel(Session& session, Dialogs& dialogs)
    : session_(session), dialogs_(dialogs) {
  // The list is copied once at opening, so renaming a major item later does not reach it.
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
  if (changed_) status = StoreAndWrite();
  ShowMajor(major);
  return status;
}

Status MiddleItemsModel::Ok() { return StoreAndWrite(); }

Status MiddleItemsModel::StoreAndWrite() {
  // Stores under shownMajor_, so this must run before ShowMajor moves to another item.
  for (int j = 0; j < kMiddleCount; ++j) session_.master.middleNames[shownMajor_][j] = names_[j];
  return WriteMasterNow(session_, dialogs_);
}

void MiddleItemsModel::ShowMajor(int major) {
  for (int j = 0; j < kMiddleCount; ++j) names_[j] = session_.master.middleNames[major][j];
  shownMajor_ = major;
  changed_ = false;
}

}  // namespace mirubo
