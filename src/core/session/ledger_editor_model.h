#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "session/amount_request.h"
#include "session/date_box.h"
#include "session/entry_sequence.h"
#include "session/focus_request.h"
#include "session/grid_cursor.h"
#include "session/grid_model.h"
#include "session/pick_list.h"
#include "session/rows_prompt.h"
#include "session/session.h"

// The machinery of the ledger editors (the cash and account editors, and every grid screen that
// enters lines through the pick lists): the grid cursor, the pick lists `List1` to `List3`, the
// minor-item box, the entry sequence with its amount step, the number column's prompt and the
// focus requests. An editor describes its grid and what a click does in each of its columns
// (CellStep); where editors differ on purpose, the difference is a field of LedgerEditorShape.
namespace mirubo {

class Dialogs;

struct LedgerEditorShape {
  int gridRows = 1;     // data rows of Grid1 (an editor whose ledger grows sets them anew)
  int gridColumns = 1;  // the number column included
  // List2's choices for "資金移動", the last item of List1.
  std::span<const char* const> transferChoices;
  // What a click in the number column asks over the selected rows.
  RowsPrompt rowsPrompt = RowsPrompt::kDelete;
};

// What a failed save adds to its message: nothing typed is lost, and how to go on.
inline constexpr const char* kUnsavedKeptMessage =
    "入力した内容は画面に残っています。ディスクの空きを増やしてから、";

class LedgerEditorModel : public GridModel, public AmountReceiver {
 public:
  LedgerEditorModel(Session& session, Dialogs& dialogs, const LedgerEditorShape& shape);

  // ---- the grid ----
  void GridMouseDown(bool rightButton) override;
  // Ignored after a right-button press; acting on an existing line ends a sequence left running,
  // so that the line is edited as it stands. Hides the pickers, then CellStep.
  void EditCell(int row, int column) override;
  void GridEnter(int row, int column) override;
  // Hides the lists and the minor-item box and ends the entry sequence.
  void GridOtherKey() override;

  // ---- the pick lists: Enter, Right and a click accept the highlighted item (ChooseMajor,
  // ChooseMiddle, ChooseAccount); Up and Down move the highlight over the named items; Esc ends
  // the sequence; Left steps back one list. A list that gets the focus with nothing highlighted
  // highlights its first named item without accepting it. An unnamed item is refused with
  // BlankItemMessage and its list keeps the focus. ----
  const PickList& List(CashList list) const { return lists_[list]; }
  void ListClicked(CashList list, int index);
  void ListKeyPressed(CashList list, ListKey key);
  // While List2 is shown it holds the middle items of the item highlighted in List1, with the
  // first one highlighted, so that a middle item picked from it goes with its own major item.
  void ListHighlighted(CashList list, int index);
  void ListFocused(CashList list);
  // List1 accepted: List3 hides; List2 shows the middle items of the accepted major item (or the
  // transfer choices) with its first item highlighted and takes the focus.
  void ChooseMajor();
  // List2 accepted on an entry's row: the lists hide and MiddleChosen writes the line.
  virtual void ChooseMiddle();
  // List3 accepted: the editor writes its line.
  virtual void ChooseAccount() = 0;

  // ---- the minor-item box ----
  bool MinorBoxVisible() const { return minorBoxVisible_; }
  const std::string& MinorText() const { return minorText_; }
  virtual void AcceptMinorItem(const std::string& text) = 0;
  // Esc in the box: ends the sequence.
  void MinorItemEscape() { EndSequence(); }
  // The text in the box as the user types it.
  void MinorItemTyped(const std::string& text) { minorTyped_ = text; }

  bool EntrySequenceActive() const { return sequence_.Active(); }

  // ---- the date box `frm_yymmdd` (the editors whose lines carry a date) ----
  // OK (cmd_yymmdd_ok(0)) or Enter: a calendar date goes to DateAccepted; a text that is no date
  // stays in the box after "入力エラー！！".
  void AcceptDate(const std::string& text);
  // cmd_yymmdd_ok(1) or Esc: the box closes and the sequence ends.
  void CancelDate() { EndSequence(); }
  bool DateBoxVisible() const { return dateBox_.Visible(); }
  const std::string& DateText() const { return dateBox_.Text(); }
  // Whether the box opens with its text selected (an entry's date) or with the cursor after it
  // (a new entry's year).
  bool DateTextSelected() const { return dateBox_.TextSelected(); }

