#include "submit/send_engines.h"

#include <memory>

#include "send/frm_send_sms.h"
#include "send/send_engine.h"
#include "shell/context.h"
#include "submit/filtered_send.h"
#include "submit/row_wise_send.h"

namespace vlrs {

namespace {

class SubmitSendEngine final : public SendEngine {
 public:
  SendOutcome SendSMS(frmSendSMS& form) override { return RowWiseSend(form); }
  SendOutcome SendFilterSMS(frmSendSMS& form, const std::string& formula) override {
    return FilteredSend(form, formula);
  }
};

}  // namespace

void InstallSendEngines(Context& ctx) {
  UseSendEngine(ctx, std::make_shared<SubmitSendEngine>());
}

}  // namespace vlrs
