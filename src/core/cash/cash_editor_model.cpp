#include "cash/cash_editor_model.h"

#include <algorithm>
#include <string_view>

#include "shell/dialogs.h"
#include "storage/calendar.h"
#include "storage/month_file.h"
#include "storage/text_helpers.h"
#include "tools/clipboard_model.h"

namespace mirubo {

namespace {

constexpr int kMinorItemChars = 20;
constexpr const char* kTransferChoices[] = {kToAccountChoice, kFromAccountChoice};
constexpr int kLastGridRow = kCashGridRows - 1;

bool IsIncomeItem(const MasterRecord& master, int major) {
  return TrimRight(master.incomeFlags[major]) == "1";
}

void AddLine(const DayRecord& day, int64_t* income, int64_t* expense) {
  for (int i = 0; i < day.entryCount; ++i) {
    *income += day.entries[i].income;
    *expense += day.entries[i].expense;
  }
}

}  // namespace

CashEditorModel::CashEditorModel(Session& session, Dialogs& dialogs, CashEditorView* view)
    : session_(session), dialogs_(dialogs), view_(view) {
  for (int c = 0; c < kCashGridColumns; ++c) grid_[0][c] = kCashGridHeaders[c];
}

// ---- opening, closing, the day ----

void CashEditorModel::OpenCashEditor() {
  session_.EntrySequenceActive = false;
  // Opened from the viewer, the editor shows the day the viewer chose; the flag stays set until
  // the editor closes, so that closing it brings the viewer back on that day's month.
  if (!session_.OpenedFromViewer) session_.DisplayDate = session_.TodayDate;
  session_.CurrentScreen = kCashEditorScreen;
  open_ = true;
  gridWidthTwips_ = kCashGridNarrowTwips;
  UpdateDateLabels();
  currentRow_ = 1;
  currentColumn_ = 1;
  lists_.FillMajor(session_.master);
  lists_.FillAccounts(session_.master);
  LoadDisplayedDay();
  if (AlwaysShowMemo() && view_) view_->ShowDayMemo();
}

void CashEditorModel::CloseCashEditor() {
  if (!open_) return;
  open_ = false;
  HideAll();
  session_.EntrySequenceActive = false;
  SaveDisplayedDay();
  if (view_) {
    view_->CloseDayMemo();
    view_->CloseClipboard();
  }
  session_.CurrentScreen = kNoScreen;
}

void CashEditorModel::LoadDisplayedDay() {
  const Date& date = session_.DisplayDate;
  EnsureMonthFile(session_.dataDir, date.year, date.month);
  DayRecord day;
  if (ReadDayRecord(session_.dataDir, date, &day).ok()) {
    day_ = day;
  } else {
    day_ = DayRecord{};
  }
  day_.entryCount = std::clamp<int16_t>(day_.entryCount, 0, kMaxDayEntries);
  RefreshCashGrid();
}

Status CashEditorModel::SaveDisplayedDay() {
  return WriteDayRecord(session_.dataDir, session_.DisplayDate, day_);
}

void CashEditorModel::RefreshCashGrid() {
  ++refreshCount_;
  const int count = day_.entryCount;
  gridScrollBar_ = count > kCashGridVisibleRows;
  gridWidthTwips_ = gridScrollBar_ ? kCashGridWideTwips : kCashGridNarrowTwips;
  // With more lines than fit, the last line is the bottom one of the visible rows.
  gridFirstVisibleRow_ = gridScrollBar_ ? count - (kCashGridVisibleRows - 1) : 1;
  for (int r = 1; r <= kLastGridRow; ++r) {
    auto& cells = grid_[r];
    if (r > count) {
      cells.fill("");
      continue;
    }
    const CashEntry& entry = day_.entries[r - 1];
    cells[0] = PadLeft(std::to_string(r), 3);
    cells[1] = entry.majorItem;
    cells[2] = entry.middleItem;
    cells[3] = entry.minorItem;
    cells[4] = PadLeft(AmountText(entry.income), 12);
    cells[5] = PadLeft(AmountText(entry.expense), 11);
  }
  ShowMonthTotals();
  selectionFirst_ = selectionLast_ = currentRow_;
  selectionWholeRows_ = false;
}

void CashEditorModel::ShowMonthTotals() {
  SaveDisplayedDay();
  const Date& shown = session_.DisplayDate;
  const int closingDay = session_.master.月度締切日;
  const LedgerMonth month = LedgerMonthOf(shown, closingDay);

  // Each month file of the accounting month is read once.
  std::array<DayRecord, kMonthFileSlots> startDays;
  std::array<DayRecord, kMonthFileSlots> endDays;
  const bool oneFile = month.start.year == month.end.year && month.start.month == month.end.month;
  EnsureMonthFile(session_.dataDir, month.start.year, month.start.month);
  ReadMonthFile(session_.dataDir, month.start.year, month.start.month, &startDays);
  if (!oneFile) {
    EnsureMonthFile(session_.dataDir, month.end.year, month.end.month);
    ReadMonthFile(session_.dataDir, month.end.year, month.end.month, &endDays);
  }

  int64_t income = 0;
  int64_t expense = 0;
  int64_t balanceToDate = 0;
  int64_t dayIncome = 0;
  int64_t dayExpense = 0;
  for (const Date& d : LedgerMonthDays(month, closingDay)) {
    if (d.day < 1 || d.day > kMonthFileSlots) continue;
    const bool inStartFile = d.year == month.start.year && d.month == month.start.month;
    const DayRecord& day = (inStartFile ? startDays : endDays)[d.day - 1];
    AddLine(day, &income, &expense);
    if (d == shown) {
      balanceToDate = income - expense;
      AddLine(day, &dayIncome, &dayExpense);
    }
  }

  monthCaption_ = std::to_string(month.labelMonth()) + "月度の合計";
  monthIncomeText_ = PadLeft(TotalText(income), 9);
  monthExpenseText_ = PadLeft(TotalText(expense), 9);
  monthBalanceText_ = PadLeft(TotalText(income - expense), 9);
  balanceToDateText_ = PadLeft(TotalText(balanceToDate), 9);
  dayIncomeText_ = PadLeft(AmountText(dayIncome), 13);
  dayExpenseText_ = PadLeft(AmountText(dayExpense), 11);
}

// ---- the grid ----

void CashEditorModel::MoveCurrentCell(int row, int column) {
  currentRow_ = std::clamp(row, 1, kLastGridRow);
  currentColumn_ = std::clamp(column, 0, kCashGridColumns - 1);
}

void CashEditorModel::SelectRows(int firstRow, int lastRow) {
  selectionFirst_ = std::clamp(std::min(firstRow, lastRow), 1, kLastGridRow);
  selectionLast_ = std::clamp(std::max(firstRow, lastRow), 1, kLastGridRow);
  selectionWholeRows_ = false;
}

void CashEditorModel::GridMouseDown(bool rightButton) {
  lastButtonRight_ = rightButton;
  if (rightButton) ShowDayMemo();
}

void CashEditorModel::EditCell(int row, int column) {
  if (lastButtonRight_) return;
  // Acting on an existing line ends a sequence left running, so that the line is edited as it
  // stands (its amount starts from the cell and LastAmounts is left alone).
  if (row <= day_.entryCount) session_.EntrySequenceActive = false;
  EditCellStep(row, column);
}

void CashEditorModel::GridEnter(int row, int column) {
  HideAll();
  session_.EntrySequenceActive = false;
  EditCellStep(row, column);
}

void CashEditorModel::GridOtherKey() {
  HideAll();
  session_.EntrySequenceActive = false;
}

void CashEditorModel::HeaderClicked(int column) {
  if (column != 0) return;
  SelectRows(1, kLastGridRow);
  EditCell(1, 0);
}

void CashEditorModel::EditCellStep(int row, int column) {
  HideAll();
  currentRow_ = std::clamp(row, 1, kLastGridRow);
  currentColumn_ = std::clamp(column, 0, kCashGridColumns - 1);
  if (currentRow_ > day_.entryCount) {
    // A new line always goes right after the last one and starts with its major item.
    currentRow_ = day_.entryCount + 1;
    currentColumn_ = 1;
    if (currentRow_ > kMaxDayEntries) {
      currentRow_ = kMaxDayEntries;
      dialogs_.Message(kDayFullMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kNone);
      session_.EntrySequenceActive = false;
      focusRequest_ = CashFocus::kGrid;
      return;
    }
    day_.entries[currentRow_ - 1] = CashEntry{};
    session_.EntrySequenceActive = true;
  }
  const CashEntry& entry = day_.entries[currentRow_ - 1];
  const MasterRecord& master = session_.master;
  switch (currentColumn_) {
    case 0:
      LinesPrompt();
      return;
    case 1: {
      lists_.major.visible = true;
      const int match = session_.EntrySequenceActive ? 0 : FindMajorItem(master, entry.majorItem);
      lists_.major.highlighted = match;
      if (match >= 0) {
        FillMiddleList(match);
        lists_.middle.visible = true;
      }
      FocusList(CashList::kMajor);
      return;
    }
    case 2: {
      const int major = FindMajorItemByPrefix(master, entry.majorItem);
      if (major < 0) {
        focusRequest_ = CashFocus::kGrid;
        return;
      }
      FillMiddleList(major);
      lists_.middle.visible = true;
      FocusList(CashList::kMiddle);
      return;
    }
    case 3:
      minorBoxVisible_ = true;
      minorText_ = Trim(FitColumns(entry.minorItem, kMinorItemChars));
      focusRequest_ = CashFocus::kMinorText;
      return;
    default:
      AmountStep(currentColumn_);
      focusRequest_ = CashFocus::kGrid;
      return;
  }
}

void CashEditorModel::LinesPrompt() {
  const int first = selectionFirst_;
  const int last = std::min<int>(selectionLast_, day_.entryCount);
  selectionWholeRows_ = true;
  selectionLast_ = std::max(first, last);
  Redraw();
  const int answer =
      dialogs_.ThreeButtonPrompt(kLinesPromptTitle, kLinesPromptMessage, "削除", "転送", "ｷｬﾝｾﾙ");
  if (first <= last) {
    if (answer == 0) {
      DeleteLines(first, last);
    } else if (answer == 1) {
      CopyLinesToClipboard(first, last);
    }
  }
  currentRow_ = 1;
  currentColumn_ = 0;
  selectionFirst_ = selectionLast_ = 1;
  selectionWholeRows_ = false;
  focusRequest_ = CashFocus::kGrid;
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
  RefreshCashGrid();
}

void CashEditorModel::CopyLinesToClipboard(int firstRow, int lastRow) {
  if (currentRow_ > day_.entryCount) return;
  if (firstRow < 1 || lastRow > day_.entryCount || firstRow > lastRow) return;
  const std::vector<CashEntry> lines(day_.entries.begin() + firstRow - 1,
                                     day_.entries.begin() + lastRow);
  if (!CopyToClipboard(&session_.clipboard, lines, dialogs_).ok()) return;
  if (view_) view_->RefreshClipboard();
}

// ---- the pick lists and the minor-item box ----

void CashEditorModel::HideAll() {
  lists_.HideAll();
  minorBoxVisible_ = false;
}

void CashEditorModel::EndSequence() {
  HideAll();
  session_.EntrySequenceActive = false;
  focusRequest_ = CashFocus::kGrid;
}

void CashEditorModel::FillMiddleList(int majorIndex) {
  middleListForTransfer_ = majorIndex == kTransferListIndex;
  lists_.FillMiddle(session_.master, majorIndex, kTransferChoices);
}

void CashEditorModel::FocusList(CashList list) {
  ListFocused(list);
  focusRequest_ = ListFocus<CashFocus>(list);
}

void CashEditorModel::ListClicked(CashList list, int index) {
  ListHighlighted(list, index);
  ListKeyPressed(list, ListKey::kEnter);
}

void CashEditorModel::ListKeyPressed(CashList list, ListKey key) {
  switch (key) {
    case ListKey::kEnter:
    case ListKey::kRight:
      if (list == CashList::kMajor) ChooseMajor();
      if (list == CashList::kMiddle) ChooseMiddle();
      if (list == CashList::kAccount) ChooseAccount();
      return;
    case ListKey::kUp:
    case ListKey::kDown:
      ListHighlighted(list, lists_.StepIndex(list, key));
      return;
    case ListKey::kEscape:
      EndSequence();
      return;
    case ListKey::kLeft:
      if (std::optional<CashList> back = lists_.StepBack(list)) FocusList(*back);
      return;
  }
}

void CashEditorModel::ListHighlighted(CashList list, int index) {
  if (!lists_.IsNewHighlight(list, index)) return;
  lists_[list].highlighted = index;
  // The middle list shown beside the major list always belongs to the highlighted major item,
  // so that a middle item picked from it is stored with its own major item.
  if (list == CashList::kMajor && lists_.middle.visible) {
    lists_.account.visible = false;
    FillMiddleList(index);
  }
}

void CashEditorModel::ListFocused(CashList list) {
  PickList& pick = lists_[list];
  if (pick.highlighted < 0 && !pick.items.empty()) pick.highlighted = 0;
}

void CashEditorModel::ChooseMajor() {
  const int major = lists_.major.highlighted;
  if (!lists_.major.visible || major < 0) return;
  lists_.account.visible = false;
  FillMiddleList(major);
  lists_.middle.visible = true;
  lists_.middle.highlighted = 0;
  FocusList(CashList::kMiddle);
}

void CashEditorModel::ChooseMiddle() {
  const int middle = lists_.middle.highlighted;
  if (!lists_.middle.visible || middle < 0) return;
  if (middleListForTransfer_) {
    transferChoice_ = lists_.middle.items[middle];
    lists_.FillAccounts(session_.master);
    lists_.account.visible = true;
    lists_.account.highlighted = 0;
    FocusList(CashList::kAccount);
    return;
  }
  CashEntry& entry = day_.entries[currentRow_ - 1];
  if (lists_.major.visible && lists_.major.highlighted >= 0) {
    entry.majorItem = lists_.major.items[lists_.major.highlighted];
    grid_[currentRow_][1] = entry.majorItem;
    chosenMajor_ = lists_.major.highlighted;
    chosenMiddle_ = middle;
    lists_.major.visible = false;
  }
  entry.middleItem = lists_.middle.items[middle];
  grid_[currentRow_][2] = entry.middleItem;
  lists_.middle.visible = false;
  CountLineIfNew();
  lists_.account.visible = false;
  ContinueWithMinorItem();
}

void CashEditorModel::ChooseAccount() {
  const int account = lists_.account.highlighted;
  if (!lists_.account.visible || account < 0) return;
  CashEntry& entry = day_.entries[currentRow_ - 1];
  if (lists_.major.visible) {
    entry.majorItem = kTransferItem;
    grid_[currentRow_][1] = entry.majorItem;
    lists_.major.visible = false;
  }
  const bool fromAccount = transferChoice_.starts_with(kFromAccountChoice);
  entry.middleItem = Trim(lists_.account.items[account]) + (fromAccount ? kFromMarker : kToMarker);
  grid_[currentRow_][2] = entry.middleItem;
  lists_.middle.visible = false;
  lists_.account.visible = false;
  CountLineIfNew();
  ContinueWithMinorItem();
}

void CashEditorModel::CountLineIfNew() {
  if (currentRow_ <= day_.entryCount) return;
  ++day_.entryCount;
  grid_[day_.entryCount][0] = PadLeft(std::to_string(day_.entryCount), 3);
}

void CashEditorModel::ContinueWithMinorItem() {
  if (session_.EntrySequenceActive) {
    EditCellStep(currentRow_, 3);
  } else {
    focusRequest_ = CashFocus::kGrid;
  }
}

void CashEditorModel::AcceptMinorItem(const std::string& text) {
  if (!minorBoxVisible_) return;
  CashEntry& entry = day_.entries[currentRow_ - 1];
  entry.minorItem = FirstChars(text, kMinorItemChars);
  grid_[currentRow_][3] = entry.minorItem;
  minorBoxVisible_ = false;
  focusRequest_ = CashFocus::kGrid;
  if (!session_.EntrySequenceActive) return;
  AmountStep(kIncomeColumn);
  AmountStep(kExpenseColumn);
  if (session_.EntrySequenceActive && currentRow_ <= kMaxDayEntries) {
    EditCellStep(currentRow_ + 1, 1);
  }
}

void CashEditorModel::MinorItemEscape() { EndSequence(); }

void CashEditorModel::CancelEntry() { EndSequence(); }

// ---- amounts ----

void CashEditorModel::AmountStep(int column) {
  if (currentRow_ < 1 || currentRow_ > day_.entryCount) return;
  const CashEntry& entry = day_.entries[currentRow_ - 1];
  const bool income = column == kIncomeColumn;
  const MasterRecord& master = session_.master;
  AmountRequest request;
  request.target = static_cast<int>(AmountTarget::kCashLedger);
  request.row = currentRow_;
  request.incomeColumn = income;
  const int32_t cellAmount = income ? entry.income : entry.expense;
  const bool fullCalculator = master.calculatorEntry == 1;

  if (IsTransferItem(entry.majorItem)) {
    if (!CashTransferAcceptsSide(entry, income)) return;
    request.initialAmount = cellAmount;
    Redraw();
    if (std::optional<double> entered = dialogs_.EnterAmount(fullCalculator, cellAmount)) {
      ApplyEnteredAmount(request, *entered, dialogs_, *this);
    }
    return;
  }

  bool fits = false;
  for (int i = 0; i < kCategorySlots && !fits; ++i) {
    fits = SameName(master.majorNames[i], entry.majorItem, kItemNameWidth) &&
           IsIncomeItem(master, i) == income;
  }
  if (!fits) return;
  const bool newLine = session_.EntrySequenceActive;
  int32_t& last = session_.lastAmounts.at(chosenMajor_, chosenMiddle_);
  const int32_t initial = newLine ? last : cellAmount;
  request.initialAmount = initial;
  Redraw();
  int32_t confirmed = initial;
  if (std::optional<double> entered = dialogs_.EnterAmount(fullCalculator, initial)) {
    if (std::optional<int32_t> applied = ApplyEnteredAmount(request, *entered, dialogs_, *this)) {
      confirmed = *applied;
    }
  }
  if (newLine && session_.EntrySequenceActive) last = confirmed;
}

void CashEditorModel::ReceiveAmount(const AmountRequest& request, int32_t amount) {
  if (request.target != static_cast<int>(AmountTarget::kCashLedger)) return;
  const Status status = ApplyCashAmount(&session_, session_.DisplayDate, &day_, request, amount);
  RefreshCashGrid();
  // The amount stands in the day; a mirror that could not be appended is reported rather than
  // lost without a word.
  if (!status.ok() && status.code() != Status::Code::kInvalidArgument) {
    dialogs_.Message(kAmountErrorMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kNone);
  }
}

// ---- the date ----

void CashEditorModel::ChangeDay(int delta) {
  EndSequence();
  SaveDisplayedDay();
  if (view_) view_->CloseDayMemo();
  session_.DisplayDate =
      delta < 0 ? PreviousDay(session_.DisplayDate) : NextDay(session_.DisplayDate);
  UpdateDateLabels();
  LoadDisplayedDay();
  if (AlwaysShowMemo() && view_) view_->ShowDayMemo();
  focusRequest_ = CashFocus::kGrid;
}

Date CashEditorModel::ChooseDisplayDate() {
  EndSequence();
  return session_.DisplayDate;
}

void CashEditorModel::ShowDisplayDate(const Date& date) {
  SaveDisplayedDay();
  if (view_) view_->CloseDayMemo();
  session_.DisplayDate = date;
  LoadDisplayedDay();
  UpdateDateLabels();
}

void CashEditorModel::DisplayDateDialogClosed() {
  if (AlwaysShowMemo() && view_) view_->ShowDayMemo();
  focusRequest_ = CashFocus::kGrid;
}

void CashEditorModel::UpdateDateLabels() {
  dateLabel_ = DateLabelText(session_.DisplayDate);
  balanceCaption_ = BalanceCaptionText(session_.DisplayDate);
}

// ---- buttons and menu ----

void CashEditorModel::ShowDayMemo() {
  if (view_) view_->ShowDayMemo();
}

void CashEditorModel::ShowClipboardWindow() {
  if (view_) view_->ShowClipboard();
}

void CashEditorModel::ToggleAlwaysShowMemo() {
  if (AlwaysShowMemo()) {
    if (view_) view_->CloseDayMemo();
    session_.master.メモフォーム表示有無 = 0;
  } else {
    if (view_) view_->ShowDayMemo();
    session_.master.メモフォーム表示有無 = 1;
  }
}

void CashEditorModel::MajorCategoriesChanged() {
  EndSequence();
  lists_.FillMajor(session_.master);
}

std::optional<CashFocus> CashEditorModel::TakeFocusRequest() {
  std::optional<CashFocus> request = focusRequest_;
  focusRequest_.reset();
  return request;
}

void CashEditorModel::Redraw() {
  if (view_) view_->Redraw();
}

}  // namespace mirubo
