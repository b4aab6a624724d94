/*
 * Keeps three tables of callbacks, keyed by screen, command and help page, plus one start-up
 * anniversary runner; registering a key again replaces its entry. Lookups give a pointer into the
 * table, or null.
 */
#include "app/screen_registry.h"

#include <utility>

namespace mirubo {

namespace {

template <typename Key, typename Value>
const Value* Find(const std::map<Key, Value>& map, Key key) {
  auto it = map.find(key);
  // An entry holding an empty function counts as unregistered, so registering an empty callback
  // hides that key.
  return it != map.end() && it->second ? &it->second : nullptr;
}

}  // namespace

void ScreenRegistry::RegisterScreen(ScreenId screen, ScreenFactory factory) {
  screens_[screen] = std::move(factory);
}

void ScreenRegistry::RegisterDialog(Command command, DialogRunner runner) {
  dialogs_[command] = std::move(runner);
}

void ScreenRegistry::RegisterHelp(HelpScreen screen, WindowRunner runner) {
  helps_[screen] = std::move(runner);
}

void ScreenRegistry::RegisterStartUpAnniversary(WindowRunner runner) {
  startUpAnniversary_ = std::move(runner);
}

const ScreenRegistry::ScreenFactory* ScreenRegistry::Screen(ScreenId screen) const {
  return Find(screens_, screen);
}

const ScreenRegistry::DialogRunner* ScreenRegistry::Dialog(Command command) const {
  return Find(dialogs_, command);
}

const ScreenRegistry::WindowRunner* ScreenRegistry::Help(HelpScreen screen) const {
  return Find(helps_, screen);
}

const ScreenRegistry::WindowRunner* ScreenRegistry::StartUpAnniversary() const {
  // An empty runner gives null, as an unregistered one does.
  return startUpAnniversary_ ? &startUpAnniversary_ : nullptr;
}

}  // namespace mirubo
