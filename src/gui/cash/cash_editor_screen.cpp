#include "cash/cash_editor_screen.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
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
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "cash/display_date_dialog.h"
#include "shell/screen_context.h"
#include "shell/session.h"
#include "shell/window_placement.h"
#include "tools/clipboard_window.h"
#include "tools/memo_window.h"

namespace mirubo {

namespace {

// Places on the form, in twips.
constexpr int kGridLeft = 150;
constexpr int kGridTop = 700;
constexpr int kRowTwips = 270;
constexpr int kListWidth = 2000;
constexpr int kMinorBoxWidth = 3600;
constexpr int kMinorBoxHeight = 1000;

QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr CashList kLists[] = {CashList::kMajor, CashList::kMiddle, CashList::kAccount};

}  // namespace

CashEditorScreen::CashEditorScreen(ScreenContext& context, QWidget* parent)
    : LedgerScreen(parent), context_(context), model_(context.session, context.dialogs, this) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kCashEditorCaption));
  BuildControls();
  BuildMenus();
  memo_ = new MemoWindow(context_, grid1_);
  clipboard_ = new ClipboardWindow(
      context_, [this] { return model_.MutableDay(); },
      [this] {
        model_.RefreshCashGrid();
        Redraw();
      },
      this);
  model_.OpenCashEditor();
  Redraw();
}

CashEditorScreen::~CashEditorScreen() {
  model_.CloseCashEditor();
  delete memo_;
}

void CashEditorScreen::FinishScreen() { model_.CloseCashEditor(); }

void CashEditorScreen::CategoriesChanged() {
  model_.MajorCategoriesChanged();
  Redraw();
}

int CashEditorScreen::Px(double twips) const {
  return TwipsToPixels(this, static_cast<int>(std::lround(twips)));
}

// ---- building ----

void CashEditorScreen::BuildMenus() {
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName(QStringLiteral("Form1_menu"));
  menuBar_->hide();  // the main window shows it in place of its own

  QMenu* settings = menuBar_->addMenu(QStringLiteral("設定(&S)"));
  settings->setObjectName(QStringLiteral("mnu_setutei"));
  for (const char* command : {"大項目の設定", "中項目の設定"}) {
    QAction* action = settings->addAction(QString::fromUtf8(command));
    action->setObjectName(command == std::string("大項目の設定") ? "mnu_daikmk" : "mnu_tyukmk");
    connect(action, &QAction::triggered, this, [this, command] {
      if (context_.runCommand) context_.runCommand(command);
    });
  }
  alwaysShowMemo_ = settings->addAction(QStringLiteral("常時ﾒﾓを表示する"));
  alwaysShowMemo_->setObjectName(QStringLiteral("mnu_memo"));
  alwaysShowMemo_->setCheckable(true);
  connect(alwaysShowMemo_, &QAction::triggered, this, [this] {
    model_.ToggleAlwaysShowMemo();
    Redraw();
  });

  QMenu* help = menuBar_->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
  help->setObjectName(QStringLiteral("mnu_help"));
  for (const char* item : {"現金ﾃﾞｰﾀの編集ﾍﾙﾌﾟ", "ﾒﾓ機能ﾍﾙﾌﾟ", "ミルボｸﾘｯﾌﾟﾎﾞｰﾄﾞのﾍﾙﾌﾟ"}) {
    help->addAction(QString::fromUtf8(item))->setEnabled(false);
  }

  QAction* back = menuBar_->addAction(QStringLiteral("ﾒﾆｭｰへ戻る(&B)"));
  back->setObjectName(QStringLiteral("mnu_back"));
  connect(back, &QAction::triggered, this, &LedgerScreen::BackToMenuRequested);
  QAction* exit = menuBar_->addAction(QStringLiteral("終了(&X)"));
  exit->setObjectName(QStringLiteral("mnu_end"));
  connect(exit, &QAction::triggered, this, &LedgerScreen::ExitRequested);
}

