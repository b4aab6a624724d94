/*
 * Shared behaviour of the ledger screens: a grid that grows with the screen's height, session
 * changes routed to their hooks, and the help, back and exit commands of the menu bar.
 * GrowGridWithScreen records the laid-out geometry once; each resize then works out how many whole
 * rows fit, resizes the grid, shifts the controls recorded below it and reports the count through
 * GridGrew.
 */
#include "session/ledger_screen.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <algorithm>

#include "session/screen_context.h"

namespace mirubo {

QMenuBar* LedgerScreen::CreateScreenMenuBar(const QString& objectName) {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(objectName);
  bar->hide();
  return bar;
}

void LedgerScreen::GrowGridWithScreen(QWidget* grid, int rowHeight, int mostAddedRows) {
  growingGrid_ = grid;
  mostAddedRows_ = mostAddedRows;
  gridHeight_ = grid->height();
  gridRowHeight_ = std::max(1, rowHeight);
  // childrenRect's bottom is inclusive, so +1 gives the laid-out height, to which the margin is
  // added.
  laidOutHeight_ = childrenRect().bottom() + 1 + kMarginPixels;
  addedRows_ = 0;
  placedBelow_.clear();
  const int gridBottom = grid->geometry().bottom();
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Child windows are left out; each control's laid-out top is saved so later moves are made
    // from it, not from where the last resize left it.
    if (child != grid && !child->isWindow() && child->y() > gridBottom) {
      placedBelow_.push_back({child, child->y()});
    }
  }
  FitGridToHeight();
}

void LedgerScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitGridToHeight();
}

void LedgerScreen::FitGridToHeight() {
  if (growingGrid_ == nullptr) return;
  // Example: laid out 400 high, rows 20, screen 455 gives 55 / 20 = 2 rows, 40 pixels; a screen
  // shorter than laid out gives 0, so the grid never shrinks below its design.
  const int rows = std::min(std::max(0, height() - laidOutHeight_) / gridRowHeight_, mostAddedRows_);
  // Resizes within the same whole row move nothing and call no GridGrew.
  if (rows == addedRows_) return;
  addedRows_ = rows;
  const int added = rows * gridRowHeight_;
  growingGrid_->resize(growingGrid_->width(), gridHeight_ + added);
  for (const PlacedBelow& placed : placedBelow_) {
    // A control deleted since it was recorded reads as null through its QPointer and is skipped.
    if (placed.widget != nullptr) placed.widget->move(placed.widget->x(), placed.top + added);
  }
  GridGrew(rows);
}

// A value outside the three listed cases calls no hook.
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
    // The context is captured by reference, so it has to outlive the action; an empty showHelp
    // makes the item do nothing.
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
