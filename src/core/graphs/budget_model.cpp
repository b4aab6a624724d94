/*
 * Backs the budget grid: a header row, one row per budgeted major item kept in the session's
 * master record (name, amount, hidden flag, row count), and a total row. Load begins a
 * master-write step that Ok finishes, builds the list of named non-income majors and fills the
 * grid from the table and the month's actuals. Edits go through CellAction. While
 * EntrySequenceActive is set, a new row runs item list, amount dialog, show panel, then the next
 * row, and any grid or panel key ends it. The grid holds typed text until ReadBudgetGrid copies
 * names and amounts back into the master.
 */
#include "graphs/budget_model.h"

#include <algorithm>

#include "graphs/month_totals.h"
#include "session/dialogs.h"
#include "session/master_write.h"
#include "session/session.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

// The amount as TotalText gives it, right-aligned to 13 characters.
std::string Cell13(int64_t amount) { return PadLeft(TotalText(amount), 13); }

}  // namespace

// Commas are dropped and one leading minus is allowed, with at most 10 digits. " -1,234 " gives
// -1234; "12a", a bare "-", 11 digits or a value beyond int32 all give 0.
int32_t BudgetCellAmount(const std::string& text) {
  std::string digits;
  for (char c : Trim(text)) {
    if (c != ',') digits += c;
  }
  if (digits.empty()) return 0;
  size_t at = digits[0] == '-' ? 1 : 0;
  if (at == digits.size() || digits.size() - at > 10) return 0;
  int64_t value = 0;
  for (; at < digits.size(); ++at) {
    if (digits[at] < '0' || digits[at] > '9') return 0;
    value = value * 10 + (digits[at] - '0');
  }
  if (digits[0] == '-') value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return 0;
  return static_cast<int32_t>(value);
}

BudgetModel::BudgetModel(Session& session, Dialogs& dialogs, const MonthExpenseTotals& totals,
                         int labelMonth)
    : GridModel(kGridRows - 1, kGridColumns),
      session_(session),
      dialogs_(dialogs),
      totals_(totals),
      labelMonth_(labelMonth) {}

const std::array<int, BudgetModel::kGridColumns>& BudgetModel::ColumnWidths() {
  static const std::array<int, kGridColumns> kWidths = {25, 75, 75, 75, 75, 75, 50};
  return kWidths;
}

int BudgetModel::RowCount() const { return BudgetRowCount(session_.master); }

void BudgetModel::Load() {
  // Starts the write step that Ok finishes; a second Load starts a fresh one.
  step_.emplace(session_);
  grid_[0] = {"No.",         "　  大項目",
              "　  予  算",  " " + std::to_string(labelMonth_) + "月度   実  績",
              "　  比率(%)", "　  予算残高",
              "ｸﾞﾗﾌ表示"};
  const MasterRecord& master = session_.master;
  listItems_.clear();
  // An unnamed slot is no item a budget could be set for.
  for (int m = 0; m < kMajorCount; ++m) {
    // A flag of "1" marks an income item, which gets no budget.
    if (master.incomeFlags[m] != "1" && !Trim(master.majorNames[m]).empty()) {
      listItems_.push_back(master.majorNames[m]);
    }
  }
  MoveTo(1, 1);
  actuals_ = ComputeBudgetActuals(master, totals_);
  ShowBudgetTable();
}

