#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "cash/display_date_model.h"

class QLineEdit;

namespace mirubo {

class Dialogs;

// The display-date dialog `Form7` "表示年月日の設定": the year, month and day boxes Text1(0) to
// (2) and "ＯＫ(&O)". It closes only when the date is accepted.
class DisplayDateDialog : public QDialog {
  Q_OBJECT

 public:
  // `accept` moves the cash editor to the confirmed date. The dialog places itself at its offset
  // from `mainWindow` (may be null).
  DisplayDateDialog(Dialogs& dialogs, const Date& shown, std::function<void(const Date&)> accept,
                    const QWidget* mainWindow, QWidget* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Ok();

  DisplayDateModel model_;
  std::array<QLineEdit*, 3> boxes_{};
};

}  // namespace mirubo
