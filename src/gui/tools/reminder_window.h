#pragma once

#include <QDialog>

#include "tools/reminder_window_model.h"

class QPushButton;
class QTimer;

namespace mirubo {

struct ScreenContext;

// The window `today` "今日は何の日？": yesterday's, today's and tomorrow's reminders printed side
// by side on a light-yellow surface, half a second after it opens. It has no control box and
// closes only with `cmd_ok` (or Escape).
class ReminderWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ReminderWindow(ScreenContext& context, QWidget* parent = nullptr);

  ReminderWindowModel& model() { return model_; }
  QTimer* timer() const { return timer1_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int ColumnUnit() const;

  ReminderWindowModel model_;
  QTimer* timer1_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// Start-up, when 表示有無 is 1: the window, modal; start-up goes on when it is closed.
void RunReminderAtStartUp(ScreenContext& context);
// The command "今日は何の日の表示": the window, not modal; an open one comes to the front.
void ShowReminderWindow(ScreenContext& context);

}  // namespace mirubo
