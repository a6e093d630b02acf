#pragma once
#include <string>

namespace vlrs {

class frmSendSMS;

// The submission engines behind "Send". The submit layer provides one with
// ctx.provide<SendEngine>(...); the send form finds it with ctx.service<SendEngine>() and hands
// itself over, so the engine reads the form's controls and state directly. Each call reports its own
// outcome to the user and gives the result flag.
struct SendEngine {
  virtual ~SendEngine() = default;
  // Row-wise send, or the grouped send while "Advance Options" is ticked.
  virtual bool SendSMS(frmSendSMS& form) = 0;
  // Only the rows that meet the filter formula.
  virtual bool SendFilterSMS(frmSendSMS& form, const std::string& formula) = 0;
};

}  // namespace vlrs
