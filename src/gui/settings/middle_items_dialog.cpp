/*
 * Builds the 中項目の設定 dialog: a list of major items beside a grid of middle-item name boxes, both
 * filled from and written through a MiddleItemsModel. Typing in a box passes the text to the
 * model, and the box then shows the name the model actually kept. Choosing another major row makes
 * the model switch with SelectMajor, then ShowNames refills every box from the model. OK calls the
 * model's Ok before accepting. The list and boxes are filled from the model, so model_ must be
 * built first.
 */
#include "settings/middle_items_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/byte_limited_text.h"
#include "session/dialog_frame.h"
#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"
#include "settings/major_items_dialog.h"

namespace mirubo {

MiddleItemsDialog::MiddleItemsDialog(ScreenContext& context, QWidget* parent)
    : QDialog(parent), model_(context.session, context.dialogs) {
  setObjectName("Form4");
  setWindowTitle("中項目の設定");

  auto* majorPanel = new QGroupBox("大項目");
  list_ = new QListWidget;
  list_->setObjectName("List1");
  for (const std::string& name : model_.MajorList()) list_->addItem(QString::fromStdString(name));
  // The initial row is set before currentRowChanged is connected further down, so this selection
  // does not call SelectMajor.
  list_->setCurrentRow(model_.ShownMajor());
  // Wide enough for six full-width characters plus a 30 px margin.
  list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance("漢字漢字漢字") + 30);
  auto* majorLayout = new QVBoxLayout(majorPanel);
  majorLayout->addWidget(list_);

  auto* middlePanel = new QGroupBox("中項目");
  auto* grid = new QGridLayout(middlePanel);
  for (int j = 0; j < kMiddleCount; ++j) {
    auto* box = new QLineEdit;
    box->setObjectName(QString("Text1_%1").arg(j));
    LimitToCp932Bytes(box, kCategoryNameBytes);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance("漢字漢字漢字") + 12);
    SelectAllOnClick(box);
    boxes_[j] = box;
    // Boxes run down columns of kCategoryRowsPerColumn; for example j = 7 goes to row 7 % 5 = 2 of
    // column 7 / 5 = 1.
    grid->addWidget(box, j % kCategoryRowsPerColumn, j / kCategoryRowsPerColumn);
    // textEdited fires only on user edits and not on setText, so writing the fitted name back does
    // not re-enter this handler.
    connect(box, &QLineEdit::textEdited, this, [this, j, box](const QString& text) {
      model_.SetName(j, text.toStdString());
      const QString fitted = QString::fromStdString(model_.Name(j));
      if (fitted != text) box->setText(fitted);
    });
  }
  // Row 5, one past the last box row 4, takes the spare height, so the boxes stay packed at the
  // top.
  grid->setRowStretch(kCategoryRowsPerColumn, 1);

  auto* panels = new QHBoxLayout;
  panels->addWidget(majorPanel);
  panels->addWidget(middlePanel, 1);

  auto* ok = new QPushButton("ＯＫ(&O)");
  ok->setObjectName("Command1_0");
  ok->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(panels);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  UseFixedDialogFrame(this);

  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // A row of -1 means no current item, and there is no major to switch to.
    if (row < 0) return;
    // WriteMasterNow has shown a failed write; the settings stay in the session and are written
    // again at shut-down.
    static_cast<void>(model_.SelectMajor(row));
    ShowNames();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    // WriteMasterNow has shown a failed write; the settings stay in the session and are written
    // again at shut-down.
    static_cast<void>(model_.Ok());
    accept();
  });

  // Fills the boxes for the major that ShownMajor selected.
  ShowNames();
  // 600 twips down and 950 right of the main window's frame corner; without a main window the
  // dialog stays where Qt puts it.
  PlaceAtOffset(this, context.mainWindow, 600, 950);
}

void MiddleItemsDialog::ShowNames() {
  for (int j = 0; j < kMiddleCount; ++j) boxes_[j]->setText(QString::fromStdString(model_.Name(j)));
}

bool RunMiddleItems(ScreenContext& context) {
  MiddleItemsDialog dialog(context, context.mainWindow);
  dialog.exec();
  // Choosing another major item has already stored the names shown so far.
  return true;
}

}  // namespace mirubo
