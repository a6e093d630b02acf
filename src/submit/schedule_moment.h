#pragma once
#include <optional>

#include "base/cell_value.h"
#include "base/date_time.h"

namespace vlrs {

// How the dates of a schedule column are written (cmbDateTimeFormat: 0 = "DD/MM/YYYY hh:mm:ss",
// 1 = "MM/DD/YYYY hh:mm:ss").
enum class DateOrder { DayFirst, MonthFirst };

// The send moment a schedule cell gives, nothing when the cell is empty or holds no date.
// - A date value is that moment, whatever the order (its text is the system's month-first form, so
//   reordering it would move the moment).
// - A text is read in the chosen order when it is written with "/" ("05/12/2009 10:00" is 5 December
//   day first, 12 May month first); other date texts ("18-Dec-2026 10:00") as they stand.
// - Numbers, booleans and errors are no dates.
std::optional<LocalDateTime> ReadScheduleMoment(const CellValue& value, DateOrder order);

}  // namespace vlrs
