/*
 * Shows the card names settings as a fixed dialog: a card grid, plus four small input boxes and an
 * account pick list that appear beside the current grid row. Keys, clicks and typed text go either
 * to the model (model_) or to the grid binding (binding_), and both call Redraw when their state
 * changes. Redraw then reads the model to fill the grid, show or hide each box and the list, and
 * place them. The redrawing_ flag keeps the widget changes Redraw makes from being reported back
 * to the model.
 */
#include "cards/card_names_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "session/byte_limited_text.h"
#include "session/dialog_frame.h"
#include "session/entry_keys.h"
#include "session/qt_text.h"
#include "session/row_box.h"
#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"

namespace mirubo {

namespace {

constexpr int kPlaceDownTwips = 510;
constexpr int kPlaceRightTwips = 2000;
constexpr int kRowTwips = 270;
constexpr int kMargin = 120;

}  // namespace

CardNamesDialog::CardNamesDialog(ScreenContext& context, QWidget* parent)
    : QDialog(parent),
      model_(context.session, context.dialogs, [this] { Redraw(); }),
      binding_(this, model_, [this] { Redraw(); }) {
  setObjectName(QStringLiteral("Form12"));
  setWindowTitle(QString::fromUtf8(kCardNamesCaption));
  BuildControls();
  UseFixedDialogFrame(this);
  PlaceAtOffset(this, context.mainWindow, kPlaceDownTwips, kPlaceRightTwips);
  // Brings the grid texts, box visibility and list in line with the model's starting state before
  // the dialog is first shown.
  Redraw();
}

int CardNamesDialog::Px(int twips) const { return TwipsToPixels(this, twips); }

QGroupBox* CardNamesDialog::CreateBox(const QString& title, const QString& name, QLineEdit** text,
                                      const QString& textName, int chars, const QString& okName,
                                      const QString& okCaption, const QStringList& labels) {
  QGroupBox* box = CreateRowBox(this, title, name);
  auto* layout = new QGridLayout(box);
  int row = 0;
  // Each caption takes a full row across both columns, so the text field and its OK button land on
  // the row after the last caption: row 2 for the day box with its two captions, row 0 for the
  // name box with none.
  for (const QString& label : labels) layout->addWidget(new QLabel(label, box), row++, 0, 1, 2);
  *text = new QLineEdit(box);
  (*text)->setObjectName(textName);
  (*text)->setMaxLength(chars);
  (*text)->installEventFilter(this);
  layout->addWidget(*text, row, 0);
  auto* ok = new QPushButton(okCaption, box);
  ok->setObjectName(okName);
  ok->setDefault(true);
  ok->setAutoDefault(false);
  layout->addWidget(ok, row, 1);
  // A click passes the box itself, while Enter in the field passes the field (see eventFilter);
  // AcceptBox accepts either one.
  connect(ok, &QPushButton::clicked, this, [this, box] { AcceptBox(box); });
  box->adjustSize();
  return box;
}

void CardNamesDialog::BuildControls() {
  std::vector<int> widths;
  int gridTwips = 0;
  for (int twips : kCardColumnTwips) {
    widths.push_back(Px(twips));
    gridTwips += twips;
  }
  cardGrid_ =
      binding_.CreateGrid(kCardGridRows, widths, {true, false, true, false, false, true}, Px(kRowTwips));
  // The grid is placed for exactly kCardGridRows rows, with no vertical scroll bar.
  cardGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  binding_.PlaceGrid(Px(kMargin), Px(kMargin), Px(gridTwips), kCardGridRows);

  nameBox_ = CreateBox(QStringLiteral("カード名の入力"), QStringLiteral("frm_card_name"),
                       &nameText_, QStringLiteral("txt_card_name"), kCardNameBytes,
                       QStringLiteral("cmd_card_ok"), QStringLiteral("ＯＫ(&O)"), {});
  // setMaxLength above counts characters only, so the byte limit for card names is applied
  // separately here.
  LimitToCp932Bytes(nameText_, kCardNameBytes);
  dayBox_ = CreateBox(QStringLiteral("引落日の設定"), QStringLiteral("frm_yymmdd"), &dayText_,
                      QStringLiteral("txt_yymmdd"), 2, QStringLiteral("cmd_yymmdd_ok"),
                      QStringLiteral("OK(&O)"),
                      {QStringLiteral("引落日を入力して下さい。"), QStringLiteral("月末：３１")});
  monthsBox_ =
      CreateBox(QStringLiteral("引落月の入力"), QStringLiteral("frm_month_name"), &monthsText_,
                QStringLiteral("txt_dwn_month"), 1, QStringLiteral("cmd_dwn_month_ok"),
                QStringLiteral("ＯＫ(&O)"), {QStringLiteral("ｹ月後引落")});
  closingBox_ = CreateBox(QStringLiteral("締め日の設定"), QStringLiteral("frm_closing_day"),
                          &closingText_, QStringLiteral("txt_closing_day"), 3,
                          QStringLiteral("cmd_closing_day_ok"), QStringLiteral("OK(&O)"),
                          {QStringLiteral("締め日を入力して下さい。"),
                           QStringLiteral("月末：末　締め日なし：空欄")});

  list1_ = new QListWidget(this);
  list1_->setObjectName(QStringLiteral("List1"));
  list1_->resize(Px(1800), 8 * binding_.RowHeight());
  list1_->hide();
  list1_->installEventFilter(this);
  // While Redraw sets the current row itself, the change is not sent back to the model as a user's
  // highlight.
  connect(list1_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (redrawing_) return;
    model_.AccountHighlighted(row);
  });
  // A click picks the account, then the dialog redraws, since the pick can hide the list or change
  // the row.
  connect(list1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    model_.AccountClicked(list1_->row(item));
    Redraw();
  });

  auto* ok = new QPushButton(QStringLiteral("OK(&O)"), this);
  ok->setObjectName(QStringLiteral("Command1"));
  ok->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, [this] {
    // The model decides whether the settings may close the dialog; if not, the dialog stays open
    // and shows whatever the model changed.
    if (model_.Ok()) {
      accept();
    } else {
      Redraw();
    }
  });
  auto* dummy = new QLineEdit(this);  // takes the focus as the dialog closes
  dummy->setObjectName(QStringLiteral("txt_dmy"));
  dummy->hide();

  const int gridBottom = cardGrid_->y() + cardGrid_->height();
  ok->adjustSize();
  // adjustSize comes first so the button's width is known; it is right-aligned with the grid, one
  // margin below it. The dialog then ends one margin past the grid's right edge and the button's
  // bottom.
  ok->move(cardGrid_->x() + cardGrid_->width() - ok->width(), gridBottom + Px(kMargin));
  setFixedSize(cardGrid_->x() + cardGrid_->width() + Px(kMargin), ok->y() + ok->height() + Px(kMargin));
}

