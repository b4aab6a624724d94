/*
 * Builds the account ledger editor window and keeps it a thin view over AccountEditorModel. Every
 * menu action, range-box button and filtered key is passed to the model and then followed by
 * Redraw, which repaints the grid, pick lists, boxes, name label and account menu from the model's
 * state. GridBinding creates the grid, the pick lists and the date and minor-item boxes, and it
 * sees every filtered event first. The screen handles only the range box keys and keys that reach
 * the window itself. The model is opened before the first Redraw and closed again both by
 * FinishScreen and by the destructor.
 */
#include "accounts/account_editor_screen.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>

#include "session/entry_keys.h"
#include "session/qt_text.h"
#include "session/row_box.h"
#include "session/screen_context.h"
#include "session/session.h"
#include "session/window_placement.h"
#include "storage/ledger_date.h"

namespace mirubo {

namespace {

// Places on the form, in twips.
constexpr int kGridLeft = 150;
// Top of the grid; the pick lists are placed from this value plus the grid's header height.
constexpr int kGridTop = 600;
// Row height handed to CreateGrid; the boxes and pick lists are sized from the binding's row
// height, not from this constant directly.
constexpr int kRowTwips = 270;
// Width of each of the three pick lists.
constexpr int kListWidth = 2000;

}  // namespace

// The members are declared context_, model_, binding_ in that order, so model_ exists before
// binding_ takes a reference to it. The lambda lets the binding repaint the whole screen after the
// events it handles itself.
AccountEditorScreen::AccountEditorScreen(ScreenContext& context, QWidget* parent)
    : LedgerScreen(parent),
      context_(context),
      model_(context.session, context.dialogs, this),
      binding_(this, model_, [this] { Redraw(); }) {
  setObjectName(QStringLiteral("Form8"));
  setWindowTitle(QString::fromUtf8(kAccountEditorCaption));
  BuildControls();
  // Must follow BuildControls, because ledgerGrid_ is still null until CreateGrid sets it there.
  GrowGridWithScreen(ledgerGrid_, binding_.RowHeight());
  // The screen opens with the keyboard in its grid, on the current cell: Enter starts an entry.
  setFocusProxy(ledgerGrid_);
  // Builds accountActions_, which Redraw writes to, so it must run before the first Redraw below.
  BuildMenus();
  // The model is opened before Redraw so that GridRows, AccountLabel and AccountMenu already
  // reflect the current account.
  model_.OpenAccountEditor();
  Redraw();
}

// The result of the close is not looked at here, unlike in FinishScreen.
AccountEditorScreen::~AccountEditorScreen() { model_.CloseAccountEditor(); }

// The visible row count is the base count plus the rows the taller screen made room for; ten extra
// rows give kAccountGridVisibleRows + 10.
void AccountEditorScreen::GridGrew(int addedRows) {
  model_.SetVisibleRows(kAccountGridVisibleRows + addedRows);
  Redraw();
}

// Returns false to keep the screen open. This happens either when the typed date is refused or
// when the model's close fails, for example because a write could not be made.
bool AccountEditorScreen::FinishScreen() {
  // A date half typed is taken, or refused with the screen kept open on it.
  if (!model_.KeepTypedDate(binding_.DateText()->text().toStdString())) {
    Redraw();
    return false;
  }
  // The model's own answer decides whether the screen may close.
  return model_.CloseAccountEditor();
}

// Session-wide changes go to the model first and are then redrawn, so the pick lists and labels
// show the new names.
void AccountEditorScreen::CategoriesChanged() {
  model_.CategoriesChanged();
  Redraw();
}

void AccountEditorScreen::AccountNamesChanged() {
  model_.AccountNamesChanged();
  Redraw();
}

// Converts a form position in twips to pixels for this widget.
int AccountEditorScreen::Px(int twips) const { return TwipsToPixels(this, twips); }

// ---- building ----

void AccountEditorScreen::BuildMenus() {
  menuBar_ = CreateScreenMenuBar(QStringLiteral("Form8_menu"));

  // One checkable action per account. Its text starts empty and is filled in, together with its
  // check mark, by Redraw.
  QMenu* accounts = menuBar_->addMenu(QStringLiteral("口座(&V)"));
  accounts->setObjectName(QStringLiteral("mnu_kouza"));
  for (int i = 0; i < kAccountCount; ++i) {
    QAction* action = accounts->addAction(QString());
    action->setObjectName(QStringLiteral("mnu_display_kouza_%1").arg(i));
    action->setCheckable(true);
    // i is captured by value, so each action selects its own account. The wait cursor covers only
    // SelectAccount and is restored before the redraw.
    connect(action, &QAction::triggered, this, [this, i] {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      model_.SelectAccount(i);
      QApplication::restoreOverrideCursor();
      Redraw();
    });
    accountActions_[i] = action;
  }

  // Each of the three export actions only opens the range box for its destination; the export
  // itself runs from the range box buttons or from Enter in its fields.
  QMenu* output = menuBar_->addMenu(QStringLiteral("出力(&O)"));
  output->setObjectName(QStringLiteral("mnu_out"));
  QAction* toFile = output->addAction(QStringLiteral("ﾌｧｲﾙ出力"));
  toFile->setObjectName(QStringLiteral("mnu_out_1"));
  connect(toFile, &QAction::triggered, this, [this] {
    model_.OpenExportRange(ExportDestination::kFile);
    Redraw();
  });
  QAction* toPrinter = output->addAction(QStringLiteral("ﾌﾟﾘﾝﾀ出力"));
  toPrinter->setObjectName(QStringLiteral("mnu_out_2"));
  connect(toPrinter, &QAction::triggered, this, [this] {
    model_.OpenExportRange(ExportDestination::kPrinter);
    Redraw();
  });
  QAction* toCsv = output->addAction(QStringLiteral("CSV出力"));
  toCsv->setObjectName(QStringLiteral("mnu_out_3"));
  connect(toCsv, &QAction::triggered, this, [this] {
    model_.OpenExportRange(ExportDestination::kCsv);
    Redraw();
  });

  AddHelpCommand(menuBar_, context_, HelpScreen::kAccountEditor);

  AddBackAndExit(menuBar_);
}

void AccountEditorScreen::BuildControls() {
  accountNameLabel_ = new QLabel(this);
  accountNameLabel_->setObjectName(QStringLiteral("lbl_gnk_name"));
  QFont nameFont = accountNameLabel_->font();
  // The account name is shown at 1.3 times the label's default point size, in bold.
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.3);
  nameFont.setBold(true);
  accountNameLabel_->setFont(nameFont);
  accountNameLabel_->setGeometry(Px(kGridLeft), Px(150), Px(4000), Px(400));

