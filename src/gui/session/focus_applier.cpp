#include "session/focus_applier.h"

#include <QLineEdit>
#include <QList>
#include <QWidget>

namespace mirubo {

namespace {

// Breadth first, so a control of the screen itself wins over one deeper down, and never into a
// window of its own.
QWidget* FindControl(QWidget* screen, const QString& name) {
  QList<QWidget*> level{screen};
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

}  // namespace

void ApplyFocus(QWidget* screen, const FocusTarget& target) {
  QWidget* control = FindControl(
      screen, QString::fromUtf8(target.control.data(), static_cast<qsizetype>(target.control.size())));
  if (control == nullptr) return;
  if (target.selectText) {
    if (auto* text = qobject_cast<QLineEdit*>(control)) text->selectAll();
  }
  control->setFocus(Qt::OtherFocusReason);
}

}  // namespace mirubo
