// "Get": every check in its order, the request byte for byte, the replies that write nothing and the
// ways out of a failure.
#include <string>
#include <vector>

#include "account/frm_login.h"
#include "formkit/send_titles.h"
#include "unit/reports/dr_fixture.h"

namespace vlrs::testing {
namespace {

using Texts = std::vector<std::string>;

constexpr const char* kPage = "SMS_Excel/Get_DR.asp";
// Commas separate the records and hyphens the fields, so this is a header of two columns followed
// by one data row.
constexpr const char* kReport = "<VELORANTIS>Mobile-Status,9800000001-Delivered</VELORANTIS>";

class DrGet : public DrFixture {
 protected:
  // Chooses a date in one set of lists: the year, then the month, then the day, as a user would.
  static void choose(ui::ComboBox& day, ui::ComboBox& month, ui::ComboBox& year, int y, int m, int d) {
    // The year is looked up by its text, so the list may start at any year, whereas months and
    // days are turned into zero-based positions. The day comes last, after the month and year it
    // belongs to.
    year.setListIndex(year.find(std::to_string(y)));
    month.setListIndex(m - 1);
    day.setListIndex(d - 1);
  }
  // Needs an open form: the form pointer is null until open() has run.
  void from(int y, int m, int d) {
    choose(form->cmbFromDateDay, form->cmbFromDateMonth, form->cmbFromDateYear, y, m, d);
  }
  void to(int y, int m, int d) {
    choose(form->cmbToDateDay, form->cmbTodateMonth, form->cmbToDateYear, y, m, d);
  }
  const ui::HeadlessUi::Box& onlyBox() const {
    // EXPECT is used because ASSERT cannot return from a function with a result; after a mismatch
    // the test goes on with the last box.
    EXPECT_EQ(ui->boxes().size(), 1u);
    return ui->lastBox();
  }
};

// The session holds " alice ", so the body also proves that the name is trimmed. The dates are
// those of kNow, since no list was touched. The dots of the domain are encoded while the slashes
// of the dates are not.
TEST_F(DrGet, TheRequestByteForByte) {
  seedModes(kBuiltInModes);
  get(kReport);
  ASSERT_EQ(http->requests.size(), 1u);
  EXPECT_EQ(http->requests[0].page, kPage);
  EXPECT_EQ(http->requests[0].body,
            "user=alice&passwd=" + expectedPasswd() +
                "&FromDate=3/7/2010&ToDate=3/7/2010&TOD=L&ResellerDomain=reseller%2Eexample%2Enet");
}

struct ModeCase {
  const char* name;
  std::string stored;  // empty: nothing stored
  std::string tod;
};

class DrModeField : public DrFixture, public ::testing::WithParamInterface<ModeCase> {};

// The value sent is the part before the hyphen of the first entry that is not empty:
// ",R-Reminders" gives R, and nothing stored gives ALL. Searching up to "&ResellerDomain=" pins
// the whole value, so extra characters after the letter would fail.
TEST_P(DrModeField, SendsTheFirstEntry) {
  if (!GetParam().stored.empty()) seedModes(GetParam().stored);
  get(kReport);
  ASSERT_EQ(http->requests.size(), 1u);
  const std::string& body = http->requests[0].body;
  EXPECT_NE(body.find("&TOD=" + GetParam().tod + "&ResellerDomain="), std::string::npos) << body;
}

INSTANTIATE_TEST_SUITE_P(Modes, DrModeField,
                         ::testing::Values(ModeCase{"NoneStored", "", "ALL"},
                                           ModeCase{"Seeded", std::string(kBuiltInModes), "L"},
                                           ModeCase{"BirthdayFirst", "B-Birthday,L-Microsoft Excel", "B"},
                                           ModeCase{"EmptyFirstEntry", ",R-Reminders", "R"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The six numbers are year, month and day of the from date, then of the to date. The fields text
// ends in "&", so that the last year is compared to its end.
struct DateCase {
  const char* name;
  int fy, fm, fd, ty, tm, td;
  bool accepted;
  std::string fields;  // "&FromDate=...&ToDate=..." when accepted
};

class DrDates : public DrGet, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DrDates, AreCheckedAndSentWithoutLeadingZeros) {
  const DateCase& c = GetParam();
  // The lists belong to the form, so it is opened before the dates are chosen; get() then uses
  // that same form and does not open a new one.
  open();
  from(c.fy, c.fm, c.fd);
  to(c.ty, c.tm, c.td);
  get(kReport);
  if (c.accepted) {
    ASSERT_EQ(http->requests.size(), 1u);
    EXPECT_NE(http->requests[0].body.find(c.fields), std::string::npos) << http->requests[0].body;
  } else {
    EXPECT_TRUE(http->requests.empty());
    EXPECT_EQ(onlyBox().text, "From date should be less than To Date");
    EXPECT_EQ(onlyBox().icon, ui::Icon::Critical);
    EXPECT_EQ(onlyBox().title, "DOZ_Izazureduru");
    EXPECT_TRUE(ctx.isFormLoaded<frmDR>());
  }
}

// Equal dates are accepted. AcrossMonths goes from day 31 to day 1 and AcrossYears from month 12
// to month 1, so a comparison by day, by month or by text would wrongly refuse one of them.
INSTANTIATE_TEST_SUITE_P(
    Ranges, DrDates,
    ::testing::Values(
        DateCase{"SameDay", 2010, 3, 7, 2010, 3, 7, true, "&FromDate=3/7/2010&ToDate=3/7/2010&"},
        DateCase{"AcrossMonths", 2010, 1, 31, 2010, 2, 1, true, "&FromDate=1/31/2010&ToDate=2/1/2010&"},
        DateCase{"Backwards", 2010, 1, 31, 2010, 1, 1, false, ""},
        DateCase{"NoLeadingZeros", 2009, 9, 5, 2009, 9, 5, true, "&FromDate=9/5/2009&ToDate=9/5/2009&"},
        DateCase{"AcrossYears", 2003, 12, 31, 2004, 1, 1, true, "&FromDate=12/31/2003&ToDate=1/1/2004&"},
        DateCase{"YearBackwards", 2010, 1, 1, 2009, 12, 31, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Workbook, login and sheet name are all missing at once, so the single box and the absent login
// form prove that the workbook is checked first.
TEST_F(DrGet, NoWorkbookComesFirstWithTheWebStyleTitle) {
  open();
  app->closeAll();
  ctx.state.IsLoggedIn = false;
  get(kReport, "");
  EXPECT_EQ(onlyBox().text, "Work book does not exit. Please check");
  EXPECT_EQ(onlyBox().icon, ui::Icon::Critical);
  EXPECT_EQ(onlyBox().title, WebStyleTitle(ctx));
  EXPECT_TRUE(ui->modalForms().empty());
  EXPECT_TRUE(http->requests.empty());
}

// The form is fetched directly, without open(), so it never receives the application. Although
// Book1 exists, the result must be the same message as for a closed workbook.
TEST_F(DrGet, WithoutExcelObjThereIsNoWorkbook) {
  frmDR& f = ctx.form<frmDR>();
  f.txtSheetName.setText("Report");
  f.cmdGet_Click();
  EXPECT_EQ(lastBox(), "Work book does not exit. Please check");
}

// No handler is registered for frmLogin, so it closes with IsLoggedIn still false and the request
// is dropped without a message.
TEST_F(DrGet, AnAbandonedLoginStopsSilently) {
  ctx.state.IsLoggedIn = false;
  get(kReport, "");  // an empty name is not even looked at
  EXPECT_EQ(ui->modalForms(), Texts{"frmLogin"});
  EXPECT_TRUE(ui->boxes().empty());
  EXPECT_TRUE(http->requests.empty());
  EXPECT_TRUE(ctx.isFormLoaded<frmDR>());
}

TEST_F(DrGet, ALoginOnTheWayGoesOn) {
  ctx.state.IsLoggedIn = false;
  // The handler stands in for a successful login; the same click then carries on, with no second
  // press needed.
  ui->onModal("frmLogin", [this](ui::Form&) { ctx.state.IsLoggedIn = true; });
  get(kReport);
  EXPECT_EQ(http->requests.size(), 1u);
  EXPECT_NE(sheetNamed("Report"), nullptr);
}

TEST_F(DrGet, AnEmptySheetNameIsRefusedBeforeTheDates) {
  open();
  // The dates are backwards as well, so the box about the name shows which check runs first. The
  // three blanks passed as the name count as empty.
  from(2010, 3, 7);
  to(2010, 1, 1);
  get(kReport, "   ");
  EXPECT_EQ(onlyBox().text, "Sheet name should not be empty");
  EXPECT_EQ(onlyBox().icon, ui::Icon::Critical);
  EXPECT_TRUE(form->txtSheetName.hasFocus());
  EXPECT_TRUE(http->requests.empty());
}

struct ExistingCase {
  const char* name;
  std::string typed;
};

class DrExistingSheet : public DrGet, public ::testing::WithParamInterface<ExistingCase> {};

// The comparison ignores case and surrounding blanks, so " SHEET1" meets Sheet1, while the message
// quotes the text exactly as typed. The sheet count stays at 3 because nothing is added before the
// check.
TEST_P(DrExistingSheet, IsRefusedWithTheNameAsTyped) {
  open();
  from(2010, 3, 7);
  to(2010, 1, 1);  // the dates come later
  get(kReport, GetParam().typed);
  EXPECT_EQ(onlyBox().text,
            "Sheet name(" + GetParam().typed + ") already exits.\r\nPlease choose some other");
  EXPECT_EQ(onlyBox().icon, ui::Icon::Critical);
  EXPECT_EQ(onlyBox().title, "DOZ_Izazureduru");
  EXPECT_TRUE(form->txtSheetName.hasFocus());
  EXPECT_TRUE(http->requests.empty());
  EXPECT_EQ(book->sheetCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Names, DrExistingSheet,
                         ::testing::Values(ExistingCase{"SameName", "Sheet2"},
                                           ExistingCase{"OtherCase", "sHEET3"},
                                           ExistingCase{"Blanks", "  Sheet1 "},
                                           ExistingCase{"CaseAndBlanks", " SHEET1"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoSheetCase {
  const char* name;
  std::string reply;
  std::string text;
};

class DrRepliesWithoutSheet : public DrGet, public ::testing::WithParamInterface<NoSheetCase> {};

// After any of these replies the progress window is gone but the form and the typed name remain,
// so the user can press "Get" again.
TEST_P(DrRepliesWithoutSheet, ShowTheirTextAndKeepTheFormOpen) {
  get(GetParam().reply);
  EXPECT_EQ(onlyBox().text, GetParam().text);
  EXPECT_EQ(onlyBox().icon, ui::Icon::Information);
  EXPECT_EQ(onlyBox().title, "DOZ_Izazureduru");
  EXPECT_FALSE(progressOpen());
  EXPECT_EQ(book->sheetCount(), 3);
  EXPECT_TRUE(ctx.isFormLoaded<frmDR>());
  EXPECT_EQ(form->txtSheetName.text(), "Report");
}

// A reply that is blank altogether means no response, while nothing between the markers means no
// report for the date. A zero means no records, with or without the markers.
INSTANTIATE_TEST_SUITE_P(
    Replies, DrRepliesWithoutSheet,
    ::testing::Values(
        NoSheetCase{"Empty", "", "No Response!!!\nPlease Check Your Proxy Settings & Internet Connection!!!"},
        NoSheetCase{"Blanks", "  ",
                    "No Response!!!\nPlease Check Your Proxy Settings & Internet Connection!!!"},
        NoSheetCase{"ZeroBetweenMarkers", "<VELORANTIS>0</VELORANTIS>", "No Records Found"},
        NoSheetCase{"PlainZero", "0", "No Records Found"},
        NoSheetCase{"EmptyBetweenMarkers", "<VELORANTIS></VELORANTIS>",
                    "No Report Found For The Specified Date!!!"},
        NoSheetCase{"InvalidUser", "002", "Invalid User Name"},
        NoSheetCase{"InvalidPassword", "003", "Invalid Password"},
        NoSheetCase{"InvalidParameters", "005", "Invalid Parameters"},
        NoSheetCase{"Blocked", "0110", "Your account has been blocked"},
        NoSheetCase{"GatewayError", "<ERROR>", "Error occured while retrieving delivery report"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrGet, TheProgressWindowShowsItsTexts) {
  std::vector<std::string> seen;
  ui->setPumpHook([&] {
    // Asking the context for a form loads it, so the hook must first check that the window is
    // open; otherwise looking at it would create it.
    if (progressOpen()) seen.push_back(ctx.form<frmDisplay>().Label1.caption());
  });
  // Starts as true so that the test also fails if the request hook never runs.
  bool cancelShown = true;
  http->setOnRequest([&] { cancelShown = ctx.form<frmDisplay>().Cancel_Process.visible(); });
  get("<VELORANTIS>H,1,2,3</VELORANTIS>");
  // Must be an ASSERT, because the iterator arithmetic below needs at least three entries. The
  // header H is not numbered, so the three records after it are rows 1 to 3.
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen.front(), "Please wait - retrieving Delivery Report");
  const Texts last(seen.end() - 3, seen.end());
  EXPECT_EQ(last,
            (Texts{"Please wait... Fetching DR For Row No.: 1", "Please wait... Fetching DR For Row No.: 2",
                   "Please wait... Fetching DR For Row No.: 3"}));
  EXPECT_FALSE(cancelShown) << "the report cannot be cancelled";
  EXPECT_FALSE(progressOpen());
}

// The name passes the form's own checks and is refused only after the request, when the new sheet
// is named. The count of 3 proves that no unnamed sheet is left behind.
TEST_F(DrGet, AnInvalidSheetNameAddsNoSheet) {
  get(kReport, "a/b");
  EXPECT_EQ(http->requests.size(), 1u);
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_NE(lastBox().find("cannot contain"), std::string::npos) << lastBox();
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Critical);
  EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
  EXPECT_EQ(book->sheetCount(), 3);
  EXPECT_FALSE(progressOpen());
  EXPECT_TRUE(ctx.isFormLoaded<frmDR>());
}

// "bad-" and 300 more hyphens make 302 fields, more than the 256 columns from A to IV. The good
// record before it must not leave a partly filled sheet either.
TEST_F(DrGet, TooManyFieldsAddNoSheet) {
  get("<VELORANTIS>H,ok,bad-" + std::string(300, '-') + "</VELORANTIS>");
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_NE(lastBox().find("columns A to IV"), std::string::npos) << lastBox();
  EXPECT_EQ(book->sheetCount(), 3);
  EXPECT_EQ(sheetNamed("Report"), nullptr);
  EXPECT_FALSE(progressOpen());
  EXPECT_TRUE(ctx.isFormLoaded<frmDR>());
}

TEST_F(DrGet, AWorkbookClosedWhileWaitingIsReportedAsGone) {
  // The workbook exists when "Get" is pressed and disappears during the request, so it has to be
  // checked again before writing. The text differs from that of the first check, which ends in
  // "Please check".
  http->setOnRequest([&] { app->closeAll(); });
  get(kReport);
  EXPECT_EQ(onlyBox().text, "Work book does not exit");
  EXPECT_EQ(onlyBox().icon, ui::Icon::Critical);
  EXPECT_EQ(onlyBox().title, "DOZ_Izazureduru");
  EXPECT_FALSE(progressOpen());
  EXPECT_TRUE(ctx.isFormLoaded<frmDR>());
}

TEST_F(DrGet, GetPressedAgainWhileWaitingIsIgnored) {
  int nested = 0;
  http->setOnRequest([&] {
    // The counter lets only the first request press the button again; without it, a form that
    // accepted the second press would recurse without end.
    if (nested++ == 0) form->cmdGet_Click();
  });
  get(kReport);
  EXPECT_EQ(http->requests.size(), 1u);
  EXPECT_EQ(book->sheetCount(), 4);
  EXPECT_TRUE(ui->boxes().empty()) << lastBox();
}

TEST_F(DrGet, ANameTakenWhileWaitingAddsNoSheet) {
  // "report" appears after the check for existing names has passed, so the clash, which ignores
  // case, shows only when the new sheet is named. The count of 4 is the three original sheets and
  // this one.
  http->setOnRequest([&] { book->addSheet("report"); });
  get(kReport);
  EXPECT_NE(lastBox().find("same name as another sheet"), std::string::npos) << lastBox();
  EXPECT_EQ(book->sheetCount(), 4);
  EXPECT_TRUE(ctx.isFormLoaded<frmDR>());
}

TEST_F(DrGet, APasswordThatCannotBeScrambledIsAnErrorBeforeAnythingIsShown) {
  // With 300 characters the scrambling fails while the request is still being built, so nothing is
  // sent and the error ends up in the one box.
  ctx.state.Password = std::string(300, 'z');
  get(kReport);
  EXPECT_TRUE(http->requests.empty());
  EXPECT_EQ(onlyBox().text, "Invalid procedure call or argument");
  EXPECT_FALSE(progressOpen());
}

}  // namespace
}  // namespace vlrs::testing
