/*
 * Builds frmDisplayScale over a DisplayScaleModel made from the applied, stored and largest
 * scales: the combo lists the model's choices and each change of selection goes to model_.Select.
 * RunDisplayScale gathers those three numbers, runs the dialog modally, and on OK asks the model
 * for the scale to keep. That scale is written to the configuration folder, and a message then
 * reports either the failed write or the model's text for the stored scale.
 */
#include "settings/display_scale_dialog.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "session/dialog_frame.h"
#include "session/dialogs.h"
#include "session/screen_context.h"
#include "session/window_placement.h"
#include "settings/display_scale.h"
#include "settings/display_scaling.h"

namespace mirubo {

DisplayScaleDialog::DisplayScaleDialog(int applied, int stored, int largest, QWidget* parent)
    : QDialog(parent), model_(applied, stored, largest) {
  setObjectName("frmDisplayScale");
  setWindowTitle("表示倍率の設定");

  scales_ = new QComboBox;
  scales_->setObjectName("cmb_scale");
  for (int i = 0; i < static_cast<int>(model_.Choices().size()); ++i) {
    scales_->addItem(QString::fromStdString(model_.ChoiceText(i)));
  }
  // Set before the signal is connected, so the starting selection is not sent back to the model.
  scales_->setCurrentIndex(model_.SelectedIndex());
  auto* label = new QLabel("表示倍率(&S):");
  label->setBuddy(scales_);
  auto* note = new QLabel("ウィンドウ、文字、グラフの大きさです。\n次に起動したときから変わります。");
  note->setObjectName("lbl_note");

  auto* ok = new QPushButton("OK(&O)");
  ok->setObjectName("cmd_ok");
  ok->setDefault(true);
  auto* cancel = new QPushButton("ｷｬﾝｾﾙ");
  cancel->setObjectName("cmd_cancel");

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(scales_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(note);
  layout->addLayout(buttons);
  UseFixedDialogFrame(this);

  connect(scales_, &QComboBox::currentIndexChanged, this, [this](int index) { model_.Select(index); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  scales_->setFocus();
}

void RunDisplayScale(ScreenContext& context, std::optional<int> largest) {
  const int applied = AppliedDisplayScale();
  // With no scale kept on disk, the stored scale is taken as the one this run uses.
  const int stored = ReadDisplayScale(DisplayConfigDir()).value_or(applied);
  // Only scales at which the main window fits on its screen are offered.
  if (!largest) {
    largest = kMaxDisplayScale;
    // With no screen at all, every scale up to kMaxDisplayScale is offered.
    if (const QScreen* screen = context.mainWindow != nullptr ? context.mainWindow->screen()
                                                              : QGuiApplication::primaryScreen()) {
      // The available area is in scaled, logical pixels; times the device pixel ratio it is in
      // device pixels, so the fit does not depend on the current scale (1280×720 at a ratio of 1.5
      // is 1920×1080).
      const QSize pixels = screen->availableGeometry().size() * screen->devicePixelRatio();
      largest = LargestFittingDisplayScale(pixels.width(), pixels.height());
    }
  }
  DisplayScaleDialog dialog(applied, stored, *largest, context.mainWindow);
  PlaceAtOffset(&dialog, context.mainWindow, 1500, 3000);
  // ｷｬﾝｾﾙ or Esc writes nothing and shows no message.
  if (dialog.exec() != QDialog::Accepted) return;
  const std::optional<int> chosen = dialog.model().PressOk();
  // An empty answer from the model writes nothing and shows nothing.
  if (!chosen) return;
  // On a failed write the status text follows the warning, and the return skips the message for a
  // stored scale.
  if (const Status stored = WriteDisplayScale(DisplayConfigDir(), *chosen); !stored.ok()) {
    context.dialogs.Message("表示倍率を保存できませんでした。表示倍率は変わっていません。\n" +
                                stored.message(),
                            "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return;
  }
  context.dialogs.Message(dialog.model().StoredMessage(*chosen), "", Dialogs::Buttons::kOk,
                          Dialogs::Icon::kInformation);
}

}  // namespace mirubo
