#pragma once

#include <QDialog>

#include "settings/closing_day_model.h"

class QLabel;

namespace mirubo {

struct ScreenContext;

// `Form6` "月度締切日の設定": binds `lbl_day`, `Spin1` and `cmd_ok` to a ClosingDayModel.
class ClosingDayDialog : public QDialog {
  Q_OBJECT

 public:
  ClosingDayDialog(ScreenContext& context, QWidget* parent);

  void done(int result) override;

 protected:
  // Up and Down step the day whichever control has the focus (the OK button would otherwise take
  // them to move the focus).
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refresh();
  // Steps the day for Up or Down; false for any other key.
  bool StepDay(const QKeyEvent* event);

  ClosingDayModel model_;
  QLabel* dayLabel_;
};

// "月度締切日の設定": shows Form6 modally.
void RunClosingDay(ScreenContext& context);

}  // namespace mirubo
