/*
 * Drives a ledger editing screen on top of the grid layer. Clicks and keys on cells lead to a cell
 * step, while the major, middle and account pick lists, the minor item box and the date box open
 * beside the grid and hand their choices back. A new line runs as an entry sequence through these
 * pickers, ended by other grid keys, a click on an existing entry, Escape or a kept minor item.
 * Actions leave focus requests for the screen, and messages and the rows prompt go through the
 * dialogs.
 */
#include "session/ledger_editor_model.h"

#include <algorithm>
#include <utility>

#include "session/dialogs.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {

LedgerEditorModel::LedgerEditorModel(Session& session, Dialogs& dialogs,
                                     const LedgerEditorShape& shape)
    : GridModel(shape.gridRows, shape.gridColumns),
      session_(session),
      dialogs_(dialogs),
      sequence_(session),
      shape_(shape) {}

// ---- the grid ----

void LedgerEditorModel::GridMouseDown(bool rightButton) {
  // The button is remembered so that the click EditCell receives next is ignored when it came from
  // the right button.
  lastButtonRight_ = rightButton;
  if (rightButton) GridRightButton();
}

void LedgerEditorModel::EditCell(int row, int column) {
  // Row 0 is the header and a right-button click never edits.
  if (lastButtonRight_ || row < 1) return;
  // A click on an existing entry ends the sequence; a click on a blank row past the entries leaves
  // it running.
  if (row <= EntryCount()) sequence_.End();
  HidePickers();
  CellStep(row, column);
}

void LedgerEditorModel::GridEnter(int row, int column) {
  // Enter ends the sequence and hides the lists first; unlike a click it does not check the last
  // button or the header row.
  GridOtherKey();
  HidePickers();
  CellStep(row, column);
}

void LedgerEditorModel::GridOtherKey() {
  lists_.HideAll();
  minorBoxVisible_ = false;
  sequence_.End();
}

void LedgerEditorModel::HidePickers() {
  lists_.HideAll();
  minorBoxVisible_ = false;
  dateBox_.Hide();
}

void LedgerEditorModel::OpenDateBoxAt(int column, const std::optional<Date>& stored) {
  cursor_.MoveTo(cursor_.Row(), column);
  // A row past the entries is a new line, so the box opens for the current year instead of on a
  // stored date.
  if (cursor_.Row() <= EntryCount()) {
    dateBox_.OpenOn(stored, focus_);
  } else {
    dateBox_.OpenForNew(session_.TodayDate.year, focus_);
  }
}

void LedgerEditorModel::AcceptDate(const std::string& text) {
  // DateAccepted runs only when the box yields a date for the text.
  if (const std::optional<Date> date = dateBox_.Accept(text, focus_, dialogs_)) DateAccepted(*date);
}

void LedgerEditorModel::EndSequence() {
  HidePickers();
  sequence_.End();
  focus_.Request(kFocusGrid);
}

