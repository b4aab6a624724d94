#include "accounts/account_editor_model.h"

#include <algorithm>
#include <utility>

#include "accounts/account_amount_entry.h"
#include "accounts/account_file.h"
#include "accounts/ledger_date.h"
#include "shell/csv_export.h"
#include "shell/dialogs.h"
#include "shell/printout.h"
#include "shell/text_export.h"
#include "storage/calendar.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

constexpr int kMinorBoxChars = 16;
constexpr size_t kMinorItemBytes = 20;
constexpr int kBelowTop = kAccountGridVisibleRows - 1;
constexpr const char* kTransferChoices[] = {kToCashItem, kFromCashItem, kToAccountChoice,
                                            kFromAccountChoice};

const std::string kNoText;

std::string AmountCell(int32_t amount) {
  return amount == 0 ? std::string() : PadLeft(AmountText(amount), 11);
}

Date DateOf(const AccountRecord& entry) { return ParseLedgerDate(entry.date).value_or(Date{}); }

}  // namespace

size_t InsertionIndex(const AccountLedger& ledger, const Date& date) {
  for (size_t i = ledger.size(); i >= 1; --i) {
    const Date at = DateOf(ledger[i - 1]);
    if (at.year == date.year && at.month == date.month) {
      for (size_t j = i; j >= 1; --j) {
        const Date earlier = DateOf(ledger[j - 1]);
        if (earlier.year != date.year || earlier.month != date.month || earlier.day <= date.day) {
          return j;
        }
      }
    } else if (at.year < date.year || (at.year == date.year && at.month < date.month)) {
      return i;
    }
  }
  return 0;
}

AccountEditorModel::AccountEditorModel(Session& session, Dialogs& dialogs, AccountEditorView* view)
    : session_(session), dialogs_(dialogs), view_(view) {
  for (int c = 0; c < kAccountGridColumns; ++c) header_[c] = kAccountGridHeaders[c];
}

// ---- opening, closing, the account ----

void AccountEditorModel::OpenAccountEditor() {
  session_.CurrentScreen = kAccountEditorScreen;
  session_.EntrySequenceActive = false;
  open_ = true;
  account_ = std::clamp(session_.shownAccount, 1, kAccountCount);
  session_.shownAccount = account_;
  lists_.FillMajor(session_.master);
  LoadShownAccount();
}

void AccountEditorModel::CloseAccountEditor() {
  if (!open_) return;
  open_ = false;
  HidePickers();
  rangeBoxVisible_ = false;
  session_.EntrySequenceActive = false;
  if (const Status status = SaveShownLedger(); !status.ok()) {
    dialogs_.Message("口座データを保存できませんでした。\n" + status.message(), "",
                     Dialogs::Buttons::kOk, Dialogs::Icon::kCritical);
  }
  session_.CurrentScreen = kNoScreen;
}

