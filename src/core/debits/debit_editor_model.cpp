/*
 * Edits the table of debits on a grid, with the shared ledger behaviour supplied by
 * LedgerEditorModel. OpenDebitEditor loads the rows from session_.master and CloseDebitEditor
 * stores them back and writes the master. While sequence_ is active, entry runs from cell to cell
 * through Continue and CellStep: day box, major list, middle item, minor box, amount, destination
 * list, count box, then the day box of the next new row. Outside the sequence each step returns
 * focus to the grid.
 */
#include "debits/debit_editor_model.h"

#include <algorithm>
#include <utility>

#include "session/dialogs.h"
#include "session/master_write.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

// Width limit for CutToCp932Width on the minor item.
constexpr size_t kItemBytes = 12;

// Grid size and rows-prompt kind handed to the base class.
LedgerEditorShape DebitShape() {
  LedgerEditorShape shape;
  shape.gridRows = kDebitGridRows;
  shape.gridColumns = kDebitGridColumns;
  shape.rowsPrompt = RowsPrompt::kDelete;
  return shape;
}

}  // namespace

DebitEditorModel::DebitEditorModel(Session& session, Dialogs& dialogs, std::function<void()> redraw)
    : LedgerEditorModel(session, dialogs, DebitShape()), redraw_(std::move(redraw)) {}

void DebitEditorModel::OpenDebitEditor() {
  session_.CurrentScreen = ScreenId::kDebits;
  open_ = true;
  rows_ = LoadDebitRows(session_.master);
  ListsChanged();
  // A list of debits hands over the debit to stand on.
  const int row = std::clamp(session_.debitToOpen.value_or(1), 1, std::max(1, EntryCount()));
  // Cleared so a later open does not reuse the request.
  session_.debitToOpen.reset();
  cursor_.MoveTo(row, 1);
  cursor_.SelectCurrentCell();
  focus_.Request(kFocusGrid);
}

void DebitEditorModel::CloseDebitEditor() {
  // A second close does nothing, so the table is not stored and written twice.
  if (!open_) return;
  open_ = false;
  // Runs before StoreDebitTable, so whatever it changes in rows_ is part of what is stored.
  KeepTypedMinorItem();
  HidePickers();
  // The copy is taken before StoreDebitTable changes the master and is passed to WriteMasterNow as
  // the earlier state.
  const MasterRecord before = session_.master;
  StoreDebitTable(rows_, &session_.master);
  // The table waits for shut-down no longer than it must: a failed write is shown and retried
  // there.
  static_cast<void>(WriteMasterNow(session_, dialogs_, "自動引落の設定", &before));
  session_.CurrentScreen = ScreenId::kNone;
}

void DebitEditorModel::ListsChanged() {
  HidePickers();
  sequence_.End();
  lists_.FillExpenseMajors(session_.master);
  lists_.account.items = DebitDestinations(session_.master);
  lists_.account.highlighted = -1;
}

// ---- the grid ----

const std::string& DebitEditorModel::GridText(int row, int column) const {
  static const std::string kNone;
  // Row 0 is the header, so valid rows run from 0 to kDebitGridRows inclusive.
  if (row < 0 || row > kDebitGridRows || column < 0 || column >= kDebitGridColumns) return kNone;
  // The text is kept in cells_ so the returned reference outlives the call; it changes when that
  // cell is asked for again.
  std::string& cell = cells_[row][column];
  cell = row == 0 ? kDebitGridHeaders[column] : DebitCellText(rows_, row, column);
  return cell;
}

void DebitEditorModel::HeaderNumberClicked() {
  HidePickers();
  sequence_.End();
  cursor_.MoveTo(1, 0);
  // Selects every data row for the delete prompt.
  cursor_.Select(1, kDebitGridRows);
  RowsPromptStep();
}

void DebitEditorModel::GridOtherKey() {
  LedgerEditorModel::GridOtherKey();
  dayBoxVisible_ = false;
  countBoxVisible_ = false;
}

