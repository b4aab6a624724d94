#include "session/ledger_screen.h"

#include <QAction>
#include <QMenuBar>

namespace mirubo {

QMenuBar* LedgerScreen::CreateScreenMenuBar(const QString& objectName) {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(objectName);
  bar->hide();
  return bar;
}

void LedgerScreen::AddBackAndExit(QMenuBar* bar, const QString& backName,
                                  const QString& exitName) {
  QAction* back = bar->addAction(QStringLiteral("ﾒﾆｭｰへ戻る(&B)"));
  back->setObjectName(backName);
  connect(back, &QAction::triggered, this, &LedgerScreen::BackToMenuRequested,
          Qt::QueuedConnection);
  QAction* exit = bar->addAction(QStringLiteral("終了(&X)"));
  exit->setObjectName(exitName);
  connect(exit, &QAction::triggered, this, &LedgerScreen::ExitRequested, Qt::QueuedConnection);
}

}  // namespace mirubo
