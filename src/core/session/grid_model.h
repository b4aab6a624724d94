#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "session/focus_request.h"
#include "session/grid_cursor.h"

// The grid layer every grid screen stands on: the texts of the grid `Grid1` (a fixed header row 0
// and a fixed number column 0), the cursor (current cell, selection, scroll position), the focus
// the last action asks for, and the grid's events as operations. One grid binding on the Qt side
// serves every model derived from it.
//
// A grid screen supplies its texts (GridText), what a click does in each column (EditCell) and
// what Enter does (GridEnter); everything else has a default here that a screen overrides only
// where it differs on purpose:
// - who keeps the selection: by default the grid selects and the model follows (MoveCurrentCell,
//   SelectRows); a model that keeps it itself (ModelSelects) is handed presses, drags and arrows;
// - Delete (GridDeleteKey) and any other key (GridOtherKey);
// - a click on a header cell (HeaderClicked).
namespace mirubo {

class GridModel {
 public:
  GridModel(int rows, int columns) : cursor_(rows, columns) {}
  virtual ~GridModel() = default;

  // Row 0 is the header; rows beyond the entries are blank.
  virtual const std::string& GridText(int row, int column) const = 0;
  const GridCursor& Cursor() const { return cursor_; }

  // The grid's cursor moved to a cell (arrow keys or a press).
  virtual void MoveCurrentCell(int row, int column) { cursor_.MoveTo(row, column); }
  // The rows the user has selected (dragged over).
  virtual void SelectRows(int firstRow, int lastRow) { cursor_.Select(firstRow, lastRow); }
  // A mouse button went down on the grid.
  virtual void GridMouseDown(bool rightButton) { static_cast<void>(rightButton); }
  // A click on a cell, once the grid has taken the click and its selection.
  virtual void EditCell(int row, int column) = 0;
  // Enter in the grid: ends any entry sequence, then acts on the cell as a click does.
  virtual void GridEnter(int row, int column) = 0;
  // Any other key in the grid: ends any entry sequence.
  virtual void GridOtherKey() {}
  // Delete in the grid over the selected rows first..last: true when the screen acts on it;
  // otherwise it is any other key.
  virtual bool GridDeleteKey(int firstRow, int lastRow) {
    static_cast<void>(firstRow);
    static_cast<void>(lastRow);
    return false;
  }
  // A click on the header of `column`.
  virtual void HeaderClicked(int column) { static_cast<void>(column); }
  // The user scrolled the grid.
  void GridScrolled(int firstVisibleRow) { cursor_.Scrolled(firstVisibleRow); }

  // ---- a grid whose model keeps the selection (ModelSelects) ----
  // The grid draws the model's selection and hands it the mouse and the arrows; the other keys
  // and the clicks go as above.
  virtual bool ModelSelects() const { return false; }
  // A left press on a cell: it becomes the current cell and the whole selection.
  virtual void PressCell(int row, int column);
  // The mouse dragged on to a cell: the selection reaches from the current cell to it.
  virtual void DragToCell(int row, int column);
  // The left button came up after a press: a click on the current cell.
  virtual void ReleaseCell() { EditCell(cursor_.Row(), cursor_.Column()); }
  // An arrow key moves the current cell by a step and the selection collapses onto it; with
  // Shift the selection's far corner moves instead. The grid scrolls to keep it in view.
  virtual void ArrowKey(int rowStep, int columnStep, bool shift);

  // The focus the last action asks for, handed out once.
  std::optional<FocusTarget> TakeFocusRequest() { return focus_.Take(); }

 protected:
  GridCursor cursor_;
  FocusRequest focus_;
};

// The text of cell (row, column) of a grid whose texts are kept: `header` in row 0, rows[0] in
// row 1; blank outside them.
template <size_t kColumns>
const std::string& KeptGridText(const std::array<std::string, kColumns>& header,
                                const std::vector<std::array<std::string, kColumns>>& rows, int row,
                                int column) {
  static const std::string kBlank;
  if (column < 0 || column >= static_cast<int>(kColumns) || row < 0 ||
      row > static_cast<int>(rows.size())) {
    return kBlank;
  }
  return row == 0 ? header[column] : rows[row - 1][column];
}

// A grid of found or listed rows, read only: the cursor follows the grid, and Enter acts on a row
// as a click does (EditCell). The search results and the debit lists.
class ListGridModel : public GridModel {
 public:
  explicit ListGridModel(int columns) : GridModel(1, columns) {}

  void GridEnter(int row, int column) override { EditCell(row, column); }
};

}  // namespace mirubo