void DebitEditorModel::HidePickers() {
  LedgerEditorModel::HidePickers();
  dayBoxVisible_ = false;
  countBoxVisible_ = false;
}

void DebitEditorModel::CellStep(int row, int column) {
  cursor_.MoveTo(row, column);
  // Any row past the entries starts a new debit, whatever the column.
  if (cursor_.Row() > EntryCount()) {
    StartNewDebit();
    return;
  }
  switch (cursor_.Column()) {
    case 0:
      RowsPromptStep();
      return;
    case kDebitDayColumn:
      OpenDayBox();
      return;
    case kDebitMajorColumn:
      ShowMajorList();
      return;
    case kDebitMinorColumn:
      OpenMinorBoxOfRow();
      return;
    case kDebitAmountColumn:
      AmountStepOfRow();
      return;
    case kDebitDestinationColumn:
      ShowDestinationList();
      return;
    case kDebitCountColumn:
      OpenCountBox();
      return;
    default:  // the middle item is chosen after a major item
      focus_.Request(kFocusGrid);
      return;
  }
}

void DebitEditorModel::Continue(int column) {
  if (sequence_.Active()) {
    CellStep(cursor_.Row(), column);
  } else {
    focus_.Request(kFocusGrid);
  }
}

void DebitEditorModel::StartNewDebit() {
  // When every slot is used, the sequence ends and focus returns to the grid.
  if (EntryCount() >= kDebitSlots) {
    sequence_.End();
    focus_.Request(kFocusGrid);
    return;
  }
  sequence_.Start();
  cursor_.MoveTo(EntryCount() + 1, kDebitDayColumn);
  OpenDayBox();
}

void DebitEditorModel::OpenDayBox() {
  const int row = cursor_.Row();
  cursor_.MoveTo(row, kDebitDayColumn);
  dayBoxVisible_ = true;
  // An existing row shows its day; a new row opens with an empty box.
  dayText_ = row <= EntryCount() ? std::to_string(rows_[row - 1].day) : std::string();
  focus_.Request(kFocusDebitDayText);
}

void DebitEditorModel::AcceptDay(const std::string& text) {
  if (!dayBoxVisible_) return;
  const std::optional<int> day = ParseDebitDay(text);
  // A bad day keeps the typed text and the box stays open for another try.
  if (!day) {
    dayText_ = text;
    focus_.Request(kFocusDebitDayText);
    dialogs_.Message(kDebitInputErrorMessage, "", Dialogs::Buttons::kOk,
                     Dialogs::Icon::kExclamation);
    return;
  }
  dayBoxVisible_ = false;
  // PlaceDebitRow reports the row the debit now occupies, and the cursor follows it. A result of 0
  // ends the sequence instead.
  const int row = PlaceDebitRow(&rows_, cursor_.Row(), *day);
  if (row == 0) {
    EndSequence();
    return;
  }
  cursor_.MoveTo(row, kDebitDayColumn);
  cursor_.SelectCurrentCell();
  Continue(kDebitMajorColumn);
}

void DebitEditorModel::CancelDay() {
  dayBoxVisible_ = false;
  EndSequence();
}

void DebitEditorModel::ShowMajorList() {
  ShowMajorListAt(kDebitMajorColumn, rows_[cursor_.Row() - 1].majorItem);
}

void DebitEditorModel::MiddleChosen(int row, const std::optional<std::string>& major,
                                    const std::string& middle) {
  DebitRow& debit = rows_[row - 1];
  if (major) debit.majorItem = *major;
  debit.middleItem = middle;
  Continue(kDebitMinorColumn);
}

void DebitEditorModel::OpenMinorBoxOfRow() {
  cursor_.MoveTo(cursor_.Row(), kDebitMinorColumn);
  const std::string& minor = rows_[cursor_.Row() - 1].minorItem;
  // A blank minor item opens an empty box.
  OpenMinorBox(Trim(minor).empty() ? std::string() : minor);
}

