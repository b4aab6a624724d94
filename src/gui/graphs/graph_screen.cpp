/*
 * Hosts the graph window, a chart area under a menu bar whose commands each pass a choice to the
 * GraphWindowModel and then redraw through Run. Run keeps the hourglass up only while the model
 * works, so it is gone before Redraw repaints. Redraw copies the model's checked and visible menu
 * states onto the actions on every call, but rebuilds the chart only when the model's chart
 * revision has moved. The settings dialog is modeless and is closed with the screen; the budget
 * dialog runs modally, and the model is told when it closes.
 */
#include "graphs/graph_screen.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <memory>

#include "graphs/budget_dialog.h"
#include "graphs/chart_view.h"
#include "graphs/graph_settings_dialog.h"
#include "graphs/month_charts.h"
#include "session/desktop_colours.h"
#include "session/hourglass.h"
#include "session/qt_text.h"
#include "session/screen_context.h"

namespace mirubo {

GraphScreen::GraphScreen(ScreenContext& context, QWidget* parent)
    : LedgerScreen(parent), context_(context), model_(context.session, context.dialogs) {
  setObjectName("Form2");
  setWindowTitle("グラフ");
  // The screen's ground is the chart's: white paper, or dark under a dark palette.
  setAutoFillBackground(true);
  QPalette ground = palette();
  // Under a dark palette the chart is painted in the Base colour, so using it here keeps the
  // window's margins the same colour as the chart.
  ground.setColor(QPalette::Window, IsDarkPalette(ground) ? ground.color(QPalette::Base) : Qt::white);
  setPalette(ground);

  view_ = new ChartView(this);
  view_->setObjectName("Graph1");
  view_->setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_);

  BuildMenus();
  // The year and major captions are read only after Open, because BuildMenus creates those menus
  // and actions with empty texts.
  Run([this] { model_.Open(); });
  for (int k = 0; k < GraphWindowModel::kYearMenus; ++k) {
    yearMenus_[k]->setTitle(Q(model_.YearCaptions()[k]));
  }
  for (int m = 0; m < kMajorCount; ++m) {
    shareActions_[m]->setText(Q(model_.MajorCaptions()[m]));
    comparisonActions_[m]->setText(Q(model_.MajorCaptions()[m]));
  }
  // Focus given to the screen goes to the chart, which takes keyboard focus.
  setFocusProxy(view_);
}

GraphScreen::~GraphScreen() {
  // The dialog's parent can be the main window, so it would not be destroyed with this screen; it
  // is closed here explicitly.
  if (settings_) settings_->CloseWithWindow();
}

QMenuBar* GraphScreen::ScreenMenuBar() { return menuBar_; }

// Finishing never refuses: the settings dialog is closed before the model, and the result is
// always true.
bool GraphScreen::FinishScreen() {
  if (settings_) settings_->CloseWithWindow();
  model_.Close();
  return true;
}

// The inner block ends the hourglass before Redraw, so the cursor is back to normal while the
// chart is rebuilt.
template <typename Operation>
void GraphScreen::Run(Operation operation) {
  {
    Hourglass hourglass;
    operation();
  }
  Redraw();
}

