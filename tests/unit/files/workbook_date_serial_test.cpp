// Day serials of workbook files in both date systems, and back.
#include <gtest/gtest.h>

#include <optional>

#include "platform/workbook_date_serial.h"
#include "unit/files/files_test_support.h"

namespace vlrs {
namespace {

// Checks the conversion between the day serials of workbook files and LocalDateTime, and the
// parsing of ISO date texts. One table of 1900-system days feeds two suites: the first reads a
// serial as a date, the second turns that date back into a serial, so a row added to the table has
// to hold in both directions. Serials that name no day, and the 1904 system, go through the
// reading suite alone, with nullopt standing for "no date".
struct SerialCase {
  double serial;
  bool date1904;
  std::optional<LocalDateTime> date;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SerialCase; without it a failure prints the raw bytes of the struct.
void PrintTo(const SerialCase& c, std::ostream* os) {
  *os << c.serial << (c.date1904 ? " (1904)" : " (1900)");
}

class FileSerials : public testing::TestWithParam<SerialCase> {};

TEST_P(FileSerials, NameTheDayTheFileMeans) {
  EXPECT_EQ(DateFromFileSerial(GetParam().serial, GetParam().date1904), GetParam().date);
}

// The writer uses the 1900 system: every day it reads comes back as the same serial.
class FileSerialsWrittenBack : public testing::TestWithParam<SerialCase> {};

TEST_P(FileSerialsWrittenBack, AsTheSameSerial) {
  const SerialCase& c = GetParam();
  // Stops here when a row has no date, because the next line dereferences it.
  ASSERT_TRUE(c.date.has_value());
  const auto serial = FileSerialFromDate(*c.date);
  ASSERT_TRUE(serial.has_value());
  // The serials in the table are rounded: 13:45 is 13.75 / 24 = 0.57291666..., written as
  // 0.5729166667. The tolerance of 1e-9 day is under a tenth of a millisecond.
  EXPECT_NEAR(*serial, c.serial, 1e-9);
}

// The step around 60 matters: 59 is 28 February and 61 is 1 March, so from 61 on the date is 30
// December 1899 plus the serial, and from 1 to 59 it is one day more.
const SerialCase kDays1900[] = {
    {0, false, At(1899, 12, 30)},        // "1/0/1900": the day before 1 January
    {0.5, false, At(1899, 12, 30, 12)},  // a time of day
    {1, false, At(1900, 1, 1)},         {1.25, false, At(1900, 1, 1, 6)},
    {59, false, At(1900, 2, 28)},       {61, false, At(1900, 3, 1)},
    {45356, false, At(2024, 3, 5)},     {45356.5729166667, false, At(2024, 3, 5, 13, 45)},
    {2958465, false, At(9999, 12, 31)},
};

INSTANTIATE_TEST_SUITE_P(System1900, FileSerials, testing::ValuesIn(kDays1900));
INSTANTIATE_TEST_SUITE_P(System1900, FileSerialsWrittenBack, testing::ValuesIn(kDays1900));
// Kept out of the written-back suite, which needs a date. 2958466 is one past 31 December 9999,
// the last day accepted.
INSTANTIATE_TEST_SUITE_P(
    NoDay1900, FileSerials,
    testing::Values(SerialCase{60, false, std::nullopt},  // the fictitious 29 February 1900
                    SerialCase{60.5, false, std::nullopt}, SerialCase{2958466, false, std::nullopt},
                    SerialCase{-1, false, std::nullopt}));

// 1904 has a real 29 February, so 59 and 60 are neighbouring days here. The same moment is 1462
// lower than in the 1900 system: 45356 - 1462 = 43894.
INSTANTIATE_TEST_SUITE_P(System1904, FileSerials,
                         testing::Values(SerialCase{0, true, At(1904, 1, 1)},
                                         SerialCase{1, true, At(1904, 1, 2)},
                                         SerialCase{59, true, At(1904, 2, 29)},
                                         SerialCase{60, true, At(1904, 3, 1)},
                                         SerialCase{43894.5729166667, true, At(2024, 3, 5, 13, 45)},
                                         SerialCase{-1, true, std::nullopt}));

TEST(FileSerials, MomentsBeforeDayZeroCannotBeWritten) {
  EXPECT_EQ(FileSerialFromDate(At(1899, 12, 29)), std::nullopt);
  EXPECT_EQ(FileSerialFromDate(At(1700, 1, 1)), std::nullopt);
}

struct IsoCase {
  const char* text;
  std::optional<LocalDateTime> date;
};

class IsoDateTimes : public testing::TestWithParam<IsoCase> {};

TEST_P(IsoDateTimes, Parse) {
  EXPECT_EQ(ParseIsoDateTime(GetParam().text), GetParam().date) << GetParam().text;
}

// Fractions of a second are dropped and an offset is accepted but not applied: 10:20:30+05:30
// stays 10:20:30. A time alone falls on 30 December 1899, the day of serial 0.
INSTANTIATE_TEST_SUITE_P(Cases, IsoDateTimes,
                         testing::Values(IsoCase{"2024-03-05", At(2024, 3, 5)},
                                         IsoCase{"2024-03-05T10:20:30", At(2024, 3, 5, 10, 20, 30)},
                                         IsoCase{"2024-03-05 10:20:30", At(2024, 3, 5, 10, 20, 30)},
                                         IsoCase{"2024-03-05T10:20", At(2024, 3, 5, 10, 20)},
                                         IsoCase{"2024-03-05T10:20:30.4Z", At(2024, 3, 5, 10, 20, 30)},
                                         IsoCase{"2024-03-05T10:20:30+05:30", At(2024, 3, 5, 10, 20, 30)},
                                         IsoCase{"10:20:30", At(1899, 12, 30, 10, 20, 30)},
                                         IsoCase{"2024-02-30", std::nullopt},
                                         IsoCase{"2024-03-05T25:00", std::nullopt},
                                         IsoCase{"2024-3-5", std::nullopt}, IsoCase{"", std::nullopt},
                                         IsoCase{"2024-03-05x", std::nullopt}));

}  // namespace
}  // namespace vlrs
