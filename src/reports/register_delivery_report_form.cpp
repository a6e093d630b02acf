/*
 * Installs the callback that opens the delivery report form, which gets its application before it
 * is shown.
 */
#include "reports/register_delivery_report_form.h"

#include "account/connect.h"
#include "reports/frm_dr.h"
#include "shell/context.h"

namespace vlrs {

void RegisterDeliveryReportForm(Connect& connect, Context& ctx) {
  connect.forms().showDeliveryReport = [&ctx](Application& app) {
    frmDR& form = ctx.form<frmDR>();
    form.ExcelObj(app);
    ctx.ui().showModeless(form);
  };
}

}  // namespace vlrs
