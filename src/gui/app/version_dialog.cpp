/*
 * Builds the modal version dialog. The program picture spans both text rows on the left, and the
 * enlarged bold program name and the version text stand to its right. The default OK button, which
 * accepts, is centred below both columns. RunVersion shows the dialog over the main window and
 * ignores its result.
 */
#include "app/version_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/pictures.h"
#include "app/startup.h"
#include "session/dialog_frame.h"
#include "session/screen_context.h"
#include "session/window_placement.h"

namespace mirubo {

VersionDialog::VersionDialog(ScreenContext& context, QWidget* parent) : QDialog(parent) {
  setObjectName("Form14");
  setWindowTitle("バージョン情報");

  auto* picture = new QLabel;
  picture->setObjectName("Image1");
  picture->setPixmap(ProgramPicture(TwipsToPixels(this, 720)));

  auto* name = new QLabel("ミルボ for Win95");
  name->setObjectName("lbl_version_0");
  QFont nameFont = name->font();
  // The name is 1.4 times the label's default point size, so 9 pt becomes 12.6 pt.
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.4);
  nameFont.setBold(true);
  name->setFont(nameFont);
  auto* version = new QLabel(kVersionText);
  version->setObjectName("lbl_version_1");

  auto* ok = new QPushButton("OK(&O)");
  ok->setObjectName("cmd_ok");
  ok->setDefault(true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(picture, 0, 0, 2, 1);
  layout->addWidget(name, 0, 1);
  layout->addWidget(version, 1, 1);
  layout->addWidget(ok, 2, 0, 1, 2, Qt::AlignHCenter);
  layout->setHorizontalSpacing(TwipsToPixels(this, 300));
  UseFixedDialogFrame(this);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  PlaceAtOffset(this, context.mainWindow, 1230, 3000);
}

void RunVersion(ScreenContext& context) {
  VersionDialog dialog(context, context.mainWindow);
  dialog.exec();
}

}  // namespace mirubo
