#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphs/chart_spec.h"
#include "storage/records.h"

// The three charts over a range of accounting months (graph kinds 11 to 13).
namespace mirubo {

class LedgerSource;

inline constexpr int kMaxRangeMonths = 41;

struct RangeMonth {
  int year = 0;
  int month = 0;  // the label month: the accounting month that ends in this calendar month

  friend bool operator==(const RangeMonth&, const RangeMonth&) = default;
};

// The months of the range in the graph settings: the first month always, then the following
// calendar months up to and including the last one. A range longer than 41 months is cut after
// its 41st month (`cut` tells so). A stored month outside 1 to 12 is taken as the nearest of them.
std::vector<RangeMonth> RangeMonths(const MasterRecord& master, bool* cut = nullptr);

// "1997年3月   ": the month's label, blank-padded on the right to 10 characters.
std::string RangeMonthLabel(const RangeMonth& month);

// The title of kind 11, 12 or 13 from the four range settings as entered.
std::string RangeChartTitle(int kind, const MasterRecord& master);

// The range charts of one opening of the graph window. The three charts show sums of the same
// lines, so the range is walked once and its sums are kept for the charts drawn after it, for as
// long as the range, the closing day and the major item names stay as they were (the graph
// settings can change the range while the window is open) and every file of the walk could be
// read (one that could not is read, and named, again by the next chart).
class RangeCharts {
 public:
  // The chart of kind 11, 12 or 13 over the range. Kinds 12 and 13 without a selected major item:
  // kind 12 keeps the chart view as it is and carries the refusal message, kind 13 keeps it
  // silently, and neither reads a file. Each month file and each account file is read once for
  // the whole range.
  ChartSpec Build(int kind, const MasterRecord& master, LedgerSource& source);

 private:
  // Whether the sums kept are those of the range `range` of `master`.
  bool Holds(const MasterRecord& master, const std::vector<RangeMonth>& range) const;
  void Walk(const MasterRecord& master, const std::vector<RangeMonth>& range,
            LedgerSource& source);

  bool kept_ = false;
  std::vector<RangeMonth> range_;
  int closingDay_ = 0;
  decltype(MasterRecord::majorNames) majorNames_;
  // Per month of the range: income and expense of the lines that are no transfer, and expense per
  // major item (of the first major item a line's major item names).
  std::vector<std::array<int64_t, 2>> incomeExpense_;
  std::vector<std::array<int64_t, kMajorCount>> expenseByMajor_;
};

// The same for one chart alone.
ChartSpec BuildRangeChart(int kind, const MasterRecord& master, LedgerSource& source);

// The note beneath a chart whose range was cut.
inline constexpr const char* kRangeCutNote = "（先頭の41か月度を表示しています）";

}  // namespace mirubo
