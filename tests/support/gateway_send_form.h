#pragma once
// The send form wired to the suite's local gateway over the real transport, reset before every test:
// a headless screen, a fixed clock, one empty sheet and "alice" logged in.
#include <string>

#include "base/date_time.h"
#include "host/memory_host.h"
#include "send/frm_send_sms.h"
#include "shell/context.h"
#include "submit/send_checks.h"
#include "support/gateway_suite.h"
#include "ui/headless_ui.h"

namespace vlrs::testing {

inline const LocalDateTime kGatewayNow{2026, 12, 18, 10, 2, 0};

class GatewaySendFormTest : public GatewaySuite {
 protected:
  void SetUp() override;

  // "Send" as the user presses it: the form's checks, then the engine.
  void pressSend() { form->cmdSend_Click(); }
  // A schedule per row: each row's time from column `timeColumn`, read in the date-time format of
  // that list index, and its title from column `titleColumn`.
  void schedulePerRow(const std::string& timeColumn, const std::string& titleColumn, int formatIndex = 0);
  // No request reached a page that sends or schedules.
  static bool noSendPageAsked();

  Context ctx;
  // What the engines check every send against; set before SetUp makes the form.
  SendChecks sendChecks;
  ui::HeadlessUi* ui = nullptr;
  MemoryApplication* app = nullptr;
  MemorySheet* sheet = nullptr;
  frmSendSMS* form = nullptr;

 private:
  void openSendForm();
};

}  // namespace vlrs::testing
