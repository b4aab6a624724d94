/*
 * Builds the three-button prompt from a ThreeButtonPromptModel: a wrapping message above three
 * buttons centred between stretches. Each button stores its index in the model with Press and then
 * accepts. A close without a button leaves the model's answer untouched, and the tests read 2 in
 * that case.
 */
#include "shell/three_button_prompt_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "shell/dialog_frame.h"
#include "shell/window_placement.h"

namespace mirubo {

ThreeButtonPromptDialog::ThreeButtonPromptDialog(ThreeButtonPromptModel model, QWidget* mainWindow)
    : QDialog(mainWindow), model_(std::move(model)) {
  setObjectName("MSGBOX_FRM");
  setWindowTitle(QString::fromStdString(model_.Title()));

  auto* message = new QLabel(QString::fromStdString(model_.Message()));
  message->setObjectName("Label1");
  message->setWordWrap(true);
  // A minimum width of 3600 twips, converted at this dialog's screen DPI, so the wrapped message
  // does not get too narrow.
  message->setMinimumWidth(TwipsToPixels(this, 3600));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(QString::fromStdString(model_.ButtonText(i)));
    button->setObjectName(QString("cmd1_%1").arg(i));
    button->setAutoDefault(false);
    buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, i] {
      model_.Press(i);
      accept();
    });
  }
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(message);
  layout->addLayout(buttons);
  UseFixedDialogFrame(this);
  // Placed 4290 twips down and 3060 twips right of the main window's frame corner.
  PlaceAtOffset(this, mainWindow, 4290, 3060);
}

}  // namespace mirubo
