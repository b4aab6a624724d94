#pragma once

#include <QWidget>

class QMenuBar;

namespace mirubo {

// A ledger screen: a maximised child of the main window without a frame of its own, one at a
// time. While it is open its menu bar replaces the main window's.
class LedgerScreen : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

  // The screen's own menu bar, ending with "ﾒﾆｭｰへ戻る(&B)" and "終了(&X)".
  virtual QMenuBar* ScreenMenuBar() = 0;

  // Saves what the screen holds, as closing it does; the main window calls it on every path that
  // closes the screen, just before deleting it.
  virtual void FinishScreen() = 0;

  // The category tables have changed under the open screen ("大項目の設定", "中項目の設定"); a
  // screen that lists major or middle items refills its lists.
  virtual void CategoriesChanged() {}

  // The account names have changed ("口座名の設定"); a screen that shows them refreshes its
  // labels, menus and lists.
  virtual void AccountNamesChanged() {}

 protected:
  // Adds "ﾒﾆｭｰへ戻る(&B)" (mnu_end) and "終了(&X)" (mnu_end2) to the end of `menuBar`, queued so
  // that the main window may close this screen once the menu has finished with it.
  void AddBackAndExitActions(QMenuBar* menuBar);

 signals:
  // "ﾒﾆｭｰへ戻る(&B)": close this screen and show the menu screen.
  void BackToMenuRequested();
  // "終了(&X)": close this screen, then end the program through shut-down.
  void ExitRequested();
  // Open another ledger screen in place of this one (for example the viewer opening the cash
  // editor on a day), by CurrentScreen number.
  void OpenScreenRequested(int screenId);
};

}  // namespace mirubo
