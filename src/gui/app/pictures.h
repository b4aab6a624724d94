#pragma once

#include <QIcon>
#include <QPixmap>

#include "app/main_window_model.h"

// The program's pictures, drawn rather than loaded, so that they stay sharp at any resolution.
namespace mirubo {

// The picture of a command, for its toolbar button and its place on the menu screen.
QIcon CommandIcon(Command command);

// The program's own picture: a ledger book with a yen coin (window icon, version information).
QIcon ProgramIcon();
QPixmap ProgramPicture(int size);

// The full-size picture of the splash screen.
QPixmap SplashPicture(const QSize& size);

}  // namespace mirubo
