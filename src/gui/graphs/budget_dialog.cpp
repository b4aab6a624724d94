#include "graphs/budget_dialog.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "session/dialog_frame.h"
#include "session/entry_keys.h"
#include "session/qt_text.h"
#include "session/row_box.h"
#include "session/screen_context.h"
#include "session/window_placement.h"

namespace mirubo {

BudgetDialog::BudgetDialog(ScreenContext& context, const MonthExpenseTotals& totals, int labelMonth,
                           QWidget* parent)
    : QDialog(parent),
      model_(context.session, context.dialogs, totals, labelMonth),
      binding_(this, model_, [this] { Redraw(); }) {
  setObjectName("YOSAN");
  setWindowTitle("予算設定");

  model_.SetRedraw([this] { Redraw(); });
  model_.Load();
  // Row 0 of the grid is its header; widget rows 0 to 17 are the model's rows 1 to 18.
  grid_ = binding_.CreateGrid(
      BudgetModel::kGridRows - 1, std::vector<int>(BudgetModel::kGridColumns, 0),
      {true, false, true, true, true, true, false}, fontMetrics().height() + 6);
  // The arrows and Tab move the current cell; the screen has no scrolling.
  grid_->setTabKeyNavigation(true);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setFixedHeight(binding_.HeaderHeight() +
                        (BudgetModel::kGridRows - 1) * binding_.RowHeight() +
                        2 * grid_->frameWidth());
  // Each column is as wide as its header needs, at least its width in points: a header such as
  // "12月度   実  績" is never cut, whatever the font.
  int width = 0;
  const QFontMetrics headerFont(grid_->horizontalHeader()->font());
  for (int c = 0; c < BudgetModel::kGridColumns; ++c) {
    const int column = std::max(Points(BudgetModel::ColumnWidths()[c]),
                                headerFont.horizontalAdvance(Q(model_.GridText(0, c))) + Points(8));
    grid_->setColumnWidth(c, column);
    width += column;
  }
  grid_->setFixedWidth(width + 2 * grid_->frameWidth());

  list_ = new QListWidget(this);
  list_->setObjectName("List1");
  list_->hide();
  list_->installEventFilter(this);

  panel_ = new QFrame(this);
  panel_->setObjectName("SSPanel1");
  panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel_->setAutoFillBackground(true);
  auto* panel_layout = new QHBoxLayout(panel_);
  panel_layout->addWidget(new QLabel("グラフ表示", panel_));
  static const char* const kShowCaptions[2] = {"する", "しない"};
  for (int k = 0; k < 2; ++k) {
    showButtons_[k] = new QPushButton(kShowCaptions[k], panel_);
    showButtons_[k]->setObjectName(QString("cmd_grp(%1)").arg(k));
    showButtons_[k]->setAutoDefault(false);
    showButtons_[k]->installEventFilter(this);
    panel_layout->addWidget(showButtons_[k]);
    connect(showButtons_[k], &QPushButton::clicked, this, [this, k] {
      model_.ClickShowButton(k);
      Redraw();
    });
  }
  panel_->hide();

  ok_ = new QPushButton("ＯＫ(&O)", this);
  ok_->setObjectName("Command1");
  connect(ok_, &QPushButton::clicked, this, [this] {
    model_.Ok();
    accept();
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addWidget(ok_, 0, Qt::AlignHCenter);
  UseFixedDialogFrame(this);
  // The screen closes by its OK button only.
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  setWindowFlag(Qt::WindowSystemMenuHint, false);

  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    model_.ChooseListItem(list_->row(item));
    Redraw();
  });
  connect(list_, &QListWidget::currentRowChanged, this,
          [this](int row) { model_.ListHighlighted(row); });

  for (const std::string& item : model_.ListItems()) list_->addItem(Q(item));
  PlaceAtOffset(this, context.mainWindow, 0, 0);
  Redraw();
  grid_->setFocus();
}

int BudgetDialog::Points(int points) const { return (points * logicalDpiX() + 36) / 72; }

void BudgetDialog::Redraw() {
  binding_.BeginRedraw();
  binding_.ShowGridTexts(BudgetModel::kGridRows - 1);
  binding_.ShowCurrentCellAndSelection();
  ok_->setDefault(model_.OkIsDefault());

  // Where the focus goes when a list or panel closes: back to the grid, never on to the next
  // control of the dialog.
  const bool pickerHadFocus =
      list_->hasFocus() || showButtons_[0]->hasFocus() || showButtons_[1]->hasFocus();
  const QRect cell =
      grid_->visualRect(grid_->model()->index(model_.Cursor().Row() - 1, model_.Cursor().Column()));
  const QPoint below = grid_->viewport()->mapTo(this, cell.bottomLeft());
  if (model_.ListVisible()) {
    list_->setGeometry(below.x(), below.y(), Points(110),
                       std::min(height() - below.y(), Points(160)));
    list_->show();
    list_->raise();
    list_->setCurrentRow(model_.ListHighlight());
  } else {
    list_->hide();
  }
  if (model_.PanelVisible()) {
    panel_->adjustSize();
    panel_->move(std::max(0, std::min(below.x() - panel_->width(), width() - panel_->width())),
                 std::min(below.y(), height() - panel_->height()));
    panel_->show();
    panel_->raise();
  } else {
    panel_->hide();
  }
  if (model_.ListVisible()) {
    list_->setFocus();
  } else if (model_.PanelVisible()) {
    showButtons_[model_.PanelFocus()]->setFocus();
  } else if (pickerHadFocus || !grid_->hasFocus()) {
    grid_->setFocus();
  }
  binding_.EndRedraw();
}

bool BudgetDialog::eventFilter(QObject* watched, QEvent* event) {
  if (std::optional<bool> handled = binding_.FilterEvent(watched, event)) return *handled;
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Shift, Ctrl, Alt or an input method's mode key alone ends nothing.
  if (IsModeKey(key)) return false;
  if (watched == list_) {
    const std::optional<ListKey> action = ListKeyOf(key);
    // Left does nothing here; Page Up, Home and the like move the highlight as a list does.
    if (!action || *action == ListKey::kLeft) return false;
    model_.ListKeyPressed(*action);
    Redraw();
    return true;
  }
  if (watched == showButtons_[0] || watched == showButtons_[1]) {
    if (IsEnterKey(key) || key == Qt::Key_Space) {
      static_cast<QPushButton*>(watched)->click();
      return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Tab) {
      showButtons_[watched == showButtons_[0] ? 1 : 0]->setFocus();
      return true;
    }
    model_.KeyOnPanel();
    Redraw();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void BudgetDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (model_.OkIsDefault()) ok_->click();
    return;
  }
  if (EndsEntryAtWindow(this, event)) {
    model_.KeyOnGrid();
    Redraw();
  }
}

void BudgetDialog::reject() {
  // Escape ends the entry chain; the screen itself closes by its OK button.
  model_.KeyOnGrid();
  Redraw();
}

}  // namespace mirubo
