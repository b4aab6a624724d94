#pragma once

#include <QApplication>

namespace mirubo {

// The hourglass pointer for as long as the object lives, while a screen reads and computes.
class Hourglass {
 public:
  Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Hourglass() { QApplication::restoreOverrideCursor(); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace mirubo
