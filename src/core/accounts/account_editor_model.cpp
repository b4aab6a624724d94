/*
 * Keeps the state of the account editor: the shown account's ledger in memory, the grid text built
 * from it, and the steps of entering a row. Those steps run through the date box, the major and
 * middle lists, the account list or the minor-item box, and then the amounts. SaveShownLedger
 * writes the ledger to the account's file through a FileChange committed as a named session step.
 * That happens after each finished edit and before the editor switches account or closes.
 * ReceiveAmount instead writes a transfer row's ledger and its mirror together. Recompute must
 * follow every change to ledger_: it rebuilds the grid rows and their running balances and tells
 * the cursor the row count. While a sequence is active, each step leads on to the next for a new
 * entry; outside one, each edit is saved at once.
 */
#include "accounts/account_editor_model.h"

#include <algorithm>
#include <utility>

#include "accounts/account_amount_entry.h"
#include "accounts/account_file.h"
#include "session/csv_export.h"
#include "session/dialogs.h"
#include "session/printout.h"
#include "session/text_export.h"
#include "session/undo.h"
#include "storage/calendar.h"
#include "storage/ledger_date.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

// AcceptMinorItem keeps at most this many characters, and then at most kMinorItemBytes CP932
// bytes, so the grid shows what the stored field can hold.
constexpr int kMinorBoxChars = 16;
constexpr size_t kMinorItemBytes = 20;
// The order matters: ChooseMiddle sends indexes 2 and 3 on to the account list, and ChooseAccount
// reads 1 and 3 as money coming "から" the other side.
constexpr const char* kTransferChoices[] = {kToCashItem, kFromCashItem, kToAccountChoice,
                                            kFromAccountChoice};
// Fifteen rows are visible; the grid grows with the ledger.
constexpr LedgerEditorShape kAccountShape{kAccountGridVisibleRows, kAccountGridColumns,
                                          kTransferChoices, RowsPrompt::kDelete};

// A zero amount shows as a blank cell; any other amount is right-aligned to 11 characters.
std::string AmountCell(int32_t amount) {
  return amount == 0 ? std::string() : PadLeft(AmountText(amount), 11);
}

// An unreadable date text becomes a default Date instead of failing.
Date DateOf(const AccountRecord& entry) { return ParseLedgerDate(entry.date).value_or(Date{}); }

}  // namespace

// Hands LedgerInsertionIndex a reader of each entry's date by index, rather than a copied list of
// dates.
size_t InsertionIndex(const AccountLedger& ledger, const Date& date) {
  return LedgerInsertionIndex(ledger.size(), date,
                              [&ledger](size_t i) { return DateOf(ledger[i]); });
}

AccountEditorModel::AccountEditorModel(Session& session, Dialogs& dialogs, AccountEditorView* view)
    : LedgerEditorModel(session, dialogs, kAccountShape), view_(view) {
  for (int c = 0; c < kAccountGridColumns; ++c) header_[c] = kAccountGridHeaders[c];
}

// ---- opening, closing, the account ----

void AccountEditorModel::OpenAccountEditor() {
  session_.CurrentScreen = ScreenId::kAccountEditor;
  sequence_.End();
  open_ = true;
  // A search hit opens the editor on its account, the cursor on its entry.
  const std::optional<LedgerPlace> place = TakePlaceToOpen(session_, LedgerKind::kAccount);
  if (place) session_.shownAccount = place->number;
  // A stored account number outside 1 to kAccountCount, for example 0, is pulled into range before
  // it indexes names and counts.
  account_ = std::clamp(session_.shownAccount, 1, kAccountCount);
  session_.shownAccount = account_;
  lists_.FillMajor(session_.master);
  LoadShownAccount();
  // Comes after LoadShownAccount, which puts the cursor back on row 1.
  if (place) cursor_.ShowCell(place->row, 1);
}

bool AccountEditorModel::CloseAccountEditor() {
  // Closing an editor that is not open succeeds at once and saves nothing.
  if (!open_) return true;
  // What the open minor-item box holds is kept in its line, as OK would.
  KeepTypedMinorItem();
  HidePickers();
  rangeBoxVisible_ = false;
  sequence_.End();
  // The entries exist nowhere else: the editor stays open on them until they are written.
  if (!SaveReporting()) return false;
  open_ = false;
  session_.CurrentScreen = ScreenId::kNone;
  return true;
}

