#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "session/grid_model.h"
#include "storage/records.h"
#include "storage/status.h"

namespace mirubo {

class Dialogs;

// Appends `entries` in order after the clipboard's last entry. When they would take the clipboard
// beyond 100 entries nothing is copied, "１００件までしか入力できません" is shown and Refused is
// returned.
Status CopyToClipboard(ClipboardRecord* clipboard, const std::vector<CashEntry>& entries,
                       Dialogs& dialogs);

// The ledger clipboard window `CLICP_FRM`: the grid `Grid1` with a header row, 109 data rows and
// six columns, column 0 (the entry number) fixed. Rows and columns are counted as the grid counts
// them: row 0 is the header; of rows 1 to 109, rows 1 to clipCount show the entries and the rest
// are empty. The model keeps the selection, a block of cells: a drag or Shift and the arrows
// widen it from the current cell.
class ClipboardModel : public GridModel {
 public:
  static constexpr int kRows = 110;  // header and 109 data rows
  static constexpr int kDataRows = kRows - 1;
  static constexpr int kColumns = 6;
  static constexpr int kVisibleRows = 10;
  // Grid widths in twips, the wider one with room for the vertical scroll bar.
  static constexpr double kGridWidth = 9020.688;
  static constexpr double kGridWidthWithScrollBar = 9220.688;

  // What a click on the number column led to.
  enum class ClickResult { kNothing, kCancelled, kDeleted, kTransferred };

  // The model changes `clipboard` (the session's) in place. A click from the grid asks through
  // `dialogs` and transfers into the day `cashDay` gives (none when it gives null); without
  // `dialogs` the grid's clicks do nothing.
  explicit ClipboardModel(ClipboardRecord& clipboard, Dialogs* dialogs = nullptr,
                          std::function<DayRecord*()> cashDay = {});

  // Fills the grid from the record, sets the grid width and the scroll bar, scrolls so the last
  // ten entries show and selects the first visible row.
  void ShowClipboard();

  const std::string& GridText(int row, int column) const override { return cells_[row][column]; }
  // Column widths in twips.
  int columnWidth(int column) const { return columnWidths_[column]; }
  double gridWidth() const { return gridWidth_; }
  bool scrollBarVisible() const { return scrollBarVisible_; }
  bool promptOpen() const { return promptOpen_; }

  // ---- the grid: the model keeps the selection; nothing moves while the prompt is open ----
  bool ModelSelects() const override { return true; }
  void PressCell(int row, int column) override;
  void DragToCell(int row, int column) override;
  void ArrowKey(int rowStep, int columnStep, bool shift) override;
  // A click or Enter: ClickCell; a click on a header: ClickHeader. What it led to is kept for
  // TakeClickResult.
  void EditCell(int row, int column) override;
  void GridEnter(int row, int column) override { EditCell(row, column); }
  void HeaderClicked(int column) override;
  // What the last click from the grid led to, handed out once.
  ClickResult TakeClickResult();

  // A click on a cell or Enter in the grid, acting on the current cell and the selection. Only on
  // an entry's number does anything happen: the selection is limited to the entries and the
  // three-button prompt decides between deleting the entries and transferring them into `day`.
  // Afterwards the current cell is row 1, column 0.
  ClickResult ClickCell(DayRecord* day, Dialogs& dialogs);
  // A click on a header cell selects that column in every row ("No." selects every cell) and
  // then acts as ClickCell.
  ClickResult ClickHeader(int column, DayRecord* day, Dialogs& dialogs);

  // Removes the selected entries; the later ones move up. Then ShowClipboard.
  void DeleteClipEntries();
  // Appends copies of the selected entries, in order, to `day`. When the day holds 30 lines,
  // "３０件までしか入力できません" is shown, the rest are left out and Refused is returned. The
  // clipboard keeps its entries.
  Status TransferClipEntries(DayRecord* day, Dialogs& dialogs);

 private:
  int entryCount() const;
  int lastSelectedEntry() const;  // the last selected row, at most clipCount
  DayRecord* CashDay() const { return cashDay_ ? cashDay_() : nullptr; }

  ClipboardRecord& clipboard_;
  Dialogs* dialogs_;
  std::function<DayRecord*()> cashDay_;
  std::array<std::array<std::string, kColumns>, kRows> cells_;
  std::array<int, kColumns> columnWidths_{};
  double gridWidth_ = kGridWidth;
  bool scrollBarVisible_ = false;
  bool promptOpen_ = false;
  ClickResult lastClick_ = ClickResult::kNothing;
};

}  // namespace mirubo