void GraphScreen::BuildMenus() {
  menuBar_ = CreateScreenMenuBar(QStringLiteral("Form2_menu"));

  QMenu* years = menuBar_->addMenu("年(&Y)");
  years->setObjectName("mnu_year_main");
  for (int k = 0; k < GraphWindowModel::kYearMenus; ++k) {
    // Untitled for now; the constructor sets each title from the model's year captions.
    QMenu* year = years->addMenu(QString());
    year->setObjectName(QString("mnu_year(%1)").arg(k));
    yearMenus_[k] = year;
    for (int month = 1; month <= 12; ++month) {
      QAction* action = year->addAction(Q(GraphWindowModel::MonthMenuCaption(month)));
      action->setObjectName(QString("mnu_y%1_month(%2)").arg(k + 1).arg(month));
      connect(action, &QAction::triggered, this,
              [this, k, month] { Run([this, k, month] { model_.ChooseYearMonth(k, month); }); });
    }
  }

  QMenu* months = menuBar_->addMenu("月(&M)");
  months->setObjectName("mnu_month_main");
  for (int month = 1; month <= 12; ++month) {
    QAction* action = months->addAction(Q(GraphWindowModel::MonthMenuCaption(month)));
    action->setObjectName(QString("mnu_month(%1)").arg(month));
    // Triggering toggles the check by itself; the Redraw at the end of Run then sets every month's
    // check back from CheckedMonth, so only one stays checked.
    action->setCheckable(true);
    monthActions_[month - 1] = action;
    connect(action, &QAction::triggered, this,
            [this, month] { Run([this, month] { model_.ChooseMonth(month); }); });
  }

  QMenu* graphs = menuBar_->addMenu("ｸﾞﾗﾌの変更(&G)");
  graphs->setObjectName("mnu_graph_main");
  const auto add_kind = [this, graphs](int kind) {
    QAction* action = graphs->addAction(Q(GraphWindowModel::GraphMenuCaption(kind)));
    action->setObjectName(QString("mnu_graph(%1)").arg(kind));
    connect(action, &QAction::triggered, this,
            [this, kind] { Run([this, kind] { model_.ChooseGraph(kind); }); });
  };
  // The submenus of kinds 3 and 5 list the major items; choosing one draws that kind for it.
  const auto add_majors = [this, graphs](int kind, const char* name,
                                         std::array<QAction*, kMajorCount>& actions) {
    // The submenu gets the same object-name pattern as a plain graph action of its kind.
    QMenu* submenu = graphs->addMenu(Q(GraphWindowModel::GraphMenuCaption(kind)));
    submenu->setObjectName(QString("mnu_graph(%1)").arg(kind));
    for (int m = 0; m < kMajorCount; ++m) {
      // The text comes from MajorCaptions in the constructor; Redraw hides the items the model
      // marks as not visible.
      QAction* action = submenu->addAction(QString());
      action->setObjectName(QString("%1(%2)").arg(name).arg(m));
      action->setCheckable(true);
      actions[m] = action;
      connect(action, &QAction::triggered, this, [this, kind, m] {
        Run([this, kind, m] {
          // Only the share and comparison kinds are passed to add_majors, so every other kind
          // reaches the comparison branch.
          if (kind == kMiddleShareGraph) {
            model_.ChooseMiddleShare(m);
          } else {
            model_.ChooseMiddleComparison(m);
          }
        });
      });
    }
  };
  add_kind(kIncomeExpenseGraph);
  add_kind(kMajorShareGraph);
  add_majors(kMiddleShareGraph, "mnu_cyu", shareActions_);
  add_kind(kMajorComparisonGraph);
  add_majors(kMiddleComparisonGraph, "mnu_cyu_hikaku", comparisonActions_);
  add_kind(kBudgetGraph);
  QMenu* range = graphs->addMenu("各月表示");
  range->setObjectName("mnu_graph_kaku");
  static constexpr int kRangeKinds[3] = {kRangeIncomeExpenseGraph, kRangeExpenseGraph,
                                         kRangeStackedGraph};
  for (int i = 0; i < 3; ++i) {
    QAction* action = range->addAction(Q(GraphWindowModel::GraphMenuCaption(kRangeKinds[i])));
    action->setObjectName(QString("mnu_graph2(%1)").arg(i));
    action->setCheckable(true);
    rangeActions_[i] = action;
    // The model receives the position 0 to 2 within this submenu, not the graph kind from
    // kRangeKinds.
    connect(action, &QAction::triggered, this,
            [this, i] { Run([this, i] { model_.ChooseRangeGraph(i); }); });
  }

  QMenu* settings = menuBar_->addMenu("設定(&S)");
  settings->setObjectName("mnu_dummy1");
  QAction* graph_settings = settings->addAction("ｸﾞﾗﾌ設定");
  graph_settings->setObjectName("mnu_setutei");
  connect(graph_settings, &QAction::triggered, this, &GraphScreen::OpenSettings);
  QAction* budget = settings->addAction("予算設定");
  budget->setObjectName("mnu_yosan");
  connect(budget, &QAction::triggered, this, &GraphScreen::OpenBudget);

  QMenu* output = menuBar_->addMenu("出力(&O)");
  output->setObjectName("mnu_out_main");
  QAction* clipboard = output->addAction("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ出力");
  clipboard->setObjectName("mnu_out(2)");
  // Copying goes straight to the view, with no hourglass or model call.
  connect(clipboard, &QAction::triggered, this, [this] { view_->CopyToClipboard(); });
  QAction* bitmap = output->addAction("ﾋﾞｯﾄﾏｯﾌﾟ(.BMP)出力");
  bitmap->setObjectName("mnu_out(3)");
  connect(bitmap, &QAction::triggered, this, &GraphScreen::WriteBitmap);

  AddBackAndExit(menuBar_);
}

