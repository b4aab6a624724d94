#include "app/screen_registry.h"

#include <utility>

namespace mirubo {

void ScreenRegistry::RegisterScreen(int screen, ScreenFactory factory) {
  screens_[screen] = std::move(factory);
}

void ScreenRegistry::RegisterDialog(const std::string& command, DialogRunner runner) {
  dialogs_[command] = std::move(runner);
}

void ScreenRegistry::RegisterStartUpAnniversary(DialogRunner runner) {
  startUpAnniversary_ = std::move(runner);
}

const ScreenRegistry::ScreenFactory* ScreenRegistry::Screen(int screen) const {
  auto it = screens_.find(screen);
  return it != screens_.end() && it->second ? &it->second : nullptr;
}

const ScreenRegistry::DialogRunner* ScreenRegistry::Dialog(const std::string& command) const {
  auto it = dialogs_.find(command);
  return it != dialogs_.end() && it->second ? &it->second : nullptr;
}

const ScreenRegistry::DialogRunner* ScreenRegistry::StartUpAnniversary() const {
  return startUpAnniversary_ ? &startUpAnniversary_ : nullptr;
}

}  // namespace mirubo
