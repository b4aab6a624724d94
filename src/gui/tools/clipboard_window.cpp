#include "tools/clipboard_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "session/dialog_frame.h"
#include "session/grid_drag.h"
#include "session/number_cells.h"
#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"
#include "session/window_position.h"

namespace mirubo {

namespace {

constexpr int kRowHeightTwips = 240;

int16_t PixelsToSetting(int pixels, double dpi) {
  const int twips = qRound(pixels * 1440.0 / dpi);
  return static_cast<int16_t>(std::clamp<int>(twips, std::numeric_limits<int16_t>::min(),
                                              std::numeric_limits<int16_t>::max()));
}

}  // namespace

ClipboardWindow::ClipboardWindow(ScreenContext& context, std::function<DayRecord*()> cashDay,
                                 std::function<void()> cashDayChanged, QWidget* owner)
    : context_(context),
      model_(context.session.clipboard),
      cashDay_(std::move(cashDay)),
      cashDayChanged_(std::move(cashDayChanged)) {
  setObjectName(QStringLiteral("CLICP_FRM"));
  UseToolWindowFrame(this, owner);
  setWindowTitle(QStringLiteral("ミルボクリップボード"));

  clipGrid_ = new QTableWidget(ClipboardModel::kDataRows, ClipboardModel::kColumns, this);
  DrawNumbersUnpadded(clipGrid_);
  clipGrid_->setObjectName(QStringLiteral("Grid1"));
  clipGrid_->verticalHeader()->hide();
  clipGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The model keeps the selection; the grid only draws it.
  clipGrid_->setSelectionMode(QAbstractItemView::NoSelection);
  clipGrid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  clipGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  clipGrid_->setWordWrap(false);

  const double dpi = LogicalDpi(this);
  QHeaderView* header = clipGrid_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setHighlightSections(false);
  header->setSectionsClickable(true);
  QStringList labels;
  for (int c = 0; c < ClipboardModel::kColumns; ++c) {
    labels << QString::fromStdString(model_.cell(0, c));
    clipGrid_->setColumnWidth(c, TwipsToPixels(model_.columnWidth(c), dpi));
  }
  clipGrid_->setHorizontalHeaderLabels(labels);
  const int rowHeight =
      std::max(TwipsToPixels(kRowHeightTwips, dpi), clipGrid_->fontMetrics().height() + 4);
  clipGrid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  clipGrid_->verticalHeader()->setDefaultSectionSize(rowHeight);

  const QColor fixedColumn = palette().color(QPalette::Button);
  for (int r = 0; r < ClipboardModel::kDataRows; ++r) {
    for (int c = 0; c < ClipboardModel::kColumns; ++c) {
      auto* item = new QTableWidgetItem;
      const bool number = c == 0 || c >= 4;
      item->setTextAlignment(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
      if (c == 0) item->setBackground(fixedColumn);
      clipGrid_->setItem(r, c, item);
    }
  }

  drag_ = std::make_unique<GridDrag>(
      clipGrid_, GridDrag::Steps{[this](int row, int column) {
                                   model_.PressCell(row, column);
                                   Redraw();
                                 },
                                 [this](int row, int column) {
                                   model_.DragToCell(row, column);
                                   Redraw();
                                 },
                                 [this] {
                                   AfterClick(model_.ClickCell(cashDay_ ? cashDay_() : nullptr,
                                                               context_.dialogs));
                                 }});
  clipGrid_->viewport()->installEventFilter(this);
  clipGrid_->installEventFilter(this);
  connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
    AfterClick(model_.ClickHeader(column, cashDay_ ? cashDay_() : nullptr, context_.dialogs));
  });
  connect(clipGrid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!redrawing_) model_.ScrollTo(value + 1);
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(clipGrid_);
}

void ClipboardWindow::ShowClipboard() {
  model_.ShowClipboard();
  Redraw();
  if (!isVisible()) {
    const MasterRecord& master = context_.session.master;
    if (master.clipboardTop == kClipboardInstallTopTwips &&
        master.clipboardLeft == kClipboardInstallLeftTwips && parentWidget() != nullptr) {
      PlaceBesideMainWindow(this, parentWidget()->window());
    } else {
      MoveToTwips(this, master.clipboardTop, master.clipboardLeft);
    }
  }
  show();
  raise();
}

