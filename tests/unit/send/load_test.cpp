/*
 * Checks the state the send form has right after loading: filled column lists, hidden controls,
 * stored templates, login prompt, reseller page address and date lists. Each test arranges login
 * state, replies or settings on the fixture first and only then calls form(), because loading
 * already requests templates, opens the login and builds the page address. The last tests go on to
 * closing and reloading, to separate what is kept in the settings from what starts afresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/column_letters.h"
#include "send_form_fixture.h"
#include "shell/settings_keys.h"

namespace vlrs::testing {
namespace {

// Each value stands before its tag, with '|' between fields: name, msg_name, text, msg_text. The
// empty field and SenderIDs_Data then lead over to the sender IDs, each followed by sid. Parsed,
// this gives the templates "Hello" and "Bye" and the sender list ",ALPHA,BETA".
constexpr std::string_view kTwoTemplatesReply =
    "Hello|msg_name|Dear #B#, your order is "
    "ready|msg_text|Bye|msg_name|Thanks|msg_text||SenderIDs_Data|ALPHA|sid|"
    "BETA|sid|";

using LoadTest = SendFormTest;

// The lists run over 256 columns. Index 26 is column 27, "AA"; index 52 is column 53, "BA" (2 * 26
// + 1); index 255 is column 256, "IV" (9 * 26 + 22).
TEST_F(LoadTest, EveryColumnListHoldsAToIVWithASelected) {
  frmSendSMS& f = form();
  for (ui::ComboBox* list :
       {&f.cmbMobileNumbersCell, &f.cmbColumnWise, &f.cmbSchedulerTitle, &f.cmbSchedulerDateTime}) {
    SCOPED_TRACE(list->name());
    ASSERT_EQ(list->listCount(), 256);
    EXPECT_EQ(list->item(0), "A");
    EXPECT_EQ(list->item(25), "Z");
    EXPECT_EQ(list->item(26), "AA");
    EXPECT_EQ(list->item(52), "BA");
    EXPECT_EQ(list->item(255), "IV");
    EXPECT_EQ(list->listIndex(), 0);
    EXPECT_EQ(list->text(), "A");
  }
  ASSERT_EQ(f.lstExcelCells.listCount(), 256);
  EXPECT_EQ(f.lstExcelCells.item(255), "IV");
  EXPECT_EQ(f.lstExcelCells.text(), "A");
  // List entries count from 0 but ColumnLetters counts from 1, so entry 25 is compared with
  // ColumnLetters(26), "Z".
  for (int i = 0; i < 256; ++i) ASSERT_EQ(f.lstExcelCells.item(i), ColumnLetters(i + 1));
}

TEST_F(LoadTest, StartsCompactWithTheDesignedCaption) {
  frmSendSMS& f = form();
  EXPECT_EQ(f.caption(), "Send English SMS ");
  EXPECT_EQ(f.height(), frmSendSMS::kCompactHeight);
  EXPECT_TRUE(f.keyPreview());
  EXPECT_TRUE(f.optRowRange.value());
  EXPECT_FALSE(f.txtRows.enabled());
  EXPECT_EQ(f.Combo_SenderID.text(), "VuzaDOZ");
  EXPECT_EQ(f.combo_display_MsgNames.text(), "Select a message");
  EXPECT_EQ(f.cmdSend.caption(), "Send");
  EXPECT_EQ(f.cmdSend.toolTip(), "Send SMS's");
  EXPECT_EQ(f.cmdFilter.caption(), "&Filter");
  // The element type is spelled out because the pointers have different control types, and a bare
  // braced list in a range-for needs one common type.
  for (ui::Control* hidden :
       std::vector<ui::Control*>{&f.chkAdvance, &f.chkSetScheduler, &f.cmdFilter, &f.btn_getTemplates,
                                 &f.btn_DeleteMsg, &f.senderID_Frame, &f.Label14, &f.TabStrip_Grouping,
                                 &f.frame_Grouping_Details, &f.chkIncludeColumnText, &f.TabStrip_Scheduler,
                                 &f.frame_Scheduler_Details, &f.frame_DynamicScheduler}) {
    EXPECT_FALSE(hidden->visible()) << hidden->name();
  }
  EXPECT_EQ(f.FilterFormula, "");
  EXPECT_FALSE(f.IsDynamicSchedule);
  ASSERT_EQ(f.cmbDateTimeFormat.listCount(), 2);
  EXPECT_EQ(f.cmbDateTimeFormat.item(0), "DD/MM/YYYY hh:mm:ss");
  // The month-first format is preselected although the day-first one stands at the top of the
  // list.
  EXPECT_EQ(f.cmbDateTimeFormat.listIndex(), 1);
  EXPECT_EQ(f.cmbDateTimeFormat.text(), "MM/DD/YYYY hh:mm:ss");
}

TEST_F(LoadTest, StoredCredentialsWithoutTemplatesOfferSaving) {
  frmSendSMS& f = form();
  // Has to stop the test on a wrong count, since the next line reads the first request.
  ASSERT_EQ(http->requests.size(), 1u);
  EXPECT_EQ(http->requests[0].page, kTemplatePage);
  EXPECT_TRUE(f.chkBox_SaveMsg.checked());
  EXPECT_TRUE(f.txt_MsgName.visible());
  EXPECT_EQ(f.txt_MsgName.text(), "Enter Msg Name");
  EXPECT_TRUE(f.SaveMsgText.visible());
  EXPECT_FALSE(f.btn_getTemplates.visible());
  EXPECT_TRUE(ui->boxes().empty());
}

TEST_F(LoadTest, StoredTemplatesAreLoadedAndSavingIsNotOffered) {
  // Queued ahead of form(), because the request goes out while the form loads.
  http->queueReply(kTemplatePage, std::string(kTwoTemplatesReply));
  frmSendSMS& f = form();
  EXPECT_EQ(f.combo_display_MsgNames.items(), (std::vector<std::string>{"Hello", "Bye"}));
  EXPECT_FALSE(f.chkBox_SaveMsg.checked());
  EXPECT_FALSE(f.txt_MsgName.visible());
  EXPECT_FALSE(f.btn_getTemplates.visible());
  EXPECT_TRUE(f.senderID_Frame.visible());
}

TEST_F(LoadTest, WithoutCredentialsOffersTheTemplateButtonAndAsksForALogin) {
  // With name and password both empty no template request is made at all; the form shows the
  // button for fetching templates instead.
  ctx.state.UserName.clear();
  ctx.state.Password.clear();
  ctx.state.IsLoggedIn = false;
  frmSendSMS& f = form();
  EXPECT_TRUE(http->requests.empty());
  EXPECT_TRUE(f.btn_getTemplates.visible());
  EXPECT_EQ(f.btn_getTemplates.geometry().left, 2760);
  EXPECT_EQ(f.btn_getTemplates.geometry().top, 1380);
  // No handler is set for the modal form here, so IsLoggedIn is still false when it closes, which
  // counts as a refused login.
  EXPECT_EQ(ui->modalForms(), std::vector<std::string>{"frmLogin"});
  // Login refused: the form stays open without the reseller page.
  EXPECT_TRUE(f.isLoaded());
  EXPECT_EQ(f.WebBrowser1.address(), "");
}

TEST_F(LoadTest, ALoginAtLoadShowsTheResellerPage) {
  ctx.state.IsLoggedIn = false;
  // Plays the user who logs in: the flag turns true while the modal form is up, so the load finds
  // it set when the login returns.
  ui->onModal("frmLogin", [this](ui::Form&) { ctx.state.IsLoggedIn = true; });
  frmSendSMS& f = form();
  EXPECT_EQ(ui->modalForms(), std::vector<std::string>{"frmLogin"});
  EXPECT_NE(f.WebBrowser1.address(), "");
}

TEST_F(LoadTest, ResellerPageCarriesUserAndDomain) {
  // The outer blanks are dropped, the inner one becomes '+', '&' becomes %26, and the dots of the
  // domain are escaped too.
  ctx.state.UserName = " a b&c ";
  frmSendSMS& f = form();
  EXPECT_EQ(f.WebBrowser1.address(), "http://" + ctx.constants().resellerInfoHost +
                                         "/sms_excel/excel_resellerInfo.asp?UserName=a+b%26c"
                                         "&ResellerDomain=reseller%2Eexample%2Enet");
}

TEST_F(LoadTest, ResellerPageComesFromTheGatewayOverride) {
  // The override replaces scheme and host. Its closing slash must not be doubled in front of
  // sms_excel.
  ctx.setGatewayOverride("http://127.0.0.1:8080/");
  frmSendSMS& f = form();
  EXPECT_EQ(f.WebBrowser1.address(),
            "http://127.0.0.1:8080/sms_excel/"
            "excel_resellerInfo.asp?UserName=alice&ResellerDomain=reseller%2Eexample%2Enet");
}

// The clock stands at 10:02 on 18 December 2026, so the next slot is 10:05 AM. A day has 24 * 12 =
// 288 slots of five minutes, and the years run from the current one to five years ahead.
TEST_F(LoadTest, PickerShowsTodayAndTheNextFiveMinuteSlot) {
  frmSendSMS& f = form();
  ASSERT_EQ(f.combo_year.listCount(), 6);
  EXPECT_EQ(f.combo_year.item(0), "2026");
  EXPECT_EQ(f.combo_year.item(5), "2031");
  EXPECT_EQ(f.combo_year.text(), "2026");
  EXPECT_EQ(f.combo_month.text(), "December");
  EXPECT_EQ(f.combo_dd.listCount(), 31);
  EXPECT_EQ(f.combo_dd.text(), "18");
  EXPECT_EQ(f.combo_Times.listCount(), 288);
  EXPECT_EQ(f.combo_Times.text(), "10:05 AM");
}

TEST_F(LoadTest, HeaderAndFooterSurviveACloseAndReopen) {
  frmSendSMS& first = form();
  EXPECT_EQ(first.txt_header.text(), "");
  first.txt_header.setText("Dear #B#,");
  first.txt_footer.setText("Regards");
  first.cmdCancel_Click();
  EXPECT_FALSE(first.isLoaded());
  // The fallback "?" tells a key that was never written from one stored as empty text.
  EXPECT_EQ(settings->read(kSettingsApp, kSectionGrouping, kKeyHeader, "?"), "Dear #B#,");
  EXPECT_EQ(settings->read(kSettingsApp, kSectionGrouping, kKeyFooter, "?"), "Regards");

  frmSendSMS& second = form();
  EXPECT_EQ(second.txt_header.text(), "Dear #B#,");
  EXPECT_EQ(second.txt_footer.text(), "Regards");
}

TEST_F(LoadTest, EscapeClosesTheFormAndSavesHeaderAndFooter) {
  frmSendSMS& f = form();
  f.txt_footer.setText("Bye");
  // Enter comes first to show that the close belongs to Escape and not to key presses in general.
  f.pressKey(ui::kKeyEnter);
  EXPECT_TRUE(f.isLoaded());
  f.pressKey(ui::kKeyEscape);
  EXPECT_FALSE(f.isLoaded());
  EXPECT_EQ(settings->read(kSettingsApp, kSectionGrouping, kKeyFooter, "?"), "Bye");
}

TEST_F(LoadTest, ASecondLoadOfTheSameInstanceStartsFromTheDesign) {
  // A standing reply, since both loads ask for the template page.
  http->setDefaultReply(std::string(kTemplatePage), std::string(kTwoTemplatesReply));
  // Built by hand instead of through form(), so that one and the same object is loaded twice.
  frmSendSMS f(ctx, engineHandle);
  f.load();
  f.ExcelObj(*app);
  f.FilterFormula = "#B# > 3";
  f.chkAdvance.setValue(1);
  f.txtMsg.setText("typed");
  ASSERT_EQ(f.MessageTemplates.size(), 2u);
  f.unload();
  f.load();
  // The application given through ExcelObj does not outlast an unload; a caller has to attach it
  // again after each load.
  EXPECT_EQ(f.ExcelApp, nullptr);
  EXPECT_EQ(f.FilterFormula, "");
  EXPECT_EQ(f.txtMsg.text(), "");
  EXPECT_FALSE(f.chkAdvance.checked());
  EXPECT_EQ(f.height(), frmSendSMS::kCompactHeight);
  // From here on the counts equal those of a first load, so lists are rebuilt and not appended to:
  // 256 columns instead of 512, two templates instead of four.
  EXPECT_EQ(f.cmbMobileNumbersCell.listCount(), 256);
  EXPECT_EQ(f.cmbDateTimeFormat.listCount(), 2);
  EXPECT_EQ(f.combo_display_MsgNames.items(), (std::vector<std::string>{"Hello", "Bye"}));
  EXPECT_EQ(f.MessageTemplates.size(), 2u);
  EXPECT_EQ(f.SenderIdList, ",ALPHA,BETA");
  EXPECT_EQ(f.combo_month.listCount(), 12);
  EXPECT_EQ(f.combo_Times.listCount(), 288);
}

}  // namespace
}  // namespace vlrs::testing
