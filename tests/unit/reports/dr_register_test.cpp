// The add-in's "Delivery Report" commands open the form registered here, on the add-in's application.
#include "account/connect.h"
#include "host/memory_command_bars.h"
#include "reports/register_delivery_report_form.h"
#include "unit/reports/dr_fixture.h"

namespace vlrs::testing {
namespace {

// Connects the add-in to in-memory command bars, clicks its toolbar button and checks which form
// appears and where it writes. Each test calls connect() first, since toolbarButton() searches the
// bar that exists only after connection. The context is shared by the add-in, the registration and
// the checks.
class DrRegister : public DrFixture {
 protected:
  void connect() {
    bars_ = std::make_unique<MemoryCommandBars>(*ui);
    addin_ = std::make_unique<Connect>(ctx, *bars_);
    RegisterDeliveryReportForm(*addin_, ctx);
    addin_->AddinInstance_OnConnection(ctx.app());
  }
  MemoryCommandBarButton& toolbarButton(std::string_view caption) {
    MemoryCommandBar& bar = *bars_->bar(ctx.state.ResellerDomain);
    for (int i = 1; i <= bar.controlCount(); ++i) {
      // The cast to a reference throws std::bad_cast if a control on the bar is no button.
      auto& b = dynamic_cast<MemoryCommandBarButton&>(bar.controlAt(i));
      if (b.caption() == caption) return b;
    }
    throw std::runtime_error("no toolbar button " + std::string(caption));
  }

  std::unique_ptr<MemoryCommandBars> bars_;
  // Declared after bars_, so it is destroyed first, while the bars it was built on still exist.
  std::unique_ptr<Connect> addin_;
};

TEST_F(DrRegister, TheToolbarButtonOpensTheFormOnTheAddinsWorkbook) {
  connect();
  ui->clearBoxes();
  toolbarButton("Delivery Report").click();
  ASSERT_TRUE(ctx.isFormLoaded<frmDR>());
  frmDR& f = ctx.form<frmDR>();
  EXPECT_TRUE(f.isShown());
  EXPECT_FALSE(f.isModal());

  // The form works on the application the add-in handed over.
  f.txtSheetName.setText("Report");
  // H is the heading and v the one record, which puts v at row 2, column 1.
  http->queueReply("<VELORANTIS>H,v</VELORANTIS>");
  f.cmdGet_Click();
  ASSERT_NE(book->sheetByName("Report"), nullptr);
  EXPECT_EQ(book->sheetByName("Report")->value({2, 1}), CellValue::Text("v"));
}

TEST_F(DrRegister, ASecondClickShowsTheSameForm) {
  connect();
  toolbarButton("Delivery Report").click();
  frmDR* first = &ctx.form<frmDR>();
  // A new form could reuse the old address, so the kept text is the stronger proof.
  first->txtSheetName.setText("kept");
  toolbarButton("Delivery Report").click();
  EXPECT_EQ(&ctx.form<frmDR>(), first);
  EXPECT_EQ(first->txtSheetName.text(), "kept");
}

}  // namespace
}  // namespace vlrs::testing
