#pragma once

#include <compare>

namespace mirubo {

// A calendar date as the ledgers keep it: plain year, month and day numbers.
struct Date {
  int year = 0;
  int month = 0;
  int day = 0;

  friend auto operator<=>(const Date&, const Date&) = default;
};

}  // namespace mirubo
