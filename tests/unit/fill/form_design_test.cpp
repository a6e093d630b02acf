// The fill form as it opens: texts, column and sheet lists, the hand-over of the application and the
// add-in's command that shows it.
#include <gtest/gtest.h>

#include "account/connect.h"
#include "fill/register_fill_form.h"
#include "host/memory_command_bars.h"
#include "unit/fill/fill_fixture.h"

namespace vlrs::testing {
namespace {

using FillFormDesign = FillFormTest;

// The texts are compared character for character, with their odd spellings and runs of blanks.
// Tidying a caption in the form therefore means changing it here as well.
TEST_F(FillFormDesign, CarriesItsCaptionsAndToolTips) {
  frmClient_MNO_Map& form = openForm();
  EXPECT_EQ(form.caption(), "Client ID Mobile Mapping");
  EXPECT_EQ(form.Frame4.caption(), "What Is Fill Mobile Number?");
  EXPECT_EQ(
      form.Label1.caption(),
      "If your data to be sent is in one sheet with some unique id and the corresponding mobile numbers "
      "are in saperate sheet then you can directly pull mobile numbers using this option.");
  EXPECT_EQ(
      form.Label2.caption(),
      "Ex:- Sheet1 contains Data about the different transactions along with client ID as unique column. "
      "Sheet2 contains mobile numbers along with their corresponding client ID's.             Hence you "
      "can Fill all the mobile numbers from sheet2 to sheet1 using this option.");
  EXPECT_EQ(form.Frame1.caption(), "Mobile Numbers Sheet (Source)");
  EXPECT_EQ(form.Frame1.toolTip(), "Select Your Source Sheet Details.");
  EXPECT_EQ(form.Frame3.caption(), "Current Sheet (Destination)");
  EXPECT_EQ(form.Frame3.toolTip(), "Select Your Destination Sheet Details.");
  EXPECT_EQ(form.cmdBrowse.caption(), "&Browse");
  EXPECT_EQ(form.lblSheetName.caption(), "Select Sheet:");
  EXPECT_EQ(form.lblClientID.caption(), "Client Id Column:");
  EXPECT_EQ(form.lblMNO.caption(), "Mobile Number Column :");
  EXPECT_EQ(form.lblActive_SheetName.caption(), "Select Current Sheet : ");
  EXPECT_EQ(form.lblClientID_Col.caption(), "Client Id Column:");
  EXPECT_EQ(form.lblMNOCol_Active.caption(), "Fill Mobile Number Column : ");
  EXPECT_EQ(form.cmdOk.caption(), "&Ok");
  EXPECT_EQ(form.cmdOk.toolTip(), "Fille Mobile Numbers.");
  EXPECT_EQ(form.cmdExit.caption(), "E&xit");
  EXPECT_EQ(form.txtFileName.text(), "");
  // The box is disabled, so a path cannot be typed into it and has to come from Browse.
  EXPECT_FALSE(form.txtFileName.enabled());
  // Compares addresses: each control must sit in the very frame object of this form.
  EXPECT_EQ(form.Label1.container(), &form.Frame4);
  EXPECT_EQ(form.cmbMNO.container(), &form.Frame1);
  EXPECT_EQ(form.cmbFill_MNO.container(), &form.Frame3);
  EXPECT_EQ(form.cmdExit.container(), &form.Frame2);
  EXPECT_TRUE(form.isShown());
  // openForm() uses showModeless, which leaves the workbook usable while the form is open.
  EXPECT_FALSE(form.isModal());
  EXPECT_TRUE(ui_->boxes().empty());
}

// The lists stop at column 256. Indexes count from 0, so a two-letter name is at 26 times its
// first letter's number plus its second letter's number less 1: HZ is 26 * 8 + 25 = 233 and IV is
// 26 * 9 + 21 = 255.
TEST_F(FillFormDesign, ColumnListsRunFromAToIVWithASelected) {
  frmClient_MNO_Map& form = openForm();
  for (ui::ComboBox* list :
       {&form.cmbClientID_Col, &form.cmbMNO, &form.cmbActive_ClientID_Col, &form.cmbFill_MNO}) {
    // Adds the list's name to a failure, since the same checks run for four lists.
    SCOPED_TRACE(list->name());
    // An assertion, so that a short list ends the test before the items below are read.
    ASSERT_EQ(list->listCount(), 256);
    EXPECT_EQ(list->item(0), "A");
    EXPECT_EQ(list->item(25), "Z");
    EXPECT_EQ(list->item(26), "AA");
    EXPECT_EQ(list->item(51), "AZ");
    EXPECT_EQ(list->item(52), "BA");
    EXPECT_EQ(list->item(233), "HZ");
    EXPECT_EQ(list->item(234), "IA");
    EXPECT_EQ(list->item(255), "IV");
    EXPECT_EQ(list->listIndex(), 0);
    EXPECT_EQ(list->text(), "A");
    EXPECT_EQ(list->style(), ui::ComboBox::Style::DropDownList);
  }
}

TEST_F(FillFormDesign, BothSheetListsShowTheActiveWorkbooksSheets) {
  host_->newWorkbook(2);  // another workbook, not the active one at the end
  // Makes Data.xlsx the active workbook whatever newWorkbook() did, so the lists have to follow
  // the active one and not the latest added.
  host_->activateWorkbook(*destinationBook_);
  frmClient_MNO_Map& form = openForm();
  for (ui::ComboBox* list : {&form.cmbSheetName, &form.cmbActive_SheetName}) {
    // Before a browse the source list offers the same sheets as the destination list.
    EXPECT_EQ(list->items(), (std::vector<std::string>{"Orders", "Customers"}));
    EXPECT_EQ(list->text(), "Orders");
  }
}

TEST_F(FillFormDesign, WithoutAWorkbookItSaysSoAndStillOpens) {
  // Done before the form opens, because the sheet lists are filled during opening and the message
  // comes from there.
  host_->closeAll();
  frmClient_MNO_Map& form = openForm();
  ASSERT_EQ(ui_->boxes().size(), 1u);
  EXPECT_EQ(ui_->lastBox().text, "Work book does not exit. Please check");
  EXPECT_EQ(ui_->lastBox().icon, ui::Icon::Critical);
  EXPECT_EQ(ui_->lastBox().title, "DOZ_Izazureduru");
  EXPECT_TRUE(form.isShown());
  // The column lists do not depend on a workbook, so they are complete even though the sheet list
  // is empty.
  EXPECT_EQ(form.cmbFill_MNO.listCount(), 256);
  EXPECT_EQ(form.cmbActive_SheetName.listCount(), 0);
}

TEST_F(FillFormDesign, AnApplicationOtherThanTheContextsGivesTheSheetLists) {
  // A local object, so it is destroyed before the fixture's Context, which still owns the form.
  MemoryApplication other;
  MemoryWorkbook& book = other.addWorkbook(std::make_unique<MemoryWorkbook>("Other.xlsx", 0));
  book.addSheet("Leads");
  frmClient_MNO_Map& form = ctx_.form<frmClient_MNO_Map>();
  // Before any hand-over the form has already listed the sheets of the Context's application.
  EXPECT_EQ(form.cmbActive_SheetName.text(), "Orders");
  form.ExcelObj(other);
  // The new sheets replace the earlier ones; "Orders" and "Customers" are not kept beside "Leads".
  EXPECT_EQ(form.cmbActive_SheetName.items(), (std::vector<std::string>{"Leads"}));
  EXPECT_EQ(form.cmbSheetName.items(), (std::vector<std::string>{"Leads"}));
  // Unloaded here, while the application it was handed still exists.
  form.unload();
}

TEST_F(FillFormDesign, WorkbooksOfManySheetsAreListedWhole) {
  // Two sheets exist already, so adding S3 to S300 gives 300, and the last is at index 299.
  for (int i = 3; i <= 300; ++i) destinationBook_->addSheet("S" + std::to_string(i));
  frmClient_MNO_Map& form = openForm();
  EXPECT_TRUE(ui_->boxes().empty());
  EXPECT_EQ(form.cmbActive_SheetName.listCount(), 300);
  EXPECT_EQ(form.cmbActive_SheetName.item(299), "S300");

  prepareSource("Big.xlsx", {}, [] {
    std::vector<std::string> names;
    // The fixture adds "Numbers" itself, so 254 further names make 255 sheets.
    for (int i = 2; i <= 255; ++i) names.push_back("N" + std::to_string(i));
    return names;
  }());
  browse(form, "/data/Big.xlsx");
  EXPECT_TRUE(ui_->boxes().empty());
  EXPECT_EQ(form.cmbSheetName.listCount(), 255);
}

TEST_F(FillFormDesign, TheAddinsCommandHandsOverTheApplicationThenShowsTheForm) {
  MemoryCommandBars bars(*ui_);
  Connect connect(ctx_, bars);
  // Supplies what the command runs, so it has to come before showFillMobileNumbers is called.
  RegisterFillForm(connect, ctx_);
  connect.forms().showFillMobileNumbers(*host_);
  // Checked before form<frmClient_MNO_Map>() is called, so that the command and not this test is
  // what loaded the form.
  ASSERT_TRUE(ctx_.isFormLoaded<frmClient_MNO_Map>());
  frmClient_MNO_Map& form = ctx_.form<frmClient_MNO_Map>();
  EXPECT_TRUE(form.isShown());
  EXPECT_FALSE(form.isModal());
  EXPECT_EQ(form.cmbActive_SheetName.text(), "Orders");

  // A second command finds the same form.
  form.cmbFill_MNO.setText("D");
  connect.forms().showFillMobileNumbers(*host_);
  // The choice of D survives, so a repeated command neither builds a new form nor resets the
  // column lists.
  EXPECT_EQ(ctx_.form<frmClient_MNO_Map>().cmbFill_MNO.text(), "D");
}

TEST_F(FillFormDesign, ExitUnloadsTheFormAndClosesTheSourceWorkbooks) {
  prepareSource("Phones.xlsx", {{{"A", T("C1")}, {"B", T("9190")}}});
  frmClient_MNO_Map& form = openForm();
  browse(form, "/data/Phones.xlsx");
  ASSERT_EQ(factory_->started.size(), 1u);
  // Kept from the factory's record so that the source application can still be examined after the
  // form has gone.
  MemoryApplication& source = *factory_->started[0];
  EXPECT_EQ(source.workbookCount(), 1);
  form.cmdExit.click();
  EXPECT_FALSE(form.isLoaded());
  EXPECT_EQ(source.workbookCount(), 0);
  // Exit closes the workbooks of the source application but does not quit it.
  EXPECT_FALSE(source.hasQuit());
  // The user's own workbook in the host stays open.
  EXPECT_EQ(host_->workbookCount(), 1);
}

}  // namespace
}  // namespace vlrs::testing
