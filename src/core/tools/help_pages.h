#pragma once

#include <optional>
#include <string>
#include <vector>

#include "session/commands.h"

// The help screens: one static page of explanations per main screen, with disabled copies of the
// buttons they explain. They hold no data and no logic; this is what each page says.
namespace mirubo {

// A copy of a button beside its explanation.
struct HelpButton {
  enum class Kind {
    kButton,          // a push button with `text` as its caption
    kCommandPicture,  // the toolbar picture of `command`, captioned `text`
    kPreviousDay,     // the cash editor's day-step pictures
    kNextDay,
  };
  Kind kind = Kind::kButton;
  std::string text;
  std::optional<Command> command = std::nullopt;  // a picture's command
};

struct HelpSection {
  std::string heading;  // empty: the section continues the one before
  std::vector<HelpButton> buttons;
  std::string text;
};

struct HelpPage {
  HelpScreen screen;
  const char* name;     // the screen's name, also its objectName
  const char* caption;  // the window caption
  bool resizable;       // only the clipboard help can be resized
  std::vector<HelpSection> sections;
};

const HelpPage& HelpPageOf(HelpScreen screen);
const std::vector<HelpPage>& AllHelpPages();

}  // namespace mirubo
