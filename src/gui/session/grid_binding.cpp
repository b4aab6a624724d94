/*
 * Binds a Qt table, three pick lists, a minor-item box and a date box to a GridModel (and, for
 * ledger editors, a LedgerEditorModel), so the model decides and the widgets only show. Input
 * arrives through the screen's event filter, which passes events to FilterEvent, and through
 * signal connections; each handler calls the model, then the redraw callback. The Show methods
 * push the model back into the widgets. While redrawing_ is set, the signals they raise are not
 * sent back to the model. EndRedraw clears it after applying the model's focus request. Model rows
 * are 1-based, with row 0 as the header.
 */
#include "session/grid_binding.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "session/byte_limited_text.h"
#include "session/entry_keys.h"
#include "session/focus_applier.h"
#include "session/number_cells.h"
#include "session/qt_text.h"
#include "session/row_box.h"
#include "storage/records.h"

namespace mirubo {

namespace {

// Index i of lists_ serves kLists[i], matching the objectNames List1 to List3.
constexpr CashList kLists[] = {CashList::kMajor, CashList::kMiddle, CashList::kAccount};

}  // namespace

// editor_ stays null here, so screens built this way use only the grid.
GridBinding::GridBinding(QWidget* screen, GridModel& model, std::function<void()> redraw)
    : screen_(screen), model_(model), redraw_(std::move(redraw)) {}

// Only this constructor sets editor_; the pick-list, date-box and minor-item handlers call it, so
// those parts serve screens built through it.
GridBinding::GridBinding(QWidget* screen, LedgerEditorModel& model, std::function<void()> redraw)
    : screen_(screen), model_(model), editor_(&model), redraw_(std::move(redraw)) {}

// ---- building ----

QTableWidget* GridBinding::CreateGrid(int rows, const std::vector<int>& columnWidths,
                                      const std::vector<bool>& numberColumns, int rowHeight,
                                      const std::vector<QString>& widestTexts) {
  const int columns = static_cast<int>(columnWidths.size());
  numberColumns_ = numberColumns;
  // Padded with false, or cut, to the column count, so ShowGridTexts can index it for every
  // column.
  numberColumns_.resize(columns, false);
  grid_ = new QTableWidget(rows, columns, screen_);
  DrawNumbersUnpadded(grid_);
  grid_->setObjectName(QStringLiteral("Grid1"));
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setWordWrap(false);
  grid_->setTabKeyNavigation(false);
  QHeaderView* header = grid_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setHighlightSections(false);
  // The widths come from the twips of a small system font; a larger font must not cut a date or
  // an amount. A cell keeps a focus-frame margin and one line of the grid.
  const int cellMargin =
      2 * (grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1) + 1;
  QStringList labels;
  widthGrowth_ = 0;
  // widthGrowth_ sums how far the columns grew past their twip widths, so PlaceGrid can widen the
  // grid by that much. For example, widths 60 and 80 grown to 72 and 80 give 12.
  for (int c = 0; c < columns; ++c) {
    // Row 0 of GridText holds the header captions.
    labels << Q(model_.GridText(0, c));
    int width = columnWidths[c];
    if (c < static_cast<int>(widestTexts.size()) && !widestTexts[c].isEmpty()) {
      width = std::max(width, grid_->fontMetrics().horizontalAdvance(widestTexts[c]) + cellMargin);
    }
    widthGrowth_ += width - columnWidths[c];
    grid_->setColumnWidth(c, width);
  }
  grid_->setHorizontalHeaderLabels(labels);
  // At least the font height plus 4 pixels, so a larger font does not clip a row's text.
  rowHeight_ = std::max(rowHeight, grid_->fontMetrics().height() + 4);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultSectionSize(rowHeight_);
  // The screen filters the grid's and its viewport's events and hands them to FilterEvent.
  grid_->installEventFilter(screen_);
  grid_->viewport()->installEventFilter(screen_);
  // When the model selects, Qt's own selection is off. Presses, drags and releases go to the model
  // through GridDrag, and ShowCurrentCellAndSelection draws the result.
  if (model_.ModelSelects()) {
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    drag_ = std::make_unique<GridDrag>(grid_, GridDrag::Steps{[this](int row, int column) {
                                                                model_.PressCell(row, column);
                                                                redraw_();
                                                              },
                                                              [this](int row, int column) {
                                                                model_.DragToCell(row, column);
                                                                redraw_();
                                                              },
                                                              [this] {
                                                                model_.ReleaseCell();
                                                                redraw_();
                                                              }});
    QObject::connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, screen_,
                     [this](int value) {
                       // The scroll bar's value is the 0-based top row; the model takes it
                       // 1-based. It is skipped during a redraw, so a scroll made by ShowScroll is
                       // not reported back.
                       if (!redrawing_) model_.GridScrolled(value + 1);
                     });
  }
  QObject::connect(header, &QHeaderView::sectionClicked, screen_, [this](int column) {
    model_.HeaderClicked(column);
    redraw_();
  });
  // A new range, after rows were added or the grid laid out, may now allow a scroll that could not
  // be reached before.
  QObject::connect(grid_->verticalScrollBar(), &QScrollBar::rangeChanged, screen_,
                   [this] { ApplyPendingScroll(); });
  // The user's own scrolling wins over a row still waiting to be shown.
  QObject::connect(grid_->verticalScrollBar(), &QScrollBar::actionTriggered, screen_,
                   [this] { pendingTopRow_ = -1; });
  QObject::connect(grid_, &QTableWidget::currentCellChanged, screen_, [this](int row, int column) {
    // Only when Qt selects is the grid's current cell copied to the model, with Qt row 0 becoming
    // model row 1.
    if (!redrawing_ && !model_.ModelSelects() && row >= 0 && column >= 0) {
      model_.MoveCurrentCell(row + 1, column);
    }
  });
  return grid_;
}

