/*
 * Adds entries to the clipboard record and drives its grid window. CopyToClipboard appends entries
 * only when all of them fit. ClipboardModel fills the grid from the record, with headers in row 0
 * and entry r in row r. A click in the number column, or on its header, opens a three-button
 * prompt that deletes the selected entries or copies them into the cash day. promptOpen_ blocks
 * grid input while the prompt is shown, and each click's outcome waits in lastClick_ until
 * TakeClickResult reads it.
 */
#include "tools/clipboard_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "session/dialogs.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

constexpr const char* kClipboardFull = "１００件までしか入力できません";
constexpr const char* kDayFull = "３０件までしか入力できません";

constexpr const char* kPromptTitle = "     データの削除・転送";
constexpr const char* kPromptMessage = "指定されたデータを削除・転送します。";
constexpr const char* kDeleteButton = "削除";
constexpr const char* kTransferButton = "転送";
constexpr const char* kCancelButton = "ｷｬﾝｾﾙ";

constexpr std::array<const char*, ClipboardModel::kColumns> kHeaders = {
    "No.", "　大　分　類", "　中　分　類", "　小　分　類", "　収　入", "　支　出"};

}  // namespace

Status CopyToClipboard(ClipboardRecord* clipboard, const std::vector<CashEntry>& entries,
                       Dialogs& dialogs) {
  // A stored count outside 0 to capacity is clamped before it serves as an index.
  const int count = std::clamp<int>(clipboard->clipCount, 0, kClipboardCapacity);
  // All or nothing: for example, 98 stored plus 3 new exceeds 100, so a message is shown and no
  // entry is copied.
  if (count + entries.size() > static_cast<size_t>(kClipboardCapacity)) {
    dialogs.Message(kClipboardFull, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return Status::Refused(kClipboardFull);
  }
  std::copy(entries.begin(), entries.end(), clipboard->clipEntries.begin() + count);
  clipboard->clipCount = static_cast<int16_t>(count + entries.size());
  return Status::Ok();
}

ClipboardModel::ClipboardModel(ClipboardRecord& clipboard, Dialogs* dialogs,
                               std::function<DayRecord*()> cashDay)
    : GridModel(kDataRows, kColumns),
      clipboard_(clipboard),
      dialogs_(dialogs),
      cashDay_(std::move(cashDay)) {
  for (int c = 0; c < kColumns; ++c) cells_[0][c] = kHeaders[c];
  // The number column and the three item columns take 500 + 3 × 2000 = 6500. The two amount
  // columns share the rest of kGridWidth equally.
  const int amountWidth = static_cast<int>(std::lround((kGridWidth - 6500) / 2));
  columnWidths_ = {500, 2000, 2000, 2000, amountWidth, amountWidth};
  cursor_.SetVisibleRows(kVisibleRows);
  cursor_.MoveTo(1, 0);
}

int ClipboardModel::entryCount() const {
  return std::clamp<int>(clipboard_.clipCount, 0, kClipboardCapacity);
}

void ClipboardModel::ShowClipboard() {
  const int count = entryCount();
  for (int r = 1; r <= kDataRows; ++r) {
    auto& line = cells_[r];
    // Rows past the entry count are blanked, so a shorter clipboard leaves no old lines behind.
    if (r > count) {
      line.fill(std::string());
      continue;
    }
    const CashEntry& entry = clipboard_.clipEntries[r - 1];
    line = {PadLeft(std::to_string(r), 3),
            VisibleText(entry.majorItem),
            VisibleText(entry.middleItem),
            VisibleText(entry.minorItem),
            PadLeft(AmountText(entry.income), 13),
            PadLeft(AmountText(entry.expense), 13)};
  }
  scrollBarVisible_ = count > kVisibleRows;
  gridWidth_ = scrollBarVisible_ ? kGridWidthWithScrollBar : kGridWidth;
  // With a scroll bar, the view starts at count - kVisibleRows + 1, so the last entry sits on the
  // bottom visible row. The whole top row is then selected.
  const int top = scrollBarVisible_ ? count - kVisibleRows + 1 : 1;
  cursor_.ScrollTo(top);
  cursor_.MoveTo(top, 0);
  cursor_.SelectTo(top, kColumns - 1);
}

void ClipboardModel::PressCell(int row, int column) {
  // Grid input is ignored while the prompt is open; the same holds for dragging and arrow keys
  // below.
  if (!promptOpen_) GridModel::PressCell(row, column);
}

void ClipboardModel::DragToCell(int row, int column) {
  if (!promptOpen_) GridModel::DragToCell(row, column);
}

void ClipboardModel::ArrowKey(int rowStep, int columnStep, bool shift) {
  if (!promptOpen_) GridModel::ArrowKey(rowStep, columnStep, shift);
}

void ClipboardModel::EditCell(int row, int column) {
  // The clicked position is not used; ClickCell works from the cursor, which the grid has already
  // moved.
  static_cast<void>(row);
  static_cast<void>(column);
  if (dialogs_ != nullptr) lastClick_ = ClickCell(CashDay(), *dialogs_);
}

void ClipboardModel::HeaderClicked(int column) {
  if (dialogs_ != nullptr) lastClick_ = ClickHeader(column, CashDay(), *dialogs_);
}

ClipboardModel::ClickResult ClipboardModel::TakeClickResult() {
  // Returns the stored result and resets it, so each click's result is read only once.
  return std::exchange(lastClick_, ClickResult::kNothing);
}

int ClipboardModel::lastSelectedEntry() const {
  // A selection can reach into blank rows; only rows that hold entries count.
  return std::min(cursor_.SelectionLastRow(), entryCount());
}

ClipboardModel::ClickResult ClipboardModel::ClickCell(DayRecord* day, Dialogs& dialogs) {
  // Only a click in the number column on a row that holds an entry opens the prompt.
  if (promptOpen_ || cursor_.Column() != 0 || cursor_.Row() > entryCount()) {
    return ClickResult::kNothing;
  }
  const int first = cursor_.SelectionFirstRow();
  const int last = lastSelectedEntry();
  // Widens the selection to whole rows, from its first row to its last entry.
  cursor_.MoveTo(first, 0);
  cursor_.SelectTo(last, kColumns - 1);

  // Set around the prompt so that grid events arriving while it is shown are ignored.
  promptOpen_ = true;
  const int answer = dialogs.ThreeButtonPrompt(kPromptTitle, kPromptMessage, kDeleteButton,
                                               kTransferButton, kCancelButton);
  promptOpen_ = false;

  ClickResult result = ClickResult::kCancelled;
  // Answer 0 deletes and 1 transfers; any other answer cancels and leaves the clipboard unchanged.
  if (answer == 0) {
    DeleteClipEntries();
    result = ClickResult::kDeleted;
  } else if (answer == 1) {
    // A day that fills up was shown to the user and still took the entries before it; without a
    // cash day open nothing moved.
    const Status status = TransferClipEntries(day, dialogs);
    if (status.code() != Status::Code::kInvalidArgument) result = ClickResult::kTransferred;
  }
  // The cursor returns to the first data row, whatever the answer.
  GridModel::PressCell(1, 0);
  return result;
}

ClipboardModel::ClickResult ClipboardModel::ClickHeader(int column, DayRecord* day,
                                                        Dialogs& dialogs) {
  if (promptOpen_) return ClickResult::kNothing;
  const int clicked = std::clamp(column, 0, kColumns - 1);
  cursor_.MoveTo(1, clicked);
  // The number header selects every row across all columns and then opens the prompt. Any other
  // header only selects that column, since ClickCell needs the cursor in column 0.
  cursor_.SelectTo(kDataRows, clicked == 0 ? kColumns - 1 : clicked);
  return ClickCell(day, dialogs);
}

void ClipboardModel::DeleteClipEntries() {
  const int count = entryCount();
  const int first = cursor_.SelectionFirstRow();
  const int last = lastSelectedEntry();
  // Nothing is removed when the selection starts at the header row or lies wholly past the
  // entries.
  if (first >= 1 && first <= last) {
    const int removed = last - first + 1;
    // Entries left behind the new count keep their old contents, as the file has always had them.
    auto& entries = clipboard_.clipEntries;
    // Example: first 3, last 5, count 8. Entries 6 to 8 move into slots 3 to 5, and the count
    // becomes 5.
    std::copy(entries.begin() + last, entries.begin() + count, entries.begin() + first - 1);
    clipboard_.clipCount = static_cast<int16_t>(count - removed);
  }
  ShowClipboard();
}

Status ClipboardModel::TransferClipEntries(DayRecord* day, Dialogs& dialogs) {
  if (day == nullptr) return Status::InvalidArgument("no cash day to transfer into");
  const int first = cursor_.SelectionFirstRow();
  const int last = lastSelectedEntry();
  // Starting at 1 skips the header row. Entries are copied and stay on the clipboard.
  for (int r = std::max(first, 1); r <= last; ++r) {
    // Checked before each entry. When the day fills, the entries already copied stay in it.
    if (day->entryCount >= kMaxDayEntries) {
      dialogs.Message(kDayFull, "", Dialogs::Buttons::kOk, Dialogs::Icon::kNone);
      return Status::Refused(kDayFull);
    }
    // A negative stored day count starts the appending at slot 0.
    const int at = std::max<int>(day->entryCount, 0);
    day->entries[at] = clipboard_.clipEntries[r - 1];
    day->entryCount = static_cast<int16_t>(at + 1);
  }
  return Status::Ok();
}

}  // namespace mirubo
