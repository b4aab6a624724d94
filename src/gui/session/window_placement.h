#pragma once

class QPoint;
class QSize;
class QWidget;

// Windows keep their places and sizes in twips (1/1440 inch), as the master record stores them;
// these convert at the logical resolution of the screen the widget is on (96 dpi: 15 twips a
// pixel).
namespace mirubo {

double LogicalDpi(const QWidget* widget);
int TwipsToPixels(const QWidget* widget, int twips);
QSize TwipsSize(const QWidget* widget, int widthTwips, int heightTwips);

// The top-left corner of `window`'s frame, in twips from the screen's top-left corner; never
// negative, so a frame partly off the screen's top or left edge is stored at the edge.
QPoint FramePositionTwips(const QWidget* window);

// Every fixed window is placed by its frame, title bar included, as the places are stored: the
// main window's stored place is its frame's top-left corner, and a window opened at the main
// window's corner puts its own frame's corner there.
//
// Moves the frame of `window` to `frameTopLeft` (pixels), kept inside the available area of its
// screen, whether or not it is shown yet. A window manager frames a window only once it is shown,
// and may then put the window's inside, not its frame, at the place asked for (a fixed dialog that
// widens itself to its title just before it is shown reaches it so); for a moment after the window
// next appears, each move is checked and the frame put back at its place.
void PlaceFrameOnScreen(QWidget* window, QPoint frameTopLeft);
// Moves `window`'s frame to a place given in twips (PlaceFrameOnScreen).
void MoveToTwips(QWidget* window, int topTwips, int leftTwips);

// A resizable window's place and size by its inside (below the title bar), for the day memo,
// which stores its inside: the same on every window manager, so a window stored and placed again
// by these two never creeps.
QPoint InsidePosition(const QWidget* window);
void PlaceInside(QWidget* window, QPoint insideTopLeft);

// Opens the floating `window` that `mainWindow` owns beside the main window's frame and beside
// the other floating windows it owns that are shown, covering none of them where the screen has
// room (PlaceBeside). Without a main window the window stays where it is.
void PlaceBesideMainWindow(QWidget* window, const QWidget* mainWindow);

// Places a dialog's frame `downTwips` below and `rightTwips` right of the main window frame's
// top-left corner (PlaceFrameOnScreen). Without a main window the dialog stays where the system
// puts it.
void PlaceAtOffset(QWidget* dialog, const QWidget* mainWindow, int downTwips, int rightTwips);

}  // namespace mirubo
