#pragma once

class QDialog;
class QString;
class QLineEdit;
class QWidget;

// What the settings dialogs have in common.
namespace mirubo {

// A fixed dialog frame: no resizing, no minimise or maximise box, no help button, and wide enough
// for its whole title (FitTitleWidth when it is first shown).
void UseFixedDialogFrame(QDialog* dialog);

// A small window that belongs to `owner` (the main window): it stays above its owner while the
// owner is used, shows no task-bar entry and has a close box only, no minimise or maximise box.
void UseToolWindowFrame(QWidget* window, QWidget* owner);

// The width a window needs so that the title bar shows `title` whole: the title in the title-bar
// font, the window icon and the close box.
int TitleBarWidth(const QString& title);

// Widens `window`'s layout (or the window, when it has none) to TitleBarWidth, so its title is not
// cut. Call it once the layout is built; calling it again does no harm.
void FitTitleWidth(QWidget* window);

// A click into `box` selects its text, so that typing replaces the name.
void SelectAllOnClick(QLineEdit* box);

}  // namespace mirubo
