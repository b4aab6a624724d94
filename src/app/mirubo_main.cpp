// The mirubo program: a household ledger. Usage: mirubo [--data-dir DIR]
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/application.h"
#include "app/main_window.h"
#include "app/pictures.h"
#include "app/qt_dialogs.h"
#include "app/running_instance.h"
#include "app/screen_registry.h"
#include "app/startup.h"
#include "session/clock.h"
#include "session/desktop_colours.h"
#include "settings/display_scale.h"
#include "settings/display_scaling.h"

namespace {

constexpr const char* kUsage =
    "usage: mirubo [--data-dir DIR]\n"
    "       mirubo --version | --help\n"
    "\n"
    "Starts the household ledger on the data directory: --data-dir DIR, else\n"
    "$MIRUBO_DATA_DIR, else $XDG_DATA_HOME/mirubo or ~/.local/share/mirubo. The first\n"
    "start makes a new installation there. A second start on the same directory and\n"
    "display brings the running window to the front.\n";

// Answers --version and --help, which need no display; false for any other command line.
bool AnsweredWithoutWindow(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("mirubo %s\n", mirubo::kVersionNumber);
      return true;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return true;
    }
  }
  return false;
}

// The value of `--data-dir DIR` or `--data-dir=DIR`, if given.
std::optional<std::string> DataDirArgument(const QStringList& arguments) {
  const QString option = "--data-dir";
  for (int i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == option && i + 1 < arguments.size()) return arguments[i + 1].toStdString();
    if (arguments[i].startsWith(option + "=")) {
      return arguments[i].mid(option.size() + 1).toStdString();
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnsweredWithoutWindow(argc, argv)) return 0;
  QApplication app(argc, argv);
  QApplication::setApplicationName("mirubo");
  QApplication::setWindowIcon(mirubo::ProgramIcon());
  QApplication::setQuitOnLastWindowClosed(false);
  // The desktop entry the program was started from, which names its icon in task bars.
  QGuiApplication::setDesktopFileName(MIRUBO_APP_ID);
  const std::filesystem::path dataDir = mirubo::ResolveDataDir(DataDirArgument(app.arguments()));
  // A second start on the same directory and display hands over to the running program.
  if (mirubo::RunningInstance::AskToBringForward(mirubo::RunningInstance::ChannelName(
          dataDir, mirubo::RunningInstance::CurrentDisplay()))) {
    return 0;
  }
  mirubo::ApplyDisplayScale(mirubo::ResolveConfigDir());
  mirubo::UseJapaneseFont();
  mirubo::UseDesktopColours();
  mirubo::UseJapaneseTranslation(app);

  mirubo::ScreenRegistry registry;
  mirubo::RegisterBuiltScreens(registry);
  mirubo::QtDialogs dialogs;
  mirubo::SystemClock clock;
  mirubo::Application program(dialogs, registry, clock);
  dialogs.SetContext(&program.Window()->Context());
  // Once everything is written the program ends: exit() asks no window whether it may close, so
  // a window that refuses cannot keep the program, and with it the data folder's lock, alive.
  QObject::connect(
      &program, &mirubo::Application::Ended, &app, [] { QCoreApplication::exit(0); },
      Qt::QueuedConnection);

  if (!program.StartUp(dataDir)) return 1;
  return app.exec();
}
