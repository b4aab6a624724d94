/*
 * Builds Form3, which has a +/- pair and a name box for each of the kMajorCount major items, set
 * out in columns of kCategoryRowsPerColumn. Every sign change and every edit goes to the model at
 * once. OK accepts only when model_.Ok() returns true, and RunMajorItems reports whether it did.
 */
#include "settings/major_items_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "session/byte_limited_text.h"
#include "session/dialog_frame.h"
#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"

namespace mirubo {

MajorItemsDialog::MajorItemsDialog(ScreenContext& context, QWidget* parent)
    : QDialog(parent), model_(context.session, context.dialogs) {
  setObjectName("Form3");
  setWindowTitle("大項目の設定");

  auto* panel = new QGroupBox("大項目");
  auto* grid = new QGridLayout(panel);
  grid->setHorizontalSpacing(TwipsToPixels(this, 120));
  for (int i = 0; i < kMajorCount; ++i) {
    auto* item = new QGroupBox;
    auto* plus = new QRadioButton("+");
    plus->setObjectName(QString("opt_plus_%1").arg(i));
    auto* minus = new QRadioButton("-");
    minus->setObjectName(QString("opt_minus_%1").arg(i));
    // Each item has its own group, so choosing + or − in one item leaves every other item's choice
    // as it is.
    auto* sign = new QButtonGroup(item);
    sign->addButton(plus);
    sign->addButton(minus);
    (model_.IsIncome(i) ? plus : minus)->setChecked(true);

    auto* box = new QLineEdit(QString::fromStdString(model_.Name(i)));
    box->setObjectName(QString("Text1_%1").arg(i));
    LimitToCp932Bytes(box, kCategoryNameBytes);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance("漢字漢字漢字") + 12);
    SelectAllOnClick(box);
    boxes_[i] = box;

    auto* signs = new QVBoxLayout;
    signs->setSpacing(0);
    signs->addWidget(plus);
    signs->addWidget(minus);
    auto* itemLayout = new QHBoxLayout(item);
    itemLayout->setContentsMargins(4, 2, 4, 2);
    itemLayout->addLayout(signs);
    itemLayout->addWidget(box);
    // Item i goes to row i % kCategoryRowsPerColumn, column i / kCategoryRowsPerColumn; with five
    // rows a column, item 7 lands in row 2 of column 1.
    grid->addWidget(item, i % kCategoryRowsPerColumn, i / kCategoryRowsPerColumn);

    // Only + is connected: the pair is exclusive, so + unchecked means − checked, and one toggled
    // signal carries both.
    connect(plus, &QRadioButton::toggled, this,
            [this, i](bool checked) { model_.SetIncome(i, checked); });
    // textEdited fires only for the user's edits, never for setText, so writing the model's name
    // back starts no loop; the box then shows exactly the name the model keeps.
    connect(box, &QLineEdit::textEdited, this, [this, i, box](const QString& text) {
      model_.SetName(i, text.toStdString());
      const QString fitted = QString::fromStdString(model_.Name(i));
      if (fitted != text) box->setText(fitted);
    });
  }

  auto* ok = new QPushButton("ＯＫ(&O)");
  ok->setObjectName("Command1_0");
  ok->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  UseFixedDialogFrame(this);

  connect(ok, &QPushButton::clicked, this, [this] {
    // When Ok() returns false the dialog stays open.
    if (model_.Ok()) accept();
  });
  PlaceAtOffset(this, context.mainWindow, 0, 0);
}

bool RunMajorItems(ScreenContext& context) {
  MajorItemsDialog dialog(context, context.mainWindow);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace mirubo
