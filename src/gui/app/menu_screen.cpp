#include "app/menu_screen.h"

#include <QGridLayout>
#include <QGroupBox>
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
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
  titleFont.setBold(true);
  title->setFont(titleFont);

  auto* tabs = new QTabWidget;
  tabs->setObjectName("SSTab1");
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
        picture->setObjectName(QString::fromStdString("img_" + menuName.substr(4)));
        picture->setIcon(CommandIcon(item.command));
        picture->setIconSize(QSize(pictureSize, pictureSize));
        picture->setAutoRaise(true);
        picture->setToolTip(item.frameCaption);
        picture->setCursor(Qt::PointingHandCursor);
        auto* frameLayout = new QVBoxLayout(frame);
        frameLayout->addWidget(picture, 0, Qt::AlignCenter);
        grid->addWidget(frame, static_cast<int>(row), static_cast<int>(column));
        pictures_[item.command] = picture;
        const Command command = item.command;
        connect(picture, &QToolButton::clicked, this,
                [this, command] { emit CommandClicked(command); });
      }
    }
    grid->setRowStretch(static_cast<int>(tab.rows.size()), 1);
    tabs->addTab(page, tab.caption);
  }

  // The keys start in the tabs: the arrows choose a tab, Tab reaches its pictures.
  setFocusProxy(tabs);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(tabs, 1);
}

QToolButton* MenuScreen::Picture(Command command) const {
  auto it = pictures_.find(command);
  return it != pictures_.end() ? it->second : nullptr;
}

void MenuScreen::SetCommandEnabled(Command command, bool enabled) {
  if (QToolButton* picture = Picture(command)) picture->setEnabled(enabled);
}

}  // namespace mirubo