// Row 0, as DeleteEntries passes it, names the step "行の削除". A real row names it by its major item,
// for example "食費 の入力".
void AccountEditorModel::SaveEntryStep(int row) {
  std::string what = "行の削除";
  if (row >= 1 && row <= EntryCount()) {
    what = VisibleText(TrimRight(ledger_[row - 1].majorItem)) + " の入力";
  }
  static_cast<void>(SaveReporting(what));  // a failure is shown; the entries stay in memory
}

// On failure the user is told, with a retry offered, and false keeps callers from leaving the
// unsaved ledger.
bool AccountEditorModel::SaveReporting(const std::string& what) {
  const Status status = SaveShownLedger(what);
  if (status.ok()) return true;
  const std::string name = AccountLedgerName(account_, session_.master.accountNames[account_ - 1]);
  ReportSaveFailure("「" + name + "」" + kAccountSaveFailedMessage, kAccountSaveRetry, status);
  return false;
}

// `index` counts menu items from 0, while account_ counts from 1.
void AccountEditorModel::SelectAccount(int index) {
  if (index < 0 || index >= kAccountCount) return;
  HidePickers();
  rangeBoxVisible_ = false;
  sequence_.End();
  focus_.Request(kFocusGrid);
  // The edits of the shown account exist nowhere else, so they are never dropped unsaved.
  if (!SaveReporting()) return;
  account_ = index + 1;
  session_.shownAccount = account_;
  LoadShownAccount();
}

// Refreshes the label, the menu and the account pick list from the master names.
void AccountEditorModel::AccountNamesChanged() {
  const auto& names = session_.master.accountNames;
  accountLabel_ = VisibleText(names[account_ - 1]);
  std::copy(names.begin(), names.end(), accountMenu_.begin());
  lists_.FillAccounts(session_.master);
}

void AccountEditorModel::CategoriesChanged() {
  EndSequence();
  dateBox_.Hide();
  lists_.FillMajor(session_.master);
}

Status AccountEditorModel::SaveShownLedger(const std::string& what) {
  // After a failed load ledger_ is empty, and writing it would replace the file that could not be
  // read, so saving is skipped.
  if (loadFailed_) return Status::Ok();
  FileChange change(session_.dataDir);
  Status status = SaveAccountLedger(&change, account_, ledger_);
  bool written = false;
  if (status.ok()) {
    status = CommitSessionStep(session_, change, AccountStepName(session_.master, account_, what),
                               &written);
  }
  // The count follows the ledger only once the change has actually been written.
  if (written) SyncCount();
  return status;
}

