#pragma once

// A look over every control of a shown window, as a person checks a screen: nothing stands
// outside the window, no caption is cut by its control, every text is readable on its ground.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace mirubo {

namespace window_check {

// Contrast of two colours as the web's accessibility rules measure it: 1 (none) to 21.
inline double Contrast(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour a widget's text stands on: its own ground when it paints one, else the ground of the
// nearest ancestor that does.
inline QColor GroundOf(const QWidget* widget) {
  if (qobject_cast<const QPushButton*>(widget) != nullptr) {
    return widget->palette().color(QPalette::Button);
  }
  if (qobject_cast<const QLineEdit*>(widget) != nullptr) {
    return widget->palette().color(QPalette::Base);
  }
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (w->autoFillBackground() || w->isWindow()) return w->palette().color(w->backgroundRole());
  }
  return widget->palette().color(QPalette::Window);
}

inline bool InsideScrollArea(const QWidget* widget, const QWidget* window) {
  for (const QWidget* w = widget->parentWidget(); w != nullptr && w != window; w = w->parentWidget()) {
    if (qobject_cast<const QAbstractScrollArea*>(w) != nullptr) return true;
  }
  return false;
}

inline QString Name(const QWidget* widget) {
  return widget->objectName().isEmpty() ? QString(widget->metaObject()->className())
                                        : widget->objectName();
}

}  // namespace window_check

// What `window` (shown) shows wrongly, one line a fault; empty when all is well.
inline std::vector<std::string> WindowFaults(QWidget* window) {
  using namespace window_check;
  constexpr double kLeastContrast = 3.0;  // large interface text
  std::vector<std::string> faults;
  auto fault = [&](const QWidget* w, const QString& what) {
    faults.push_back((Name(window) + " / " + Name(w) + ": " + what).toStdString());
  };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->isWindow() || InsideScrollArea(w, window)) continue;
    const QRect placed(w->mapTo(window, QPoint(0, 0)), w->size());
    if (!window->rect().contains(placed)) {
      fault(w, QString("outside the window (%1,%2 %3x%4 in %5x%6)")
                   .arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())
                   .arg(window->width()).arg(window->height()));
    }
    if (!w->isEnabled()) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->pixmap().isNull() && !label->wordWrap() && !label->text().isEmpty()) {
        text = label->text();
        const QSize needed = label->sizeHint();
        if (needed.width() > label->width() + 1 || needed.height() > label->height() + 1) {
          fault(w, "「" + text + "」 cut");
        }
      }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
      text = button->text();
      const int needed = qobject_cast<QPushButton*>(w) != nullptr
                             ? w->fontMetrics().horizontalAdvance(QString(text).remove('&')) + 6
                             : w->sizeHint().width();
      if (needed > w->width() + 1) fault(w, "「" + text + "」 cut");
    } else if (auto* box = qobject_cast<QGroupBox*>(w); box && !box->title().trimmed().isEmpty()) {
      text = box->title();
      if (w->fontMetrics().horizontalAdvance(text) + 12 > w->width()) fault(w, "「" + text + "」 cut");
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      text = edit->text().isEmpty() ? QStringLiteral(" ") : edit->text();
    }
    if (!text.isEmpty()) {
      const QColor ink = w->palette().color(w->foregroundRole());
      if (Contrast(ink, GroundOf(w)) < kLeastContrast) {
        fault(w, QString("「%1」 hard to read (%2 on %3)").arg(text, ink.name(), GroundOf(w).name()));
      }
    }
    if (auto* table = qobject_cast<QTableWidget*>(w)) {
      const QColor base = table->palette().color(QPalette::Base);
      const QColor ink = table->palette().color(QPalette::Text);
      for (int r = 0; r < std::min(table->rowCount(), 40); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
          const QTableWidgetItem* item = table->item(r, c);
          if (item == nullptr || item->text().trimmed().isEmpty()) continue;
          // Right-aligned amounts are drawn without their blank padding (NumberCellDelegate).
          const QString shown =
              (item->textAlignment() & Qt::AlignRight) ? item->text().trimmed() : item->text();
          const int textWidth = QFontMetrics(item->font()).horizontalAdvance(shown);
          // The item view leaves a margin of the style's focus frame on each side.
          if (!table->isColumnHidden(c) && textWidth + 6 > table->columnWidth(c)) {
            fault(w, QString("cell %1,%2 「%3」 cut (%4 > %5)")
                         .arg(r).arg(c).arg(item->text()).arg(textWidth + 6).arg(table->columnWidth(c)));
          }
          const QColor ground = item->background().style() == Qt::NoBrush ? base : item->background().color();
          const QColor itemInk = item->foreground().style() == Qt::NoBrush ? ink : item->foreground().color();
          if (Contrast(itemInk, ground) < kLeastContrast) {
            fault(w, QString("cell %1,%2 「%3」 hard to read").arg(r).arg(c).arg(item->text()));
          }
        }
      }
    }
  }
  return faults;
}

}  // namespace mirubo
