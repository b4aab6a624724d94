#pragma once

#include <array>
#include <string>
#include <vector>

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
// are empty.
class ClipboardModel {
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

  // The model changes `clipboard` (the session's) in place.
  explicit ClipboardModel(ClipboardRecord& clipboard);

  // Fills the grid from the record, sets the grid width and the scroll bar, scrolls so the last
  // ten entries show and selects the first visible row.
  void ShowClipboard();

  const std::string& cell(int row, int column) const { return cells_[row][column]; }
  // Column widths in twips.
  int columnWidth(int column) const { return columnWidths_[column]; }
  double gridWidth() const { return gridWidth_; }
  bool scrollBarVisible() const { return scrollBarVisible_; }
  int topRow() const { return topRow_; }

  // The current cell and the other corner of the selection.
  int row() const { return row_; }
  int column() const { return column_; }
  int rowSel() const { return rowSel_; }
  int columnSel() const { return columnSel_; }
  bool isSelected(int row, int column) const;
  bool promptOpen() const { return promptOpen_; }

  // A mouse button pressed on a data cell: it becomes the current cell and the whole selection.
  void PressCell(int row, int column);
  // The mouse dragged to another cell: the selection reaches from the current cell to it.
  void DragToCell(int row, int column);
  // An arrow key: the current cell moves, the selection collapses onto it and the grid scrolls to
  // keep it in view.
  void MoveCell(int rowStep, int columnStep);
  // Shift and an arrow key: the current cell stays and the selection's other corner moves, the
  // grid scrolling to keep it in view; Enter then acts on the rows selected.
  void ExtendSelection(int rowStep, int columnStep);
  // The user scrolled the grid.
  void ScrollTo(int topRow);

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
  int firstSelectedRow() const;
  int lastSelectedEntry() const;  // the last selected row, at most clipCount
  void SelectCell(int row, int column);

  ClipboardRecord& clipboard_;
  std::array<std::array<std::string, kColumns>, kRows> cells_;
  std::array<int, kColumns> columnWidths_{};
  double gridWidth_ = kGridWidth;
  bool scrollBarVisible_ = false;
  int topRow_ = 1;
  int row_ = 1;
  int column_ = 0;
  int rowSel_ = 1;
  int columnSel_ = 0;
  bool promptOpen_ = false;
};

}  // namespace mirubo