void CashEditorScreen::BuildControls() {
  // The date with the day-stepping pictures on either side.
  auto* previous = new QToolButton(this);
  previous->setObjectName(QStringLiteral("img_dayupdwn_0"));
  previous->setArrowType(Qt::LeftArrow);
  previous->setToolTip(QStringLiteral("前日"));
  auto* next = new QToolButton(this);
  next->setObjectName(QStringLiteral("img_dayupdwn_1"));
  next->setArrowType(Qt::RightArrow);
  next->setToolTip(QStringLiteral("翌日"));
  connect(previous, &QToolButton::clicked, this, [this] { ChangeDay(-1); });
  connect(next, &QToolButton::clicked, this, [this] { ChangeDay(+1); });

  auto* datePanel = new QFrame(this);
  datePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lblYymmdd_ = new QLabel(datePanel);
  lblYymmdd_->setObjectName(QStringLiteral("lbl_yymmdd"));
  lblYymmdd_->setAlignment(Qt::AlignCenter);
  lblYymmdd_->setCursor(Qt::PointingHandCursor);
  QFont dateFont = lblYymmdd_->font();
  dateFont.setPointSizeF(dateFont.pointSizeF() * 1.3);
  dateFont.setBold(true);
  lblYymmdd_->setFont(dateFont);
  lblYymmdd_->installEventFilter(this);
  auto* dateLayout = new QHBoxLayout(datePanel);
  dateLayout->setContentsMargins(4, 2, 4, 2);
  dateLayout->addWidget(lblYymmdd_);
  const int dateTop = Px(150);
  const int dateHeight = Px(420);
  previous->setGeometry(Px(2300), dateTop, dateHeight, dateHeight);
  datePanel->setGeometry(Px(2300) + dateHeight + 4, dateTop, Px(3400), dateHeight);
  next->setGeometry(datePanel->geometry().right() + 5, dateTop, dateHeight, dateHeight);

  // Grid1: the day's lines.
  grid1_ = new QTableWidget(kCashGridRows - 1, kCashGridColumns, this);
  grid1_->setObjectName(QStringLiteral("Grid1"));
  grid1_->verticalHeader()->hide();
  grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid1_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid1_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  grid1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid1_->setWordWrap(false);
  grid1_->setTabKeyNavigation(false);
  QHeaderView* header = grid1_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setHighlightSections(false);
  header->setSectionsClickable(true);
  QStringList labels;
  for (int c = 0; c < kCashGridColumns; ++c) {
    labels << Q(model_.GridText(0, c));
    grid1_->setColumnWidth(c, Px(kCashColumnTwips[c]));
  }
  grid1_->setHorizontalHeaderLabels(labels);
  const int rowHeight = std::max(Px(kRowTwips), grid1_->fontMetrics().height() + 4);
  grid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid1_->verticalHeader()->setDefaultSectionSize(rowHeight);
  const QColor fixedColumn = palette().color(QPalette::Button);
  for (int r = 0; r < kCashGridRows - 1; ++r) {
    for (int c = 0; c < kCashGridColumns; ++c) {
      auto* item = new QTableWidgetItem;
      const bool number = c == 0 || c == kIncomeColumn || c == kExpenseColumn;
      item->setTextAlignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
      if (c == 0) item->setBackground(fixedColumn);
      grid1_->setItem(r, c, item);
    }
  }
  const int frame = 2 * grid1_->frameWidth();
  const int headerHeight = header->sizeHint().height();
  const int gridHeight = headerHeight + kCashGridVisibleRows * rowHeight + frame;
  grid1_->setGeometry(Px(kGridLeft), Px(kGridTop), Px(kCashGridNarrowTwips) + frame, gridHeight);
  grid1_->installEventFilter(this);
  grid1_->viewport()->installEventFilter(this);
  connect(grid1_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (!redrawing_ && row >= 0 && column >= 0) model_.MoveCurrentCell(row + 1, column);
  });
  connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
    // After the header has finished with the click; the prompt it may open is modal.
    QTimer::singleShot(0, this, [this, column] {
      model_.HeaderClicked(column);
      Redraw();
    });
  });

  // Grid2: the day's totals under the amount columns.
  grid2_ = new QTableWidget(1, 2, this);
  grid2_->setObjectName(QStringLiteral("Grid2"));
  grid2_->horizontalHeader()->hide();
  grid2_->verticalHeader()->hide();
  grid2_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid2_->setSelectionMode(QAbstractItemView::NoSelection);
  grid2_->setFocusPolicy(Qt::NoFocus);
  grid2_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid2_->verticalHeader()->setDefaultSectionSize(rowHeight);
  for (int c = 0; c < 2; ++c) {
    grid2_->setColumnWidth(c, Px(kDayTotalsColumnTwips[c]));
    auto* item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid2_->setItem(0, c, item);
  }
  const int totalsTop = grid1_->geometry().bottom() + 3;
  grid2_->setGeometry(Px(kDayTotalsLeftTwips), totalsTop, Px(kDayTotalsWidthTwips) + frame,
                      rowHeight + frame);

  // The pick lists and the minor-item box open over the grid, under the column they fill.
  const int listTop = Px(kGridTop) + headerHeight;
  int columnLeft = Px(kGridLeft) + grid1_->frameWidth() + Px(kCashColumnTwips[0]);
  for (int i = 0; i < 3; ++i) {
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("List%1").arg(i + 1));
    list->setGeometry(columnLeft, listTop, Px(kListWidth), kCashGridVisibleRows * rowHeight);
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
    columnLeft += Px(kCashColumnTwips[i + 1]);
  }

  frmSyokmk_ = new QGroupBox(QStringLiteral("小項目"), this);
  frmSyokmk_->setObjectName(QStringLiteral("frm_syokmk"));
  frmSyokmk_->setGeometry(lists_[2]->x(), listTop, Px(kMinorBoxWidth), Px(kMinorBoxHeight));
  txtSyokmk_ = new QLineEdit(frmSyokmk_);
  txtSyokmk_->setObjectName(QStringLiteral("txt_syokmk"));
  txtSyokmk_->setMaxLength(20);
  txtSyokmk_->installEventFilter(this);
  cmdSyokmk_ = new QPushButton(QStringLiteral("OK(&O)"), frmSyokmk_);
  cmdSyokmk_->setObjectName(QStringLiteral("cmd_syokmk"));
  cmdSyokmk_->setDefault(true);
  cmdSyokmk_->installEventFilter(this);
  auto* minorLayout = new QHBoxLayout(frmSyokmk_);
  minorLayout->addWidget(txtSyokmk_, 1);
  minorLayout->addWidget(cmdSyokmk_);
  frmSyokmk_->hide();
  connect(cmdSyokmk_, &QPushButton::clicked, this, [this] {
    model_.AcceptMinorItem(txtSyokmk_->text().toStdString());
    Redraw();
  });

  // The month's totals and the balance up to the day.
  const int lowerTop = totalsTop + rowHeight + frame + Px(150);
  frmTotal_ = new QGroupBox(this);
  frmTotal_->setObjectName(QStringLiteral("frm_total"));
  auto* totals = new QGridLayout(frmTotal_);
  auto valueLabel = [this](const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromUtf8(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(Px(1300));
    return label;
  };
  lblIn_ = valueLabel("lbl_in");
  lblOut_ = valueLabel("lbl_out");
  lblSa_ = valueLabel("lbl_sa");
  const char* captions[] = {"収入", "支出", "差額"};
  QLabel* values[] = {lblIn_, lblOut_, lblSa_};
  for (int i = 0; i < 3; ++i) {
    totals->addWidget(new QLabel(QString::fromUtf8(captions[i]), frmTotal_), 0, 2 * i);
    totals->addWidget(values[i], 0, 2 * i + 1);
  }
  frmTotal_->setGeometry(Px(kGridLeft), lowerTop, Px(5600), Px(800));

  frmTodaySa_ = new QGroupBox(this);
  frmTodaySa_->setObjectName(QStringLiteral("frm_today_sa"));
  lblSa2_ = valueLabel("lbl_sa2");
  auto* todayLayout = new QHBoxLayout(frmTodaySa_);
  todayLayout->addWidget(lblSa2_);
  frmTodaySa_->setGeometry(Px(kGridLeft + 5800), lowerTop, Px(2400), Px(800));

  // The buttons.
  auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromUtf8(name));
    return b;
  };
  QPushButton* cancel = button("cmd_cansel", "入力中断");
  QPushButton* memo = button("cmd_memo", "メモ");
  QPushButton* clip = button("cmd_clicp", "ｸﾘｯﾌﾟ");
  const int buttonsTop = lowerTop + Px(950);
  int buttonLeft = Px(kGridLeft);
  for (QPushButton* b : {cancel, memo, clip}) {
    b->setGeometry(buttonLeft, buttonsTop, Px(1200), Px(400));
    buttonLeft += Px(1300);
  }
  connect(cancel, &QPushButton::clicked, this, [this] {
    model_.CancelEntry();
    Redraw();
  });
  connect(memo, &QPushButton::clicked, this, [this] { model_.ShowDayMemo(); });
  connect(clip, &QPushButton::clicked, this, [this] { model_.ShowClipboardWindow(); });
}

