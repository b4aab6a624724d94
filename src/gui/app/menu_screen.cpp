/*
 * Builds the menu screen: a large bold title above a tab widget with one page per entry of
 * MenuScreenTabs(), each page a grid of captioned frames holding one picture button per command.
 * Every button is stored in pictures_ under its command, so Picture and SetCommandEnabled can
 * reach it later. A click is re-emitted as CommandClicked with that command. The screen filters
 * the buttons' key presses so Enter and the arrow keys act on them, and the focus enters through
 * the tabs.
 */
#include "app/menu_screen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <string>

#include "app/pictures.h"
#include "session/window_placement.h"

namespace mirubo {

MenuScreen::MenuScreen(QWidget* parent) : QWidget(parent) {
  setObjectName("frm_menu");
  setWindowTitle(kMenuScreenCaption);

  auto* title = new QLabel(kMenuScreenTitle);
  title->setObjectName("lbl_title");
  title->setAlignment(Qt::AlignCenter);
  QFont titleFont = title->font();
  // The title is half again the default size, so a 9-point font becomes 13.5.
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
  titleFont.setBold(true);
  title->setFont(titleFont);

  auto* tabs = new QTabWidget;
  tabs->setObjectName("SSTab1");
  // One size for every picture, taken once from TwipsToPixels for this widget and 480, and used as
  // both the width and the height of the icons.
  const int pictureSize = TwipsToPixels(this, 480);
  for (const MenuScreenTab& tab : MenuScreenTabs()) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    for (size_t row = 0; row < tab.rows.size(); ++row) {
      for (size_t column = 0; column < tab.rows[row].size(); ++column) {
        const MenuScreenItem& item = tab.rows[row][column];
        auto* frame = new QGroupBox(item.frameCaption);
        frame->setAlignment(Qt::AlignHCenter);
        auto* picture = new QToolButton;
        const std::string menuName = InfoOf(item.command).name;
        // Drops the first four characters of the command's menu name; a name shorter than four
        // characters makes substr throw std::out_of_range.
        picture->setObjectName(QString::fromStdString("img_" + menuName.substr(4)));
        picture->setIcon(CommandIcon(item.command));
        picture->setIconSize(QSize(pictureSize, pictureSize));
        picture->setAutoRaise(true);
        picture->setToolTip(item.frameCaption);
        picture->setCursor(Qt::PointingHandCursor);
        // The pictures take the focus as buttons do, from Tab and from a click.
        picture->setFocusPolicy(Qt::StrongFocus);
        // The button's events pass through eventFilter below before the button itself sees them.
        picture->installEventFilter(this);
        auto* frameLayout = new QVBoxLayout(frame);
        frameLayout->addWidget(picture, 0, Qt::AlignCenter);
        grid->addWidget(frame, static_cast<int>(row), static_cast<int>(column));
        // Keyed by command: if one command appeared twice in the tabs, only the later button would
        // be kept, and Picture and SetCommandEnabled would reach only that one.
        pictures_[item.command] = picture;
        // Copied out so the lambda holds the value rather than a reference into the tab data.
        const Command command = item.command;
        connect(picture, &QToolButton::clicked, this,
                [this, command] { emit CommandClicked(command); });
      }
    }
    // Stretches the empty row after the last one; with three rows, row 3 takes the spare height
    // and the frames stay together at the top.
    grid->setRowStretch(static_cast<int>(tab.rows.size()), 1);
    tabs->addTab(page, tab.caption);
  }

  // The keys start in the tabs: the arrows choose a tab, Tab reaches its pictures.
  setFocusProxy(tabs);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(tabs, 1);
}

bool MenuScreen::eventFilter(QObject* watched, QEvent* event) {
  auto* picture = qobject_cast<QToolButton*>(watched);
  if (picture == nullptr || event->type() != QEvent::KeyPress) {
    return QWidget::eventFilter(watched, event);
  }
  auto* key = static_cast<QKeyEvent*>(event);
  // Ctrl and Alt chords are left unhandled so the window's shortcuts and menu keys still work
  // while a picture has the focus.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      picture->click();
      return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Up: {
      const bool forward = key->key() == Qt::Key_Right || key->key() == Qt::Key_Down;
      // The pictures of one tab, in the order they were laid out.
      const QList<QToolButton*> row =
          picture->parentWidget()->parentWidget()->findChildren<QToolButton*>();
      // The picture's parent is its frame and the frame's parent is the tab page, so the list
      // holds only that page's buttons.
      const qsizetype at = row.indexOf(picture);
      const qsizetype next = forward ? at + 1 : at - 1;
      // Stepping past either end leaves the focus where it is; for example, Left on the first
      // picture gives next = -1. The key is still consumed so that it moves nothing else.
      if (next >= 0 && next < row.size()) row[next]->setFocus(Qt::TabFocusReason);
      return true;
    }
    default:
      // Other keys, Space and Tab among them, go on to the button and the focus chain as usual.
      return false;
  }
}

QToolButton* MenuScreen::Picture(Command command) const {
  auto it = pictures_.find(command);
  // Returns nullptr for a command with no picture on any tab; SetCommandEnabled then changes
  // nothing.
  return it != pictures_.end() ? it->second : nullptr;
}

void MenuScreen::SetCommandEnabled(Command command, bool enabled) {
  if (QToolButton* picture = Picture(command)) picture->setEnabled(enabled);
}

}  // namespace mirubo
