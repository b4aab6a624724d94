#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/account_export.h"
#include "accounts/cash_amount_entry.h"
#include "accounts/ledger_csv.h"
#include "session/date_box.h"
#include "session/ledger_editor_model.h"
#include "session/session.h"
#include "storage/date.h"
#include "storage/ledger_date.h"
#include "storage/records.h"
#include "storage/status.h"

// The account ledger editor "口座データの編集" (Form8): the entries of one account in a grid
// with their running balances, the entry of new entries through the date box, the pick lists,
// the minor-item box and the calculator, re-dating and deleting entries, switching accounts and
// the export of the shown ledger.
namespace mirubo {

class Dialogs;

inline constexpr const char* kAccountEditorCaption = "口座データの編集";
inline constexpr const char* kAccountSaveFailedMessage = "のデータを保存できませんでした。";
inline constexpr const char* kAccountSaveRetry =
    "「ﾒﾆｭｰへ戻る」、口座の切り替えまたは「終了」でもう一度保存してください。";

// Grid1: a header row, a fixed number column and seven columns.
inline constexpr int kAccountGridVisibleRows = 15;
inline constexpr std::array<const char*, kAccountGridColumns> kAccountGridHeaders = {
    " No.",         "　　日　付", " 大　分　類", " 中　分　類",
    "　小　分　類", "　収　入",   "　支　出",    "　残　高"};
// Column widths in twips: the amount columns share what the others leave of 9100 twips; the
// grid is then 300 twips wider for its vertical scroll bar.
inline constexpr std::array<int, kAccountGridColumns> kAccountColumnTwips = {
    500, 1400, 1200, 1200, 1500, 1100, 1100, 1100};
inline constexpr int kAccountGridTwips = 9100 + 300;
inline constexpr int kAccountDateColumn = 1;
inline constexpr int kAccountMinorColumn = 4;
inline constexpr int kAccountIncomeColumn = 5;
inline constexpr int kAccountExpenseColumn = 6;

// Where an entry dated `date` goes (0-based index into `ledger`), by LedgerInsertionIndex. A date
// text that cannot be read counts as year, month and day 0.
size_t InsertionIndex(const AccountLedger& ledger, const Date& date);

class AccountEditorView {
 public:
  virtual ~AccountEditorView() = default;
  // Shows what the model now holds; called before a modal step.
  virtual void Redraw() = 0;
};

// The account editor's own boxes as focus targets.
inline constexpr FocusTarget kFocusRangeStart{"txt_start", true};
inline constexpr FocusTarget kFocusRangeEnd{"txt_end", true};

enum class ExportDestination { kFile, kPrinter, kCsv };

class AccountEditorModel : public LedgerEditorModel {
 public:
  // `view` may be null (no screen).
  AccountEditorModel(Session& session, Dialogs& dialogs, AccountEditorView* view = nullptr);

  // ---- opening, closing, the account ----
  void OpenAccountEditor();
  // Keeps what the open minor-item box holds (KeepTypedMinorItem), saves the ledger and marks no
  // screen open; later calls do nothing. When the ledger cannot be saved, the user is told how to
  // go on and the editor stays open on it (false).
  bool CloseAccountEditor();
  // mnu_display_kouza(index), index 0 to 14: saves the shown account and shows that one. When
  // the shown ledger cannot be saved, the user is told and the account stays.
  void SelectAccount(int index);
  // The account names have changed (Form9): the label, the menu and List3 follow.
  void AccountNamesChanged();
  // The category tables have changed: List1 is refilled and any entry in progress ends.
  void CategoriesChanged();
  // Writes the shown ledger through the session's writer, as one undo step named by the account
  // and `what`. The account's entry count in the session follows the file: it changes only when
  // the ledger is written.
  Status SaveShownLedger(const std::string& what = "の記入");

  // ---- the ledger (rows 1 to count) ----
  // A new entry dated `date` with empty items and amounts at the place of the insertion rule;
  // returns its row, or 0 (nothing added) when the account already holds 999 entries.
  int InsertEntry(const Date& date);
  // Moves entry `row` with its items and amounts to the place of `date`; returns its new row.
  int RedateEntry(int row, const Date& date);
  // Removes entries first..last (last limited to count).
  void DeleteEntries(int firstRow, int lastRow);

