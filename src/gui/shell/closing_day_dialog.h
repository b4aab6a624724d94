#pragma once

#include <QDialog>

#include "shell/closing_day_model.h"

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
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refresh();

  ClosingDayModel model_;
  QLabel* dayLabel_;
};

// "月度締切日の設定": shows Form6 modally.
void RunClosingDay(ScreenContext& context);

}  // namespace mirubo
