#pragma once

#include <QWidget>
#include <map>

#include "app/main_window_model.h"

class QToolButton;

namespace mirubo {

// `frm_menu` "メニュー": the title and three tabs of framed pictures, each running a command. It
// holds no state: the main window enables the pictures and receives the clicks.
class MenuScreen : public QWidget {
  Q_OBJECT

 public:
  explicit MenuScreen(QWidget* parent = nullptr);

  // The picture of `command`; object name "img_" followed by the command's menu name without its
  // "mnu_" (for example "img_genkin_hensyu").
  QToolButton* Picture(Command command) const;
  void SetCommandEnabled(Command command, bool enabled);

 signals:
  void CommandClicked(mirubo::Command command);

 protected:
  // A picture with the focus runs its command with Enter (or Space); the arrows move the focus
  // to the picture before or after it on its tab.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::map<Command, QToolButton*> pictures_;
};

}  // namespace mirubo
