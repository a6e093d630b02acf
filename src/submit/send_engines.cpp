/*
 * Connects the send form's two kinds of send to the row-wise and the filtered send, and registers
 * that engine with the context. The engine keeps a reference to the context, which must outlive
 * it, and passes the same checks to every send.
 */
#include "submit/send_engines.h"

#include <memory>
#include <utility>

#include "send/send_engine.h"
#include "shell/context.h"
#include "submit/filtered_send.h"
#include "submit/row_wise_send.h"

namespace vlrs {

namespace {

class SubmitSendEngine final : public SendEngine {
 public:
  SubmitSendEngine(Context& ctx, SendChecks checks) : ctx_(ctx), checks_(std::move(checks)) {}
  SendOutcome SendSMS(const SendPlan& plan, SendDialog& dialog) override {
    return RowWiseSend(ctx_, plan, dialog, checks_);
  }
  SendOutcome SendFilterSMS(const SendPlan& plan, SendDialog& dialog, const std::string& formula) override {
    return FilteredSend(ctx_, plan, dialog, formula, checks_);
  }

 private:
  Context& ctx_;
  SendChecks checks_;
};

}  // namespace

void InstallSendEngines(Context& ctx, SendChecks checks) {
  UseSendEngine(ctx, std::make_shared<SubmitSendEngine>(ctx, std::move(checks)));
}

}  // namespace vlrs
