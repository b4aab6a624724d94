#include "session/focus_applier.h"

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QWidget>

namespace mirubo {

namespace {

// Breadth first, so a control of `root` itself wins over one deeper down, and never into a
// window of its own.
QWidget* FindControl(QWidget* root, const QString& name) {
  QList<QWidget*> level{root};
  while (!level.isEmpty()) {
    QList<QWidget*> next;
    for (QWidget* parent : level) {
      for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow()) continue;
        if (widget->objectName() == name) return widget;
        next.append(widget);
      }
    }
    level = next;
  }
  return nullptr;
}

// The control in one of the shown floating windows that `owner` owns.
QWidget* FindInOwnedWindows(const QWidget* owner, const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    const QWidget* parent = window->parentWidget();
    if (!window->isVisible() || parent == nullptr || parent->window() != owner) continue;
    if (QWidget* control = FindControl(window, name)) return control;
  }
  return nullptr;
}

}  // namespace

void ApplyFocus(QWidget* screen, const FocusTarget& target) {
  const QString name =
      QString::fromUtf8(target.control.data(), static_cast<qsizetype>(target.control.size()));
  QWidget* control = FindControl(screen, name);
  if (control == nullptr) control = FindInOwnedWindows(screen->window(), name);
  if (control == nullptr) return;
  if (target.selectText) {
    if (auto* text = qobject_cast<QLineEdit*>(control)) text->selectAll();
  }
  control->setFocus(Qt::OtherFocusReason);
  // Asked for even when the window seems active: a floating window just shown may still be
  // taking the activation, and the later request wins.
  QWidget* window = control->window();
  if (window->isVisible() && QApplication::activeModalWidget() == nullptr) window->activateWindow();
}

}  // namespace mirubo
