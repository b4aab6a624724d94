#include "session/three_button_prompt_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "session/dialog_frame.h"
#include "session/window_placement.h"

namespace mirubo {

ThreeButtonPromptDialog::ThreeButtonPromptDialog(ThreeButtonPromptModel model, QWidget* mainWindow)
    : QDialog(mainWindow), model_(std::move(model)) {
  setObjectName("MSGBOX_FRM");
  setWindowTitle(QString::fromStdString(model_.Title()));

  auto* message = new QLabel(QString::fromStdString(model_.Message()));
  message->setObjectName("Label1");
  message->setWordWrap(true);
  message->setMinimumWidth(TwipsToPixels(this, 3600));

  // Enter presses the button with the focus, at the start the third, which answers as Esc does
  // (every prompt's harmless choice: ｷｬﾝｾﾙ, where the first deletes); the keys 1 to 3 press the
  // buttons in order; Esc closes the prompt, which answers as the third button.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(QString::fromStdString(model_.ButtonText(i)));
    button->setObjectName(QString("cmd1_%1").arg(i));
    button->setAutoDefault(true);
    button->setToolTip(QString("%1キー").arg(i + 1));
    button->installEventFilter(this);
    buttons->addWidget(button);
    button->setVisible(!model_.ButtonText(i).empty());  // a prompt of two choices
    connect(button, &QPushButton::clicked, this, [this, i] { Answer(i); });
    buttons_[i] = button;
  }
  buttons->addStretch();
  buttons_[2]->setDefault(true);
  buttons_[2]->setFocus();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(message);
  layout->addLayout(buttons);
  UseFixedDialogFrame(this);
  PlaceAtOffset(this, mainWindow, 4290, 3060);
}

void ThreeButtonPromptDialog::Answer(int index) {
  model_.Press(index);
  accept();
}

bool ThreeButtonPromptDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() >= Qt::Key_1 && key->key() <= Qt::Key_3 &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      Answer(key->key() - Qt::Key_1);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace mirubo
