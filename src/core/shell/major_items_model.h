#pragma once

#include <array>
#include <string>

#include "storage/records.h"

namespace mirubo {

// The text boxes of the category dialogs take what the 12-byte name fields hold: at most 12
// bytes of CP932 (12 half-width or 6 full-width characters), so nothing typed is lost on saving.
inline constexpr size_t kCategoryNameBytes = 12;

// Cuts a typed category name to what its field holds.
std::string FitCategoryName(const std::string& text);

// The major-item dialog `Form3` ("大項目の設定"): 19 names, each marked income ("+") or expense
// ("-"). Edits stay in the dialog until OK, which puts them into the master record in memory
// only; the master file is written with the next write of the record.
class MajorItemsModel {
 public:
  explicit MajorItemsModel(MasterRecord& record);

  const std::string& Name(int item) const { return names_.at(item); }
  bool IsIncome(int item) const { return income_.at(item); }

  // Typing in box `item`; the text is cut to what the field holds.
  void SetName(int item, const std::string& text);
  // Option "+" (true) or "-" (false) of `item`.
  void SetIncome(int item, bool income);

  // "ＯＫ(&O)": names and flags ("1" income, "0" expense) into the record.
  void Ok();

 private:
  MasterRecord& record_;
  std::array<std::string, kMajorCount> names_;
  std::array<bool, kMajorCount> income_{};
};

// True when an income flag reads as the number 1 (leading blanks and a "+" allowed, the number
// ends at the first character that is not a digit).
bool IncomeFlagSet(const std::string& flag);

}  // namespace mirubo
