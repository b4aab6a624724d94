/*
 * Runs the amount box: a right-aligned text box and the default 入力 button, both feeding an
 * AmountBoxModel. Each edit passes the text to the model. 入力 stores the window's place, then asks
 * the model to take the amount; on refusal it shows the model's message and reselects the text.
 * RunEntry loads the model, copies its text and selection into the box, places the window from the
 * master record and blocks in exec. It returns what the model holds as entered.
 */
#include "tools/amount_box_window.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "session/dialog_frame.h"
#include "session/dialogs.h"
#include "session/window_placement.h"

namespace mirubo {

AmountBoxWindow::AmountBoxWindow(MasterRecord& master, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), master_(master), dialogs_(dialogs), model_(master) {
  setObjectName("Calculator2");
  setWindowTitle("金額を入力して下さい");
  setWindowModality(Qt::ApplicationModal);

  auto* row = new QHBoxLayout(this);
  row->setSizeConstraint(QLayout::SetFixedSize);
  text_ = new QLineEdit(this);
  text_->setObjectName("txt_input");
  text_->setAlignment(Qt::AlignRight);
  text_->setMinimumWidth(160);
  row->addWidget(text_);
  input_ = new QPushButton("入力", this);
  input_->setObjectName("cmd_input");
  input_->setDefault(true);
  row->addWidget(input_);
  UseFixedDialogFrame(this);

  connect(text_, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.SetText(text.toStdString()); });
  connect(input_, &QPushButton::clicked, this, [this] {
    // The place is stored first, so it is kept whether or not the amount is taken.
    SyncPlace();
    if (!model_.PressInput()) {
      dialogs_.Message(model_.RefusalMessage(), "", Dialogs::Buttons::kOk,
                       Dialogs::Icon::kExclamation);
      text_->selectAll();
      text_->setFocus();
      return;
    }
    // done goes past the reject override, so model_.Close is not called when an amount is
    // accepted.
    done(QDialog::Accepted);
  });
}

std::optional<double> AmountBoxWindow::RunEntry(int64_t initialAmount) {
  model_.Open(initialAmount);
  text_->setText(QString::fromStdString(model_.text()));
  text_->setSelection(model_.selectionStart(), model_.selectionLength());
  text_->setFocus();
  // The stored place is converted to pixels at the current screen's DPI before exec, so the window
  // opens there.
  const DentakuPlace place = DentakuPlaceInPixels(master_, screen()->logicalDotsPerInch());
  PlaceFrameOnScreen(this, QPoint(place.x, place.y));
  exec();
  return model_.entered();
}

void AmountBoxWindow::reject() {
  SyncPlace();
  // Close runs on the close box and on Escape, after the place has been stored.
  model_.Close();
  QDialog::reject();
}

void AmountBoxWindow::SyncPlace() {
  const QPoint frame = frameGeometry().topLeft();
  // The frame's pixel corner is passed with the DPI, so the model can store the place in its own
  // units.
  model_.SetWindowPlace({frame.x(), frame.y()}, screen()->logicalDotsPerInch());
}

}  // namespace mirubo
