#pragma once

#include <cstdint>
#include <optional>

namespace mirubo {

struct ScreenContext;

// The amount entry of every ledger screen: the full calculator when `fullCalculator` (one window
// per session, kept hidden between amounts so its calculation state carries over), else a fresh
// amount box. Shows `initialAmount`, waits modally and returns the amount handed over by 入力, or
// nothing when the window was closed without it. The window's place is kept in `Dentaku_Left`
// and `Dentaku_Top`.
std::optional<double> RunAmountEntry(ScreenContext& context, bool fullCalculator,
                                     int64_t initialAmount);

}  // namespace mirubo
