#pragma once

#include <QWidget>

class QTimer;

namespace mirubo {

// `Form15`: the borderless splash screen shown while start-up loads, with its picture `Image1`,
// the version label `lbl_ver` and the one-shot timer `Timer1` whose firing shows the main window.
class SplashScreen : public QWidget {
  Q_OBJECT

 public:
  explicit SplashScreen(QWidget* parent = nullptr);

  QTimer* Timer() const { return timer_; }

 private:
  QTimer* timer_;
};

}  // namespace mirubo