void AccountEditorModel::SelectAccount(int index) {
  if (index < 0 || index >= kAccountCount) return;
  HidePickers();
  rangeBoxVisible_ = false;
  session_.EntrySequenceActive = false;
  focusRequest_ = AccountFocus::kGrid;
  // The edits of the shown account exist nowhere else, so they are never dropped unsaved.
  if (const Status status = SaveShownLedger(); !status.ok()) {
    dialogs_.Message("口座データを保存できませんでした。\n" + status.message(), "",
                     Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return;
  }
  account_ = index + 1;
  session_.shownAccount = account_;
  LoadShownAccount();
}

void AccountEditorModel::AccountNamesChanged() {
  const auto& names = session_.master.accountNames;
  accountLabel_ = names[account_ - 1];
  std::copy(names.begin(), names.end(), accountMenu_.begin());
  lists_.FillAccounts(session_.master);
}

void AccountEditorModel::CategoriesChanged() {
  EndSequence();
  dateBoxVisible_ = false;
  lists_.FillMajor(session_.master);
}

Status AccountEditorModel::SaveShownLedger() {
  if (loadFailed_) return Status::Ok();
  return SaveAccountLedger(session_.dataDir, account_, ledger_);
}

void AccountEditorModel::LoadShownAccount() {
  ledger_.clear();
  loadFailed_ = false;
  const Status status =
      LoadAccountLedger(session_.dataDir, account_, session_.accountCounts[account_ - 1], &ledger_);
  if (!status.ok()) {
    ledger_.clear();
    // A missing file is an empty ledger; any other failure leaves the file alone.
    if (status.code() != Status::Code::kNotFound) {
      loadFailed_ = true;
      dialogs_.Message("口座データを読み込めませんでした。\n" + status.message(), "",
                       Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    }
  }
  SyncCount();
  currentRow_ = 1;
  currentColumn_ = 1;
  selectionFirst_ = selectionLast_ = 1;
  selectionWholeRows_ = false;
  ScrollTo(1);
  AccountNamesChanged();
  Recompute();
}

// ---- the ledger ----

int AccountEditorModel::InsertEntry(const Date& date) {
  if (ledger_.size() >= static_cast<size_t>(kMaxLedgerEntries)) return 0;
  const size_t index = InsertionIndex(ledger_, date);
  AccountRecord entry;
  entry.date = PaddedDateText(date);
  ledger_.insert(ledger_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
  SyncCount();
  Recompute();
  return static_cast<int>(index) + 1;
}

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

void AccountEditorModel::DeleteEntries(int firstRow, int lastRow) {
  lastRow = std::min(lastRow, EntryCount());
  if (firstRow < 1 || firstRow > lastRow) return;
  ledger_.erase(ledger_.begin() + firstRow - 1, ledger_.begin() + lastRow);
  SyncCount();
  ScrollTo(EntryCount() > kBelowTop ? EntryCount() - kBelowTop : 1);
  Recompute();
}

void AccountEditorModel::SyncCount() {
  session_.accountCounts[account_ - 1] = static_cast<int16_t>(ledger_.size());
}

void AccountEditorModel::Recompute() {
  const std::vector<int32_t> balances = RecomputeRunningBalances(ledger_);
  rows_.resize(ledger_.size());
  for (size_t i = 0; i < ledger_.size(); ++i) {
    const AccountRecord& entry = ledger_[i];
    rows_[i] = {PadLeft(std::to_string(i + 1), 3),
                entry.date,
                entry.majorItem,
                entry.middleItem,
                entry.minorItem,
                AmountCell(entry.income),
                AmountCell(entry.expense),
                PadLeft(TotalText(balances[i]), 10)};
  }
  // The last entry becomes the bottom visible row once entries run below the visible rows.
  if (EntryCount() - firstVisibleRow_ > kBelowTop) ScrollTo(EntryCount() - kBelowTop);
}

void AccountEditorModel::ScrollTo(int firstVisibleRow) {
  firstVisibleRow_ = std::max(firstVisibleRow, 1);
  ++scrollCount_;
}

int AccountEditorModel::GridRows() const {
  return std::max(EntryCount() + 1, kAccountGridVisibleRows);
}

const std::string& AccountEditorModel::GridText(int row, int column) const {
  if (column < 0 || column >= kAccountGridColumns) return kNoText;
  if (row == 0) return header_[column];
  if (row < 1 || row > EntryCount()) return kNoText;
  return rows_[row - 1][column];
}

AccountReport AccountEditorModel::Report(int32_t start, int32_t end) const {
  return {session_.master.accountNames[account_ - 1], RowsInRange(rows_, start, end)};
}

// ---- the grid ----

void AccountEditorModel::MoveCurrentCell(int row, int column) {
  currentRow_ = std::clamp(row, 1, GridRows());
  currentColumn_ = std::clamp(column, 0, kAccountGridColumns - 1);
}

void AccountEditorModel::SelectRows(int firstRow, int lastRow) {
  selectionFirst_ = std::max(std::min(firstRow, lastRow), 1);
  selectionLast_ = std::max(std::max(firstRow, lastRow), 1);
  selectionWholeRows_ = false;
}

void AccountEditorModel::ClickCell(int row, int column) {
  HidePickers();
  if (row < 1) return;
  // Acting on an existing entry ends a sequence left running, so the entry is edited as it
  // stands.
  if (row <= EntryCount()) session_.EntrySequenceActive = false;
  CellStep(row, column);
}

void AccountEditorModel::GridEnter(int row, int column) {
  GridOtherKey();
  ClickCell(row, column);
}

void AccountEditorModel::GridOtherKey() {
  lists_.HideAll();
  minorBoxVisible_ = false;
  session_.EntrySequenceActive = false;
}

void AccountEditorModel::CellStep(int row, int column) {
  currentRow_ = std::clamp(row, 1, GridRows());
  currentColumn_ = std::clamp(column, 0, kAccountGridColumns - 1);
  if (currentRow_ > EntryCount()) {
    StartNewEntry();
    return;
  }
  switch (currentColumn_) {
    case 0:
      DeletePrompt();
      return;
    case 1:
      OpenDateBox();
      return;
    case 2:
      ShowMajorList();
      return;
    case 3:
      ShowMiddleListOfRow();
      return;
    case 4:
      OpenMinorBox();
      return;
    case kAccountIncomeColumn:
    case kAccountExpenseColumn:
      AmountStep(currentColumn_);
      return;
    default:
      focusRequest_ = AccountFocus::kGrid;
      return;
  }
}

void AccountEditorModel::StartNewEntry() {
  if (EntryCount() >= kMaxLedgerEntries) {
    currentRow_ = EntryCount();
    session_.EntrySequenceActive = false;
    focusRequest_ = AccountFocus::kGrid;
    dialogs_.Message(kAccountFullMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return;
  }
  session_.EntrySequenceActive = true;
  currentRow_ = EntryCount() + 1;
  currentColumn_ = 1;
  OpenDateBox();
}

void AccountEditorModel::OpenDateBox() {
  currentColumn_ = 1;
  dateBoxVisible_ = true;
  if (currentRow_ <= EntryCount()) {
    dateText_ = std::to_string(DateKey(DateOf(ledger_[currentRow_ - 1])));
    dateTextSelected_ = true;
  } else {
    dateText_ = std::to_string(session_.TodayDate.year);
    dateTextSelected_ = false;
  }
  focusRequest_ = AccountFocus::kDateText;
}

void AccountEditorModel::ShowMajorList() {
  currentColumn_ = 2;
  lists_.major.visible = true;
  int index = 0;
  if (!session_.EntrySequenceActive) {
    index = FindMajorItem(session_.master, ledger_[currentRow_ - 1].majorItem);
    if (index < 0) index = kTransferListIndex;
  }
  lists_.major.highlighted = -1;
  ListHighlighted(CashList::kMajor, index);
  FocusList(CashList::kMajor);
}

void AccountEditorModel::ShowMiddleListOfRow() {
  const int major = FindMajorItemByPrefix(session_.master, ledger_[currentRow_ - 1].majorItem);
  if (major < 0) {
    focusRequest_ = AccountFocus::kGrid;
    return;
  }
  FillMiddleList(major);
  lists_.middle.visible = true;
  FocusList(CashList::kMiddle);
}

void AccountEditorModel::OpenMinorBox() {
  currentColumn_ = 4;
  minorBoxVisible_ = true;
  const std::string& minor = ledger_[currentRow_ - 1].minorItem;
  minorText_ = Trim(minor).empty() ? std::string() : minor;
  focusRequest_ = AccountFocus::kMinorText;
}

void AccountEditorModel::DeletePrompt() {
  const int first = selectionFirst_;
  const int last = std::min(selectionLast_, EntryCount());
  focusRequest_ = AccountFocus::kGrid;
  if (first > last) return;
  selectionFirst_ = first;
  selectionLast_ = last;
  selectionWholeRows_ = true;
  Redraw();
  const Dialogs::Answer answer =
      dialogs_.Message(kEntryDeleteMessage, kEntryDeleteTitle, Dialogs::Buttons::kOkCancel,
                       Dialogs::Icon::kQuestion);
  if (answer == Dialogs::Answer::kOk) DeleteEntries(first, last);
  currentRow_ = 1;
  currentColumn_ = 0;
  selectionFirst_ = selectionLast_ = 1;
  selectionWholeRows_ = false;
}

// ---- the pick lists, the minor-item box and the date box ----

void AccountEditorModel::FillMiddleList(int majorIndex) {
  middleListMajor_ = majorIndex;
  lists_.FillMiddle(session_.master, majorIndex, kTransferChoices);
}

void AccountEditorModel::FocusList(CashList list) {
  ListFocused(list);
  focusRequest_ = ListFocus<AccountFocus>(list);
}

void AccountEditorModel::HidePickers() {
  lists_.HideAll();
  minorBoxVisible_ = false;
  dateBoxVisible_ = false;
}

void AccountEditorModel::EndSequence() {
  lists_.HideAll();
  minorBoxVisible_ = false;
  session_.EntrySequenceActive = false;
  focusRequest_ = AccountFocus::kGrid;
}

void AccountEditorModel::ListClicked(CashList list, int index) {
  ListHighlighted(list, index);
  if (list == CashList::kMiddle) ChooseMiddle();
  if (list == CashList::kAccount) ChooseAccount();
}

void AccountEditorModel::ListKeyPressed(CashList list, ListKey key) {
  switch (key) {
    case ListKey::kUp:
    case ListKey::kDown:
      ListHighlighted(list, lists_.StepIndex(list, key));
      return;
    case ListKey::kEscape:
      EndSequence();
      return;
    case ListKey::kEnter:
      if (list == CashList::kMajor && lists_.middle.visible) FocusList(CashList::kMiddle);
      if (list == CashList::kMiddle) ChooseMiddle();
      if (list == CashList::kAccount) ChooseAccount();
      return;
    case ListKey::kRight:
      if (list == CashList::kMajor && lists_.middle.visible) FocusList(CashList::kMiddle);
      return;
    case ListKey::kLeft:
      if (std::optional<CashList> back = lists_.StepBack(list)) FocusList(*back);
      return;
  }
}

void AccountEditorModel::ListHighlighted(CashList list, int index) {
  if (!lists_.IsNewHighlight(list, index)) return;
  lists_[list].highlighted = index;
  // List2 always holds the middle items of the major item highlighted in List1.
  if (list == CashList::kMajor) {
    lists_.account.visible = false;
    FillMiddleList(index);
    lists_.middle.visible = true;
    lists_.middle.highlighted = 0;
  }
}

void AccountEditorModel::ListFocused(CashList list) {
  if (lists_[list].highlighted < 0) ListHighlighted(list, 0);
}

void AccountEditorModel::ChooseMiddle() {
  const int middle = lists_.middle.highlighted;
  if (!lists_.middle.visible || middle < 0 || currentRow_ > EntryCount()) return;
  const bool transfer = middleListMajor_ == kTransferListIndex;
  if (transfer && middle >= 2) {  // "他の口座へ", "他の口座から": the other account next
    lists_.FillAccounts(session_.master);
    lists_.account.visible = true;
    FocusList(CashList::kAccount);
    return;
  }
  AccountRecord& entry = ledger_[currentRow_ - 1];
  if (!transfer) {
    chosenMajor_ = middleListMajor_;
    chosenMiddle_ = middle;
  }
  if (lists_.major.visible && lists_.major.highlighted >= 0) {
    entry.majorItem = lists_.major.items[lists_.major.highlighted];
  }
  entry.middleItem = lists_.middle.items[middle];
  lists_.HideAll();
  Recompute();
  if (session_.EntrySequenceActive) {
    OpenMinorBox();
  } else {
    focusRequest_ = AccountFocus::kGrid;
  }
}

void AccountEditorModel::ChooseAccount() {
  const int account = lists_.account.highlighted;
  if (!lists_.account.visible || account < 0 || currentRow_ > EntryCount()) return;
  AccountRecord& entry = ledger_[currentRow_ - 1];
  if (lists_.major.visible && lists_.major.highlighted >= 0) {
    entry.majorItem = lists_.major.items[lists_.major.highlighted];
  }
  const int choice = lists_.middle.highlighted;
  entry.middleItem = (choice == 0 || choice == 1) ? lists_.middle.items[choice] : kAccountMoveItem;
  const bool fromOther = choice == 1 || choice == 3;
  entry.minorItem = Trim(lists_.account.items[account]) + (fromOther ? kFromMarker : kToMarker);
  lists_.HideAll();
  Recompute();
  if (session_.EntrySequenceActive) {
    AmountsThenNextEntry();
  } else {
    focusRequest_ = AccountFocus::kGrid;
  }
}

void AccountEditorModel::AcceptMinorItem(const std::string& text) {
  if (!minorBoxVisible_ || currentRow_ > EntryCount()) return;
  // What the row shows is what its 20-byte field will hold.
  ledger_[currentRow_ - 1].minorItem =
      CutToCp932Width(FirstChars(text, kMinorBoxChars), kMinorItemBytes);
  minorBoxVisible_ = false;
  focusRequest_ = AccountFocus::kGrid;
  Recompute();
  if (session_.EntrySequenceActive) AmountsThenNextEntry();
}

void AccountEditorModel::MinorItemEscape() { EndSequence(); }

void AccountEditorModel::AmountsThenNextEntry() {
  AmountStep(kAccountIncomeColumn);
  AmountStep(kAccountExpenseColumn);
  if (!session_.EntrySequenceActive) return;
  HidePickers();
  CellStep(EntryCount() + 1, 1);
}

void AccountEditorModel::AcceptDate(const std::string& text) {
  if (!dateBoxVisible_) return;
  const std::optional<Date> date = ParseDateBoxText(text);
  if (!date) {
    dateText_ = text;
    focusRequest_ = AccountFocus::kDateText;
    dialogs_.Message(kEntryDateErrorMessage, "", Dialogs::Buttons::kOk,
                     Dialogs::Icon::kExclamation);
    return;
  }
  int row = 0;
  if (currentRow_ <= EntryCount()) {
    row = RedateEntry(currentRow_, *date);
  } else {
    row = InsertEntry(*date);
    if (row == 0) {
      dateBoxVisible_ = false;
      EndSequence();
      dialogs_.Message(kAccountFullMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
      return;
    }
  }
  currentRow_ = row;
  currentColumn_ = 1;
  selectionFirst_ = selectionLast_ = row;
  selectionWholeRows_ = false;
  ScrollTo(row > kBelowTop ? row - kBelowTop : 1);
  Recompute();
  dateBoxVisible_ = false;
  if (session_.EntrySequenceActive) {
    ShowMajorList();
  } else {
    focusRequest_ = AccountFocus::kGrid;
  }
}

void AccountEditorModel::CancelDate() {
  dateBoxVisible_ = false;
  session_.EntrySequenceActive = false;
  focusRequest_ = AccountFocus::kGrid;
}

// ---- amounts ----

void AccountEditorModel::AmountStep(int column) {
  if (currentRow_ < 1 || currentRow_ > EntryCount()) return;
  const bool income = column == kAccountIncomeColumn;
  const AccountRecord& entry = ledger_[currentRow_ - 1];
  if (!AccountRowAcceptsSide(session_.master, entry, income)) return;
  const bool fromLastAmounts = session_.EntrySequenceActive && !IsTransferItem(entry.majorItem);
  int32_t& last = session_.lastAmounts.at(chosenMajor_, chosenMiddle_);
  const int32_t initial = fromLastAmounts ? last : (income ? entry.income : entry.expense);

  AmountRequest request;
  request.target = static_cast<int>(AmountTarget::kAccountLedger);
  request.row = currentRow_;
  request.incomeColumn = income;
  request.initialAmount = initial;
  currentColumn_ = column;
  focusRequest_ = AccountFocus::kGrid;
  Redraw();
  int32_t confirmed = initial;
  if (std::optional<double> entered =
          dialogs_.EnterAmount(session_.master.calculatorEntry == 1, initial)) {
    if (std::optional<int32_t> applied = ApplyEnteredAmount(request, *entered, dialogs_, *this)) {
      confirmed = *applied;
    }
  }
  if (fromLastAmounts && session_.EntrySequenceActive) last = confirmed;
}

void AccountEditorModel::ReceiveAmount(const AmountRequest& request, int32_t amount) {
  if (request.target != static_cast<int>(AmountTarget::kAccountLedger)) return;
  const Status status = ApplyAccountAmount(&session_, account_, &ledger_, request, amount);
  SyncCount();
  Recompute();
  switch (status.code()) {
    case Status::Code::kOk:
    case Status::Code::kInvalidArgument:
      return;
    case Status::Code::kRefused:
      dialogs_.Message(status.message(), "", Dialogs::Buttons::kOk,
                       status.message() == kAmountErrorMessage ? Dialogs::Icon::kNone
                                                               : Dialogs::Icon::kExclamation);
      return;
    default:
      // The amount stands; the mirror that could not be written is reported, not lost silently.
      dialogs_.Message("振替先のデータを書き込めませんでした。\n" + status.message(), "",
                       Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
      return;
  }
}

// ---- export ----

void AccountEditorModel::OpenExportRange(ExportDestination destination) {
  HidePickers();
  session_.EntrySequenceActive = false;
  destination_ = destination;
  rangeBoxVisible_ = true;
  focusRequest_ = AccountFocus::kRangeStart;
}

void AccountEditorModel::ExportAll() {
  if (!rangeBoxVisible_) return;
  if (destination_ == ExportDestination::kCsv) {
    ExportCsv(LedgerRange{});
    return;
  }
  Export(kWholeRangeStart, kWholeRangeEnd);
}

void AccountEditorModel::ExportRange(const std::string& start, const std::string& end) {
  if (!rangeBoxVisible_) return;
  const std::optional<Date> first = ParseDateBoxText(start);
  if (!first) {
    focusRequest_ = AccountFocus::kRangeStart;
    dialogs_.Message(kRangeStartErrorMessage, "", Dialogs::Buttons::kOk,
                     Dialogs::Icon::kExclamation);
    return;
  }
  const std::optional<Date> last = ParseDateBoxText(end);
  if (!last) {
    focusRequest_ = AccountFocus::kRangeEnd;
    dialogs_.Message(kRangeEndErrorMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return;
  }
  if (destination_ != ExportDestination::kCsv) {
    Export(DateKey(*first), DateKey(*last));
    return;
  }
  if (*first > *last) {
    focusRequest_ = AccountFocus::kRangeEnd;
    dialogs_.Message(kRangeEndErrorMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return;
  }
  ExportCsv(LedgerRange{first, last});
}

void AccountEditorModel::CancelExport() {
  rangeBoxVisible_ = false;
  focusRequest_ = AccountFocus::kGrid;
}

void AccountEditorModel::Export(int32_t start, int32_t end) {
  rangeBoxVisible_ = false;
  focusRequest_ = AccountFocus::kGrid;
  const AccountReport report = Report(start, end);
  Redraw();
  if (destination_ == ExportDestination::kPrinter) {
    PrintWithPdfFallback(dialogs_, kAccountEditorCaption,
                         [&report](PrintJob& job) { return PrintAccountReport(job, report); });
    return;
  }
  SaveTextExport(dialogs_, AccountExportFileLines(report));
}

void AccountEditorModel::ExportCsv(const LedgerRange& range) {
  rangeBoxVisible_ = false;
  focusRequest_ = AccountFocus::kGrid;
  const std::string& name = session_.master.accountNames[account_ - 1];
  std::vector<LedgerLine> lines;
  CollectAccountLines(account_, name, ledger_, range, &lines);
  Redraw();
  SaveCsvExport(dialogs_, LedgerCsvTable(std::move(lines)),
                CsvFileName(AccountLedgerName(account_, name), range));
}

std::optional<AccountFocus> AccountEditorModel::TakeFocusRequest() {
  std::optional<AccountFocus> request = focusRequest_;
  focusRequest_.reset();
  return request;
}

void AccountEditorModel::Redraw() {
  if (view_) view_->Redraw();
}

}  // namespace mirubo
