#pragma once
#include "ports/clock.h"

namespace vlrs {

// The machine's local time.
class SystemClock : public Clock {
 public:
  LocalDateTime now() const override;
};

}  // namespace vlrs
