/*
 * Shows yesterday's, today's and tomorrow's reminders from a ReminderWindowModel in three columns,
 * painted in a Mincho font on light yellow. The window's size is computed from the width of a
 * digit and the line spacing, with the OK button centred below the text. A single-shot Timer1
 * starts on show while the model reports its timer running, and its timeout lets the model build
 * the lines and triggers a repaint. Until the model is built, paintEvent draws only the
 * background. Start-up runs the window modally; the command reuses one non-modal window that is a
 * direct child of the main window.
 */
#include "tools/reminder_window.h"

#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"

namespace mirubo {

namespace {

const QColor kLightYellow(255, 255, 192);
// Room around the printed columns, in character columns and lines.
constexpr int kRightMargin = 2;
constexpr int kBottomLines = 1;

// Goes to the main window's top-left corner while that window is shown, and otherwise to the main
// window's stored position in twips.
void PlaceAtMainWindow(QWidget* window, const ScreenContext& context) {
  if (context.mainWindow != nullptr && context.mainWindow->isVisible()) {
    PlaceAtOffset(window, context.mainWindow, 0, 0);
  } else {
    MoveToTwips(window, context.session.master.windowTop, context.session.master.windowLeft);
  }
}

}  // namespace

// CustomizeWindowHint with only the title hint leaves the frame without a close box or system
// menu.
ReminderWindow::ReminderWindow(ScreenContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      model_(context.session, context.dialogs) {
  setObjectName("today");
  setWindowTitle(ReminderWindowModel::kCaption);
  QFont mincho = font();
  mincho.setFamilies({"ＭＳ 明朝", "IPAMincho", "IPAexMincho", "Noto Serif CJK JP", "IPAPMincho"});
  mincho.setPointSize(9);
  setFont(mincho);
  QPalette surface = palette();
  surface.setColor(QPalette::Window, kLightYellow);
  setPalette(surface);
  setAutoFillBackground(true);

  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  timer1_->setSingleShot(true);
  timer1_->setInterval(ReminderWindowModel::kTimerMilliseconds);
  // After the model handles the timeout, update() repaints so the columns appear.
  connect(timer1_, &QTimer::timeout, this, [this] {
    model_.TimerFired();
    update();
  });

  ok_ = new QPushButton("OK(&O)", this);
  ok_->setObjectName("cmd_ok");
  ok_->setDefault(true);
  // A default palette keeps the button from taking the dialog's yellow.
  ok_->setPalette(QPalette());  // the button keeps its own colours
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  const int unit = ColumnUnit();
  const int line = fontMetrics().lineSpacing();
  // The text area's width runs to the third column's start, plus one line's characters, plus two
  // spare columns, all counted in digit widths.
  const int textWidth =
      (ReminderWindowModel::kColumnStarts[2] + ReminderWindowModel::kLineChars + kRightMargin) *
      unit;
  const int textHeight = (ReminderWindowModel::kLinesPerColumn + kBottomLines) * line;
  // The button is at least 16 digit widths wide; with a 6-pixel digit that is 96 pixels.
  const QSize button = ok_->sizeHint().expandedTo(QSize(8 * unit * 2, 0));
  // The button is centred horizontally just below the text area.
  ok_->setGeometry((textWidth - button.width()) / 2, textHeight, button.width(), button.height());
  // One line spacing is left below the button.
  setFixedSize(textWidth, textHeight + button.height() + line);
  ok_->setFocus();
  PlaceAtMainWindow(this, context);
}

int ReminderWindow::ColumnUnit() const { return fontMetrics().horizontalAdvance(QLatin1Char('0')); }

void ReminderWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The timer starts only if it is not already running, so showing the window again does not
  // restart the countdown.
  if (model_.timerRunning() && !timer1_->isActive()) timer1_->start();
}

void ReminderWindow::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (!model_.built()) return;
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(Qt::black);
  const int unit = ColumnUnit();
  const QFontMetrics metrics = fontMetrics();
  for (int column = 0; column < 3; ++column) {
    const int left = ReminderWindowModel::kColumnStarts[column] * unit;
    // The first baseline sits at the font's ascent, so the first line's top touches the window's
    // top edge.
    int baseline = metrics.ascent();
    for (const std::string& text : model_.Lines(column)) {
      painter.drawText(left, baseline, QString::fromStdString(text));
      baseline += metrics.lineSpacing();
    }
  }
}

void RunReminderAtStartUp(ScreenContext& context) {
  // The window lives on the stack, and start-up waits in exec until OK or Escape closes it.
  ReminderWindow window(context, context.mainWindow);
  window.exec();
}

void ShowReminderWindow(ScreenContext& context) {
  if (context.mainWindow != nullptr) {
    // The search looks only at direct children named "today", so a second command brings the open
    // window forward.
    if (auto* open =
            context.mainWindow->findChild<ReminderWindow*>("today", Qt::FindDirectChildrenOnly)) {
      open->raise();
      open->activateWindow();
      return;
    }
  }
  auto* open = new ReminderWindow(context, context.mainWindow);
  // A closed window deletes itself, so the next command finds no child and builds a new one.
  open->setAttribute(Qt::WA_DeleteOnClose);
  open->setModal(false);
  open->show();
}

}  // namespace mirubo
