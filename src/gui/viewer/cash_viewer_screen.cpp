/*
 * Builds the cash viewer screen and keeps it in step with CashViewerModel. Every user action is
 * forwarded to the model, and Redraw then copies the model's current state into the widgets. Those
 * actions are the filter combo, the year and month menus, the output menu, the CSV range buttons,
 * a cell click and Enter or Escape in a watched widget. Redraw copies rows, captions, totals,
 * month check marks and the CSV box's visibility, texts and focus. The model is opened in the
 * constructor before the combo and year menus are filled from it, and closed in FinishScreen.
 * Layout sizes are given in twips and converted by Pixels.
 */
#include "viewer/cash_viewer_screen.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "session/hourglass.h"
#include "session/number_cells.h"
#include "session/qt_text.h"
#include "session/screen_context.h"
#include "session/session.h"

namespace mirubo {
namespace {

// Creates a label owned by parent and gives it an object name, which is how callers and tests find
// it later.
QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

// Order matters here: BuildMenus must create yearMenus_ before the loop that titles them, and
// model_.Open must run before FilterItems, YearCaptions and the first Redraw read from it.
CashViewerScreen::CashViewerScreen(ScreenContext& context, QWidget* parent)
    : LedgerScreen(parent), context_(context), model_(context.session, context.dialogs) {
  setObjectName("Form10");
  setWindowTitle("現金データの表示");

  combo_ = new QComboBox(this);
  combo_->setObjectName("Combo1");
  combo_->setEditable(false);
  panel_ = new QGroupBox(this);
  panel_->setObjectName("frm_yymmdd");
  monthLabel_ = NamedLabel("lbl_month", QString(), panel_);
  auto* panel_layout = new QVBoxLayout(panel_);
  panel_layout->addWidget(monthLabel_);

  auto* top = new QHBoxLayout;
  top->addWidget(NamedLabel("Label2", "ﾜｲﾙﾄﾞｶｰﾄﾞ", this));
  top->addWidget(combo_);
  top->addStretch();
  top->addWidget(panel_);

  // The table starts with one row only; Redraw sets the real row count from the model.
  grid_ = new QTableWidget(1, kViewerColumns, this);
  DrawNumbersUnpadded(grid_);
  grid_->setObjectName("Grid1");
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // One line a row: a long item is cut with "…" rather than wrapped onto a taller row.
  grid_->setWordWrap(false);
  grid_->setTextElideMode(Qt::ElideRight);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows get a fixed height of the font height plus 6 pixels, so every row holds exactly one line.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  QStringList headers;
  for (const std::string& text : CashViewerModel::HeaderTexts()) headers << Q(text);
  grid_->setHorizontalHeaderLabels(headers);
  for (int c = 0; c < kViewerColumns; ++c) {
    // ColumnWidths are in twips; Redraw may widen these columns later to fit their text.
    grid_->setColumnWidth(c, Pixels(CashViewerModel::ColumnWidths()[c]));
  }
  // Watched so that Enter on the grid opens the current cell (see eventFilter).
  grid_->installEventFilter(this);

  // Totals are blank-padded to a fixed width, so they line up in a fixed-pitch font.
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  auto* totals = new QHBoxLayout;
  static const char* const kTotalCaptions[3] = {"収入:", "支出:", "残高:"};
  for (int i = 0; i < 3; ++i) {
    // Caption labels are named Label1(3) to Label1(5); the value labels are named lbl_money(0) to
    // lbl_money(2).
    totals->addWidget(NamedLabel(QString("Label1(%1)").arg(i + 3), kTotalCaptions[i], this));
    moneyLabels_[i] = NamedLabel(QString("lbl_money(%1)").arg(i), QString(), this);
    moneyLabels_[i]->setFont(fixed);
    moneyLabels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(moneyLabels_[i]);
    totals->addSpacing(16);
  }
  totals->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(grid_, 1, Qt::AlignLeft);
  layout->addLayout(totals);

  BuildMenus();
  BuildCsvBox();

  // The inner braces end the Hourglass before Redraw runs; activated fires only on a user's
  // choice, so the addItem calls below do not reach ChooseFilter.
  connect(combo_, &QComboBox::activated, this, [this](int index) {
    {
      Hourglass hourglass;
      model_.ChooseFilter(index);
    }
    Redraw();
  });
  connect(grid_, &QTableWidget::cellClicked, this, &CashViewerScreen::ActivateCell);

  model_.Open();
  for (const std::string& item : model_.FilterItems()) combo_->addItem(Q(item));
  for (int i = 0; i < CashViewerModel::kYearMenus; ++i) {
    yearMenus_[i]->setTitle(Q(model_.YearCaptions()[i]));
  }
  Redraw();
}

CashViewerScreen::~CashViewerScreen() = default;

QMenuBar* CashViewerScreen::ScreenMenuBar() { return menuBar_; }

// Closes the model and always lets the screen finish.
bool CashViewerScreen::FinishScreen() {
  model_.Close();
  return true;
}

void CashViewerScreen::BuildMenus() {
  menuBar_ = CreateScreenMenuBar(QStringLiteral("Form10_menu"));

  QMenu* years = menuBar_->addMenu("年(&Y)");
  years->setObjectName("mnu_year_main");
  // k counts from 1 and is passed as-is to ChooseYearMonth, while the array slot and the mnu_year
  // name use k - 1; titles stay empty until the constructor sets them from YearCaptions.
  for (int k = 1; k <= CashViewerModel::kYearMenus; ++k) {
    QMenu* year = years->addMenu(QString());
    year->setObjectName(QString("mnu_year(%1)").arg(k - 1));
    yearMenus_[k - 1] = year;
    for (int month = 1; month <= 12; ++month) {
      QAction* action = year->addAction(Q(CashViewerModel::MonthMenuCaption(month)));
      action->setObjectName(QString("mnu_y%1_month(%2)").arg(k).arg(month));
      connect(action, &QAction::triggered, this, [this, k, month] {
        {
          Hourglass hourglass;
          model_.ChooseYearMonth(k, month);
        }
        Redraw();
      });
    }
  }

  QMenu* months = menuBar_->addMenu("月(&M)");
  months->setObjectName("mnu_month_main");
  for (int month = 1; month <= 12; ++month) {
    QAction* action = months->addAction(Q(CashViewerModel::MonthMenuCaption(month)));
    action->setObjectName(QString("mnu_month(%1)").arg(month));
    // Check marks are set only by Redraw, from CheckedMonth: just that month is checked, and none
    // if CheckedMonth is outside 1 to 12.
    action->setCheckable(true);
    monthActions_[month - 1] = action;
    connect(action, &QAction::triggered, this, [this, month] {
      {
        Hourglass hourglass;
        model_.ChooseMonth(month);
      }
      Redraw();
    });
  }

  QMenu* output = menuBar_->addMenu("出力(&O)");
  output->setObjectName("mnu_out_main");
  QAction* to_file = output->addAction("ﾌｧｲﾙ出力");
  to_file->setObjectName("mnu_out(1)");
  // The file and printer exports show every failure to the user themselves.
  connect(to_file, &QAction::triggered, this,
          [this] { static_cast<void>(model_.ExportToFile()); });
  QAction* to_printer = output->addAction("ﾌﾟﾘﾝﾀ出力");
  to_printer->setObjectName("mnu_out(2)");
  connect(to_printer, &QAction::triggered, this,
          [this] { static_cast<void>(model_.ExportToPrinter()); });
  QAction* to_csv = output->addAction("CSV出力");
  to_csv->setObjectName("mnu_out(3)");
  // This item exports nothing by itself: it asks the model to open the range, and Redraw then
  // shows the box with its starting texts.
  connect(to_csv, &QAction::triggered, this, [this] {
    model_.OpenCsvRange();
    Redraw();
  });

  AddHelpCommand(menuBar_, context_, HelpScreen::kCashViewer);

  AddBackAndExit(menuBar_);
}

void CashViewerScreen::BuildCsvBox() {
  // The box is created hidden at a fixed twips position; from then on, Redraw alone shows or hides
  // it according to the model.
  csvBox_ = new QGroupBox("CSV出力範囲", this);
  csvBox_->setObjectName("frm_csv_yymmdd");
  csvBox_->setAutoFillBackground(true);  // it lies over the grid
  auto* layout = new QGridLayout(csvBox_);
  layout->addWidget(new QLabel("出力範囲を入力して下さい。", csvBox_), 0, 0, 1, 3);
  layout->addWidget(new QLabel("例． 1994年1月1日：19940101", csvBox_), 1, 0, 1, 3);
  csvStart_ = new QLineEdit(csvBox_);
  csvStart_->setObjectName("txt_csv_start");
  csvEnd_ = new QLineEdit(csvBox_);
  csvEnd_->setObjectName("txt_csv_end");
  for (QLineEdit* box : {csvStart_, csvEnd_}) {
    // Eight characters fit a yyyymmdd date such as 19970301.
    box->setMaxLength(8);
    // Watched so that Enter runs the range export and Escape cancels, matching buttons 1 and 2.
    box->installEventFilter(this);
  }
  layout->addWidget(new QLabel("開始：", csvBox_), 2, 0);
  layout->addWidget(csvStart_, 2, 1, 1, 2);
  layout->addWidget(new QLabel("終了：", csvBox_), 3, 0);
  layout->addWidget(csvEnd_, 3, 1, 1, 2);
  static const char* const kCaptions[3] = {"全部出力", "範囲出力", "ｷｬﾝｾﾙ"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(kCaptions[i], csvBox_);
    button->setObjectName(QString("cmd_csv_out(%1)").arg(i));
    // The range button is the default.
    button->setDefault(i == 1);
    layout->addWidget(button, 4, i);
    connect(button, &QPushButton::clicked, this, [this, i] { CsvButton(i); });
  }
  csvBox_->setGeometry(Pixels(2500), Pixels(1200), Pixels(4200), Pixels(2400));
  csvBox_->hide();
}

// 0 exports everything, 1 exports the typed range and 2 cancels; any other index only redraws.
void CashViewerScreen::CsvButton(int index) {
  // The model shows every failure (a bad date, an unreadable ledger, a failed write) itself; the
  // redraw below shows where it left the range box and the focus.
  if (index == 0) static_cast<void>(model_.CsvExportAll());
  if (index == 1) {
    static_cast<void>(model_.CsvExportRange(csvStart_->text().toStdString(),
                                            csvEnd_->text().toStdString()));
  }
  if (index == 2) model_.CancelCsvExport();
  Redraw();
}

void CashViewerScreen::Redraw() {
  // Signals are blocked so that syncing the combo from the model does not look like a user change.
  if (combo_->currentIndex() != model_.FilterIndex()) {
    const QSignalBlocker blocker(combo_);
    combo_->setCurrentIndex(model_.FilterIndex());
  }

  const std::vector<ViewerRow>& rows = model_.Rows();
  // Every item is rebuilt on each redraw, and setItem replaces whatever item the cell held before.
  grid_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < kViewerColumns; ++c) {
      auto* item = new QTableWidgetItem(Q(rows[r][c]));
      // Columns 0, 5 and 6 are right-aligned.
      if (c == 0 || c == 5 || c == 6) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid_->setItem(r, c, item);
    }
  }
  // A column is as wide as it was laid out, or as its longest text: a long item is shown whole.
  const QFontMetrics metrics(grid_->font());
  int grown = 0;
  for (int c = 0; c < kViewerColumns; ++c) {
    // Example at 96 dpi: a 1000-twip column lays out at (96000 + 720) / 1440 = 67 px; a 70 px text
    // needs 78, so the column becomes 78 and grown increases by 11.
    const int laidOut = Pixels(CashViewerModel::ColumnWidths()[c]);
    int widest = laidOut;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      widest = std::max(widest, metrics.horizontalAdvance(Q(rows[r][c]).trimmed()) + 8);
    }
    grid_->setColumnWidth(c, widest);
    grown += widest - laidOut;
  }
  // The grid width is the model's width plus all the growth plus both frame edges, so the columns
  // fit and no horizontal scroll bar is needed.
  grid_->setFixedWidth(Pixels(model_.GridWidth()) + grown + 2 * grid_->frameWidth());
  grid_->scrollToTop();
  // No cell is current after a redraw, so Enter before any click passes row -1 and column -1 to
  // ActivateCell.
  grid_->setCurrentCell(-1, -1);

  panel_->setTitle(Q(model_.PanelCaption()));
  monthLabel_->setText(Q(model_.MonthCaption()));
  for (int i = 0; i < 3; ++i) moneyLabels_[i]->setText(Q(model_.MoneyTexts()[i]));
  for (int month = 1; month <= 12; ++month) {
    monthActions_[month - 1]->setChecked(month == model_.CheckedMonth());
  }

  // The range texts come from the model when the box opens; after that they are the user's.
  if (model_.CsvBoxVisible() && !csvBox_->isVisible()) {
    csvStart_->setText(Q(model_.CsvStartText()));
    csvEnd_->setText(Q(model_.CsvEndText()));
  }
  // This is read before the box may be hidden, because hiding moves the focus away; it decides
  // below whether focus goes back to the grid.
  const bool box_had_focus = csvBox_->isAncestorOf(QApplication::focusWidget());
  csvBox_->setVisible(model_.CsvBoxVisible());
  if (model_.CsvBoxVisible()) csvBox_->raise();
  if (const std::optional<int> focus = model_.TakeCsvFocus()) {
    // A focus value of 0 selects the start field; any other value selects the end field.
    QLineEdit* box = *focus == 0 ? csvStart_ : csvEnd_;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
  } else if (!model_.CsvBoxVisible() && box_had_focus) {
    grid_->setFocus(Qt::OtherFocusReason);
  }
}