void AccountEditorModel::LoadShownAccount() {
  ledger_.clear();
  loadFailed_ = false;
  const Status status =
      LoadAccountLedger(session_.dataDir, account_, session_.accountCounts[account_ - 1], &ledger_);
  if (!status.ok()) {
    // Drops anything a failed load left half read.
    ledger_.clear();
    // A missing file is an empty ledger; any other failure leaves the file and its count alone.
    if (status.code() != Status::Code::kNotFound) {
      loadFailed_ = true;
      dialogs_.Message("口座データを読み込めませんでした。\n" + status.message(), "",
                       Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    }
  }
  // The ledger may end before the count, at an end marker the count ran onto.
  if (!loadFailed_) SyncCount();
  // A newly loaded account always starts at the top, on the date column of row 1.
  cursor_.MoveTo(1, 1);
  cursor_.SelectCurrentCell();
  cursor_.ScrollTo(1);
  AccountNamesChanged();
  Recompute();
}

// ---- the ledger ----

int AccountEditorModel::InsertEntry(const Date& date) {
  // Returns 0 when the ledger is full. Otherwise the entry, holding only its date, goes to its
  // date position, and the returned row counts from 1.
  if (ledger_.size() >= static_cast<size_t>(kMaxLedgerEntries)) return 0;
  const size_t index = InsertionIndex(ledger_, date);
  AccountRecord entry;
  entry.date = PaddedDateText(date);
  ledger_.insert(ledger_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
  Recompute();
  return static_cast<int>(index) + 1;
}

// The entry is taken out before its new place is looked up, so that it is not compared with
// itself; the ledger stays in date order. Returns the new row, or 0 for a row outside the ledger.
int AccountEditorModel::RedateEntry(int row, const Date& date) {
  if (row < 1 || row > EntryCount()) return 0;
  AccountRecord entry = std::move(ledger_[row - 1]);
  ledger_.erase(ledger_.begin() + row - 1);
  entry.date = PaddedDateText(date);
  const size_t index = InsertionIndex(ledger_, date);
  ledger_.insert(ledger_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
  Recompute();
  return static_cast<int>(index) + 1;
}

// lastRow is clamped to the ledger, so deleting rows 3 to 99 of a five-entry ledger removes rows 3
// to 5; an empty or inverted range does nothing.
void AccountEditorModel::DeleteEntries(int firstRow, int lastRow) {
  lastRow = std::min(lastRow, EntryCount());
  if (firstRow < 1 || firstRow > lastRow) return;
  ledger_.erase(ledger_.begin() + firstRow - 1, ledger_.begin() + lastRow);
  cursor_.ScrollToBottomRow(EntryCount(), visibleRows_);
  Recompute();
  SaveEntryStep(0);
}

// The int16_t narrowing holds because the ledger never grows past kMaxLedgerEntries.
void AccountEditorModel::SyncCount() {
  session_.accountCounts[account_ - 1] = static_cast<int16_t>(ledger_.size());
}

void AccountEditorModel::Recompute() {
  const std::vector<int32_t> balances = RecomputeRunningBalances(ledger_);
  rows_.resize(ledger_.size());
  for (size_t i = 0; i < ledger_.size(); ++i) {
    const AccountRecord& entry = ledger_[i];
    rows_[i] = {PadLeft(std::to_string(i + 1), 3), VisibleText(entry.date),
                VisibleText(entry.majorItem),      VisibleText(entry.middleItem),
                VisibleText(entry.minorItem),      AmountCell(entry.income),
                AmountCell(entry.expense),         PadLeft(TotalText(balances[i]), 10)};
  }
  cursor_.SetRows(GridRows());
  // The last entry becomes the bottom visible row once entries run below the visible rows.
  const int belowTop = visibleRows_ - 1;
  if (EntryCount() - cursor_.FirstVisibleRow() > belowTop) cursor_.ScrollTo(EntryCount() - belowTop);
}

// Leaves one blank row past the last entry for starting a new one, and never fewer rows than are
// visible: 3 entries give 15 rows and 20 entries give 21.
int AccountEditorModel::GridRows() const { return std::max(EntryCount() + 1, visibleRows_); }

void AccountEditorModel::SetVisibleRows(int rows) {
  // The grid never shrinks below its standard number of visible rows.
  visibleRows_ = std::max(rows, kAccountGridVisibleRows);
  cursor_.SetRows(GridRows());
  cursor_.ScrollToBottomRow(EntryCount(), visibleRows_);
}

const std::string& AccountEditorModel::GridText(int row, int column) const {
  return KeptGridText(header_, rows_, row, column);
}

// Reads the built grid rows, so Recompute must be current before a report is made.
AccountReport AccountEditorModel::Report(int32_t start, int32_t end) const {
  return {session_.master.accountNames[account_ - 1], RowsInRange(rows_, start, end)};
}

// ---- the grid ----

void AccountEditorModel::CellStep(int row, int column) {
  cursor_.MoveTo(row, column);
  // Any cell past the last entry starts a new entry from its date, whichever column was clicked.
  if (cursor_.Row() > EntryCount()) {
    StartNewEntry();
    return;
  }
  switch (cursor_.Column()) {
    case 0:
      RowsPromptStep();
      return;
    case 1:
      OpenDateBox();
      return;
    case 2:
      ShowMajorList();
      return;
    case 3:
      OpenMiddleList(ledger_[cursor_.Row() - 1].majorItem);
      return;
    case 4:
      OpenMinorBoxOfRow();
      return;
    case kAccountIncomeColumn:
    case kAccountExpenseColumn:
      AmountStepOf(cursor_.Column());
      return;
    default:
      focus_.Request(kFocusGrid);
      return;
  }
}

void AccountEditorModel::StartNewEntry() {
  // A full ledger puts the cursor back on the last entry and ends any sequence before telling the
  // user.
  if (EntryCount() >= kMaxLedgerEntries) {
    cursor_.MoveTo(EntryCount(), cursor_.Column());
    sequence_.End();
    focus_.Request(kFocusGrid);
    dialogs_.Message(kAccountFullMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return;
  }
  // The sequence chains date, major item, middle item, the minor item or other account, and the
  // amounts, then moves to the next new row.
  sequence_.Start();
  cursor_.MoveTo(EntryCount() + 1, 1);
  OpenDateBox();
}

void AccountEditorModel::OpenDateBox() {
  const int row = cursor_.Row();
  // An existing row's box starts from its date; a new row's box starts empty.
  OpenDateBoxAt(1,
                row <= EntryCount() ? std::optional<Date>(DateOf(ledger_[row - 1])) : std::nullopt);
}

void AccountEditorModel::ShowMajorList() {
  cursor_.MoveTo(cursor_.Row(), 2);
  lists_.major.visible = true;
  int index = 0;
  // In a sequence the list starts at the first major item. Otherwise it starts at the row's major
  // item, or at the transfer entry when the master does not list that item.
  if (!sequence_.Active()) {
    index = FindMajorItem(session_.master, ledger_[cursor_.Row() - 1].majorItem);
    if (index < 0) index = kTransferListIndex;
  }
  // List2 always shows the middle items of the item highlighted in List1.
  lists_.major.highlighted = index;
  lists_.account.visible = false;
  FillMiddleList(index);
  lists_.middle.visible = true;
  lists_.middle.highlighted = lists_.FirstChoosable(CashList::kMiddle);
  FocusList(CashList::kMajor);
}

void AccountEditorModel::OpenMinorBoxOfRow() {
  cursor_.MoveTo(cursor_.Row(), 4);
  const std::string& minor = ledger_[cursor_.Row() - 1].minorItem;
  // A minor item of blanks only opens an empty box.
  OpenMinorBox(Trim(minor).empty() ? std::string() : minor);
}

// ---- the pick lists, the minor-item box and the date box ----

void AccountEditorModel::ChooseMiddle() {
  const int middle = lists_.middle.highlighted;
  // The highlighted choice must exist and the cursor must be on an existing entry.
  if (!lists_.middle.visible || middle < 0 || cursor_.Row() > EntryCount()) return;
  const bool transfer = MiddleListMajor() == kTransferListIndex;
  if (transfer && middle >= 2) {  // "他の口座へ", "他の口座から": the other account next
    lists_.FillAccounts(session_.master);
    lists_.account.visible = true;
    FocusList(CashList::kAccount);
    return;
  }
  if (!transfer) sequence_.ChooseCategory(MiddleListMajor(), middle);
  LedgerEditorModel::ChooseMiddle();
}

void AccountEditorModel::MiddleChosen(int row, const std::optional<std::string>& major,
                                      const std::string& middle) {
  AccountRecord& entry = ledger_[row - 1];
  // Without a major item from the list, the row keeps the major item it has.
  if (major) entry.majorItem = *major;
  entry.middleItem = middle;
  Recompute();
  // In a sequence the minor item comes next; otherwise the change is saved at once.
  if (sequence_.Active()) {
    OpenMinorBoxOfRow();
  } else {
    focus_.Request(kFocusGrid);
    SaveEntryStep(row);
  }
}

void AccountEditorModel::ChooseAccount() {
  const int account = lists_.account.highlighted;
  const int row = cursor_.Row();
  if (!lists_.account.visible || account < 0 || row > EntryCount()) return;
  AccountRecord& entry = ledger_[row - 1];
  if (lists_.major.visible && lists_.major.highlighted >= 0) {
    entry.majorItem = lists_.major.items[lists_.major.highlighted];
  }
  const int choice = lists_.middle.highlighted;
  // Choices 0 and 1 keep their own middle item, and 2 and 3 become "口座移動". For example, choice 3
  // with account "B銀行" gives middle item "口座移動" and minor item "B銀行から".
  entry.middleItem = (choice == 0 || choice == 1) ? lists_.middle.items[choice] : kAccountMoveItem;
  const bool fromOther = choice == 1 || choice == 3;
  entry.minorItem = Trim(lists_.account.items[account]) + (fromOther ? kFromMarker : kToMarker);
  lists_.HideAll();
  Recompute();
  if (sequence_.Active()) {
    AmountsThenNextEntry();
  } else {
    focus_.Request(kFocusGrid);
    SaveEntryStep(row);
  }
}

void AccountEditorModel::AcceptMinorItem(const std::string& text) {
  if (!minorBoxVisible_ || cursor_.Row() > EntryCount()) return;
  // What the row shows is what its 20-byte field will hold.
  ledger_[cursor_.Row() - 1].minorItem =
      CutToCp932Width(FirstChars(KeptMinorText(text), kMinorBoxChars), kMinorItemBytes);
  minorBoxVisible_ = false;
  focus_.Request(kFocusGrid);
  Recompute();
  if (sequence_.Active()) {
    AmountsThenNextEntry();
  } else {
    SaveEntryStep(cursor_.Row());
  }
}

// Each side is offered only if the row accepts it, as AmountStepOf checks.
void AccountEditorModel::AmountsThenNextEntry() {
  AmountStepOf(kAccountIncomeColumn);
  AmountStepOf(kAccountExpenseColumn);
  // If the sequence is no longer active after the amount steps, no next entry is started.
  if (!sequence_.Active()) return;
  HidePickers();
  CellStep(EntryCount() + 1, 1);
}

void AccountEditorModel::DateAccepted(const Date& date) {
  int row = 0;
  if (cursor_.Row() <= EntryCount()) {
    row = RedateEntry(cursor_.Row(), date);
  } else {
    row = InsertEntry(date);
    // 0 from InsertEntry means the ledger is full; the sequence ends so that it does not go on
    // with a row that does not exist.
    if (row == 0) {
      EndSequence();
      dialogs_.Message(kAccountFullMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
      return;
    }
  }
  cursor_.MoveTo(row, 1);
  cursor_.SelectCurrentCell();
  // Scrolls so that the row is the bottom visible row once it lies below the first page: with 15
  // visible rows, row 20 scrolls to 6, and row 15 stays at 1.
  cursor_.ScrollTo(row > visibleRows_ - 1 ? row - (visibleRows_ - 1) : 1);
  Recompute();
  if (sequence_.Active()) {
    ShowMajorList();
  } else {
    focus_.Request(kFocusGrid);
    SaveEntryStep(row);
  }
}

bool AccountEditorModel::KeepTypedDate(const std::string& text) {
  if (!dateBox_.Visible()) return true;
  // Text unchanged from what the box opened with is a cancel, so nothing is redated or saved.
  if (text == dateBox_.Text()) {
    CancelDate();
    return true;
  }
  AcceptDate(text);
  // True only when AcceptDate closed the box; a box still open means the typed text was not taken.
  return !dateBox_.Visible();
}

// ---- amounts ----

void AccountEditorModel::AmountStepOf(int column) {
  const int row = cursor_.Row();
  if (row < 1 || row > EntryCount()) return;
  const bool income = column == kAccountIncomeColumn;
  const AccountRecord& entry = ledger_[row - 1];
  // A side the row does not take, such as income on a food row, opens no amount step.
  if (!AccountRowAcceptsSide(session_.master, entry, income)) return;
  cursor_.MoveTo(row, column);
  focus_.Request(kFocusGrid);
  // Transfer rows start from the cell's own amount; other rows start from the last amount used
  // while entering.
  AmountStep(income, income ? entry.income : entry.expense,
      IsTransferItem(entry.majorItem) ? AmountStart::kCell : AmountStart::kLastAmountWhileEntering);
}

void AccountEditorModel::ReceiveAmount(const AmountRequest& request, int32_t amount) {
  // Snapshots taken so that a transfer whose files are not written can be undone whole.
  const AccountLedger ledgerBefore = ledger_;
  const auto countsBefore = session_.accountCounts;
  const Date dateBefore = session_.DisplayDate;
  FileChange change(session_.dataDir);
  Status status = ApplyAccountAmount(&session_, account_, &ledger_, request, amount, &change);
  if (!status.ok()) {
    // An append may already have raised another account's count, so the counts are restored; the
    // row keeps its new amount.
    session_.accountCounts = countsBefore;
  } else if (!change.empty()) {
    // A transfer row and its mirror in the cash day or the other account are written together,
    // all or nothing: the ledger's file now rather than when the editor saves it.
    if (!loadFailed_) status = SaveAccountLedger(&change, account_, ledger_);
    bool written = false;
    if (status.ok()) {
      status = CommitSessionStep(
          session_, change, AccountStepName(session_.master, account_, "の振替の記入"), &written);
    }
    if (written) {
      SyncCount();
    } else {
      // Nothing was written, so the amount, the counts and the DisplayDate all go back to how they
      // were before this entry.
      ledger_ = ledgerBefore;
      session_.accountCounts = countsBefore;
      session_.DisplayDate = dateBefore;
      status = status.Prefixed(std::string(kTransferNotWrittenMessage) + "\n");
    }
  }
  Recompute();
  ReportAmountStatus(status, dialogs_);
  // Only rows that gathered no mirror are saved here; a transfer's ledger was already committed
  // with its mirror.
  if (status.ok() && change.empty()) SaveEntryStep(request.row);
}

// ---- export ----

void AccountEditorModel::OpenExportRange(ExportDestination destination) {
  HidePickers();
  sequence_.End();
  destination_ = destination;
  rangeBoxVisible_ = true;
  focus_.Request(kFocusRangeStart);
}

void AccountEditorModel::ExportAll() {
  // Acts only while the range box is open.
  if (!rangeBoxVisible_) return;
  if (destination_ == ExportDestination::kCsv) {
    // CSV takes an empty LedgerRange; the other destinations take the whole-range date keys.
    ExportCsv(LedgerRange{});
    return;
  }
  Export(kWholeRangeStart, kWholeRangeEnd);
}

void AccountEditorModel::ExportRange(const std::string& start, const std::string& end) {
  if (!rangeBoxVisible_) return;
  // The start is checked before the end, so the user is sent to the first bad box.
  const std::optional<Date> first = ParseDateBoxText(start);
  if (!first) {
    focus_.Request(kFocusRangeStart);
    dialogs_.Message(kRangeStartErrorMessage, "", Dialogs::Buttons::kOk,
                     Dialogs::Icon::kExclamation);
    return;
  }
  const std::optional<Date> last = ParseDateBoxText(end);
  if (!last) {
    focus_.Request(kFocusRangeEnd);
    dialogs_.Message(kRangeEndErrorMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return;
  }
  // Print and text export pass the range keys without an order check; only CSV refuses a start
  // later than the end.
  if (destination_ != ExportDestination::kCsv) {
    Export(DateKey(*first), DateKey(*last));
    return;
  }
  if (*first > *last) {
    focus_.Request(kFocusRangeEnd);
    dialogs_.Message(kRangeEndErrorMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return;
  }
  ExportCsv(LedgerRange{first, last});
}

void AccountEditorModel::CancelExport() {
  rangeBoxVisible_ = false;
  focus_.Request(kFocusGrid);
}

void AccountEditorModel::Export(int32_t start, int32_t end) {
  rangeBoxVisible_ = false;
  focus_.Request(kFocusGrid);
  // The report is built from the grid rows before the view is redrawn.
  const AccountReport report = Report(start, end);
  Redraw();
  // Both steps show every failure to the user themselves; nothing is left to report here.
  if (destination_ == ExportDestination::kPrinter) {
    static_cast<void>(
        PrintWithPdfFallback(dialogs_, kAccountEditorCaption,
                             [&report](PrintJob& job) { return PrintAccountReport(job, report); }));
    return;
  }
  static_cast<void>(SaveTextExport(dialogs_, AccountExportFileLines(report)));
}

void AccountEditorModel::ExportCsv(const LedgerRange& range) {
  rangeBoxVisible_ = false;
  focus_.Request(kFocusGrid);
  const std::string& name = session_.master.accountNames[account_ - 1];
  std::vector<LedgerLine> lines;
  // CSV lines are collected from ledger_ itself, not from the grid text.
  CollectAccountLines(account_, name, ledger_, range, &lines);
  Redraw();
  // SaveCsvExport shows a failed write to the user itself; nothing is left to report here.
  static_cast<void>(SaveCsvExport(dialogs_, LedgerCsvTable(std::move(lines)),
                                  CsvFileName(AccountLedgerName(account_, name), range)));
}

void AccountEditorModel::Redraw() {
  // The editor also works without a view, in which case nothing is redrawn.
  if (view_) view_->Redraw();
}

}  // namespace mirubo