void BudgetModel::ShowBudgetTable() {
  const MasterRecord& master = session_.master;
  int64_t budget_total = 0;
  int64_t actual_total = 0;
  const int n = RowCount();
  for (int i = 0; i < n; ++i) {
    const BudgetRow& row = master.budgetRows[i];
    // Rows beyond the computed actuals show zero spending.
    const BudgetActual actual =
        i < static_cast<int>(actuals_.size()) ? actuals_[i] : BudgetActual{};
    GridRow& cells = grid_[i + 1];
    cells[0] = PadLeft(std::to_string(i + 1), 3);
    cells[1] = row.majorItem;
    cells[2] = Cell13(row.amount);
    budget_total += row.amount;
    cells[3] = Cell13(actual.actual);
    // A table written before one row per item was kept may name an item twice: its spending
    // counts once in the total.
    if (RowNaming(row.majorItem, i + 1) == 0 || RowNaming(row.majorItem, i + 1) > i + 1) {
      actual_total += actual.actual;
    }
    cells[4] = PadLeft(HundredthsText(RowShareHundredths(actual)), 13);
    cells[5] = Cell13(row.amount - actual.actual);
    // A hidden flag of 0 shows the row in the graph.
    cells[6] = master.budgetHidden[i] == 0 ? "する" : "しない";
  }
  GridRow& total = grid_[kTotalRow];
  total[0] = "";
  total[1] = "合計";
  total[2] = Cell13(budget_total);
  total[3] = Cell13(actual_total);
  total[4] = PadLeft(HundredthsText(TotalShareHundredths(actual_total, budget_total)), 13);
  // The rows' remainders add up to this, but for an item named in two rows, whose spending
  // counts once.
  total[5] = Cell13(budget_total - actual_total);
  total[6] = "";
}

void BudgetModel::ReadBudgetGrid() {
  MasterRecord& master = session_.master;
  for (int i = 0; i < RowCount(); ++i) {
    // The name is cut by FirstChars to 12 and trimmed, and the amount is parsed as
    // BudgetCellAmount does it, so a bad amount is stored as 0.
    master.budgetRows[i].majorItem = TrimRight(FirstChars(grid_[i + 1][1], 12));
    master.budgetRows[i].amount = BudgetCellAmount(grid_[i + 1][2]);
  }
}

void BudgetModel::Refresh() {
  // The grid is read first, so the actuals and totals reflect what was typed.
  ReadBudgetGrid();
  actuals_ = ComputeBudgetActuals(session_.master, totals_);
  ShowBudgetTable();
}

void BudgetModel::ClickCell(int row, int column, int selectionFirst, int selectionLast) {
  listVisible_ = false;
  // Row 0 is the header and is ignored, as are cells outside the grid.
  if (row < 1 || row >= kGridRows || column < 0 || column >= kGridColumns) return;
  CellAction(row, column, selectionFirst, selectionLast);
}

void BudgetModel::EditCell(int row, int column) {
  ClickCell(row, column, cursor_.SelectionFirstRow(), cursor_.SelectionLastRow());
}

void BudgetModel::MoveTo(int row, int column) {
  cursor_.MoveTo(row, column);
  cursor_.SelectCurrentCell();
}

void BudgetModel::CellAction(int row, int column, int selectionFirst, int selectionLast) {
  listVisible_ = false;
  MoveTo(row, column);
  const int n = RowCount();
  // For example, with 3 rows a click on row 7 goes to row 4, item column, and starts the entry
  // sequence.
  if (row > n) {
    if (row == kTotalRow) return;
    // A click below the rows starts a new one at its first free row, major item first.
    row = n + 1;
    column = 1;
    MoveTo(row, column);
    session_.EntrySequenceActive = true;
  }
  switch (column) {
    case 0:
      if (dialogs_.Message("指定されたデータを削除します。", "データの削除",
                           Dialogs::Buttons::kOkCancelSafe,
                           Dialogs::Icon::kQuestion) == Dialogs::Answer::kOk) {
        // The selection may run either way; it is ordered and clipped to 1..n. A selection 5..2
        // with 3 rows deletes rows 2..3.
        DeleteRows(std::max(1, std::min(selectionFirst, selectionLast)),
                   std::min(std::max(selectionFirst, selectionLast), n));
      }
      break;
    case 1:
      OpenList();
      break;
    case 2:
      EnterAmount();
      break;
    case 6:
      panelVisible_ = true;
      // The panel opens on the button matching the row's current flag.
      panelFocus_ = session_.master.budgetHidden[row - 1] != 0 ? 1 : 0;
      break;
    default:
      break;
  }
}

