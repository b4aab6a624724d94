/*
 * Shows a DisplayDateModel as three line edits for year, month and day, filled from the model's
 * texts. OK copies the texts back into the model and closes the dialog only if the model accepts
 * them. A mouse release in a box selects the leading part of its text, with the length the model
 * gives for that box.
 */
#include "cash/display_date_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "session/dialog_frame.h"
#include "session/window_placement.h"

namespace mirubo {

namespace {

// The width of each box in digits: year, month, day.
constexpr std::array<int, 3> kBoxChars = {4, 2, 2};

}  // namespace

DisplayDateDialog::DisplayDateDialog(Dialogs& dialogs, const Date& shown,
                                     std::function<void(const Date&)> accept,
                                     const QWidget* mainWindow, QWidget* parent)
    : QDialog(parent), model_(dialogs, shown, std::move(accept)) {
  setObjectName(QStringLiteral("Form7"));
  setWindowTitle(QString::fromUtf8(kDisplayDateCaption));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8(kDisplayDatePrompt), this));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("西暦"), this));
  const char* units[] = {"年", "月", "日"};
  for (int i = 0; i < 3; ++i) {
    QLineEdit* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("Text1_%1").arg(i));
    // The loop index is cast to DisplayDateModel::Box, so box i pairs with model box i and with
    // the object name Text1_i.
    box->setText(QString::fromStdString(model_.Text(static_cast<DisplayDateModel::Box>(i))));
    // The width is two extra digits plus 12 pixels. For example, a 7-pixel digit gives the year
    // box 7 × 6 + 12 = 54 pixels.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (kBoxChars[i] + 2) +
                       12);
    box->installEventFilter(this);
    boxes_[i] = box;
    row->addWidget(box);
    row->addWidget(new QLabel(QString::fromUtf8(units[i]), this));
  }
  row->addStretch();
  layout->addLayout(row);

  auto* ok = new QPushButton(QStringLiteral("ＯＫ(&O)"), this);
  ok->setObjectName(QStringLiteral("cmd_ok"));
  // As the default button, OK is clicked by Enter in any box.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &DisplayDateDialog::Ok);
  layout->addWidget(ok, 0, Qt::AlignHCenter);

  UseFixedDialogFrame(this);
  PlaceAtOffset(this, mainWindow, kDisplayDateTopTwips, kDisplayDateLeftTwips);
}

// The event is always passed on to QDialog, so the line edit still handles the click itself.
bool DisplayDateDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    for (int i = 0; i < 3; ++i) {
      if (watched != boxes_[i]) continue;
      const int length =
          DisplayDateModel::ClickSelectionLength(static_cast<DisplayDateModel::Box>(i));
      QLineEdit* box = boxes_[i];
      // After the click has placed the cursor.
      QTimer::singleShot(0, box, [box, length] { box->setSelection(0, length); });
    }
  }
  return QDialog::eventFilter(watched, event);
}

void DisplayDateDialog::Ok() {
  for (int i = 0; i < 3; ++i) {
    model_.SetText(static_cast<DisplayDateModel::Box>(i), boxes_[i]->text().toStdString());
  }
  // When the model refuses the date, the dialog stays open with the typed texts kept.
  if (model_.Ok()) accept();
}

}  // namespace mirubo
