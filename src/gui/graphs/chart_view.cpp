#include "graphs/chart_view.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "graphs/chart_spec.h"
#include "session/desktop_colours.h"
#include "session/japanese_font.h"
#include "session/qt_text.h"

namespace mirubo {
namespace {

QFont ChartFont(int pointSize, bool bold = false) {
  QFont font;
  font.setFamilies(JapaneseFontFamilies());
  font.setPointSize(pointSize);
  font.setBold(bold);
  return font;
}

QChart* NewChart(const QString& title) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->setTitleFont(ChartFont(12, true));
  chart->legend()->setFont(ChartFont(9));
  chart->legend()->setAlignment(Qt::AlignRight);
  chart->setBackgroundBrush(Qt::white);
  return chart;
}

// Under a dark palette the chart is drawn dark too, its texts light; under a light one it keeps
// the chart's own white paper.
void FollowPalette(QChart* chart, const QPalette& palette) {
  if (!IsDarkPalette(palette)) return;
  const QColor ground = palette.color(QPalette::Base);
  const QColor ink = palette.color(QPalette::Text);
  const QColor rule = palette.color(QPalette::Light);
  chart->setBackgroundBrush(ground);
  chart->setTitleBrush(ink);
  chart->legend()->setLabelColor(ink);
  for (QAbstractAxis* axis : chart->axes()) {
    axis->setLabelsBrush(ink);
    axis->setTitleBrush(ink);
    axis->setLinePenColor(ink);
    axis->setGridLineColor(rule);
  }
  for (QAbstractSeries* series : chart->series()) {
    if (auto* pie = qobject_cast<QPieSeries*>(series)) {
      for (QPieSlice* slice : pie->slices()) slice->setLabelColor(ink);
    }
  }
}

// A legend shows every entry whole: an entry without a name (an unnamed item) is left out, and a
// long list is set in a smaller type so that it fits beside the chart.
void FitLegend(QChart* chart) {
  int entries = 0;
  for (QLegendMarker* marker : chart->legend()->markers()) {
    if (marker->label().trimmed().isEmpty()) marker->setVisible(false);
    if (marker->isVisible()) ++entries;
  }
  chart->legend()->setFont(ChartFont(entries <= 8 ? 9 : entries <= 11 ? 8 : 7));
}

void ShowLegendOf(QChart* chart, QAbstractSeries* series, bool shown) {
  for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(shown);
}

// Axes along the points and for the values, shared by lines and bars.
void AddAxes(QChart* chart, const ChartSpec& chartSpec, const QList<QAbstractSeries*>& series) {
  auto* x = new QBarCategoryAxis;
  QStringList labels;
  int longest = 0;
  for (int p = 0; p < chartSpec.pointCount; ++p) {
    // Labels padded to a fixed width for a fixed-pitch layout need no padding on an axis.
    labels << (p < static_cast<int>(chartSpec.pointLabels.size()) ? Q(chartSpec.pointLabels[p]).trimmed()
                                                             : QString::number(p + 1));
    longest = std::max(longest, static_cast<int>(labels.back().size()));
  }
  x->append(labels);
  x->setLabelsVisible(chartSpec.labelsShown);
  // The days of a month stand small beside each other; longer labels of many points upright.
  x->setLabelsFont(ChartFont(chartSpec.pointCount > 16 ? 7 : 8));
  if (chartSpec.pointCount > 8 && longest > 3) x->setLabelsAngle(-90);
  x->setTitleText(Q(chartSpec.bottomTitle));
  x->setTitleFont(ChartFont(10, true));
  auto* y = new QValueAxis;
  y->setLabelsFont(ChartFont(8));
  y->setLabelFormat("%.0f");
  if (chartSpec.yAxis.fixed) {
    y->setRange(chartSpec.yAxis.minimum, chartSpec.yAxis.maximum);
    y->setTickCount(chartSpec.yAxis.tickIntervals + 1);
  } else {
    double low = 0;
    double high = 0;
    for (const auto& values : chartSpec.values) {
      for (double v : values) {
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
    if (chartSpec.chartKind == ChartKind::kBar && chartSpec.barArrangement == BarArrangement::kStacked) {
      // A stack reaches as high as the sum of its series.
      for (int p = 0; p < chartSpec.pointCount; ++p) {
        double sum = 0;
        for (const auto& values : chartSpec.values) sum += std::max(0.0, values[p]);
        high = std::max(high, sum);
      }
    }
    y->setRange(low, high > low ? high : low + 1);
    y->applyNiceNumbers();
  }
  const bool grid = chartSpec.gridLines != 0;
  x->setGridLineVisible(grid);
  y->setGridLineVisible(grid);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* s : series) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
}

// Whether two neighbouring slices (the last and the first included) are both so narrow that texts
// beside them would meet.
bool SlicesCrowd(const QPieSeries& pie) {
  constexpr double kNarrow = 0.06;
  const QList<QPieSlice*> slices = pie.slices();
  for (int i = 0; i < slices.size() && slices.size() > 2; ++i) {
    const QPieSlice* next = slices[(i + 1) % slices.size()];
    if (slices[i]->percentage() < kNarrow && next->percentage() < kNarrow) return true;
  }
  return false;
}

void AddPie(QChart* chart, const ChartSpec& chartSpec) {
  auto* pie = new QPieSeries;
  pie->setPieSize(0.7);
  for (int p = 0; p < chartSpec.pointCount; ++p) {
    QString text;
    if (chartSpec.labelsShown && p < static_cast<int>(chartSpec.pointLabels.size())) {
      text = Q(chartSpec.pointLabels[p]);
    } else if (p < static_cast<int>(chartSpec.legends.size())) {
      text = Q(chartSpec.legends[p].text);
    }
    QPieSlice* slice = pie->append(text, chartSpec.values.empty() ? 0 : chartSpec.values[0][p]);
    slice->setLabelVisible(chartSpec.labelsShown);
    slice->setLabelFont(ChartFont(9));
    slice->setLabelArmLengthFactor(0.1);
  }
  chart->addSeries(pie);
  bool legend = !chartSpec.labelsShown && !chartSpec.legends.empty();
  if (chartSpec.labelsShown && SlicesCrowd(*pie)) {
    // Texts beside narrow neighbouring slices would stand over each other: they go to the legend,
    // each whole, beside its colour.
    for (QPieSlice* slice : pie->slices()) slice->setLabelVisible(false);
    legend = true;
  }
  chart->legend()->setVisible(legend);
}

QString LegendText(const ChartSpec& chartSpec, int series) {
  return series < static_cast<int>(chartSpec.legends.size()) ? Q(chartSpec.legends[series].text) : QString();
}

void AddBars(QChart* chart, const ChartSpec& chartSpec) {
  QList<QAbstractSeries*> all;
  const auto make_set = [&](int s) {
    auto* set = new QBarSet(LegendText(chartSpec, s));
    for (int p = 0; p < chartSpec.pointCount; ++p) set->append(chartSpec.values[s][p]);
    return set;
  };
  if (chartSpec.barArrangement == BarArrangement::kBehind) {
    // One series per set, each narrower than the one behind it, the first at the back.
    for (int s = 0; s < chartSpec.seriesCount; ++s) {
      auto* series = new QBarSeries;
      series->append(make_set(s));
      series->setBarWidth(0.8 - 0.3 * s / std::max(1, chartSpec.seriesCount - 1));
      chart->addSeries(series);
      all << series;
    }
  } else {
    QAbstractBarSeries* series = chartSpec.barArrangement == BarArrangement::kStacked
                                     ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                     : static_cast<QAbstractBarSeries*>(new QBarSeries);
    for (int s = 0; s < chartSpec.seriesCount; ++s) series->append(make_set(s));
    chart->addSeries(series);
    all << series;
  }
  AddAxes(chart, chartSpec, all);
  chart->legend()->setVisible(!chartSpec.legends.empty());
}

void AddLines(QChart* chart, const ChartSpec& chartSpec) {
  QList<QAbstractSeries*> all;
  for (int s = 0; s < chartSpec.seriesCount; ++s) {
    auto* line = new QLineSeries;
    for (int p = 0; p < chartSpec.pointCount; ++p) line->append(p, chartSpec.values[s][p]);
    line->setName(LegendText(chartSpec, s));
    chart->addSeries(line);
    QPen pen = line->pen();
    pen.setWidth(chartSpec.thickLines ? 3 : 1);
    const bool dashed = s < static_cast<int>(chartSpec.legends.size()) && chartSpec.legends[s].pattern == 0;
    pen.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
    line->setPen(pen);
    ShowLegendOf(chart, line, s < static_cast<int>(chartSpec.legends.size()));
    all << line;
  }
  AddAxes(chart, chartSpec, all);
  chart->legend()->setVisible(!chartSpec.legends.empty());
}

}  // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
  view_ = new QChartView(this);
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setBackgroundBrush(Qt::white);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  Clear(QString());
}

