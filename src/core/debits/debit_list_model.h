#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "debits/debit_posting.h"
#include "debits/upcoming_debits.h"
#include "session/focus_request.h"
#include "session/grid_cursor.h"
#include "session/grid_model.h"

// The two lists of debits on the one grid machinery, read-only:
// - "引落予定" (HikiotosiYotei): what the coming starts will post in the rest of this accounting
//   month and the next, with each ledger's balance after it and what to look out for; a check
//   box turns its opening at start-up on and off.
// - "起動時の引落" (KidouHikiotosi): what this start posted and what it could not, kept open as
//   long as the user likes.
// Enter (or a click) on a row opens 自動引落の設定 on the debit, or クレジットカード引落の設定 on
// the card's purchase.
namespace mirubo {

class Dialogs;
struct Session;

inline constexpr int kDebitListColumns = 7;  // the number column included
inline constexpr const char* kUpcomingDebitsCaption = "引落予定";
inline constexpr const char* kPostedDebitsCaption = "起動時の引落";
inline constexpr const char* kShowAtStartUpCaption = "7日以内に引落があるとき起動時に表示する(&S)";
// Start-up opens 引落予定 when something falls due within this many days.
inline constexpr int kUpcomingDaysAtStartUp = 7;

// Whether the setting lets start-up open 引落予定 (on unless turned off). A settings file that
// cannot be read leaves it on.
bool UpcomingDebitsAtStartUp(const Session& session);

class DebitListModel : public ListGridModel {
 public:
  enum class Kind { kUpcoming, kPosted };

  DebitListModel(Session& session, Dialogs& dialogs, Kind kind);

  // 引落予定: the list for today (ListUpcomingDebits) and the start-up setting. A file that
  // cannot be read is said, and the list stays empty.
  void OpenUpcoming();
  // 起動時の引落: what the start's catch-up did.
  void ShowPosted(const CatchUpReport& report);

  // Whether a debit of 引落予定 falls due within kUpcomingDaysAtStartUp days.
  bool DueSoon() const;

  // The check box: stored in the program's settings file at once. A file that cannot be written
  // (or a folder open read-only) is said and the box shows the setting as it was.
  bool ShowAtStartUp() const { return showAtStartUp_; }
  void SetShowAtStartUp(bool on);

  // ---- the grid ----
  const std::string& GridText(int row, int column) const override;
  // Opens the debit's or the purchase's screen on it (TakeScreenToOpen).
  void EditCell(int row, int column) override;
  // The ledger screen to open, the session's place set to the row, handed out once.
  std::optional<ScreenId> TakeScreenToOpen();

  // ---- what the window shows ----
  Kind kind() const { return kind_; }
  const std::string& Title() const;
  // Data rows of Grid1: one per debit, at least one (blank) row.
  int GridRows() const { return std::max(1, static_cast<int>(rows_.size())); }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  // lbl_goukei: the days looked at, how many, the total to be debited and how many warnings.
  const std::string& Summary() const { return summary_; }
  // Whether data row `row` (1-based) carries a warning or a refusal, to be shown as such.
  bool Warned(int row) const;
  const std::array<std::string, kDebitListColumns>& HeaderTexts() const;

 private:
  void Fill(const std::vector<DebitOutcome>& outcomes,
            const std::vector<std::optional<int64_t>>& balances, const std::string& period);

  Session& session_;
  Dialogs& dialogs_;
  Kind kind_;
  std::vector<DebitOutcome> outcomes_;
  std::vector<std::array<std::string, kDebitListColumns>> rows_;
  std::vector<bool> warned_;
  std::string summary_;
  Date today_;
  bool showAtStartUp_ = true;
  std::optional<ScreenId> screenToOpen_;
};

}  // namespace mirubo
