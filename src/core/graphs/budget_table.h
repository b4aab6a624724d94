#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/records.h"

// The budget table of the master record and what the shown month spent against it.
namespace mirubo {

struct MonthExpenseTotals;

// What a budget row's major item spent in the shown month.
struct BudgetActual {
  int64_t actual = 0;
  double ratio = 0;  // actual / budget x 100; 0 without a budget

  friend bool operator==(const BudgetActual&, const BudgetActual&) = default;
};

// The rows in use, n = 予算データ実装MAX cut to 0..20.
int BudgetRowCount(const MasterRecord& master);

// One BudgetActual per row in use: the cash and account spending of the first major item whose
// name is the row's name (SameName over 12 characters); 0 for a row that names no major item.
std::vector<BudgetActual> ComputeBudgetActuals(const MasterRecord& master,
                                               const MonthExpenseTotals& totals);

// The first row in use whose name, cut to its first 6 characters, equals `name` cut the same way
// (names as stored, blank-padded); -1 when none does.
int FindBudgetRow(const MasterRecord& master, std::string_view name);

// numerator / denominator rounded to a whole number, a half going to the even neighbour.
// `denominator` must not be 0.
int64_t RoundHalfEven(int64_t numerator, int64_t denominator);

// `value` rounded to a whole number, a half going to the even neighbour. The value is rounded as
// the double it is, so a share whose exact value is a half may round either way: 1,665 of 20,000
// as a percentage times 100 is 832.5000000000001 and gives 833.
int64_t RoundHalfEven(double value);

// The shares of the budget screen in hundredths of a percent, worked out in double arithmetic
// and then rounded half to even; 0 without a budget. A row rounds its ratio (actual / budget x
// 100) times 100; the total row rounds actual / budget x 10000. The two can differ by one at an
// exact half: 1,665 of 20,000 is 833 as a row and 832 as a total.
int64_t RowShareHundredths(const BudgetActual& actual);
int64_t TotalShareHundredths(int64_t actual_total, int64_t budget_total);

// The shortest decimal text of hundredths / 100: "45.68", "45.6", "100", "0", "-0.05".
std::string HundredthsText(int64_t hundredths);

}  // namespace mirubo
