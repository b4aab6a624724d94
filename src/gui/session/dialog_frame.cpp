#include "session/dialog_frame.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QObject>
#include <QSpacerItem>
#include <QTimer>
#include <algorithm>

namespace mirubo {

namespace {

class SelectOnClickFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
      auto* box = static_cast<QLineEdit*>(watched);
      // After the click has placed the cursor, which would otherwise undo the selection.
      QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return false;
  }
};

}  // namespace

// Fits a window's width to its title just before it is first shown, once its layout is complete.
class FitTitleOnShow : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* window = static_cast<QWidget*>(watched);
      FitTitleWidth(window);
      if (window->layout() != nullptr) window->layout()->activate();
    }
    return false;
  }
};

// Room in a title bar beside the title: the window icon, the close box and the frame's margins.
constexpr int kTitleBarExtraPixels = 96;
// The spacer that widens a layout to its window's title.
constexpr const char* kTitleStrutName = "mirubo_title_strut";
// Set on a window whose width follows its title.
constexpr const char* kFitsTitleName = "mirubo_fits_title";

void UseFixedDialogFrame(QDialog* dialog) {
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint);
  if (dialog->layout() != nullptr) dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
  if (!dialog->property(kFitsTitleName).toBool()) {
    dialog->installEventFilter(new FitTitleOnShow(dialog));
    dialog->setProperty(kFitsTitleName, true);
  }
}

void UseToolWindowFrame(QWidget* window, QWidget* owner) {
  window->setParent(
      owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

int TitleBarWidth(const QString& title) {
  const QFont font = QApplication::font("QMdiSubWindowTitleBar");
  return QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtraPixels;
}

void FitTitleWidth(QWidget* window) {
  const int width = TitleBarWidth(window->windowTitle());
  QLayout* layout = window->layout();
  if (layout == nullptr) {
    window->setMinimumWidth(std::max(window->minimumWidth(), width));
    return;
  }
  // A zero-height spacer as wide as the title bar needs; a longer title later adds a wider one.
  if (layout->property(kTitleStrutName).toInt() >= width) return;
  auto* strut = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    grid->addItem(strut, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
  } else {
    layout->addItem(strut);
  }
  layout->setProperty(kTitleStrutName, width);
}

void SelectAllOnClick(QLineEdit* box) { box->installEventFilter(new SelectOnClickFilter(box)); }

}  // namespace mirubo
