/*
 * Builds the cash editor screen for one day. It holds the entry grid, a one-row totals grid under
 * its amount columns, the date between day-stepping buttons, the month's totals and balances,
 * three buttons, menus, and a memo and a clipboard window. Each control or key tells
 * CashEditorModel first, and then Redraw reads every text and state back from it through
 * GridBinding. The model is also given the screen itself, and the view methods at the end pass its
 * memo and clipboard requests to the two windows. Choosing the display date runs a modal dialog
 * whose picks go straight to the model.
 */
#include "cash/cash_editor_screen.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "cash/display_date_dialog.h"
#include "session/number_cells.h"
#include "session/qt_text.h"
#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"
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

// The keys of the day-stepping pictures and of the date label.
constexpr QKeyCombination kPreviousDayKey = Qt::CTRL | Qt::Key_Left;
constexpr QKeyCombination kNextDayKey = Qt::CTRL | Qt::Key_Right;
constexpr QKeyCombination kDisplayDateKey = Qt::CTRL | Qt::Key_D;

}  // namespace

// The model receives the screen as its view; binding_ is built after model_ by declaration order
// and redraws through the same Redraw.
CashEditorScreen::CashEditorScreen(ScreenContext& context, QWidget* parent)
    : LedgerScreen(parent),
      context_(context),
      model_(context.session, context.dialogs, this),
      binding_(this, model_, [this] { Redraw(); }) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kCashEditorCaption));
  BuildControls();
  // A day holds at most its 29 rows below the header.
  GrowGridWithScreen(entryGrid_, binding_.RowHeight(), kCashGridRows - 1 - kCashGridVisibleRows);
  // The screen opens with the keyboard in its grid, on the current cell: Enter starts an entry.
  setFocusProxy(entryGrid_);
  BuildMenus();
  // memo_ is given the grid as its widget and is deleted explicitly in the destructor.
  memo_ = new MemoWindow(context_, entryGrid_);
  // The clipboard window reaches the model's day through MutableDay; after a transfer it tells the
  // model and redraws the screen.
  clipboard_ = new ClipboardWindow(
      context_, [this] { return model_.MutableDay(); },
      [this] {
        model_.ClipboardTransferred();
        Redraw();
      },
      this);
  // Opening comes after the memo and clipboard windows exist, so the view methods below have their
  // windows from the start.
  model_.OpenCashEditor();
  Redraw();
}

CashEditorScreen::~CashEditorScreen() {
  // The model is closed before memo_ is deleted, so the memo window still exists while the model
  // closes.
  model_.CloseCashEditor();
  delete memo_;
}

bool CashEditorScreen::FinishScreen() { return model_.CloseCashEditor(); }

void CashEditorScreen::CategoriesChanged() {
  model_.MajorCategoriesChanged();
  Redraw();
}

void CashEditorScreen::AddKey(QWidget* control, const char* tip, QKeyCombination key,
                              std::function<void()> run) {
  // One action per key, named after the control with a _key suffix so it can be found by name.
  auto* action = new QAction(this);
  action->setObjectName(control->objectName() + QStringLiteral("_key"));
  action->setShortcut(QKeySequence(key));
  // With this context the key acts only while the focus is inside this screen.
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(action, &QAction::triggered, this, std::move(run));
  addAction(action);
  // The tip names the key in the platform's notation, for example 前日 (Ctrl+Left).
  control->setToolTip(QStringLiteral("%1 (%2)").arg(
      QString::fromUtf8(tip), action->shortcut().toString(QKeySequence::NativeText)));
}

int CashEditorScreen::Px(double twips) const {
  // Fractional twips are rounded to the nearest whole twip first, halves away from zero: 1300.5
  // becomes 1301.
  return TwipsToPixels(this, static_cast<int>(std::lround(twips)));
}

// ---- building ----

