/*
 * Edits the automatic debits through DebitEditorModel. Each user action reaches the model, through
 * GridBinding or through the day and count boxes, and is followed by Redraw, which copies the
 * model's state into every control. The model and the binding both get Redraw as their callback,
 * so a change that starts inside them redraws too. The constructor opens the editor in the model
 * before the first redraw. FinishScreen and the destructor both close it, and FinishScreen first
 * settles any count that is half typed.
 */
#include "debits/debit_editor_screen.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

#include "session/entry_keys.h"
#include "session/qt_text.h"
#include "session/row_box.h"
#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"

namespace mirubo {

namespace {

// Places on the form, in twips.
constexpr int kGridLeft = 150;
// The grid's top edge on the form, in twips.
constexpr int kGridTop = 300;
// The height of one grid row, in twips.
constexpr int kRowTwips = 270;
// The width of each pick list, in twips.
constexpr int kListWidth = 2000;
// How many characters the minor-item box holds.
constexpr int kItemChars = 12;

}  // namespace

// `binding_` is given `model_`, so `model_` has to be built first. The header declares it first,
// which makes this so.
DebitEditorScreen::DebitEditorScreen(ScreenContext& context, QWidget* parent)
    : LedgerScreen(parent),
      context_(context),
      model_(context.session, context.dialogs, [this] { Redraw(); }),
      binding_(this, model_, [this] { Redraw(); }) {
  setObjectName(QStringLiteral("Form11"));
  setWindowTitle(QString::fromUtf8(kDebitEditorCaption));
  BuildControls();
  BuildMenus();
  // The main window hands the opened screen the focus; typing starts in the grid.
  setFocusProxy(debitGrid_);
  // The stored debits are loaded before the first Redraw, so the grid shows them from the start.
  model_.OpenDebitEditor();
  Redraw();
}

DebitEditorScreen::~DebitEditorScreen() { model_.CloseDebitEditor(); }

// Returning false tells the caller to keep the screen open.
bool DebitEditorScreen::FinishScreen() {
  // A count half typed is taken, or refused with the screen kept open on it.
  if (!model_.KeepTypedCount(countText_->text().toStdString())) {
    Redraw();
    return false;
  }
  model_.CloseDebitEditor();
  return true;
}

// Either list change makes the model refresh its pick lists, then redraws them.
void DebitEditorScreen::CategoriesChanged() {
  model_.ListsChanged();
  Redraw();
}

void DebitEditorScreen::AccountNamesChanged() {
  model_.ListsChanged();
  Redraw();
}

// Converts twips to pixels for this widget's display.
int DebitEditorScreen::Px(int twips) const { return TwipsToPixels(this, twips); }

// ---- building ----

void DebitEditorScreen::BuildMenus() {
  menuBar_ = CreateScreenMenuBar(QStringLiteral("Form11_menu"));
  AddHelpCommand(menuBar_, context_, HelpScreen::kAutoDebits);
  // Back and exit are added last, after help.
  AddBackAndExit(menuBar_);
}

// The grid must be built and placed first, because the pick lists, the minor box and the row boxes
// are positioned from its columns and rows.
void DebitEditorScreen::BuildControls() {
  std::vector<int> widths;
  std::vector<bool> numberColumns;
  std::vector<QString> widest;
  for (int c = 0; c < kDebitGridColumns; ++c) {
    widths.push_back(Px(kDebitColumnTwips[c]));
    // Column 0 and the day, amount and count columns hold numbers.
    numberColumns.push_back(c == 0 || c == kDebitDayColumn || c == kDebitAmountColumn ||
                            c == kDebitCountColumn);
    // Only the amount column gets a sample of its widest text.
    widest.push_back(c == kDebitAmountColumn ? QString::fromUtf8(kWidestGridAmount) : QString());
  }
  debitGrid_ = binding_.CreateGrid(kDebitGridRows, widths, numberColumns, Px(kRowTwips), widest);
  int gridWidth = 0;
  // The column widths are added up in twips and converted once, so rounding is not repeated per
  // column.
  for (int twips : kDebitColumnTwips) gridWidth += twips;
  binding_.PlaceGrid(Px(kGridLeft), Px(kGridTop), Px(gridWidth), kDebitGridRows);
  // A click on the header "No." selects every row, so the delete prompt asks for them all.
  debitGrid_->horizontalHeader()->setSectionsClickable(true);

  // The lists open just below the grid header and are 10 rows tall.
  const int listTop = Px(kGridTop) + binding_.HeaderHeight();
  binding_.CreatePickLists(
      {binding_.ColumnLeft(kDebitMajorColumn), binding_.ColumnLeft(kDebitMiddleColumn),
       binding_.ColumnLeft(kDebitDestinationColumn)},
      listTop, Px(kListWidth), 10 * binding_.RowHeight());
  // The minor-item box is limited to kNameFieldBytes and writes to the minor column.
  binding_.CreateMinorItemBox(QStringLiteral("ＯＫ(&O)"), QStringLiteral("cmd_syokmk"), kItemChars,
                              Px(3600), Px(1000), kDebitMinorColumn, kNameFieldBytes);

  // The day box has both OK and cancel. It is shown and hidden only by Redraw.
  const TextRowBox day =
      CreateTextRowBox(this,
                       {.title = QStringLiteral("自動引落日の設定"),
                        .objectName = QStringLiteral("frm_yymmdd"),
                        .prompts = {QStringLiteral("自動引落日を入力して下さい。")},
                        .textName = QStringLiteral("txt_yymmdd"),
                        .maxLength = 2,
                        .okName = QStringLiteral("cmd_yymmdd_ok_0"),
                        .cancelName = QStringLiteral("cmd_yymmdd_ok_1"),
                        .size = QSize(Px(3400), Px(1500))},
                       this);
  dayBox_ = day.box;
  dayText_ = day.text;
  // The OK and cancel clicks do the same as Enter and Esc do in the day text, handled in
  // eventFilter.
  connect(day.ok, &QPushButton::clicked, this, [this] {
    model_.AcceptDay(dayText_->text().toStdString());
    Redraw();
  });
  connect(day.cancel, &QPushButton::clicked, this, [this] {
    model_.CancelDay();
    Redraw();
  });

  // The count box has no cancel button: its OK stands beside the text.
  const TextRowBox count = CreateTextRowBox(this,
                                            {.title = QStringLiteral("引落回数(0～99)"),
                                             .objectName = QStringLiteral("frm_kaisu"),
                                             .prompts = {QStringLiteral("無限：９９")},
                                             .textName = QStringLiteral("txt_kaisu"),
                                             .maxLength = 2,
                                             .okName = QStringLiteral("cmd_kaisu_ok"),
                                             .cancelName = QString(),
                                             .size = QSize(Px(2600), Px(1200))},
                                            this);
  countBox_ = count.box;
  countText_ = count.text;
  // The count OK click does the same as Enter does in the count text.
  connect(count.ok, &QPushButton::clicked, this, [this] {
    model_.AcceptCount(countText_->text().toStdString());
    Redraw();
  });
}

// ---- events ----

bool DebitEditorScreen::eventFilter(QObject* watched, QEvent* event) {
  // GridBinding handles the event whenever it returns a value. Only events it leaves fall through
  // to the day and count boxes.
  if (std::optional<bool> handled = binding_.FilterEvent(watched, event)) return *handled;
  if (event->type() == QEvent::KeyPress && (watched == dayText_ || watched == countText_)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Any other key returns false, so the line edit still gets the typed digits.
    if (!IsEnterKey(key) && key != Qt::Key_Escape) return false;
    if (watched == dayText_) {
      IsEnterKey(key) ? model_.AcceptDay(dayText_->text().toStdString()) : model_.CancelDay();
    } else {
      // Esc in the count box calls CountEscape rather than a cancel, since that box has no cancel
      // button.
      IsEnterKey(key) ? model_.AcceptCount(countText_->text().toStdString()) : model_.CountEscape();
    }
    Redraw();
    return true;
  }
  return LedgerScreen::eventFilter(watched, event);
}

void DebitEditorScreen::keyPressEvent(QKeyEvent* event) {
  // A key that reaches the window itself ends the entry as a key in the grid does.
  if (EndsEntryAtWindow(this, event)) {
    model_.GridOtherKey();
    Redraw();
  }
  LedgerScreen::keyPressEvent(event);
}

// ---- redraw ----

void DebitEditorScreen::Redraw() {
  binding_.BeginRedraw();
  binding_.ShowGridTexts(kDebitGridRows);
  binding_.ShowCurrentCellAndSelection();
  binding_.ShowScroll();
  binding_.ShowPickLists();
  binding_.ShowMinorItemBox();

  const int row = model_.Cursor().Row();
  // The text is filled and selected only when the box first appears. Later redraws then leave the
  // user's typing alone.
  if (model_.DayBoxVisible() && !dayBox_->isVisible()) {
    dayText_->setText(Q(model_.DayText()));
    dayText_->selectAll();
    PlaceBesideRow(dayBox_, debitGrid_, row, binding_.ColumnLeft(kDebitDayColumn));
    dayBox_->raise();
  }
  dayBox_->setVisible(model_.DayBoxVisible());
  if (model_.CountBoxVisible() && !countBox_->isVisible()) {
    countText_->setText(Q(model_.CountText()));
    countText_->selectAll();
    // The count box's right edge lines up with the count column's right edge. For example, column
    // left 500, width 60 and box width 120 give x = 440.
    PlaceBesideRow(countBox_, debitGrid_, row,
                   binding_.ColumnLeft(kDebitCountColumn) + debitGrid_->columnWidth(kDebitCountColumn) -
                       countBox_->width());
    countBox_->raise();
  }
  // Visibility follows the model on every redraw, so the model alone decides whether the box is
  // shown.
  countBox_->setVisible(model_.CountBoxVisible());
  binding_.EndRedraw();
}

}  // namespace mirubo