void LedgerEditorModel::ReportSaveFailure(const std::string& what, const char* retry,
                                          const Status& status) {
  focus_.Request(kFocusGrid);
  Redraw();
  // The message is what failed, a line break, kUnsavedKeptMessage followed by retry, a blank line,
  // then the status message, with an empty title.
  dialogs_.Message(what + "\n" + kUnsavedKeptMessage + retry + "\n\n" + status.message(), "",
                   Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
}

void LedgerEditorModel::TransferRows(int firstRow, int lastRow) {
  static_cast<void>(firstRow);
  static_cast<void>(lastRow);
}

void LedgerEditorModel::RowsPromptStep() {
  const int first = cursor_.SelectionFirstRow();
  // The selection is limited to the entries: with 5 entries, rows 4..9 become 4..5, and a
  // selection wholly past them leaves first above last, so no prompt appears.
  const int last = std::min(cursor_.SelectionLastRow(), EntryCount());
  focus_.Request(kFocusGrid);
  if (first <= last) {
    // The whole rows are highlighted and drawn before the modal prompt, so they show while it
    // asks.
    cursor_.SelectWholeRows(first, last);
    Redraw();
    switch (AskRowsAction(shape_.rowsPrompt, dialogs_)) {
      case RowsAction::kDelete:
        DeleteRows(first, last);
        break;
      case RowsAction::kTransfer:
        TransferRows(first, last);
        break;
      case RowsAction::kCancel:
        break;
    }
  }
  // Whatever the answer, the cursor returns to row 1, column 0, alone.
  cursor_.MoveTo(1, 0);
  cursor_.SelectCurrentCell();
}

std::optional<int32_t> LedgerEditorModel::AmountStep(bool income, int32_t cellAmount,
                                                     AmountStart start) {
  AmountRequest request;
  request.row = cursor_.Row();
  request.incomeColumn = income;
  // Redraw runs just before the calculator opens, and this model receives the amount handed on.
  return sequence_.AmountStep(request, cellAmount, start, dialogs_, *this, [this] { Redraw(); });
}

// ---- the pick lists ----

void LedgerEditorModel::FillMiddleList(int majorIndex) {
  // Remembers which major item the middle list was filled from.
  middleListMajor_ = majorIndex;
  lists_.FillMiddle(session_.master, majorIndex, shape_.transferChoices);
}

void LedgerEditorModel::OpenMiddleList(std::string_view rowMajorItem) {
  const int major = FindMajorItemByPrefix(session_.master, rowMajorItem);
  // When no major item matches the row's, no list opens and focus goes back to the grid.
  if (major < 0) {
    focus_.Request(kFocusGrid);
    return;
  }
  FillMiddleList(major);
  lists_.middle.visible = true;
  FocusList(CashList::kMiddle);
}

void LedgerEditorModel::FocusList(CashList list) {
  ListFocused(list);
  focus_.Request(ListFocusTarget(list));
}

void LedgerEditorModel::OpenMajorList(std::string_view rowMajorItem) {
  const PickList& majors = lists_.major;
  // During a sequence the first major item is taken; otherwise the row's major item is searched
  // for, and when none matches no middle list is shown.
  int index = majors.items.empty() ? -1 : 0;
  if (!sequence_.Active()) {
    index = -1;
    for (int i = 0; i < static_cast<int>(majors.items.size()) && index < 0; ++i) {
      if (SameName(majors.items[i], rowMajorItem, kItemNameWidth)) index = i;
    }
  }
  lists_.major.visible = true;
  lists_.major.highlighted = -1;
  if (index >= 0) {
    lists_.major.highlighted = index;
    lists_.account.visible = false;
    // The list position is turned into the index the middle list is filled from, and its first
    // choosable item is highlighted.
    FillMiddleList(lists_.MajorSlot(index));
    lists_.middle.visible = true;
    lists_.middle.highlighted = lists_.FirstChoosable(CashList::kMiddle);
  }
  FocusList(CashList::kMajor);
}

void LedgerEditorModel::ShowMajorListAt(int column, std::string_view rowMajorItem) {
  cursor_.MoveTo(cursor_.Row(), column);
  OpenMajorList(rowMajorItem);
}

void LedgerEditorModel::ChooseMiddle() {
  const int middle = lists_.middle.highlighted;
  const int row = cursor_.Row();
  // Nothing is chosen unless the middle list shows a highlight and the row is an existing entry.
  if (!lists_.middle.visible || middle < 0 || row > EntryCount()) return;
  std::optional<std::string> major;
  // The major item goes with the choice only when the major list is showing a highlighted item;
  // otherwise it stays empty.
  if (lists_.major.visible && lists_.major.highlighted >= 0) {
    major = lists_.major.items[lists_.major.highlighted];
  }
  const std::string chosen = lists_.middle.items[middle];
  lists_.HideAll();
  MiddleChosen(row, major, chosen);
}

void LedgerEditorModel::MiddleChosen(int row, const std::optional<std::string>& major,
                                     const std::string& middle) {
  static_cast<void>(row);
  static_cast<void>(major);
  static_cast<void>(middle);
}

void LedgerEditorModel::OpenMinorBox(std::string text) {
  minorBoxVisible_ = true;
  // The box shows the visible form, and minorStored_ keeps the full text, so KeptMinorText can
  // return it when the user left the box unchanged.
  minorText_ = VisibleText(text);
  minorTyped_ = minorText_;
  minorStored_ = std::move(text);
  focus_.Request(kFocusMinorText);
}

std::string LedgerEditorModel::KeptMinorText(const std::string& typed) const {
  // Unchanged text gives back the stored text; anything else typed is kept as typed.
  return typed == minorText_ ? minorStored_ : typed;
}

void LedgerEditorModel::KeepTypedMinorItem() {
  if (!minorBoxVisible_) return;
  // The sequence ends before the typed item is accepted.
  sequence_.End();
  AcceptMinorItem(minorTyped_);
}

void LedgerEditorModel::ListClicked(CashList list, int index) {
  // A click is a highlight followed by Enter, so it passes the same blank-item check.
  ListHighlighted(list, index);
  ListKeyPressed(list, ListKey::kEnter);
}

bool LedgerEditorModel::RefusedBlankItem(CashList list) {
  // A middle item or account chosen straight after a major item that was only highlighted
  // takes that major item with it.
  if (list != CashList::kMajor && lists_.major.visible && lists_.major.highlighted >= 0 &&
      !lists_.IsChoosable(CashList::kMajor, lists_.major.highlighted)) {
    // The check moves to the major list when its highlighted item is not choosable.
    list = CashList::kMajor;
  }
  const int index = lists_[list].highlighted;
  // With no highlight, or a choosable one, nothing is refused.
  if (index < 0 || lists_.IsChoosable(list, index)) return false;
  dialogs_.Message(BlankItemMessage(list), "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  focus_.Request(ListFocusTarget(list));
  return true;
}

void LedgerEditorModel::ListKeyPressed(CashList list, ListKey key) {
  switch (key) {
    case ListKey::kEnter:
    case ListKey::kRight:
      // Enter and Right both choose the highlighted item, unless a blank item was refused.
      if (RefusedBlankItem(list)) return;
      if (list == CashList::kMajor) ChooseMajor();
      if (list == CashList::kMiddle) ChooseMiddle();
      if (list == CashList::kAccount) ChooseAccount();
      return;
    case ListKey::kUp:
    case ListKey::kDown:
      // StepIndex gives the next index, and ListHighlighted ignores one that is not a new
      // highlight.
      ListHighlighted(list, lists_.StepIndex(list, key));
      return;
    case ListKey::kEscape:
      EndSequence();
      return;
    case ListKey::kLeft:
      // Left moves focus to the previous list when there is one.
      if (std::optional<CashList> back = lists_.StepBack(list)) FocusList(*back);
      return;
  }
}

void LedgerEditorModel::ListHighlighted(CashList list, int index) {
  if (!lists_.IsNewHighlight(list, index)) return;
  lists_[list].highlighted = index;
  // Changing the major item while the middle list shows refills that list and hides the account
  // list.
  if (list == CashList::kMajor && lists_.middle.visible) {
    lists_.account.visible = false;
    FillMiddleList(lists_.MajorSlot(index));
    lists_.middle.highlighted = lists_.FirstChoosable(CashList::kMiddle);
  }
}

void LedgerEditorModel::ListFocused(CashList list) {
  // A list focused without a highlight gets its first choosable item highlighted.
  if (lists_[list].highlighted < 0) ListHighlighted(list, lists_.FirstChoosable(list));
}

void LedgerEditorModel::ChooseMajor() {
  const int major = lists_.major.highlighted;
  if (!lists_.major.visible || major < 0) return;
  lists_.account.visible = false;
  // Choosing a major item fills and shows the middle list and moves the focus there.
  FillMiddleList(lists_.MajorSlot(major));
  lists_.middle.visible = true;
  lists_.middle.highlighted = lists_.FirstChoosable(CashList::kMiddle);
  FocusList(CashList::kMiddle);
}

}  // namespace mirubo