void CashEditorScreen::BuildMenus() {
  menuBar_ = CreateScreenMenuBar(QStringLiteral("Form1_menu"));

  QMenu* settings = menuBar_->addMenu(QStringLiteral("設定(&S)"));
  settings->setObjectName(QStringLiteral("mnu_setutei"));
  struct SettingsItem {
    Command command;
    const char* name;
  };
  for (const SettingsItem& item : {SettingsItem{Command::kMajorItems, "mnu_daikmk"},
                                   SettingsItem{Command::kMiddleItems, "mnu_tyukmk"}}) {
    QAction* action = settings->addAction(QString::fromUtf8(InfoOf(item.command).caption));
    action->setObjectName(item.name);
    const Command command = item.command;
    connect(action, &QAction::triggered, this, [this, command] {
      // The major and middle item settings run through the context's command runner and do nothing
      // when it has none.
      if (context_.runCommand) context_.runCommand(command);
    });
  }
  alwaysShowMemo_ = settings->addAction(QStringLiteral("常時ﾒﾓを表示する"));
  alwaysShowMemo_->setObjectName(QStringLiteral("mnu_memo"));
  alwaysShowMemo_->setCheckable(true);
  // The check mark comes from the model on Redraw, not from the click itself.
  connect(alwaysShowMemo_, &QAction::triggered, this, [this] {
    model_.ToggleAlwaysShowMemo();
    Redraw();
  });

  AddHelpMenu(menuBar_, context_,
              {{"現金ﾃﾞｰﾀの編集ﾍﾙﾌﾟ", "mnu_help_1", HelpScreen::kCashEditor},
               {"ﾒﾓ機能ﾍﾙﾌﾟ", "mnu_help_memo", HelpScreen::kMemo},
               {"ミルボｸﾘｯﾌﾟﾎﾞｰﾄﾞのﾍﾙﾌﾟ", "mnu_help_clicp", HelpScreen::kClipboard}});

  AddBackAndExit(menuBar_, QStringLiteral("mnu_back"), QStringLiteral("mnu_end"));
}