QChart* ChartView::Chart() const { return view_->chart(); }

void ChartView::Replace(QChart* chart) {
  FollowPalette(chart, palette());
  view_->setBackgroundBrush(chart->backgroundBrush());
  QChart* old = view_->chart();
  view_->setChart(chart);
  delete old;
  // Once the chart is in its view, which gives the legend the theme's type.
  FitLegend(chart);
}

void ChartView::Draw(const ChartSpec& chartSpec) {
  QChart* chart = NewChart(Q(chartSpec.title));
  switch (chartSpec.chartKind) {
    case ChartKind::kPie:
      AddPie(chart, chartSpec);
      break;
    case ChartKind::kBar:
      AddBars(chart, chartSpec);
      break;
    case ChartKind::kLine:
      AddLines(chart, chartSpec);
      break;
  }
  Replace(chart);
}

void ChartView::Clear(const QString& caption) { Replace(NewChart(caption)); }

QImage ChartView::Picture() const { return view_->grab().toImage(); }

void ChartView::CopyToClipboard() const { QApplication::clipboard()->setImage(Picture()); }

bool ChartView::WriteBitmap(const QString& path) const {
  // Windows bitmaps hold no alpha channel that other programs read reliably: 24-bit RGB.
  return Picture().convertToFormat(QImage::Format_RGB888).save(path, "BMP");
}

}  // namespace mirubo
