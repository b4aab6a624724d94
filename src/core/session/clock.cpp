/*
 * Today's date from the system clock, in local time.
 */
#include "session/clock.h"

#include <ctime>

namespace mirubo {

Date SystemClock::Today() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0.
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace mirubo
