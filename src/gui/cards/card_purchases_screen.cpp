/*
 * Builds the card purchase screen and keeps it in step with CardPurchasesModel, which holds the
 * entries, the cursor and the chosen card. The constructor lays out the controls through
 * GridBinding, grows the grid with the window, adds the card menu, then opens the model's card
 * purchases and draws. Each later event goes to the model first and then to Redraw: a card chosen
 * from the menu, a key at the window, a grown grid, or changed categories or cards. Redraw reads
 * every text and state back from the model between BeginRedraw and EndRedraw.
 */
#include "cards/card_purchases_screen.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

#include "session/entry_keys.h"
#include "session/qt_text.h"
#include "session/row_box.h"
#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"
#include "storage/ledger_date.h"

namespace mirubo {

namespace {

// Places on the form, in twips.
constexpr int kGridLeft = 150;
constexpr int kGridTop = 600;
constexpr int kRowTwips = 270;
constexpr int kGridTwips = 9100 + 200;  // with its vertical scroll bar
constexpr int kListWidth = 2000;
constexpr int kItemChars = 12;

}  // namespace

// model_ is declared before binding_, so it exists when the binding takes it; both get a callback
// that redraws the whole screen from the model.
CardPurchasesScreen::CardPurchasesScreen(ScreenContext& context, QWidget* parent)
    : LedgerScreen(parent),
      context_(context),
      model_(context.session, context.dialogs, [this] { Redraw(); }),
      binding_(this, model_, [this] { Redraw(); }) {
  setObjectName(QStringLiteral("Form13"));
  setWindowTitle(QString::fromUtf8(kCardPurchasesCaption));
  BuildControls();
  // Runs after BuildControls because purchaseGrid_ and the binding's row height must already
  // exist.
  GrowGridWithScreen(purchaseGrid_, binding_.RowHeight());
  BuildMenus();
  // The main window hands the opened screen the focus; typing starts in the grid.
  setFocusProxy(purchaseGrid_);
  // The model opens the card purchases only once the controls are built, and the first Redraw
  // fills them from it.
  model_.OpenCardPurchases();
  Redraw();
}

// Closes the model's card purchases even when the screen is deleted without FinishScreen; the
// result is dropped here, while FinishScreen returns it.
CardPurchasesScreen::~CardPurchasesScreen() { model_.CloseCardPurchases(); }

void CardPurchasesScreen::GridGrew(int addedRows) {
  // The model works with the rows now visible: the base count plus the rows the window's growth
  // added, so 3 added rows make kPurchaseGridVisibleRows + 3.
  model_.SetVisibleRows(kPurchaseGridVisibleRows + addedRows);
  Redraw();
}

bool CardPurchasesScreen::FinishScreen() { return model_.CloseCardPurchases(); }

void CardPurchasesScreen::CategoriesChanged() {
  model_.CategoriesChanged();
  Redraw();
}

void CardPurchasesScreen::CardsChanged() {
  model_.CardsChanged();
  Redraw();
}

int CardPurchasesScreen::Px(int twips) const { return TwipsToPixels(this, twips); }

// ---- building ----

void CardPurchasesScreen::BuildMenus() {
  menuBar_ = CreateScreenMenuBar(QStringLiteral("Form13_menu"));
  QMenu* cards = menuBar_->addMenu(QStringLiteral("ｶｰﾄﾞ名の選択(&N)"));
  cards->setObjectName(QStringLiteral("mnu_card"));
  // One checkable item per card, captured by index; its text and check mark start blank and are
  // set on each Redraw from CardMenu and CheckedCardItem.
  for (int i = 0; i < kCardCount; ++i) {
    QAction* action = cards->addAction(QString());
    action->setObjectName(QStringLiteral("mnu_card_sel_%1").arg(i));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, i] {
      // The wait cursor covers the model's card switch, which the test shows stores the card being
      // left; it is restored before the redraw.
      QApplication::setOverrideCursor(Qt::WaitCursor);
      model_.SelectCard(i);
      QApplication::restoreOverrideCursor();
      Redraw();
    });
    cardActions_[i] = action;
  }
  AddHelpCommand(menuBar_, context_, HelpScreen::kCardDebits);
  AddBackAndExit(menuBar_);
}

