#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formkit/frm_display.h"
#include "gateway/password_scrambler.h"
#include "gateway/url_encode.h"
#include "ports/random.h"
#include "reports/frm_dr.h"
#include "shell/settings_keys.h"
#include "support/headless_context.h"
#include "unit/reports/recording_http.h"

namespace vlrs::testing {

// A logged-in session with one workbook ("Book1" with Sheet1..Sheet3), a fake gateway and a fixed
// clock; the delivery-report form is opened on demand, as the add-in opens it.
class DrFixture : public ::testing::Test {
 protected:
  static constexpr LocalDateTime kNow{2010, 3, 7, 10, 23, 45};
  static constexpr double kRandom = 0.5;

  void SetUp() override {
    auto uiPort = std::make_unique<ui::HeadlessUi>();
    ui = uiPort.get();
    auto httpPort = std::make_unique<RecordingHttp>();
    http = httpPort.get();
    const HeadlessPorts ports = WireHeadless(ctx, std::move(uiPort), std::move(httpPort), kNow, kRandom);
    settings = ports.settings;
    clock = ports.clock;
    app = ports.app;
    book = &app->newWorkbook(3);
    ctx.state.UserName = " alice ";
    ctx.state.Password = "secret";
    ctx.state.IsLoggedIn = true;
    ctx.state.ResellerDomain = "reseller.example.net";
  }

  void seedModes(std::string_view modes) { settings->save(kSettingsApp, kSectionStartup, kKeyModes, modes); }

  frmDR& open() {
    frmDR& f = ctx.form<frmDR>();
    f.ExcelObj(*app);
    ui->showModeless(f);
    form = &f;
    return f;
  }

  // Opens the form, names the sheet and presses "Get" against `reply`.
  void get(std::string reply, std::string_view sheetName = "Report") {
    if (form == nullptr) open();
    form->txtSheetName.setText(std::string(sheetName));
    http->queueReply(std::move(reply));
    form->cmdGet_Click();
  }

  // The password field the form sends at kNow with the scripted random number.
  std::string expectedPasswd() const {
    ScriptedRandom random({kRandom});
    return UrlEncode(ScramblePassword("secret", kNow, random));
  }

  std::vector<std::string> boxTexts() const { return BoxTexts(*ui); }
  std::string lastBox() const { return ui->boxes().empty() ? std::string() : ui->lastBox().text; }
  bool progressOpen() const { return ctx.isFormLoaded<frmDisplay>(); }
  MemorySheet* sheetNamed(std::string_view name) { return book->sheetByName(name); }

  Context ctx;
  ui::HeadlessUi* ui = nullptr;
  RecordingHttp* http = nullptr;
  MemorySettingsStore* settings = nullptr;
  FixedClock* clock = nullptr;
  MemoryApplication* app = nullptr;
  MemoryWorkbook* book = nullptr;
  frmDR* form = nullptr;
};

}  // namespace vlrs::testing
