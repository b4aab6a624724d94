#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "session/grid_model.h"
#include "tools/anniversaries.h"

namespace mirubo {

class Dialogs;
struct Session;

// The dialog `today_setutei` "今日は何の日の設定": the three reminder tables, one at a time in the
// grid `Grid1`, and the start-up option `opt_display`.
//
// The grid works on a copy of the shown table. The copy reaches the master record, entries and
// count together, only when another table is chosen and on OK; closing the dialog any other way
// leaves every table and its count as they were.
//
// Rows and columns are counted as the grid counts them: row 0 is the header, rows 1 to n hold the
// n entries and rows up to 100 stay empty; column 0 is the row number, 1 the key, 2 the text. The
// model keeps the grid's selection: a drag selects rows in the current column; the arrows move
// the current cell, Shift or not.
class AnniversarySettingsModel : public GridModel {
 public:
  static constexpr const char* kCaption = "今日は何の日の設定";
  static constexpr int kRows = 1 + kMaxAnniversaries;
  static constexpr int kColumns = 3;
  static constexpr int kGridWidthTwips = 5295;
  // The new row is scrolled to stand 17th in view; the top row goes no further than this.
  static constexpr int kScrollToRow = 17;
  static constexpr int kLastTopRow = 82;
  static constexpr int kVisibleRows = 20;
  // Where the dialog opens: at the main window's top, this far right of its left edge.
  static constexpr int kLeftOffsetTwips = 885;

  enum class Frame { kNone, kDay, kMonthDay, kWeekday, kData };

  // The model changes session.master and session.EntrySequenceActive.
  AnniversarySettingsModel(Session& session, Dialogs& dialogs);

  // ---- opening and closing ----
  // Shows the day table and selects the start-up option from 表示有無.
  void Open();
  // OK (`cmd_ok`): stores the grid into the shown table, sets 表示有無 from the option, closes.
  void Ok();
  // The close box: nothing is stored; an entry in progress ends.
  void Close();
  bool isOpen() const { return open_; }

  // ---- List1 and opt_display ----
  static const std::array<const char*, 3>& ListItems();
  AnniversaryTable shownTable() const { return table_; }
  // A click on List1: hides the frames; another table first stores the shown one.
  void ChooseTable(AnniversaryTable table);
  int displayOption() const { return displayOption_; }  // 0 show at start-up, 1 do not
  void SelectDisplayOption(int index);

  // ---- the grid ----
  const std::string& GridText(int row, int column) const override;
  int ColumnWidthTwips(int column) const;
  int entryCount() const { return static_cast<int>(rows_.size()); }

  bool ModelSelects() const override { return true; }
  // The mouse dragged to another row: the selection reaches from the current row to it.
  void DragToCell(int row, int column) override;
  void ArrowKey(int rowStep, int columnStep, bool shift) override;
  // A click on the current cell, or Enter in the grid: ClickCell.
  void EditCell(int row, int column) override;
  void GridEnter(int row, int column) override { EditCell(row, column); }
  // A click on the current cell, or Enter in the grid: delete (number column), edit the key
  // (column 1) or the text (column 2); a row below the last entry starts a new entry.
  void ClickCell();
  // `cmd_add`: a new entry, unless the table is full.
  void Add();
  // Any other key in the grid ends an entry in progress.
  void GridOtherKey() override;

  // ---- the input frames ----
  Frame frame() const { return frame_; }
  // The text of the open frame's box; `frameTextSelected` while all of it is selected.
  const std::string& frameText() const { return frameText_; }
  bool frameTextSelected() const { return frameTextSelected_; }
  // Bytes the open frame's box takes (CP932; a full-width character counts 2).
  size_t frameTextBytes() const;
  // The user changed the box: the text is kept up to the box's byte width; full-width digits
  // in a key box become ordinary digits.
  void SetFrameText(std::string_view text);
  // `cmd_day_ok`, `cmd_mmdd_ok`, `cmd_week_ok` index 0: a key in its range is put in its place in
  // key order; otherwise "入力エラー！！" and the frame stays.
  void KeyOk();
  // `cmd_data_ok` index 0, or the focus reaching it: the text goes into the row. After a new
  // entry the current cell moves to the next empty row.
  void DataOk();
  // Index 1 of any frame: the frame closes and an entry in progress ends.
  void FrameCancel();

 private:
  struct Row {
    std::string key;   // column 1, as the grid shows it
    std::string text;  // column 2
  };

  void ShowTable(AnniversaryTable table);
  void StoreGrid();
  void HideFrames();
  void OpenFrame(Frame frame, std::string text);
  void DeleteSelectedRows();
  void ScrollToRow(int row);
  // The current cell moves to (row, column) and is kept in view.
  void MoveCell(int row, int column);
  // The key's place in key order: day number, month × 100 + day, weekday number.
  int KeyOrder(std::string_view key) const;
  std::string KeyBoxText(const Row& row) const;
  std::string CellText(int row, int column) const;

  Session& session_;
  Dialogs& dialogs_;
  bool open_ = false;
  AnniversaryTable table_ = AnniversaryTable::kDay;
  int displayOption_ = 1;
  std::vector<Row> rows_;
  mutable std::string cell_;  // the text GridText last gave
  Frame frame_ = Frame::kNone;
  std::string frameText_;
  bool frameTextSelected_ = false;
  int editRow_ = 0;  // the row the open frame edits
};

}  // namespace mirubo
