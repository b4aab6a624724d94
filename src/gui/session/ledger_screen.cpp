#include "session/ledger_screen.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "session/screen_context.h"

namespace mirubo {

QMenuBar* LedgerScreen::CreateScreenMenuBar(const QString& objectName) {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(objectName);
  bar->hide();
  return bar;
}

void LedgerScreen::SessionChanged(SessionChange change) {
  switch (change) {
    case SessionChange::kCategories:
      CategoriesChanged();
      return;
    case SessionChange::kAccountNames:
      AccountNamesChanged();
      return;
    case SessionChange::kCards:
      CardsChanged();
      return;
  }
}

void LedgerScreen::AddHelpMenu(QMenuBar* bar, const ScreenContext& context,
                               std::initializer_list<HelpItem> items) {
  QMenu* help = bar->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
  help->setObjectName(QStringLiteral("mnu_help"));
  for (const HelpItem& item : items) {
    QAction* action = help->addAction(QString::fromUtf8(item.caption));
    action->setObjectName(QString::fromUtf8(item.name));
    const HelpScreen screen = item.screen;
    connect(action, &QAction::triggered, this, [&context, screen] {
      if (context.showHelp) context.showHelp(screen);
    });
  }
}

void LedgerScreen::AddHelpCommand(QMenuBar* bar, const ScreenContext& context,
                                  HelpScreen screen) {
  QAction* help = bar->addAction(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
  help->setObjectName(QStringLiteral("mnu_help"));
  connect(help, &QAction::triggered, this, [&context, screen] {
    if (context.showHelp) context.showHelp(screen);
  });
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
