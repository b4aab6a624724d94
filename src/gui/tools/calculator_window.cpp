/*
 * Provides the calculator as an application-modal dialog bound to a CalculatorModel. Every button
 * click and every key press goes through Forward, which stores the window's place in the model,
 * runs one model action, redraws and gives the input button the focus. Redraw ends exec when the
 * model reports it is no longer shown. RunEntry starts an entry at the stored place, blocks in
 * exec and returns the model's entered amount.
 */
#include "tools/calculator_window.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "session/dialog_frame.h"
#include "session/window_placement.h"

namespace mirubo {

CalculatorWindow::CalculatorWindow(MasterRecord& master, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), master_(master), model_(master, dialogs) {
  setObjectName("Calculator");
  setWindowTitle("電卓");
  setWindowModality(Qt::ApplicationModal);

  auto* grid = new QGridLayout(this);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  readout_ = new QLabel(this);
  readout_->setObjectName("Readout");
  readout_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  readout_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  readout_->setMinimumWidth(200);
  // The readout spans all five columns of row 0.
  grid->addWidget(readout_, 0, 0, 1, 5);

  // Digits 7 8 9 / 4 5 6 / 1 2 3 in the first three columns, 0 below 1.
  for (int digit = 0; digit <= 9; ++digit) {
    QPushButton* button = AddButton(QString("Number_%1").arg(digit), QString::number(digit));
    if (digit == 0) {
      grid->addWidget(button, 4, 0);
    } else {
      // Digits 1–9 fill rows 3 to 1 and columns 0 to 2. For example, 5 gives row 3 − (4/3) = 2 and
      // column 4 % 3 = 1, and 9 gives row 1, column 2.
      grid->addWidget(button, 3 - (digit - 1) / 3, (digit - 1) % 3);
    }
    connect(button, &QPushButton::clicked, this,
            [this, digit] { Forward([digit](CalculatorModel& m) { m.PressDigit(digit); }); });
  }
  // Positions for five operators, in the order of kOperatorCaptions: Operator_0 at (1,3),
  // Operator_1 at (4,3), Operator_2 at (2,3), Operator_3 at (3,3) and Operator_4 at (4,2).
  const int operator_rows[] = {1, 4, 2, 3, 4};
  const int operator_columns[] = {3, 3, 3, 3, 2};
  for (int index = 0; index < static_cast<int>(kOperatorCaptions.size()); ++index) {
    const std::string_view op = kOperatorCaptions[index];
    QPushButton* button = AddButton(QString("Operator_%1").arg(index),
                                    QString::fromUtf8(op.data(), static_cast<int>(op.size())));
    grid->addWidget(button, operator_rows[index], operator_columns[index]);
    connect(button, &QPushButton::clicked, this,
            [this, op] { Forward([op](CalculatorModel& m) { m.PressOperator(op); }); });
  }
  QPushButton* decimal = AddButton("Decimal", ".");
  grid->addWidget(decimal, 4, 1);
  connect(decimal, &QPushButton::clicked, this,
          [this] { Forward([](CalculatorModel& m) { m.PressDecimal(); }); });
  QPushButton* cancel = AddButton("Cancel", "C");
  grid->addWidget(cancel, 1, 4);
  connect(cancel, &QPushButton::clicked, this,
          [this] { Forward([](CalculatorModel& m) { m.PressC(); }); });
  QPushButton* cancel_entry = AddButton("CancelEntry", "CE");
  grid->addWidget(cancel_entry, 2, 4);
  connect(cancel_entry, &QPushButton::clicked, this,
          [this] { Forward([](CalculatorModel& m) { m.PressCE(); }); });
  QPushButton* tax = AddButton("cmd_syohi", "税");
  grid->addWidget(tax, 3, 4);
  connect(tax, &QPushButton::clicked, this,
          [this] { Forward([](CalculatorModel& m) { m.PressTax(); }); });
  input_ = AddButton("cmd_input", "入力(&O)");
  grid->addWidget(input_, 4, 4);
  connect(input_, &QPushButton::clicked, this,
          [this] { Forward([](CalculatorModel& m) { m.PressInput(); }); });

  // The window sees every key first, whichever control has the focus.
  installEventFilter(this);
  // Only children that exist at this point get the filter, so it must run after every button is
  // added.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  UseFixedDialogFrame(this);
  Redraw();
}

QPushButton* CalculatorWindow::AddButton(const QString& name, const QString& caption) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

// Redraw runs after BeginEntry so the readout shows the new amount before exec blocks.
std::optional<double> CalculatorWindow::RunEntry(int64_t initialAmount) {
  model_.BeginEntry(initialAmount);
  const DentakuPlace place = DentakuPlaceInPixels(master_, screen()->logicalDotsPerInch());
  PlaceFrameOnScreen(this, QPoint(place.x, place.y));
  Redraw();
  input_->setFocus();
  exec();
  return model_.entered();
}

// The place is stored before the model is closed, so a moved window is remembered even when it is
// closed with the close box.
void CalculatorWindow::reject() {
  SyncPlace();
  model_.Close();
  QDialog::reject();
}

bool CalculatorWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are handled here; every other event passes through.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Alt combinations reach the mnemonic of 入力(&O); every other key-down is consumed here.
  if (key->modifiers() & Qt::AltModifier) return false;
  // Escape becomes ESC, Return or Enter becomes CR, and a single ASCII character is sent as
  // itself. Other keys stay '\0' and are swallowed, so no focused button sees any plain key.
  char typed = '\0';
  if (key->key() == Qt::Key_Escape) {
    typed = '\x1b';
  } else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    typed = '\r';
  } else if (key->text().size() == 1 && key->text()[0].unicode() < 0x80) {
    typed = static_cast<char>(key->text()[0].unicode());
  }
  if (typed != '\0') Forward([typed](CalculatorModel& m) { m.TypeCharacter(typed); });
  return true;
}

template <typename Action>
void CalculatorWindow::Forward(Action action) {
  // The place is synced before the action, since the action may hide the window.
  SyncPlace();
  action(model_);
  Redraw();
  input_->setFocus();
}

// Stores the frame's top-left, title bar included, with the screen's logical dpi, so that
// reopening at that place does not shift the window.
void CalculatorWindow::SyncPlace() {
  const QPoint frame = frameGeometry().topLeft();
  model_.SetWindowPlace({frame.x(), frame.y()}, screen()->logicalDotsPerInch());
}

void CalculatorWindow::Redraw() {
  readout_->setText(QString::fromStdString(model_.Readout()));
  // Ends exec only while visible. The window is hidden, not destroyed, so the same window serves
  // the next entry.
  if (!model_.isShown() && isVisible()) done(QDialog::Accepted);
}

}  // namespace mirubo