  // ---- the pick lists, the minor-item box and the date box ----
  void ChooseMiddle() override;
  void ChooseAccount() override;
  void AcceptMinorItem(const std::string& text) override;

  // ---- export ----
  // mnu_out(1) file, mnu_out(2) printer, mnu_out(3) "CSV出力": opens the range box. The CSV
  // table holds the shown account's entries in the range by date; a start after the end is
  // refused there.
  void OpenExportRange(ExportDestination destination);
  void ExportAll();                                                    // cmd_out(0) "全部出力"
  void ExportRange(const std::string& start, const std::string& end);  // cmd_out(1) "範囲出力"
  void CancelExport();  // cmd_out(2) "ｷｬﾝｾﾙ"
  // The entry rows of the grid as the export takes them.
  AccountReport Report(int32_t start, int32_t end) const;

  void ReceiveAmount(const AmountRequest& request, int32_t amount) override;

  // ---- what the screen shows ----
  int Account() const { return account_; }  // 1 to 15
  int EntryCount() const override { return static_cast<int>(ledger_.size()); }
  const AccountLedger& Ledger() const { return ledger_; }
  // Data rows of the grid (entries and blank rows after them), at least the visible ones and
  // always one blank row after the entries.
  int GridRows() const;
  // The grid shows `rows` rows at once (never fewer than the 15 it is laid out with): the screen
  // has grown with the main window. The last entry stays the bottom visible row.
  void SetVisibleRows(int rows);
  const std::string& GridText(int row, int column) const override;

  const std::string& AccountLabel() const { return accountLabel_; }  // lbl_gnk_name
  // Captions of mnu_display_kouza(0..14); CheckedAccountItem() carries the check mark.
  const std::array<std::string, kAccountCount>& AccountMenu() const { return accountMenu_; }
  int CheckedAccountItem() const { return account_ - 1; }

  // Closing with the date box open: what is typed there counts as Enter would take it (a new
  // entry gets its date, an entry its new date) before the editor closes. A text that is no date
  // is refused as Enter refuses it, and false says the editor stays open on it; a box left as it
  // opened closes with nothing taken.
  [[nodiscard]] bool KeepTypedDate(const std::string& text);
  bool RangeBoxVisible() const { return rangeBoxVisible_; }

 protected:
  void CellStep(int row, int column) override;
  void MiddleChosen(int row, const std::optional<std::string>& major,
                    const std::string& middle) override;
  void DateAccepted(const Date& date) override;
  void DeleteRows(int firstRow, int lastRow) override { DeleteEntries(firstRow, lastRow); }
  void Redraw() override;

 private:
  void LoadShownAccount();
  // Saves the shown ledger; a failure is reported. Returns whether the ledger is safe to leave.
  bool SaveReporting(const std::string& what = "の記入");
  // An entry finished (its amount given, its items or date changed outside the entry chain) or
  // entries deleted: the ledger is written at once, so that each is one step the user can take
  // back.
  void SaveEntryStep(int row);
  void StartNewEntry();
  void OpenDateBox();
  void ShowMajorList();
  void OpenMinorBoxOfRow();
  void AmountStepOf(int column);
  void AmountsThenNextEntry();
  void Recompute();
  void SyncCount();
  void Export(int32_t start, int32_t end);
  void ExportCsv(const LedgerRange& range);

  AccountEditorView* view_;
  bool open_ = false;
  int account_ = 1;
  int visibleRows_ = kAccountGridVisibleRows;
  AccountLedger ledger_;
  bool loadFailed_ = false;  // the file could not be read: it is not overwritten

  std::vector<AccountGridRow> rows_;  // the entry rows' texts
  AccountGridRow header_;

  std::string accountLabel_;
  std::array<std::string, kAccountCount> accountMenu_;

  bool rangeBoxVisible_ = false;
  ExportDestination destination_ = ExportDestination::kFile;
};

}  // namespace mirubo