  std::vector<int> columnWidths;
  std::vector<bool> numberColumns;
  std::vector<QString> widestTexts;
  // For each column this collects its width in pixels, whether it holds numbers (column 0 and
  // every column from kAccountIncomeColumn on), and the widest text it must fit; other columns get
  // an empty sample.
  for (int c = 0; c < kAccountGridColumns; ++c) {
    columnWidths.push_back(Px(kAccountColumnTwips[c]));
    numberColumns.push_back(c == 0 || c >= kAccountIncomeColumn);
    widestTexts.push_back(c == 0                      ? QString::number(kMaxLedgerEntries)
                          : c == 1                    ? Q(PaddedDateText(Date{2024, 12, 31}))
                          : c >= kAccountIncomeColumn ? QString::fromUtf8(kWidestGridAmount)
                                                      : QString());
  }
  // The grid starts with the base number of visible rows; GridGrew adds to it later.
  ledgerGrid_ = binding_.CreateGrid(kAccountGridVisibleRows, columnWidths, numberColumns, Px(kRowTwips),
                               widestTexts);
  // With the scroll bar always shown, the viewport keeps the same width whether or not the entries
  // overflow the visible rows.
  ledgerGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  binding_.PlaceGrid(Px(kGridLeft), Px(kGridTop), Px(kAccountGridTwips), kAccountGridVisibleRows);

  // The pick lists open over the grid under the item columns.
  const int listTop = Px(kGridTop) + binding_.HeaderHeight();
  std::array<int, 3> listLefts{};
  // List i is aligned with grid column i + 2, so the three lists sit over columns 2, 3 and 4; each
  // list is ten grid rows tall.
  for (int i = 0; i < 3; ++i) listLefts[i] = binding_.ColumnLeft(i + 2);
  binding_.CreatePickLists(listLefts, listTop, Px(kListWidth), 10 * binding_.RowHeight());

  // The date box.
  binding_.CreateDateBox(
      QStringLiteral("月日の入力"),
      {QStringLiteral("月日を入力して下さい。"), QStringLiteral("例． 1994年1月1日：19940101")},
      QSize(Px(3600), Px(1900)));

  // The minor-item box.
  binding_.CreateMinorItemBox(QStringLiteral("ＯＫ(&O)"), QStringLiteral("cmd_syo"), 16, Px(3600),
                              Px(1000), kAccountMinorColumn);

