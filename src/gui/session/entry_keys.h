#pragma once

#include <optional>

#include "session/pick_list.h"

class QKeyEvent;
class QWidget;

namespace mirubo {

// A key that only changes how other keys read: Shift, Ctrl, Alt, AltGr, Meta, the lock keys, and
// an input method's mode keys (半角/全角, 変換, 無変換, ひらがな/カタカナ, 英数, かな). Pressed
// alone it never ends an entry, closes a box or moves on; a key the toolkit cannot name counts as
// one too.
bool IsModeKey(int key);

// Whether a key press that reached `window` (a grid screen's keyPressEvent) ends the entry as a key
// in the grid does: only a key the window receives itself. A key that a text box, a list or a
// button of the window left unhandled (Shift in the minor-item box, Up in a date box) has come up
// from there and ends nothing, so what is being typed is never thrown away; nor does a mode key.
bool EndsEntryAtWindow(const QWidget* window, const QKeyEvent* event);

// What a key does in a pick list (Enter, the arrows, Esc); nothing for a key the list handles as a
// list does.
std::optional<ListKey> ListKeyOf(int key);

}  // namespace mirubo
