/*
 * Turns a schedule cell into a local moment: a date value is taken directly, a text is trimmed and
 * parsed, and other kinds give nothing.
 */
#include "submit/schedule_moment.h"

#include <string>

#include "base/text.h"

namespace vlrs {

namespace {

// "05/12/2009 10:00" -> "12/05/2009 10:00": the first two "/" pieces trade places.
std::optional<std::string> DayFirstToMonthFirst(std::string_view text) {
  const auto first = text.find('/');
  if (first == std::string_view::npos) return std::nullopt;
  const auto second = text.find('/', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  std::string out;
  out.reserve(text.size());
  out.append(text.substr(first + 1, second - first - 1));
  out.push_back('/');
  out.append(text.substr(0, first));
  // Copied from the second slash on, so the year and time stay where they were.
  out.append(text.substr(second));
  return out;
}

}  // namespace

std::optional<LocalDateTime> ReadScheduleMoment(const CellValue& value, DateOrder order) {
  switch (value.kind()) {
    case CellValue::Kind::DateTime:
      return value.date();
    case CellValue::Kind::Text: {
      const std::string text = Trim(value.text());
      if (order == DateOrder::DayFirst) {
        // Once the pieces are swapped, a failed parse gives nothing; the original order is not
        // tried as well.
        if (const auto monthFirst = DayFirstToMonthFirst(text)) return ParseDateTime(*monthFirst);
      }
      return ParseDateTime(text);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace vlrs
