/*
 * Builds the borderless, fixed-size splash window from twip sizes: a picture filling it, the
 * version text near its lower-right corner, and a one-shot timer that is only set up here, for the
 * caller to connect and start through Timer().
 */
#include "app/splash_screen.h"

#include <QLabel>
#include <QTimer>

#include "app/pictures.h"
#include "app/startup.h"
#include "session/window_placement.h"

namespace mirubo {

namespace {
constexpr int kSplashWidthTwips = 7230;
constexpr int kSplashHeightTwips = 3885;
}  // namespace

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("Form15");
  setWindowTitle(kProgramTitle);
  const QSize size = TwipsSize(this, kSplashWidthTwips, kSplashHeightTwips);
  setFixedSize(size);

  auto* picture = new QLabel(this);
  picture->setObjectName("Image1");
  picture->setGeometry(rect());
  picture->setPixmap(SplashPicture(size));

  auto* version = new QLabel(kVersionText, this);
  version->setObjectName("lbl_ver");
  version->adjustSize();
  // The label is sized first so its width and height can be subtracted, leaving 240 twips of gap
  // to its right and 180 below it.
  version->move(size.width() - version->width() - TwipsToPixels(this, 240),
                size.height() - version->height() - TwipsToPixels(this, 180));

  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  timer_->setSingleShot(true);
}

}  // namespace mirubo
