/*
 * Runs the card purchase screen on top of LedgerEditorModel. It loads one card's purchases and
 * that card's closing day, and shows them as a grid with a header row and at least one blank row
 * after the entries. While sequence_ is active, entry runs as a chain: purchase date, major and
 * middle lists, minor-item box, amount, then debit date, and the debit-date step moves on to a new
 * row. Each accepted step writes the list through SaveShownList, which writes nothing after a
 * failed load. Switching cards or closing saves first and stays put when that save fails.
 */
#include "cards/card_purchases_model.h"

#include <algorithm>
#include <utility>

#include "cards/card_closing_days.h"
#include "cards/card_file.h"
#include "session/dialogs.h"
#include "storage/ledger_date.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

// Byte width that AcceptMinorItem cuts the minor item to, counted in CP932.
constexpr size_t kItemBytes = 12;
// Grid columns of the major and minor items. The middle item in between has no step of its own and
// falls to CellStep's default case.
constexpr int kMajorColumn = 2;
constexpr int kMinorColumn = 4;

// Shape handed to the base class: the visible row count, the column count, and a row-number column
// that offers deletion only.
LedgerEditorShape PurchaseShape() {
  LedgerEditorShape shape;
  shape.gridRows = kPurchaseGridVisibleRows;
  shape.gridColumns = kPurchaseGridColumns;
  shape.rowsPrompt = RowsPrompt::kDelete;
  return shape;
}

}  // namespace

CardPurchasesModel::CardPurchasesModel(Session& session, Dialogs& dialogs,
                                       std::function<void()> redraw)
    : LedgerEditorModel(session, dialogs, PurchaseShape()), redraw_(std::move(redraw)) {}

// ---- opening, closing, the card ----

void CardPurchasesModel::OpenCardPurchases() {
  // Ends any entry chain left from an earlier opening, so it cannot continue on this card.
  session_.CurrentScreen = ScreenId::kCardPurchases;
  sequence_.End();
  open_ = true;
  // A search hit opens the screen on its card, the cursor on its purchase.
  const std::optional<LedgerPlace> place = TakePlaceToOpen(session_, LedgerKind::kCard);
  // A search hit replaces the remembered card before the clamp, so its card is the one loaded.
  if (place) session_.shownCard = place->number;
  // The clamp keeps card_ within 1..kCardCount whatever shownCard held, e.g. 0 becomes 1. The
  // result is written back so the session and the model agree.
  card_ = std::clamp(session_.shownCard, 1, kCardCount);
  session_.shownCard = card_;
  lists_.FillExpenseMajors(session_.master);
  LoadShownCard();
  // Placed after LoadShownCard, which has just put the cursor on row 1.
  if (place) cursor_.ShowCell(place->row, 1);
}

// Returns true when not open, so a second close does nothing.
bool CardPurchasesModel::CloseCardPurchases() {
  if (!open_) return true;
  // What the open minor-item box holds is kept in its line, as OK would.
  KeepTypedMinorItem();
  HidePickers();
  sequence_.End();
  // The purchases exist nowhere else: the screen stays open on them until they are written.
  if (!SaveShownList().ok()) return false;
  open_ = false;
  session_.CurrentScreen = ScreenId::kNone;
  return true;
}

// index is the zero-based menu position; card_ becomes index + 1. On a failed save, card_ and
// purchases_ stay as they were.
void CardPurchasesModel::SelectCard(int index) {
  if (index < 0 || index >= kCardCount) return;
  HidePickers();
  sequence_.End();
  // Requested before the save, so the grid has focus even when the save fails and the card stays.
  focus_.Request(kFocusGrid);
  if (!SaveShownList().ok()) return;
  card_ = index + 1;
  session_.shownCard = card_;
  LoadShownCard();
}

// Unlike SelectCard, nothing is written first. The list in memory is replaced by the file found
// under shownCard's current number.
void CardPurchasesModel::CardsChanged() {
  if (!open_) return;
  HidePickers();
  sequence_.End();
  card_ = std::clamp(session_.shownCard, 1, kCardCount);
  LoadShownCard();
}

void CardPurchasesModel::CategoriesChanged() {
  HidePickers();
  sequence_.End();
  lists_.FillExpenseMajors(session_.master);
}

