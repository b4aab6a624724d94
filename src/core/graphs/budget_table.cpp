/*
 * Works out, for the budget rows of a master record, what each row's major item spent in a month
 * and what share of its budget that is, then writes shares as text. ComputeBudgetActuals and
 * FindBudgetRow scan only the rows BudgetRowCount allows. The share functions turn ratios into
 * hundredths of a percent rounded half to even, and HundredthsText writes those hundredths as the
 * shortest decimal.
 */
#include "graphs/budget_table.h"

#include <algorithm>
#include <cmath>

#include "graphs/month_totals.h"
#include "storage/text_helpers.h"

namespace mirubo {

int BudgetRowCount(const MasterRecord& master) {
  // The clamp keeps a negative or oversized stored count from indexing past budgetRows.
  return std::clamp<int>(master.budgetRowCount, 0, kBudgetRows);
}

std::vector<BudgetActual> ComputeBudgetActuals(const MasterRecord& master,
                                               const MonthExpenseTotals& totals) {
  std::vector<BudgetActual> actuals(BudgetRowCount(master));
  for (size_t i = 0; i < actuals.size(); ++i) {
    const BudgetRow& row = master.budgetRows[i];
    for (int m = 0; m < kMajorCount; ++m) {
      // Only the first matching major item counts; a row naming none keeps actual 0 and ratio 0.
      if (!SameName(row.majorItem, master.majorNames[m], 12)) continue;
      actuals[i].actual = totals.cashExpense[m] + totals.accountExpense[m];
      // Without a budget the ratio stays 0 instead of dividing by zero.
      if (row.amount != 0) {
        actuals[i].ratio =
            static_cast<double>(actuals[i].actual) / static_cast<double>(row.amount) * 100;
      }
      break;
    }
  }
  return actuals;
}

int FindBudgetRow(const MasterRecord& master, std::string_view name) {
  // Stored names are blank-padded, so trailing blanks within the six characters do not count.
  const std::string wanted = TrimRight(FirstChars(name, 6));
  const int n = BudgetRowCount(master);
  for (int i = 0; i < n; ++i) {
    if (TrimRight(FirstChars(master.budgetRows[i].majorItem, 6)) == wanted) return i;
  }
  return -1;
}

int64_t RoundHalfEven(int64_t numerator, int64_t denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  int64_t quotient = numerator / denominator;
  int64_t remainder = numerator % denominator;
  // Division truncates toward zero, so -7 / 2 gives -3 remainder -1, adjusted here to -4 remainder
  // 1.
  if (remainder < 0) {  // floor division
    quotient -= 1;
    remainder += denominator;
  }
  const int64_t twice = 2 * remainder;
  // For 5 / 2, quotient 2 is even and stays 2; for 7 / 2, odd quotient 3 becomes 4.
  if (twice > denominator || (twice == denominator && quotient % 2 != 0)) quotient += 1;
  return quotient;
}

int64_t RoundHalfEven(double value) {
  // Shares stay far inside the range of int64_t (amounts are 32-bit, sums of them 64-bit); the
  // clamp only keeps a NaN or an infinity from becoming undefined behaviour.
  if (!(std::fabs(value) < 9.0e18)) return 0;
  const double below = std::floor(value);
  const double fraction = value - below;
  auto whole = static_cast<int64_t>(below);
  // For -2.5, below is -3 (odd) with fraction 0.5, giving -2.
  if (fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0)) whole += 1;
  return whole;
}

int64_t RowShareHundredths(const BudgetActual& actual) { return RoundHalfEven(actual.ratio * 100); }

int64_t TotalShareHundredths(int64_t actual_total, int64_t budget_total) {
  if (budget_total == 0) return 0;
  return RoundHalfEven(static_cast<double>(actual_total) / static_cast<double>(budget_total) *
                       10000);
}

std::string HundredthsText(int64_t hundredths) {
  const bool negative = hundredths < 0;
  const uint64_t magnitude =
      negative ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / 100);
  const uint64_t fraction = magnitude % 100;
  if (fraction != 0) {
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  return text;
}

}  // namespace mirubo
