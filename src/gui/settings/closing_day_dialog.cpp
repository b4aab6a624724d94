/*
 * Builds Form6, where the closing day is shown in `lbl_day` and stepped by two arrow buttons or
 * the Up and Down keys; every step goes to ClosingDayModel and Refresh then redraws the label from
 * model_.Day(). The keys work both through keyPressEvent and through a filter on the OK button,
 * which would otherwise use the arrows to move the focus. OK calls model_.Ok() and accepts, and
 * every way of closing passes through done, which calls model_.Close() first. RunClosingDay shows
 * it modally over the main window.
 */
#include "settings/closing_day_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "session/dialog_frame.h"
#include "session/screen_context.h"
#include "session/window_placement.h"

namespace mirubo {

ClosingDayDialog::ClosingDayDialog(ScreenContext& context, QWidget* parent)
    : QDialog(parent), model_(context.session, context.dialogs) {
  setObjectName("Form6");
  setWindowTitle("月度締切日の設定");

  auto* prompt = new QLabel("月度締切日を設定して下さい。");
  auto* monthEnd = new QLabel("月末：３１");

  dayLabel_ = new QLabel;
  dayLabel_->setObjectName("lbl_day");
  dayLabel_->setAlignment(Qt::AlignCenter);
  dayLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Wide enough for three digits, with a few pixels for the sunken frame.
  dayLabel_->setMinimumWidth(dayLabel_->fontMetrics().horizontalAdvance("000") + 8);

  auto* spin = new QWidget;
  spin->setObjectName("Spin1");
  auto* up = new QToolButton;
  up->setObjectName("Spin1_up");
  up->setArrowType(Qt::UpArrow);
  auto* down = new QToolButton;
  down->setObjectName("Spin1_down");
  down->setArrowType(Qt::DownArrow);
  // The arrows never take the focus, so it stays on OK, and auto-repeat keeps stepping while one
  // is held down.
  for (QToolButton* arrow : {up, down}) {
    arrow->setAutoRepeat(true);
    arrow->setFixedSize(18, 11);
    arrow->setFocusPolicy(Qt::NoFocus);
  }
  auto* spinLayout = new QVBoxLayout(spin);
  spinLayout->setContentsMargins(0, 0, 0, 0);
  spinLayout->setSpacing(0);
  spinLayout->addWidget(up);
  spinLayout->addWidget(down);

  auto* line = new QHBoxLayout;
  line->addWidget(new QLabel("毎月"));
  line->addWidget(dayLabel_);
  line->addWidget(spin);
  line->addWidget(new QLabel("日を締切日とします。"));
  line->addStretch();

  auto* ok = new QPushButton("ＯＫ(&O)");
  ok->setObjectName("cmd_ok");
  ok->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(monthEnd);
  layout->addLayout(line);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  UseFixedDialogFrame(this);

  // The filter sees the OK button's key presses before the button does, so Up and Down step the
  // day here.
  ok->installEventFilter(this);
  up->setToolTip("↑キー");
  down->setToolTip("↓キー");

  connect(up, &QToolButton::clicked, this, [this] {
    model_.SpinUp();
    Refresh();
  });
  connect(down, &QToolButton::clicked, this, [this] {
    model_.SpinDown();
    Refresh();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    // WriteMasterNow has shown a failed write; the settings stay in the session and are written
    // again at shut-down.
    static_cast<void>(model_.Ok());
    accept();
  });

  // Filled before the dialog shows, so the label starts at the model's day.
  Refresh();
  PlaceAtOffset(this, context.mainWindow, 1700, 2300);
}

// Reached by accept, reject and Esc alike, so model_.Close() runs however the dialog ends.
void ClosingDayDialog::done(int result) {
  model_.Close();
  QDialog::done(result);
}

bool ClosingDayDialog::StepDay(const QKeyEvent* event) {
  // Up or Down held with Ctrl or Alt is left to Qt.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  if (event->key() == Qt::Key_Up) {
    model_.SpinUp();
  } else if (event->key() == Qt::Key_Down) {
    model_.SpinDown();
  } else {
    return false;
  }
  Refresh();
  return true;
}

bool ClosingDayDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && StepDay(static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

void ClosingDayDialog::keyPressEvent(QKeyEvent* event) {
  if (!StepDay(event)) QDialog::keyPressEvent(event);
}

void ClosingDayDialog::Refresh() { dayLabel_->setText(QString::number(model_.Day())); }

void RunClosingDay(ScreenContext& context) {
  ClosingDayDialog dialog(context, context.mainWindow);
  dialog.exec();
}

}  // namespace mirubo
