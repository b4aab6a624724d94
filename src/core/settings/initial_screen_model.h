#pragma once

#include "storage/records.h"

namespace mirubo {

// The initial-screen dialog `Form_Syoki` ("初期表示画面の設定"): which screen start-up opens after
// the menu screen, `初期表示画面` 0 (メニュー), 1 (cash editor) or 2 (cash viewer).
class InitialScreenModel {
 public:
  static constexpr int kOptionCount = 3;

  // Opening: a stored value outside 0 to 2 becomes 0, in the record too.
  explicit InitialScreenModel(MasterRecord& record);

  int Selected() const { return selected_; }
  // Sets option `index` (0 to 2); other values are ignored.
  void Select(int index);
  // "OK(&O)": `初期表示画面` becomes the set option; it is written with the master record at
  // shut-down.
  void Ok();

 private:
  MasterRecord& record_;
  int selected_;
};

}  // namespace mirubo