  // The export range box.
  rangeFrame_ = CreateRowBox(this, QStringLiteral("出力範囲入力"), QStringLiteral("frm_out_yymmdd"));
  // The range box holds two instruction lines, the start and end fields, and three buttons in row
  // 4.
  auto* rangeLayout = new QGridLayout(rangeFrame_);
  rangeLayout->addWidget(new QLabel(QStringLiteral("出力範囲を入力して下さい。"), rangeFrame_), 0, 0,
                         1, 3);
  rangeLayout->addWidget(new QLabel(QStringLiteral("例． 1994年1月1日：19940101"), rangeFrame_), 1, 0,
                         1, 3);
  rangeStartBox_ = new QLineEdit(rangeFrame_);
  rangeStartBox_->setObjectName(QStringLiteral("txt_start"));
  rangeEndBox_ = new QLineEdit(rangeFrame_);
  rangeEndBox_->setObjectName(QStringLiteral("txt_end"));
  // Both fields take at most eight characters, as in the example line's YYYYMMDD form. This screen
  // filters their keys so that Enter and Esc act on the box.
  for (QLineEdit* box : {rangeStartBox_, rangeEndBox_}) {
    box->setMaxLength(8);
    box->installEventFilter(this);
  }
  rangeLayout->addWidget(new QLabel(QStringLiteral("開始："), rangeFrame_), 2, 0);
  rangeLayout->addWidget(rangeStartBox_, 2, 1, 1, 2);
  rangeLayout->addWidget(new QLabel(QStringLiteral("終了："), rangeFrame_), 3, 0);
  rangeLayout->addWidget(rangeEndBox_, 3, 1, 1, 2);
  const char* rangeCaptions[] = {"全部出力", "範囲出力", "ｷｬﾝｾﾙ"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(QString::fromUtf8(rangeCaptions[i]), rangeFrame_);
    button->setObjectName(QStringLiteral("cmd_out_%1").arg(i));
    // The middle button, range export, is the default button.
    button->setDefault(i == 1);
    rangeLayout->addWidget(button, 4, i);
    // The index chooses the action: 0 exports everything, 1 exports the typed range, and 2
    // cancels. Redraw then shows or hides the box as the model now says.
    connect(button, &QPushButton::clicked, this, [this, i] {
      if (i == 0) model_.ExportAll();
      if (i == 1)
        model_.ExportRange(rangeStartBox_->text().toStdString(), rangeEndBox_->text().toStdString());
      if (i == 2) model_.CancelExport();
      Redraw();
    });
  }
  // The box is at least 4200 by 2400 twips, or larger if its layout needs more.
  rangeFrame_->resize(rangeFrame_->sizeHint().expandedTo(QSize(Px(4200), Px(2400))));
}

// ---- events ----

bool AccountEditorScreen::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();

  // The binding answers for its own controls; a returned value ends handling here, and an empty
  // optional falls through to the checks below.
  if (std::optional<bool> handled = binding_.FilterEvent(watched, event)) return *handled;

  // In either range field, Enter exports the typed range and Esc cancels. Any other key returns
  // false so the field edits its text normally.
  if (type == QEvent::KeyPress && (watched == rangeStartBox_ || watched == rangeEndBox_)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (!IsEnterKey(key) && key != Qt::Key_Escape) return false;
    if (IsEnterKey(key)) {
      model_.ExportRange(rangeStartBox_->text().toStdString(), rangeEndBox_->text().toStdString());
    } else {
      model_.CancelExport();
    }
    Redraw();
    return true;
  }

  // Events not handled above go to the base screen's filter.
  return LedgerScreen::eventFilter(watched, event);
}

void AccountEditorScreen::keyPressEvent(QKeyEvent* event) {
  // A key that reaches the window itself ends the entry as a key in the grid does.
  if (EndsEntryAtWindow(this, event)) {
    model_.GridOtherKey();
    Redraw();
  }
  LedgerScreen::keyPressEvent(event);
}

// ---- redraw ----

void AccountEditorScreen::Redraw() {
  // Every repaint is bracketed by BeginRedraw and EndRedraw on the binding.
  binding_.BeginRedraw();

  binding_.ShowGridTexts(model_.GridRows());
  binding_.ShowCurrentCellAndSelection();
  binding_.ShowScroll();
  binding_.ShowPickLists();

  // The boxes open beside the row being edited, the range box beside the current row.
  binding_.ShowDateBox(binding_.ColumnLeft(kAccountDateColumn));
  binding_.ShowMinorItemBox();
  const int row = model_.Cursor().Row();
  // The range box is placed only when it is about to become visible, so later redraws while it is
  // open do not move it away from the row where it opened.
  if (model_.RangeBoxVisible() && !rangeFrame_->isVisible()) {
    PlaceBesideRow(rangeFrame_, ledgerGrid_, row, binding_.ColumnLeft(kAccountDateColumn));
    rangeFrame_->raise();
  }
  // Visibility follows the model on every redraw, which is how the buttons and keys that finish an
  // export also close the box.
  rangeFrame_->setVisible(model_.RangeBoxVisible());

  accountNameLabel_->setText(Q(model_.AccountLabel()));
  // Exactly one account action, the one equal to CheckedAccountItem, is checked; all the others
  // are unchecked.
  for (int i = 0; i < kAccountCount; ++i) {
    accountActions_[i]->setText(Q(model_.AccountMenu()[i]));
    accountActions_[i]->setChecked(i == model_.CheckedAccountItem());
  }

  binding_.EndRedraw();
}

}  // namespace mirubo
