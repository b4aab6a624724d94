#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "settings/category_rename.h"
#include "storage/records.h"
#include "storage/status.h"

namespace mirubo {

class Dialogs;
struct Session;

inline constexpr const char* kMiddleItemsCaption = "中項目の設定";
inline constexpr const char* kRenameMiddleLinesQuestion =
    "明細の中項目も新しい名前に変えますか？（ｷｬﾝｾﾙ：項目の名前だけを変えます）";

// The middle-item dialog `Form4` ("中項目の設定"): the list `List1` of the 19 major items and the
// 19 middle names of the shown major item. The master file is written when the list moves to
// another major item after a change, and on OK.
class MiddleItemsModel {
 public:
  // Opening: the list holds the major names and its first item is selected, showing major 0.
  MiddleItemsModel(Session& session, Dialogs& dialogs);

  const std::vector<std::string>& MajorList() const { return majorList_; }
  int ShownMajor() const { return shownMajor_; }
  const std::string& Name(int item) const { return names_.at(item); }
  bool Changed() const { return changed_; }

  // Typing in box `item` sets the changed flag; the text is cut to what the field holds.
  void SetName(int item, const std::string& text);

  // Selecting major item `major` in the list. After a change the shown major's names are stored
  // and the master file is written first; then the selected major's names are shown. A write that
  // fails is reported to the user and returned; the list still moves on (the names stay in the
  // record for shut-down to write).
  Status SelectMajor(int major);

  // "ＯＫ(&O)": stores the shown names and writes the master file, changed or not.
  Status Ok();

 private:
  // Writes the shown major's names. When a middle item renamed here is carried by lines already
  // entered, the user is told how many and asked (OK) to rename them too, in the same change as
  // the master file; while a ledger screen is open, only told.
  Status StoreAndWrite();
  // Asks about the lines that keep a renamed middle item's old name; true (with them gathered in
  // pending_) when they are to be renamed.
  bool AskToRenameLines();
  void ShowMajor(int major);

  Session& session_;
  Dialogs& dialogs_;
  std::vector<std::string> majorList_;
  std::array<std::string, kMiddleCount> names_;
  int shownMajor_ = 0;
  bool changed_ = false;
  std::unique_ptr<LinesToRename> pending_;
};

}  // namespace mirubo
