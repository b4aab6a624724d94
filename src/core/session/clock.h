#pragma once

#include "storage/date.h"

namespace mirubo {

// Where today's date comes from. The program reads it once at start-up.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date Today() const = 0;
};

// The machine's local date.
class SystemClock : public Clock {
 public:
  Date Today() const override;
};

// A clock that always answers the same date (tests, `mirubo-data catch-up --today`).
class FixedClock : public Clock {
 public:
  explicit FixedClock(Date today) : today_(today) {}
  Date Today() const override { return today_; }
  void Set(Date today) { today_ = today; }

 private:
  Date today_;
};

}  // namespace mirubo
