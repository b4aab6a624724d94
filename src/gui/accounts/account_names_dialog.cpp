/*
 * Shows a modal dialog with one name field per account, laid out as label and field pairs in
 * columns of kBoxesPerColumn. Every edit is written to the model at once, but only the OK button
 * calls Accept before closing. The tests show that rejecting the dialog leaves the session's names
 * unchanged. RunAccountNames builds the dialog over the main window and reports whether it was
 * accepted.
 */
#include "accounts/account_names_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "session/byte_limited_text.h"
#include "session/dialog_frame.h"
#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"

namespace mirubo {

namespace {

// Offset of the dialog from the main window, in twips, passed to PlaceAtOffset.
constexpr int kPlaceDownTwips = 1290;
constexpr int kPlaceRightTwips = 1350;
// Field i goes to grid row i % 5, with its label in column 2 * (i / 5) and the field one column to
// its right; for example, i = 7 gives row 2, with the label in column 2 and the field in column 3.
constexpr int kBoxesPerColumn = 5;

}  // namespace

AccountNamesDialog::AccountNamesDialog(ScreenContext& context, QWidget* parent)
    : QDialog(parent), model_(context.session) {
  setObjectName(QStringLiteral("Form9"));
  setWindowTitle(QString::fromUtf8(kAccountNamesCaption));
  UseFixedDialogFrame(this);
  auto* layout = new QGridLayout(this);
  for (int i = 0; i < kAccountCount; ++i) {
    auto* box = new QLineEdit(QString::fromStdString(model_.Text(i)), this);
    box->setObjectName(QStringLiteral("txt_gnk_name_%1").arg(i));
    // Length is limited by the byte count in CP932, not by the number of characters.
    LimitToCp932Bytes(box, kNameFieldBytes, kAccountNameBoxChars);
    SelectAllOnClick(box);
    const int row = i % kBoxesPerColumn;
    const int column = 2 * (i / kBoxesPerColumn);
    layout->addWidget(new QLabel(QString::fromStdString(AccountNamesModel::Label(i)), this), row,
                      column);
    layout->addWidget(box, row, column + 1);
    connect(box, &QLineEdit::textChanged, this,
            [this, i](const QString& text) { model_.SetText(i, text.toStdString()); });
    boxes_[i] = box;
  }
  auto* ok = new QPushButton(QStringLiteral("ＯＫ(&O)"), this);
  ok->setObjectName(QStringLiteral("cmd_ok"));
  ok->setDefault(true);
  // OK sits in the row below the last field row, in column 5.
  layout->addWidget(ok, kBoxesPerColumn, 5);
  connect(ok, &QPushButton::clicked, this, [this] {
    model_.Accept();
    accept();
  });
  PlaceAtOffset(this, context.mainWindow, kPlaceDownTwips, kPlaceRightTwips);
}

bool RunAccountNames(ScreenContext& context) {
  AccountNamesDialog dialog(context, context.mainWindow);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace mirubo
