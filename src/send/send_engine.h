#pragma once
#include <memory>
#include <string>

#include "send/send_dialog.h"
#include "send/send_outcome.h"
#include "send/send_plan.h"

namespace vlrs {

class Context;

// The submission engines behind "Send". The send form takes one by its constructor (the submit layer
// makes the form with its engine, see submit/send_engines.h) and hands it the accepted plan with a
// dialog for what the run asks of the form. Each call reports its own outcome to the user and gives
// it back.
struct SendEngine {
  virtual ~SendEngine() = default;
  // Row-wise send, or the grouped send when the plan's options say so.
  virtual SendOutcome SendSMS(const SendPlan& plan, SendDialog& dialog) = 0;
  // Only the rows that meet the filter formula.
  virtual SendOutcome SendFilterSMS(const SendPlan& plan, SendDialog& dialog, const std::string& formula) = 0;
};

// Makes the send form of this Context with `engine` from now on.
void UseSendEngine(Context& ctx, std::shared_ptr<SendEngine> engine);

}  // namespace vlrs
