// The add-in's "Scheduler" command opens the form registered here, with the job list loaded.
#include "account/connect.h"
#include "host/memory_command_bars.h"
#include "scheduler/register_scheduler_form.h"
#include "unit/scheduler/scheduler_fixture.h"

namespace vlrs::testing {
namespace {

// Runs the add-in against an in-memory menu, so the form is reached through a click and not
// through the fixture's open(). The fixture's form pointer therefore stays null here.
class SchedulerRegister : public SchedulerFixture {
 protected:
  // The form is registered before the connection event is raised.
  void connect() {
    bars_ = std::make_unique<MemoryCommandBars>(*ui);
    addin_ = std::make_unique<Connect>(ctx, *bars_);
    RegisterSchedulerForm(*addin_, ctx);
    addin_->AddinInstance_OnConnection(ctx.app());
  }
  // Looks in the last control of the menu bar. The reference cast throws if that control is no
  // popup menu, and an unknown caption throws with its name instead of leaving a null pointer.
  MemoryCommandBarButton& menuItem(std::string_view caption) {
    MemoryCommandBar& bar = bars_->menuBar();
    auto& menu = dynamic_cast<MemoryCommandBarPopup&>(bar.controlAt(bar.controlCount() - 1));
    MemoryCommandBarButton* item = menu.itemByCaption(caption);
    if (item == nullptr) throw std::runtime_error("no menu item " + std::string(caption));
    return *item;
  }

  std::unique_ptr<MemoryCommandBars> bars_;
  std::unique_ptr<Connect> addin_;
};

TEST_F(SchedulerRegister, TheMenuItemOpensTheFormWithItsJobs) {
  connect();
  http->queueReply("1-Weekly-98001-5,");
  menuItem("Scheduler").click();
  // Must stop the test on failure, because ctx.form would load the form itself and hide that the
  // click did not.
  ASSERT_TRUE(ctx.isFormLoaded<frmScheduler>());
  frmScheduler& f = ctx.form<frmScheduler>();
  EXPECT_TRUE(f.isShown());
  EXPECT_FALSE(f.isModal());
  EXPECT_EQ(f.listScheduledData.rowCount(), 1);
  EXPECT_EQ(http->requests.back().page, kJobsPage);

  // Open already: shown again, not loaded again.
  menuItem("Scheduler").click();
  EXPECT_EQ(http->requests.size(), 1u);
}

}  // namespace
}  // namespace vlrs::testing
