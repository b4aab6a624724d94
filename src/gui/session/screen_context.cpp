/*
 * Runs the first command listed for `screen` from a zero-delay timer on the main window, after the
 * current event returns; a screen with no command opens nothing.
 */
#include "session/screen_context.h"

#include <QTimer>
#include <QWidget>

namespace mirubo {

void OpenScreenLater(ScreenContext& context, ScreenId screen) {
  for (const CommandInfo& info : AllCommands()) {
    if (info.screen != screen) continue;
    QWidget* frame = context.mainWindow;
    QTimer::singleShot(0, frame, [frame, run = context.runCommand, command = info.command] {
      frame->activateWindow();
      run(command);
    });
    return;
  }
}

}  // namespace mirubo
