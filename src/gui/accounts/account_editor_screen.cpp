#include "accounts/account_editor_screen.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/screen_context.h"
#include "shell/session.h"
#include "shell/window_placement.h"

namespace mirubo {

namespace {

// Places on the form, in twips.
constexpr int kGridLeft = 150;
constexpr int kGridTop = 600;
constexpr int kRowTwips = 270;
constexpr int kListWidth = 2000;

constexpr CashList kLists[] = {CashList::kMajor, CashList::kMiddle, CashList::kAccount};

QString Q(const std::string& text) { return QString::fromStdString(text); }

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

AccountEditorScreen::AccountEditorScreen(ScreenContext& context, QWidget* parent)
    : LedgerScreen(parent), context_(context), model_(context.session, context.dialogs, this) {
  setObjectName(QStringLiteral("Form8"));
  setWindowTitle(QString::fromUtf8(kAccountEditorCaption));
  BuildControls();
  BuildMenus();
  model_.OpenAccountEditor();
  Redraw();
}

AccountEditorScreen::~AccountEditorScreen() { model_.CloseAccountEditor(); }

void AccountEditorScreen::FinishScreen() { model_.CloseAccountEditor(); }

void AccountEditorScreen::CategoriesChanged() {
  model_.CategoriesChanged();
  Redraw();
}

void AccountEditorScreen::AccountNamesChanged() {
  model_.AccountNamesChanged();
  Redraw();
}

int AccountEditorScreen::Px(int twips) const { return TwipsToPixels(this, twips); }

// ---- building ----

void AccountEditorScreen::BuildMenus() {
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName(QStringLiteral("Form8_menu"));
  menuBar_->hide();  // the main window shows it in place of its own

  QMenu* accounts = menuBar_->addMenu(QStringLiteral("口座(&V)"));
  accounts->setObjectName(QStringLiteral("mnu_kouza"));
  for (int i = 0; i < kAccountCount; ++i) {
    QAction* action = accounts->addAction(QString());
    action->setObjectName(QStringLiteral("mnu_display_kouza_%1").arg(i));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, i] {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      model_.SelectAccount(i);
      QApplication::restoreOverrideCursor();
      Redraw();
    });
    accountActions_[i] = action;
  }

  QMenu* output = menuBar_->addMenu(QStringLiteral("出力(&O)"));
  output->setObjectName(QStringLiteral("mnu_out"));
  QAction* toFile = output->addAction(QStringLiteral("ﾌｧｲﾙ出力"));
  toFile->setObjectName(QStringLiteral("mnu_out_1"));
  connect(toFile, &QAction::triggered, this, [this] {
    model_.OpenExportRange(ExportDestination::kFile);
    Redraw();
  });
  QAction* toPrinter = output->addAction(QStringLiteral("ﾌﾟﾘﾝﾀ出力"));
  toPrinter->setObjectName(QStringLiteral("mnu_out_2"));
  connect(toPrinter, &QAction::triggered, this, [this] {
    model_.OpenExportRange(ExportDestination::kPrinter);
    Redraw();
  });

  QMenu* help = menuBar_->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
  help->setObjectName(QStringLiteral("mnu_help"));
  help->addAction(QStringLiteral("口座ﾃﾞｰﾀの編集ﾍﾙﾌﾟ"))->setEnabled(false);

  QAction* back = menuBar_->addAction(QStringLiteral("ﾒﾆｭｰへ戻る(&B)"));
  back->setObjectName(QStringLiteral("mnu_end"));
  connect(back, &QAction::triggered, this, &LedgerScreen::BackToMenuRequested);
  QAction* exit = menuBar_->addAction(QStringLiteral("終了(&X)"));
  exit->setObjectName(QStringLiteral("mnu_end2"));
  connect(exit, &QAction::triggered, this, &LedgerScreen::ExitRequested);
}

