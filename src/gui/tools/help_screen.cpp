/*
 * Builds a help dialog from a HelpPage and shows it modally over the main window. Each section may
 * start with a bold heading that spans both grid columns. It then fills one grid row, with inert
 * copies of the buttons it explains on the left and its wrapped explanation at a fixed width on
 * the right. A resizable page puts the grid in a scroll area inside a sizeable frame; any other
 * page gets the fixed dialog frame.
 */
#include "tools/help_screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "session/dialog_frame.h"
#include "session/screen_context.h"
#include "session/window_placement.h"

namespace mirubo {

namespace {

// The width of the explanations, in twips.
constexpr int kTextWidthTwips = 6600;

// Builds one display-only copy by kind: a push button with the text, a 24 by 24 tool button with
// the command's picture, or a left or right arrow for the day buttons. The text becomes the
// tooltip for the non-push kinds. The icon stays empty unless both the picture callback and the
// button's command are set.
QWidget* CopyOf(const HelpButton& button, const CommandPicture& picture, QWidget* parent) {
  QAbstractButton* copy = nullptr;
  switch (button.kind) {
    case HelpButton::Kind::kButton:
      copy = new QPushButton(QString::fromStdString(button.text), parent);
      break;
    case HelpButton::Kind::kCommandPicture: {
      auto* tool = new QToolButton(parent);
      tool->setIcon(picture && button.command ? picture(*button.command) : QIcon());
      tool->setIconSize(QSize(24, 24));
      tool->setToolTip(QString::fromStdString(button.text));
      copy = tool;
      break;
    }
    case HelpButton::Kind::kPreviousDay:
    case HelpButton::Kind::kNextDay: {
      auto* tool = new QToolButton(parent);
      tool->setArrowType(button.kind == HelpButton::Kind::kPreviousDay ? Qt::LeftArrow
                                                                       : Qt::RightArrow);
      tool->setToolTip(QString::fromStdString(button.text));
      copy = tool;
      break;
    }
  }
  // A copy only shows the button it explains: drawn as the button looks (in colour, not greyed
  // out as a disabled one), it takes neither clicks nor the focus.
  copy->setAttribute(Qt::WA_TransparentForMouseEvents);
  copy->setFocusPolicy(Qt::NoFocus);
  return copy;
}

}  // namespace

HelpScreenDialog::HelpScreenDialog(const HelpPage& page, const CommandPicture& picture,
                                   QWidget* parent)
    : QDialog(parent) {
  setObjectName(page.name);
  setWindowTitle(page.caption);

  auto* body = new QWidget;
  auto* grid = new QGridLayout(body);
  // Column 1 is kept at least as wide as the explanations so short texts do not narrow the layout.
  grid->setColumnMinimumWidth(1, TwipsToPixels(this, kTextWidthTwips));
  grid->setVerticalSpacing(4);
  int row = 0;
  for (const HelpSection& section : page.sections) {
    // A section with an empty heading gets no heading row, and its buttons and text take the next
    // row directly.
    if (!section.heading.empty()) {
      auto* heading = new QLabel(QString::fromStdString("■ " + section.heading), body);
      QFont bold = heading->font();
      bold.setBold(true);
      heading->setFont(bold);
      // The heading spans one row and both columns, and row moves on so the section's content goes
      // below it.
      grid->addWidget(heading, row++, 0, 1, 2);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (const HelpButton& button : section.buttons) buttons->addWidget(CopyOf(button, picture, body));
    buttons->addStretch(1);
    // The buttons share the text's row, aligned to the top, and row only advances after the text
    // is added.
    grid->addLayout(buttons, row, 0, Qt::AlignTop);
    auto* text = new QLabel(QString::fromStdString(section.text), body);
    text->setWordWrap(true);
    // With the width fixed and word wrap on, a longer explanation grows the row's height and never
    // its width.
    text->setFixedWidth(TwipsToPixels(this, kTextWidthTwips));
    grid->addWidget(text, row++, 1, Qt::AlignTop);
  }

  auto* layout = new QVBoxLayout(this);
  if (page.resizable) {
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(body);
    // The body follows the scroll area's width, and only its height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The first size is the body's preferred size plus 24 pixels each way, so a page that fits
    // opens without scroll bars.
    resize(body->sizeHint() + QSize(24, 24));
  } else {
    layout->addWidget(body);
    UseFixedDialogFrame(this);
  }
}

void RunHelpScreen(ScreenContext& context, HelpScreen screen, const CommandPicture& picture) {
  // The dialog lives on the stack, and exec blocks until it is closed with its close box.
  HelpScreenDialog dialog(HelpPageOf(screen), picture, context.mainWindow);
  PlaceAtOffset(&dialog, context.mainWindow, 0, 0);
  dialog.exec();
}

}  // namespace mirubo
