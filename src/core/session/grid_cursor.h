#pragma once

// Where a grid screen stands: the current cell, the highlighted selection and the first visible
// row. Row 0 is the header; data rows run from 1 to Rows(), columns from 0 (the number column) to
// Columns() - 1. Every grid screen keeps one (GridModel holds it) and its grid binding draws it.
namespace mirubo {

class GridCursor {
 public:
  GridCursor(int rows, int columns);

  // The data rows change (a ledger grows or shrinks); the cell and selection stay within them.
  void SetRows(int rows);
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // The rows the grid shows at once, for keeping a cell in view; 0 while unknown.
  void SetVisibleRows(int rows) { visibleRows_ = rows; }
  int VisibleRows() const { return visibleRows_; }

  // The current cell, limited to the grid.
  void MoveTo(int row, int column);
  int Row() const { return row_; }
  int Column() const { return column_; }

  // The rows the user has dragged over, in either order, limited to the grid; only the current
  // column is highlighted.
  void Select(int firstRow, int lastRow);
  // Rows first..last highlighted across every column (the delete prompt's selection).
  void SelectWholeRows(int firstRow, int lastRow);
  // The block from the current cell to the far corner (row, column), limited to the grid: the
  // current cell stays where it is (a drag over cells, Shift and an arrow).
  void SelectTo(int row, int column);
  // The selection shrinks to the current cell.
  void SelectCurrentCell();
  int SelectionFirstRow() const { return selectionFirst_; }
  int SelectionLastRow() const { return selectionLast_; }
  bool SelectionWholeRows() const { return span_ == Span::kWholeRows; }
  // The highlighted columns: the current one, every one, or those of the block.
  int SelectionFirstColumn() const;
  int SelectionLastColumn() const;
  bool IsSelected(int row, int column) const;
  // The selection's far corner: the current cell unless a block reaches away from it.
  int FarRow() const { return span_ == Span::kBlock ? farRow_ : row_; }
  int FarColumn() const { return span_ == Span::kBlock ? farColumn_ : column_; }

  // Moves to the cell, selects it alone and scrolls its row to the top: where a screen opens on a
  // line it was asked to show.
  void ShowCell(int row, int column) {
    MoveTo(row, column);
    SelectCurrentCell();
    ScrollTo(row);
  }

  // Scrolls so that `row` (at least 1) is the top visible row. The screen follows only when
  // ScrollCount has changed, so a view the user scrolled stays until the model scrolls again.
  void ScrollTo(int firstVisibleRow);
  // Scrolls so that `row` is the bottom of `visibleRows` visible rows when it lies below them,
  // else to the top.
  void ScrollToBottomRow(int row, int visibleRows);
  // Scrolls only as far as it takes for `row` to be among the VisibleRows() shown.
  void KeepInView(int row);
  // The user scrolled the grid to `firstVisibleRow`: noted, limited so that the last row can be
  // at the bottom, with nothing for the screen to follow.
  void Scrolled(int firstVisibleRow);
  int FirstVisibleRow() const { return firstVisibleRow_; }
  int ScrollCount() const { return scrollCount_; }

 private:
  enum class Span { kCurrentColumn, kWholeRows, kBlock };

  int ClampRow(int row) const;
  int ClampColumn(int column) const;

  int rows_;
  int columns_;
  int visibleRows_ = 0;
  int row_ = 1;
  int column_ = 1;
  int selectionFirst_ = 1;
  int selectionLast_ = 1;
  Span span_ = Span::kCurrentColumn;
  int farRow_ = 1;
  int farColumn_ = 1;
  int firstVisibleRow_ = 1;
  int scrollCount_ = 0;
};

}  // namespace mirubo