// ---- events ----

bool CashEditorScreen::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();

  if (watched == grid1_->viewport()) {
    if (type == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const bool right = mouse->button() == Qt::RightButton;
      model_.GridMouseDown(right);
      if (right) {
        pressRow_ = -1;
        return true;
      }
      const QModelIndex index = grid1_->indexAt(mouse->position().toPoint());
      pressRow_ = index.isValid() ? index.row() + 1 : -1;
      pressColumn_ = index.isValid() ? index.column() : -1;
    } else if (type == QEvent::MouseButtonRelease && pressRow_ > 0 &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      const int row = pressRow_;
      const int column = pressColumn_;
      pressRow_ = -1;
      // Once the grid has finished the click and its selection.
      QTimer::singleShot(0, this, [this, row, column] { ClickGridCell(row, column); });
    }
    return false;
  }

  if (watched == grid1_ && type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      const QList<QTableWidgetSelectionRange> ranges = grid1_->selectedRanges();
      if (!ranges.isEmpty()) model_.SelectRows(ranges[0].topRow() + 1, ranges[0].bottomRow() + 1);
      const int row = std::max(grid1_->currentRow(), 0) + 1;
      const int column = std::max(grid1_->currentColumn(), 0);
      model_.GridEnter(row, column);
      Redraw();
      return true;
    }
    switch (key->key()) {
      case Qt::Key_Shift:
      case Qt::Key_Control:
      case Qt::Key_Alt:
      case Qt::Key_Meta:
        return false;
      default:
        model_.GridOtherKey();
        Redraw();
        return false;
    }
  }

  for (int i = 0; i < 3; ++i) {
    if (watched != lists_[i]) continue;
    if (type == QEvent::KeyPress) {
      return ListKey(kLists[i], static_cast<QKeyEvent*>(event)->key());
    }
    if (type == QEvent::FocusIn && !redrawing_) {
      model_.ListFocused(kLists[i]);
      Redraw();
    }
    return false;
  }

  if (watched == txtSyokmk_ && type == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      model_.AcceptMinorItem(txtSyokmk_->text().toStdString());
      Redraw();
      return true;
    }
    if (key == Qt::Key_Escape) {
      model_.MinorItemEscape();
      Redraw();
      return true;
    }
    return false;
  }

  if (watched == cmdSyokmk_ && type == QEvent::FocusIn && !redrawing_ && model_.MinorBoxVisible()) {
    // Tabbing onto OK confirms the minor item as pressing it does.
    QTimer::singleShot(0, this, [this] {
      model_.AcceptMinorItem(txtSyokmk_->text().toStdString());
      Redraw();
    });
    return false;
  }

  if (watched == lblYymmdd_ && type == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    QTimer::singleShot(0, this, [this] { ChooseDisplayDate(); });
    return true;
  }
  return LedgerScreen::eventFilter(watched, event);
}

