/*
 * Shows the session clipboard's entries in a floating tool window whose grid is driven by a
 * ClipboardModel through a GridBinding. The constructor turns the model's twip column widths into
 * pixels and builds the grid. ShowClipboard refreshes the grid and places a hidden window from the
 * stored settings, and closeEvent writes the place back. Redraw is the binding's redraw callback:
 * it refills the grid and fixes its size, then acts on the model's last click result. eventFilter
 * takes Esc and kClipboardKey on the grid and passes every other event to the binding first.
 */
#include "tools/clipboard_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "session/dialog_frame.h"
#include "session/number_cells.h"
#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"
#include "session/window_position.h"

namespace mirubo {

namespace {

// Each grid row is 240 twips high, which is 16 pixels at 96 dpi.
constexpr int kRowHeightTwips = 240;

// Converts pixels to twips, rounding, and clamps the result into int16_t so a far-off position
// cannot wrap around. For example, 40 pixels at 96 dpi gives 40 * 1440 / 96 = 600 twips.
int16_t PixelsToSetting(int pixels, double dpi) {
  const int twips = qRound(pixels * 1440.0 / dpi);
  return static_cast<int16_t>(std::clamp<int>(twips, std::numeric_limits<int16_t>::min(),
                                              std::numeric_limits<int16_t>::max()));
}

}  // namespace

// binding_ is declared after model_ and cashDayChanged_, so both are already built when the
// binding receives the model and the Redraw callback.
ClipboardWindow::ClipboardWindow(ScreenContext& context, std::function<DayRecord*()> cashDay,
                                 std::function<void()> cashDayChanged, QWidget* owner)
    : context_(context),
      model_(context.session.clipboard, &context.dialogs, std::move(cashDay)),
      cashDayChanged_(std::move(cashDayChanged)),
      binding_(this, model_, [this] { Redraw(); }) {
  setObjectName(QStringLiteral("CLICP_FRM"));
  UseToolWindowFrame(this, owner);
  setWindowTitle(QStringLiteral("ミルボクリップボード"));

  const double dpi = LogicalDpi(this);
  std::vector<int> widths;
  // Column widths are stored in twips and converted with the window's logical dpi.
  for (int c = 0; c < ClipboardModel::kColumns; ++c) {
    widths.push_back(TwipsToPixels(model_.columnWidth(c), dpi));
  }
  clipGrid_ = binding_.CreateGrid(ClipboardModel::kDataRows, widths,
                                  {true, false, false, false, true, true},
                                  TwipsToPixels(kRowHeightTwips, dpi));
  // A clickable header lets a click on a header section reach the binding; the test that deletes
  // every entry from the number header relies on this.
  clipGrid_->horizontalHeader()->setSectionsClickable(true);
  binding_.ShowGridTexts(ClipboardModel::kDataRows);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The window takes the grid's fixed size, which Redraw sets.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(clipGrid_);
}

void ClipboardWindow::ShowClipboard() {
  model_.ShowClipboard();
  Redraw();
  // Placement happens only when the window is hidden, so showing an open window again leaves it
  // where the user moved it.
  if (!isVisible()) {
    const MasterRecord& master = context_.session.master;
    // Install values mean no place was ever stored, so the window goes beside the main window
    // instead, which needs a parent.
    if (master.clipboardTop == kClipboardInstallTopTwips &&
        master.clipboardLeft == kClipboardInstallLeftTwips && parentWidget() != nullptr) {
      PlaceBesideMainWindow(this, parentWidget()->window());
    } else {
      MoveToTwips(this, master.clipboardTop, master.clipboardLeft);
    }
  }
  show();
  raise();
}

void ClipboardWindow::CloseClipboard() { close(); }

void ClipboardWindow::closeEvent(QCloseEvent* event) {
  // Only a visible window stores its place, so closing a hidden window leaves the settings as they
  // are.
  if (isVisible()) {
    const double dpi = LogicalDpi(this);
    MasterRecord& master = context_.session.master;
    master.clipboardTop = PixelsToSetting(y(), dpi);
    master.clipboardLeft = PixelsToSetting(x(), dpi);
  }
  event->accept();
}

void ClipboardWindow::ShowAndTakeKeyboard() {
  ShowClipboard();
  TakeKeyboard();
}

void ClipboardWindow::TakeKeyboard() {
  activateWindow();
  clipGrid_->setFocus(Qt::OtherFocusReason);
}

// With no owner there is nowhere to return the keys, so nothing happens.
void ClipboardWindow::ReturnToOwner() {
  QWidget* owner = parentWidget();
  if (owner == nullptr) return;
  owner->window()->activateWindow();
  owner->setFocus(Qt::OtherFocusReason);
}

void ClipboardWindow::Redraw() {
  binding_.BeginRedraw();
  binding_.ShowGridTexts(ClipboardModel::kDataRows);
  const bool scrollBar = model_.scrollBarVisible();
  clipGrid_->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // The width is the frame on both sides plus every column, plus the style's scroll bar extent
  // when the bar is forced on.
  int width = 2 * clipGrid_->frameWidth();
  for (int c = 0; c < ClipboardModel::kColumns; ++c) width += clipGrid_->columnWidth(c);
  if (scrollBar) width += clipGrid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, clipGrid_);
  // The height always shows kVisibleRows rows whatever the number of entries; the scroll bar
  // reaches the rest.
  const int height = 2 * clipGrid_->frameWidth() + binding_.HeaderHeight() +
                     ClipboardModel::kVisibleRows * binding_.RowHeight();
  clipGrid_->setFixedSize(width, height);
  binding_.ShowScroll();
  binding_.ShowCurrentCellAndSelection();
  binding_.EndRedraw();

  // The result is read only after the grid shows the model's new state, so cashDayChanged_ runs
  // against a redisplayed clipboard.
  const ClipboardModel::ClickResult result = model_.TakeClickResult();
  if (result == ClipboardModel::ClickResult::kTransferred && cashDayChanged_) cashDayChanged_();
  // The keys stay here for the next line to transfer or delete, whatever the prompt and the
  // editor's redisplay did with the focus.
  if (result != ClipboardModel::ClickResult::kNothing && isVisible()) TakeKeyboard();
}

bool ClipboardWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == clipGrid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning true consumes the key, so the grid never acts on Esc or kClipboardKey.
    if (key == Qt::Key_Escape || key == kClipboardKey) {
      ReturnToOwner();
      return true;
    }
  }
  // An empty optional means the binding left the event alone, and the base class handles it.
  if (std::optional<bool> handled = binding_.FilterEvent(watched, event)) return *handled;
  return QWidget::eventFilter(watched, event);
}

}  // namespace mirubo
