#pragma once

#include <optional>
#include <string_view>

// What should have the keyboard focus after a screen's action. A model names the control by its
// control name (the widget's objectName), so one focus applier serves every screen and a screen
// adds a target by naming its control, not by growing an enumeration.
namespace mirubo {

struct FocusTarget {
  std::string_view control;
  // A text box receives the focus with its whole text selected.
  bool selectText = false;

  friend bool operator==(const FocusTarget&, const FocusTarget&) = default;
};

// The controls every grid screen shares.
inline constexpr FocusTarget kFocusGrid{"Grid1"};
inline constexpr FocusTarget kFocusMajorList{"List1"};
inline constexpr FocusTarget kFocusMiddleList{"List2"};
inline constexpr FocusTarget kFocusAccountList{"List3"};
inline constexpr FocusTarget kFocusMinorText{"txt_syokmk"};

// The focus the last action asks for, handed to the screen once.
class FocusRequest {
 public:
  void Request(FocusTarget target) { target_ = target; }
  std::optional<FocusTarget> Take() {
    std::optional<FocusTarget> target = target_;
    target_.reset();
    return target;
  }
  const std::optional<FocusTarget>& Pending() const { return target_; }

 private:
  std::optional<FocusTarget> target_;
};

}  // namespace mirubo
