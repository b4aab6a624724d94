#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QGroupBox;
class QLineEdit;
class QObject;
class QPushButton;
class QTableWidget;
class QWidget;

namespace mirubo {

// A box that opens over a grid for one field of the row being edited: framed, opaque (no grid
// line or row text shows through it) and hidden until needed.
QGroupBox* CreateRowBox(QWidget* parent, const QString& title, const QString& objectName);

// A row box that asks for one text: its prompt lines, the text box and the buttons.
struct TextRowBox {
  QGroupBox* box = nullptr;
  QLineEdit* text = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;  // null when the box has none
};

// What a TextRowBox holds and how it is named.
struct TextRowBoxDesign {
  QString title;
  QString objectName;
  QStringList prompts;  // one label a line above the text box
  QString textName;
  int maxLength = 0;  // characters the text box takes
  QString okName;
  // "ｷｬﾝｾﾙ(&C)" beside "OK(&O)" below the text box; without it, OK stands beside the text box.
  QString cancelName;
  QSize size;  // pixels
};

// Makes a hidden row box for `design`; the text box's events go to `keyFilter`, so that Enter and
// Esc reach the screen.
TextRowBox CreateTextRowBox(QWidget* parent, const TextRowBoxDesign& design, QObject* keyFilter);

// Enter on the main keyboard or on the keypad.
bool IsEnterKey(int key);

// Places `box` next to data row `row` (1-based) of `grid`: just below the row when it fits inside
// its parent, else just above it; its left edge at `left` (the parent's coordinates), kept inside
// the parent.
void PlaceBesideRow(QWidget* box, const QTableWidget* grid, int row, int left);

}  // namespace mirubo
