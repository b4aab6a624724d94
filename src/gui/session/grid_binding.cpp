#include "session/ledger_grid_binding.h"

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
#include "session/row_box.h"
#include "storage/records.h"

namespace mirubo {

namespace {

constexpr CashList kLists[] = {CashList::kMajor, CashList::kMiddle, CashList::kAccount};

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::optional<ListKey> ListKeyOf(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return ListKey::kEnter;
    case Qt::Key_Right:
      return ListKey::kRight;
    case Qt::Key_Left:
      return ListKey::kLeft;
    case Qt::Key_Up:
      return ListKey::kUp;
    case Qt::Key_Down:
      return ListKey::kDown;
    case Qt::Key_Escape:
      return ListKey::kEscape;
    default:
      return std::nullopt;
  }
}

}  // namespace

LedgerGridBinding::LedgerGridBinding(QWidget* screen, GridModel& model,
                                     std::function<void()> redraw)
    : screen_(screen), model_(model), redraw_(std::move(redraw)) {}

LedgerGridBinding::LedgerGridBinding(QWidget* screen, LedgerEditorModel& model,
                                     std::function<void()> redraw)
    : screen_(screen), model_(model), editor_(&model), redraw_(std::move(redraw)) {}

// ---- building ----

QTableWidget* LedgerGridBinding::CreateGrid(int rows, const std::vector<int>& columnWidths,
                                            const std::vector<bool>& numberColumns, int rowHeight,
                                            const std::vector<QString>& widestTexts) {
  const int columns = static_cast<int>(columnWidths.size());
  numberColumns_ = numberColumns;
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
  for (int c = 0; c < columns; ++c) {
    labels << Q(model_.GridText(0, c));
    int width = columnWidths[c];
    if (c < static_cast<int>(widestTexts.size()) && !widestTexts[c].isEmpty()) {
      width = std::max(width, grid_->fontMetrics().horizontalAdvance(widestTexts[c]) + cellMargin);
    }
    widthGrowth_ += width - columnWidths[c];
    grid_->setColumnWidth(c, width);
  }
  grid_->setHorizontalHeaderLabels(labels);
  rowHeight_ = std::max(rowHeight, grid_->fontMetrics().height() + 4);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultSectionSize(rowHeight_);
  grid_->installEventFilter(screen_);
  grid_->viewport()->installEventFilter(screen_);
  QObject::connect(grid_->verticalScrollBar(), &QScrollBar::rangeChanged, screen_,
                   [this] { ApplyPendingScroll(); });
  // The user's own scrolling wins over a row still waiting to be shown.
  QObject::connect(grid_->verticalScrollBar(), &QScrollBar::actionTriggered, screen_,
                   [this] { pendingTopRow_ = -1; });
  QObject::connect(grid_, &QTableWidget::currentCellChanged, screen_, [this](int row, int column) {
    if (!redrawing_ && row >= 0 && column >= 0) model_.MoveCurrentCell(row + 1, column);
  });
  return grid_;
}

void LedgerGridBinding::PlaceGrid(int left, int top, int width, int visibleRows) {
  const int frame = 2 * grid_->frameWidth();
  grid_->setGeometry(left, top, width + widthGrowth_ + frame,
                     HeaderHeight() + visibleRows * rowHeight_ + frame);
}

int LedgerGridBinding::ColumnLeft(int column) const {
  int left = grid_->x() + grid_->frameWidth();
  for (int c = 0; c < column; ++c) left += grid_->columnWidth(c);
  return left;
}

int LedgerGridBinding::HeaderHeight() const {
  return grid_->horizontalHeader()->sizeHint().height();
}

