#include "submit/send_engines.h"

#include <memory>

#include "send/send_engine.h"
#include "shell/context.h"
#include "submit/filtered_send.h"
#include "submit/row_wise_send.h"

namespace vlrs {

namespace {

class SubmitSendEngine final : public SendEngine {
 public:
  explicit SubmitSendEngine(Context& ctx) : ctx_(ctx) {}
  SendOutcome SendSMS(const SendPlan& plan, SendDialog& dialog) override {
    return RowWiseSend(ctx_, plan, dialog);
  }
  SendOutcome SendFilterSMS(const SendPlan& plan, SendDialog& dialog, const std::string& formula) override {
    return FilteredSend(ctx_, plan, dialog, formula);
  }

 private:
  Context& ctx_;
};

}  // namespace

void InstallSendEngines(Context& ctx) {
  UseSendEngine(ctx, std::make_shared<SubmitSendEngine>(ctx));
}

}  // namespace vlrs
