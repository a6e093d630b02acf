// The delivery-report form as it opens: mode list, years, months, today in both dates, and the day
// lists that follow the month and year lists.
#include <string>
#include <vector>

#include "unit/reports/dr_fixture.h"

namespace vlrs::testing {
namespace {

using Names = std::vector<std::string>;

// Opens the form through the fixture and checks what its lists and labels hold, then moves the
// lists by index and reads the refilled days. The expected dates rest on a clock standing at 7
// March 2010. Modes and clock are set before open(), because the lists are filled while the form
// opens. DrLoad carries the single checks, while DrDayLists runs one body over a table of month
// and year pairs.
class DrLoad : public DrFixture {};

TEST_F(DrLoad, DesignTexts) {
  frmDR& f = open();
  EXPECT_EQ(f.caption(), "Deliver Reports");
  EXPECT_EQ(f.Frame1.caption(), "Enter Details");
  EXPECT_EQ(f.lblSheetName.caption(), "Sheet Name               :");
  EXPECT_EQ(f.lblMode.caption(), "Mode Of Submissions : ");
  EXPECT_EQ(f.Label1.caption(), "From Date                  :");
  EXPECT_EQ(f.Label2.caption(), "To Date                     :");
  EXPECT_EQ(f.cmdGet.caption(), "Get");
  EXPECT_EQ(f.cmdCancel.caption(), "Cancel");
  EXPECT_TRUE(f.Label3.visible());
  EXPECT_TRUE(f.Label102.visible());
  EXPECT_FALSE(f.Label101.visible());
  EXPECT_EQ(f.Label101.caption(), "Select mode by which you submitted data to be sent as SMS.");
  EXPECT_EQ(f.txtSheetName.text(), "");
  EXPECT_TRUE(f.isShown());
}

TEST_F(DrLoad, WithoutStoredModesTheListHoldsAllOnly) {
  frmDR& f = open();
  EXPECT_EQ(f.cmbMode.items(), Names{"ALL"});
  EXPECT_EQ(f.cmbMode.listIndex(), 0);
  // Item data 0 marks ALL, where a stored mode carries the code of its letter.
  EXPECT_EQ(f.cmbMode.itemData(0), 0);
  EXPECT_FALSE(f.cmbMode.enabled());
  EXPECT_FALSE(f.lblMode.enabled());
}

TEST_F(DrLoad, SeededModesSelectTheFirstWithItsLetter) {
  seedModes(kBuiltInModes);
  frmDR& f = open();
  // Nine stored modes and the closing ALL make ten, so ALL sits at index 9.
  ASSERT_EQ(f.cmbMode.listCount(), 10);
  EXPECT_EQ(f.cmbMode.text(), "Microsoft Excel");
  EXPECT_EQ(f.cmbMode.itemData(0), 'L');
  EXPECT_EQ(f.cmbMode.item(9), "ALL");
  EXPECT_EQ(f.cmbMode.itemData(9), 0);
}

TEST_F(DrLoad, YearsFrom2003ToNowAndTodayInBothDates) {
  frmDR& f = open();
  const Names years{"2003", "2004", "2005", "2006", "2007", "2008", "2009", "2010"};
  EXPECT_EQ(f.cmbFromDateYear.items(), years);
  EXPECT_EQ(f.cmbToDateYear.items(), years);
  for (const ui::ComboBox* list : {&f.cmbFromDateYear, &f.cmbToDateYear}) EXPECT_EQ(list->text(), "2010");
  for (const ui::ComboBox* list : {&f.cmbFromDateMonth, &f.cmbTodateMonth}) {
    EXPECT_EQ(list->listCount(), 12);
    EXPECT_EQ(list->text(), "March");
  }
  for (const ui::ComboBox* list : {&f.cmbFromDateDay, &f.cmbToDateDay}) {
    EXPECT_EQ(list->listCount(), 31);
    EXPECT_EQ(list->text(), "7");
  }
}

TEST_F(DrLoad, InTheFirstReportYearTheListHoldsOneYear) {
  // The year list runs from 2003 to the clock's year, so a clock in 2003 leaves one entry. January
  // has 31 days, which lets the last day be selected as today.
  clock->set({2003, 1, 31, 0, 0, 0});
  frmDR& f = open();
  EXPECT_EQ(f.cmbFromDateYear.items(), Names{"2003"});
  EXPECT_EQ(f.cmbFromDateDay.text(), "31");
}

struct DayCase {
  const char* name;
  // The index counts from 2003, so 5 is 2008 and 7 is 2010.
  int yearIndex;  // in 2003..2010
  int month;      // 1..12
  int days;
  // Today's day is expected only when both month and year are the clock's own; otherwise the
  // refilled list starts at "1".
  std::string selected;
};

class DrDayLists : public DrFixture, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DrDayLists, FollowMonthAndYear) {
  frmDR& f = open();
  const DayCase& c = GetParam();
  // Month first, then year: each click refills the days.
  f.cmbFromDateMonth.setListIndex(c.month - 1);
  // Until this click the year is still 2010. The February 2008 case therefore passes through a
  // 28-day list first, and only the year click brings the 29th day.
  f.cmbFromDateYear.setListIndex(c.yearIndex);
  EXPECT_EQ(f.cmbFromDateDay.listCount(), c.days);
  EXPECT_EQ(f.cmbFromDateDay.text(), c.selected);
  // The To date is a list of its own.
  EXPECT_EQ(f.cmbToDateDay.listCount(), 31);
  EXPECT_EQ(f.cmbToDateDay.text(), "7");