void GridBinding::PlaceGrid(int left, int top, int width, int visibleRows) {
  const int frame = 2 * grid_->frameWidth();
  // The height fits the header and exactly visibleRows rows. For example, a 20-pixel header, 10
  // rows of 18 and a frame width of 2 give 20 + 180 + 4 = 204.
  grid_->setGeometry(left, top, width + widthGrowth_ + frame,
                     HeaderHeight() + visibleRows * rowHeight_ + frame);
}

int GridBinding::ColumnLeft(int column) const {
  // The column's left edge in the screen's coordinates: the grid's left edge, its frame, then the
  // widths of the columns before it. The minor-item box is placed from it.
  int left = grid_->x() + grid_->frameWidth();
  for (int c = 0; c < column; ++c) left += grid_->columnWidth(c);
  return left;
}

int GridBinding::HeaderHeight() const { return grid_->horizontalHeader()->sizeHint().height(); }

void GridBinding::CreatePickLists(const std::array<int, 3>& lefts, int top, int width, int height) {
  for (int i = 0; i < 3; ++i) {
    auto* list = new QListWidget(screen_);
    list->setObjectName(QStringLiteral("List%1").arg(i + 1));
    list->setGeometry(lefts[i], top, width, height);
    list->hide();
    list->installEventFilter(screen_);
    const CashList which = kLists[i];
    QObject::connect(list, &QListWidget::currentRowChanged, screen_, [this, which](int row) {
      // ShowPickLists setting the current row emits this signal too, so it is ignored during a
      // redraw.
      if (redrawing_) return;
      editor_->ListHighlighted(which, row);
      redraw_();
    });
    QObject::connect(list, &QListWidget::itemClicked, screen_,
                     [this, which, list](QListWidgetItem* item) {
                       editor_->ListClicked(which, list->row(item));
                       redraw_();
                     });
    lists_[i] = list;
  }
}

