#pragma once
#include <string>

#include "send/send_outcome.h"

namespace vlrs {

class frmSendSMS;

// The submission engines behind "Send". The send form takes one by its constructor (the submit layer
// makes the form with its engine, see submit/send_engines.h) and hands itself over, so the engine
// reads the form's controls and state directly. Each call reports its own outcome to the user and
// gives it back.
struct SendEngine {
  virtual ~SendEngine() = default;
  // Row-wise send, or the grouped send while "Advance Options" is ticked.
  virtual SendOutcome SendSMS(frmSendSMS& form) = 0;
  // Only the rows that meet the filter formula.
  virtual SendOutcome SendFilterSMS(frmSendSMS& form, const std::string& formula) = 0;
};

}  // namespace vlrs
