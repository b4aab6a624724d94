/*
 * Frame and text-box helpers shared by the settings dialogs. UseFixedDialogFrame sets the window
 * flags and, when the dialog already has a layout, fixes that layout to its size hint.
 * SelectAllOnClick attaches a filter that selects a box's whole text after a mouse click gives it
 * the focus.
 */
#include "shell/dialog_frame.h"

#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QLayout>
#include <QLineEdit>
#include <QObject>
#include <QTimer>

namespace mirubo {

namespace {

class SelectOnClickFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Reacts only to focus gained by a mouse click; Tab focus is left alone.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
      auto* box = static_cast<QLineEdit*>(watched);
      // After the click has placed the cursor, which would otherwise undo the selection.
      QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    // Returning false lets the box still handle the focus event.
    return false;
  }
};

}  // namespace

void UseFixedDialogFrame(QDialog* dialog) {
  dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // The size constraint is set only when the layout exists, so callers call this after setting the
  // dialog's layout.
  if (dialog->layout() != nullptr) dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The filter is parented to the box and is deleted with it.
void SelectAllOnClick(QLineEdit* box) { box->installEventFilter(new SelectOnClickFilter(box)); }

}  // namespace mirubo
