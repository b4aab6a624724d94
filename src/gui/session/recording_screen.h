#pragma once

#include <QAction>
#include <QMenuBar>
#include <string>
#include <vector>

#include "session/ledger_screen.h"

namespace mirubo {

// A ledger screen for tests of the main window: it writes what is asked of it into a log and
// offers its signals as plain calls.
class RecordingScreen : public LedgerScreen {
 public:
  // Its log lines and its menu bar's name carry the screen's ordinal in ScreenId.
  RecordingScreen(ScreenId id, std::vector<std::string>* log, QWidget* parent)
      : LedgerScreen(parent), id_(static_cast<int>(id)), log_(log), bar_(new QMenuBar(this)) {
    bar_->setObjectName(QString("screen%1_menu").arg(id_));
    connect(bar_->addAction("ﾒﾆｭｰへ戻る(&B)"), &QAction::triggered, this,
            &LedgerScreen::BackToMenuRequested);
    connect(bar_->addAction("終了(&X)"), &QAction::triggered, this, &LedgerScreen::ExitRequested);
    Log("open");
  }
  QMenuBar* ScreenMenuBar() override { return bar_; }
  // Refuses to finish (as a screen whose lines could not be written) while `unsaved` is set.
  bool FinishScreen() override {
    Log(unsaved ? "unsaved" : "finish");
    return !unsaved;
  }
  void CategoriesChanged() override { Log("categories"); }
  void AccountNamesChanged() override { Log("account names"); }
  void CardsChanged() override { Log("cards"); }

  void Back() { emit BackToMenuRequested(); }
  void Exit() { emit ExitRequested(); }
  void Open(ScreenId screen) { emit OpenScreenRequested(screen); }

  bool unsaved = false;

 private:
  void Log(const std::string& what) { log_->push_back(what + " " + std::to_string(id_)); }

  int id_;
  std::vector<std::string>* log_;
  QMenuBar* bar_;
};

}  // namespace mirubo
