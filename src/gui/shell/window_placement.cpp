/*
 * Converts between twips and pixels at a widget's logical DPI, and places windows by twip offsets.
 * The DPI comes from the widget's screen. It comes from the primary screen when the widget is
 * null, and is 96 when there is no screen.
 */
#include "shell/window_placement.h"

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QSize>
#include <QWidget>

#include "shell/window_position.h"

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

// Uses the frame's top-left corner, title bar included, and returns it in twips.
QPoint FramePositionTwips(const QWidget* window) {
  const double dpi = LogicalDpi(window);
  const QPoint frame = window->frameGeometry().topLeft();
  return QPoint(PixelsToTwips(frame.x(), dpi), PixelsToTwips(frame.y(), dpi));
}

void MoveToTwips(QWidget* window, int topTwips, int leftTwips) {
  // The arguments are top then left, but move takes x then y, so they are swapped here.
  window->move(TwipsToPixels(window, leftTwips), TwipsToPixels(window, topTwips));
}

// The offsets use the main window's DPI and are measured from its frame corner. With no main
// window the dialog is not moved.
void PlaceAtOffset(QWidget* dialog, const QWidget* mainWindow, int downTwips, int rightTwips) {
  if (mainWindow == nullptr) return;
  const QPoint corner = mainWindow->frameGeometry().topLeft();
  dialog->move(corner +
               QPoint(TwipsToPixels(mainWindow, rightTwips), TwipsToPixels(mainWindow, downTwips)));
}

}  // namespace mirubo
