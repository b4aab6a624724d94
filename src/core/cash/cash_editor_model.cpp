#include "cash/cash_editor_model.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "session/dialogs.h"
#include "session/undo.h"
#include "storage/calendar.h"
#include "storage/cash_month_reader.h"
#include "storage/month_file.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"
#include "tools/clipboard_model.h"

namespace mirubo {

namespace {

constexpr int kMinorItemChars = 20;
constexpr const char* kTransferChoices[] = {kToAccountChoice, kFromAccountChoice};
constexpr int kLastGridRow = kCashGridRows - 1;

constexpr LedgerEditorShape kCashShape{kLastGridRow, kCashGridColumns, kTransferChoices,
                                       RowsPrompt::kDeleteOrTransfer};

bool IsIncomeItem(const MasterRecord& master, int major) {
  return TrimRight(master.incomeFlags[major]) == "1";
}

void AddLine(const DayRecord& day, int64_t* income, int64_t* expense) {
  const int count = std::clamp<int>(day.entryCount, 0, kMaxDayEntries);
  for (int i = 0; i < count; ++i) {
    *income += day.entries[i].income;
    *expense += day.entries[i].expense;
  }
}

}  // namespace

CashEditorModel::CashEditorModel(Session& session, Dialogs& dialogs, CashEditorView* view)
    : LedgerEditorModel(session, dialogs, kCashShape), view_(view) {
  for (int c = 0; c < kCashGridColumns; ++c) grid_[0][c] = kCashGridHeaders[c];
}

// ---- opening, closing, the day ----

void CashEditorModel::OpenCashEditor() {
  sequence_.End();
  // Opened from the viewer, the editor shows the day the viewer chose; the flag stays set until
  // the editor closes, so that closing it brings the viewer back on that day's month.
  if (!session_.OpenedFromViewer) session_.DisplayDate = session_.TodayDate;
  // A search hit opens the editor on its day, the cursor on its line.
  const std::optional<LedgerPlace> place = TakePlaceToOpen(session_, LedgerKind::kCash);
  if (place) session_.DisplayDate = place->date;
  session_.CurrentScreen = ScreenId::kCashEditor;
  open_ = true;
  gridWidthTwips_ = kCashGridNarrowTwips;
  UpdateDateLabels();
  cursor_.MoveTo(1, 1);
  lists_.FillMajor(session_.master);
  lists_.FillAccounts(session_.master);
  LoadDisplayedDay();
  if (place) cursor_.MoveTo(place->row, 1);
  if (AlwaysShowMemo() && view_) view_->ShowDayMemo();
  // The keys start in the grid, also when the memo opened beside it.
  focus_.Request(kFocusGrid);
}

bool CashEditorModel::CloseCashEditor() {
  if (!open_) return true;
  // What the open minor-item box holds is kept in its line, as OK would.
  KeepTypedMinorItem();
  HidePickers();
  sequence_.End();
  // The day's lines exist nowhere else: the editor stays open on them until they are written.
  if (!SaveReporting()) return false;
  open_ = false;
  if (view_) {
    view_->CloseDayMemo();
    view_->CloseClipboard();
  }
  session_.CurrentScreen = ScreenId::kNone;
  return true;
}

void CashEditorModel::LoadDisplayedDay() {
  DayRecord day;
  const Status status = ReadDayRecord(session_.dataDir, session_.DisplayDate, &day);
  dayUnreadable_ = !status.ok();
  day_ = status.ok() ? day : DayRecord{};
  day_.entryCount = std::clamp<int16_t>(day_.entryCount, 0, kMaxDayEntries);
  reportedTotalsFailure_.clear();
  if (dayUnreadable_) {
    dialogs_.Message(std::string(kDayReadFailedMessage) + "\n" + status.message(), "",
                     Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
  ReportTruncatedMonth();
  RefreshCashGrid();
}

void CashEditorModel::ReportTruncatedMonth() {
  const Date& date = session_.DisplayDate;
  const int month = date.year * 100 + date.month;
  const std::optional<int> whole = TruncatedMonthDays(session_.dataDir, date.year, date.month);
  if (!whole) {
    reportedTruncatedMonth_ = 0;
    return;
  }
  // Named once as its month comes into view, not at every day of it.
  if (month == reportedTruncatedMonth_) return;
  reportedTruncatedMonth_ = month;
  dialogs_.Message(TruncatedMonthMessage(date.year, date.month, *whole), "", Dialogs::Buttons::kOk,
                   Dialogs::Icon::kExclamation);
}

Status CashEditorModel::SaveDisplayedDay(const std::string& what) {
  // What could not be read is never written over with the empty day shown in its place.
  if (dayUnreadable_) return Status::Ok();
  FileChange change(session_.dataDir);
  const Date& date = session_.DisplayDate;
  // An empty day that only makes its month's file is nothing the user did to take back.
  const bool onlyMakesTheFile =
      day_.entryCount == 0 && !change.Exists(MonthFileName(date.year, date.month));
  // Read-only, a look at a month without a file makes none.
  if (onlyMakesTheFile && !session_.readOnlyReason.empty()) return Status::Ok();
  Status status = GatherDay(&change);
  bool written = false;
  if (status.ok() && onlyMakesTheFile) {
    status = CommitSessionChange(session_, change, &written);
  } else if (status.ok()) {
    status = CommitSessionStep(session_, change, DayStepName(date, what), &written);
  }
  return status;
}

Status CashEditorModel::GatherDay(FileChange* change) const {
  const Date& date = session_.DisplayDate;
  Status status = EnsureMonthFile(change, date.year, date.month);
  if (status.ok()) status = WriteDayRecord(change, date, day_);
  return status;
}

bool CashEditorModel::SaveReporting(const std::string& what) {
  const Status status = SaveDisplayedDay(what);
  if (status.ok()) return true;
  const Date& date = session_.DisplayDate;
  ReportSaveFailure(std::to_string(date.year) + "年" + std::to_string(date.month) + "月" +
                        std::to_string(date.day) + "日の" + kDaySaveFailedMessage,
                    kDaySaveRetry, status);
  return false;
}

void CashEditorModel::SaveLineStep(int row) {
  std::string what = "行の削除";
  if (row >= 1 && row <= day_.entryCount) {
    what = VisibleText(TrimRight(day_.entries[row - 1].majorItem)) + " の入力";
  }
  static_cast<void>(SaveReporting(what));  // a failure is shown; the day stays in memory
}

DayRecord* CashEditorModel::MutableDay() {
  if (dayUnreadable_) return nullptr;
  dayBeforeClipboard_ = day_;
  return &day_;
}

void CashEditorModel::ClipboardTransferred() {
  FileChange change(session_.dataDir);
  Status status = GatherDay(&change);
  bool written = false;
  if (status.ok()) {
    status = CommitSessionStep(
        session_, change, DayStepName(session_.DisplayDate, "クリップボードからの転記"), &written);
  }
  if (!written) day_ = dayBeforeClipboard_;
  if (!status.ok()) {
    dialogs_.Message(
        std::string(written ? kDaySaveFailedMessage : kClipboardTransferFailedMessage) + "\n" +
            status.message(),
        "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
  RefreshCashGrid();
}

void CashEditorModel::RefreshCashGrid() {
  const int count = day_.entryCount;
  gridScrollBar_ = count > kCashGridVisibleRows;
  gridWidthTwips_ = gridScrollBar_ ? kCashGridWideTwips : kCashGridNarrowTwips;
  // With more lines than fit, the last line is the bottom one of the visible rows.
  cursor_.ScrollToBottomRow(count, kCashGridVisibleRows);
  for (int r = 1; r <= kLastGridRow; ++r) {
    auto& cells = grid_[r];
    if (r > count) {
      cells.fill("");
      continue;
    }
    const CashEntry& entry = day_.entries[r - 1];
    cells[0] = PadLeft(std::to_string(r), 3);
    cells[1] = VisibleText(entry.majorItem);
    cells[2] = VisibleText(entry.middleItem);
    cells[3] = VisibleText(entry.minorItem);
    cells[4] = PadLeft(AmountText(entry.income), 12);
    cells[5] = PadLeft(AmountText(entry.expense), 11);
  }
  ShowMonthTotals();
  cursor_.SelectCurrentCell();
}

void CashEditorModel::ShowMonthTotals() {
  SaveReporting();
  const Date& shown = session_.DisplayDate;
  const int closingDay = session_.master.closingDay;
  const LedgerMonth month = LedgerMonthOf(shown, closingDay);

  int64_t income = 0;
  int64_t expense = 0;
  int64_t balanceToDate = 0;
  const Status status =
      ReadCashMonth(session_.dataDir, month, closingDay, [&](const Date& d, const DayRecord& day) {
        // The displayed day counts as it stands here, saved or not.
        AddLine(d == shown ? day_ : day, &income, &expense);
        if (d == shown) balanceToDate = income - expense;
      });
  int64_t dayIncome = 0;
  int64_t dayExpense = 0;
  AddLine(day_, &dayIncome, &dayExpense);

  monthCaption_ = std::to_string(month.labelMonth()) + "月度の合計";
  monthIncomeText_ = PadLeft(TotalText(income), 9);
  monthExpenseText_ = PadLeft(TotalText(expense), 9);
  monthBalanceText_ = PadLeft(TotalText(income - expense), 9);
  balanceToDateText_ = PadLeft(TotalText(balanceToDate), 9);
  dayIncomeText_ = PadLeft(AmountText(dayIncome), 13);
  dayExpenseText_ = PadLeft(AmountText(dayExpense), 11);

  // A month file that cannot be read is reported once, not at every redisplay of the day.
  if (!status.ok() && status.message() != reportedTotalsFailure_) {
    reportedTotalsFailure_ = status.message();
    dialogs_.Message(std::string(kMonthReadFailedMessage) + "\n" + status.message(), "",
                     Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }

  // The cash book through the shown day: read once, then kept up with the day as edited here.
  const Status carriedStatus = carried_.Load(session_.dataDir, shown, session_.TodayDate);
  carriedBalanceText_.clear();
  if (carriedStatus.ok()) {
    carried_.SetDay(shown, day_);
    carriedBalanceText_ = PadLeft(TotalText(carried_.Through(shown, session_.TodayDate)), 11);
  } else if (status.ok() && carriedStatus.message() != reportedCarriedFailure_) {
    // An unreadable file of the accounting month has just been named above.
    reportedCarriedFailure_ = carriedStatus.message();
    dialogs_.Message(std::string(kCarriedReadFailedMessage) + "\n" + carriedStatus.message(), "",
                     Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
}

// ---- the grid ----

void CashEditorModel::HeaderClicked(int column) {
  if (column != 0) return;
  SelectRows(1, kLastGridRow);
  EditCell(1, 0);
}

void CashEditorModel::CellStep(int row, int column) { EditCellStep(row, column); }

void CashEditorModel::EditCellStep(int row, int column) {
  HidePickers();
  if (dayUnreadable_) {
    focus_.Request(kFocusGrid);
    dialogs_.Message(kDayNotEditableMessage, "", Dialogs::Buttons::kOk,
                     Dialogs::Icon::kExclamation);
    return;
  }
  cursor_.MoveTo(row, column);
  if (cursor_.Row() > day_.entryCount) {
    // A new line always goes right after the last one and starts with its major item.
    const int newRow = day_.entryCount + 1;
    if (newRow > kMaxDayEntries) {
      cursor_.MoveTo(kMaxDayEntries, 1);
      dialogs_.Message(kDayFullMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kNone);
      sequence_.End();
      focus_.Request(kFocusGrid);
      return;
    }
    cursor_.MoveTo(newRow, 1);
    day_.entries[newRow - 1] = CashEntry{};
    sequence_.Start();
  }
  const CashEntry& entry = day_.entries[cursor_.Row() - 1];
  const MasterRecord& master = session_.master;
  switch (cursor_.Column()) {
    case 0:
      RowsPromptStep();
      return;
    case 1: {
      lists_.major.visible = true;
      const int match = sequence_.Active() ? lists_.FirstChoosable(CashList::kMajor)
                                           : FindMajorItem(master, entry.majorItem);
      lists_.major.highlighted = match;
      if (match >= 0) {
        FillMiddleList(match);
        lists_.middle.visible = true;
      }
      FocusList(CashList::kMajor);
      return;
    }
    case 2:
      OpenMiddleList(entry.majorItem);
      return;
    case 3:
      OpenMinorBox(Trim(FitColumns(entry.minorItem, kMinorItemChars)));
      return;
    default:
      AmountStepOf(cursor_.Column());
      focus_.Request(kFocusGrid);
      return;
  }
}

void CashEditorModel::DeleteLines(int firstRow, int lastRow) {
  const int count = day_.entryCount;
  if (firstRow < 1 || lastRow > count || firstRow > lastRow) return;
  const int removed = lastRow - firstRow + 1;
  // Later lines move up; the slots left beyond the new count keep their old contents.
  for (int r = firstRow; r + removed <= count; ++r) {
    day_.entries[r - 1] = day_.entries[r - 1 + removed];
  }
  day_.entryCount = static_cast<int16_t>(count - removed);
  SaveLineStep(0);  // before the redisplay's own save, so that the step is named for it
  RefreshCashGrid();
}

void CashEditorModel::CopyLinesToClipboard(int firstRow, int lastRow) {
  if (cursor_.Row() > day_.entryCount) return;
  if (firstRow < 1 || lastRow > day_.entryCount || firstRow > lastRow) return;
  const std::vector<CashEntry> lines(day_.entries.begin() + firstRow - 1,
                                     day_.entries.begin() + lastRow);
  if (!CopyToClipboard(&session_.clipboard, lines, dialogs_).ok()) return;
  if (view_) view_->RefreshClipboard();
}

// ---- the pick lists and the minor-item box ----

void CashEditorModel::ChooseMiddle() {
  const int middle = lists_.middle.highlighted;
  if (!lists_.middle.visible || middle < 0) return;
  if (MiddleListMajor() == kTransferListIndex) {
    transferChoice_ = lists_.middle.items[middle];
    lists_.FillAccounts(session_.master);
    lists_.account.visible = true;
    lists_.account.highlighted = lists_.FirstChoosable(CashList::kAccount);
    FocusList(CashList::kAccount);
    return;
  }
  const int row = cursor_.Row();
  CashEntry& entry = day_.entries[row - 1];
  if (lists_.major.visible && lists_.major.highlighted >= 0) {
    entry.majorItem = lists_.major.items[lists_.major.highlighted];
    grid_[row][1] = entry.majorItem;
    sequence_.ChooseCategory(lists_.major.highlighted, middle);
    lists_.major.visible = false;
  }
  entry.middleItem = lists_.middle.items[middle];
  grid_[row][2] = entry.middleItem;
  lists_.middle.visible = false;
  CountLineIfNew();
  lists_.account.visible = false;
  ContinueWithMinorItem();
}

void CashEditorModel::ChooseAccount() {
  const int account = lists_.account.highlighted;
  if (!lists_.account.visible || account < 0) return;
  const int row = cursor_.Row();
  CashEntry& entry = day_.entries[row - 1];
  if (lists_.major.visible) {
    entry.majorItem = kTransferItem;
    grid_[row][1] = entry.majorItem;
    lists_.major.visible = false;
  }
  const bool fromAccount = transferChoice_.starts_with(kFromAccountChoice);
  entry.middleItem = Trim(lists_.account.items[account]) + (fromAccount ? kFromMarker : kToMarker);
  grid_[row][2] = entry.middleItem;
  lists_.middle.visible = false;
  lists_.account.visible = false;
  CountLineIfNew();
  ContinueWithMinorItem();
}

void CashEditorModel::CountLineIfNew() {
  if (cursor_.Row() <= day_.entryCount) return;
  ++day_.entryCount;
  grid_[day_.entryCount][0] = PadLeft(std::to_string(day_.entryCount), 3);
}

void CashEditorModel::ContinueWithMinorItem() {
  if (sequence_.Active()) {
    EditCellStep(cursor_.Row(), 3);
  } else {
    focus_.Request(kFocusGrid);
    SaveLineStep(cursor_.Row());
  }
}

void CashEditorModel::AcceptMinorItem(const std::string& text) {
  if (!minorBoxVisible_) return;
  const int row = cursor_.Row();
  CashEntry& entry = day_.entries[row - 1];
  entry.minorItem = FirstChars(KeptMinorText(text), kMinorItemChars);
  grid_[row][3] = VisibleText(entry.minorItem);
  minorBoxVisible_ = false;
  focus_.Request(kFocusGrid);
  if (!sequence_.Active()) {
    SaveLineStep(row);
    return;
  }
  AmountStepOf(kIncomeColumn);
  AmountStepOf(kExpenseColumn);
  if (sequence_.Active() && cursor_.Row() <= kMaxDayEntries) {
    EditCellStep(cursor_.Row() + 1, 1);
  }
}

void CashEditorModel::CancelEntry() { EndSequence(); }

// ---- amounts ----

void CashEditorModel::AmountStepOf(int column) {
  const int row = cursor_.Row();
  if (row < 1 || row > day_.entryCount) return;
  const CashEntry& entry = day_.entries[row - 1];
  const bool income = column == kIncomeColumn;
  const int32_t cellAmount = income ? entry.income : entry.expense;
  if (IsTransferItem(entry.majorItem)) {
    if (CashTransferAcceptsSide(entry, income)) {
      AmountStep(income, cellAmount, AmountStart::kCell);
    }
    return;
  }
  const MasterRecord& master = session_.master;
  bool fits = false;
  for (int i = 0; i < kCategorySlots && !fits; ++i) {
    fits = SameName(master.majorNames[i], entry.majorItem, kItemNameWidth) &&
           IsIncomeItem(master, i) == income;
  }
  if (!fits) return;
  AmountStep(income, cellAmount, AmountStart::kLastAmountWhileEntering);
}

void CashEditorModel::ReceiveAmount(const AmountRequest& request, int32_t amount) {
  const DayRecord dayBefore = day_;
  const auto countsBefore = session_.accountCounts;
  const Date& date = session_.DisplayDate;
  FileChange change(session_.dataDir);
  Status status = ApplyCashAmount(&session_, date, &day_, request, amount, &change);
  if (!status.ok()) {
    session_.accountCounts = countsBefore;
  } else if (!change.empty()) {
    // A transfer line and its mirror in the account are written together, all or nothing.
    status = GatherDay(&change);
    bool written = false;
    if (status.ok()) {
      status = CommitSessionStep(session_, change, DayStepName(date, "振替の記入"), &written);
    }
    if (!written) {
      day_ = dayBefore;
      session_.accountCounts = countsBefore;
      status = status.Prefixed(std::string(kTransferNotWrittenMessage) + "\n");
    }
  }
  // Written before the redisplay's own save, so that the step is named for the line.
  if (status.ok() && change.empty()) SaveLineStep(request.row);
  RefreshCashGrid();
  ReportAmountStatus(status, dialogs_);
}

// ---- the date ----

void CashEditorModel::ChangeDay(int delta) {
  EndSequence();
  MoveToDay(delta < 0 ? PreviousDay(session_.DisplayDate) : NextDay(session_.DisplayDate));
  if (AlwaysShowMemo() && view_) view_->ShowDayMemo();
}

void CashEditorModel::MoveToDay(const Date& date) {
  focus_.Request(kFocusGrid);
  // The day in memory exists nowhere else: when it cannot be saved, the editor stays on it.
  if (!SaveReporting()) return;
  if (view_) view_->CloseDayMemo();
  session_.DisplayDate = date;
  UpdateDateLabels();
  LoadDisplayedDay();
}

Date CashEditorModel::ChooseDisplayDate() {
  EndSequence();
  return session_.DisplayDate;
}

void CashEditorModel::ShowDisplayDate(const Date& date) { MoveToDay(date); }

void CashEditorModel::DisplayDateDialogClosed() {
  if (AlwaysShowMemo() && view_) view_->ShowDayMemo();
  focus_.Request(kFocusGrid);
}

void CashEditorModel::UpdateDateLabels() {
  dateLabel_ = DateLabelText(session_.DisplayDate);
  balanceCaption_ = BalanceCaptionText(session_.DisplayDate);
}

// ---- buttons and menu ----

void CashEditorModel::ShowDayMemo() {
  if (view_) view_->ShowDayMemo();
  // Asked for, the memo is where the user types next.
  focus_.Request(kFocusDayMemo);
}

void CashEditorModel::ShowClipboardWindow() {
  if (view_) view_->ShowClipboard();
}

void CashEditorModel::ToggleAlwaysShowMemo() {
  if (AlwaysShowMemo()) {
    if (view_) view_->CloseDayMemo();
    session_.master.memoShown = 0;
  } else {
    if (view_) view_->ShowDayMemo();
    session_.master.memoShown = 1;
  }
}

void CashEditorModel::MajorCategoriesChanged() {
  EndSequence();
  lists_.FillMajor(session_.master);
}

void CashEditorModel::Redraw() {
  if (view_) view_->Redraw();
}

}  // namespace mirubo
