#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "accounts/account_file.h"
#include "app/application.h"
#include "app/main_window.h"
#include "app/qt_dialogs.h"
#include "app/screen_registry.h"
#include "session/clock.h"
#include "storage/ledger_slots.h"

namespace mirubo {

// The program as main() assembles it (every built screen, the Qt dialogs, the application), its
// clock fixed at `today`, for tests that drive the real windows.
struct RealProgram {
  explicit RealProgram(const Date& today)
      : clock(today), program(dialogs, WithBuiltScreens(registry), clock) {
    dialogs.SetContext(&program.Window()->Context());
  }

  static ScreenRegistry& WithBuiltScreens(ScreenRegistry& screens) {
    RegisterBuiltScreens(screens);
    return screens;
  }

  ScreenRegistry registry;
  QtDialogs dialogs;
  FixedClock clock;
  Application program;
};

// Account `n` as the program left it in `dir`: its entries up to its counted end.
inline AccountLedger StoredAccountLedger(const std::filesystem::path& dir, int n) {
  SlotScan scan;
  EXPECT_TRUE(ScanAccountCount(dir, n, &scan).ok());
  AccountLedger ledger;
  EXPECT_TRUE(LoadAccountLedger(dir, n, scan.count, &ledger).ok());
  return ledger;
}

}  // namespace mirubo