void CashViewerScreen::ActivateCell(int row, int column) {
  // Row 0 of the widget is the first data row; the model counts the header as row 0. The
  // hand-over is queued: the main window closes this screen in answer, which must not happen
  // while the grid is still inside its click.
  if (!model_.ClickDate(row + 1, column)) return;
  QMetaObject::invokeMethod(
      this, [this] { emit OpenScreenRequested(ScreenId::kCashEditor); }, Qt::QueuedConnection);
}

// In either range field, Enter acts as the range button and Escape as cancel; in the grid, Enter
// opens the current cell. Returning true keeps these keys from the widget itself, and every other
// event goes to LedgerScreen.
bool CashViewerScreen::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == csvStart_ || watched == csvEnd_) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      CsvButton(1);
      return true;
    }
    if (key == Qt::Key_Escape) {
      CsvButton(2);
      return true;
    }
  }
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ActivateCell(grid_->currentRow(), grid_->currentColumn());
      return true;
    }
  }
  return LedgerScreen::eventFilter(watched, event);
}

// Converts twips to pixels, at 1440 twips an inch, rounding to nearest with the added 720; for
// example, 2500 twips at 96 dpi gives (240000 + 720) / 1440 = 167 pixels.
int CashViewerScreen::Pixels(int twips) const { return (twips * logicalDpiX() + 720) / 1440; }

}  // namespace mirubo