void GridBinding::CreateMinorItemBox(const QString& okCaption, const QString& okName, int maxLength,
                                     int width, int height, int minorColumn, size_t fieldBytes) {
  minorBox_ = CreateRowBox(screen_, QStringLiteral("小項目"), QStringLiteral("frm_syokmk"));
  minorColumn_ = minorColumn;
  minorText_ = new QLineEdit(minorBox_);
  minorText_->setObjectName(QStringLiteral("txt_syokmk"));
  LimitToCp932Bytes(minorText_, fieldBytes, maxLength);
  minorText_->installEventFilter(screen_);
  minorOk_ = new QPushButton(okCaption, minorBox_);
  minorOk_->setObjectName(okName);
  minorOk_->setDefault(true);
  minorOk_->installEventFilter(screen_);
  auto* layout = new QHBoxLayout(minorBox_);
  layout->addWidget(minorText_, 1);
  layout->addWidget(minorOk_);
  minorBox_->resize(width, height);
  QObject::connect(minorOk_, &QPushButton::clicked, screen_, [this] { AcceptMinorItem(); });
  // The model keeps what is typed, so that closing the screen mid-entry keeps it too.
  QObject::connect(minorText_, &QLineEdit::textEdited, screen_, [this](const QString& text) {
    if (editor_) editor_->MinorItemTyped(text.toStdString());
  });
}

void GridBinding::CreateDateBox(const QString& title, const QStringList& prompts, QSize size) {
  const TextRowBox date = CreateTextRowBox(screen_,
                                           {.title = title,
                                            .objectName = QStringLiteral("frm_yymmdd"),
                                            .prompts = prompts,
                                            .textName = QStringLiteral("txt_yymmdd"),
                                            .maxLength = 8,
                                            .okName = QStringLiteral("cmd_yymmdd_ok_0"),
                                            .cancelName = QStringLiteral("cmd_yymmdd_ok_1"),
                                            .size = size},
                                           screen_);
  date.box->resize(date.box->sizeHint().expandedTo(size));
  dateBox_ = date.box;
  dateText_ = date.text;
  QObject::connect(date.ok, &QPushButton::clicked, screen_, [this] {
    editor_->AcceptDate(dateText_->text().toStdString());
    redraw_();
  });
  QObject::connect(date.cancel, &QPushButton::clicked, screen_, [this] {
    editor_->CancelDate();
    redraw_();
  });
}

QListWidget* GridBinding::List(CashList list) const {
  switch (list) {
    case CashList::kMajor:
      return lists_[0];
    case CashList::kMiddle:
      return lists_[1];
    case CashList::kAccount:
      break;
  }
  // kAccount, and any value the switch does not name, give the third list.
  return lists_[2];
}

// ---- events ----

std::optional<bool> GridBinding::FilterGridMouse(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const bool right = mouse->button() == Qt::RightButton;
    // The model hears of every press, whichever button.
    model_.GridMouseDown(right);
    const QModelIndex index = grid_->indexAt(mouse->position().toPoint());
    const bool left = mouse->button() == Qt::LeftButton && index.isValid();
    // 1-based row, or -1 when the press missed a cell or was not the left button; a release then
    // does nothing.
    pressRow_ = left ? index.row() + 1 : -1;
    pressColumn_ = left ? index.column() : -1;
    // The right button leaves the cell and the selection as they are.
    if (right) redraw_();
    // A right press is consumed, so the view keeps its cell; a left press goes on, so Qt can
    // select before the release.
    return right;
  }
  if (type == QEvent::MouseButtonRelease && pressRow_ > 0 &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    const int row = pressRow_;
    const int column = pressColumn_;
    pressRow_ = -1;
    // Once the grid has finished the click and its selection; the step may be modal.
    QTimer::singleShot(0, screen_, [this, row, column] {
      TakeSelection(row);
      model_.EditCell(row, column);
      redraw_();
    });
  }
  return false;
}