void AccountEditorScreen::BuildControls() {
  lblName_ = new QLabel(this);
  lblName_->setObjectName(QStringLiteral("lbl_gnk_name"));
  QFont nameFont = lblName_->font();
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.3);
  nameFont.setBold(true);
  lblName_->setFont(nameFont);
  lblName_->setGeometry(Px(kGridLeft), Px(150), Px(4000), Px(400));

  grid1_ = new QTableWidget(kAccountGridVisibleRows, kAccountGridColumns, this);
  grid1_->setObjectName(QStringLiteral("Grid1"));
  grid1_->verticalHeader()->hide();
  grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid1_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid1_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  grid1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid1_->setWordWrap(false);
  grid1_->setTabKeyNavigation(false);
  QHeaderView* header = grid1_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setHighlightSections(false);
  QStringList labels;
  for (int c = 0; c < kAccountGridColumns; ++c) {
    labels << Q(model_.GridText(0, c));
    grid1_->setColumnWidth(c, Px(kAccountColumnTwips[c]));
  }
  grid1_->setHorizontalHeaderLabels(labels);
  const int rowHeight = std::max(Px(kRowTwips), grid1_->fontMetrics().height() + 4);
  grid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid1_->verticalHeader()->setDefaultSectionSize(rowHeight);
  const int frame = 2 * grid1_->frameWidth();
  const int headerHeight = header->sizeHint().height();
  grid1_->setGeometry(Px(kGridLeft), Px(kGridTop), Px(kAccountGridTwips) + frame,
                      headerHeight + kAccountGridVisibleRows * rowHeight + frame);
  grid1_->installEventFilter(this);
  grid1_->viewport()->installEventFilter(this);
  connect(grid1_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (!redrawing_ && row >= 0 && column >= 0) model_.MoveCurrentCell(row + 1, column);
  });

  // The pick lists open over the grid under the item columns.
  const int listTop = Px(kGridTop) + headerHeight;
  int columnLeft =
      Px(kGridLeft) + grid1_->frameWidth() + Px(kAccountColumnTwips[0] + kAccountColumnTwips[1]);
  for (int i = 0; i < 3; ++i) {
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("List%1").arg(i + 1));
    list->setGeometry(columnLeft, listTop, Px(kListWidth), 10 * rowHeight);
    list->hide();
    list->installEventFilter(this);
    const CashList which = kLists[i];
    connect(list, &QListWidget::currentRowChanged, this, [this, which](int row) {
      if (redrawing_) return;
      model_.ListHighlighted(which, row);
      Redraw();
    });
    connect(list, &QListWidget::itemClicked, this, [this, which, list](QListWidgetItem* item) {
      model_.ListClicked(which, list->row(item));
      Redraw();
    });
    lists_[i] = list;
    columnLeft += Px(kAccountColumnTwips[i + 2]);
  }

  // The date box.
  frmDate_ = new QGroupBox(QStringLiteral("月日の入力"), this);
  frmDate_->setObjectName(QStringLiteral("frm_yymmdd"));
  auto* dateLayout = new QGridLayout(frmDate_);
  dateLayout->addWidget(new QLabel(QStringLiteral("月日を入力して下さい。"), frmDate_), 0, 0, 1, 2);
  dateLayout->addWidget(new QLabel(QStringLiteral("例． 1994年1月1日：19940101"), frmDate_), 1, 0,
                        1, 2);
  txtDate_ = new QLineEdit(frmDate_);
  txtDate_->setObjectName(QStringLiteral("txt_yymmdd"));
  txtDate_->setMaxLength(8);
  txtDate_->installEventFilter(this);
  dateLayout->addWidget(txtDate_, 2, 0, 1, 2);
  auto* dateOk = new QPushButton(QStringLiteral("OK(&O)"), frmDate_);
  dateOk->setObjectName(QStringLiteral("cmd_yymmdd_ok_0"));
  dateOk->setDefault(true);
  auto* dateCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), frmDate_);
  dateCancel->setObjectName(QStringLiteral("cmd_yymmdd_ok_1"));
  dateLayout->addWidget(dateOk, 3, 0);
  dateLayout->addWidget(dateCancel, 3, 1);
  frmDate_->setGeometry(Px(kGridLeft + 1900), listTop, Px(3600), Px(1900));
  frmDate_->hide();
  connect(dateOk, &QPushButton::clicked, this, [this] {
    model_.AcceptDate(txtDate_->text().toStdString());
    Redraw();
  });
  connect(dateCancel, &QPushButton::clicked, this, [this] {
    model_.CancelDate();
    Redraw();
  });

  // The minor-item box.
  frmMinor_ = new QGroupBox(QStringLiteral("小項目"), this);
  frmMinor_->setObjectName(QStringLiteral("frm_syokmk"));
  txtMinor_ = new QLineEdit(frmMinor_);
  txtMinor_->setObjectName(QStringLiteral("txt_syokmk"));
  txtMinor_->setMaxLength(16);
  txtMinor_->installEventFilter(this);
  cmdMinor_ = new QPushButton(QStringLiteral("ＯＫ(&O)"), frmMinor_);
  cmdMinor_->setObjectName(QStringLiteral("cmd_syo"));
  cmdMinor_->setDefault(true);
  cmdMinor_->installEventFilter(this);
  auto* minorLayout = new QHBoxLayout(frmMinor_);
  minorLayout->addWidget(txtMinor_, 1);
  minorLayout->addWidget(cmdMinor_);
  frmMinor_->setGeometry(lists_[2]->x(), listTop, Px(3600), Px(1000));
  frmMinor_->hide();
  connect(cmdMinor_, &QPushButton::clicked, this, [this] {
    model_.AcceptMinorItem(txtMinor_->text().toStdString());
    Redraw();
  });

  // The export range box.
  frmRange_ = new QGroupBox(QStringLiteral("出力範囲入力"), this);
  frmRange_->setObjectName(QStringLiteral("frm_out_yymmdd"));
  auto* rangeLayout = new QGridLayout(frmRange_);
  rangeLayout->addWidget(new QLabel(QStringLiteral("出力範囲を入力して下さい。"), frmRange_), 0, 0,
                         1, 3);
  rangeLayout->addWidget(new QLabel(QStringLiteral("例． 1994年1月1日：19940101"), frmRange_), 1, 0,
                         1, 3);
  txtStart_ = new QLineEdit(frmRange_);
  txtStart_->setObjectName(QStringLiteral("txt_start"));
  txtEnd_ = new QLineEdit(frmRange_);
  txtEnd_->setObjectName(QStringLiteral("txt_end"));
  for (QLineEdit* box : {txtStart_, txtEnd_}) {
    box->setMaxLength(8);
    box->installEventFilter(this);
  }
  rangeLayout->addWidget(new QLabel(QStringLiteral("開始："), frmRange_), 2, 0);
  rangeLayout->addWidget(txtStart_, 2, 1, 1, 2);
  rangeLayout->addWidget(new QLabel(QStringLiteral("終了："), frmRange_), 3, 0);
  rangeLayout->addWidget(txtEnd_, 3, 1, 1, 2);
  const char* rangeCaptions[] = {"全部出力", "範囲出力", "ｷｬﾝｾﾙ"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(QString::fromUtf8(rangeCaptions[i]), frmRange_);
    button->setObjectName(QStringLiteral("cmd_out_%1").arg(i));
    button->setDefault(i == 1);
    rangeLayout->addWidget(button, 4, i);
    connect(button, &QPushButton::clicked, this, [this, i] {
      if (i == 0) model_.ExportAll();
      if (i == 1)
        model_.ExportRange(txtStart_->text().toStdString(), txtEnd_->text().toStdString());
      if (i == 2) model_.CancelExport();
      Redraw();
    });
  }
  frmRange_->setGeometry(Px(kGridLeft + 2500), listTop, Px(4200), Px(2400));
  frmRange_->hide();
}

