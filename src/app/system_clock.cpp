/*
 * Gives local time from a single QDateTime reading, so date and time agree at midnight.
 */
#include "app/system_clock.h"

#include <QDateTime>

namespace vlrs::qt {

LocalDateTime SystemClock::now() const {
  const QDateTime t = QDateTime::currentDateTime();
  const QDate d = t.date();
  const QTime h = t.time();
  return LocalDateTime{d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second()};
}

}  // namespace vlrs::qt
