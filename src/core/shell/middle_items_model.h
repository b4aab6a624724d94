#pragma once

#include <array>
#include <string>
#include <vector>

#include "storage/records.h"
#include "storage/status.h"

namespace mirubo {

class Dialogs;
struct Session;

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
  Status StoreAndWrite();
  void ShowMajor(int major);

  Session& session_;
  Dialogs& dialogs_;
  std::vector<std::string> majorList_;
  std::array<std::string, kMiddleCount> names_;
  int shownMajor_ = 0;
  bool changed_ = false;
};

}  // namespace mirubo
