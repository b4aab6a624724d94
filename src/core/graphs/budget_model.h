#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounts/cash_amount_entry.h"
#include "graphs/budget_table.h"
#include "session/grid_model.h"
#include "session/pick_list.h"
#include "session/undo.h"

// The budget screen "予算設定" (YOSAN): the budget rows of the master record in a grid beside
// what the shown accounting month spent, with the major-item list, the する/しない panel and the
// entry chain major item → amount → する/しない → next row.
namespace mirubo {

class Dialogs;
struct MonthExpenseTotals;
struct Session;

class BudgetModel : public GridModel, public AmountReceiver {
 public:
  static constexpr int kGridRows = 19;  // header, 17 budget rows, the total row
  static constexpr int kGridColumns = 7;
  static constexpr int kTotalRow = 18;
  static constexpr int kMaxRows = 17;
  using GridRow = std::array<std::string, kGridColumns>;

  // `labelMonth` is the label month of the shown accounting month; `totals` its spending.
  BudgetModel(Session& session, Dialogs& dialogs, const MonthExpenseTotals& totals, int labelMonth);

  // `redraw` shows what the model holds; it is called before the calculator opens, so that the
  // screen behind it shows the chosen item.
  void SetRedraw(std::function<void()> redraw) { redraw_ = std::move(redraw); }

  // Load: headers, the list of the named expense major items, the table. A table that names an
  // item in two rows (written before one row per item was kept) counts its spending once in the
  // total; the total's remainder is then its budget less its spending.
  void Load();

  // ---- the grid ----
  const std::string& GridText(int row, int column) const override { return grid_[row][column]; }
  // A click on cell (row, column) of Grid1, with the rows of the selection (for deleting).
  // Enter on the grid acts as a click on its current cell.
  void ClickCell(int row, int column, int selectionFirst, int selectionLast);
  void EditCell(int row, int column) override;
  void GridEnter(int row, int column) override { EditCell(row, column); }
  // The arrow keys moved the grid's current cell: it becomes the current cell; like any key on
  // the grid it ends the entry chain.
  void MoveCurrentCell(int row, int column) override;
  // Delete on the grid: the rows first..last (capped at the rows in use) are deleted after the
  // same question as a click in the number column.
  void DeleteKey(int selectionFirst, int selectionLast);
  bool GridDeleteKey(int firstRow, int lastRow) override;
  void GridOtherKey() override { KeyOnGrid(); }
  // List1: the item at `index` chosen (click, Enter or Right); Escape. An item already in
  // another row is refused with a message and the list stays open: a major item has one row,
  // so that the total never counts its spending twice. The list holds only named items.
  void ChooseListItem(int index);
  void ListEscape();
  // List1's highlight: where the list opens (the row's own item, else the first item) and where
  // Up and Down move it; Enter or Right choose it.
  int ListHighlight() const { return listHighlight_; }
  void ListHighlighted(int index);
  void ListKeyPressed(ListKey key);
  // cmd_grp(0) "する", cmd_grp(1) "しない"; a key pressed on either.
  void ClickShowButton(int button);
  void KeyOnPanel();
  // A key pressed on the grid or on the form.
  void KeyOnGrid();
  // Command1 "ＯＫ(&O)": the grid read back; the screen closes.
  void Ok();

  void ReceiveAmount(const AmountRequest& request, int32_t amount) override;

  // What the screen shows.
  static const std::array<int, kGridColumns>& ColumnWidths();  // points
  const std::array<GridRow, kGridRows>& Grid() const { return grid_; }
  const std::vector<std::string>& ListItems() const { return listItems_; }
  bool ListVisible() const { return listVisible_; }
  bool PanelVisible() const { return panelVisible_; }
  int PanelFocus() const { return panelFocus_; }  // the cmd_grp button with the focus
  bool OkIsDefault() const { return okDefault_; }
  int RowCount() const;  // n
  const std::vector<BudgetActual>& Actuals() const { return actuals_; }

 private:
  void CellAction(int row, int column, int selectionFirst, int selectionLast);
  // The current cell moves to (row, column) and the selection shrinks onto it.
  void MoveTo(int row, int column);
  void OpenList();
  // The row (1 to n) other than `row` that already names `item`; 0 when none does.
  int RowNaming(const std::string& item, int row) const;
  void DeleteRows(int first, int last);
  void EnterAmount();
  void ShowBudgetTable();
  void ReadBudgetGrid();
  void Refresh();  // ReadBudgetGrid, ComputeBudgetActuals, ShowBudgetTable

  Session& session_;
  Dialogs& dialogs_;
  const MonthExpenseTotals& totals_;
  std::function<void()> redraw_;
  int labelMonth_;
  std::array<GridRow, kGridRows> grid_;
  std::vector<std::string> listItems_;
  std::vector<BudgetActual> actuals_;
  bool listVisible_ = false;
  int listHighlight_ = -1;
  bool panelVisible_ = false;
  int panelFocus_ = 0;
  bool okDefault_ = true;
  // What the screen changes, from Load to OK, is one undo step.
  std::optional<SettingsStep> step_;
};

// The number a budget amount cell holds: grouping commas and surrounding blanks allowed; an
// empty text or one that is not a whole number in the 32-bit range gives 0.
int32_t BudgetCellAmount(const std::string& text);

}  // namespace mirubo
