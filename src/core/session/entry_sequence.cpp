/*
 * Records the category of the line being entered and runs its amount step, starting the calculator
 * from the cell or from that category's last amount, and stores the outcome only while the entry
 * sequence is still on.
 */
#include "session/entry_sequence.h"

namespace mirubo {

void EntrySequence::ChooseCategory(int major, int middle) {
  chosenMajor_ = major;
  chosenMiddle_ = middle;
}

std::optional<int32_t> EntrySequence::AmountStep(AmountRequest request, int32_t cellAmount,
                                                 AmountStart start, Dialogs& dialogs,
                                                 AmountReceiver& receiver,
                                                 const std::function<void()>& beforeCalculator) {
  const bool fromLast = start == AmountStart::kLastAmountWhileEntering && Active();
  int32_t& last = session_.lastAmounts.at(chosenMajor_, chosenMiddle_);
  const int32_t initial = fromLast ? last : cellAmount;
  request.initialAmount = initial;
  if (beforeCalculator) beforeCalculator();
  const std::optional<int32_t> applied =
      RunAmountStep(request, session_.master.calculatorEntry == 1, dialogs, receiver);
  // Active() is asked again because the receiver can end the sequence while the amount is handed
  // on, and then the last amount is left alone. A calculator closed without an amount writes back
  // the starting value, which leaves it unchanged.
  if (fromLast && Active()) last = applied.value_or(initial);
  return applied;
}

}  // namespace mirubo