void CardPurchasesScreen::BuildControls() {
  cardLabel_ = new QLabel(this);
  cardLabel_->setObjectName(QStringLiteral("lbl_card_name"));
  QFont labelFont = cardLabel_->font();
  labelFont.setPointSize(12);
  cardLabel_->setFont(labelFont);
  cardLabel_->setGeometry(Px(kGridLeft), Px(150), Px(6000), Px(400));

  std::vector<int> widths;
  std::vector<bool> numberColumns;
  std::vector<QString> widest;
  // A date with a two-digit month and day gives the date columns their widest text.
  const QString widestDate = Q(PlainDateText(Date{2024, 12, 31}));
  for (int c = 0; c < kPurchaseGridColumns; ++c) {
    widths.push_back(Px(kPurchaseColumnTwips[c]));
    numberColumns.push_back(c == 0 || c == kPurchaseAmountColumn);
    // Sample text that sizes each column: the entry-count maximum for the number column, the
    // widest date for the purchase and debit dates, the widest amount for the amount column, and
    // nothing for the rest.
    widest.push_back(c == 0                                    ? QString::number(kMaxLedgerEntries)
                     : c == 1 || c == kPurchaseDebitDateColumn ? widestDate
                     : c == kPurchaseAmountColumn ? QString::fromUtf8(kWidestGridAmount)
                                                  : QString());
  }
  purchaseGrid_ =
      binding_.CreateGrid(kPurchaseGridVisibleRows, widths, numberColumns, Px(kRowTwips), widest);
  purchaseGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  binding_.PlaceGrid(Px(kGridLeft), Px(kGridTop), Px(kGridTwips), kPurchaseGridVisibleRows);

  const int listTop = Px(kGridTop) + binding_.HeaderHeight();
  // Lists for columns 2 to 4 open just under the header, ten grid rows tall.
  binding_.CreatePickLists({binding_.ColumnLeft(2), binding_.ColumnLeft(3), binding_.ColumnLeft(4)},
                           listTop, Px(kListWidth), 10 * binding_.RowHeight());
  binding_.CreateMinorItemBox(QStringLiteral("ＯＫ(&O)"), QStringLiteral("cmd_syokmk"), kItemChars,
                              Px(3600), Px(1000), kPurchaseMinorColumn, kNameFieldBytes);

  binding_.CreateDateBox(
      QString::fromUtf8(kPurchaseDateCaption),
      {QStringLiteral("月日を入力して下さい。"), QStringLiteral("例．1994年 1月1日：19940101")},
      QSize(Px(3600), Px(1900)));
}

// ---- events ----

bool CardPurchasesScreen::eventFilter(QObject* watched, QEvent* event) {
  // The binding handles grid, list and box events first; only when it gives no answer does the
  // event reach LedgerScreen.
  if (std::optional<bool> handled = binding_.FilterEvent(watched, event)) return *handled;
  return LedgerScreen::eventFilter(watched, event);
}

void CardPurchasesScreen::keyPressEvent(QKeyEvent* event) {
  // A key that reaches the window itself ends the entry as a key in the grid does.
  if (EndsEntryAtWindow(this, event)) {
    model_.GridOtherKey();
    Redraw();
  }
  LedgerScreen::keyPressEvent(event);
}

// ---- redraw ----

void CardPurchasesScreen::Redraw() {
  // Every widget update between BeginRedraw and EndRedraw comes from the model, so one Redraw
  // after any change brings the whole screen in step.
  binding_.BeginRedraw();
  binding_.ShowGridTexts(model_.GridRows());
  binding_.ShowCurrentCellAndSelection();
  binding_.ShowScroll();
  binding_.ShowPickLists();
  binding_.ShowMinorItemBox();

  // The debit date's box stands centred under its column's left edge.
  const int dateLeft =
      model_.Cursor().Column() == kPurchaseDebitDateColumn
          ? binding_.ColumnLeft(kPurchaseDebitDateColumn) - binding_.DateBox()->width() / 2
          : binding_.ColumnLeft(1);
  // Example: on the debit date column with its left edge at 500 px and a 240 px box, the box
  // starts at 380; on any other column it sits at column 1's left edge.
  binding_.ShowDateBox(dateLeft, QString::fromUtf8(model_.DateBoxCaption()));

  cardLabel_->setText(Q(model_.CardLabelText()));
  for (int i = 0; i < kCardCount; ++i) {
    cardActions_[i]->setText(Q(model_.CardMenu()[i]));
    // Only the item whose index equals CheckedCardItem is checked and every other one is cleared,
    // so the mark moves with the selected card.
    cardActions_[i]->setChecked(i == model_.CheckedCardItem());
  }
  binding_.EndRedraw();
}

}  // namespace mirubo