void LedgerGridBinding::CreatePickLists(const std::array<int, 3>& lefts, int top, int width,
                                        int height) {
  for (int i = 0; i < 3; ++i) {
    auto* list = new QListWidget(screen_);
    list->setObjectName(QStringLiteral("List%1").arg(i + 1));
    list->setGeometry(lefts[i], top, width, height);
    list->hide();
    list->installEventFilter(screen_);
    const CashList which = kLists[i];
    QObject::connect(list, &QListWidget::currentRowChanged, screen_, [this, which](int row) {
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

void LedgerGridBinding::CreateMinorItemBox(const QString& okCaption, const QString& okName,
                                           int maxLength, int width, int height, int minorColumn,
                                           size_t fieldBytes) {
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

QListWidget* LedgerGridBinding::List(CashList list) const {
  switch (list) {
    case CashList::kMajor:
      return lists_[0];
    case CashList::kMiddle:
      return lists_[1];
    case CashList::kAccount:
      break;
  }
  return lists_[2];
}

// ---- events ----

std::optional<bool> LedgerGridBinding::FilterGridMouse(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const bool right = mouse->button() == Qt::RightButton;
    model_.GridMouseDown(right);
    const QModelIndex index = grid_->indexAt(mouse->position().toPoint());
    const bool left = mouse->button() == Qt::LeftButton && index.isValid();
    pressRow_ = left ? index.row() + 1 : -1;
    pressColumn_ = left ? index.column() : -1;
    // The right button leaves the cell and the selection as they are.
    if (right) redraw_();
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

std::optional<bool> LedgerGridBinding::FilterEvent(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();

  if (grid_ != nullptr && watched == grid_->viewport()) return FilterGridMouse(event);

  // A view being shown scrolls to its current cell; the grid shows the model's top row instead,
  // once that is done.
  if (watched == grid_ && type == QEvent::Show) {
    QTimer::singleShot(0, screen_, [this] {
      pendingTopRow_ = model_.Cursor().FirstVisibleRow() - 1;
      ApplyPendingScroll();
    });
    return std::nullopt;
  }

  if (watched == grid_ && type == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (IsEnterKey(key)) {
      const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
      if (!ranges.isEmpty()) model_.SelectRows(ranges[0].topRow() + 1, ranges[0].bottomRow() + 1);
      model_.GridEnter(std::max(grid_->currentRow(), 0) + 1, std::max(grid_->currentColumn(), 0));
      redraw_();
      return true;
    }
    if (!IsModeKey(key)) {
      model_.GridOtherKey();
      redraw_();
    }
    return false;
  }

  for (int i = 0; i < 3; ++i) {
    if (watched != lists_[i]) continue;
    if (type == QEvent::KeyPress) return ListKey(kLists[i], static_cast<QKeyEvent*>(event)->key());
    if (type == QEvent::FocusIn && !redrawing_) {
      editor_->ListFocused(kLists[i]);
      redraw_();
    }
    return false;
  }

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

  if (minorOk_ != nullptr && watched == minorOk_ && type == QEvent::FocusIn && !redrawing_ &&
      editor_->MinorBoxVisible()) {
    // Tabbing onto OK confirms the minor item as pressing it does.
    QTimer::singleShot(0, screen_, [this] { AcceptMinorItem(); });
    return false;
  }
  return std::nullopt;
}

bool LedgerGridBinding::ListKey(CashList list, int key) {
  const std::optional<mirubo::ListKey> action = ListKeyOf(key);
  if (!action) return false;
  editor_->ListKeyPressed(list, *action);
  redraw_();
  return true;
}

void LedgerGridBinding::AcceptMinorItem() {
  editor_->AcceptMinorItem(minorText_->text().toStdString());
  redraw_();
}

void LedgerGridBinding::TakeSelection(int row) {
  const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
  if (ranges.isEmpty()) {
    model_.SelectRows(row, row);
  } else {
    model_.SelectRows(ranges[0].topRow() + 1, ranges[0].bottomRow() + 1);
  }
}

// ---- redraw ----

void LedgerGridBinding::ShowGridTexts(int rows) {
  if (grid_->rowCount() != rows) grid_->setRowCount(rows);
  const int columns = grid_->columnCount();
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      QTableWidgetItem* item = grid_->item(r - 1, c);
      if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setTextAlignment((numberColumns_[c] ? Qt::AlignRight : Qt::AlignLeft) |
                               Qt::AlignVCenter);
        if (c == 0) item->setBackground(screen_->palette().color(QPalette::Button));
        grid_->setItem(r - 1, c, item);
      }
      const QString text = Q(model_.GridText(r, c));
      if (item->text() != text) item->setText(text);
    }
  }
}

void LedgerGridBinding::EndRedraw() {
  if (std::optional<FocusTarget> focus = model_.TakeFocusRequest()) ApplyFocus(screen_, *focus);
  redrawing_ = false;
}

void LedgerGridBinding::ShowCurrentCellAndSelection() {
  const GridCursor& cursor = model_.Cursor();
  const int row = cursor.Row() - 1;
  const int column = cursor.Column();
  if (grid_->currentRow() != row || grid_->currentColumn() != column) {
    grid_->setCurrentCell(row, column, QItemSelectionModel::NoUpdate);
  }
  const auto selection = std::make_tuple(cursor.SelectionFirstRow(), cursor.SelectionLastRow(),
                                         column, cursor.SelectionWholeRows());
  if (selection == shownSelection_) return;
  shownSelection_ = selection;
  grid_->clearSelection();
  const bool whole = cursor.SelectionWholeRows();
  grid_->setRangeSelected(
      QTableWidgetSelectionRange(cursor.SelectionFirstRow() - 1, whole ? 0 : column,
                                 std::min(cursor.SelectionLastRow(), grid_->rowCount()) - 1,
                                 whole ? grid_->columnCount() - 1 : column),
      true);
}

void LedgerGridBinding::ShowScroll() {
  const GridCursor& cursor = model_.Cursor();
  if (cursor.ScrollCount() == shownScroll_) return;
  shownScroll_ = cursor.ScrollCount();
  pendingTopRow_ = cursor.FirstVisibleRow() - 1;
  ApplyPendingScroll();
}

void LedgerGridBinding::ApplyPendingScroll() {
  if (pendingTopRow_ < 0) return;
  QScrollBar* bar = grid_->verticalScrollBar();
  bar->setValue(pendingTopRow_);
  // Before the grid is shown and laid out its scroll bar has no range, or not its own (a screen
  // opening on its last entries): the row is kept and shown again once it is.
  if (grid_->isVisible() && bar->value() == pendingTopRow_) pendingTopRow_ = -1;
}

void LedgerGridBinding::ShowPickLists() {
  for (int i = 0; i < 3; ++i) {
    const PickList& pick = editor_->List(kLists[i]);
    QListWidget* list = lists_[i];
    QStringList items;
    for (const std::string& item : pick.items) items << Q(item);
    bool same = list->count() == items.size();
    for (int k = 0; same && k < items.size(); ++k) same = list->item(k)->text() == items[k];
    if (!same) {
      list->clear();
      list->addItems(items);
    }
    if (list->currentRow() != pick.highlighted) list->setCurrentRow(pick.highlighted);
    list->setVisible(pick.visible);
    if (pick.visible) list->raise();
  }
}

void LedgerGridBinding::ShowMinorItemBox() {
  if (editor_->MinorBoxVisible() && !minorBox_->isVisible()) {
    minorText_->setText(Q(editor_->MinorText()));
    minorText_->selectAll();
    minorBox_->raise();
  }
  if (editor_->MinorBoxVisible()) {
    PlaceBesideRow(minorBox_, grid_, model_.Cursor().Row(), ColumnLeft(minorColumn_));
  }
  minorBox_->setVisible(editor_->MinorBoxVisible());
}

}  // namespace mirubo
