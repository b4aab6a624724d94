/*
 * Holds a three-button question: its title, its message, and three captions cleaned once when the
 * model is built. It also holds the index of the pressed button, which stays at the default until
 * Press accepts an index.
 */
#include "session/three_button_prompt_model.h"

#include <string_view>
#include <utility>

#include "storage/text_helpers.h"

namespace mirubo {

namespace {

// Trims half-width and full-width blanks at both ends.
std::string TrimBlanks(std::string_view text) {
  // The full-width blank is matched as the whole byte sequence of its encoded form, never byte by
  // byte.
  constexpr std::string_view kIdeographicSpace = "\u3000";
  bool trimmed = true;
  while (trimmed && !text.empty()) {
    trimmed = false;
    if (text.front() == ' ') {
      text.remove_prefix(1);
      trimmed = true;
    } else if (text.starts_with(kIdeographicSpace)) {
      text.remove_prefix(kIdeographicSpace.size());
      trimmed = true;
    }
    if (text.ends_with(' ')) {
      text.remove_suffix(1);
      trimmed = true;
    } else if (text.ends_with(kIdeographicSpace)) {
      text.remove_suffix(kIdeographicSpace.size());
      trimmed = true;
    }
  }
  return std::string(text);
}

std::string ButtonCaption(const std::string& text) {
  // Trimming comes before cutting, so leading blanks do not use up the 10-character limit.
  return FirstChars(TrimBlanks(text), ThreeButtonPromptModel::kButtonTextChars);
}

}  // namespace

ThreeButtonPromptModel::ThreeButtonPromptModel(std::string title, std::string message,
                                               const std::string& button0,
                                               const std::string& button1,
                                               const std::string& button2)
    : title_(std::move(title)),
      message_(std::move(message)),
      buttons_{ButtonCaption(button0), ButtonCaption(button1), ButtonCaption(button2)} {}

bool ThreeButtonPromptModel::Press(int index) {
  // Out-of-range indexes, negatives included, leave the current answer untouched.
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return false;
  answer_ = index;
  return true;
}

}  // namespace mirubo
