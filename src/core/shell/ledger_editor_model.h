#pragma once

#include <string>

#include "shell/pick_list.h"

// What the cash and account ledger editors have in common to their screens: a grid of entry
// lines with a current cell and a selection, the three pick lists and the minor-item box. A
// screen binds these the same way for both editors.
namespace mirubo {

class LedgerEditorModel {
 public:
  virtual ~LedgerEditorModel() = default;

  // ---- the grid (row 0 is the header) ----
  virtual const std::string& GridText(int row, int column) const = 0;
  virtual int GridFirstVisibleRow() const = 0;
  virtual int CurrentRow() const = 0;
  virtual int CurrentColumn() const = 0;
  // The highlighted range: rows first..last, whole rows or only the current column.
  virtual int SelectionFirstRow() const = 0;
  virtual int SelectionLastRow() const = 0;
  virtual bool SelectionWholeRows() const = 0;
  virtual void MoveCurrentCell(int row, int column) = 0;
  virtual void SelectRows(int firstRow, int lastRow) = 0;
  virtual void GridEnter(int row, int column) = 0;
  virtual void GridOtherKey() = 0;

  // ---- the pick lists ----
  virtual const PickList& List(CashList list) const = 0;
  virtual void ListClicked(CashList list, int index) = 0;
  virtual void ListKeyPressed(CashList list, ListKey key) = 0;
  virtual void ListHighlighted(CashList list, int index) = 0;
  virtual void ListFocused(CashList list) = 0;

  // ---- the minor-item box ----
  virtual bool MinorBoxVisible() const = 0;
  virtual const std::string& MinorText() const = 0;
  virtual void AcceptMinorItem(const std::string& text) = 0;
  virtual void MinorItemEscape() = 0;
};

}  // namespace mirubo
