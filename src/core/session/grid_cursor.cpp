/*
 * Keeps a grid's current cell, selection and scroll position inside the grid, clamping rows to
 * 1..rows and columns to 0..columns-1. The selection's rows are stored directly, and its columns
 * follow from the span kind: the current column, every column, or a block to the far corner.
 * Scrolls the model asks for raise a counter the screen watches; the user's own scrolling does
 * not.
 */
#include "session/grid_cursor.h"

#include <algorithm>

namespace mirubo {

// Rows and columns are kept at least 1 so the clamp ranges are never empty.
GridCursor::GridCursor(int rows, int columns)
    : rows_(std::max(rows, 1)), columns_(std::max(columns, 1)) {}

void GridCursor::SetRows(int rows) {
  rows_ = std::max(rows, 1);
  row_ = ClampRow(row_);
  selectionFirst_ = ClampRow(selectionFirst_);
  selectionLast_ = ClampRow(selectionLast_);
  // The far corner is pulled in as well, so a block read later still lies inside the grid.
  farRow_ = ClampRow(farRow_);
}

int GridCursor::ClampRow(int row) const { return std::clamp(row, 1, rows_); }

int GridCursor::ClampColumn(int column) const { return std::clamp(column, 0, columns_ - 1); }

void GridCursor::MoveTo(int row, int column) {
  row_ = ClampRow(row);
  column_ = ClampColumn(column);
}

void GridCursor::Select(int firstRow, int lastRow) {
  selectionFirst_ = ClampRow(std::min(firstRow, lastRow));
  selectionLast_ = ClampRow(std::max(firstRow, lastRow));
  span_ = Span::kCurrentColumn;
}

void GridCursor::SelectWholeRows(int firstRow, int lastRow) {
  Select(firstRow, lastRow);
  span_ = Span::kWholeRows;
}

void GridCursor::SelectTo(int row, int column) {
  farRow_ = ClampRow(row);
  farColumn_ = ClampColumn(column);
  // Select orders the current row and the far row: current row 4 with far row 2 selects rows 2..4.
  Select(row_, farRow_);
  span_ = Span::kBlock;
}

void GridCursor::SelectCurrentCell() { Select(row_, row_); }

int GridCursor::SelectionFirstColumn() const {
  switch (span_) {
    case Span::kWholeRows:
      return 0;
    case Span::kBlock:
      return std::min(column_, farColumn_);
    case Span::kCurrentColumn:
      break;
  }
  return column_;
}

int GridCursor::SelectionLastColumn() const {
  switch (span_) {
    case Span::kWholeRows:
      return columns_ - 1;
    case Span::kBlock:
      return std::max(column_, farColumn_);
    case Span::kCurrentColumn:
      break;
  }
  return column_;
}

bool GridCursor::IsSelected(int row, int column) const {
  return row >= selectionFirst_ && row <= selectionLast_ && column >= SelectionFirstColumn() &&
         column <= SelectionLastColumn();
}

void GridCursor::ScrollTo(int firstVisibleRow) {
  firstVisibleRow_ = std::max(firstVisibleRow, 1);
  ++scrollCount_;
}

void GridCursor::ScrollToBottomRow(int row, int visibleRows) {
  // With 10 visible rows, row 30 gives a first visible row of 30 - 9 = 21, and row 10 gives 1.
  ScrollTo(row > visibleRows ? row - (visibleRows - 1) : 1);
}

void GridCursor::KeepInView(int row) {
  if (row < firstVisibleRow_) {
    ScrollTo(row);
  } else if (visibleRows_ > 0 && row >= firstVisibleRow_ + visibleRows_) {
    ScrollTo(row - visibleRows_ + 1);
  }
}

void GridCursor::Scrolled(int firstVisibleRow) {
  // With 109 rows and 10 visible, the first visible row is limited to 100, so row 109 sits at the
  // bottom.
  const int last = visibleRows_ > 0 ? std::max(rows_ - visibleRows_ + 1, 1) : rows_;
  firstVisibleRow_ = std::clamp(firstVisibleRow, 1, last);
}

}  // namespace mirubo
