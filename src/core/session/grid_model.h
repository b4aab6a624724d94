#pragma once

#include <optional>
#include <string>

#include "session/focus_request.h"
#include "session/grid_cursor.h"

// What every grid screen offers its grid binding: the texts of the grid `Grid1` (a fixed header
// row 0 and a fixed number column 0), where it stands, and the grid's events as operations. A
// grid screen describes its columns by its texts and widths and its entry chain by what EditCell
// does in each column.
namespace mirubo {

class GridModel {
 public:
  virtual ~GridModel() = default;

  // Row 0 is the header; rows beyond the entries are blank.
  virtual const std::string& GridText(int row, int column) const = 0;
  virtual const GridCursor& Cursor() const = 0;

  // The grid's cursor moved to a cell (arrow keys or a press).
  virtual void MoveCurrentCell(int row, int column) = 0;
  // The rows the user has selected (dragged over).
  virtual void SelectRows(int firstRow, int lastRow) = 0;
  // A mouse button went down on the grid.
  virtual void GridMouseDown(bool rightButton) { static_cast<void>(rightButton); }
  // A click on a cell, once the grid has taken the click and its selection.
  virtual void EditCell(int row, int column) = 0;
  // Enter in the grid: ends any entry sequence, then acts on the cell as a click does.
  virtual void GridEnter(int row, int column) = 0;
  // Any other key in the grid: ends any entry sequence.
  virtual void GridOtherKey() = 0;

  // The focus the last action asks for, handed out once.
  virtual std::optional<FocusTarget> TakeFocusRequest() = 0;
};

// A grid of found or listed rows, read only: the cursor follows the grid, and Enter acts on a row
// as a click does (EditCell). The search results and the debit lists.
class ListGridModel : public GridModel {
 public:
  explicit ListGridModel(int columns) : cursor_(1, columns) {}

  const GridCursor& Cursor() const override { return cursor_; }
  void MoveCurrentCell(int row, int column) override { cursor_.MoveTo(row, column); }
  void SelectRows(int firstRow, int lastRow) override { cursor_.Select(firstRow, lastRow); }
  void GridEnter(int row, int column) override { EditCell(row, column); }
  void GridOtherKey() override {}
  std::optional<FocusTarget> TakeFocusRequest() override { return focus_.Take(); }

 protected:
  GridCursor cursor_;
  FocusRequest focus_;
};

}  // namespace mirubo
