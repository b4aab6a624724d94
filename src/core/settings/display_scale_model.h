#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mirubo {

// The dialog "表示倍率の設定": the scale every window, font and chart is drawn at, one of the
// offered percentages. The program draws at one scale from its start to its end, so a new scale
// shows from the next start.
class DisplayScaleModel {
 public:
  // `applied`: the scale this run draws at; `stored`: the one this computer keeps (the same,
  // unless it was changed during this run); `largest`: the largest scale offered, one at which
  // the main window still fits on the screen.
  DisplayScaleModel(int applied, int stored, int largest = 300);

  const std::vector<int>& Choices() const { return choices_; }
  // "175 %", and "175 % (現在)" for the scale being drawn at.
  std::string ChoiceText(int index) const;
  int SelectedIndex() const { return selected_; }
  // Ignores an index outside the choices.
  void Select(int index);

  // OK: the scale to store, or nothing when the stored one was chosen again.
  std::optional<int> PressOk() const;
  // What the user is told once `percent` is stored.
  std::string StoredMessage(int percent) const;

 private:
  std::vector<int> choices_;
  int applied_;
  int stored_;
  int selected_ = 0;
};

}  // namespace mirubo
