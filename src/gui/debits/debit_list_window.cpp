/*
 * Shows a non-modal list of debits of one of two kinds: upcoming debits, or the debits posted at
 * start-up. The window's object name depends on its kind. The entry functions find an open window
 * of that kind among the main window's direct children and reuse it. Otherwise they create one.
 * Each then loads the model, redraws and shows the window, which deletes itself when closed.
 * Redraw guards against running inside itself. When the model asks for a screen to open, Redraw
 * schedules that screen instead of drawing.
 */
#include "debits/debit_list_window.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>

#include "session/qt_text.h"
#include "session/screen_context.h"
#include "session/window_placement.h"

namespace mirubo {

namespace {

// The offset of the upcoming list from the main window, in twips.
constexpr int kPlaceDownTwips = 600;
constexpr int kPlaceRightTwips = 400;
// 起動時の引落 stands lower, so that 引落予定 opened with it leaves it in sight.
constexpr int kPostedPlaceDownTwips = 3000;
// The offset of the posted list, further right.
constexpr int kPostedPlaceRightTwips = 1400;
constexpr int kMargin = 120;
constexpr int kRowTwips = 270;
constexpr int kVisibleRows = 16;
constexpr int kScrollBarTwips = 300;
// The seven column widths in twips add up to 15300. The last column holds the notes.
constexpr int kColumnTwips[kDebitListColumns] = {500, 1300, 2900, 1100, 1500, 1400, 6600};
const QColor kWarningInk(176, 0, 0);

// The object name is how OpenWindow finds an open window again, so each kind needs its own.
const char* ObjectNameOf(DebitListModel::Kind kind) {
  return kind == DebitListModel::Kind::kUpcoming ? "HikiotosiYotei" : "KidouHikiotosi";
}

// The open window of `kind`, else null.
DebitListWindow* OpenWindow(ScreenContext& context, DebitListModel::Kind kind) {
  // Without a main window no earlier window can be found, so a new one is always made.
  if (context.mainWindow == nullptr) return nullptr;
  return context.mainWindow->findChild<DebitListWindow*>(ObjectNameOf(kind),
                                                         Qt::FindDirectChildrenOnly);
}

void ShowWindow(DebitListWindow* window) {
  // A closed window deletes itself, so a later call must look it up again rather than keep a
  // pointer to it.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setModal(false);
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

DebitListWindow::DebitListWindow(ScreenContext& context, DebitListModel::Kind kind,
                                 QWidget* parent)
    : QDialog(parent),
      context_(context),
      model_(context.session, context.dialogs, kind),
      binding_(this, model_, [this] { Redraw(); }) {
  setObjectName(ObjectNameOf(kind));
  setWindowTitle(Q(model_.Title()));
  BuildControls();
  const bool upcoming = kind == DebitListModel::Kind::kUpcoming;
  PlaceAtOffset(this, context.mainWindow, upcoming ? kPlaceDownTwips : kPostedPlaceDownTwips,
                upcoming ? kPlaceRightTwips : kPostedPlaceRightTwips);
}

int DebitListWindow::Px(int twips) const { return TwipsToPixels(this, twips); }

void DebitListWindow::BuildControls() {
  std::vector<int> widths;
  int gridTwips = 0;
  for (int twips : kColumnTwips) {
    widths.push_back(Px(twips));
    gridTwips += twips;
  }
  // The sixth column holds the balance after the debit (an amount), or what became of it.
  const bool upcoming = model_.kind() == DebitListModel::Kind::kUpcoming;
  // Columns 0 and 3 always hold numbers. Column 5 holds a number only in the upcoming list.
  grid_ = binding_.CreateGrid(1, widths, {true, false, false, true, false, upcoming, false},
                              Px(kRowTwips),
                              {QString(), QStringLiteral("12月31日(水)"), QString(),
                               QString::fromUtf8(kWidestGridAmount), QString(),
                               upcoming ? QString::fromUtf8(kWidestGridAmount)
                                        : QStringLiteral("引落できません"),
                               QString()});
  // The width adds room for a scroll bar beside 16 visible rows.
  binding_.PlaceGrid(Px(kMargin), Px(kMargin), Px(gridTwips + kScrollBarTwips), kVisibleRows);
  // At a large display scale the notes column gives up what would run past the screen's edge.
  if (const QScreen* display = screen()) {
    // For example, a grid 1200 px wide with room for 1000 and a 600 px notes column narrows that
    // column to 400 and the grid to 1000. The column never goes below 1500 twips, so the grid can
    // still stay wider than the room.
    const int room = display->availableGeometry().width() - 2 * Px(kMargin) - 16;
    const int notes = grid_->columnCount() - 1;
    const int over = grid_->width() - room;
    if (over > 0) {
      const int narrowed = std::max(grid_->columnWidth(notes) - over, Px(1500));
      grid_->resize(grid_->width() - (grid_->columnWidth(notes) - narrowed), grid_->height());
      grid_->setColumnWidth(notes, narrowed);
    }
  }
  grid_->setToolTip(QStringLiteral("Enter: 引落の設定を開く　Esc: 閉じる"));

  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("lbl_goukei"));
  // The summary sits just under the grid and is as wide as it.
  summary_->move(grid_->x(), grid_->y() + grid_->height() + Px(kMargin / 2));
  summary_->resize(grid_->width(), Px(kRowTwips));

  int bottom = summary_->y() + summary_->height();
  if (model_.kind() == DebitListModel::Kind::kUpcoming) {
    atStartUp_ = new QCheckBox(QString::fromUtf8(kShowAtStartUpCaption), this);
    atStartUp_->setObjectName(QStringLiteral("chk_kidou"));
    atStartUp_->move(grid_->x(), bottom + Px(kMargin / 2));
    atStartUp_->adjustSize();
    connect(atStartUp_, &QCheckBox::toggled, this, [this](bool on) {
      // setChecked in Redraw also emits toggled. Redraw sets `redrawing_` first, so that emission
      // is ignored here.
      if (redrawing_) return;
      model_.SetShowAtStartUp(on);
      Redraw();
    });
    bottom = atStartUp_->y() + atStartUp_->height();
  }

  auto* close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
  close->setObjectName(QStringLiteral("cmd_close"));
  close->setAutoDefault(false);
  close->adjustSize();
  // The close button is right-aligned to the grid, and its bottom lines up with the lowest
  // control.
  close->move(grid_->x() + grid_->width() - close->width(), bottom - close->height());
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // The dialog's size is fixed to the controls with one margin on the right and below.
  setFixedSize(grid_->x() + grid_->width() + Px(kMargin), bottom + Px(kMargin));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

bool DebitListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (std::optional<bool> handled = binding_.FilterEvent(watched, event)) return *handled;
  return QDialog::eventFilter(watched, event);
}

void DebitListWindow::Redraw() {
  // Anything that calls Redraw again while it is running is dropped.
  if (redrawing_) return;
  redrawing_ = true;
  if (std::optional<ScreenId> screen = model_.TakeScreenToOpen()) {
    OpenScreenLater(context_, *screen);
    // `redrawing_` is cleared before close(), since closing deletes the window.
    redrawing_ = false;
    // 引落予定 is worked out afresh once the debit is changed; the start's list stays.
    if (model_.kind() == DebitListModel::Kind::kUpcoming) close();
    return;
  }
  binding_.BeginRedraw();
  binding_.ShowGridTexts(model_.GridRows());
  constexpr int kNoteColumn = kDebitListColumns - 1;
  // Model rows are counted from 1 and grid rows from 0.
  for (int row = 1; row <= model_.RowCount(); ++row) {
    // A note longer than its column is read whole from its tip.
    if (QTableWidgetItem* note = grid_->item(row - 1, kNoteColumn)) {
      note->setToolTip(note->text());
    }
    if (!model_.Warned(row)) continue;
    // A warned row shows columns 5 and 6 in the warning colour.
    for (int column = 5; column <= kNoteColumn; ++column) {
      if (QTableWidgetItem* item = grid_->item(row - 1, column)) item->setForeground(kWarningInk);
    }
  }
  binding_.ShowCurrentCellAndSelection();
  binding_.ShowScroll();
  summary_->setText(Q(model_.Summary()));
  if (atStartUp_ != nullptr) atStartUp_->setChecked(model_.ShowAtStartUp());
  binding_.EndRedraw();
  redrawing_ = false;
}

void RunUpcomingDebits(ScreenContext& context) {
  // An open list is worked out again: the debits may have changed since.
  DebitListWindow* window = OpenWindow(context, DebitListModel::Kind::kUpcoming);
  if (window == nullptr) {
    window = new DebitListWindow(context, DebitListModel::Kind::kUpcoming, context.mainWindow);
  }
  // The list is worked out again even when the window was already open.
  window->model().OpenUpcoming();
  window->Redraw();
  ShowWindow(window);
}

// Nothing is shown unless the session asks for the list at start-up and the model reports a debit
// due soon. Otherwise the new window is deleted unseen.
void ShowUpcomingDebitsAtStartUp(ScreenContext& context) {
  if (!UpcomingDebitsAtStartUp(context.session)) return;
  auto* window = new DebitListWindow(context, DebitListModel::Kind::kUpcoming, context.mainWindow);
  window->model().OpenUpcoming();
  if (!window->model().DueSoon()) {
    delete window;
    return;
  }
  window->Redraw();
  ShowWindow(window);
}

void ShowPostedDebits(ScreenContext& context, const CatchUpReport& report) {
  // An empty report opens no window.
  if (report.outcomes.empty()) return;
  DebitListWindow* window = OpenWindow(context, DebitListModel::Kind::kPosted);
  if (window == nullptr) {
    window = new DebitListWindow(context, DebitListModel::Kind::kPosted, context.mainWindow);
  }
  // The posted list is filled from `report` rather than worked out.
  window->model().ShowPosted(report);
  window->Redraw();
  ShowWindow(window);
}

}  // namespace mirubo