void CashEditorScreen::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) model_.ShowDayMemo();
  LedgerScreen::mousePressEvent(event);
}

bool CashEditorScreen::ListKey(CashList list, int key) {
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

void CashEditorScreen::ClickGridCell(int row, int column) {
  const QList<QTableWidgetSelectionRange> ranges = grid1_->selectedRanges();
  if (ranges.isEmpty()) {
    model_.SelectRows(row, row);
  } else {
    model_.SelectRows(ranges[0].topRow() + 1, ranges[0].bottomRow() + 1);
  }
  model_.EditCell(row, column);
  Redraw();
}

void CashEditorScreen::ChangeDay(int delta) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  model_.ChangeDay(delta);
  QApplication::restoreOverrideCursor();
  Redraw();
}

void CashEditorScreen::ChooseDisplayDate() {
  const Date shown = model_.ChooseDisplayDate();
  Redraw();
  DisplayDateDialog dialog(
      context_.dialogs, shown,
      [this](const Date& date) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        model_.ShowDisplayDate(date);
        QApplication::restoreOverrideCursor();
      },
      context_.mainWindow, this);
  dialog.exec();
  model_.DisplayDateDialogClosed();
  Redraw();
}

// ---- CashEditorView ----

QListWidget* CashEditorScreen::ListWidget(CashList list) const {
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

void CashEditorScreen::Redraw() {
  redrawing_ = true;

  for (int r = 1; r < kCashGridRows; ++r) {
    for (int c = 0; c < kCashGridColumns; ++c) {
      QTableWidgetItem* item = grid1_->item(r - 1, c);
      const QString text = Q(model_.GridText(r, c));
      if (item->text() != text) item->setText(text);
    }
  }
  grid1_->setFixedWidth(Px(model_.GridWidthTwips()) + 2 * grid1_->frameWidth());
  grid1_->setVerticalScrollBarPolicy(model_.GridScrollBar() ? Qt::ScrollBarAlwaysOn
                                                            : Qt::ScrollBarAlwaysOff);
  const int row = model_.CurrentRow() - 1;
  const int column = model_.CurrentColumn();
  if (grid1_->currentRow() != row || grid1_->currentColumn() != column) {
    grid1_->setCurrentCell(row, column, QItemSelectionModel::NoUpdate);
  }
  // The selection is set only when the model changes it and the scroll position only when the
  // day is redisplayed, so that a selection the user is making and a scrolled view stay.
  const auto selection = std::make_tuple(model_.SelectionFirstRow(), model_.SelectionLastRow(),
                                         column, model_.SelectionWholeRows());
  const bool selectionChanged = selection != shownSelection_;
  if (selectionChanged) {
    shownSelection_ = selection;
    grid1_->clearSelection();
    const bool whole = model_.SelectionWholeRows();
    grid1_->setRangeSelected(
        QTableWidgetSelectionRange(model_.SelectionFirstRow() - 1, whole ? 0 : column,
                                   model_.SelectionLastRow() - 1,
                                   whole ? kCashGridColumns - 1 : column),
        true);
  }
  if (model_.RefreshCount() != shownRefresh_) {
    shownRefresh_ = model_.RefreshCount();
    grid1_->verticalScrollBar()->setValue(model_.GridFirstVisibleRow() - 1);
  }

  grid2_->item(0, 0)->setText(Q(model_.DayIncomeText()));
  grid2_->item(0, 1)->setText(Q(model_.DayExpenseText()));

  for (CashList which : kLists) {
    const PickList& pick = model_.List(which);
    QListWidget* list = ListWidget(which);
    QStringList items;
    for (const std::string& item : pick.items) items << Q(item);
    bool same = list->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i) same = list->item(i)->text() == items[i];
    if (!same) {
      list->clear();
      list->addItems(items);
    }
    if (list->currentRow() != pick.highlighted) list->setCurrentRow(pick.highlighted);
    list->setVisible(pick.visible);
    if (pick.visible) list->raise();
  }
  if (model_.MinorBoxVisible() && !frmSyokmk_->isVisible()) {
    txtSyokmk_->setText(Q(model_.MinorText()));
    txtSyokmk_->selectAll();
    frmSyokmk_->raise();
  }
  frmSyokmk_->setVisible(model_.MinorBoxVisible());

  lblYymmdd_->setText(Q(model_.DateLabel()));
  frmTotal_->setTitle(Q(model_.MonthCaption()));
  lblIn_->setText(Q(model_.MonthIncomeText()));
  lblOut_->setText(Q(model_.MonthExpenseText()));
  lblSa_->setText(Q(model_.MonthBalanceText()));
  frmTodaySa_->setTitle(Q(model_.BalanceCaption()));
  lblSa2_->setText(Q(model_.BalanceToDateText()));
  alwaysShowMemo_->setChecked(model_.AlwaysShowMemo());

  if (std::optional<CashFocus> focus = model_.TakeFocusRequest()) ApplyFocus(*focus);
  redrawing_ = false;
}

void CashEditorScreen::ApplyFocus(CashFocus focus) {
  switch (focus) {
    case CashFocus::kGrid:
      grid1_->setFocus(Qt::OtherFocusReason);
      return;
    case CashFocus::kMajorList:
      lists_[0]->setFocus(Qt::OtherFocusReason);
      return;
    case CashFocus::kMiddleList:
      lists_[1]->setFocus(Qt::OtherFocusReason);
      return;
    case CashFocus::kAccountList:
      lists_[2]->setFocus(Qt::OtherFocusReason);
      return;
    case CashFocus::kMinorText:
      txtSyokmk_->setFocus(Qt::OtherFocusReason);
      return;
  }
}

void CashEditorScreen::ShowDayMemo() { memo_->OpenDayMemo(); }

void CashEditorScreen::CloseDayMemo() { memo_->SaveDayMemo(); }

void CashEditorScreen::ShowClipboard() { clipboard_->ShowClipboard(); }

void CashEditorScreen::RefreshClipboard() {
  if (clipboard_->isVisible()) clipboard_->ShowClipboard();
}

void CashEditorScreen::CloseClipboard() {
  if (clipboard_->isVisible()) clipboard_->CloseClipboard();
}

}  // namespace mirubo