// ---- events ----

bool AccountEditorScreen::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();

  if (watched == grid1_->viewport()) {
    if (type == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex index = grid1_->indexAt(mouse->position().toPoint());
      const bool left = mouse->button() == Qt::LeftButton && index.isValid();
      pressRow_ = left ? index.row() + 1 : -1;
      pressColumn_ = left ? index.column() : -1;
    } else if (type == QEvent::MouseButtonRelease && pressRow_ > 0) {
      const int row = pressRow_;
      const int column = pressColumn_;
      pressRow_ = -1;
      // Once the grid has finished the click and its selection; the step may be modal.
      QTimer::singleShot(0, this, [this, row, column] { ClickGridCell(row, column); });
    }
    return false;
  }

  if (watched == grid1_ && type == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (IsEnter(key)) {
      const QList<QTableWidgetSelectionRange> ranges = grid1_->selectedRanges();
      if (!ranges.isEmpty()) model_.SelectRows(ranges[0].topRow() + 1, ranges[0].bottomRow() + 1);
      model_.GridEnter(std::max(grid1_->currentRow(), 0) + 1, std::max(grid1_->currentColumn(), 0));
      Redraw();
      return true;
    }
    if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt &&
        key != Qt::Key_Meta) {
      model_.GridOtherKey();
      Redraw();
    }
    return false;
  }

  for (int i = 0; i < 3; ++i) {
    if (watched != lists_[i]) continue;
    if (type == QEvent::KeyPress) return ListKey(kLists[i], static_cast<QKeyEvent*>(event)->key());
    if (type == QEvent::FocusIn && !redrawing_) {
      model_.ListFocused(kLists[i]);
      Redraw();
    }
    return false;
  }

  if (type == QEvent::KeyPress &&
      (watched == txtDate_ || watched == txtMinor_ || watched == txtStart_ || watched == txtEnd_)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (!IsEnter(key) && key != Qt::Key_Escape) return false;
    const bool enter = IsEnter(key);
    if (watched == txtDate_) {
      enter ? model_.AcceptDate(txtDate_->text().toStdString()) : model_.CancelDate();
    } else if (watched == txtMinor_) {
      enter ? model_.AcceptMinorItem(txtMinor_->text().toStdString()) : model_.MinorItemEscape();
    } else if (enter) {
      model_.ExportRange(txtStart_->text().toStdString(), txtEnd_->text().toStdString());
    } else {
      model_.CancelExport();
    }
    Redraw();
    return true;
  }

  if (watched == cmdMinor_ && type == QEvent::FocusIn && !redrawing_ && model_.MinorBoxVisible()) {
    // Tabbing onto OK confirms the minor item as pressing it does.
    QTimer::singleShot(0, this, [this] {
      model_.AcceptMinorItem(txtMinor_->text().toStdString());
      Redraw();
    });
  }
  return LedgerScreen::eventFilter(watched, event);
}

