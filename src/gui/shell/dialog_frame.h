#pragma once

class QDialog;
class QLineEdit;
class QWidget;

// What the settings dialogs have in common.
namespace mirubo {

// A fixed dialog frame: no resizing, no minimise or maximise box, no help button.
void UseFixedDialogFrame(QDialog* dialog);

// A click into `box` selects its text, so that typing replaces the name.
void SelectAllOnClick(QLineEdit* box);

}  // namespace mirubo
