#include "app/application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include "app/data_dir_open.h"
#include "app/main_window.h"
#include "app/splash_screen.h"
#include "app/startup.h"
#include "debits/debit_list_window.h"
#include "session/clock.h"
#include "session/dialogs.h"
#include "session/japanese_font.h"
#include "session/window_placement.h"
#include "session/window_position.h"
#include "storage/master_file.h"

namespace mirubo {

namespace {

// Start-up places the splash screen this far from the saved main-window position.
constexpr int kSplashDownTwips = 960;
constexpr int kSplashRightTwips = 900;

// Checks the saved position against the size of the screen the program starts on.
void CheckAgainstScreen(MasterRecord* record) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const double dpi = screen->logicalDotsPerInch();
  CheckSavedWindowPosition(PixelsToTwips(screen->geometry().width(), dpi),
                           PixelsToTwips(screen->geometry().height(), dpi), record);
}

}  // namespace

Application::Application(Dialogs& dialogs, const ScreenRegistry& registry, const Clock& clock,
                         QObject* parent)
    : QObject(parent), dialogs_(dialogs), clock_(clock) {
  window_ = new MainWindow(session_, dialogs_, registry);
  connect(window_, &MainWindow::Ended, this, &Application::Ended);
  connect(&instance_, &RunningInstance::BringForwardRequested, this, &Application::BringForward);
}

Application::~Application() {
  delete splash_;
  delete window_;
}

bool Application::StartUp(const std::filesystem::path& dataDir, int splashMilliseconds) {
  OpenDataDirOptions open;
  open.dialogs = &dialogs_;
  std::string readOnlyReason;
  Status status = OpenDataDir(dataDir, clock_.Today(), &lock_, open, &readOnlyReason);
  if (!status.ok()) {
    Refuse(status.message());
    return false;
  }
  // From here on a second start on this display is answered instead of refused.
  instance_.Listen(RunningInstance::ChannelName(dataDir, RunningInstance::CurrentDisplay()));

  splash_ = new SplashScreen;
  connect(splash_->Timer(), &QTimer::timeout, this, &Application::ShowMainWindow);
  // The splash stands where the main window will, so the saved position is checked first.
  MasterRecord saved;
  if (LoadMasterRecord(dataDir, &saved).ok()) {
    CheckAgainstScreen(&saved);
    MoveToTwips(splash_, saved.windowTop + kSplashDownTwips, saved.windowLeft + kSplashRightTwips);
  }
  splash_->show();
  QCoreApplication::processEvents();

  QApplication::setOverrideCursor(Qt::WaitCursor);
  StartUpOptions options;
  options.dialogs = &dialogs_;
  options.readOnlyReason = readOnlyReason;
  options.report = &startUpReport_;
  status = StartUpData(dataDir, clock_, &session_, options);
  QApplication::restoreOverrideCursor();
  // Postings refused are listed one by one, with the others, once the main window shows.
  if (SaysOnlyRefusals(status, startUpReport_)) status = Status::Ok();
  if (status.code() == Status::Code::kRefused) {
    // Postings a full ledger refused were skipped, or the clock stands before the last start;
    // the rest of start-up finished and the session is usable, so the user is told and the
    // program goes on.
    dialogs_.Message(status.message(), "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    status = Status::Ok();
  }
  if (!status.ok()) {
    delete splash_;
    splash_ = nullptr;
    instance_.Close();
    lock_.Release();
    Refuse(status.message());
    return false;
  }
  // The main window follows only once the session is complete, however long the data steps took.
  splash_->Timer()->start(splashMilliseconds);
  CheckAgainstScreen(&session_.master);
  return true;
}

void Application::ShowMainWindow() {
  splash_->Timer()->stop();
  window_->PlaceAtStartUp();
  splash_->close();
  splash_->deleteLater();
  splash_ = nullptr;
  window_->ShowAtStartUp();
  // What the start posted and refused, then what falls due in the coming week.
  ShowPostedDebits(window_->Context(), startUpReport_);
  ShowUpcomingDebitsAtStartUp(window_->Context());
}

void Application::BringForward() {
  QWidget* front = window_;
  if (splash_ != nullptr) {
    front = splash_;
  } else if (window_->isMinimized()) {
    window_->showNormal();
  }
  if (QWidget* modal = QApplication::activeModalWidget()) front = modal;
  front->raise();
  front->activateWindow();
}

void Application::Refuse(const std::string& message) {
  dialogs_.Message("ミルボを起動できません。\n" + message, "", Dialogs::Buttons::kOk,
                   Dialogs::Icon::kCritical);
}

void UseJapaneseFont() { QApplication::setFont(JapaneseFont(10)); }

bool UseJapaneseTranslation(QCoreApplication& app) {
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  QLocale::setDefault(japanese);
  auto* translator = new QTranslator(&app);
  if (!translator->load(japanese, "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace mirubo
