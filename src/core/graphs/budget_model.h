#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "accounts/amount_entry.h"
#include "graphs/budget_table.h"

// The budget screen "予算設定" (YOSAN): the budget rows of the master record in a grid beside
// what the shown accounting month spent, with the major-item list, the する/しない panel and the
// entry chain major item → amount → する/しない → next row.
namespace mirubo {

class Dialogs;
struct MonthExpenseTotals;
struct Session;

class BudgetModel : public AmountReceiver {
 public:
  static constexpr int kGridRows = 19;  // header, 17 budget rows, the total row
  static constexpr int kGridColumns = 7;
  static constexpr int kTotalRow = 18;
  static constexpr int kMaxRows = 17;
  using GridRow = std::array<std::string, kGridColumns>;

  // `labelMonth` is the label month of the shown accounting month; `totals` its spending.
  BudgetModel(Session& session, Dialogs& dialogs, const MonthExpenseTotals& totals, int labelMonth);

  // Load: headers, the list of expense major items, the table.
  void Load();

  // A click on cell (row, column) of Grid1, with the rows of the selection (for deleting).
  void ClickCell(int row, int column, int selectionFirst, int selectionLast);
  // List1: the item at `index` chosen (click, Enter or Right); Escape.
  void ChooseListItem(int index);
  void ListEscape();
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
  int CurrentRow() const { return currentRow_; }
  int CurrentColumn() const { return currentColumn_; }
  int RowCount() const;  // n
  const std::vector<BudgetActual>& Actuals() const { return actuals_; }

 private:
  void CellAction(int row, int column, int selectionFirst, int selectionLast);
  void DeleteRows(int first, int last);
  void EnterAmount();
  void ShowBudgetTable();
  void ReadBudgetGrid();
  void Refresh();  // ReadBudgetGrid, ComputeBudgetActuals, ShowBudgetTable

  Session& session_;
  Dialogs& dialogs_;
  const MonthExpenseTotals& totals_;
  int labelMonth_;
  std::array<GridRow, kGridRows> grid_;
  std::vector<std::string> listItems_;
  std::vector<BudgetActual> actuals_;
  bool listVisible_ = false;
  bool panelVisible_ = false;
  int panelFocus_ = 0;
  bool okDefault_ = true;
  int currentRow_ = 1;
  int currentColumn_ = 1;
};

// The number a budget amount cell holds: grouping commas and surrounding blanks allowed; an
// empty text or one that is not a whole number in the 32-bit range gives 0.
int32_t BudgetCellAmount(const std::string& text);

}  // namespace mirubo
