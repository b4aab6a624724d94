/*
 * Sorts key codes for the entry screens. IsModeKey singles out modifier, lock and input-method
 * keys. EndsEntryAtWindow uses it together with the window's focus widget to tell a key the window
 * got itself from one that came up unhandled from a control. ListKeyOf maps keys to pick-list
 * actions.
 */
#include "session/entry_keys.h"

#include <QKeyEvent>
#include <QWidget>

namespace mirubo {

bool IsModeKey(int key) {
  switch (key) {
    // Code 0 and Key_unknown are keys the toolkit cannot name; grouped with the mode keys, they
    // end nothing.
    case 0:
    case Qt::Key_unknown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
    case Qt::Key_Multi_key:
    case Qt::Key_Codeinput:
    case Qt::Key_Kanji:
    case Qt::Key_Muhenkan:
    case Qt::Key_Henkan:
    case Qt::Key_Romaji:
    case Qt::Key_Hiragana:
    case Qt::Key_Katakana:
    case Qt::Key_Hiragana_Katakana:
    case Qt::Key_Zenkaku:
    case Qt::Key_Hankaku:
    case Qt::Key_Zenkaku_Hankaku:
    case Qt::Key_Touroku:
    case Qt::Key_Massyo:
    case Qt::Key_Kana_Lock:
    case Qt::Key_Kana_Shift:
    case Qt::Key_Eisu_Shift:
    case Qt::Key_Eisu_toggle:
      return true;
    default:
      return false;
  }
}

bool EndsEntryAtWindow(const QWidget* window, const QKeyEvent* event) {
  if (IsModeKey(event->key())) return false;
  // The control of the window that has (or, the window being inactive, last had) the focus.
  const QWidget* focus = window->focusWidget();
  // The key reached the window directly only when no control holds the focus or the window holds
  // it itself; any other focus widget means the key rose from that control.
  return focus == nullptr || focus == window;
}

std::optional<ListKey> ListKeyOf(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Return and the keypad's Enter act alike.
      return ListKey::kEnter;
    case Qt::Key_Right:
      return ListKey::kRight;
    case Qt::Key_Left:
      return ListKey::kLeft;
    case Qt::Key_Up:
      return ListKey::kUp;
    case Qt::Key_Down:
      return ListKey::kDown;
    case Qt::Key_Escape:
      return ListKey::kEscape;
    default:
      return std::nullopt;
  }
}

}  // namespace mirubo