void BudgetModel::DeleteRows(int first, int last) {
  if (first > last) return;
  MasterRecord& master = session_.master;
  const int n = RowCount();
  const int removed = last - first + 1;
  // Rows below the deleted ones move up with their names, amounts and show flags; the grid
  // follows the table once it is shown again.
  ReadBudgetGrid();
  for (int i = first - 1; i + removed < n; ++i) {
    master.budgetRows[i] = master.budgetRows[i + removed];
    master.budgetHidden[i] = master.budgetHidden[i + removed];
  }
  for (int i = n - removed; i < n; ++i) {
    master.budgetRows[i] = BudgetRow{};
    master.budgetHidden[i] = 0;
    grid_[i + 1] = GridRow{};
  }
  master.budgetRowCount = static_cast<int16_t>(n - removed);
  actuals_ = ComputeBudgetActuals(master, totals_);
  ShowBudgetTable();
}

void BudgetModel::EnterAmount() {
  AmountRequest request;
  request.row = cursor_.Row();
  request.initialAmount =
      session_.EntrySequenceActive ? 0 : BudgetCellAmount(grid_[request.row][2]);
  // Lets the screen draw itself before the modal dialog opens.
  if (redraw_) redraw_();
  if (std::optional<double> entered = dialogs_.EnterAmount(true, request.initialAmount)) {
    ApplyEnteredAmount(request, *entered, dialogs_, *this);
  }
  // Runs even when the dialog is cancelled, re-reading the grid.
  Refresh();
}

void BudgetModel::ReceiveAmount(const AmountRequest& request, int32_t amount) {
  // Rows outside the table are ignored. The grid and the master both get the amount, so the
  // Refresh that follows reads it back unchanged.
  if (request.row < 1 || request.row > RowCount()) return;
  grid_[request.row][2] = Cell13(amount);
  session_.master.budgetRows[request.row - 1].amount = amount;
}

void BudgetModel::OpenList() {
  // Cleared while the list is open and set again when it closes.
  okDefault_ = false;
  listVisible_ = true;
  // Highlights the item matching the cell, else the first; -1 when there are no items.
  listHighlight_ = listItems_.empty() ? -1 : 0;
  for (int i = 0; i < static_cast<int>(listItems_.size()); ++i) {
    if (SameName(listItems_[i], grid_[cursor_.Row()][1], 12)) {
      listHighlight_ = i;
      break;
    }
  }
}

int BudgetModel::RowNaming(const std::string& item, int row) const {
  // A blank name never matches. Otherwise this returns the first other row whose name agrees in
  // its first 12 characters, or 0 when there is none.
  if (Trim(item).empty()) return 0;
  for (int r = 1; r <= RowCount(); ++r) {
    if (r != row && SameName(session_.master.budgetRows[r - 1].majorItem, item, 12)) return r;
  }
  return 0;
}

void BudgetModel::ListHighlighted(int index) {
  // Indexes outside the list are ignored, so Up and Down stop at its ends.
  if (index >= 0 && index < static_cast<int>(listItems_.size())) listHighlight_ = index;
}

void BudgetModel::ListKeyPressed(ListKey key) {
  switch (key) {
    case ListKey::kEnter:
    case ListKey::kRight:
      ChooseListItem(listHighlight_);
      return;
    case ListKey::kUp:
      ListHighlighted(listHighlight_ - 1);
      return;
    case ListKey::kDown:
      ListHighlighted(listHighlight_ + 1);
      return;
    case ListKey::kEscape:
      ListEscape();
      return;
    case ListKey::kLeft:
      return;
  }
}