std::optional<bool> GridBinding::FilterEvent(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();

  // A GridDrag that takes the event wins over every other handler.
  if (drag_ != nullptr && drag_->Filter(watched, event)) return true;
  if (grid_ != nullptr && watched == grid_->viewport()) return FilterGridMouse(event);

  // A view being shown scrolls to its current cell; the grid shows the model's top row instead,
  // once that is done.
  if (watched == grid_ && type == QEvent::Show) {
    QTimer::singleShot(0, screen_, [this] {
      // FirstVisibleRow is 1-based and the scroll bar 0-based; the row waits in pendingTopRow_ if
      // the bar cannot reach it yet.
      pendingTopRow_ = model_.Cursor().FirstVisibleRow() - 1;
      ApplyPendingScroll();
    });
    return std::nullopt;
  }

  if (watched == grid_ && type == QEvent::KeyPress) {
    return FilterGridKey(static_cast<QKeyEvent*>(event));
  }

  // A pick list's keys go to ListKey. Gaining focus tells the model which list is active, unless
  // the focus moved during a redraw.
  for (int i = 0; i < 3; ++i) {
    if (watched != lists_[i]) continue;
    if (type == QEvent::KeyPress) return ListKey(kLists[i], static_cast<QKeyEvent*>(event)->key());
    if (type == QEvent::FocusIn && !redrawing_) {
      editor_->ListFocused(kLists[i]);
      redraw_();
    }
    return false;
  }

  // Enter confirms and Escape cancels the minor item; every other key reaches the box as typing.
  if (minorText_ != nullptr && watched == minorText_ && type == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (IsEnterKey(key)) {
      AcceptMinorItem();
      return true;
    }
    if (key == Qt::Key_Escape) {
      editor_->MinorItemEscape();
      redraw_();
      return true;
    }
    return false;
  }

  if (dateText_ != nullptr && watched == dateText_ && type == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Only Enter and Escape are taken; any other key types into the date box.
    if (!IsEnterKey(key) && key != Qt::Key_Escape) return false;
    if (IsEnterKey(key)) {
      editor_->AcceptDate(dateText_->text().toStdString());
    } else {
      editor_->CancelDate();
    }
    redraw_();
    return true;
  }

  // Only while the model shows the box, and not when the redraw's own focus moves land on OK.
  if (minorOk_ != nullptr && watched == minorOk_ && type == QEvent::FocusIn && !redrawing_ &&
      editor_->MinorBoxVisible()) {
    // Tabbing onto OK confirms the minor item as pressing it does.
    QTimer::singleShot(0, screen_, [this] { AcceptMinorItem(); });
    return false;
  }
  return std::nullopt;
}

bool GridBinding::FilterGridKey(QKeyEvent* event) {
  const int key = event->key();
  // A mode key passes through untouched, so switching the input mode in the grid leaves the model
  // as it is.
  if (IsModeKey(key)) return false;
  const bool modelSelects = model_.ModelSelects();
  if (IsEnterKey(key)) {
    if (modelSelects) {
      // When the model selects, its cursor is the cell. Otherwise Qt's first selected range and
      // current cell are copied in, and a missing current cell (-1) counts as row 1, column 0.
      model_.GridEnter(model_.Cursor().Row(), model_.Cursor().Column());
    } else {
      const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
      if (!ranges.isEmpty()) model_.SelectRows(ranges[0].topRow() + 1, ranges[0].bottomRow() + 1);
      model_.GridEnter(std::max(grid_->currentRow(), 0) + 1, std::max(grid_->currentColumn(), 0));
    }
    redraw_();
    return true;
  }
  if (key == Qt::Key_Delete) {
    // Delete acts on the model's selected rows, or Qt's first range, or the current row alone when
    // Qt selects nothing. A false return lets the key fall through to the other branches.
    int first = model_.Cursor().SelectionFirstRow();
    int last = model_.Cursor().SelectionLastRow();
    if (!modelSelects) {
      const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
      first = last = std::max(grid_->currentRow(), 0) + 1;
      if (!ranges.isEmpty()) {
        first = ranges[0].topRow() + 1;
        last = ranges[0].bottomRow() + 1;
      }
    }
    if (model_.GridDeleteKey(first, last)) {
      redraw_();
      return true;
    }
  }
  if (modelSelects) {
    if (const std::optional<GridStep> step = ArrowStep(key)) {
      // Shift extends the model's selection as the arrow moves the cursor.
      model_.ArrowKey(step->rows, step->columns, event->modifiers() & Qt::ShiftModifier);
      redraw_();
      return true;
    }
  }
  // Every key not taken above is reported to the model before the grid handles it.
  model_.GridOtherKey();
  const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
  // Tab moves the focus on; the other keys move the grid's own cell unless the model keeps it.
  if (!modelSelects || !tab) redraw_();
  // Consumed only when the model selects and the key is not Tab, so Qt does not move its own cell.
  // Tab is never consumed, so the focus moves on; without model selection, Qt handles every such
  // key.
  return modelSelects && !tab;
}