void DebitEditorModel::AcceptMinorItem(const std::string& text) {
  if (!minorBoxVisible_ || cursor_.Row() > EntryCount()) return;
  rows_[cursor_.Row() - 1].minorItem = CutToCp932Width(KeptMinorText(text), kItemBytes);
  minorBoxVisible_ = false;
  Continue(kDebitAmountColumn);
}

void DebitEditorModel::AmountStepOfRow() {
  const int row = cursor_.Row();
  cursor_.MoveTo(row, kDebitAmountColumn);
  focus_.Request(kFocusGrid);
  AmountStep(false, rows_[row - 1].amount, AmountStart::kCell);
  // With or without an amount, the sequence goes on to the destination.
  if (sequence_.Active()) CellStep(row, kDebitDestinationColumn);
}

void DebitEditorModel::ReceiveAmount(const AmountRequest& request, int32_t amount) {
  // Amounts for rows outside the entries are dropped.
  if (request.row < 1 || request.row > EntryCount()) return;
  rows_[request.row - 1].amount = amount;
}

void DebitEditorModel::ShowDestinationList() {
  cursor_.MoveTo(cursor_.Row(), kDebitDestinationColumn);
  lists_.account.visible = true;
  lists_.account.highlighted = -1;
  // In the sequence "ミルボ" stands first, highlighted without being chosen.
  if (sequence_.Active()) lists_.account.highlighted = lists_.FirstChoosable(CashList::kAccount);
  focus_.Request(kFocusAccountList);
}

void DebitEditorModel::ChooseAccount() {
  const int choice = lists_.account.highlighted;
  const int row = cursor_.Row();
  // Nothing happens without a visible list, a highlighted item and an existing row.
  if (!lists_.account.visible || choice < 0 || row > EntryCount()) return;
  rows_[row - 1].destination = lists_.account.items[choice];
  lists_.HideAll();
  Continue(kDebitCountColumn);
}

void DebitEditorModel::OpenCountBox() {
  cursor_.MoveTo(cursor_.Row(), kDebitCountColumn);
  countBoxVisible_ = true;
  focus_.Request(kFocusDebitCountText);
}

bool DebitEditorModel::KeepTypedCount(const std::string& text) {
  if (!countBoxVisible_) return true;
  // Text equal to countText_, the last text given to AcceptCount, closes the box and ends the
  // sequence without parsing.
  if (text == countText_) {  // nothing typed since it opened
    countBoxVisible_ = false;
    sequence_.End();
    return true;
  }
  AcceptCount(text);
  // False while a bad count keeps the box open.
  return !countBoxVisible_;
}

void DebitEditorModel::AcceptCount(const std::string& text) {
  if (!countBoxVisible_) return;
  countText_ = text;
  const std::optional<int> count = ParseDebitCount(text);
  if (!count) {
    focus_.Request(kFocusDebitCountText);
    dialogs_.Message(kDebitInputErrorMessage, "", Dialogs::Buttons::kOk,
                     Dialogs::Icon::kExclamation);
    return;
  }
  countBoxVisible_ = false;
  // The count is stored only on an existing row.
  if (cursor_.Row() <= EntryCount()) rows_[cursor_.Row() - 1].count = *count;
  focus_.Request(kFocusGrid);
  if (!sequence_.Active()) return;
  // The sequence moves on to the next new row's day box while slots remain, and ends once all
  // kDebitSlots are used.
  if (EntryCount() < kDebitSlots) {
    CellStep(EntryCount() + 1, kDebitDayColumn);
  } else {
    sequence_.End();
  }
}

void DebitEditorModel::CountEscape() {
  countBoxVisible_ = false;
  EndSequence();
}

void DebitEditorModel::DeleteRows(int firstRow, int lastRow) {
  DeleteDebitRows(&rows_, firstRow, lastRow);
}

void DebitEditorModel::Redraw() {
  // redraw_ may be empty; then nothing is redrawn.
  if (redraw_) redraw_();
}

}  // namespace mirubo
