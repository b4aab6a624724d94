/*
 * Builds the choice list from the offered scales, dropping those too large for the screen unless
 * they are the stored or applied scale, and starts the selection on the stored one.
 */
#include "settings/display_scale_model.h"

#include <algorithm>

#include "settings/display_scale.h"

namespace mirubo {

DisplayScaleModel::DisplayScaleModel(int applied, int stored, int largest)
    : choices_(DisplayScaleChoices()), applied_(applied), stored_(stored) {
  std::erase_if(choices_, [&](int percent) {
    // With largest 150, stored 200 and applied 100 the choices are 100, 125, 150 and 200; 100
    // always stays.
    return percent > std::max(largest, kMinDisplayScale) && percent != stored && percent != applied;
  });
  const auto at = std::find(choices_.begin(), choices_.end(), stored_);
  // Index 0 when the stored scale is not among the choices.
  selected_ = at == choices_.end() ? 0 : static_cast<int>(at - choices_.begin());
}

std::string DisplayScaleModel::ChoiceText(int index) const {
  const int percent = choices_.at(index);
  return std::to_string(percent) + " %" + (percent == applied_ ? " (現在)" : "");
}

void DisplayScaleModel::Select(int index) {
  if (index >= 0 && index < static_cast<int>(choices_.size())) selected_ = index;
}

std::optional<int> DisplayScaleModel::PressOk() const {
  const int chosen = choices_[selected_];
  if (chosen == stored_) return std::nullopt;
  return chosen;
}

std::string DisplayScaleModel::StoredMessage(int percent) const {
  if (percent == applied_) {
    return "表示倍率を " + std::to_string(percent) + " % に戻しました。";
  }
  return "表示倍率を " + std::to_string(percent) +
         " % にしました。\n次にミルボを起動したときから、この大きさで表示します。";
}

}  // namespace mirubo
