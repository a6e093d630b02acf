/*
 * Installs the callback behind the scheduler command; the form is fetched only when that callback
 * runs.
 */
#include "scheduler/register_scheduler_form.h"

#include "account/connect.h"
#include "scheduler/frm_scheduler.h"
#include "shell/context.h"

namespace vlrs {

void RegisterSchedulerForm(Connect& connect, Context& ctx) {
  connect.forms().showScheduler = [&ctx] { ctx.ui().showModeless(ctx.form<frmScheduler>()); };
}

}  // namespace vlrs