void CashEditorScreen::BuildControls() {
  // The date with the day-stepping pictures on either side; each has a key, named in its tip.
  auto* previous = new QToolButton(this);
  previous->setObjectName(QStringLiteral("img_dayupdwn_0"));
  previous->setArrowType(Qt::LeftArrow);
  auto* next = new QToolButton(this);
  next->setObjectName(QStringLiteral("img_dayupdwn_1"));
  next->setArrowType(Qt::RightArrow);
  connect(previous, &QToolButton::clicked, this, [this] { ChangeDay(-1); });
  connect(next, &QToolButton::clicked, this, [this] { ChangeDay(+1); });
  AddKey(previous, "前日", kPreviousDayKey, [this] { ChangeDay(-1); });
  AddKey(next, "翌日", kNextDayKey, [this] { ChangeDay(+1); });

  auto* datePanel = new QFrame(this);
  datePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  dateLabel_ = new QLabel(datePanel);
  dateLabel_->setObjectName(QStringLiteral("lbl_yymmdd"));
  dateLabel_->setAlignment(Qt::AlignCenter);
  dateLabel_->setCursor(Qt::PointingHandCursor);
  QFont dateFont = dateLabel_->font();
  dateFont.setPointSizeF(dateFont.pointSizeF() * 1.3);
  dateFont.setBold(true);
  dateLabel_->setFont(dateFont);
  dateLabel_->installEventFilter(this);
  AddKey(dateLabel_, "表示する日付の指定", kDisplayDateKey, [this] { ChooseDisplayDate(); });
  auto* dateLayout = new QHBoxLayout(datePanel);
  dateLayout->setContentsMargins(4, 2, 4, 2);
  dateLayout->addWidget(dateLabel_);
  const int dateTop = Px(150);
  const int dateHeight = Px(420);
  // Both pictures are squares as tall as the date; the panel starts 4 px after the left one and
  // the right one 5 px after the panel's right edge, all from 2300 twips.
  previous->setGeometry(Px(2300), dateTop, dateHeight, dateHeight);
  datePanel->setGeometry(Px(2300) + dateHeight + 4, dateTop, Px(3400), dateHeight);
  next->setGeometry(datePanel->geometry().right() + 5, dateTop, dateHeight, dateHeight);

  // Grid1: the day's lines.
  std::vector<int> columnWidths;
  std::vector<bool> numberColumns;
  std::vector<QString> widestTexts;
  for (int c = 0; c < kCashGridColumns; ++c) {
    const bool amount = c == kIncomeColumn || c == kExpenseColumn;
    columnWidths.push_back(Px(kCashColumnTwips[c]));
    numberColumns.push_back(c == 0 || amount);
    widestTexts.push_back(amount ? QString::fromUtf8(kWidestGridAmount) : QString());
  }
  entryGrid_ = binding_.CreateGrid(kCashGridRows - 1, columnWidths, numberColumns, Px(kRowTwips),
                               widestTexts);
  binding_.ShowGridTexts(kCashGridRows - 1);
  QHeaderView* header = entryGrid_->horizontalHeader();
  header->setSectionsClickable(true);
  // The grid is placed at its narrow width; every Redraw sets the width the model asks for.
  binding_.PlaceGrid(Px(kGridLeft), Px(kGridTop), Px(kCashGridNarrowTwips), kCashGridVisibleRows);
  const int rowHeight = binding_.RowHeight();
  // Both frame edges, added to sizes computed from inner row heights or column widths.
  const int frame = 2 * entryGrid_->frameWidth();
  const int headerHeight = binding_.HeaderHeight();

  // Grid2: the day's totals under the amount columns.
  dayTotalsGrid_ = new QTableWidget(1, 2, this);
  DrawNumbersUnpadded(dayTotalsGrid_);
  dayTotalsGrid_->setObjectName(QStringLiteral("Grid2"));
  dayTotalsGrid_->horizontalHeader()->hide();
  dayTotalsGrid_->verticalHeader()->hide();
  dayTotalsGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dayTotalsGrid_->setSelectionMode(QAbstractItemView::NoSelection);
  dayTotalsGrid_->setFocusPolicy(Qt::NoFocus);
  dayTotalsGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  dayTotalsGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  dayTotalsGrid_->verticalHeader()->setDefaultSectionSize(rowHeight);
  // The totals' columns grow as the amount columns above them did.
  for (int c = 0; c < 2; ++c) {
    const int amountColumn = kIncomeColumn + c;
    // Each totals column grows by as much as its amount column grew: an amount column drawn 120 px
    // wide against 100 px from its twips makes the totals column 20 px wider.
    dayTotalsGrid_->setColumnWidth(c, Px(kDayTotalsColumnTwips[c]) + entryGrid_->columnWidth(amountColumn) -
                                  Px(kCashColumnTwips[amountColumn]));
    auto* item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dayTotalsGrid_->setItem(0, c, item);
  }
  // geometry().bottom() is the grid's last pixel row, so adding 3 leaves a 2 px gap.
  const int totalsTop = entryGrid_->geometry().bottom() + 3;
  // The width follows the grid's growth and includes the totals grid's own frame, so both cells
  // show whole.
  dayTotalsGrid_->setGeometry(Px(kDayTotalsLeftTwips), totalsTop,
                      Px(kDayTotalsWidthTwips) + binding_.WidthGrowth() + frame, rowHeight + frame);

  // The pick lists and the minor-item box open over the grid, under the column they fill.
  const int listTop = Px(kGridTop) + headerHeight;
  std::array<int, 3> listLefts{};
  for (int i = 0; i < 3; ++i) listLefts[i] = binding_.ColumnLeft(i + 1);
  // Lists for columns 1 to 3 open just under the grid header, as tall as the visible rows.
  binding_.CreatePickLists(listLefts, listTop, Px(kListWidth), kCashGridVisibleRows * rowHeight);
  // The minor-item box takes up to 20 characters for the minor column.
  binding_.CreateMinorItemBox(QStringLiteral("OK(&O)"), QStringLiteral("cmd_syokmk"), 20,
                              Px(kMinorBoxWidth), Px(kMinorBoxHeight), kCashMinorColumn);

  // The month's totals and the balance up to the day: a row of captions and value boxes as tall
  // as the font, each frame at least its twips size and never smaller than its contents.
  const int lowerTop = totalsTop + rowHeight + frame + Px(150);
  // Value boxes are at least 1300 twips wide, widen with their row and keep a fixed height.
  auto valueLabel = [this](const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromUtf8(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(Px(1300));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return label;
  };
  auto rowLayout = [](QGroupBox* box) {
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 2, 8, 6);
    row->setSpacing(4);
    return row;
  };
  monthTotalsFrame_ = new QGroupBox(this);
  monthTotalsFrame_->setObjectName(QStringLiteral("frm_total"));
  QHBoxLayout* totals = rowLayout(monthTotalsFrame_);
  monthIncomeLabel_ = valueLabel("lbl_in");
  monthExpenseLabel_ = valueLabel("lbl_out");
  monthBalanceLabel_ = valueLabel("lbl_sa");
  const char* captions[] = {"収入", "支出", "差額"};
  QLabel* values[] = {monthIncomeLabel_, monthExpenseLabel_, monthBalanceLabel_};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) totals->addSpacing(8);
    totals->addWidget(new QLabel(QString::fromUtf8(captions[i]), monthTotalsFrame_));
    totals->addWidget(values[i], 1);
  }

  balanceToDateFrame_ = new QGroupBox(this);
  balanceToDateFrame_->setObjectName(QStringLiteral("frm_today_sa"));
  balanceToDateLabel_ = valueLabel("lbl_sa2");
  rowLayout(balanceToDateFrame_)->addWidget(balanceToDateLabel_);

  // The captions are set on the first redraw; a caption's height is reserved now.
  monthTotalsFrame_->setTitle(QStringLiteral(" "));
  balanceToDateFrame_->setTitle(QStringLiteral(" "));
  // Example: if 800 twips is 53 px and a frame's hint is 60 px, both frames are 60 px tall, so the
  // caption and values always fit.
  const int lowerHeight =
      std::max({Px(800), monthTotalsFrame_->sizeHint().height(), balanceToDateFrame_->sizeHint().height()});
  monthTotalsFrame_->setGeometry(Px(kGridLeft), lowerTop, std::max(Px(5600), monthTotalsFrame_->sizeHint().width()),
                         lowerHeight);
  // The balance frame starts at 5800 twips from the left or 200 twips past the month frame,
  // whichever is further right, so a wide month frame pushes it along.
  balanceToDateFrame_->setGeometry(
      std::max(Px(kGridLeft + 5800), monthTotalsFrame_->geometry().right() + 1 + Px(200)), lowerTop,
      std::max(Px(2400), balanceToDateFrame_->sizeHint().width()), lowerHeight);

  // The buttons.
  auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromUtf8(name));
    return b;
  };
  QPushButton* cancel = button("cmd_cansel", "入力中断");
  QPushButton* memo = button("cmd_memo", "メモ");
  QPushButton* clip = button("cmd_clicp", "ｸﾘｯﾌﾟ");
  const int buttonsTop = lowerTop + lowerHeight + Px(150);
  int buttonLeft = Px(kGridLeft);
  // Three buttons 1200 twips wide at a 1300-twip step, leaving 100 twips between them.
  for (QPushButton* b : {cancel, memo, clip}) {
    b->setGeometry(buttonLeft, buttonsTop, Px(1200), Px(400));
    buttonLeft += Px(1300);
  }
  // The balance carried over from the first line, under the balance up to the day.
  auto* carriedFrame = new QGroupBox(QString::fromUtf8(kCarriedBalanceCaption), this);
  carriedFrame->setObjectName(QStringLiteral("frm_ruikei"));
  carriedBalanceLabel_ = valueLabel("lbl_ruikei");
  rowLayout(carriedFrame)->addWidget(carriedBalanceLabel_);
  // Same left edge and width as the balance frame, 50 twips below the lower row.
  carriedFrame->setGeometry(balanceToDateFrame_->x(), lowerTop + lowerHeight + Px(50),
                            balanceToDateFrame_->width(), lowerHeight);

  connect(cancel, &QPushButton::clicked, this, [this] {
    model_.CancelEntry();
    Redraw();
  });
  connect(memo, &QPushButton::clicked, this, [this] {
    model_.ShowDayMemo();
    Redraw();
  });
  connect(clip, &QPushButton::clicked, this, [this] { model_.ShowClipboardWindow(); });
  // The keyboard's way into the clipboard window; the same key (or Esc) there comes back.
  AddKey(clip, "ｸﾘｯﾌﾟ", QKeyCombination(static_cast<Qt::Key>(kClipboardKey)),
         [this] { clipboard_->ShowAndTakeKeyboard(); });
}