bool GridBinding::ListKey(CashList list, int key) {
  const std::optional<mirubo::ListKey> action = ListKeyOf(key);
  // A key ListKeyOf does not name, such as a letter, returns false, so the list handles it as a
  // list does.
  if (!action) return false;
  editor_->ListKeyPressed(list, *action);
  redraw_();
  return true;
}

void GridBinding::AcceptMinorItem() {
  editor_->AcceptMinorItem(minorText_->text().toStdString());
  redraw_();
}

void GridBinding::TakeSelection(int row) {
  const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
  // Qt's first selected range, converted to 1-based rows; with none, the clicked row alone.
  if (ranges.isEmpty()) {
    model_.SelectRows(row, row);
  } else {
    model_.SelectRows(ranges[0].topRow() + 1, ranges[0].bottomRow() + 1);
  }
}

// ---- redraw ----

void GridBinding::ShowGridTexts(int rows) {
  // Items are made on first use and rewritten only when their text changed, so redrawing an
  // unchanged grid touches no item.
  if (grid_->rowCount() != rows) grid_->setRowCount(rows);
  const int columns = grid_->columnCount();
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      QTableWidgetItem* item = grid_->item(r - 1, c);
      if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setTextAlignment((numberColumns_[c] ? Qt::AlignRight : Qt::AlignLeft) |
                               Qt::AlignVCenter);
        // The first column takes the button colour, set once when its item is made.
        if (c == 0) item->setBackground(screen_->palette().color(QPalette::Button));
        grid_->setItem(r - 1, c, item);
      }
      const QString text = Q(model_.GridText(r, c));
      if (item->text() != text) item->setText(text);
    }
  }
}

void GridBinding::ShowHeaderTexts() {
  QStringList labels;
  for (int c = 0; c < grid_->columnCount(); ++c) labels << Q(model_.GridText(0, c));
  grid_->setHorizontalHeaderLabels(labels);
}

void GridBinding::EndRedraw() {
  // Focus is applied last, once the widgets it may land in are shown. redrawing_ is still set, so
  // the focus signals are not echoed to the model.
  if (std::optional<FocusTarget> focus = model_.TakeFocusRequest()) ApplyFocus(screen_, *focus);
  redrawing_ = false;
}

void GridBinding::ShowCurrentCellAndSelection() {
  const GridCursor& cursor = model_.Cursor();
  const int row = cursor.Row() - 1;
  const int column = cursor.Column();
  if (grid_->currentRow() != row || grid_->currentColumn() != column) {
    // NoUpdate moves the current cell without touching the selection, which is drawn from the
    // model below.
    grid_->setCurrentCell(row, column, QItemSelectionModel::NoUpdate);
  }
  const auto selection =
      std::make_tuple(cursor.SelectionFirstRow(), cursor.SelectionLastRow(),
                      cursor.SelectionFirstColumn(), cursor.SelectionLastColumn());
  // Skipped when the model's selection rectangle is unchanged, so a redraw sends no selection
  // signals.
  if (selection == shownSelection_) return;
  shownSelection_ = selection;
  const QModelIndex topLeft =
      grid_->model()->index(cursor.SelectionFirstRow() - 1, cursor.SelectionFirstColumn());
  // The last row and column are clamped to the grid. For example, a selection to row 50 on a
  // 40-row grid ends at Qt row 39.
  const QModelIndex bottomRight =
      grid_->model()->index(std::min(cursor.SelectionLastRow(), grid_->rowCount()) - 1,
                            std::min(cursor.SelectionLastColumn(), grid_->columnCount() - 1));
  // Drawn through the selection model, which a grid that does not select by itself still draws.
  grid_->selectionModel()->select(QItemSelection(topLeft, bottomRight),
                                  QItemSelectionModel::ClearAndSelect);
}