void AccountEditorScreen::keyPressEvent(QKeyEvent* event) {
  // A key that reaches the window itself ends the entry as a key in the grid does.
  model_.GridOtherKey();
  Redraw();
  LedgerScreen::keyPressEvent(event);
}

bool AccountEditorScreen::ListKey(CashList list, int key) {
  mirubo::ListKey action;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      action = ListKey::kEnter;
      break;
    case Qt::Key_Right:
      action = ListKey::kRight;
      break;
    case Qt::Key_Left:
      action = ListKey::kLeft;
      break;
    case Qt::Key_Up:
      action = ListKey::kUp;
      break;
    case Qt::Key_Down:
      action = ListKey::kDown;
      break;
    case Qt::Key_Escape:
      action = ListKey::kEscape;
      break;
    default:
      return false;
  }
  model_.ListKeyPressed(list, action);
  Redraw();
  return true;
}

void AccountEditorScreen::ClickGridCell(int row, int column) {
  const QList<QTableWidgetSelectionRange> ranges = grid1_->selectedRanges();
  if (ranges.isEmpty()) {
    model_.SelectRows(row, row);
  } else {
    model_.SelectRows(ranges[0].topRow() + 1, ranges[0].bottomRow() + 1);
  }
  model_.ClickCell(row, column);
  Redraw();
}

// ---- redraw ----

