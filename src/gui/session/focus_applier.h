#pragma once

#include "session/focus_request.h"

class QWidget;

namespace mirubo {

// Gives the keyboard focus to the control of `screen` that `target` names (its objectName),
// selecting a text box's whole text when the target asks for it. Controls of the screen's own
// top-level windows (the day memo, the clipboard) are not searched; a name the screen lacks
// leaves the focus where it is.
void ApplyFocus(QWidget* screen, const FocusTarget& target);

}  // namespace mirubo
