#include "settings/display_scaling.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <cstdio>

#include "settings/display_scale.h"

namespace mirubo {
namespace {

struct DisplayScaleState {
  int applied = kMinDisplayScale;
  std::filesystem::path configDir = ResolveConfigDir();
};

DisplayScaleState& State() {
  static DisplayScaleState state;
  return state;
}

}  // namespace

void ApplyDisplayScale(const std::filesystem::path& configDir) {
  DisplayScaleState& state = State();
  state.configDir = configDir;
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    state.applied = qRound(qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() * 100);
    return;
  }
  std::optional<int> percent = ReadDisplayScale(configDir);
  if (!percent) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QSize size = screen->availableGeometry().size();
    percent = ChooseDisplayScale(size.width(), size.height());
    // Kept so that the windows are the same size at every start. A folder that cannot be written
    // only means the choice is made again next time: said on the error stream, never in the way
    // of the start.
    if (const Status kept = WriteDisplayScale(configDir, *percent); !kept.ok()) {
      std::fprintf(stderr, "mirubo: 表示倍率を保存できませんでした: %s\n", kept.message().c_str());
    }
  }
  state.applied = *percent;
  // Qt reads its global factor from the environment as the application starts, before any screen
  // is known; the scale chosen from the screen is set here instead, while no window exists yet.
  // The screens' logical geometry follows at once.
  QHighDpiScaling::setGlobalFactor(*percent / 100.0);
}

int AppliedDisplayScale() { return State().applied; }

const std::filesystem::path& DisplayConfigDir() { return State().configDir; }

}  // namespace mirubo