// ---- events ----

void CardNamesDialog::AcceptBox(QObject* box) {
  // Only the box or field that was passed matches, so exactly one model call is made before the
  // redraw.
  if (box == nameBox_ || box == nameText_) model_.AcceptName(nameText_->text().toStdString());
  if (box == dayBox_ || box == dayText_) model_.AcceptDay(dayText_->text().toStdString());
  if (box == monthsBox_ || box == monthsText_) {
    model_.AcceptMonths(monthsText_->text().toStdString());
  }
  if (box == closingBox_ || box == closingText_) {
    model_.AcceptClosingDay(closingText_->text().toStdString());
  }
  Redraw();
}

bool CardNamesDialog::eventFilter(QObject* watched, QEvent* event) {
  // The grid binding gets the first say; when it returns a decision, that decision is final.
  if (std::optional<bool> handled = binding_.FilterEvent(watched, event)) return *handled;
  const QEvent::Type type = event->type();
  if (watched == list1_) {
    // Focus arriving because Redraw showed the list is not reported as the user focusing it.
    if (type == QEvent::FocusIn && !redrawing_) {
      model_.AccountFocused();
      Redraw();
    }
    if (type != QEvent::KeyPress) return false;
    const std::optional<ListKey> action = ListKeyOf(static_cast<QKeyEvent*>(event)->key());
    // Keys with no ListKey, and Left, are returned unhandled so the list widget processes them
    // itself.
    if (!action || *action == ListKey::kLeft) return false;
    model_.AccountKeyPressed(*action);
    Redraw();
    return true;
  }
  if (type == QEvent::KeyPress &&
      (watched == nameText_ || watched == dayText_ || watched == monthsText_ ||
       watched == closingText_)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (IsEnterKey(key)) {
      AcceptBox(watched);
      // The Enter key is consumed here, so neither the field nor the dialog's default-button
      // handling also acts on it.
      return true;
    }
    if (key == Qt::Key_Escape) {
      model_.BoxEscape();
      Redraw();
      // Consuming Escape keeps QDialog from rejecting the whole dialog; the model decides what
      // Escape in a box does.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- redraw ----

void CardNamesDialog::Redraw() {
  // Set for the whole redraw so the list signals and focus events it causes are ignored by the
  // handlers above.
  redrawing_ = true;
  binding_.BeginRedraw();
  binding_.ShowGridTexts(kCardGridRows);
  binding_.ShowCurrentCellAndSelection();

  const int row = model_.Cursor().Row();
  const struct {
    QGroupBox* box;
    QLineEdit* text;
    bool visible;
    const std::string& value;
    int column;
  } boxes[] = {
      {nameBox_, nameText_, model_.NameBoxVisible(), model_.NameText(), 1},
      {dayBox_, dayText_, model_.DayBoxVisible(), model_.DayText(), 2},
      {monthsBox_, monthsText_, model_.MonthsBoxVisible(), model_.MonthsText(), 4},
      {closingBox_, closingText_, model_.ClosingBoxVisible(), model_.ClosingText(),
       kCardClosingDayColumn},
  };
  for (const auto& b : boxes) {
    // Text is filled and selected only as the box goes from hidden to shown, so what the user is
    // typing into an open box is not overwritten by later redraws.
    if (b.visible && !b.box->isVisible()) {
      b.text->setText(Q(b.value));
      b.text->selectAll();
      // Each box sits beside the cursor row, at the left edge of the grid column it edits.
      PlaceBesideRow(b.box, cardGrid_, row, binding_.ColumnLeft(b.column));
      b.box->raise();
    }
    b.box->setVisible(b.visible);
  }

  const PickList& accounts = model_.AccountList();
  // The list is refilled only when the model's item count differs from the widget's.
  if (list1_->count() != static_cast<int>(accounts.items.size())) {
    list1_->clear();
    for (const std::string& item : accounts.items) list1_->addItem(Q(item));
  }
  if (list1_->currentRow() != accounts.highlighted) list1_->setCurrentRow(accounts.highlighted);
  if (accounts.visible && !list1_->isVisible()) {
    // The list is placed beside the cursor row at column 3 only as it appears.
    PlaceBesideRow(list1_, cardGrid_, row, binding_.ColumnLeft(3));
    list1_->raise();
  }
  list1_->setVisible(accounts.visible);
  binding_.EndRedraw();
  redrawing_ = false;
}

bool RunCardNames(ScreenContext& context) {
  CardNamesDialog dialog(context, context.mainWindow);
  // Returns true only when the model's Ok let the dialog accept; Escape or the close box returns
  // false.
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace mirubo
