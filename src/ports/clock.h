#pragma once
#include "base/date_time.h"

namespace vlrs {

// The local time, through a port so tests fix it.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime now() const = 0;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalDateTime t) : t_(t) {}
  LocalDateTime now() const override { return t_; }
  void set(LocalDateTime t) { t_ = t; }
  void advanceSeconds(long long s) { t_ = AddSeconds(t_, s); }

 private:
  LocalDateTime t_;
};

}  // namespace vlrs
