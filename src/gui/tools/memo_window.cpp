#include "tools/memo_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFont>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "session/dialog_frame.h"
#include "session/screen_context.h"
#include "session/window_placement.h"
#include "session/window_position.h"

namespace mirubo {

namespace {

QFont MemoFont() {
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ 明朝"), QStringLiteral("MS Mincho"),
                    QStringLiteral("IPAMincho"), QStringLiteral("IPAexMincho"),
                    QStringLiteral("Noto Serif CJK JP")});
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(9.75);
  return font;
}

}  // namespace

MemoWindow::MemoWindow(ScreenContext& context, QWidget* focusTarget)
    : model_(context.session, context.dialogs), focusTarget_(focusTarget) {
  setObjectName(QStringLiteral("MEMO"));
  UseToolWindowFrame(this, context.mainWindow);
  // Shown with the editor or at a change of day, the memo leaves the keyboard where it is; the
  // editor hands it the focus when the user asks for the memo.
  setAttribute(Qt::WA_ShowWithoutActivating);

  text1_ = new QPlainTextEdit(this);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setFont(MemoFont());
  // The selection stays visible while the focus is elsewhere.
  QPalette palette = text1_->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  text1_->setPalette(palette);
  text1_->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text1_);

  connect(text1_->document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int added) {
            lastInsert_ = {position, added};
          });
  connect(text1_, &QPlainTextEdit::textChanged, this, [this] {
    if (loading_) return;
    KeepWithinSlot();
    model_.SetText(text1_->toPlainText().toStdString());
  });
}

void MemoWindow::KeepWithinSlot() {
  const QString text = text1_->toPlainText();
  if (MemoModel::Fits(text.toStdString())) return;
  // What was just typed or pasted is cut from its end until the memo fits; the rest stays.
  const int start = std::clamp(lastInsert_.first, 0, static_cast<int>(text.size()));
  const int end = std::clamp(start + lastInsert_.second, start, static_cast<int>(text.size()));
  int kept = end - start;
  while (kept > 0 && !MemoModel::Fits((text.left(start + kept) + text.mid(end)).toStdString())) {
    --kept;
  }
  QTextCursor cursor(text1_->document());
  cursor.setPosition(start + kept);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  loading_ = true;
  cursor.removeSelectedText();
  loading_ = false;
  text1_->setTextCursor(cursor);
  QApplication::beep();
}

void MemoWindow::OpenDayMemo() {
  const bool wasOpen = model_.isOpen();
  const Date shownDate = model_.memoDate();
  // The model has shown a memo it could not read or save.
  static_cast<void>(model_.OpenDayMemo());
  if (!wasOpen || shownDate != model_.memoDate()) {
    loading_ = true;
    text1_->setPlainText(QString::fromStdString(model_.text()));
    loading_ = false;
    setWindowTitle(QString::fromStdString(model_.caption()));
  }
  if (!wasOpen) {
    const MemoGeometry g = model_.geometry();
    const double dpi = LogicalDpi(this);
    resize(TwipsToPixels(g.width, dpi), TwipsToPixels(g.height, dpi));
    if (g.top == kMemoInstallTopTwips && g.left == kMemoInstallLeftTwips && parentWidget()) {
      PlaceBesideMainWindow(this, parentWidget()->window());
    } else {
      PlaceInside(this, QPoint(TwipsToPixels(g.left, dpi), TwipsToPixels(g.top, dpi)));
    }
  }
  show();
  raise();
}

void MemoWindow::SaveDayMemo() {
  if (!model_.isOpen()) return;
  // Place and size are the window's inside, as OpenDayMemo applies them, so a window saved and
  // opened again stands where it stood.
  const double dpi = LogicalDpi(this);
  const QPoint inside = InsidePosition(this);
  // The model has shown a memo it could not save.
  static_cast<void>(model_.SaveDayMemo({PixelsToTwips(inside.y(), dpi),
                                        PixelsToTwips(inside.x(), dpi), PixelsToTwips(width(), dpi),
                                        PixelsToTwips(height(), dpi)}));
  hide();
  emit closed();
}

void MemoWindow::closeEvent(QCloseEvent* event) {
  SaveDayMemo();
  event->accept();
}

bool MemoWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text1_ && event->type() == QEvent::FocusOut && focusTarget_ != nullptr &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    focusTarget_->setFocus(Qt::OtherFocusReason);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace mirubo
