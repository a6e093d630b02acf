// Dates and times typed or read from cells, format patterns, and day serials from files.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/date_time.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const double serial = in.ConsumeFloatingPoint<double>();
  const std::string text = in.ConsumeRemainingBytesAsString();

  const vlrs::LocalDateTime fromSerial = vlrs::FromSerial(serial);
  VLRS_FUZZ_CHECK(vlrs::IsValidDateTime(fromSerial));

  if (const auto parsed = vlrs::ParseDateTime(text)) {
    VLRS_FUZZ_CHECK(vlrs::IsValidDateTime(*parsed));
    // The system's own text form reads back as the same moment.
    VLRS_FUZZ_CHECK(vlrs::ParseDateTime(vlrs::SystemDateTimeText(*parsed)) == parsed);
    vlrs::FormatDateTime(*parsed, "dddd dd mmmm yyyy hh:mm:ss AM/PM");
    vlrs::DayName(*parsed);
  }
  // The text as a pattern, on a moment with every field distinct and on the edges of the calendar.
  vlrs::FormatDateTime({2026, 12, 18, 13, 5, 30}, text);
  vlrs::FormatDateTime({1, 1, 1, 0, 0, 0}, text);
  vlrs::FormatDateTime(fromSerial, text);
  const int month = vlrs::MonthFromName(text);
  VLRS_FUZZ_CHECK(month >= 0 && month <= 12);
  return 0;
}
