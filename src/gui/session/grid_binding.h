#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "session/grid_drag.h"
#include "session/grid_model.h"
#include "session/ledger_editor_model.h"

class QEvent;
class QKeyEvent;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QObject;
class QPushButton;
class QTableWidget;
class QWidget;

namespace mirubo {

// The widest amount the ledger grids are to show whole: a hundred million yen less one, negative.
inline constexpr const char* kWidestGridAmount = "-99,999,999";

// The one Qt binding of every grid screen (GridModel): the grid `Grid1` (its keys, its clicks and
// the right button, the current cell, the selection and the scroll position) and, for a ledger
// editor, the pick lists `List1` to `List3` and the minor-item box `frm_syokmk`. The screen
// creates them through the binding, hands their events to FilterEvent from its event filter, and
// redraws them through the Show functions between BeginRedraw and EndRedraw; EndRedraw gives the
// focus to the control the model asks for.
//
// By default the grid makes the selection and the model follows it. For a model that keeps the
// selection itself (GridModel::ModelSelects) the grid only draws it, and the binding hands the
// model the presses, drags and releases of the left button and the arrows, with Shift or without;
// every other key but Tab goes to the model and no further.
class GridBinding {
 public:
  // `screen` parents the controls and filters their events; `redraw` redraws the whole screen.
  // A grid screen without pick lists.
  GridBinding(QWidget* screen, GridModel& model, std::function<void()> redraw);
  // A ledger editor: the grid, the pick lists and the minor-item box.
  GridBinding(QWidget* screen, LedgerEditorModel& model, std::function<void()> redraw);

  // Grid1 with `rows` data rows under the model's header texts; column c is columnWidths[c]
  // pixels wide, rows are at least rowHeight pixels high. Cells of the columns marked in
  // numberColumns align right; the number column is shaded as a button. A column is widened
  // where the grid's font needs more room for widestTexts[c], the longest text the column is to
  // show whole (a date, the widest amount).
  QTableWidget* CreateGrid(int rows, const std::vector<int>& columnWidths,
                           const std::vector<bool>& numberColumns, int rowHeight,
                           const std::vector<QString>& widestTexts = {});
  // Places Grid1 with its top left corner at (left, top), `width` pixels wide plus what its
  // columns were widened by, and `visibleRows` rows high inside its frame.
  void PlaceGrid(int left, int top, int width, int visibleRows);
  int RowHeight() const { return rowHeight_; }
  int HeaderHeight() const;
  // Pixels the columns were widened by altogether; a grid width set from the columns' nominal
  // widths is to grow by as much.
  int WidthGrowth() const { return widthGrowth_; }
  // The left edge of `column` in the screen's coordinates, once the grid is placed.
  int ColumnLeft(int column) const;

  // List1 to List3, hidden, each `width` by `height` pixels at `top` with its left edge at
  // lefts[i].
  void CreatePickLists(const std::array<int, 3>& lefts, int top, int width, int height);
  // The minor-item box, `width` by `height` pixels, opaque and framed: the line `txt_syokmk`
  // taking `maxLength` characters and at most `fieldBytes` CP932 bytes (the minor-item field of
  // the record it edits), and the default button `okName` captioned `okCaption`. It opens beside
  // the row being edited, its left edge under grid column `minorColumn`.
  void CreateMinorItemBox(const QString& okCaption, const QString& okName, int maxLength, int width,
                          int height, int minorColumn, size_t fieldBytes = kMinorItemFieldBytes);

  // The date box `frm_yymmdd` of a ledger editor, `size` pixels or what it needs: `prompts` above
  // the text box `txt_yymmdd` (YYYYMMDD), "OK(&O)" `cmd_yymmdd_ok_0` and "ｷｬﾝｾﾙ(&C)"
  // `cmd_yymmdd_ok_1` below it. Enter and OK accept the date, Esc and ｷｬﾝｾﾙ cancel it.
  void CreateDateBox(const QString& title, const QStringList& prompts, QSize size);

  QTableWidget* Grid() const { return grid_; }
  QGroupBox* DateBox() const { return dateBox_; }
  QLineEdit* DateText() const { return dateText_; }
  QListWidget* List(CashList list) const;
  QLineEdit* MinorText() const { return minorText_; }

  // Handles an event of the grid (keys, mouse buttons), the lists or the minor-item box. Returns
  // what the screen's event filter is to return, or nothing when the event is none of these.
  std::optional<bool> FilterEvent(QObject* watched, QEvent* event);
  // Hands the grid's selected rows to the model: the first selected range, else `row` alone.
  void TakeSelection(int row);

  void BeginRedraw() { redrawing_ = true; }
  // Applies the model's focus request, then ends the redraw.
  void EndRedraw();
  // Grid1 with `rows` data rows and the model's texts in them.
  void ShowGridTexts(int rows);
  // The current cell always; the selection only when the model changed it, so that a selection
  // the user is making stays.
  void ShowCurrentCellAndSelection();
  // Scrolls to the model's first visible row when the model has scrolled since the last call.
  void ShowScroll();
  // The header texts, for a screen whose headers change (another table shown).
  void ShowHeaderTexts();
  void ShowPickLists();
  void ShowMinorItemBox();
  // The date box as the editor has it: opening on its text (selected, or the cursor after it)
  // and, when `title` is given, under that caption; beside the current row with its left edge at
  // `left` while it shows.
  void ShowDateBox(int left, const QString& title = {});

 private:
  bool ListKey(CashList list, int key);
  void AcceptMinorItem();
  std::optional<bool> FilterGridMouse(QEvent* event);
  bool FilterGridKey(QKeyEvent* event);
  // Scrolls to pendingTopRow_ as far as the scroll bar's range allows; keeps it while it does not.
  void ApplyPendingScroll();

  QWidget* screen_;
  GridModel& model_;
  LedgerEditorModel* editor_ = nullptr;  // null for a grid screen without pick lists
  std::function<void()> redraw_;
  bool redrawing_ = false;

  QTableWidget* grid_ = nullptr;
  std::vector<bool> numberColumns_;
  int rowHeight_ = 0;
  int widthGrowth_ = 0;
  std::array<QListWidget*, 3> lists_{};
  QGroupBox* minorBox_ = nullptr;
  QLineEdit* minorText_ = nullptr;
  QPushButton* minorOk_ = nullptr;
  int minorColumn_ = 0;
  QGroupBox* dateBox_ = nullptr;
  QLineEdit* dateText_ = nullptr;

  std::tuple<int, int, int, int> shownSelection_{-1, -1, -1, -1};
  int shownScroll_ = -1;
  int pendingTopRow_ = -1;  // the top row (0-based) still to be scrolled to, -1 for none
  int pressRow_ = -1;       // the cell the left button went down on, 1-based row
  int pressColumn_ = -1;
  std::unique_ptr<GridDrag> drag_;  // a grid whose model keeps the selection
};

}  // namespace mirubo