// ---- events ----

bool CashEditorScreen::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();

  // The binding decides grid, list and box events; only the events it leaves go on.
  if (std::optional<bool> handled = binding_.FilterEvent(watched, event)) return *handled;

  if (watched == dateLabel_ && type == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // The dialog opens from the event loop once the release is done rather than inside the filter;
    // returning true stops the click here.
    QTimer::singleShot(0, this, [this] { ChooseDisplayDate(); });
    return true;
  }
  return LedgerScreen::eventFilter(watched, event);
}

void CashEditorScreen::mousePressEvent(QMouseEvent* event) {
  // A right click that reaches the screen opens the day's memo; the event still goes on to
  // LedgerScreen.
  if (event->button() == Qt::RightButton) {
    model_.ShowDayMemo();
    Redraw();
  }
  LedgerScreen::mousePressEvent(event);
}

void CashEditorScreen::ChangeDay(int delta) {
  // The wait cursor covers the model's day change and is restored before the redraw.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  model_.ChangeDay(delta);
  QApplication::restoreOverrideCursor();
  Redraw();
}

void CashEditorScreen::ChooseDisplayDate() {
  // The model gives the date now shown, and the screen redraws before the modal dialog opens.
  const Date shown = model_.ChooseDisplayDate();
  Redraw();
  DisplayDateDialog dialog(
      context_.dialogs, shown,
      [this](const Date& date) {
        // Each date picked in the dialog goes to the model at once under a wait cursor; the
        // callback itself does not redraw.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        model_.ShowDisplayDate(date);
        QApplication::restoreOverrideCursor();
      },
      context_.mainWindow, this);
  dialog.exec();
  // The model learns the dialog is closed before the final redraw.
  model_.DisplayDateDialogClosed();
  Redraw();
}

