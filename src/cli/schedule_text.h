#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vlrs::cli {

// A moment as the command line gives it, "MM/DD/YYYY hh:mm AM/PM", split into what the forms'
// picker lists hold.
struct ScheduleText {
  int year = 0;
  int month = 0;
  int day = 0;
  std::string timeEntry;  // as the time list writes it: "1:35 PM", "12:00 AM"
};

// Nothing unless the text is a valid date and a time on a five-minute step. Blanks around the parts
// and a lower-case am/pm are accepted.
std::optional<ScheduleText> ParseScheduleText(std::string_view text);

// A day as the command line gives it, "M/D/YYYY" (leading zeros allowed).
struct DayText {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Nothing unless the text is a valid calendar day.
std::optional<DayText> ParseDayText(std::string_view text);

}  // namespace vlrs::cli
