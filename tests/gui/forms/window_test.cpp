// The forms' windows behave as fixed dialogs: no minimise or maximise button, Enter and Esc go to the
// default and cancel buttons, and a progress window does not linger behind a modal form.
#include <QLineEdit>
#include <QTest>

#include "gui/support/form_states.h"

namespace vlrs::guitest {
namespace {

// Checks how the forms' windows behave on the desktop: their title bar buttons, where Enter and
// Esc go, and whether a progress window steps aside for a modal form. The fixture is
// FormStatesTest unchanged, which supplies the walk through the form states, the login and the
// sample workbook. Forms that work on a workbook get the application through ExcelObj before they
// are shown.
class WindowTest : public FormStatesTest {};

TEST_F(WindowTest, FixedDialogsHaveNeitherMinimiseNorMaximise) {
  visitEveryFormState([](ui::Form&, qt::FormView& view, const char* state) {
    const Qt::WindowFlags flags = view.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint) << state;
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint) << state;
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint) << state;
  });
}

TEST_F(WindowTest, EnterAndEscGoToTheFormsDefaultAndCancelButtons) {
  logIn();
  openSampleWorkbook();
#if __has_include("reports/frm_dr.h")
  frmDR& dr = ctx().form<frmDR>();
  dr.ExcelObj(ctx().app());
  ui().showModeless(dr);
  qt::FormView* drView = ui().viewOf(dr);
  ASSERT_NE(drView, nullptr);
  dr.txtSheetName.setText("");
  // Boxes may already have been recorded, so the test looks for growth. The emptied sheet name
  // makes Get complain, which proves that Enter pressed it.
  const std::size_t before = boxes_.size();
  QTest::keyClick(WidgetOf<QLineEdit>(*drView, "txtSheetName"), Qt::Key_Return);
  EXPECT_GT(boxes_.size(), before) << "Enter did not press Get";
  QTest::keyClick(WidgetOf<QLineEdit>(*drView, "txtSheetName"), Qt::Key_Escape);
  EXPECT_FALSE(dr.isLoaded());
#endif
#if __has_include("fill/frm_client_mno_map.h")
  frmClient_MNO_Map& fill = ctx().form<frmClient_MNO_Map>();
  fill.ExcelObj(ctx().app());
  ui().showModeless(fill);
  qt::FormView* fillView = ui().viewOf(fill);
  ASSERT_NE(fillView, nullptr);
  // Sent to the window itself, not to a text box, so Esc must work without a field's help.
  QTest::keyClick(fillView, Qt::Key_Escape);
  EXPECT_FALSE(fill.isLoaded());
#endif
}

TEST_F(WindowTest, TheProgressWindowWaitsOutOfViewWhileAModalFormIsOpen) {
  frmDisplay& display = ctx().form<frmDisplay>();
  display.Label1.setCaption("Please wait - Processing Record No. 10");
  ui().showModeless(display);
  qt::FormView* progress = ui().viewOf(display);
  ASSERT_NE(progress, nullptr);
  // Without this, a window that was never visible would pass as hidden below.
  ASSERT_TRUE(progress->isVisible());
  ctx().state.PreviewMessages = {"", "Dear Ann"};
  ctx().state.PreviewNumbers = {"", "919800000001"};
  bool hiddenMeanwhile = false;
  // Registered first because showModal() returns only after the form has closed, and it is this
  // callback that closes it.
  onNextModalForm([&](qt::FormView& preview) {
    hiddenMeanwhile = !progress->isVisible();
    preview.form().close();
  });
  ui().showModal(ctx().form<frmPreviewSMS>());
  // The flag starts false, so this also fails if the callback never ran.
  EXPECT_TRUE(hiddenMeanwhile);
  EXPECT_TRUE(progress->isVisible());
}

}  // namespace
}  // namespace vlrs::guitest
