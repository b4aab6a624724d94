/*
 * Tests the graph window's parts through real Qt widgets: ChartView's drawing of a ChartSpec into
 * line, bar and pie series and its bitmap output, the layout of every chart at the window's
 * opening size, GraphScreen's menus and its non-modal settings dialog, and BudgetDialog's mouse
 * and keyboard entry chain. Each fixture builds a TestHousehold with majors and cash entries and
 * hands its session and a ScriptedDialogs to a ScreenContext. ScriptedDialogs answers file, amount
 * and message prompts from queued values and records the messages shown. Tests find actions and
 * widgets by object name, trigger them, then check the chart, the session's master record or the
 * dialog.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QChart>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLegendMarker>
#include <QImage>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenuBar>
#include <QPieSeries>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>

#include "accounts/account_file.h"
#include "graphs/budget_dialog.h"
#include "graphs/chart_view.h"
#include "graphs/graph_screen.h"
#include "graphs/graph_settings_dialog.h"
#include "graphs/month_charts.h"
#include "graphs/month_totals.h"
#include "session/japanese_font.h"
#include "session/screen_context.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "storage/temp_dir_for_test.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

// A three-point, two-series spec shared by the line, bar and bitmap tests. The line test expects
// legend style 0 to give a dashed pen, style 2 a solid one, and thickLines a pen width of 3.
ChartSpec TwoSeries(ChartKind kind) {
  ChartSpec chartSpec;
  chartSpec.chartKind = kind;
  chartSpec.pointCount = 3;
  chartSpec.seriesCount = 2;
  chartSpec.values = {{1, 2, 3}, {4, 5, 6}};
  chartSpec.pointLabels = {"食費", "住居費", "趣味"};
  chartSpec.labelsShown = true;
  chartSpec.legends = {{"当日", 0}, {"予算", 2}};
  chartSpec.title = "タイトル";
  chartSpec.bottomTitle = "下の題";
  chartSpec.thickLines = true;
  chartSpec.gridLines = 3;
  return chartSpec;
}

TEST(ChartViewTest, LinesCarryPatternsThicknessAndAFixedAxis) {
  ChartView view;
  ChartSpec chartSpec = TwoSeries(ChartKind::kLine);
  // A fixed axis from 0 to 100 in steps of 10 is expected to give 11 ticks (0, 10, …, 100). The
  // spec's gridLines of 3 is expected to show the grid.
  chartSpec.yAxis = {true, 0, 100, 10};
  view.Draw(chartSpec);
  QChart* chart = view.Chart();
  EXPECT_EQ(chart->title(), "タイトル");
  ASSERT_EQ(chart->series().size(), 2);
  auto* first = qobject_cast<QLineSeries*>(chart->series()[0]);
  auto* second = qobject_cast<QLineSeries*>(chart->series()[1]);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->count(), 3);
  EXPECT_EQ(first->pen().style(), Qt::DashLine);
  EXPECT_EQ(second->pen().style(), Qt::SolidLine);
  EXPECT_EQ(first->pen().width(), 3);
  EXPECT_EQ(second->name(), "予算");
  auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->min(), 0);
  EXPECT_EQ(y->max(), 100);
  EXPECT_EQ(y->tickCount(), 11);
  EXPECT_TRUE(y->isGridLineVisible());
  auto* x = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->categories(), (QStringList{"食費", "住居費", "趣味"}));
  EXPECT_EQ(x->titleText(), "下の題");
  // The title font must use the same families as JapaneseFontFamilies, so Japanese titles get a
  // font that has their glyphs.
  EXPECT_EQ(chart->titleFont().families(), JapaneseFontFamilies());
}

TEST(ChartViewTest, BarsStandSideBySideBehindOrStacked) {
  ChartView view;
  ChartSpec chartSpec = TwoSeries(ChartKind::kBar);
  // gridLines 0 is expected to hide the value axis's grid, where 3 shows it in the line test.
  chartSpec.gridLines = 0;
  view.Draw(chartSpec);
  // Side by side, both rows of values go into one QBarSeries as two bar sets.
  ASSERT_EQ(view.Chart()->series().size(), 1);
  auto* side = qobject_cast<QBarSeries*>(view.Chart()->series()[0]);
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->count(), 2);
  EXPECT_FALSE(view.Chart()->axes(Qt::Vertical).value(0)->isGridLineVisible());

  chartSpec.barArrangement = BarArrangement::kBehind;
  view.Draw(chartSpec);
  ASSERT_EQ(view.Chart()->series().size(), 2);
  auto* back = qobject_cast<QBarSeries*>(view.Chart()->series()[0]);
  auto* front = qobject_cast<QBarSeries*>(view.Chart()->series()[1]);
  ASSERT_TRUE(back && front);
  // Behind, each row gets its own series, and the back one must be wider than the front one.
  EXPECT_GT(back->barWidth(), front->barWidth());

  chartSpec.barArrangement = BarArrangement::kStacked;
  view.Draw(chartSpec);
  ASSERT_EQ(view.Chart()->series().size(), 1);
  EXPECT_NE(qobject_cast<QStackedBarSeries*>(view.Chart()->series()[0]), nullptr);
}

// With labelsShown the pointLabels sit on the slices and the legend is hidden. Without them the
// legend texts become the slice labels, hidden on the slices and shown in a visible legend.
TEST(ChartViewTest, PiesShowTheirTextsBesideTheSlicesOrInTheLegend) {
  ChartView view;
  ChartSpec chartSpec;
  chartSpec.chartKind = ChartKind::kPie;
  chartSpec.pointCount = 2;
  chartSpec.seriesCount = 1;
  chartSpec.values = {{1500, 2500}};
  chartSpec.pointLabels = {"食費 1,500円 (37.5%)", "住居費 2,500円 (62.5%)"};
  chartSpec.labelsShown = true;
  view.Draw(chartSpec);
  auto* pie = qobject_cast<QPieSeries*>(view.Chart()->series().value(0));
  ASSERT_NE(pie, nullptr);
  ASSERT_EQ(pie->count(), 2);
  EXPECT_EQ(pie->slices()[0]->label(), "食費 1,500円 (37.5%)");
  EXPECT_TRUE(pie->slices()[0]->isLabelVisible());
  EXPECT_FALSE(view.Chart()->legend()->isVisible());

  chartSpec.labelsShown = false;
  chartSpec.legends = {{"食費 1,500円 (37.5%)", 0}, {"住居費 2,500円 (62.5%)", 0}};
  // The point labels are cleared, so slice 1's label can only come from the legend texts.
  chartSpec.pointLabels.clear();
  view.Draw(chartSpec);
  pie = qobject_cast<QPieSeries*>(view.Chart()->series().value(0));
  ASSERT_NE(pie, nullptr);
  EXPECT_FALSE(pie->slices()[1]->isLabelVisible());
  EXPECT_EQ(pie->slices()[1]->label(), "住居費 2,500円 (62.5%)");
  EXPECT_TRUE(view.Chart()->legend()->isVisible());

  // Clear leaves no series and only the given caption as the title.
  view.Clear("見出し");
  EXPECT_TRUE(view.Chart()->series().isEmpty());
  EXPECT_EQ(view.Chart()->title(), "見出し");
}

// The file must be a 24-bit BMP with a 40-byte info header, at the view's own size. Writing into a
// directory that does not exist must return false.
TEST(ChartViewTest, WritesARealWindowsBitmap) {
  TempDir dir;
  ChartView view;
  view.resize(400, 300);
  view.Draw(TwoSeries(ChartKind::kLine));
  const QString path = QString::fromStdString((dir.path() / "chart.BMP").string());
  ASSERT_TRUE(view.WriteBitmap(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // 54 bytes is the 14-byte file header plus the 40-byte BITMAPINFOHEADER. The header size sits at
  // offset 14, and bits per pixel at offset 28 (14 + 14).
  ASSERT_GE(bytes.size(), 54);
  EXPECT_EQ(bytes.left(2), "BM");
  EXPECT_EQ(static_cast<uint8_t>(bytes[14]), 40);  // BITMAPINFOHEADER
  EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 24);  // bits per pixel
  const QImage image(path, "BMP");
  EXPECT_EQ(image.size(), QSize(400, 300));
  // The directory "no" is never created, so the write must fail and not make it.
  EXPECT_FALSE(view.WriteBitmap(QString::fromStdString((dir.path() / "no" / "x.BMP").string())));
}

// What a person sees wrong in a drawn chart: a text cut short ("…"), two texts over each other, a
// legend entry missing or a text outside the chart.
std::vector<std::string> ChartFaults(const QChart* chart) {
  std::vector<std::string> faults;
  struct Shown {
    QString text;
    QRectF place;
  };
  std::vector<Shown> texts;
  // The scene rectangle counts as the chart. A text more than one pixel beyond it on any side
  // counts as outside.
  const QRectF area = chart->scene()->sceneRect();
  // Only rich and simple text items give text. Any other item leaves the text empty and is
  // skipped, like blank or hidden texts.
  for (const QGraphicsItem* item : chart->scene()->items()) {
    if (!item->isVisible()) continue;
    QString text;
    if (const auto* rich = dynamic_cast<const QGraphicsTextItem*>(item)) {
      text = rich->toPlainText();
    } else if (const auto* plain = dynamic_cast<const QGraphicsSimpleTextItem*>(item)) {
      text = plain->text();
    }
    if (text.trimmed().isEmpty()) continue;
    const QRectF place = item->sceneBoundingRect();
    // Elided text shows as three dots or as the single ellipsis character U+2026.
    if (text.contains(QStringLiteral("...")) || text.contains(QChar(0x2026))) {
      faults.push_back("「" + text.toStdString() + "」 cut");
    }
    if (!area.adjusted(-1, -1, 1, 1).contains(place)) {
      faults.push_back("「" + text.toStdString() + "」 outside the chart");
    }
    texts.push_back({text, place});
  }
  // A pair counts as one over the other when their overlap is more than 15% of the smaller box's
  // area. Boxes of 100×20 and 50×20 (smaller area 1000) overlapping 10×20 = 200 > 150 are a fault.
  // An overlap of 5×20 = 100 is not.
  for (size_t i = 0; i < texts.size(); ++i) {
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const QRectF both = texts[i].place.intersected(texts[j].place);
      const double smaller = std::min(texts[i].place.width() * texts[i].place.height(),
                                      texts[j].place.width() * texts[j].place.height());
      if (both.width() * both.height() > 0.15 * smaller) {
        faults.push_back("「" + texts[i].text.toStdString() + "」 over 「" + texts[j].text.toStdString() + "」");
      }
    }
  }
  // A visible marker counts as shown only when some text exactly equal to its label lies inside
  // the legend's scene box, with one pixel of slack.
  const QRectF legend = chart->legend()->mapRectToScene(chart->legend()->boundingRect());
  for (const QLegendMarker* marker : chart->legend()->markers()) {
    if (!marker->isVisible() || !chart->legend()->isVisible()) continue;
    const bool shown = std::any_of(texts.begin(), texts.end(), [&](const Shown& t) {
      return t.text == marker->label() && legend.adjusted(-1, -1, 1, 1).contains(t.place);
    });
    if (!shown) faults.push_back("legend 「" + marker->label().toStdString() + "」 missing");
  }
  return faults;
}

// A household's month as the charts meet it: twelve expense items (long names among them), an
// income, spending on every day, and the months before it for the range charts.
class ChartLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Closing day 31 makes each month's period the calendar month, as the March title in the menu
    // test shows.
    household_.ClosingDay(31).Today({1997, 3, 31});
    const char* const majors[] = {"食費",   "住居費", "水道光熱費", "通信費", "交通費",
                                  "日用品", "衣服",   "医療費",     "教育費", "娯楽費",
                                  "交際費", "雑費"};
    // Each of the twelve majors first gets the single minor "その他". Major 0 is then redefined with
    // seven food minors, and major 12 becomes the income item.
    for (int m = 0; m < 12; ++m) household_.Major(m, majors[m], false, {"その他"});
    household_.Major(0, "食費", false, {"主食", "副食", "外食", "弁当・惣菜", "菓子", "飲料", "酒類"});
    household_.Major(12, "給料", true, {"本給"});
    // Every major from 13 upward gets the income flag "0".
    for (int m = 13; m < kMajorCount; ++m) session_.master.incomeFlags[m] = "0";
    // The range runs from October 1996 to March 1997, six months, of which only January to March
    // hold entries.
    session_.master.rangeStartYear = 1996;
    session_.master.rangeStartMonth = 10;
    session_.master.rangeEndYear = 1997;
    session_.master.rangeEndMonth = 3;
    for (std::string& shown : session_.master.rangeShareShown) shown = "1";
    // Three months of 28 days, two expenses a day. Food rotates its minor by day % 7 and costs
    // 1237 on day 1 up to 2236 on day 28. The second major is chosen by day % 12 (days 12 and 24
    // land on food again) and costs 891 up to 3348. A salary of 312000 comes on each 25th.
    for (int month = 1; month <= 3; ++month) {
      for (int day = 1; day <= 28; ++day) {
        const char* const food[] = {"主食", "副食", "外食", "弁当・惣菜", "菓子", "飲料", "酒類"};
        household_.AddCash({1997, month, day}, CashEntry{"食費", food[day % 7], "", 0, 1200 + 37 * day});
        household_.AddCash({1997, month, day}, CashEntry{majors[day % 12], "その他", "", 0, 800 + 91 * day});
      }
      household_.AddCash({1997, month, 25}, CashEntry{"給料", "本給", "", 312000, 0});
    }
  }

  TestHousehold household_;
  Session& session_ = household_.session();
  ScriptedDialogs dialogs_;
  ScreenContext context_{session_, dialogs_, nullptr, {}, {}};
};

// Every chart at the size the graph window opens at (the main window's, 785 x 417 with its menu
// and tool bar): every label whole, none over another, every legend entry shown.
TEST_F(ChartLayoutTest, EveryChartShowsItsLabelsWhole) {
  // The application font is set before the screen is built, so every chart is laid out and
  // measured with it.
  QApplication::setFont(JapaneseFont(10));  // as the program sets it
  GraphScreen screen(context_, nullptr);
  screen.resize(785, 340);
  screen.show();
  // The test waits until the window is exposed, so the chart has real geometry before any text is
  // measured.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  const std::vector<const char*> charts = {"mnu_graph(1)",   "mnu_graph(2)",   "mnu_cyu(0)",
                                           "mnu_graph(4)",   "mnu_cyu_hikaku(0)", "mnu_graph2(0)",
                                           "mnu_graph2(1)",  "mnu_graph2(2)"};
  // SCOPED_TRACE names the chart in each failure. Events are processed after the trigger so the
  // layout settles before ChartFaults reads the positions. Each fault is its own failure, so one
  // run lists them all.
  for (const char* name : charts) {
    SCOPED_TRACE(name);
    QAction* action = screen.ScreenMenuBar()->findChild<QAction*>(name);
    ASSERT_NE(action, nullptr);
    action->trigger();
    QApplication::processEvents();
    for (const std::string& fault : ChartFaults(screen.View()->Chart())) ADD_FAILURE() << fault;
  }
  // No chart may raise a message, such as the too-few-items refusal.
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{});
}

class GraphScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only two majors, and only one expense in March, so the share chart has a single item to
    // show.
    household_.ClosingDay(31).Today({1997, 3, 10}).Major(0, "食費").Major(1, "住居費");
    for (int m = 2; m < kMajorCount; ++m) session_.master.incomeFlags[m] = "0";
    Add({1997, 3, 5}, "食費", 1500);
  }

  // Records a cash expense with no minor item and no income amount.
  void Add(const Date& date, const std::string& major, int32_t expense) {
    household_.AddCash(date, CashEntry{major, "", "", 0, expense});
  }

  void Open() {
    // Replacing the pointer destroys any earlier screen before the new one takes over the session.
    screen_ = std::make_unique<GraphScreen>(context_, nullptr);
    screen_->resize(800, 600);
    screen_->show();
  }
  // Returns null when no action of that object name exists in the screen's menu bar.
  QAction* Action(const char* name) const {
    return screen_->ScreenMenuBar()->findChild<QAction*>(name);
  }

  TestHousehold household_;
  Session& session_ = household_.session();
  const TempDir& dir_ = household_.dir();
  ScriptedDialogs dialogs_;
  ScreenContext context_{session_, dialogs_, nullptr, {}, {}};
  std::unique_ptr<GraphScreen> screen_;
};

TEST_F(GraphScreenTest, MenusDrawTheChosenKindAndRefuseWithTheCaption) {
  Open();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kGraph);
  // The opening month is today's month, March.
  EXPECT_TRUE(Action("mnu_month(3)")->isChecked());
  EXPECT_EQ(screen_->View()->Chart()->series().size(), 2);  // kind 1: income and expense
  // With this household, only the first of the mnu_cyu actions is expected to be visible.
  EXPECT_TRUE(Action("mnu_cyu(0)")->isVisible());
  EXPECT_FALSE(Action("mnu_cyu(1)")->isVisible());

  Action("mnu_graph(2)")->trigger();  // one item only
  EXPECT_TRUE(screen_->View()->Chart()->series().isEmpty());
  // The refusal leaves an empty chart whose title still names the month, its period and the chart.
  EXPECT_EQ(screen_->View()->Chart()->title(), "1997年　3月度(3月1日～3月31日)　大項目の割合");
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{kTooFewItemsMessage});

  // The ledgers change only while no window shows them: the window reads each file once per
  // opening.
  screen_->FinishScreen();
  // The expense is added between closing and reopening, so the new screen reads it.
  Add({1997, 3, 6}, "住居費", 2500);
  Open();
  Action("mnu_graph(2)")->trigger();
  // Choosing the month again redraws the share chart, now with one slice for each of the two
  // majors.
  Action("mnu_month(3)")->trigger();
  auto* pie = qobject_cast<QPieSeries*>(screen_->View()->Chart()->series().value(0));
  ASSERT_NE(pie, nullptr);
  EXPECT_EQ(pie->count(), 2);

  // mnu_cyu_hikaku(0) and mnu_graph2(0) check as one group: choosing one unchecks the other.
  Action("mnu_cyu_hikaku(0)")->trigger();
  EXPECT_TRUE(Action("mnu_cyu_hikaku(0)")->isChecked());
  Action("mnu_graph2(0)")->trigger();
  EXPECT_FALSE(Action("mnu_cyu_hikaku(0)")->isChecked());
  EXPECT_TRUE(Action("mnu_graph2(0)")->isChecked());
  screen_->FinishScreen();
  // Finishing the screen sets the session's current screen to kNone.
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);
}

TEST_F(GraphScreenTest, BitmapOutputWritesTheChosenFile) {
  Open();
  const std::string path = (dir_.path() / "graph.BMP").string();
  // The queued file name answers the first save prompt only.
  dialogs_.fileNames.push_back(path);
  Action("mnu_out(3)")->trigger();
  EXPECT_EQ(QImage(QString::fromStdString(path), "BMP").isNull(), false);
  Action("mnu_out(3)")->trigger();  // cancelled: nothing happens
  // Neither trigger may show a message, so a failed write or an empty answer would be caught here.
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(GraphScreenTest, TheSettingsDialogRedrawsTheWindowAtOnceOnUpdate) {
  Add({1997, 3, 6}, "住居費", 2500);
  Open();
  Action("mnu_graph(2)")->trigger();
  auto* pie = qobject_cast<QPieSeries*>(screen_->View()->Chart()->series().value(0));
  ASSERT_TRUE(pie && pie->slices()[0]->isLabelVisible());

  // The dialog is created as a child of the screen under the object name graph_setutei, so it can
  // be found there.
  Action("mnu_setutei")->trigger();
  auto* dialog = screen_->findChild<GraphSettingsDialog*>("graph_setutei");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->isModal());
  dialog->findChild<QAbstractButton*>("opt_en_graph(1)")->click();
  // Month 13 is out of range, so Update must refuse with an input error and apply nothing, leaving
  // pieDataStyle at 0.
  dialog->findChild<QLineEdit*>("txt_m_ed")->setText("13");
  dialog->findChild<QPushButton*>("cmd_graph_setutei(1)")->click();
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{"入力エラー！"});
  EXPECT_EQ(session_.master.pieDataStyle, 0);

  // A valid range from January to March 1997 lets Update apply the second pie option (pieDataStyle
  // 1). The chart is redrawn at once without slice labels, and the dialog stays open.
  dialog->findChild<QLineEdit*>("txt_y_st")->setText("1997");
  dialog->findChild<QLineEdit*>("txt_m_st")->setText("1");
  dialog->findChild<QLineEdit*>("txt_y_ed")->setText("1997");
  dialog->findChild<QLineEdit*>("txt_m_ed")->setText("3");
  dialog->findChild<QPushButton*>("cmd_graph_setutei(1)")->click();
  EXPECT_EQ(session_.master.pieDataStyle, 1);
  pie = qobject_cast<QPieSeries*>(screen_->View()->Chart()->series().value(0));
  ASSERT_NE(pie, nullptr);
  EXPECT_FALSE(pie->slices()[0]->isLabelVisible());
  EXPECT_TRUE(dialog->isVisible());
}

// OK, the window system's close (the title bar's ×, Alt+F4, the program quitting) and the graph
// window's closing each close the dialog, which stores its place; Escape does not; the next
// opening makes one dialog again.
TEST_F(GraphScreenTest, TheSettingsDialogClosesByOkTheWindowSystemAndTheGraphWindow) {
  enum class Way { kOkClick, kOkEnter, kWindowClose, kGraphWindow };
  for (const Way way : {Way::kOkClick, Way::kOkEnter, Way::kWindowClose, Way::kGraphWindow}) {
    SCOPED_TRACE(static_cast<int>(way));
    Open();
    // The stored left is reset to 0, so a positive value afterwards shows that closing stored the
    // dialog's place.
    session_.master.graphSettingsLeft = 0;
    Action("mnu_setutei")->trigger();
    QPointer<GraphSettingsDialog> dialog =
        screen_->findChild<GraphSettingsDialog*>("graph_setutei");
    ASSERT_NE(dialog, nullptr);
    dialog->move(300, 200);
    // A valid range is typed in so that OK's Apply passes validation and closes the dialog.
    const std::pair<const char*, const char*> range[] = {
        {"txt_y_st", "1997"}, {"txt_m_st", "1"}, {"txt_y_ed", "1997"}, {"txt_m_ed", "3"}};
    for (const auto& [box, text] : range) dialog->findChild<QLineEdit*>(box)->setText(text);
    // Escape alone must leave the dialog open.
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(dialog && dialog->isVisible());
    switch (way) {
      case Way::kOkClick:
        dialog->findChild<QPushButton*>("cmd_graph_setutei(0)")->click();
        break;
      case Way::kOkEnter:
        QTest::keyClick(dialog, Qt::Key_Return);
        break;
      case Way::kWindowClose:
        EXPECT_TRUE(dialog->close());
        break;
      case Way::kGraphWindow:
        EXPECT_TRUE(screen_->FinishScreen());
        break;
    }
    // Deleting on close goes through a deferred delete. Flushing those events lets the QPointer
    // turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_GT(session_.master.graphSettingsLeft, 0);
    // After each way but the graph window's closing, opening the settings again must make exactly
    // one dialog.
    if (way != Way::kGraphWindow) {
      Action("mnu_setutei")->trigger();
      EXPECT_EQ(screen_->findChildren<GraphSettingsDialog*>().size(), 1);
    }
    // The screen is destroyed so that each way starts from a fresh window.
    screen_.reset();
  }
}

TEST(BudgetDialogTest, AClickBelowTheRowsLeadsThroughItemAmountAndShowFlag) {
  TestHousehold household;
  Session& session = household.session();
  // Every income flag is cleared first, then major 1 is marked as income, leaving 食費 as the only
  // expense item.
  session.master.incomeFlags.fill("0");
  household.Major(0, "食費").Major(1, "給料", true);
  ScriptedDialogs dialogs;
  // The queued 30000 answers the amount prompt.
  dialogs.amounts.push_back(30000.0);
  ScreenContext context{session, dialogs, nullptr, {}, {}};
  MonthExpenseTotals totals;
  totals.cashExpense[0] = 45678;
  // The dialog is built for month 3, and the month's actual food spending is 45678.
  BudgetDialog dialog(context, totals, 3, nullptr);
  dialog.show();
  auto* grid = dialog.findChild<QTableWidget*>("Grid1");
  auto* list = dialog.findChild<QListWidget*>("List1");
  ASSERT_TRUE(grid && list);
  EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), " 3月度   実  績");
  EXPECT_EQ(list->count(), 1);  // no income item, no unnamed slot

  // A click on row 4, column 2 lies below the filled rows and starts the chain at the first empty
  // row. The item list comes up, Enter picks 食費, and the queued 30000 becomes the amount. The
  // ratio is 45678 / 30000 × 100 = 152.26.
  const QRect cell = grid->visualRect(grid->model()->index(4, 2));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  QApplication::processEvents();  // the click acts once the grid has taken it
  EXPECT_TRUE(list->isVisible());
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(grid->item(0, 1)->text(), "食費");
  EXPECT_EQ(grid->item(0, 2)->text().trimmed(), "30,000");
  EXPECT_EQ(grid->item(0, 4)->text().trimmed(), "152.26");
  auto* panel = dialog.findChild<QWidget*>("SSPanel1");
  ASSERT_TRUE(panel->isVisible());
  auto* show = dialog.findChild<QPushButton*>("cmd_grp(0)");
  // Focus is only checked while the dialog is the active window.
  EXPECT_TRUE(show->hasFocus() || !dialog.isActiveWindow());
  // Shift, Ctrl or an input method's mode key alone leaves the panel where it is.
  for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Zenkaku_Hankaku, Qt::Key_Henkan}) {
    for (QWidget* widget : {static_cast<QWidget*>(show), static_cast<QWidget*>(grid)}) {
      QTest::sendKeyEvent(QTest::Press, widget, key, QString(), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, widget, key, QString(), Qt::NoModifier);
    }
  }
  ASSERT_TRUE(panel->isVisible());
  // The entry chain stays active while the show-flag panel waits.
  EXPECT_TRUE(session.EntrySequenceActive);
  // Enter on the show button keeps the row and moves on to the next row's item list. Escape there
  // ends the chain with one budget row of 30000 saved.
  QTest::keyClick(show, Qt::Key_Return);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(list->isVisible());  // the next row's major item
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_FALSE(list->isVisible());
  EXPECT_FALSE(session.EntrySequenceActive);
  EXPECT_EQ(session.master.budgetRowCount, 1);
  EXPECT_EQ(session.master.budgetRows[0].amount, 30000);
  dialog.findChild<QPushButton*>("Command1")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The budget screen by keys alone: Enter on the first empty row runs the chain; after する the
// next row's list has the keys, Down, Down and Enter choose exactly that item; the arrows move
// the cell every way and Delete removes its row.
TEST(BudgetDialogTest, TheKeyboardAloneEntersMovesAndDeletes) {
  TestHousehold household;
  Session& session = household.session();
  session.master.incomeFlags.fill("0");
  // Major 3 is an unnamed slot, which the item list must not show as an empty entry.
  household.Major(0, "食費").Major(1, "住居費").Major(2, "趣味").Major(3, "", false);
  ScriptedDialogs dialogs;
  // Two amounts answer the two rows' amount prompts in order.
  dialogs.amounts = {30000.0, 1500.0};
  ScreenContext context{session, dialogs, nullptr, {}, {}};
  MonthExpenseTotals totals;
  BudgetDialog dialog(context, totals, 3, nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* grid = dialog.findChild<QTableWidget*>("Grid1");
  auto* list = dialog.findChild<QListWidget*>("List1");
  for (int i = 0; i < list->count(); ++i) EXPECT_FALSE(list->item(i)->text().trimmed().isEmpty());

  // Enter on the grid starts the chain, Enter on the list picks its first item, 食費, and the first
  // amount, 30000, follows. The show button's Enter opens the next row's list.
  QTest::keyClick(grid, Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), list);
  QTest::keyClick(list, Qt::Key_Return);
  auto* show = dialog.findChild<QPushButton*>("cmd_grp(0)");
  ASSERT_EQ(QApplication::focusWidget(), show);
  QTest::keyClick(show, Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), list) << "the next row's list has the keys";
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  // Down twice from the top lands on row 2, 趣味 (0 食費, 1 住居費, 2 趣味), which takes the second amount,
  // 1500.
  EXPECT_EQ(list->currentRow(), 2);
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_EQ(session.master.budgetRowCount, 2);
  EXPECT_EQ(session.master.budgetRows[1].majorItem, "趣味");
  EXPECT_EQ(session.master.budgetRows[1].amount, 1500);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // ends the chain on the panel
  ASSERT_EQ(QApplication::focusWidget(), grid);

  // Starting from grid cell (1, 1), each arrow must move the cell. The model's cursor row must
  // stay one more than the grid's row, and its column equal to the grid's.
  grid->setCurrentCell(1, 1);
  for (Qt::Key key : {Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left}) {
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    QTest::keyClick(grid, key);
    EXPECT_NE(std::pair(grid->currentRow(), grid->currentColumn()), std::pair(row, column))
        << "key " << key;
    EXPECT_EQ(dialog.Model().Cursor().Row(), grid->currentRow() + 1);
    EXPECT_EQ(dialog.Model().Cursor().Column(), grid->currentColumn());
  }
  // The queued OK answers the delete confirmation. Removing row 0 moves 趣味 up into row 0.
  dialogs.messageAnswers.push_back(Dialogs::Answer::kOk);
  grid->setCurrentCell(0, 1);
  QTest::keyClick(grid, Qt::Key_Delete);
  ASSERT_EQ(session.master.budgetRowCount, 1);
  EXPECT_EQ(session.master.budgetRows[0].majorItem, "趣味");
}

}  // namespace
}  // namespace mirubo
