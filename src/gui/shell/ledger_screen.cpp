/*
 * Adds the back and exit actions that end every ledger screen's menu bar. They reach the screen's
 * signals through queued connections, so receivers run only after the menu has returned.
 */
#include "shell/ledger_screen.h"

#include <QAction>
#include <QMenuBar>

namespace mirubo {

void LedgerScreen::AddBackAndExitActions(QMenuBar* menuBar) {
  QAction* back = menuBar->addAction("ﾒﾆｭｰへ戻る(&B)");
  back->setObjectName("mnu_end");
  connect(back, &QAction::triggered, this, &LedgerScreen::BackToMenuRequested,
          Qt::QueuedConnection);
  QAction* exit = menuBar->addAction("終了(&X)");
  exit->setObjectName("mnu_end2");
  connect(exit, &QAction::triggered, this, &LedgerScreen::ExitRequested, Qt::QueuedConnection);
}

}  // namespace mirubo
