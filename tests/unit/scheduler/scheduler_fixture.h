#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gateway/password_scrambler.h"
#include "gateway/url_encode.h"
#include "ports/random.h"
#include "scheduler/frm_scheduler.h"
#include "support/headless_context.h"
#include "unit/reports/recording_http.h"

namespace vlrs::testing {

// A logged-in session with a fake gateway and a fixed clock; the scheduled-jobs form is opened on
// demand against the job list queued first.
class SchedulerFixture : public ::testing::Test {
 protected:
  static constexpr LocalDateTime kNow{2010, 1, 5, 10, 23, 45};
  static constexpr double kRandom = 0.25;
  static constexpr const char* kJobsPage = "SMS_Excel/getScheduledData_Excel.asp";
  static constexpr const char* kEditPage = "SMS_Excel/EditDeleteScheduler.asp";

  void SetUp() override {
    auto uiPort = std::make_unique<ui::HeadlessUi>();
    ui = uiPort.get();
    auto httpPort = std::make_unique<RecordingHttp>();
    http = httpPort.get();
    clock = WireHeadless(ctx, std::move(uiPort), std::move(httpPort), kNow, kRandom).clock;
    ctx.state.UserName = "alice ";
    ctx.state.Password = " secret";
    ctx.state.IsLoggedIn = true;
  }

  // Opens the form with `jobs` as the gateway's job list.
  frmScheduler& open(std::string jobs) {
    http->queueReply(std::move(jobs));
    frmScheduler& f = ctx.form<frmScheduler>();
    ui->showModeless(f);
    form = &f;
    return f;
  }

  // The password field sent at the clock's time with the scripted random number.
  std::string passwd() const {
    ScriptedRandom random({kRandom});
    return UrlEncode(ScramblePassword("secret", clock->now(), random));
  }

  using Rows = std::vector<std::vector<std::string>>;
  Rows rows() const { return form->listScheduledData.rows(); }
  std::string lastBox() const { return ui->boxes().empty() ? std::string() : ui->lastBox().text; }
  const RecordingHttp::Request& lastRequest() const { return http->requests.back(); }

  Context ctx;
  ui::HeadlessUi* ui = nullptr;
  RecordingHttp* http = nullptr;
  FixedClock* clock = nullptr;
  frmScheduler* form = nullptr;
};

}  // namespace vlrs::testing
