#pragma once

#include <array>
#include <string>

#include "storage/records.h"

namespace mirubo {

class Dialogs;
struct Session;

inline constexpr const char* kMajorItemsCaption = "大項目の設定";
inline constexpr const char* kRenameLinesButton = "明細も変える";
inline constexpr const char* kRenameNameOnlyButton = "名前だけ変える";
inline constexpr const char* kRenameCancelButton = "ｷｬﾝｾﾙ";
inline constexpr const char* kRenameNamesOnlyQuestion = "項目の名前だけを変えますか？";
inline constexpr const char* kRenameFailedMessage =
    "明細の項目名を変えられませんでした。項目名もまだ変えていません。";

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
  MajorItemsModel(Session& session, Dialogs& dialogs);

  const std::string& Name(int item) const { return names_.at(item); }
  bool IsIncome(int item) const { return income_.at(item); }

  // Typing in box `item`; the text is cut to what the field holds.
  void SetName(int item, const std::string& text);
  // Option "+" (true) or "-" (false) of `item`.
  void SetIncome(int item, bool income);

  // "ＯＫ(&O)": names and flags ("1" income, "0" expense) into the record. When an item renamed
  // here is carried by lines already entered (which keep their names, and so drop out of its
  // charts and totals), the user is told how many and asked: "明細も変える" renames those lines
  // with the items in one change of every file concerned and the master file, all or nothing
  // (while no ledger screen holds lines in memory); "名前だけ変える" renames the items alone;
  // "ｷｬﾝｾﾙ" goes back to the dialog. Returns whether the dialog closes; a change that could not
  // be written is reported and keeps it open.
  bool Ok();

 private:
  void StoreNames(MasterRecord* record) const;

  Session& session_;
  Dialogs& dialogs_;
  MasterRecord& record_;
  std::array<std::string, kMajorCount> names_;
  std::array<bool, kMajorCount> income_{};
};

// True when an income flag reads as the number 1 (leading blanks and a "+" allowed, the number
// ends at the first character that is not a digit).
bool IncomeFlagSet(const std::string& flag);

}  // namespace mirubo
