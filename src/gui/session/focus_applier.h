#pragma once

#include "session/focus_request.h"

class QWidget;

namespace mirubo {

// Gives the keyboard focus to the control of `screen` that `target` names (its objectName),
// selecting a text box's whole text when the target asks for it. The screen's own controls are
// searched first, then the floating windows its window owns (the day memo, the clipboard); a
// name none of them has leaves the focus where it is. The window holding the control becomes the
// active one, so that typing goes there even after a floating window was shown over it; while a
// modal window is open, only the focus within the control's window moves.
void ApplyFocus(QWidget* screen, const FocusTarget& target);

}  // namespace mirubo
