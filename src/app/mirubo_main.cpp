// The mirubo program: a household ledger. Usage: mirubo [--data-dir DIR]
#include <QApplication>
#include <optional>
#include <string>

#include "app/application.h"
#include "app/main_window.h"
#include "app/pictures.h"
#include "app/qt_dialogs.h"
#include "app/screen_registry.h"
#include "app/startup.h"
#include "session/clock.h"

namespace {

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
  QApplication app(argc, argv);
  QApplication::setApplicationName("mirubo");
  QApplication::setWindowIcon(mirubo::ProgramIcon());
  QApplication::setQuitOnLastWindowClosed(false);
  mirubo::UseJapaneseFont();
  mirubo::UseJapaneseTranslation(app);

  mirubo::ScreenRegistry registry;
  mirubo::RegisterBuiltScreens(registry);
  mirubo::QtDialogs dialogs;
  mirubo::SystemClock clock;
  mirubo::Application program(dialogs, registry, clock);
  dialogs.SetContext(&program.Window()->Context());
  QObject::connect(&program, &mirubo::Application::Ended, &app, &QApplication::quit,
                   Qt::QueuedConnection);

  if (!program.StartUp(mirubo::ResolveDataDir(DataDirArgument(app.arguments())))) return 1;
  return app.exec();
}