void AccountEditorScreen::Redraw() {
  redrawing_ = true;

  const int rows = model_.GridRows();
  if (grid1_->rowCount() != rows) grid1_->setRowCount(rows);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < kAccountGridColumns; ++c) {
      QTableWidgetItem* item = grid1_->item(r - 1, c);
      if (item == nullptr) {
        item = new QTableWidgetItem;
        const bool number = c == 0 || c >= kAccountIncomeColumn;
        item->setTextAlignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (c == 0) item->setBackground(palette().color(QPalette::Button));
        grid1_->setItem(r - 1, c, item);
      }
      const QString text = Q(model_.GridText(r, c));
      if (item->text() != text) item->setText(text);
    }
  }
  const int row = model_.CurrentRow() - 1;
  const int column = model_.CurrentColumn();
  if (grid1_->currentRow() != row || grid1_->currentColumn() != column) {
    grid1_->setCurrentCell(row, column, QItemSelectionModel::NoUpdate);
  }
  const auto selection = std::make_tuple(model_.SelectionFirstRow(), model_.SelectionLastRow(),
                                         column, model_.SelectionWholeRows());
  if (selection != shownSelection_) {
    shownSelection_ = selection;
    grid1_->clearSelection();
    const bool whole = model_.SelectionWholeRows();
    grid1_->setRangeSelected(
        QTableWidgetSelectionRange(model_.SelectionFirstRow() - 1, whole ? 0 : column,
                                   std::min(model_.SelectionLastRow(), rows) - 1,
                                   whole ? kAccountGridColumns - 1 : column),
        true);
  }
  if (model_.ScrollCount() != shownScroll_) {
    shownScroll_ = model_.ScrollCount();
    grid1_->verticalScrollBar()->setValue(model_.GridFirstVisibleRow() - 1);
  }

  for (int i = 0; i < 3; ++i) {
    const PickList& pick = model_.List(kLists[i]);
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

  if (model_.DateBoxVisible() && !frmDate_->isVisible()) {
    txtDate_->setText(Q(model_.DateText()));
    if (model_.DateTextSelected()) {
      txtDate_->selectAll();
    } else {
      txtDate_->setCursorPosition(txtDate_->text().size());
    }
    frmDate_->raise();
  }
  frmDate_->setVisible(model_.DateBoxVisible());
  if (model_.MinorBoxVisible() && !frmMinor_->isVisible()) {
    txtMinor_->setText(Q(model_.MinorText()));
    txtMinor_->selectAll();
    frmMinor_->raise();
  }
  frmMinor_->setVisible(model_.MinorBoxVisible());
  if (model_.RangeBoxVisible()) frmRange_->raise();
  frmRange_->setVisible(model_.RangeBoxVisible());

  lblName_->setText(Q(model_.AccountLabel()));
  for (int i = 0; i < kAccountCount; ++i) {
    accountActions_[i]->setText(Q(model_.AccountMenu()[i]));
    accountActions_[i]->setChecked(i == model_.CheckedAccountItem());
  }

  if (std::optional<AccountFocus> focus = model_.TakeFocusRequest()) ApplyFocus(*focus);
  redrawing_ = false;
}

void AccountEditorScreen::ApplyFocus(AccountFocus focus) {
  QWidget* target = grid1_;
  switch (focus) {
    case AccountFocus::kGrid:
      break;
    case AccountFocus::kMajorList:
      target = lists_[0];
      break;
    case AccountFocus::kMiddleList:
      target = lists_[1];
      break;
    case AccountFocus::kAccountList:
      target = lists_[2];
      break;
    case AccountFocus::kMinorText:
      target = txtMinor_;
      break;
    case AccountFocus::kDateText:
      target = txtDate_;
      break;
    case AccountFocus::kRangeStart:
      txtStart_->selectAll();
      target = txtStart_;
      break;
    case AccountFocus::kRangeEnd:
      txtEnd_->selectAll();
      target = txtEnd_;
      break;
  }
  target->setFocus(Qt::OtherFocusReason);
}

}  // namespace mirubo
