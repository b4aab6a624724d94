#include "session/window_placement.h"

#include <QApplication>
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

// How long a window manager may take to frame a newly shown window.
constexpr int kFramingMilliseconds = 300;

}  // namespace

void PlaceFrameOnScreen(QWidget* window, QPoint frameTopLeft) {
  window->move(OnScreen(window, frameTopLeft));
  QTimer::singleShot(kFramingMilliseconds, window, [window, frameTopLeft] {
    const QPoint target = OnScreen(window, frameTopLeft);
    if (window->frameGeometry().topLeft() != target) window->move(target);
  });
}

void MoveToTwips(QWidget* window, int topTwips, int leftTwips) {
  window->move(TwipsToPixels(window, leftTwips), TwipsToPixels(window, topTwips));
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
  dialog->move(corner +
               QPoint(TwipsToPixels(mainWindow, rightTwips), TwipsToPixels(mainWindow, downTwips)));
}

}  // namespace mirubo
