#pragma once

#include <QDialog>
#include <QIcon>
#include <functional>

#include "tools/help_pages.h"

namespace mirubo {

struct ScreenContext;

// The picture of a main-window command (the toolbar's pictures).
using CommandPicture = std::function<QIcon(Command command)>;

// One help screen: its page's explanations, each beside disabled copies of the buttons it
// explains. It has no buttons of its own and closes with its close box.
class HelpScreenDialog : public QDialog {
  Q_OBJECT

 public:
  HelpScreenDialog(const HelpPage& page, const CommandPicture& picture, QWidget* parent = nullptr);
};

// Opens the help screen of `screen` modally at the main window's top-left corner.
void RunHelpScreen(ScreenContext& context, HelpScreen screen, const CommandPicture& picture);

}  // namespace mirubo
