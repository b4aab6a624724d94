/*
 * Previews a statement file's rows in an editable grid and imports them into a chosen target,
 * keeping all state in ImportPreviewModel. GridBinding draws and edits the grid, pick lists and
 * minor-item box for that model, and both call Redraw back when something changes. Open loads the
 * file, Redraw copies the model's texts into every control under the redrawing_ guard, and the
 * import button either closes the dialog or redraws it. The model can ask for a column mapping
 * through the step set in the constructor, which runs the column mapping dialog on the file's
 * bytes.
 */
#include "import/import_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "import/column_mapping_dialog.h"
#include "session/dialog_frame.h"
#include "session/qt_text.h"
#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"

namespace mirubo {

namespace {

// Sizes are in twips and converted with Px; the dialog opens this far down and to the right of the
// main window.
constexpr int kPlaceDownTwips = 510;
constexpr int kPlaceRightTwips = 300;
constexpr int kMargin = 120;
constexpr int kRowTwips = 270;
constexpr int kScrollBarTwips = 300;
constexpr int kListWidthTwips = 1600;
// Grid column widths in twips. They sum to 14000, so with kScrollBarTwips the grid is 14300 twips
// wide.
constexpr int kColumnTwips[kImportGridColumns] = {500,  1200, 2600, 1000, 1000,
                                                  1300, 1500, 2000, 500,  2400};

}  // namespace

// model_ is declared before binding_, so it is constructed first and binding_ can be given it.
ImportDialog::ImportDialog(ScreenContext& context, QWidget* parent)
    : QDialog(parent),
      model_(context.session, context.dialogs, [this] { Redraw(); }),
      binding_(this, model_, [this] { Redraw(); }) {
  setObjectName(QStringLiteral("Meisai"));
  setWindowTitle(QStringLiteral("明細の取り込み"));
  BuildControls();
  UseFixedDialogFrame(this);
  PlaceAtOffset(this, context.mainWindow, kPlaceDownTwips, kPlaceRightTwips);
  // The mapping dialog is parented to this dialog's own parent. context is captured by reference,
  // so it must outlive this dialog.
  model_.SetColumnMappingStep([this, &context](const std::string& bytes) {
    return RunColumnMapping(context, parentWidget(), bytes);
  });
}

int ImportDialog::Px(int twips) const { return TwipsToPixels(this, twips); }

void ImportDialog::BuildControls() {
  auto* top = new QWidget(this);
  auto* layout = new QHBoxLayout(top);
  layout->setContentsMargins(0, 0, 0, 0);
  statement_ = new QLabel(top);
  statement_->setObjectName(QStringLiteral("lbl_meisai"));
  target_ = new QComboBox(top);
  target_->setObjectName(QStringLiteral("Combo1"));
  // Keys on the target combo go to eventFilter, where the grid binding gets the first say.
  target_->installEventFilter(this);
  auto* targetLabel = new QLabel(QStringLiteral("取り込み先(&T)"), top);
  targetLabel->setBuddy(target_);
  layout->addWidget(statement_, 1);
  layout->addWidget(targetLabel);
  layout->addWidget(target_);
  // activated fires only when the user picks an item, not for Redraw's setCurrentIndex.
  connect(target_, &QComboBox::activated, this, [this](int index) {
    if (redrawing_) return;
    model_.ChooseTarget(index);
    Redraw();
  });
  top->move(Px(kMargin), Px(kMargin));

  std::vector<int> widths;
  int gridTwips = 0;
  for (int twips : kColumnTwips) {
    widths.push_back(Px(twips));
    gridTwips += twips;
  }
  grid_ = binding_.CreateGrid(
      1, widths, {true, false, false, true, true, false, false, false, false, false},
      Px(kRowTwips),
      {QString(), QStringLiteral("2000/12/31"), QString(), QString::fromUtf8(kWidestGridAmount),
       QString::fromUtf8(kWidestGridAmount)});
  // The top row is as wide as the grid plus its scroll bar and the binding's reported growth, so
  // the combo lines up with the grid's right edge.
  top->setFixedWidth(Px(gridTwips + kScrollBarTwips) + binding_.WidthGrowth());
  top->adjustSize();
  const int gridTop = top->y() + top->height() + Px(kMargin);
  binding_.PlaceGrid(Px(kMargin), gridTop, Px(gridTwips + kScrollBarTwips),
                     kImportGridVisibleRows);
  const int listTop = gridTop + binding_.HeaderHeight();
  // One pick list for each item column, starting just below the grid's header and ten rows tall.
  binding_.CreatePickLists({binding_.ColumnLeft(kImportMajorColumn),
                            binding_.ColumnLeft(kImportMiddleColumn),
                            binding_.ColumnLeft(kImportMinorColumn)},
                           listTop, Px(kListWidthTwips), 10 * binding_.RowHeight());
  binding_.CreateMinorItemBox(QStringLiteral("ＯＫ(&O)"), QStringLiteral("cmd_syokmk"), 20,
                              Px(3600), Px(1000), kImportMinorColumn);

  total_ = new QLabel(this);
  total_->setObjectName(QStringLiteral("lbl_total"));
  total_->move(grid_->x(), grid_->y() + grid_->height() + Px(kMargin / 2));
  total_->resize(grid_->width() / 2, Px(kRowTwips));

  statementDates_ = new QCheckBox(QStringLiteral("明細の引落日にする(&D)"), this);
  statementDates_->setObjectName(QStringLiteral("chk_hikiotosi"));
  statementDates_->adjustSize();
  // The checkbox sits level with the totals, on the grid's right half.
  statementDates_->move(grid_->x() + grid_->width() / 2, total_->y());
  connect(statementDates_, &QCheckBox::toggled, this, [this](bool on) {
    if (redrawing_) return;
    model_.UseStatementDebitDates(on);
    Redraw();
  });

  import_ = new QPushButton(QStringLiteral("取り込む(&I)"), this);
  import_->setObjectName(QStringLiteral("cmd_torikomi"));
  // Neither button becomes the default when focused, so Enter is left to the grid and the combo.
  import_->setAutoDefault(false);
  import_->adjustSize();
  auto* close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
  close->setObjectName(QStringLiteral("cmd_close"));
  close->setAutoDefault(false);
  close->adjustSize();
  const int right = grid_->x() + grid_->width();
  close->move(right - close->width(), total_->y() + total_->height() + Px(kMargin / 2));
  import_->move(close->x() - import_->width() - Px(kMargin), close->y());
  // If the model asks to close after importing, the dialog is accepted without a last redraw.
  connect(import_, &QPushButton::clicked, this, [this] {
    model_.Import();
    if (model_.TakeClose()) {
      accept();
      return;
    }
    Redraw();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(right + Px(kMargin), close->y() + close->height() + Px(kMargin));
}

bool ImportDialog::Open(const QString& file) {
  // On failure nothing is redrawn, and RunImportFile never shows the dialog.
  if (!model_.Open(file.toStdString())) return false;
  Redraw();
  return true;
}

bool ImportDialog::eventFilter(QObject* watched, QEvent* event) {
  if (std::optional<bool> handled = binding_.FilterEvent(watched, event)) return *handled;
  return QDialog::eventFilter(watched, event);
}

void ImportDialog::Redraw() {
  // The guard stops the model's and the binding's Redraw callbacks from re-entering a redraw in
  // progress, and makes the toggled handler ignore the setChecked below.
  if (redrawing_) return;
  redrawing_ = true;
  binding_.BeginRedraw();
  const std::vector<std::string>& choices = model_.TargetChoices();
  // Targets are rebuilt only when their count changes; the current index is set from the model
  // either way.
  if (target_->count() != static_cast<int>(choices.size())) {
    target_->clear();
    for (const std::string& choice : choices) target_->addItem(Q(choice));
  }
  target_->setCurrentIndex(model_.TargetIndex());
  statement_->setText(Q(model_.StatementCaption()));
  binding_.ShowGridTexts(model_.GridRows());
  binding_.ShowCurrentCellAndSelection();
  binding_.ShowScroll();
  binding_.ShowPickLists();
  binding_.ShowMinorItemBox();
  total_->setText(Q(model_.TotalsCaption()));
  // The checkbox is hidden unless the model shows it; its setChecked does not reach the model
  // because of the guard.
  statementDates_->setVisible(model_.StatementDebitDatesShown());
  statementDates_->setChecked(model_.Preview().useStatementDebitDates);
  binding_.EndRedraw();
  redrawing_ = false;
}

void RunImportFile(ScreenContext& context, const QString& file) {
  ImportDialog dialog(context, context.mainWindow);
  // A file that fails to open never shows the dialog.
  if (!dialog.Open(file)) return;
  dialog.exec();
}

void RunImport(ScreenContext& context) {
  const QString file = QFileDialog::getOpenFileName(
      context.mainWindow, QStringLiteral("明細の取り込み"), QString(),
      QStringLiteral("明細のファイル (*.csv *.txt *.qif *.ofx);;すべてのファイル (*)"));
  // An empty name means the file dialog was cancelled.
  if (file.isEmpty()) return;
  RunImportFile(context, file);
}

}  // namespace mirubo
