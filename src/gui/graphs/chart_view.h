#pragma once

#include <QWidget>

class QChart;
class QChartView;
class QImage;

namespace mirubo {

struct ChartSpec;

// The chart area of the graph window (Graph1): turns a ChartSpec into Qt Charts objects and
// adds nothing of its own. Pies and bars are drawn flat; a pie's slice texts stand beside the
// slices or form its legend; bars of one point stand side by side, one behind the other or
// stacked.
class ChartView : public QWidget {
  Q_OBJECT

 public:
  explicit ChartView(QWidget* parent = nullptr);

  // Shows the chart described, replacing everything shown before.
  void Draw(const ChartSpec& chartSpec);
  // Removes the chart and shows only `caption`.
  void Clear(const QString& caption);

  // A picture of the chart now shown.
  QImage Picture() const;
  // Puts the picture on the clipboard.
  void CopyToClipboard() const;
  // Writes the picture as a Windows bitmap file; false when it could not be written.
  bool WriteBitmap(const QString& path) const;

  QChart* Chart() const;

 private:
  void Replace(QChart* chart);

  QChartView* view_ = nullptr;
};

}  // namespace mirubo
