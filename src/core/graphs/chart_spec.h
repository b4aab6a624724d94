#pragma once

#include <string>
#include <vector>

// The complete, toolkit-free description of one drawing of the graph window. The chart view maps
// it to its chart objects and adds nothing of its own; each drawing starts from a fresh ChartSpec.
namespace mirubo {

enum class ChartKind { kLine, kPie, kBar };

enum class BarArrangement {
  kSideBySide,  // the series of one point next to each other
  kBehind,      // the series of one point one behind the other, the first series at the back
  kStacked,     // the series of one point piled on each other
};

// What the chart view does with a ChartSpec.
enum class ChartInstruction {
  kDraw,   // show the chart described
  kClear,  // remove the chart and show only `caption`
  kKeep,   // leave the chart view as it is
};

struct LegendEntry {
  std::string text;
  int pattern = 0;  // line pattern: 0 a dashed reference line, 2 a solid data line

  friend bool operator==(const LegendEntry&, const LegendEntry&) = default;
};

struct YAxis {
  bool fixed = false;  // false: the range follows the values
  double minimum = 0;
  double maximum = 0;
  int tickIntervals = 0;

  friend bool operator==(const YAxis&, const YAxis&) = default;
};

struct ChartSpec {
  ChartInstruction instruction = ChartInstruction::kDraw;
  // A refusal to show with an exclamation icon before the instruction is carried out; empty for
  // none.
  std::string message;

  ChartKind chartKind = ChartKind::kLine;
  BarArrangement barArrangement = BarArrangement::kSideBySide;
  int pointCount = 0;
  int seriesCount = 0;
  std::vector<std::vector<double>> values;  // values[series][point], series counted from 0
  std::vector<std::string> pointLabels;     // one per point, or none
  bool labelsShown = false;
  // A pie: one entry per slice; otherwise one per series, in series order.
  std::vector<LegendEntry> legends;
  std::string title;
  std::string bottomTitle;
  std::string caption;
  bool thickLines = false;
  YAxis yAxis;
  int gridLines = 0;  // 0 none, 3 horizontal and vertical scale lines

  friend bool operator==(const ChartSpec&, const ChartSpec&) = default;
};

// The refusal of a chart with too few items.
inline constexpr const char* kTooFewItemsMessage = "項目数が少なすぎてグラフ表示できません！！";

}  // namespace mirubo
