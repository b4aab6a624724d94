#pragma once

#include <QObject>
#include <filesystem>

#include "app/data_dir_lock.h"
#include "app/running_instance.h"
#include "debits/debit_posting.h"
#include "session/session.h"

class QCoreApplication;

namespace mirubo {

class Clock;
class Dialogs;
class MainWindow;
class ScreenRegistry;
class SplashScreen;

// The program from start-up to shut-down: the session, the data-directory lock, the channel a
// second start on the same directory and display reaches it by, the splash screen and the main
// window.
class Application : public QObject {
  Q_OBJECT

 public:
  static constexpr int kSplashMilliseconds = 3000;

  Application(Dialogs& dialogs, const ScreenRegistry& registry, const Clock& clock,
              QObject* parent = nullptr);
  ~Application() override;

  Session& session() { return session_; }
  MainWindow* Window() const { return window_; }
  // The splash screen while start-up shows it, else null.
  SplashScreen* Splash() const { return splash_; }

  // StartUp: opens `dataDir` (lock, new installation or file check), shows the splash screen and
  // runs the data steps; the main window follows when the splash timer fires after
  // `splashMilliseconds`. False when start-up stopped: the user has been told why, no data file
  // was written and the program ends.
  bool StartUp(const std::filesystem::path& dataDir, int splashMilliseconds = kSplashMilliseconds);

  // Brings the program to the front for a second start: the main window (shown again when
  // minimized) or, before it appears, the splash screen; a modal dialog that is open stays on top.
  void BringForward();

 signals:
  // Shut-down has finished; the program ends.
  void Ended();

 private:
  void ShowMainWindow();
  void Refuse(const std::string& message);

  Dialogs& dialogs_;
  const Clock& clock_;
  Session session_;
  // What the start's catch-up posted and refused, listed once the main window shows.
  CatchUpReport startUpReport_;
  DataDirLock lock_;
  RunningInstance instance_;
  MainWindow* window_ = nullptr;
  SplashScreen* splash_ = nullptr;
};

// Makes an installed Japanese font the program's font, so that every caption shows real glyphs.
void UseJapaneseFont();

// Makes every standard dialog and button speak Japanese whatever the system locale: installs Qt's
// own Japanese translation (qtbase_ja from Qt's translations folder) into `app` and makes Japanese
// the default locale, so dates and day names read in Japanese too. False when the translation is
// not installed; the locale is set all the same.
bool UseJapaneseTranslation(QCoreApplication& app);

}  // namespace mirubo
