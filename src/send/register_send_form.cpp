/*
 * Installs the callback that gets the send form from the context, shows it and gives it its
 * workbook access.
 */
#include "send/register_send_form.h"

#include "account/connect.h"
#include "send/frm_send_sms.h"
#include "shell/context.h"

namespace vlrs {

void RegisterSendForm(Connect& connect, Context& ctx) {
  connect.forms().showSendSMS = [&ctx](Application& app) {
    frmSendSMS& form = ctx.form<frmSendSMS>();
    ctx.ui().showModeless(form);
    form.ExcelObj(app);
  };
}

}  // namespace vlrs
