#include "session/grid_cursor.h"

#include <algorithm>

namespace mirubo {

GridCursor::GridCursor(int rows, int columns)
    : rows_(std::max(rows, 1)), columns_(std::max(columns, 1)) {}

void GridCursor::SetRows(int rows) {
  rows_ = std::max(rows, 1);
  row_ = ClampRow(row_);
  selectionFirst_ = ClampRow(selectionFirst_);
  selectionLast_ = ClampRow(selectionLast_);
}

int GridCursor::ClampRow(int row) const { return std::clamp(row, 1, rows_); }

void GridCursor::MoveTo(int row, int column) {
  row_ = ClampRow(row);
  column_ = std::clamp(column, 0, columns_ - 1);
}

void GridCursor::Select(int firstRow, int lastRow) {
  selectionFirst_ = ClampRow(std::min(firstRow, lastRow));
  selectionLast_ = ClampRow(std::max(firstRow, lastRow));
  selectionWholeRows_ = false;
}

void GridCursor::SelectWholeRows(int firstRow, int lastRow) {
  Select(firstRow, lastRow);
  selectionWholeRows_ = true;
}

void GridCursor::SelectCurrentCell() { Select(row_, row_); }

void GridCursor::ScrollTo(int firstVisibleRow) {
  firstVisibleRow_ = std::max(firstVisibleRow, 1);
  ++scrollCount_;
}

void GridCursor::ScrollToBottomRow(int row, int visibleRows) {
  ScrollTo(row > visibleRows ? row - (visibleRows - 1) : 1);
}

}  // namespace mirubo
