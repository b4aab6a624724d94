#pragma once

#include <array>
#include <string>

namespace mirubo {

// The three-button prompt `MSGBOX_FRM`: a question whose answer is the index of the pressed
// button; any other way of closing it answers 2.
class ThreeButtonPromptModel {
 public:
  static constexpr int kDefaultAnswer = 2;
  static constexpr int kButtonTextChars = 10;

  // Button texts show with blanks trimmed at both ends and at most 10 characters.
  ThreeButtonPromptModel(std::string title, std::string message, const std::string& button0,
                         const std::string& button1, const std::string& button2);

  const std::string& Title() const { return title_; }
  const std::string& Message() const { return message_; }
  const std::string& ButtonText(int index) const { return buttons_.at(index); }
  int Answer() const { return answer_; }

  // A button press: the answer becomes `index` (0 to 2). Returns false for any other index, which
  // changes nothing.
  bool Press(int index);

 private:
  std::string title_;
  std::string message_;
  std::array<std::string, 3> buttons_;
  int answer_ = kDefaultAnswer;
};

}  // namespace mirubo