// ---- CashEditorView ----

void CashEditorScreen::Redraw() {
  binding_.BeginRedraw();

  binding_.ShowGridTexts(kCashGridRows - 1);
  // The width is recomputed on each redraw from the model's twips, plus the binding's growth and
  // both frame edges.
  entryGrid_->setFixedWidth(Px(model_.GridWidthTwips()) + binding_.WidthGrowth() +
                        2 * entryGrid_->frameWidth());
  // The scroll bar shows only when the model asks for it.
  entryGrid_->setVerticalScrollBarPolicy(model_.GridScrollBar() ? Qt::ScrollBarAlwaysOn
                                                            : Qt::ScrollBarAlwaysOff);
  // The selection is set only when the model changes it and the scroll position only when the
  // day is redisplayed, so that a selection the user is making and a scrolled view stay.
  binding_.ShowCurrentCellAndSelection();
  binding_.ShowScroll();

  // The day's income and expense totals, as texts the model formats.
  dayTotalsGrid_->item(0, 0)->setText(Q(model_.DayIncomeText()));
  dayTotalsGrid_->item(0, 1)->setText(Q(model_.DayExpenseText()));

  binding_.ShowPickLists();
  binding_.ShowMinorItemBox();

  dateLabel_->setText(Q(model_.DateLabel()));
  monthTotalsFrame_->setTitle(Q(model_.MonthCaption()));
  monthIncomeLabel_->setText(Q(model_.MonthIncomeText()));
  monthExpenseLabel_->setText(Q(model_.MonthExpenseText()));
  monthBalanceLabel_->setText(Q(model_.MonthBalanceText()));
  balanceToDateFrame_->setTitle(Q(model_.BalanceCaption()));
  balanceToDateLabel_->setText(Q(model_.BalanceToDateText()));
  carriedBalanceLabel_->setText(Q(model_.CarriedBalanceText()));
  // Keeps the menu check in step with the model, whatever changed it.
  alwaysShowMemo_->setChecked(model_.AlwaysShowMemo());

  binding_.EndRedraw();
}

// These view calls pass the model's memo and clipboard requests to the two windows.
void CashEditorScreen::ShowDayMemo() { memo_->OpenDayMemo(); }

void CashEditorScreen::CloseDayMemo() { memo_->SaveDayMemo(); }

void CashEditorScreen::ShowClipboard() { clipboard_->ShowClipboard(); }

void CashEditorScreen::RefreshClipboard() {
  // Refreshes only a clipboard window already on screen; a hidden one is left alone.
  if (clipboard_->isVisible()) clipboard_->ShowClipboard();
}

void CashEditorScreen::CloseClipboard() {
  // Closes the clipboard window only when it is showing.
  if (clipboard_->isVisible()) clipboard_->CloseClipboard();
}

}  // namespace mirubo