 protected:
  // Entries 1..EntryCount() are lines; rows below them are blank.
  virtual int EntryCount() const = 0;
  // The action on cell (row, column) of the grid, the pickers already hidden.
  virtual void CellStep(int row, int column) = 0;
  // Hides the lists, the minor-item box and the date box; an editor with more boxes hides them
  // too.
  virtual void HidePickers();
  // List2 accepted on entry `row`, the lists hidden: the editor stores the middle item and the
  // major item (when List1 showed one) and goes on.
  virtual void MiddleChosen(int row, const std::optional<std::string>& major,
                            const std::string& middle);
  // The date box accepted `date` for the current row.
  virtual void DateAccepted(const Date& date) { static_cast<void>(date); }
  // The prompt's actions on rows first..last (1 <= first <= last <= EntryCount()).
  virtual void DeleteRows(int firstRow, int lastRow) = 0;
  virtual void TransferRows(int firstRow, int lastRow);
  // Shows what the model now holds, before a modal step.
  virtual void Redraw() = 0;
  // The right button went down on the grid.
  virtual void GridRightButton() {}

  // Hides the pickers, ends the sequence and gives the grid the focus.
  void EndSequence();
  // The highlighted item of `list` has no name: says so and keeps the list; true when refused.
  bool RefusedBlankItem(CashList list);
  void FocusList(CashList list);
  // Shows List1 with the focus: while the sequence runs its first item is highlighted, else the
  // item whose name reads as `rowMajorItem` (none when no item does); List2 shows the middle
  // items of the highlighted one.
  void OpenMajorList(std::string_view rowMajorItem);
  // The current row's column `column` becomes the current cell and OpenMajorList.
  void ShowMajorListAt(int column, std::string_view rowMajorItem);
  // The current row's column `column` becomes the current cell and the date box opens: on the
  // entry's `stored` date, or for a new entry on this year.
  void OpenDateBoxAt(int column, const std::optional<Date>& stored);
  void FillMiddleList(int majorIndex);
  // Shows List2 with the focus, holding the middle items of the major item `rowMajorItem` begins
  // with; the grid keeps the focus when no major item does.
  void OpenMiddleList(std::string_view rowMajorItem);
  // The major item whose middle items List2 holds (kTransferListIndex for the transfer choices),
  // -1 before it is first filled.
  int MiddleListMajor() const { return middleListMajor_; }
  // Opens the minor-item box on `text` as the screen shows it (VisibleText).
  void OpenMinorBox(std::string text);
  // What the box's `typed` text stores: the text the box was opened on when it comes back
  // unedited, so that bytes the screen shows as "?" are kept; else what was typed.
  std::string KeptMinorText(const std::string& typed) const;
  // The screen closes (or the program ends) while the minor-item box is open: what is typed in
  // it is stored in its line as OK would store it, and the entry ends there (no amount is
  // asked). Nothing when the box is closed. Every editor calls it before it saves on closing.
  void KeepTypedMinorItem();
  // The number column: the selection, limited to the entries, becomes whole rows and the prompt
  // asks what to do with them; afterwards the cursor returns to row 1, column 0.
  void RowsPromptStep();
  // Tells that `what` could not be saved: the screen keeps it, and `retry` (how to save again)
  // follows the advice; the technical detail of `status` comes last.
  void ReportSaveFailure(const std::string& what, const char* retry, const Status& status);
  // The amount step of the current row on the income or expense side.
  std::optional<int32_t> AmountStep(bool income, int32_t cellAmount, AmountStart start);

  Session& session_;
  Dialogs& dialogs_;
  PickLists lists_;
  EntrySequence sequence_;
  DateBox dateBox_;
  bool minorBoxVisible_ = false;
  std::string minorText_;
  std::string minorStored_;  // the text the box was opened on, as stored
  std::string minorTyped_;   // what the box holds now

 private:
  LedgerEditorShape shape_;
  int middleListMajor_ = -1;
  bool lastButtonRight_ = false;
};

}  // namespace mirubo