void BudgetModel::MoveCurrentCell(int row, int column) {
  // Any key movement on the grid closes the list and the panel and ends the entry sequence.
  KeyOnGrid();
  if (row < 1 || row >= kGridRows || column < 0 || column >= kGridColumns) return;
  cursor_.MoveTo(row, column);
}

bool BudgetModel::GridDeleteKey(int firstRow, int lastRow) {
  DeleteKey(firstRow, lastRow);
  // Always reports the key as handled.
  return true;
}

void BudgetModel::DeleteKey(int selectionFirst, int selectionLast) {
  KeyOnGrid();
  // A selection starting below the rows deletes nothing. Otherwise the delete goes through column
  // 0, so it asks for confirmation first.
  if (std::min(selectionFirst, selectionLast) > RowCount()) return;
  CellAction(std::min(selectionFirst, selectionLast), 0, selectionFirst, selectionLast);
}

void BudgetModel::ChooseListItem(int index) {
  if (index < 0 || index >= static_cast<int>(listItems_.size())) return;
  const int row = cursor_.Row();
  listHighlight_ = index;
  // An item already budgeted in another row is refused, so each item keeps one row.
  if (const int other = RowNaming(listItems_[index], row)) {
    dialogs_.Message(
        "「" + TrimRight(listItems_[index]) + "」の予算は " + std::to_string(other) +
            " 行目にあります。\n一つの大項目に予算は一行です。金額はその行で変えてください。",
        "予算設定", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return;
  }
  grid_[row][1] = listItems_[index];
  listVisible_ = false;
  MasterRecord& master = session_.master;
  // On a new row the count is raised before Refresh, so ReadBudgetGrid also reads this row's name
  // into the table.
  if (row > RowCount()) {
    const int n = RowCount() + 1;
    master.budgetRowCount = static_cast<int16_t>(n);
    master.budgetHidden[n - 1] = 0;
    grid_[row][0] = PadLeft(std::to_string(n), 3);
  }
  Refresh();
  if (session_.EntrySequenceActive) {
    // In the entry sequence the amount dialog runs, then the show panel opens; choosing a button
    // there continues to the next row.
    CellAction(row, 2, row, row);
    CellAction(row, 6, row, row);
  } else {
    okDefault_ = true;
  }
}

void BudgetModel::ListEscape() {
  listVisible_ = false;
  // Escape ends the entry sequence as well as closing the list.
  session_.EntrySequenceActive = false;
  okDefault_ = true;
}

void BudgetModel::ClickShowButton(int button) {
  const int row = cursor_.Row();
  if (row < 1 || row > RowCount()) return;
  // Button 0 shows the row; any other button hides it.
  session_.master.budgetHidden[row - 1] = static_cast<int16_t>(button == 0 ? 0 : 1);
  grid_[row][6] = button == 0 ? "する" : "しない";
  panelVisible_ = false;
  if (!session_.EntrySequenceActive) return;
  // The sequence moves to the next row while row + 2 is below kGridRows; past that it ends.
  if (row + 2 < kGridRows) {
    CellAction(row + 1, 1, row + 1, row + 1);
  } else {
    session_.EntrySequenceActive = false;
  }
}

void BudgetModel::KeyOnPanel() {
  panelVisible_ = false;
  session_.EntrySequenceActive = false;
}

void BudgetModel::KeyOnGrid() {
  listVisible_ = false;
  panelVisible_ = false;
  session_.EntrySequenceActive = false;
  okDefault_ = true;
}

void BudgetModel::Ok() {
  // The grid is read back even when no step is open, so typed changes stay in the session.
  ReadBudgetGrid();
  if (!step_) return;
  const Status s = step_->Finish(session_, "予算の設定");
  // The step is dropped whatever the result, so a second Ok writes nothing.
  step_.reset();
  // The table stays in the session and is written again at shut-down.
  if (!s.ok()) {
    dialogs_.Message(std::string(kMasterWriteFailedText) + "\n" + s.message(), "",
                     Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
}

}  // namespace mirubo
