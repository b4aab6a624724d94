/*
 * Edits one of three reminder tables at a time through a row copy, rows_, that ShowTable fills
 * from session.master and StoreGrid writes back together with its count. A click or Enter in the
 * grid goes through ClickCell, which either deletes the selected rows or opens one input frame for
 * the key or the text. KeyOk checks the typed key and puts the row in key order; DataOk stores the
 * text. The session flag EntrySequenceActive links the steps of a new entry: ClickCell sets it for
 * a row below the last entry, KeyOk then opens the text frame, and DataOk moves to the next empty
 * row.
 */
#include "tools/anniversary_settings_model.h"

#include <algorithm>

#include "session/dialogs.h"
#include "session/session.h"
#include "storage/calendar.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

constexpr const char* kInputError = "入力エラー！！";
constexpr const char* kDeleteMessage = "指定されたデータを削除します。";
constexpr const char* kDeleteTitle = "データの削除";
constexpr const char* kTextHeader = "　             何の日　　";
// Keys and row numbers are right-aligned to this width, e.g. 5 becomes "  5".
constexpr int kNumberWidth = 3;

// Full-width digits (０ to ９, typed through the input method) as ordinary ones.
std::string NarrowDigits(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    // The three bytes are the UTF-8 form of a full-width digit; the i + 2 check keeps the read
    // inside the text. Example: "２０" (EF BC 92 EF BC 90) becomes "20". Any other byte, other
    // full-width characters included, is copied as is.
    if (i + 2 < text.size() && b(i) == 0xEF && b(i + 1) == 0xBC && b(i + 2) >= 0x90 &&
        b(i + 2) <= 0x99) {
      out.push_back(static_cast<char>('0' + (b(i + 2) - 0x90)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string TwoDigits(int value) {
  // Only the last two decimal digits are kept, e.g. 7 gives "07" and 125 gives "25".
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

}  // namespace

AnniversarySettingsModel::AnniversarySettingsModel(Session& session, Dialogs& dialogs)
    : GridModel(kRows - 1, kColumns), session_(session), dialogs_(dialogs) {
  cursor_.SetVisibleRows(kVisibleRows);
}

const std::array<const char*, 3>& AnniversarySettingsModel::ListItems() {
  static const std::array<const char*, 3> kItems = {"指定日指定の設定", "指定月日指定の設定",
                                                    "曜日指定の設定"};
  return kItems;
}

// ---- opening and closing ----

void AnniversarySettingsModel::Open() {
  open_ = true;
  frame_ = Frame::kNone;
  ShowTable(AnniversaryTable::kDay);
  // A stored 1 selects option 0 (show at start-up); any other value selects option 1. Ok maps
  // back, so after OK the stored value is always 0 or 1.
  displayOption_ = session_.master.showAnniversaries == 1 ? 0 : 1;
}

void AnniversarySettingsModel::Ok() {
  if (!open_) return;
  StoreGrid();
  session_.master.showAnniversaries = displayOption_ == 0 ? 1 : 0;
  Close();
}

void AnniversarySettingsModel::Close() {
  // StoreGrid is not called, so edits in rows_ are dropped; the next Open reloads from the master
  // record.
  HideFrames();
  session_.EntrySequenceActive = false;
  open_ = false;
}

// ---- List1 and opt_display ----

void AnniversarySettingsModel::ChooseTable(AnniversaryTable table) {
  HideFrames();
  session_.EntrySequenceActive = false;
  // Choosing the table already shown stops here: rows_ is neither stored nor reloaded, so unsaved
  // edits stay.
  if (table == table_) return;
  // Must come before ShowTable, which replaces table_ and rows_.
  StoreGrid();
  ShowTable(table);
}

void AnniversarySettingsModel::SelectDisplayOption(int index) {
  // Any other index is ignored.
  if (index == 0 || index == 1) displayOption_ = index;
}

void AnniversarySettingsModel::ShowTable(AnniversaryTable table) {
  table_ = table;
  rows_.clear();
  const MasterRecord& master = session_.master;
  const int count = AnniversaryCount(master, table);
  for (int i = 0; i < count; ++i) {
    switch (table) {
      case AnniversaryTable::kDay:
        // Day keys are stored as numbers and shown padded; month-day keys are stored as their
        // shown text.
        rows_.push_back({PadLeft(std::to_string(master.dayAnniversaries[i].day), kNumberWidth),
                         master.dayAnniversaries[i].text});
        break;
      case AnniversaryTable::kMonthDay:
        rows_.push_back(
            {master.monthDayAnniversaries[i].monthDay, master.monthDayAnniversaries[i].text});
        break;
      case AnniversaryTable::kWeekday:
        rows_.push_back({PadLeft(master.weekdayAnniversaries[i].weekday, kNumberWidth),
                         master.weekdayAnniversaries[i].text});
        break;
    }
  }
  // The current cell goes to the first entry's key and the view to the top, even when the table is
  // empty.
  PressCell(1, 1);
  cursor_.ScrollTo(1);
}

// Writes rows_ into the first entryCount() slots of the shown table and sets its count; slots past
// the count keep their old contents but are no longer counted.
void AnniversarySettingsModel::StoreGrid() {
  MasterRecord& master = session_.master;
  const int count = entryCount();
  for (int i = 0; i < count; ++i) {
    const Row& row = rows_[i];
    switch (table_) {
      case AnniversaryTable::kDay:
        // A day key that does not parse is stored as 0.
        master.dayAnniversaries[i].day = static_cast<int16_t>(KeyNumber(row.key).value_or(0));
        master.dayAnniversaries[i].text = row.text;
        break;
      case AnniversaryTable::kMonthDay:
        master.monthDayAnniversaries[i].monthDay = row.key;
        master.monthDayAnniversaries[i].text = row.text;
        break;
      case AnniversaryTable::kWeekday:
        // Only the first character of the trimmed key is kept, e.g. "  土" is stored as "土".
        master.weekdayAnniversaries[i].weekday = FirstChars(Trim(row.key), 1);
        master.weekdayAnniversaries[i].text = row.text;
        break;
    }
  }
  // The counts are indexed by the enum's value: day 0, month-day 1, weekday 2.
  master.anniversaryCounts[static_cast<int>(table_)] = static_cast<int16_t>(count);
}

// ---- the grid ----

const std::string& AnniversarySettingsModel::GridText(int row, int column) const {
  // The reference points into cell_, so it holds only until the next GridText call.
  cell_ = CellText(row, column);
  return cell_;
}

std::string AnniversarySettingsModel::CellText(int row, int column) const {
  if (row == 0) {
    switch (column) {
      case 0:
        return " No.";
      case 1:
        switch (table_) {
          case AnniversaryTable::kDay:
            return " 日";
          case AnniversaryTable::kMonthDay:
            return "  月  日";
          case AnniversaryTable::kWeekday:
            return "曜日";
        }
        return "";
      default:
        return kTextHeader;
    }
  }
  // Rows below the last entry show empty cells.
  if (row < 1 || row > entryCount()) return "";
  switch (column) {
    case 0:
      return PadLeft(std::to_string(row), kNumberWidth);
    case 1:
      return rows_[row - 1].key;
    default:
      return rows_[row - 1].text;
  }
}

int AnniversarySettingsModel::ColumnWidthTwips(int column) const {
  // Month-day keys such as "12月25日" need the wider key column. The text column gets the rest: 5295
  // − 500 − 500 = 4295 twips, or 3795 for month-day.
  const int key_width = table_ == AnniversaryTable::kMonthDay ? 1000 : 500;
  switch (column) {
    case 0:
      return 500;
    case 1:
      return key_width;
    default:
      return kGridWidthTwips - 500 - key_width;
  }
}

void AnniversarySettingsModel::DragToCell(int row, int column) {
  // The dragged column is ignored, so the selection grows along rows in the current column only.
  static_cast<void>(column);
  cursor_.SelectTo(row, cursor_.Column());
}

void AnniversarySettingsModel::ArrowKey(int rowStep, int columnStep, bool shift) {
  static_cast<void>(shift);
  // Shift is dropped, so arrow keys only move the current cell and never widen a selection.
  GridModel::ArrowKey(rowStep, columnStep, false);
}

void AnniversarySettingsModel::MoveCell(int row, int column) {
  PressCell(row, column);
  cursor_.KeepInView(cursor_.Row());
}

void AnniversarySettingsModel::EditCell(int row, int column) {
  static_cast<void>(row);
  static_cast<void>(column);
  // The cell passed in is ignored; ClickCell works on the cursor's current cell.
  ClickCell();
}

void AnniversarySettingsModel::GridOtherKey() { session_.EntrySequenceActive = false; }

void AnniversarySettingsModel::Add() {
  HideFrames();
  if (entryCount() >= kMaxAnniversaries) {
    dialogs_.Message(kAnniversaryFullMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kNone);
    return;
  }
  // Goes to the key cell of the first empty row, so ClickCell starts a new entry and sets
  // EntrySequenceActive.
  PressCell(entryCount() + 1, 1);
  ClickCell();
}

void AnniversarySettingsModel::ClickCell() {
  HideFrames();
  session_.EntrySequenceActive = false;
  const int count = entryCount();
  // A click anywhere below the last entry starts a new entry on the first empty row, in the key
  // column. Example: with 3 entries, a click on row 10, column 2 moves to row 4, column 1.
  if (cursor_.Row() > count) {
    if (count + 1 > kMaxAnniversaries) {
      dialogs_.Message(kAnniversaryFullMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kNone);
      return;
    }
    PressCell(count + 1, 1);
    session_.EntrySequenceActive = true;
  }
  // Remembered for KeyOk and DataOk, which act on this row after the frame closes.
  editRow_ = cursor_.Row();
  switch (cursor_.Column()) {
    case 0:
      DeleteSelectedRows();
      return;
    case 1: {
      const Frame frame = table_ == AnniversaryTable::kDay        ? Frame::kDay
                          : table_ == AnniversaryTable::kMonthDay ? Frame::kMonthDay
                                                                  : Frame::kWeekday;
      // An existing key is offered as the digits the box takes (e.g. "1225"); a new row starts
      // with an empty box.
      OpenFrame(frame, editRow_ <= count ? KeyBoxText(rows_[editRow_ - 1]) : "");
      return;
    }
    default:
      // Reached only for existing rows, because a new row has already been moved to column 1.
      OpenFrame(Frame::kData, rows_[editRow_ - 1].text);
      return;
  }
}

void AnniversarySettingsModel::DeleteSelectedRows() {
  const int first = cursor_.SelectionFirstRow();
  // Clipped to the entries, so a selection reaching into empty rows deletes only real entries.
  // Example: rows 3 to 5 of 100 erase indices 2 to 4, leaving 97.
  const int last = std::min(cursor_.SelectionLastRow(), entryCount());
  // Highlights whole rows, empty ones included, before the question is asked.
  cursor_.SelectWholeRows(first, cursor_.SelectionLastRow());
  const Dialogs::Answer answer = dialogs_.Message(
      kDeleteMessage, kDeleteTitle, Dialogs::Buttons::kOkCancelSafe, Dialogs::Icon::kNone);
  // Cancel, or a selection lying wholly below the entries, deletes nothing.
  if (answer == Dialogs::Answer::kOk && first <= last) {
    rows_.erase(rows_.begin() + (first - 1), rows_.begin() + last);
  }
  // Whatever the answer, the cursor goes back to row 1, number column.
  PressCell(1, 0);
}

// ---- the input frames ----

void AnniversarySettingsModel::HideFrames() {
  frame_ = Frame::kNone;
  frameText_.clear();
  frameTextSelected_ = false;
}

void AnniversarySettingsModel::OpenFrame(Frame frame, std::string text) {
  frame_ = frame;
  frameText_ = std::move(text);
  // The text starts fully selected so that typing replaces it.
  frameTextSelected_ = true;
}

size_t AnniversarySettingsModel::frameTextBytes() const {
  switch (frame_) {
    case Frame::kDay:
      // Day box: two digits; month-day: four (MMDD); weekday: one digit; text: the record's text
      // field width.
      return 2;
    case Frame::kMonthDay:
      return 4;
    case Frame::kWeekday:
      return 1;
    case Frame::kData:
      return kAnniversaryTextBytes;
    case Frame::kNone:
      break;
  }
  return 0;
}

void AnniversarySettingsModel::SetFrameText(std::string_view text) {
  if (frame_ == Frame::kNone) return;
  // Only key boxes are narrowed, so full-width digits in the text stay as typed.
  const std::string typed = frame_ == Frame::kData ? std::string(text) : NarrowDigits(text);
  // Cut after narrowing, so "２０" counts as two bytes, not six. Example: "123" in the day box
  // becomes "12".
  frameText_ = CutToCp932Width(typed, frameTextBytes());
  frameTextSelected_ = false;
}

std::string AnniversarySettingsModel::KeyBoxText(const Row& row) const {
  switch (table_) {
    case AnniversaryTable::kDay:
      return Trim(row.key);
    case AnniversaryTable::kMonthDay:
      if (const auto key = ParseMonthDayKey(row.key)) {
        return TwoDigits(key->month) + TwoDigits(key->day);
      }
      return "";
    case AnniversaryTable::kWeekday:
      if (const int number = WeekdayNumber(Trim(row.key)); number != 0) {
        return std::to_string(number);
      }
      return "";
  }
  return "";
}

// Keys that do not parse order as 0, so they sort before every valid key.
int AnniversarySettingsModel::KeyOrder(std::string_view key) const {
  switch (table_) {
    case AnniversaryTable::kDay:
      return KeyNumber(key).value_or(0);
    case AnniversaryTable::kMonthDay:
      if (const auto parsed = ParseMonthDayKey(key)) return parsed->month * 100 + parsed->day;
      return 0;
    case AnniversaryTable::kWeekday:
      return WeekdayNumber(Trim(key));
  }
  return 0;
}

void AnniversarySettingsModel::KeyOk() {
  if (frame_ != Frame::kDay && frame_ != Frame::kMonthDay && frame_ != Frame::kWeekday) return;
  const std::string typed = Trim(frameText_);
  // A text that is not a number, such as "a", leaves key empty and ends in the error message.
  const auto number = KeyNumber(typed);
  std::string key;
  if (number) {
    switch (frame_) {
      case Frame::kDay:
        // Example: "20" becomes " 20".
        if (*number >= 1 && *number <= 31) key = PadLeft(std::to_string(*number), kNumberWidth);
        break;
      case Frame::kMonthDay: {
        // The last two digits are the day, the others the month; February allows the 29th.
        const int month = *number / 100;
        const int day = *number % 100;
        // At least three characters are needed, so "101" is January 1st. The year 2000 is a leap
        // year, so "0229" passes, while "0230" and "0431" fail.
        if (typed.size() >= 3 && month >= 1 && month <= 12 && day >= 1 &&
            day <= DaysInMonth(2000, month)) {
          key = MonthDayKey(month, day);
        }
        break;
      }
      default:
        // Example: "1" gives that weekday's name padded to width 3.
        if (*number >= 1 && *number <= 7) key = PadLeft(WeekdayName(*number), kNumberWidth);
        break;
    }
  }
  // The frame and its text stay, so the key can be corrected.
  if (key.empty()) {
    dialogs_.Message(kInputError, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return;
  }

  // An existing row keeps its text and is removed before it is inserted again; a new row gets
  // empty text.
  Row edited{key, ""};
  if (editRow_ >= 1 && editRow_ <= entryCount()) {
    edited.text = rows_[editRow_ - 1].text;
    rows_.erase(rows_.begin() + (editRow_ - 1));
  }
  // Below the last row, counted from the bottom, whose key is not after the new one.
  const int order = KeyOrder(key);
  int place = 0;
  // Searches from the bottom, so a key equal to existing keys goes after them, e.g. a second "25"
  // lands below the first. If no key is less than or equal, the row goes to the top.
  for (int i = entryCount() - 1; i >= 0; --i) {
    if (KeyOrder(rows_[i].key) <= order) {
      place = i + 1;
      break;
    }
  }
  rows_.insert(rows_.begin() + place, edited);
  const int row = place + 1;
  PressCell(row, 1);
  ScrollToRow(row);
  HideFrames();
  // Only a new entry goes on to its text frame; changing the key of an existing row ends with no
  // frame open.
  if (session_.EntrySequenceActive) {
    cursor_.MoveTo(row, 2);
    editRow_ = row;
    OpenFrame(Frame::kData, edited.text);
  }
}

void AnniversarySettingsModel::ScrollToRow(int row) {
  // Example: row 20 gives top row 4, so it stands 17th; row 100 gives min(84, 82) = 82; rows below
  // 17 keep the top at 1.
  cursor_.ScrollTo(row >= kScrollToRow ? std::min(row - kScrollToRow + 1, kLastTopRow) : 1);
}

void AnniversarySettingsModel::DataOk() {
  if (frame_ != Frame::kData) return;
  // The range check guards against a row removed since the frame opened.
  if (editRow_ >= 1 && editRow_ <= entryCount()) rows_[editRow_ - 1].text = frameText_;
  const bool newEntry = session_.EntrySequenceActive;
  session_.EntrySequenceActive = false;
  HideFrames();
  // After a new entry Enter starts the next one, so entries follow each other from the keyboard.
  if (newEntry && entryCount() < kMaxAnniversaries) {
    MoveCell(entryCount() + 1, 1);
  }
}

void AnniversarySettingsModel::FrameCancel() {
  // A new entry cancelled in its key frame leaves no row, since only KeyOk inserts one. Cancelled
  // in its text frame, the row stays with empty text.
  session_.EntrySequenceActive = false;
  HideFrames();
}

}  // namespace mirubo
