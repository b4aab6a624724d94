#pragma once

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

// The chart of kind 11, 12 or 13 over the range. Kinds 12 and 13 without a selected major item:
// kind 12 keeps the chart view as it is and carries the refusal message, kind 13 keeps it
// silently. Each month file and each account file is read once for the whole range.
ChartSpec BuildRangeChart(int kind, const MasterRecord& master, LedgerSource& source);

// The note beneath a chart whose range was cut.
inline constexpr const char* kRangeCutNote = "（先頭の41か月度を表示しています）";

}  // namespace mirubo
