#include "session/window_placement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "session/window_position.h"

namespace mirubo {

double LogicalDpi(const QWidget* widget) {
  const QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

int TwipsToPixels(const QWidget* widget, int twips) {
  return TwipsToPixels(twips, LogicalDpi(widget));
}

QSize TwipsSize(const QWidget* widget, int widthTwips, int heightTwips) {
  return QSize(TwipsToPixels(widget, widthTwips), TwipsToPixels(widget, heightTwips));
}

QPoint FramePositionTwips(const QWidget* window) {
  const double dpi = LogicalDpi(window);
  const QPoint frame = window->frameGeometry().topLeft();
  return QPoint(std::max(0, PixelsToTwips(frame.x(), dpi)),
                std::max(0, PixelsToTwips(frame.y(), dpi)));
}

namespace {

// Where the frame of `window` can stand at `wanted` with all of it on its screen, as far as the
// screen is large enough.
QPoint OnScreen(const QWidget* window, QPoint wanted) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) return wanted;
  const QRect available = screen->availableGeometry();
  const QSize frame = window->frameGeometry().size();
  const int x =
      std::max(available.left(), std::min(wanted.x(), available.right() + 1 - frame.width()));
  const int y =
      std::max(available.top(), std::min(wanted.y(), available.bottom() + 1 - frame.height()));
  return QPoint(x, y);
}

// How long after a window appears its frame is held at its place: time enough for a window
// manager to frame it, too short to get in the way of the user moving it.
constexpr int kFramingMilliseconds = 1000;

constexpr const char* kFrameHolderName = "mirubo_frame_holder";

// Holds a window's frame at the place last asked for while the window manager frames it, from
// the window's next Show event for at most kFramingMilliseconds; then lets go until asked again.
// The frame is put back only where the window's inside stands at the place (the window manager
// framed the window around it); a window moved anywhere else was moved by the user or the
// program and stays.
class FrameHolder : public QObject {
 public:
  explicit FrameHolder(QWidget* window) : QObject(window), window_(window) {
    setObjectName(kFrameHolderName);
    window->installEventFilter(this);
  }

  void Hold(QPoint frameTopLeft) {
    place_ = frameTopLeft;
    armed_ = true;
    holding_.invalidate();
    if (window_->isVisible()) Begin();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || !armed_) return false;
    if (event->type() == QEvent::Show && !holding_.isValid()) {
      Begin();
    } else if (event->type() == QEvent::Move && holding_.isValid()) {
      // Checked once the window manager's move has been taken in.
      QTimer::singleShot(0, this, [this] { Check(); });
    }
    return false;
  }

 private:
  void Begin() {
    holding_.start();
    const int hold = ++holds_;
    QTimer::singleShot(0, this, [this] { Check(); });
    QTimer::singleShot(kFramingMilliseconds, this, [this, hold] {
      if (hold != holds_) return;  // placed again meanwhile
      Check();
      armed_ = false;
      holding_.invalidate();
    });
  }

  void Check() {
    if (!armed_ || !window_->isVisible()) return;
    const QPoint target = OnScreen(window_, place_);
    if (window_->frameGeometry().topLeft() == target) return;
    if (window_->geometry().topLeft() == target) window_->move(target);
  }

  QWidget* window_;
  QPoint place_;
  bool armed_ = false;
  int holds_ = 0;
  QElapsedTimer holding_;
};

}  // namespace

void PlaceFrameOnScreen(QWidget* window, QPoint frameTopLeft) {
  // Before the window is first shown its frame is not known and Qt takes the place as the frame's.
  window->move(OnScreen(window, frameTopLeft));
  auto* holder = window->findChild<QObject*>(kFrameHolderName, Qt::FindDirectChildrenOnly);
  if (holder == nullptr) holder = new FrameHolder(window);
  static_cast<FrameHolder*>(holder)->Hold(frameTopLeft);
}

void MoveToTwips(QWidget* window, int topTwips, int leftTwips) {
  PlaceFrameOnScreen(window,
                     QPoint(TwipsToPixels(window, leftTwips), TwipsToPixels(window, topTwips)));
}

QPoint InsidePosition(const QWidget* window) { return window->geometry().topLeft(); }

void PlaceInside(QWidget* window, QPoint insideTopLeft) {
  if (window->layout() != nullptr) window->layout()->activate();
  window->setGeometry(QRect(insideTopLeft, window->size()));
}

namespace {

ScreenRect ToScreenRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

}  // namespace

void PlaceBesideMainWindow(QWidget* window, const QWidget* mainWindow) {
  if (mainWindow == nullptr || !mainWindow->isVisible()) return;
  const QScreen* screen = mainWindow->screen();
  if (screen == nullptr) return;
  std::vector<ScreenRect> taken{ToScreenRect(mainWindow->frameGeometry())};
  for (QWidget* other : QApplication::topLevelWidgets()) {
    const QWidget* owner = other->parentWidget();
    if (other == window || !other->isVisible() || owner == nullptr ||
        owner->window() != mainWindow) {
      continue;
    }
    taken.push_back(ToScreenRect(other->frameGeometry()));
  }
  // Before it is first shown the window has no frame yet; its frame will be as wide as the main
  // window's. Its size is the one its layout gives it.
  if (window->layout() != nullptr) window->layout()->activate();
  QSize frame = window->frameGeometry().size();
  if (!window->isVisible()) frame = window->size() + (mainWindow->frameGeometry().size() - mainWindow->size());
  const ScreenRect place =
      PlaceBeside(frame.width(), frame.height(), taken, ToScreenRect(screen->availableGeometry()));
  window->move(place.left, place.top);
}

void PlaceAtOffset(QWidget* dialog, const QWidget* mainWindow, int downTwips, int rightTwips) {
  if (mainWindow == nullptr) return;
  const QPoint corner = mainWindow->frameGeometry().topLeft();
  PlaceFrameOnScreen(dialog, corner + QPoint(TwipsToPixels(mainWindow, rightTwips),
                                             TwipsToPixels(mainWindow, downTwips)));
}

}  // namespace mirubo
