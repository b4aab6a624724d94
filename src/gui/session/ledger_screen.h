#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <vector>

#include "session/commands.h"

class QMenuBar;

namespace mirubo {

struct ScreenContext;

// A ledger screen: a maximised child of the main window without a frame of its own, one at a
// time. While it is open its menu bar replaces the main window's.
class LedgerScreen : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

  // Room left below and right of the screen's lowest and rightmost control.
  static constexpr int kMarginPixels = 8;

  // The screen's own menu bar, ending with "ﾒﾆｭｰへ戻る(&B)" and "終了(&X)".
  virtual QMenuBar* ScreenMenuBar() = 0;

  // Saves what the screen holds, as closing it does; the main window calls it on every path that
  // closes the screen, just before deleting it. False when what the screen holds could not be
  // written: the user has been told, and the screen stays open.
  [[nodiscard]] virtual bool FinishScreen() = 0;

  // A command has stored `change` (ChangeMadeBy) while this screen is open: calls the one of the
  // three below that follows it.
  void SessionChanged(SessionChange change);

  // The category tables have changed under the open screen ("大項目の設定", "中項目の設定"); a
  // screen that lists major or middle items refills its lists.
  virtual void CategoriesChanged() {}

  // The account names have changed ("口座名の設定"); a screen that shows them refreshes its
  // labels, menus and lists.
  virtual void AccountNamesChanged() {}

  // The card settings were stored ("クレジットカード名の設定"): a screen that shows cards
  // refreshes its names and reads its card again.
  virtual void CardsChanged() {}

 protected:
  // Lets `grid` take the height the screen gains beyond its laid-out size, in whole rows of
  // `rowHeight`, and moves every control placed below the grid down by as much: a screen made
  // taller with the main window shows more rows, up to `mostAddedRows` more. Call it once the
  // screen's controls are placed.
  void GrowGridWithScreen(QWidget* grid, int rowHeight, int mostAddedRows = 10000);
  // The grid given to GrowGridWithScreen now shows `addedRows` more rows than it was laid out with.
  virtual void GridGrew(int addedRows) { static_cast<void>(addedRows); }
  void resizeEvent(QResizeEvent* event) override;

  // One item of a screen's help menu: its caption, its objectName and the help screen it opens.
  struct HelpItem {
    const char* caption;
    const char* name;
    HelpScreen screen;
  };

  // The screen's menu bar `objectName`, hidden: the main window shows it in place of its own.
  QMenuBar* CreateScreenMenuBar(const QString& objectName);
  // Adds the menu "ﾍﾙﾌﾟ(&H)" (`mnu_help`) to `bar`, its items opening their help screens
  // through `context`: for a screen with several help screens.
  void AddHelpMenu(QMenuBar* bar, const ScreenContext& context,
                   std::initializer_list<HelpItem> items);
  // Adds "ﾍﾙﾌﾟ(&H)" (`mnu_help`) to `bar` as a command of the bar itself: choosing it (Alt+H)
  // shows `screen` at once, with no drop-down in between.
  void AddHelpCommand(QMenuBar* bar, const ScreenContext& context, HelpScreen screen);
  // Ends `bar` with "ﾒﾆｭｰへ戻る(&B)" and "終了(&X)", named `backName` and `exitName` as the screen
  // names them. Both are queued, so that the main window closes this screen only once the menu
  // has finished with it.
  void AddBackAndExit(QMenuBar* bar, const QString& backName = QStringLiteral("mnu_end"),
                      const QString& exitName = QStringLiteral("mnu_end2"));

 signals:
  // "ﾒﾆｭｰへ戻る(&B)": close this screen and show the menu screen.
  void BackToMenuRequested();
  // "終了(&X)": close this screen, then end the program through shut-down.
  void ExitRequested();
  // Open another ledger screen in place of this one (for example the viewer opening the cash
  // editor on a day), by its ScreenId.
  void OpenScreenRequested(mirubo::ScreenId screen);

 private:
  void FitGridToHeight();

  struct PlacedBelow {
    QPointer<QWidget> widget;
    int top;  // as laid out
  };
  QPointer<QWidget> growingGrid_;
  int gridHeight_ = 0;      // as laid out
  int gridRowHeight_ = 0;
  int mostAddedRows_ = 0;
  int laidOutHeight_ = 0;   // the screen's own height as laid out, its margin included
  int addedRows_ = 0;
  std::vector<PlacedBelow> placedBelow_;
};

}  // namespace mirubo
