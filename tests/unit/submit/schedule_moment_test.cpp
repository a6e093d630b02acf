/*
 * Checks how a schedule cell becomes a date and time. ReadScheduleMoment reads texts by the day
 * and month order it is given, takes date values as they are, and gives nullopt for the other
 * kinds of cell.
 */
#include "submit/schedule_moment.h"

#include <gtest/gtest.h>

#include <optional>

namespace vlrs {
namespace {

struct MomentCase {
  CellValue value;
  DateOrder order;
  std::optional<LocalDateTime> moment;
};

// The same text "05/12/2009" is 5 December or 12 May by the order alone. There is no fallback to
// the other order: 13/05 under MonthFirst gives nothing, since 13 is no month. A text without a
// time means midnight.
TEST(ReadScheduleMoment, TextsInTheChosenOrder) {
  const MomentCase cases[] = {
      {CellValue::Text("05/12/2009 10:00"), DateOrder::DayFirst, LocalDateTime{2009, 12, 5, 10, 0, 0}},
      {CellValue::Text("05/12/2009 10:00"), DateOrder::MonthFirst, LocalDateTime{2009, 5, 12, 10, 0, 0}},
      // Single-digit days and months are read as written, in both orders.
      {CellValue::Text("5/12/2009 10:00"), DateOrder::DayFirst, LocalDateTime{2009, 12, 5, 10, 0, 0}},
      {CellValue::Text("13/05/2009 22:30:15"), DateOrder::DayFirst, LocalDateTime{2009, 5, 13, 22, 30, 15}},
      {CellValue::Text("13/05/2009 10:00"), DateOrder::MonthFirst, std::nullopt},
      {CellValue::Text("12/18/2026 1:05 PM"), DateOrder::MonthFirst, LocalDateTime{2026, 12, 18, 13, 5, 0}},
      {CellValue::Text(" 18-Dec-2026 "), DateOrder::DayFirst, LocalDateTime{2026, 12, 18, 0, 0, 0}},
      {CellValue::Text("not a date"), DateOrder::MonthFirst, std::nullopt},
      {CellValue::Text(""), DateOrder::DayFirst, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadScheduleMoment(c.value, c.order), c.moment)
        << c.value.text() << " order " << static_cast<int>(c.order);
  }
}

TEST(ReadScheduleMoment, DateValuesAreTakenAsTheyAre) {
  const LocalDateTime tenthOfDecember{2009, 12, 10, 9, 15, 0};
  EXPECT_EQ(ReadScheduleMoment(CellValue::Date(tenthOfDecember), DateOrder::DayFirst), tenthOfDecember);
  EXPECT_EQ(ReadScheduleMoment(CellValue::Date(tenthOfDecember), DateOrder::MonthFirst), tenthOfDecember);
}

// A bare number is refused as well, though a spreadsheet can show such a number as a date.
TEST(ReadScheduleMoment, OtherKindsAreNoDates) {
  for (const CellValue& v :
       {CellValue(), CellValue::Number(40000), CellValue::Boolean(true), CellValue::Error("#N/A")}) {
    EXPECT_EQ(ReadScheduleMoment(v, DateOrder::MonthFirst), std::nullopt);
  }
}

}  // namespace
}  // namespace vlrs
