/*
 * Builds Form_Syoki, with one radio button per InitialScreenModel option; the button that
 * model_.Selected() names starts checked. A click passes the button's id to model_.Select, and OK
 * calls model_.Ok() and then accepts. Closing any other way never calls Ok.
 */
#include "settings/initial_screen_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "session/dialog_frame.h"
#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"

namespace mirubo {

InitialScreenDialog::InitialScreenDialog(ScreenContext& context, QWidget* parent)
    : QDialog(parent), model_(context.session.master) {
  setObjectName("Form_Syoki");
  setWindowTitle("初期表示画面の設定");

  auto* panel = new QGroupBox;
  auto* panelLayout = new QVBoxLayout(panel);
  auto* options = new QButtonGroup(this);
  const char* captions[InitialScreenModel::kOptionCount] = {"メニュー", "ミルボデータの編集",
                                                            "ミルボデータの表示"};
  for (int i = 0; i < InitialScreenModel::kOptionCount; ++i) {
    auto* option = new QRadioButton(captions[i]);
    option->setObjectName(QString("opt_%1").arg(i));
    // A Selected() outside 0 to kOptionCount − 1 leaves no button checked.
    option->setChecked(i == model_.Selected());
    // The id is the option's index, so idClicked can hand it straight to Select.
    options->addButton(option, i);
    panelLayout->addWidget(option);
  }

  auto* ok = new QPushButton("OK(&O)");
  ok->setObjectName("Cmd_Ok");
  ok->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  UseFixedDialogFrame(this);

  connect(options, &QButtonGroup::idClicked, this, [this](int id) { model_.Select(id); });
  connect(ok, &QPushButton::clicked, this, [this] {
    model_.Ok();
    accept();
  });
  PlaceAtOffset(this, context.mainWindow, 1500, 3000);
}

void RunInitialScreen(ScreenContext& context) {
  InitialScreenDialog dialog(context, context.mainWindow);
  dialog.exec();
}

}  // namespace mirubo
