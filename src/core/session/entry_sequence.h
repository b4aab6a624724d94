#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "session/amount_request.h"
#include "session/session.h"

// The entry sequence of a grid screen: on while a new line is entered field by field (the
// shared flag `EntrySequenceActive`), with the category chosen on the way and the amount step at
// its end.
namespace mirubo {

class Dialogs;

// Where the calculator of an amount step starts.
enum class AmountStart {
  kCell,  // the amount now in the cell (transfer lines, screens without last amounts)
  // The last amount of the chosen category while the sequence runs (a new line of an ordinary
  // category), else the amount in the cell.
  kLastAmountWhileEntering,
};

class EntrySequence {
 public:
  explicit EntrySequence(Session& session) : session_(session) {}

  bool Active() const { return session_.EntrySequenceActive; }
  void Start() { session_.EntrySequenceActive = true; }
  void End() { session_.EntrySequenceActive = false; }

  // The category (major 0 to 18, middle 0 to 18) of the line being entered: its key into
  // LastAmounts.
  void ChooseCategory(int major, int middle);
  int ChosenMajor() const { return chosenMajor_; }
  int ChosenMiddle() const { return chosenMiddle_; }

  // The amount step of `request` (target, row, side; its initial amount is set here from
  // `cellAmount` or the last amount, as `start` says). `beforeCalculator` runs just before the
  // modal calculator opens (the screen redraws behind it). With the last amount as the start,
  // the amount confirmed, or the starting one when the calculator closed without it, becomes
  // the category's last amount while the sequence still runs. Returns the amount handed on.
  std::optional<int32_t> AmountStep(AmountRequest request, int32_t cellAmount, AmountStart start,
                                    Dialogs& dialogs, AmountReceiver& receiver,
                                    const std::function<void()>& beforeCalculator);

 private:
  Session& session_;
  int chosenMajor_ = 0;
  int chosenMiddle_ = 0;
};

}  // namespace mirubo