void ClipboardWindow::CloseClipboard() { close(); }

void ClipboardWindow::closeEvent(QCloseEvent* event) {
  if (isVisible()) {
    const double dpi = LogicalDpi(this);
    MasterRecord& master = context_.session.master;
    master.clipboardTop = PixelsToSetting(y(), dpi);
    master.clipboardLeft = PixelsToSetting(x(), dpi);
  }
  event->accept();
}

void ClipboardWindow::AfterClick(ClipboardModel::ClickResult result) {
  Redraw();
  if (result == ClipboardModel::ClickResult::kTransferred && cashDayChanged_) cashDayChanged_();
  // The keys stay here for the next line to transfer or delete, whatever the prompt and the
  // editor's redisplay did with the focus.
  if (result != ClipboardModel::ClickResult::kNothing && isVisible()) TakeKeyboard();
}

void ClipboardWindow::ShowAndTakeKeyboard() {
  ShowClipboard();
  TakeKeyboard();
}

void ClipboardWindow::TakeKeyboard() {
  activateWindow();
  clipGrid_->setFocus(Qt::OtherFocusReason);
}

void ClipboardWindow::ReturnToOwner() {
  QWidget* owner = parentWidget();
  if (owner == nullptr) return;
  owner->window()->activateWindow();
  owner->setFocus(Qt::OtherFocusReason);
}

void ClipboardWindow::Redraw() {
  redrawing_ = true;
  for (int r = 1; r <= ClipboardModel::kDataRows; ++r) {
    for (int c = 0; c < ClipboardModel::kColumns; ++c) {
      QTableWidgetItem* item = clipGrid_->item(r - 1, c);
      const QString text = QString::fromStdString(model_.cell(r, c));
      if (item->text() != text) item->setText(text);
    }
  }

  const bool scrollBar = model_.scrollBarVisible();
  clipGrid_->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  int width = 2 * clipGrid_->frameWidth();
  for (int c = 0; c < ClipboardModel::kColumns; ++c) width += clipGrid_->columnWidth(c);
  if (scrollBar) width += clipGrid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, clipGrid_);
  const int height = 2 * clipGrid_->frameWidth() + clipGrid_->horizontalHeader()->sizeHint().height() +
                     ClipboardModel::kVisibleRows * clipGrid_->verticalHeader()->defaultSectionSize();
  clipGrid_->setFixedSize(width, height);
  clipGrid_->verticalScrollBar()->setValue(model_.topRow() - 1);

  QAbstractItemModel* cells = clipGrid_->model();
  QItemSelectionModel* selection = clipGrid_->selectionModel();
  const int top = std::min(model_.row(), model_.rowSel()) - 1;
  const int bottom = std::max(model_.row(), model_.rowSel()) - 1;
  const int left = std::min(model_.column(), model_.columnSel());
  const int right = std::max(model_.column(), model_.columnSel());
  selection->select(QItemSelection(cells->index(top, left), cells->index(bottom, right)),
                    QItemSelectionModel::ClearAndSelect);
  selection->setCurrentIndex(cells->index(model_.row() - 1, model_.column()),
                             QItemSelectionModel::NoUpdate);
  redrawing_ = false;
}

bool ClipboardWindow::eventFilter(QObject* watched, QEvent* event) {
  if (drag_->Filter(watched, event)) return true;
  if (watched == clipGrid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (const std::optional<GridStep> step = ArrowStep(key->key())) {
      if (key->modifiers() & Qt::ShiftModifier) {
        model_.ExtendSelection(step->rows, step->columns);
      } else {
        model_.MoveCell(step->rows, step->columns);
      }
      Redraw();
      return true;
    }
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        AfterClick(model_.ClickCell(cashDay_ ? cashDay_() : nullptr, context_.dialogs));
        return true;
      case Qt::Key_Escape:
      case kClipboardKey:
        ReturnToOwner();
        return true;
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        return false;
      default:
        return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace mirubo
