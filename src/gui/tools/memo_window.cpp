#include "tools/memo_window.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFont>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "shell/screen_context.h"

namespace mirubo {

namespace {

double LogicalDpi(const QWidget* widget) {
  const QScreen* screen = widget->screen();
  return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

int TwipsToPixels(int twips, double dpi) { return qRound(twips * dpi / 1440.0); }
int PixelsToTwips(int pixels, double dpi) { return qRound(pixels * 1440.0 / dpi); }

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
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      model_(context.session, context.dialogs),
      focusTarget_(focusTarget) {
  setObjectName(QStringLiteral("MEMO"));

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

  connect(text1_, &QPlainTextEdit::textChanged, this, [this] {
    if (!loading_) model_.SetText(text1_->toPlainText().toStdString());
  });
}

void MemoWindow::OpenDayMemo() {
  const bool wasOpen = model_.isOpen();
  const Date shownDate = model_.memoDate();
  model_.OpenDayMemo();
  if (!wasOpen || shownDate != model_.memoDate()) {
    loading_ = true;
    text1_->setPlainText(QString::fromStdString(model_.text()));
    loading_ = false;
    setWindowTitle(QString::fromStdString(model_.caption()));
  }
  if (!wasOpen) {
    const MemoGeometry g = model_.geometry();
    const double dpi = LogicalDpi(this);
    move(TwipsToPixels(g.left, dpi), TwipsToPixels(g.top, dpi));
    resize(TwipsToPixels(g.width, dpi), TwipsToPixels(g.height, dpi));
  }
  show();
  raise();
}

void MemoWindow::SaveDayMemo() {
  if (!model_.isOpen()) return;
  // The place is the frame's corner, as move() takes it; the size is the window's inside, so a
  // window saved and opened again keeps its size.
  const double dpi = LogicalDpi(this);
  model_.SaveDayMemo({PixelsToTwips(y(), dpi), PixelsToTwips(x(), dpi), PixelsToTwips(width(), dpi),
                      PixelsToTwips(height(), dpi)});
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