void GridBinding::ShowScroll() {
  const GridCursor& cursor = model_.Cursor();
  // Only a new ScrollCount scrolls, so a user who scrolled away keeps that position until the
  // model scrolls again.
  if (cursor.ScrollCount() == shownScroll_) return;
  shownScroll_ = cursor.ScrollCount();
  pendingTopRow_ = cursor.FirstVisibleRow() - 1;
  ApplyPendingScroll();
}

void GridBinding::ApplyPendingScroll() {
  if (pendingTopRow_ < 0) return;
  QScrollBar* bar = grid_->verticalScrollBar();
  // setValue clamps to the bar's range, so reading the value back tells whether the row was
  // reached.
  bar->setValue(pendingTopRow_);
  // Before the grid is shown and laid out its scroll bar has no range, or not its own (a screen
  // opening on its last entries): the row is kept and shown again once it is.
  if (grid_->isVisible() && bar->value() == pendingTopRow_) pendingTopRow_ = -1;
}

void GridBinding::ShowPickLists() {
  for (int i = 0; i < 3; ++i) {
    const PickList& pick = editor_->List(kLists[i]);
    QListWidget* list = lists_[i];
    QStringList items;
    for (const std::string& item : pick.items) items << Q(item);
    // The items are rebuilt only when their texts differ, since clearing resets the list's current
    // row and scroll position.
    bool same = list->count() == items.size();
    for (int k = 0; same && k < items.size(); ++k) same = list->item(k)->text() == items[k];
    if (!same) {
      list->clear();
      list->addItems(items);
    }
    // Setting the row emits currentRowChanged, which is ignored during a redraw.
    if (list->currentRow() != pick.highlighted) list->setCurrentRow(pick.highlighted);
    list->setVisible(pick.visible);
    // Raised above its sibling widgets, so a shown list is not hidden behind the grid.
    if (pick.visible) list->raise();
  }
}

void GridBinding::ShowMinorItemBox() {
  // Text is loaded and selected only as the box first appears, so redraws while it is open keep
  // what is being typed.
  if (editor_->MinorBoxVisible() && !minorBox_->isVisible()) {
    minorText_->setText(Q(editor_->MinorText()));
    minorText_->selectAll();
    minorBox_->raise();
  }
  if (editor_->MinorBoxVisible()) {
    // Placed again on every redraw while it is visible, so it follows the cursor's row.
    PlaceBesideRow(minorBox_, grid_, model_.Cursor().Row(), ColumnLeft(minorColumn_));
  }
  minorBox_->setVisible(editor_->MinorBoxVisible());
}

void GridBinding::ShowDateBox(int left, const QString& title) {
  const bool visible = editor_->DateBoxVisible();
  if (visible && !dateBox_->isVisible()) {
    // An empty title keeps the box's current title.
    if (!title.isEmpty()) dateBox_->setTitle(title);
    dateText_->setText(Q(editor_->DateText()));
    // The model decides whether typing replaces the date or goes on from its end.
    if (editor_->DateTextSelected()) {
      dateText_->selectAll();
    } else {
      dateText_->setCursorPosition(dateText_->text().size());
    }
    dateBox_->raise();
  }
  if (visible) PlaceBesideRow(dateBox_, grid_, model_.Cursor().Row(), left);
  dateBox_->setVisible(visible);
}

}  // namespace mirubo
