#include "submit/send_engines.h"

#include <memory>

#include "send/send_engine.h"
#include "shell/context.h"
#include "submit/row_wise_send.h"

namespace vlrs {

namespace {

class SubmitSendEngine final : public SendEngine {
 public:
  bool SendSMS(frmSendSMS& form) override { return RowWiseSend(form); }
  // The filtered send is not built yet: nothing is sent or shown.
  bool SendFilterSMS(frmSendSMS& /*form*/, const std::string& /*formula*/) override { return false; }
};

}  // namespace

void InstallSendEngines(Context& ctx) {
  ctx.provide<SendEngine>(std::make_shared<SubmitSendEngine>());
}

}  // namespace vlrs