// Clears loadFailed_ before each load, so a failure on an earlier card does not block saving this
// one.
void CardPurchasesModel::LoadShownCard() {
  purchases_.clear();
  loadFailed_ = false;
  const Status status =
      LoadCardPurchases(session_.dataDir, card_, session_.cardCounts[card_ - 1], &purchases_);
  if (!status.ok()) {
    // Cleared again so that a failed load shows an empty grid rather than anything read before the
    // failure.
    purchases_.clear();
    // A missing file is a card without purchases; any other failure leaves the file alone.
    if (status.code() != Status::Code::kNotFound) {
      // Set only for failures other than kNotFound. While it is set, SaveShownList writes nothing.
      loadFailed_ = true;
      dialogs_.Message("カードデータを読み込めませんでした。\n" + status.message(), "",
                       Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    }
  }
  // The closing days are read with each card shown, as the card settings may have changed them.
  CardClosingDays closing{};
  if (const Status read = ReadCardClosingDays(session_.dataDir, &closing); !read.ok()) {
    // A failed read treats every card as having no closing day (0), and the debit dates are
    // computed that way.
    closing.fill(0);
    dialogs_.Message("締め日を読み込めませんでした。引落日は締め日なしで計算します。\n" +
                         read.message(),
                     "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
  // closing is indexed from 0, so card 3 uses closing[2].
  closingDay_ = closing[card_ - 1];
  label_ = VisibleText(CardLabel(session_.master, card_, closingDay_));
  for (int i = 0; i < kCardCount; ++i) menu_[i] = session_.master.cards[i].name;
  // The rows are resized before the cursor moves, so row 1 exists even for an empty card.
  SyncRows();
  cursor_.MoveTo(1, 1);
  cursor_.SelectCurrentCell();
  cursor_.ScrollToBottomRow(EntryCount(), visibleRows_ - 1);
  focus_.Request(kFocusGrid);
}

// Returns Ok after a failed load, so switching cards and closing go ahead without writing over the
// unread file.
Status CardPurchasesModel::SaveShownList() {
  if (loadFailed_) return Status::Ok();
  Status status = StoreCardPurchases(&session_, card_, purchases_);
  if (!status.ok()) {
    ReportSaveFailure("カード「" + label_ + "」" + kCardSaveFailedMessage, kCardSaveRetry, status);
  }
  return status;
}

void CardPurchasesModel::SyncRows() { cursor_.SetRows(GridRows()); }

// Example: 5 purchases with 19 visible rows give 19 rows; 30 purchases give 31, the last one blank
// for the next purchase.
int CardPurchasesModel::GridRows() const { return std::max(EntryCount() + 1, visibleRows_); }

void CardPurchasesModel::SetVisibleRows(int rows) {
  // Any request below 19 is raised to 19, then the rows and the scroll are redone for the new
  // height.
  visibleRows_ = std::max(rows, kPurchaseGridVisibleRows);
  SyncRows();
  cursor_.ScrollToBottomRow(EntryCount(), visibleRows_ - 1);
}

// cells_ is a cache that grows on demand so a reference can be returned, and each call rebuilds
// the cell it asks for. Row 0 holds the headers. Out-of-range input returns the static empty
// string.
const std::string& CardPurchasesModel::GridText(int row, int column) const {
  static const std::string kNone;
  if (row < 0 || column < 0 || column >= kPurchaseGridColumns) return kNone;
  // Cells are stored row-major: row 2, column 3 sits at 2 × kPurchaseGridColumns + 3.
  const size_t index = static_cast<size_t>(row) * kPurchaseGridColumns + column;
  if (cells_.size() <= index) cells_.resize(index + 1);
  cells_[index] =
      row == 0 ? kPurchaseGridHeaders[column]
               : VisibleText(PurchaseCellText(purchases_, row, column));
  return cells_[index];
}

// ---- the grid ----

void CardPurchasesModel::GridOtherKey() {
  LedgerEditorModel::GridOtherKey();
  // The date box is hidden in addition to whatever the base class does with the key.
  dateBox_.Hide();
}

void CardPurchasesModel::CellStep(int row, int column) {
  cursor_.MoveTo(row, column);
  // Any column of a row past the entries starts a new purchase, always at its purchase date.
  if (cursor_.Row() > EntryCount()) {
    StartNewPurchase();
    return;
  }
  switch (cursor_.Column()) {
    case 0:
      RowsPromptStep();
      return;
    case 1:
      OpenDateBox(false);
      return;
    case kMajorColumn:
      ShowMajorList();
      return;
    case kMinorColumn:
      OpenMinorBoxOfRow();
      return;
    case kPurchaseAmountColumn:
      AmountStepOfRow();
      return;
    case kPurchaseDebitDateColumn:
      OpenDateBox(true);
      return;
    default:  // the middle item is chosen after a major item
      focus_.Request(kFocusGrid);
      return;
  }
}

void CardPurchasesModel::StartNewPurchase() {
  // At kMaxLedgerEntries the cursor is parked on the last purchase, the chain ends and the user is
  // told.
  if (EntryCount() >= kMaxLedgerEntries) {
    cursor_.MoveTo(EntryCount(), cursor_.Column());
    sequence_.End();
    focus_.Request(kFocusGrid);
    dialogs_.Message(kCardFullMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return;
  }
  sequence_.Start();
  // The new purchase always goes right after the last one; the date box opens for its purchase
  // date.
  cursor_.MoveTo(EntryCount() + 1, 1);
  OpenDateBox(false);
}

void CardPurchasesModel::OpenDateBox(bool debitDate) {
  const int row = cursor_.Row();
  debitDateBox_ = debitDate;
  std::optional<Date> stored;
  // A new row has no stored date, so the box opens without one.
  if (row <= EntryCount()) {
    const CardRecord& purchase = purchases_[row - 1];
    stored = ParseLedgerDate(debitDate ? purchase.debitDate : purchase.purchaseDate);
  }
  OpenDateBoxAt(debitDate ? kPurchaseDebitDateColumn : 1, stored);
}

const char* CardPurchasesModel::DateBoxCaption() const {
  return debitDateBox_ ? kDebitDateCaption : kPurchaseDateCaption;
}

// The debit-date branch only replaces that text. With the chain running, it moves to the row after
// the last purchase, which opens the next purchase's date box.
void CardPurchasesModel::DateAccepted(const Date& date) {
  const int row = cursor_.Row();
  if (debitDateBox_) {
    if (row <= EntryCount()) purchases_[row - 1].debitDate = PlainDateText(date);
    static_cast<void>(SaveShownList());
    focus_.Request(kFocusGrid);
    if (sequence_.Active()) CellStep(EntryCount() + 1, 1);
    return;
  }
  int placed = 0;
  if (row <= EntryCount()) {
    // Both calls return the 1-based row where the purchase lands, which can differ from the row
    // that was edited. In the tests, redating row 1 to a later date moves it to row 2. Its debit
    // date is computed from the card and closingDay_.
    placed = RedatePurchase(&purchases_, row, date, session_.master, card_, closingDay_);
  } else {
    placed = InsertPurchase(&purchases_, date, session_.master, card_, closingDay_);
    // 0 from InsertPurchase means no slot was left: the chain ends and no row is added.
    if (placed == 0) {
      EndSequence();
      dialogs_.Message(kCardFullMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
      return;
    }
  }
  SyncRows();
  static_cast<void>(SaveShownList());
  // The cursor and the scroll follow the purchase to its new row.
  cursor_.MoveTo(placed, 1);
  cursor_.SelectCurrentCell();
  cursor_.ScrollToBottomRow(placed, visibleRows_ - 1);
  if (sequence_.Active()) {
    ShowMajorList();
  } else {
    focus_.Request(kFocusGrid);
  }
}

// ---- the lists and the minor-item box ----

void CardPurchasesModel::ShowMajorList() {
  // The list opens on the row's stored major item.
  ShowMajorListAt(kMajorColumn, purchases_[cursor_.Row() - 1].majorItem);
}

// Without major, only the middle item changes.
void CardPurchasesModel::MiddleChosen(int row, const std::optional<std::string>& major,
                                      const std::string& middle) {
  CardRecord& purchase = purchases_[row - 1];
  if (major) purchase.majorItem = *major;
  purchase.middleItem = middle;
  static_cast<void>(SaveShownList());
  if (sequence_.Active()) {
    OpenMinorBoxOfRow();
  } else {
    focus_.Request(kFocusGrid);
  }
}

void CardPurchasesModel::OpenMinorBoxOfRow() {
  cursor_.MoveTo(cursor_.Row(), kMinorColumn);
  const std::string& minor = purchases_[cursor_.Row() - 1].minorItem;
  // A whitespace-only minor item opens the box empty.
  OpenMinorBox(Trim(minor).empty() ? std::string() : minor);
}

void CardPurchasesModel::AcceptMinorItem(const std::string& text) {
  const int row = cursor_.Row();
  // Does nothing when the box is not shown or the cursor is past the entries.
  if (!minorBoxVisible_ || row > EntryCount()) return;
  purchases_[row - 1].minorItem = CutToCp932Width(KeptMinorText(text), kItemBytes);
  minorBoxVisible_ = false;
  focus_.Request(kFocusGrid);
  static_cast<void>(SaveShownList());
  if (!sequence_.Active()) return;
  // sequence_ is checked again after the amount step, so the debit-date box opens only while the
  // chain is still running.
  AmountStepOfRow();
  // With or without an amount, the debit date follows, offered as computed.
  if (sequence_.Active()) OpenDateBox(true);
}

// ---- amounts ----

void CardPurchasesModel::AmountStepOfRow() {
  const int row = cursor_.Row();
  if (row < 1 || row > EntryCount()) return;
  cursor_.MoveTo(row, kPurchaseAmountColumn);
  focus_.Request(kFocusGrid);
  // Starts from the cell's stored amount; the false argument asks for an expense-side amount from
  // the base class.
  AmountStep(false, purchases_[row - 1].amount, AmountStart::kCell);
}

void CardPurchasesModel::ReceiveAmount(const AmountRequest& request, int32_t amount) {
  const Status status = ApplyCardAmount(&session_, card_, &purchases_, request, amount);
  // A kInvalidArgument status gets no message here.
  if (!status.ok() && status.code() != Status::Code::kInvalidArgument) {
    // The amount stands in the list; the list is written again on the next change or on close.
    dialogs_.Message("カードデータを保存できませんでした。\n" + status.message(), "",
                     Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
}

// ---- deleting ----

void CardPurchasesModel::DeleteRows(int firstRow, int lastRow) {
  // Deletes the 1-based rows from firstRow through lastRow; later purchases move up, and the row
  // count shrinks to match.
  DeletePurchases(&purchases_, firstRow, lastRow);
  SyncRows();
  static_cast<void>(SaveShownList());
}

void CardPurchasesModel::Redraw() {
  // redraw_ may be empty when there is no screen.
  if (redraw_) redraw_();
}

}  // namespace mirubo
