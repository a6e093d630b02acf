/*
 * Stores a callback that gets the form from the Context when a command runs, not at registration,
 * so nothing loads early.
 */
#include "fill/register_fill_form.h"

#include "account/connect.h"
#include "fill/frm_client_mno_map.h"
#include "shell/context.h"

namespace vlrs {

void RegisterFillForm(Connect& connect, Context& ctx) {
  connect.forms().showFillMobileNumbers = [&ctx](Application& app) {
    frmClient_MNO_Map& form = ctx.form<frmClient_MNO_Map>();
    form.ExcelObj(app);
    ctx.ui().showModeless(form);
  };
}

}  // namespace vlrs
