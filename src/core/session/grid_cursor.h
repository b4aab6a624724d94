#pragma once

// Where a grid screen stands: the current cell, the highlighted selection and the first visible
// row. Row 0 is the header; data rows run from 1 to Rows(), columns from 0 (the number column) to
// Columns() - 1. Every grid screen keeps one and hands it to its grid binding.
namespace mirubo {

class GridCursor {
 public:
  GridCursor(int rows, int columns);

  // The data rows change (a ledger grows or shrinks); the cell and selection stay within them.
  void SetRows(int rows);
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

  // The current cell, limited to the grid.
  void MoveTo(int row, int column);
  int Row() const { return row_; }
  int Column() const { return column_; }

  // The rows the user has dragged over, in either order, limited to the grid; only the current
  // column is highlighted.
  void Select(int firstRow, int lastRow);
  // Rows first..last highlighted across every column (the delete prompt's selection).
  void SelectWholeRows(int firstRow, int lastRow);
  // The selection shrinks to the current cell.
  void SelectCurrentCell();
  int SelectionFirstRow() const { return selectionFirst_; }
  int SelectionLastRow() const { return selectionLast_; }
  bool SelectionWholeRows() const { return selectionWholeRows_; }

  // Scrolls so that `row` (at least 1) is the top visible row. The screen follows only when
  // ScrollCount has changed, so a view the user scrolled stays until the model scrolls again.
  void ScrollTo(int firstVisibleRow);
  // Scrolls so that `row` is the bottom of `visibleRows` visible rows when it lies below them,
  // else to the top.
  void ScrollToBottomRow(int row, int visibleRows);
  int FirstVisibleRow() const { return firstVisibleRow_; }
  int ScrollCount() const { return scrollCount_; }

 private:
  int ClampRow(int row) const;

  int rows_;
  int columns_;
  int row_ = 1;
  int column_ = 1;
  int selectionFirst_ = 1;
  int selectionLast_ = 1;
  bool selectionWholeRows_ = false;
  int firstVisibleRow_ = 1;
  int scrollCount_ = 0;
};

}  // namespace mirubo