void GraphScreen::Redraw() {
  for (int month = 1; month <= 12; ++month) {
    monthActions_[month - 1]->setChecked(month == model_.CheckedMonth());
  }
  for (int m = 0; m < kMajorCount; ++m) {
    shareActions_[m]->setVisible(model_.ShareItemsVisible()[m]);
    shareActions_[m]->setChecked(m == model_.CheckedShareItem());
    comparisonActions_[m]->setVisible(model_.ComparisonItemsVisible()[m]);
    comparisonActions_[m]->setChecked(m == model_.CheckedComparisonItem());
  }
  for (int i = 0; i < 3; ++i) rangeActions_[i]->setChecked(i == model_.CheckedRangeItem());

  // Menu states are refreshed on every call; the chart is rebuilt only when the revision has
  // changed since the last drawing.
  if (drawnRevision_ == model_.ChartRevision()) return;
  drawnRevision_ = model_.ChartRevision();
  const ChartSpec& chart = model_.Chart();
  if (chart.instruction == ChartInstruction::kDraw) {
    view_->Draw(chart);
  } else {
    view_->Clear(Q(chart.caption));
  }
}

void GraphScreen::OpenSettings() {
  // A second choice of the menu brings the open dialog forward instead of opening another.
  if (settings_) {
    settings_->raise();
    settings_->activateWindow();
    return;
  }
  settings_ = new GraphSettingsDialog(context_, context_.mainWindow ? context_.mainWindow : this);
  // A change made in the dialog redraws this graph through the model, with the hourglass like any
  // menu command.
  connect(settings_, &GraphSettingsDialog::RedrawRequested, this,
          [this] { Run([this] { model_.RedrawGraph(); }); });
  settings_->show();
}

void GraphScreen::OpenBudget() {
  std::unique_ptr<BudgetDialog> dialog;
  {
    // The hourglass covers building the dialog, which loads its model, but not the modal wait in
    // exec.
    Hourglass hourglass;
    dialog = std::make_unique<BudgetDialog>(context_, model_.Totals(), model_.ShownMonth(), this);
  }
  dialog->exec();
  // The model is told after the modal dialog closes, whether or not the budget changed, and the
  // screen is redrawn.
  Run([this] { model_.BudgetClosed(); });
}

void GraphScreen::WriteBitmap() {
  const std::optional<std::string> path = model_.AskBitmapPath();
  // No path means the user cancelled the choice: nothing is written and nothing is reported.
  if (!path) return;
  bool written = false;
  {
    Hourglass hourglass;
    written = view_->WriteBitmap(Q(*path));
  }
  // The model reports the failure, naming the path that could not be written.
  if (!written) model_.ReportBitmapFailure(*path);
}

}  // namespace mirubo
