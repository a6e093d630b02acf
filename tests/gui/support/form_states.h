/*
 * Brings each form into a state through the shared context and the form's own controls, shows it
 * without blocking, lets events run and hands it to the caller's callback. The order matters:
 * login and sample workbook are set up before the forms that are given the application. Forms
 * whose headers are absent are left out at compile time.
 */
#pragma once
// Every form of the add-in in every state a user meets it in, for the tests that look at each one
// (the screenshots and the text-fit check walk the same states).
#include <filesystem>
#include <fstream>
#include <functional>

#include "gui/support/desktop_fixture.h"
#include "support/add_in_forms.h"

namespace vlrs::guitest {

class FormStatesTest : public DesktopTest {
 protected:
  // Runs with each form on screen, `state` naming the form and what it shows.
  using Visit = std::function<void(ui::Form& form, qt::FormView& view, const char* state)>;

  // Sets the state directly without asking the gateway; the name and password match the account
  // the fixture starts it with.
  void logIn() {
    ctx().state.UserName = "demo";
    ctx().state.Password = "secret";
    ctx().state.IsLoggedIn = true;
  }

  void openSampleWorkbook() {
    const std::filesystem::path csv = tempPath("Customers.csv");
    std::ofstream out(csv);
    // Ben's row stops after the amount, so one row has no note.
    out << "Name,Mobile,Amount,Note\r\nAnn,919800000001,12.5,Paid in full by bank transfer\r\n"
           "Ben,919800000002,7\r\nCid,919800000003,100,Asked for a call back\r\n";
    // Closed before opening, so that the buffered text is on disk when the window reads it.
    out.close();
    ASSERT_TRUE(window().openWorkbook(QString::fromStdString(csv.string())));
  }

  void visitEveryFormState(const Visit& visit) {
    // ASSERT_NE leaves only this lambda, so a form without a view is skipped and the walk goes on.
    // State names also serve as picture file names and must stay unique.
    const auto at = [&](ui::Form& form, const char* state) {
      ui().showModeless(form);
      qt::FormView* view = ui().viewOf(form);
      ASSERT_NE(view, nullptr) << state;
      QCoreApplication::processEvents();
      visit(form, *view, state);
    };
    at(ctx().form<frmLogin>(), "frmLogin");
    at(ctx().form<frmProxySettings>(), "frmProxySettings");
    frmDisplay& display = ctx().form<frmDisplay>();
    display.Label1.setCaption("Send SMS\r\nPlease wait - Processing Record No. 7");
    display.Cancel_Process.setVisible(true);
    at(display, "frmDisplay");
    display.close();

    // Entry 0 is blank in both lists; message and number pair up from index 1.
    ctx().state.PreviewMessages = {"", "Dear Ann, your balance is 12.5. Thank you for banking with us.",
                                   "Dear Ben"};
    ctx().state.PreviewNumbers = {"", "919800000001", "919800000002"};
    at(ctx().form<frmPreviewSMS>(), "frmPreviewSMS");
    ctx().form<frmPreviewSMS>().close();

    logIn();
    openSampleWorkbook();
    frmSendSMS& send = ctx().form<frmSendSMS>();
    send.ExcelObj(ctx().app());
    ui().showModeless(send);
    // The reseller page arrives from the local gateway.
    WaitUntil([&] { return false; }, 300);
    at(send, "frmSendSMS-compact");
    send.chkAdvance.setVisible(true);
    send.chkSetScheduler.setVisible(true);
    send.chkAdvance.setValue(1);
    send.chkSetScheduler.setValue(1);
    at(send, "frmSendSMS-expanded");
    // The form is still open and expanded, so only the selected tab differs from the state before.
    send.TabStrip_Scheduler.select(1);
    at(send, "frmSendSMS-expanded-dynamic");
#if __has_include("reports/frm_dr.h")
    frmDR& dr = ctx().form<frmDR>();
    dr.ExcelObj(ctx().app());
    at(dr, "frmDR");
#endif
#if __has_include("scheduler/frm_scheduler.h")
    frmScheduler& scheduler = ctx().form<frmScheduler>();
    at(scheduler, "frmScheduler");
    scheduler.Command1.click();
    at(scheduler, "frmScheduler-edit");
#endif
#if __has_include("fill/frm_client_mno_map.h")
    frmClient_MNO_Map& fill = ctx().form<frmClient_MNO_Map>();
    fill.ExcelObj(ctx().app());
    at(fill, "frmClient_MNO_Map");
#endif
  }
};

}  // namespace vlrs::guitest
