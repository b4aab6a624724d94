/*
 * Builds the calculator settings dialog over a CalculatorSettingsModel that works on a
 * MasterRecord. The two radio buttons and the rate box forward user changes to the model, and
 * Redraw copies the model's choice, rate text and selection back. OK asks the model to store and
 * accepts only once the model has closed itself. A left click in the rate box lets the model
 * decide whether the text gets selected.
 */
#include "tools/calculator_settings_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"

namespace mirubo {

// The flags give a fixed-size frame with only a title bar and a close button.
CalculatorSettingsDialog::CalculatorSettingsDialog(MasterRecord& master, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      model_(master) {
  setObjectName("Form16");
  setWindowTitle("電卓の設定");

  auto* column = new QVBoxLayout(this);
  column->setSizeConstraint(QLayout::SetFixedSize);

  auto* entry_frame = new QGroupBox("金額入力", this);
  auto* entry_column = new QVBoxLayout(entry_frame);
  const char* captions[] = {"電卓表示", "ﾃｷｽﾄﾎﾞｯｸｽ"};
  for (int index = 0; index < 2; ++index) {
    options_[index] = new QRadioButton(captions[index], entry_frame);
    options_[index]->setObjectName(QString("opt_display_%1").arg(index));
    entry_column->addWidget(options_[index]);
    // Redraw blocks these signals while it sets the checks, so only user clicks reach
    // SelectDisplay.
    connect(options_[index], &QRadioButton::toggled, this, [this, index](bool checked) {
      if (checked) model_.SelectDisplay(index);
    });
  }
  column->addWidget(entry_frame);

  auto* tax_frame = new QGroupBox("消費税", this);
  auto* tax_row = new QHBoxLayout(tax_frame);
  rate_ = new QLineEdit(tax_frame);
  rate_->setObjectName("txt_syohi_zei");
  rate_->setAlignment(Qt::AlignRight);
  rate_->installEventFilter(this);
  tax_row->addWidget(rate_);
  tax_row->addWidget(new QLabel("%", tax_frame));
  column->addWidget(tax_frame);
  // textEdited fires only for typing, so Redraw's setText is not sent back to the model.
  connect(rate_, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.SetRateText(text.toStdString()); });

  auto* ok = new QPushButton("OK(&O)", this);
  ok->setObjectName("cmd_ok");
  ok->setDefault(true);
  column->addWidget(ok, 0, Qt::AlignHCenter);
  connect(ok, &QPushButton::clicked, this, [this] {
    model_.PressOk();
    Redraw();
    // When the model refuses the rate, it stays open, Redraw shows its text again and the dialog
    // remains.
    if (!model_.isOpen()) accept();
  });

  model_.Open();
  Redraw();
}

void CalculatorSettingsDialog::reject() {
  model_.Close();
  QDialog::reject();
}

bool CalculatorSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rate_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    model_.ClickRateBox();
    Redraw();
  }
  return QDialog::eventFilter(watched, event);
}

void CalculatorSettingsDialog::Redraw() {
  for (int index = 0; index < 2; ++index) {
    const QSignalBlocker blocker(options_[index]);
    options_[index]->setChecked(model_.selectedDisplay() == index);
  }
  const QString text = QString::fromStdString(model_.rateText());
  // Comparing first keeps the cursor where it is when nothing changed.
  if (rate_->text() != text) rate_->setText(text);
  if (model_.rateSelected()) {
    rate_->selectAll();
    rate_->setFocus();
  }
}

// adjustSize runs first so the size used for centring is final. For example, a main frame of
// 800×600 at (100, 50) and a dialog of 200×150 give (400, 275). Without a main window, placement
// is left to Qt.
void RunCalculatorSettings(ScreenContext& context) {
  CalculatorSettingsDialog dialog(context.session.master, context.mainWindow);
  dialog.adjustSize();
  if (context.mainWindow != nullptr) {
    const QRect main = context.mainWindow->frameGeometry();
    PlaceFrameOnScreen(&dialog, QPoint(main.left() + (main.width() - dialog.width()) / 2,
                                       main.top() + (main.height() - dialog.height()) / 2));
  }
  dialog.exec();
}

}  // namespace mirubo