  f.cmbTodateMonth.setListIndex(c.month - 1);
  f.cmbToDateYear.setListIndex(c.yearIndex);
  EXPECT_EQ(f.cmbToDateDay.listCount(), c.days);
  EXPECT_EQ(f.cmbToDateDay.text(), c.selected);
}

// SameMonthOtherYear is March 2009: it has the same 31 days as the current month, so only the
// selected day shows that the year is compared too.
INSTANTIATE_TEST_SUITE_P(Months, DrDayLists,
                         ::testing::Values(DayCase{"February2010", 7, 2, 28, "1"},
                                           DayCase{"February2008", 5, 2, 29, "1"},
                                           DayCase{"April", 7, 4, 30, "1"},
                                           DayCase{"December", 4, 12, 31, "1"},
                                           DayCase{"CurrentMonthSelectsToday", 7, 3, 31, "7"},
                                           DayCase{"SameMonthOtherYear", 6, 3, 31, "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrLoad, ARefillForgetsTheChosenDay) {
  frmDR& f = open();
  // Index 30 is the 31st. January also has 31 days, so the choice would still fit after the
  // refill, yet the list goes back to "1".
  f.cmbFromDateDay.setListIndex(30);
  f.cmbFromDateMonth.setListIndex(0);  // January 2010
  EXPECT_EQ(f.cmbFromDateDay.text(), "1");
}

TEST_F(DrLoad, LeapYearRule) {
  // 2012 divides by 4 and 2000 by 400, so both are leap years; 2100 divides by 100 but not by 400,
  // and 2013 not by 4.
  EXPECT_TRUE(frmDR::IsLeapYear(2012));
  EXPECT_TRUE(frmDR::IsLeapYear(2000));
  EXPECT_FALSE(frmDR::IsLeapYear(2100));
  EXPECT_FALSE(frmDR::IsLeapYear(2013));
}

TEST_F(DrLoad, CancelAndEscapeUnloadTheForm) {
  open().cmdCancel_Click();
  EXPECT_FALSE(ctx.isFormLoaded<frmDR>());
  // The fixture's pointer still refers to the form just unloaded, so it is cleared before the next
  // open().
  form = nullptr;
  open().pressKey(ui::kKeyEscape);
  EXPECT_FALSE(ctx.isFormLoaded<frmDR>());
  form = nullptr;
  open().pressKey('a');
  EXPECT_TRUE(ctx.isFormLoaded<frmDR>());
  // Three openings, a cancel and two key presses have sent nothing to the gateway.
  EXPECT_TRUE(http->requests.empty());
}

}  // namespace
}  // namespace vlrs::testing
